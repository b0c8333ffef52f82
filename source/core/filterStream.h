#pragma once
// The base of streams that read through another stream. A filter never owns the stream it
// reads: destroying or detaching it leaves the inner stream alone.

#include "core/stream.h"

class FilterStream : public Stream
{
public:
   virtual bool attachStream(Stream* inner) = 0;
   virtual void detachStream() = 0;
   virtual Stream* getStream() const = 0;

   // Reads through the inner stream and takes over its status.
   bool read(U32 size, void* buffer) override;
   // Filters are read-only unless a subclass says otherwise.
   bool write(U32 size, const void* buffer) override;
   // These four answer for the inner stream.
   bool hasCapability(U32 bits) const override;
   U32 getPosition() const override;
   bool setPosition(U32 position) override;
   U32 getStreamSize() override;
};
