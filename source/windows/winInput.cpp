/*
 * Turns queued window messages into the game's input events and keeps the key, modifier and mouse
 * state they depend on. Messages are stored first and translated later in arrival order, because
 * each key changes the state the next one is read against. Mouse or key messages are passed over
 * while the device layer delivers that kind itself. With the mouse locked, motion is measured as
 * the cursor's distance from the window centre instead of being taken from move messages.
 */
#include "console/console.h"
#include "core/tVector.h"
#include "host/hostClipboard.h"
#include "host/hostCursor.h"
#include "host/hostMessageQueue.h"
#include "host/hostWindow.h"
#include "platform/event.h"
#include "platform/gameInterface.h"
#include "platform/keyCodes.h"
#include "platform/platformInput.h"
#include "platform/platformMemory.h"
#include "platform/profiler.h"
#include "windows/winKeyTables.h"
#include "windows/winKeyboardLayout.h"
#include "windows/winPlatformState.h"

namespace
{
   Vector<WinMessage> sInputMessages;
   U32 sModifierKeys = 0;
   U8 sLastKeyModifier = 0;
   bool sCapsLock = false;
   // Indexed by virtual key: 0x80 marks a key held down, and bit 0 of the caps lock entry marks
   // the lock as on.
   U8 sKeyState[256] = {};
   bool sButtonDown[3] = {};
   bool sMouseLocked = false;

   U8 modifierByte()
   {
      return U8(sModifierKeys & 0xFF);
   }

   // Reads the low 16 bits as signed: 0xFFFB becomes -5, as for a position left of or above the
   // window's origin.
   S32 signExtend16(U32 value)
   {
      return S32(S16(U16(value & 0xFFFF)));
   }

   // The host's answer works as a count, so one call may not be enough: from -3 the calls give -2,
   // -1 and 0, and the loop ends.
   void showCursorUntilVisible()
   {
      while (Host::showCursor(true) < 0)
      {
      }
   }

   // The reverse of the loop above: from 1 the calls give 0 and -1, and the cursor counts as
   // hidden below zero.
   void hideCursorUntilHidden()
   {
      while (Host::showCursor(false) >= 0)
      {
      }
   }

   void postInputEvent(U16 deviceType, U16 objType, U16 objInst, U16 ascii, U8 action, F32 value, U8 modifier)
   {
      InputEvent event;
      event.deviceInst = 0;
      event.deviceType = deviceType;
      event.objType = objType;
      event.objInst = objInst;
      event.ascii = ascii;
      event.action = action;
      event.fValue = value;
      event.modifier = modifier;
      Game->postEvent(event);
   }

   // Covers the control and navigation keys, digits, letters and F1 to F12. Other codes, such as
   // 96 to 111 on the numeric pad, are looked up by scan code instead.
   bool keyCodeComesFromVirtualKey(U32 virtualKey)
   {
      return (virtualKey >= 8 && virtualKey <= 18) || virtualKey == 27 || (virtualKey >= 32 && virtualKey <= 46) ||
             (virtualKey >= 48 && virtualKey <= 57) || (virtualKey >= 65 && virtualKey <= 90) ||
             (virtualKey >= 112 && virtualKey <= 123);
   }

   // The window's centre on the desktop: the sum of its two edges halved, per axis.
   void windowCentre(S32& x, S32& y)
   {
      const Host::WindowRect rect = Host::getWindowRect();
      x = (rect.left + rect.right) >> 1;
      y = (rect.top + rect.bottom) >> 1;
   }
}

void Platform::queueInputMessage(U32 message, U32 wParam, U32 lParam)
{
   sInputMessages.push_back({message, wParam, lParam});
}

void Platform::translateQueuedMessages()
{
   while (!sInputMessages.empty())
   {
      // Copied out before the erase, which would leave a reference pointing at a different or
      // missing entry.
      const WinMessage record = sInputMessages[0];
      sInputMessages.erase(U32(0));

      // Asked again for each message, so a change of mouse ownership takes effect in the middle of
      // the queue.
      if (!Input::isDeviceMouseActive())
      {
         switch (record.message)
         {
            case WM_NCMOUSEMOVE:
               showCursorUntilVisible();
               break;
            case WM_MOUSEMOVE:
               hideCursorUntilHidden();
               // A locked mouse posts no position here; processLockedMouse() reports its motion as
               // axis events.
               if (!sMouseLocked)
               {
                  MouseMoveEvent event;
                  // The low word is x and the high word y: 0x0032FFFB gives -5 and 50.
                  event.xPos = signExtend16(record.lParam);
                  event.yPos = signExtend16(record.lParam >> 16);
                  event.modifier = modifierByte();
                  Game->postEvent(event);
               }
               break;
            case WM_LBUTTONDOWN:
            case WM_LBUTTONUP:
               postMouseButton(record.message == WM_LBUTTONDOWN ? SI_MAKE : SI_BREAK, KEY_BUTTON0);
               break;
            case WM_RBUTTONDOWN:
            case WM_RBUTTONUP:
               postMouseButton(record.message == WM_RBUTTONDOWN ? SI_MAKE : SI_BREAK, KEY_BUTTON0 + 1);
               break;
            case WM_MBUTTONDOWN:
            case WM_MBUTTONUP:
               postMouseButton(record.message == WM_MBUTTONDOWN ? SI_MAKE : SI_BREAK, KEY_BUTTON0 + 2);
               break;
            case WM_MOUSEWHEEL:
               postMouseWheel(signExtend16(record.wParam >> 16));
               break;
            case WM_IME_CHAR:
               postComposedCharacter(U16(record.wParam));
               break;
         }
      }
      if (!Input::isDeviceKeyboardActive())
      {
         switch (record.message)
         {
            case WM_KEYDOWN:
            case WM_KEYUP:
            case WM_SYSKEYDOWN:
            case WM_SYSKEYUP:
               translateKeyMessage(record.wParam, record.lParam, record.message);
               break;
         }
      }
   }
}

void Platform::translateKeyMessage(U32 virtualKey, U32 lParam, U32 message)
{
   // Bits 16 to 23 hold the scan code, bit 24 marks an extended key and bit 30 tells that the key
   // was already down.
   const U8 scanCode = U8((lParam >> 16) & 0xFF);
   const bool extended = (lParam & (1u << 24)) != 0;
   const bool previouslyDown = (lParam & (1u << 30)) != 0;

   U16 keyCode = keyCodeComesFromVirtualKey(virtualKey) ? Input::keyCodeFromVirtualKey(virtualKey)
                                                        : Input::keyCodeFromScanCode(scanCode);
   U8 translationKey = U8(virtualKey);
   // The input method reports this one code for the keys it handles, so the actual key is
   // recovered from the scan code for the key table and the character lookup.
   if (virtualKey == KeyboardLayout::VK_PROCESSKEY && winState.doubleByteInput)
   {
      translationKey = KeyboardLayout::virtualKeyFromScanCode(scanCode);
   }
   const bool make = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;

   // The message names Return, Control, Alt and Shift without their side; the extended bit tells
   // the numeric pad's Enter and the right-hand Control and Alt apart.
   switch (keyCode)
   {
      case KEY_RETURN:
         keyCode = extended ? U16(KEY_NUMPADENTER) : keyCode;
         break;
      case KEY_CONTROL:
         keyCode = extended ? KEY_RCONTROL : KEY_LCONTROL;
         break;
      case KEY_ALT:
         keyCode = extended ? KEY_RALT : KEY_LALT;
         break;
      case KEY_SHIFT:
         // Shift is told apart by scan code, 0x36 being the right one, because the extended bit
         // does not mark it.
         keyCode = scanCode == 0x36 ? KEY_RSHIFT : KEY_LSHIFT;
         break;
   }

   U8 modifier = modifierByte();
   // A modifier key changes the mask but is itself posted with modifier 0, so pressing Shift does
   // not arrive as Shift plus Shift.
   if (const U8 bit = modifierBitOf(keyCode))
   {
      if (make)
      {
         sModifierKeys |= bit;
      }
      else
      {
         sModifierKeys &= ~U32(bit);
      }
      modifier = 0;
   }

   if (make)
   {
      if (keyCode == KEY_CAPSLOCK)
      {
         sCapsLock = !sCapsLock;
         // Replaces bit 0 alone and leaves the held-down bit to the line below: from 0, switching
         // the lock on gives 1 and then 0x81.
         sKeyState[KeyboardLayout::VK_CAPITAL] = U8((sKeyState[KeyboardLayout::VK_CAPITAL] & ~1) | (sCapsLock ? 1 : 0));
      }
      sKeyState[translationKey] |= 0x80;
   }
   else
   {
      sKeyState[translationKey] &= U8(~0x80);
   }

   U16 character = 0;
   // Runs after the table is updated, so the lookup sees this key and any Shift or caps lock
   // change in force.
   const KeyboardLayout::Result result = KeyboardLayout::toCharacters(translationKey, scanCode, sKeyState);
   // Of two units the second is kept. A negative count still carries one unit, and a count of 0
   // leaves the character 0.
   if (result.count == 2)
   {
      character = result.units[1];
   }
   else if (result.count == 1 || result.count < 0)
   {
      character = result.units[0];
   }

   const U8 action = make ? (previouslyDown ? SI_REPEAT : SI_MAKE) : SI_BREAK;
   postInputEvent(KeyboardDeviceType, SI_KEY, keyCode, character, action, make ? 1.0f : 0.0f, modifier);
   // Taken after the mask changed, so for a modifier key it differs from the 0 posted with the
   // event.
   sLastKeyModifier = modifierByte();
}

void Platform::postComposedCharacter(U16 unit)
{
   // Character 8 is the backspace control code and gets its key code; other characters travel in
   // the ascii field with key code 0.
   const U16 instance = unit == 8 ? KEY_BACKSPACE : 0;
   postInputEvent(KeyboardDeviceType, SI_KEY, instance, unit, SI_MAKE, 0.0f, 0);
   // The release is posted at once, as a composed character has no key-up message of its own.
   postInputEvent(KeyboardDeviceType, SI_KEY, instance, unit, SI_BREAK, 0.0f, 0);
}

void Platform::postMouseButton(U8 action, U16 buttonCode)
{
   // Pending motion is posted first, so that the button event follows the movement that led up to
   // it.
   processLockedMouse();
   if (!sMouseLocked)
   {
      // Capture keeps the messages coming while a button is held and the pointer leaves the
      // window.
      Host::setMouseCapture(action == SI_MAKE);
   }
   // The range test guards the three-entry array; a code outside it is still posted.
   if (buttonCode >= KEY_BUTTON0 && buttonCode <= KEY_BUTTON0 + 2)
   {
      sButtonDown[buttonCode - KEY_BUTTON0] = action == SI_MAKE;
   }
   postInputEvent(MouseDeviceType, SI_BUTTON, buttonCode, 0, action, action == SI_MAKE ? 1.0f : 0.0f,
                  modifierByte());
}

void Platform::postMouseWheel(S32 delta)
{
   // 120 is one notch of the wheel: 119 is dropped, while 120 and -120 are posted unscaled.
   if (delta > -120 && delta < 120)
   {
      return;
   }
   postInputEvent(MouseDeviceType, SI_ZAXIS, 0, 0, SI_MOVE, F32(delta), modifierByte());
}

void Platform::processLockedMouse()
{
   if (!sMouseLocked || !winState.active)
   {
      return;
   }
   S32 cursorX;
   S32 cursorY;
   Host::getCursorPosition(cursorX, cursorY);
   S32 centreX;
   S32 centreY;
   windowCentre(centreX, centreY);
   // With the centre at 640 and the cursor at 652 the event carries 12; an axis that did not move
   // posts nothing.
   if (cursorX != centreX)
   {
      postInputEvent(MouseDeviceType, SI_XAXIS, 0, 0, SI_MOVE, F32(cursorX - centreX), modifierByte());
   }
   if (cursorY != centreY)
   {
      postInputEvent(MouseDeviceType, SI_YAXIS, 0, 0, SI_MOVE, F32(cursorY - centreY), modifierByte());
   }
   // Putting the cursor back makes the next call measure new motion only, and keeps it from
   // running into the screen's edge.
   Host::setCursorPosition(centreX, centreY);
}

void Platform::applyMouseClip()
{
   // Lifted first, so an inactive window or an unlocked mouse leaves the cursor free to move.
   Host::setCursorConfined(false);
   if (!winState.active)
   {
      Host::showCursor(true);
      return;
   }
   if (!winState.menuActive)
   {
      Host::showCursor(false);
   }
   if (sMouseLocked)
   {
      Host::setCursorConfined(true);
      if (!winState.noRecentre)
      {
         S32 centreX;
         S32 centreY;
         windowCentre(centreX, centreY);
         Host::setCursorPosition(centreX, centreY);
      }
   }
}

void Platform::setMouseLocked(bool locked)
{
   sMouseLocked = locked;
   // Applied at once, so confinement and cursor position match the new lock state.
   applyMouseClip();
}

bool Platform::isMouseLocked()
{
   return sMouseLocked;
}

void Platform::setModifierKeys(U32 mask)
{
   // Replaces the whole mask, though events carry just its low byte.
   sModifierKeys = mask;
}

U32 Platform::getModifierKeys()
{
   return sModifierKeys;
}

U8 Platform::getLastKeyModifier()
{
   return sLastKeyModifier;
}

void Platform::setLastKeyModifier(U8 modifier)
{
   sLastKeyModifier = modifier;
}

bool Platform::isMouseButtonDown(U32 button)
{
   // The bound is tested first, so a number of 3 or more gives false without reading the array.
   return button < 3 && sButtonDown[button];
}

void Platform::initInputMethodState()
{
   memSet(sKeyState, 0, sizeof(sKeyState));
   memSet(sButtonDown, 0, sizeof(sButtonDown));
   // The lock's real state is read here because key messages afterwards only flip this copy.
   sCapsLock = Host::isCapsLockOn();
   if (sCapsLock)
   {
      sKeyState[KeyboardLayout::VK_CAPITAL] |= 1;
   }
}

void Platform::enableIME()
{
   Host::setTextInput(true);
}

void Platform::disableIME()
{
   Host::setTextInput(false);
}

const char* Platform::getClipboard()
{
   char* text = Host::getClipboardText();
   if (text == nullptr)
   {
      return "";
   }
   // The text is copied to the console's return buffer so that the host's allocation can be freed
   // here; the caller must not free the result.
   char* result = Con::copyToReturnBuffer(text);
   memFree(text);
   return result;
}

bool Platform::setClipboard(const char* text)
{
   return text != nullptr && Host::setClipboardText(text);
}
