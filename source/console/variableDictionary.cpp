#include "console/variableDictionary.h"

#include "core/fileStream.h"
#include "core/resManager.h"

#include "console/arrayElementIndex.h"
#include "console/console.h"
#include "console/consoleStandIns.h"
#include "console/consoleTypes.h"
#include "console/escapeString.h"
#include "console/localSlots.h"
#include "console/scriptEvalState.h"
#include "console/scriptNumbers.h"
#include "console/tabCompletion.h"
#include "core/wildcardMatcher.h"
#include "platform/platformAssert.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

#include <bit>

namespace
{
   constexpr dsize_t MaxParsedTextLength = 256;

   // Freed entries, linked through their first word; main thread only, as all script state.
   void* gSpareEntries = nullptr;

   // Entries are taken from the heap this many at a time: scripts that fill arrays make
   // hundreds of thousands of them.
   constexpr U32 EntriesPerBlock = 256;
}

static_assert(sizeof(VariableEntry) <= 48, "array elements are entries: keep them small");

void* VariableEntry::operator new(dsize_t size)
{
   AssertFatal(size == sizeof(VariableEntry), "VariableEntry::operator new - unexpected size");
   if (!gSpareEntries)
   {
      char* block = static_cast<char*>(memAlloc(size * EntriesPerBlock));
      for (U32 i = EntriesPerBlock; i > 0; i--)
      {
         void* entry = block + (i - 1) * size;
         *static_cast<void**>(entry) = gSpareEntries;
         gSpareEntries = entry;
      }
   }
   void* entry = gSpareEntries;
   gSpareEntries = *static_cast<void**>(entry);
   return entry;
}

void VariableEntry::operator delete(void* memory)
{
   if (memory)
   {
      *static_cast<void**>(memory) = gSpareEntries;
      gSpareEntries = memory;
   }
}

VariableEntry::VariableEntry(StringTableEntry name)
    : mName(name), mNextEntry(nullptr), mType(TypeInternalString), mBufferLength(0), mIntValue(0),
      mFloatValue(0.0f), mNativeStorage(nullptr)
{
}

VariableEntry::~VariableEntry()
{
   freeText();
}

void VariableEntry::freeText()
{
   if (textOnHeap())
   {
      memFree(mHeapText.data);
      mBufferLength = 0;
   }
   mInlineText[0] = '\0';
}

S32 VariableEntry::getBoundIntValue() const
{
   return ScriptNumbers::textToS32(getStringValue());
}

F32 VariableEntry::getBoundFloatValue() const
{
   return ScriptNumbers::f64ToF32(ScriptNumbers::textToF64(getStringValue()));
}

const char* VariableEntry::getStringValue() const
{
   F32 floatValue = mFloatValue;
   S32 intValue = mIntValue;
   switch (mType)
   {
      case TypeInternalString:
         return textOnHeap() ? mHeapText.data : mInlineText;
      case TypeInternalFloat:
         return Con::getData(TypeF32, &floatValue, 0);
      case TypeInternalInt:
         return Con::getData(TypeS32, &intValue, 0);
      default:
         return Con::getData(mType, mNativeStorage, 0);
   }
}

void VariableEntry::setIntValueOfOtherType(S32 value)
{
   if (isBound())
   {
      const char* text = Con::getData(TypeS32, &value, 0);
      Con::setData(mType, mNativeStorage, 0, 1, &text);
      return;
   }
   mIntValue = value;
   freeText();
   mType = TypeInternalInt;
}

void VariableEntry::setFloatValueOfOtherType(F32 value)
{
   if (isBound())
   {
      const char* text = Con::getData(TypeF32, &value, 0);
      Con::setData(mType, mNativeStorage, 0, 1, &text);
      return;
   }
   mFloatValue = value;
   freeText();
   mType = TypeInternalFloat;
}

void VariableEntry::setStringValue(const char* value)
{
   if (isBound())
   {
      Con::setData(mType, mNativeStorage, 0, 1, &value);
      return;
   }

   const U32 length = static_cast<U32>(strLength(value));
   readNumbers(value, length);
   mType = TypeInternalString;

   if (!textOnHeap() && length < InlineTextSize)
   {
      memMove(mInlineText, value, length + 1);
      return;
   }
   const U32 bufferLength = (length + 16) & ~15u;
   if (!textOnHeap())
   {
      char* buffer = static_cast<char*>(memAlloc(bufferLength));
      memMove(buffer, value, length + 1);
      mHeapText.data = buffer;
      mBufferLength = bufferLength;
   }
   else
   {
      if (bufferLength > mBufferLength)
      {
         mHeapText.data = static_cast<char*>(memRealloc(mHeapText.data, bufferLength));
         mBufferLength = bufferLength;
      }
      memMove(mHeapText.data, value, length + 1);
   }
   mHeapText.length = length;
}

const char* VariableEntry::getText(char (&number)[ScriptNumbers::NumberTextSize], U32* length) const
{
   switch (mType)
   {
      case TypeInternalInt:
         *length = ScriptNumbers::formatS32(number, mIntValue);
         return number;
      case TypeInternalFloat:
         *length = ScriptNumbers::formatF64(number, F64(mFloatValue));
         return number;
      default:
      {
         const char* text = getStringValue();
         *length = U32(strLength(text));
         return text;
      }
   }
}

void VariableEntry::appendStringValue(const char* text, U32 length)
{
   if (holdsNumber())
   {
      char number[ScriptNumbers::NumberTextSize];
      U32 numberLength;
      setStringValue(getText(number, &numberLength));
   }

   const bool onHeap = textOnHeap();
   const U32 oldLength = onHeap ? mHeapText.length : static_cast<U32>(strLength(mInlineText));
   const U64 joinedLength = U64(oldLength) + length;
   AssertFatal(joinedLength + 16 <= U32_MAX, "VariableEntry::appendStringValue - a text reaches past 4 GB.");
   const U32 newLength = U32(joinedLength);
   if (!onHeap && newLength < InlineTextSize)
   {
      memMove(mInlineText + oldLength, text, length);
      mInlineText[newLength] = '\0';
   }
   else
   {
      const U32 bufferLength = (newLength + 16) & ~15u;
      if (!onHeap)
      {
         char* buffer = static_cast<char*>(memAlloc(bufferLength));
         memCopy(buffer, mInlineText, oldLength);
         mHeapText.data = buffer;
         mBufferLength = bufferLength;
      }
      else if (bufferLength > mBufferLength)
      {
         const U64 doubled = U64(mBufferLength) * 2;
         mBufferLength = doubled > bufferLength && doubled <= U32_MAX ? U32(doubled) : bufferLength;
         mHeapText.data = static_cast<char*>(memRealloc(mHeapText.data, mBufferLength));
      }
      memCopy(mHeapText.data + oldLength, text, length);
      mHeapText.data[newLength] = '\0';
      mHeapText.length = newLength;
   }
   readNumbers(ownText(), newLength);
}

void VariableEntry::readNumbers(const char* text, U32 length)
{
   if (length < MaxParsedTextLength)
   {
      F64 floatValue;
      ScriptNumbers::textToNumbers(text, &floatValue, &mIntValue);
      mFloatValue = ScriptNumbers::f64ToF32(floatValue);
   }
   else
   {
      mFloatValue = 0.0f;
      mIntValue = 0;
   }
}

void VariableEntry::bind(S32 consoleType, void* nativeStorage)
{
   AssertFatal(consoleType >= 0, "VariableEntry::bind - a native variable needs a console type");
   freeText();
   mType = consoleType;
   mNativeStorage = nativeStorage;
}

VariableDictionary::VariableDictionary(ScriptEvalState* state, StringTableEntry scopeName,
                                       Namespace* scopeNamespace)
    : mTable(static_cast<HashTable*>(memAlloc(sizeof(HashTable)))), mEvalState(state), mScopeName(scopeName),
      mScopeNamespace(scopeNamespace), mCode(nullptr), mIp(0)
{
   mTable->owner = this;
   mTable->size = InitialBucketCount;
   mTable->count = 0;
   mTable->data = static_cast<VariableEntry**>(memAlloc(sizeof(VariableEntry*) * InitialBucketCount));
   memSet(mTable->data, 0, sizeof(VariableEntry*) * InitialBucketCount);
   memSet(mTable->recent, 0, sizeof(mTable->recent));
   mTable->usedBuckets = 0;
   mTable->removals = 0;
   mTable->lentLocals = nullptr;
}

VariableDictionary::VariableDictionary(ScriptEvalState* state, VariableDictionary* sharedWith)
    : mTable(sharedWith->mTable), mEvalState(state), mScopeName(nullptr), mScopeNamespace(nullptr),
      mCode(nullptr), mIp(0)
{
}

VariableDictionary::~VariableDictionary()
{
   delete mElements;
   if (ownsTable())
   {
      freeEntries();
      memFree(mTable->data);
      memFree(mTable);
   }
}

VariableEntry* VariableDictionary::add(StringTableEntry name)
{
   seeLentLocals();
   VariableEntry*& recent = mTable->recent[recentSlotOf(name)];
   if (recent && recent->mName == name)
   {
      return recent;
   }
   // The bucket found for the search takes the new entry too, unless the table grows.
   const U32 bucket = bucketOf(name, mTable->size);
   for (VariableEntry* walk = mTable->data[bucket]; walk; walk = walk->mNextEntry)
   {
      if (walk->mName == name)
      {
         recent = walk;
         return walk;
      }
   }
   return insertEntry(new VariableEntry(name), bucket);
}

VariableEntry* VariableDictionary::addNew(StringTableEntry name)
{
   seeLentLocals();
   return insertEntry(new VariableEntry(name), bucketOf(name, mTable->size));
}

void VariableDictionary::adopt(VariableEntry* entry)
{
   insertEntry(entry, bucketOf(entry->mName, mTable->size));
}

void VariableDictionary::takeLentLocals()
{
   LocalSlots* locals = mTable->lentLocals;
   mTable->lentLocals = nullptr;
   locals->handToFrame();
}

VariableEntry* VariableDictionary::insertEntry(VariableEntry* entry, U32 bucket)
{
   const StringTableEntry name = entry->mName;
   mTable->count++;
   if (mTable->count > mTable->size * 2)
   {
      rehash();
      bucket = bucketOf(name, mTable->size);
   }

   entry->mNextEntry = mTable->data[bucket];
   mTable->data[bucket] = entry;
   markUsed(bucket);
   mTable->recent[recentSlotOf(name)] = entry;
   return entry;
}

void VariableDictionary::forgetStaleElements()
{
   if (mElements && mElementRemovals != mTable->removals)
   {
      mElements->clear();
      mElementRemovals = mTable->removals;
   }
}

void VariableDictionary::startElementIndex()
{
   if (!mElements)
   {
      mElements = new ArrayElementIndex;
      mElementRemovals = mTable->removals;
   }
   forgetStaleElements();
}

void VariableDictionary::rehash()
{
   const S32 oldSize = mTable->size;
   VariableEntry** oldData = mTable->data;
   const S32 newSize = oldSize * 4 - 1;

   mTable->data = static_cast<VariableEntry**>(memAllocZeroed(sizeof(VariableEntry*) * newSize));
   mTable->size = newSize;
   mTable->usedBuckets = 0;

   for (S32 i = 0; i < oldSize; i++)
   {
      VariableEntry* walk = oldData[i];
      while (walk)
      {
         VariableEntry* next = walk->mNextEntry;
         const U32 bucket = bucketOf(walk->mName, newSize);
         walk->mNextEntry = mTable->data[bucket];
         mTable->data[bucket] = walk;
         markUsed(bucket);
         walk = next;
      }
   }
   memFree(oldData);
}

void VariableDictionary::remove(VariableEntry* entry)
{
   VariableEntry** link = &mTable->data[bucketOf(entry->mName, mTable->size)];
   while (*link != entry)
   {
      AssertFatal(*link, "VariableDictionary::remove - the entry is not in this dictionary");
      link = &(*link)->mNextEntry;
   }
   *link = entry->mNextEntry;
   mTable->count--;
   mTable->removals++;
   forgetRecent(entry);
   // The interpreter must not keep writing to a variable a script deleted.
   if (mEvalState && mEvalState->currentVariable == entry)
   {
      mEvalState->currentVariable = nullptr;
   }
   delete entry;
}

void VariableDictionary::setVariable(StringTableEntry name, const char* value)
{
   add(name)->setStringValue(value ? value : "");
}

void VariableDictionary::forgetRecent(const VariableEntry* entry)
{
   VariableEntry*& recent = mTable->recent[recentSlotOf(entry->mName)];
   if (recent == entry)
   {
      recent = nullptr;
   }
}

void VariableDictionary::freeChain(S32 bucket, bool forgettingEach)
{
   VariableEntry* walk = mTable->data[bucket];
   mTable->data[bucket] = nullptr;
   while (walk)
   {
      VariableEntry* next = walk->mNextEntry;
      if (forgettingEach)
      {
         forgetRecent(walk);
      }
      delete walk;
      walk = next;
   }
}

void VariableDictionary::freeEntries()
{
   mTable->removals++;
   if (mTable->size <= SmallTableSize)
   {
      for (U64 used = mTable->usedBuckets; used != 0; used &= used - 1)
      {
         freeChain(std::countr_zero(used), true);
      }
   }
   else
   {
      // Every entry goes: the recent ones are forgotten all at once.
      memSet(mTable->recent, 0, sizeof(mTable->recent));
      for (S32 i = 0; i < mTable->size; i++)
      {
         freeChain(i, false);
      }
   }
   mTable->usedBuckets = 0;
}

void VariableDictionary::reset()
{
   AssertFatal(!mTable->lentLocals, "VariableDictionary::reset - a run still keeps its locals for this frame");
   // The bucket array keeps its size; only the first buckets are used again.
   freeEntries();
   mTable->size = InitialBucketCount;
   mTable->count = 0;
}

void VariableDictionary::collectEntries(const char* pattern, Vector<VariableEntry*>& out)
{
   seeLentLocals();
   for (S32 i = 0; i < mTable->size; i++)
   {
      for (VariableEntry* walk = mTable->data[i]; walk; walk = walk->mNextEntry)
      {
         if (WildcardMatcher::isMatch(pattern, walk->mName, false))
         {
            out.push_back(walk);
         }
      }
   }
}

const char* VariableDictionary::tabComplete(const char* currentWord, S32 prefixLength, bool forward)
{
   seeLentLocals();
   const char* bestMatch = nullptr;
   for (S32 i = 0; i < mTable->size; i++)
   {
      for (VariableEntry* walk = mTable->data[i]; walk; walk = walk->mNextEntry)
      {
         if (canTabComplete(currentWord, bestMatch, walk->mName, prefixLength, forward))
         {
            bestMatch = walk->mName;
         }
      }
   }
   return bestMatch;
}

namespace
{
   constexpr dsize_t ExportLineSize = 1024;

   S32 compareEntryNames(const void* a, const void* b)
   {
      return strCompareNoCase((*static_cast<VariableEntry* const*>(a))->getName(),
                              (*static_cast<VariableEntry* const*>(b))->getName());
   }

   // Formats one export line; a line longer than the usual buffer is formatted whole into
   // heap memory rather than cut, which would write a broken assignment.
   class ExportLine
   {
   public:
      explicit ExportLine(const VariableEntry* entry, const char* lineEnd) : mHeapText(nullptr)
      {
         format(mText, sizeof(mText), entry, lineEnd);
      }
      ~ExportLine() { memFree(mHeapText); }
      ExportLine(const ExportLine&) = delete;
      ExportLine& operator=(const ExportLine&) = delete;

      const char* getText() const { return mHeapText ? mHeapText : mText; }

   private:
      void format(char* buffer, dsize_t size, const VariableEntry* entry, const char* lineEnd)
      {
         S32 length;
         switch (entry->getType())
         {
            case VariableEntry::TypeInternalInt:
               length =
                  strFormat(buffer, size, "%s = %d;%s", entry->getName(), entry->getIntValue(), lineEnd);
               break;
            case VariableEntry::TypeInternalFloat:
               length = strFormat(buffer, size, "%s = %g;%s", entry->getName(),
                                  static_cast<F64>(entry->getFloatValue()), lineEnd);
               break;
            default:
            {
               const char* value = entry->getStringValue();
               char* escaped = static_cast<char*>(memAlloc(strLength(value) * 4 + 1));
               Con::expandEscapeString(escaped, value);
               length = strFormat(buffer, size, "%s = \"%s\";%s", entry->getName(), escaped, lineEnd);
               if (static_cast<dsize_t>(length) >= size)
               {
                  mHeapText = static_cast<char*>(memAlloc(static_cast<dsize_t>(length) + 1));
                  strFormat(mHeapText, static_cast<dsize_t>(length) + 1, "%s = \"%s\";%s", entry->getName(),
                            escaped, lineEnd);
               }
               memFree(escaped);
               return;
            }
         }
         AssertFatal(static_cast<dsize_t>(length) < size, "ExportLine - a number line does not fit");
      }

      char mText[ExportLineSize];
      char* mHeapText;
   };
}

void VariableDictionary::exportVariables(const char* pattern, const char* path, bool append)
{
   Vector<VariableEntry*> matches;
   collectEntries(pattern, matches);
   if (matches.empty())
   {
      return;
   }
   sortArray(matches.address(), matches.size(), sizeof(VariableEntry*), compareEntryNames);

   FileStream stream;
   if (path)
   {
      const bool opened = append ? gResourceManager->openFileForWrite(path, stream, File::ReadWrite) &&
                                      stream.setPosition(stream.getStreamSize())
                                 : gResourceManager->openFileForWrite(path, stream, File::Write);
      if (!opened)
      {
         Con::error("Unable to open file '%s for writing.", path);
         return;
      }
   }

   for (VariableEntry* entry : matches)
   {
      ExportLine line(entry, path ? "\r\n" : "");
      if (path)
      {
         stream.write(static_cast<U32>(strLength(line.getText())), line.getText());
      }
      else
      {
         Con::print("%s", line.getText());
      }
   }
   stream.close();
}

void VariableDictionary::deleteVariables(const char* pattern)
{
   Vector<VariableEntry*> matches;
   collectEntries(pattern, matches);
   for (VariableEntry* entry : matches)
   {
      remove(entry);
   }
}
