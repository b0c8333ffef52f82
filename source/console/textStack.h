#pragma once
// The string stack: one growable buffer holding every text value of the interpreter. The current
// text sits at `start`; texts being built behind it, and the arguments of calls in progress, are
// remembered by their offsets (saved starts), so growing the buffer never loses them. Native code
// takes its result and argument areas here too.
//
// Growth moves the texts to a larger block but keeps the earlier block alive, so a pointer handed
// out before (an argument, a result buffer) still reads the text it pointed at. Every growth at
// least doubles the block, so the kept blocks never add up to more than the current one.
//
// The current text and its terminator always lie in the block: whatever moves the start forward
// or writes a text reserves the room first, and the starts returned to were such starts. Setting
// the empty text and reading the current one need no check.

#include "console/scriptNumbers.h"
#include "platform/types.h"

class TextStack
{
public:
   static constexpr U32 InitialSize = 10240;
   static constexpr U32 GrowthMargin = 2048;
   // The area behind a call's start that takes its result, and the largest result served there.
   static constexpr U32 ResultAreaSize = 512;
   static constexpr U32 LargeResultMinimum = 4096;
   static constexpr U32 NumberSize = 32;
   // Deep enough for the interpreter's recursion limit with a few arguments per call.
   static constexpr U32 MaxSavedStarts = 8192;
   static constexpr U32 MaxFrames = 2048;
   static constexpr U32 MaxArgs = 20;
   // The room an argument pushed as a number takes: "%d" of any 32-bit value.
   static constexpr U32 IntegerArgSize = 12;

   // Where the stack stands, to return to when an evaluation is stopped halfway through.
   struct Mark
   {
      U32 start;
      U32 length;
      U32 savedCount;
      U32 frameCount;
   };

   // Empties the stack: the first block, every count and offset 0.
   void init();

   // The text may lie in the stack itself: a native result written at the current start is
   // taken in place, only its length being measured. Inlined even into the interpreter, whose
   // calls set the empty text.
   __attribute__((always_inline)) void setText(const char* text)
   {
      // Every run starts with the empty text, and many instructions end with it.
      if (!text || text[0] == '\0')
      {
         sMain.data[mNow.start] = '\0';
         mNow.length = 0;
         return;
      }
      copyText(text);
   }
   void setInt(S32 value);
   void setFloat(F64 value);
   // The first length characters of text (which must not lie in the stack) followed by the
   // "%d" text of value: the name of an array element.
   void setTextAndInt(const char* text, U32 length, S32 value);
   const char* getText() const { return sMain.data + mNow.start; }
   U32 getLength() const { return mNow.length; }

   // Valid until the next script call or the next request.
   char* getResultBuffer(U32 size);
   // An area for native code to format a call's arguments in, behind those it already took.
   char* getArgBuffer(U32 size);
   // Called when a code block starts running and after every call made from native code.
   void resetArgBuffers() { mArgOffset = 0; }

   // Building a text from parts: each part starts behind the one before (append, appendChar);
   // endAppend makes them one text again, endAppendCut drops the part being built first. A
   // call argument is ended with appendChar('\0'). These fail, with a console error and nothing
   // changed, when more than MaxSavedStarts texts would be open or none is.
   bool append();
   bool appendChar(char c);
   bool endAppend();
   bool endAppendCut();
   // Ends the text being built, comparing it with the one before it ignoring case.
   bool compare();

   // A call's argument frame. pushFrame fails, with a console error and nothing changed, when
   // MaxFrames calls are already open or no text can be saved.
   bool pushFrame()
   {
      if (!openFrame())
      {
         return false;
      }
      mNow.start += ResultAreaSize;
      mNow.length = 0;
      reserve(mNow.start, 1)[0] = '\0';
      return true;
   }
   bool popFrame()
   {
      if (mNow.frameCount == 0)
      {
         return reportNoFrame();
      }
      mNow.savedCount = mFrameMarks[mNow.frameCount--];
      mNow.start = offsetOf(mNow.savedCount);
      mNow.length = 0;
      sMain.data[mNow.start] = '\0';
      return true;
   }
   // The function name and the innermost frame's texts (at most MaxArgs). With closeFrame the
   // frame is popped as by popFrame. Without an open frame only the name is returned. Without
   // writeNumbers the arguments pushed as numbers are left empty, for a callee that binds them
   // through getArg.
   void getArgcArgv(const char* name, S32* argc, const char*** argv, bool closeFrame,
                    bool writeNumbers = true)
   {
      mArgv[0] = name;
      U32 count = 0;
      if (mNow.frameCount != 0)
      {
         const U32 first = mFrameMarks[mNow.frameCount] + 1;
         for (U32 i = first; i < mNow.savedCount && count < MaxArgs; i++)
         {
            if (writeNumbers && isArgNumber(i))
            {
               writeArgNumber(i);
            }
            mArgv[++count] = sMain.data + offsetOf(i);
         }
         if (closeFrame)
         {
            popFrame();
         }
      }
      *argc = S32(count + 1);
      *argv = mArgv;
   }

   // A call argument kept as the number whose "%d" text it stands for: the text is written only
   // when getArgcArgv hands the arguments out as texts. Fails as appendChar does.
   bool pushIntegerArg(S32 value) { return pushNumberArg(ArgIntegerMark, F64(value), IntegerArgSize); }
   // Pushes count empty call arguments behind the empty current text, as count appendChar('\0')
   // would, failing where they would: arguments whose texts the instruction closing the frame
   // takes from elsewhere, which take their places on the stack all the same.
   bool pushEmptyArgs(U32 count)
   {
      char* at = reserve(mNow.start, count + 1);
      for (U32 i = 0; i <= count; i++)
      {
         at[i] = '\0';
      }
      for (U32 i = 0; i < count; i++)
      {
         if (!saveStart(mNow.start))
         {
            return false;
         }
         mNow.start++;
      }
      return true;
   }
   // Pushes a computed number as a call argument: its "%d" number (pushIntegerArg) when "%g"
   // prints it as a plain integer, else the number whose "%g" text it stands for, written as
   // pushIntegerArg's is.
   bool pushNumberAsArg(F64 value)
   {
      if (ScriptNumbers::printsAsPlainInteger(value))
      {
         return pushIntegerArg(S32(value));
      }
      return pushNumberArg(ArgFloatMark, value, NumberSize);
   }
   // Whether the innermost frame's argument at index (1 for the first) was pushed by
   // pushIntegerArg, and which number.
   bool getArgNumber(U32 index, S32* value) const
   {
      if (mNow.frameCount == 0 || index == 0)
      {
         return false;
      }
      const U32 at = mFrameMarks[mNow.frameCount] + index;
      if (at >= mNow.savedCount || (mSavedStarts[at] & ArgNumberMarks) != ArgIntegerMark)
      {
         return false;
      }
      *value = S32(mArgNumbers[at]);
      return true;
   }

   // The innermost frame's argument at index (1 for the first; below the innermost frame's
   // count of arguments), for a callee that binds it itself: as it was pushed.
   enum class ArgKind : U8
   {
      Text,
      // pushIntegerArg: number, a whole number whose "%d" text is its text.
      Integer,
      // pushNumberAsArg past pushIntegerArg: number, whose "%g" text is its text.
      Float
   };
   struct Arg
   {
      ArgKind kind;
      F64 number;
      // The text of an argument pushed as text; unwritten for a number.
      const char* text;
   };
   // The count of arguments of the innermost frame of texts that getArgcArgv hands out.
   U32 getArgCount() const
   {
      const U32 count = mNow.frameCount ? mNow.savedCount - mFrameMarks[mNow.frameCount] - 1 : 0;
      return count < MaxArgs ? count : MaxArgs;
   }
   Arg getArg(U32 index) const
   {
      const U32 at = mFrameMarks[mNow.frameCount] + index;
      const U64 saved = mSavedStarts[at];
      return {ArgKind(saved >> 32), mArgNumbers[at], sMain.data + U32(saved)};
   }

   // A call's frame with count arguments, all numbers, for a call made at once by code that
   // holds the numbers itself: it takes the places such a frame and arguments take, but is not
   // registered for more arguments and leaves the text as it is. Only where
   // hasRoomForNumberFrameWithArgs holds. Nothing is written in its places: a script callee
   // entered at once binds the arguments from where its caller made them, and nothing reads the
   // frame before the call returns and closes it (popNumberFrameWithArgs); a call made otherwise
   // closes it first and pushes a frame of texts in its places. (Code that reads or closes a
   // frame it never opened finds what earlier frames left in those places: starts inside the
   // stack, since the stack only grows.)
   bool hasRoomForNumberFrameWithArgs(U32 count) const
   {
      // Each difference is below 0 where its limit leaves room: one test of both signs.
      return (S32(mNow.frameCount - MaxFrames) & S32(mNow.savedCount + count - MaxSavedStarts)) < 0;
   }
   void pushNumberFrameWithArgs(U32 count)
   {
      mNow.frameCount++;
      mNow.savedCount += count + 1;
   }
   // Closes a frame pushed by pushNumberFrameWithArgs with count arguments, from the mark taken
   // right after the push: the stack stands where it stood before the push.
   void popNumberFrameWithArgs(const Mark& afterPush, U32 count)
   {
      mNow.start = afterPush.start;
      mNow.savedCount = afterPush.savedCount - count - 1;
      mNow.frameCount = afterPush.frameCount - 1;
   }

   Mark getMark() const { return mNow; }
   void restoreMark(const Mark& mark) { mNow = mark; }

   U32 getSavedStartCount() const { return mNow.savedCount; }
   U32 getFrameCount() const { return mNow.frameCount; }

private:
   // Opens a frame: it counts against MaxFrames and saves the current start, which closing it
   // returns to. Fails, with a console error and nothing changed, when either limit is reached.
   bool openFrame()
   {
      if (mNow.frameCount == MaxFrames)
      {
         return reportTooManyFrames();
      }
      const U32 mark = mNow.savedCount;
      if (!saveStart(mNow.start))
      {
         return false;
      }
      mFrameMarks[++mNow.frameCount] = mark;
      return true;
   }

   struct Block
   {
      char* data = nullptr;
      U32 size = 0;
      // Earlier blocks, kept for the pointers that still lead into them.
      char* retired[32] = {};
      U32 retiredCount = 0;

      void ensure(U32 end, U32 minimumSize);
   };

   // The calls of every script call take these inline; growing and errors are out of line.
   char* reserve(U32 offset, U32 size)
   {
      if (U64(offset) + size <= sMain.size)
      {
         return sMain.data + offset;
      }
      return grow(offset, size);
   }
   char* grow(U32 offset, U32 size);
   // A text that is not empty.
   void copyText(const char* text);
   // A saved start: the offset in its low 32 bits, and above them the ArgKind of an argument
   // pushed as a number, so that saving one is a single store.
   static constexpr U64 ArgIntegerMark = U64(ArgKind::Integer) << 32;
   static constexpr U64 ArgFloatMark = U64(ArgKind::Float) << 32;
   static constexpr U64 ArgNumberMarks = ArgIntegerMark | ArgFloatMark;
   // An argument kept as value, with room for its text, of up to size characters, behind it.
   bool pushNumberArg(U64 mark, F64 value, U32 size)
   {
      if (!saveStart(mNow.start, mark))
      {
         return false;
      }
      mArgNumbers[mNow.savedCount - 1] = value;
      char* at = reserve(mNow.start, size + 1);
      at[0] = '\0';
      at[size] = '\0';
      mNow.start += size;
      mNow.length = 0;
      return true;
   }
   bool saveStart(U32 offset, U64 mark = 0)
   {
      if (mNow.savedCount == MaxSavedStarts)
      {
         return reportTooManyTexts();
      }
      mSavedStarts[mNow.savedCount++] = offset | mark;
      return true;
   }
   U32 offsetOf(U32 i) const { return U32(mSavedStarts[i]); }
   bool isArgNumber(U32 i) const { return (mSavedStarts[i] & ArgNumberMarks) != 0; }
   // Writes the text of the argument pushed as a number at saved start i.
   void writeArgNumber(U32 i);
   static bool reportTooManyTexts();
   static bool reportTooManyFrames();
   static bool reportNoFrame();
   bool restoreStart(U32* offset);

   // The current text and the counts, kept together: every push and pop reads them, and a mark
   // copies them whole.
   Mark mNow = {};
   U32 mArgOffset = 0;
   // The first block, all zeros (the empty text) before anything is written. The block that
   // leads to it is kept apart from the stack, so that the stack itself is all zeros before its
   // first use and takes no room in the executable; there is only the one stack.
   static char sFirstBlock[InitialSize];
   static Block sMain;
   Block mLarge;
   U64 mSavedStarts[MaxSavedStarts] = {};
   // Per saved start of an argument pushed as a number: the number.
   F64 mArgNumbers[MaxSavedStarts] = {};
   // The first saved start of each frame, the outermost at 1: the innermost one is at the frame
   // count, read without a subtraction.
   U32 mFrameMarks[MaxFrames + 1] = {};
   const char* mArgv[MaxArgs + 1] = {};
};

extern constinit TextStack gTextStack;
