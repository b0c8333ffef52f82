/*
 * Provides what the passes of one compile share: arena memory, tables that store each constant
 * once, the list of identifier positions and the writer for the code array. The size pass enters
 * constants and identifiers and counts line records; the emit pass then writes words through
 * CodeStream and looks identifiers up again by text. Table entries, bucket arrays and fixups live
 * in the arena, so the tables must be reset when its blocks are freed and before they are used
 * again. A single static state holds the tables, so two compiles cannot overlap.
 */
#include "console/compiler.h"

#include "console/console.h"
#include "console/scriptNumbers.h"
#include "core/chunkAllocator.h"
#include "platform/platformAssert.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

namespace
{
   ChunkAllocator& arena()
   {
      static ChunkAllocator sArena(CompilerArena::BlockSize);
      return sArena;
   }

   // The zero fill is what makes a new bucket array a set of empty chains.
   template<class T>
   T* arenaArray(U32 count)
   {
      T* array = static_cast<T*>(CompilerArena::alloc(static_cast<U32>(sizeof(T) * count)));
      memSet(array, 0, sizeof(T) * count);
      return array;
   }

   // Tables start with this many buckets and grow fourfold past two entries per bucket.
   constexpr U32 InitialBuckets = 64;

   // Comparing bits instead of values keeps 0.0 and -0.0 as separate constants and lets a NaN find
   // its own entry, which == would never do.
   U64 floatBits(F64 value)
   {
      U64 bits = 0;
      memCopy(&bits, &value, sizeof(bits));
      return bits;
   }

   // Bucket counts are powers of two, so only the low bits of the hash pick a bucket. Doubles such
   // as 1.0 and 2.0 have all their low bits 0, so the high bits are folded down to keep them from
   // sharing one chain.
   U32 hashFloatBits(F64 value)
   {
      U64 bits = floatBits(value);
      bits ^= bits >> 29;
      bits *= 0xbf58476d1ce4e5b9ull;
      return static_cast<U32>(bits ^ (bits >> 32));
   }

   struct CompilerState
   {
      ConstTextTable globalText;
      ConstTextTable functionText;
      ConstFloatTable globalFloats;
      ConstFloatTable functionFloats;
      IdentFixupList fixups;
      bool inFunction = false;
      U32 lineRecordCount = 0;
   };

   CompilerState& state()
   {
      static CompilerState sState;
      return sState;
   }
}

void* CompilerArena::alloc(U32 size)
{
   return arena().alloc(size);
}

char* CompilerArena::copyText(const char* text, U32 length)
{
   // At U32_MAX, length + 1 would wrap to 0 and the copy would overrun the allocation.
   AssertFatal(length < U32_MAX, "CompilerArena::copyText - text too long");
   char* copy = static_cast<char*>(alloc(length + 1));
   memCopy(copy, text, length);
   copy[length] = '\0';
   return copy;
}

// Table entries and fixups point into these blocks, so call Compiler::resetTables() as well before
// the tables are used again.
void CompilerArena::freeBlocks()
{
   arena().freeBlocks();
}

// An entry sits in two chains: next runs through the whole table in the order of addition, for
// build() and for rebuilding the buckets, and nextInBucket serves lookups. length includes the
// terminator and any tag padding.
struct ConstTextTable::Entry
{
   const char* text;
   U32 offset;
   U32 length;
   bool tag;
   Entry* next;
   Entry* nextInBucket;
};

// Only drops the pointers; the entries stay in the arena until its blocks are freed.
void ConstTextTable::reset()
{
   mFirst = nullptr;
   mLast = nullptr;
   mBuckets = nullptr;
   mBucketCount = 0;
   mEntryCount = 0;
   mTotalSize = 0;
}

// Tags and plain texts never match each other, even with equal spelling. After "Foo" and "foo"
// were both added with case, a search for "FOO" ignoring case finds "Foo".
ConstTextTable::Entry* ConstTextTable::find(const char* text, bool caseSensitive, bool tag, U32 bucket) const
{
   // A bucket chain keeps insertion order, so the first match is the oldest entry.
   for (Entry* entry = mBuckets[bucket]; entry; entry = entry->nextInBucket)
   {
      if (entry->tag != tag)
      {
         continue;
      }
      const S32 difference =
         caseSensitive ? strCompare(entry->text, text) : strCompareNoCase(entry->text, text);
      if (difference == 0)
      {
         return entry;
      }
   }
   return nullptr;
}

// Walks the table in the order of addition and appends at each bucket's tail, because find()
// relies on the oldest entry coming first. Pushing at the head would change which spelling a
// search ignoring case returns.
void ConstTextTable::growBuckets()
{
   mBucketCount = mBucketCount == 0 ? InitialBuckets : mBucketCount * 4;
   mBuckets = arenaArray<Entry*>(mBucketCount);
   Entry** tails = arenaArray<Entry*>(mBucketCount);
   for (Entry* entry = mFirst; entry; entry = entry->next)
   {
      const U32 bucket = StringTable::hashString(entry->text) % mBucketCount;
      entry->nextInBucket = nullptr;
      if (tails[bucket])
      {
         tails[bucket]->nextInBucket = entry;
      }
      else
      {
         mBuckets[bucket] = entry;
      }
      tails[bucket] = entry;
   }
}

// Offsets are running byte totals: in an empty table "abc" gets offset 0 and takes 4 bytes, then
// "hello" gets offset 4 and the total becomes 10. An offset never changes once given out, so it
// can go straight into code.
U32 ConstTextTable::add(const char* text, bool caseSensitive, bool tag)
{
   if (mBucketCount == 0)
   {
      growBuckets();
   }
   // The hash ignores case, so every spelling of a text shares one bucket.
   U32 bucket = StringTable::hashString(text) % mBucketCount;
   if (Entry* existing = find(text, caseSensitive, tag, bucket))
   {
      return existing->offset;
   }

   const U32 textLength = static_cast<U32>(strLength(text));
   Entry* entry = static_cast<Entry*>(CompilerArena::alloc(sizeof(Entry)));
   entry->text = CompilerArena::copyText(text, textLength);
   entry->offset = mTotalSize;
   entry->length = textLength + 1;
   // The tag "ab" needs 3 bytes but reserves 7, which is the room validate() in
   // compiledScriptFile.cpp demands behind a tag offset.
   if (tag && entry->length < MinTagLength)
   {
      entry->length = MinTagLength;
   }
   entry->tag = tag;
   entry->next = nullptr;
   entry->nextInBucket = nullptr;
   AssertFatal(U64(mTotalSize) + entry->length <= U32_MAX, "ConstTextTable::add - table too large");
   mTotalSize += entry->length;

   if (mLast)
   {
      mLast->next = entry;
   }
   else
   {
      mFirst = entry;
   }
   mLast = entry;
   ++mEntryCount;

   // With 64 buckets, the 129th entry triggers growth to 256. The entry is already in the main
   // list, so growBuckets() links it; the bucket computed above is out of date by then and must
   // not be used.
   if (mEntryCount > mBucketCount * 2)
   {
      growBuckets();
   }
   else
   {
      Entry** link = &mBuckets[bucket];
      while (*link)
      {
         link = &(*link)->nextInBucket;
      }
      *link = entry;
   }
   return entry->offset;
}

// The number is kept as decimal text, so 42 shares its entry with a plain text constant "42". The
// longest value, -2147483648, fits the buffer with its terminator.
U32 ConstTextTable::addInt(S32 value)
{
   char text[16];
   strFormat(text, sizeof(text), "%d", value);
   return add(text, true, false);
}

// %g keeps six significant digits, so 1000000.0 and 1000000.4 both become "1e+06" and share one
// entry.
U32 ConstTextTable::addFloat(F64 value)
{
   char text[64];
   strFormat(text, sizeof(text), "%g", value);
   return add(text, true, false);
}

// out must have room for getTotalSize() bytes. Clearing it first gives the padding behind short
// tags a fixed value, since only the text and its terminator are copied.
void ConstTextTable::build(char* out) const
{
   memSet(out, 0, mTotalSize);
   for (const Entry* entry = mFirst; entry; entry = entry->next)
   {
      strCopy(out + entry->offset, entry->text);
   }
}

struct ConstFloatTable::Entry
{
   F64 value;
   U32 index;
   Entry* next;
   Entry* nextInBucket;
};

void ConstFloatTable::reset()
{
   mFirst = nullptr;
   mLast = nullptr;
   mBuckets = nullptr;
   mBucketCount = 0;
   mCount = 0;
}

// Pushing at the head reverses chains, which does no harm here: a bit pattern is stored only once,
// so a search has at most one match.
void ConstFloatTable::growBuckets()
{
   mBucketCount = mBucketCount == 0 ? InitialBuckets : mBucketCount * 4;
   mBuckets = arenaArray<Entry*>(mBucketCount);
   for (Entry* entry = mFirst; entry; entry = entry->next)
   {
      const U32 bucket = hashFloatBits(entry->value) % mBucketCount;
      entry->nextInBucket = mBuckets[bucket];
      mBuckets[bucket] = entry;
   }
}

U32 ConstFloatTable::add(F64 value)
{
   if (mBucketCount == 0)
   {
      growBuckets();
   }
   const U32 bucket = hashFloatBits(value) % mBucketCount;
   for (Entry* entry = mBuckets[bucket]; entry; entry = entry->nextInBucket)
   {
      if (floatBits(entry->value) == floatBits(value))
      {
         return entry->index;
      }
   }
   Entry* entry = static_cast<Entry*>(CompilerArena::alloc(sizeof(Entry)));
   entry->value = value;
   entry->index = mCount++;
   entry->next = nullptr;
   entry->nextInBucket = mBuckets[bucket];
   mBuckets[bucket] = entry;
   if (mLast)
   {
      mLast->next = entry;
   }
   else
   {
      mFirst = entry;
   }
   mLast = entry;
   // The new entry is already linked into a bucket; growBuckets() rebuilds every chain from the
   // main list, so it is not linked twice.
   if (mCount > mBucketCount * 2)
   {
      growBuckets();
   }
   return entry->index;
}

void ConstFloatTable::build(F64* out) const
{
   for (const Entry* entry = mFirst; entry; entry = entry->next)
   {
      out[entry->index] = entry->value;
   }
}

// One per identifier, found by text offset. first stays on the fixup of the first use, the fixed
// point behind which later uses are inserted.
struct IdentFixupList::Group
{
   U32 offset;
   Fixup* first;
   Group* nextInBucket;
};

void IdentFixupList::reset()
{
   mHead = nullptr;
   mBuckets = nullptr;
   mBucketCount = 0;
   mIdentifierCount = 0;
}

void IdentFixupList::add(U32 offset, U32 position)
{
   // Growth is checked before the insertion, so the bucket index below is taken with the final
   // count. The first call also comes through here to create the buckets.
   if (mBucketCount == 0 || mIdentifierCount > mBucketCount * 2)
   {
      Group** oldBuckets = mBuckets;
      const U32 oldCount = mBucketCount;
      mBucketCount = mBucketCount == 0 ? InitialBuckets : mBucketCount * 4;
      mBuckets = arenaArray<Group*>(mBucketCount);
      for (U32 i = 0; i < oldCount; ++i)
      {
         Group* group = oldBuckets[i];
         while (group)
         {
            // Saved first, because relinking the group overwrites its nextInBucket.
            Group* next = group->nextInBucket;
            group->nextInBucket = mBuckets[group->offset % mBucketCount];
            mBuckets[group->offset % mBucketCount] = group;
            group = next;
         }
      }
   }

   Fixup* fixup = static_cast<Fixup*>(CompilerArena::alloc(sizeof(Fixup)));
   fixup->offset = offset;
   fixup->position = position;

   Group** bucket = &mBuckets[offset % mBucketCount];
   for (Group* group = *bucket; group; group = group->nextInBucket)
   {
      if (group->offset == offset)
      {
         // Behind the identifier's first use, ahead of its earlier later uses.
         fixup->next = group->first->next;
         // Uses at 3, 9 and 20 end up in the order 3, 20, 9: each new use goes directly behind the
         // first.
         group->first->next = fixup;
         return;
      }
   }

   // A new identifier goes in front of the whole list, so it never splits the run of another one.
   fixup->next = mHead;
   mHead = fixup;
   Group* group = static_cast<Group*>(CompilerArena::alloc(sizeof(Group)));
   group->offset = offset;
   group->first = fixup;
   group->nextInBucket = *bucket;
   *bucket = group;
   ++mIdentifierCount;
}

// words must have room for codeSize + 2 * lineRecordCount words, as the line records go behind the
// code. The stream only borrows the array.
CodeStream::CodeStream(CodeWord* words, U32 codeSize, U32 lineRecordCount, IdentMode mode)
    : mWords(words), mCodeSize(codeSize), mLineRecordCount(lineRecordCount), mLineRecordsWritten(0),
      mIdentMode(mode)
{
}

// The position advances even when nothing could be stored, so the emit pass keeps counting without
// writing outside the array.
U32 CodeStream::write(U32 ip, CodeWord word)
{
   AssertFatal(ip < mCodeSize, "CodeStream::write - code written past the sized end");
   if (ip < mCodeSize)
   {
      mWords[ip] = word;
   }
   return ip + 1;
}

U32 CodeStream::writeIdent(U32 ip, StringTableEntry ident)
{
   if (!ident)
   {
      return write(ip, 0);
   }
   if (mIdentMode == IdentMode::Entries)
   {
      return write(ip, reinterpret_cast<CodeWord>(ident));
   }
   // The identifier is in the table since the size pass; this finds its offset.
   const U32 offset = Compiler::getGlobalTextTable().add(ident, false, false);
   // The lookup ignores case, so spellings that differ only in case share the offset of the oldest
   // one, and with it one group of fixups. The word itself stays 0, as validate() in
   // compiledScriptFile.cpp requires.
   Compiler::getIdentFixups().add(offset, ip);
   return write(ip, 0);
}

void CodeStream::addLineRecord(U32 line, U32 ip)
{
   AssertFatal(mLineRecordsWritten < mLineRecordCount,
               "CodeStream::addLineRecord - more records than counted");
   if (mLineRecordsWritten < mLineRecordCount)
   {
      // With 100 code words, the third record takes words 104 and 105.
      CodeWord* record = mWords + mCodeSize + 2 * mLineRecordsWritten;
      record[0] = line;
      record[1] = ip;
      ++mLineRecordsWritten;
   }
}

CodeWord CodeStream::get(U32 ip) const
{
   AssertFatal(ip < mCodeSize, "CodeStream::get - position past the end");
   return ip < mCodeSize ? mWords[ip] : 0;
}

ConstTextTable& Compiler::getGlobalTextTable()
{
   return state().globalText;
}

ConstTextTable& Compiler::getFunctionTextTable()
{
   return state().functionText;
}

ConstFloatTable& Compiler::getGlobalFloatTable()
{
   return state().globalFloats;
}

ConstFloatTable& Compiler::getFunctionFloatTable()
{
   return state().functionFloats;
}

IdentFixupList& Compiler::getIdentFixups()
{
   return state().fixups;
}

ConstTextTable& Compiler::getCurrentTextTable()
{
   return state().inFunction ? state().functionText : state().globalText;
}

ConstFloatTable& Compiler::getCurrentFloatTable()
{
   return state().inFunction ? state().functionFloats : state().globalFloats;
}

void Compiler::useFunctionTables(bool inFunction)
{
   // Switches only the getCurrent tables; identifiers keep going to the global text table, even
   // from inside a function body.
   state().inFunction = inFunction;
}

void Compiler::resetTables()
{
   CompilerState& s = state();
   s.globalText.reset();
   s.functionText.reset();
   s.globalFloats.reset();
   s.functionFloats.reset();
   s.fixups.reset();
   s.inFunction = false;
   s.lineRecordCount = 0;
}

void Compiler::countLineRecord()
{
   ++state().lineRecordCount;
}

U32 Compiler::getLineRecordCount()
{
   return state().lineRecordCount;
}

void Compiler::addIdentifier(StringTableEntry ident)
{
   // A null identifier needs no text, since writeIdent() writes it as a plain 0 word.
   if (ident)
   {
      state().globalText.add(ident, true, false);
   }
}

// Equal kinds return early, so the last branch of each choice can only mean the one kind left. An
// expression that produced nothing can only be asked for nothing.
Opcode Compiler::conversionOp(ValueKind produced, ValueKind requested)
{
   if (produced == requested)
   {
      return OpInvalid;
   }
   switch (produced)
   {
      case ValueKind::Text:
         return requested == ValueKind::None  ? OpDropText
                : requested == ValueKind::Int ? OpTextToInt
                                              : OpTextToFloat;
      case ValueKind::Float:
         return requested == ValueKind::None  ? OpDropFloat
                : requested == ValueKind::Int ? OpFloatToInt
                                              : OpFloatToText;
      case ValueKind::Int:
         return requested == ValueKind::None    ? OpDropInt
                : requested == ValueKind::Float ? OpIntToFloat
                                                : OpIntToText;
      case ValueKind::None:
         break;
   }
   AssertFatal(false, "Compiler::conversionOp - an expression produced no value");
   return OpInvalid;
}

// Asks conversionOp() just as writeConversion() does, so the size pass reserves exactly the words
// the emit pass writes; if the two differed, later code positions would shift.
U32 Compiler::conversionSize(ValueKind produced, ValueKind requested)
{
   return conversionOp(produced, requested) == OpInvalid ? 0 : 1;
}

U32 Compiler::writeConversion(CodeStream& code, U32 ip, ValueKind produced, ValueKind requested)
{
   const Opcode op = conversionOp(produced, requested);
   return op == OpInvalid ? ip : code.writeOp(ip, op);
}

// The number is tried first, so the words are compared only when it comes to 0. Passing a null
// fileName gives the same value without the warning.
F64 Compiler::textConstantToNumber(const char* text, const char* fileName, U32 line)
{
   const F64 value = ScriptNumbers::textToF64(text);
   if (value != 0)
   {
      return value;
   }
   if (strCompareNoCase(text, "true") == 0)
   {
      return 1;
   }
   if (strCompareNoCase(text, "false") != 0 && fileName)
   {
      Con::warn("%s (%d): string always evaluates to 0.", fileName, static_cast<S32>(line));
   }
   return 0;
}
