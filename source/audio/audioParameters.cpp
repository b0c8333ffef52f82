/*
 * Reads and sets the parameters of sounds, the listener and the channels. A sound can live in two
 * places: a slot with an OpenAL source and, for looping or streamed sounds, a record that remains
 * when the source is lost. Setters write to both where they can; getters ask the slot first and
 * the record second. Volumes are kept as linear values and pass through LoudnessCurve just before
 * they go to OpenAL as a gain. A parameter set without going through slot.sent is forgotten there,
 * so that its next send isn't skipped.
 */
#include "audio/audioSourceLayer.h"
#include "audio/openALTable.h"
#include "console/console.h"
#include "platform/platformString.h"

#include <algorithm>

namespace
{
   // The OpenAL gain for linear volume i / 128.
   constexpr F32 LoudnessCurve[128] = {
      0.0f,   0.001f, 0.002f, 0.003f, 0.004f, 0.005f, 0.01f,  0.011f, 0.012f, 0.013f, 0.014f, 0.015f, 0.016f,
      0.02f,  0.021f, 0.022f, 0.023f, 0.024f, 0.025f, 0.03f,  0.031f, 0.032f, 0.033f, 0.034f, 0.04f,  0.041f,
      0.042f, 0.043f, 0.044f, 0.05f,  0.051f, 0.052f, 0.053f, 0.054f, 0.06f,  0.061f, 0.062f, 0.063f, 0.064f,
      0.07f,  0.071f, 0.072f, 0.073f, 0.08f,  0.081f, 0.082f, 0.083f, 0.084f, 0.09f,  0.091f, 0.092f, 0.093f,
      0.094f, 0.1f,   0.101f, 0.102f, 0.103f, 0.11f,  0.111f, 0.112f, 0.113f, 0.12f,  0.121f, 0.122f, 0.123f,
      0.124f, 0.13f,  0.131f, 0.132f, 0.14f,  0.141f, 0.142f, 0.143f, 0.15f,  0.151f, 0.152f, 0.16f,  0.161f,
      0.162f, 0.17f,  0.171f, 0.172f, 0.18f,  0.181f, 0.19f,  0.191f, 0.192f, 0.2f,   0.201f, 0.21f,  0.211f,
      0.22f,  0.221f, 0.23f,  0.231f, 0.24f,  0.25f,  0.251f, 0.26f,  0.27f,  0.271f, 0.28f,  0.29f,  0.3f,
      0.301f, 0.31f,  0.32f,  0.33f,  0.34f,  0.35f,  0.36f,  0.37f,  0.38f,  0.39f,  0.4f,   0.41f,  0.43f,
      0.5f,   0.6f,   0.65f,  0.7f,   0.75f,  0.8f,   0.85f,  0.9f,   0.95f,  0.97f,  0.99f,
   };

   // A script's name for a parameter, its OpenAL number, and the bits for the uses it is accepted
   // in, which lookupAudioEnum tests.
   struct AudioEnumRow
   {
      const char* name;
      S32 value;
      U32 kinds;
   };

   constexpr AudioEnumRow AudioEnumTable[] = {
      {"AL_GAIN", AL_GAIN, 0xB3},
      {"AL_GAIN_LINEAR", AL_GAIN_LINEAR, 0xB3},
      {"AL_PITCH", AL_PITCH, 0xB1},
      {"AL_REFERENCE_DISTANCE", AL_REFERENCE_DISTANCE, 0xB1},
      {"AL_MAX_DISTANCE", AL_MAX_DISTANCE, 0xB1},
      {"AL_CONE_OUTER_GAIN", AL_CONE_OUTER_GAIN, 0xB1},
      {"AL_POSITION", AL_POSITION, 0x133},
      {"AL_DIRECTION", AL_DIRECTION, 0x131},
      {"AL_VELOCITY", AL_VELOCITY, 0x133},
      {"AL_ORIENTATION", AL_ORIENTATION, 0x222},
      {"AL_CONE_INNER_ANGLE", AL_CONE_INNER_ANGLE, 0x71},
      {"AL_CONE_OUTER_ANGLE", AL_CONE_OUTER_ANGLE, 0x71},
      {"AL_LOOPING", AL_LOOPING, 0x71},
      {"AL_VENDOR", AL_VENDOR, 0x14},
      {"AL_VERSION", AL_VERSION, 0x14},
      {"AL_RENDERER", AL_RENDERER, 0x14},
      {"AL_EXTENSIONS", AL_EXTENSIONS, 0x14},
   };

   // The record copy of a looping or streamed sound's parameters, found by handle.
   struct SoundCopy
   {
      AudioDescriptionData* description = nullptr;
      Point3F* position = nullptr;
      Point3F* direction = nullptr;
      F32* pitch = nullptr;
   };

   // Returns pointers into the live record, good only while that record exists, so use them at
   // once and don't keep them. The four are set together, so testing description is enough. A
   // one-shot has no record and gives nulls.
   SoundCopy findCopy(AudioHandle handle)
   {
      SoundCopy copy;
      if (LoopRecord* record = findLoopRecord(handle))
      {
         copy = {&record->description, &record->position, &record->direction, &record->pitch};
      }
      else if (AudioStreamSource* stream = findStreamSource(handle))
      {
         copy = {&stream->mDescription, &stream->mPosition, &stream->mDirection, &stream->mPitch};
      }
      return copy;
   }

   // The channel is applied before the curve, not after: volume 0.5 on a channel at 0.5 makes
   // 0.25, entry 32, gain 0.053, whereas 0.5 alone gives 0.123. slot.channel must be a valid
   // index; createSource checks it before filling a slot.
   F32 slotGain(const SourceSlot& slot, F32 volume)
   {
      return linearToGain(std::clamp(volume * gAudioLayer.channelVolume[slot.channel], 0.0f, 1.0f));
   }
}

F32 linearToGain(F32 volume)
{
   if (volume <= 0.0f)
   {
      return 0.0f;
   }
   if (volume >= 1.0f)
   {
      return 1.0f;
   }
   // Below 1 the product stays under 128, so the index is at most 127. The fraction is dropped:
   // 0.505 makes 64.64, entry 64, gain 0.123.
   return LoudnessCurve[S32(volume * 128.0f)];
}

// Inverts linearToGain by bisection over the rising table: low's entry stays below the gain and
// high's above it, with 128 as the end. 0.5 is found at entry 117 and gives 0.914; 0.45 is in no
// entry, settles on 116 (0.43) and gives 0.906.
F32 gainToLinear(F32 gain)
{
   if (gain <= 0.0f)
   {
      return 0.0f;
   }
   if (gain >= 1.0f)
   {
      return 1.0f;
   }
   S32 low = 0;
   S32 high = 128;
   S32 probe = 64;
   while (LoudnessCurve[probe] != gain)
   {
      if (LoudnessCurve[probe] < gain)
      {
         low = probe;
      }
      else
      {
         high = probe;
      }
      const S32 next = low + (high - low) / 2;
      // Once low and high are neighbours the midpoint is low again. Without this exit a gain
      // between two entries would loop for ever.
      if (next == probe)
      {
         break;
      }
      probe = next;
   }
   return F32(probe) / 128.0f;
}

S32 lookupAudioEnum(U32 kindMask, const char* name)
{
   for (const AudioEnumRow& row : AudioEnumTable)
   {
      // Each bit of kindMask must be in the row, so a matching name alone isn't enough. Case is
      // ignored.
      if ((row.kinds & kindMask) == kindMask && strCompareNoCase(row.name, name) == 0)
      {
         return row.value;
      }
   }
   return -1;
}

// ---- Channels ---------------------------------------------------------------------------------------

F32 alxGetChannelVolume(S32 channel)
{
   if (channel < 0 || channel >= AudioChannelCount)
   {
      // A bad channel returns 0, the same as a muted one; the error tells them apart.
      Con::error("alxGetChannelVolume: invalid channel '%d'", channel);
      return 0.0f;
   }
   return gAudioLayer.channelVolume[channel];
}

bool alxSetChannelVolume(S32 channel, F32 volume)
{
   volume = std::clamp(volume, 0.0f, 1.0f);
   if (channel < 0 || channel >= AudioChannelCount)
   {
      Con::error("alxSetChannelVolume: channel '%d' out of range [0, %d]", channel, AudioChannelCount);
      return false;
   }
   gAudioLayer.channelVolume[channel] = volume;
   for (SourceSlot& slot : gAudioLayer.slots)
   {
      if (slot.handle == 0 || slot.channel != channel)
      {
         continue;
      }
      ALint state = 0;
      gOpenAL.alGetSourcei(slot.source, AL_SOURCE_STATE, &state);
      if (state == AL_PLAYING)
      {
         // Works from slot.volume, which a channel change leaves alone, so raising the channel
         // again brings back each sound's own level.
         slot.sent.sendf(slot.source, AL_GAIN, slotGain(slot, slot.volume));
      }
   }
   return true;
}

// ---- Sources ----------------------------------------------------------------------------------------

void alxSourcef(AudioHandle handle, S32 name, F32 value)
{
   const U32 index = slotOfHandle(handle);
   if (index != AudioMaxSources)
   {
      SourceSlot& slot = gAudioLayer.slots[index];
      // slot.volume is linear, so a gain is converted and from here on handled as AL_GAIN_LINEAR;
      // the switch below sees the new name and doesn't convert twice. A gain between entries is
      // rounded down: 0.45 goes out as 0.43 on a channel at full volume.
      if (name == AL_GAIN)
      {
         name = AL_GAIN_LINEAR;
         value = gainToLinear(value);
      }
      if (name == AL_GAIN_LINEAR)
      {
         slot.volume = value;
         slot.sent.sendf(slot.source, AL_GAIN, slotGain(slot, value));
      }
      else
      {
         gOpenAL.alSourcef(slot.source, ALenum(name), value);
         // The call went around slot.sent and OpenAL may have refused it, so what the source holds
         // is no longer known there. Without this, a later send of the remembered value would be
         // skipped.
         slot.sent.forget(ALenum(name));
      }
   }
   const SoundCopy copy = findCopy(handle);
   if (copy.description == nullptr)
   {
      return;
   }
   switch (name)
   {
      case AL_PITCH:
         *copy.pitch = value;
         break;
      case AL_GAIN:
         // Reached when the sound has no slot, since the slot path renames AL_GAIN.
         copy.description->volume = gainToLinear(value);
         break;
      case AL_GAIN_LINEAR:
         copy.description->volume = value;
         break;
      case AL_REFERENCE_DISTANCE:
         copy.description->referenceDistance = value;
         break;
      case AL_MAX_DISTANCE:
         copy.description->maxDistance = value;
         break;
      default:
         break;
   }
}

void alxSource3f(AudioHandle handle, S32 name, F32 x, F32 y, F32 z)
{
   const U32 index = slotOfHandle(handle);
   if (index != AudioMaxSources)
   {
      SourceSlot& slot = gAudioLayer.slots[index];
      const ALfloat values[3] = {x, y, z};
      gOpenAL.alSourcefv(slot.source, ALenum(name), values);
      slot.sent.forget(ALenum(name));
   }
   const SoundCopy copy = findCopy(handle);
   // The record takes position and direction; another name reaches the source alone.
   if (copy.description != nullptr && name == AL_POSITION)
   {
      copy.position->set(x, y, z);
   }
   else if (copy.description != nullptr && name == AL_DIRECTION)
   {
      copy.direction->set(x, y, z);
   }
}

void alxSourcei(AudioHandle handle, S32 name, S32 value)
{
   const U32 index = slotOfHandle(handle);
   if (index != AudioMaxSources)
   {
      SourceSlot& slot = gAudioLayer.slots[index];
      gOpenAL.alSourcei(slot.source, ALenum(name), value);
      slot.sent.forget(ALenum(name));
   }
   const SoundCopy copy = findCopy(handle);
   if (copy.description != nullptr && name == AL_CONE_INNER_ANGLE)
   {
      copy.description->coneInsideAngle = value;
   }
   else if (copy.description != nullptr && name == AL_CONE_OUTER_ANGLE)
   {
      copy.description->coneOutsideAngle = value;
   }
}

F32 alxGetSourcef(AudioHandle handle, S32 name)
{
   const U32 index = slotOfHandle(handle);
   if (index != AudioMaxSources)
   {
      const SourceSlot& slot = gAudioLayer.slots[index];
      if (name == AL_GAIN)
      {
         // Answers from the sound's own volume and leaves the channel out: volume 0.5 on a channel
         // at 0.5 reads 0.123, though the source was sent 0.053.
         return linearToGain(slot.volume);
      }
      if (name == AL_GAIN_LINEAR)
      {
         return slot.volume;
      }
      ALfloat value = 0.0f;
      gOpenAL.alGetSourcef(slot.source, ALenum(name), &value);
      return value;
   }
   // With no source the sound may still be a loop or stream that lost its slot, and its record
   // answers.
   const SoundCopy copy = findCopy(handle);
   if (copy.description == nullptr)
   {
      return 0.0f;
   }
   switch (name)
   {
      case AL_PITCH:
         return *copy.pitch;
      case AL_GAIN:
         return linearToGain(copy.description->volume);
      case AL_GAIN_LINEAR:
         return copy.description->volume;
      case AL_REFERENCE_DISTANCE:
         return copy.description->referenceDistance;
      case AL_MAX_DISTANCE:
         return copy.description->maxDistance;
      default:
         return 0.0f;
   }
}

void alxGetSource3f(AudioHandle handle, S32 name, F32* x, F32* y, F32* z)
{
   // These zeros are the answer for an unknown handle, or for a name the record doesn't hold.
   ALfloat values[3] = {0.0f, 0.0f, 0.0f};
   const S32 source = alSourceOfHandle(handle);
   const SoundCopy copy = findCopy(handle);
   if (source != -1)
   {
      gOpenAL.alGetSourcefv(ALuint(source), ALenum(name), values);
   }
   else if (copy.description != nullptr && (name == AL_POSITION || name == AL_DIRECTION))
   {
      const Point3F& point = name == AL_POSITION ? *copy.position : *copy.direction;
      values[0] = point.x;
      values[1] = point.y;
      values[2] = point.z;
   }
   *x = values[0];
   *y = values[1];
   *z = values[2];
}

S32 alxGetSourcei(AudioHandle handle, S32 name)
{
   const S32 source = alSourceOfHandle(handle);
   if (source != -1)
   {
      ALint value = 0;
      gOpenAL.alGetSourcei(ALuint(source), ALenum(name), &value);
      return value;
   }
   const SoundCopy copy = findCopy(handle);
   if (copy.description == nullptr)
   {
      return 0;
   }
   switch (name)
   {
      case AL_CONE_INNER_ANGLE:
         return copy.description->coneInsideAngle;
      case AL_CONE_OUTER_ANGLE:
         return copy.description->coneOutsideAngle;
      case AL_LOOPING:
         return 1;
      default:
         return 0;
   }
}

// ---- Listener ---------------------------------------------------------------------------------------

void alxListenerf(S32 name, F32 value)
{
   // OpenAL gets AL_GAIN with the converted value; the linear name is handled here and not passed
   // on.
   if (name == AL_GAIN_LINEAR)
   {
      gOpenAL.alListenerf(AL_GAIN, linearToGain(value));
   }
   else
   {
      gOpenAL.alListenerf(ALenum(name), value);
   }
}

F32 alxGetListenerf(S32 name)
{
   ALfloat value = 0.0f;
   if (name == AL_GAIN_LINEAR)
   {
      gOpenAL.alGetListenerf(AL_GAIN, &value);
      // Volumes read back in steps of 1/128: one set to 0.505 was sent as entry 64 and returns as
      // 0.5.
      return gainToLinear(value);
   }
   gOpenAL.alGetListenerf(ALenum(name), &value);
   return value;
}
