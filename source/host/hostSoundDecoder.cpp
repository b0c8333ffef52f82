#include "host/hostSoundDecoder.h"

#include "core/wavChunks.h"
#include "host/hostOpenAL.h"
#include "host/hostVorbisFile.h"

#include <algorithm>
#include <cstring>

SoundBytes::SoundBytes(std::FILE* file) : mFile(file)
{
   if (std::fseek(file, 0, SEEK_END) == 0)
   {
      const long end = std::ftell(file);
      mSize = end > 0 ? U64(end) : 0;
   }
   std::fseek(file, 0, SEEK_SET);
}

SoundBytes::~SoundBytes()
{
   if (mFile != nullptr)
   {
      std::fclose(mFile);
   }
}

U64 SoundBytes::read(void* buffer, U64 bytes)
{
   const U64 wanted = std::min(bytes, mSize - mPosition);
   U64 got = wanted;
   if (mFile != nullptr)
   {
      got = std::fread(buffer, 1, wanted, mFile);
   }
   else
   {
      std::memcpy(buffer, mImage + mPosition, wanted);
   }
   mPosition += got;
   return got;
}

bool SoundBytes::seek(U64 position)
{
   if (position > mSize || (mFile != nullptr && std::fseek(mFile, long(position), SEEK_SET) != 0))
   {
      return false;
   }
   mPosition = position;
   return true;
}

S32 SoundDecoder::getALFormat() const
{
   if (mChannels == 1)
   {
      return mBits == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
   }
   return mBits == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

namespace
{
   class SoundBytesWavSource : public WavSource
   {
   public:
      explicit SoundBytesWavSource(SoundBytes& bytes) : mBytes(bytes) {}
      bool read(void* buffer, U32 bytes) override { return mBytes.read(buffer, bytes) == bytes; }
      bool skip(U32 bytes) override { return bytes <= getRemaining() && mBytes.seek(mBytes.tell() + bytes); }
      U64 getRemaining() const override { return mBytes.size() - mBytes.tell(); }

   private:
      SoundBytes& mBytes;
   };

   class WavDecoder : public SoundDecoder
   {
   public:
      WavDecoder(std::unique_ptr<SoundBytes> bytes, const WavFormat& format)
         : mBytes(std::move(bytes)), mFormat(format), mDataStart(mBytes->tell())
      {
         mChannels = format.channels;
         mRate = format.sampleRate;
         mBits = format.getPlayedBits();
         mDecodedBytes = U64(format.dataBytes / format.getFrameBytes()) * format.getPlayedFrameBytes();
      }

      S32 read(void* buffer, U32 bytes) override
      {
         const U32 frames = std::min(bytes / mFormat.getPlayedFrameBytes(), dataLeft() / mFormat.getFrameBytes());
         U8* out = static_cast<U8*>(buffer);
         U32 written = 0;
         // Wider samples are read a piece at a time behind the narrower ones they become.
         U8 piece[4096 * 3];
         const U32 pieceFrames = sizeof(piece) / mFormat.getFrameBytes();
         for (U32 done = 0; done < frames;)
         {
            const U32 count = mFormat.bitsPerSample <= 16 ? frames - done : std::min(frames - done, pieceFrames);
            const U32 fileBytes = count * mFormat.getFrameBytes();
            U8* target = mFormat.bitsPerSample <= 16 ? out + written : piece;
            if (mBytes->read(target, fileBytes) != fileBytes)
            {
               return -1;
            }
            mDataRead += fileBytes;
            written += convertWavSamples(mFormat, target, fileBytes, out + written);
            done += count;
         }
         return S32(written);
      }

      bool rewind() override
      {
         mDataRead = 0;
         return mBytes->seek(mDataStart);
      }

   private:
      U32 dataLeft() const { return mFormat.dataBytes - mDataRead; }

      std::unique_ptr<SoundBytes> mBytes;
      WavFormat mFormat;
      U64 mDataStart;
      U32 mDataRead = 0;
   };

   class OggDecoder : public SoundDecoder
   {
   public:
      explicit OggDecoder(std::unique_ptr<SoundBytes> bytes) : mBytes(std::move(bytes))
      {
         mSource.data = mBytes.get();
         mSource.read = [](void* buffer, size_t size, size_t count, void* data) -> size_t
         {
            if (size == 0)
            {
               return 0;
            }
            return size_t(static_cast<SoundBytes*>(data)->read(buffer, U64(size) * count) / size);
         };
         mSource.seek = [](void* data, S64 offset, int whence) -> int
         {
            SoundBytes* bytes = static_cast<SoundBytes*>(data);
            const S64 base = whence == SEEK_CUR ? S64(bytes->tell()) : whence == SEEK_END ? S64(bytes->size()) : 0;
            const S64 position = base + offset;
            return position >= 0 && bytes->seek(U64(position)) ? 0 : -1;
         };
         mSource.tell = [](void* data) -> long { return long(static_cast<SoundBytes*>(data)->tell()); };
      }

      bool open(bool& libraryMissing)
      {
         if (!mDecoder.open(mSource, &libraryMissing))
         {
            return false;
         }
         mChannels = mDecoder.getChannels();
         mRate = mDecoder.getRate();
         mDecodedBytes = U64(mDecoder.getFrames()) * getFrameBytes();
         return true;
      }

      S32 read(void* buffer, U32 bytes) override { return mDecoder.read(buffer, bytes); }
      bool rewind() override { return mDecoder.rewind(); }

   private:
      std::unique_ptr<SoundBytes> mBytes;
      VorbisSource mSource;
      VorbisDecoder mDecoder;
   };
}

std::unique_ptr<SoundDecoder> SoundDecoder::open(std::unique_ptr<SoundBytes> bytes, SoundDecoderError& error,
                                                 const char*& detail)
{
   detail = "";
   char magic[4] = {};
   const bool haveMagic = bytes->read(magic, sizeof(magic)) == sizeof(magic);
   bytes->seek(0);
   if (haveMagic && std::memcmp(magic, "RIFF", 4) == 0)
   {
      SoundBytesWavSource source(*bytes);
      WavChunkWalker walker(source);
      WavFormat format;
      const WavError wavError = findWavData(walker, format);
      if (wavError != WavError::None)
      {
         error = SoundDecoderError::BadWav;
         detail = getWavErrorText(wavError);
         return nullptr;
      }
      error = SoundDecoderError::None;
      return std::make_unique<WavDecoder>(std::move(bytes), format);
   }
   if (haveMagic && std::memcmp(magic, "OggS", 4) == 0)
   {
      auto decoder = std::make_unique<OggDecoder>(std::move(bytes));
      bool libraryMissing = false;
      if (!decoder->open(libraryMissing))
      {
         error = libraryMissing ? SoundDecoderError::VorbisLibraryMissing : SoundDecoderError::BadVorbis;
         return nullptr;
      }
      error = SoundDecoderError::None;
      return decoder;
   }
   error = SoundDecoderError::UnknownContent;
   return nullptr;
}
