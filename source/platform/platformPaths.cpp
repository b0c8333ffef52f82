/*
 * Resolves, shortens and chooses paths, mostly as plain text work. Full paths grow one component
 * at a time on a buffer that already starts with '/'. The directories build on each other: the
 * preferences path lies inside the user data directory, and stripBasePath tries the main script,
 * current and preferences directories in that order. The main script directory and the excluded
 * names are kept between calls. Returned names are interned, so the buffers they are composed in
 * can be local.
 */
#include "platform/platformPaths.h"

#include "console/console.h"
#include "core/tVector.h"
#include "host/hostFileSystem.h"
#include "math/mRandom.h"
#include "platform/platformFileSystem.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"
#include "platform/platformTime.h"

namespace
{
   // The current directory can be longer than the paths the engine composes.
   constexpr U32 CurrentDirectoryLength = 2 * Platform::MaxPathLength;
   constexpr U32 MainScriptPathLength = 2048;
   // Names are composed afresh while they are taken; this many in a row means something else
   // is wrong.
   constexpr U32 TemporaryNameAttempts = 1000;

   // Null until the first question and after a reset; getMainScriptDirectory then searches and
   // fills it.
   StringTableEntry gMainScriptDirectory = nullptr;
   // Owns its texts: copies from strDuplicate, freed by clearExcludedDirectories.
   Vector<char*> gExcludedDirectories;

   bool isSeparator(char c)
   {
      return c == '/' || c == '\\';
   }

   // Walks the components of path onto the full path held in buffer: "." and empty components
   // change nothing, ".." drops the last component but never climbs above the root. False
   // when the result would not fit.
   bool appendComponents(char* buffer, U32 size, U32& length, const char* path)
   {
      const char* cursor = path;
      while (*cursor != '\0')
      {
         while (isSeparator(*cursor))
         {
            ++cursor;
         }
         const char* start = cursor;
         while (*cursor != '\0' && !isSeparator(*cursor))
         {
            ++cursor;
         }
         const U32 count = static_cast<U32>(cursor - start);
         if (count == 0 || (count == 1 && start[0] == '.'))
         {
            continue;
         }
         if (count == 2 && start[0] == '.' && start[1] == '.')
         {
            // "/a/b" is cut back to "/a/" here and to "/a" below; from "/a" the loop stops at
            // length 1, which leaves the root.
            while (length > 1 && buffer[length - 1] != '/')
            {
               --length;
            }
            if (length > 1)
            {
               --length;
            }
            buffer[length] = '\0';
            continue;
         }
         const U32 slash = buffer[length - 1] == '/' ? 0 : 1;
         // The terminator needs a byte too: adding "b" to "/a" makes 2 + 1 + 1 = 4 characters, so
         // a size of 4 is refused and 5 is enough.
         if (length + slash + count >= size)
         {
            return false;
         }
         if (slash != 0)
         {
            buffer[length++] = '/';
         }
         memCopy(buffer + length, start, count);
         length += count;
         buffer[length] = '\0';
      }
      return true;
   }

   // Needs room for two bytes, which makeFullPath checks first. appendComponents reads
   // buffer[length - 1], so length must be at least 1 before it runs.
   bool startFromRoot(char* buffer, U32 size, U32& length, const char* path)
   {
      buffer[0] = '/';
      buffer[1] = '\0';
      length = 1;
      return appendComponents(buffer, size, length, path);
   }
}

// Only '/' counts here, while makeFullPath also takes a leading '\' as the root.
bool Platform::isFullPath(const char* path)
{
   return path != nullptr && path[0] == '/';
}

// Puts a starting directory in buffer and walks path onto it, so "../x" against "/a/b" gives
// "/a/x". The buffer is written while path and base are still being read, so neither may lie
// inside it.
char* Platform::makeFullPath(const char* path, char* buffer, U32 size, const char* base)
{
   if (size < 2)
   {
      if (size == 1)
      {
         buffer[0] = '\0';
      }
      return nullptr;
   }
   if (path == nullptr)
   {
      path = "";
   }
   U32 length = 0;
   bool fits;
   if (isSeparator(path[0]))
   {
      fits = true;
      buffer[0] = '/';
      buffer[1] = '\0';
      length = 1;
   }
   else if (base != nullptr && isSeparator(base[0]))
   {
      fits = startFromRoot(buffer, size, length, base);
   }
   else if (base != nullptr)
   {
      // A relative base is itself made full against the current directory; the inner call passes
      // no base, so it goes no deeper.
      fits = makeFullPath(base, buffer, size) != nullptr;
      length = static_cast<U32>(strLength(buffer));
   }
   else
   {
      char current[CurrentDirectoryLength];
      fits =
         Host::getCurrentDirectory(current, sizeof(current)) && startFromRoot(buffer, size, length, current);
   }
   // A failed start must skip the walk: length can be 0 then, and the walk would read in front of
   // the buffer.
   if (!fits || !appendComponents(buffer, size, length, path))
   {
      buffer[0] = '\0';
      return nullptr;
   }
   return buffer;
}

// Finds the last '/' both paths share, then writes one "../" for each directory left in toDir,
// followed by the rest of path. "/a/b/c" from "/a/d" shares "/a/", has "d" left as one step and
// gives "../b/c".
StringTableEntry Platform::makeRelativePath(const char* path, const char* toDir)
{
   if (!isFullPath(path) || !isFullPath(toDir))
   {
      return StringTable::insert(path != nullptr ? path : "", true);
   }
   // toDir is read as if it ended with '/'.
   const dsize_t dirLength = strLength(toDir);
   const bool dirHasSlash = toDir[dirLength - 1] == '/';
   auto dirChar = [&](dsize_t index) -> char
   {
      if (index < dirLength)
      {
         return toDir[index];
      }
      return index == dirLength && !dirHasSlash ? '/' : '\0';
   };

   dsize_t index = 0;
   dsize_t common = 0;
   while (path[index] != '\0' && path[index] == dirChar(index))
   {
      if (path[index] == '/')
      {
         common = index;
      }
      ++index;
   }
   if (path[index] == '\0' && dirChar(index) == '\0')
   {
      return StringTable::insert("./", true);
   }
   // path ended where toDir has a '/'. "/a" against "/a" is the directory itself; against "/a/b"
   // it is a parent, and the shared part reaches to its end.
   if (path[index] == '\0' && dirChar(index) == '/')
   {
      if (dirChar(index + 1) == '\0')
      {
         return StringTable::insert(".", true);
      }
      common = index;
   }

   U32 steps = 0;
   // The closing '/' of toDir has no component after it and adds no step.
   for (dsize_t at = common; dirChar(at) != '\0'; ++at)
   {
      if (dirChar(at) == '/' && dirChar(at + 1) != '\0')
      {
         ++steps;
      }
   }
   const char* rest = path[common] == '\0' ? "" : path + common + 1;
   const dsize_t restLength = strLength(rest);
   char* relative = static_cast<char*>(memAlloc(steps * 3 + restLength + 1));
   char* cursor = relative;
   for (U32 step = 0; step < steps; ++step)
   {
      memCopy(cursor, "../", 3);
      cursor += 3;
   }
   // Without a rest the last '/' goes, so "/a" from "/a/b" gives "..". At least one step was
   // written, because equal paths have returned above.
   if (restLength == 0)
   {
      --cursor;
   }
   memCopy(cursor, rest, restLength + 1);
   StringTableEntry result = StringTable::insert(relative, true);
   memFree(relative);
   return result;
}

// The first base that matches wins, even when a later one is longer. A path equal to a base
// becomes "".
StringTableEntry Platform::stripBasePath(const char* path)
{
   if (path == nullptr)
   {
      return StringTable::insert("", true);
   }
   const char* bases[] = {getMainScriptDirectory(), getCurrentDirectory(), getPrefsPath()};
   for (const char* base : bases)
   {
      // The preferences path can be nullptr and the current directory "", which would match every
      // path.
      const dsize_t length = base != nullptr ? strLength(base) : 0;
      if (length == 0 || strCompareN(path, base, length) != 0)
      {
         continue;
      }
      // The base must end at a whole component: "/game" is no base of "/game2/x".
      if (base[length - 1] == '/' || path[length] == '\0')
      {
         return StringTable::insert(path + length, true);
      }
      if (path[length] == '/')
      {
         return StringTable::insert(path + length + 1, true);
      }
   }
   return StringTable::insert(path, true);
}

// The answer is kept, so a later change of the current directory does not move it.
StringTableEntry Platform::getMainScriptDirectory()
{
   if (gMainScriptDirectory == nullptr)
   {
      StringTableEntry current = getCurrentDirectory();
      gMainScriptDirectory = hasMainScript(current) ? current : getExecutableDirectory();
   }
   return gMainScriptDirectory;
}

void Platform::setMainScriptDirectory(const char* directory)
{
   gMainScriptDirectory = directory != nullptr ? StringTable::insert(directory, true) : nullptr;
}

bool Platform::hasMainScript(const char* directory)
{
   static const char MainScript[] = "/main.cs";
   if (directory == nullptr)
   {
      return false;
   }
   // strJoin would cut a long path silently and another file would be tested. Eight characters are
   // added, so 2039 is the longest directory accepted.
   if (strLength(directory) + strLength(MainScript) >= MainScriptPathLength)
   {
      Con::error("Sorry, path is too long, I can't run from this folder.");
      return false;
   }
   char path[MainScriptPathLength];
   strJoin(path, sizeof(path), directory, MainScript, nullptr);
   return isFile(path);
}

StringTableEntry Platform::getUserDataDirectory()
{
   char directory[MaxPathLength];
   const char* dataHome = Host::getEnvironment("XDG_DATA_HOME");
   const char* home = Host::getHomeDirectory();
   S32 length;
   // A relative "$XDG_DATA_HOME" is passed over like a missing one.
   if (isFullPath(dataHome))
   {
      length = strFormat(directory, sizeof(directory), "%s", dataHome);
   }
   else if (isFullPath(home))
   {
      length = strFormat(directory, sizeof(directory), "%s/.local/share", home);
   }
   else
   {
      return StringTable::insert("", true);
   }
   // Leaves a byte for the '/' added below besides the terminator, so at most 1022 characters
   // pass.
   if (length < 0 || static_cast<U32>(length) + 1 >= sizeof(directory))
   {
      return StringTable::insert("", true);
   }
   while (length > 1 && directory[length - 1] == '/')
   {
      directory[--length] = '\0';
   }
   if (!isDirectory(directory))
   {
      // createPath takes what follows the last '/' for a file name; the added slash makes it
      // create the last directory as well.
      directory[length] = '/';
      directory[length + 1] = '\0';
      createPath(directory);
      directory[length] = '\0';
   }
   return StringTable::insert(directory, true);
}

// name must not be null. The list keeps its own copy, and a repeated name is kept twice.
void Platform::addExcludedDirectory(const char* name)
{
   gExcludedDirectories.push_back(strDuplicate(name));
}

void Platform::clearExcludedDirectories()
{
   while (!gExcludedDirectories.empty())
   {
      memFree(gExcludedDirectories.last());
      gExcludedDirectories.pop_back();
   }
   gExcludedDirectories.compact();
}

bool Platform::isExcludedDirectory(const char* name)
{
   for (const char* excluded : gExcludedDirectories)
   {
      if (strCompare(excluded, name) == 0)
      {
         return true;
      }
   }
   return false;
}

StringTableEntry Platform::getTemporaryDirectory()
{
   StringTableEntry system = getTempPath();
   return isDirectory(system) ? system : getCurrentDirectory();
}

StringTableEntry Platform::getTemporaryFileName()
{
   StringTableEntry directory = getTemporaryDirectory();
   for (U32 attempt = 0; attempt < TemporaryNameAttempts; ++attempt)
   {
      char name[MaxPathLength];
      // The random part, at most ff, tells apart names composed within the same millisecond.
      const S32 length = strFormat(name, sizeof(name), "%s/ogb.%08x.%02x.tmp", directory,
                                   getRealMilliseconds(), static_cast<U32>(getRandom() * 255));
      if (length < 0 || static_cast<U32>(length) >= sizeof(name))
      {
         return nullptr;
      }
      // Made here and now, so no other program can slip a file or link in under this name
      // between choosing it and using it.
      bool taken = false;
      if (Host::createNewFile(name, &taken))
      {
         return StringTable::insert(name, true);
      }
      // Only a taken name is worth another attempt; after any other failure the search ends.
      if (!taken)
      {
         return nullptr;
      }
   }
   return nullptr;
}

// Advances the shared generator, so each attempt in getTemporaryFileName also moves the sequence.
F32 Platform::getRandom()
{
   return gPlatformRandom.nextFloat();
}

StringTableEntry getPrefsPath(const char* fileName)
{
   const char* company = Con::getVariable("$Game::CompanyName");
   const char* product = Con::getVariable("$Game::ProductName");
   if (company[0] == '\0')
   {
      company = "Quillmoor";
   }
   if (product[0] == '\0')
   {
      product = "Orbrix Game Builder";
   }
   // The whole text is searched, so "a..b" is refused as well as "../b".
   if (fileName != nullptr &&
       (strFindSubstring(fileName, "..") != nullptr || strFindSubstring(fileName, "./") != nullptr ||
        strFindSubstring(fileName, "~/") != nullptr))
   {
      Con::error("getPrefsPath - Filename (%s) cannot be relative.", fileName);
      return nullptr;
   }
   StringTableEntry userData = Platform::getUserDataDirectory();
   if (userData[0] == '\0')
   {
      Con::error("getPrefsPath - There is no user data directory.");
      return nullptr;
   }
   char path[Platform::MaxPathLength];
   const S32 length = fileName != nullptr
                         ? strFormat(path, sizeof(path), "%s/%s/%s/%s", userData, company, product, fileName)
                         : strFormat(path, sizeof(path), "%s/%s/%s", userData, company, product);
   // strFormat returns the full length even when it cut the text, so 1024 or more means path is
   // incomplete.
   if (length < 0 || static_cast<U32>(length) >= sizeof(path))
   {
      Con::error("getPrefsPath - Path (%s/%s/%s) is too long.", userData, company, product);
      return nullptr;
   }
   return StringTable::insert(path, true);
}
