/*
 * Finds known files by name, builds instances from them with the function registered for their
 * extension, and counts the locks that keep each instance in use. A load looks up the record,
 * locks it, takes it off the purge list and constructs the instance if there is none; the last
 * unlock puts the record on that list, where the instance waits for another load or for purge.
 * Records also sit on a second list, headed by mAllHead, which the manager walks to drop an
 * archive and to free what is left at the end. Records and handles reach the manager through
 * gResourceManager, so create has to run before they are used.
 */
#include "core/resManager.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/crc.h"
#include "core/fileStream.h"
#include "core/filterStream.h"
#include "core/scratchAllocator.h"
#include "core/utility.h"
#include "core/zip/zipArchive.h"
#include "platform/platformAssert.h"
#include "platform/platformMemory.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"

ResourceManager* gResourceManager = nullptr;

namespace
{
   // The script variable stays bound to this for the rest of the process, so it must outlive
   // any one manager.
   StringTableEntry gExcludedDirectories = nullptr;

   // Files of these types carry the checksum of their contents.
   const char* const ChecksummedExtensions = ".ter.dif.dts";

   // The scratch allocator starts each piece on this boundary.
   constexpr U32 ScratchAlignment = 8;

   // Whether the full, normalised path lies inside the full, normalised directory; only whole
   // components count, so "/game" holds neither "/game2/x" nor "/game" itself.
   bool isInsideDirectory(const char* path, const char* directory)
   {
      const dsize_t length = strLength(directory);
      if (length == 0 || strCompareN(path, directory, length) != 0)
      {
         return false;
      }
      // A directory that ends in '/' has already matched its separator, so one more character is
      // enough: "/" holds "/a". For "/game" the test is on index 5, which is '/' in "/game/x" and
      // '2' in "/game2/x".
      return directory[length - 1] == '/' ? path[length] != '\0' : path[length] == '/';
   }

   // Directory, '/' and name in buffer; false when they do not fit.
   bool joinPath(char* buffer, U32 size, const char* directory, const char* name)
   {
      const dsize_t directoryLength = strLength(directory);
      const char* separator = directoryLength > 0 && directory[directoryLength - 1] == '/' ? "" : "/";
      // Reaching size counts as too long because the terminator needs a byte: "/a" and "b.txt"
      // take 2 + 1 + 5 = 8 characters and need a buffer of 9.
      if (directoryLength + strLength(separator) + strLength(name) >= size)
      {
         return false;
      }
      strJoin(buffer, size, directory, separator, name, nullptr);
      return true;
   }

   // Opens the file, making its folders when they are missing: most writes go where files were
   // written before, so the open is tried first and the folders cost system calls only when it
   // fails.
   bool openMakingFolders(const char* fullPath, FileStream& stream, File::AccessMode accessMode)
   {
      return stream.open(fullPath, accessMode) ||
             (Platform::createPath(fullPath) && stream.open(fullPath, accessMode));
   }
}

// ---- ResourceObject -------------------------------------------------------------------------------

ResourceInstance* ResourceObject::construct()
{
   // The instance is returned, not stored: load keeps it in mInstance, while loadInstance passes
   // it straight to its caller. Each way out after this point has to close the stream.
   Stream* stream = gResourceManager->openObjectStream(this);
   if (!stream)
   {
      return nullptr;
   }

   // The extension is compared with its dot, so "hill.ter" gets a checksum, while "notes.txt" and
   // a name without a dot get InvalidCrc.
   const char* extension = strFindLastChar(mName, '.');
   mCrc = extension && strFindSubstring(ChecksummedExtensions, extension) ? computeStreamCRC32(stream)
                                                                          : InvalidCrc;

   ResourceCreateFunction createFunction = gResourceManager->getCreateFunction(mName);
   if (!createFunction)
   {
      Con::error("ResourceObject::construct: NULL resource create function for '%s'.", mName);
      gResourceManager->closeStream(stream);
      return nullptr;
   }

   ResourceInstance* instance = createFunction(*stream);
   if (instance)
   {
      instance->mSourceResource = this;
   }
   gResourceManager->closeStream(stream);
   return instance;
}

void ResourceObject::destruct()
{
   // Deleting null does nothing and the pointer is cleared afterwards, so repeated calls are
   // harmless; freeResource relies on this when purge has already destroyed the instance.
   delete mInstance;
   mInstance = nullptr;
}

void ResourceObject::purge()
{
   // Handles still use the instance of a locked object.
   if (mLockCount > 0)
   {
      return;
   }
   // Only the instance goes. The record stays in the dictionary, even one flagged Added, unlike in
   // ResourceManager::purge.
   unlinkPurge();
   destruct();
}

void ResourceObject::getFileTime(Platform::FileTime* modifyTime) const
{
   // When there is no directory or the joined path does not fit, modifyTime is left untouched, so
   // a caller that reads it must have set it beforehand.
   if (!mPath || !mName)
   {
      return;
   }
   char directory[Platform::MaxPathLength];
   char path[Platform::MaxPathLength];
   if (!Platform::makeFullPath(mPath, directory, sizeof(directory)) ||
       !joinPath(path, sizeof(path), directory, mName))
   {
      return;
   }
   Platform::getFileTimes(path, modifyTime);
}

bool ResourceObject::ownsArchive() const
{
   // The archive's own record names itself as its archive, for example "/game" and "a.zip" in both
   // pairs. Members share the mArchive pointer but differ in path or name, so a single record
   // answers for deleting the archive. The strings are interned, which is why comparing pointers
   // is enough.
   return mArchive && mPath == mArchivePath && mName == mArchiveName;
}

bool ResourceObject::getFullName(char* buffer, U32 size) const
{
   if (mPath)
   {
      return joinPath(buffer, size, mPath, mName);
   }
   if (strLength(mName) >= size)
   {
      return false;
   }
   strCopy(buffer, mName);
   return true;
}

// Inserts right behind the list head, so the object released last comes first. The object must be
// off the list: linking it twice would break the links of its old neighbours.
void ResourceObject::linkPurge(ResourceObject* head)
{
   mPurgePrev = head;
   mPurgeNext = head->mPurgeNext;
   if (mPurgeNext)
   {
      mPurgeNext->mPurgePrev = this;
   }
   head->mPurgeNext = this;
}

void ResourceObject::unlinkPurge()
{
   // The first object on the list points back to the head, so a null mPurgePrev means the object
   // is not listed. Clearing both links below keeps that test true and makes a second call do
   // nothing.
   if (!mPurgePrev)
   {
      return;
   }
   mPurgePrev->mPurgeNext = mPurgeNext;
   if (mPurgeNext)
   {
      mPurgeNext->mPurgePrev = mPurgePrev;
   }
   mPurgeNext = nullptr;
   mPurgePrev = nullptr;
}

// Works like linkPurge but with links of its own, so a record can be on both lists at the same
// time.
void ResourceObject::linkAll(ResourceObject* head)
{
   mAllPrev = head;
   mAllNext = head->mAllNext;
   if (mAllNext)
   {
      mAllNext->mAllPrev = this;
   }
   head->mAllNext = this;
}

void ResourceObject::unlinkAll()
{
   if (!mAllPrev)
   {
      return;
   }
   mAllPrev->mAllNext = mAllNext;
   if (mAllNext)
   {
      mAllNext->mAllPrev = mAllPrev;
   }
   mAllNext = nullptr;
   mAllPrev = nullptr;
}

// ---- ResourceHandle -------------------------------------------------------------------------------

// A copy holds a lock of its own. The object is off the purge list while the original holds one.
ResourceHandle::ResourceHandle(const ResourceHandle& other) : mObject(other.mObject)
{
   if (mObject)
   {
      mObject->mLockCount++;
   }
}

ResourceHandle::ResourceHandle(ResourceHandle&& other) noexcept : mObject(other.mObject)
{
   // The lock moves over with the pointer, so the count does not change; emptying the source keeps
   // it from giving the same lock back.
   other.mObject = nullptr;
}

ResourceHandle& ResourceHandle::operator=(const ResourceHandle& other)
{
   if (other.mObject)
   {
      other.mObject->mLockCount++;
   }
   unlock();
   mObject = other.mObject;
   return *this;
}

ResourceHandle& ResourceHandle::operator=(ResourceHandle&& other) noexcept
{
   // On a self-move, unlock would give up the lock and empty the handle before its object was
   // read.
   if (this != &other)
   {
      unlock();
      mObject = other.mObject;
      other.mObject = nullptr;
   }
   return *this;
}

void ResourceHandle::unlock()
{
   if (mObject)
   {
      gResourceManager->unlock(mObject);
      // A second call then finds null and gives nothing back, so a handle releases its lock once.
      mObject = nullptr;
   }
}

// ---- Set-up and the extension registry ------------------------------------------------------------

void ResourceManager::create()
{
   AssertFatal(gResourceManager == nullptr, "ResourceManager::create - the resource manager already exists");
   gResourceManager = new ResourceManager;
}

void ResourceManager::destroy()
{
   // The pointer is cleared after the destructor has run, because purging destroys instances, and
   // an instance that holds handles releases them through gResourceManager.
   delete gResourceManager;
   gResourceManager = nullptr;
}

ResourceManager::ResourceManager()
{
   // Each new manager sets the list back to this default, replacing what a script stored under an
   // earlier one.
   gExcludedDirectories = StringTable::insert(".svn;CVS", true);
   Con::addVariable("Pref::ResourceManager::excludedDirectories", TypeString, &gExcludedDirectories);
}

ResourceManager::~ResourceManager()
{
   // Frees the unlocked instances first; the loop below then takes the remaining records whatever
   // their lock count.
   purge();
   while (mAllHead.mAllNext)
   {
      ResourceObject* object = mAllHead.mAllNext;
      object->unlinkAll();
      object->destruct();
      // Asked before the record is deleted. The test compares the archive pointer with null
      // without following it, so the loop may reach an archive before or after its members.
      if (object->ownsArchive())
      {
         delete object->mArchive;
      }
      delete object;
   }
   while (mExtensions)
   {
      ExtensionEntry* next = mExtensions->next;
      delete mExtensions;
      mExtensions = next;
   }
   clearMissingFileList();
   mMissingFiles.compact();
   memFree(mWriteablePaths);
   memFree(mModPaths);
}

void ResourceManager::registerExtension(const char* nameWithExtension, ResourceCreateFunction createFunction)
{
   const char* extension = strFindLastChar(nameWithExtension, '.');
   AssertFatal(extension != nullptr, "ResourceManager::registerExtension - the name has no extension");
   // New entries go to the front, so the latest registration of an extension is the one
   // getCreateFunction finds.
   mExtensions = new ExtensionEntry{StringTable::insert(extension), createFunction, mExtensions};
}

ResourceCreateFunction ResourceManager::getCreateFunction(const char* fileName) const
{
   const char* extension = strFindLastChar(fileName, '.');
   // An extension that was never interned cannot have been registered, so the list need not be
   // walked.
   StringTableEntry entry = extension ? StringTable::lookup(extension) : nullptr;
   if (!entry)
   {
      return nullptr;
   }
   for (const ExtensionEntry* registered = mExtensions; registered; registered = registered->next)
   {
      if (registered->extension == entry)
      {
         return registered->createFunction;
      }
   }
   return nullptr;
}

// ---- Records --------------------------------------------------------------------------------------

ResourceObject* ResourceManager::newResource()
{
   ResourceObject* object = new ResourceObject;
   // Added marks a record with no file behind it yet. Unless the flags are replaced, purge frees
   // the record together with its instance.
   object->mFlags = ResourceObject::Added;
   object->linkAll(&mAllHead);
   return object;
}

void ResourceManager::deleteResource(ResourceObject* object)
{
   object->unlinkPurge();
   object->unlinkAll();
   // The dictionary finds the bucket from the record's path and name, so this has to come before
   // the delete. The instance and an owned archive are not handled here; freeResource sees to them
   // first.
   mDictionary.remove(object);
   delete object;
}

ResourceObject* ResourceManager::createResource(const char* path, StringTableEntry file)
{
   AssertFatal(file != nullptr, "ResourceManager::createResource - a file needs a name");
   // The record found may be an archive member, since this find does not look at flags or
   // archives.
   if (ResourceObject* known = mDictionary.find(path, file))
   {
      return known;
   }
   return insertResource(path, file, nullptr, nullptr);
}

ResourceObject* ResourceManager::createArchiveResource(const char* path, StringTableEntry file,
                                                       StringTableEntry archivePath,
                                                       StringTableEntry archiveName)
{
   AssertFatal(file != nullptr, "ResourceManager::createArchiveResource - a file needs a name");
   // The archive is part of the match, so one full path can have a separate record for each
   // archive that contains it.
   if (ResourceObject* known = mDictionary.find(path, file, archivePath, archiveName))
   {
      return known;
   }
   return insertResource(path, file, archivePath, archiveName);
}

ResourceObject* ResourceManager::insertResource(const char* path, StringTableEntry file,
                                                StringTableEntry archivePath, StringTableEntry archiveName)
{
   ResourceObject* object = newResource();
   object->mArchivePath = archivePath;
   object->mArchiveName = archiveName;
   if (!mDictionary.insert(object, path, file))
   {
      // A failed insert has not linked the record into a bucket, so the list link is all there is
      // to undo.
      object->unlinkAll();
      delete object;
      return nullptr;
   }
   return object;
}

void ResourceManager::freeResource(ResourceObject* object)
{
   object->destruct();
   if (object->ownsArchive())
   {
      deleteArchiveOf(object);
   }
   deleteResource(object);
}

void ResourceManager::deleteArchiveOf(ResourceObject* owner)
{
   // The members stay known but can no longer be opened.
   for (ResourceObject* object = mAllHead.mAllNext; object; object = object->mAllNext)
   {
      if (object != owner && object->mArchive == owner->mArchive)
      {
         // Without an archive pointer openObjectStream returns null for the member, instead of
         // following one to a deleted archive.
         object->mArchive = nullptr;
         object->mArchiveEntry = nullptr;
      }
   }
   delete owner->mArchive;
   // From here ownsArchive is false for this record, so the archive is not deleted a second time.
   owner->mArchive = nullptr;
}

// ---- Lookup and loading ---------------------------------------------------------------------------

bool ResourceManager::splitName(const char* fileName, bool intern, char* directory,
                                StringTableEntry& file) const
{
   if (!fileName || strLength(fileName) >= Platform::MaxPathLength)
   {
      return false;
   }
   strCopy(directory, fileName);
   forwardSlash(directory);
   char* slash = strFindLastChar(directory, '/');
   const char* name = slash ? slash + 1 : directory;
   // The name must be interned before the directory is cut off, because name points into the same
   // buffer and two of the cuts below overwrite its first character. "a/b.txt" leaves "a",
   // "/b.txt" leaves "/" and "b.txt" leaves an empty directory.
   file = intern ? StringTable::insert(name) : StringTable::lookup(name);
   if (!slash)
   {
      directory[0] = '\0';
   }
   else if (slash == directory)
   {
      // A file in the root directory.
      slash[1] = '\0';
   }
   else
   {
      *slash = '\0';
   }
   return file != nullptr;
}

ResourceObject* ResourceManager::find(const char* fileName)
{
   char directory[Platform::MaxPathLength];
   StringTableEntry file;
   ResourceObject* object = nullptr;
   if (splitName(fileName, false, directory, file))
   {
      // A name without a directory is looked up under a null path, so it matches records that have
      // none and is not completed with the current directory.
      object = mDictionary.find(directory[0] != '\0' ? directory : nullptr, file);
   }
   // Methods that start with find, such as load and getSize, log their misses here too. The same
   // name may be stored repeatedly; getMissingFileList drops the repeats.
   if (!object && mLogMissingFiles && fileName)
   {
      mMissingFiles.push_back(strDuplicate(fileName));
   }
   return object;
}

ResourceObject* ResourceManager::load(const char* fileName)
{
   ResourceObject* object = find(fileName);
   if (!object)
   {
      return nullptr;
   }
   // Locked and unlisted before construct, so that a purge started by the create function cannot
   // free the record under it.
   object->mLockCount++;
   object->unlinkPurge();
   if (!object->mInstance)
   {
      object->mInstance = object->construct();
      if (!object->mInstance)
      {
         // Decremented directly, because unlock would put a record without an instance on the
         // purge list.
         object->mLockCount--;
         return nullptr;
      }
   }
   return object;
}

void ResourceManager::unlock(ResourceObject* object)
{
   if (!object)
   {
      return;
   }
   AssertFatal(object->mLockCount > 0, "ResourceManager::unlock - the object holds no lock");
   // With two locks the first call leaves 1 and changes nothing else; the second reaches 0 and
   // lists the object. Its instance is kept, so a load before the next purge needs no
   // construction.
   if (--object->mLockCount == 0)
   {
      object->linkPurge(&mPurgeHead);
   }
}

ResourceInstance* ResourceManager::loadInstance(const char* fileName)
{
   ResourceObject* object = find(fileName);
   // Takes no lock and keeps no reference: each call constructs anew, and the result is the
   // caller's to delete.
   return object ? object->construct() : nullptr;
}

bool ResourceManager::add(const char* fileName, ResourceInstance* instance)
{
   AssertFatal(instance != nullptr, "ResourceManager::add - no instance to add");
   char directory[Platform::MaxPathLength];
   StringTableEntry file;
   if (!splitName(fileName, true, directory, file))
   {
      return false;
   }
   ResourceObject* object = createResource(directory[0] != '\0' ? directory : nullptr, file);
   // On false the instance still belongs to the caller. On success destruct will delete it.
   if (!object || object->mInstance)
   {
      return false;
   }
   // A new record was linked at the head of its bucket; this moves it behind the leading records
   // that stand for real files.
   mDictionary.pushBehind(object, ResourceObject::ArchiveMember | ResourceObject::PlainFile);
   instance->mSourceResource = object;
   object->mInstance = instance;
   // Locking once and unlocking puts the object on the purge list, so an added instance that
   // nobody loads goes with the next purge.
   object->mLockCount = 1;
   unlock(object);
   return true;
}

void ResourceManager::purge()
{
   // Takes the first object afresh each time, because destroying an instance may release handles
   // and so list further objects. Those are purged in the same call.
   while (ResourceObject* object = mPurgeHead.mPurgeNext)
   {
      object->unlinkPurge();
      object->destruct();
      // With its instance gone, an Added record has nothing to be constructed from again, so the
      // record goes too.
      if (object->mFlags & ResourceObject::Added)
      {
         freeResource(object);
      }
   }
}

// ---- Streams --------------------------------------------------------------------------------------

Stream* ResourceManager::openStream(const char* fileName)
{
   ResourceObject* object = find(fileName);
   return object ? openObjectStream(object) : nullptr;
}

Stream* ResourceManager::openObjectStream(ResourceObject* object)
{
   if (mFileAccessEcho)
   {
      Con::print("FILE ACCESS: %s/%s", object->mPath, object->mName);
   }
   if (object->mFlags & ResourceObject::PlainFile)
   {
      char path[Platform::MaxPathLength];
      if (!object->mPath || !joinPath(path, sizeof(path), object->mPath, object->mName))
      {
         return nullptr;
      }
      FileStream* stream = new FileStream;
      if (!stream->open(path, File::Read))
      {
         delete stream;
         return nullptr;
      }
      // Refreshes the recorded size from the file as it is now; getCrc depends on this when it
      // sizes its buffer.
      object->mFileSize = stream->getStreamSize();
      return stream;
   }
   if ((object->mFlags & ResourceObject::ArchiveMember) && object->mArchive)
   {
      return object->mArchive->openFileForRead(object->mArchiveEntry);
   }
   return nullptr;
}

void ResourceManager::closeStream(Stream* stream)
{
   // The stream has to come from openObjectStream. A plain file's stream is deleted directly; a
   // null stream also ends here, without effect.
   FilterStream* filter = dynamic_cast<FilterStream*>(stream);
   if (!filter)
   {
      delete stream;
      return;
   }
   // The stream under the last filter is the archive's own.
   while (filter)
   {
      Stream* inner = filter->getStream();
      // Detached before the delete so that the filter lets go of the inner stream, which is either
      // the next filter to delete or the archive's stream, left open.
      filter->detachStream();
      delete filter;
      filter = dynamic_cast<FilterStream*>(inner);
   }
}

U32 ResourceManager::getSize(const char* fileName)
{
   ResourceObject* object = find(fileName);
   // Zero means an unknown file as well as an empty one. openFileForWrite also records 0, which
   // stays until openObjectStream next reads the size.
   return object ? object->mFileSize : 0;
}

StringTableEntry ResourceManager::getFilePath(const char* fileName)
{
   ResourceObject* object = find(fileName);
   return object ? object->mPath : nullptr;
}

bool ResourceManager::getCrc(const char* fileName, U32& crc)
{
   ResourceObject* object = find(fileName);
   // A locked object is refused because its instance, which is destroyed below, is still in use.
   // Records without a file have nothing to read.
   if (!object || !(object->mFlags & (ResourceObject::ArchiveMember | ResourceObject::PlainFile)) ||
       object->mLockCount != 0)
   {
      return false;
   }
   object->unlinkPurge();
   object->destruct();

   Stream* stream = openObjectStream(object);
   if (!stream)
   {
      return false;
   }
   // Read after the stream is opened, since opening a plain file updates mFileSize.
   const U32 size = object->mFileSize;
   // The space is compared with the alignment before subtracting because the values are unsigned:
   // 5 - 8 would wrap to a huge number. With 1000 bytes left, files up to 992 use the scratch
   // space and larger ones the heap.
   const U32 spaceLeft = ScratchAllocator::getSpaceLeft();
   // A piece may start up to one alignment step past the water mark.
   const bool inScratch = spaceLeft >= ScratchAlignment && size <= spaceLeft - ScratchAlignment;
   const ScratchMark mark;
   void* buffer = inScratch ? ScratchAllocator::alloc(size) : memAlloc(size);
   // An empty file counts as read whatever the allocation returned. On failure crc keeps its old
   // value.
   const bool read = size == 0 || (buffer && stream->read(size, buffer));
   if (read)
   {
      crc = computeCRC32(buffer, size, CRC32InitialValue);
   }
   if (!inScratch)
   {
      memFree(buffer);
   }
   closeStream(stream);
   return read;
}

// ---- Writing --------------------------------------------------------------------------------------

void ResourceManager::setWriteablePath(const char* paths)
{
   memFree(mWriteablePaths);
   // A null or empty list lifts the restriction: isWriteableFileName then accepts every path that
   // is not empty.
   mWriteablePaths = paths && paths[0] != '\0' ? strDuplicate(paths) : nullptr;
}

bool ResourceManager::isWriteableFileName(const char* path)
{
   if (!path || path[0] == '\0')
   {
      return false;
   }
   if (!mWriteablePaths)
   {
      return true;
   }

   char fullPath[Platform::MaxPathLength];
   // Normalising first keeps ".." from stepping out of a directory: "/game/../x.txt" becomes
   // "/x.txt", which is not inside "/game".
   if (!Platform::makeFullPath(path, fullPath, sizeof(fullPath)))
   {
      return false;
   }
   // Only the last component is searched, so "/a.b/c" is refused although its folder has a dot.
   const char* lastSlash = strFindLastChar(fullPath, '/');
   if (!strFindChar(lastSlash ? lastSlash + 1 : fullPath, '.'))
   {
      return false;
   }

   char entry[Platform::MaxPathLength];
   char directory[Platform::MaxPathLength];
   for (const char* cursor = mWriteablePaths; *cursor != '\0';)
   {
      // For "base;mods" the first length is 4, the cursor then stops on ';' and steps over it to
      // "mods". Entries too long for the buffer are skipped.
      const dsize_t length = strSpanExcluding(cursor, ";");
      // An empty entry names no directory; it must not allow every path.
      if (length > 0 && length < sizeof(entry))
      {
         strCopyN(entry, cursor, length);
         entry[length] = '\0';
         if (Platform::makeFullPath(entry, directory, sizeof(directory)) &&
             isInsideDirectory(fullPath, directory))
         {
            return true;
         }
      }
      cursor += length;
      if (*cursor == ';')
      {
         cursor++;
      }
   }

   // The preferences directory is allowed in addition to the listed ones; when there is none, the
   // path is refused.
   StringTableEntry prefsPath = getPrefsPath();
   return prefsPath && Platform::makeFullPath(prefsPath, directory, sizeof(directory)) &&
          isInsideDirectory(fullPath, directory);
}

bool ResourceManager::openFileForWrite(const char* fileName, FileStream& stream, File::AccessMode accessMode)
{
   // A bare name such as "x.txt" is refused even when no writeable paths are set.
   if (!isWriteableFileName(fileName) || (!strFindChar(fileName, '/') && !strFindChar(fileName, '\\')))
   {
      return false;
   }
   // The checked path is the one opened: the system would resolve ".." after following links.
   char fullPath[Platform::MaxPathLength];
   if (!Platform::makeFullPath(fileName, fullPath, sizeof(fullPath)) ||
       !openMakingFolders(fullPath, stream, accessMode))
   {
      return false;
   }

   char* slash = strFindLastChar(fullPath, '/');
   // Interned before the cut: for "/a.txt" the slash moves on by one to keep "/" as the directory,
   // and the terminator then overwrites the 'a'.
   StringTableEntry file = StringTable::insert(slash + 1);
   if (slash == fullPath)
   {
      slash++;
   }
   *slash = '\0';
   if (ResourceObject* object = createResource(fullPath, file))
   {
      // Replacing the flags turns an Added record into a plain file, so purge keeps the record and
      // later reads come from disk.
      object->mFlags = ResourceObject::PlainFile;
      object->mFileOffset = 0;
      object->mFileSize = 0;
      object->mCompressedFileSize = 0;
   }
   return true;
}

// ---- Missing files --------------------------------------------------------------------------------

void ResourceManager::setMissingFileLogging(bool on)
{
   mLogMissingFiles = on;
   if (!on)
   {
      clearMissingFileList();
   }
}

bool ResourceManager::getMissingFileList(Vector<char*>& names)
{
   // False leaves names untouched. Otherwise the strings pass to the caller, who must release them
   // with memFree.
   if (mMissingFiles.empty())
   {
      return false;
   }
   for (char* missing : mMissingFiles)
   {
      bool known = false;
      for (const char* name : names)
      {
         // Names are also compared with those the caller already had, ignoring case: after
         // "A.ter", "a.ter" is freed as a repeat.
         if (strCompareNoCase(name, missing) == 0)
         {
            known = true;
            break;
         }
      }
      if (known)
      {
         memFree(missing);
      }
      else
      {
         names.push_back(missing);
      }
   }
   // Clears the pointers without freeing them, as each string has been handed over or released
   // above.
   mMissingFiles.clear();
   return true;
}

void ResourceManager::clearMissingFileList()
{
   // These are copies made by find that no caller has taken over, so they are freed before the
   // pointers are dropped.
   for (char* missing : mMissingFiles)
   {
      memFree(missing);
   }
   mMissingFiles.clear();
}
