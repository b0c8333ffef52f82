#pragma once
// Process control for the failure paths: the debugger break, the immediate exit and the debugger
// output.

namespace Host
{
   // Stops in the debugger when one is attached; otherwise ends the process abnormally.
   [[noreturn]] void debugBreak();
   // Ends the process at once with the code: no exit handlers, no destructors.
   [[noreturn]] void exitNow(int code);
   // Writes the text and a line feed to the standard error stream, where a debugger sees it.
   void outputDebugString(const char* text);
}
