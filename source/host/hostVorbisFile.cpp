/*
 * Decodes Ogg Vorbis to interleaved 16-bit samples through vorbisfile functions bound at run time.
 * `open` binds them, hands the source's callbacks to the library and checks the stream's format;
 * only then does mChannels leave 0, which is what the other methods test before they touch the
 * file. `read` passes mono and stereo straight into the caller's buffer, while streams with more
 * channels take the path through `readMixedDown`. The function table is shared by all decoders and
 * stays bound once it is complete.
 */
#include "host/hostVorbisFile.h"

#include "host/hostLibrary.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <new>

namespace
{
#define ORBRIX_VORBISFILE_FUNCTIONS(X)                                                                       \
   X(ov_open_callbacks)                                                                                      \
   X(ov_info)                                                                                                \
   X(ov_pcm_total)                                                                                           \
   X(ov_read)                                                                                                \
   X(ov_pcm_seek)                                                                                            \
   X(ov_time_tell)                                                                                           \
   X(ov_time_total)                                                                                          \
   X(ov_clear)

   struct Functions
   {
#define ORBRIX_VORBISFILE_MEMBER(function) decltype(&::function) function;
      ORBRIX_VORBISFILE_FUNCTIONS(ORBRIX_VORBISFILE_MEMBER)
#undef ORBRIX_VORBISFILE_MEMBER
   };

   Functions sFunctions;
   bool sLoaded = false;

   const Functions* loadFunctions()
   {
      if (!sLoaded)
      {
         void* library = HostLibrary::load("vorbisfile");
         bool complete = library != nullptr;
// Binding stops at the first function not found; the next call to `loadFunctions` starts over.
#define ORBRIX_BIND_VORBISFILE(function)                                                                     \
   complete = complete && HostLibrary::bind(library, #function, sFunctions.function);
         ORBRIX_VORBISFILE_FUNCTIONS(ORBRIX_BIND_VORBISFILE)
#undef ORBRIX_BIND_VORBISFILE
         sLoaded = complete;
      }
      return sLoaded ? &sFunctions : nullptr;
   }

   // Which side each channel of a Vorbis stream of 3 to 8 channels is heard on when mixed down
   // to two: 0 left, 1 right, 2 both (centre and low-frequency channels), in Vorbis's channel
   // order.
   constexpr U8 Sides[6][8] = {
      {0, 2, 1},                   // L C R
      {0, 1, 0, 1},                // FL FR RL RR
      {0, 2, 1, 0, 1},             // FL C FR RL RR
      {0, 2, 1, 0, 1, 2},          // FL C FR RL RR LFE
      {0, 2, 1, 0, 1, 2, 2},       // FL C FR SL SR RC LFE
      {0, 2, 1, 0, 1, 0, 1, 2},    // FL C FR SL SR RL RR LFE
   };

   constexpr U32 MaxVorbisChannels = 8;
   // Far above any recorded sound; what OpenAL takes as a rate is a signed 32-bit number.
   constexpr long MaxVorbisRate = 768000;
}

VorbisDecoder::~VorbisDecoder()
{
   // mFile is set only after the table was bound in `open`, so ov_clear can be called here without
   // loading again.
   if (mFile != nullptr)
   {
      sFunctions.ov_clear(mFile);
      delete mFile;
   }
}

bool VorbisDecoder::open(const VorbisSource& source, bool* libraryMissing)
{
   const Functions* functions = loadFunctions();
   if (libraryMissing != nullptr)
   {
      *libraryMissing = functions == nullptr;
   }
   // A decoder takes one stream in its life: once mFile is set, a further `open` is refused, even
   // if the stream was then rejected.
   if (functions == nullptr || mFile != nullptr)
   {
      return false;
   }
   // close_func stays null, so ov_clear leaves the source for its owner to close. Seek and tell
   // are passed on only as a pair.
   ov_callbacks callbacks{};
   callbacks.read_func = source.read;
   if (source.seek != nullptr && source.tell != nullptr)
   {
      callbacks.seek_func = source.seek;
      callbacks.tell_func = source.tell;
   }
   OggVorbis_File* file = new (std::nothrow) OggVorbis_File();
   if (file == nullptr)
   {
      return false;
   }
   // ov_open_callbacks leaves nothing to clear when it fails.
   mOpenResult = functions->ov_open_callbacks(source.data, file, nullptr, 0, callbacks);
   if (mOpenResult != 0)
   {
      delete file;
      return false;
   }
   // Stored before the format is checked, so that the destructor clears the file of a rejected
   // stream too. mChannels is still 0 then, and `read` answers -1.
   mFile = file;
   const vorbis_info* info = functions->ov_info(file, -1);
   mFrames = functions->ov_pcm_total(file, -1);
   if (info == nullptr || info->channels < 1 || U32(info->channels) > MaxVorbisChannels || info->rate < 1 || info->rate > MaxVorbisRate ||
       mFrames < 0)
   {
      return false;
   }
   mChannels = U32(info->channels);
   mRate = U32(info->rate);
   return true;
}

S32 VorbisDecoder::read(void* buffer, U32 bytes)
{
   if (mChannels == 0)
   {
      return -1;
   }
   // Only whole frames are decoded: a stereo frame has 4 bytes, so a request for 4098 bytes gives
   // at most 4096.
   const U32 frameBytes = getChannels() * 2;
   const U32 frames = bytes / frameBytes;
   if (mChannels > 2)
   {
      return readMixedDown(static_cast<S16*>(buffer), frames);
   }
   U32 done = 0;
   const U32 wanted = frames * frameBytes;
   // ov_read often gives less than asked for, so it is called until the buffer is full or the
   // stream ends. Its arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples.
   while (done < wanted)
   {
      int section = 0;
      const long got = sFunctions.ov_read(mFile, static_cast<char*>(buffer) + done, int(wanted - done), 0, 2, 1,
                                          &section);
      // A hole (pages missing from the stream) is read past.
      if (got == OV_HOLE)
      {
         continue;
      }
      if (got < 0)
      {
         // Bytes decoded earlier in this call are not reported when an error follows them.
         return -1;
      }
      if (got == 0)
      {
         break;
      }
      done += U32(got);
   }
   return S32(done);
}

S32 VorbisDecoder::readMixedDown(S16* out, U32 frames)
{
   // Three channels use row 0, eight use row 5. Shorter rows are padded with zeros, which are not
   // read because the loop below stops at mChannels.
   const U8* sides = Sides[mChannels - 3];
   S16 decoded[1024 * MaxVorbisChannels];
   U32 written = 0;
   while (written < frames)
   {
      // At most 1024 frames a round, which fit decoded even with eight channels; with six they
      // take 12288 bytes.
      const U32 wanted = std::min<U32>(frames - written, 1024) * mChannels * 2;
      int section = 0;
      const long got = sFunctions.ov_read(mFile, reinterpret_cast<char*>(decoded), int(wanted), 0, 2, 1, &section);
      if (got == OV_HOLE)
      {
         continue;
      }
      if (got < 0)
      {
         return -1;
      }
      const U32 gotFrames = U32(got) / (mChannels * 2);
      if (gotFrames == 0)
      {
         break;
      }
      for (U32 frame = 0; frame < gotFrames; ++frame)
      {
         // Summed in 32 bits, as several 16-bit samples together can exceed an S16.
         S32 sum[2] = {0, 0};
         S32 count[2] = {0, 0};
         for (U32 channel = 0; channel < mChannels; ++channel)
         {
            const S32 sample = decoded[frame * mChannels + channel];
            for (U32 side = 0; side < 2; ++side)
            {
               if (sides[channel] == side || sides[channel] == 2)
               {
                  sum[side] += sample;
                  ++count[side];
               }
            }
         }
         // The average cannot clip. With six channels the left side takes FL, C, RL and LFE: 1000,
         // 2000, 3000 and 400 add up to 6400, and a quarter of that is 1600. Every row of Sides
         // feeds both sides, so neither count is zero.
         out[(written + frame) * 2] = S16(sum[0] / count[0]);
         out[(written + frame) * 2 + 1] = S16(sum[1] / count[1]);
      }
      written += gotFrames;
   }
   // Two channels of two bytes make 4 bytes a frame.
   return S32(written * 4);
}

bool VorbisDecoder::rewind()
{
   return mChannels != 0 && sFunctions.ov_pcm_seek(mFile, 0) == 0;
}

F64 VorbisDecoder::getPositionSeconds() const
{
   return mChannels != 0 ? sFunctions.ov_time_tell(mFile) : 0.0;
}

F64 VorbisDecoder::getTotalSeconds() const
{
   return mChannels != 0 ? sFunctions.ov_time_total(mFile, -1) : 0.0;
}
