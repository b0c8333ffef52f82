/*
 * Holds the attached input devices as members of the manager and routes opening, polling and
 * acquisition to them. Enabling opens the host's device layer and fills the set; disabling
 * releases, removes and deletes the members before closing that layer. Acquisition goes through
 * one pair of loops that filter members by type, and the per-kind activate methods record the
 * outcome in flags. The static functions act on the manager Input currently holds, and keep the
 * shared preferences in step with what could really be acquired.
 */
#include "windows/winDInputManager.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "host/hostInputDevices.h"
#include "platform/keyCodes.h"
#include "platform/platformInput.h"
#include "windows/winDInputDevice.h"

#include <initializer_list>

namespace
{
   // The filters read this value as no restriction, so it cannot pick out a single type or number.
   constexpr U8 AnyDevice = 255;

   // Gives null when Input holds no manager, holds one of another class, or holds one that is not
   // enabled, so callers need a single test.
   DInputManager* enabledManager()
   {
      DInputManager* manager = dynamic_cast<DInputManager*>(Input::getManager());
      return manager != nullptr && manager->isEnabled() ? manager : nullptr;
   }
}

// Static, so the choices outlast a disable() and enable() cycle.
bool DInputManager::smKeyboardEnabled = true;
bool DInputManager::smMouseEnabled = false;
bool DInputManager::smJoystickEnabled = false;

DInputManager::DInputManager() : mKeyboardActive(false), mMouseActive(false), mJoystickActive(false) {}

DInputManager::~DInputManager()
{
   // The manager owns its devices, so they are deleted here while the set holding them still
   // exists.
   disable();
}

bool DInputManager::enable()
{
   // Starting from the disabled state keeps a second enable() from adding the same devices twice.
   disable();
   if (!Host::openInputDevices())
   {
      disable();
      return false;
   }
   enumerateDevices();
   mEnabled = true;
   return true;
}

void DInputManager::disable()
{
   // Devices are let go while they are still members; after the loop below there would be nothing
   // left to find.
   unacquireDevices(AnyDevice);
   // Runs backwards because removal shrinks the set: three members are visited as 2, 1, 0. With an
   // empty set the test fails at once, so the unsigned index never selects a member.
   for (U32 i = size(); i-- > 0;)
   {
      if (DInputDevice* device = dynamic_cast<DInputDevice*>(at(i)))
      {
         // Removal comes before deletion so that the set never holds a dangling pointer.
         removeObject(device);
         delete device;
      }
   }
   Host::closeInputDevices();
   // No device is left to deliver any kind.
   mKeyboardActive = false;
   mMouseActive = false;
   mJoystickActive = false;
   mEnabled = false;
}

void DInputManager::process()
{
   for (SimObject* member : *this)
   {
      if (DInputDevice* device = dynamic_cast<DInputDevice*>(member))
      {
         // The result is dropped, so a device that fails to read does not keep the later ones from
         // being read.
         device->process();
      }
   }
}

bool DInputManager::onAdd()
{
   if (!Parent::onAdd())
   {
      return false;
   }
   // The result is not checked: a manager without devices still registers successfully.
   acquireDevices(AnyDevice, AnyDevice);
   return true;
}

void DInputManager::onRemove()
{
   unacquireDevices(AnyDevice);
   Parent::onRemove();
}

void DInputManager::enumerateDevices()
{
   if (!Host::areInputDevicesOpen())
   {
      return;
   }
   // Must come before the first device is constructed, because the constructors draw their numbers
   // from these counters.
   DInputDevice::resetInputState();
   // This order becomes the member order, and so the order in which process() reads the devices.
   for (U8 type : {U8(Host::KeyboardInputDevice), U8(Host::MouseInputDevice), U8(Host::JoystickInputDevice),
                   U8(Host::GamepadInputDevice)})
   {
      // The lambda captures nothing and gets the manager through the context pointer instead.
      Host::enumerateInputDevices(
         type,
         [](const Host::InputDeviceInstance& instance, void* context)
         {
            DInputManager* manager = static_cast<DInputManager*>(context);
            DInputDevice* device = new DInputDevice(instance);
            manager->addObject(device);
            // A device joins the set before it is created, so a failed one has to be taken out
            // again before it is deleted.
            if (!device->create())
            {
               manager->removeObject(device);
               delete device;
            }
         },
         this);
   }
}

bool DInputManager::acquireDevices(U8 deviceType, U8 deviceID)
{
   bool acquired = false;
   for (SimObject* member : *this)
   {
      DInputDevice* device = dynamic_cast<DInputDevice*>(member);
      // The filters come first, so acquire() is tried just on matching devices. The loop goes on
      // after a success: with three mice and the number 255 all three are tried, and one success
      // is enough for true.
      if (device != nullptr && (deviceType == AnyDevice || device->getDeviceType() == deviceType) &&
          (deviceID == AnyDevice || device->getDeviceID() == deviceID) && device->acquire())
      {
         acquired = true;
      }
   }
   return acquired;
}

void DInputManager::unacquireDevices(U8 deviceType)
{
   for (SimObject* member : *this)
   {
      DInputDevice* device = dynamic_cast<DInputDevice*>(member);
      if (device != nullptr && (deviceType == AnyDevice || device->getDeviceType() == deviceType))
      {
         device->unacquire();
      }
   }
}

bool DInputManager::activateKeyboard()
{
   // Needs the manager enabled, the input active and the preference on; a refusal here leaves the
   // active flag as it was.
   if (!mEnabled || !Input::isActive() || !smKeyboardEnabled)
   {
      return false;
   }
   // Asks for keyboard number 0 alone, while mice and joysticks are acquired whatever their
   // number.
   mKeyboardActive = acquireDevices(KeyboardDeviceType, 0);
   return mKeyboardActive;
}

void DInputManager::deactivateKeyboard()
{
   // Without a successful activation there is nothing to undo, so the devices are left alone.
   if (mEnabled && mKeyboardActive)
   {
      unacquireDevices(KeyboardDeviceType);
      mKeyboardActive = false;
   }
}

bool DInputManager::activateMouse()
{
   if (!mEnabled || !Input::isActive() || !smMouseEnabled)
   {
      return false;
   }
   mMouseActive = acquireDevices(MouseDeviceType, AnyDevice);
   return mMouseActive;
}

void DInputManager::deactivateMouse()
{
   if (mEnabled && mMouseActive)
   {
      unacquireDevices(MouseDeviceType);
      mMouseActive = false;
   }
}

bool DInputManager::activateJoystick()
{
   if (!mEnabled || !Input::isActive() || !smJoystickEnabled)
   {
      return false;
   }
   mJoystickActive = acquireDevices(JoystickDeviceType, AnyDevice);
   return mJoystickActive;
}

void DInputManager::deactivateJoystick()
{
   if (mEnabled && mJoystickActive)
   {
      unacquireDevices(JoystickDeviceType);
      mJoystickActive = false;
   }
}

bool DInputManager::enableMouse()
{
   DInputManager* manager = enabledManager();
   if (manager == nullptr)
   {
      return false;
   }
   if (smMouseEnabled && manager->isMouseActive())
   {
      return true;
   }
   // Has to be set before the activation, since activateMouse() refuses while the preference is
   // off. With the input inactive it simply stays on, and a later activateMouse() can then acquire
   // the mouse.
   smMouseEnabled = true;
   if (Input::isActive())
   {
      // A failed activation turns the preference off again, so it does not claim a mouse that
      // could not be acquired.
      smMouseEnabled = manager->activateMouse();
      if (!smMouseEnabled)
      {
         Con::warn("DirectInput mouse failed to enable!");
         return false;
      }
   }
   Con::print("DirectInput mouse enabled.");
   return smMouseEnabled;
}

void DInputManager::disableMouse()
{
   DInputManager* manager = enabledManager();
   if (manager != nullptr && smMouseEnabled)
   {
      manager->deactivateMouse();
      smMouseEnabled = false;
      Con::print("DirectInput mouse disabled.");
   }
}

bool DInputManager::enableJoystick()
{
   DInputManager* manager = enabledManager();
   if (manager == nullptr)
   {
      return false;
   }
   if (smJoystickEnabled && manager->isJoystickActive())
   {
      return true;
   }
   // Same order as for the mouse: activateJoystick() tests this preference, and a failure below
   // takes it back.
   smJoystickEnabled = true;
   if (Input::isActive())
   {
      smJoystickEnabled = manager->activateJoystick();
      if (!smJoystickEnabled)
      {
         Con::warn("DirectInput joystick failed to enable!");
         return false;
      }
   }
   Con::print("DirectInput joystick enabled.");
   return smJoystickEnabled;
}

void DInputManager::disableJoystick()
{
   DInputManager* manager = enabledManager();
   if (manager != nullptr && smJoystickEnabled)
   {
      manager->deactivateJoystick();
      smJoystickEnabled = false;
      Con::print("DirectInput joystick disabled.");
   }
}

const char* DInputManager::getJoystickAxes(U32 deviceID)
{
   DInputManager* manager = enabledManager();
   if (manager == nullptr)
   {
      return "";
   }
   for (SimObject* member : *manager)
   {
      DInputDevice* device = dynamic_cast<DInputDevice*>(member);
      // The number is compared exactly, so 255 is no wildcard here, and a larger number matches
      // nothing and ends in the empty string.
      if (device != nullptr && device->getDeviceType() == JoystickDeviceType &&
          device->getDeviceID() == deviceID)
      {
         return device->getJoystickAxesString();
      }
   }
   return "";
}

bool DInputManager::isJoystickDetected()
{
   // Answers from the device class's own counter, so it needs no enabled manager and ignores the
   // joystick preference.
   return DInputDevice::getJoystickCount() != 0;
}

void DInputManager::addPrefVariables()
{
   // The console gets the addresses of static members, which stay valid whether or not a manager
   // exists.
   Con::addVariable("pref::Input::KeyboardEnabled", TypeBool, &smKeyboardEnabled);
   Con::addVariable("pref::Input::MouseEnabled", TypeBool, &smMouseEnabled);
   Con::addVariable("pref::Input::JoystickEnabled", TypeBool, &smJoystickEnabled);
}
