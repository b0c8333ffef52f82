#pragma once
// A sound played whole: one OpenAL buffer per sound file, shared by every sound that plays it.
// The audio layer adds each AudioBuffer to the resource manager itself (findAudioBuffer); the
// buffer is filled from the WAV or Ogg Vorbis file on first use.

#include "core/resManager.h"
#include "core/wavChunks.h"

class Stream;

class AudioBuffer : public ResourceInstance
{
public:
   explicit AudioBuffer(StringTableEntry fileName) : mFileName(fileName) {}
   ~AudioBuffer() override;

   // The OpenAL buffer holding the file's sound, made on the first call; 0 without a driver or
   // when the file cannot be read.
   U32 ensureALBuffer();
   // The name the buffer was found by.
   StringTableEntry getFileName() const { return mFileName; }

private:
   bool loadWav(ResourceObject* object);
   bool loadOgg(ResourceObject* object);

   StringTableEntry mFileName;
   U32 mALBuffer = 0;
   // The driver start the buffer was last found or filled under.
   U32 mDriverSession = 0;
};

// The buffer of a sound file, found or made; ".wav" names whose file is missing play the ".ogg"
// file of the same name. The handle is empty when neither file is known.
Resource<AudioBuffer> findAudioBuffer(const char* fileName);
// Lets go of the handle; the buffer is freed at once when nothing else holds it.
void releaseAudioBuffer(Resource<AudioBuffer>& buffer);
// The length in milliseconds of the sound in an OpenAL buffer; 0 for none.
S32 alxGetWaveLen(U32 alBuffer);
// Makes ".wav" and ".ogg" files resources the audio layer adds buffers for (once).
void registerAudioResourceTypes();

// An engine stream read by the WAV chunk walker, from its position to its end.
class StreamWavSource : public WavSource
{
public:
   explicit StreamWavSource(Stream& stream);
   bool read(void* buffer, U32 bytes) override;
   bool skip(U32 bytes) override;
   U64 getRemaining() const override;

private:
   Stream& mStream;
   U32 mSize;
};

// Fill an OpenAL buffer from a WAV or Ogg Vorbis image on a stream; false when the image is not
// sound that plays.
bool fillALBufferFromWav(Stream& stream, U32 alBuffer);
bool fillALBufferFromOgg(Stream& stream, U32 alBuffer);

// vorbisfile's callbacks over an engine stream (the data pointer is the Stream).
size_t audioStreamReadCallback(void* buffer, size_t size, size_t count, void* stream);
int audioStreamSeekCallback(void* stream, S64 offset, int whence);
long audioStreamTellCallback(void* stream);
