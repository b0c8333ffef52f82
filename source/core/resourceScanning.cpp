/*
 * Fills the manager's set of known files from directories and archives, drops files from it again,
 * and searches it by pattern. addPath and setModPaths load the excluded directories and go through
 * scanPath to addFile, which hands archives to mountArchive. The Added flag doubles as a mark in
 * setModPaths: addFile and mountArchive overwrite the flags of what they find, so whatever still
 * has the mark afterwards was not brought by a mod. Searches and removals walk the all-resources
 * list, while the order within the dictionary decides whether a disk file or an archive member
 * answers for a name.
 */
#include "core/resManager.h"

#include "console/console.h"
#include "core/utility.h"
#include "core/wildcardMatcher.h"
#include "core/zip/zipArchive.h"
#include "core/zip/zipEntry.h"
#include "platform/platformMemory.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"

namespace
{
   // The names that collectMatches hands out live here until its next call.
   constexpr U32 MatchBufferSize = 16384;
   constexpr U32 MatchBufferLimit = 16379;

   // Goes by the last dot, so "data.zip.bak" is no archive. mountArchive cuts the path at that dot
   // and relies on there being one.
   bool isArchiveName(const char* name)
   {
      const char* extension = strFindLastChar(name, '.');
      return extension &&
             (strCompareNoCase(extension, ".zip") == 0 || strCompareNoCase(extension, ".nfe") == 0);
   }

   // A mod is one directory of the current directory, named by itself; "." and ".." name the
   // game folder and what lies above it.
   bool isModName(const char* name)
   {
      return name[0] != '\0' && !strFindChar(name, '/') && !strFindChar(name, '\\') &&
             strCompare(name, ".") != 0 && strCompare(name, "..") != 0;
   }

   // "<name>.zip", or else "<name>.nfe", when the directory holds it; null otherwise.
   StringTableEntry findModArchive(const char* directory, const char* name)
   {
      // The order is the preference: with both files present, ".zip" is returned and ".nfe" is not
      // looked for.
      static const char* const Extensions[] = {".zip", ".nfe"};
      for (const char* extension : Extensions)
      {
         char fileName[Platform::MaxPathLength];
         char path[Platform::MaxPathLength];
         const S32 nameLength = strFormat(fileName, sizeof(fileName), "%s%s", name, extension);
         const S32 pathLength = strFormat(path, sizeof(path), "%s/%s", directory, fileName);
         if (nameLength < S32(sizeof(fileName)) && pathLength < S32(sizeof(path)) && Platform::isFile(path))
         {
            return StringTable::insert(fileName);
         }
      }
      return nullptr;
   }

   // Whether the object's full path, written into fullName, matches one pattern or one of a
   // TAB-separated list.
   bool matchesFullName(const ResourceObject* object, const char* pattern, bool anyOfList, char* fullName)
   {
      if (!object->getFullName(fullName, Platform::MaxPathLength))
      {
         return false;
      }
      // The two matchers take the name and the pattern in opposite order.
      return anyOfList ? WildcardMatcher::isMatchAny(fullName, pattern)
                       : WildcardMatcher::isMatch(pattern, fullName, false);
   }
}

// ---- Scans ----------------------------------------------------------------------------------------

void ResourceManager::addPath(const char* path, bool ignoreArchives)
{
   Platform::loadExcludedDirectories();
   scanPath(path, ignoreArchives, true);
   Platform::clearExcludedDirectories();
}

// addPath passes skipKnown as true to leave known files alone; setModPaths passes false, because a
// known file must go through addFile again to lose its mark.
void ResourceManager::scanPath(const char* path, bool ignoreArchives, bool skipKnown)
{
   Vector<Platform::FileInfo> records;
   Platform::dumpPath(path, records);
   for (const Platform::FileInfo& record : records)
   {
      addFile(record.directory, record.fileName, record.fileSize, ignoreArchives, skipKnown);
   }
}

void ResourceManager::addFile(const char* directory, StringTableEntry name, U32 size, bool ignoreArchives,
                              bool skipKnown)
{
   // An archive member of the same full path is no file on disk: the file is added in front of
   // it, whichever was scanned first.
   ResourceObject* object = mDictionary.findWithout(directory, name, ResourceObject::ArchiveMember);
   // Returning here also means that an archive already known as a plain file is not mounted by
   // this scan.
   if (object && skipKnown)
   {
      return;
   }
   if (!object)
   {
      object = insertResource(directory, name, nullptr, nullptr);
      if (!object)
      {
         return;
      }
   }
   mDictionary.pushBehind(object, ResourceObject::PlainFile);
   // Assigned rather than combined, so an Added mark set by setModPaths is cleared and the file
   // survives its final sweep.
   object->mFlags = ResourceObject::PlainFile;
   object->mFileOffset = 0;
   object->mFileSize = size;
   // A plain file is not compressed, so both sizes are the same.
   object->mCompressedFileSize = size;
   if (!ignoreArchives && isArchiveName(name))
   {
      mountArchive(object);
   }
}

void ResourceManager::mountArchive(ResourceObject* archiveObject)
{
   char basePath[Platform::MaxPathLength];
   if (!archiveObject->getFullName(basePath, sizeof(basePath)))
   {
      return;
   }
   // A repeated scan reuses the archive already open and goes through its members again, which
   // renews their flags.
   if (!archiveObject->mArchive)
   {
      Zip::ZipArchive* archive = new Zip::ZipArchive;
      // An archive that cannot be opened stays known as an ordinary plain file.
      if (!archive->openArchiveFile(basePath, File::Read))
      {
         delete archive;
         return;
      }
      // The object owns the archive from here on; the members below share the pointer.
      archiveObject->mArchive = archive;
      archiveObject->mArchivePath = archiveObject->mPath;
      archiveObject->mArchiveName = archiveObject->mName;
   }

   // data.zip in /game holds the files of /game/data/.
   *strFindLastChar(basePath, '.') = '\0';
   // Counts the '/' appended below: "/game/data" has 10 characters, so baseLength is 11. Comparing
   // with >= keeps a byte for the terminator, here and in the member check.
   const dsize_t baseLength = strLength(basePath) + 1;
   if (baseLength >= sizeof(basePath))
   {
      return;
   }
   strAppend(basePath, "/");

   for (ZipEntry* entry : archiveObject->mArchive->getFileEntries())
   {
      char memberPath[Platform::MaxPathLength];
      char fullPath[Platform::MaxPathLength];
      const char* memberName = entry->mHeader.getFileName();
      const dsize_t nameLength = strLength(memberName);
      if (nameLength == 0 || baseLength + nameLength >= sizeof(memberPath))
      {
         continue;
      }
      strJoin(memberPath, sizeof(memberPath), basePath, memberName, nullptr);
      forwardSlash(memberPath);
      // However the archive names its members, none becomes known outside its directory, and a
      // directory record names no file.
      if (memberPath[strLength(memberPath) - 1] == '/' ||
          !Platform::makeFullPath(memberPath, fullPath, sizeof(fullPath)) ||
          strCompareN(fullPath, basePath, baseLength) != 0)
      {
         continue;
      }
      // The prefix check above guarantees a slash. "/game/data/art/a.png" splits into the
      // directory "/game/data/art" and the file "a.png".
      char* slash = strFindLastChar(fullPath, '/');
      *slash = '\0';
      ResourceObject* member = createArchiveResource(fullPath, StringTable::insert(slash + 1),
                                                     archiveObject->mPath, archiveObject->mName);
      if (!member)
      {
         continue;
      }
      member->mFlags = ResourceObject::ArchiveMember;
      // This is where the member's local header starts in the archive, not its data.
      member->mFileOffset = entry->mHeader.mLocalHeadOffset;
      member->mFileSize = entry->mHeader.mUncompressedSize;
      member->mCompressedFileSize = entry->mHeader.mCompressedSize;
      member->mArchive = archiveObject->mArchive;
      // Points into an entry of the archive, so it is valid only as long as the archive is.
      member->mArchiveEntry = &entry->mHeader;
      // Behind a plain file of the same full path, so that a lookup meets the file on disk first.
      mDictionary.pushBehind(member, ResourceObject::PlainFile);
   }
}

void ResourceManager::removePath(const char* pattern)
{
   char fullName[Platform::MaxPathLength];
   for (ResourceObject* object = mAllHead.mAllNext; object;)
   {
      // Freeing an archive's object only detaches its members, so the next object stays.
      ResourceObject* next = object->mAllNext;
      // A ResourceHandle may still point to an object with an instance, so such an object stays
      // known.
      if (!object->mInstance && matchesFullName(object, pattern, false, fullName))
      {
         freeResource(object);
      }
      object = next;
   }
}

// ---- Mod paths ------------------------------------------------------------------------------------

void ResourceManager::setModPaths(U32 count, const char** paths)
{
   // Every file the mods do not bring again keeps the mark and goes at the end.
   Vector<ResourceObject*> marked;
   for (ResourceObject* object = mAllHead.mAllNext; object; object = object->mAllNext)
   {
      // Objects that already have the flag are left out of the list, so undoing the marks cannot
      // strip a flag that was there before this call.
      if (!(object->mFlags & ResourceObject::Added))
      {
         object->mFlags |= ResourceObject::Added;
         marked.push_back(object);
      }
   }

   Platform::loadExcludedDirectories();
   const char* currentDirectory = Platform::getCurrentDirectory();
   Vector<const char*> accepted;
   for (U32 i = 0; i < count; i++)
   {
      const char* path = paths[i];
      const bool modName = currentDirectory[0] != '\0' && isModName(path);
      // An excluded directory is not scanned, but an archive of the same name still gets the name
      // accepted.
      const bool isDirectory =
         modName && Platform::isSubDirectory(path, currentDirectory) && !Platform::isExcludedDirectory(path);
      StringTableEntry archive = modName ? findModArchive(currentDirectory, path) : nullptr;
      if (!isDirectory && !archive)
      {
         Con::error("setModPaths: invalid mod path directory name: '%s'", path);
         continue;
      }
      if (archive)
      {
         char archivePath[Platform::MaxPathLength];
         strFormat(archivePath, sizeof(archivePath), "%s/%s", currentDirectory, archive);
         addFile(currentDirectory, archive, U32(Platform::getFileSize(archivePath)), false, false);
      }
      if (isDirectory)
      {
         // Archives inside the mod directory are mounted too, since ignoreArchives is false.
         scanPath(path, false, false);
      }
      // Keeps the caller's pointer, which must not lie within mModPaths: that buffer is freed
      // before the names are copied.
      accepted.push_back(path);
   }
   Platform::clearExcludedDirectories();

   // With no name accepted nothing was scanned, so taking back the marks restores the state before
   // the call.
   if (accepted.empty())
   {
      for (ResourceObject* object : marked)
      {
         object->mFlags &= ~U32(ResourceObject::Added);
      }
      return;
   }

   dsize_t length = 0;
   for (const char* path : accepted)
   {
      // The extra character is the ";" after a name, or the terminator after the last: "base" and
      // "mod" need 5 + 4 = 9 bytes for "base;mod".
      length += strLength(path) + 1;
   }
   memFree(mModPaths);
   mModPaths = static_cast<char*>(memAlloc(length));
   mModPaths[0] = '\0';
   for (U32 i = 0; i < accepted.size(); i++)
   {
      if (i > 0)
      {
         strAppend(mModPaths, ";");
      }
      strAppend(mModPaths, accepted[i]);
   }

   for (ResourceObject* object = mAllHead.mAllNext; object;)
   {
      ResourceObject* next = object->mAllNext;
      // A marked object with an instance stays and keeps its mark; a later accepted list frees it
      // once the instance is gone, unless a mod brings the file again. Objects that had the flag
      // before the call go here too.
      if ((object->mFlags & ResourceObject::Added) && !object->mInstance)
      {
         freeResource(object);
      }
      object = next;
   }
}

// ---- Searches -------------------------------------------------------------------------------------

ResourceObject* ResourceManager::findNextMatch(const char* pattern, char* fullName, ResourceObject* previous)
{
   return findNextMatching(pattern, false, fullName, previous);
}

ResourceObject* ResourceManager::findNextMatchMultiExpr(const char* patterns, char* fullName,
                                                        ResourceObject* previous)
{
   return findNextMatching(patterns, true, fullName, previous);
}

// Continues from the link in previous, which must therefore still be known. fullName is written
// for each candidate tried, so after a null return it holds no match.
ResourceObject* ResourceManager::findNextMatching(const char* pattern, bool anyOfList, char* fullName,
                                                  ResourceObject* previous)
{
   for (ResourceObject* object = previous ? previous->mAllNext : mAllHead.mAllNext; object;
        object = object->mAllNext)
   {
      if (matchesFullName(object, pattern, anyOfList, fullName))
      {
         return object;
      }
   }
   return nullptr;
}

U32 ResourceManager::collectMatches(WildcardMatcher& matcher)
{
   LargeStatic static char names[MatchBufferSize];
   U32 used = 0;
   U32 taken = 0;
   for (ResourceObject* object = mAllHead.mAllNext; object && !matcher.isFull(); object = object->mAllNext)
   {
      char name[Platform::MaxPathLength];
      if (!object->getFullName(name, sizeof(name)))
      {
         continue;
      }
      const U32 length = strLength(name) + 1;
      // Ends the walk at the first name that does not fit, before testing whether it matches;
      // shorter names further on are not offered.
      if (used + length > MatchBufferLimit)
      {
         break;
      }
      strCopy(names + used, name);
      // The name is offered from its final place because the matcher keeps the pointer. Space is
      // used up only on a match: after "/game/a.cs" is taken at 0 the next name goes to 11,
      // otherwise to 0 again.
      if (matcher.addIfMatch(names + used))
      {
         used += length;
         taken++;
      }
   }
   return taken;
}

// Asks the known files, not the disk, so the manager must exist and the directory must have been
// scanned before.
bool isBehaviorUnitTestPresent()
{
   return gResourceManager->find("unitTests/behaviorUnitTest.cs") != nullptr;
}
