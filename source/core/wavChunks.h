#pragma once
// RIFF WAVE sound: the chunk walker every reader of WAV sound uses (whole sounds, streams, images
// in memory and the engine's own streams). WAV files are outside input: every chunk size is
// checked against the RIFF body and against what the source still holds before it is used.

#include "platform/types.h"

// The bytes a walker reads; a reader over its own kind of storage implements it.
class WavSource
{
public:
   virtual ~WavSource() = default;
   // Reads exactly bytes; false when fewer are left.
   virtual bool read(void* buffer, U32 bytes) = 0;
   virtual bool skip(U32 bytes) = 0;
   virtual U64 getRemaining() const = 0;
};

// A WAV image in memory; the image must outlive the source.
class WavMemorySource : public WavSource
{
public:
   WavMemorySource(const void* image, U64 size) : mImage(static_cast<const U8*>(image)), mSize(size) {}
   bool read(void* buffer, U32 bytes) override;
   bool skip(U32 bytes) override;
   U64 getRemaining() const override { return mSize - mPosition; }

private:
   const U8* mImage;
   U64 mSize;
   U64 mPosition = 0;
};

class WavChunkWalker
{
public:
   explicit WavChunkWalker(WavSource& source) : mSource(source) {}

   // Reads the RIFF header; false when the source is not a RIFF WAVE image.
   bool begin();
   // Moves to the next chunk, skipping what is left of the current one and its pad byte. False at
   // the end of the body, and when a chunk does not fit in it (isBad then says so).
   bool next();
   bool isChunk(const char id[4]) const;
   U32 getChunkSize() const { return mChunkSize; }
   // Reads from the current chunk; false past its end.
   bool read(void* buffer, U32 bytes);
   bool isBad() const { return mBad; }

private:
   WavSource& mSource;
   U64 mBodyLeft = 0;
   U32 mChunkLeft = 0;
   U32 mChunkSize = 0;
   bool mChunkPadded = false;
   char mId[4] = {};
   bool mBad = false;
};

// The samples of a PCM WAV sound: 1 or 2 channels of 8, 16, 24 or 32 bits.
struct WavFormat
{
   U16 channels = 0;
   U16 bitsPerSample = 0;
   U32 sampleRate = 0;
   U32 dataBytes = 0;

   U32 getFrameBytes() const { return U32(channels) * bitsPerSample / 8; }
   // Played samples have 8 or 16 bits: 24 and 32 are converted to 16.
   U32 getPlayedBits() const { return bitsPerSample == 8 ? 8 : 16; }
   U32 getPlayedFrameBytes() const { return U32(channels) * getPlayedBits() / 8; }
};

enum class WavError
{
   None,
   NotWav,
   BadChunk,
   NotPcm,
   BadFormat,
   NoData,
};

// What went wrong, for messages ("a chunk runs past the end of the file").
const char* getWavErrorText(WavError error);

// Walks to the "data" chunk behind a PCM "fmt " chunk. On success the walker stands at the first
// sample and format.dataBytes holds the data chunk's whole frames.
WavError findWavData(WavChunkWalker& walker, WavFormat& format);

// Converts whole frames of the file's samples to the played form (24 and 32 bits keep their two
// most significant bytes); in and out may be the same buffer. Returns the bytes written.
U32 convertWavSamples(const WavFormat& format, const U8* in, U32 bytes, U8* out);
