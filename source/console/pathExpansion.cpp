/*
 * Turns the file names that scripts write into paths, and full paths back into short forms. Two
 * expansions exist side by side: Con::expandOldFilename only splices text from the running
 * script's name, while expandScriptFilename picks a base directory from a leading "~", "." or
 * "^name" and lets Platform::makeFullPath build the result. The "^name" directories come from
 * gExpandos, a list shared by the add, remove, expand and collapse functions. Both "~" and "."
 * depend on which code block is running at the time of the call.
 */
#include "console/pathExpansion.h"

#include "console/codeBlock.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "core/tVector.h"
#include "core/utility.h"
#include "platform/platformFileSystem.h"
#include "platform/platformMemory.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"

namespace
{
   // The program is never built with its tools, so tools-only expandos are always refused.
   constexpr bool IsToolsBuild = false;

   // The entry owns directory, a copy made by addPathExpando and freed by removePathExpando. The
   // name itself is not kept, so it cannot be listed or printed from here.
   struct PathExpando
   {
      U32 hash;
      char* directory;
      bool toolsOnly;
   };

   // Newest first: a later expando of the same name shadows the earlier one. Expandos are told
   // apart by the hash of their name alone.
   Vector<PathExpando> gExpandos;

   // ASCII capitals are lowered first, so "Game" and "game" give one hash. A name that does not
   // fit in key is hashed by its first MaxPathLength - 1 characters, so longer names differing
   // only after that count as the same.
   U32 hashExpandoName(const char* name, dsize_t length)
   {
      char key[Platform::MaxPathLength];
      const dsize_t keyLength = length < sizeof(key) ? length : sizeof(key) - 1;
      for (dsize_t i = 0; i < keyLength; i++)
      {
         const char c = name[i];
         key[i] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
      }
      return hashBytes(key, U32(keyLength));
   }

   // Takes a length because expandScriptFilename passes a name that ends at a slash rather than at
   // a terminator. The first match is the newest entry; -1 means none.
   S32 findExpando(const char* name, dsize_t length)
   {
      const U32 hash = hashExpandoName(name, length);
      for (U32 i = 0; i < gExpandos.size(); i++)
      {
         if (gExpandos[i].hash == hash)
         {
            return S32(i);
         }
      }
      return -1;
   }

   // The pointer leads into gExpandos, so it must not be held across an add or a remove.
   const PathExpando* lookupExpando(const char* name)
   {
      const S32 index = findExpando(name, strLength(name));
      return index >= 0 ? &gExpandos[U32(index)] : nullptr;
   }

   // Paths are compared as Linux file names are, by whole components, so "/game2" never
   // passes for "/game".
   bool isInOrAtDirectory(const char* path, const char* directory)
   {
      const dsize_t length = strLength(directory);
      // An empty directory would be a prefix of every path, so it matches none.
      if (length == 0 || strCompareN(path, directory, length) != 0)
      {
         return false;
      }
      // With "/game", the path "/game/a.cs" has '/' at index 5 and passes, and "/game2" has '2'
      // there and fails. A directory already ending in '/', such as the root, has its component
      // boundary inside the prefix.
      return directory[length - 1] == '/' || path[length] == '\0' || path[length] == '/';
   }

   // A failed expansion leaves the empty name.
   bool fail(char* buffer, U32 bufferSize)
   {
      if (bufferSize > 0)
      {
         buffer[0] = '\0';
      }
      return false;
   }

   bool failOverflow(const char* fileName, char* buffer, U32 bufferSize)
   {
      Con::error("Buffer overflow attempting to expand filename: %s", fileName);
      return fail(buffer, bufferSize);
   }
}

bool Con::expandOldFilename(const char* fileName, char* buffer, U32 bufferSize)
{
   const StringTableEntry scriptName = CodeBlock::getRunningBlockName();
   const dsize_t nameLength = strLength(fileName);
   const bool relative = fileName[0] == '~' || fileName[0] == '.';
   // Names such as "../a.cs" or ".hidden" have no slash in second place and are copied unchanged,
   // as is every name while no script runs. An empty name is not relative, so the test stops
   // before reading fileName[1].
   if (!scriptName || !relative || fileName[1] != '/')
   {
      if (bufferSize <= nameLength)
      {
         return failOverflow(fileName, buffer, bufferSize);
      }
      memMove(buffer, fileName, nameLength + 1);
      return true;
   }

   // "~" keeps the script name up to its first slash, "." up to its last. For the script
   // "game/ui/main.cs", "~/a.cs" becomes "game/a.cs" and "./a.cs" becomes "game/ui/a.cs".
   const char* slash = fileName[0] == '~' ? strFindChar(scriptName, '/') : strFindLastChar(scriptName, '/');
   if (!slash)
   {
      Con::error("Illegal CodeBlock path detected (no mod directory): %s", scriptName);
      return fail(buffer, bufferSize);
   }
   const dsize_t prefixLength = dsize_t(slash - scriptName);
   // The dropped first character makes room for the terminator, so the sum is the exact size
   // needed: "game" and "~/a.cs" give 4 + 6 = 10 bytes for "game/a.cs", and an equal bufferSize
   // fits.
   if (prefixLength + nameLength > bufferSize)
   {
      return failOverflow(fileName, buffer, bufferSize);
   }
   memMove(buffer, scriptName, prefixLength);
   // Starting one past the prefix character, nameLength bytes take in the slash, the rest of the
   // name and its terminator.
   memMove(buffer + prefixLength, fileName + 1, nameLength);
   return true;
}

bool Con::expandFilename(U32 bufferSize, char* buffer, const char* fileName)
{
   return expandOldFilename(fileName, buffer, bufferSize);
}

// Gives the first directory of a path, taken below the main script directory when the path is
// full: with "/app" as that directory, "/app/game/a.cs" gives "game". A full path elsewhere, or
// one with no slash left after the stripping, gives null.
StringTableEntry Con::getModNameFromPath(const char* path)
{
   if (!path || path[0] == '\0')
   {
      return nullptr;
   }
   if (Platform::isFullPath(path))
   {
      const StringTableEntry mainDirectory = Platform::getMainScriptDirectory();
      if (!isInOrAtDirectory(path, mainDirectory))
      {
         return nullptr;
      }
      path += strLength(mainDirectory);
      // The main directory may or may not end in '/'. A slash left in front would make the first
      // component empty.
      if (*path == '/')
      {
         path++;
      }
   }
   const char* slash = strFindChar(path, '/');
   if (!slash)
   {
      return nullptr;
   }
   return StringTable::insertn(path, U32(slash - path));
}

StringTableEntry Con::getPathDirectory(const char* path)
{
   const char* slash = strFindLastChar(path, '/');
   // A path without a slash gives the empty string from the string table, not null, unlike
   // getModNameFromPath.
   return StringTable::insertn(path, slash ? U32(slash - path) : 0);
}

void Con::addPathExpando(const char* name, const char* directory, bool toolsOnly)
{
   // Adding a name twice keeps both entries. The directory is duplicated, so the caller may
   // release its own text afterwards.
   gExpandos.push_front({hashExpandoName(name, strLength(name)), strDuplicate(directory), toolsOnly});
}

void Con::removePathExpando(const char* name)
{
   // Only the newest entry of the name goes, which brings back an older one that it shadowed. An
   // unknown name is ignored.
   const S32 index = findExpando(name, strLength(name));
   if (index >= 0)
   {
      memFree(gExpandos[U32(index)].directory);
      gExpandos.erase(U32(index));
   }
}

bool expandScriptFilename(const char* fileName, char* buffer, U32 bufferSize)
{
   const char* base = nullptr;
   // Both arrays are declared at function level because base may point into them until the final
   // makeFullPath call.
   char modDirectory[Platform::MaxPathLength];
   char scriptDirectory[Platform::MaxPathLength];
   const char* name = fileName;

   if (name[0] == '~')
   {
      const StringTableEntry modName = CodeBlock::getRunningBlockModName();
      const PathExpando* game = lookupExpando("game");
      // The running script's mod directory comes first, and the "game" expando serves only when
      // there is no such script or its mod path cannot be made. With neither, the error is logged
      // and the name goes on with its "~" and no base.
      if (modName && CodeBlock::getRunningBlockPath() &&
          Platform::makeFullPath(modName, modDirectory, sizeof(modDirectory)))
      {
         base = modDirectory;
      }
      else if (game)
      {
         base = game->directory;
      }
      else
      {
         Con::error("expandScriptFilename - ~ expansion failed for mod and ^game when processing '%s'",
                    fileName);
      }
      if (base)
      {
         name += name[1] == '/' ? 2 : 1;
      }
   }
   else if (name[0] == '.')
   {
      if (const StringTableEntry scriptPath = CodeBlock::getRunningBlockPath())
      {
         const char* slash = strFindLastChar(scriptPath, '/');
         // A script path without a slash leaves an empty base directory.
         const dsize_t length = slash ? dsize_t(slash - scriptPath) : 0;
         if (length >= sizeof(scriptDirectory))
         {
            return fail(buffer, bufferSize);
         }
         memMove(scriptDirectory, scriptPath, length);
         scriptDirectory[length] = '\0';
         base = scriptDirectory;
         if (name[1] == '/')
         {
            // "./a.cs" drops two characters. A name starting with ".." is passed on whole, since
            // dropping one dot from "../a.cs" would leave "./a.cs", a file in the script's own
            // directory instead of its parent.
            name += 2;
         }
         else if (name[1] != '.')
         {
            name += 1;
         }
      }
   }
   else if (name[0] == '^')
   {
      const char* slash = strFindChar(name, '/');
      // The length leaves out both the "^" and the slash: "^tools/a.cs" has its slash at index 6
      // and gives 5, as does "^tools" alone with its 6 characters.
      const dsize_t length = slash ? dsize_t(slash - name - 1) : strLength(name) - 1;
      const S32 index = findExpando(name + 1, length);
      if (index >= 0)
      {
         const PathExpando& expando = gExpandos[U32(index)];
         if (expando.toolsOnly && !IsToolsBuild)
         {
            Con::error(
               "expandScriptFilename - attempting to use tools only expando \"%.*s\" from outside of tools",
               S32(length), name + 1);
            return fail(buffer, bufferSize);
         }
         base = expando.directory;
         // Without a slash, name moves to the terminator, so "^tools" stands for the expando's
         // directory itself.
         name = slash ? slash + 1 : name + 1 + length;
      }
      else
      {
         Con::error("expandScriptFilename - Ignoring invalid path expando \"%.*s\"", S32(length), name + 1);
      }
   }

   // A path that does not fit is refused rather than cut: a cut path would name another file.
   return Platform::makeFullPath(name, buffer, bufferSize, base) != nullptr;
}

// Writes the shortest known form of a full path, trying the directories in a fixed order and
// stopping at the first that holds it. With "game" at "/app/game", "/app/game/ui/a.cs" is written
// with "~" even when the current directory is "/app". A path under none of them is written out
// whole.
void collapseScriptFilename(const char* fullPath, char* buffer, U32 bufferSize)
{
   struct Candidate
   {
      const char* directory;
      const char* written;
   };
   const PathExpando* game = lookupExpando("game");
   const PathExpando* tools = lookupExpando("tools");
   // The order decides when directories nest, so the expandos stand before the plain directories.
   // An expando that is not registered leaves a null directory, which the loop skips.
   const Candidate candidates[] = {
      {game ? game->directory : nullptr, "~"},
      {tools ? tools->directory : nullptr, "^tools"},
      {Platform::getCurrentDirectory(), ""},
      {Platform::getMainScriptDirectory(), ""},
   };
   for (const Candidate& candidate : candidates)
   {
      if (candidate.directory && isInOrAtDirectory(fullPath, candidate.directory))
      {
         const char* relative = Platform::makeRelativePath(fullPath, candidate.directory);
         strJoin(buffer, bufferSize, candidate.written, candidate.written[0] ? "/" : "", relative, nullptr);
         return;
      }
   }
   strJoin(buffer, bufferSize, fullPath, nullptr);
}

// ---- Script functions ----------------------------------------------------------------------------

ConsoleFunction(
   expandFilename, const char*, 2, 2,
   "(fileName) The file name with a leading \"./\" or \"~/\" made relative to the running script.")
{
   char* result = Con::allocReturnBuffer(Platform::MaxPathLength);
   // The result flag is dropped because a failed expansion has already put an empty string in the
   // buffer, which the script then receives.
   Con::expandFilename(Platform::MaxPathLength, result, argv[1]);
   return result;
}

ConsoleFunction(expandToolFilename, const char*, 2, 2,
                "(fileName) The full path of the file name, with \"./\", \"~/\" and path expandos resolved.")
{
   char* result = Con::allocReturnBuffer(Platform::MaxPathLength);
   expandScriptFilename(argv[1], result, Platform::MaxPathLength);
   return result;
}

ConsoleFunction(
   expandOldFilename, const char*, 2, 2,
   "(fileName) The file name with a leading \"./\" or \"~/\" made relative to the running script.")
{
   char* result = Con::allocReturnBuffer(Platform::MaxPathLength);
   Con::expandOldFilename(argv[1], result, Platform::MaxPathLength);
   return result;
}

ConsoleFunction(
   getModNameFromPath, const char*, 2, 2,
   "(string path) Attempts to extract a mod directory from path. Returns empty string on failure.")
{
   const StringTableEntry modName = Con::getModNameFromPath(argv[1]);
   // Null becomes an empty string here, so scripts see one failure value whether the path was
   // empty, outside the main directory or without a slash.
   return modName ? modName : "";
}

ConsoleFunction(isCurrentScriptToolScript, bool, 1, 1, "() Whether the running script belongs to the tools.")
{
   // A constant, in line with IsToolsBuild being false.
   return false;
}

void registerPathExpansionFunctions()
{
   ConsoleDeclare(expandFilename);
   ConsoleDeclare(expandToolFilename);
   ConsoleDeclare(expandOldFilename);
   ConsoleDeclare(getModNameFromPath);
   ConsoleDeclare(isCurrentScriptToolScript);
}
