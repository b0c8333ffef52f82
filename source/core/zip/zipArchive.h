#pragma once
// A zip archive (".zip", or the same format as ".nfe") read through one stream: its central
// directory becomes a tree of entries, and each member is read through a chain of filter streams
// over the archive's stream (deciphering, then inflating or windowing). Archives are outside
// input: every size and offset is checked against the archive, and member names that would lead
// outside it (a ".." component, an absolute path, a drive letter) are refused.
//
// Member streams are closed with closeFile, or by detaching and deleting their filters down to
// the archive's stream; none may outlive its archive.

#include "core/tVector.h"
#include "core/zip/endOfCentralDir.h"
#include "platform/platformFile.h"

class FileStream;
class Stream;
class ZipEntry;

namespace Zip
{
   class CentralDir;

   class ZipArchive
   {
   public:
      // The longest member path handled, with its terminator; longer names are cut.
      static constexpr U32 PathBufferSize = 1024;

      ZipArchive();
      ~ZipArchive();
      ZipArchive(const ZipArchive&) = delete;
      ZipArchive& operator=(const ZipArchive&) = delete;

      // Read, Write or ReadWrite; the stream stays the caller's. Read fails when the directory
      // cannot be read (keeping the entries read before the fault); ReadWrite then starts an
      // empty archive instead.
      bool openArchive(Stream* stream, File::AccessMode mode);
      // Opens the file with the same access mode; the archive is closed again when that fails.
      bool openArchiveFile(const char* fileName, File::AccessMode mode);
      void closeArchive();

      // A stream of the member at path, or null. Only Read is offered by the reader.
      Stream* openFile(const char* path, File::AccessMode mode);
      // The read chain of one member, or null.
      Stream* openFileForRead(const CentralDir* header);
      // Detaches and deletes the filters of a member stream, down to the archive's stream.
      void closeFile(Stream* stream);

      // The entry of the file or directory at path ('\' counts as '/'), or null.
      ZipEntry* findEntry(const char* path) const;
      CentralDir* findFileInfo(const char* path) const;

      // Every member, in the order of the central directory; the tree owns them.
      const Vector<ZipEntry*>& getFileEntries() const { return mEntries; }
      const EndOfCentralDir& getEndOfCentralDir() const { return mEOCD; }
      // Null when the caller supplied the stream.
      const char* getFileName() const { return mFileName; }
      File::AccessMode getMode() const { return mMode; }

   private:
      bool readCentralDirectory();
      // Places the entry in the tree under the path its header names, making the directories on
      // the way. False for a directory record (a name ending in '/') and for a refused name.
      bool insertEntry(ZipEntry* entry);
      // Frees the tree and starts an empty one.
      void resetTree();
      void setFileName(const char* fileName);
      // The archive's file name for messages.
      const char* getDisplayName() const;

      Stream* mStream;
      FileStream* mDiskStream; // opened by the archive itself, else null
      File::AccessMode mMode;
      EndOfCentralDir mEOCD;
      ZipEntry* mRoot;
      Vector<ZipEntry*> mEntries;
      char* mFileName;
   };
}
