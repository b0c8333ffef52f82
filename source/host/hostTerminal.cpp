/*
 * Turns a terminal into a key source that can be polled, and gives it back in its old mode.
 * Opening saves the mode, hooks exit and the ending signals, then switches to raw input; each read
 * joins the bytes kept from the previous read with whatever has arrived and turns them into keys.
 * The state is one set of statics for the whole process, so there is a single console. Output goes
 * through `writeTerminal` and needs no open console.
 */
#include "host/hostTerminal.h"

#include "platform/platformMemory.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace
{
   int sInput = STDIN_FILENO;
   int sOutput = STDOUT_FILENO;

   // Written from signal handlers, so kept as plain data.
   volatile sig_atomic_t sRaw = 0;
   // The descriptor whose mode was changed. It is kept apart from sInput, so the right terminal is
   // restored even when the descriptors are replaced while the console is open.
   int sRawDescriptor = -1;
   termios sSavedMode;

   // Bytes of an escape sequence that a read cut short, kept for the next read.
   char sPending[16];
   U32 sPendingLength = 0;

   const int EndingSignals[] = {SIGINT, SIGTERM, SIGQUIT, SIGHUP};

   void restoreMode()
   {
      if (sRaw)
      {
         tcsetattr(sRawDescriptor, TCSANOW, &sSavedMode);
         sRaw = 0;
      }
   }

   // The signal is blocked while its handler runs, so the raised one arrives when the handler
   // returns. By then the default action is back, and the process ends with the signal as its
   // reported cause.
   void restoreAndEnd(int signal)
   {
      restoreMode();
      std::signal(signal, SIG_DFL);
      raise(signal);
   }

   void installRestorers()
   {
      static bool installed = false;
      if (installed)
      {
         return;
      }
      installed = true;
      std::atexit(restoreMode);
      for (int signal : EndingSignals)
      {
         struct sigaction current = {};
         sigaction(signal, nullptr, &current);
         // A signal that is ignored or already has a handler is left as it is.
         if (current.sa_handler == SIG_DFL)
         {
            struct sigaction action = {};
            action.sa_handler = restoreAndEnd;
            sigemptyset(&action.sa_mask);
            sigaction(signal, &action, nullptr);
         }
      }
   }

   // Keys of a CSI or SS3 sequence by its final byte; everything else is another special key.
   Host::ConsoleKey sequenceKey(char final)
   {
      switch (final)
      {
         case 'A':
            return {Host::ConsoleKey::Up, 0, false};
         case 'B':
            return {Host::ConsoleKey::Down, 0, false};
         case 'Z':
            return {Host::ConsoleKey::Character, '\t', true};
         default:
            return {Host::ConsoleKey::Other, 0, false};
      }
   }

   // The length of the escape sequence at bytes, or 0 when it is cut short.
   U32 sequenceLength(const char* bytes, U32 count)
   {
      if (count < 2)
      {
         return 0;
      }
      // SS3 sequences are ESC, 'O' and one byte. Any other byte but '[' after ESC makes a sequence
      // of two, such as Alt with a letter.
      if (bytes[1] == 'O')
      {
         return count >= 3 ? 3 : 0;
      }
      if (bytes[1] != '[')
      {
         return 2;
      }
      // A CSI sequence runs to its first byte from 0x40 to 0x7E: in ESC [ 1 ; 5 A the digits and
      // ';' lie below that range, so 'A' ends it and the length is 6.
      for (U32 i = 2; i < count; i++)
      {
         if (bytes[i] >= 0x40 && bytes[i] <= 0x7E)
         {
            return i + 1;
         }
      }
      return 0;
   }
}

bool Host::openTerminalConsole()
{
   if (sRaw)
   {
      return true;
   }
   if (!isatty(sInput) || tcgetattr(sInput, &sSavedMode) != 0)
   {
      return false;
   }
   termios raw = sSavedMode;
   // ISIG stays set, so Ctrl-C still raises SIGINT. Without ICRNL the Enter key arrives as '\r'.
   raw.c_lflag &= ~tcflag_t(ICANON | ECHO | IEXTEN);
   raw.c_iflag &= ~tcflag_t(ICRNL | INLCR | IXON);
   raw.c_cc[VMIN] = 0;
   raw.c_cc[VTIME] = 0;
   installRestorers();
   // The descriptor and the saved mode must be in place before sRaw is set, since the signal
   // handler uses both as soon as it sees sRaw.
   sRawDescriptor = sInput;
   if (tcsetattr(sInput, TCSANOW, &raw) != 0)
   {
      return false;
   }
   sRaw = 1;
   sPendingLength = 0;
   return true;
}

void Host::closeTerminalConsole()
{
   restoreMode();
   sPendingLength = 0;
}

bool Host::isTerminalConsoleOpen()
{
   return sRaw != 0;
}

void Host::setTerminalTitle(const char* title)
{
   const char start[] = "\x1b]0;";
   writeTerminal(start, sizeof(start) - 1);
   U32 length = 0;
   while (title[length] != '\0')
   {
      length++;
   }
   writeTerminal(title, length);
   writeTerminal("\a", 1);
}

U32 Host::readTerminalKeys(ConsoleKey* keys, U32 max)
{
   if (!sRaw || max == 0)
   {
      return 0;
   }
   char bytes[sizeof(sPending) + 64];
   memCopy(bytes, sPending, sPendingLength);
   U32 count = sPendingLength;
   sPendingLength = 0;
   pollfd ready = {sInput, POLLIN, 0};
   if (poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN) != 0)
   {
      // Every byte makes at most one key, so what is read always fits into max keys and the
      // kept bytes of a cut sequence.
      const U32 room = U32(sizeof(bytes)) - count;
      const ssize_t got = read(sInput, bytes + count, room < max ? room : max);
      if (got > 0)
      {
         count += U32(got);
      }
   }

   U32 keyCount = 0;
   U32 at = 0;
   while (at < count && keyCount < max)
   {
      const char byte = bytes[at];
      if (byte == '\x1b')
      {
         const U32 length = sequenceLength(bytes + at, count - at);
         if (length == 0)
         {
            // Wait for the rest of the sequence; one that never ends is dropped.
            if (count - at < sizeof(sPending))
            {
               memCopy(sPending, bytes + at, count - at);
               sPendingLength = count - at;
            }
            return keyCount;
         }
         keys[keyCount++] =
            length >= 3 ? sequenceKey(bytes[at + length - 1]) : ConsoleKey{ConsoleKey::Other, 0, false};
         at += length;
         continue;
      }
      keys[keyCount++] = {ConsoleKey::Character, byte == '\x7f' ? '\b' : byte, false};
      at++;
   }
   // The keys are full. They used up at least max bytes and at most max were read, so the rest is
   // no longer than what was kept before and fits sPending.
   if (at < count)
   {
      memCopy(sPending, bytes + at, count - at);
      sPendingLength = count - at;
   }
   return keyCount;
}

// A write may take only part of the text, so it goes on from where the last one stopped. An
// interrupted write is repeated; any other failure drops the rest silently.
void Host::writeTerminal(const char* text, U32 length)
{
   while (length > 0)
   {
      const ssize_t written = write(sOutput, text, length);
      if (written < 0 && errno == EINTR)
      {
         continue;
      }
      if (written <= 0)
      {
         return;
      }
      text += written;
      length -= U32(written);
   }
}

void Host::setTerminalDescriptors(S32 input, S32 output)
{
   sInput = input;
   sOutput = output;
}
