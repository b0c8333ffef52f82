#include "host/hostSoundEvents.h"

using namespace HostSound;

S32 HostSound::createEventSystem(EventSystem** eventSystem)
{
   if (eventSystem == nullptr)
   {
      return SoundErrInvalidParam;
   }
   *eventSystem = new EventSystem();
   return SoundOk;
}

EventSystem::EventSystem() : mMusic(new MusicSystem()) {}

EventSystem::~EventSystem()
{
   delete mMusic;
}

S32 EventSystem::init(S32, U32)
{
   return SoundOk;
}

S32 EventSystem::setMediaPath(const char* path)
{
   return path != nullptr ? SoundOk : SoundErrInvalidParam;
}

S32 EventSystem::getMusicSystem(MusicSystem** musicSystem)
{
   if (musicSystem == nullptr)
   {
      return SoundErrInvalidParam;
   }
   *musicSystem = mMusic;
   return SoundOk;
}

S32 EventSystem::load(const void*, const EventLoadInfo*)
{
   report(false, "Sound library: %s", getSoundResultText(SoundErrEventProjects));
   return SoundErrEventProjects;
}

S32 EventSystem::getGroup(const char*, bool, EventGroup** group)
{
   if (group != nullptr)
   {
      *group = nullptr;
   }
   return SoundErrNotFound;
}

S32 EventSystem::update()
{
   return SoundOk;
}

S32 EventSystem::unload()
{
   return SoundOk;
}

S32 EventSystem::release()
{
   delete this;
   return SoundOk;
}

// No project loads, so no group, event or prompt is ever handed out: whatever calls them holds
// no such object.

S32 EventGroup::loadEventData()
{
   return SoundErrInvalidHandle;
}

S32 EventGroup::freeEventData()
{
   return SoundErrInvalidHandle;
}

S32 EventGroup::getEvent(const char*, Event**)
{
   return SoundErrInvalidHandle;
}

S32 EventGroup::getNumEvents(S32*)
{
   return SoundErrInvalidHandle;
}

S32 EventGroup::getEventByIndex(S32, Event**)
{
   return SoundErrInvalidHandle;
}

S32 Event::start()
{
   return SoundErrInvalidHandle;
}

S32 Event::stop(bool)
{
   return SoundErrInvalidHandle;
}

S32 Event::setPaused(bool)
{
   return SoundErrInvalidHandle;
}

S32 Event::setMute(bool)
{
   return SoundErrInvalidHandle;
}

S32 Event::setVolume(F32)
{
   return SoundErrInvalidHandle;
}

S32 Event::getVolume(F32*)
{
   return SoundErrInvalidHandle;
}

S32 Event::getState(U32*)
{
   return SoundErrInvalidHandle;
}

S32 Event::getInfo(S32*, const char**)
{
   return SoundErrInvalidHandle;
}

S32 MusicPrompt::begin()
{
   return SoundErrInvalidHandle;
}

S32 MusicPrompt::end()
{
   return SoundErrInvalidHandle;
}

S32 MusicPrompt::isActive(bool*)
{
   return SoundErrInvalidHandle;
}

S32 MusicPrompt::release()
{
   return SoundErrInvalidHandle;
}

S32 MusicSystem::reset()
{
   return SoundOk;
}

S32 MusicSystem::setVolume(F32 volume)
{
   mVolume = volume;
   return SoundOk;
}

S32 MusicSystem::getVolume(F32* volume) const
{
   if (volume == nullptr)
   {
      return SoundErrInvalidParam;
   }
   *volume = mVolume;
   return SoundOk;
}

S32 MusicSystem::setPaused(bool paused)
{
   mPaused = paused;
   return SoundOk;
}

S32 MusicSystem::getPaused(bool* paused) const
{
   if (paused == nullptr)
   {
      return SoundErrInvalidParam;
   }
   *paused = mPaused;
   return SoundOk;
}

S32 MusicSystem::setMute(bool mute)
{
   mMute = mute;
   return SoundOk;
}

S32 MusicSystem::getMute(bool* mute) const
{
   if (mute == nullptr)
   {
      return SoundErrInvalidParam;
   }
   *mute = mMute;
   return SoundOk;
}

S32 MusicSystem::prepareCue(U32, MusicPrompt** prompt)
{
   if (prompt != nullptr)
   {
      *prompt = nullptr;
   }
   return SoundErrNotFound;
}

S32 MusicSystem::setParameterValue(U32, F32)
{
   return SoundErrNotFound;
}

S32 MusicSystem::getParameterValue(U32, F32*)
{
   return SoundErrNotFound;
}

S32 MusicSystem::loadSoundData()
{
   report(false, "Sound library: %s", getSoundResultText(SoundErrMusicData));
   return SoundErrMusicData;
}

S32 MusicSystem::freeSoundData()
{
   return SoundOk;
}
