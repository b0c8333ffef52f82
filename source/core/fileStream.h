#pragma once
// A buffered stream over a platform file. The buffer holds a stretch of one 8 KiB-aligned
// block of the file, so byte-at-a-time readers cost no file call per byte, while a request
// that runs past the end of its block goes straight to the file in one call. Buffered writes
// reach the file when the stream leaves the stretch, when a read needs the file, and at close.

#include "core/stream.h"
#include "platform/platformFile.h"

class FileStream : public Stream
{
public:
   static constexpr U32 BufferSize = 8192;

   FileStream();
   ~FileStream() override;

   // An open stream is closed first.
   bool open(const char* path, File::AccessMode accessMode);
   void close();
   // Writes buffered bytes to the file.
   bool flush();

   // A read refuses with a status other than Ok: EOS stays until a successful setPosition.
   bool read(U32 size, void* buffer) override;
   bool write(U32 size, const void* buffer) override;
   bool hasCapability(U32 bits) const override;
   U32 getPosition() const override;
   // True when the new position is inside the file or at or past its end.
   bool setPosition(U32 position) override;
   // Counts buffered bytes not yet written.
   U32 getStreamSize() override;

private:
   bool hasBufferedData() const;
   // Reads from position to the end of its block, or to the end of the file.
   bool fillBuffer(U32 position);
   void clearBuffer();
   void setStatusFromFile();

   File mFile;
   U32 mCapabilities;
   U32 mBufferHead;     // file offset of the first buffered byte
   U32 mBufferPosition; // the stream's position while the buffer holds data
   U32 mBufferTail;     // file offset of the last buffered byte
   bool mDirty;
   bool mEndOfFile; // the file reported its end while the buffer was filled or positioned
   U8 mBuffer[BufferSize];
};
