#pragma once
// The engine's one view of the game's files. Every file of the mounted directories and archives
// has a ResourceObject, keyed in the dictionary by its full directory and its file name. Files
// that become shared objects are built once by the create function registered for their
// extension, counted by locks, kept after their last user lets go and freed by a purge. The
// manager also decides where the engine may write.

#include "core/resDictionary.h"
#include "core/stringTable.h"
#include "core/tVector.h"
#include "platform/platformFile.h"
#include "platform/platformFileSystem.h"
#include "platform/types.h"

class FileStream;
class ResourceObject;
class Stream;
class WildcardMatcher;

namespace Zip
{
   class CentralDir;
   class ZipArchive;
}

// Everything built from a file. The manager deletes it through its destructor.
class ResourceInstance
{
public:
   ResourceInstance() = default;
   virtual ~ResourceInstance() = default;
   ResourceInstance(const ResourceInstance&) = delete;
   ResourceInstance& operator=(const ResourceInstance&) = delete;

   ResourceObject* mSourceResource = nullptr;
};

// Builds an instance from the opened stream of a file, or returns null when it cannot.
typedef ResourceInstance* (*ResourceCreateFunction)(Stream& stream);

// One known file: a plain file in a directory, a member of a mounted archive, or a name given to
// an instance built in memory.
class ResourceObject
{
public:
   enum Flags
   {
      ArchiveMember = BIT(0),
      PlainFile = BIT(1),
      Added = BIT(2)
   };

   // The checksum of a file that has none computed.
   static constexpr U32 InvalidCrc = 0xFFFFFFFF;

   ResourceObject() = default;
   // Linked into the manager's lists by address.
   ResourceObject(const ResourceObject&) = delete;
   ResourceObject& operator=(const ResourceObject&) = delete;

   // Builds a new instance from the file; null when it cannot be opened or read.
   ResourceInstance* construct();
   // Deletes the cached instance.
   void destruct();
   // Takes an unlocked object off the purge list and deletes its instance at once.
   void purge();
   // Writes the file's last-write time into modifyTime when the file is on disk; callers preset
   // it, since archive members and objects without a name leave it alone.
   void getFileTime(Platform::FileTime* modifyTime) const;
   // The object of a plain file mounted as an archive, which owns that archive.
   bool ownsArchive() const;
   // Directory, '/' and file name (the name alone without a directory) in buffer; false when
   // they do not fit.
   bool getFullName(char* buffer, U32 size) const;

   bool isOnPurgeList() const { return mPurgePrev != nullptr; }
   void linkPurge(ResourceObject* head);
   void unlinkPurge();
   void linkAll(ResourceObject* head);
   void unlinkAll();

   ResourceObject* mPurgeNext = nullptr;
   ResourceObject* mPurgePrev = nullptr;
   ResourceObject* mDictionaryNext = nullptr;
   ResourceObject* mAllNext = nullptr;
   ResourceObject* mAllPrev = nullptr;
   U32 mFlags = 0;
   StringTableEntry mPath = nullptr;
   StringTableEntry mName = nullptr;
   StringTableEntry mArchivePath = nullptr;
   StringTableEntry mArchiveName = nullptr;
   U32 mFileOffset = 0;
   U32 mFileSize = 0;
   U32 mCompressedFileSize = 0;
   ResourceInstance* mInstance = nullptr;
   S32 mLockCount = 0;
   U32 mCrc = InvalidCrc;
   Zip::ZipArchive* mArchive = nullptr;
   const Zip::CentralDir* mArchiveEntry = nullptr;
};

class ResourceManager
{
public:
   // The start-up creates the one manager after the string table; the shutdown destroys it.
   static void create();
   static void destroy();

   ResourceManager();
   ~ResourceManager();
   ResourceManager(const ResourceManager&) = delete;
   ResourceManager& operator=(const ResourceManager&) = delete;

   // The extension is the text from the last '.' of nameWithExtension; the latest registration
   // of an extension wins.
   void registerExtension(const char* nameWithExtension, ResourceCreateFunction createFunction);
   ResourceCreateFunction getCreateFunction(const char* fileName) const;

   // The known object or a new one added by hand; null when the path does not fit.
   ResourceObject* createResource(const char* path, StringTableEntry file);
   ResourceObject* createArchiveResource(const char* path, StringTableEntry file,
                                         StringTableEntry archivePath, StringTableEntry archiveName);
   void freeResource(ResourceObject* object);

   ResourceObject* find(const char* fileName);
   // Takes a lock and builds the instance when there is none; null when that fails.
   ResourceObject* load(const char* fileName);
   void unlock(ResourceObject* object);
   // A fresh instance that the caller owns; nothing is cached or locked.
   ResourceInstance* loadInstance(const char* fileName);
   // Gives an instance built in memory a name; it stays cached until the next purge. False, with
   // the instance left to the caller, when the name already has one.
   bool add(const char* fileName, ResourceInstance* instance);

   Stream* openStream(const char* fileName);
   Stream* openObjectStream(ResourceObject* object);
   // Deletes the filters of an archive member's stream and a plain file's stream.
   void closeStream(Stream* stream);
   U32 getSize(const char* fileName);
   StringTableEntry getFilePath(const char* fileName);
   // The checksum register over the whole file, not complemented. False for an unknown or
   // locked file.
   bool getCrc(const char* fileName, U32& crc);
   // Deletes the instance of every unlocked object, and the objects added by hand.
   void purge();

   // Directories separated by ";" under which files may be written; empty allows any.
   void setWriteablePath(const char* paths);
   bool isWriteableFileName(const char* path);
   // Opens stream on the file after the write check, creating its directories, and makes the
   // file known as a plain file.
   bool openFileForWrite(const char* fileName, FileStream& stream, File::AccessMode accessMode = File::Write);

   // Makes every file below path known, skipping the excluded directories and files already
   // known, and mounts the ".zip" and ".nfe" archives there unless ignoreArchives. An archive
   // overlays the directory beside it named after it without its extension; a file on disk
   // shadows the member of the same full path.
   void addPath(const char* path, bool ignoreArchives = false);
   // Forgets every file whose full path matches the pattern, ignoring case, unless it holds an
   // instance.
   void removePath(const char* pattern);
   // Mounts the named directories of the current directory, and the archives "<name>.zip" (or
   // else "<name>.nfe") there, and forgets every other file that holds no instance. Names that
   // name neither are reported; when no name is accepted nothing changes.
   void setModPaths(U32 count, const char** paths);
   // The accepted mod directories joined with ";", or null before the first accepted list.
   const char* getModPaths() const { return mModPaths; }

   // The next known file after previous (the newest when null) whose full path matches the
   // pattern, ignoring case, with that path in fullName (Platform::MaxPathLength bytes).
   ResourceObject* findNextMatch(const char* pattern, char* fullName, ResourceObject* previous = nullptr);
   // The same with a list of patterns separated by TAB characters.
   ResourceObject* findNextMatchMultiExpr(const char* patterns, char* fullName,
                                          ResourceObject* previous = nullptr);
   // Offers the full path of every known file, newest first, until the matcher is full or the
   // names kept would pass 16379 bytes. The names kept live in one buffer that the next call
   // overwrites. Returns the number of names the matcher took.
   U32 collectMatches(WildcardMatcher& matcher);

   // Reports every stream opened on the console.
   void setFileAccessEcho(bool on) { mFileAccessEcho = on; }

   // Switching logging off forgets the names recorded.
   void setMissingFileLogging(bool on);
   // Moves the recorded names into names, which then owns them; names already there (ignoring
   // case) are freed. False when nothing was recorded.
   bool getMissingFileList(Vector<char*>& names);
   void clearMissingFileList();

private:
   struct ExtensionEntry
   {
      StringTableEntry extension;
      ResourceCreateFunction createFunction;
      ExtensionEntry* next;
   };

   // The record of a new object, linked into the all-resources list.
   ResourceObject* newResource();
   void deleteResource(ResourceObject* object);
   // Splits fileName at its last '/' into directory ("" without one) and the file's entry, which
   // is looked up only unless intern. False when the name is too long or its file never interned.
   bool splitName(const char* fileName, bool intern, char* directory, StringTableEntry& file) const;
   void deleteArchiveOf(ResourceObject* object);
   // A new object for (path, file), whatever the dictionary already holds under that name.
   ResourceObject* insertResource(const char* path, StringTableEntry file, StringTableEntry archivePath,
                                  StringTableEntry archiveName);

   // Makes the files under path known; skipKnown leaves files already known as they are.
   void scanPath(const char* path, bool ignoreArchives, bool skipKnown);
   // The plain file's object, refreshed from the listing, mounted when it is an archive.
   void addFile(const char* directory, StringTableEntry name, U32 size, bool ignoreArchives, bool skipKnown);
   // Makes every member of the archive file's object known under the directory beside it.
   void mountArchive(ResourceObject* archiveObject);
   ResourceObject* findNextMatching(const char* pattern, bool anyOfList, char* fullName,
                                    ResourceObject* previous);

   char* mWriteablePaths = nullptr;
   char* mModPaths = nullptr;
   ResourceObject mPurgeHead;
   ResourceObject mAllHead;
   ResourceDictionary mDictionary;
   bool mFileAccessEcho = false;
   Vector<char*> mMissingFiles;
   bool mLogMissingFiles = false;
   ExtensionEntry* mExtensions = nullptr;
};

extern ResourceManager* gResourceManager;

// Whether the component unit test's script is among the known files.
bool isBehaviorUnitTestPresent();

// Holds one lock on a loaded object, given back by unlock or destruction.
class ResourceHandle
{
public:
   ResourceHandle() = default;
   // Takes over the lock that ResourceManager::load took.
   explicit ResourceHandle(ResourceObject* object) : mObject(object) {}
   ResourceHandle(const ResourceHandle& other);
   ResourceHandle(ResourceHandle&& other) noexcept;
   ResourceHandle& operator=(const ResourceHandle& other);
   ResourceHandle& operator=(ResourceHandle&& other) noexcept;
   ~ResourceHandle() { unlock(); }

   void unlock();
   // Empties storage that never held a handle; gives no lock back.
   void constructNullHandle() { mObject = nullptr; }
   ResourceObject* getObject() const { return mObject; }

protected:
   ResourceInstance* getInstance() const { return mObject ? mObject->mInstance : nullptr; }

private:
   ResourceObject* mObject = nullptr;
};

// A handle typed by what its file builds; a file that built another type reads as null.
template<class T>
class Resource : public ResourceHandle
{
public:
   Resource() = default;
   explicit Resource(ResourceObject* object) : ResourceHandle(object) {}

   bool isNull() const { return getPointer() == nullptr; }
   T* getPointer() const { return dynamic_cast<T*>(getInstance()); }
   T* operator->() const { return getPointer(); }
   T& operator*() const { return *getPointer(); }
};
