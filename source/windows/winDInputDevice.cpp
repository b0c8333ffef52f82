/*
 * Turns the raw data of one host input device into InputEvents posted to Game. The device is
 * opened by create, which lays out its objects in a data block, and must then be acquired before
 * process delivers anything. From there polled devices compare whole state blocks while the others
 * drain a buffer of records, and both paths meet in buildEvent. Key states and modifier bits are
 * shared by all devices, so a key held on a keyboard also marks mouse and joystick events.
 */
#include "windows/winDInputDevice.h"

#include "console/console.h"
#include "platform/event.h"
#include "platform/gameInterface.h"
#include "platform/keyCodes.h"
#include "platform/platformInput.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"
#include "windows/winKeyTables.h"

#include <initializer_list>

namespace
{
   // The counters that number the devices of each kind as they are made.
   U32 sMouseCount = 0;
   U32 sKeyboardCount = 0;
   U32 sJoystickCount = 0;
   U32 sOtherCount = 0;
   // Modifier bits held at present, copied into the events of every kind of device.
   U8 sModifierKeys = 0;
   // One byte per keyboard scan code, 1 while the key is down.
   U8 sKeyStates[256] = {};
   // Set by the first resetInputState and not taken back, so later resets keep the record of which
   // keys are down.
   bool sKeyStatesCleared = false;

   // Written as a subtraction because 2147483648 does not fit an int. An axis that still has
   // either default bound counts as having no known range, and buildEvent passes its values on
   // unscaled.
   constexpr S32 DefaultRangeMinimum = -2147483647 - 1;
   constexpr S32 DefaultRangeMaximum = 2147483647;

   // Rounds up to a multiple of four: 5 becomes 8, and 8 stays 8.
   U32 alignUp(U32 offset)
   {
      return (offset + 3) & ~3u;
   }

   const char* acquireFailure(Host::InputResult result)
   {
      switch (result)
      {
         case Host::InputOtherAppHasPriority:
            return "Other app has priority";
         case Host::InputNotInitialized:
            return "Not initialized";
         case Host::InputInvalidParam:
            return "Invalid parameter";
         default:
            return "Unknown error";
      }
   }

   const char* syncFailure(Host::InputResult result)
   {
      switch (result)
      {
         case Host::InputPending:
            return "E_PENDING";
         case Host::InputNotAcquired:
            return "DIERR_NOTACQUIRED";
         case Host::InputLost:
            return "DIERR_INPUTLOST";
         case Host::InputInvalidParam:
            return "DIERR_INVALIDPARAM";
         default:
            return "Unknown Error";
      }
   }
}

DInputDevice::DInputDevice(const Host::InputDeviceInstance& instance)
    : mHandle(-1), mInstance(instance), mCapabilities(), mDeviceType(UnknownDeviceType), mDeviceID(0),
      mAcquired(false), mNeedSync(false), mStates(), mPreviousState(nullptr), mHasPreviousPoll(false),
      mPreviousPovValue(0), mDataSize(0), mObjectCount(0)
{
   // Kinds not listed below keep this name, the unknown type and the counter shared by all such
   // devices.
   const char* kind = "unknown";
   U32* counter = &sOtherCount;
   switch (instance.deviceType)
   {
      case Host::MouseInputDevice:
         mDeviceType = MouseDeviceType;
         kind = "mouse";
         counter = &sMouseCount;
         break;
      case Host::KeyboardInputDevice:
         mDeviceType = KeyboardDeviceType;
         kind = "keyboard";
         counter = &sKeyboardCount;
         break;
      case Host::JoystickInputDevice:
      case Host::GamepadInputDevice:
         mDeviceType = JoystickDeviceType;
         kind = "joystick";
         counter = &sJoystickCount;
         break;
   }
   // The number is taken before the counter moves on, so the first mouse is "mouse0" and the
   // second "mouse1".
   mDeviceID = U8(*counter);
   (*counter)++;
   strFormat(mName, sizeof(mName), "%s%d", kind, S32(mDeviceID));
}

DInputDevice::~DInputDevice()
{
   destroy();
}

void DInputDevice::resetInputState()
{
   sMouseCount = 0;
   sKeyboardCount = 0;
   sJoystickCount = 0;
   sOtherCount = 0;
   sModifierKeys = 0;
   if (!sKeyStatesCleared)
   {
      memSet(sKeyStates, 0, sizeof(sKeyStates));
      sKeyStatesCleared = true;
   }
}

void DInputDevice::clearModifierKeys()
{
   // The key table is left alone, so syncKeyboardState can still notice that a modifier key was
   // released.
   sModifierKeys = 0;
}

U32 DInputDevice::getJoystickCount()
{
   return sJoystickCount;
}

bool DInputDevice::create()
{
   // With host input closed this succeeds without a handle; acquire then returns false, so the
   // device stays silent.
   if (!Host::areInputDevicesOpen())
   {
      return true;
   }
   mHandle = Host::createInputDevice(mInstance);
   if (mHandle < 0)
   {
      Con::print("  CreateDevice failed for the %s input device!", mName);
      return false;
   }
   if (!Host::getInputDeviceCapabilities(mHandle, mCapabilities))
   {
      Con::error("  Failed to get the capabilities of the %s input device.", mName);
      return false;
   }
   if (!enumerateObjects())
   {
      return true;
   }
   // The format is built from the offsets that enumerateObjects assigned, so the enumeration has
   // to come first.
   if (Host::setInputDataFormat(mHandle, mObjects.address(), mObjectCount, mDataSize) != Host::InputOk)
   {
      Con::error("  Failed to set the data format for the %s input device.", mName);
      return false;
   }
   if (Host::setInputBufferSize(mHandle, isPolled() ? mDataSize : BufferSize) != Host::InputOk)
   {
      Con::error("  Failed to set the buffer size property for the %s input device.", mName);
      return false;
   }
   // Relative mode makes the mouse report movement since the last report, which buildEvent passes
   // on as it stands.
   if (mDeviceType == MouseDeviceType && Host::setRelativeAxisMode(mHandle) != Host::InputOk)
   {
      Con::error("  Failed to set relative axis mode for the %s input device.", mName);
      return false;
   }
   return true;
}

void DInputDevice::destroy()
{
   // Giving up the device needs the handle, so this comes before the release.
   unacquire();
   if (mHandle >= 0)
   {
      Host::releaseInputDevice(mHandle);
      mHandle = -1;
   }
   mObjects.clear();
   mObjectInfo.clear();
   memFree(mStates[0]);
   memFree(mStates[1]);
   mStates[0] = nullptr;
   mStates[1] = nullptr;
   // This pointed into one of the two buffers just freed, so it must be reset along with them.
   mPreviousState = nullptr;
   mHasPreviousPoll = false;
   mName[0] = '\0';
}

// Works in three steps: collects the objects the host reports, gives each an offset in the data
// block, then derives the event type, instance and range for each. mObjects and mObjectInfo stay
// parallel, so one index serves both.
bool DInputDevice::enumerateObjects()
{
   const U32 count = mCapabilities.axes + mCapabilities.buttons + mCapabilities.povs;
   // Polled devices need two blocks, the newest state and the one before it, to tell what changed.
   if (isPolled())
   {
      for (U8*& state : mStates)
      {
         // Four bytes per object is the most the layout below can use, padding included, since a
         // button takes one byte and anything else four.
         state = static_cast<U8*>(memAlloc(count * 4 + 4));
         memSet(state, 0, count * 4 + 4);
      }
   }

   // The callback captures nothing, so its list and limit reach it through the context pointer.
   struct Collected
   {
      Vector<Host::InputObjectDescription> objects;
      U32 limit;
   } collected;
   collected.limit = count;
   collected.objects.reserve(count);
   const bool enumerated = Host::enumerateInputObjects(
      mHandle,
      [](const Host::InputObjectDescription& object, void* context)
      {
         Collected* into = static_cast<Collected*>(context);
         // Objects beyond the count from the capabilities are dropped, because the state buffers
         // were sized for that count.
         if (object.kind != Host::UnknownObject && into->objects.size() < into->limit)
         {
            into->objects.push_back(object);
         }
      },
      &collected);
   if (!enumerated)
   {
      return false;
   }

   // Buttons are packed byte by byte, while other values start on a multiple of four. Two buttons
   // followed by an axis get offsets 0, 1 and 4, for a block of 8 bytes.
   U32 offset = 0;
   for (Host::InputObjectDescription& object : collected.objects)
   {
      const bool button = isButton(object.typeWord);
      if (!button)
      {
         offset = alignUp(offset);
      }
      object.offset = offset;
      offset += button ? 1 : 4;
   }
   mObjects = collected.objects;
   mObjectCount = mObjects.size();
   mDataSize = alignUp(offset);

   U32 buttons = 0;
   U32 povs = 0;
   // Instances are counted separately for each kind of axis, so a second slider is instance 1
   // however many other axes there are.
   U32 axes[Host::SliderObject + 1] = {};
   mObjectInfo.reserve(mObjectCount);
   for (const Host::InputObjectDescription& object : mObjects)
   {
      // Type 1 marks an object that produces no events. It still gets an entry, or the indices
      // would no longer match those of mObjects.
      ObjectInfo info = {1, 0, DefaultRangeMinimum, DefaultRangeMaximum};
      switch (object.kind)
      {
         case Host::ButtonObject:
            info.type = SI_BUTTON;
            info.inst = U16(KEY_BUTTON0 + buttons++);
            break;
         case Host::PovObject:
            info.type = SI_POV;
            info.inst = U16(povs++);
            break;
         case Host::KeyObject:
            info.type = SI_KEY;
            info.inst = Input::keyCodeFromScanCode(Host::objectInstance(object.typeWord) & 0xFF);
            break;
         default:
            // The check also keeps the index into axes within the array.
            if (object.kind <= Host::SliderObject)
            {
               info.type = U16(SI_XAXIS + object.kind);
               info.inst = U16(axes[object.kind]++);
               S32 minimum;
               S32 maximum;
               // If the host reports no range, the defaults stay and the axis is delivered
               // unscaled.
               if (Host::getInputObjectRange(mHandle, object.typeWord, minimum, maximum))
               {
                  info.min = minimum;
                  info.max = maximum;
               }
            }
            break;
      }
      mObjectInfo.push_back(info);
   }
   return true;
}

bool DInputDevice::acquire()
{
   if (mHandle < 0)
   {
      return false;
   }
   if (mAcquired)
   {
      return true;
   }
   const Host::InputResult result = Host::acquireInputDevice(mHandle);
   if (result != Host::InputOk)
   {
      Con::warn("%s input device NOT acquired: %s", mName, acquireFailure(result));
      return false;
   }
   mAcquired = true;
   if (!isPolled())
   {
      // Keys may have gone up or down while the device was not acquired, so buffered devices
      // compare states before reading records.
      mNeedSync = true;
   }
   return true;
}

bool DInputDevice::unacquire()
{
   if (mHandle < 0)
   {
      return false;
   }
   if (!mAcquired)
   {
      return true;
   }
   // When the host refuses, mAcquired stays set and a later call tries again.
   if (Host::unacquireInputDevice(mHandle) != Host::InputOk)
   {
      Con::warn("%s input device NOT unacquired.", mName);
      return false;
   }
   mAcquired = false;
   return true;
}

bool DInputDevice::process()
{
   if (!mAcquired)
   {
      return false;
   }
   return isPolled() ? processPolled() : processAsync();
}

bool DInputDevice::processAsync()
{
   if (mNeedSync)
   {
      // Only keyboards have a recorded state to compare with; for other devices the flag is simply
      // cleared.
      if (mDeviceType == KeyboardDeviceType)
      {
         syncKeyboardState();
      }
      mNeedSync = false;
   }

   Host::InputDataRecord records[BufferSize];
   // Reads batches until one comes back empty. The count goes in as the room in records and comes
   // out as the number filled.
   for (;;)
   {
      U32 count = BufferSize;
      const Host::InputResult result = Host::getInputDeviceData(mHandle, records, count);
      if (result != Host::InputOk && result != Host::InputBufferOverflow)
      {
         switch (result)
         {
            case Host::InputLost:
               // The flag has to be cleared first, because acquire returns at once while it is
               // set. Even if the device is regained, reading resumes only at the next call.
               mAcquired = false;
               acquire();
               break;
            case Host::InputNotAcquired:
               mAcquired = false;
               break;
            case Host::InputInvalidParam:
               Con::error(
                  "DInputDevice::processAsync -- Invalid parameter passed to GetDeviceData of the %s input "
                  "device!",
                  mName);
               break;
            default:
               break;
         }
         return false;
      }
      for (U32 i = 0; i < count; i++)
      {
         // A record names its object by byte offset, so the index is found by searching the layout
         // made in enumerateObjects.
         U32 object = 0;
         for (U32 j = 0; j < mObjectCount; j++)
         {
            if (mObjects[j].offset == records[i].offset)
            {
               object = j;
               break;
            }
         }
         // No earlier value is at hand here, so the new one is passed twice; for hats, buildEvent
         // keeps the previous value itself.
         buildEvent(object, records[i].data, records[i].data);
      }
      if (result == Host::InputBufferOverflow)
      {
         Con::error("DInputDevice::processAsync -- %s input device's event buffer overflowed!", mName);
         // Records were lost, possibly key releases among them, so the next call compares the
         // keyboard state again. Those that did arrive have been handled above.
         mNeedSync = true;
      }
      if (count == 0)
      {
         return true;
      }
   }
}

U32 DInputDevice::readState(const U8* state, U32 offset, bool button)
{
   if (button)
   {
      return state[offset];
   }
   // Assembles the value with the lowest byte first: the bytes 10, 27, 00, 00 in hex give 0x2710,
   // or 10000.
   return U32(state[offset]) | U32(state[offset + 1]) << 8 | U32(state[offset + 2]) << 16 |
          U32(state[offset + 3]) << 24;
}

bool DInputDevice::processPolled()
{
   if (mObjectCount == 0 || mStates[0] == nullptr)
   {
      return false;
   }
   Host::InputResult result = Host::pollInputDevice(mHandle);
   // The two blocks take turns. On the first poll mPreviousState is null, so block 0 is filled,
   // then block 1, then block 0 again.
   U8* state = mPreviousState == mStates[0] ? mStates[1] : mStates[0];
   if (result == Host::InputOk)
   {
      result = Host::getInputDeviceState(mHandle, mDataSize, state);
   }
   // Each failure returns before the blocks change places, so the last good state remains the one
   // to compare with.
   switch (result)
   {
      case Host::InputOk:
         break;
      case Host::InputLost:
         mAcquired = false;
         acquire();
         return false;
      case Host::InputNotAcquired:
         Con::error(
            "DInputDevice::processPolled -- GetDeviceState called when %s input device is not acquired!",
            mName);
         return false;
      case Host::InputPending:
         Con::warn("DInputDevice::processPolled -- Data not yet available for the %s input device!", mName);
         return false;
      default:
         Con::error(
            "DInputDevice::processPolled -- invalid parameter passed to GetDeviceState on %s input device!",
            mName);
         return false;
   }

   for (U32 i = 0; i < mObjectCount; i++)
   {
      const Host::InputObjectDescription& object = mObjects[i];
      const bool button = isButton(object.typeWord);
      const U32 newData = readState(state, object.offset, button);
      if (button)
      {
         const U32 oldData = mHasPreviousPoll ? readState(mPreviousState, object.offset, true) : 0;
         // The first poll only sets the starting point; buttons and hats post events from the
         // second poll on, and just when they change.
         if (mHasPreviousPoll && newData != oldData)
         {
            buildEvent(i, newData, oldData);
         }
      }
      else if ((object.typeWord & Host::PovBits) != 0)
      {
         const U32 oldData = mHasPreviousPoll ? readState(mPreviousState, object.offset, false) : 0;
         // Only the low 16 bits are compared, the same part that povDirections tests for a centred
         // hat.
         if (mHasPreviousPoll && (newData & 0xFFFF) != (oldData & 0xFFFF))
         {
            buildEvent(i, newData, oldData);
         }
      }
      else
      {
         // Axes are reported on every poll, moved or not.
         buildEvent(i, newData, newData);
      }
   }
   mPreviousState = state;
   mHasPreviousPoll = true;
   return true;
}

// Posts the key changes that were missed. If a key is recorded as down but the host now shows it
// up, a release is posted, and buildEvent corrects the key table and modifiers on the way.
void DInputDevice::syncKeyboardState()
{
   U8 state[256];
   const U32 size = mDataSize < sizeof(state) ? mDataSize : U32(sizeof(state));
   const Host::InputResult result = Host::getInputDeviceState(mHandle, size, state);
   if (result != Host::InputOk)
   {
      Con::error("DInputDevice::syncKeyboardState - %s", syncFailure(result));
      return;
   }
   for (U32 i = 0; i < mObjectCount; i++)
   {
      // Keys whose offset lies beyond the bytes requested were not filled in and must not be read.
      if (mObjectInfo[i].type != SI_KEY || mObjects[i].offset >= size)
      {
         continue;
      }
      const bool down = (state[mObjects[i].offset] & 0x80) != 0;
      const bool recorded = sKeyStates[Input::scanCodeFromKeyCode(mObjectInfo[i].inst)] != 0;
      if (down != recorded)
      {
         buildEvent(i, down ? 0x80 : 0, recorded ? 0x80 : 0);
      }
   }
}

// Turns a hat angle in hundredths of a degree, clockwise from up, into direction bits: 1 up, 2
// right, 4 down, 8 left. Diagonals set two bits: 13500 / 4500 is 3, which gives 6, right and down.
// A full turn of 36000 wraps to up, and a low half of 0xFFFF means centred, with no bits.
U32 DInputDevice::povDirections(U32 value)
{
   static const U32 Directions[8] = {1, 3, 2, 6, 4, 12, 8, 9};
   if ((value & 0xFFFF) == 0xFFFF)
   {
      return 0;
   }
   return Directions[(value / 4500) % 8];
}

// Returns true when at least one event was posted. The old value matters only for hats on polled
// devices; the other cases use the new value alone.
bool DInputDevice::buildEvent(U32 objectIndex, U32 newData, U32 oldData)
{
   const ObjectInfo& info = mObjectInfo[objectIndex];
   InputEvent event;
   event.deviceType = mDeviceType;
   event.deviceInst = mDeviceID;
   event.objType = info.type;
   event.objInst = info.inst;
   event.modifier = sModifierKeys;

   switch (info.type)
   {
      case 1:
         return false;
      case SI_BUTTON:
      case SI_KEY:
         // The high bit of the data tells a press from a release.
         event.action = (newData & 0x80) != 0 ? SI_MAKE : SI_BREAK;
         event.fValue = event.action == SI_MAKE ? 1.0f : 0.0f;
         if (info.type == SI_KEY)
         {
            // This must run before posting, as it fills in the modifier and character and updates
            // the shared key state.
            processKeyEvent(event);
         }
         Game->postEvent(event);
         return true;
      case SI_POV:
      {
         // Buffered devices have no earlier state block, so the last hat value is remembered here.
         if (!isPolled())
         {
            oldData = mPreviousPovValue;
            mPreviousPovValue = newData;
         }
         const U32 oldBits = povDirections(oldData);
         const U32 newBits = povDirections(newData);
         // Only directions that differ are reported. Going from up (bits 1) to up-right (bits 3)
         // releases nothing and presses 2, so right is pressed while up stays held.
         const U32 released = oldBits & ~newBits;
         const U32 pressed = newBits & ~oldBits;
         if (released == 0 && pressed == 0)
         {
            return false;
         }
         // Up, right, down, left.
         static const U32 Bits[4] = {1, 2, 4, 8};
         static const U16 FirstHat[4] = {SI_UPOV, SI_RPOV, SI_DPOV, SI_LPOV};
         static const U16 OtherHats[4] = {SI_UPOV2, SI_RPOV2, SI_DPOV2, SI_LPOV2};
         // Hat 0 has its own codes; all further hats share the second set.
         const U16* codes = info.inst == 0 ? FirstHat : OtherHats;
         // Releases go out before presses, so a jump from left to right ends left first.
         for (const bool make : {false, true})
         {
            const U32 changed = make ? pressed : released;
            for (U32 d = 0; d < 4; d++)
            {
               if ((changed & Bits[d]) != 0)
               {
                  event.action = make ? SI_MAKE : SI_BREAK;
                  event.fValue = make ? 1.0f : 0.0f;
                  event.objInst = codes[d];
                  Game->postEvent(event);
               }
            }
         }
         return true;
      }
      default:
         if (info.type < SI_XAXIS || info.type > SI_SLIDER)
         {
            return false;
         }
         event.action = SI_MOVE;
         // One missing bound is enough to leave the value unscaled, since scaling needs both.
         if (mDeviceType == MouseDeviceType || info.min == DefaultRangeMinimum ||
             info.max == DefaultRangeMaximum)
         {
            event.fValue = F32(S32(newData));
         }
         else
         {
            // In doubles, so no reported range overflows.
            const F64 value = F64(S32(newData));
            // Maps the range to -1 through 1: with limits 0 and 1000, a value of 750 gives (1500 -
            // 0 - 1000) / 1000 = 0.5.
            event.fValue =
               F32((2.0 * value - F64(info.min) - F64(info.max)) / (F64(info.max) - F64(info.min)));
         }
         Game->postEvent(event);
         return true;
   }
}

void DInputDevice::processKeyEvent(InputEvent& event)
{
   if (mDeviceType != KeyboardDeviceType || event.objType != SI_KEY)
   {
      return;
   }
   const bool make = event.action == SI_MAKE;
   // Recorded for modifier keys too, so that syncKeyboardState can compare every key.
   sKeyStates[Input::scanCodeFromKeyCode(event.objInst)] = make ? 1 : 0;
   if (const U8 bit = modifierBitOf(event.objInst))
   {
      sModifierKeys = make ? U8(sModifierKeys | bit) : U8(sModifierKeys & ~bit);
      Platform::setModifierKeys(sModifierKeys);
      // A modifier key's own event carries no modifiers, so pressing Shift is not reported as
      // Shift with Shift held.
      event.modifier = 0;
   }
   else
   {
      event.modifier = sModifierKeys;
   }
   // Shift is tested first, so it decides the character even when Ctrl or Alt is held as well.
   Input::AsciiState state = Input::PlainState;
   if ((event.modifier & SI_SHIFT) != 0)
   {
      state = Input::ShiftedState;
   }
   else if ((event.modifier & (SI_CTRL | SI_ALT)) != 0)
   {
      state = Input::CtrlAltState;
   }
   event.ascii = Input::getAscii(event.objInst, state);
}

// Gives the axis count followed by a tab and a letter for each axis object, such as "2", tab, "X",
// tab, "Y". Devices other than joysticks give an empty string.
const char* DInputDevice::getJoystickAxesString() const
{
   if (mDeviceType != JoystickDeviceType)
   {
      return "";
   }
   // The letters follow the order of the axis types from SI_XAXIS to SI_SLIDER, which index them.
   static const char Letters[] = "XYZRUVS";
   char* result = Con::allocReturnBuffer(64);
   S32 used = strFormat(result, 64, "%d", S32(mCapabilities.axes));
   // Each axis adds two characters, so the check keeps the terminator within the 64 bytes; axes
   // that no longer fit are left out.
   for (U32 i = 0; i < mObjectCount && used + 2 < 64; i++)
   {
      if (mObjectInfo[i].type >= SI_XAXIS && mObjectInfo[i].type <= SI_SLIDER)
      {
         result[used++] = '\t';
         result[used++] = Letters[mObjectInfo[i].type - SI_XAXIS];
         result[used] = '\0';
      }
   }
   return result;
}
