#pragma once
// Deflates what is written to it into the inner stream, through zlib's raw deflate (no zlib or
// gzip wrapper). The compressed bytes gather in one 2 MiB buffer, written out whenever it fills
// and when the stream is detached, which finishes the deflate stream.

#include "core/filterStream.h"

struct z_stream_s;

class ZipSubWStream : public FilterStream
{
public:
   static constexpr U32 OutputBufferSize = 0x200000;

   ZipSubWStream();
   ~ZipSubWStream() override;

   bool attachStream(Stream* inner) override;
   // Finishes the deflate stream and writes what is left into the inner stream.
   void detachStream() override;
   Stream* getStream() const override { return mStream; }

   // Write only: reading gives IllegalCall, and the stream cannot be positioned.
   bool read(U32 size, void* buffer) override;
   bool write(U32 size, const void* buffer) override;
   bool hasCapability(U32 bits) const override;
   U32 getPosition() const override { return 0; }
   bool setPosition(U32) override { return false; }
   U32 getStreamSize() override { return 0; }

private:
   // Writes the filled part of the output buffer into the inner stream and empties it.
   bool flushOutput();

   Stream* mStream;
   z_stream_s* mDeflater;
   U8* mOutputBuffer;
};
