#pragma once
// Streamed sounds: a stream source feeds its slot's OpenAL source through a queue of buffers
// that it refills while the sound plays. Ogg Vorbis and WAV files stream from disk; the mixed
// kind is fed by the video texture's play thread.

#include "audio/audio.h"
#include "audio/audioDataBlocks.h"
#include "core/wavChunks.h"
#include "host/hostVorbisFile.h"
#include "platform/threads/mutex.h"

class Stream;

class AudioStreamSource
{
public:
   explicit AudioStreamSource(const char* fileName);
   virtual ~AudioStreamSource();
   AudioStreamSource(const AudioStreamSource&) = delete;
   AudioStreamSource& operator=(const AudioStreamSource&) = delete;

   // Queues the first buffers on the AL source; false on any failure.
   virtual bool openStream() = 0;
   // Refills the buffers the source has played; false on an OpenAL error and once a finished
   // stream's last buffer has played.
   virtual bool refill() = 0;
   // Gives back the file and the buffers.
   virtual void releaseStream() = 0;
   // Seconds played, and the whole length; -1 when the kind cannot tell.
   virtual F32 getElapsedTime() = 0;
   virtual F32 getTotalTime() = 0;
   // The audio layer is done with the source.
   virtual void letGo() { delete this; }

   AudioHandle mHandle = 0;
   U32 mSource = 0;
   AudioDescriptionData mDescription;
   AudioSampleEnvironment* mEnvironment = nullptr;
   Point3F mPosition;
   Point3F mDirection = Point3F(0.0f, 1.0f, 0.0f);
   F32 mPitch = 1.0f;
   F32 mScore = 0.0f;
   U32 mCullTime = 0;
   bool mReady = false;

protected:
   char* mFileName;
};

// The stream source for a file name, or null for a kind that cannot stream: "oggMixedStream"
// gives the mixed kind, ".ogg" and ".wav" names (any case) the file kinds.
AudioStreamSource* createStreamSource(const char* fileName);

// Bytes of samples per streamed buffer.
constexpr U32 StreamChunkBytes = 32768;
constexpr U32 StreamBufferCount = 16;

// A file streamed through a ring of buffers, refilled as the source plays them. The kinds differ
// in how they read the file's format and its next chunk of samples.
class FileStreamSource : public AudioStreamSource
{
public:
   using AudioStreamSource::AudioStreamSource;

   bool openStream() override;
   bool refill() override;
   void releaseStream() override;

protected:
   // Reads the format from mStream, setting mFormat and mFrequency; false when it cannot play.
   virtual bool openFormat() = 0;
   // The next chunk of samples in their played form and its length, 0 for none; sets mEndOfData
   // with the last one.
   virtual U32 readChunk(U8* chunk) = 0;
   // Back to the first sample.
   virtual void rewind() = 0;
   // Whether a source that ran dry before its next buffer came is started again.
   virtual bool restartsWhenStopped() const { return false; }

   Stream* mStream = nullptr;
   bool mEndOfData = false;
   S32 mFormat = 0;
   U32 mFrequency = 0;

private:
   U32 mBuffers[StreamBufferCount] = {};
   bool mBuffersMade = false;
   U32 mBuffersLeft = 0;
};

class VorbisStreamSource : public FileStreamSource
{
public:
   using FileStreamSource::FileStreamSource;
   ~VorbisStreamSource() override;

   void releaseStream() override;
   F32 getElapsedTime() override;
   F32 getTotalTime() override;

private:
   bool openFormat() override;
   U32 readChunk(U8* chunk) override;
   void rewind() override;
   bool restartsWhenStopped() const override { return true; }

   VorbisDecoder* mDecoder = nullptr;
   U64 mTotal = 0;
   U64 mRemaining = 0;
};

class WavStreamSource : public FileStreamSource
{
public:
   using FileStreamSource::FileStreamSource;
   ~WavStreamSource() override;

   F32 getElapsedTime() override;
   F32 getTotalTime() override;

private:
   bool openFormat() override;
   U32 readChunk(U8* chunk) override;
   void rewind() override;

   WavFormat mWavFormat;
   U32 mRemaining = 0;
   U32 mDataStart = 0;
};

// Fed from outside: the video texture's play thread takes a free buffer, fills it and queues it
// while the main thread runs the audio layer. Every buffer operation runs under the source's
// lock, and the source is freed only once both the audio layer and the feeder have let go: the
// layer may stop or delete the sound while the feeder is between two calls.
class OggMixedStreamSource : public AudioStreamSource
{
public:
   static constexpr U32 BufferCount = 128;

   OggMixedStreamSource() : AudioStreamSource("oggMixedStream") {}

   bool openStream() override;
   bool refill() override { return true; }
   void releaseStream() override;
   F32 getElapsedTime() override;
   F32 getTotalTime() override { return 1.0f; }
   void letGo() override;

   // A buffer to fill, or 0 when none is free (or the layer let go).
   U32 getAvailableBuffer();
   // Fills a buffer taken from getAvailableBuffer with 16-bit samples.
   void bufferData(U32 buffer, S32 format, const void* data, S32 size, S32 frequency);
   // Queues a filled buffer on the source.
   bool queueBuffer(U32 buffer);
   bool isPlaying();
   // The feeder holds the source until its letGoFeeder.
   void holdForFeeder();
   void letGoFeeder();

private:
   ~OggMixedStreamSource() override = default;
   F32 bufferSeconds(U32 buffer) const;
   void dropHolder();

   Mutex mLock;
   U32 mBuffers[BufferCount] = {};
   bool mInUse[BufferCount] = {};
   bool mBuffersMade = false;
   bool mReleased = false;
   U32 mHolders = 1;
   F32 mPlayedTime = 0.0f;
   F32 mQueuedTime = 0.0f;
};
