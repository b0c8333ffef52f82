/*
 * Sits between the audio layer and OpenAL and drops calls that would give a source the value it
 * already has. The send functions turn a value into three words and ask record whether they are
 * new; if so, the call goes out.
 */
#include "audio/audioSentParameters.h"

#include "audio/openALTable.h"

#include <bit>

// Places must be distinct and below Count, because they pick both a row of mWords and a bit of
// mKnown.
S32 SentSourceParameters::indexOf(ALenum name)
{
   switch (name)
   {
      case AL_BUFFER:
         return 0;
      case AL_LOOPING:
         return 1;
      case AL_GAIN:
         return 2;
      case AL_PITCH:
         return 3;
      case AL_CONE_INNER_ANGLE:
         return 4;
      case AL_CONE_OUTER_ANGLE:
         return 5;
      case AL_CONE_OUTER_GAIN:
         return 6;
      case AL_SOURCE_RELATIVE:
         return 7;
      case AL_POSITION:
         return 8;
      case AL_DIRECTION:
         return 9;
      case AL_REFERENCE_DISTANCE:
         return 10;
      case AL_MAX_DISTANCE:
         return 11;
      default:
         return -1;
   }
}

bool SentSourceParameters::record(S32 index, const U32 (&words)[3])
{
   // A parameter without a place isn't remembered and goes out on each call.
   if (index < 0)
   {
      return true;
   }
   const U32 bit = 1u << U32(index);
   U32(&held)[3] = mWords[index];
   // Bits, not values: -0 and 0 are different parameters to send.
   if ((mKnown & bit) != 0 && held[0] == words[0] && held[1] == words[1] && held[2] == words[2])
   {
      return false;
   }
   mKnown |= bit;
   held[0] = words[0];
   held[1] = words[1];
   held[2] = words[2];
   return true;
}

void SentSourceParameters::sendi(U32 source, ALenum name, ALint value)
{
   if (record(indexOf(name), {U32(value), 0, 0}))
   {
      gOpenAL.alSourcei(source, name, value);
   }
}

void SentSourceParameters::sendf(U32 source, ALenum name, F32 value)
{
   if (record(indexOf(name), {std::bit_cast<U32>(value), 0, 0}))
   {
      gOpenAL.alSourcef(source, name, value);
   }
}

void SentSourceParameters::send3f(U32 source, ALenum name, F32 x, F32 y, F32 z)
{
   if (record(indexOf(name), {std::bit_cast<U32>(x), std::bit_cast<U32>(y), std::bit_cast<U32>(z)}))
   {
      gOpenAL.alSource3f(source, name, x, y, z);
   }
}

void SentSourceParameters::forget(ALenum name)
{
   const S32 index = indexOf(name);
   if (index >= 0)
   {
      // Clearing the bit is enough: record ignores the held words while it is unset.
      mKnown &= ~(1u << U32(index));
   }
}
