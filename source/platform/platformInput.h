#pragma once
// The input layer: the input devices, the keyboard and mouse messages of the main window turned
// into input events, the cursor stack, the mouse lock and the plain-text clipboard.

#include "platform/types.h"

class CursorManager;
class InputManager;

namespace Input
{
   // Brings the input layer up: the device manager, the cursor stack and the key tables.
   void init();
   void destroy();
   // Acquires the enabled input devices while the game has the focus.
   void activate();
   void deactivate();
   // Brings the main window to the front and activates it again.
   void reactivate();
   bool isActive();
   void enable();
   void disable();
   bool isEnabled();
   // Reads the input devices; once per platform pass.
   void process();
   // The device manager, or nullptr when no device layer runs.
   InputManager* getManager();
   // Whether an input device delivers the mouse or the keyboard itself; the window's messages
   // then give no events of that kind.
   bool isDeviceMouseActive();
   bool isDeviceKeyboardActive();

   // A point in the main window's client area.
   void setCursorPos(S32 x, S32 y);
   void showSystemCursor(bool show);
   // The rectangle within which two clicks make a double click, in pixels.
   S32 getDoubleClickWidth();
   S32 getDoubleClickHeight();

   // The cursor stack, or nullptr before init.
   CursorManager* getCursorManager();
   // Pushes a cursor shape on the stack and shows it; nothing without a stack.
   void pushCursor(S32 shape);
   // Both modifier masks become 0.
   void clearModifiers();
}

namespace Platform
{
   // The clipboard's text in a console return buffer, or "" when it holds none.
   const char* getClipboard();
   // False for a null text or when the clipboard cannot be written.
   bool setClipboard(const char* text);

   // The window procedure keeps the keyboard and mouse messages here; after each dispatched
   // message the pump turns them into input events, oldest first.
   void queueInputMessage(U32 message, U32 wParam, U32 lParam);
   void translateQueuedMessages();
   void translateKeyMessage(U32 virtualKey, U32 lParam, U32 message);
   void postComposedCharacter(U16 unit);
   void postMouseButton(U8 action, U16 buttonCode);
   // Deltas below one notch (120) are dropped.
   void postMouseWheel(S32 delta);
   // While the mouse is locked: posts its motion away from the window's centre and moves it back.
   void processLockedMouse();

   // Keeps the cursor inside the main window and at its centre while locked.
   void setMouseLocked(bool locked);
   bool isMouseLocked();
   void applyMouseClip();
   // Replaces the modifier mask (0x01 left shift ... 0x20 right alt).
   void setModifierKeys(U32 mask);
   U32 getModifierKeys();
   // The modifier byte of the last key event.
   U8 getLastKeyModifier();
   void setLastKeyModifier(U8 modifier);
   // Whether mouse button 0, 1 or 2 is down by the window's messages.
   bool isMouseButtonDown(U32 button);

   // Clears the keyboard state and reads Caps Lock; part of the platform start-up.
   void initInputMethodState();
   // Composed characters from an input method reach the game only between these two.
   void enableIME();
   void disableIME();
}
