#pragma once
// Files and directories by path. Paths are '/'-separated; texts returned are interned in the
// StringTable. Failures return false, -1 or nothing and print nothing.

#include "core/stringTable.h"
#include "core/tVector.h"
#include "platform/types.h"

namespace Platform
{
   // A file's last-write time: 100-nanosecond intervals since 1601-01-01 UTC, low word first.
   struct FileTime
   {
      U32 low;
      U32 high;
   };

   // One file found by a directory listing.
   struct FileInfo
   {
      StringTableEntry directory; // the listed directory as the caller spelled it
      StringTableEntry fileName;
      U32 fileSize; // low 32 bits
   };

   bool isFile(const char* path);
   bool isDirectory(const char* path);
   // The size (low 32 bits) of a plain file, -1 for anything else.
   S32 getFileSize(const char* path);
   bool getFileTimes(const char* path, FileTime* modifyTime);
   // 1 when a is earlier than b, -1 when later, 0 when equal.
   S32 compareFileTimes(const FileTime& a, const FileTime& b);

   // Deletes a plain file, or else the empty directory of that name.
   bool fileDelete(const char* path);
   // Moves an entry to a name that must be free.
   bool fileRename(const char* from, const char* to);
   // Creates every directory along path up to its last '/'; what follows it names a file.
   bool createPath(const char* path);

   // "" when the current directory cannot be told.
   StringTableEntry getCurrentDirectory();
   bool setCurrentDirectory(const char* path);
   StringTableEntry getExecutableDirectory();
   // "$TMPDIR", else "/tmp", without a trailing '/'.
   StringTableEntry getTempPath();

   // Replaces the excluded directories with the ';'-separated names of the resource manager's
   // preference, for a scan to skip.
   void loadExcludedDirectories();
   // Appends a record for every plain file under path, hidden ones included. depth 0 lists
   // path only, n descends n levels, -1 the whole tree; excluded directories are not entered
   // and no directory is entered twice along one branch, so linked loops end. False when path
   // cannot be listed.
   bool dumpPath(const char* path, Vector<FileInfo>& records, S32 depth = -1);
   // Appends the subdirectories of path, named from path on ("/a", "/a/b", or "a", "a/b" when
   // path ends with '/'), skipping the excluded directories of the resource manager's
   // preference. depth as for dumpPath, counted from path's children.
   bool dumpDirectories(const char* path, Vector<StringTableEntry>& names, S32 depth = 0);
   // Whether path holds a directory other than the excluded ones.
   bool hasSubDirectory(const char* path);
   // Whether the directory parent holds a directory named exactly name.
   bool isSubDirectory(const char* name, const char* parent);
}
