#pragma once
// The input manager of the device layer: it finds the attached devices, holds them as its
// members, and acquires and releases them by kind as the game gains and loses the input.

#include "platform/inputManager.h"

class DInputDevice;

class DInputManager : public InputManager
{
   typedef InputManager Parent;

public:
   DInputManager();
   ~DInputManager() override;

   bool enable() override;
   void disable() override;
   // Reads every device, in member order.
   void process() override;
   bool onAdd() override;
   void onRemove() override;

   void enumerateDevices();
   // 255 stands for any type or instance; true when at least one device was acquired.
   bool acquireDevices(U8 deviceType, U8 deviceID);
   void unacquireDevices(U8 deviceType);

   bool activateKeyboard();
   void deactivateKeyboard();
   bool activateMouse();
   void deactivateMouse();
   bool activateJoystick();
   void deactivateJoystick();
   bool isKeyboardActive() const { return mKeyboardActive; }
   bool isMouseActive() const { return mMouseActive; }
   bool isJoystickActive() const { return mJoystickActive; }

   static bool enableMouse();
   static void disableMouse();
   static bool enableJoystick();
   static void disableJoystick();
   static const char* getJoystickAxes(U32 deviceID);
   static bool isJoystickDetected();
   // Binds the three kinds' preferences to their script variables.
   static void addPrefVariables();

   // $pref::Input::KeyboardEnabled, MouseEnabled and JoystickEnabled.
   static bool smKeyboardEnabled;
   static bool smMouseEnabled;
   static bool smJoystickEnabled;

private:
   bool mKeyboardActive;
   bool mMouseActive;
   bool mJoystickActive;
};
