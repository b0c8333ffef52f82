#pragma once
// A read-only window on part of another stream: positions and sizes count from the window's
// start, and reads never pass its end. The inner stream's own position is kept across reads.

#include "core/filterStream.h"

class ResizeFilterStream : public FilterStream
{
public:
   ResizeFilterStream();

   // The window becomes the whole inner stream; the status is EOS until setStreamOffset.
   bool attachStream(Stream* inner) override;
   void detachStream() override;
   Stream* getStream() const override { return mStream; }

   // False when the window does not lie inside the inner stream; start must be below its size.
   bool setStreamOffset(U32 start, U32 size);

   // A read that the window's end cuts short delivers what the window holds, sets EOS and
   // returns false.
   bool read(U32 size, void* buffer) override;
   bool write(U32 size, const void* buffer) override;
   U32 getPosition() const override;
   // A position at or past the window's end leaves the stream at its end and returns false.
   bool setPosition(U32 position) override;
   U32 getStreamSize() override;

private:
   Stream* mStream;
   U32 mStartOffset;
   U32 mStreamLength;
   U32 mCurrentOffset;
};
