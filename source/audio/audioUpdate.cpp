/*
 * Updates the audio layer: alxUpdate mutes slots beyond their maximum distance, frees slots whose
 * source stopped playing, rescores the sounds, and gives slots to culled loops and then culled
 * streams, loudest first. The passes share gAudioLayer, whose loop and stream entries carry
 * AudioPendingBit in their handle while they wait without a slot. The order matters, because each
 * pass reads what the one before it left: slots just freed are taken before a playing sound is
 * robbed of one, and the restarts pick by fresh scores.
 */
#include "audio/audioSourceLayer.h"
#include "audio/openALTable.h"
#include "platform/serviceTrace.h"

#include <algorithm>
#include <cmath>

namespace
{
   // A culled sound waits this long before it is rescored or restarted.
   constexpr U32 CullWaitMs = 500;
   // A culled sound must score above this to get a source again.
   constexpr F32 RestartScore = 0.1f;

   Point3F listenerPosition()
   {
      Point3F position;
      gOpenAL.alGetListener3f(AL_POSITION, &position.x, &position.y, &position.z);
      return position;
   }

   // The exact distance, for the cutoff test; unlike scoringDistance it does not snap small
   // offsets to zero.
   F32 plainDistance(const Point3F& a, const Point3F& b)
   {
      const F32 x = a.x - b.x;
      const F32 y = a.y - b.y;
      const F32 z = a.z - b.z;
      return std::sqrt(x * x + y * y + z * z);
   }

   // Positions a hair apart count as the same place.
   F32 scoringDistance(const Point3F& a, const Point3F& b)
   {
      const F32 x = a.x - b.x;
      const F32 y = a.y - b.y;
      const F32 z = a.z - b.z;
      // Each axis is tested by itself, and the squared limit 0.0001 means 0.01 units: an offset of
      // (0.009, 0.009, 0.009) counts as 0 though its length is about 0.016, while (0.02, 0, 0)
      // gives 0.02.
      if (x * x <= 0.0001f && y * y <= 0.0001f && z * z <= 0.0001f)
      {
         return 0.0f;
      }
      return std::sqrt(x * x + y * y + z * z);
   }

   // Linear falloff between the two distances: with reference 10 and maximum 50, d = 30 gives 1 -
   // 20 / 40 = 0.5.
   F32 distanceGainAt(F32 d, const AudioDescriptionData& description)
   {
      // With this test and the next one passed, d lies between the reference and the maximum, so
      // the divisor below is above zero even for a description whose two distances are equal.
      if (description.maxDistance <= d)
      {
         return 0.0f;
      }
      if (d < description.referenceDistance)
      {
         return 1.0f;
      }
      return 1.0f - (d - description.referenceDistance) / (description.maxDistance - description.referenceDistance);
   }

   Point3F sourcePosition(U32 source)
   {
      // The zeros stand when the query writes nothing, as with the stub entry, and the source then
      // counts as being at the origin.
      ALfloat values[3] = {0.0f, 0.0f, 0.0f};
      gOpenAL.alGetSourcefv(source, AL_POSITION, values);
      return Point3F(values[0], values[1], values[2]);
   }

   bool isListenerRelative(U32 source)
   {
      ALint relative = 0;
      gOpenAL.alGetSourcei(source, AL_SOURCE_RELATIVE, &relative);
      return relative == AL_TRUE;
   }

   void updateDistanceCutoff()
   {
      const Point3F listener = listenerPosition();
      for (SourceSlot& slot : gAudioLayer.slots)
      {
         if (slot.handle == 0 || isListenerRelative(slot.source))
         {
            continue;
         }
         const Point3F position = sourcePosition(slot.source);
         ALfloat maxDistance = 0.0f;
         gOpenAL.alGetSourcef(slot.source, AL_MAX_DISTANCE, &maxDistance);
         const F32 d = plainDistance(position, listener);
         // The gain sent is all or nothing, with no falloff worked out here. The cutoff starts
         // just past the maximum: at maximum 50, d = 50 keeps the full gain and d = 50.1 gets 0.
         const F32 gain = maxDistance - d < 0.0f ? 0.0f : gAudioLayer.channelVolume[slot.channel] * slot.volume;
         slot.sent.sendf(slot.source, AL_GAIN, linearToGain(gain));
      }
   }

   void releaseStoppedSources()
   {
      AudioLayer& layer = gAudioLayer;
      for (SourceSlot& slot : layer.slots)
      {
         if (slot.handle == 0 || (slot.handle & AudioStreamSlotBit) != 0)
         {
            continue;
         }
         ALint state = 0;
         gOpenAL.alGetSourcei(slot.source, AL_SOURCE_STATE, &state);
         if (state == AL_PLAYING)
         {
            continue;
         }
         const bool pending = (slot.handle & AudioPendingBit) != 0;
         LoopRecord* record = findLoopRecord(slot.handle);
         // A loop that lost its source is parked for restartCulledLoops instead of being
         // forgotten. The bit is tested before the push and set after it, so a record already
         // waiting does not enter culledLoops twice.
         if (!pending && record != nullptr && (record->handle & AudioPendingBit) == 0)
         {
            layer.culledLoops.push_back(record);
            record->handle |= AudioPendingBit;
         }
         // A stream whose source stopped is finished: it never refills a source that another
         // sound owns next.
         if (AudioStreamSource* stream = findStreamSource(slot.handle))
         {
            // The stream must be off the lists before it is deleted, since rescoreSources and
            // serviceStreams follow the pointers they hold later in the same update.
            removeFromList(layer.streamList, stream);
            removeFromList(layer.culledStreams, stream);
            removeFromList(layer.pendingStreams, stream);
            deleteStreamSource(stream);
         }
         // OpenAL refuses to delete a buffer that is still attached to a source, so it is detached
         // before the slot's hold on it is released.
         slot.sent.sendi(slot.source, AL_BUFFER, 0);
         slot.handle = 0;
         slot.environment = nullptr;
         releaseAudioBuffer(slot.buffer);
      }
   }

   bool waitedEnough(U32 now, U32 cullTime)
   {
      // The unsigned subtraction stays right when the tick count wraps: culled at 0xFFFFFF00 and
      // asked at 200, the difference is 456, so the sound still waits; at 244 it reaches 500.
      return now - cullTime >= CullWaitMs;
   }

   // A culled sound has no source to query, so its score comes from its description: volume 0.8 at
   // distance gain 0.5 on a channel at 0.5 scores 0.2, enough to pass RestartScore.
   F32 culledScore(const AudioDescriptionData& d, const Point3F& position, const Point3F& listener)
   {
      F32 score = d.volume;
      if (d.is3D)
      {
         score *= distanceGainAt(scoringDistance(position, listener), d);
      }
      return score * gAudioLayer.channelVolume[d.type];
   }

   // The culled entries eligible for a source, loudest first.
   template<class T, class ScoreOf, class CullTimeOf>
   void collectCandidates(const Vector<T*>& culled, Vector<T*>& candidates, U32 now, ScoreOf scoreOf,
                          CullTimeOf cullTimeOf)
   {
      // The candidates are a list of their own, so the callers can take entries off the culled
      // list while they walk this one. The stable sort keeps equal scores in the order in which
      // they were culled.
      candidates.clear();
      for (T* entry : culled)
      {
         if (scoreOf(entry) > RestartScore && waitedEnough(now, cullTimeOf(entry)))
         {
            candidates.push_back(entry);
         }
      }
      std::stable_sort(candidates.begin(), candidates.end(),
                       [&](T* a, T* b) { return scoreOf(a) > scoreOf(b); });
   }

   void serviceStreams()
   {
      AudioLayer& layer = gAudioLayer;
      for (U32 i = 0; i < layer.streamList.size(); ++i)
      {
         // A pending stream is still on streamList but owns no source, so there is nothing to
         // refill for it.
         if ((layer.streamList[i]->mHandle & AudioPendingBit) == 0)
         {
            layer.streamList[i]->refill();
         }
      }
      if (layer.culledStreams.empty())
      {
         return;
      }
      collectCandidates(
         layer.culledStreams, layer.streamCandidates, audioTickCount(),
         [](AudioStreamSource* s) { return s->mScore; }, [](AudioStreamSource* s) { return s->mCullTime; });
      for (AudioStreamSource* stream : layer.streamCandidates)
      {
         U32 index = takeFreeSlot();
         if (index == AudioMaxSources)
         {
            index = stealLowestScoredSlot(stream->mScore);
         }
         // The candidates run loudest first, so one that finds neither a free slot nor one to
         // steal ends the pass; it and the quieter ones stay on culledStreams for a later update.
         if (index == AudioMaxSources)
         {
            return;
         }
         removeFromList(layer.culledStreams, stream);
         SourceSlot& slot = layer.slots[index];
         setupStreamSource(slot, stream);
         slot.handle = stream->mHandle;
         slot.score = stream->mScore;
         slot.volume = stream->mDescription.volume;
         slot.channel = stream->mDescription.type;
         slot.environment = stream->mEnvironment;
         // Reading the error also clears it, so one left by earlier calls is not blamed on
         // starting this sound.
         gOpenAL.alGetError();
         alxPlayHandle(stream->mHandle);
      }
   }
}

// Gain from distance alone, between 0 and 1; neither the description's volume nor the channel's
// enters.
F32 distanceGain(const Point3F& position, const AudioDescriptionData& description)
{
   return distanceGainAt(scoringDistance(position, listenerPosition()), description);
}

void rescoreSources(bool slotsOnly)
{
   AudioLayer& layer = gAudioLayer;
   const Point3F listener = listenerPosition();
   for (SourceSlot& slot : layer.slots)
   {
      if (slot.handle == 0)
      {
         slot.score = 0.0f;
         continue;
      }
      slot.score = layer.channelVolume[slot.channel] * slot.volume;
      // A listener-relative source keeps its whole volume as its score, because its position is an
      // offset from the listener and not a place in the world.
      if (isListenerRelative(slot.source))
      {
         continue;
      }
      const Point3F position = sourcePosition(slot.source);
      ALfloat reference = 0.0f;
      ALfloat maxDistance = 1.0f;
      gOpenAL.alGetSourcef(slot.source, AL_REFERENCE_DISTANCE, &reference);
      gOpenAL.alGetSourcef(slot.source, AL_MAX_DISTANCE, &maxDistance);
      const F32 d = scoringDistance(position, listener);
      if (d >= maxDistance)
      {
         slot.score = 0.0f;
      }
      else if (d > reference)
      {
         // The same falloff as distanceGainAt, but with the distances the source itself holds: 0.8
         // at d = 30, between 10 and 50, becomes 0.8 * 20 / 40 = 0.4.
         slot.score *= (maxDistance - d) / (maxDistance - reference);
      }
   }
   if (slotsOnly)
   {
      return;
   }
   const U32 now = audioTickCount();
   for (LoopRecord* record : layer.loopList)
   {
      // An entry culled less than CullWaitMs ago keeps its old score; collectCandidates applies
      // the same wait before it may restart.
      if ((record->handle & AudioPendingBit) != 0 && waitedEnough(now, record->cullTime))
      {
         record->score = culledScore(record->description, record->position, listener);
      }
   }
   for (AudioStreamSource* stream : layer.streamList)
   {
      if ((stream->mHandle & AudioPendingBit) != 0 && waitedEnough(now, stream->mCullTime))
      {
         stream->mScore = culledScore(stream->mDescription, stream->mPosition, listener);
      }
   }
}

void restartCulledLoops()
{
   AudioLayer& layer = gAudioLayer;
   if (layer.culledLoops.empty())
   {
      return;
   }
   collectCandidates(
      layer.culledLoops, layer.loopCandidates, audioTickCount(), [](LoopRecord* r) { return r->score; },
      [](LoopRecord* r) { return r->cullTime; });
   for (LoopRecord* record : layer.loopCandidates)
   {
      U32 index = takeFreeSlot();
      if (index == AudioMaxSources)
      {
         index = stealLowestScoredSlot(record->score);
         if (index == AudioMaxSources)
         {
            return;
         }
         if (record->buffer.isNull())
         {
            removeFromList(layer.culledLoops, record);
            removeFromList(layer.loopList, record);
            freeLoopRecord(record);
            continue;
         }
      }
      // The record leaves culledLoops only; it stays on loopList, where rescoreSources looks for
      // loops that are pending.
      removeFromList(layer.culledLoops, record);
      SourceSlot& slot = layer.slots[index];
      const AudioDescriptionData& d = record->description;
      slot.handle = record->handle;
      slot.buffer = record->buffer;
      slot.score = record->score;
      slot.volume = d.volume;
      slot.channel = d.type;
      slot.environment = record->environment;
      gOpenAL.alGetError();
      setupBufferSource(slot, record->buffer.getPointer(), d.is3D ? &record->position : nullptr, d);
      alxPlayHandle(record->handle);
   }
}

void alxUpdate()
{
   ServiceTrace::note("alxUpdate");
   if (gAudioLayer.context == nullptr)
   {
      return;
   }
   updateDistanceCutoff();
   // Emptying slots comes before rescoring, which gives an empty slot the score 0, and before the
   // restarts, which look for a free slot first. Loops are restarted ahead of streams and so get
   // the first pick when slots are short.
   releaseStoppedSources();
   rescoreSources(false);
   restartCulledLoops();
   serviceStreams();
}
