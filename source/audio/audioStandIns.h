#pragma once
// The audio datablocks other subsystems name before the audio layer exists: a sound's profile, the
// field type that points at one, and the two calls that play it, which make no source until the
// audio layer does.

#include "sim/simDataBlock.h"

class MatrixF;

// A sound: its file and how it plays. The audio layer fills in what it holds.
class AudioProfile : public SimDataBlock
{
   typedef SimDataBlock Parent;

public:
   ConsoleClass(AudioProfile);
};

// Field type holding a pointer to an AudioProfile, or null.
extern S32 TypeAudioProfilePtr;

// A playing source; 0 is no source.
typedef U32 AudioHandle;

// A source for the profile's sound placed by transform (or none); 0 while no audio layer runs.
AudioHandle alxCreateSourceFromProfile(const AudioProfile* profile, const MatrixF* transform);
// Starts a created source; 0 does nothing.
void alxPlayHandle(AudioHandle handle);

// ---- Streaming sources for the video texture's sound ----------------------------------------------


// The description a source is made from. The video texture fills one for its sound.
struct AudioDescriptionData
{
   F32 volume = 1.0f;
   bool isLooping = false;
   bool isStreaming = false;
   bool is3D = false;
   F32 referenceDistance = 1.0f;
   F32 maxDistance = 100.0f;
   U32 coneInsideAngle = 360;
   U32 coneOutsideAngle = 360;
   F32 coneOutsideVolume = 1.0f;
   F32 coneVector[3] = {0.0f, 0.0f, 1.0f};
   F32 environmentLevel = 0.0f;
   S32 loopCount = -1;
   S32 minLoopGap = 0;
   S32 maxLoopGap = 0;
   S32 type = 0;
};

// A streaming source whose owner fills its buffers. Without the audio layer it never has a free
// buffer and never plays.
class OggMixedStreamSource
{
public:
   virtual ~OggMixedStreamSource() = default;

   // An OpenAL buffer name to fill, or 0 when none is free.
   virtual U32 getAvailableBuffer() { return 0; }
   // Queues a filled buffer on the source.
   virtual void queueBuffer(U32) {}
   virtual bool isPlaying() { return false; }
   // Seconds of sound played so far.
   virtual F32 getElapsedTime() { return 0.0f; }
};

// OpenAL's 16-bit sample formats.
constexpr S32 AL_FORMAT_MONO16 = 0x1101;
constexpr S32 AL_FORMAT_STEREO16 = 0x1103;

// A source for the description and file; "oggMixedStream" asks for a streaming source its caller
// feeds. 0 while no audio layer runs.
AudioHandle alxCreateSourceFromDescription(const AudioDescriptionData* description, const char* fileName,
                                           const MatrixF* transform, void* sampleEnvironment);
// The stream source of a streaming handle, or null.
OggMixedStreamSource* alxFindAudioStreamSource(AudioHandle handle);
// Stops the source and frees it.
void alxStopHandle(AudioHandle handle);
// Fills an OpenAL buffer with sample data (size in bytes).
void alBufferData(U32 buffer, S32 format, const void* data, S32 size, S32 frequency);

// For tests: "oggMixedStream" sources come from this source (null: none), and buffer data goes to
// the sink (null: nowhere). Set only while no video plays.
namespace AudioStandIns
{
   typedef void (*BufferDataSink)(U32 buffer, S32 format, const void* data, S32 size, S32 frequency);
   void setStreamSource(OggMixedStreamSource* source);
   void setBufferDataSink(BufferDataSink sink);
}
