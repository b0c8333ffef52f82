// The FileSystem script functions: searching the resource manager's known files (loose files and
// members of mounted archives alike), testing, sizing and deleting files, and taking file names
// apart. Deleting, like every write, happens only where the resource manager allows writing.

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/pathExpansion.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "core/utility.h"
#include "platform/platformFileSystem.h"
#include "platform/platformMemory.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"

namespace
{
   constexpr U32 FileNameBufferSize = 1024;

   // The file a search found last, shared by both families of find functions. The object is
   // trusted again only while the dictionary still gives it for its name, so a search survives
   // files being forgotten between its calls.
   struct SearchState
   {
      ResourceObject* object = nullptr;
      char fullName[Platform::MaxPathLength] = {};
   };
   // There is one search at a time: beginning another, of either family, gives up the one in
   // progress.
   LargeStatic SearchState gSearch;

   void clearSearch()
   {
      gSearch.object = nullptr;
      gSearch.fullName[0] = '\0';
   }

   // The remembered pointer is only compared here, not followed, since its object may be gone.
   // When the name now leads to another object or to none, the search is forgotten and null is
   // returned, which makes findNext start over from the first match.
   ResourceObject* lastFound()
   {
      if (gSearch.object && gResourceManager->find(gSearch.fullName) != gSearch.object)
      {
         clearSearch();
      }
      return gSearch.object;
   }

   // One step of a search: the next match after the last one found (from the start when there
   // is none), as a name without its base directory.
   const char* findNext(const char* pattern, bool anyOfList)
   {
      char expanded[FileNameBufferSize];
      if (!Con::expandFilename(sizeof(expanded), expanded, pattern))
      {
         clearSearch();
         return "";
      }
      ResourceObject* previous = lastFound();
      char fullName[Platform::MaxPathLength];
      ResourceObject* found = anyOfList
                                 ? gResourceManager->findNextMatchMultiExpr(expanded, fullName, previous)
                                 : gResourceManager->findNextMatch(expanded, fullName, previous);
      // Running out of matches also forgets the position, so one more call after the empty result
      // begins again at the first match.
      if (!found)
      {
         clearSearch();
         return "";
      }
      // Object and name have to be stored together, because lastFound looks the name up and
      // expects this very object.
      gSearch.object = found;
      strCopy(gSearch.fullName, fullName);
      return Platform::stripBasePath(fullName);
   }

   // Counts by walking through all matches, each one passed back in as the place to go on from.
   // With three matches the fourth lookup gives null and 3 is returned.
   S32 countMatches(const char* pattern, bool anyOfList)
   {
      // A count ends the search in progress: a findNextFile after it starts from the first match.
      clearSearch();
      S32 count = 0;
      char fullName[Platform::MaxPathLength];
      for (ResourceObject* found = nullptr;;)
      {
         found = anyOfList ? gResourceManager->findNextMatchMultiExpr(pattern, fullName, found)
                           : gResourceManager->findNextMatch(pattern, fullName, found);
         if (!found)
         {
            return count;
         }
         count++;
      }
   }

   // The expanded name in buffer; the empty name when it cannot be expanded.
   const char* expand(const char* fileName, char* buffer, U32 size)
   {
      if (!Con::expandFilename(size, buffer, fileName))
      {
         // Callers ignore the failure and use the buffer, so it has to hold a terminated string in
         // either case.
         buffer[0] = '\0';
      }
      return buffer;
   }

   // The name in a return buffer with every '\' turned into '/'.
   char* returnCopy(const char* fileName)
   {
      // The copy is writable and leaves the script's argument untouched, so callers may cut it in
      // place and return a pointer into it. The extra byte is the terminator.
      const dsize_t length = strLength(fileName);
      char* copy = Con::allocReturnBuffer(static_cast<U32>(length + 1));
      memCopy(copy, fileName, length + 1);
      forwardSlash(copy);
      return copy;
   }

   // The part after the last '/' (all of it without one).
   char* afterLastSlash(char* path)
   {
      // Looks for '/' only, so the path must have been through returnCopy, which turns "a\b.txt"
      // into "a/b.txt".
      char* slash = strFindLastChar(path, '/');
      return slash ? slash + 1 : path;
   }
}

ConsoleFunction(findFirstFile, const char*, 2, 2,
                "(string pattern) Returns the first file in the directory system matching the given pattern.")
{
   // Without a last file found, findNext begins at the first match.
   clearSearch();
   return findNext(argv[1], false);
}

ConsoleFunction(findNextFile, const char*, 2, 2,
                "(string pattern) Returns the next file matching a search begun in findFirstFile.")
{
   return findNext(argv[1], false);
}

ConsoleFunction(
   getFileCount, S32, 2, 2,
   "(string pattern) Returns the number of files in the directory tree that match the given pattern")
{
   return countMatches(argv[1], false);
}

ConsoleFunction(
   findFirstFileMultiExpr, const char*, 2, 2,
   "(string patterns) Returns the first file in the directory system matching any of the patterns, "
   "separated by tabs.")
{
   clearSearch();
   return findNext(argv[1], true);
}

ConsoleFunction(findNextFileMultiExpr, const char*, 2, 2,
                "(string patterns) Returns the next file matching a search begun in findFirstFileMultiExpr.")
{
   return findNext(argv[1], true);
}

ConsoleFunction(getFileCountMultiExpr, S32, 2, 2,
                "(string patterns) Returns the number of files in the directory tree that match any of the "
                "patterns, separated by tabs.")
{
   return countMatches(argv[1], true);
}

ConsoleFunction(getFileCRC, S32, 2, 2,
                "(string filename) Returns the CRC of the file's contents, or -1 for an unknown file.")
{
   char expanded[FileNameBufferSize];
   U32 crc = 0;
   if (!gResourceManager->getCrc(expand(argv[1], expanded, sizeof(expanded)), crc))
   {
      return -1;
   }
   // A CRC of 0x80000000 or more reaches the script as a negative number: 0xFFFFFFFE becomes -2.
   return static_cast<S32>(crc);
}

ConsoleFunction(
   isFile, bool, 2, 2,
   "(string filename) Returns true if the file is known, here or under the preferences directory.")
{
   char expanded[FileNameBufferSize];
   expand(argv[1], expanded, sizeof(expanded));
   if (gResourceManager->find(expanded))
   {
      return true;
   }
   // The second try drops the base directory and looks for the rest of the name under the
   // preferences directory.
   StringTableEntry prefsCopy = getPrefsPath(Platform::stripBasePath(expanded));
   return prefsCopy && gResourceManager->find(prefsCopy);
}

ConsoleFunction(isWriteableFileName, bool, 2, 2,
                "(string filename) Returns true if the file may be written under the preferences directory.")
{
   char expanded[FileNameBufferSize];
   expand(argv[1], expanded, sizeof(expanded));
   StringTableEntry path = getPrefsPath(expanded);
   if (!path || !path[0] || !gResourceManager->isWriteableFileName(path))
   {
      return false;
   }
   FileStream stream;
   // A file that cannot be opened for reading is taken as one not there yet, which the path check
   // above already allows to be written. One that opens must also open for writing.
   if (!stream.open(path, File::Read))
   {
      return true;
   }
   stream.close();
   return stream.open(path, File::ReadWrite);
}

ConsoleFunction(
   getDirectoryList, const char*, 2, 3,
   "(string path, int depth=0) Returns the subdirectories of the path to the given depth, separated "
   "by tabs.")
{
   char path[Platform::MaxPathLength];
   const char* requested = strCompare(argv[1], "/") == 0 ? "" : argv[1];
   // One byte is held back from the buffer's size so that the '/' added below still fits in front
   // of the terminator.
   if (!Platform::makeFullPath(requested, path, sizeof(path) - 1))
   {
      return "";
   }
   const dsize_t length = strLength(path);
   // The test for an empty path comes first, as path[length - 1] would otherwise index before the
   // buffer.
   if (length == 0 || path[length - 1] != '/')
   {
      path[length] = '/';
      path[length + 1] = '\0';
   }
   Vector<StringTableEntry> names;
   Platform::dumpDirectories(path, names, argc > 2 ? strToInt(argv[2]) : 0);

   // Each name counts one byte extra for its tab, and the 1 is for the terminator. "ab" and "c"
   // give 1 + 3 + 2 = 6, one more than "ab", a tab, "c" and the terminator take up.
   dsize_t size = 1;
   for (StringTableEntry name : names)
   {
      size += strLength(name) + 1;
   }
   char* list = Con::allocReturnBuffer(static_cast<U32>(size));
   // Makes the result an empty string when there are no names and the loop does not run.
   list[0] = '\0';
   char* end = list;
   for (U32 i = 0; i < names.size(); ++i)
   {
      // The tab overwrites the terminator copied along with the name before it; the last name's
      // terminator stays and ends the list.
      if (i != 0)
      {
         *end++ = '\t';
      }
      const dsize_t nameLength = strLength(names[i]);
      memCopy(end, names[i], nameLength + 1);
      end += nameLength;
   }
   return list;
}

ConsoleFunction(fileSize, S32, 2, 2,
                "(string filename) Returns the size of the file in bytes, or -1 when there is no such file.")
{
   char expanded[FileNameBufferSize];
   // The size comes from the platform's file system, not from the resource manager as in
   // getFileCRC.
   return Platform::getFileSize(expand(argv[1], expanded, sizeof(expanded)));
}

ConsoleFunction(fileDelete, bool, 2, 2,
                "(string filename) Deletes the file, where the game may write. Returns true on success.")
{
   char expanded[FileNameBufferSize];
   char fullPath[FileNameBufferSize];
   // The full path is built first so that the permission check and the deletion both work on the
   // same name.
   if (!Platform::makeFullPath(expand(argv[1], expanded, sizeof(expanded)), fullPath, sizeof(fullPath)))
   {
      return false;
   }
   if (!gResourceManager->isWriteableFileName(fullPath))
   {
      Con::error("fileDelete - %s lies outside the folders the game may write, so it is not deleted.",
                 expanded);
      return false;
   }
   return Platform::fileDelete(fullPath);
}

ConsoleFunction(saveDelete, bool, 2, 2,
                "(string filename) Deletes the file of that name under the preferences directory.")
{
   char expanded[FileNameBufferSize];
   expand(argv[1], expanded, sizeof(expanded));
   Con::print("%s", expanded);
   StringTableEntry path = getPrefsPath(expanded);
   // The path can be null, which %s must not be given.
   Con::print("%s", path ? path : "");
   return path && path[0] && Platform::fileDelete(path);
}

ConsoleFunction(fileExt, const char*, 2, 2,
                "(string fileName) Returns the extension of the file name, its dot included.")
{
   char* name = afterLastSlash(returnCopy(argv[1]));
   // Searching after the last slash keeps a dot in a directory name out of it: "v1.2/readme" has
   // no extension, and "art/hero.tar.gz" gives ".gz".
   const char* dot = strFindLastChar(name, '.');
   return dot ? dot : "";
}

ConsoleFunction(fileBase, const char*, 2, 2,
                "(string fileName) Returns the file name without its directory and extension.")
{
   char* name = afterLastSlash(returnCopy(argv[1]));
   // Cuts at the last dot only: "art/hero.tar.gz" gives "hero.tar", and a name such as ".cfg"
   // gives the empty string.
   if (char* dot = strFindLastChar(name, '.'))
   {
      *dot = '\0';
   }
   return name;
}

ConsoleFunction(fileName, const char*, 2, 2, "(string fileName) Returns the file name without its directory.")
{
   return afterLastSlash(returnCopy(argv[1]));
}

ConsoleFunction(filePath, const char*, 2, 2, "(string fileName) Returns the directory of the file name.")
{
   char* path = returnCopy(argv[1]);
   char* slash = strFindLastChar(path, '/');
   // A name without a slash has no directory. "art/tank.png" gives "art", without the slash, and
   // "/tank.png" gives the empty string.
   if (!slash)
   {
      return "";
   }
   *slash = '\0';
   return path;
}

// Names the functions defined above, in the same order, between the begin and end of their group;
// a function added to or removed from this file has its line here to match.
void registerFileSystemFunctions()
{
   ConsoleGroupBegin(FileSystem,
                     "Functions allowing you to search for files, read them, write them, and access "
                     "their properties.");
   ConsoleDeclare(findFirstFile);
   ConsoleDeclare(findNextFile);
   ConsoleDeclare(getFileCount);
   ConsoleDeclare(findFirstFileMultiExpr);
   ConsoleDeclare(findNextFileMultiExpr);
   ConsoleDeclare(getFileCountMultiExpr);
   ConsoleDeclare(getFileCRC);
   ConsoleDeclare(isFile);
   ConsoleDeclare(isWriteableFileName);
   ConsoleDeclare(getDirectoryList);
   ConsoleDeclare(fileSize);
   ConsoleDeclare(fileDelete);
   ConsoleDeclare(saveDelete);
   ConsoleDeclare(fileExt);
   ConsoleDeclare(fileBase);
   ConsoleDeclare(fileName);
   ConsoleDeclare(filePath);
   ConsoleGroupEnd(FileSystem);
}
