#pragma once
// The one global pool of interned texts. There is exactly one entry for each text (compared
// ignoring case unless it was inserted case-sensitively), so entries are compared by pointer.
// Entries never move and live until the table is destroyed.

#include "platform/types.h"

typedef const char* StringTableEntry;

class StringTable
{
public:
   // The library start-up creates the table and the library shutdown destroys it, which frees
   // every entry.
   static void create();
   static void destroy();

   // The entry for text, created when absent.
   static StringTableEntry insert(const char* text, bool caseSensitive = false);
   // The same, for a text whose length is known: it has no terminator among its first length
   // characters. *inserted, when given, tells whether the entry was made now.
   static StringTableEntry insert(const char* text, U32 length, bool caseSensitive, bool* inserted = nullptr);
   // The same as insert(text) for a text of length characters whose hash,
   // StringTableHash::indexHash(text, length), was worked out beforehand: names written in the
   // source are hashed while compiling.
   static StringTableEntry insertHashed(const char* text, U32 length, U32 hash);
   // The entry for the first length characters of text (fewer when text ends sooner), inserted
   // case-sensitively.
   static StringTableEntry insertn(const char* text, U32 length);
   // The entry equal to text ignoring case, or null; never inserts.
   static StringTableEntry lookup(const char* text);
   static StringTableEntry lookupn(const char* text, U32 length);

   // Ignores letter case. The n form stops after length characters or at the terminator.
   static U32 hashString(const char* text);
   static U32 hashStringn(const char* text, U32 length);

   static U32 getEntryCount();
};
