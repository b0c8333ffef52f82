#pragma once
// The input devices as the device layer reads them: each attached keyboard, mouse and joystick
// with its objects (keys, buttons, axes and hats), read either as buffered records or as whole
// polled states laid out by the caller's data format. The keyboard and the mouse are buffered and
// fed by the main window's events; joysticks are polled.

#include "platform/types.h"

namespace Host
{
   // Device type bytes of the instance descriptions.
   enum InputDeviceType : U8
   {
      MouseInputDevice = 0x12,
      KeyboardInputDevice = 0x13,
      JoystickInputDevice = 0x14,
      GamepadInputDevice = 0x15
   };

   // What an object is.
   enum InputObjectKind : U8
   {
      XAxisObject,
      YAxisObject,
      ZAxisObject,
      RxAxisObject,
      RyAxisObject,
      RzAxisObject,
      SliderObject,
      ButtonObject,
      KeyObject,
      PovObject,
      UnknownObject
   };

   // Bits of an object's type word; the object's instance number is in bits 8 to 23.
   enum InputObjectTypeBits : U32
   {
      RelativeAxisBits = 0x01,
      AbsoluteAxisBits = 0x02,
      PushButtonBits = 0x04,
      ToggleButtonBits = 0x08,
      PovBits = 0x10
   };

   constexpr U32 objectInstance(U32 typeWord)
   {
      return (typeWord >> 8) & 0xFFFF;
   }

   // The capability flag of devices read by polling.
   constexpr U32 PolledDeviceFlag = 0x02;
   // A hat's value when centred (low 16 bits).
   constexpr U32 PovCentred = 0xFFFFFFFF;

   enum InputResult : U8
   {
      InputOk,
      // Records were delivered but some were lost before them.
      InputBufferOverflow,
      InputLost,
      InputNotAcquired,
      InputInvalidParam,
      InputPending,
      InputOtherAppHasPriority,
      InputNotInitialized,
      InputFailed
   };

   struct InputDeviceInstance
   {
      // Which attached device: the library's device index.
      S32 source;
      U8 deviceType;
      char productName[128];
   };

   struct InputDeviceCapabilities
   {
      U32 flags;
      U32 axes;
      U32 buttons;
      U32 povs;
   };

   struct InputObjectDescription
   {
      U8 kind;
      U32 typeWord;
      // Where the object's data lies in a state, and what buffered records name it by.
      U32 offset;
   };

   struct InputDataRecord
   {
      U32 offset;
      U32 data;
      U32 timeStamp;
      U32 sequence;
   };

   // Starts the device layer; false when it cannot start.
   bool openInputDevices();
   void closeInputDevices();
   bool areInputDevicesOpen();

   typedef void (*InputDeviceCallback)(const InputDeviceInstance& instance, void* context);
   // The attached devices of that type, in order.
   void enumerateInputDevices(U8 deviceType, InputDeviceCallback callback, void* context);

   // A device handle, or -1.
   S32 createInputDevice(const InputDeviceInstance& instance);
   void releaseInputDevice(S32 device);
   bool getInputDeviceCapabilities(S32 device, InputDeviceCapabilities& capabilities);
   typedef void (*InputObjectCallback)(const InputObjectDescription& object, void* context);
   // All objects in the device's order; false when the device is unknown.
   bool enumerateInputObjects(S32 device, InputObjectCallback callback, void* context);
   // The range of the axis with that type word.
   bool getInputObjectRange(S32 device, U32 typeWord, S32& minimum, S32& maximum);
   // Each object is found by its type word and gets the offset given.
   InputResult setInputDataFormat(S32 device, const InputObjectDescription* objects, U32 count, U32 dataSize);
   InputResult setInputBufferSize(S32 device, U32 records);
   InputResult setRelativeAxisMode(S32 device);
   InputResult acquireInputDevice(S32 device);
   InputResult unacquireInputDevice(S32 device);
   InputResult pollInputDevice(S32 device);
   // The whole state, laid out by the data format, size bytes.
   InputResult getInputDeviceState(S32 device, U32 size, U8* state);
   // Takes up to count buffered records, oldest first; count becomes the number taken.
   InputResult getInputDeviceData(S32 device, InputDataRecord* records, U32& count);
}
