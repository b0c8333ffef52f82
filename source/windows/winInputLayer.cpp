// The input layer: start-up and shutdown of the device manager, the rules that decide which
// device kinds are acquired, the cursor stack, and the script functions of the devices.

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "host/hostCursor.h"
#include "host/hostMessageQueue.h"
#include "host/hostMessages.h"
#include "host/hostWindow.h"
#include "platform/platformInput.h"
#include "platform/platformString.h"
#include "platform/profiler.h"
#include "platform/serviceTrace.h"
#include "platform/video.h"
#include "windows/winCursorManager.h"
#include "windows/winDInputDevice.h"
#include "windows/winDInputManager.h"
#include "windows/winKeyTables.h"

namespace
{
   // The desktop's usual double-click rectangle; the windowing library reports none.
   constexpr S32 DoubleClickSize = 4;

   // Owned here: init creates it and destroyManager deletes it. It is null before init, after
   // destroy and when DirectInput could not be enabled, so the functions below test it first.
   InputManager* sManager = nullptr;
   // Set by activate and cleared by deactivate and destroyManager. It is separate from the manager
   // being enabled; process needs both.
   bool sActive = false;
   // The kinds that were active when input was last deactivated.
   bool sKeyboardWasActive = true;
   bool sMouseWasActive = true;
   bool sJoystickWasActive = true;
   // Made by the first init and left alone by destroy, so the cursor stack outlives a restart of
   // the devices.
   CursorManager* sCursorManager = nullptr;

   // A manager disabled while the game was minimised is deleted too.
   void destroyManager()
   {
      if (sManager != nullptr)
      {
         // The manager is disabled before it is deleted, and only if it is still enabled.
         if (sManager->isEnabled())
         {
            sManager->disable();
         }
         delete sManager;
         sManager = nullptr;
      }
      // Cleared even without a manager; left set, it would make the next activate return before
      // taking any device.
      sActive = false;
   }

   // The cast gives null for a null pointer as well as for a manager of another type, so callers
   // get one null answer for no manager, a different one or a disabled one.
   DInputManager* enabledManager()
   {
      DInputManager* manager = dynamic_cast<DInputManager*>(sManager);
      return manager != nullptr && manager->isEnabled() ? manager : nullptr;
   }
}

// May be called again: the old manager goes first, the saved device states return to true, and the
// key tables are rebuilt. No device is taken here; that waits for activate.
void Input::init()
{
   ServiceTrace::note("Input::init");
   Con::print("Input Init:");
   destroyManager();
   sKeyboardWasActive = true;
   sMouseWasActive = true;
   sJoystickWasActive = true;

   DInputManager* manager = new DInputManager;
   sManager = manager;
   if (manager->enable())
   {
      DInputManager::addPrefVariables();
      Con::print("   DirectInput enabled.");
   }
   else
   {
      Con::print("   DirectInput not enabled.");
      // With the pointer back at null, the later calls behave as if no input devices exist, and
      // the rest of the start-up still runs.
      delete manager;
      sManager = nullptr;
   }

   // A repeated init must not push a second arrow onto the existing stack.
   if (sCursorManager == nullptr)
   {
      sCursorManager = new CursorManager;
      sCursorManager->pushCursor(CursorManager::Arrow);
   }
   Platform::setLastKeyModifier(0);
   // Runs whether or not DirectInput came up, because the character lookups read this table and
   // not the devices.
   buildKeyTables();
   Con::print("%s", "");
}

void Input::destroy()
{
   ServiceTrace::note("Input::destroy");
   destroyManager();
}

// Only turns the manager on; the devices still depend on activate. Success is read from isEnabled,
// as nothing is returned.
void Input::enable()
{
   if (sManager != nullptr && !sManager->isEnabled())
   {
      sManager->enable();
   }
}

void Input::disable()
{
   if (sManager != nullptr && sManager->isEnabled())
   {
      sManager->disable();
   }
}

bool Input::isEnabled()
{
   return sManager != nullptr && sManager->isEnabled();
}

bool Input::isActive()
{
   return sActive;
}

void Input::activate()
{
   ServiceTrace::note("Input::activate");
   // Comes before the checks, so modifiers held when focus changed are forgotten even if no device
   // is taken.
   clearModifiers();
   DInputManager* manager = enabledManager();
   if (!Con::getBoolVariable("$enableDirectInput") || manager == nullptr || sActive)
   {
      return;
   }
   Con::print("Activating DirectInput...");
   sActive = true;
   // A kind is taken only if it is enabled now and was active at the last deactivate. After init
   // the saved flags are all true, so the enabled flags alone decide.
   if (DInputManager::smKeyboardEnabled && sKeyboardWasActive)
   {
      manager->activateKeyboard();
   }
   // A windowed game shares the desktop's pointer, so the device does not take the mouse.
   if (!Video::isFullScreen())
   {
      manager->deactivateMouse();
   }
   else if (DInputManager::smMouseEnabled && sMouseWasActive)
   {
      manager->activateMouse();
   }
   if (DInputManager::smJoystickEnabled && sJoystickWasActive)
   {
      manager->activateJoystick();
   }
}

void Input::deactivate()
{
   ServiceTrace::note("Input::deactivate");
   DInputManager* manager = enabledManager();
   // A second call in a row must stop here: it would read every device as inactive and overwrite
   // the states saved by the first.
   if (manager == nullptr || !sActive)
   {
      return;
   }
   // Read before the calls below, which would otherwise turn all three answers to false and leave
   // activate nothing to restore.
   sKeyboardWasActive = manager->isKeyboardActive();
   sMouseWasActive = manager->isMouseActive();
   sJoystickWasActive = manager->isJoystickActive();
   manager->deactivateKeyboard();
   manager->deactivateMouse();
   manager->deactivateJoystick();
   sActive = false;
   Con::print("DirectInput deactivated.");
}

// Does not call activate itself. It posts an activation message, so the devices return only once
// that message is handled.
void Input::reactivate()
{
   ServiceTrace::note("Input::reactivate");
   Host::raiseWindow();
   Host::postMessage(WM_ACTIVATE, WA_ACTIVE, 0);
}

void Input::process()
{
   ServiceTrace::note("Input::process");
   if (sManager != nullptr && sManager->isEnabled() && sActive)
   {
      sManager->process();
   }
}

InputManager* Input::getManager()
{
   return sManager;
}

// Unlike enabledManager, this asks the manager without requiring it to be enabled.
bool Input::isDeviceMouseActive()
{
   DInputManager* manager = dynamic_cast<DInputManager*>(sManager);
   return manager != nullptr && manager->isMouseActive();
}

bool Input::isDeviceKeyboardActive()
{
   DInputManager* manager = dynamic_cast<DInputManager*>(sManager);
   return manager != nullptr && manager->isKeyboardActive();
}

// Takes client coordinates and adds the client area's corner: with the corner at 100, 50, the
// point 10, 20 becomes 110, 70.
void Input::setCursorPos(S32 x, S32 y)
{
   const Host::WindowRect client = Host::getClientRect();
   Host::setCursorPosition(client.left + x, client.top + y);
}

void Input::showSystemCursor(bool show)
{
   Host::showCursor(show);
}

S32 Input::getDoubleClickWidth()
{
   return DoubleClickSize;
}

S32 Input::getDoubleClickHeight()
{
   return DoubleClickSize;
}

// Null until the first init; the pointer stays owned by this layer.
CursorManager* Input::getCursorManager()
{
   return sCursorManager;
}

void Input::pushCursor(S32 shape)
{
   if (sCursorManager != nullptr)
   {
      sCursorManager->pushCursor(shape);
   }
}

// Modifiers are held in two places, the device class and the platform, and both must be cleared or
// one would still report a held key.
void Input::clearModifiers()
{
   DInputDevice::clearModifierKeys();
   Platform::setModifierKeys(0);
}

// Acts on the device at once, without looking at smKeyboardEnabled or the active flag. While input
// is active, the choice lasts over a focus change, because deactivate saves the keyboard's state
// and activate restores it.
ConsoleFunction(activateKeyboard, bool, 1, 1,
                "() Takes the keyboard through its input device; false without one.")
{
   DInputManager* manager = dynamic_cast<DInputManager*>(Input::getManager());
   return manager != nullptr && manager->activateKeyboard();
}

ConsoleFunction(deactivateKeyboard, void, 1, 1, "() Gives the keyboard back to the window's messages.")
{
   if (DInputManager* manager = dynamic_cast<DInputManager*>(Input::getManager()))
   {
      manager->deactivateKeyboard();
   }
}

ConsoleFunction(enableMouse, bool, 1, 1, "() Lets the mouse's input device deliver the mouse.")
{
   return DInputManager::enableMouse();
}

ConsoleFunction(disableMouse, void, 1, 1, "() Gives the mouse back to the window's messages.")
{
   DInputManager::disableMouse();
}

ConsoleFunction(enableJoystick, bool, 1, 1, "() Lets the joysticks deliver their input.")
{
   return DInputManager::enableJoystick();
}

ConsoleFunction(disableJoystick, void, 1, 1, "() Stops the joysticks' input.")
{
   DInputManager::disableJoystick();
}

ConsoleFunction(echoInputState, void, 1, 1, "() Prints which input devices are enabled and active.")
{
   DInputManager* manager = enabledManager();
   if (manager == nullptr)
   {
      Con::print("DirectInput is not enabled.");
      return;
   }
   Con::print("DirectInput is enabled %s.", Input::isActive() ? "and active" : "but inactive");
   // The prefixes complete the words, as in "Keyboard is enabled and inactive".
   Con::print("- Keyboard is %sabled and %sactive.", DInputManager::smKeyboardEnabled ? "en" : "dis",
              manager->isKeyboardActive() ? "" : "in");
   Con::print("- Mouse is %sabled and %sactive.", DInputManager::smMouseEnabled ? "en" : "dis",
              manager->isMouseActive() ? "" : "in");
   Con::print("- Joystick is %sabled and %sactive.", DInputManager::smJoystickEnabled ? "en" : "dis",
              manager->isJoystickActive() ? "" : "in");
}

ConsoleFunction(isJoystickDetected, bool, 1, 1, "() Whether a joystick or gamepad was found.")
{
   return DInputManager::isJoystickDetected();
}

ConsoleFunction(getJoystickAxes, const char*, 2, 2,
                "(instance) The axis count and a letter per axis, TAB separated; \"\" without that joystick.")
{
   // The script's text becomes a signed number and then an unsigned one, so a negative argument
   // turns into a very large instance number.
   return DInputManager::getJoystickAxes(U32(strToInt(argv[1])));
}

// Holds one line for each script function above; a new function needs its own line here.
void registerInputFunctions()
{
   ConsoleDeclare(activateKeyboard);
   ConsoleDeclare(deactivateKeyboard);
   ConsoleDeclare(enableMouse);
   ConsoleDeclare(disableMouse);
   ConsoleDeclare(enableJoystick);
   ConsoleDeclare(disableJoystick);
   ConsoleDeclare(echoInputState);
   ConsoleDeclare(isJoystickDetected);
   ConsoleDeclare(getJoystickAxes);
}
