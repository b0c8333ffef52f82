#pragma once
// The sound library's decoders: WAV and Ogg Vorbis sound from an image in memory or a file on
// disk, as 8- or 16-bit samples ready for OpenAL.

#include "platform/types.h"

#include <cstdio>
#include <memory>

// The encoded bytes of one sound: a caller's image (which must outlive the decoder) or an open
// file.
class SoundBytes
{
public:
   SoundBytes(const void* image, U64 size) : mImage(static_cast<const U8*>(image)), mSize(size) {}
   explicit SoundBytes(std::FILE* file);
   ~SoundBytes();
   SoundBytes(const SoundBytes&) = delete;
   SoundBytes& operator=(const SoundBytes&) = delete;

   // Up to bytes; fewer at the end.
   U64 read(void* buffer, U64 bytes);
   bool seek(U64 position);
   U64 tell() const { return mPosition; }
   U64 size() const { return mSize; }

private:
   const U8* mImage = nullptr;
   std::FILE* mFile = nullptr;
   U64 mSize = 0;
   U64 mPosition = 0;
};

// Why a decoder could not be opened.
enum class SoundDecoderError
{
   None,
   UnknownContent,
   BadWav,
   BadVorbis,
   VorbisLibraryMissing,
};

class SoundDecoder
{
public:
   virtual ~SoundDecoder() = default;

   // A decoder for the bytes, which it keeps; null with the reason (and, for a bad WAV file, what
   // was wrong with it in detail) when the content is not sound it can play.
   static std::unique_ptr<SoundDecoder> open(std::unique_ptr<SoundBytes> bytes, SoundDecoderError& error,
                                             const char*& detail);

   U32 getChannels() const { return mChannels; }
   U32 getRate() const { return mRate; }
   U32 getBits() const { return mBits; }
   U32 getFrameBytes() const { return mChannels * mBits / 8; }
   // OpenAL's format for the samples.
   S32 getALFormat() const;
   // The decoded length in bytes as the file gives it (an Ogg Vorbis file may hold less).
   U64 getDecodedBytes() const { return mDecodedBytes; }

   // Up to bytes of whole frames; 0 at the end, -1 on a decoding error.
   virtual S32 read(void* buffer, U32 bytes) = 0;
   // Back to the first sample; false when that cannot be done.
   virtual bool rewind() = 0;

protected:
   U32 mChannels = 0;
   U32 mRate = 0;
   U32 mBits = 16;
   U64 mDecodedBytes = 0;
};
