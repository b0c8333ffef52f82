/*
 * Keeps resource records in hash chains linked through their own mDictionaryNext, so adding one
 * allocates nothing unless the bucket array grows. A caller's path is first turned into its
 * interned full form; after that a single bucket is walked and the comparisons are between
 * pointers. The directory and name stored in a record pick its bucket, so they must stay as they
 * are while the record is linked, or remove would search the wrong chain. Records are linked and
 * unlinked here but not deleted.
 */
#include "core/resDictionary.h"

#include "core/resManager.h"
#include "platform/platformPaths.h"

#include <cstdint>
#include <utility>

ResourceDictionary::ResourceDictionary()
{
   mBuckets.setSize(InitialBucketCount);
   for (ResourceObject*& head : mBuckets)
   {
      head = nullptr;
   }
}

bool ResourceDictionary::fullPathEntry(const char* path, bool intern, StringTableEntry& entry)
{
   entry = nullptr;
   if (path == nullptr)
   {
      return true;
   }
   char fullPath[Platform::MaxPathLength];
   if (Platform::makeFullPath(path, fullPath, sizeof(fullPath)) == nullptr)
   {
      return false;
   }
   // Lookups pass intern as false: a path that was never interned belongs to no record, so the
   // search ends here without adding a string to the table.
   entry = intern ? StringTable::insert(fullPath) : StringTable::lookup(fullPath);
   return entry != nullptr;
}

// A null path adds nothing to the hash. With 1023 buckets, entries at addresses 4000 and 8000 give
// 1000 + 2000 = 3000, and 3000 % 1023 is bucket 954. The result depends on the bucket count, so a
// change of size means placing every record again.
U32 ResourceDictionary::bucketIndex(StringTableEntry path, StringTableEntry file) const
{
   const uintptr_t hash = reinterpret_cast<uintptr_t>(path) / 4 + reinterpret_cast<uintptr_t>(file) / 4;
   return static_cast<U32>(hash % mBuckets.size());
}

ResourceObject*& ResourceDictionary::bucketOf(StringTableEntry path, StringTableEntry file)
{
   return mBuckets[bucketIndex(path, file)];
}

ResourceObject* ResourceDictionary::bucketHead(StringTableEntry path, StringTableEntry file) const
{
   return mBuckets[bucketIndex(path, file)];
}

// The new record goes to the head of its chain and so is found before older ones of the same path
// and name. Duplicates are not looked for; a caller that wants one record per file calls find
// first.
bool ResourceDictionary::insert(ResourceObject* object, const char* path, StringTableEntry file)
{
   StringTableEntry fullPath;
   if (!fullPathEntry(path, true, fullPath))
   {
      return false;
   }
   object->mPath = fullPath;
   object->mName = file;
   ResourceObject*& head = bucketOf(fullPath, file);
   object->mDictionaryNext = head;
   head = object;
   // With 1023 buckets the 1024th record triggers the growth, to 2045. It is linked by then, so
   // grow moves it with the others.
   if (++mEntryCount > mBuckets.size())
   {
      grow();
   }
   return true;
}

ResourceObject* ResourceDictionary::find(const char* path, StringTableEntry file) const
{
   StringTableEntry fullPath;
   if (!fullPathEntry(path, false, fullPath))
   {
      return nullptr;
   }
   for (ResourceObject* object = bucketHead(fullPath, file); object; object = object->mDictionaryNext)
   {
      if (object->mPath == fullPath && object->mName == file)
      {
         return object;
      }
   }
   return nullptr;
}

ResourceObject* ResourceDictionary::find(const char* path, StringTableEntry file,
                                         StringTableEntry archivePath, StringTableEntry archiveName) const
{
   StringTableEntry fullPath;
   if (!fullPathEntry(path, false, fullPath))
   {
      return nullptr;
   }
   for (ResourceObject* object = bucketHead(fullPath, file); object; object = object->mDictionaryNext)
   {
      if (object->mPath == fullPath && object->mName == file && object->mArchivePath == archivePath &&
          object->mArchiveName == archiveName)
      {
         return object;
      }
   }
   return nullptr;
}

ResourceObject* ResourceDictionary::findWithout(const char* path, StringTableEntry file, U32 flagMask) const
{
   StringTableEntry fullPath;
   if (!fullPathEntry(path, false, fullPath))
   {
      return nullptr;
   }
   for (ResourceObject* object = bucketHead(fullPath, file); object; object = object->mDictionaryNext)
   {
      if (object->mPath == fullPath && object->mName == file && (object->mFlags & flagMask) == 0)
      {
         return object;
      }
   }
   return nullptr;
}

void ResourceDictionary::remove(ResourceObject* object)
{
   // Walking the links rather than the records lets the head and a later record be unlinked the
   // same way. An object that is not in the chain leaves the table and its count unchanged.
   for (ResourceObject** link = &bucketOf(object->mPath, object->mName); *link;
        link = &(*link)->mDictionaryNext)
   {
      if (*link == object)
      {
         *link = object->mDictionaryNext;
         object->mDictionaryNext = nullptr;
         mEntryCount--;
         return;
      }
   }
}

void ResourceDictionary::pushBehind(ResourceObject* object, U32 flagMask)
{
   // Taken out first so that the walk cannot meet the object itself. In a chain of plain file,
   // archive member, added record, a mask of the first two kinds puts the object third, ahead of
   // the added record.
   remove(object);
   ResourceObject** link = &bucketOf(object->mPath, object->mName);
   while (*link && ((*link)->mFlags & flagMask) != 0)
   {
      link = &(*link)->mDictionaryNext;
   }
   object->mDictionaryNext = *link;
   *link = object;
   mEntryCount++;
}

void ResourceDictionary::grow()
{
   Vector<ResourceObject*> old(std::move(mBuckets));
   mBuckets.setSize(old.size() * 2 - 1);
   for (ResourceObject*& head : mBuckets)
   {
      head = nullptr;
   }
   // Each old chain is pushed from its tail, so that records that share a new bucket keep their
   // order: a file on disk stays ahead of the archive member it shadows.
   for (ResourceObject* chain : old)
   {
      // A chain A, B, C is turned into C, B, A; pushing those at the head in turn gives A, B, C
      // again. Records with equal keys shared an old bucket, so their order survives.
      ResourceObject* reversed = nullptr;
      while (chain)
      {
         ResourceObject* next = chain->mDictionaryNext;
         chain->mDictionaryNext = reversed;
         reversed = chain;
         chain = next;
      }
      while (reversed)
      {
         ResourceObject* next = reversed->mDictionaryNext;
         ResourceObject*& head = bucketOf(reversed->mPath, reversed->mName);
         reversed->mDictionaryNext = head;
         head = reversed;
         reversed = next;
      }
   }
}
