// The debugger's line protocol: the login, the commands a logged-in client sends and the replies.

#include "console/codeBlock.h"
#include "console/preDecodedCode.h"
#include "console/scriptDebugger.h"
#include "console/scriptEvalState.h"
#include "platform/event.h"
#include "platform/gameInterface.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

#include <cstdarg>

namespace
{
   // Word fields (file names, tags, variable names) hold at most this many characters.
   constexpr U32 MaxWordLength = 1023;
   // The console event's text, without its terminator.
   constexpr U32 MaxConsoleEvaluationLength = 511;

   // Reads the fields of a command line the way the runtime's scan reads the protocol's patterns
   // ("WORD %s %d %[^\n]"): the command word must match exactly, a blank before a field skips
   // any run of white space (none included), a word is a run of characters that are not white
   // space, a number is a decimal integer with an optional sign, and the rest is everything up to
   // the line end (at least one character). Unlike that scan every field is bounded: a longer
   // word or a number outside 32 bits does not match.
   class CommandReader
   {
   public:
      explicit CommandReader(const char* line) : mCursor(line) {}

      // A mismatch leaves the cursor where it was. No blank is required after the word, so the
      // fields that follow must tell apart commands that begin alike.
      bool command(const char* word)
      {
         const dsize_t length = strLength(word);
         if (strCompareN(mCursor, word, length) != 0)
         {
            return false;
         }
         mCursor += length;
         return true;
      }

      // The word is not terminated, so start goes with length. The limit lets a caller copy it
      // into MaxWordLength + 1 characters with a terminator.
      bool word(const char*& start, U32& length)
      {
         skipWhiteSpace();
         start = mCursor;
         while (*mCursor != '\0' && !charIsSpace(*mCursor))
         {
            ++mCursor;
         }
         length = U32(mCursor - start);
         return length > 0 && length <= MaxWordLength;
      }

      // Writes value only on success. Reading stops at the first character that is not a digit:
      // "12x" gives 12 and leaves "x" for the next field.
      bool number(S32& value)
      {
         skipWhiteSpace();
         const bool negative = *mCursor == '-';
         if (*mCursor == '-' || *mCursor == '+')
         {
            ++mCursor;
         }
         if (!charIsDigit(*mCursor))
         {
            return false;
         }
         S64 magnitude = 0;
         while (charIsDigit(*mCursor))
         {
            magnitude = magnitude * 10 + (*mCursor - '0');
            // Stopping here keeps the sum within 64 bits however many digits follow. 2147483648
            // may pass at this point because it is the magnitude of the lowest S32: "-2147483648"
            // is taken, "2147483648" fails below.
            if (magnitude > S64(0x80000000))
            {
               return false;
            }
            ++mCursor;
         }
         if (!negative && magnitude > S64(0x7FFFFFFF))
         {
            return false;
         }
         value = S32(negative ? -magnitude : magnitude);
         return true;
      }

      // Blanks at the end stay in the text, the line end does not.
      bool rest(const char*& start, U32& length)
      {
         skipWhiteSpace();
         start = mCursor;
         while (*mCursor != '\0' && *mCursor != '\n')
         {
            ++mCursor;
         }
         length = U32(mCursor - start);
         return length > 0;
      }

   private:
      void skipWhiteSpace()
      {
         while (charIsSpace(*mCursor))
         {
            ++mCursor;
         }
      }

      const char* mCursor;
   };

   // A text of any length, built piece by piece; not terminated unless a piece ends with '\0'.
   class TextBuilder
   {
   public:
      void append(const char* text, U32 length)
      {
         if (length == 0)
         {
            return;
         }
         const U32 start = mText.size();
         mText.increment(length);
         memCopy(mText.address() + start, text, length);
      }

      void append(const char* text) { append(text, U32(strLength(text))); }

      void appendFormattedV(const char* format, va_list arguments) __attribute__((format(printf, 2, 0)))
      {
         // A va_list can be walked once, so the measuring pass takes a copy and the writing pass
         // the original. An empty or failed format appends nothing.
         va_list measuring;
         va_copy(measuring, arguments);
         const S32 length = strFormatV(nullptr, 0, format, measuring);
         va_end(measuring);
         if (length > 0)
         {
            const U32 start = mText.size();
            // Room for the terminator the formatting writes, which is then dropped.
            mText.increment(U32(length) + 1);
            strFormatV(mText.address() + start, U32(length) + 1, format, arguments);
            mText.decrement();
         }
      }

      void appendFormatted(const char* format, ...) __attribute__((format(printf, 2, 3)))
      {
         va_list arguments;
         va_start(arguments, format);
         appendFormattedV(format, arguments);
         va_end(arguments);
      }

      const char* text() const { return mText.address(); }
      U32 length() const { return mText.size(); }

   private:
      Vector<char> mText;
   };

   // Takes as long for every line of a length whatever the password is: each of the password
   // buffer's bytes is compared, and the buffer is zero after the password.
   bool passwordMatches(const char* line, U32 length, const char* password, U32 passwordBufferSize)
   {
      // A line as long as the buffer or longer fails here, since the loop looks at no byte past
      // the buffer. A shorter one is padded with zeros: for the password "abc", the line "abcd"
      // differs at index 3, where 'd' meets 0.
      U32 difference = length >= passwordBufferSize ? 1 : 0;
      for (U32 i = 0; i < passwordBufferSize; ++i)
      {
         const U8 received = i < length ? U8(line[i]) : 0;
         difference |= U32(received ^ U8(password[i]));
      }
      return difference == 0;
   }

   // The length must be at most MaxWordLength, which CommandReader::word sees to, to leave a place
   // for the terminator.
   StringTableEntry internFile(const char* name, U32 length)
   {
      char text[MaxWordLength + 1];
      memCopy(text, name, length);
      text[length] = '\0';
      return StringTable::insert(text);
   }
}

// Takes one terminated line whose length counts the line end, so it is at least 1. Until the
// password matches, a line is taken as the password and not as a command. After that the patterns
// are tried in turn, and a line that matches none gets the DBGERR reply.
void ScriptDebugger::handleLine(const char* line, U32 length)
{
   if (mState == PasswordWait)
   {
      if (passwordMatches(line, length - 1, mPassword, sizeof(mPassword)))
      {
         sendText("PASS Connected.\r\n");
         // With mWaitForClient the session stays in Initialize until CONTINUE or STEPIN;
         // breakpoint commands are already accepted there.
         mState = mWaitForClient ? Initialize : Connected;
         PreDecoding::bumpCallEpoch();
      }
      else
      {
         sendText("PASS WrongPassword.\r\n");
         disconnect();
      }
      return;
   }

   // Each pattern fills these through a reader of its own, begun at the start of the line because
   // a failed match leaves the previous reader part way through. They are usable in a branch whose
   // whole condition matched.
   const char* word;
   U32 wordLength;
   const char* text;
   U32 textLength;
   S32 number;
   const char* clear;
   U32 clearLength;
   S32 passCount;
   if (CommandReader reader(line); reader.command("CEVAL") && reader.rest(text, textLength))
   {
      // Cut script would run other code than the client sent.
      if (textLength <= MaxConsoleEvaluationLength)
      {
         // No reply is sent for it; an overlong text falls through to the error reply at the end.
         postConsoleEvaluation(text, textLength);
         return;
      }
   }
   else if (CommandReader reader(line);
            reader.command("BRKVARSET") && reader.word(word, wordLength) && reader.number(number) && reader.rest(text, textLength))
   {
      sendText("addVariableBreakpoint\r\n");
      return;
   }
   else if (CommandReader reader(line); reader.command("BRKVARCLR") && reader.word(word, wordLength))
   {
      sendText("removeVariableBreakpoint\r\n");
      return;
   }
   else if (CommandReader reader(line); reader.command("BRKSET") && reader.word(word, wordLength) &&
                                         reader.number(number) && reader.word(clear, clearLength) &&
                                         reader.number(passCount) && reader.rest(text, textLength))
   {
      char clearText[MaxWordLength + 1];
      memCopy(clearText, clear, clearLength);
      clearText[clearLength] = '\0';
      addBreakpoint(internFile(word, wordLength), number, strToBool(clearText), passCount, text, textLength);
      return;
   }
   else if (CommandReader reader(line); reader.command("BRKCLR") && reader.word(word, wordLength) && reader.number(number))
   {
      removeBreakpoint(internFile(word, wordLength), number);
      return;
   }
   else if (strCompare(line, "BRKCLRALL\n") == 0)
   {
      // The BRKCLR pattern above does not catch this line: it reads "ALL" as the file and then
      // finds no number.
      removeAllBreakpoints();
      return;
   }
   else if (strCompare(line, "BRKNEXT\n") == 0)
   {
      if (mState == Connected && !mPaused)
      {
         setBreakAllLines(true);
      }
      return;
   }
   else if (strCompare(line, "CONTINUE\n") == 0)
   {
      // In this state CONTINUE just ends the wait for the client: the stepping fields stay as they
      // are and no RUNNING is sent.
      if (mState == Initialize)
      {
         mState = Connected;
         PreDecoding::bumpCallEpoch();
         return;
      }
      setBreakAllLines(false);
      mStepFrameIndex = -1;
      mPaused = false;
      sendText("RUNNING\r\n");
      return;
   }
   else if (strCompare(line, "STEPIN\n") == 0)
   {
      // Set in the Initialize state too, so that state can be left with the break on all lines
      // already on.
      setBreakAllLines(true);
      mStepFrameIndex = -1;
      mPaused = false;
      if (mState == Initialize)
      {
         mState = Connected;
      }
      else
      {
         sendText("RUNNING\r\n");
      }
      return;
   }
   else if (strCompare(line, "STEPOVER\n") == 0)
   {
      if (mState == Connected)
      {
         setBreakAllLines(true);
         // Remembers the current depth. getFrameCount makes pending frames real first, so calls
         // that run in their caller's loop are counted.
         mStepFrameIndex = gEvalState.getFrameCount();
         mPaused = false;
         sendText("RUNNING\r\n");
      }
      return;
   }
   else if (strCompare(line, "STEPOUT\n") == 0)
   {
      if (mState == Connected)
      {
         setBreakAllLines(false);
         const S32 depth = gEvalState.getFrameCount();
         // The depth of the caller: with three frames 2 is kept. The outermost frame has no
         // caller, so the index becomes -1, as for CONTINUE.
         mStepFrameIndex = depth > 1 ? depth - 1 : -1;
         mPaused = false;
         sendText("RUNNING\r\n");
      }
      return;
   }
   else if (CommandReader reader(line);
            reader.command("EVAL") && reader.word(word, wordLength) && reader.number(number) && reader.rest(text, textLength))
   {
      sendEvaluation(word, wordLength, number, text, textLength);
      return;
   }
   else if (strCompare(line, "FILELIST\n") == 0)
   {
      sendFileList();
      return;
   }
   else if (CommandReader reader(line); reader.command("BREAKLIST") && reader.word(word, wordLength))
   {
      sendBreakList(internFile(word, wordLength));
      return;
   }
   sendFormatted("DBGERR Invalid command(%.*s)!\r\n", S32(length - 1), line);
}

// Queues the text as a console event, where EVAL evaluates at once. The caller keeps length within
// MaxConsoleEvaluationLength. Without a Game the text is dropped.
void ScriptDebugger::postConsoleEvaluation(const char* expression, U32 length)
{
   if (!Game)
   {
      return;
   }
   ConsoleEvent event;
   memCopy(event.data, expression, length);
   event.data[length] = '\0';
   // Counts the text and its terminator, not the unused end of data: for the 8 characters of
   // "echo(1);" it is the header and 9.
   event.size = U16(EventHeaderSize + length + 1);
   Game->postEvent(event);
}

// The client's tag goes back unchanged, which ties the reply to its request: tag "7" with a result
// of 3 gives "EVALOUT 7 3".
void ScriptDebugger::sendEvaluation(const char* tag, U32 tagLength, S32 frame, const char* expression, U32 length)
{
   const char* result = evaluate(expression, length, frame);
   TextBuilder reply;
   reply.append("EVALOUT ");
   reply.append(tag, tagLength);
   reply.append(" ");
   reply.append(result[0] ? result : "\"\"");
   reply.append("\r\n");
   send(reply.text(), reply.length());
}

const char* ScriptDebugger::evaluate(const char* expression, U32 length, S32 frame)
{
   const S32 depth = gEvalState.getFrameCount();
   // Brings the frame into range: with three frames, 5 becomes 2 and -1 becomes 0. With none, 0
   // becomes -1, as there is no frame to name.
   if (frame >= depth)
   {
      frame = depth - 1;
   }
   if (frame < 0 && depth > 0)
   {
      frame = 0;
   }
   // The return makes the expression's value the script's result: "%x" is compiled as "return
   // %x;".
   TextBuilder script;
   script.append("return ");
   script.append(expression, length);
   // With the terminator.
   script.append(";", 2);
   // A count and not a flag, so an evaluation started within another leaves the outer one marked
   // when it ends.
   ++mEvaluationDepth;
   const char* result = CodeBlock::compileExec(nullptr, script.text(), false, frame);
   --mEvaluationDepth;
   return result;
}

void ScriptDebugger::sendFileList()
{
   TextBuilder reply;
   reply.append("FILELISTOUT ");
   bool first = true;
   // Blocks without a name are left out, and the separator goes before each name but the first.
   for (CodeBlock* block = CodeBlock::getCodeBlockList(); block; block = block->mNextBlock)
   {
      if (block->mName)
      {
         if (!first)
         {
            reply.append(" ");
         }
         reply.append(block->mName);
         first = false;
      }
   }
   reply.append("\r\n");
   send(reply.text(), reply.length());
}

void ScriptDebugger::sendBreakList(StringTableEntry file)
{
   const CodeBlock* block = findLoadedBlock(file);
   if (!block)
   {
      sendText("DBGERR No such file!\r\n");
      return;
   }
   // The size counts numbers, two to a pair: a size of 6 is reported as 3 and followed by 6
   // numbers.
   const U32 pairs = block->mBreakListSize / 2;
   TextBuilder reply;
   reply.appendFormatted("BREAKLISTOUT %s %d", file, S32(pairs));
   for (U32 i = 0; i < pairs; ++i)
   {
      reply.appendFormatted(" %d %d", block->mBreakList[2 * i], block->mBreakList[2 * i + 1]);
   }
   reply.append("\r\n");
   send(reply.text(), reply.length());
}

void ScriptDebugger::send(const char* text, U32 length)
{
   Net::send(mClientSocket, reinterpret_cast<const U8*>(text), S32(length));
}

void ScriptDebugger::sendText(const char* text)
{
   send(text, U32(strLength(text)));
}

// The reply is measured and built whole before it is sent, so a long command quoted in it is not
// cut.
void ScriptDebugger::sendFormatted(const char* format, ...)
{
   TextBuilder reply;
   va_list arguments;
   va_start(arguments, format);
   reply.appendFormattedV(format, arguments);
   va_end(arguments);
   send(reply.text(), reply.length());
}
