/*
 * Turns SDL events into window messages and hands them out one at a time. An event first feeds the
 * input devices, then is translated into zero or more messages in a small ring, which posted
 * messages share. Reading empties the ring first, then polls SDL until an event yields a message,
 * and reports a quit request only when both have run dry. The ring and the composing flag have no
 * lock, so they belong to the main thread; the quit flag alone is atomic.
 */
#include "host/hostMessageQueue.h"

#include "host/hostDisplay.h"
#include "host/hostInputFeed.h"
#include "host/hostKeyboard.h"
#include "host/hostSDL.h"
#include "host/hostWindow.h"

#include <atomic>

namespace
{
   // A flag rather than a queued message, so other threads can set it without touching the ring;
   // repeated requests before it is read merge into one.
   std::atomic<bool> sQuitPosted{false};
   // Typed text arrives twice, as key events and as text; only text that an input method
   // composed is passed on, the key events carry the rest.
   bool sComposing = false;

   // One library event may give several messages; they wait here in order.
   constexpr U32 PendingCapacity = 64;
   // A ring: the oldest message is at sPendingFirst and new ones go behind the last. With first 62
   // and count 4, the next is written at (62 + 4) % 64 = 2.
   WinMessage sPending[PendingCapacity];
   U32 sPendingFirst = 0;
   U32 sPendingCount = 0;

   // When the ring is full the new message is dropped and those waiting stay as they are.
   void push(U32 message, U32 wParam, U32 lParam)
   {
      if (sPendingCount < PendingCapacity)
      {
         sPending[(sPendingFirst + sPendingCount) % PendingCapacity] = {message, wParam, lParam};
         sPendingCount++;
      }
   }

   bool pop(WinMessage& message)
   {
      if (sPendingCount == 0)
      {
         return false;
      }
      message = sPending[sPendingFirst];
      sPendingFirst = (sPendingFirst + 1) % PendingCapacity;
      sPendingCount--;
      return true;
   }

   // Packs x into the low and y into the high 16 bits: (100, 50) gives 0x00320064. Negative
   // coordinates keep their two's complement bits, so readers must sign-extend each half.
   U32 clientPosition(S32 x, S32 y)
   {
      return makeLong(x, y);
   }

   void translateWindowEvent(const SDL_WindowEvent& event)
   {
      switch (event.event)
      {
         case SDL_WINDOWEVENT_MOVED:
            push(WM_MOVE, 0, makeLong(event.data1, event.data2));
            break;
         case SDL_WINDOWEVENT_SIZE_CHANGED:
            push(WM_SIZE, SIZE_RESTORED, makeLong(event.data1, event.data2));
            break;
         case SDL_WINDOWEVENT_MINIMIZED:
            push(WM_SIZE, SIZE_MINIMIZED, 0);
            break;
         case SDL_WINDOWEVENT_MAXIMIZED:
         case SDL_WINDOWEVENT_RESTORED:
         {
            // These two events carry no size of their own, so the current client area is asked
            // for.
            const Host::WindowRect client = Host::getClientRect();
            push(WM_SIZE, event.event == SDL_WINDOWEVENT_MAXIMIZED ? SIZE_MAXIMIZED : SIZE_RESTORED,
                 makeLong(client.right - client.left, client.bottom - client.top));
            break;
         }
         case SDL_WINDOWEVENT_FOCUS_GAINED:
            push(WM_ACTIVATEAPP, 1, 0);
            push(WM_ACTIVATE, WA_ACTIVE, 0);
            push(WM_SETFOCUS, 0, 0);
            break;
         case SDL_WINDOWEVENT_FOCUS_LOST:
            push(WM_ACTIVATE, WA_INACTIVE, 0);
            push(WM_ACTIVATEAPP, 0, 0);
            push(WM_KILLFOCUS, 0, 0);
            break;
         case SDL_WINDOWEVENT_CLOSE:
            push(WM_CLOSE, 0, 0);
            break;
         case SDL_WINDOWEVENT_EXPOSED:
            push(WM_PAINT, 0, 0);
            break;
         case SDL_WINDOWEVENT_LEAVE:
            push(WM_NCMOUSEMOVE, 0, 0);
            break;
         default:
            break;
      }
   }

   void translateKeyEvent(const SDL_KeyboardEvent& event)
   {
      Host::KeyIdentity key;
      if (!Host::identifyKey(event.keysym.scancode, key))
      {
         return;
      }
      const bool released = event.type == SDL_KEYUP;
      const U16 modifiers = event.keysym.mod;
      // Alt together with Ctrl counts as an ordinary key press. The Alt key is also matched by its
      // own code below, as its release can arrive with the Alt modifier already cleared.
      const bool altHeld = (modifiers & KMOD_ALT) != 0 && (modifiers & KMOD_CTRL) == 0;
      // Keys pressed with Alt, and F10, are system keys on the desktop.
      const bool system = altHeld || key.virtualKey == 0x12 || key.virtualKey == 0x79;
      const U32 message = system ? (released ? WM_SYSKEYUP : WM_SYSKEYDOWN) : (released ? WM_KEYUP : WM_KEYDOWN);
      // A release always counts as previously down, a press only when it repeats. Releasing a
      // plain key with scan code 0x1E gives 0xC01E0001.
      push(message, key.virtualKey, keyMessageParam(key.scanCode, key.extended, released || event.repeat != 0, released));
   }

   // Decodes UTF-8 and queues one message per code point. For the bytes C3 A9 the lead gives 3,
   // and (3 << 6) | 0x29 is 0xE9.
   void translateTextEvent(const SDL_TextInputEvent& event)
   {
      const char* text = event.text;
      while (*text != '\0')
      {
         const U8 lead = U8(*text);
         U32 codePoint = lead;
         S32 length = 1;
         if (lead >= 0xF0)
         {
            codePoint = lead & 0x07;
            length = 4;
         }
         else if (lead >= 0xE0)
         {
            codePoint = lead & 0x0F;
            length = 3;
         }
         else if (lead >= 0xC0)
         {
            codePoint = lead & 0x1F;
            length = 2;
         }
         S32 taken = 1;
         // Stops at the first byte that is not a continuation, the terminator included, so a
         // sequence cut short cannot run past the end of the text.
         while (taken < length && (U8(text[taken]) & 0xC0) == 0x80)
         {
            codePoint = (codePoint << 6) | (U8(text[taken]) & 0x3F);
            taken++;
         }
         text += taken;
         // One message holds a single 16-bit unit, so a code point above 0xFFFF becomes one
         // replacement character, as does a cut-off sequence or a surrogate.
         if (taken != length || codePoint > 0xFFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
         {
            codePoint = 0xFFFD;
         }
         push(WM_IME_CHAR, codePoint, 1);
      }
   }

   void translate(const SDL_Event& event)
   {
      // Comes before the switch so that the devices also see events that give no message, such as
      // extra mouse buttons.
      Host::feedInputDevices(event);
      switch (event.type)
      {
         case SDL_WINDOWEVENT:
            translateWindowEvent(event.window);
            break;
         case SDL_KEYDOWN:
         case SDL_KEYUP:
            translateKeyEvent(event.key);
            break;
         case SDL_TEXTEDITING:
            // An empty composition clears the flag, so text arriving after it is treated as plain
            // typing and dropped.
            sComposing = event.edit.text[0] != '\0';
            break;
         case SDL_TEXTINPUT:
            if (sComposing)
            {
               translateTextEvent(event.text);
               sComposing = false;
            }
            break;
         case SDL_MOUSEMOTION:
            push(WM_MOUSEMOVE, 0, clientPosition(event.motion.x, event.motion.y));
            break;
         case SDL_MOUSEBUTTONDOWN:
         case SDL_MOUSEBUTTONUP:
         {
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            U32 message = 0;
            switch (event.button.button)
            {
               case SDL_BUTTON_LEFT:
                  message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
                  break;
               case SDL_BUTTON_RIGHT:
                  message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
                  break;
               case SDL_BUTTON_MIDDLE:
                  message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
                  break;
               default:
                  return;
            }
            push(message, 0, clientPosition(event.button.x, event.button.y));
            break;
         }
         case SDL_MOUSEWHEEL:
         {
            // One notch is 120, positive away from the user.
            S32 notches = event.wheel.y;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            {
               notches = -notches;
            }
            if (notches != 0)
            {
               // The distance sits in the high half: one notch toward the user is -120, giving
               // 0xFF880000.
               push(WM_MOUSEWHEEL, makeLong(0, notches * 120), 0);
            }
            break;
         }
         default:
            break;
      }
   }
}

void Host::postMessage(U32 message, U32 wParam, U32 lParam)
{
   push(message, wParam, lParam);
}

void Host::postQuitMessage()
{
   sQuitPosted.store(true);
}

bool Host::peekMessage(WinMessage& message)
{
   if (pop(message))
   {
      return true;
   }
   if (isVideoStarted())
   {
      SDL_Event event;
      // Polls only while the ring is empty, so a backlog waits in SDL's queue instead of
      // overflowing the ring. Events that give no message are consumed on the way.
      while (sPendingCount == 0 && HostSDL::get().pollEvent(&event) != 0)
      {
         translate(event);
      }
      if (pop(message))
      {
         return true;
      }
   }
   // Reads and clears the request in one step, so a request yields a single WM_QUIT.
   if (sQuitPosted.exchange(false))
   {
      message = {WM_QUIT, 0, 0};
      return true;
   }
   return false;
}

bool Host::hasMessage()
{
   if (sPendingCount != 0 || sQuitPosted.load())
   {
      return true;
   }
   if (!isVideoStarted())
   {
      return false;
   }
   // Pumping gathers new system events; the peek then counts without removing. An event that
   // translates to nothing counts too, so peekMessage may still return false afterwards.
   HostSDL::get().pumpEvents();
   return HostSDL::get().peepEvents(nullptr, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

void Host::setTextInput(bool on)
{
   if (!isVideoStarted())
   {
      return;
   }
   // A composition interrupted by the switch must not let the next plainly typed text through.
   sComposing = false;
   if (on)
   {
      HostSDL::get().startTextInput();
   }
   else
   {
      HostSDL::get().stopTextInput();
   }
}

bool Host::isCapsLockOn()
{
   return isVideoStarted() && (HostSDL::get().getModState() & KMOD_CAPS) != 0;
}
