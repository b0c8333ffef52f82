#pragma once
// One node of an archive's directory tree: a member, or a directory made for the members under
// it. Names are the last component of the path, compared case-sensitively. A node owns its
// header and every node under it.

#include "core/stringHashTable.h"
#include "core/stringTable.h"
#include "core/zip/centralDir.h"

class ZipEntry
{
public:
   ZipEntry();
   ~ZipEntry();
   ZipEntry(const ZipEntry&) = delete;
   ZipEntry& operator=(const ZipEntry&) = delete;

   // The child of that name, the newest one when several share it; null when there is none.
   ZipEntry* findChild(const char* name) const;
   void addChild(ZipEntry* child);

   ZipEntry* mParent; // null for the root
   StringTableEntry mName;
   bool mIsDirectory;
   // A directory's header names its path from the root, without a trailing '/'.
   Zip::CentralDir mHeader;
   StringHashTable mChildren;
};
