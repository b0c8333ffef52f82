/*
 * Shares a fixed set of OpenAL sources among the sounds that want one. createSource scores a new
 * sound by its expected loudness, finds or steals a slot, sets up the source and returns a handle;
 * alxPlayHandle starts it and alxStopHandle frees what it held. A loop also has a LoopRecord and a
 * stream an AudioStreamSource, which stay in the layer's lists when a louder sound takes the slot.
 * gAudioLayer holds this state, and the pending bit must agree between a slot and its record. The
 * driver has to be started before a sound can be created.
 */
#include "audio/audioSourceLayer.h"

#include "audio/openALTable.h"
#include "math/mMatrix.h"
#include "platform/platformTime.h"

AudioLayer gAudioLayer;

namespace
{
   bool isOneShot(const AudioDescriptionData& d)
   {
      return !d.isLooping && !d.isStreaming;
   }

   // The low 28 bits of the result are never 0: when the count wraps to 0 there it restarts at 1,
   // since a handle of 0 stands for no sound and marks a free slot.
   AudioHandle nextAudioHandle()
   {
      U32& counter = gAudioLayer.handleCounter;
      counter = (counter + 1) & AudioHandleMask;
      if ((counter & 0x0FFFFFFF) == 0)
      {
         counter = 1;
      }
      return counter;
   }

   // Pooled records were reset by freeLoopRecord, so a reused one is as blank as a new one. The
   // caller puts it on loopList, which then owns it.
   LoopRecord* allocLoopRecord()
   {
      Vector<LoopRecord*>& pool = gAudioLayer.loopRecordPool;
      if (pool.empty())
      {
         return new LoopRecord();
      }
      LoopRecord* record = pool.last();
      pool.pop_back();
      return record;
   }

   void fillLoopRecord(LoopRecord* record, AudioHandle handle, const Resource<AudioBuffer>& buffer,
                       const AudioDescriptionData& d, AudioSampleEnvironment* environment, F32 score,
                       const MatrixF* transform)
   {
      record->handle = handle;
      record->buffer = buffer;
      record->description = d;
      record->environment = environment;
      record->score = score;
      // The translation gives the position and the matrix's second column the direction. Without a
      // transform both keep the record's defaults.
      if (transform != nullptr)
      {
         record->position.set((*transform)[3], (*transform)[7], (*transform)[11]);
         record->direction.set((*transform)[1], (*transform)[5], (*transform)[9]);
      }
   }

   // A handle of 0 marks the slot free; score, channel and volume stay stale until createSource
   // fills them. The source isn't stopped here, so a caller whose sound may be playing does that
   // first.
   void clearSlot(SourceSlot& slot)
   {
      slot.handle = 0;
      slot.environment = nullptr;
      releaseAudioBuffer(slot.buffer);
   }

   // The parameters a source takes from a description; position null plays it beside the
   // listener.
   void setupSourceParameters(SourceSlot& slot, const Point3F* position, const Point3F& direction,
                              const AudioDescriptionData& d)
   {
      const U32 source = slot.source;
      SentSourceParameters& sent = slot.sent;
      const F32 channel = gAudioLayer.channelVolume[d.type];
      // linearToGain copes with a product outside 0 to 1, so no clamp is needed. d.type must be a
      // valid channel, which createSource checks.
      sent.sendf(source, AL_GAIN, linearToGain(channel * d.volume));
      sent.sendf(source, AL_PITCH, 1.0f);
      sent.sendi(source, AL_CONE_INNER_ANGLE, d.coneInsideAngle);
      sent.sendi(source, AL_CONE_OUTER_ANGLE, d.coneOutsideAngle);
      sent.sendf(source, AL_CONE_OUTER_GAIN, d.coneOutsideVolume);
      if (position != nullptr)
      {
         sent.sendi(source, AL_SOURCE_RELATIVE, AL_FALSE);
         sent.send3f(source, AL_POSITION, position->x, position->y, position->z);
         sent.send3f(source, AL_DIRECTION, direction.x, direction.y, direction.z);
      }
      else
      {
         // A fixed point relative to the listener moves along with it, so the sound keeps its
         // level wherever the listener goes.
         sent.sendi(source, AL_SOURCE_RELATIVE, AL_TRUE);
         sent.send3f(source, AL_POSITION, 0.0f, 0.0f, 1.0f);
      }
      sent.sendf(source, AL_REFERENCE_DISTANCE, d.referenceDistance);
      sent.sendf(source, AL_MAX_DISTANCE, d.maxDistance);
   }
}

U32 audioTickCount()
{
   return Platform::getRealMilliseconds();
}

// ---- Lookups ----------------------------------------------------------------------------------------

U32 slotOfHandle(AudioHandle handle)
{
   // Slots past sourceCount keep handle 0 and are passed over. A result of AudioMaxSources means
   // that no slot has the sound.
   for (U32 i = 0; i < AudioMaxSources; ++i)
   {
      const AudioHandle slotHandle = gAudioLayer.slots[i].handle;
      if (slotHandle != 0 && sameSound(slotHandle, handle))
      {
         return i;
      }
   }
   return AudioMaxSources;
}

S32 alSourceOfHandle(AudioHandle handle)
{
   const U32 slot = slotOfHandle(handle);
   return slot < AudioMaxSources ? S32(gAudioLayer.slots[slot].source) : -1;
}

// The type bit is tested first, so other sounds skip the list walk. A record is found whether or
// not it has a source.
LoopRecord* findLoopRecord(AudioHandle handle)
{
   if ((handle & AudioLoopingBit) == 0)
   {
      return nullptr;
   }
   for (LoopRecord* record : gAudioLayer.loopList)
   {
      if (sameSound(record->handle, handle))
      {
         return record;
      }
   }
   return nullptr;
}

AudioStreamSource* findStreamSource(AudioHandle handle)
{
   if ((handle & AudioStreamingBit) == 0)
   {
      return nullptr;
   }
   for (AudioStreamSource* stream : gAudioLayer.streamList)
   {
      if (sameSound(stream->mHandle, handle))
      {
         return stream;
      }
   }
   return nullptr;
}

AudioStreamSource* alxFindAudioStreamSource(AudioHandle handle)
{
   return findStreamSource(handle);
}

bool isHandlePlaying(AudioHandle handle)
{
   const U32 slot = slotOfHandle(handle);
   if (slot == AudioMaxSources)
   {
      return false;
   }
   ALint state = 0;
   gOpenAL.alGetSourcei(gAudioLayer.slots[slot].source, AL_SOURCE_STATE, &state);
   return state == AL_PLAYING;
}

// ---- Driver -----------------------------------------------------------------------------------------

bool startAudioDriver()
{
   // Clears what an earlier start, complete or not, left behind.
   stopAudioDriver();
   if (!loadOpenALLibrary())
   {
      return false;
   }
   ALCdevice* device = gOpenAL.alcOpenDevice(nullptr);
   if (device == nullptr)
   {
      return false;
   }
   gAudioLayer.device = device;
   ALCcontext* context = gOpenAL.alcCreateContext(device, nullptr);
   if (context == nullptr)
   {
      return false;
   }
   gAudioLayer.context = context;
   gOpenAL.alcMakeContextCurrent(context);
   // OpenAL keeps an error until it is read; an old one would make the first request for sources
   // look refused.
   gOpenAL.alGetError();

   ALuint names[AudioMaxSources] = {};
   U32 count = AudioMaxSources;
   gOpenAL.alGenSources(ALsizei(count), names);
   // alGenSources gives the full count or fails, so one fewer is asked for each time: a device
   // with 16 sources, first asked for 20, succeeds on the fifth try.
   while (gOpenAL.alGetError() != AL_NO_ERROR)
   {
      if (--count == 0)
      {
         stopAudioDriver();
         return false;
      }
      gOpenAL.alGenSources(ALsizei(count), names);
   }
   gAudioLayer.sourceCount = count;
   for (U32 i = 0; i < AudioMaxSources; ++i)
   {
      // Entries past count hold name 0 and aren't handed out, as takeFreeSlot stops at
      // sourceCount.
      gAudioLayer.slots[i].source = names[i];
      gAudioLayer.slots[i].handle = 0;
      // New sources have OpenAL's defaults, so what the old ones were sent must not suppress a
      // first send.
      gAudioLayer.slots[i].sent.forgetAll();
   }
   for (F32& volume : gAudioLayer.channelVolume)
   {
      volume = 1.0f;
   }
   gOpenAL.alGetError();
   // OpenAL Soft refuses this old capability; the error is cleared by the next check.
   gOpenAL.alEnable(0xD000);
   gOpenAL.alDistanceModel(AL_INVERSE_DISTANCE);
   gOpenAL.alListenerf(AL_GAIN, 1.0f);
   ++gAudioLayer.driverSession;
   return true;
}

void stopAudioDriver()
{
   // The order matters: sounds stop while their sources exist, sources go while their context is
   // current, the context goes before its device, and the library last because the calls are made
   // through it. With nothing started, the null and zero checks skip the source, context and
   // device calls.
   alxStopAll();
   AudioLayer& layer = gAudioLayer;
   for (Vector<LoopRecord*>* list : {&layer.loopList, &layer.loopRecordPool})
   {
      for (LoopRecord* record : *list)
      {
         releaseAudioBuffer(record->buffer);
         delete record;
      }
      list->clear();
   }
   // These lists point at records that loopList owns, so they are emptied but delete nothing.
   layer.culledLoops.clear();
   layer.pendingLoops.clear();
   for (SourceSlot& slot : layer.slots)
   {
      releaseAudioBuffer(slot.buffer);
   }
   if (layer.sourceCount > 0)
   {
      ALuint names[AudioMaxSources];
      for (U32 i = 0; i < layer.sourceCount; ++i)
      {
         names[i] = layer.slots[i].source;
      }
      gOpenAL.alDeleteSources(ALsizei(layer.sourceCount), names);
      layer.sourceCount = 0;
   }
   if (layer.context != nullptr)
   {
      gOpenAL.alcMakeContextCurrent(nullptr);
      gOpenAL.alcDestroyContext(static_cast<ALCcontext*>(layer.context));
      layer.context = nullptr;
   }
   if (layer.device != nullptr)
   {
      gOpenAL.alcCloseDevice(static_cast<ALCdevice*>(layer.device));
      layer.device = nullptr;
   }
   unloadOpenALLibrary();
}

// ---- Slots ------------------------------------------------------------------------------------------

U32 takeFreeSlot()
{
   // The slot isn't reserved: it counts as free until the caller sets its handle.
   for (U32 i = 0; i < gAudioLayer.sourceCount; ++i)
   {
      if (gAudioLayer.slots[i].handle == 0)
      {
         return i;
      }
   }
   return AudioMaxSources;
}

// Takes the lowest score strictly below the new one, the first slot on a tie, and returns that
// slot already cleared. Scores 0.3, 0.1, 0.6 against 0.2 give slot 1; against 0.1 they give none,
// so a sound doesn't displace its equal.
U32 stealLowestScoredSlot(F32 score)
{
   AudioLayer& layer = gAudioLayer;
   gOpenAL.alGetError();
   U32 best = AudioMaxSources;
   for (U32 i = 0; i < layer.sourceCount; ++i)
   {
      const F32 slotScore = layer.slots[i].score;
      if (slotScore < score && (best == AudioMaxSources || slotScore < layer.slots[best].score))
      {
         best = i;
      }
   }
   if (best == AudioMaxSources)
   {
      return AudioMaxSources;
   }
   SourceSlot& slot = layer.slots[best];
   // A loop or stream not yet played goes to a pending list; one already started gets the pending
   // bit and a cull time and goes to a culled list. A one-shot has neither record nor stream and
   // simply ends.
   const bool pending = (slot.handle & AudioPendingBit) != 0;
   if (LoopRecord* record = findLoopRecord(slot.handle))
   {
      if (pending)
      {
         layer.pendingLoops.push_back(record);
      }
      else
      {
         record->handle |= AudioPendingBit;
         record->cullTime = audioTickCount();
         layer.culledLoops.push_back(record);
      }
   }
   if (AudioStreamSource* stream = findStreamSource(slot.handle))
   {
      if (pending)
      {
         layer.pendingStreams.push_back(stream);
      }
      else
      {
         stream->mHandle |= AudioPendingBit;
         stream->releaseStream();
         stream->mCullTime = audioTickCount();
         layer.culledStreams.push_back(stream);
      }
   }
   // OpenAL refuses a new buffer on a playing source, so it is stopped before the slot is reused.
   // The slot is cleared last because the lookups above need its handle.
   gOpenAL.alSourceStop(slot.source);
   clearSlot(slot);
   return best;
}

// For a sound held in one buffer, which OpenAL itself repeats through AL_LOOPING. The source must
// not be playing, and a null position plays it beside the listener.
void setupBufferSource(SourceSlot& slot, AudioBuffer* buffer, const Point3F* position, const AudioDescriptionData& d)
{
   slot.sent.sendi(slot.source, AL_BUFFER, ALint(buffer->ensureALBuffer()));
   slot.sent.sendi(slot.source, AL_LOOPING, d.isLooping ? AL_TRUE : AL_FALSE);
   setupSourceParameters(slot, position, d.coneVector, d);
}

bool setupStreamSource(SourceSlot& slot, AudioStreamSource* stream)
{
   // openStream takes no source, so the stream must be given its own before that call.
   stream->mSource = slot.source;
   // The stream queues, unqueues and lets go of its buffers on the source itself.
   slot.sent.forget(AL_BUFFER);
   slot.sent.forget(AL_LOOPING);
   const bool opened = stream->openStream();
   const AudioDescriptionData& d = stream->mDescription;
   setupSourceParameters(slot, d.is3D ? &stream->mPosition : nullptr, stream->mDirection, d);
   return opened;
}

// Take the record off the other lists first: from here on allocLoopRecord may hand it to another
// sound.
void freeLoopRecord(LoopRecord* record)
{
   releaseAudioBuffer(record->buffer);
   *record = LoopRecord();
   gAudioLayer.loopRecordPool.push_back(record);
}

void deleteStreamSource(AudioStreamSource* stream)
{
   stream->releaseStream();
   stream->letGo();
}

// ---- Creation ---------------------------------------------------------------------------------------

namespace
{
   // The buffer a sound plays: the one its profile preloaded while that is still the profile's
   // file, else found by name. A one-shot of a preloaded profile (every control's sound) then
   // costs no name lookup.
   Resource<AudioBuffer> soundBuffer(const char* fileName, const Resource<AudioBuffer>* preloaded)
   {
      if (preloaded != nullptr && !preloaded->isNull() && (*preloaded)->getFileName() == fileName)
      {
         return *preloaded;
      }
      return findAudioBuffer(fileName);
   }

   // Returns the handle of a sound that is ready but not started, or 0 if it can't be made or
   // isn't worth a source.
   AudioHandle createSource(const AudioDescriptionData* description, const char* fileName, const MatrixF* transform,
                            AudioSampleEnvironment* sampleEnvironment, const Resource<AudioBuffer>* preloaded)
   {
      AudioLayer& layer = gAudioLayer;
      if (layer.context == nullptr || description == nullptr || fileName == nullptr || fileName[0] == '\0')
      {
         return 0;
      }
      const AudioDescriptionData& d = *description;
      Point3F position;
      if (transform != nullptr)
      {
         position.set((*transform)[3], (*transform)[7], (*transform)[11]);
      }
      // The expected loudness in linear terms: volume 0.8, 0.5 for distance and a channel at 0.5
      // make 0.2. It decides whether the sound gets a slot and becomes its score. The source is
      // sent volume times channel, since OpenAL applies distance itself.
      F32 gain = d.volume;
      if (transform != nullptr && d.is3D)
      {
         gain *= distanceGain(position, d);
      }
      if (d.type < 0 || d.type >= AudioChannelCount)
      {
         return 0;
      }
      if (isOneShot(d) && layer.channelVolume[d.type] == 0.0f)
      {
         return 0;
      }
      gain *= layer.channelVolume[d.type];
      // A one-shot this quiet is dropped, as it has no record to wait in. A quiet loop goes on and
      // is kept as a record below.
      if (isOneShot(d) && gain <= 0.05f)
      {
         return 0;
      }

      U32 index = AudioMaxSources;
      if (gain > 0.05f)
      {
         index = takeFreeSlot();
         if (index == AudioMaxSources)
         {
            // Slot scores are as old as their last update, so they are refreshed before the new
            // sound is compared with them.
            rescoreSources(true);
            index = stealLowestScoredSlot(gain);
         }
      }

      if (index == AudioMaxSources)
      {
         // Without a slot just a buffered loop can be kept, as a record on the pending list until
         // alxPlayHandle; one-shots and streams fail. Loops at 0.05 or less come here too.
         if (!d.isLooping || d.isStreaming)
         {
            return 0;
         }
         Resource<AudioBuffer> buffer = soundBuffer(fileName, preloaded);
         if (buffer.isNull())
         {
            return 0;
         }
         LoopRecord* record = allocLoopRecord();
         const AudioHandle handle = nextAudioHandle() | AudioLoopingBit | AudioPendingBit;
         fillLoopRecord(record, handle, buffer, d, sampleEnvironment, gain, transform);
         layer.loopList.push_back(record);
         layer.pendingLoops.push_back(record);
         // Bits 28 and 29 are cleared in what the caller gets, while the stored handle keeps its
         // own; match the two with sameSound, not by equality.
         return handle & 0xCFFFFFFF;
      }

      // No error clear here: every check of OpenAL's error clears it just before the calls it
      // checks, and a sound started asks nothing of it.
      SourceSlot& slot = layer.slots[index];
      Resource<AudioBuffer> buffer;
      if (!d.isStreaming)
      {
         buffer = soundBuffer(fileName, preloaded);
         // The slot still has handle 0 at this point, so leaving here keeps it free.
         if (buffer.isNull())
         {
            return 0;
         }
      }
      slot.handle = nextAudioHandle() | AudioPendingBit;
      slot.channel = d.type;
      slot.buffer = buffer;
      slot.score = gain;
      slot.environment = sampleEnvironment;
      // The sound's own volume, without channel or distance, so that a channel change can work out
      // the gain anew.
      slot.volume = d.volume;
      if (!d.isStreaming)
      {
         setupBufferSource(slot, buffer.getPointer(), d.is3D && transform ? &position : nullptr, d);
      }

      // A loop that has a slot gets a record too, so that it outlasts the loss of the slot. A
      // looping stream takes the branch below instead.
      if (d.isLooping && !d.isStreaming)
      {
         slot.handle |= AudioLoopingBit;
         LoopRecord* record = allocLoopRecord();
         fillLoopRecord(record, slot.handle, buffer, d, sampleEnvironment, gain, transform);
         layer.loopList.push_back(record);
      }

      if (d.isStreaming)
      {
         slot.handle |= AudioStreamingBit | AudioStreamSlotBit;
         AudioStreamSource* stream = createStreamSource(fileName);
         if (stream == nullptr)
         {
            // The slot was filled above, so it must be freed again on failure.
            clearSlot(slot);
            return 0;
         }
         // Must match the slot's handle, as later lookups go from slot to stream by it.
         stream->mHandle = slot.handle;
         stream->mDescription = d;
         stream->mScore = gain;
         stream->mEnvironment = sampleEnvironment;
         if (transform != nullptr)
         {
            stream->mPosition = position;
            stream->mDirection.set((*transform)[1], (*transform)[5], (*transform)[9]);
         }
         setupStreamSource(slot, stream);
         layer.streamList.push_back(stream);
      }
      return slot.handle & 0xCFFFFFFF;
   }
}

AudioHandle alxCreateSourceFromDescription(const AudioDescriptionData* description, const char* fileName,
                                           const MatrixF* transform, AudioSampleEnvironment* sampleEnvironment)
{
   return createSource(description, fileName, transform, sampleEnvironment, nullptr);
}

AudioHandle alxCreateSourceFromDatablock(const AudioDescription* description, const MatrixF* transform,
                                         const char* fileName, AudioSampleEnvironment* sampleEnvironment)
{
   if (description == nullptr)
   {
      return 0;
   }
   return alxCreateSourceFromDescription(description->getDescription(), fileName, transform, sampleEnvironment);
}

AudioHandle alxCreateSourceFromProfile(const AudioProfile* profile, const MatrixF* transform)
{
   if (profile == nullptr || profile->mDescriptionObject == nullptr)
   {
      return 0;
   }
   return createSource(profile->mDescriptionObject->getDescription(), profile->mFilename, transform,
                       profile->mSampleEnvironment, &profile->mBuffer);
}

// ---- Play and stop ----------------------------------------------------------------------------------

AudioHandle alxPlayHandle(AudioHandle handle)
{
   AudioLayer& layer = gAudioLayer;
   const U32 index = slotOfHandle(handle);
   if (index != AudioMaxSources)
   {
      SourceSlot& slot = layer.slots[index];
      // Playing a sound that has already been started changes nothing and returns its handle.
      if ((slot.handle & AudioPendingBit) != 0)
      {
         constexpr AudioHandle StateBits = AudioPendingBit | AudioStreamSlotBit;
         // The bits are cleared in the slot and in the record or stream alike, because
         // stealLowestScoredSlot reads them from the slot and alxStopHandle from the other.
         slot.handle &= ~StateBits;
         if (LoopRecord* record = findLoopRecord(slot.handle))
         {
            record->handle &= ~StateBits;
         }
         if (AudioStreamSource* stream = findStreamSource(slot.handle))
         {
            stream->mHandle &= ~StateBits;
         }
         gOpenAL.alSourcePlay(slot.source);
      }
      return handle;
   }
   LoopRecord* record = findLoopRecord(handle);
   // A loop without a source joins the culled ones and takes its chance in restartCulledLoops. The
   // handle is returned whether or not it got a source.
   if (record != nullptr && removeFromList(layer.pendingLoops, record))
   {
      layer.culledLoops.push_back(record);
      restartCulledLoops();
      return handle;
   }
   if (record != nullptr && listHolds(layer.culledLoops, record))
   {
      restartCulledLoops();
      return handle;
   }
   return 0;
}

AudioHandle alxPlayProfile(const AudioProfile* profile, const MatrixF* transform)
{
   const AudioHandle handle = alxCreateSourceFromProfile(profile, transform);
   return handle != 0 ? alxPlayHandle(handle) : 0;
}

void alxStopHandle(AudioHandle handle)
{
   AudioLayer& layer = gAudioLayer;
   const U32 index = slotOfHandle(handle);
   if (index != AudioMaxSources)
   {
      SourceSlot& slot = layer.slots[index];
      if ((slot.handle & AudioPendingBit) == 0)
      {
         gOpenAL.alSourceStop(slot.source);
      }
      // Detaches the buffer, which OpenAL won't delete while a source holds it.
      slot.sent.sendi(slot.source, AL_BUFFER, 0);
      clearSlot(slot);
   }
   // handle is a copy, so these lookups still work after clearSlot has zeroed the slot's.
   if (LoopRecord* record = findLoopRecord(handle))
   {
      // A pending loop is on one of the two waiting lists, or on neither if it has a slot and
      // wasn't played yet; the removals then find nothing. It must be off both before
      // freeLoopRecord pools it.
      if ((record->handle & AudioPendingBit) != 0 && !removeFromList(layer.pendingLoops, record))
      {
         removeFromList(layer.culledLoops, record);
      }
      removeFromList(layer.loopList, record);
      freeLoopRecord(record);
   }
   if (AudioStreamSource* stream = findStreamSource(handle))
   {
      if ((stream->mHandle & AudioPendingBit) != 0 && !removeFromList(layer.pendingStreams, stream))
      {
         removeFromList(layer.culledStreams, stream);
      }
      removeFromList(layer.streamList, stream);
      deleteStreamSource(stream);
   }
}

void alxStopAll()
{
   AudioLayer& layer = gAudioLayer;
   for (U32 i = AudioMaxSources; i-- > 0;)
   {
      if (layer.slots[i].handle != 0)
      {
         alxStopHandle(layer.slots[i].handle);
      }
   }
   // What is left has no slot. Each stop takes the last entry off its list, which is what ends the
   // loop.
   while (!layer.loopList.empty())
   {
      alxStopHandle(layer.loopList.last()->handle);
   }
   while (!layer.streamList.empty())
   {
      alxStopHandle(layer.streamList.last()->mHandle);
   }
}
