#pragma once
// The resource manager's table of known files. Directories and names are interned, so a record's
// bucket comes from the addresses of its two entries and lookups compare pointers only. Within a
// bucket the first matching record wins: scans keep plain files ahead of archive members, so a
// file on disk shadows an archive member of the same full path.

#include "core/stringTable.h"
#include "core/tVector.h"
#include "platform/types.h"

class ResourceObject;

class ResourceDictionary
{
public:
   static constexpr U32 InitialBucketCount = 1023;

   ResourceDictionary();
   ResourceDictionary(const ResourceDictionary&) = delete;
   ResourceDictionary& operator=(const ResourceDictionary&) = delete;

   // Gives the object the full form of path (null stays null) and file, and adds it. False,
   // with nothing added, when the full path does not fit.
   bool insert(ResourceObject* object, const char* path, StringTableEntry file);
   ResourceObject* find(const char* path, StringTableEntry file) const;
   ResourceObject* find(const char* path, StringTableEntry file, StringTableEntry archivePath,
                        StringTableEntry archiveName) const;
   // The first record of (path, file) that has none of the flags.
   ResourceObject* findWithout(const char* path, StringTableEntry file, U32 flagMask) const;
   void remove(ResourceObject* object);
   // Puts the object back in its bucket behind every leading record that has one of the flags.
   void pushBehind(ResourceObject* object, U32 flagMask);

   U32 getEntryCount() const { return mEntryCount; }
   U32 getBucketCount() const { return mBuckets.size(); }

private:
   // The interned full path in entry (null for a null path). False when no record can carry the
   // path: its full form does not fit, or, without intern, was never interned.
   static bool fullPathEntry(const char* path, bool intern, StringTableEntry& entry);
   ResourceObject*& bucketOf(StringTableEntry path, StringTableEntry file);
   ResourceObject* bucketHead(StringTableEntry path, StringTableEntry file) const;
   U32 bucketIndex(StringTableEntry path, StringTableEntry file) const;
   void grow();

   Vector<ResourceObject*> mBuckets;
   U32 mEntryCount = 0;
};
