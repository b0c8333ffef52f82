/*
 * Stores each text once under a small id and counts engine and script references apart. Entries
 * sit in one array and are linked by index, not by pointer, so the links survive its growth. A
 * live entry is in its hash bucket's chain and in the in-use list; a free one is in the free list,
 * which shares the next field with the chains. addString takes the first free entry, and release
 * returns it once both counts are zero.
 */
#include "net/netStringTable.h"

#include "console/console.h"
#include "core/stringTable.h"
#include "platform/platformAssert.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

NetStringTable* gNetStringTable = nullptr;

void NetStringTable::create()
{
   AssertFatal(gNetStringTable == nullptr, "NetStringTable::create - the table already exists");
   gNetStringTable = new NetStringTable();
}

void NetStringTable::destroy()
{
   delete gNetStringTable;
   // Users of the table test this pointer for null, so an event destroyed after the shutdown skips
   // its release.
   gNetStringTable = nullptr;
}

NetStringTable::NetStringTable()
{
   for (S32& bucket : mBuckets)
   {
      bucket = -1;
   }
   // Entry 0 stands for "no string" and is never handed out.
   mEntries.setSize(1);
   mEntries[0] = {nullptr, 0, 0, -1, -1, -1};
   grow();
}

NetStringTable::~NetStringTable()
{
   for (Entry& entry : mEntries)
   {
      memFree(entry.text);
   }
}

void NetStringTable::grow()
{
   const U32 oldSize = mEntries.size();
   // The constructor's single entry grows to 32, then to 64, 128 and so on.
   const U32 newSize = oldSize < InitialSize ? InitialSize : oldSize * 2;
   mEntries.setSize(newSize);
   // Counts down so that the lowest new id ends up first in the free list: after the first growth
   // the ids go out as 1, 2, 3.
   for (U32 i = newSize; i-- > oldSize;)
   {
      mEntries[i] = {nullptr, 0, 0, mFirstFree, -1, -1};
      mFirstFree = S32(i);
   }
}

bool NetStringTable::isLive(U32 id) const
{
   return id != 0 && id < mEntries.size() && (mEntries[id].refCount != 0 || mEntries[id].scriptRefCount != 0);
}

U32 NetStringTable::addString(const char* text)
{
   const U32 bucket = StringTable::hashString(text) % BucketCount;
   for (S32 walk = mBuckets[bucket]; walk != -1; walk = mEntries[walk].next)
   {
      // The first spelling stays: adding "HELLO" after "Hello" returns the same id and keeps
      // "Hello". Both spellings must hash to the same bucket for this to match.
      if (strCompareNoCase(mEntries[walk].text, text) == 0)
      {
         mEntries[walk].refCount++;
         return U32(walk);
      }
   }
   if (mFirstFree == -1)
   {
      grow();
   }
   // Read after grow, which refills the free list and resizes the array that the reference below
   // points into.
   const S32 id = mFirstFree;
   Entry& entry = mEntries[id];
   mFirstFree = entry.next;
   entry.text = strDuplicate(text);
   entry.refCount = 1;
   entry.scriptRefCount = 0;
   entry.next = mBuckets[bucket];
   mBuckets[bucket] = id;
   entry.prevInUse = -1;
   entry.nextInUse = mFirstInUse;
   if (mFirstInUse != -1)
   {
      mEntries[mFirstInUse].prevInUse = id;
   }
   mFirstInUse = id;
   return U32(id);
}

void NetStringTable::incRef(U32 id)
{
   if (isLive(id))
   {
      mEntries[id].refCount++;
   }
}

void NetStringTable::incScriptRef(U32 id)
{
   if (isLive(id))
   {
      mEntries[id].scriptRefCount++;
   }
}

void NetStringTable::removeString(U32 id, bool script)
{
   if (!isLive(id))
   {
      return;
   }
   Entry& entry = mEntries[id];
   S32& count = script ? entry.scriptRefCount : entry.refCount;
   if (count == 0)
   {
      if (script)
      {
         Con::error("removeTaggedString failed!  Ref count is already 0 for string: %s", entry.text);
      }
      return;
   }
   count--;
   if (entry.refCount == 0 && entry.scriptRefCount == 0)
   {
      release(id);
   }
}

void NetStringTable::unlinkFromBucket(U32 id)
{
   // Walks the links rather than the entries, so removing the bucket's first entry and a later one
   // is the same write.
   S32* walk = &mBuckets[StringTable::hashString(mEntries[id].text) % BucketCount];
   while (*walk != -1 && *walk != S32(id))
   {
      walk = &mEntries[*walk].next;
   }
   if (*walk == S32(id))
   {
      *walk = mEntries[id].next;
   }
}

void NetStringTable::release(U32 id)
{
   // Has to come before the text is freed, since the bucket is found by hashing it.
   unlinkFromBucket(id);
   Entry& entry = mEntries[id];
   if (entry.prevInUse != -1)
   {
      mEntries[entry.prevInUse].nextInUse = entry.nextInUse;
   }
   else
   {
      mFirstInUse = entry.nextInUse;
   }
   if (entry.nextInUse != -1)
   {
      mEntries[entry.nextInUse].prevInUse = entry.prevInUse;
   }
   memFree(entry.text);
   entry.text = nullptr;
   // The next field is free for this use because the entry has already left its bucket chain.
   entry.next = mFirstFree;
   mFirstFree = S32(id);
}

const char* NetStringTable::lookupString(U32 id) const
{
   return isLive(id) ? mEntries[id].text : nullptr;
}

U32 NetStringTable::addStringSafe(const char* text)
{
   return gNetStringTable != nullptr ? gNetStringTable->addString(text) : 0;
}

U32 NetStringTable::tagId(const char* text)
{
   // The byte 1 followed by "12" gives 12. No string has id 0, so 0 can mean untagged.
   return text[0] == TagByte ? U32(strToInt(text + 1)) : 0;
}
