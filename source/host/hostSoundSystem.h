#pragma once
// The game's sound library: a system that plays WAV and Ogg Vorbis sounds on channels gathered
// in a tree of channel groups, over OpenAL Soft. It opens a device and context of its own and
// makes that context current only on the calling thread and only for its own calls (OpenAL's
// thread-local context), so the engine's audio layer keeps the process's current context.
//
// Every operation answers a result code (host/hostSoundResult.h). Channels are handles that
// carry a generation: once the library frees a channel, its old handles answer
// SoundErrInvalidHandle and leave their outputs untouched.

#include "host/hostSoundResult.h"

#include <memory>
#include <string>
#include <vector>

class SoundDecoder;

namespace HostOpenAL
{
   struct Functions;
}

namespace HostSound
{
   // Sound modes.
   constexpr U32 LoopOff = 0x1;
   constexpr U32 LoopNormal = 0x2;
   constexpr U32 Mode2D = 0x8;
   constexpr U32 Hardware = 0x20;
   constexpr U32 CreateSample = 0x100;
   constexpr U32 OpenMemory = 0x800;

   constexpr U32 Version = 0x43003;
   constexpr S32 OutputAutodetect = 0;
   constexpr S32 OutputNoSound = 2;
   constexpr S32 SpeakerModeStereo = 2;
   constexpr U32 CapsHardwareEmulated = 0x2;
   // playSound's channel index that asks for any free channel.
   constexpr S32 FreeChannel = -2;
   // How many updates a finished channel keeps answering before the library frees it.
   constexpr U32 FinishedUpdatesKept = 3;

   // What createSound needs besides the image: its length.
   struct SoundInfo
   {
      U32 size = sizeof(SoundInfo);
      U32 length = 0;
   };

   class System;
   class ChannelGroup;

   class Channel
   {
   public:
      Channel() = default;
      bool isNull() const { return mSystem == nullptr; }
      bool operator==(const Channel& other) const = default;

      // Whether the channel has not finished; a paused channel is playing.
      S32 isPlaying(bool* playing) const;
      S32 getPaused(bool* paused) const;
      S32 setPaused(bool paused) const;
      S32 getMode(U32* mode) const;
      // Of the loop bits, LoopOff wins over LoopNormal.
      S32 setMode(U32 mode) const;
      // Null moves the channel back to the system's own master group.
      S32 setChannelGroup(ChannelGroup* group) const;
      // Stops the channel and frees it.
      S32 stop() const;

   private:
      friend class System;
      friend class ChannelGroup;
      Channel(System* system, U32 handle) : mSystem(system), mHandle(handle) {}

      System* mSystem = nullptr;
      U32 mHandle = 0;
   };

   // A channel's gain, mute and pitch are its groups' multiplied up the tree (mute if any group
   // is muted). A pitch of 0 holds the sound where it is.
   class ChannelGroup
   {
   public:
      // Makes child one of this group's children, taking it from its old parent.
      S32 addGroup(ChannelGroup* child);
      S32 getNumGroups(S32* count) const;
      S32 getGroup(S32 index, ChannelGroup** child) const;
      S32 getName(char* buffer, S32 length) const;
      // The channels directly in this group.
      S32 getNumChannels(S32* count) const;
      S32 getChannel(S32 index, Channel* channel) const;
      S32 setMute(bool mute);
      S32 getMute(bool* mute) const;
      S32 setVolume(F32 volume);
      S32 getVolume(F32* volume) const;
      S32 setPitch(F32 pitch);
      S32 getPitch(F32* pitch) const;
      // Frees the group; its channels and child groups move to the system's master group.
      S32 release();

   private:
      friend class System;
      ChannelGroup(System* system, const char* name) : mSystem(system), mName(name) {}
      void applyToChannels();

      System* mSystem;
      std::string mName;
      ChannelGroup* mParent = nullptr;
      std::vector<ChannelGroup*> mChildren;
      std::vector<U32> mChannelSlots;
      F32 mVolume = 1.0f;
      F32 mPitch = 1.0f;
      bool mMute = false;
   };

   // A sound loaded whole into an OpenAL buffer, or a stream decoded while it plays (one channel
   // at a time: playing it again restarts it on a new channel).
   class Sound
   {
   public:
      // Stops the channels that play it and frees it.
      S32 release();

   private:
      friend class System;
      friend class Channel;
      Sound(System* system, U32 mode);
      ~Sound();

      System* mSystem;
      U32 mMode;
      U32 mBuffer = 0;
      std::unique_ptr<SoundDecoder> mStream;
   };

   S32 createSystem(System** system);

   class System
   {
   public:
      S32 getVersion(U32* version) const;
      // OpenAL's playback devices; 0 without the library or a device.
      S32 getNumDrivers(S32* count) const;
      // No capabilities, and stereo.
      S32 getDriverCaps(S32 driver, U32* caps, S32* speakerMode) const;
      S32 getDriverInfo(S32 driver, char* name, S32 length) const;
      // Set-up before init: the speaker mode, buffer sizes and software format are accepted and
      // OpenAL chooses its own.
      S32 setSpeakerMode(S32 mode);
      S32 setDSPBufferSize(U32 length, S32 count);
      S32 setSoftwareFormat(S32 rate, S32 format, S32 outputChannels, S32 inputChannels, S32 resampler);
      // OutputNoSound renders into nothing, as fast as update's clock runs.
      S32 setOutput(S32 output);
      S32 init(S32 maxChannels, U32 flags);

      S32 createChannelGroup(const char* name, ChannelGroup** group);
      // A whole WAV or Ogg Vorbis image (OpenMemory, with the info giving its length).
      S32 createSound(const void* image, U32 mode, const SoundInfo* info, Sound** sound);
      // A WAV or Ogg Vorbis file on disk, decoded while it plays; info is not used.
      S32 createStream(const char* path, U32 mode, const SoundInfo* info, Sound** sound);
      S32 playSound(S32 channelIndex, Sound* sound, bool paused, Channel* channel);
      // Refills streams, notes finished channels and frees those finished long enough; without a
      // device, first renders the time passed on the millisecond clock since the last update.
      S32 update();
      // Frees everything the system made, and the system.
      S32 release();

   private:
      friend class Channel;
      friend class ChannelGroup;
      friend class Sound;
      friend S32 createSystem(System** system);
      struct Slot;
      class ContextScope;

      System();
      ~System();

      Slot* findSlot(U32 handle);
      Channel channelOf(U32 index);
      void startSlot(Slot& slot);
      void applyGroupChain(U32 index);
      void applyPlayState(Slot& slot);
      void refresh(Slot& slot);
      void refillStreams();
      bool fillStreamBuffer(Slot& slot, U32 buffer);
      void freeSlot(U32 index);
      void moveSlotToGroup(U32 index, ChannelGroup* group);
      void renderElapsed();
      void destroyGroup(ChannelGroup* group);
      void destroySound(Sound* sound);

      const HostOpenAL::Functions* mAL = nullptr;
      void* mDevice = nullptr;
      void* mContext = nullptr;
      S32 mOutput = OutputAutodetect;
      bool mInitialized = false;
      std::vector<Slot> mSlots;
      U32 mNextGeneration = 1;
      std::unique_ptr<ChannelGroup> mMaster;
      std::vector<std::unique_ptr<ChannelGroup>> mGroups;
      std::vector<Sound*> mSounds;
      U64 mClockStart = 0;
      U64 mRenderedFrames = 0;
   };

   // For tests.
   namespace Testing
   {
      // The version getVersion answers; 0 gives the library's own back.
      void setVersion(U32 version);
      // The next init answers SoundErrOutputCreateBuffer without opening anything.
      void failNextInit();
      // How many streams createStream has made.
      U32 getStreamsCreated();
      // Back to the library's own version, no failing init and no streams counted.
      void reset();
   }
}
