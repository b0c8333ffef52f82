#pragma once
// The engine names files by '/'-separated paths; a full path starts at the root "/". Texts
// returned here are interned in the StringTable and live as long as it does.

#include "core/stringTable.h"
#include "platform/types.h"

namespace Platform
{
   // Room for any path the engine composes or accepts.
   constexpr U32 MaxPathLength = 1024;

   bool isFullPath(const char* path);
   // Writes path made full against base (the current directory when null) into buffer, with
   // '\' read as '/' and every ".", ".." and empty component resolved. Returns buffer, or
   // nullptr with buffer emptied when the result does not fit: a cut path would name another
   // file.
   char* makeFullPath(const char* path, char* buffer, U32 size, const char* base = nullptr);
   // path relative to the directory toDir; a path that is not full comes back unchanged.
   StringTableEntry makeRelativePath(const char* path, const char* toDir);
   // path without the main script, current or preferences directory in front, else path.
   StringTableEntry stripBasePath(const char* path);

   // The directory set last; when none is, the current directory if it holds "main.cs", else
   // the executable's directory, kept for later calls.
   StringTableEntry getMainScriptDirectory();
   // nullptr forgets the directory, so that the next question looks for it again.
   void setMainScriptDirectory(const char* directory);
   bool hasMainScript(const char* directory);

   // The user's data directory ("$XDG_DATA_HOME", else "~/.local/share"), created when
   // missing; "" when the user has none.
   StringTableEntry getUserDataDirectory();

   // Directory names that directory scans skip; compared exactly.
   void addExcludedDirectory(const char* name);
   void clearExcludedDirectories();
   bool isExcludedDirectory(const char* name);

   // The system's temporary directory when it exists, else the current directory.
   StringTableEntry getTemporaryDirectory();
   // Creates a new empty file under the temporary directory and returns its name; no other
   // file had that name before. nullptr when no file can be created there.
   StringTableEntry getTemporaryFileName();

   // The next value of the platform's generator, between 0 and 1.
   F32 getRandom();
}

// The preferences directory, or fileName inside it; nullptr (after a console error) for a
// relative file name.
StringTableEntry getPrefsPath(const char* fileName = nullptr);
