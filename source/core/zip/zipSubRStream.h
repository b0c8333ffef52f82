#pragma once
// Inflates a zip member stored with the deflate method, through zlib's raw inflate (no zlib or
// gzip wrapper). Compressed bytes are taken from the inner stream 4 KiB at a time, never past the
// member's compressed size, and inflated straight into the reader's buffer; no more than the
// member's uncompressed size is ever delivered. Positions count uncompressed bytes.
//
// The stream keeps its own place in the inner stream, so it reads on from where it left off even
// when someone else moved the inner stream meanwhile.

#include "core/filterStream.h"

struct z_stream_s;

class ZipSubRStream : public FilterStream
{
public:
   static constexpr U32 InputBufferSize = 4096;

   ZipSubRStream();
   ~ZipSubRStream() override;

   // The member's compressed data start where inner stands.
   bool attachStream(Stream* inner) override;
   void detachStream() override;
   Stream* getStream() const override { return mStream; }

   // Both are set after attaching.
   void setCompressedSize(U32 size) { mCompressedSize = size; }
   void setUncompressedSize(U32 size) { mUncompressedSize = size; }

   // A read that meets the member's end delivers what there was, sets EOS and returns false.
   // Corrupt or missing compressed data end the read with a console error and IOError.
   bool read(U32 size, void* buffer) override;
   // Read and position only.
   bool hasCapability(U32 bits) const override;
   U32 getPosition() const override;
   // Going back inflates the member again from its start.
   bool setPosition(U32 position) override;
   U32 getStreamSize() override;

private:
   static constexpr U32 SkipBlockSize = 2048;

   // Hands the inflater the next piece of compressed data; the count, 0 when none is left or the
   // inner read fails.
   U32 fillRead();
   bool restart();
   bool skip(U32 count);
   void fail(const char* reason);

   Stream* mStream;
   U32 mDataStart;
   U32 mCompressedSize;
   U32 mInputTaken; // compressed bytes handed to the inflater so far
   U32 mUncompressedSize;
   U32 mPosition;
   bool mEnded; // the inflater reached the end of the deflate stream
   z_stream_s* mInflater;
   U8 mInputBuffer[InputBufferSize];
};
