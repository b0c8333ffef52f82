/*
 * Wraps the POSIX calls for files, directories and process paths, reporting failures as simple
 * results or as a FileError made from errno. An open file is a bare descriptor that the caller
 * owns and passes to the read, write and seek calls until closeFile. Transfers loop over partial
 * results. The cached current directory is the state shared between calls, and a mutex guards it.
 */
#include "host/hostFileSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>

namespace
{
   // ENOTDIR means that a parent in the path is no directory, so the entry cannot exist. EISDIR
   // and ENXIO, which open can give for directories and pipes, join AccessDenied to match
   // openFile's own refusal of anything but plain files.
   Host::FileError errorFromErrno(int code)
   {
      switch (code)
      {
         case ENOENT:
         case ENOTDIR:
            return Host::FileError::NotFound;
         case EMFILE:
         case ENFILE:
            return Host::FileError::TooManyOpen;
         case EBADF:
            return Host::FileError::BadHandle;
         case EACCES:
         case EPERM:
         case EISDIR:
         case EROFS:
         case ENXIO:
            return Host::FileError::AccessDenied;
         case EBUSY:
         case ETXTBSY:
         case EWOULDBLOCK:
            return Host::FileError::Busy;
         case ENOSPC:
         case EDQUOT:
            return Host::FileError::DiskFull;
         default:
            return Host::FileError::Other;
      }
   }

   // Call it before anything else that may change errno. The result is always false, so a failure
   // path can return it directly.
   bool fail(Host::FileError* error)
   {
      *error = errorFromErrno(errno);
      return false;
   }

   int openFlags(Host::FileOpenMode mode)
   {
      switch (mode)
      {
         case Host::FileOpenMode::Read:
            return O_RDONLY;
         case Host::FileOpenMode::WriteTruncate:
            return O_WRONLY | O_CREAT | O_TRUNC;
         case Host::FileOpenMode::ReadWrite:
            return O_RDWR | O_CREAT;
         case Host::FileOpenMode::WriteAtEnd:
            // Without O_APPEND, the seek in openFile sets only the starting point, and a later
            // seekFile can still move writes elsewhere.
            return O_WRONLY | O_CREAT;
      }
      return O_RDONLY;
   }

   // The current directory as the last change left it. It moves only through
   // setCurrentDirectory, so paths made from it cost no system call; empty until first asked.
   std::mutex sCurrentDirectoryMutex;
   std::string sCurrentDirectory;

   Host::EntryKind kindOf(mode_t mode)
   {
      if (S_ISREG(mode))
      {
         return Host::EntryKind::File;
      }
      if (S_ISDIR(mode))
      {
         return Host::EntryKind::Directory;
      }
      return Host::EntryKind::Other;
   }
}

S32 Host::openFile(const char* path, FileOpenMode mode, U64* position, FileError* error)
{
   // Non-blocking, so that a pipe in a file's place cannot stall the open; it is refused below.
   // The flag stays: reads and writes of a plain file never block anyway, and clearing it would
   // cost two more system calls on every open.
   int descriptor = ::open(path, openFlags(mode) | O_CLOEXEC | O_NONBLOCK, 0666);
   if (descriptor < 0)
   {
      fail(error);
      return -1;
   }
   // Asking the descriptor rather than the path checks the entry that was really opened, even if
   // the name has since moved to another.
   struct stat status;
   if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
   {
      ::close(descriptor);
      *error = FileError::AccessDenied;
      return -1;
   }
   *position = 0;
   if (mode == FileOpenMode::WriteAtEnd)
   {
      const off_t end = lseek(descriptor, 0, SEEK_END);
      if (end < 0)
      {
         // The error is taken before close, which may overwrite errno.
         fail(error);
         ::close(descriptor);
         return -1;
      }
      *position = static_cast<U64>(end);
   }
   *error = FileError::None;
   return descriptor;
}

bool Host::createNewFile(const char* path, bool* exists)
{
   // O_EXCL makes the check and the creation one step, so only one of two callers racing for a
   // name succeeds. Mode 0600 limits the file to its owner, unlike the 0666 of openFile.
   int descriptor = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
   *exists = descriptor < 0 && errno == EEXIST;
   if (descriptor < 0)
   {
      return false;
   }
   ::close(descriptor);
   return true;
}

bool Host::closeFile(S32 descriptor, FileError* error)
{
   // The descriptor is released even when close reports an error, so it is never retried.
   if (::close(descriptor) != 0 && errno != EINTR)
   {
      return fail(error);
   }
   *error = FileError::None;
   return true;
}

bool Host::readFile(S32 descriptor, void* buffer, U32 size, U32* bytesRead, FileError* error)
{
   U8* bytes = static_cast<U8*>(buffer);
   U32 total = 0;
   // One read may deliver less than asked. For size 10, reads of 6 and 4 fill the buffer, while 6
   // and then 0 mean the file ended: that is success with bytesRead 6.
   while (total < size)
   {
      ssize_t count = ::read(descriptor, bytes + total, size - total);
      if (count < 0 && errno == EINTR)
      {
         continue;
      }
      if (count < 0)
      {
         *bytesRead = total;
         return fail(error);
      }
      if (count == 0)
      {
         break;
      }
      total += static_cast<U32>(count);
   }
   *bytesRead = total;
   *error = FileError::None;
   return true;
}

bool Host::writeFile(S32 descriptor, const void* buffer, U32 size, U32* bytesWritten, FileError* error)
{
   const U8* bytes = static_cast<const U8*>(buffer);
   U32 total = 0;
   while (total < size)
   {
      ssize_t count = ::write(descriptor, bytes + total, size - total);
      if (count < 0 && errno == EINTR)
      {
         continue;
      }
      // The count written so far is reported with the error, since those bytes have already moved
      // the file position.
      if (count < 0)
      {
         *bytesWritten = total;
         return fail(error);
      }
      // No progress without an error would repeat forever, so it ends the loop as a full disk.
      if (count == 0)
      {
         *bytesWritten = total;
         *error = FileError::DiskFull;
         return false;
      }
      total += static_cast<U32>(count);
   }
   *bytesWritten = total;
   *error = FileError::None;
   return true;
}

bool Host::seekFile(S32 descriptor, U64 position, FileError* error)
{
   // Seeking past the end succeeds; a later write there leaves a gap that reads as zeros.
   if (lseek(descriptor, static_cast<off_t>(position), SEEK_SET) < 0)
   {
      return fail(error);
   }
   *error = FileError::None;
   return true;
}

U64 Host::getOpenFileSize(S32 descriptor)
{
   struct stat status;
   if (fstat(descriptor, &status) != 0)
   {
      // A failure looks the same as an empty file to the caller.
      return 0;
   }
   return static_cast<U64>(status.st_size);
}

Host::EntryStatus Host::getEntryStatus(const char* path)
{
   EntryStatus result = {EntryKind::Missing, 0, 0, 0, 0, 0};
   struct stat status;
   // Any failure reads as Missing, including a dangling link or a directory that may not be
   // searched.
   if (stat(path, &status) != 0)
   {
      return result;
   }
   result.kind = kindOf(status.st_mode);
   result.size = static_cast<U64>(status.st_size);
   result.modifySeconds = static_cast<S64>(status.st_mtim.tv_sec);
   result.modifyNanoseconds = static_cast<U32>(status.st_mtim.tv_nsec);
   result.device = static_cast<U64>(status.st_dev);
   result.inode = static_cast<U64>(status.st_ino);
   return result;
}

bool Host::removeFile(const char* path)
{
   // Removes a symbolic link itself, not its target.
   return ::unlink(path) == 0;
}

bool Host::removeDirectory(const char* path)
{
   // Succeeds only for an empty directory.
   return ::rmdir(path) == 0;
}

bool Host::renameEntry(const char* from, const char* to)
{
   // With RENAME_NOREPLACE the kernel checks the target and moves the entry in one step.
   if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
   {
      return true;
   }
   // Some file systems cannot refuse atomically; look before moving there.
   struct stat status;
   // The order matters, as errno first holds renameat2's reason and then lstat's. Only EINVAL
   // leads to the fallback, and only ENOENT proves the name free; lstat also sees a dangling link
   // as taken.
   return errno == EINVAL && lstat(to, &status) != 0 && errno == ENOENT && ::rename(from, to) == 0;
}

bool Host::makeDirectory(const char* path)
{
   if (::mkdir(path, 0777) == 0)
   {
      return true;
   }
   struct stat status;
   // EEXIST is also given when a file has the name, so the entry must prove to be a directory,
   // directly or through a link.
   return errno == EEXIST && stat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

bool Host::getCurrentDirectory(char* buffer, U32 size)
{
   const std::lock_guard<std::mutex> lock(sCurrentDirectoryMutex);
   if (sCurrentDirectory.empty())
   {
      char* current = ::getcwd(nullptr, 0);
      if (current == nullptr)
      {
         return false;
      }
      sCurrentDirectory = current;
      std::free(current);
   }
   // The terminator needs a byte too: a path of 4 characters needs a size of at least 5.
   if (sCurrentDirectory.size() >= size)
   {
      return false;
   }
   sCurrentDirectory.copy(buffer, sCurrentDirectory.size());
   buffer[sCurrentDirectory.size()] = '\0';
   return true;
}

bool Host::setCurrentDirectory(const char* path)
{
   const std::lock_guard<std::mutex> lock(sCurrentDirectoryMutex);
   if (::chdir(path) != 0)
   {
      return false;
   }
   // The path may be relative or lead through links, so it is not stored; the next
   // getCurrentDirectory asks for the absolute name. A failed chdir leaves the cached one valid.
   sCurrentDirectory.clear();
   return true;
}

bool Host::getExecutablePath(char* buffer, U32 size)
{
   if (size == 0)
   {
      return false;
   }
   ssize_t length = ::readlink("/proc/self/exe", buffer, size);
   // readlink neither terminates the text nor reports truncation, so a result that fills the whole
   // buffer counts as too long.
   if (length <= 0 || static_cast<U32>(length) >= size)
   {
      buffer[0] = '\0';
      return false;
   }
   buffer[length] = '\0';
   return true;
}

const char* Host::getEnvironment(const char* name)
{
   const char* value = std::getenv(name);
   return value != nullptr && value[0] != '\0' ? value : nullptr;
}

const char* Host::getHomeDirectory()
{
   const char* home = getEnvironment("HOME");
   if (home != nullptr)
   {
      return home;
   }
   // The account's entry is the fallback when HOME is unset or empty. Its text lies in storage
   // that later getpwuid calls may overwrite, so copy it to keep it.
   const struct passwd* user = getpwuid(getuid());
   return user != nullptr && user->pw_dir != nullptr && user->pw_dir[0] != '\0' ? user->pw_dir : nullptr;
}

Host::DirectoryReader::~DirectoryReader()
{
   close();
}

bool Host::DirectoryReader::open(const char* path)
{
   // Releases the stream of an earlier open, so one reader can serve several directories in turn.
   close();
   mStream = opendir(path);
   return mStream != nullptr;
}

const char* Host::DirectoryReader::next()
{
   if (mStream == nullptr)
   {
      return nullptr;
   }
   const dirent* entry = readdir(static_cast<DIR*>(mStream));
   // The name belongs to the stream: use or copy it before the next call to next or close. A read
   // error also ends the listing with nullptr.
   return entry != nullptr ? entry->d_name : nullptr;
}

void Host::DirectoryReader::close()
{
   if (mStream != nullptr)
   {
      closedir(static_cast<DIR*>(mStream));
      // Makes a repeated close harmless, as when the destructor follows an explicit one.
      mStream = nullptr;
   }
}
