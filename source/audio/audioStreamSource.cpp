/*
 * Streams sound through a fixed set of OpenAL buffers instead of loading it whole, with the kind
 * of source picked from the file name. For files, openStream fills and queues the first buffers,
 * and refill then takes played ones off the source, reads the next chunk into them and queues them
 * again. The Vorbis and WAV kinds supply the opening, reading and rewinding of their format. The
 * mixed kind reads no file: a feeder asks for a buffer, fills it and queues it, each step under a
 * lock. Holders are counted, and the last to let go deletes the object.
 */
#include "audio/audioStreamSource.h"

#include "audio/audioBuffer.h"
#include "audio/openALTable.h"
#include "console/console.h"
#include "core/resManager.h"
#include "core/stream.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

#include <vorbis/codec.h>

namespace
{
   bool endsWithNoCase(const char* name, const char* suffix)
   {
      // The last four characters are compared, so suffix must be four long: for "a.ogg", length 5,
      // the compare starts at index 1.
      const U32 length = strLength(name);
      return length > 3 && strCompareNoCase(name + length - 4, suffix) == 0;
   }

   char* copyName(const char* name)
   {
      const U32 length = strLength(name);
      char* copy = new char[length + 1];
      memCopy(copy, name, length + 1);
      return copy;
   }

   const char* vorbisOpenReason(S32 result)
   {
      switch (result)
      {
         case OV_ENOTVORBIS:
            return "; not a Vorbis file";
         case OV_EVERSION:
            return "; bad version";
         case OV_EBADHEADER:
            return "; bad header";
         default:
            return "";
      }
   }

   // Any depth other than 8 is taken as 16 bits and any channel count other than 1 as stereo.
   S32 alFormat(U32 channels, U32 bits)
   {
      if (channels == 1)
      {
         return bits == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
      }
      return bits == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
   }

   // Stops the source and takes every buffer off it.
   void clearSource(U32 source)
   {
      gOpenAL.alSourceStop(source);
      // OpenAL refuses this on a playing source, hence the stop first. Buffer 0 detaches the whole
      // queue.
      gOpenAL.alSourcei(source, AL_BUFFER, 0);
   }

   bool makeBuffers(U32* buffers, U32 count)
   {
      // Drops any earlier error, so the check below reports on alGenBuffers alone.
      gOpenAL.alGetError();
      gOpenAL.alGenBuffers(ALsizei(count), buffers);
      return gOpenAL.alGetError() == AL_NO_ERROR;
   }

   void deleteBuffers(U32* buffers, U32 count)
   {
      // Names are generated all or none, so the first one speaks for the rest. Zeroing them
      // afterwards makes a second call do nothing.
      if (buffers[0] != 0)
      {
         gOpenAL.alDeleteBuffers(ALsizei(count), buffers);
      }
      for (U32 i = 0; i < count; ++i)
      {
         buffers[i] = 0;
      }
   }
}

AudioStreamSource::AudioStreamSource(const char* fileName) : mFileName(copyName(fileName))
{
   mDescription = AudioDescriptionData();
}

AudioStreamSource::~AudioStreamSource()
{
   delete[] mFileName;
}

AudioStreamSource* createStreamSource(const char* fileName)
{
   if (strCompareNoCase(fileName, "oggMixedStream") == 0)
   {
      return new OggMixedStreamSource();
   }
   if (endsWithNoCase(fileName, ".ogg"))
   {
      return new VorbisStreamSource(fileName);
   }
   if (endsWithNoCase(fileName, ".wav"))
   {
      return new WavStreamSource(fileName);
   }
   // Null for any other extension, so the caller must check.
   return nullptr;
}

// ---- FileStreamSource -------------------------------------------------------------------------------

bool FileStreamSource::openStream()
{
   releaseStream();
   mEndOfData = false;
   clearSource(mSource);
   mStream = gResourceManager->openStream(mFileName);
   // Each step needs the one before it: the format is read from the open stream, and buffers are
   // made only once the format is known to be playable.
   if (mStream == nullptr || !openFormat() || !makeBuffers(mBuffers, StreamBufferCount))
   {
      return false;
   }
   // Set before filling, so that after a failure below releaseStream still deletes the buffers.
   mBuffersMade = true;
   U8 chunk[StreamChunkBytes];
   U32 filled = 0;
   // A short sound ends before all buffers are filled, and only the filled ones are queued.
   while (filled < StreamBufferCount && !mEndOfData)
   {
      const U32 bytes = readChunk(chunk);
      if (bytes == 0)
      {
         mEndOfData = true;
         break;
      }
      gOpenAL.alBufferData(mBuffers[filled], mFormat, chunk, ALsizei(bytes), ALsizei(mFrequency));
      if (gOpenAL.alGetError() != AL_NO_ERROR)
      {
         return false;
      }
      ++filled;
   }
   gOpenAL.alSourceQueueBuffers(mSource, ALsizei(filled), mBuffers);
   if (gOpenAL.alGetError() != AL_NO_ERROR)
   {
      return false;
   }
   // Counted down in refill once the data has ended: with three buffers queued, taking off the
   // third brings it to 0 and refill returns false.
   mBuffersLeft = filled;
   // AL_LOOPING would repeat only the queued buffers. Looping is done by rewinding the data
   // instead.
   gOpenAL.alSourcei(mSource, AL_LOOPING, AL_FALSE);
   mReady = true;
   return true;
}

bool FileStreamSource::refill()
{
   if (!mReady)
   {
      return false;
   }
   // A short looping sound may reach its end while openStream fills the buffers. Without this
   // rewind its buffers would be counted out below and the sound would stop.
   if (mEndOfData && mDescription.isLooping)
   {
      rewind();
   }
   gOpenAL.alGetError();
   if (restartsWhenStopped())
   {
      ALint state = 0;
      gOpenAL.alGetSourcei(mSource, AL_SOURCE_STATE, &state);
      if (state == AL_STOPPED)
      {
         gOpenAL.alSourcePlay(mSource);
         return true;
      }
   }
   ALint processed = 0;
   gOpenAL.alGetSourcei(mSource, AL_BUFFERS_PROCESSED, &processed);
   U8 chunk[StreamChunkBytes];
   for (ALint i = 0; i < processed; ++i)
   {
      ALuint buffer = 0;
      // OpenAL takes new data only for a buffer that is on no queue, so the order is unqueue,
      // fill, queue.
      gOpenAL.alSourceUnqueueBuffers(mSource, 1, &buffer);
      if (gOpenAL.alGetError() != AL_NO_ERROR)
      {
         return false;
      }
      if (!mEndOfData)
      {
         const U32 bytes = readChunk(chunk);
         if (bytes > 0)
         {
            gOpenAL.alBufferData(buffer, mFormat, chunk, ALsizei(bytes), ALsizei(mFrequency));
            gOpenAL.alSourceQueueBuffers(mSource, 1, &buffer);
            if (gOpenAL.alGetError() != AL_NO_ERROR)
            {
               return false;
            }
         }
         // Rewinding as soon as the last chunk is queued lets the next played buffer carry the
         // start of the sound, with no gap.
         if (mEndOfData && mDescription.isLooping)
         {
            rewind();
         }
      }
      else if (mBuffersLeft > 0 && --mBuffersLeft == 0)
      {
         return false;
      }
   }
   return true;
}

// Works after a partial open and when called again, because each part is let go only if it is
// held.
void FileStreamSource::releaseStream()
{
   if (mStream != nullptr)
   {
      gResourceManager->closeStream(mStream);
      mStream = nullptr;
   }
   if (mBuffersMade)
   {
      // OpenAL will not delete a buffer still attached to a source, so the source is cleared
      // first.
      clearSource(mSource);
      deleteBuffers(mBuffers, StreamBufferCount);
      mBuffersMade = false;
   }
   mReady = false;
}

// ---- VorbisStreamSource -----------------------------------------------------------------------------

VorbisStreamSource::~VorbisStreamSource()
{
   // Also after a failed open, which may have kept the file or buffers.
   releaseStream();
}

bool VorbisStreamSource::openFormat()
{
   VorbisSource source;
   source.data = mStream;
   source.read = &audioStreamReadCallback;
   if (mStream->hasCapability(Stream::StreamPosition))
   {
      source.seek = &audioStreamSeekCallback;
      source.tell = &audioStreamTellCallback;
   }
   // Stored in the member before opening, so releaseStream deletes it if the open fails.
   mDecoder = new VorbisDecoder();
   if (!mDecoder->open(source))
   {
      Con::error("Could not open '%s' for streaming%s", mFileName, vorbisOpenReason(mDecoder->getOpenResult()));
      return false;
   }
   mFrequency = mDecoder->getRate();
   mFormat = mDecoder->getChannels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
   // Two bytes per sample. The product is widened first because long sounds pass 32 bits: eight
   // hours of 44100 Hz stereo is 1,270,080,000 frames, or 5,080,320,000 bytes.
   mTotal = U64(mDecoder->getFrames()) * mDecoder->getChannels() * 2;
   mRemaining = mTotal;
   return true;
}

U32 VorbisStreamSource::readChunk(U8* chunk)
{
   // Decided before the read, so the chunk holding the last bytes already carries the flag. With
   // 100 bytes more than a chunk left, it stays false now and a full read makes the next call set
   // it.
   mEndOfData = mRemaining <= StreamChunkBytes;
   const S32 got = mDecoder->read(chunk, StreamChunkBytes);
   if (got <= 0)
   {
      return 0;
   }
   // Stops at 0, since the unsigned count would wrap if the decoder gave more than its frame count
   // promised.
   mRemaining -= U64(got) < mRemaining ? U64(got) : mRemaining;
   return U32(got);
}

void VorbisStreamSource::rewind()
{
   mDecoder->rewind();
   mRemaining = mTotal;
   mEndOfData = false;
}

void VorbisStreamSource::releaseStream()
{
   FileStreamSource::releaseStream();
   delete mDecoder;
   // The time getters test this pointer and answer 0 after a release.
   mDecoder = nullptr;
}

F32 VorbisStreamSource::getElapsedTime()
{
   return mDecoder ? F32(mDecoder->getPositionSeconds()) : 0.0f;
}

F32 VorbisStreamSource::getTotalTime()
{
   return mDecoder ? F32(mDecoder->getTotalSeconds()) : 0.0f;
}

// ---- WavStreamSource --------------------------------------------------------------------------------

WavStreamSource::~WavStreamSource()
{
   releaseStream();
}

bool WavStreamSource::openFormat()
{
   // The chunks are walked rather than a 44-byte header trusted: LIST or fact chunks before the
   // samples would otherwise play as noise. Only PCM plays.
   StreamWavSource source(*mStream);
   WavChunkWalker walker(source);
   if (findWavData(walker, mWavFormat) != WavError::None)
   {
      return false;
   }
   mFormat = alFormat(mWavFormat.channels, mWavFormat.getPlayedBits());
   mFrequency = mWavFormat.sampleRate;
   mRemaining = mWavFormat.dataBytes;
   // The walk has stopped at the first sample byte, which is where rewind returns to.
   mDataStart = mStream->getPosition();
   return true;
}

U32 WavStreamSource::readChunk(U8* chunk)
{
   // Whole frames only, so that 24-bit samples convert cleanly.
   const U32 frameBytes = mWavFormat.getFrameBytes();
   // For 24-bit stereo a frame is 6 bytes, so a chunk of 16384 bytes would be cut to 16380.
   const U32 most = StreamChunkBytes - StreamChunkBytes % frameBytes;
   const U32 bytes = mRemaining < most ? mRemaining : most;
   mEndOfData = bytes == mRemaining;
   // A failed read ends the sound as if its data had run out.
   if (bytes == 0 || !mStream->read(bytes, chunk))
   {
      mEndOfData = true;
      return 0;
   }
   mRemaining -= bytes;
   // Converted in place. The result is the size to hand to OpenAL, while mRemaining counts bytes
   // of the file.
   return convertWavSamples(mWavFormat, chunk, bytes, chunk);
}

void WavStreamSource::rewind()
{
   mStream->setPosition(mDataStart);
   mRemaining = mWavFormat.dataBytes;
   mEndOfData = false;
}

F32 WavStreamSource::getElapsedTime()
{
   Con::warn("GetElapsedTime not implemented in WaveStreams yet");
   return -1.0f;
}

F32 WavStreamSource::getTotalTime()
{
   Con::warn("GetTotalTime not implemented in WaveStreams yet");
   return -1.0f;
}

// ---- OggMixedStreamSource ---------------------------------------------------------------------------

bool OggMixedStreamSource::openStream()
{
   mLock.lock();
   bool opened = false;
   // After letGo the stream can't be opened again.
   if (!mReleased)
   {
      clearSource(mSource);
      opened = mBuffersMade || makeBuffers(mBuffers, BufferCount);
      mBuffersMade = opened;
      if (opened)
      {
         gOpenAL.alSourcei(mSource, AL_LOOPING, AL_FALSE);
         mReady = true;
      }
   }
   mLock.unlock();
   return opened;
}

void OggMixedStreamSource::releaseStream()
{
   mLock.lock();
   if (mBuffersMade)
   {
      clearSource(mSource);
      deleteBuffers(mBuffers, BufferCount);
      gOpenAL.alGetError();
      // The buffers of a later open then count as fresh and are handed out without waiting for one
      // to play.
      for (bool& inUse : mInUse)
      {
         inUse = false;
      }
      mBuffersMade = false;
   }
   mLock.unlock();
}

F32 OggMixedStreamSource::bufferSeconds(U32 buffer) const
{
   ALint size = 0;
   ALint bits = 0;
   ALint channels = 0;
   ALint frequency = 0;
   gOpenAL.alGetBufferi(buffer, AL_SIZE, &size);
   gOpenAL.alGetBufferi(buffer, AL_BITS, &bits);
   gOpenAL.alGetBufferi(buffer, AL_CHANNELS, &channels);
   gOpenAL.alGetBufferi(buffer, AL_FREQUENCY, &frequency);
   // 16-bit stereo at 44100 Hz is 176400 bytes a second, so a buffer of 17640 bytes lasts 0.1
   // seconds. If the queries leave the zeros in place, the length is 0.
   const F32 bytesPerSecond = F32(bits / 8 * channels * frequency);
   return bytesPerSecond > 0.0f ? F32(size) / bytesPerSecond : 0.0f;
}

U32 OggMixedStreamSource::getAvailableBuffer()
{
   mLock.lock();
   U32 buffer = 0;
   if (mBuffersMade && !mReleased)
   {
      // Fresh buffers go out first, each once. After that only a buffer that has finished playing
      // is given again, so the caller must queue what it gets or that buffer is lost to the
      // stream.
      for (U32 i = 0; i < BufferCount && buffer == 0; ++i)
      {
         if (!mInUse[i])
         {
            mInUse[i] = true;
            buffer = mBuffers[i];
         }
      }
      ALint processed = 0;
      if (buffer == 0)
      {
         gOpenAL.alGetSourcei(mSource, AL_BUFFERS_PROCESSED, &processed);
      }
      if (processed > 0)
      {
         gOpenAL.alSourceUnqueueBuffers(mSource, 1, &buffer);
         // The source's offset covers only buffers still queued, so the length of each one taken
         // off is added here.
         mPlayedTime += bufferSeconds(buffer);
      }
   }
   mLock.unlock();
   return buffer;
}

void OggMixedStreamSource::bufferData(U32 buffer, S32 format, const void* data, S32 size, S32 frequency)
{
   mLock.lock();
   // Once the buffers are deleted their names are no longer valid, so late data is dropped.
   if (mBuffersMade && !mReleased)
   {
      gOpenAL.alBufferData(buffer, format, data, size, frequency);
   }
   mLock.unlock();
}

bool OggMixedStreamSource::queueBuffer(U32 buffer)
{
   mLock.lock();
   if (mBuffersMade && !mReleased)
   {
      gOpenAL.alSourceQueueBuffers(mSource, 1, &buffer);
      mQueuedTime += bufferSeconds(buffer);
   }
   mLock.unlock();
   return true;
}

bool OggMixedStreamSource::isPlaying()
{
   mLock.lock();
   ALint state = 0;
   // After a release the source is not asked, and the state of 0 reads as not playing.
   if (!mReleased)
   {
      gOpenAL.alGetSourcei(mSource, AL_SOURCE_STATE, &state);
   }
   mLock.unlock();
   return state == AL_PLAYING;
}

F32 OggMixedStreamSource::getElapsedTime()
{
   mLock.lock();
   ALfloat offset = 0.0f;
   if (!mReleased)
   {
      gOpenAL.alGetSourcef(mSource, AL_SEC_OFFSET, &offset);
   }
   // With three buffers of 0.1 seconds taken off and an offset of 0.04, this gives 0.34.
   const F32 elapsed = mPlayedTime + offset;
   mLock.unlock();
   return elapsed;
}

// Call it while another holder still keeps the object alive.
void OggMixedStreamSource::holdForFeeder()
{
   mLock.lock();
   ++mHolders;
   mLock.unlock();
}

void OggMixedStreamSource::letGoFeeder()
{
   dropHolder();
}

void OggMixedStreamSource::letGo()
{
   // Takes the lock itself, so it runs before the lock below. The buffers go at once even if a
   // feeder still holds the object, whose later calls find mReleased set and leave OpenAL alone.
   releaseStream();
   mLock.lock();
   mReleased = true;
   mReady = false;
   mLock.unlock();
   // Comes last because it may delete the object.
   dropHolder();
}

void OggMixedStreamSource::dropHolder()
{
   mLock.lock();
   // Decided under the lock so that just one caller sees 0: with two holders the first leaves 1
   // and the second 0. The delete waits for the unlock because the lock is part of the object.
   const bool last = --mHolders == 0;
   mLock.unlock();
   if (last)
   {
      delete this;
   }
}
