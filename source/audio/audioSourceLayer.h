#pragma once
// The audio layer's own state, shared by its source, parameter and update code: the slot of each
// OpenAL source, the records of looping sounds and the lists of culled and pending sounds.

#include "audio/audio.h"
#include "audio/audioBuffer.h"
#include "audio/audioDataBlocks.h"
#include "audio/audioSentParameters.h"
#include "audio/audioStreamSource.h"
#include "core/tVector.h"

struct SourceSlot
{
   U32 source = 0;
   // With its state bits; 0 is a free slot.
   AudioHandle handle = 0;
   F32 score = 0.0f;
   F32 volume = 0.0f;
   S32 channel = 0;
   AudioSampleEnvironment* environment = nullptr;
   Resource<AudioBuffer> buffer;
   SentSourceParameters sent;
};

// A looping buffered sound, kept while it has no source.
struct LoopRecord
{
   AudioHandle handle = 0;
   Resource<AudioBuffer> buffer;
   AudioDescriptionData description;
   AudioSampleEnvironment* environment = nullptr;
   Point3F position;
   Point3F direction = Point3F(0.0f, 1.0f, 0.0f);
   F32 pitch = 1.0f;
   F32 score = 0.0f;
   U32 cullTime = 0;
};

struct AudioLayer
{
   void* device = nullptr;
   void* context = nullptr;
   // Counts the driver's starts; 0 before the first.
   U32 driverSession = 0;
   U32 sourceCount = 0;
   SourceSlot slots[AudioMaxSources];
   F32 channelVolume[AudioChannelCount];
   U32 handleCounter = 0;

   Vector<LoopRecord*> loopList;
   Vector<LoopRecord*> culledLoops;
   Vector<LoopRecord*> pendingLoops;
   Vector<LoopRecord*> loopRecordPool;
   Vector<AudioStreamSource*> streamList;
   Vector<AudioStreamSource*> culledStreams;
   Vector<AudioStreamSource*> pendingStreams;
   // Storage of the restart steps, kept between passes.
   Vector<LoopRecord*> loopCandidates;
   Vector<AudioStreamSource*> streamCandidates;
};

extern AudioLayer gAudioLayer;

// Whether two handles name the same sound.
inline bool sameSound(AudioHandle a, AudioHandle b)
{
   return (a & AudioHandleMask) == (b & AudioHandleMask);
}

// Removes an entry by moving the last one into its place; false when the list lacks it.
template<class T>
bool removeFromList(Vector<T*>& list, T* entry)
{
   for (U32 i = 0; i < list.size(); ++i)
   {
      if (list[i] == entry)
      {
         list[i] = list.last();
         list.pop_back();
         return true;
      }
   }
   return false;
}

template<class T>
bool listHolds(const Vector<T*>& list, const T* entry)
{
   for (U32 i = 0; i < list.size(); ++i)
   {
      if (list[i] == entry)
      {
         return true;
      }
   }
   return false;
}

// The slot index of a handle, AudioMaxSources when it has none.
U32 slotOfHandle(AudioHandle handle);
// The slot's OpenAL source, or -1.
S32 alSourceOfHandle(AudioHandle handle);
LoopRecord* findLoopRecord(AudioHandle handle);
AudioStreamSource* findStreamSource(AudioHandle handle);

// The first free slot, or AudioMaxSources.
U32 takeFreeSlot();
// The slot scoring lowest and strictly below score, emptied (its sound culled or gone);
// AudioMaxSources when none.
U32 stealLowestScoredSlot(F32 score);
void setupBufferSource(SourceSlot& slot, AudioBuffer* buffer, const Point3F* position, const AudioDescriptionData& d);
// Opens the stream on the slot's source and sets the source up for it.
bool setupStreamSource(SourceSlot& slot, AudioStreamSource* stream);
// Puts a loop record back into the pool, letting go of its buffer.
void freeLoopRecord(LoopRecord* record);
// Stops and deletes a stream source that has left every list.
void deleteStreamSource(AudioStreamSource* stream);

// The gain a world position gets from distance alone, 0..1.
F32 distanceGain(const Point3F& position, const AudioDescriptionData& description);
void rescoreSources(bool slotsOnly);
void restartCulledLoops();
// The millisecond clock of cull times.
U32 audioTickCount();
