#pragma once
// The main thread's message queue: the main window's events as messages of the roles in
// hostMessages.h, and the request to quit.

#include "host/hostMessages.h"

namespace Host
{
   // Asks the main loop to end; safe from any thread. The quit message comes after every
   // message already waiting.
   void postQuitMessage();
   // Queues a message behind those waiting; main thread only.
   void postMessage(U32 message, U32 wParam, U32 lParam);
   // Takes the next waiting message; false when none waits.
   bool peekMessage(WinMessage& message);
   // Whether any message waits, without taking it.
   bool hasMessage();

   // While on, composed text arrives as WM_IME_CHAR messages, one per UTF-16 unit.
   void setTextInput(bool on);

   // Whether Caps Lock is on.
   bool isCapsLockOn();
}
