#pragma once
// Key bindings: a map turns the events of a device's keys, buttons, axes and hat directions,
// with given modifier keys, into calls of a script function (or of an object's method) with the
// event's value, or into the evaluation of a pair of script texts on press and release. The
// active maps are the members of ActiveActionMapSet; GlobalActionMap is offered every event
// first, then the others from the last pushed.

#include "core/stringTable.h"
#include "core/tVector.h"
#include "sim/simObject.h"

class ActionMapLine;
struct InputEvent;

// The parsed form of an action text such as "shift-ctrl a".
struct EventDescriptor
{
   // Pairs of bits: shift 0x03, ctrl 0x0C, alt 0x30, opt 0xC0.
   U8 flags;
   // 10 key, 2 button, 3 axis or hat.
   U8 eventType;
   U16 eventCode;
};

class ActionMap : public SimObject
{
   typedef SimObject Parent;

public:
   ConsoleClass(ActionMap);

   // Room for any device name or modifier-and-key name the name functions make.
   static constexpr U32 NameBufferSize = 64;

   ActionMap();
   ~ActionMap() override;

   // Joins ActionMapGroup, which owns the map.
   bool onAdd() override;

   // argv holds device, action, [flags, [dead zone], [scale]], function.
   bool processBind(S32 argc, const char** argv, SimObject* object);
   bool processBindCmd(const char* device, const char* action, const char* makeCommand,
                       const char* breakCommand);
   // With an object only that object's bindings go.
   bool processUnbind(const char* device, const char* action, SimObject* object);
   // Without a file name the binding lines go to the console.
   void dumpActionMap(const char* fileName, bool append) const;

   // Device and key names of every plain binding that calls function, TAB separated.
   const char* getBinding(const char* function) const;
   const char* getCommand(const char* device, const char* action) const;
   bool isInverted(const char* device, const char* action) const;
   F32 getScale(const char* device, const char* action) const;
   const char* getDeadZone(const char* device, const char* action) const;

   // True when a binding of this map took the event.
   bool processAction(const InputEvent* event);

   // Creates the map named "GlobalActionMap" and pushes it onto ActiveActionMapSet.
   static void createGlobalActionMap();
   // True when a binding of the first active map took the event.
   static bool handleEventGlobal(const InputEvent* event);
   // True when a binding of another active map took the event, the last pushed first.
   static bool handleEvent(const InputEvent* event);
   // Forgets the releases still awaited (keys held when the game ends), with their commands.
   static void clearBreakTable();

   // ---- Names of devices, modifiers and keys -------------------------------------------------------
   // "keyboard", "mouse%d" or "joystick%d" into buffer (NameBufferSize bytes).
   static bool getDeviceName(U32 deviceType, U32 deviceInstance, char* buffer);
   // Accepts "keyboard", "mouse" and "joystick" in any case, with an instance number after them.
   static bool getDeviceTypeAndInstance(const char* deviceName, U32& deviceType, U32& deviceInstance);
   // The key, button, axis or hat name of an action code into buffer (NameBufferSize bytes).
   static bool getKeyString(U32 actionCode, char* buffer);
   // "shift ", "ctrl-alt " and so on, with the trailing blank; "" for no modifier.
   static const char* getModifierString(U32 modifiers);
   static bool createEventDescriptor(const char* text, EventDescriptor* descriptor);
   // The modifier prefix and key name of an event, in a console return buffer; "" without a name.
   static const char* getEventActionName(const InputEvent* event);

private:
   enum BindingFlags
   {
      Ranged = 0x01,
      Scaled = 0x02,
      DeadZone = 0x04,
      Inverted = 0x08,
      Command = 0x10,
   };

   struct Binding
   {
      U32 modifiers;
      U32 action;
      U32 flags;
      F32 deadZoneBegin;
      F32 deadZoneEnd;
      F32 scale;
      // Looked up at each call, so a deleted object is never called; 0 for none.
      SimObjectId objectId;
      StringTableEntry function;
      char* makeCommand;
      char* breakCommand;
   };

   struct DeviceBindings
   {
      U32 deviceType;
      U32 deviceInstance;
      Vector<Binding> bindings;
   };

   struct BreakEntry
   {
      U32 deviceType;
      U32 deviceInstance;
      U32 action;
      SimObjectId objectId;
      StringTableEntry function;
      char* breakCommand;
      U32 flags;
      F32 deadZoneBegin;
      F32 deadZoneEnd;
      F32 scale;
   };

   DeviceBindings* findDeviceBindings(U32 deviceType, U32 deviceInstance) const;
   Binding* getOrCreateBinding(U32 deviceType, U32 deviceInstance, const EventDescriptor& descriptor,
                               SimObjectId objectId);
   const Binding* findBinding(U32 modifiers, U32 deviceType, U32 deviceInstance, U32 action) const;
   // Parses device and action, then finds their binding; null when either fails.
   const Binding* findBinding(const char* device, const char* action) const;
   // The line of one binding, without its end; false when its names cannot be made or, for a
   // file, when a name it pastes in is not an identifier.
   bool formatBinding(const DeviceBindings& device, const Binding& binding, bool forFile,
                      ActionMapLine& line) const;

   static F32 transformValue(F32 value, U32 flags, F32 scale, F32 deadZoneBegin, F32 deadZoneEnd);
   static void call(SimObjectId objectId, StringTableEntry function, F32 value);
   static void enterBreakEvent(const InputEvent* event, const Binding& binding);
   static bool checkBreakTable(const InputEvent* event);
   static void freeCommands(Binding& binding);

   // At most one entry per device and action code.
   static Vector<BreakEntry> smBreakTable;

   // In the order each device was first bound.
   Vector<DeviceBindings*> mDeviceMaps;
};
