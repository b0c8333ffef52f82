#include "host/hostSoundSystem.h"

#include "host/hostClock.h"
#include "host/hostOpenAL.h"
#include "host/hostSoundDecoder.h"
#include "platform/platformMemory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

using namespace HostSound;

namespace
{
   U32 sVersion = 0;
   bool sFailNextInit = false;
   U32 sStreamsCreated = 0;

   constexpr U32 StreamBuffers = 4;
   constexpr U32 StreamBufferFrames = 8192;
   // Without a device the library mixes at this rate, a slice at a time, refilling streams in
   // between so none runs dry however far the clock moved.
   constexpr ALCint RenderRate = 44100;
   constexpr U32 RenderSliceFrames = 1024;
   // A clock that jumps (a suspended machine) renders at most this much at once.
   constexpr U64 MaxRenderFrames = U64(RenderRate) * 5;
   // alBufferData takes a signed 32-bit size.
   constexpr U64 MaxSoundBytes = U64(std::numeric_limits<S32>::max());
   constexpr U32 MaxChannels = 4096;

   constexpr U32 handleIndex(U32 handle) { return (handle & 0xFFFFu) - 1; }

   // Reports why a sound could not be decoded; the result to answer.
   S32 reportDecoderError(SoundDecoderError error, const char* detail, const char* caller)
   {
      switch (error)
      {
      case SoundDecoderError::UnknownContent:
         report(false, "Sound library: the sound is neither WAV nor Ogg Vorbis");
         return SoundErrFormat;
      case SoundDecoderError::BadWav:
         report(false, "Sound library: bad WAV sound: %s", detail);
         return SoundErrFileBad;
      case SoundDecoderError::BadVorbis:
         report(false, "Sound library: bad Ogg Vorbis sound");
         return SoundErrFileBad;
      case SoundDecoderError::VorbisLibraryMissing:
         report(false, "System::%s - The vorbisfile library could not be loaded.", caller);
         return SoundErrLibraryMissing;
      case SoundDecoderError::None:
         break;
      }
      return SoundOk;
   }
}

struct System::Slot
{
   bool used = false;
   U32 generation = 0;
   ALuint source = 0;
   Sound* sound = nullptr;
   ChannelGroup* group = nullptr;
   U32 mode = 0;
   bool paused = false;
   // Held by a pitch of 0.
   bool held = false;
   bool finished = false;
   U32 finishedUpdates = 0;
   ALuint streamBuffers[StreamBuffers] = {};
   bool streamEnded = false;

   bool loops() const { return (mode & LoopNormal) != 0 && (mode & LoopOff) == 0; }
};

// Makes the system's context current on this thread for the scope, and the previous one again
// afterwards.
class System::ContextScope
{
public:
   explicit ContextScope(const System& system) : mAL(system.mAL)
   {
      if (mAL != nullptr)
      {
         mPrevious = mAL->alcGetThreadContext();
         mAL->alcSetThreadContext(static_cast<ALCcontext*>(system.mContext));
      }
   }
   ~ContextScope()
   {
      if (mAL != nullptr)
      {
         mAL->alcSetThreadContext(mPrevious);
      }
   }
   ContextScope(const ContextScope&) = delete;
   ContextScope& operator=(const ContextScope&) = delete;

private:
   const HostOpenAL::Functions* mAL;
   ALCcontext* mPrevious = nullptr;
};

// ---- System -----------------------------------------------------------------------------------

S32 HostSound::createSystem(System** system)
{
   if (system == nullptr)
   {
      return SoundErrInvalidParam;
   }
   *system = new System();
   return SoundOk;
}

System::System() : mMaster(new ChannelGroup(this, "FMOD master group")) {}

System::~System() = default;

S32 System::getVersion(U32* version) const
{
   if (version == nullptr)
   {
      return SoundErrInvalidParam;
   }
   *version = sVersion != 0 ? sVersion : Version;
   return SoundOk;
}

namespace
{
   // OpenAL's playback device names: a list of texts ended by an empty one. The full list names
   // only devices that can be opened; the short one names a default device even without any.
   const char* deviceNames()
   {
      const HostOpenAL::Functions* al = HostOpenAL::load();
      return al != nullptr ? al->alcGetString(nullptr, ALC_ALL_DEVICES_SPECIFIER) : nullptr;
   }
}

S32 System::getNumDrivers(S32* count) const
{
   if (count == nullptr)
   {
      return SoundErrInvalidParam;
   }
   *count = 0;
   for (const char* name = deviceNames(); name != nullptr && *name != '\0'; name += std::strlen(name) + 1)
   {
      ++*count;
   }
   return SoundOk;
}

S32 System::getDriverCaps(S32 driver, U32* caps, S32* speakerMode) const
{
   S32 drivers = 0;
   getNumDrivers(&drivers);
   if (driver < 0 || driver >= drivers)
   {
      return SoundErrInvalidParam;
   }
   if (caps != nullptr)
   {
      *caps = 0;
   }
   if (speakerMode != nullptr)
   {
      *speakerMode = SpeakerModeStereo;
   }
   return SoundOk;
}

S32 System::getDriverInfo(S32 driver, char* name, S32 length) const
{
   if (driver < 0 || name == nullptr || length < 1)
   {
      return SoundErrInvalidParam;
   }
   const char* device = deviceNames();
   for (S32 index = 0; device != nullptr && *device != '\0'; device += std::strlen(device) + 1, ++index)
   {
      if (index == driver)
      {
         std::snprintf(name, size_t(length), "%s", device);
         return SoundOk;
      }
   }
   return SoundErrInvalidParam;
}

S32 System::setSpeakerMode(S32)
{
   return mInitialized ? SoundErrInitialized : SoundOk;
}

S32 System::setDSPBufferSize(U32, S32)
{
   return mInitialized ? SoundErrInitialized : SoundOk;
}

S32 System::setSoftwareFormat(S32, S32, S32, S32, S32)
{
   return mInitialized ? SoundErrInitialized : SoundOk;
}

S32 System::setOutput(S32 output)
{
   if (mInitialized)
   {
      return SoundErrInitialized;
   }
   if (output != OutputAutodetect && output != OutputNoSound)
   {
      return SoundErrInvalidParam;
   }
   mOutput = output;
   return SoundOk;
}

S32 System::init(S32 maxChannels, U32)
{
   if (mInitialized)
   {
      return SoundErrInitialized;
   }
   if (sFailNextInit)
   {
      sFailNextInit = false;
      return SoundErrOutputCreateBuffer;
   }
   if (maxChannels < 1 || U32(maxChannels) > MaxChannels)
   {
      return SoundErrInvalidParam;
   }
   mAL = HostOpenAL::load();
   if (mAL == nullptr)
   {
      report(false, "System::init - The OpenAL library could not be loaded.");
      return SoundErrLibraryMissing;
   }
   const bool loopback = mOutput == OutputNoSound;
   ALCdevice* device = loopback ? mAL->alcLoopbackOpenDeviceSOFT(nullptr) : mAL->alcOpenDevice(nullptr);
   const ALCint loopbackAttributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                        ALC_SHORT_SOFT, ALC_FREQUENCY, RenderRate, 0};
   ALCcontext* context =
      device != nullptr ? mAL->alcCreateContext(device, loopback ? loopbackAttributes : nullptr) : nullptr;
   if (context == nullptr)
   {
      if (device != nullptr)
      {
         mAL->alcCloseDevice(device);
      }
      report(true, "Sound library: the sound device could not be opened");
      mAL = nullptr;
      return SoundErrOutputInit;
   }
   mDevice = device;
   mContext = context;
   mSlots.resize(U32(maxChannels));
   mClockStart = HostClock::getMonotonicMilliseconds();
   mRenderedFrames = 0;
   mInitialized = true;
   return SoundOk;
}

S32 System::createChannelGroup(const char* name, ChannelGroup** group)
{
   if (name == nullptr || group == nullptr)
   {
      return SoundErrInvalidParam;
   }
   auto created = std::unique_ptr<ChannelGroup>(new ChannelGroup(this, name));
   created->mParent = mMaster.get();
   mMaster->mChildren.push_back(created.get());
   *group = created.get();
   mGroups.push_back(std::move(created));
   return SoundOk;
}

S32 System::createSound(const void* image, U32 mode, const SoundInfo* info, Sound** sound)
{
   if (sound == nullptr)
   {
      return SoundErrInvalidParam;
   }
   *sound = nullptr;
   if (!mInitialized)
   {
      return SoundErrNotInitialized;
   }
   if (image == nullptr || info == nullptr || info->size != sizeof(SoundInfo) || info->length == 0 ||
       (mode & OpenMemory) == 0)
   {
      return SoundErrInvalidParam;
   }
   SoundDecoderError error = SoundDecoderError::None;
   const char* detail = nullptr;
   std::unique_ptr<SoundDecoder> decoder =
      SoundDecoder::open(std::make_unique<SoundBytes>(image, info->length), error, detail);
   if (decoder == nullptr)
   {
      return reportDecoderError(error, detail, "createSound");
   }
   // The length a file gives is only a promise: the samples are gathered as they decode, and
   // what the file claims only sizes the first reservation.
   std::vector<U8> samples;
   samples.reserve(size_t(std::min<U64>(decoder->getDecodedBytes(), U64(64) << 20)));
   U8 piece[16384];
   const U32 pieceBytes = sizeof(piece) - sizeof(piece) % decoder->getFrameBytes();
   for (;;)
   {
      const S32 got = decoder->read(piece, pieceBytes);
      if (got < 0)
      {
         report(false, "Sound library: the sound's samples could not be decoded");
         return SoundErrFileBad;
      }
      if (got == 0)
      {
         break;
      }
      if (samples.size() + U32(got) > MaxSoundBytes)
      {
         report(false, "Sound library: the sound is too long to be played whole");
         return SoundErrTooLong;
      }
      samples.insert(samples.end(), piece, piece + got);
   }
   if (samples.empty())
   {
      report(false, "Sound library: the sound holds no samples");
      return SoundErrFileBad;
   }
   ContextScope scope(*this);
   mAL->alGetError();
   ALuint buffer = 0;
   mAL->alGenBuffers(1, &buffer);
   if (mAL->alGetError() != AL_NO_ERROR)
   {
      return SoundErrOpenAL;
   }
   mAL->alBufferData(buffer, decoder->getALFormat(), samples.data(), ALsizei(samples.size()),
                     ALsizei(decoder->getRate()));
   if (mAL->alGetError() != AL_NO_ERROR)
   {
      mAL->alDeleteBuffers(1, &buffer);
      report(false, "Sound library: OpenAL refused the sound's samples");
      return SoundErrOpenAL;
   }
   Sound* created = new Sound(this, mode);
   created->mBuffer = buffer;
   mSounds.push_back(created);
   *sound = created;
   return SoundOk;
}

S32 System::createStream(const char* path, U32 mode, const SoundInfo*, Sound** sound)
{
   if (sound == nullptr)
   {
      return SoundErrInvalidParam;
   }
   *sound = nullptr;
   if (!mInitialized)
   {
      return SoundErrNotInitialized;
   }
   if (path == nullptr)
   {
      return SoundErrInvalidParam;
   }
   std::FILE* file = std::fopen(path, "rb");
   if (file == nullptr)
   {
      return SoundErrFileNotFound;
   }
   SoundDecoderError error = SoundDecoderError::None;
   const char* detail = nullptr;
   std::unique_ptr<SoundDecoder> decoder = SoundDecoder::open(std::make_unique<SoundBytes>(file), error, detail);
   if (decoder == nullptr)
   {
      return reportDecoderError(error, detail, "createStream");
   }
   Sound* created = new Sound(this, mode);
   created->mStream = std::move(decoder);
   mSounds.push_back(created);
   ++sStreamsCreated;
   *sound = created;
   return SoundOk;
}

S32 System::playSound(S32 channelIndex, Sound* sound, bool paused, Channel* channel)
{
   if (channel == nullptr)
   {
      return SoundErrInvalidParam;
   }
   if (!mInitialized)
   {
      return SoundErrNotInitialized;
   }
   if (sound == nullptr || std::find(mSounds.begin(), mSounds.end(), sound) == mSounds.end() ||
       (channelIndex != FreeChannel && (channelIndex < 0 || U32(channelIndex) >= mSlots.size())))
   {
      return SoundErrInvalidParam;
   }
   if (sound->mStream != nullptr)
   {
      for (U32 index = 0; index < mSlots.size(); ++index)
      {
         if (mSlots[index].used && mSlots[index].sound == sound)
         {
            freeSlot(index);
         }
      }
   }
   U32 index = channelIndex == FreeChannel ? 0 : U32(channelIndex);
   if (channelIndex == FreeChannel)
   {
      while (index < mSlots.size() && mSlots[index].used)
      {
         ++index;
      }
      if (index == mSlots.size())
      {
         return SoundErrChannelAlloc;
      }
   }
   else if (mSlots[index].used)
   {
      freeSlot(index);
   }

   ContextScope scope(*this);
   mAL->alGetError();
   Slot& slot = mSlots[index];
   slot = Slot();
   mAL->alGenSources(1, &slot.source);
   if (sound->mStream != nullptr)
   {
      mAL->alGenBuffers(StreamBuffers, slot.streamBuffers);
   }
   if (mAL->alGetError() != AL_NO_ERROR)
   {
      if (slot.source != 0)
      {
         mAL->alDeleteSources(1, &slot.source);
      }
      slot = Slot();
      return SoundErrOpenAL;
   }
   slot.used = true;
   slot.generation = mNextGeneration;
   mNextGeneration = (mNextGeneration + 1) & 0xFFFFu;
   if (mNextGeneration == 0)
   {
      mNextGeneration = 1;
   }
   slot.sound = sound;
   slot.mode = sound->mMode;
   slot.paused = paused;
   // A 2D sound is heard at the listener, whatever its distance model.
   mAL->alSourcei(slot.source, AL_SOURCE_RELATIVE, AL_TRUE);
   mAL->alSource3f(slot.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
   mAL->alSourcef(slot.source, AL_ROLLOFF_FACTOR, 0.0f);
   startSlot(slot);
   moveSlotToGroup(index, mMaster.get());
   *channel = channelOf(index);
   return SoundOk;
}

void System::startSlot(Slot& slot)
{
   if (slot.sound->mStream == nullptr)
   {
      mAL->alSourcei(slot.source, AL_BUFFER, ALint(slot.sound->mBuffer));
      mAL->alSourcei(slot.source, AL_LOOPING, slot.loops() ? AL_TRUE : AL_FALSE);
      return;
   }
   slot.sound->mStream->rewind();
   for (ALuint buffer : slot.streamBuffers)
   {
      if (fillStreamBuffer(slot, buffer))
      {
         mAL->alSourceQueueBuffers(slot.source, 1, &buffer);
      }
   }
}

bool System::fillStreamBuffer(Slot& slot, U32 buffer)
{
   if (slot.streamEnded)
   {
      return false;
   }
   SoundDecoder& decoder = *slot.sound->mStream;
   LargeStatic static U8 samples[StreamBufferFrames * 4];
   const U32 wanted = StreamBufferFrames * decoder.getFrameBytes();
   U32 filled = 0;
   bool rewound = false;
   while (filled < wanted)
   {
      const S32 got = decoder.read(samples + filled, wanted - filled);
      if (got > 0)
      {
         filled += U32(got);
         rewound = false;
         continue;
      }
      // A looping stream starts over; one that gives nothing right after a rewind has ended.
      if (got < 0 || !slot.loops() || rewound || !decoder.rewind())
      {
         slot.streamEnded = true;
         break;
      }
      rewound = true;
   }
   if (filled == 0)
   {
      return false;
   }
   mAL->alBufferData(buffer, decoder.getALFormat(), samples, ALsizei(filled), ALsizei(decoder.getRate()));
   return true;
}

void System::refillStreams()
{
   for (Slot& slot : mSlots)
   {
      if (!slot.used || slot.finished || slot.sound->mStream == nullptr)
      {
         continue;
      }
      ALint processed = 0;
      mAL->alGetSourcei(slot.source, AL_BUFFERS_PROCESSED, &processed);
      for (ALint done = 0; done < processed; ++done)
      {
         ALuint buffer = 0;
         mAL->alSourceUnqueueBuffers(slot.source, 1, &buffer);
         if (fillStreamBuffer(slot, buffer))
         {
            mAL->alSourceQueueBuffers(slot.source, 1, &buffer);
         }
      }
      // A stream that ran dry before its refill goes on where it stopped.
      ALint state = 0;
      ALint queued = 0;
      mAL->alGetSourcei(slot.source, AL_SOURCE_STATE, &state);
      mAL->alGetSourcei(slot.source, AL_BUFFERS_QUEUED, &queued);
      if (state == AL_STOPPED && queued > 0 && processed > 0 && !slot.paused && !slot.held)
      {
         mAL->alSourcePlay(slot.source);
      }
   }
}

void System::refresh(Slot& slot)
{
   if (!slot.used || slot.finished || slot.paused || slot.held)
   {
      return;
   }
   ALint state = 0;
   mAL->alGetSourcei(slot.source, AL_SOURCE_STATE, &state);
   if (state != AL_STOPPED)
   {
      return;
   }
   if (slot.sound->mStream != nullptr)
   {
      ALint queued = 0;
      ALint processed = 0;
      mAL->alGetSourcei(slot.source, AL_BUFFERS_QUEUED, &queued);
      mAL->alGetSourcei(slot.source, AL_BUFFERS_PROCESSED, &processed);
      if (!slot.streamEnded || processed < queued)
      {
         return;
      }
   }
   slot.finished = true;
}

void System::renderElapsed()
{
   const U64 elapsed = HostClock::getMonotonicMilliseconds() - mClockStart;
   const U64 due = elapsed * U64(RenderRate) / 1000;
   if (due > mRenderedFrames + MaxRenderFrames)
   {
      mRenderedFrames = due - MaxRenderFrames;
   }
   LargeStatic static S16 discarded[RenderSliceFrames * 2];
   while (mRenderedFrames < due)
   {
      const U32 frames = U32(std::min<U64>(due - mRenderedFrames, RenderSliceFrames));
      mAL->alcRenderSamplesSOFT(static_cast<ALCdevice*>(mDevice), discarded, ALCsizei(frames));
      mRenderedFrames += frames;
      refillStreams();
   }
}

S32 System::update()
{
   if (!mInitialized)
   {
      return SoundErrNotInitialized;
   }
   ContextScope scope(*this);
   if (mOutput == OutputNoSound)
   {
      renderElapsed();
   }
   refillStreams();
   for (U32 index = 0; index < mSlots.size(); ++index)
   {
      Slot& slot = mSlots[index];
      refresh(slot);
      if (slot.used && slot.finished && ++slot.finishedUpdates > FinishedUpdatesKept)
      {
         freeSlot(index);
      }
   }
   return SoundOk;
}

S32 System::release()
{
   if (mInitialized)
   {
      ContextScope scope(*this);
      for (U32 index = 0; index < mSlots.size(); ++index)
      {
         freeSlot(index);
      }
      while (!mSounds.empty())
      {
         destroySound(mSounds.back());
      }
   }
   if (mContext != nullptr)
   {
      mAL->alcDestroyContext(static_cast<ALCcontext*>(mContext));
      mAL->alcCloseDevice(static_cast<ALCdevice*>(mDevice));
   }
   delete this;
   return SoundOk;
}

System::Slot* System::findSlot(U32 handle)
{
   const U32 index = handleIndex(handle);
   if (handle == 0 || index >= mSlots.size() || !mSlots[index].used || mSlots[index].generation != handle >> 16)
   {
      return nullptr;
   }
   return &mSlots[index];
}

Channel System::channelOf(U32 index)
{
   return Channel(this, (mSlots[index].generation << 16) | (index + 1));
}

void System::freeSlot(U32 index)
{
   Slot& slot = mSlots[index];
   if (!slot.used)
   {
      return;
   }
   mAL->alSourceStop(slot.source);
   mAL->alDeleteSources(1, &slot.source);
   if (slot.sound->mStream != nullptr)
   {
      mAL->alDeleteBuffers(StreamBuffers, slot.streamBuffers);
   }
   moveSlotToGroup(index, nullptr);
   slot = Slot();
}

void System::moveSlotToGroup(U32 index, ChannelGroup* group)
{
   Slot& slot = mSlots[index];
   if (slot.group != nullptr)
   {
      std::vector<U32>& members = slot.group->mChannelSlots;
      members.erase(std::find(members.begin(), members.end(), index));
   }
   slot.group = group;
   if (group != nullptr)
   {
      group->mChannelSlots.push_back(index);
      applyGroupChain(index);
   }
}

void System::applyGroupChain(U32 index)
{
   Slot& slot = mSlots[index];
   F32 gain = 1.0f;
   F32 pitch = 1.0f;
   bool mute = false;
   for (const ChannelGroup* group = slot.group; group != nullptr; group = group->mParent)
   {
      gain *= group->mVolume;
      pitch *= group->mPitch;
      mute = mute || group->mMute;
   }
   mAL->alSourcef(slot.source, AL_GAIN, mute ? 0.0f : std::max(gain, 0.0f));
   // OpenAL refuses a pitch of 0: the sound is held instead.
   slot.held = !(pitch > 0.0f);
   if (!slot.held)
   {
      mAL->alSourcef(slot.source, AL_PITCH, pitch);
   }
   applyPlayState(slot);
}

void System::applyPlayState(Slot& slot)
{
   if (slot.finished)
   {
      return;
   }
   ALint state = 0;
   mAL->alGetSourcei(slot.source, AL_SOURCE_STATE, &state);
   if (slot.paused || slot.held)
   {
      if (state == AL_PLAYING)
      {
         mAL->alSourcePause(slot.source);
      }
   }
   else if (state == AL_INITIAL || state == AL_PAUSED)
   {
      mAL->alSourcePlay(slot.source);
   }
}

void System::destroyGroup(ChannelGroup* group)
{
   for (U32 index : std::vector<U32>(group->mChannelSlots))
   {
      moveSlotToGroup(index, mMaster.get());
   }
   for (ChannelGroup* child : group->mChildren)
   {
      child->mParent = mMaster.get();
      mMaster->mChildren.push_back(child);
      child->applyToChannels();
   }
   std::vector<ChannelGroup*>& siblings = group->mParent->mChildren;
   siblings.erase(std::find(siblings.begin(), siblings.end(), group));
   mGroups.erase(std::find_if(mGroups.begin(), mGroups.end(), [group](const auto& owned) { return owned.get() == group; }));
}

void System::destroySound(Sound* sound)
{
   for (U32 index = 0; index < mSlots.size(); ++index)
   {
      if (mSlots[index].used && mSlots[index].sound == sound)
      {
         freeSlot(index);
      }
   }
   if (sound->mBuffer != 0)
   {
      mAL->alDeleteBuffers(1, &sound->mBuffer);
   }
   mSounds.erase(std::find(mSounds.begin(), mSounds.end(), sound));
   delete sound;
}

// ---- Sound ------------------------------------------------------------------------------------

Sound::Sound(System* system, U32 mode) : mSystem(system), mMode(mode) {}

Sound::~Sound() = default;

S32 Sound::release()
{
   System::ContextScope scope(*mSystem);
   mSystem->destroySound(this);
   return SoundOk;
}

// ---- Channel ----------------------------------------------------------------------------------

S32 Channel::isPlaying(bool* playing) const
{
   System::Slot* slot = mSystem != nullptr ? mSystem->findSlot(mHandle) : nullptr;
   if (slot == nullptr || playing == nullptr)
   {
      return slot == nullptr ? SoundErrInvalidHandle : SoundErrInvalidParam;
   }
   System::ContextScope scope(*mSystem);
   mSystem->refresh(*slot);
   *playing = !slot->finished;
   return SoundOk;
}

S32 Channel::getPaused(bool* paused) const
{
   System::Slot* slot = mSystem != nullptr ? mSystem->findSlot(mHandle) : nullptr;
   if (slot == nullptr || paused == nullptr)
   {
      return slot == nullptr ? SoundErrInvalidHandle : SoundErrInvalidParam;
   }
   *paused = slot->paused;
   return SoundOk;
}

S32 Channel::setPaused(bool paused) const
{
   System::Slot* slot = mSystem != nullptr ? mSystem->findSlot(mHandle) : nullptr;
   if (slot == nullptr)
   {
      return SoundErrInvalidHandle;
   }
   System::ContextScope scope(*mSystem);
   slot->paused = paused;
   mSystem->applyPlayState(*slot);
   return SoundOk;
}

S32 Channel::getMode(U32* mode) const
{
   System::Slot* slot = mSystem != nullptr ? mSystem->findSlot(mHandle) : nullptr;
   if (slot == nullptr || mode == nullptr)
   {
      return slot == nullptr ? SoundErrInvalidHandle : SoundErrInvalidParam;
   }
   *mode = slot->mode;
   return SoundOk;
}

S32 Channel::setMode(U32 mode) const
{
   System::Slot* slot = mSystem != nullptr ? mSystem->findSlot(mHandle) : nullptr;
   if (slot == nullptr)
   {
      return SoundErrInvalidHandle;
   }
   slot->mode = mode;
   if (slot->sound->mStream != nullptr)
   {
      // A stream that read to its end before it was told to loop starts over at its next refill.
      slot->streamEnded = slot->streamEnded && !slot->loops();
   }
   else
   {
      System::ContextScope scope(*mSystem);
      mSystem->mAL->alSourcei(slot->source, AL_LOOPING, slot->loops() ? AL_TRUE : AL_FALSE);
   }
   return SoundOk;
}

S32 Channel::setChannelGroup(ChannelGroup* group) const
{
   System::Slot* slot = mSystem != nullptr ? mSystem->findSlot(mHandle) : nullptr;
   if (slot == nullptr)
   {
      return SoundErrInvalidHandle;
   }
   System::ContextScope scope(*mSystem);
   mSystem->moveSlotToGroup(handleIndex(mHandle), group != nullptr ? group : mSystem->mMaster.get());
   return SoundOk;
}

S32 Channel::stop() const
{
   if (mSystem == nullptr || mSystem->findSlot(mHandle) == nullptr)
   {
      return SoundErrInvalidHandle;
   }
   System::ContextScope scope(*mSystem);
   mSystem->freeSlot(handleIndex(mHandle));
   return SoundOk;
}

// ---- ChannelGroup -----------------------------------------------------------------------------

void ChannelGroup::applyToChannels()
{
   System::ContextScope scope(*mSystem);
   for (U32 index : mChannelSlots)
   {
      mSystem->applyGroupChain(index);
   }
   for (ChannelGroup* child : mChildren)
   {
      child->applyToChannels();
   }
}

S32 ChannelGroup::addGroup(ChannelGroup* child)
{
   for (const ChannelGroup* ancestor = this; ancestor != nullptr; ancestor = ancestor->mParent)
   {
      if (ancestor == child)
      {
         return SoundErrInvalidParam;
      }
   }
   if (child == nullptr || child->mSystem != mSystem)
   {
      return SoundErrInvalidParam;
   }
   std::vector<ChannelGroup*>& siblings = child->mParent->mChildren;
   siblings.erase(std::find(siblings.begin(), siblings.end(), child));
   child->mParent = this;
   mChildren.push_back(child);
   child->applyToChannels();
   return SoundOk;
}

S32 ChannelGroup::getNumGroups(S32* count) const
{
   if (count == nullptr)
   {
      return SoundErrInvalidParam;
   }
   *count = S32(mChildren.size());
   return SoundOk;
}

S32 ChannelGroup::getGroup(S32 index, ChannelGroup** child) const
{
   if (child == nullptr || index < 0 || U32(index) >= mChildren.size())
   {
      return SoundErrInvalidParam;
   }
   *child = mChildren[U32(index)];
   return SoundOk;
}

S32 ChannelGroup::getName(char* buffer, S32 length) const
{
   if (buffer == nullptr || length < 1)
   {
      return SoundErrInvalidParam;
   }
   std::snprintf(buffer, size_t(length), "%s", mName.c_str());
   return SoundOk;
}

S32 ChannelGroup::getNumChannels(S32* count) const
{
   if (count == nullptr)
   {
      return SoundErrInvalidParam;
   }
   *count = S32(mChannelSlots.size());
   return SoundOk;
}

S32 ChannelGroup::getChannel(S32 index, Channel* channel) const
{
   if (channel == nullptr || index < 0 || U32(index) >= mChannelSlots.size())
   {
      return SoundErrInvalidParam;
   }
   *channel = mSystem->channelOf(mChannelSlots[U32(index)]);
   return SoundOk;
}

S32 ChannelGroup::setMute(bool mute)
{
   mMute = mute;
   applyToChannels();
   return SoundOk;
}

S32 ChannelGroup::getMute(bool* mute) const
{
   if (mute == nullptr)
   {
      return SoundErrInvalidParam;
   }
   *mute = mMute;
   return SoundOk;
}

S32 ChannelGroup::setVolume(F32 volume)
{
   mVolume = volume;
   applyToChannels();
   return SoundOk;
}

S32 ChannelGroup::getVolume(F32* volume) const
{
   if (volume == nullptr)
   {
      return SoundErrInvalidParam;
   }
   *volume = mVolume;
   return SoundOk;
}

S32 ChannelGroup::setPitch(F32 pitch)
{
   mPitch = pitch;
   applyToChannels();
   return SoundOk;
}

S32 ChannelGroup::getPitch(F32* pitch) const
{
   if (pitch == nullptr)
   {
      return SoundErrInvalidParam;
   }
   *pitch = mPitch;
   return SoundOk;
}

S32 ChannelGroup::release()
{
   if (mParent == nullptr)
   {
      return SoundErrInvalidParam;
   }
   System::ContextScope scope(*mSystem);
   mSystem->destroyGroup(this);
   return SoundOk;
}

// ---- Testing ----------------------------------------------------------------------------------

void HostSound::Testing::setVersion(U32 version)
{
   sVersion = version;
}

void HostSound::Testing::failNextInit()
{
   sFailNextInit = true;
}

U32 HostSound::Testing::getStreamsCreated()
{
   return sStreamsCreated;
}

void HostSound::Testing::reset()
{
   sVersion = 0;
   sFailNextInit = false;
   sStreamsCreated = 0;
}
