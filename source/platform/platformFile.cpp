/*
 * Wraps a host file handle in a status that decides which calls may go through. Opening sets the
 * handle, position and capabilities together, and closing resets the handle and capabilities.
 * Reads need Ok, while writes and repositioning also accept EOS; any other status is handed back
 * without touching the host. The position is advanced by the counts the host reports rather than
 * asked for again.
 */
#include "platform/platformFile.h"

#include "host/hostFileSystem.h"

namespace
{
   File::Status statusFromError(Host::FileError error)
   {
      switch (error)
      {
         case Host::FileError::None:
            return File::Ok;
         case Host::FileError::NotFound:
         case Host::FileError::TooManyOpen:
         case Host::FileError::BadHandle:
         case Host::FileError::AccessDenied:
         case Host::FileError::Busy:
         case Host::FileError::DiskFull:
            return File::IOError;
         case Host::FileError::Other:
            break;
      }
      return File::UnknownError;
   }
}

File::~File()
{
   close();
}

File::Status File::open(const char* path, AccessMode mode)
{
   // Closing first releases any earlier handle and clears the capabilities, so a failed open
   // leaves the object with neither.
   close();
   Host::FileOpenMode hostMode;
   U32 capabilities;
   switch (mode)
   {
      case Read:
         hostMode = Host::FileOpenMode::Read;
         capabilities = FileRead;
         break;
      case Write:
         hostMode = Host::FileOpenMode::WriteTruncate;
         capabilities = FileWrite;
         break;
      case ReadWrite:
         hostMode = Host::FileOpenMode::ReadWrite;
         capabilities = FileRead | FileWrite;
         break;
      case WriteAppend:
         hostMode = Host::FileOpenMode::WriteAtEnd;
         capabilities = FileWrite;
         break;
      default:
         mStatus = UnknownError;
         return mStatus;
   }
   Host::FileError error;
   // Filled in by the host, since WriteAppend does not start at 0.
   U64 position = 0;
   mHandle = Host::openFile(path, hostMode, &position, &error);
   if (mHandle < 0)
   {
      mStatus = statusFromError(error);
      return mStatus;
   }
   mPosition = position;
   mCapabilities = capabilities;
   mStatus = Ok;
   return mStatus;
}

File::Status File::close()
{
   if (mHandle < 0)
   {
      mStatus = Closed;
      return mStatus;
   }
   Host::FileError error;
   bool closed = Host::closeFile(mHandle, &error);
   // The handle is dropped even when the host reports a failed close, so the destructor cannot
   // close it twice.
   mHandle = -1;
   mCapabilities = 0;
   mStatus = closed ? Closed : statusFromError(error);
   return mStatus;
}

File::Status File::read(U32 size, char* buffer, U32* bytesRead)
{
   if (bytesRead != nullptr)
   {
      *bytesRead = 0;
   }
   if (mStatus != Ok || size == 0)
   {
      return mStatus;
   }
   U32 count = 0;
   Host::FileError error;
   const bool succeeded = Host::readFile(mHandle, buffer, size, &count, &error);
   // Added before the result is checked, so that bytes moved by a failing read still count.
   mPosition += count;
   if (!succeeded)
   {
      mStatus = statusFromError(error);
   }
   else
   {
      // With 40 bytes left, asking for 100 gives 40 and EOS. Asking for exactly 40 gives Ok, and
      // only the next read gives 0 and EOS.
      mStatus = count < size ? EOS : Ok;
   }
   if (bytesRead != nullptr)
   {
      *bytesRead = count;
   }
   return mStatus;
}

File::Status File::write(U32 size, const char* buffer, U32* bytesWritten)
{
   if (bytesWritten != nullptr)
   {
      *bytesWritten = 0;
   }
   // EOS is accepted so that a file read to its end can be extended; a successful write returns
   // the status to Ok.
   if ((mStatus != Ok && mStatus != EOS) || size == 0)
   {
      return mStatus;
   }
   U32 count = 0;
   Host::FileError error;
   mStatus = Host::writeFile(mHandle, buffer, size, &count, &error) ? Ok : statusFromError(error);
   mPosition += count;
   if (bytesWritten != nullptr)
   {
      *bytesWritten = count;
   }
   return mStatus;
}

U32 File::getPosition() const
{
   return mHandle < 0 ? 0 : static_cast<U32>(mPosition);
}

File::Status File::setPosition(U32 position)
{
   // An error status is not cleared by seeking; it lasts until the file is closed or opened again.
   if (mStatus != Ok && mStatus != EOS)
   {
      return mStatus;
   }
   Host::FileError error;
   if (!Host::seekFile(mHandle, position, &error))
   {
      mStatus = statusFromError(error);
      return mStatus;
   }
   mPosition = position;
   // In a file of 100 bytes, position 99 is Ok and 100 is EOS. Position 0 of an empty file is EOS
   // too.
   mStatus = position < Host::getOpenFileSize(mHandle) ? Ok : EOS;
   return mStatus;
}

U32 File::getSize() const
{
   if (mStatus != Ok && mStatus != EOS)
   {
      return 0;
   }
   return static_cast<U32>(Host::getOpenFileSize(mHandle));
}
