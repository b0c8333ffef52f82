/*
 * Stores script variables by name and holds each value as text, integer, float or a link to native
 * memory. A dictionary hashes the interned name to a bucket chain, tries a small table of recent
 * entries first, and can pass array element names to a separate store. The entry it returns
 * converts between the forms and moves text too long for its inline room to a heap buffer. Several
 * dictionaries can share one table, which its owner frees. Adding, removing and listing call
 * seeLentLocals before they touch the chains.
 */
#include "console/variableDictionary.h"

#include "core/fileStream.h"
#include "core/resManager.h"

#include "console/arrayElementStore.h"
#include "console/console.h"
#include "core/stringTable.h"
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

static_assert(sizeof(VariableEntry) <= 24, "array elements are entries: keep them small");

// Takes one entry from the spare list, which is refilled with a block of 256 when empty. The
// blocks are not given back to the heap: deleted entries return to the list for later use.
void* VariableDictionary::NamedEntry::operator new(dsize_t size)
{
   AssertFatal(size == sizeof(NamedEntry), "NamedEntry::operator new - unexpected size");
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

void VariableDictionary::NamedEntry::operator delete(void* memory)
{
   if (memory)
   {
      *static_cast<void**>(memory) = gSpareEntries;
      gSpareEntries = memory;
   }
}

VariableEntry::~VariableEntry()
{
   freeText();
}

// Leaves the entry with empty inline text. mBufferLength goes to 0 so that the freed block is not
// taken for live text and freed again; mType is left to the caller.
void VariableEntry::freeText()
{
   if (textOnHeap())
   {
      memFree(mHeapText);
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

// An unbound text comes straight from the entry's own buffer, so the pointer is good only until
// the entry changes. Numbers and bound values are formatted by Con::getData.
const char* VariableEntry::getStringValue() const
{
   F32 floatValue = mFloatValue;
   S32 intValue = mIntValue;
   switch (mType)
   {
      case TypeInternalString:
         return textOnHeap() ? mHeapText->text() : mInlineText;
      case TypeInternalFloat:
         return Con::getData(TypeF32, &floatValue, 0);
      case TypeInternalInt:
         return Con::getData(TypeS32, &intValue, 0);
      default:
         return Con::getData(mType, mNativeStorage, 0);
   }
}

// A bound variable is set through its console type, as text, and keeps that type. Otherwise only
// mIntValue is written: mFloatValue may then be out of date, and mType tells which field counts.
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

   // The numbers are read before the text is stored, while value is still intact even if it points
   // into this entry's own buffer.
   const U32 length = static_cast<U32>(strLength(value));
   readNumbers(value, length);
   storeText(value, length);
}

// Copies the source's value as text without parsing it. Returns false for the entry itself, for
// bound variables and for floats that do not print as a plain integer; nothing has been changed by
// then, so the caller can still store the value another way.
bool VariableEntry::storeTextOf(const VariableEntry& source)
{
   if (&source == this || isBound() || source.isBound())
   {
      return false;
   }
   char number[ScriptNumbers::NumberTextSize];
   static_assert(sizeof(number) >= InlineTextSize);
   // A short text's room is copied whole.
   const auto storeNumberText = [&](U32 length) {
      if (!textOnHeap() && length < InlineTextSize)
      {
         memCopy(mInlineText, number, InlineTextSize);
         mType = TypeInternalString;
         return;
      }
      storeText(number, length);
   };
   switch (source.mType)
   {
      case TypeInternalInt:
         // "%d" text reads back as its integer and that integer's float.
         mIntValue = source.mIntValue;
         // The source's mFloatValue may be out of date while it holds an integer, so the float is
         // made from the integer.
         mFloatValue = ScriptNumbers::f64ToF32(F64(source.mIntValue));
         storeNumberText(ScriptNumbers::formatS32(number, source.mIntValue));
         return true;
      case TypeInternalFloat:
      {
         // Only a whole number's "%g" text reads back as the float itself.
         const F64 value = F64(source.mFloatValue);
         if (!ScriptNumbers::printsAsPlainInteger(value))
         {
            return false;
         }
         mIntValue = S32(value);
         mFloatValue = source.mFloatValue;
         storeNumberText(ScriptNumbers::formatS32(number, S32(value)));
         return true;
      }
      default:
      {
         // A text variable's number forms are those its text reads as.
         mIntValue = source.mIntValue;
         mFloatValue = source.mFloatValue;
         if (source.textOnHeap())
         {
            storeText(source.mHeapText->text(), source.mHeapText->length);
         }
         else if (!textOnHeap())
         {
            memCopy(mInlineText, source.mInlineText, InlineTextSize);
            mType = TypeInternalString;
         }
         else
         {
            storeText(source.mInlineText, U32(strLength(source.mInlineText)));
         }
         return true;
      }
   }
}

// Copies length characters and the terminator, so value[length] must be the terminator. An entry
// that already has a heap buffer keeps it even for short text; only freeText brings it back to
// inline text.
void VariableEntry::storeText(const char* value, U32 length)
{
   mType = TypeInternalString;

   if (!textOnHeap() && length < InlineTextSize)
   {
      memMove(mInlineText, value, length + 1);
      return;
   }
   // Rounds up to a multiple of 16 with room for the terminator: length 15 gives 16, length 16
   // gives 32.
   const U32 bufferLength = (length + 16) & ~15u;
   if (!textOnHeap())
   {
      HeapText* heapText = static_cast<HeapText*>(memAlloc(sizeof(HeapText) + bufferLength));
      memMove(heapText->text(), value, length + 1);
      mHeapText = heapText;
      mBufferLength = bufferLength;
   }
   else
   {
      // A value inside this entry's own buffer does not take this branch: it is shorter than the
      // buffer, whose size is a multiple of 16, so its rounded size fits. memRealloc therefore
      // cannot leave value dangling.
      if (bufferLength > mBufferLength)
      {
         mHeapText = static_cast<HeapText*>(memRealloc(mHeapText, sizeof(HeapText) + bufferLength));
         mBufferLength = bufferLength;
      }
      memMove(mHeapText->text(), value, length + 1);
   }
   mHeapText->length = length;
}

// Numbers are written to the caller's buffer, so the returned pointer must not outlive number. The
// entry itself is not changed.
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

// Joins text to the entry's own buffer, so it is meant for unbound entries. Only length characters
// are read; text needs no terminator.
void VariableEntry::appendStringValue(const char* text, U32 length)
{
   // A number becomes text first: 5 with "7" appended is "57", which readNumbers then turns into
   // the integer 57.
   if (holdsNumber())
   {
      char number[ScriptNumbers::NumberTextSize];
      U32 numberLength;
      setStringValue(getText(number, &numberLength));
   }

   const bool onHeap = textOnHeap();
   const U32 oldLength = onHeap ? mHeapText->length : static_cast<U32>(strLength(mInlineText));
   // Added in 64 bits, so the assertion sees a sum past U32_MAX instead of one that has wrapped.
   // The 16 leaves space for the rounding below.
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
         HeapText* heapText = static_cast<HeapText*>(memAlloc(sizeof(HeapText) + bufferLength));
         memCopy(heapText->text(), mInlineText, oldLength);
         mHeapText = heapText;
         mBufferLength = bufferLength;
      }
      else if (bufferLength > mBufferLength)
      {
         const U64 doubled = U64(mBufferLength) * 2;
         // Doubling saves reallocations when a script appends again and again. A 32-byte buffer
         // that must hold 40 characters needs 48 and grows to 64; for 100 characters it takes 112,
         // since 64 is too small. A doubled size beyond 32 bits falls back to the exact one.
         mBufferLength = doubled > bufferLength && doubled <= U32_MAX ? U32(doubled) : bufferLength;
         mHeapText = static_cast<HeapText*>(memRealloc(mHeapText, sizeof(HeapText) + mBufferLength));
      }
      memCopy(mHeapText->text() + oldLength, text, length);
      mHeapText->text()[newLength] = '\0';
      mHeapText->length = newLength;
   }
   readNumbers(ownText(), newLength);
}

void VariableEntry::readNumbers(const char* text, U32 length)
{
   // Longer texts are not parsed and count as 0 in both number forms, which also bounds the cost
   // of an append that parses the joined text again.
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

// From here on the value lives in nativeStorage, which the entry does not free; it must last as
// long as the binding. The value held before is lost, and nothing is written to the native
// variable.
void VariableEntry::bind(S32 consoleType, void* nativeStorage)
{
   AssertFatal(consoleType >= 0, "VariableEntry::bind - a native variable needs a console type");
   freeText();
   mType = consoleType;
   mNativeStorage = nativeStorage;
}

// Makes an empty table that this dictionary owns. Its memory comes from memAlloc without a
// constructor, so a field added to HashTable must be set here too.
VariableDictionary::VariableDictionary(ScriptEvalState* state, StringTableEntry scopeName,
                                       Namespace* scopeNamespace)
    : mTable(static_cast<HashTable*>(memAlloc(sizeof(HashTable)))), mEvalState(state), mScopeName(scopeName),
      mScopeNamespace(scopeNamespace)
{
   mTable->owner = this;
   mTable->size = InitialBucketCount;
   mTable->count = 0;
   mTable->data = static_cast<NamedEntry**>(memAlloc(sizeof(NamedEntry*) * InitialBucketCount));
   memSet(mTable->data, 0, sizeof(NamedEntry*) * InitialBucketCount);
   memSet(mTable->recent, 0, sizeof(mTable->recent));
   mTable->usedBuckets = 0;
   mTable->removals = 0;
   mTable->lentLocals = nullptr;
}

// Shares the table itself, not a copy: changes show in both dictionaries, and this one must not be
// used after the owner has freed the table.
VariableDictionary::VariableDictionary(ScriptEvalState* state, VariableDictionary* sharedWith)
    : mTable(sharedWith->mTable), mEvalState(state), mScopeName(nullptr), mScopeNamespace(nullptr)
{
}

VariableDictionary::~VariableDictionary()
{
   if (ownsTable())
   {
      delete mElements;
      freeEntries();
      memFree(mTable->data);
      memFree(mTable);
   }
}

// Call once, on the owner, before elementCount or lookupElement, which need mElements. Without the
// store, add keeps array elements as ordinary entries.
void VariableDictionary::keepArrayElements()
{
   AssertFatal(!mElements && ownsTable(), "VariableDictionary::keepArrayElements - made twice or not the owner");
   mElements = new ArrayElementStore;
}

U32 VariableDictionary::elementCount() const
{
   return mElements->getCount();
}

VariableEntry* VariableDictionary::lookupElement(StringTableEntry name) const
{
   U32 arrayNameLength;
   S32 index;
   return ArrayElementStore::splitName(name, &arrayNameLength, &index)
             ? mElements->findByName(name, arrayNameLength, index)
             : nullptr;
}

// Finds the variable or makes it. Names are interned, so comparing pointers is enough. The search
// goes from the recent slot to the bucket chain to the element store; an ordinary entry thus wins
// over an element of the same name.
VariableEntry* VariableDictionary::add(StringTableEntry name)
{
   seeLentLocals();
   NamedEntry*& recent = mTable->recent[recentSlotOf(name)];
   if (recent && recent->name == name)
   {
      return recent;
   }
   // The bucket found for the search takes the new entry too, unless the table grows.
   const U32 bucket = bucketOf(name, mTable->size);
   for (NamedEntry* walk = mTable->data[bucket]; walk; walk = walk->next)
   {
      if (walk->name == name)
      {
         recent = walk;
         return walk;
      }
   }
   U32 arrayNameLength;
   S32 index;
   if (mElements && ArrayElementStore::splitName(name, &arrayNameLength, &index))
   {
      return mElements->addByName(name, arrayNameLength, index);
   }
   return insertEntry(new NamedEntry(name), bucket);
}

// Takes ownership of an entry made elsewhere. The name is not searched for, so the caller must
// know that it is not in the table yet.
void VariableDictionary::adopt(NamedEntry* entry)
{
   insertEntry(entry, bucketOf(entry->name, mTable->size));
}

// The pointer is cleared first, so whatever handToFrame does to this dictionary no longer sees
// lent locals.
void VariableDictionary::takeLentLocals()
{
   LocalSlots* locals = mTable->lentLocals;
   mTable->lentLocals = nullptr;
   locals->handToFrame();
}

// The entry is counted but not yet linked when the table grows, so rehash does not see it and its
// bucket must be worked out again for the new size. With 10 buckets, the 21st entry triggers
// growth to 39.
VariableDictionary::NamedEntry* VariableDictionary::insertEntry(NamedEntry* entry, U32 bucket)
{
   const StringTableEntry name = entry->name;
   mTable->count++;
   if (mTable->count > mTable->size * 2)
   {
      rehash();
      bucket = bucketOf(name, mTable->size);
   }

   entry->next = mTable->data[bucket];
   mTable->data[bucket] = entry;
   markUsed(bucket);
   mTable->recent[recentSlotOf(name)] = entry;
   return entry;
}

// Entries are relinked, not moved, so pointers to them and the recent slots stay valid. The order
// inside a chain may change.
void VariableDictionary::rehash()
{
   const S32 oldSize = mTable->size;
   NamedEntry** oldData = mTable->data;
   const S32 newSize = oldSize * 4 - 1;

   mTable->data = static_cast<NamedEntry**>(memAllocZeroed(sizeof(NamedEntry*) * newSize));
   mTable->size = newSize;
   mTable->usedBuckets = 0;

   for (S32 i = 0; i < oldSize; i++)
   {
      NamedEntry* walk = oldData[i];
      while (walk)
      {
         NamedEntry* next = walk->next;
         const U32 bucket = bucketOf(walk->name, newSize);
         walk->next = mTable->data[bucket];
         mTable->data[bucket] = walk;
         markUsed(bucket);
         walk = next;
      }
   }
   memFree(oldData);
}

void VariableDictionary::remove(StringTableEntry name)
{
   seeLentLocals();
   for (NamedEntry* walk = mTable->data[bucketOf(name, mTable->size)]; walk; walk = walk->next)
   {
      if (walk->name == name)
      {
         removeEntry(walk);
         return;
      }
   }
   U32 arrayNameLength;
   S32 index;
   if (mElements && ArrayElementStore::splitName(name, &arrayNameLength, &index) &&
       mElements->removeByName(name, arrayNameLength, index, currentVariable()))
   {
      mTable->removals++;
   }
}

VariableEntry*& VariableDictionary::currentVariable()
{
   // A dictionary without an interpreter's state has no current variable to forget.
   static VariableEntry* none = nullptr;
   return mEvalState ? mEvalState->currentVariable : none;
}

// Unlinks and frees an entry, which must be in this table. The recent slot and the current
// variable are cleared before the delete, as both may point to it. The bucket stays marked as
// used, which only costs freeEntries a look at an empty chain.
void VariableDictionary::removeEntry(NamedEntry* entry)
{
   // Walks the links rather than the entries, so the head of the chain needs no case of its own.
   NamedEntry** link = &mTable->data[bucketOf(entry->name, mTable->size)];
   while (*link != entry)
   {
      AssertFatal(*link, "VariableDictionary::remove - the entry is not in this dictionary");
      link = &(*link)->next;
   }
   *link = entry->next;
   mTable->count--;
   mTable->removals++;
   forgetRecent(entry);
   // The interpreter must not keep writing to a variable a script deleted.
   VariableEntry*& current = currentVariable();
   if (current == entry)
   {
      current = nullptr;
   }
   delete entry;
}

void VariableDictionary::setVariable(StringTableEntry name, const char* value)
{
   add(name)->setStringValue(value ? value : "");
}

void VariableDictionary::forgetRecent(const NamedEntry* entry)
{
   NamedEntry*& recent = mTable->recent[recentSlotOf(entry->name)];
   if (recent == entry)
   {
      recent = nullptr;
   }
}

// Cuts the chain from its bucket, then frees it. The count and the used marks are left to the
// caller; forgettingEach is false when the recent slots have been cleared already.
void VariableDictionary::freeChain(S32 bucket, bool forgettingEach)
{
   NamedEntry* walk = mTable->data[bucket];
   mTable->data[bucket] = nullptr;
   while (walk)
   {
      NamedEntry* next = walk->next;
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
      // One bit stands for one bucket, and used &= used - 1 drops the lowest set bit: 0b1010 frees
      // buckets 1 and 3, then stops.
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
   // Must follow freeEntries, which needs the old size to reach all the chains. A grown array is
   // left with null heads, so its first buckets can serve as a small table at once; the next
   // rehash replaces it.
   mTable->size = InitialBucketCount;
   mTable->count = 0;
   if (mElements)
   {
      mElements->clear();
   }
}

// Appends the matching ordinary entries to out; array elements are not included. The pointers are
// good only until their entries are removed.
void VariableDictionary::collectEntries(const char* pattern, Vector<NamedEntry*>& out)
{
   seeLentLocals();
   for (S32 i = 0; i < mTable->size; i++)
   {
      for (NamedEntry* walk = mTable->data[i]; walk; walk = walk->next)
      {
         if (WildcardMatcher::isMatch(pattern, walk->name, false))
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
      for (NamedEntry* walk = mTable->data[i]; walk; walk = walk->next)
      {
         if (canTabComplete(currentWord, bestMatch, walk->name, prefixLength, forward))
         {
            bestMatch = walk->name;
         }
      }
   }
   if (!mElements)
   {
      return bestMatch;
   }
   // An element's name is made only for the one completion chosen.
   Vector<char> bestElement;
   // An element is measured against the best ordinary name until one wins, and from then on
   // against the best element.
   mElements->forEach([&](const char* name, VariableEntry*) {
      if (canTabComplete(currentWord, bestElement.empty() ? bestMatch : bestElement.address(), name, prefixLength,
                         forward))
      {
         const U32 size = U32(strLength(name)) + 1;
         bestElement.setSize(size);
         memCopy(bestElement.address(), name, size);
      }
   });
   return bestElement.empty() ? bestMatch : StringTable::insert(bestElement.address());
}

namespace
{
   constexpr dsize_t ExportLineSize = 1024;

   // A variable to export, by the name it is known by.
   struct ExportedVariable
   {
      StringTableEntry name;
      const VariableEntry* entry;
   };

   S32 compareExportedNames(const void* a, const void* b)
   {
      return strCompareNoCase(static_cast<const ExportedVariable*>(a)->name,
                              static_cast<const ExportedVariable*>(b)->name);
   }

   // Formats one export line; a line longer than the usual buffer is formatted whole into
   // heap memory rather than cut, which would write a broken assignment.
   class ExportLine
   {
   public:
      explicit ExportLine(const ExportedVariable& variable, const char* lineEnd) : mHeapText(nullptr)
      {
         format(mText, sizeof(mText), variable.name, variable.entry, lineEnd);
      }
      ~ExportLine() { memFree(mHeapText); }
      ExportLine(const ExportLine&) = delete;
      ExportLine& operator=(const ExportLine&) = delete;

      const char* getText() const { return mHeapText ? mHeapText : mText; }

   private:
      void format(char* buffer, dsize_t size, StringTableEntry name, const VariableEntry* entry,
                  const char* lineEnd)
      {
         S32 length;
         switch (entry->getType())
         {
            case VariableEntry::TypeInternalInt:
               length =
                  strFormat(buffer, size, "%s = %d;%s", name, entry->getIntValue(), lineEnd);
               break;
            case VariableEntry::TypeInternalFloat:
               length = strFormat(buffer, size, "%s = %g;%s", name,
                                  static_cast<F64>(entry->getFloatValue()), lineEnd);
               break;
            default:
            {
               const char* value = entry->getStringValue();
               // Allows four characters for each one in the value, plus the terminator: a value of
               // 10 characters gets 41 bytes.
               char* escaped = static_cast<char*>(memAlloc(strLength(value) * 4 + 1));
               Con::expandEscapeString(escaped, value);
               length = strFormat(buffer, size, "%s = \"%s\";%s", name, escaped, lineEnd);
               // strFormat returns the length the whole line needs, without the terminator, so a
               // length equal to size is already too long: 1024 characters take 1025 bytes.
               if (static_cast<dsize_t>(length) >= size)
               {
                  mHeapText = static_cast<char*>(memAlloc(static_cast<dsize_t>(length) + 1));
                  strFormat(mHeapText, static_cast<dsize_t>(length) + 1, "%s = \"%s\";%s", name,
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

// Writes ordinary variables and array elements as script assignments, sorted by name without
// regard to case rather than in bucket order. A null path prints them to the console.
void VariableDictionary::exportVariables(const char* pattern, const char* path, bool append)
{
   Vector<ExportedVariable> matches;
   Vector<NamedEntry*> entries;
   collectEntries(pattern, entries);
   for (NamedEntry* entry : entries)
   {
      matches.push_back({entry->name, entry});
   }
   if (mElements)
   {
      // An exported element's name is made now, as the string table knows it.
      mElements->forEach([&](const char* name, VariableEntry* element) {
         if (WildcardMatcher::isMatch(pattern, name, false))
         {
            matches.push_back({StringTable::insert(name), element});
         }
      });
   }
   // Returning before the file is opened leaves an existing file as it is when nothing matches.
   if (matches.empty())
   {
      return;
   }
   sortArray(matches.address(), matches.size(), sizeof(ExportedVariable), compareExportedNames);

   FileStream stream;
   if (path)
   {
      // Appending opens for reading and writing and then moves to the end. The position is set
      // only once the file is open, and failure of either step ends the export.
      const bool opened = append ? gResourceManager->openFileForWrite(path, stream, File::ReadWrite) &&
                                      stream.setPosition(stream.getStreamSize())
                                 : gResourceManager->openFileForWrite(path, stream, File::Write);
      if (!opened)
      {
         Con::error("Unable to open file '%s for writing.", path);
         return;
      }
   }

   for (const ExportedVariable& variable : matches)
   {
      ExportLine line(variable, path ? "\r\n" : "");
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

// Matches are collected before the first is removed, because removeEntry changes the chains the
// search walks. Array elements are removed inside their store, and removals rises once for that
// whole batch.
void VariableDictionary::deleteVariables(const char* pattern)
{
   Vector<NamedEntry*> matches;
   collectEntries(pattern, matches);
   for (NamedEntry* entry : matches)
   {
      removeEntry(entry);
   }
   if (mElements && mElements->removeMatching(pattern, currentVariable()) != 0)
   {
      mTable->removals++;
   }
}
