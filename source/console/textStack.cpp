/*
 * Implements the parts of the string stack that are not inline: growing its blocks, setting and
 * joining texts, and writing number arguments out as text. Texts are addressed by offset from
 * sMain.data, so a text is written through the pointer reserve returns, after any growth. Building
 * saves the current start, moves it on, and later returns to the saved one. The Con functions at
 * the end give native code its result and argument areas on the one global stack.
 */
#include "console/textStack.h"

#include "console/console.h"
#include "console/scriptNumbers.h"
#include "platform/platformAssert.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

LargeStatic constinit TextStack gTextStack;

LargeStatic char TextStack::sFirstBlock[TextStack::InitialSize];
TextStack::Block TextStack::sMain = {sFirstBlock, InitialSize};

void TextStack::Block::ensure(U32 end, U32 minimumSize)
{
   if (end <= size)
   {
      return;
   }
   // The sum is taken in 64 bits so that it cannot wrap. A 10240-byte block asked for 10300 bytes
   // doubles to 20480, since 12348 is less; asked for 30000 it becomes 32048.
   U64 newSize = U64(end) + GrowthMargin;
   if (newSize < U64(size) * 2)
   {
      newSize = U64(size) * 2;
   }
   if (newSize < minimumSize)
   {
      newSize = minimumSize;
   }
   AssertFatal(newSize <= U32_MAX, "TextStack - the string stack cannot grow past 4 GB.");

   char* grown = static_cast<char*>(memAlloc(dsize_t(newSize)));
   if (data)
   {
      // Blocks start at 4096 bytes or more and at least double, so 32-bit sizes run out after 19
      // growths, before the 32 slots do.
      AssertFatal(retiredCount < sizeof(retired) / sizeof(retired[0]), "TextStack - too many growths.");
      memCopy(grown, data, size);
      retired[retiredCount++] = data;
   }
   else
   {
      // The stack starts out holding the empty text.
      grown[0] = '\0';
   }
   data = grown;
   size = U32(newSize);
}

void TextStack::init()
{
   // The main block already has this size, so nothing is allocated for it; one that grew earlier
   // stays as large as it is.
   sMain.ensure(InitialSize, InitialSize);
   mLarge.ensure(LargeResultMinimum, LargeResultMinimum);
   mNow = {};
   mArgOffset = 0;
   sMain.data[0] = '\0';
}

char* TextStack::grow(U32 offset, U32 size)
{
   const U64 end = U64(offset) + size;
   AssertFatal(end <= U32_MAX, "TextStack - a text reaches past 4 GB.");
   sMain.ensure(U32(end), InitialSize);
   return sMain.data + offset;
}

void TextStack::copyText(const char* text)
{
   const U32 length = U32(strLength(text));
   // The text may lie in this buffer: growing keeps the old block, and memMove allows overlap.
   char* at = reserve(mNow.start, length + 2);
   memMove(at, text, length + 1);
   mNow.length = length;
}

void TextStack::setInt(S32 value)
{
   mNow.length = ScriptNumbers::formatS32(reserve(mNow.start, NumberSize), value);
}

void TextStack::setFloat(F64 value)
{
   mNow.length = ScriptNumbers::formatF64(reserve(mNow.start, NumberSize), value);
}

void TextStack::setTextAndInt(const char* text, U32 length, S32 value)
{
   char* at = reserve(mNow.start, length + NumberSize);
   memCopy(at, text, length);
   mNow.length = length + ScriptNumbers::formatS32(at + length, value);
}

char* TextStack::getResultBuffer(U32 size)
{
   // A call's arguments start ResultAreaSize behind the start its frame returns to, so a result of
   // up to 512 bytes written there leaves them readable. A larger one would run over them and goes
   // to mLarge, where each request reuses the same block.
   if (size <= ResultAreaSize)
   {
      return reserve(mNow.start, size);
   }
   mLarge.ensure(size, LargeResultMinimum);
   return mLarge.data;
}

char* TextStack::getArgBuffer(U32 size)
{
   char* at = reserve(mNow.start + mArgOffset, size);
   // Only the offset moves, not the start: two 32-byte requests get offsets 0 and 32, and setting
   // a text in between would overwrite the first.
   mArgOffset += size;
   return at;
}

bool TextStack::reportTooManyTexts()
{
   Con::error("String stack overflow: more than %u texts are being built at once.", MaxSavedStarts);
   return false;
}

bool TextStack::reportTooManyFrames()
{
   Con::error("String stack overflow: more than %u calls are nested.", MaxFrames);
   return false;
}

bool TextStack::reportNoFrame()
{
   Con::error("String stack underflow: no call frame is open.");
   return false;
}

bool TextStack::restoreStart(U32* offset)
{
   if (mNow.savedCount == 0)
   {
      Con::error("String stack underflow: no text is being built.");
      return false;
   }
   *offset = offsetOf(--mNow.savedCount);
   // Only code no compiler writes ends a text at an argument; it finds the argument's text.
   if (isArgNumber(mNow.savedCount))
   {
      writeArgNumber(mNow.savedCount);
   }
   return true;
}

bool TextStack::append()
{
   if (!saveStart(mNow.start))
   {
      return false;
   }
   // The next part begins on this one's terminator: behind "foo" at 100 it starts at 103, so
   // writing "bar" leaves "foobar" at 100.
   mNow.start += mNow.length;
   mNow.length = 0;
   return true;
}

bool TextStack::appendChar(char c)
{
   if (!saveStart(mNow.start))
   {
      return false;
   }
   char* at = reserve(mNow.start + mNow.length, 2);
   at[0] = c;
   // The new start is this terminator. If c is itself '\0', the text before stays closed and the
   // next stands apart, as call arguments need.
   at[1] = '\0';
   mNow.start += mNow.length + 1;
   mNow.length = 0;
   return true;
}

bool TextStack::endAppend()
{
   U32 offset;
   if (!restoreStart(&offset))
   {
      return false;
   }
   mNow.start = offset;
   // Saved starts hold no lengths, so the joined text is measured again.
   mNow.length = U32(strLength(sMain.data + mNow.start));
   return true;
}

bool TextStack::endAppendCut()
{
   if (mNow.savedCount != 0)
   {
      // Terminating at the join drops the last part. With nothing saved the current text must
      // stay, and endAppend reports the error.
      reserve(mNow.start, 1)[0] = '\0';
   }
   return endAppend();
}

bool TextStack::compare()
{
   U32 offset;
   if (!restoreStart(&offset))
   {
      return false;
   }
   // The earlier text must have been closed with appendChar('\0'); after a plain append it would
   // read on into the second. The comparison comes before the start moves, because getText depends
   // on it.
   const bool equal = strCompareNoCase(sMain.data + offset, getText()) == 0;
   mNow.start = offset;
   mNow.length = 0;
   sMain.data[mNow.start] = '\0';
   return equal;
}

void TextStack::writeArgNumber(U32 i)
{
   char* const at = sMain.data + offsetOf(i);
   if ((mSavedStarts[i] & ArgNumberMarks) == ArgFloatMark)
   {
      ScriptNumbers::formatF64(at, mArgNumbers[i]);
   }
   else
   {
      // An F64 holds every 32-bit integer exactly, so the cast loses nothing. The room was
      // reserved when the argument was pushed.
      ScriptNumbers::formatS32(at, S32(mArgNumbers[i]));
   }
}

namespace Con
{
   char* allocReturnBuffer(U32 size)
   {
      return gTextStack.getResultBuffer(size);
   }

   char* copyToReturnBuffer(const char* text)
   {
      const U32 length = U32(strLength(text));
      char* buffer = gTextStack.getResultBuffer(length + 1);
      // The text may overlap the result area, hence memMove; if mLarge grew, its old block is
      // still readable.
      memMove(buffer, text, length + 1);
      return buffer;
   }

   char* getArgBuffer(U32 size)
   {
      return gTextStack.getArgBuffer(size);
   }

   char* getIntArg(S32 value)
   {
      char* buffer = gTextStack.getArgBuffer(TextStack::NumberSize);
      ScriptNumbers::formatS32(buffer, value);
      return buffer;
   }

   char* getFloatArg(F64 value)
   {
      char* buffer = gTextStack.getArgBuffer(TextStack::NumberSize);
      ScriptNumbers::formatF64(buffer, value);
      return buffer;
   }
}
