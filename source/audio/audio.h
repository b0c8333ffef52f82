#pragma once
// The engine's audio layer: every sound the program plays (GUI sounds, scripts' sounds, videos'
// sound) shares a fixed pool of at most 16 OpenAL sources. A sound is named by an AudioHandle. A
// one-shot lives only while it holds a source; a looping buffered sound and a streamed sound
// survive losing theirs (they are culled) and get one back from alxUpdate when they are loud
// enough. The layer is idle until the driver starts: every creation returns 0 before.

#include "platform/types.h"

class AudioDescription;
struct AudioDescriptionData;
class AudioProfile;
class AudioSampleEnvironment;
class AudioStreamSource;
class MatrixF;

// Bits 0-27 count; 30 marks a streamed sound and 31 a looping buffered one (a looping handle is
// negative as a signed number). Two handles name one sound when equal under AudioHandleMask.
// 0 is no sound.
typedef U32 AudioHandle;
constexpr AudioHandle AudioHandleMask = 0x4FFFFFFF;
constexpr AudioHandle AudioLoopingBit = 0x80000000;
constexpr AudioHandle AudioStreamingBit = 0x40000000;
// Held only inside the layer: a sound created and not yet started, or culled.
constexpr AudioHandle AudioPendingBit = 0x20000000;
// Held only on a stream's source until it starts.
constexpr AudioHandle AudioStreamSlotBit = 0x10000000;

constexpr U32 AudioMaxSources = 16;
constexpr S32 AudioChannelCount = 32;

// ---- Driver ------------------------------------------------------------------------------------

// Loads OpenAL, opens the default device and takes up to 16 sources; false when any of it fails.
bool startAudioDriver();
// Stops every sound and lets go of the device; the layer is idle again.
void stopAudioDriver();

// ---- Sounds ------------------------------------------------------------------------------------

// A sound for the description and file, placed by transform (or none). 0 when nothing can be
// made: no driver, no file, a bad or silent channel, a one-shot too quiet or without a source, a
// file that does not load, a name that cannot stream.
AudioHandle alxCreateSourceFromDescription(const AudioDescriptionData* description, const char* fileName,
                                           const MatrixF* transform, AudioSampleEnvironment* sampleEnvironment);
AudioHandle alxCreateSourceFromDatablock(const AudioDescription* description, const MatrixF* transform,
                                         const char* fileName, AudioSampleEnvironment* sampleEnvironment);
AudioHandle alxCreateSourceFromProfile(const AudioProfile* profile, const MatrixF* transform);

// Starts a created sound; a started one goes on as it is. The handle, or 0 when unknown.
AudioHandle alxPlayHandle(AudioHandle handle);
AudioHandle alxPlayProfile(const AudioProfile* profile, const MatrixF* transform);
void alxStopHandle(AudioHandle handle);
void alxStopAll();
bool isHandlePlaying(AudioHandle handle);
// The stream source of a streamed sound, or null.
AudioStreamSource* alxFindAudioStreamSource(AudioHandle handle);

// The periodic pass, run by the game loop at most every 125 ms: silences world sounds beyond
// their range, frees finished sources, rescores, gives culled sounds a source again and refills
// the streams.
void alxUpdate();

// ---- Parameters --------------------------------------------------------------------------------

// A name of this layer, never sent to OpenAL: a sound's linear volume.
constexpr S32 AL_GAIN_LINEAR = 0xFF01;

// The loudness curve between a linear volume (0..1) and an OpenAL gain.
F32 linearToGain(F32 volume);
F32 gainToLinear(F32 gain);

// The kinds of an enum name (AudioEnumTable).
enum AudioEnumKind : U32
{
   AudioEnumSource = 0x01,
   AudioEnumListener = 0x02,
   AudioEnumContext = 0x04,
   AudioEnumGet = 0x10,
   AudioEnumSet = 0x20,
   AudioEnumInt = 0x40,
   AudioEnumFloat = 0x80,
   AudioEnumFloat3 = 0x100,
   AudioEnumFloat6 = 0x200,
};
// The value of the first name (ignoring case) whose kinds hold all of kindMask; -1 when none.
S32 lookupAudioEnum(U32 kindMask, const char* name);

// Channel volumes, 0..1; an out-of-range channel is refused with a console error.
F32 alxGetChannelVolume(S32 channel);
bool alxSetChannelVolume(S32 channel, F32 volume);

// A sound's parameters by handle; culled and pending looping and streamed sounds keep theirs in
// their records. Unknown handles change nothing and read 0.
void alxSourcef(AudioHandle handle, S32 name, F32 value);
void alxSource3f(AudioHandle handle, S32 name, F32 x, F32 y, F32 z);
void alxSourcei(AudioHandle handle, S32 name, S32 value);
F32 alxGetSourcef(AudioHandle handle, S32 name);
void alxGetSource3f(AudioHandle handle, S32 name, F32* x, F32* y, F32* z);
S32 alxGetSourcei(AudioHandle handle, S32 name);
void alxListenerf(S32 name, F32 value);
F32 alxGetListenerf(S32 name);
