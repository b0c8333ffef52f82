#pragma once
// Ogg Vorbis sound through the system's vorbisfile library, loaded as "vorbisfile" with the first
// sound that needs it. Every reader of Ogg Vorbis sound decodes through `VorbisDecoder`: whole
// sounds, streams, and whatever reads over the engine's own streams.

#include "platform/types.h"

#include <cstddef>

struct OggVorbis_File;

// Where the encoded bytes come from, in vorbisfile's own terms: read gives the number of items
// read, seek (whence 0 start, 1 current, 2 end) answers 0 when it could be done, tell gives the
// position. A source without seek and tell can be decoded once, straight through.
struct VorbisSource
{
   void* data = nullptr;
   size_t (*read)(void* buffer, size_t size, size_t count, void* data) = nullptr;
   int (*seek)(void* data, S64 offset, int whence) = nullptr;
   long (*tell)(void* data) = nullptr;
};

class VorbisDecoder
{
public:
   VorbisDecoder() = default;
   ~VorbisDecoder();
   VorbisDecoder(const VorbisDecoder&) = delete;
   VorbisDecoder& operator=(const VorbisDecoder&) = delete;

   // False when the library does not load (libraryMissing is then set) or the bytes are not Ogg
   // Vorbis sound of a length that is known and not negative. The source must outlive the decoder.
   bool open(const VorbisSource& source, bool* libraryMissing = nullptr);

   // The decoded form: one or two channels of 16-bit samples (more channels are mixed down to
   // two), its rate, and its length in sample frames.
   U32 getChannels() const { return mChannels > 2 ? 2 : mChannels; }
   U32 getRate() const { return mRate; }
   S64 getFrames() const { return mFrames; }

   // Decodes up to bytes of little-endian 16-bit samples (whole frames); returns the bytes
   // written, 0 at the end and -1 on a decoding error.
   S32 read(void* buffer, U32 bytes);
   // Back to the first sample; false when the source cannot seek.
   bool rewind();
   // Where decoding stands and the whole length, in seconds.
   F64 getPositionSeconds() const;
   F64 getTotalSeconds() const;
   // What vorbisfile answered to the last open: 0, or its (negative) reason for refusing.
   S32 getOpenResult() const { return mOpenResult; }

private:
   S32 readMixedDown(S16* out, U32 frames);

   OggVorbis_File* mFile = nullptr;
   U32 mChannels = 0;
   U32 mRate = 0;
   S64 mFrames = 0;
   S32 mOpenResult = 0;
};
