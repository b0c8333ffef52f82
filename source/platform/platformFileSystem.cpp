/*
 * Answers questions about paths and lists directory trees on top of the host's file calls, handing
 * names back as string table entries. Two recursive walks, one collecting files and one collecting
 * directories, share the same guard against link cycles and skip excluded directory names. That
 * exclusion list is shared state: dumpDirectories and hasSubDirectory load it from the console
 * variable and clear it afterwards, while dumpPath uses whatever is loaded when it is called.
 */
#include "platform/platformFileSystem.h"

#include "console/console.h"
#include "host/hostFileSystem.h"
#include "platform/platformMemory.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"

namespace
{
   // The directories entered along the current branch of a walk, so that a symbolic link back
   // to one of them is not followed again.
   struct Branch
   {
      U64 device;
      U64 inode;
      const Branch* parent;
   };

   // Device and inode are compared together, as an inode number is unique only within its device.
   // A link to a directory outside the current branch is still followed, so such a directory can
   // be listed twice.
   bool isOnBranch(const Branch* branch, const Host::EntryStatus& status)
   {
      for (; branch != nullptr; branch = branch->parent)
      {
         if (branch->device == status.device && branch->inode == status.inode)
         {
            return true;
         }
      }
      return false;
   }

   bool isDotEntry(const char* name)
   {
      return strCompare(name, ".") == 0 || strCompare(name, "..") == 0;
   }

   bool endsWithSlash(const char* text)
   {
      const dsize_t length = strLength(text);
      return length > 0 && text[length - 1] == '/';
   }

   // Formats into a path buffer; false when the path does not fit.
   bool composePath(char (&buffer)[Platform::MaxPathLength], const char* format, const char* a, const char* b)
   {
      const S32 length = strFormat(buffer, sizeof(buffer), format, a, b);
      // A length equal to the buffer size is refused as well, because the terminator needs the
      // last place.
      return length >= 0 && static_cast<U32>(length) < sizeof(buffer);
   }

   // Opens directories by their full path but records them under the path as the caller gave it,
   // extended by each name. Depth 0 lists only this directory's files, and a negative depth has no
   // limit.
   bool recurseDumpPath(const char* path, Vector<Platform::FileInfo>& records, S32 depth,
                        const Branch* branch)
   {
      char fullPath[Platform::MaxPathLength];
      if (Platform::makeFullPath(path, fullPath, sizeof(fullPath)) == nullptr)
      {
         return false;
      }
      const Host::EntryStatus self = Host::getEntryStatus(fullPath);
      Host::DirectoryReader reader;
      if (self.kind != Host::EntryKind::Directory || !reader.open(fullPath))
      {
         return false;
      }
      // Lives on this call's stack and links to the caller's entry; the deeper calls that point to
      // it return before it goes.
      const Branch here = {self.device, self.inode, branch};
      while (const char* name = reader.next())
      {
         char entryPath[Platform::MaxPathLength];
         if (isDotEntry(name) || !composePath(entryPath, "%s/%s", fullPath, name))
         {
            continue;
         }
         const Host::EntryStatus status = Host::getEntryStatus(entryPath);
         if (status.kind == Host::EntryKind::File)
         {
            Platform::FileInfo record;
            record.directory = StringTable::insert(path, true);
            record.fileName = StringTable::insert(name, true);
            record.fileSize = static_cast<U32>(status.size);
            records.push_back(record);
         }
         else if (status.kind == Host::EntryKind::Directory && depth != 0 &&
                  !Platform::isExcludedDirectory(name) && !isOnBranch(&here, status))
         {
            char subPath[Platform::MaxPathLength];
            // Avoids a doubled slash: both "data" and "data/" lead to "data/maps".
            if (composePath(subPath, endsWithSlash(path) ? "%s%s" : "%s/%s", path, name))
            {
               // A depth of 2 goes down as 1, then 0, where descent stops; -1 stays -1. The result
               // is ignored, so a subdirectory that cannot be opened does not fail the whole walk.
               recurseDumpPath(subPath, records, depth > 0 ? depth - 1 : -1, &here);
            }
         }
      }
      return true;
   }

   // Walks base followed by subPath, and lists only the subPath part, so the names are relative to
   // base. A directory is listed once it has been opened, ahead of its children.
   bool recurseDumpDirectories(const char* base, const char* subPath, Vector<StringTableEntry>& names,
                               S32 currentDepth, S32 maxDepth, const Branch* branch)
   {
      char directory[Platform::MaxPathLength];
      if (!composePath(directory, "%s%s", base, subPath))
      {
         return false;
      }
      const Host::EntryStatus self = Host::getEntryStatus(directory);
      Host::DirectoryReader reader;
      if (self.kind != Host::EntryKind::Directory || !reader.open(directory))
      {
         return false;
      }
      // The starting directory has an empty subPath and is not listed itself.
      if (subPath[0] != '\0')
      {
         names.push_back(StringTable::insert(subPath, true));
      }
      // The top call has depth -1, so a maxDepth of 0 still descends once and lists the immediate
      // children, whose own depth of 0 then stops them. A maxDepth of 1 gives two levels.
      const bool descend = currentDepth < maxDepth || maxDepth == -1;
      const Branch here = {self.device, self.inode, branch};
      while (const char* name = reader.next())
      {
         char entryPath[Platform::MaxPathLength];
         if (!descend || isDotEntry(name) || Platform::isExcludedDirectory(name) ||
             !composePath(entryPath, "%s/%s", directory, name))
         {
            continue;
         }
         const Host::EntryStatus status = Host::getEntryStatus(entryPath);
         if (status.kind != Host::EntryKind::Directory || isOnBranch(&here, status))
         {
            continue;
         }
         char childPath[Platform::MaxPathLength];
         bool fits;
         if (subPath[0] != '\0')
         {
            fits = composePath(childPath, endsWithSlash(subPath) ? "%s%s" : "%s/%s", subPath, name);
         }
         else
         {
            // The first level carries the slash that base lacks, since the two are joined with
            // nothing between them: "data" gives "/maps", while "data/" gives "maps".
            fits = composePath(childPath, endsWithSlash(base) ? "%s%s" : "%s/%s", "", name);
         }
         if (fits)
         {
            recurseDumpDirectories(base, childPath, names, currentDepth + 1, maxDepth, &here);
         }
      }
      return true;
   }
}

void Platform::loadExcludedDirectories()
{
   // The variable's names replace the current list instead of adding to it.
   clearExcludedDirectories();
   const char* list = Con::getVariable("$Pref::ResourceManager::excludedDirectories");
   char name[MaxPathLength];
   while (*list != '\0')
   {
      const dsize_t length = strSpanExcluding(list, ";");
      // Empty names are skipped, so "a;;b" adds "a" and "b"; a name too long for the buffer is
      // skipped too.
      if (length > 0 && length < sizeof(name))
      {
         memCopy(name, list, length);
         name[length] = '\0';
         addExcludedDirectory(name);
      }
      list += length;
      // Steps over the separator only when there is one, so the scan never passes the terminator.
      if (*list == ';')
      {
         ++list;
      }
   }
}

bool Platform::isFile(const char* path)
{
   return path != nullptr && path[0] != '\0' && Host::getEntryStatus(path).kind == Host::EntryKind::File;
}

bool Platform::isDirectory(const char* path)
{
   return path != nullptr && path[0] != '\0' && Host::getEntryStatus(path).kind == Host::EntryKind::Directory;
}

S32 Platform::getFileSize(const char* path)
{
   if (path == nullptr || path[0] == '\0')
   {
      return -1;
   }
   const Host::EntryStatus status = Host::getEntryStatus(path);
   return status.kind == Host::EntryKind::File ? static_cast<S32>(static_cast<U32>(status.size)) : -1;
}

bool Platform::getFileTimes(const char* path, FileTime* modifyTime)
{
   if (path == nullptr || path[0] == '\0')
   {
      return false;
   }
   const Host::EntryStatus status = Host::getEntryStatus(path);
   if (status.kind == Host::EntryKind::Missing)
   {
      return false;
   }
   // The intervals from 1601 to 1970.
   constexpr S64 EpochOffset = 116444736000000000LL;
   // A second holds 10,000,000 intervals of 100 nanoseconds, so one second after the start of 1970
   // becomes 116444736010000000.
   const S64 intervals = status.modifySeconds * 10000000LL + status.modifyNanoseconds / 100 + EpochOffset;
   // Times before 1601 become 0 instead of wrapping to a huge unsigned count.
   const U64 count = intervals < 0 ? 0 : static_cast<U64>(intervals);
   modifyTime->low = static_cast<U32>(count);
   modifyTime->high = static_cast<U32>(count >> 32);
   return true;
}

// The sign is the reverse of the usual comparison: 1 when a is older than b, -1 when it is newer,
// 0 when they are equal.
S32 Platform::compareFileTimes(const FileTime& a, const FileTime& b)
{
   const U64 first = (static_cast<U64>(a.high) << 32) | a.low;
   const U64 second = (static_cast<U64>(b.high) << 32) | b.low;
   if (first < second)
   {
      return 1;
   }
   return first > second ? -1 : 0;
}

bool Platform::fileDelete(const char* path)
{
   if (path == nullptr || path[0] == '\0')
   {
      return false;
   }
   // Whatever is not a plain file goes to the directory call, whose result then decides the
   // answer.
   return isFile(path) ? Host::removeFile(path) : Host::removeDirectory(path);
}

bool Platform::fileRename(const char* from, const char* to)
{
   return from != nullptr && to != nullptr && Host::renameEntry(from, to);
}

bool Platform::createPath(const char* path)
{
   char prefix[MaxPathLength];
   const dsize_t length = path != nullptr ? strLength(path) : 0;
   // Makes each directory that a slash ends, parents first: "a/b/c.txt" makes "a", then "a/b".
   // Text after the last slash is taken as a file name and not created. Starting at 1 keeps a
   // leading slash from giving an empty prefix.
   for (dsize_t end = 1; end < length && end < sizeof(prefix); ++end)
   {
      if (path[end] == '/')
      {
         memCopy(prefix, path, end);
         prefix[end] = '\0';
         Host::makeDirectory(prefix);
      }
   }
   return true;
}

StringTableEntry Platform::getCurrentDirectory()
{
   char buffer[2 * MaxPathLength];
   return StringTable::insert(Host::getCurrentDirectory(buffer, sizeof(buffer)) ? buffer : "", true);
}

bool Platform::setCurrentDirectory(const char* path)
{
   return path != nullptr && path[0] != '\0' && Host::setCurrentDirectory(path);
}

StringTableEntry Platform::getExecutableDirectory()
{
   // The text is kept rather than its entry, which lives only as long as the table.
   LargeStatic static char directory[2 * MaxPathLength] = "";
   // The host is asked only while the buffer is empty, so later calls reuse the first answer.
   if (directory[0] == '\0' && Host::getExecutablePath(directory, sizeof(directory)))
   {
      char* slash = strFindLastChar(directory, '/');
      if (slash != nullptr)
      {
         // Cuts off the file name: "/opt/game/run" becomes "/opt/game". For "/run" the slash is
         // the root itself and has to stay, leaving "/".
         slash[slash == directory ? 1 : 0] = '\0';
      }
   }
   return StringTable::insert(directory, true);
}

StringTableEntry Platform::getTempPath()
{
   const char* system = Host::getEnvironment("TMPDIR");
   // The length test also guarantees that the copy into the buffer below fits.
   if (system == nullptr || strLength(system) >= MaxPathLength)
   {
      system = "/tmp";
   }
   char buffer[MaxPathLength];
   strCopy(buffer, system);
   dsize_t length = strLength(buffer);
   // Trailing slashes go, but a lone "/" is kept as the root.
   while (length > 1 && buffer[length - 1] == '/')
   {
      buffer[--length] = '\0';
   }
   return StringTable::insert(buffer, true);
}

bool Platform::dumpPath(const char* path, Vector<FileInfo>& records, S32 depth)
{
   return path != nullptr && path[0] != '\0' && recurseDumpPath(path, records, depth, nullptr);
}

bool Platform::dumpDirectories(const char* path, Vector<StringTableEntry>& names, S32 depth)
{
   if (path == nullptr || path[0] == '\0')
   {
      return false;
   }
   // Must come before the walk, which tests every name against the list.
   loadExcludedDirectories();
   const bool listed = recurseDumpDirectories(path, "", names, -1, depth, nullptr);
   clearExcludedDirectories();
   return listed;
}

bool Platform::hasSubDirectory(const char* path)
{
   Host::DirectoryReader reader;
   // This early return comes before the list is loaded, so it has nothing to clear.
   if (path == nullptr || path[0] == '\0' || !reader.open(path))
   {
      return false;
   }
   loadExcludedDirectories();
   bool found = false;
   while (const char* name = reader.next())
   {
      char entryPath[MaxPathLength];
      if (!isDotEntry(name) && !isExcludedDirectory(name) && composePath(entryPath, "%s/%s", path, name) &&
          Host::getEntryStatus(entryPath).kind == Host::EntryKind::Directory)
      {
         found = true;
         // Leaves the loop rather than the function, so that the exclusion list is still cleared.
         break;
      }
   }
   clearExcludedDirectories();
   return found;
}

bool Platform::isSubDirectory(const char* name, const char* parent)
{
   Host::DirectoryReader reader;
   if (name == nullptr || name[0] == '\0' || parent == nullptr || parent[0] == '\0' || !reader.open(parent))
   {
      return false;
   }
   while (const char* entry = reader.next())
   {
      char entryPath[MaxPathLength];
      // Only direct entries of parent are compared, by exact name, so "a/b" does not match. The
      // exclusion list plays no part, and the first match settles the answer: a plain file of that
      // name gives false.
      if (strCompare(entry, name) == 0)
      {
         return composePath(entryPath, "%s/%s", parent, entry) &&
                Host::getEntryStatus(entryPath).kind == Host::EntryKind::Directory;
      }
   }
   return false;
}
