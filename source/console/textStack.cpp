#include "console/textStack.h"

#include "console/console.h"
#include "console/scriptNumbers.h"
#include "platform/platformAssert.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

TextStack gTextStack;

void TextStack::Block::ensure(U32 end, U32 minimumSize)
{
   if (end <= size)
   {
      return;
   }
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
   mMain.ensure(InitialSize, InitialSize);
   mLarge.ensure(LargeResultMinimum, LargeResultMinimum);
   mStart = 0;
   mLength = 0;
   mArgOffset = 0;
   mSavedCount = 0;
   mFrameCount = 0;
   mTop = {};
   mNumberFrameCount = 0;
   mMain.data[0] = '\0';
}

char* TextStack::grow(U32 offset, U32 size)
{
   const U64 end = U64(offset) + size;
   AssertFatal(end <= U32_MAX, "TextStack - a text reaches past 4 GB.");
   mMain.ensure(U32(end), InitialSize);
   return mMain.data + offset;
}

void TextStack::copyText(const char* text)
{
   if (!text || text[0] == '\0')
   {
      reserve(mStart, 2)[0] = '\0';
      mLength = 0;
      return;
   }
   const U32 length = U32(strLength(text));
   // The text may lie in this buffer: growing keeps the old block, and memMove allows overlap.
   char* at = reserve(mStart, length + 2);
   memMove(at, text, length + 1);
   mLength = length;
}

void TextStack::setInt(S32 value)
{
   mLength = ScriptNumbers::formatS32(reserve(mStart, NumberSize), value);
}

void TextStack::setFloat(F64 value)
{
   mLength = ScriptNumbers::formatF64(reserve(mStart, NumberSize), value);
}

void TextStack::setTextAndInt(const char* text, U32 length, S32 value)
{
   char* at = reserve(mStart, length + NumberSize);
   memCopy(at, text, length);
   mLength = length + ScriptNumbers::formatS32(at + length, value);
}

char* TextStack::getResultBuffer(U32 size)
{
   if (size <= ResultAreaSize)
   {
      return reserve(mStart, size);
   }
   mLarge.ensure(size, LargeResultMinimum);
   return mLarge.data;
}

char* TextStack::getArgBuffer(U32 size)
{
   char* at = reserve(mStart + mArgOffset, size);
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
   if (mSavedCount == 0)
   {
      Con::error("String stack underflow: no text is being built.");
      return false;
   }
   *offset = mSavedStarts[--mSavedCount];
   // Only code no compiler writes ends a text at an argument; it finds the argument's text.
   if (mIsArgNumber[mSavedCount])
   {
      ScriptNumbers::formatS32(mMain.data + *offset, mArgNumbers[mSavedCount]);
   }
   return true;
}

bool TextStack::append()
{
   if (!saveStart(mStart))
   {
      return false;
   }
   mStart += mLength;
   mLength = 0;
   return true;
}

bool TextStack::appendChar(char c)
{
   if (!saveStart(mStart))
   {
      return false;
   }
   char* at = reserve(mStart + mLength, 2);
   at[0] = c;
   at[1] = '\0';
   mStart += mLength + 1;
   mLength = 0;
   return true;
}

bool TextStack::endAppend()
{
   U32 offset;
   if (!restoreStart(&offset))
   {
      return false;
   }
   mStart = offset;
   mLength = U32(strLength(mMain.data + mStart));
   return true;
}

bool TextStack::endAppendCut()
{
   if (mSavedCount != 0)
   {
      reserve(mStart, 1)[0] = '\0';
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
   const bool equal = strCompareNoCase(mMain.data + offset, getText()) == 0;
   mStart = offset;
   mLength = 0;
   mMain.data[mStart] = '\0';
   return equal;
}

void TextStack::restoreMark(const Mark& mark)
{
   mStart = mark.start;
   mLength = mark.length;
   mSavedCount = mark.savedCount;
   mFrameCount = mark.frameCount;
   while (mTop.owner && mTop.frame >= mFrameCount)
   {
      mTop = mNumberFrames[--mNumberFrameCount];
   }
}

bool TextStack::numberFrameToTexts()
{
   const U32 count = getNumberArgCount();
   // Pushing texts leaves the numbers where they are.
   const F64* const args = getNumberArgs();
   popNumberFrame();
   // The frame and its arguments take the places the number frame held, so nothing fails here.
   bool pushed = pushFrame();
   for (U32 i = 0; pushed && i < count; i++)
   {
      pushed = pushNumberAsArg(args[i]);
   }
   return pushed;
}

void TextStack::writeArgNumber(U32 i)
{
   ScriptNumbers::formatS32(mMain.data + mSavedStarts[i], mArgNumbers[i]);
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
