#pragma once
// The device side of the input layer: a manager that holds one device per attached keyboard,
// mouse or joystick, each of which reads its hardware and posts input events.

#include "sim/simGroup.h"

class InputDevice : public SimObject
{
   typedef SimObject Parent;

public:
   static constexpr U32 NameSize = 30;

   InputDevice();

   // Such as "keyboard0" or "mouse1".
   const char* getDeviceName() const { return mName; }
   // Reads the device and posts its events.
   virtual bool process() = 0;

protected:
   char mName[NameSize];
};

class InputManager : public SimGroup
{
   typedef SimGroup Parent;

public:
   InputManager();

   bool isEnabled() const { return mEnabled; }
   virtual bool enable() = 0;
   virtual void disable() = 0;
   virtual void process() = 0;

protected:
   bool mEnabled;
};
