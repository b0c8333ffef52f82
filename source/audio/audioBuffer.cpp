#include "audio/audioBuffer.h"

#include "audio/audioSourceLayer.h"
#include "audio/openALTable.h"
#include "console/console.h"
#include "core/stream.h"
#include "core/tVector.h"
#include "host/hostVorbisFile.h"
#include "platform/platformString.h"

#include <new>

namespace
{
   bool endsWithNoCase(const char* name, const char* suffix)
   {
      const U32 length = strLength(name);
      return length > 3 && strCompareNoCase(name + length - 4, suffix) == 0;
   }

   ResourceInstance* createNoInstance(Stream&)
   {
      return nullptr;
   }

   S32 alFormat(U32 channels, U32 bits)
   {
      if (channels == 1)
      {
         return bits == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
      }
      return bits == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
   }

   // A name is at most a path long; longer ones have no ".ogg" companion.
   constexpr U32 MaxSoundName = 1024;
}

// ---- Stream readers ---------------------------------------------------------------------------------

StreamWavSource::StreamWavSource(Stream& stream) : mStream(stream), mSize(stream.getStreamSize()) {}

bool StreamWavSource::read(void* buffer, U32 bytes)
{
   return bytes <= getRemaining() && mStream.read(bytes, buffer);
}

bool StreamWavSource::skip(U32 bytes)
{
   if (bytes > getRemaining())
   {
      return false;
   }
   if (mStream.hasCapability(Stream::StreamPosition))
   {
      return mStream.setPosition(mStream.getPosition() + bytes);
   }
   U8 piece[1024];
   while (bytes > 0)
   {
      const U32 count = bytes < sizeof(piece) ? bytes : U32(sizeof(piece));
      if (!mStream.read(count, piece))
      {
         return false;
      }
      bytes -= count;
   }
   return true;
}

U64 StreamWavSource::getRemaining() const
{
   const U32 position = mStream.getPosition();
   return position < mSize ? mSize - position : 0;
}

size_t audioStreamReadCallback(void* buffer, size_t size, size_t count, void* data)
{
   Stream* stream = static_cast<Stream*>(data);
   if (size == 0)
   {
      return 0;
   }
   const U32 before = stream->getPosition();
   const U32 size32 = stream->getStreamSize();
   const U64 wanted = U64(size) * count;
   const U64 left = before < size32 ? size32 - before : 0;
   const U32 bytes = U32(wanted < left ? wanted : left);
   if (bytes > 0)
   {
      stream->read(bytes, buffer);
   }
   return (stream->getPosition() - before) / size;
}

int audioStreamSeekCallback(void* data, S64 offset, int whence)
{
   Stream* stream = static_cast<Stream*>(data);
   S64 position = offset;
   if (whence == 1)
   {
      position += stream->getPosition();
   }
   else if (whence == 2)
   {
      // From the end, as vorbisfile means it: the size plus the (negative) offset.
      position += stream->getStreamSize();
   }
   if (position < 0 || position > S64(stream->getStreamSize()))
   {
      return -1;
   }
   return stream->setPosition(U32(position)) ? 0 : -1;
}

long audioStreamTellCallback(void* data)
{
   return long(static_cast<Stream*>(data)->getPosition());
}

// ---- AudioBuffer ------------------------------------------------------------------------------------

AudioBuffer::~AudioBuffer()
{
   // A name from an earlier driver start died with its device, and may name another sound now.
   if (mALBuffer != 0 && mDriverSession == gAudioLayer.driverSession)
   {
      gOpenAL.alGetError();
      gOpenAL.alDeleteBuffers(1, &mALBuffer);
      gOpenAL.alGetError();
   }
}

U32 AudioBuffer::ensureALBuffer()
{
   // Only this buffer deletes its OpenAL name, and names live as long as the driver's device: a
   // buffer filled while this driver runs needs no asking (every sound started asks), and a name
   // from an earlier driver start is forgotten unasked, since the new device may have given it to
   // another sound.
   if (mDriverSession != gAudioLayer.driverSession)
   {
      mALBuffer = 0;
   }
   if (mALBuffer != 0 && gAudioLayer.context != nullptr)
   {
      return mALBuffer;
   }
   if (gOpenAL.alcGetCurrentContext() == nullptr)
   {
      return 0;
   }
   gOpenAL.alGetError();
   if (mALBuffer != 0 && gOpenAL.alIsBuffer(mALBuffer))
   {
      mDriverSession = gAudioLayer.driverSession;
      return mALBuffer;
   }
   gOpenAL.alGenBuffers(1, &mALBuffer);
   if (gOpenAL.alGetError() != AL_NO_ERROR)
   {
      return 0;
   }
   ResourceObject* object = gResourceManager->find(mFileName);
   bool loaded = false;
   if (object != nullptr && endsWithNoCase(mFileName, ".wav"))
   {
      loaded = loadWav(object);
   }
   else if (object != nullptr && endsWithNoCase(mFileName, ".ogg"))
   {
      loaded = loadOgg(object);
   }
   if (loaded)
   {
      mDriverSession = gAudioLayer.driverSession;
      return mALBuffer;
   }
   // The name is let go with its buffer: the device may hand it to another sound.
   gOpenAL.alDeleteBuffers(1, &mALBuffer);
   mALBuffer = 0;
   return 0;
}

bool AudioBuffer::loadWav(ResourceObject* object)
{
   Stream* stream = gResourceManager->openObjectStream(object);
   if (stream == nullptr)
   {
      return false;
   }
   const bool loaded = fillALBufferFromWav(*stream, mALBuffer);
   gResourceManager->closeStream(stream);
   return loaded;
}

bool AudioBuffer::loadOgg(ResourceObject* object)
{
   Stream* stream = gResourceManager->openObjectStream(object);
   if (stream == nullptr)
   {
      return false;
   }
   const bool loaded = fillALBufferFromOgg(*stream, mALBuffer);
   gResourceManager->closeStream(stream);
   return loaded;
}

bool fillALBufferFromWav(Stream& stream, U32 alBuffer)
{
   // The file is outside input: the walker checks every chunk size against the file, and 24- and
   // 32-bit samples are converted to 16 bits so that they play as sound rather than noise.
   StreamWavSource source(stream);
   WavChunkWalker walker(source);
   WavFormat format;
   if (findWavData(walker, format) != WavError::None)
   {
      return false;
   }
   U8* data = new (std::nothrow) U8[format.dataBytes];
   const U32 bytes = data != nullptr && walker.read(data, format.dataBytes)
                        ? convertWavSamples(format, data, format.dataBytes, data)
                        : 0;
   if (bytes > 0)
   {
      gOpenAL.alBufferData(alBuffer, alFormat(format.channels, format.getPlayedBits()), data, ALsizei(bytes),
                           ALsizei(format.sampleRate));
   }
   delete[] data;
   return bytes > 0 && gOpenAL.alGetError() == AL_NO_ERROR;
}

bool fillALBufferFromOgg(Stream& stream, U32 alBuffer)
{
   VorbisSource source;
   source.data = &stream;
   source.read = &audioStreamReadCallback;
   if (stream.hasCapability(Stream::StreamPosition))
   {
      source.seek = &audioStreamSeekCallback;
      source.tell = &audioStreamTellCallback;
   }
   VorbisDecoder decoder;
   if (!decoder.open(source))
   {
      return false;
   }
   // The length the file claims is outside input: the buffer grows with what decodes instead of
   // trusting it, and stops at what OpenAL can take.
   const U64 claimed = U64(decoder.getFrames()) * decoder.getChannels() * 2;
   constexpr U64 MaxBytes = 0x7FFF0000;
   constexpr U32 ReadBytes = 4096;
   Vector<U8> data;
   data.reserve(U32(claimed < (1U << 22) ? claimed : (1U << 22)));
   while (data.size() < claimed && data.size() + ReadBytes <= MaxBytes)
   {
      const U32 at = data.size();
      const U64 left = claimed - at;
      data.setSize(at + ReadBytes);
      const S32 got = decoder.read(data.address() + at, U32(left < ReadBytes ? left : ReadBytes));
      data.setSize(at + (got > 0 ? U32(got) : 0));
      if (got <= 0)
      {
         break;
      }
   }
   if (data.empty())
   {
      return false;
   }
   gOpenAL.alBufferData(alBuffer, decoder.getChannels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16,
                        data.address(), ALsizei(data.size()), ALsizei(decoder.getRate()));
   return gOpenAL.alGetError() == AL_NO_ERROR;
}

// ---- Lookup -----------------------------------------------------------------------------------------

Resource<AudioBuffer> findAudioBuffer(const char* fileName)
{
   Resource<AudioBuffer> buffer(gResourceManager->load(fileName));
   char alternative[MaxSoundName];
   alternative[0] = '\0';
   const U32 length = strLength(fileName);
   if (buffer.isNull() && endsWithNoCase(fileName, ".wav") && length < sizeof(alternative))
   {
      strCopy(alternative, fileName);
      strCopy(alternative + length - 4, ".ogg");
      buffer = Resource<AudioBuffer>(gResourceManager->load(alternative));
   }
   if (buffer.isNull())
   {
      const char* known = nullptr;
      if (gResourceManager->getFilePath(fileName) != nullptr)
      {
         known = fileName;
      }
      else if (alternative[0] != '\0' && gResourceManager->getFilePath(alternative) != nullptr)
      {
         known = alternative;
      }
      if (known != nullptr)
      {
         AudioBuffer* created = new AudioBuffer(StringTable::insert(known));
         if (!gResourceManager->add(known, created))
         {
            delete created;
         }
         buffer = Resource<AudioBuffer>(gResourceManager->load(known));
      }
   }
   return buffer;
}

void releaseAudioBuffer(Resource<AudioBuffer>& buffer)
{
   ResourceObject* object = buffer.getObject();
   buffer.unlock();
   if (object != nullptr && object->mLockCount == 0)
   {
      object->purge();
   }
}

S32 alxGetWaveLen(U32 alBuffer)
{
   if (alBuffer == U32(-1))
   {
      return 0;
   }
   ALint frequency = 0;
   ALint bits = 0;
   ALint channels = 0;
   ALint size = 0;
   gOpenAL.alGetBufferi(alBuffer, AL_FREQUENCY, &frequency);
   gOpenAL.alGetBufferi(alBuffer, AL_BITS, &bits);
   gOpenAL.alGetBufferi(alBuffer, AL_CHANNELS, &channels);
   gOpenAL.alGetBufferi(alBuffer, AL_SIZE, &size);
   if (frequency == 0 || bits == 0 || channels == 0)
   {
      Con::error("alxGetWaveLen: invalid buffer");
      return 0;
   }
   // In 64 bits: 32 overflow past about a second and a half of 16-bit stereo.
   return S32(S64(size) * 8000 / (S64(channels) * bits * frequency));
}

void registerAudioResourceTypes()
{
   static bool registered = false;
   if (!registered)
   {
      registered = true;
      gResourceManager->registerExtension(".wav", &createNoInstance);
      gResourceManager->registerExtension(".ogg", &createNoInstance);
   }
}
