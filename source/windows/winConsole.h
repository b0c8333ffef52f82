#pragma once
// The system console: script lines typed into the terminal, with a small line editor
// (backspace, tab completion, a ten-line history). Each finished line is posted to the game as a
// console event. Only the editor's own echo and prompt are written there.

#include "platform/types.h"

class WinConsole
{
public:
   enum
   {
      MaxLineLength = 511,
      HistorySize = 10,
   };

   // Enabling opens the terminal, titles it with $Con::WindowTitle and writes $Con::Prompt;
   // nothing shows when the input is no terminal.
   void enable(bool enabled);
   bool isEnabled() const { return mEnabled; }
   // Writes to the terminal with TABs shown as '^' and colour codes removed.
   void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
   // Reads what was typed since the last pass; does nothing while disabled.
   void process();
   // Leaves the terminal as it was found.
   void shutdown();

private:
   void write(const char* text);
   void writePrompt();
   // Backspace, blank, backspace for every character of the line on screen.
   void eraseShownLine();
   void replaceLine(const char* text);
   void submitLine();

   bool mEnabled = false;
   char mLine[MaxLineLength + 1] = {};
   U32 mLength = 0;
   char mHistory[HistorySize][MaxLineLength + 1] = {};
   U32 mHistoryIndex = 0;
   // What this pass will echo.
   char mEcho[2 * (MaxLineLength + 1)] = {};
   U32 mEchoLength = 0;
};

// The console scripts enabled, or null; the platform's shutdown forgets it.
extern WinConsole* WindowsConsole;
