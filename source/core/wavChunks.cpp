/*
 * Finds the samples in a RIFF WAVE image and reduces them to a playable width. findWavData drives
 * a WavChunkWalker, which takes its bytes from a WavSource and counts down what is left of the
 * RIFF body and of the current chunk. begin has to succeed before next is called, and next before
 * a chunk is tested or read. convertWavSamples is separate and works on sample bytes the caller
 * already holds.
 */
#include "core/wavChunks.h"

#include "core/littleEndian.h"

#include <algorithm>
#include <cstring>

namespace
{
   // Far above any recorded sound; what OpenAL takes as a rate is a signed 32-bit number.
   constexpr U32 MaxWavSampleRate = 768000;
}

bool WavMemorySource::read(void* buffer, U32 bytes)
{
   // Checked before anything moves, so a failed read leaves the position alone and mPosition never
   // passes mSize.
   if (bytes > getRemaining())
   {
      return false;
   }
   std::memcpy(buffer, mImage + mPosition, bytes);
   mPosition += bytes;
   return true;
}

bool WavMemorySource::skip(U32 bytes)
{
   if (bytes > getRemaining())
   {
      return false;
   }
   mPosition += bytes;
   return true;
}

bool WavChunkWalker::begin()
{
   U8 header[12];
   if (!mSource.read(header, sizeof(header)) || std::memcmp(header, "RIFF", 4) != 0 ||
       std::memcmp(header + 8, "WAVE", 4) != 0)
   {
      return false;
   }
   // Writers that never came back to fill in the size leave it too large: the body ends with the
   // source at the latest.
   const U32 riffSize = readLittleEndianU32(header + 4);
   // The RIFF size includes the 4 bytes of "WAVE" already read: a size of 36 leaves 32. A size
   // below 4 would wrap in the subtraction.
   mBodyLeft = std::min<U64>(riffSize < 4 ? 0 : riffSize - 4, mSource.getRemaining());
   return true;
}

bool WavChunkWalker::next()
{
   // With 3 bytes unread in an odd-sized chunk, 4 are skipped. The sum is 64-bit because a chunk
   // of nearly 4 GB plus its pad byte could overflow a U32.
   const U64 rest = U64(mChunkLeft) + (mChunkPadded ? 1 : 0);
   // The pad byte of the last chunk may be missing.
   const U64 skipped = std::min<U64>(rest, mBodyLeft);
   if (!mSource.skip(U32(skipped)))
   {
      mBad = true;
      return false;
   }
   mBodyLeft -= skipped;
   // Cleared before the returns below, so that after the end or a bad chunk nothing of the old
   // chunk can be read or skipped again.
   mChunkLeft = 0;
   mChunkPadded = false;
   // Too few bytes for another chunk header count as the normal end, not as a bad file.
   if (mBodyLeft < 8)
   {
      return false;
   }
   U8 header[8];
   if (!mSource.read(header, sizeof(header)))
   {
      mBad = true;
      return false;
   }
   mBodyLeft -= 8;
   std::memcpy(mId, header, 4);
   mChunkSize = readLittleEndianU32(header + 4);
   // mChunkLeft is still 0 here, so read gives out no bytes of a chunk that does not fit.
   if (mChunkSize > mBodyLeft)
   {
      mBad = true;
      return false;
   }
   mChunkLeft = mChunkSize;
   mChunkPadded = (mChunkSize & 1) != 0;
   return true;
}

bool WavChunkWalker::isChunk(const char id[4]) const
{
   return std::memcmp(mId, id, 4) == 0;
}

bool WavChunkWalker::read(void* buffer, U32 bytes)
{
   // The chunk limit is tested first, so a request beyond it does not touch the source. Both
   // counters then fall together, which keeps the chunk within the body.
   if (bytes > mChunkLeft || !mSource.read(buffer, bytes))
   {
      return false;
   }
   mChunkLeft -= bytes;
   mBodyLeft -= bytes;
   return true;
}

const char* getWavErrorText(WavError error)
{
   switch (error)
   {
   case WavError::None:
      return "no error";
   case WavError::NotWav:
      return "not a RIFF WAVE file";
   case WavError::BadChunk:
      return "a chunk runs past the end of the file";
   case WavError::NotPcm:
      return "not PCM samples";
   case WavError::BadFormat:
      return "a sample format that cannot be played";
   case WavError::NoData:
      return "no sample data";
   }
   return "unknown error";
}

WavError findWavData(WavChunkWalker& walker, WavFormat& format)
{
   if (!walker.begin())
   {
      return WavError::NotWav;
   }
   bool haveFormat = false;
   while (walker.next())
   {
      if (walker.isChunk("fmt "))
      {
         U8 fields[16];
         // A chunk shorter than 16 bytes fails here; whatever a longer one holds beyond them is
         // skipped by next.
         if (!walker.read(fields, sizeof(fields)))
         {
            return WavError::BadFormat;
         }
         if (readLittleEndianU16(fields) != 1)
         {
            return WavError::NotPcm;
         }
         format.channels = readLittleEndianU16(fields + 2);
         format.sampleRate = readLittleEndianU32(fields + 4);
         format.bitsPerSample = readLittleEndianU16(fields + 14);
         const U16 blockAlign = readLittleEndianU16(fields + 12);
         const bool knownBits = format.bitsPerSample == 8 || format.bitsPerSample == 16 ||
                                format.bitsPerSample == 24 || format.bitsPerSample == 32;
         // Passing these tests means a frame has at least one byte, which the remainder below
         // depends on. Stereo with 24 bits must state a block of 6 bytes.
         if (format.channels < 1 || format.channels > 2 || !knownBits || format.sampleRate == 0 ||
             format.sampleRate > MaxWavSampleRate ||
             blockAlign != format.getFrameBytes())
         {
            return WavError::BadFormat;
         }
         haveFormat = true;
      }
      else if (walker.isChunk("data") && haveFormat)
      {
         // Drops a partial frame at the end: 1003 bytes in frames of 4 give 1000.
         format.dataBytes = walker.getChunkSize() - walker.getChunkSize() % format.getFrameBytes();
         return format.dataBytes == 0 ? WavError::NoData : WavError::None;
      }
   }
   return walker.isBad() ? WavError::BadChunk : WavError::NoData;
}

U32 convertWavSamples(const WavFormat& format, const U8* in, U32 bytes, U8* out)
{
   const U32 sampleBytes = format.bitsPerSample / 8U;
   if (sampleBytes <= 2)
   {
      if (out != in)
      {
         // The buffers may overlap, which memcpy does not allow.
         std::memmove(out, in, bytes);
      }
      return bytes;
   }
   const U32 samples = bytes / sampleBytes;
   // Going forwards is what lets in and out be the same buffer: each write lands before the bytes
   // still to be read.
   for (U32 sample = 0; sample < samples; ++sample)
   {
      // Samples are little-endian, so the most significant bytes come last. The 24-bit bytes 56 34
      // 12 become 34 12; the low byte is dropped without rounding.
      const U8* top = in + sample * sampleBytes + sampleBytes - 2;
      out[sample * 2] = top[0];
      out[sample * 2 + 1] = top[1];
   }
   return samples * 2;
}
