#pragma once
// An open file on disk: the platform object under every file stream. Failures never raise;
// they end in a status that later reads and writes keep returning until the file is
// repositioned, closed or opened again.

#include "platform/types.h"

class File
{
public:
   enum Status
   {
      Ok = 0,
      IOError,
      EOS,
      IllegalCall,
      Closed,
      UnknownError
   };

   enum AccessMode
   {
      Read = 0,
      Write = 1,
      ReadWrite = 2,
      // Keeps the contents and starts at the end of the file, creating it when missing.
      WriteAppend = 3
   };

   enum Capability
   {
      FileRead = BIT(0),
      FileWrite = BIT(1)
   };

   File() = default;
   virtual ~File();
   File(const File&) = delete;
   File& operator=(const File&) = delete;

   Status open(const char* path, AccessMode mode);
   Status close();
   // bytesRead, when given, receives the count read; fewer than size means the end was met.
   Status read(U32 size, char* buffer, U32* bytesRead = nullptr);
   Status write(U32 size, const char* buffer, U32* bytesWritten = nullptr);
   U32 getPosition() const;
   Status setPosition(U32 position);
   U32 getSize() const;
   Status getStatus() const { return mStatus; }
   U32 getCapabilities() const { return mCapabilities; }

private:
   S32 mHandle = -1;
   // Where the next read or write goes: kept here, since only this object moves the descriptor.
   U64 mPosition = 0;
   Status mStatus = Closed;
   U32 mCapabilities = 0;
};
