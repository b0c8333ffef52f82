#pragma once
// One attached keyboard, mouse, joystick or gamepad: it lays out its own data format from the
// objects the device reports, reads buffered records or whole polled states, and turns every
// change into input events.

#include "core/tVector.h"
#include "host/hostInputDevices.h"
#include "platform/inputManager.h"

struct InputEvent;

class DInputDevice : public InputDevice
{
   typedef InputDevice Parent;

public:
   // The record count read from a buffered device at a time.
   static constexpr U32 BufferSize = 128;

   // Names the device by its kind and the next number of that kind.
   explicit DInputDevice(const Host::InputDeviceInstance& instance);
   ~DInputDevice() override;

   // Resets the device counters and the modifier mask; the key states only the first time.
   static void resetInputState();
   // Clears the modifier mask the keyboard devices keep.
   static void clearModifierKeys();
   // The joysticks and gamepads made since the last reset.
   static U32 getJoystickCount();

   bool create();
   void destroy();
   bool acquire();
   bool unacquire();
   bool process() override;

   U8 getDeviceType() const { return mDeviceType; }
   U8 getDeviceID() const { return mDeviceID; }
   bool isPolled() const { return (mCapabilities.flags & Host::PolledDeviceFlag) != 0; }
   // "2\tX\tY" for a joystick with two axes; "" for other devices.
   const char* getJoystickAxesString() const;

private:
   struct ObjectInfo
   {
      U16 type;
      U16 inst;
      S32 min;
      S32 max;
   };

   bool enumerateObjects();
   bool processAsync();
   bool processPolled();
   void syncKeyboardState();
   bool buildEvent(U32 objectIndex, U32 newData, U32 oldData);
   void processKeyEvent(InputEvent& event);
   static U32 povDirections(U32 value);
   static bool isButton(U32 typeWord)
   {
      return (typeWord & (Host::PushButtonBits | Host::ToggleButtonBits)) != 0;
   }
   static U32 readState(const U8* state, U32 offset, bool button);

   S32 mHandle;
   Host::InputDeviceInstance mInstance;
   Host::InputDeviceCapabilities mCapabilities;
   U8 mDeviceType;
   U8 mDeviceID;
   bool mAcquired;
   bool mNeedSync;
   Vector<Host::InputObjectDescription> mObjects;
   Vector<ObjectInfo> mObjectInfo;
   U8* mStates[2];
   U8* mPreviousState;
   bool mHasPreviousPoll;
   U32 mPreviousPovValue;
   U32 mDataSize;
   U32 mObjectCount;
};
