#include "platform/platformInput.h"
#include "platform/serviceTrace.h"
#include "windows/winCursorManager.h"
#include "windows/winKeyTables.h"

// The input devices are not built yet: no device delivers the keyboard or the mouse, so the main
// window's messages are the only input, and input never becomes active. Start-up makes what the
// window's input needs: the cursor stack and the key tables.

namespace
{
   CursorManager* sCursorManager = nullptr;
}

void Input::init()
{
   ServiceTrace::note("Input::init");
   if (sCursorManager == nullptr)
   {
      sCursorManager = new CursorManager;
      sCursorManager->pushCursor(CursorManager::Arrow);
   }
   Platform::setLastKeyModifier(0);
   buildKeyTables();
}

void Input::destroy()
{
   ServiceTrace::note("Input::destroy");
}

void Input::activate()
{
   ServiceTrace::note("Input::activate");
   clearModifiers();
}

void Input::deactivate()
{
   ServiceTrace::note("Input::deactivate");
}

void Input::reactivate()
{
   ServiceTrace::note("Input::reactivate");
}

bool Input::isActive()
{
   return false;
}

void Input::enable() {}

void Input::disable() {}

bool Input::isEnabled()
{
   return false;
}

void Input::process()
{
   ServiceTrace::note("Input::process");
}

bool Input::isDeviceMouseActive()
{
   return false;
}

bool Input::isDeviceKeyboardActive()
{
   return false;
}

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

void Input::clearModifiers()
{
   Platform::setModifierKeys(0);
}
