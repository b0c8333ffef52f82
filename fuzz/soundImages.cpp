// Sound files are outside input. Input: the bytes of a sound file given to the sound library's
// createSound, as FModLoadSound gives it. An image is either refused with an error result and no
// sound, or becomes a sound that plays, mixes and is released with its channel; a refused image
// always says why on the console.
#include "host/hostClock.h"
#include "host/hostSoundSystem.h"

#include <cstdint>
#include <cstdlib>

namespace
{
   U64 sNow = 0;
   U32 sMessages = 0;

   void check(bool condition)
   {
      if (!condition)
      {
         std::abort();
      }
   }

   U64 steppedClock()
   {
      return sNow;
   }

   void countMessage(bool, const char*)
   {
      ++sMessages;
   }

   HostSound::System* startSystem()
   {
      setenv("ALSOFT_DRIVERS", "none", 1);
      HostClock::setMillisecondSource(&steppedClock);
      HostSound::setMessageHandler(&countMessage);
      HostSound::System* system = nullptr;
      HostSound::createSystem(&system);
      system->setOutput(HostSound::OutputNoSound);
      check(system->init(100, 0) == SoundOk);
      return system;
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static HostSound::System* const system = startSystem();
   using namespace HostSound;

   sMessages = 0;
   SoundInfo info;
   info.length = U32(size);
   Sound* sound = nullptr;
   const S32 result = system->createSound(data, Mode2D | Hardware | CreateSample | OpenMemory | LoopOff, &info, &sound);
   check((result == SoundOk) == (sound != nullptr));
   if (sound == nullptr)
   {
      check(size == 0 || sMessages == 1);
      return 0;
   }
   Channel channel;
   check(system->playSound(FreeChannel, sound, false, &channel) == SoundOk);
   bool playing = false;
   for (U32 update = 0; update < FinishedUpdatesKept; ++update)
   {
      sNow += 250;
      system->update();
      check(channel.isPlaying(&playing) == SoundOk);
   }
   check(sound->release() == SoundOk);
   check(channel.isPlaying(&playing) == SoundErrInvalidHandle);
   return 0;
}
