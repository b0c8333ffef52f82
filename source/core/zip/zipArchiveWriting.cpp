// The half of ZipArchive that changes archives: members written through temporary files, the
// whole-file operations, and writing the archive file again when it is closed.

#include "core/zip/zipArchive.h"

#include "console/console.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "core/resizeFilterStream.h"
#include "core/utility.h"
#include "core/zip/centralDir.h"
#include "core/zip/compressor.h"
#include "core/zip/zipEntry.h"
#include "core/zip/zipStatFilter.h"
#include "core/zip/zipTempStream.h"
#include "platform/platformFileSystem.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"
#include "platform/platformTime.h"

namespace
{
   constexpr U16 NewMemberVersionMadeBy = 14;
   constexpr U16 NewMemberExtractVersion = 20;
   // The end record counts members in 16 bits.
   constexpr U32 MaxMembers = U16_MAX;

   // The local time as an MS-DOS time in the low and an MS-DOS date in the high 16 bits.
   U32 getDOSDateTime()
   {
      LocalTime time;
      Platform::getLocalTime(time);
      // The halves follow the MS-DOS bit layout, with seconds in steps of two and years from 1980;
      // the sums take time.year as counted from 1900 and time.month from 0. 14:30:20 on 15 March
      // 2024 gives 14 * 2048 + 30 * 32 + 10 = 29642 for the time and 44 * 512 + 3 * 32 + 15 =
      // 22639 for the date.
      const U32 dosTime = time.hour * 2048u + time.min * 32u + time.sec / 2u;
      const U32 dosDate = (time.year - 80u) * 512u + (time.month + 1u) * 32u + time.monthday;
      return (dosTime & 0xFFFF) | (dosDate << 16);
   }

   // Whether the member goes into the rewritten archive: not deleted and not still being written.
   bool isKept(const Zip::CentralDir* header)
   {
      return (header->mInternalFlags & (Zip::CentralDir::Deleted | Zip::CentralDir::OpenForWrite)) == 0;
   }

   // Name ".new" or ".old" beside the archive.
   char* companionName(const char* fileName, const char* suffix)
   {
      // The extra 1 is the terminator: "data.zip" with ".new" takes 8 + 4 + 1 = 13 bytes. The
      // caller frees the name with memFree.
      const dsize_t length = strLength(fileName) + strLength(suffix) + 1;
      char* name = static_cast<char*>(memAlloc(length));
      strJoin(name, length, fileName, suffix, nullptr);
      return name;
   }
}

// Matches by the header's address, not by name, so a header stays tied to its own temporary file
// even where another entry has the same path. The header must not move while its stream is listed.
Zip::ZipTempStream* Zip::ZipArchive::findTempStream(const CentralDir* header) const
{
   for (ZipTempStream* stream : mTempFiles)
   {
      if (stream->getHeader() == header)
      {
         return stream;
      }
   }
   return nullptr;
}

Stream* Zip::ZipArchive::openDirtyFileForRead(const CentralDir* header)
{
   ZipTempStream* temp = findTempStream(header);
   if (!temp)
   {
      if (isVerbose())
      {
         Con::error("ZipArchive::openFile - %s: %s is dirty, but no temporary file found?", getDisplayName(),
                    header->getFileName());
      }
      return nullptr;
   }
   if (!temp->openForReading())
   {
      if (isVerbose())
      {
         Con::error("ZipArchive::openFile - %s: %s is dirty, but could not rewind temporary file?",
                    getDisplayName(), header->getFileName());
      }
      return nullptr;
   }
   Compressor* compressor = Compressor::findCompressor(header->mCompressMethod);
   Stream* stream = compressor ? compressor->createReadStream(header, temp) : nullptr;
   if (!stream)
   {
      // No stream goes back to the caller to end this reading later, so it is ended here;
      // isBeingRead takes a temporary file that is not closed as one in use.
      temp->closeReading();
   }
   return stream;
}

Stream* Zip::ZipArchive::openFileForWrite(const char* path, Compressor* compressor)
{
   ZipEntry* entry = new ZipEntry;
   char name[PathBufferSize];
   strCopyN(name, path, PathBufferSize - 1);
   name[PathBufferSize - 1] = '\0';
   forwardSlash(name);
   entry->mHeader.setFileName(name);
   // Until insertEntry succeeds the entry belongs to this method and is deleted directly;
   // afterwards it is in the tree, and a failure has to go through removeEntry.
   if (!insertEntry(entry))
   {
      delete entry;
      return nullptr;
   }

   CentralDir* header = &entry->mHeader;
   ZipTempStream* temp = new ZipTempStream(header);
   mTempFiles.push_back(temp);
   Stream* compressed = temp->reopen() ? compressor->createWriteStream(header, temp) : nullptr;
   ZipStatFilter* filter = compressed ? new ZipStatFilter(header) : nullptr;
   if (!filter || !filter->attachStream(compressed))
   {
      delete filter;
      // The compressed stream can be temp itself, which is already in mTempFiles, where
      // removeEntry finds and deletes it; deleting it here as well would free it twice.
      if (compressed != temp)
      {
         delete compressed;
      }
      removeEntry(entry);
      return nullptr;
   }
   // Set only once the whole chain stands. Until updateFile clears it, isKept leaves the member
   // out, so an unfinished member does not reach the archive file.
   header->mInternalFlags |= CentralDir::OpenForWrite;
   header->mCompressMethod = static_cast<U16>(compressor->getMethod());
   return filter;
}

void Zip::ZipArchive::updateFile(ZipTempStream* stream)
{
   CentralDir* header = stream->getHeader();
   // Flushed before the size is taken, so that bytes still buffered count towards mCompressedSize,
   // which later goes into both the local header and the central directory.
   stream->flush();
   header->mCompressedSize = stream->getStreamSize();
   header->mInternalFlags &= ~CentralDir::OpenForWrite;
   header->mInternalFlags |= CentralDir::Dirty;
   header->mVersionMadeBy = NewMemberVersionMadeBy;
   header->mExtractVersion = NewMemberExtractVersion;
   const U32 dateTime = getDOSDateTime();
   header->mModTime = static_cast<U16>(dateTime);
   header->mModDate = static_cast<U16>(dateTime >> 16);
   // Closed until it is read or written into the archive, so that thousands of new members do not
   // hold thousands of descriptors.
   stream->close();

   // The stream moves to the end of the list, so mTempFiles follows the order in which members
   // were completed, not opened: if A is opened before B but B is closed first, the list ends up
   // as B, A.
   for (U32 i = 0; i < mTempFiles.size(); ++i)
   {
      if (mTempFiles[i] == stream)
      {
         mTempFiles.erase(i);
         break;
      }
   }
   mTempFiles.push_back(stream);
}

bool Zip::ZipArchive::isBeingRead(const ZipEntry* entry) const
{
   for (const ZipEntry* member : mEntries)
   {
      const ZipTempStream* temp = isUnder(member, entry) ? findTempStream(&member->mHeader) : nullptr;
      if (temp && temp->getStatus() != Stream::Closed)
      {
         return true;
      }
   }
   return false;
}

void Zip::ZipArchive::removeEntry(ZipEntry* entry)
{
   if (entry == mRoot)
   {
      return;
   }
   // The members under the entry go with it, so no list keeps one that is freed.
   for (U32 i = mEntries.size(); i-- > 0;)
   {
      ZipEntry* member = mEntries[i];
      if (!isUnder(member, entry))
      {
         continue;
      }
      // The temporary file has to be looked up before the entry is freed, as the lookup goes by
      // the address of the entry's header.
      if (ZipTempStream* temp = findTempStream(&member->mHeader))
      {
         for (U32 j = 0; j < mTempFiles.size(); ++j)
         {
            if (mTempFiles[j] == temp)
            {
               mTempFiles.erase(j);
               break;
            }
         }
         delete temp;
      }
      mEntries.erase(i);
   }
   entry->mParent->mChildren.remove(entry->mName);
   delete entry;
}

bool Zip::ZipArchive::isUnder(const ZipEntry* entry, const ZipEntry* ancestor)
{
   for (; entry; entry = entry->mParent)
   {
      if (entry == ancestor)
      {
         return true;
      }
   }
   return false;
}

bool Zip::ZipArchive::deleteFile(const char* path)
{
   if (!mRoot || (mMode != File::Write && mMode != File::ReadWrite))
   {
      return false;
   }
   ZipEntry* entry = findEntry(path);
   if (!entry || entry->mIsDirectory)
   {
      return false;
   }
   // Only marked: the entry keeps its place in the tree and in mEntries, and writeArchive passes
   // over it.
   entry->mHeader.mInternalFlags |= CentralDir::Deleted;
   return true;
}

bool Zip::ZipArchive::extractFile(const char* pathInZip, const char* fileName)
{
   CentralDir* header = findFileInfo(pathInZip);
   if (!header)
   {
      return false;
   }
   FileStream file;
   if (!gResourceManager->openFileForWrite(fileName, file, File::Write))
   {
      return false;
   }
   Stream* member = openFile(pathInZip, File::Read);
   if (!member)
   {
      return false;
   }
   // The filter records what passes through it in scratch, so header keeps the CRC stored in the
   // archive and the two can be compared after the copy.
   CentralDir scratch;
   ZipStatFilter check(&scratch);
   bool result = check.attachStream(member) && file.copyFrom(&check);
   check.detachStream();
   if (result && scratch.mCRC32 != header->mCRC32)
   {
      if (isVerbose())
      {
         Con::error("ZipArchive::extractFile - CRC failure extracting file %s", pathInZip);
      }
      result = false;
   }
   closeFile(member);
   file.close();
   return result;
}

bool Zip::ZipArchive::addFile(const char* pathInZip, const char* fileName, bool replace)
{
   Stream* source = gResourceManager->openStream(fileName);
   if (!source)
   {
      return false;
   }
   const CentralDir* existing = findFileInfo(pathInZip);
   Stream* member = nullptr;
   // A member marked as deleted counts as absent, so it can be added again without replace.
   if (replace || !existing || (existing->mInternalFlags & CentralDir::Deleted))
   {
      member = openFile(pathInZip, File::Write);
   }
   const bool result = member && member->copyFrom(source);
   if (member)
   {
      closeFile(member);
   }
   gResourceManager->closeStream(source);
   return result;
}

// ---- Writing the archive again ------------------------------------------------------------------

bool Zip::ZipArchive::rebuildZip()
{
   if (!mFileName)
   {
      return false;
   }
   if (mMode == File::Write)
   {
      return writeArchive(mStream) && (!mDiskStream || mDiskStream->flush());
   }

   char* newName = companionName(mFileName, ".new");
   // Emptied, so that no byte of an earlier, longer ".new" file stays after the new end record.
   FileStream output;
   bool result = output.open(newName, File::Write) && writeArchive(&output);
   // Closed before it is renamed, since a platform such as Windows may refuse to move an open
   // file.
   output.close();
   result = result && replaceArchiveFile(newName);
   if (!result)
   {
      Platform::fileDelete(newName);
   }
   memFree(newName);
   return result;
}

bool Zip::ZipArchive::replaceArchiveFile(const char* newName)
{
   // Closes the archive's own stream so that the file can be renamed. mStream is cleared with it,
   // as it must not be used once that stream is gone.
   delete mDiskStream;
   mDiskStream = nullptr;
   mStream = nullptr;
   char* oldName = companionName(mFileName, ".old");
   bool result = false;
   // The old archive is set aside before the new one takes its name, and deleted only when both
   // renames have succeeded. For "data.zip" the steps are data.zip to data.zip.old, data.zip.new
   // to data.zip, then the deletion of data.zip.old.
   if (!Platform::fileRename(mFileName, oldName))
   {
      Con::error("ZipArchive::closeArchive - %s: Could not move the archive to %s.", mFileName, oldName);
   }
   else if (!Platform::fileRename(newName, mFileName))
   {
      Con::error(
         "ZipArchive::closeArchive - %s: Could not move %s into its place; the archive stays as it was.",
         mFileName, newName);
      Platform::fileRename(oldName, mFileName);
   }
   else
   {
      Platform::fileDelete(oldName);
      result = true;
   }
   memFree(oldName);
   return result;
}

bool Zip::ZipArchive::writeArchive(Stream* output)
{
   U32 count = 0;
   for (const ZipEntry* entry : mEntries)
   {
      count += isKept(&entry->mHeader) ? 1 : 0;
   }
   // Checked before anything is written: cast to the end record's 16-bit fields, 65536 members
   // would read as 0.
   if (count > MaxMembers)
   {
      Con::error("ZipArchive::closeArchive - %s: An archive holds at most %u members.", getDisplayName(),
                 MaxMembers);
      return false;
   }

   // Unchanged members go first, copied from the old archive, then the rewritten ones from their
   // temporary files. Both copies store the new offset in the member's header, so the central
   // directory can only be written after them.
   for (ZipEntry* entry : mEntries)
   {
      CentralDir* header = &entry->mHeader;
      if (isKept(header) && !(header->mInternalFlags & CentralDir::Dirty) &&
          !copyFileToNewZip(header, output))
      {
         return false;
      }
   }
   while (!mTempFiles.empty())
   {
      ZipTempStream* temp = mTempFiles.first();
      const CentralDir* header = temp->getHeader();
      const bool written = !isKept(header) || writeDirtyFileToNewZip(temp, output);
      mTempFiles.erase(U32(0));
      delete temp;
      if (!written)
      {
         return false;
      }
   }

   mEOCD.mCDOffset = output->getPosition();
   for (const ZipEntry* entry : mEntries)
   {
      const CentralDir* header = &entry->mHeader;
      if (isKept(header) && !header->write(output))
      {
         return false;
      }
   }
   mEOCD.mCDSize = output->getPosition() - mEOCD.mCDOffset;
   mEOCD.mDiskNum = 0;
   mEOCD.mStartCDDiskNum = 0;
   mEOCD.mNumEntriesInThisCD = static_cast<U16>(count);
   mEOCD.mTotalEntriesInCD = static_cast<U16>(count);
   return mEOCD.write(output) && output->getStatus() != Stream::IOError;
}

bool Zip::ZipArchive::copyFileToNewZip(CentralDir* header, Stream* output)
{
   FileHeader local;
   // The header still holds the offset in the old archive here; further down it is replaced by the
   // offset in the new one.
   if (!mStream->setPosition(header->mLocalHeadOffset) || !local.read(mStream))
   {
      Con::error("ZipArchive::closeArchive - %s: Could not read the local header of %s.", getDisplayName(),
                 header->getFileName());
      return false;
   }
   // The data descriptor after the data is not copied, so the header carries what it said.
   if (local.mFlags & FileHeader::DataDescriptor)
   {
      local.mFlags &= ~FileHeader::DataDescriptor;
      local.mCRC32 = header->mCRC32;
      local.mCompressedSize = header->mCompressedSize;
      local.mUncompressedSize = header->mUncompressedSize;
      header->mFlags &= ~FileHeader::DataDescriptor;
   }
   // Reading the local header leaves the stream at the member's first data byte. With a 5-byte
   // name and no extra field, a header at 0 ends at 35, and 100 compressed bytes are then copied
   // from 35 to 134.
   const U32 dataStart = mStream->getPosition();
   header->mLocalHeadOffset = output->getPosition();
   if (!local.write(output))
   {
      return false;
   }
   if (header->mCompressedSize == 0)
   {
      return true;
   }
   // The window limits the copy to the member's compressed bytes, which go over unchanged, neither
   // inflated nor deciphered.
   ResizeFilterStream window;
   const bool copied = window.attachStream(mStream) &&
                       window.setStreamOffset(dataStart, header->mCompressedSize) &&
                       output->copyFrom(&window);
   window.detachStream();
   if (!copied)
   {
      Con::error("ZipArchive::closeArchive - %s: Could not copy the data of %s.", getDisplayName(),
                 header->getFileName());
   }
   return copied;
}

bool Zip::ZipArchive::writeDirtyFileToNewZip(ZipTempStream* stream, Stream* output)
{
   CentralDir* header = stream->getHeader();
   FileHeader local;
   local.mExtractVersion = header->mExtractVersion;
   local.mFlags = header->mFlags;
   local.mCompressMethod = header->mCompressMethod;
   local.mModTime = header->mModTime;
   local.mModDate = header->mModDate;
   local.mCRC32 = header->mCRC32;
   local.mCompressedSize = header->mCompressedSize;
   local.mUncompressedSize = header->mUncompressedSize;
   local.setFileName(header->getFileName());
   header->mLocalHeadOffset = output->getPosition();
   // The temporary file was closed when the member was completed, so it is opened again here; its
   // bytes are already compressed and are copied as they are.
   if (!local.write(output) || !stream->openForReading())
   {
      return false;
   }
   const bool copied = output->copyFrom(stream);
   stream->closeReading();
   return copied;
}
