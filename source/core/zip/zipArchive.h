#pragma once
// A zip archive (".zip", or the same format as ".nfe") read through one stream: its central
// directory becomes a tree of entries, and each member is read through a chain of filter streams
// over the archive's stream (deciphering, then inflating or windowing). Archives are outside
// input: every size and offset is checked against the archive, and member names that would lead
// outside it (a ".." component, an absolute path, a drive letter) are refused.
//
// Member streams are closed with closeFile, or by detaching and deleting their filters down to
// the archive's stream; none may outlive its archive.
//
// Archives are never changed in place: a member written since opening waits, deflated, in a
// temporary file, and closing the archive in Write or ReadWrite mode writes the whole file again
// (in ReadWrite mode beside it, as "<name>.new", which then takes the archive's name).

#include "core/tVector.h"
#include "core/zip/endOfCentralDir.h"
#include "platform/platformFile.h"

class FileStream;
class Stream;
class ZipEntry;

namespace Zip
{
   class CentralDir;
   class Compressor;
   class ZipTempStream;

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
      // cannot be read (keeping the entries read before the fault). ReadWrite takes an empty
      // stream as a new archive and refuses any other it cannot read, which is then left as it is.
      bool openArchive(Stream* stream, File::AccessMode mode);
      // Opens the file with the same access mode; the archive is closed again, unwritten, when
      // that fails.
      bool openArchiveFile(const char* fileName, File::AccessMode mode);
      // Writes the archive file again in Write and ReadWrite modes, then closes the archive and
      // deletes every temporary file. False, after a console error, when the file could not be
      // written; in ReadWrite mode the archive file then still holds the old archive.
      bool closeArchive();

      // A stream of the member at path, or null. Read gives the member's bytes; Write gives a
      // stream for the new contents of the member, replacing any member of that name, which is
      // complete when closeFile closes the stream. Every member written is deflated.
      Stream* openFile(const char* path, File::AccessMode mode);
      // The read chain of one member, or null.
      Stream* openFileForRead(const CentralDir* header);
      // Detaches and deletes the filters of a member stream, down to the archive's stream; a
      // member being written is complete afterwards.
      void closeFile(Stream* stream);

      // Leaves the member out when the archive is written again; false in Read mode or without
      // such a member.
      bool deleteFile(const char* path);
      // Writes the member into the file, where the resource manager allows it. False when the
      // member or the file cannot be opened, the copy fails or the bytes fail the member's CRC.
      bool extractFile(const char* pathInZip, const char* fileName);
      // Writes a file the resource manager knows into the archive as the member pathInZip; an
      // existing member is replaced only when replace is true.
      bool addFile(const char* pathInZip, const char* fileName, bool replace);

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
      Stream* openDirtyFileForRead(const CentralDir* header);
      Stream* openFileForWrite(const char* path, Compressor* compressor);
      // The member's stream was closed: it takes the temporary file's contents from now on.
      void updateFile(ZipTempStream* stream);
      // Takes the entry and every entry under it out of the archive, with their temporary files.
      void removeEntry(ZipEntry* entry);
      // Whether a reader still holds the temporary file of the entry or of an entry under it.
      bool isBeingRead(const ZipEntry* entry) const;
      static bool isUnder(const ZipEntry* entry, const ZipEntry* ancestor);
      ZipTempStream* findTempStream(const CentralDir* header) const;
      bool rebuildZip();
      bool writeArchive(Stream* output);
      bool copyFileToNewZip(CentralDir* header, Stream* output);
      bool writeDirtyFileToNewZip(ZipTempStream* stream, Stream* output);
      // Puts the rebuilt ".new" file in the archive's place.
      bool replaceArchiveFile(const char* newName);
      // Frees the archive without writing anything.
      void discardArchive();
      // Places the entry in the tree under the path its header names, making the directories on
      // the way. False for a directory record (a name ending in '/') and for a refused name.
      bool insertEntry(ZipEntry* entry);
      // Frees the tree and starts an empty one.
      void resetTree();
      void setFileName(const char* fileName);
      // The archive's file name for messages.
      const char* getDisplayName() const;
      // Whether the archive's own diagnostics are printed.
      static bool isVerbose();

      Stream* mStream;
      FileStream* mDiskStream; // opened by the archive itself, else null
      File::AccessMode mMode;
      EndOfCentralDir mEOCD;
      ZipEntry* mRoot;
      Vector<ZipEntry*> mEntries;
      // Members written since opening, in the order they were completed; a member still being
      // written is at the end.
      Vector<ZipTempStream*> mTempFiles;
      char* mFileName;
   };
}
