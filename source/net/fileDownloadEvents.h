#pragma once
// The events of a file download: a client asks for up to 31 files at once, and the server sends
// each file it may give in chunks of at most 63 bytes.

#include "core/tVector.h"
#include "net/netEvent.h"

class FileDownloadRequestEvent : public NetEvent
{
   typedef NetEvent Parent;

public:
   ConsoleClass(FileDownloadRequestEvent);

   static constexpr U32 MaxFiles = 31;
   static constexpr U32 NameSize = 256;

   FileDownloadRequestEvent() = default;
   // Asks for the first names of the list (at most 31).
   FileDownloadRequestEvent(const Vector<char*>& names);

   void pack(NetConnection* connection, BitStream* stream) override;
   void unpack(NetConnection* connection, BitStream* stream) override;
   void process(NetConnection* connection) override;

private:
   U32 mCount = 0;
   char mNames[MaxFiles][NameSize] = {};
};

class FileChunkEvent : public NetEvent
{
   typedef NetEvent Parent;

public:
   ConsoleClass(FileChunkEvent);

   static constexpr U32 MaxChunkSize = 63;

   FileChunkEvent() = default;
   FileChunkEvent(const U8* data, U32 length);

   void pack(NetConnection* connection, BitStream* stream) override;
   void unpack(NetConnection* connection, BitStream* stream) override;
   void process(NetConnection* connection) override;
   void notifyDelivered(NetConnection* connection, bool madeIt) override;

private:
   U8 mData[MaxChunkSize + 1] = {};
   U32 mLength = 0;
};

void registerFileDownloadClasses();
