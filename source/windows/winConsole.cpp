/*
 * Turns keys typed in the host's terminal into script lines for the game, echoing them on the way.
 * While enabled, process reads a batch of keys, applies them to mLine and gathers what should
 * appear in mEcho, which is written when the batch ends, when it is nearly full or when the whole
 * line is replaced. Return leads to submitLine, which posts the line to Game and keeps it in the
 * history ring.
 */
#include "windows/winConsole.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/stringFunctions.h"
#include "host/hostTerminal.h"
#include "platform/event.h"
#include "platform/gameInterface.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

#include <cstdarg>

WinConsole* WindowsConsole = nullptr;

namespace
{
   constexpr U32 KeysPerPass = 20;
   constexpr char Erase[] = "\b \b";
}

void WinConsole::enable(bool enabled)
{
   mEnabled = enabled;
   if (!enabled)
   {
      Host::closeTerminalConsole();
      return;
   }
   if (!Host::openTerminalConsole())
   {
      return;
   }
   const char* title = Con::getVariable("Con::WindowTitle");
   if (title[0] != '\0')
   {
      Host::setTerminalTitle(title);
   }
   writePrompt();
}

void WinConsole::printf(const char* format, ...)
{
   char buffer[4096];
   va_list arguments;
   va_start(arguments, format);
   strFormatV(buffer, sizeof(buffer), format, arguments);
   va_end(arguments);
   for (char* c = buffer; *c != '\0'; c++)
   {
      if (*c == '\t')
      {
         *c = '^';
      }
   }
   Con::stripColorChars(buffer);
   write(buffer);
}

void WinConsole::shutdown()
{
   Host::closeTerminalConsole();
}

void WinConsole::write(const char* text)
{
   // Text is dropped while the terminal is closed, so callers need no check of their own.
   if (Host::isTerminalConsoleOpen())
   {
      Host::writeTerminal(text, U32(strLength(text)));
   }
}

void WinConsole::writePrompt()
{
   write(Con::getVariable("Con::Prompt"));
}

void WinConsole::eraseShownLine()
{
   // What this pass has echoed so far must be on screen before it can be erased.
   mEcho[mEchoLength] = '\0';
   write(mEcho);
   mEchoLength = 0;
   for (U32 i = 0; i < mLength; i++)
   {
      write(Erase);
   }
}

void WinConsole::replaceLine(const char* text)
{
   // Erasing counts on the old mLength, so it has to come before the new text is copied in.
   eraseShownLine();
   strCopy(mLine, text);
   mLength = U32(strLength(mLine));
   strCopy(mEcho, mLine);
   mEchoLength = mLength;
}

void WinConsole::submitLine()
{
   mEcho[mEchoLength] = '\0';
   write(mEcho);
   write("\r\n");
   mEchoLength = 0;
   mLine[mLength] = '\0';

   ConsoleEvent event;
   // The terminator travels with the text, hence the + 1 here and in the event size: a five-letter
   // line takes six bytes of data.
   memCopy(event.data, mLine, mLength + 1);
   event.size = U16(mLength + EventHeaderSize + 1);
   Game->postEvent(event);

   strCopy(mHistory[mHistoryIndex], mLine);
   mHistoryIndex = (mHistoryIndex + 1) % HistorySize;
   writePrompt();
   mLength = 0;
}

void WinConsole::process()
{
   if (!mEnabled)
   {
      return;
   }
   Host::ConsoleKey keys[KeysPerPass];
   const U32 count = Host::readTerminalKeys(keys, KeysPerPass);
   mEchoLength = 0;
   for (U32 i = 0; i < count; i++)
   {
      const Host::ConsoleKey& key = keys[i];
      if (key.kind == Host::ConsoleKey::Up)
      {
         // Adding HistorySize keeps the unsigned index from wrapping: from slot 0, (0 + 10 - 1) %
         // 10 gives slot 9. An empty slot ends the walk and leaves the line as it is.
         const U32 previous = (mHistoryIndex + HistorySize - 1) % HistorySize;
         if (mHistory[previous][0] != '\0')
         {
            mHistoryIndex = previous;
            replaceLine(mHistory[mHistoryIndex]);
         }
         continue;
      }
      if (key.kind == Host::ConsoleKey::Down)
      {
         // Steps on unless the slot is empty; reaching an empty slot clears the line.
         if (mHistory[mHistoryIndex][0] != '\0')
         {
            mHistoryIndex = (mHistoryIndex + 1) % HistorySize;
         }
         replaceLine(mHistory[mHistoryIndex]);
         continue;
      }
      if (key.kind != Host::ConsoleKey::Character)
      {
         continue;
      }
      switch (key.character)
      {
         case '\b':
            if (mLength > 0)
            {
               strCopy(mEcho + mEchoLength, Erase);
               mEchoLength += sizeof(Erase) - 1;
               mLength--;
            }
            break;
         case '\t':
         {
            // Completion changes mLength, so the old text goes first: turning "ec" into "echo"
            // needs two erasures, not four.
            eraseShownLine();
            mLine[mLength] = '\0';
            mLength = Con::tabComplete(mLine, mLength, MaxLineLength, !key.shift);
            mLine[mLength] = '\0';
            strCopy(mEcho, mLine);
            mEchoLength = mLength;
            break;
         }
         case '\r':
         case '\n':
            submitLine();
            break;
         default:
            if (mLength < MaxLineLength)
            {
               mLine[mLength++] = key.character;
               mEcho[mEchoLength++] = key.character;
            }
            break;
      }
      // The echo never holds more than the line and the erasures of this pass.
      if (mEchoLength > sizeof(mEcho) - sizeof(Erase) - 1)
      {
         // The limit is 1024 - 4 - 1 = 1019, so the next key can still add three erasing
         // characters and the terminator.
         mEcho[mEchoLength] = '\0';
         write(mEcho);
         mEchoLength = 0;
      }
   }
   mEcho[mEchoLength] = '\0';
   write(mEcho);
   mEchoLength = 0;
}

ConsoleFunction(enableWinConsole, void, 2, 2,
                "(enable) Shows or hides the system console for typing script lines.")
{
   // Static, so the pointer stays valid and the history survives disabling and enabling.
   LargeStatic static WinConsole console;
   WindowsConsole = &console;
   console.enable(strToBool(argv[1]));
}

void registerWinConsoleFunctions()
{
   ConsoleDeclare(enableWinConsole);
}
