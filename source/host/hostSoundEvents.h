#pragma once
// The sound library's event side: event projects with their groups and events, and the music
// system that plays cues from them. Their file formats are not ours to read, so no project ever
// loads: every project is refused with a console error, no group, event, cue or parameter is ever
// found, and the music system keeps only its volume, mute and pause.

#include "host/hostSoundResult.h"

namespace HostSound
{
   class Event;
   class EventGroup;
   class MusicPrompt;
   class MusicSystem;

   // What load needs besides the image: its length.
   struct EventLoadInfo
   {
      U32 size = sizeof(EventLoadInfo);
      U32 length = 0;
   };

   class EventSystem;
   S32 createEventSystem(EventSystem** eventSystem);

   class EventSystem
   {
   public:
      S32 init(S32 maxChannels, U32 flags);
      S32 setMediaPath(const char* path);
      S32 getMusicSystem(MusicSystem** musicSystem);
      S32 load(const void* image, const EventLoadInfo* info);
      S32 getGroup(const char* path, bool cacheEvents, EventGroup** group);
      S32 update();
      S32 unload();
      // Frees the event system and its music system.
      S32 release();

   private:
      friend S32 createEventSystem(EventSystem** eventSystem);
      EventSystem();
      ~EventSystem();

      MusicSystem* mMusic;
   };

   class EventGroup
   {
   public:
      S32 loadEventData();
      S32 freeEventData();
      S32 getEvent(const char* name, Event** event);
      S32 getNumEvents(S32* count);
      S32 getEventByIndex(S32 index, Event** event);

   private:
      EventGroup() = default;
   };

   class Event
   {
   public:
      S32 start();
      S32 stop(bool immediate);
      S32 setPaused(bool paused);
      S32 setMute(bool mute);
      S32 setVolume(F32 volume);
      S32 getVolume(F32* volume);
      // Bit 0x8 of the state is set while the event plays.
      S32 getState(U32* state);
      S32 getInfo(S32* index, const char** name);

   private:
      Event() = default;
   };

   class MusicSystem
   {
   public:
      S32 reset();
      S32 setVolume(F32 volume);
      S32 getVolume(F32* volume) const;
      S32 setPaused(bool paused);
      S32 getPaused(bool* paused) const;
      S32 setMute(bool mute);
      S32 getMute(bool* mute) const;
      S32 prepareCue(U32 cue, MusicPrompt** prompt);
      S32 setParameterValue(U32 parameter, F32 value);
      S32 getParameterValue(U32 parameter, F32* value);
      S32 loadSoundData();
      S32 freeSoundData();

   private:
      friend class EventSystem;
      MusicSystem() = default;

      F32 mVolume = 1.0f;
      bool mPaused = false;
      bool mMute = false;
   };

   class MusicPrompt
   {
   public:
      S32 begin();
      S32 end();
      S32 isActive(bool* active);
      S32 release();

   private:
      MusicPrompt() = default;
   };
}
