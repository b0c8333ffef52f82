#pragma once
// WAV images built in memory for sound tests: a sine tone in PCM of any width, and the pieces to
// build damaged ones.

#include "core/littleEndian.h"

#include <cmath>
#include <string>

struct WavTone
{
   U16 channels = 1;
   U32 rate = 8000;
   U16 bits = 16;
   U32 frames = 800;
   double amplitude = 0.5;
   U16 formatTag = 1;
};

inline std::string littleEndian(U32 value, U32 bytes)
{
   std::string text;
   for (U32 byte = 0; byte < bytes; ++byte)
   {
      text += char((value >> (8 * byte)) & 0xFF);
   }
   return text;
}

// A chunk with its header and, for an odd size, its pad byte.
inline std::string wavChunk(const char* id, const std::string& body)
{
   return std::string(id, 4) + littleEndian(U32(body.size()), 4) + body + (body.size() % 2 != 0 ? std::string(1, '\0') : "");
}

inline std::string wavFormatChunk(const WavTone& tone)
{
   const U32 frameBytes = U32(tone.channels) * tone.bits / 8;
   return wavChunk("fmt ", littleEndian(tone.formatTag, 2) + littleEndian(tone.channels, 2) + littleEndian(tone.rate, 4) +
                              littleEndian(tone.rate * frameBytes, 4) + littleEndian(frameBytes, 2) +
                              littleEndian(tone.bits, 2));
}

inline std::string wavSamples(const WavTone& tone)
{
   std::string samples;
   const double pi = 3.14159265358979323846;
   for (U32 frame = 0; frame < tone.frames; ++frame)
   {
      const double value = tone.amplitude * std::sin(2.0 * pi * 440.0 * frame / tone.rate);
      for (U32 channel = 0; channel < tone.channels; ++channel)
      {
         if (tone.bits == 8)
         {
            samples += char(U8(S32(128 + value * 127)));
         }
         else
         {
            const U32 bytes = tone.bits / 8U;
            const S64 full = S64(value * double((S64(1) << (tone.bits - 1)) - 1));
            samples += littleEndian(U32(full), bytes);
         }
      }
   }
   return samples;
}

// "RIFF", the body's size, "WAVE" and the chunks.
inline std::string riffWave(const std::string& chunks)
{
   return "RIFF" + littleEndian(U32(chunks.size() + 4), 4) + "WAVE" + chunks;
}

inline std::string toneWav(const WavTone& tone = {})
{
   return riffWave(wavFormatChunk(tone) + wavChunk("data", wavSamples(tone)));
}
