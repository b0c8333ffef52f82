#pragma once
// The process's table of strings shared with peers. A string is known by a small id (0 means
// none) that tagged texts carry: the byte 1, then the id in decimal. Texts are compared ignoring
// case. A string lives while the engine or scripts hold references to it; a freed id is given to
// the next new string.

#include "core/tVector.h"
#include "platform/types.h"

class NetStringTable
{
public:
   // The tag byte that starts a tagged text.
   static constexpr char TagByte = 1;

   // The start-up creates the one table before any script compiles; the shutdown destroys it.
   static void create();
   static void destroy();

   NetStringTable();
   ~NetStringTable();
   NetStringTable(const NetStringTable&) = delete;
   NetStringTable& operator=(const NetStringTable&) = delete;

   // The id of the text, with one more engine reference.
   U32 addString(const char* text);
   void incRef(U32 id);
   void incScriptRef(U32 id);
   // Drops an engine reference, or a script reference when script is true; the string goes with
   // its last reference of either kind.
   void removeString(U32 id, bool script = false);
   // The text of a live string, else null.
   const char* lookupString(U32 id) const;

   // addString on the table, or 0 without one (tagged literals compiled before the start-up).
   static U32 addStringSafe(const char* text);

   // The id of a tagged text (after its tag byte), or 0 when the text is not tagged.
   static U32 tagId(const char* text);

private:
   struct Entry
   {
      char* text;
      S32 refCount;
      S32 scriptRefCount;
      // The next entry of the bucket, or of the free list (-1 ends both).
      S32 next;
      S32 prevInUse;
      S32 nextInUse;
   };

   static constexpr U32 BucketCount = 2128;
   static constexpr U32 InitialSize = 32;

   bool isLive(U32 id) const;
   void grow();
   void unlinkFromBucket(U32 id);
   void release(U32 id);

   Vector<Entry> mEntries;
   S32 mBuckets[BucketCount];
   S32 mFirstFree = -1;
   S32 mFirstInUse = -1;
};

extern NetStringTable* gNetStringTable;
