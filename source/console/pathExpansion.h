#pragma once
// Script file names relative to the running script: "./" is next to it, "~/" is in its mod
// directory (the first directory of its path). The old scheme works on the script's name as
// given to exec and gives a relative path; the newer one gives a full path and also knows path
// expandos, "^name/" standing for a registered directory. Failures print a console error and
// leave the empty name, so the caller's open fails and reports itself.

#include "core/stringTable.h"
#include "platform/types.h"

namespace Con
{
   // The old scheme. Without a running script the name comes back unchanged.
   bool expandOldFilename(const char* fileName, char* buffer, U32 bufferSize);
   // The same, with the arguments in the order most callers use.
   bool expandFilename(U32 bufferSize, char* buffer, const char* fileName);

   // The first directory of path below the main script directory; null when it has none, or
   // when a full path lies outside that directory.
   StringTableEntry getModNameFromPath(const char* path);
   // The part of path before its last '/'.
   StringTableEntry getPathDirectory(const char* path);

   // Expandos are looked up by the hash of their lower-cased name. A tools-only expando is
   // refused outside a tools build, which this program never is.
   void addPathExpando(const char* name, const char* directory, bool toolsOnly);
   void removePathExpando(const char* name);
}

// The newer scheme: the full path of fileName. False, with the empty name, when a tools-only
// expando is used or the path does not fit.
bool expandScriptFilename(const char* fileName, char* buffer, U32 bufferSize);
// The reverse: a full path written short against the "game" expando ("~/"), the "tools" expando
// ("^tools/"), the current directory or the main script directory, whichever holds it first.
void collapseScriptFilename(const char* fullPath, char* buffer, U32 bufferSize);
