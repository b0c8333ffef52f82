/*
 * Files child nodes under their mName, which must be set before addChild, and frees a whole
 * subtree when its top node is deleted.
 */
#include "core/zip/zipEntry.h"

namespace
{
   void deleteEntry(void* entry)
   {
      delete static_cast<ZipEntry*>(entry);
   }
}

ZipEntry::ZipEntry() : mParent(nullptr), mName(nullptr), mIsDirectory(false), mChildren(true) {}

ZipEntry::~ZipEntry()
{
   mChildren.clear(deleteEntry);
}

ZipEntry* ZipEntry::findChild(const char* name) const
{
   return static_cast<ZipEntry*>(mChildren.find(name));
}

void ZipEntry::addChild(ZipEntry* child)
{
   child->mParent = this;
   mChildren.insert(child->mName, child);
}
