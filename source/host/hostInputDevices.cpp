/*
 * Presents keyboard, mouse and joysticks as devices behind integer handles, each with a list of
 * objects (keys, buttons, axes, hats) that a caller's data format places at byte offsets. Keyboard
 * and mouse events enter through feedInputDevices and become records in the buffers of acquired
 * devices, while joystick values are read from SDL when the state is asked for. The usual order is
 * open, enumerate, create, set the format and buffer size, acquire, then poll and read. The
 * devices share one table of held keys and one sequence counter.
 */
#include "host/hostInputDevices.h"

#include "core/tVector.h"
#include "host/hostInputFeed.h"
#include "host/hostJoystickProbe.h"
#include "host/hostKeyboard.h"
#include "host/hostSDL.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

#include <algorithm>

namespace
{
   // Marks an object that the current format does not name. No real offset can equal it:
   // setInputDataFormat demands an offset below dataSize, which itself is at most 0xFFFFFFFF.
   constexpr U32 NoOffset = 0xFFFFFFFF;
   constexpr U32 MouseButtons = 5;
   constexpr U32 MaxBufferedRecords = 1024;
   // The range of a joystick axis after getInputDeviceState has shifted SDL's signed value up by
   // 32768; the shift and these limits must change together.
   constexpr S32 JoystickRangeMinimum = 0;
   constexpr S32 JoystickRangeMaximum = 65535;

   // One slot of sDevices, whose index is the handle. A released device keeps its slot with used
   // cleared, so the other handles stay valid; closeInputDevices deletes the slots.
   struct Device
   {
      bool used;
      U8 deviceType;
      // Null for keyboard and mouse, which is how the functions below tell a polled device from
      // one fed by events. Owned by the device and closed in releaseInputDevice.
      SDL_Joystick* joystick;
      Vector<Host::InputObjectDescription> objects;
      bool formatted;
      U32 dataSize;
      bool acquired;
      U32 bufferSize;
      Vector<Host::InputDataRecord> buffer;
      // Set when a record had to be dropped; it stays set until getInputDeviceData reports it or
      // the device is acquired again.
      bool overflowed;
   };

   bool sOpen = false;
   // Kept apart from sOpen because opening also succeeds without the joystick side; SDL calls for
   // joysticks depend on this flag or on an opened joystick.
   bool sJoysticksStarted = false;
   Vector<Device*> sDevices;
   // Shared by all devices, so records read from a keyboard and a mouse can be put back into the
   // order in which they arrived.
   U32 sSequence = 0;
   // The keyboard's keys by device key code (scan code, 0x80 for extended keys), 0x80 while down.
   U8 sKeyDown[256] = {};

   // The device key code of a key: its scan code, with 0x80 for extended keys; Pause and Num Lock
   // share a scan code and are told apart the other way round.
   U8 deviceKeyCode(const Host::KeyIdentity& key)
   {
      if (key.virtualKey == 0x13)
      {
         return 0xC5;
      }
      if (key.virtualKey == 0x90)
      {
         return 0x45;
      }
      // Scan code 0x1D stays 0x1D for a plain key and becomes 0x9D for an extended one. The result
      // fits a byte and so indexes sKeyDown directly.
      return U8(key.scanCode | (key.extended ? 0x80 : 0));
   }

   // Turns a handle into its device, or nullptr for a negative handle (such as the -1 of a failed
   // createInputDevice), one past the end or one already released. The sign is tested before the
   // cast to U32.
   Device* findDevice(S32 handle)
   {
      if (handle < 0 || U32(handle) >= sDevices.size() || !sDevices[U32(handle)]->used)
      {
         return nullptr;
      }
      return sDevices[U32(handle)];
   }

   void addObject(Device& device, U8 kind, U32 bits, U32 instance)
   {
      // The low byte of the type word holds the object's flags and the instance starts at bit 8:
      // key code 0x1E adds 0x1E00. findObject compares the low byte with bits, so the flags must
      // fit in it.
      device.objects.push_back({kind, bits | (instance << 8), NoOffset});
   }

   // The library numbers a joystick's axes without naming them; they are taken in the order of
   // the named axes, the rest as sliders.
   U8 joystickAxisKind(U32 index)
   {
      // Axis 0 becomes XAxisObject and axis 6 XAxisObject + 6; axis 7 and later become sliders.
      // This needs the axis kinds to have consecutive values.
      return index < 7 ? U8(Host::XAxisObject + index) : U8(Host::SliderObject);
   }

   void describeObjects(Device& device)
   {
      switch (device.deviceType)
      {
         case Host::KeyboardInputDevice:
         {
            bool present[256] = {};
            U32 keys = 0;
            for (S32 scancode = 0; scancode < SDL_NUM_SCANCODES; scancode++)
            {
               Host::KeyIdentity key;
               // Several SDL scancodes may lead to the same device key code; present lets such a
               // key be listed once.
               if (Host::identifyKey(scancode, key) && !present[deviceKeyCode(key)])
               {
                  present[deviceKeyCode(key)] = true;
                  keys++;
               }
            }
            device.objects.reserve(keys);
            // Going by code instead of by scancode lists the keys in ascending type word order,
            // which spares setInputDataFormat a sort. Code 0 is not listed.
            for (U32 code = 1; code < 256; code++)
            {
               if (present[code])
               {
                  addObject(device, Host::KeyObject, Host::PushButtonBits, code);
               }
            }
            break;
         }
         // The axis instances 0, 1 and 2 must match those feedInputDevices passes for X, Y and the
         // wheel, or findObject misses them. Buttons count from 0 again, as their kind tells them
         // apart.
         case Host::MouseInputDevice:
            addObject(device, Host::XAxisObject, Host::RelativeAxisBits, 0);
            addObject(device, Host::YAxisObject, Host::RelativeAxisBits, 1);
            addObject(device, Host::ZAxisObject, Host::RelativeAxisBits, 2);
            for (U32 button = 0; button < MouseButtons; button++)
            {
               addObject(device, Host::ButtonObject, Host::PushButtonBits, button);
            }
            break;
         // Joysticks and gamepads; createInputDevice has opened the joystick before it gets here.
         // SDL answers a failed count with a negative number, and the loops then add nothing.
         default:
         {
            const S32 axes = HostSDL::get().joystickNumAxes(device.joystick);
            for (S32 axis = 0; axis < axes; axis++)
            {
               addObject(device, joystickAxisKind(U32(axis)), Host::AbsoluteAxisBits, U32(axis));
            }
            const S32 buttons = HostSDL::get().joystickNumButtons(device.joystick);
            for (S32 button = 0; button < buttons; button++)
            {
               addObject(device, Host::ButtonObject, Host::PushButtonBits, U32(button));
            }
            const S32 hats = HostSDL::get().joystickNumHats(device.joystick);
            for (S32 hat = 0; hat < hats; hat++)
            {
               addObject(device, Host::PovObject, Host::PovBits, U32(hat));
            }
            break;
         }
      }
   }

   // What a data format names an object by.
   U64 objectKey(const Host::InputObjectDescription& object)
   {
      // With the kind in the upper half, sorting groups the objects by kind and then by type word:
      // kind 2 with type word 0x104 gives 0x200000104.
      return (U64(object.kind) << 32) | object.typeWord;
   }

   const Host::InputObjectDescription* findObject(const Device& device, U8 kind, U32 bits, U32 instance)
   {
      for (const Host::InputObjectDescription& object : device.objects)
      {
         if (object.kind == kind && (object.typeWord & 0xFF) == bits &&
             Host::objectInstance(object.typeWord) == instance)
         {
            return &object;
         }
      }
      return nullptr;
   }

   // Converts a hat position to hundredths of a degree clockwise from up, so right is 9000 and
   // left 27000. The centre, and any value that is not one of the eight directions, gives
   // PovCentred.
   U32 hatHundredths(U8 hat)
   {
      switch (hat)
      {
         case SDL_HAT_UP:
            return 0;
         case SDL_HAT_RIGHTUP:
            return 4500;
         case SDL_HAT_RIGHT:
            return 9000;
         case SDL_HAT_RIGHTDOWN:
            return 13500;
         case SDL_HAT_DOWN:
            return 18000;
         case SDL_HAT_LEFTDOWN:
            return 22500;
         case SDL_HAT_LEFT:
            return 27000;
         case SDL_HAT_LEFTUP:
            return 31500;
      }
      return Host::PovCentred;
   }

   // A record for every acquired buffered device of that type that has the object.
   void feed(U8 deviceType, U8 kind, U32 bits, U32 instance, U32 data, U32 timeStamp)
   {
      for (Device* device : sDevices)
      {
         if (!device->used || device->deviceType != deviceType || !device->acquired || !device->formatted)
         {
            continue;
         }
         const Host::InputObjectDescription* object = findObject(*device, kind, bits, instance);
         if (object == nullptr || object->offset == NoOffset)
         {
            continue;
         }
         // A full buffer keeps its older records and drops the new one, which uses up no sequence
         // number.
         if (device->buffer.size() >= device->bufferSize)
         {
            device->overflowed = true;
            continue;
         }
         device->buffer.push_back({object->offset, data, timeStamp, sSequence++});
      }
   }

   // Writes the value lowest byte first, whatever the machine's byte order and the offset's
   // alignment, and stops at the end of the state. 32768 at offset 4 with width 4 sets bytes 4 to
   // 7 to 00 80 00 00.
   void writeValue(U8* state, U32 size, U32 offset, U32 value, U32 width)
   {
      for (U32 i = 0; i < width && offset + i < size; i++)
      {
         state[offset + i] = U8(value >> (8 * i));
      }
   }
}

void Host::feedInputDevices(const SDL_Event& event)
{
   if (!sOpen)
   {
      return;
   }
   switch (event.type)
   {
      case SDL_KEYDOWN:
      case SDL_KEYUP:
      {
         Host::KeyIdentity key;
         // Repeats are dropped, so a held key gives one press record and one release record.
         if (event.key.repeat != 0 || !Host::identifyKey(event.key.keysym.scancode, key))
         {
            return;
         }
         const U8 code = deviceKeyCode(key);
         const U8 data = event.type == SDL_KEYDOWN ? 0x80 : 0;
         // Updated even when no keyboard is acquired, so that one acquired while a key is held
         // still finds it down.
         sKeyDown[code] = data;
         feed(KeyboardInputDevice, KeyObject, PushButtonBits, code, data, event.key.timestamp);
         break;
      }
      case SDL_MOUSEMOTION:
         if (event.motion.xrel != 0)
         {
            // A movement to the left wraps to a large unsigned number, -3 to 0xFFFFFFFD, and the
            // reader gets it back by casting to signed. A diagonal movement gives two records with
            // the same time stamp.
            feed(MouseInputDevice, XAxisObject, RelativeAxisBits, 0, U32(event.motion.xrel),
                 event.motion.timestamp);
         }
         if (event.motion.yrel != 0)
         {
            feed(MouseInputDevice, YAxisObject, RelativeAxisBits, 1, U32(event.motion.yrel),
                 event.motion.timestamp);
         }
         break;
      case SDL_MOUSEWHEEL:
      {
         S32 notches = event.wheel.y;
         // SDL reverses the sign when the system scrolls the other way round; negating it restores
         // the wheel's own direction.
         if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
         {
            notches = -notches;
         }
         if (notches != 0)
         {
            // Each notch counts 120, so two notches towards the user give -240, stored as
            // 0xFFFFFF10.
            feed(MouseInputDevice, ZAxisObject, RelativeAxisBits, 2, U32(notches * 120),
                 event.wheel.timestamp);
         }
         break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      {
         // The desktop's order: left, right, middle, then the two side buttons.
         static const U8 ButtonNumbers[] = {0, 0, 2, 1, 3, 4};
         // SDL numbers the buttons from 1, with the middle one as 2 and the right one as 3; the
         // table maps these to 2 and 1. Entry 0 is a filler, and this test keeps the index within
         // the six entries.
         if (event.button.button == 0 || event.button.button > 5)
         {
            return;
         }
         feed(MouseInputDevice, ButtonObject, PushButtonBits, ButtonNumbers[event.button.button],
              event.type == SDL_MOUSEBUTTONDOWN ? 0x80 : 0, event.button.timestamp);
         break;
      }
      default:
         break;
   }
}

// Also succeeds when no joystick is in sight, with only keyboard and mouse available; the joystick
// question is asked again only after a close and a new open. A failure leaves sOpen false, so the
// next call starts over.
bool Host::openInputDevices()
{
   if (sOpen)
   {
      return true;
   }
   // The library's joystick side starts only when it can find a joystick: the library is in the
   // process already (the window's, or the program's own), or the system shows a joystick device.
   // Otherwise it would find none, and loading it would cost every game its memory.
   if (HostSDL::isInProcess() || HostJoystickProbe::isJoystickAttached())
   {
      if (!HostSDL::load())
      {
         return false;
      }
      // The game reads its joysticks also while another window has the focus, and signals keep
      // their default handling: a request to end the process must end it, window or not.
      HostSDL::get().setHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
      HostSDL::get().setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
      // The hints have to come first: SDL reads the one about signals when its event side starts,
      // which the joystick subsystem brings with it.
      if (HostSDL::get().initSubSystem(SDL_INIT_JOYSTICK) != 0)
      {
         return false;
      }
      // Joysticks are polled: their events would only fill the queue.
      HostSDL::get().joystickEventState(SDL_IGNORE);
      sJoysticksStarted = true;
   }
   sOpen = true;
   return true;
}

void Host::closeInputDevices()
{
   if (!sOpen)
   {
      return;
   }
   for (U32 i = 0; i < sDevices.size(); i++)
   {
      // Closes the device's joystick, which must happen before the subsystem quits below. For a
      // slot released earlier this does nothing, and the delete still frees it.
      releaseInputDevice(S32(i));
      delete sDevices[i];
   }
   sDevices.clear();
   sDevices.compact();
   sOpen = false;
   if (!sJoysticksStarted)
   {
      return;
   }
   HostSDL::get().quitSubSystem(SDL_INIT_JOYSTICK);
   sJoysticksStarted = false;
   // Shuts SDL down only when no other subsystem is running; a window still using its video side
   // keeps the library alive.
   if (HostSDL::get().wasInit(SDL_INIT_EVERYTHING) == 0)
   {
      HostSDL::get().quit();
   }
}

bool Host::areInputDevicesOpen()
{
   return sOpen;
}

// Calls back before returning, once for the keyboard or mouse and once per matching joystick. The
// instance is a local reused from one joystick to the next, so a callback must copy what it wants
// to keep.
void Host::enumerateInputDevices(U8 deviceType, InputDeviceCallback callback, void* context)
{
   if (!sOpen)
   {
      return;
   }
   InputDeviceInstance instance = {};
   instance.deviceType = deviceType;
   switch (deviceType)
   {
      case KeyboardInputDevice:
         strCopy(instance.productName, "Keyboard");
         callback(instance, context);
         break;
      case MouseInputDevice:
         strCopy(instance.productName, "Mouse");
         callback(instance, context);
         break;
      case JoystickInputDevice:
      case GamepadInputDevice:
         for (S32 index = 0; sJoysticksStarted && index < HostSDL::get().numJoysticks(); index++)
         {
            // Each joystick is listed under exactly one of the two types: whatever SDL does not
            // call a game controller counts as a joystick.
            const bool gamepad =
               HostSDL::get().joystickGetDeviceType(index) == SDL_JOYSTICK_TYPE_GAMECONTROLLER;
            if (gamepad != (deviceType == GamepadInputDevice))
            {
               continue;
            }
            // SDL's device index, which createInputDevice uses to open the joystick. It can shift
            // when devices are plugged in or removed, so it should be used soon after the
            // enumeration.
            instance.source = index;
            const char* name = HostSDL::get().joystickNameForIndex(index);
            strFormat(instance.productName, sizeof(instance.productName), "%s",
                      name != nullptr ? name : "Joystick");
            callback(instance, context);
         }
         break;
   }
}

S32 Host::createInputDevice(const InputDeviceInstance& instance)
{
   if (!sOpen)
   {
      return -1;
   }
   SDL_Joystick* joystick = nullptr;
   if (instance.deviceType == JoystickInputDevice || instance.deviceType == GamepadInputDevice)
   {
      joystick = sJoysticksStarted ? HostSDL::get().joystickOpen(instance.source) : nullptr;
      if (joystick == nullptr)
      {
         return -1;
      }
   }
   else if (instance.deviceType != KeyboardInputDevice && instance.deviceType != MouseInputDevice)
   {
      return -1;
   }
   // The empty braces zero the plain members: a new device has no format, is not acquired and has
   // a buffer size of 0 until the caller sets these up.
   Device* device = new Device{};
   device->used = true;
   device->deviceType = instance.deviceType;
   device->joystick = joystick;
   describeObjects(*device);
   sDevices.push_back(device);
   return S32(sDevices.size() - 1);
}

void Host::releaseInputDevice(S32 handle)
{
   Device* device = findDevice(handle);
   if (device == nullptr)
   {
      return;
   }
   if (device->joystick != nullptr)
   {
      HostSDL::get().joystickClose(device->joystick);
   }
   device->used = false;
   device->joystick = nullptr;
   device->objects.clear();
   device->buffer.clear();
   device->acquired = false;
   device->formatted = false;
}

bool Host::getInputDeviceCapabilities(S32 handle, InputDeviceCapabilities& capabilities)
{
   const Device* device = findDevice(handle);
   if (device == nullptr)
   {
      return false;
   }
   capabilities = {};
   capabilities.flags = device->joystick != nullptr ? PolledDeviceFlag : 0;
   for (const InputObjectDescription& object : device->objects)
   {
      // Counts every kind up to SliderObject as an axis, so the axis kinds must keep the lowest
      // values. A mouse comes to three axes and five buttons.
      if (object.kind <= SliderObject)
      {
         capabilities.axes++;
      }
      else if (object.kind == ButtonObject || object.kind == KeyObject)
      {
         capabilities.buttons++;
      }
      else if (object.kind == PovObject)
      {
         capabilities.povs++;
      }
   }
   return true;
}

bool Host::enumerateInputObjects(S32 handle, InputObjectCallback callback, void* context)
{
   const Device* device = findDevice(handle);
   if (device == nullptr)
   {
      return false;
   }
   for (const InputObjectDescription& object : device->objects)
   {
      // The callback runs during the walk over the device's own list, so it must not release this
      // device.
      callback(object, context);
   }
   return true;
}

bool Host::getInputObjectRange(S32 handle, U32 typeWord, S32& minimum, S32& maximum)
{
   const Device* device = findDevice(handle);
   if (device == nullptr || device->joystick == nullptr || (typeWord & AbsoluteAxisBits) == 0)
   {
      return false;
   }
   minimum = JoystickRangeMinimum;
   maximum = JoystickRangeMaximum;
   return true;
}

Host::InputResult Host::setInputDataFormat(S32 handle, const InputObjectDescription* objects, U32 count,
                                     U32 dataSize)
{
   Device* device = findDevice(handle);
   if (device == nullptr || device->acquired)
   {
      return InputInvalidParam;
   }
   // The device's objects ordered by kind and type word: each entry of the format finds the
   // objects it names by a binary search rather than a walk through all of them (a keyboard's
   // format names some hundred keys). Devices describe their objects in that order already.
   const auto keyLess = [](const InputObjectDescription* a, const InputObjectDescription* b)
   { return objectKey(*a) < objectKey(*b); };
   Vector<InputObjectDescription*> byKey;
   byKey.reserve(device->objects.size());
   for (InputObjectDescription& object : device->objects)
   {
      // Forgets the previous format, so an object the new one does not name yields neither state
      // nor records.
      object.offset = NoOffset;
      byKey.push_back(&object);
   }
   if (!std::is_sorted(byKey.begin(), byKey.end(), keyLess))
   {
      std::sort(byKey.begin(), byKey.end(), keyLess);
   }
   // A format most often names the objects in the device's own order: the first object after
   // the previous entry's is tried before a search.
   auto next = byKey.begin();
   for (U32 i = 0; i < count; i++)
   {
      // getInputDeviceState relies on this: it refuses a state smaller than dataSize, so its
      // single-byte writes at these offsets stay inside.
      if (objects[i].offset >= dataSize)
      {
         return InputInvalidParam;
      }
      const U64 key = objectKey(objects[i]);
      auto named = next;
      // The guess counts only if it is the first object with that key, which is where lower_bound
      // would land, because the loop below only walks forward.
      const bool firstWithKey = named != byKey.end() && objectKey(**named) == key &&
                                (named == byKey.begin() || objectKey(**(named - 1)) < key);
      if (!firstWithKey)
      {
         named = std::lower_bound(byKey.begin(), byKey.end(), key,
                                  [](const InputObjectDescription* object, U64 wanted)
                                  { return objectKey(*object) < wanted; });
      }
      // An entry that names no object of this device changes nothing and is not an error. When two
      // entries name the same object, the later offset wins.
      for (; named != byKey.end() && objectKey(**named) == key; ++named)
      {
         (*named)->offset = objects[i].offset;
      }
      next = named;
   }
   device->dataSize = dataSize;
   device->formatted = true;
   return InputOk;
}

Host::InputResult Host::setInputBufferSize(S32 handle, U32 records)
{
   Device* device = findDevice(handle);
   if (device == nullptr)
   {
      return InputInvalidParam;
   }
   // A larger request is cut without an error: asking for 4000 records gives 1024.
   device->bufferSize = records < MaxBufferedRecords ? records : MaxBufferedRecords;
   return InputOk;
}

// Stores nothing; only the handle decides the result. The mouse's axes are described and fed as
// relative from the start.
Host::InputResult Host::setRelativeAxisMode(S32 handle)
{
   return findDevice(handle) != nullptr ? InputOk : InputInvalidParam;
}

Host::InputResult Host::acquireInputDevice(S32 handle)
{
   Device* device = findDevice(handle);
   if (device == nullptr || !device->formatted)
   {
      return InputInvalidParam;
   }
   if (device->joystick != nullptr && !HostSDL::get().joystickGetAttached(device->joystick))
   {
      return InputFailed;
   }
   device->acquired = true;
   // Drops whatever an earlier acquisition left unread, so the reader sees only changes made from
   // now on. Acquiring a device twice empties its buffer too.
   device->buffer.clear();
   device->overflowed = false;
   return InputOk;
}

Host::InputResult Host::unacquireInputDevice(S32 handle)
{
   Device* device = findDevice(handle);
   if (device == nullptr)
   {
      return InputInvalidParam;
   }
   // Unread records are lost here. setInputDataFormat refuses an acquired device, so this call has
   // to come before a change of format.
   device->acquired = false;
   device->buffer.clear();
   return InputOk;
}

Host::InputResult Host::pollInputDevice(S32 handle)
{
   Device* device = findDevice(handle);
   if (device == nullptr)
   {
      return InputInvalidParam;
   }
   if (!device->acquired)
   {
      return InputNotAcquired;
   }
   if (device->joystick != nullptr)
   {
      if (!HostSDL::get().joystickGetAttached(device->joystick))
      {
         // After reporting the loss once, further calls return InputNotAcquired until the device
         // is acquired again.
         device->acquired = false;
         return InputLost;
      }
      // Refreshes the values that getInputDeviceState reads; without it they can stay as they
      // were, since joystick events are switched off.
      HostSDL::get().joystickUpdate();
   }
   return InputOk;
}

Host::InputResult Host::getInputDeviceState(S32 handle, U32 size, U8* state)
{
   Device* device = findDevice(handle);
   if (device == nullptr || state == nullptr || size < device->dataSize)
   {
      return InputInvalidParam;
   }
   if (!device->acquired)
   {
      return InputNotAcquired;
   }
   memSet(state, 0, size);
   // The keys as they were before the records still waiting, which the reader takes after it.
   U8 keys[256];
   memCopy(keys, sKeyDown, sizeof(keys));
   // Undoes the waiting records from newest to oldest, as each one tells what the key was just
   // before it. For a key now up with a press and a release waiting, undoing the release gives
   // 0x80 and undoing the press gives 0, the state before both.
   for (U32 i = device->buffer.size(); i-- > 0;)
   {
      for (const InputObjectDescription& object : device->objects)
      {
         // A record carries only the format's offset, so the key is found again through the object
         // placed there.
         if (object.kind == KeyObject && object.offset == device->buffer[i].offset)
         {
            keys[objectInstance(object.typeWord) & 0xFF] = device->buffer[i].data != 0 ? 0 : 0x80;
         }
      }
   }
   for (const InputObjectDescription& object : device->objects)
   {
      if (object.offset == NoOffset)
      {
         continue;
      }
      const U32 instance = objectInstance(object.typeWord);
      switch (object.kind)
      {
         case KeyObject:
            state[object.offset] = keys[instance & 0xFF];
            break;
         case ButtonObject:
            if (device->joystick != nullptr)
            {
               state[object.offset] =
                  HostSDL::get().joystickGetButton(device->joystick, S32(instance)) != 0 ? 0x80 : 0;
            }
            break;
         case PovObject:
            writeValue(state, size, object.offset,
                       device->joystick != nullptr
                          ? hatHundredths(HostSDL::get().joystickGetHat(device->joystick, S32(instance)))
                          : PovCentred,
                       4);
            break;
         default:
            if (device->joystick != nullptr)
            {
               // Moves SDL's range of -32768 to 32767 up to 0 to 65535, which puts a centred stick
               // at 32768.
               const S32 value = S32(HostSDL::get().joystickGetAxis(device->joystick, S32(instance))) + 32768;
               writeValue(state, size, object.offset, U32(value), 4);
            }
            break;
      }
   }
   return InputOk;
}

// Takes the room in records through count and returns the number copied in it, 0 on an error.
// Records that do not fit stay in the buffer for the next call, oldest first.
Host::InputResult Host::getInputDeviceData(S32 handle, InputDataRecord* records, U32& count)
{
   Device* device = findDevice(handle);
   if (device == nullptr || records == nullptr)
   {
      count = 0;
      return InputInvalidParam;
   }
   if (!device->acquired)
   {
      count = 0;
      return InputNotAcquired;
   }
   const U32 taken = device->buffer.size() < count ? device->buffer.size() : count;
   for (U32 i = 0; i < taken; i++)
   {
      records[i] = device->buffer[i];
   }
   for (U32 i = 0; i < taken; i++)
   {
      device->buffer.erase(U32(0));
   }
   count = taken;
   // The overflow is reported once, and the records copied by the same call are still valid, so a
   // caller should use them before dealing with the result.
   if (device->overflowed)
   {
      device->overflowed = false;
      return InputBufferOverflow;
   }
   return InputOk;
}
