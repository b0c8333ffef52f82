#pragma once
// The game's sound manager: the one owner of the sound library's system, event system and music
// system. It keeps every loaded sound, playing channel, loaded event group, started event and
// started music cue under a name, and drives the library once per main-loop pass. Until a script
// calls FModInit it holds no system and every operation does nothing.

#include "host/hostSoundEvents.h"
#include "host/hostSoundSystem.h"
#include "platform/types.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class FModManager
{
public:
   // The one sound manager, created on first use.
   static FModManager* getInstance();

   bool init();
   void checkResult(S32 result);
   // The per-pass update: finished sounds and events are reaped and "FModSoundDone" is sent.
   void update();
   // Whether a sound, stream or event plays: their buffers are refilled by the per-pass update,
   // so the main loop must not wait idle meanwhile.
   bool isPlayingAnything() const { return !channels.empty() || !events.empty(); }
   // Stops, unloads and releases everything: the manager is as before init.
   void shutdown();
   void stopAll();
   void unloadAll();
   void pauseAll();
   void resumeAll();

   // Channel groups; a null name is the master group "MainGrp".
   void addChannelGroup(const char* name);
   HostSound::ChannelGroup* findChannelGroup(const char* name);
   bool isChannelInGroup(const char* groupName, HostSound::Channel channel);
   void removeChannelGroup(const char* name);
   void setMute(const char* groupName, bool mute);
   bool getMute(const char* groupName);
   void setPitch(const char* groupName, F32 pitch);
   F32 getPitch(const char* groupName);
   void setVolume(const char* groupName, F32 volume);
   F32 getVolume(const char* groupName);
   void applyGroupSettings(const char* groupName);
   void pauseAllByChannelGroup(const char* groupName);
   void resumeAllByChannelGroup(const char* groupName);
   void stopAllByChannelGroup(const char* groupName, bool immediate);
   void unloadAllByChannelGroup(const char* groupName);

   // Sounds and streams by name.
   bool loadSound(const char* name, const char* path);
   bool loadStream(const char* name, const char* path);
   bool play(const char* name, bool loop, bool callback, const char* groupName);
   bool playStream(const char* name, bool loop, bool callback, const char* groupName, const char* path);
   bool stop(const char* name);
   bool pause(const char* name);
   bool resume(const char* name);

   // Events.
   bool loadEventProject(const char* file);
   bool loadEventData(const char* path);
   bool freeEventData(const char* path);
   void stopAllEventsByGroup(const char* path);
   bool playEvent(const char* name, bool callback, const char* channelGroupName);
   bool stopEventByName(const char* name);
   bool isEventPlaying(const char* name);
   void removeEventFromGroupLists(HostSound::Event* event);

   // Music.
   bool playMusicCue(U32 cue);
   bool stopMusicCue(U32 cue);
   bool isMusicCuePlaying(U32 cue);
   void pauseMusic();
   void resumeMusic();
   bool isMusicPaused();
   void stopAllMusic();
   void setMuteMusic(bool mute);
   bool isMusicMuted();
   void setMusicVolume(F32 volume);
   F32 getMusicVolume();
   void unloadMusic();
   void setMusicParam(U32 parameter, F32 value);
   F32 getMusicParam(U32 parameter);
   void loadMusicData();

   // For tests: shuts down and forgets every name, callback flag and group list.
   void resetForTests();

private:
   typedef std::vector<HostSound::Event*> EventList;

   FModManager();
   // The events playing in the named channel group; none for a null or unknown name.
   const EventList& eventsOfGroup(const char* groupName) const;

   std::map<std::string, HostSound::Sound*> sounds;
   std::map<std::string, HostSound::Channel> channels;
   std::map<std::string, bool> callbackFlags;
   std::map<std::string, HostSound::EventGroup*> eventGroups;
   std::map<std::string, HostSound::Event*> events;
   std::map<std::string, EventList> groupEvents;
   HostSound::ChannelGroup* masterGroup = nullptr;
   HostSound::System* system = nullptr;
   HostSound::EventSystem* eventSystem = nullptr;
   HostSound::MusicSystem* musicSystem = nullptr;
   std::vector<std::pair<HostSound::MusicPrompt*, U32>> musicCues;
};
