/*
 * Turns input events into script calls through bindings kept per device, and saves those bindings
 * as script that recreates them. Script methods parse device and action names into a binding;
 * later handleEventGlobal and handleEvent offer an event to the active maps, where processAction
 * finds the binding and runs its function or command text. A press also records its release in a
 * break table shared by all maps, so the release reaches the binding that took the press even if
 * maps or modifiers have changed meanwhile. The global map has to be the first in the active set,
 * as the two handlers divide the set by that position.
 */
#include "sim/actionMap.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/escapeString.h"
#include "console/pathExpansion.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "platform/event.h"
#include "platform/keyCodes.h"
#include "platform/platformMemory.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"
#include "platform/serviceTrace.h"
#include "sim/simGroup.h"
#include "sim/simManager.h"

#include <cstdarg>
#include <initializer_list>

namespace
{
   constexpr U32 BindingBufferSize = 1024;
   constexpr U32 FileNameBufferSize = 1024;

   // If either key of a pair is down, the whole pair is set, so left and right count alike; other
   // bits are dropped. Lookups compare this mask for equality, so a stored binding is found only
   // if its modifiers also hold whole pairs.
   U32 normaliseModifiers(U32 modifiers)
   {
      U32 mask = 0;
      for (U32 pair : {U32(SI_SHIFT), U32(SI_CTRL), U32(SI_ALT), U32(SI_LOPT | SI_ROPT)})
      {
         if ((modifiers & pair) != 0)
         {
            mask |= pair;
         }
      }
      return mask;
   }

   // Axes and the two hat axes move; only "bind" may name them.
   bool isMoveCode(U32 code)
   {
      // The range test relies on the axis and hat codes being numbered without a break from
      // SI_XAXIS to SI_YPOV2.
      return code == SI_XPOV || code == SI_YPOV || (code >= SI_XAXIS && code <= SI_YPOV2);
   }

   // Saved maps are script that a later exec runs: only names made of letters, digits, "_" and
   // "::" are pasted into them.
   bool isIdentifier(const char* name)
   {
      if (name == nullptr || name[0] == '\0')
      {
         return false;
      }
      for (const char* c = name; *c != '\0'; c++)
      {
         // Two colons are consumed together and a single one is refused: "Game::fire" passes,
         // "a:b" and "a b" do not. Looking at c[1] stays inside the string, since at worst it is
         // the terminator.
         if (c[0] == ':' && c[1] == ':')
         {
            c++;
         }
         else if (!charIsAlnum(*c) && *c != '_')
         {
            return false;
         }
      }
      return true;
   }
}

// A binding line of a saved map; grows as pieces are appended and is always terminated.
class ActionMapLine
{
public:
   // The text holds its terminator from the start, so append can remove the last element and
   // length can subtract one without testing for an empty vector.
   ActionMapLine() { mText.push_back('\0'); }

   void append(const char* text)
   {
      mText.pop_back();
      for (const char* c = text; *c != '\0'; c++)
      {
         mText.push_back(*c);
      }
      mText.push_back('\0');
   }

   void appendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)))
   {
      // The text is formatted twice, first without a buffer to learn its length and then into one
      // of that size. The first pass uses up the argument list, so the second needs the copy made
      // before it.
      va_list arguments;
      va_start(arguments, format);
      va_list again;
      va_copy(again, arguments);
      const S32 length = strFormatV(nullptr, 0, format, arguments);
      va_end(arguments);
      char* piece = static_cast<char*>(memAlloc(dsize_t(length) + 1));
      strFormatV(piece, dsize_t(length) + 1, format, again);
      va_end(again);
      append(piece);
      memFree(piece);
   }

   // A command text inside double quotes, escaped for a file.
   void appendCommand(const char* text, bool escape)
   {
      // A missing text still writes an empty pair of quotes, which keeps the press and release
      // commands in their places as arguments.
      append(", \"");
      if (text != nullptr && escape)
      {
         // The buffer allows four characters for each one in the text, plus the terminator.
         char* escaped = static_cast<char*>(memAlloc(strLength(text) * 4 + 1));
         Con::expandEscapeString(escaped, text);
         append(escaped);
         memFree(escaped);
      }
      else if (text != nullptr)
      {
         append(text);
      }
      append("\"");
   }

   const char* text() const { return mText.address(); }
   U32 length() const { return mText.size() - 1; }

private:
   Vector<char> mText;
};

ImplementConsoleClass(ActionMap);

ActionMap::ActionMap() = default;

ActionMap::~ActionMap()
{
   // The map owns its device lists, and a binding does not free its command texts by itself, so
   // they go before the list that holds them.
   for (DeviceBindings* device : mDeviceMaps)
   {
      for (Binding& binding : device->bindings)
      {
         freeCommands(binding);
      }
      delete device;
   }
}

bool ActionMap::onAdd()
{
   if (!Parent::onAdd())
   {
      return false;
   }
   // Joining the group comes after the base class has accepted the object; without a group the map
   // is still added.
   if (SimGroup* group = Sim::getActionMapGroup())
   {
      group->addObject(this);
   }
   return true;
}

// Only the two command texts belong to the binding; the function name is an entry of the string
// table and is not freed. Clearing the pointers keeps a second call from freeing them again.
void ActionMap::freeCommands(Binding& binding)
{
   memFree(binding.makeCommand);
   memFree(binding.breakCommand);
   binding.makeCommand = nullptr;
   binding.breakCommand = nullptr;
}

// ---- Bindings -----------------------------------------------------------------------------------

ActionMap::DeviceBindings* ActionMap::findDeviceBindings(U32 deviceType, U32 deviceInstance) const
{
   for (DeviceBindings* device : mDeviceMaps)
   {
      if (device->deviceType == deviceType && device->deviceInstance == deviceInstance)
      {
         return device;
      }
   }
   return nullptr;
}

ActionMap::Binding* ActionMap::getOrCreateBinding(U32 deviceType, U32 deviceInstance,
                                                  const EventDescriptor& descriptor, SimObjectId objectId)
{
   // An objectId of 0 matches whatever binding the event has, so a plain bind takes over even one
   // made for an object. Any other id matches only that object's binding and otherwise adds a new
   // one. The returned pointer is good only until the device's binding vector next changes.
   DeviceBindings* device = findDeviceBindings(deviceType, deviceInstance);
   if (device == nullptr)
   {
      device = new DeviceBindings;
      device->deviceType = deviceType;
      device->deviceInstance = deviceInstance;
      mDeviceMaps.push_back(device);
   }
   for (Binding& binding : device->bindings)
   {
      if (binding.modifiers == descriptor.flags && binding.action == descriptor.eventCode &&
          (objectId == 0 || binding.objectId == objectId))
      {
         return &binding;
      }
   }
   // Only the search fields and a scale of 1 are set here; the caller fills in the rest. The null
   // command pointers matter, as the callers free the old texts before storing new ones.
   Binding binding = {};
   binding.modifiers = descriptor.flags;
   binding.action = descriptor.eventCode;
   binding.scale = 1.0f;
   device->bindings.push_back(binding);
   return &device->bindings.last();
}

// Returns the first match in the order the bindings were made, or null. The pointer goes into the
// map's storage, so a change to the map can invalidate it.
const ActionMap::Binding* ActionMap::findBinding(U32 modifiers, U32 deviceType, U32 deviceInstance,
                                                 U32 action) const
{
   const DeviceBindings* device = findDeviceBindings(deviceType, deviceInstance);
   if (device == nullptr)
   {
      return nullptr;
   }
   const U32 mask = normaliseModifiers(modifiers);
   for (const Binding& binding : device->bindings)
   {
      if (binding.modifiers != mask)
      {
         continue;
      }
      // A KEY_ANYKEY binding stands for codes from KEY_A to 126. If it was made before a binding
      // for one particular key with the same modifiers, it wins over that one.
      if (binding.action == action || (binding.action == KEY_ANYKEY && action >= KEY_A && action <= 126))
      {
         return &binding;
      }
   }
   return nullptr;
}

const ActionMap::Binding* ActionMap::findBinding(const char* device, const char* action) const
{
   // The names are parsed just as when binding, so a query finds what the same words bound.
   U32 deviceType;
   U32 deviceInstance;
   EventDescriptor descriptor;
   if (!getDeviceTypeAndInstance(device, deviceType, deviceInstance) ||
       !createEventDescriptor(action, &descriptor))
   {
      return nullptr;
   }
   return findBinding(descriptor.flags, deviceType, deviceInstance, descriptor.eventCode);
}

// argv holds the device, the action, an optional flag word with its values, and the function name
// last. Everything is parsed before a binding is looked up, so a refused call leaves the old one
// as it was.
bool ActionMap::processBind(S32 argc, const char** argv, SimObject* object)
{
   U32 deviceType;
   U32 deviceInstance;
   if (!getDeviceTypeAndInstance(argv[0], deviceType, deviceInstance))
   {
      Con::print("processBind: unknown device: %s", argv[0]);
      return false;
   }
   EventDescriptor descriptor;
   if (!createEventDescriptor(argv[1], &descriptor))
   {
      Con::print("Could not create a description for binding: %s", argv[1]);
      return false;
   }

   U32 flags = 0;
   F32 deadZoneBegin = 0.0f;
   F32 deadZoneEnd = 0.0f;
   F32 scale = 1.0f;
   // Three arguments are the plain form, device, action and function. With more, the third is the
   // flag word.
   if (argc != 3)
   {
      const char* flagWord = argv[2];
      // Capital and small letters count alike, R and S both ask for a scale, and letters not
      // listed are passed over.
      for (const char* letter = flagWord; *letter != '\0'; letter++)
      {
         switch (*letter)
         {
            case 'D':
            case 'd':
               flags |= DeadZone;
               break;
            case 'I':
            case 'i':
               flags |= Inverted;
               break;
            case 'R':
            case 'r':
            case 'S':
            case 's':
               flags |= Scaled;
               break;
         }
      }
      // Values follow in a fixed order, dead zone and then scale, whatever the order of the
      // letters. With "SD", "-0.1 0.1", "2" and a function there are 6 arguments, and next goes
      // from 3 to 5, the function's place.
      S32 next = 3;
      if ((flags & DeadZone) != 0)
      {
         // The last argument is the function name and must not be read as a value. The index
         // advances all the same, so a missing value shows up in the count test below: "D" with 4
         // arguments ends at 4 instead of 3.
         if (next < argc - 1)
         {
            strScan(argv[next], "%g %g", &deadZoneBegin, &deadZoneEnd);
         }
         next++;
      }
      if ((flags & Scaled) != 0)
      {
         if (next < argc - 1)
         {
            scale = strToFloat(argv[next]);
         }
         next++;
      }
      if (next != argc - 1)
      {
         Con::print("Improperly specified bind for key: %s", flagWord);
         return false;
      }
   }

   const SimObjectId objectId = object != nullptr ? object->getId() : 0;
   Binding* binding = getOrCreateBinding(deviceType, deviceInstance, descriptor, objectId);
   // The binding may be an old one that held command texts; they are freed before its fields are
   // overwritten.
   freeCommands(*binding);
   binding->flags = flags;
   binding->deadZoneBegin = deadZoneBegin;
   binding->deadZoneEnd = deadZoneEnd;
   binding->scale = scale;
   binding->objectId = objectId;
   binding->function = StringTable::insert(argv[argc - 1]);
   return true;
}

bool ActionMap::processBindCmd(const char* device, const char* action, const char* makeCommand,
                               const char* breakCommand)
{
   U32 deviceType;
   U32 deviceInstance;
   if (!getDeviceTypeAndInstance(device, deviceType, deviceInstance))
   {
      Con::print("processBindCmd: unknown device: %s", device);
      return false;
   }
   EventDescriptor descriptor;
   if (!createEventDescriptor(action, &descriptor))
   {
      Con::print("Could not create a description for binding: %s", action);
      return false;
   }
   // A move event only ever calls a function in processAction, so command texts bound to one would
   // never run.
   if (isMoveCode(descriptor.eventCode))
   {
      Con::warn(
         "ActionMap::processBindCmd - Cannot use 'bindCmd' with a move event type. Use 'bind' instead.");
      return false;
   }

   Binding* binding = getOrCreateBinding(deviceType, deviceInstance, descriptor, 0);
   // As objectId is 0 here, the binding may be one that served an object or a function, so every
   // field is set anew.
   freeCommands(*binding);
   binding->flags = Command;
   binding->deadZoneBegin = 0.0f;
   binding->deadZoneEnd = 0.0f;
   binding->scale = 1.0f;
   binding->objectId = 0;
   // The null function is what tells checkBreakTable to evaluate the release text instead of
   // calling by name.
   binding->function = nullptr;
   // The binding keeps its own copies, which freeCommands releases later.
   binding->makeCommand = strDuplicate(makeCommand);
   binding->breakCommand = strDuplicate(breakCommand);
   return true;
}

// Returns false for names that cannot be parsed or a device without bindings. True does not mean
// that something was removed.
bool ActionMap::processUnbind(const char* device, const char* action, SimObject* object)
{
   U32 deviceType;
   U32 deviceInstance;
   EventDescriptor descriptor;
   if (!getDeviceTypeAndInstance(device, deviceType, deviceInstance) ||
       !createEventDescriptor(action, &descriptor))
   {
      return false;
   }
   DeviceBindings* deviceBindings = findDeviceBindings(deviceType, deviceInstance);
   if (deviceBindings == nullptr)
   {
      return false;
   }
   const U32 mask = normaliseModifiers(descriptor.flags);
   Vector<Binding>& bindings = deviceBindings->bindings;
   // Going backwards keeps the indices still to be visited valid when a binding is erased. A null
   // object removes the event's bindings for all objects.
   for (U32 i = bindings.size(); i-- > 0;)
   {
      if (bindings[i].modifiers == mask && bindings[i].action == descriptor.eventCode &&
          (object == nullptr || bindings[i].objectId == object->getId()))
      {
         freeCommands(bindings[i]);
         bindings.erase(i);
      }
   }
   return true;
}

// ---- Queries ------------------------------------------------------------------------------------

const char* ActionMap::getBinding(const char* function) const
{
   // The result is a list of device and key pairs, for example keyboard, TAB, key, TAB, and the
   // next device. It lives in the console's return buffer and is empty when nothing matches.
   char* result = Con::allocReturnBuffer(BindingBufferSize);
   result[0] = '\0';
   U32 used = 0;
   for (const DeviceBindings* device : mDeviceMaps)
   {
      for (const Binding& binding : device->bindings)
      {
         // Command bindings have no function name to compare and are left out.
         if ((binding.flags & Command) != 0 || binding.function == nullptr ||
             strCompareNoCase(binding.function, function) != 0)
         {
            continue;
         }
         char deviceName[NameBufferSize];
         char keyName[NameBufferSize];
         if (!getDeviceName(device->deviceType, device->deviceInstance, deviceName) ||
             !getKeyString(binding.action, keyName))
         {
            continue;
         }
         char entry[3 * NameBufferSize];
         const S32 length = strFormat(entry, sizeof(entry), "%s%s\t%s%s", used != 0 ? "\t" : "", deviceName,
                                      getModifierString(binding.modifiers), keyName);
         // An entry that does not fit is dropped whole, never cut, and a shorter one may still
         // follow. The strict comparison keeps room for the terminator: with 1000 used, 23 more
         // fit and 24 do not.
         if (used + U32(length) < BindingBufferSize)
         {
            strCopy(result + used, entry);
            used += U32(length);
         }
      }
   }
   return result;
}

// A function binding gives its name, a command binding both texts with a TAB between them. An
// unbound event and a function binding without a name both give an empty string.
const char* ActionMap::getCommand(const char* device, const char* action) const
{
   const Binding* binding = findBinding(device, action);
   if (binding == nullptr)
   {
      return "";
   }
   if ((binding->flags & Command) == 0)
   {
      return binding->function != nullptr ? binding->function : "";
   }
   const char* make = binding->makeCommand != nullptr ? binding->makeCommand : "";
   const char* release = binding->breakCommand != nullptr ? binding->breakCommand : "";
   // The 2 covers the TAB and the terminator: a press text of 6 characters and no release text
   // need 8 bytes.
   const U32 size = U32(strLength(make) + strLength(release) + 2);
   char* result = Con::allocReturnBuffer(size);
   strFormat(result, size, "%s\t%s", make, release);
   return result;
}

bool ActionMap::isInverted(const char* device, const char* action) const
{
   const Binding* binding = findBinding(device, action);
   if (binding == nullptr)
   {
      Con::error("The input event specified by %s %s is not in this action map!", device, action);
      return false;
   }
   return (binding->flags & Inverted) != 0;
}

F32 ActionMap::getScale(const char* device, const char* action) const
{
   const Binding* binding = findBinding(device, action);
   if (binding == nullptr)
   {
      Con::error("The input event specified by %s %s is not in this action map!", device, action);
      return 1.0f;
   }
   // The stored scale counts only with its flag, as it does when an event is processed.
   return (binding->flags & Scaled) != 0 ? binding->scale : 1.0f;
}

const char* ActionMap::getDeadZone(const char* device, const char* action) const
{
   const Binding* binding = findBinding(device, action);
   if (binding == nullptr)
   {
      Con::error("The input event specified by %s %s is not in this action map!", device, action);
      // An empty answer means that the event is not bound; a bound event without a dead zone
      // answers "0 0".
      return "";
   }
   if ((binding->flags & DeadZone) == 0)
   {
      return "0 0";
   }
   char* result = Con::allocReturnBuffer(64);
   strFormat(result, 64, "%g %g", double(binding->deadZoneBegin), double(binding->deadZoneEnd));
   return result;
}

// ---- Saving -------------------------------------------------------------------------------------

void ActionMap::dumpActionMap(const char* fileName, bool append) const
{
   // A null file name prints the bindings to the console, where the map needs no name. To a file,
   // a binding that cannot be written is left out and the others still follow.
   const bool toFile = fileName != nullptr;
   FileStream stream;
   if (toFile)
   {
      // Tested before the file is opened, so a map that cannot be saved does not empty an existing
      // file.
      if (!isIdentifier(getName()))
      {
         Con::error("ActionMap::save - the map name '%s' is not an identifier; nothing is saved.",
                    getName() != nullptr ? getName() : "");
         return;
      }
      if (gResourceManager == nullptr ||
          !gResourceManager->openFileForWrite(fileName, stream, append ? File::WriteAppend : File::Write))
      {
         Con::error("Unable to open file '%s' for writing.", fileName);
         return;
      }
      ActionMapLine header;
      if (!append)
      {
         header.append("// Orbrix Input Map File\n");
      }
      // When run, the saved script first deletes an object that already has the map's name, then
      // creates an empty map for the bind lines to fill.
      header.appendFormat("if (isObject(%s)) %s.delete();\nnew ActionMap(%s);\n", getName(), getName(),
                          getName());
      stream.write(header.length(), header.text());
   }

   for (const DeviceBindings* device : mDeviceMaps)
   {
      for (const Binding& binding : device->bindings)
      {
         ActionMapLine line;
         if (!formatBinding(*device, binding, toFile, line))
         {
            continue;
         }
         if (toFile)
         {
            line.append("\n");
            stream.write(line.length(), line.text());
         }
         else
         {
            // The line goes through "%s" because command texts may contain percent signs that must
            // not be taken as formats.
            Con::print("%s", line.text());
         }
      }
   }
   if (toFile)
   {
      stream.close();
   }
}

// Writes the call that would make this binding, in the argument order processBind reads. A scaled
// axis with a dead zone becomes moveMap.bind(mouse0, "xaxis", SD, "-0.1 0.1", 2, look); for a map
// of that name. False means the binding has no printable form.
bool ActionMap::formatBinding(const DeviceBindings& device, const Binding& binding, bool forFile,
                              ActionMapLine& line) const
{
   char deviceName[NameBufferSize];
   char keyName[NameBufferSize];
   if (!getDeviceName(device.deviceType, device.deviceInstance, deviceName) ||
       !getKeyString(binding.action, keyName))
   {
      return false;
   }
   const bool command = (binding.flags & Command) != 0;
   // The function name is written without quotes, so in a file it has to be an identifier; a null
   // name fails too. Command texts are quoted and escaped instead, and console output is not
   // restricted.
   if (forFile && !command && !isIdentifier(binding.function))
   {
      Con::error("ActionMap::save - the function name '%s' is not an identifier; its binding is not saved.",
                 binding.function != nullptr ? binding.function : "");
      return false;
   }

   const char* name = getName() != nullptr ? getName() : "";
   line.appendFormat("%s.%s(%s, \"%s%s\"", name, command ? "bindCmd" : "bind", deviceName,
                     getModifierString(binding.modifiers), keyName);
   if ((binding.flags & (Ranged | Scaled | DeadZone | Inverted)) != 0)
   {
      line.append(", ");
      if ((binding.flags & Scaled) != 0)
      {
         line.append("S");
      }
      if ((binding.flags & Ranged) != 0)
      {
         line.append("R");
      }
      if ((binding.flags & DeadZone) != 0)
      {
         line.append("D");
      }
      if ((binding.flags & Inverted) != 0)
      {
         line.append("I");
      }
   }
   // The dead zone has to come before the scale, although the letter S stands before D in the flag
   // word.
   if ((binding.flags & DeadZone) != 0)
   {
      line.appendFormat(", \"%g %g\"", double(binding.deadZoneBegin), double(binding.deadZoneEnd));
   }
   if ((binding.flags & Scaled) != 0)
   {
      line.appendFormat(", %g", double(binding.scale));
   }
   if (command)
   {
      line.appendCommand(binding.makeCommand, forFile);
      line.appendCommand(binding.breakCommand, forFile);
   }
   else
   {
      line.append(", ");
      line.append(binding.function != nullptr ? binding.function : "");
   }
   line.append(");");
   return true;
}

// ---- Events -------------------------------------------------------------------------------------

Vector<ActionMap::BreakEntry> ActionMap::smBreakTable;

// The steps run in a fixed order: range and inversion, scale, then dead zone. The dead zone
// therefore applies to the scaled value: 0.2 with scale 0.5 is tested as 0.1.
F32 ActionMap::transformValue(F32 value, U32 flags, F32 scale, F32 deadZoneBegin, F32 deadZoneEnd)
{
   if ((flags & Ranged) != 0)
   {
      // Stretches 0 to 1 over -1 to 1, so 0.25 becomes -0.5, or 0.5 when inverted. Without the
      // range, inversion mirrors within 0 to 1 instead: a press of 1 gives 0 and a release of 0
      // gives 1.
      value = value * 2.0f - 1.0f;
      if ((flags & Inverted) != 0)
      {
         value = -value;
      }
   }
   else if ((flags & Inverted) != 0)
   {
      value = 1.0f - value;
   }
   if ((flags & Scaled) != 0)
   {
      value *= scale;
   }
   if ((flags & DeadZone) != 0 && value >= deadZoneBegin && value <= deadZoneEnd)
   {
      value = 0.0f;
   }
   return value;
}

// The object is kept as an id and looked up at each call, so a binding whose object has been
// deleted does nothing instead of using a stale pointer.
void ActionMap::call(SimObjectId objectId, StringTableEntry function, F32 value)
{
   char text[64];
   strFormat(text, sizeof(text), "%g", double(value));
   if (objectId == 0)
   {
      Con::callFunction(2, function, text);
   }
   else if (SimObject* object = Sim::findObjectById(objectId))
   {
      Con::callMethod(object, 2, function, text);
   }
}

// The table holds at most one entry per device and key. A second press with no release in between
// reuses the entry, so only the latest binding's release will run.
void ActionMap::enterBreakEvent(const InputEvent* event, const Binding& binding)
{
   BreakEntry* entry = nullptr;
   for (BreakEntry& existing : smBreakTable)
   {
      if (existing.deviceType == event->deviceType && existing.deviceInstance == event->deviceInst &&
          existing.action == event->objInst)
      {
         entry = &existing;
         // The entry owns its text, so the old one is freed before the fields below replace it.
         memFree(entry->breakCommand);
         break;
      }
   }
   if (entry == nullptr)
   {
      smBreakTable.push_back(BreakEntry());
      entry = &smBreakTable.last();
      entry->deviceType = event->deviceType;
      entry->deviceInstance = event->deviceInst;
      entry->action = event->objInst;
   }
   entry->objectId = binding.objectId;
   entry->function = binding.function;
   // A copy of its own lets the release run after the binding or the whole map is gone.
   entry->breakCommand = binding.breakCommand != nullptr ? strDuplicate(binding.breakCommand) : nullptr;
   entry->flags = binding.flags;
   entry->deadZoneBegin = binding.deadZoneBegin;
   entry->deadZoneEnd = binding.deadZoneEnd;
   entry->scale = binding.scale;
}

void ActionMap::clearBreakTable()
{
   // Keys still held at this point lose their release: checkBreakTable will find no entry for
   // them.
   for (BreakEntry& entry : smBreakTable)
   {
      memFree(entry.breakCommand);
   }
   smBreakTable.clear();
}

bool ActionMap::checkBreakTable(const InputEvent* event)
{
   for (U32 i = 0; i < smBreakTable.size(); i++)
   {
      // Copied by value because the erase below destroys the table's element. From then on this
      // copy alone holds the command text, which is freed after the script has run.
      const BreakEntry entry = smBreakTable[i];
      // Modifiers are not compared, so a key pressed with shift is still released properly when
      // shift is let go first.
      if (entry.deviceType != event->deviceType || entry.deviceInstance != event->deviceInst ||
          entry.action != event->objInst)
      {
         continue;
      }
      // Out of the table before any script runs, which may press and release keys of its own.
      smBreakTable.erase(i);
      // The settings recorded at the press are used, whatever the map says now.
      const F32 value =
         transformValue(event->fValue, entry.flags, entry.scale, entry.deadZoneBegin, entry.deadZoneEnd);
      // A null function marks a command binding, whose release text may be missing; an empty name
      // calls nothing. In either case the event counts as taken.
      if (entry.function == nullptr)
      {
         if (entry.breakCommand != nullptr)
         {
            Con::evaluate(entry.breakCommand);
         }
      }
      else if (entry.function[0] != '\0')
      {
         call(entry.objectId, entry.function, value);
      }
      memFree(entry.breakCommand);
      return true;
   }
   return false;
}

// Returns whether this map took the event, which stops handleEvent from asking the maps below.
// Presses and moves look for a binding; releases go by the shared break table alone. Other actions
// are not taken.
bool ActionMap::processAction(const InputEvent* event)
{
   if (event->action == SI_MAKE)
   {
      const Binding* found =
         findBinding(event->modifier, event->deviceType, event->deviceInst, event->objInst);
      // With no binding for the exact modifiers, the plain key is tried: shift and W runs the
      // binding of W when shift W has none.
      if (found == nullptr && event->modifier != 0)
      {
         found = findBinding(0, event->deviceType, event->deviceInst, event->objInst);
      }
      if (found == nullptr)
      {
         return false;
      }
      // The script may change or delete this map: the binding is copied first, and its release is
      // recorded from the binding that took the press, also when only the plain key matched.
      Binding binding = *found;
      // Recorded before the press runs, while the binding's text pointers are still good and so
      // that a script clearing or using the table finds this key in it.
      enterBreakEvent(event, binding);
      const F32 value = transformValue(event->fValue, binding.flags, binding.scale, binding.deadZoneBegin,
                                       binding.deadZoneEnd);
      if ((binding.flags & Command) != 0)
      {
         if (binding.makeCommand != nullptr)
         {
            // The copied binding still points at the map's text, which the script could free by
            // rebinding the key, so a separate copy is evaluated.
            char* command = strDuplicate(binding.makeCommand);
            Con::evaluate(command);
            memFree(command);
         }
      }
      else if (binding.function != nullptr && binding.function[0] != '\0')
      {
         call(binding.objectId, binding.function, value);
      }
      return true;
   }
   if (event->action == SI_BREAK)
   {
      return checkBreakTable(event);
   }
   if (event->action == SI_MOVE)
   {
      // A move is looked up by objType, the kind of axis, where a press uses objInst, the key or
      // button.
      const Binding* found =
         findBinding(event->modifier, event->deviceType, event->deviceInst, event->objType);
      if (found == nullptr && event->modifier != 0)
      {
         found = findBinding(0, event->deviceType, event->deviceInst, event->objType);
      }
      if (found == nullptr)
      {
         return false;
      }
      // A binding with an empty function name swallows the event: it counts as taken, and maps
      // below do not see it.
      if (found->function == nullptr || found->function[0] == '\0')
      {
         return true;
      }
      F32 value = event->fValue;
      // Moves do not go through transformValue: inversion changes the sign, so 0.3 becomes -0.3
      // and not 0.7, and the Ranged flag has no effect.
      if ((found->flags & Inverted) != 0)
      {
         value = -value;
      }
      if ((found->flags & Scaled) != 0)
      {
         value *= found->scale;
      }
      // Mouse moves skip the dead zone even when the binding has one. For other devices it is
      // tested after the scale and includes both ends.
      if (event->deviceType != MouseDeviceType && (found->flags & DeadZone) != 0 &&
          value >= found->deadZoneBegin && value <= found->deadZoneEnd)
      {
         value = 0.0f;
      }
      // The binding is not touched after this call, since the script may have changed the map.
      call(found->objectId, found->function, value);
      return true;
   }
   return false;
}

// Has to run before other maps are pushed: handleEventGlobal takes the first map of the active set
// as the global one, and handleEvent leaves that place out.
void ActionMap::createGlobalActionMap()
{
   ServiceTrace::note("ActionMap::createGlobalActionMap");
   ActionMap* map = new ActionMap;
   // If the name cannot be registered, the map is deleted here, as nothing else holds it yet.
   if (!map->registerObjectNamed("GlobalActionMap"))
   {
      delete map;
      return;
   }
   if (SimSet* active = Sim::getActiveActionMapSet())
   {
      active->pushObject(map);
   }
}

// Offers the event to the first map only. The cast gives null if that object is not an action map,
// and the event is then not taken.
bool ActionMap::handleEventGlobal(const InputEvent* event)
{
   ServiceTrace::note("ActionMap::handleEventGlobal");
   SimSet* active = Sim::getActiveActionMapSet();
   if (active == nullptr || active->empty())
   {
      return false;
   }
   ActionMap* map = dynamic_cast<ActionMap*>(active->first());
   return map != nullptr && map->processAction(event);
}

bool ActionMap::handleEvent(const InputEvent* event)
{
   ServiceTrace::note("ActionMap::handleEvent");
   SimSet* active = Sim::getActiveActionMapSet();
   if (active == nullptr)
   {
      return false;
   }
   // A map that takes no event runs no script, so the set is unchanged until one takes it.
   for (U32 i = active->size(); i-- > 1;)
   {
      // Maps are asked from the last pushed down to index 1; index 0 is left to handleEventGlobal.
      // With three maps the order is 2 and then 1, and with one or none the loop does not run.
      ActionMap* map = dynamic_cast<ActionMap*>(active->at(i));
      if (map != nullptr && map->processAction(event))
      {
         return true;
      }
   }
   return false;
}

// ---- Script methods -----------------------------------------------------------------------------

ConsoleMethod(ActionMap, bind, void, 5, 10,
              "(device, action, [modifier spec, mod...], command)\n"
              "Binds an input event to a script function called with the event's value.")
{
   // The first two arguments are the method's name and the map, so processBind starts at the
   // device. The least count of 5 leaves it the three it needs.
   object->processBind(argc - 2, argv + 2, nullptr);
}

ConsoleMethod(ActionMap, bindObj, void, 6, 11,
              "(device, action, [modifier spec, mod...], command, object)\n"
              "Binds an input event to a method of the object.")
{
   SimObject* target = Sim::findObject(argv[argc - 1]);
   // One argument less is passed on, as the object comes last and processBind takes its own last
   // argument as the function name.
   object->processBind(argc - 3, argv + 2, target);
}

ConsoleMethod(ActionMap, bindCmd, void, 6, 6,
              "(device, action, makeCmd, breakCmd)\n"
              "Binds an input event to script texts evaluated on press and on release.")
{
   object->processBindCmd(argv[2], argv[3], argv[4], argv[5]);
}

ConsoleMethod(ActionMap, unbind, void, 4, 4, "(device, action)\nRemoves the bindings of the event.")
{
   object->processUnbind(argv[2], argv[3], nullptr);
}

ConsoleMethod(ActionMap, unbindObj, void, 5, 5,
              "(device, action, object)\nRemoves the bindings of the event to that object.")
{
   SimObject* target = Sim::findObject(argv[4]);
   // An unknown object must stop here, because null tells processUnbind to remove the bindings of
   // every object.
   if (target != nullptr)
   {
      object->processUnbind(argv[2], argv[3], target);
   }
}

ConsoleMethod(ActionMap, save, void, 2, 4,
              "([fileName], [append])\n"
              "Writes the map as script to the file, or its bindings to the console without one.")
{
   const bool append = argc > 3 && strToBool(argv[3]);
   // Both buffers live here because fileName may point into either one until dumpActionMap
   // returns.
   char expanded[FileNameBufferSize];
   char fullPath[FileNameBufferSize];
   const char* fileName = nullptr;
   if (argc > 2)
   {
      fileName = argv[2];
      // The best path available is used: the full path, else the expanded name, else the argument
      // as given. Without an argument fileName stays null and the map goes to the console.
      if (Con::expandFilename(sizeof(expanded), expanded, argv[2]))
      {
         fileName = Platform::makeFullPath(expanded, fullPath, sizeof(fullPath)) ? fullPath : expanded;
      }
   }
   object->dumpActionMap(fileName, append);
}

ConsoleMethod(ActionMap, push, void, 2, 2, "()\nMakes the map the last, most urgent, of the active maps.")
{
   if (SimSet* active = Sim::getActiveActionMapSet())
   {
      // The last place makes this map the first that handleEvent asks.
      active->pushObject(object);
   }
}

ConsoleMethod(ActionMap, pop, void, 2, 2, "()\nTakes the map from the active maps.")
{
   if (SimSet* active = Sim::getActiveActionMapSet())
   {
      // Only takes the map out of the set; the map and its bindings remain and can be pushed
      // again.
      active->removeObject(object);
   }
}

ConsoleMethod(ActionMap, getBinding, const char*, 3, 3,
              "(command)\nThe device and action of every binding that calls the function, TAB separated.")
{
   return object->getBinding(argv[2]);
}

ConsoleMethod(ActionMap, getCommand, const char*, 4, 4,
              "(device, action)\nThe function or command texts bound.")
{
   return object->getCommand(argv[2], argv[3]);
}

ConsoleMethod(ActionMap, isInverted, bool, 4, 4, "(device, action)\nWhether the binding inverts the value.")
{
   return object->isInverted(argv[2], argv[3]);
}

ConsoleMethod(ActionMap, getScale, F32, 4, 4, "(device, action)\nThe binding's scale, 1 without one.")
{
   return object->getScale(argv[2], argv[3]);
}

ConsoleMethod(ActionMap, getDeadZone, const char*, 4, 4,
              "(device, action)\nThe binding's dead zone as \"begin end\", \"0 0\" without one.")
{
   return object->getDeadZone(argv[2], argv[3]);
}

// Declares the class and each script method defined above; a method added there needs its line
// here as well.
void registerActionMapClass()
{
   ConsoleDeclareClass(ActionMap);
   ConsoleDeclareMethod(ActionMap, bind);
   ConsoleDeclareMethod(ActionMap, bindObj);
   ConsoleDeclareMethod(ActionMap, bindCmd);
   ConsoleDeclareMethod(ActionMap, unbind);
   ConsoleDeclareMethod(ActionMap, unbindObj);
   ConsoleDeclareMethod(ActionMap, save);
   ConsoleDeclareMethod(ActionMap, push);
   ConsoleDeclareMethod(ActionMap, pop);
   ConsoleDeclareMethod(ActionMap, getBinding);
   ConsoleDeclareMethod(ActionMap, getCommand);
   ConsoleDeclareMethod(ActionMap, isInverted);
   ConsoleDeclareMethod(ActionMap, getScale);
   ConsoleDeclareMethod(ActionMap, getDeadZone);
}
