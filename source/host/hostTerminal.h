#pragma once
// The terminal the process was started from, as a system console: raw key input without echo,
// and text output. It opens only when the input is a terminal; raw mode is undone when it
// closes, at exit and on the signals that end the process.

#include "platform/types.h"

namespace Host
{
   struct ConsoleKey
   {
      enum Kind : U8
      {
         Character,
         Up,
         Down,
         // Any other special key: ignored by the line editor.
         Other
      };
      Kind kind;
      // For Character: the byte typed; backspace reads as '\b' and shift-TAB as '\t'.
      char character;
      bool shift;
   };

   // False when the input is no terminal.
   bool openTerminalConsole();
   void closeTerminalConsole();
   bool isTerminalConsoleOpen();
   void setTerminalTitle(const char* title);
   // The keys typed since the last call, at most max; never waits.
   U32 readTerminalKeys(ConsoleKey* keys, U32 max);
   void writeTerminal(const char* text, U32 length);

   // Tests drive the console through a pseudo-terminal: its descriptors replace standard input
   // and output until set back to 0 and 1.
   void setTerminalDescriptors(S32 input, S32 output);
}
