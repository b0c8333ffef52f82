/*
 * Opens a zip archive on a stream and turns its central directory into a tree of entries, which
 * later lookups walk by path component. Reading a member goes from its directory record to its
 * local header and then through a chain of filters, which closeFile takes apart again. Members
 * with new contents live in temporary streams until closeArchive has the archive rebuilt. An
 * archive must be open before members can be found, and discardArchive drops all state without
 * writing.
 */
#include "core/zip/zipArchive.h"

#include "console/console.h"
#include "core/fileStream.h"
#include "core/filterStream.h"
#include "core/stringTable.h"
#include "core/utility.h"
#include "core/zip/centralDir.h"
#include "core/zip/compressor.h"
#include "core/zip/zipCryptRStream.h"
#include "core/zip/zipEntry.h"
#include "core/zip/zipTempStream.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

namespace
{
   constexpr const char* VerboseVariable = "$Pref::Zip::Verbose";
   // The decryption password is configuration; unset, it is empty.
   constexpr const char* PasswordVariable = "$Pref::Zip::Password";

   // The member path in buffer, cut to fit, with every '\' turned into '/'.
   void copyPath(char* buffer, const char* path)
   {
      // An overlong path is cut the same way when a member is inserted and when it is looked up,
      // so both arrive at the same name.
      strCopyN(buffer, path, Zip::ZipArchive::PathBufferSize - 1);
      buffer[Zip::ZipArchive::PathBufferSize - 1] = '\0';
      forwardSlash(buffer);
   }

   // Whether a member of that name would land outside the directory the archive is mounted on.
   bool leadsOutside(const char* path)
   {
      // Rejects absolute paths and drive letters such as "C:". Backslashes need no test because
      // copyPath has already turned them into slashes.
      if (path[0] == '/' || (charIsAlpha(path[0]) && path[1] == ':'))
      {
         return true;
      }
      for (const char* component = path; component;)
      {
         // Only a component that is exactly ".." counts. "a/../b" is refused at its second
         // component, while "..c" and "a..b" pass.
         if (component[0] == '.' && component[1] == '.' && (component[2] == '/' || component[2] == '\0'))
         {
            return true;
         }
         component = strFindChar(component, '/');
         if (component)
         {
            ++component;
         }
      }
      return false;
   }
}

bool Zip::ZipArchive::isVerbose()
{
   return Con::getBoolVariable(VerboseVariable, false);
}

Zip::ZipArchive::ZipArchive()
    : mStream(nullptr), mDiskStream(nullptr), mMode(File::Read), mRoot(nullptr), mFileName(nullptr)
{
}

Zip::ZipArchive::~ZipArchive()
{
   closeArchive();
}

const char* Zip::ZipArchive::getDisplayName() const
{
   return mFileName ? mFileName : "<no filename>";
}

void Zip::ZipArchive::setFileName(const char* fileName)
{
   memFree(mFileName);
   mFileName = fileName ? strDuplicate(fileName) : nullptr;
}

void Zip::ZipArchive::resetTree()
{
   // The list points at entries of the tree, so it is emptied before the tree is deleted.
   mEntries.clear();
   delete mRoot;
   mRoot = new ZipEntry;
   mRoot->mName = StringTable::insert("", true);
   mRoot->mIsDirectory = true;
   mRoot->mHeader.setFileName("");
}

bool Zip::ZipArchive::openArchive(Stream* stream, File::AccessMode mode)
{
   if (!stream || (mode != File::Read && mode != File::Write && mode != File::ReadWrite))
   {
      return false;
   }
   // The stream stays the caller's: discardArchive deletes only mDiskStream, which openArchiveFile
   // sets.
   mStream = stream;
   mMode = mode;
   mEOCD.reset();
   // A new or empty archive has no directory to read, so it starts with just an empty root.
   if (mode == File::Write || (mode == File::ReadWrite && stream->getStreamSize() == 0))
   {
      resetTree();
      return true;
   }
   if (readCentralDirectory())
   {
      return true;
   }
   if (mode == File::ReadWrite)
   {
      // Writing it again would replace the members that could not be read with nothing.
      Con::error("ZipArchive::openArchive - %s: The archive cannot be read, so it is not opened for writing.",
                 getDisplayName());
      // This clears mStream, so a later closeArchive finds nothing to rebuild and leaves the
      // archive's bytes alone.
      discardArchive();
   }
   return false;
}

bool Zip::ZipArchive::openArchiveFile(const char* fileName, File::AccessMode mode)
{
   // The mode is checked before the current archive is closed, so a call with an unusable mode
   // leaves that archive open.
   if (mode != File::Read && mode != File::Write && mode != File::ReadWrite)
   {
      return false;
   }
   closeArchive();
   mDiskStream = new FileStream;
   if (!mDiskStream->open(fileName, mode))
   {
      discardArchive();
      return false;
   }
   // The name is set before the directory is read so that error messages can show it.
   setFileName(fileName);
   if (!openArchive(mDiskStream, mode))
   {
      discardArchive();
      return false;
   }
   return true;
}

bool Zip::ZipArchive::closeArchive()
{
   // The archive is rebuilt only when a stream is present and the mode allows writing; otherwise
   // closing counts as success. The state is discarded even after a failed rebuild, so a second
   // close does not try again.
   const bool written = !mStream || mMode == File::Read || rebuildZip();
   if (!written)
   {
      Con::error("ZipArchive::closeArchive - %s: The archive could not be written.", getDisplayName());
   }
   discardArchive();
   return written;
}

void Zip::ZipArchive::discardArchive()
{
   for (ZipTempStream* stream : mTempFiles)
   {
      delete stream;
   }
   mTempFiles.clear();
   delete mDiskStream;
   mDiskStream = nullptr;
   mStream = nullptr;
   setFileName(nullptr);
   mEntries.clear();
   delete mRoot;
   mRoot = nullptr;
}

bool Zip::ZipArchive::readCentralDirectory()
{
   resetTree();
   if (!mEOCD.findInStream(mStream))
   {
      return false;
   }
   // Taken before the record is read, because the directory must end at or before this position.
   const U32 endRecordPosition = mStream->getPosition();
   if (!mEOCD.read(mStream))
   {
      return false;
   }
   if (mEOCD.mDiskNum != mEOCD.mStartCDDiskNum || mEOCD.mNumEntriesInThisCD != mEOCD.mTotalEntriesInCD)
   {
      if (isVerbose())
      {
         Con::error("ZipArchive::readCentralDirectory - %s: Zips that span multiple disks are not supported.",
                    getDisplayName());
      }
      return false;
   }
   // Added in 64 bits: an offset of 0xFFFFFFF0 with a size of 0x20 would wrap to 0x10 in 32 bits
   // and pass the check below.
   const U64 directoryEnd = static_cast<U64>(mEOCD.mCDOffset) + mEOCD.mCDSize;
   if (directoryEnd > endRecordPosition)
   {
      Con::error(
         "ZipArchive::readCentralDirectory - %s: The central directory does not lie within the archive.",
         getDisplayName());
      return false;
   }
   if (!mStream->setPosition(mEOCD.mCDOffset))
   {
      return false;
   }

   for (U32 i = 0; i < mEOCD.mNumEntriesInThisCD; ++i)
   {
      ZipEntry* entry = new ZipEntry;
      // The position check stops an entry count larger than the directory really holds from
      // reading records out of the bytes behind it.
      if (!entry->mHeader.read(mStream) || mStream->getPosition() > directoryEnd)
      {
         delete entry;
         if (isVerbose())
         {
            Con::error("ZipArchive::readCentralDirectory - %s: Error reading central directory.",
                       getDisplayName());
         }
         return false;
      }
      // The tree takes the entry only when insertEntry returns true. A refused member is dropped
      // on its own, and the remaining records are still read.
      if (!insertEntry(entry))
      {
         delete entry;
      }
   }
   return true;
}

bool Zip::ZipArchive::insertEntry(ZipEntry* entry)
{
   char path[PathBufferSize];
   copyPath(path, entry->mHeader.getFileName());
   if (leadsOutside(path))
   {
      Con::error("ZipArchive::insertEntry - %s: Refused the member %s, whose name leads outside the archive.",
                 getDisplayName(), path);
      return false;
   }

   // For "a/b/c.txt" the loop cuts the path to "a" and then to "a/b", creating whichever directory
   // is absent, and leaves "c.txt" as the component for the file. Each slash is put back so that
   // the next cut yields the longer path.
   ZipEntry* directory = mRoot;
   char* component = path;
   for (char* slash = strFindChar(component, '/'); slash; slash = strFindChar(component, '/'))
   {
      // Cut at the slash, path is the directory's own path from the root.
      *slash = '\0';
      ZipEntry* child = directory->findChild(component);
      if (!child)
      {
         child = new ZipEntry;
         child->mName = StringTable::insert(component, true);
         child->mIsDirectory = true;
         child->mHeader.setFileName(path);
         directory->addChild(child);
      }
      *slash = '/';
      directory = child;
      component = slash + 1;
   }
   // A name ending in a slash, such as "a/b/", describes a directory. The loop has already created
   // it, so the record itself is not needed and the caller deletes it.
   if (*component == '\0')
   {
      return false;
   }
   entry->mName = StringTable::insert(component, true);
   entry->mIsDirectory = false;
   directory->addChild(entry);
   // Only file entries go on this list; the directories made above are reachable through the tree
   // alone.
   mEntries.push_back(entry);
   return true;
}

ZipEntry* Zip::ZipArchive::findEntry(const char* path) const
{
   if (!mRoot)
   {
      return nullptr;
   }
   char buffer[PathBufferSize];
   copyPath(buffer, path);
   ZipEntry* entry = mRoot;
   char* component = buffer;
   // Goes down one component at a time and ends with null at the first one not found. The result
   // may be a directory, so callers that need a file must check.
   while (entry)
   {
      char* slash = strFindChar(component, '/');
      if (slash)
      {
         *slash = '\0';
      }
      entry = entry->findChild(component);
      if (!slash)
      {
         break;
      }
      component = slash + 1;
   }
   return entry;
}

Zip::CentralDir* Zip::ZipArchive::findFileInfo(const char* path) const
{
   ZipEntry* entry = findEntry(path);
   // The header is part of the entry, so the pointer is good only as long as the entry exists.
   return entry ? &entry->mHeader : nullptr;
}

Stream* Zip::ZipArchive::openFile(const char* path, File::AccessMode mode)
{
   if (mode == File::Read)
   {
      ZipEntry* entry = findEntry(path);
      return entry ? openFileForRead(&entry->mHeader) : nullptr;
   }
   if (mode == File::Write)
   {
      if (!mRoot)
      {
         return nullptr;
      }
      if (ZipEntry* entry = findEntry(path))
      {
         // These tests come before removeEntry, so a request refused here leaves the existing
         // member untouched.
         if (entry->mHeader.mInternalFlags & CentralDir::OpenForWrite)
         {
            if (isVerbose())
            {
               Con::error("ZipArchive::openFile - File %s is already open", path);
            }
            return nullptr;
         }
         if (entry->mIsDirectory || entry == mRoot)
         {
            Con::error("ZipArchive::openFile - %s: %s is a directory of the archive, not a file.",
                       getDisplayName(), path);
            return nullptr;
         }
         if (isBeingRead(entry))
         {
            Con::error("ZipArchive::openFile - %s: File %s is still being read.", getDisplayName(), path);
            return nullptr;
         }
         // Writing replaces the whole member, so the old entry makes way for a new one under the
         // same path.
         removeEntry(entry);
      }
      return openFileForWrite(path, Compressor::findCompressor(Deflated));
   }
   if (isVerbose())
   {
      Con::error(
         "ZipArchive::openFile - Files within zips can only be opened as read or write, but not both at the "
         "same time.");
   }
   return nullptr;
}

Stream* Zip::ZipArchive::openFileForRead(const CentralDir* header)
{
   if (!mStream || (mMode != File::Read && mMode != File::ReadWrite) ||
       (header->mInternalFlags & (CentralDir::Deleted | CentralDir::OpenForWrite)))
   {
      return nullptr;
   }
   const char* name = header->getFileName();
   // The new contents are in a temporary stream, so the offset into the archive must not be used
   // for them.
   if (header->mInternalFlags & CentralDir::Dirty)
   {
      return openDirtyFileForRead(header);
   }

   if (!mStream->setPosition(header->mLocalHeadOffset))
   {
      if (isVerbose())
      {
         Con::error("ZipArchive::openFile - %s: Could not locate local header for file %s", getDisplayName(),
                    name);
      }
      return nullptr;
   }
   // The local header is read to find where the data start, since its name and extra field may
   // differ in length from the directory's. Sizes, flags and method come from the directory
   // record, because the local sizes are zero when a data descriptor follows the data.
   FileHeader localHeader;
   if (!localHeader.read(mStream))
   {
      if (isVerbose())
      {
         Con::error("ZipArchive::openFile - %s: Could not read local header for file %s", getDisplayName(),
                    name);
      }
      return nullptr;
   }
   const U32 dataStart = mStream->getPosition();
   const U64 dataEnd = static_cast<U64>(dataStart) + header->mCompressedSize;
   if (dataEnd > mStream->getStreamSize())
   {
      Con::error("ZipArchive::openFile - %s: The data of file %s run past the end of the archive.",
                 getDisplayName(), name);
      return nullptr;
   }

   Stream* source = mStream;
   ZipCryptRStream* decryption = nullptr;
   if (header->mFlags & FileHeader::Encrypted)
   {
      // This branch only reports. No compressor is registered here for method 99, so the lookup
      // below ends the call with null.
      if (header->mCompressMethod == AESEncrypted)
      {
         Con::error(
            "ZipArchive::openFile - %s: File %s is AES encrypted, but AES is not supported in this version.",
            getDisplayName(), name);
      }
      else if (header->mCompressedSize < ZipCryptRStream::EncryptionHeaderSize)
      {
         Con::error("ZipArchive::openFile - %s: File %s is too short for its encryption header.",
                    getDisplayName(), name);
         return nullptr;
      }
      else
      {
         decryption = new ZipCryptRStream;
         // The password and the end position are set before attaching, because the compressor
         // expects the encryption header to have been read by the time it receives the stream. The
         // end is an absolute position in the archive.
         decryption->setPassword(Con::getVariable(PasswordVariable));
         decryption->setEndPosition(static_cast<U32>(dataEnd));
         if (!decryption->attachStream(source))
         {
            delete decryption;
            return nullptr;
         }
         source = decryption;
      }
   }

   Compressor* compressor = Compressor::findCompressor(header->mCompressMethod);
   if (!compressor)
   {
      if (isVerbose())
      {
         Con::error("ZipArchive::openFile - %s: Unsupported compression method (%d) for file %s",
                    getDisplayName(), header->mCompressMethod, name);
      }
      delete decryption;
      return nullptr;
   }
   // On success the returned stream is the outermost of the chain and closeFile later deletes the
   // decryption stream with it. On failure nothing refers to the decryption stream any more, so it
   // is deleted here.
   Stream* stream = compressor->createReadStream(header, source);
   if (!stream)
   {
      delete decryption;
   }
   return stream;
}

void Zip::ZipArchive::closeFile(Stream* stream)
{
   // Unwinds from the outside in. An encrypted deflated member goes from the inflating filter to
   // the decryption stream to the archive's stream, where the loop ends if that is a plain file
   // stream. The inner stream is fetched before detaching, which would lose it. A null stream
   // passes through without effect.
   while (FilterStream* filter = dynamic_cast<FilterStream*>(stream))
   {
      stream = filter->getStream();
      filter->detachStream();
      delete filter;
   }
   if (ZipTempStream* temp = dynamic_cast<ZipTempStream*>(stream))
   {
      // A temporary stream serves both writers and readers of a member, and the flag tells them
      // apart. By now the filters are detached, so updateFile deals with the bare temporary
      // stream.
      if (temp->getHeader()->mInternalFlags & CentralDir::OpenForWrite)
      {
         updateFile(temp);
      }
      else
      {
         temp->closeReading();
      }
   }
}
