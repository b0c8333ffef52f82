// Sound files are outside input. Input: one byte choosing the reader (even: WAV, odd: Ogg Vorbis
// through the engine's stream callbacks), then the bytes of the file, as the audio layer's
// buffers and streams read them. A file either fills an OpenAL buffer with whole 8- or 16-bit
// frames or is refused; nothing is read past the stream.
#include "support/memoryStream.h"

#include "audio/audio.h"
#include "audio/audioBuffer.h"
#include "audio/openALTable.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
   void check(bool condition)
   {
      if (!condition)
      {
         std::abort();
      }
   }

   U32 startDriver()
   {
      setenv("ALSOFT_DRIVERS", "null", 0);
      check(startAudioDriver());
      ALuint buffer = 0;
      gOpenAL.alGenBuffers(1, &buffer);
      return buffer;
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static const U32 buffer = startDriver();
   if (size == 0)
   {
      return 0;
   }
   MemoryStream stream(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
   const bool wav = data[0] % 2 == 0;
   const bool filled = wav ? fillALBufferFromWav(stream, buffer) : fillALBufferFromOgg(stream, buffer);
   check(stream.getPosition() <= size - 1);
   if (filled)
   {
      ALint bits = 0;
      ALint channels = 0;
      ALint bytes = 0;
      gOpenAL.alGetBufferi(buffer, AL_BITS, &bits);
      gOpenAL.alGetBufferi(buffer, AL_CHANNELS, &channels);
      gOpenAL.alGetBufferi(buffer, AL_SIZE, &bytes);
      check(bits == 8 || bits == 16);
      check(channels == 1 || channels == 2);
      check(bytes > 0 && bytes % (bits / 8 * channels) == 0);
      check(alxGetWaveLen(buffer) >= 0);
   }
   return 0;
}
