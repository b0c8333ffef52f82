#pragma once
// Files and directories of the host system. Paths are the system's own: '/'-separated UTF-8.

#include "platform/types.h"

namespace Host
{
   // Why a file call failed, in the terms the engine tells apart.
   enum class FileError
   {
      None,
      NotFound,
      TooManyOpen,
      BadHandle,
      AccessDenied,
      Busy,
      DiskFull,
      Other
   };

   enum class FileOpenMode
   {
      Read,          // must exist
      WriteTruncate, // created or emptied
      ReadWrite,     // created when missing
      WriteAtEnd     // created when missing, positioned at its end
   };

   // Opens a plain file; anything else (directory, device, pipe) is refused as AccessDenied.
   // Returns the descriptor, with position where reads and writes start (0, or the end for
   // WriteAtEnd), or -1 with error set. Only seekFile, readFile and writeFile move the position,
   // so the caller can keep it without asking the system.
   S32 openFile(const char* path, FileOpenMode mode, U64* position, FileError* error);
   // Creates a new empty plain file whose name must be free; a symbolic link in its place
   // counts as taken. False on failure, with exists telling whether the name was taken.
   bool createNewFile(const char* path, bool* exists);
   bool closeFile(S32 descriptor, FileError* error);
   // Reads until size bytes are in or the file ends; bytesRead holds what was read.
   bool readFile(S32 descriptor, void* buffer, U32 size, U32* bytesRead, FileError* error);
   bool writeFile(S32 descriptor, const void* buffer, U32 size, U32* bytesWritten, FileError* error);
   bool seekFile(S32 descriptor, U64 position, FileError* error);
   U64 getOpenFileSize(S32 descriptor);

   enum class EntryKind
   {
      Missing,
      File,
      Directory,
      Other // devices, pipes, sockets: nothing the engine reads as a file
   };

   struct EntryStatus
   {
      EntryKind kind;
      U64 size;
      S64 modifySeconds; // since 1970-01-01 UTC
      U32 modifyNanoseconds;
      U64 device; // with inode, tells whether two names lead to one entry
      U64 inode;
   };

   // The entry a path names, following symbolic links. kind is Missing when there is none.
   EntryStatus getEntryStatus(const char* path);

   bool removeFile(const char* path);
   bool removeDirectory(const char* path);
   // Moves an entry to a name that must be free; an existing entry there is never replaced.
   bool renameEntry(const char* from, const char* to);
   // Creates one directory; an existing one counts as success.
   bool makeDirectory(const char* path);

   // The current directory in buffer; false when it does not fit. It is asked of the system once
   // and again only after setCurrentDirectory, so the process changes it only through that.
   bool getCurrentDirectory(char* buffer, U32 size);
   bool setCurrentDirectory(const char* path);
   // The running executable's path in buffer; false when unknown or it does not fit.
   bool getExecutablePath(char* buffer, U32 size);
   // The environment variable's value, or nullptr when unset or empty.
   const char* getEnvironment(const char* name);
   // The user's home directory, or nullptr.
   const char* getHomeDirectory();

   class DirectoryReader
   {
   public:
      DirectoryReader() = default;
      ~DirectoryReader();
      DirectoryReader(const DirectoryReader&) = delete;
      DirectoryReader& operator=(const DirectoryReader&) = delete;

      bool open(const char* path);
      // The next entry's name ("." and ".." included), or nullptr at the end.
      const char* next();
      void close();

   private:
      void* mStream = nullptr;
   };
}
