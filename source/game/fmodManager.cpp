/*
 * Plays sounds, streamed files, FMOD events and interactive music for the game, and lets callers
 * address them by name or cue number. Loading fills the sound and event group tables. Playing a
 * name tries the loaded events first and then the loaded sounds, and records what was started in a
 * map under that name. update() has to run regularly, because it retires what has ended and tells
 * the script about it. Volume, mute and pitch live in the library's channel groups and are copied
 * from there to events and music where needed. init() comes before the rest, and until it succeeds
 * the null system pointers turn most calls into no-ops or default answers.
 */
#include "game/fmodManager.h"

#include "console/console.h"
#include "console/pathExpansion.h"
#include "core/resManager.h"
#include "core/stream.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"
#include "platform/serviceTrace.h"

#include <algorithm>
#include <cstring>
#include <memory>

using namespace HostSound;

namespace
{
   // A bit within the mask that getState() fills in, so it is tested with & and not compared: a
   // state of 0xA still counts as playing.
   constexpr U32 EventStatePlaying = 0x8;

   void printLibraryMessage(bool warning, const char* text)
   {
      if (warning)
      {
         // The text goes in as an argument and not as the format, so a percent sign in a library
         // message is printed as it stands.
         Con::warn("%s", text);
      }
      else
      {
         Con::error("%s", text);
      }
   }

   // "Music" names a channel group and also stands for the music system, which is not part of the
   // event lists. Group calls use this test to pass their change on to it. Null is accepted and is
   // not music.
   bool isMusic(const char* groupName)
   {
      return groupName != nullptr && std::strcmp(groupName, "Music") == 0;
   }

   // The whole file of an open stream; empty when it cannot be read.
   std::unique_ptr<U8[]> readWhole(Stream& stream, U32& size)
   {
      size = stream.getStreamSize();
      // An empty stream still gets a one-byte buffer, so the pointer refers to real storage while
      // size goes on reporting 0.
      std::unique_ptr<U8[]> image(new U8[size == 0 ? 1 : size]);
      if (!stream.read(size, image.get()))
      {
         return nullptr;
      }
      return image;
   }
}

FModManager::FModManager()
{
   // Construction happens on the first getInstance(), so the handler is in place before init()
   // creates a system and can report problems during set-up.
   HostSound::setMessageHandler(&printLibraryMessage);
}

FModManager* FModManager::getInstance()
{
   static FModManager instance;
   return &instance;
}

// Only reports; it neither returns nor changes anything. A caller that must stop on an error has
// to test the result itself, as play() does.
void FModManager::checkResult(S32 result)
{
   if (result != SoundOk)
   {
      Con::print("FMOD error! (%d) %s\n", result, getSoundResultText(result));
   }
}

// ---- Set-up, update and teardown --------------------------------------------------------------

bool FModManager::init()
{
   // A second set-up would leave the first system and its groups running with nothing to reach
   // them.
   if (system != nullptr)
   {
      return true;
   }
   System* created = nullptr;
   checkResult(createSystem(&created));
   Con::print("System Create");
   // The pointer decides here, since checkResult() has only printed the result code.
   if (created == nullptr)
   {
      return false;
   }
   U32 version = 0;
   checkResult(created->getVersion(&version));
   Con::print("Get Version");
   if (version < Version)
   {
      printToStdout("Error!  You are using an old version of FMOD %08x.  This program requires %08x\n", version,
                    Version);
      // Nothing has been stored in the members yet, so this local pointer is the only way to
      // release the system.
      created->release();
      return false;
   }
   S32 drivers = 0;
   checkResult(created->getNumDrivers(&drivers));
   Con::print("Num Drivers");
   if (drivers == 0)
   {
      // A machine without a sound device carries on with silent output, so the rest of the set-up
      // and later calls still have a system to work with.
      checkResult(created->setOutput(OutputNoSound));
      Con::print("0 Drivers");
   }
   else
   {
      U32 caps = 0;
      // Stereo is the starting value, so it remains in force if getDriverCaps() fails without
      // writing a mode.
      S32 speakerMode = SpeakerModeStereo;
      checkResult(created->getDriverCaps(0, &caps, &speakerMode));
      Con::print("Get Driver Caps");
      // Speaker mode, buffer size and software format have to be chosen before created->init(),
      // which opens the output with them.
      checkResult(created->setSpeakerMode(speakerMode));
      Con::print("User Speaker Mode");
      if ((caps & CapsHardwareEmulated) != 0)
      {
         // Ten buffers of 1024 samples queue 10240 samples, about 213 ms at 48000 Hz. That adds
         // delay but leaves more room before emulated mixing runs dry and stutters.
         checkResult(created->setDSPBufferSize(1024, 10));
         Con::print("DSP Buffer Size 1024");
      }
      // Starts out terminated, so the substring search below has a valid string even when no name
      // is written.
      char name[256] = "";
      checkResult(created->getDriverInfo(0, name, sizeof(name)));
      Con::print("Get Driver Info");
      if (std::strstr(name, "SigmaTel") != nullptr)
      {
         checkResult(created->setSoftwareFormat(48000, 5, 0, 0, 1));
         Con::print("Set Software Format");
      }
   }

   S32 kept = SoundOk;
   // If the output buffer cannot be created with the chosen speaker mode, stereo is set and init()
   // is tried once more. kept takes the result of that second try and decides below whether the
   // system is stored or released.
   if (created->init(100, 0) == SoundErrOutputCreateBuffer)
   {
      checkResult(created->setSpeakerMode(SpeakerModeStereo));
      Con::print("Set Stero Speaker Mode");
      kept = created->init(100, 0);
      checkResult(kept);
      Con::print("FMOD Init Normal");
   }

   if (eventSystem == nullptr && kept == SoundOk)
   {
      EventSystem* createdEvents = nullptr;
      createEventSystem(&createdEvents);
      Con::print("Create Event System Attempt");
      if (createdEvents != nullptr)
      {
         Con::print("Create Event System Succeed");
         createdEvents->init(100, 0);
         char expanded[1024];
         char mediaPath[1024];
         Con::expandFilename(sizeof(expanded), expanded, "~/data/audio/");
         // Without a full path the buffer is made an empty string, so setMediaPath() is not handed
         // uninitialised characters.
         if (Platform::makeFullPath(expanded, mediaPath, sizeof(mediaPath)) == nullptr)
         {
            mediaPath[0] = '\0';
         }
         createdEvents->setMediaPath(mediaPath);
         // Stored only after it has been initialised and given its media path, because other
         // methods take a non-null eventSystem as ready for use.
         eventSystem = createdEvents;
      }
   }

   if (kept != SoundOk)
   {
      // system stays null in this case, so a later init() passes the check at the top and starts
      // from the beginning.
      created->release();
   }
   else
   {
      if (eventSystem != nullptr && musicSystem == nullptr)
      {
         Con::print("Try to get Music System");
         eventSystem->getMusicSystem(&musicSystem);
         Con::print("Got Music System");
      }
      system = created;
   }

   if (system != nullptr)
   {
      // The master group has to exist first, as addChannelGroup() hangs each new group below it
      // and does nothing without it. The name "Music" must match the one isMusic() compares with.
      system->createChannelGroup("MainGrp", &masterGroup);
      addChannelGroup("Music");
      addChannelGroup("SoundFX");
      addChannelGroup("Speech");
      Con::print("Added Channel Groups");
   }
   return true;
}

void FModManager::update()
{
   ServiceTrace::note("FModManager::update");
   if (system == nullptr)
   {
      return;
   }
   // Runs before the walk so that the playing states read below are up to date.
   system->update();

   // "FModSoundDone" is sent once the walk is over and the finished names have left channels,
   // so a handler may play, stop or unload anything, its own name too.
   std::vector<std::string> finished;
   std::vector<std::string> done;
   for (const auto& [name, channel] : channels)
   {
      // Starting from playing and not paused means that a query which writes nothing leaves the
      // channel in the map for the next update.
      bool playing = true;
      bool paused = false;
      channel.isPlaying(&playing);
      channel.getPaused(&paused);
      // A paused channel is kept even if it does not count as playing, since resume() has to find
      // it again.
      if (playing || paused)
      {
         continue;
      }
      // play() notes a flag for either choice, but only true leads to a callback. The entry goes
      // in both cases, because emplace() would not replace it when the name is played again.
      const auto flag = callbackFlags.find(name);
      if (flag != callbackFlags.end())
      {
         if (flag->second)
         {
            done.push_back(name);
         }
         callbackFlags.erase(flag);
      }
      channel.stop();
      channel.setChannelGroup(nullptr);
      finished.push_back(name);
   }
   // Erasing inside the loop above would invalidate the iterator it stands on, so the names are
   // collected first and removed here.
   for (const std::string& name : finished)
   {
      channels.erase(name);
   }
   for (const std::string& name : done)
   {
      Con::callFunction(2, "FModSoundDone", name.c_str());
   }

   if (eventSystem != nullptr)
   {
      eventSystem->update();
      std::vector<std::string> ended;
      std::vector<std::string> reported;
      for (const auto& [name, event] : events)
      {
         U32 state = 0;
         // The comma expression fetches the state before testing it. An event still playing, or a
         // null entry, is skipped; a state of 0 falls through and is retired.
         if (event == nullptr || (event->getState(&state), (state & EventStatePlaying) != 0))
         {
            continue;
         }
         // Taken out of its group list first, so that later volume, mute or pause calls on the
         // group no longer reach an event that has ended.
         removeEventFromGroupLists(event);
         event->stop(false);
         const auto flag = callbackFlags.find(name);
         if (flag != callbackFlags.end())
         {
            if (flag->second)
            {
               reported.push_back(name);
            }
            callbackFlags.erase(flag);
         }
         ended.push_back(name);
      }
      for (const std::string& name : ended)
      {
         events.erase(name);
      }
      // As with channels, the script is called after the walk and the erasing, so a handler that
      // plays an event does not change the map under a running loop.
      for (const std::string& name : reported)
      {
         Con::callFunction(2, "FModSoundDone", name.c_str());
      }
   }

   if (musicSystem != nullptr)
   {
      // Goes backwards so that erasing shifts only entries already looked at. With three cues,
      // removing index 1 moves old index 2 down to 1, and the loop goes on with index 0. The
      // decrement inside the test also copes with an empty list, where an unsigned index could not
      // start at size minus one.
      for (size_t index = musicCues.size(); index-- > 0;)
      {
         MusicPrompt* prompt = musicCues[index].first;
         bool active = false;
         if (prompt != nullptr && (prompt->isActive(&active), !active))
         {
            // The prompt is ended and released before its entry is erased, since the entry holds
            // the pointer needed for both.
            prompt->end();
            prompt->release();
            musicCues.erase(musicCues.begin() + std::ptrdiff_t(index));
         }
      }
   }
}

// Channels are dropped from the map here, so update() sends no "FModSoundDone" for them. Events
// keep their entries, and update() retires them once they are seen to have stopped.
void FModManager::stopAll()
{
   for (const auto& [name, event] : events)
   {
      if (event != nullptr)
      {
         event->stop(true);
      }
   }
   stopAllMusic();
   for (const auto& [name, channel] : channels)
   {
      channel.stop();
      channel.setChannelGroup(nullptr);
   }
   channels.clear();
}

void FModManager::unloadAll()
{
   unloadMusic();
   // Playback has to end before the sounds it reads from are released below.
   stopAll();
   for (const auto& [name, sound] : sounds)
   {
      sound->release();
   }
   sounds.clear();
   channels.clear();
   for (auto& [name, list] : groupEvents)
   {
      // Empties each list but keeps its key, because playEvent() only records events for groups it
      // finds in this map. shutdown() is what removes the keys.
      list.clear();
   }
   for (const auto& [path, group] : eventGroups)
   {
      if (group != nullptr)
      {
         // The groups were handed out by the event system, so their data is freed and the pointers
         // dropped before unload() removes the project.
         group->freeEventData();
      }
   }
   eventGroups.clear();
   if (eventSystem != nullptr)
   {
      eventSystem->unload();
   }
}

// Takes things down from the contents to their owners: playing and loaded items, the master group,
// the event system, then the system. The pointers are set to null afterwards so that init() can
// build everything again.
void FModManager::shutdown()
{
   ServiceTrace::note("FModManager::shutdown");
   stopAll();
   unloadAll();
   groupEvents.clear();
   if (masterGroup != nullptr)
   {
      masterGroup->release();
      masterGroup = nullptr;
   }
   if (eventSystem != nullptr)
   {
      eventSystem->release();
      eventSystem = nullptr;
      // The music system was obtained from the event system and is not released by itself; its
      // pointer is simply dropped together with its owner.
      musicSystem = nullptr;
   }
   if (system != nullptr)
   {
      system->release();
      system = nullptr;
   }
}

void FModManager::resetForTests()
{
   shutdown();
   sounds.clear();
   channels.clear();
   // shutdown() leaves the flags and the event map filled. getInstance() returns the same object
   // for the whole process, so entries left here would carry over into the next test.
   callbackFlags.clear();
   eventGroups.clear();
   events.clear();
   musicCues.clear();
}

void FModManager::pauseAll()
{
   if (musicSystem != nullptr)
   {
      musicSystem->setPaused(true);
   }
   for (const auto& [name, channel] : channels)
   {
      channel.setPaused(true);
   }
   for (const auto& [name, event] : events)
   {
      if (event != nullptr)
      {
         event->setPaused(true);
      }
   }
}

// Pauses are not counted or remembered, so this also resumes a sound that was paused on its own
// with pause() before pauseAll() was called.
void FModManager::resumeAll()
{
   // isMusicPaused() answers true when there is no music system, so the pointer still has to be
   // checked.
   if (isMusicPaused() && musicSystem != nullptr)
   {
      musicSystem->setPaused(false);
   }
   for (const auto& [name, channel] : channels)
   {
      bool paused = false;
      channel.getPaused(&paused);
      if (paused)
      {
         channel.setPaused(false);
      }
   }
   for (const auto& [name, event] : events)
   {
      if (event != nullptr)
      {
         event->setPaused(false);
      }
   }
}

// ---- Channel groups ---------------------------------------------------------------------------

void FModManager::addChannelGroup(const char* name)
{
   if (masterGroup == nullptr || system == nullptr || name == nullptr)
   {
      return;
   }
   ChannelGroup* group = nullptr;
   system->createChannelGroup(name, &group);
   masterGroup->addGroup(group);
   // The empty list is what lets playEvent() attach events to this group. emplace() keeps an
   // existing list if the name is added again.
   groupEvents.emplace(name, EventList());
}

// Asks the library for the direct children of the master group and compares their names exactly,
// with case. Groups nested deeper are not found. No separate table of groups is kept that would
// have to be held in step.
ChannelGroup* FModManager::findChannelGroup(const char* name)
{
   if (masterGroup == nullptr || name == nullptr)
   {
      return nullptr;
   }
   S32 count = 0;
   masterGroup->getNumGroups(&count);
   for (S32 index = 0; index < count; ++index)
   {
      ChannelGroup* child = nullptr;
      char childName[1024] = "";
      if (masterGroup->getGroup(index, &child) == SoundOk && child->getName(childName, sizeof(childName)) == SoundOk &&
          std::strcmp(childName, name) == 0)
      {
         return child;
      }
   }
   return nullptr;
}

// Membership is read from the library on each call: the group is looked up by name, then its
// channels are compared one by one with the given handle. A null name, a null channel or an
// unknown group gives false.
bool FModManager::isChannelInGroup(const char* groupName, Channel channel)
{
   ChannelGroup* group = groupName != nullptr && !channel.isNull() ? findChannelGroup(groupName) : nullptr;
   if (group == nullptr)
   {
      return false;
   }
   S32 count = 0;
   group->getNumChannels(&count);
   for (S32 index = 0; index < count; ++index)
   {
      Channel member;
      if (group->getChannel(index, &member) == SoundOk && member == channel)
      {
         return true;
      }
   }
   return false;
}

void FModManager::removeChannelGroup(const char* name)
{
   if (ChannelGroup* group = findChannelGroup(name))
   {
      group->release();
   }
}

const FModManager::EventList& FModManager::eventsOfGroup(const char* groupName) const
{
   // One shared empty list stands in for a null or unknown group, so callers can loop without a
   // check. For a known group the result is the live list, which must not gain or lose entries
   // during such a loop.
   static const EventList none;
   const auto list = groupName != nullptr ? groupEvents.find(groupName) : groupEvents.end();
   return list != groupEvents.end() ? list->second : none;
}

// A null name means everything. A named mute goes to three places, as events and the music system
// are set separately from the channel group.
void FModManager::setMute(const char* groupName, bool mute)
{
   if (groupName != nullptr)
   {
      if (ChannelGroup* group = findChannelGroup(groupName))
      {
         group->setMute(mute);
      }
      if (isMusic(groupName) && musicSystem != nullptr)
      {
         musicSystem->setMute(mute);
      }
      for (Event* event : eventsOfGroup(groupName))
      {
         event->setMute(mute);
      }
      return;
   }
   if (masterGroup != nullptr)
   {
      masterGroup->setMute(mute);
   }
   if (musicSystem != nullptr)
   {
      musicSystem->setMute(mute);
   }
   for (const auto& [name, list] : groupEvents)
   {
      for (Event* event : list)
      {
         event->setMute(mute);
      }
   }
}

// Null reads the master group. An unknown group reads as not muted, and getPitch() and getVolume()
// likewise answer with the neutral 1.0.
bool FModManager::getMute(const char* groupName)
{
   ChannelGroup* group = groupName != nullptr ? findChannelGroup(groupName) : masterGroup;
   bool mute = false;
   if (group != nullptr)
   {
      group->getMute(&mute);
   }
   return mute;
}

void FModManager::setPitch(const char* groupName, F32 pitch)
{
   ChannelGroup* group = groupName != nullptr ? findChannelGroup(groupName) : masterGroup;
   if (group != nullptr)
   {
      group->setPitch(pitch);
   }
}

F32 FModManager::getPitch(const char* groupName)
{
   ChannelGroup* group = groupName != nullptr ? findChannelGroup(groupName) : masterGroup;
   F32 pitch = 1.0f;
   if (group != nullptr)
   {
      group->getPitch(&pitch);
   }
   return pitch;
}

void FModManager::setVolume(const char* groupName, F32 volume)
{
   if (groupName == nullptr)
   {
      // The master group's volume reaches music and events where they are heard, through the
      // group tree; their own volumes are never rewritten with it, so setting it again and again
      // does not compound and the music keeps the volume it was given.
      if (masterGroup != nullptr)
      {
         masterGroup->setVolume(volume);
      }
      return;
   }
   // A volume of 0.5 for "Music" is written to the channel group, the music system and each listed
   // event. The copy in the group is the one getVolume() reads back.
   if (ChannelGroup* group = findChannelGroup(groupName))
   {
      group->setVolume(volume);
   }
   if (isMusic(groupName) && musicSystem != nullptr)
   {
      musicSystem->setVolume(volume);
   }
   for (Event* event : eventsOfGroup(groupName))
   {
      event->setVolume(volume);
   }
}

F32 FModManager::getVolume(const char* groupName)
{
   ChannelGroup* group = groupName != nullptr ? findChannelGroup(groupName) : masterGroup;
   F32 volume = 1.0f;
   if (group != nullptr)
   {
      group->getVolume(&volume);
   }
   return volume;
}

// Reads each setting from the channel group and writes it again through the setters. The group
// itself does not change, but an event that has just joined its list picks up the volume: with
// "SoundFX" at 0.4, the new event is set to 0.4 as well.
void FModManager::applyGroupSettings(const char* groupName)
{
   if (masterGroup == nullptr)
   {
      return;
   }
   if (groupName != nullptr && findChannelGroup(groupName) != nullptr)
   {
      setMute(groupName, getMute(groupName));
      setPitch(groupName, getPitch(groupName));
      setVolume(groupName, getVolume(groupName));
   }
   setMute(nullptr, getMute(nullptr));
   setPitch(nullptr, getPitch(nullptr));
   setVolume(nullptr, getVolume(nullptr));
}

// Unlike in setMute(), a null name does not mean everything: no channel or event list matches it,
// so nothing is paused.
void FModManager::pauseAllByChannelGroup(const char* groupName)
{
   if (isMusic(groupName) && musicSystem != nullptr)
   {
      musicSystem->setPaused(true);
   }
   for (const auto& [name, channel] : channels)
   {
      if (isChannelInGroup(groupName, channel))
      {
         channel.setPaused(true);
      }
   }
   for (Event* event : eventsOfGroup(groupName))
   {
      event->setPaused(true);
   }
}

void FModManager::resumeAllByChannelGroup(const char* groupName)
{
   if (isMusic(groupName) && musicSystem != nullptr)
   {
      musicSystem->setPaused(false);
   }
   for (const auto& [name, channel] : channels)
   {
      bool paused = false;
      if (isChannelInGroup(groupName, channel) && channel.getPaused(&paused) == SoundOk && paused)
      {
         channel.setPaused(false);
      }
   }
   for (Event* event : eventsOfGroup(groupName))
   {
      event->setPaused(false);
   }
}

void FModManager::stopAllByChannelGroup(const char* groupName, bool immediate)
{
   for (auto entry = channels.begin(); entry != channels.end();)
   {
      if (isChannelInGroup(groupName, entry->second))
      {
         entry->second.stop();
         // erase() returns the following entry, so the iterator is advanced by hand only when the
         // channel stays.
         entry = channels.erase(entry);
      }
      else
      {
         ++entry;
      }
   }
   for (Event* event : eventsOfGroup(groupName))
   {
      // The immediate flag matters to events alone, as channels have no such choice. Stopped
      // events stay in the list until update() removes them.
      event->stop(immediate);
   }
}

void FModManager::unloadAllByChannelGroup(const char* groupName)
{
   if (isMusic(groupName))
   {
      unloadMusic();
   }
   std::vector<std::string> noted;
   for (const auto& [name, channel] : channels)
   {
      if (!isChannelInGroup(groupName, channel))
      {
         continue;
      }
      // Only sounds that have a channel in this group at the moment are released. Loaded sounds
      // that are not playing belong to no group and stay loaded.
      const auto sound = sounds.find(name);
      if (sound != sounds.end())
      {
         sound->second->release();
         sounds.erase(sound);
      }
      noted.push_back(name);
   }
   for (const std::string& name : noted)
   {
      const auto channel = channels.find(name);
      if (channel != channels.end())
      {
         channel->second.stop();
         channel->second.setChannelGroup(nullptr);
         channels.erase(channel);
      }
   }
}

// ---- Sounds and streams -----------------------------------------------------------------------

bool FModManager::loadSound(const char* name, const char* path)
{
   if (name == nullptr || path == nullptr || gResourceManager == nullptr)
   {
      return false;
   }
   Stream* stream = gResourceManager->openStream(path);
   if (stream == nullptr)
   {
      return false;
   }
   Sound* sound = nullptr;
   // Starting with an error lets a missing system take the same way out as an unreadable file,
   // past closeStream() and on to the failure return.
   S32 result = SoundErrFileBad;
   if (system != nullptr)
   {
      U32 size = 0;
      const std::unique_ptr<U8[]> image = readWhole(*stream, size);
      SoundInfo info;
      info.length = size;
      // OpenMemory makes the first argument the file's bytes, with their count in info.length.
      // image is freed at the end of this block, so createSound() must have finished with it on
      // return.
      result = image != nullptr ? system->createSound(image.get(), Mode2D | Hardware | CreateSample | OpenMemory | LoopOff,
                                                      &info, &sound)
                                : SoundErrFileBad;
   }
   gResourceManager->closeStream(stream);
   if (sound == nullptr || result != SoundOk)
   {
      return false;
   }
   // A name loaded again keeps its first sound; the new one would be unreachable.
   if (!sounds.emplace(name, sound).second)
   {
      sound->release();
   }
   return true;
}

bool FModManager::loadStream(const char* name, const char* path)
{
   if (name == nullptr || path == nullptr || system == nullptr)
   {
      return false;
   }
   Sound* sound = nullptr;
   // Hands over the path and not the bytes, so the library opens the file itself and reads it
   // while playing; the resource manager is not involved.
   system->createStream(path, 0, nullptr, &sound);
   if (sound == nullptr)
   {
      return false;
   }
   if (!sounds.emplace(name, sound).second)
   {
      sound->release();
   }
   return true;
}

bool FModManager::play(const char* name, bool loop, bool callback, const char* groupName)
{
   if (name == nullptr)
   {
      return false;
   }
   // An event takes precedence over a loaded sound with the same name. loop has no effect on this
   // path.
   if (eventSystem != nullptr && playEvent(name, callback, groupName))
   {
      applyGroupSettings(groupName);
      return true;
   }
   const auto sound = sounds.find(name);
   if (sound == sounds.end() || system == nullptr)
   {
      return false;
   }
   Channel channel;
   // Started paused, so that the group and the loop mode are set before anything is heard; the
   // pause is lifted further down.
   const S32 result = system->playSound(FreeChannel, sound->second, true, &channel);
   if (result != SoundOk)
   {
      checkResult(result);
      return false;
   }
   if (ChannelGroup* group = findChannelGroup(groupName))
   {
      channel.setChannelGroup(group);
   }
   callbackFlags.emplace(name, callback);
   channels.emplace(name, channel);
   bool paused = false;
   channel.getPaused(&paused);
   if (paused)
   {
      U32 mode = 0;
      channel.getMode(&mode);
      // loadSound() creates sounds with LoopOff, so looping has to clear that bit as well as set
      // LoopNormal. Other mode bits are kept.
      mode = loop ? (mode & ~LoopOff) | LoopNormal : mode | LoopOff;
      channel.setMode(mode);
      channel.setPaused(false);
   }
   applyGroupSettings(groupName);
   return true;
}

bool FModManager::playStream(const char* name, bool loop, bool callback, const char* groupName, const char* path)
{
   if (name == nullptr)
   {
      return false;
   }
   if (eventSystem != nullptr && playEvent(name, callback, groupName))
   {
      applyGroupSettings(groupName);
      return true;
   }
   // The path is needed only while the name is not loaded. Later calls may pass null and reuse the
   // sound already in the map.
   if (sounds.find(name) == sounds.end() && (path == nullptr || !loadStream(name, path)))
   {
      return false;
   }
   return play(name, loop, callback, groupName);
}

bool FModManager::stop(const char* name)
{
   if (name == nullptr)
   {
      return false;
   }
   // A stopped event stays in the map for update(), which can still send its "FModSoundDone". A
   // channel is erased below at once and sends none.
   if (eventSystem != nullptr && stopEventByName(name))
   {
      return true;
   }
   const auto channel = channels.find(name);
   if (channel == channels.end())
   {
      return false;
   }
   channel->second.stop();
   channel->second.setChannelGroup(nullptr);
   channels.erase(channel);
   return true;
}

bool FModManager::pause(const char* name)
{
   if (name == nullptr)
   {
      return false;
   }
   // Channels are looked up first, and an event is touched only if no channel has this name.
   const auto channel = channels.find(name);
   if (channel != channels.end())
   {
      bool paused = false;
      channel->second.getPaused(&paused);
      if (!paused)
      {
         channel->second.setPaused(true);
      }
      return true;
   }
   const auto event = events.find(name);
   if (event != events.end())
   {
      event->second->setPaused(true);
      return true;
   }
   return false;
}

// True means that the name was found, even if it was not paused.
bool FModManager::resume(const char* name)
{
   if (name == nullptr)
   {
      return false;
   }
   const auto channel = channels.find(name);
   if (channel != channels.end())
   {
      bool paused = false;
      channel->second.getPaused(&paused);
      if (paused)
      {
         channel->second.setPaused(false);
      }
      return true;
   }
   const auto event = events.find(name);
   if (event != events.end())
   {
      event->second->setPaused(false);
      return true;
   }
   return false;
}

// ---- Events -----------------------------------------------------------------------------------

bool FModManager::loadEventProject(const char* file)
{
   if (eventSystem == nullptr || file == nullptr || gResourceManager == nullptr)
   {
      return false;
   }
   char path[1024];
   strJoin(path, sizeof(path), "game/data/audio/", file, nullptr);
   Stream* stream = gResourceManager->openStream(path);
   if (stream == nullptr)
   {
      return false;
   }
   // Remembered across the load and written back afterwards, on failure too, so that the music
   // system again has the volume held by the "Music" channel group.
   const F32 musicVolume = getVolume("Music");
   U32 size = 0;
   const std::unique_ptr<U8[]> image = readWhole(*stream, size);
   EventLoadInfo info;
   info.length = size;
   const S32 result = image != nullptr ? eventSystem->load(image.get(), &info) : SoundErrFileBad;
   setVolume("Music", musicVolume);
   gResourceManager->closeStream(stream);
   return result == SoundOk;
}

bool FModManager::loadEventData(const char* path)
{
   if (eventSystem == nullptr || path == nullptr)
   {
      return false;
   }
   EventGroup* group = nullptr;
   eventSystem->getGroup(path, true, &group);
   if (group == nullptr || group->loadEventData() != SoundOk)
   {
      return false;
   }
   // Recorded only once its data has loaded, as playEvent() searches exactly these groups.
   eventGroups.emplace(path, group);
   return true;
}

bool FModManager::freeEventData(const char* path)
{
   if (eventSystem == nullptr || path == nullptr)
   {
      return false;
   }
   // The path must be the same string that was given to loadEventData(), because it is the key.
   const auto group = eventGroups.find(path);
   return group != eventGroups.end() && group->second != nullptr && group->second->freeEventData() == SoundOk;
}

void FModManager::stopAllEventsByGroup(const char* path)
{
   if (isMusic(path))
   {
      stopAllMusic();
   }
   // This key is an event group path from loadEventData(), not a channel group name such as the
   // ByChannelGroup methods take.
   const auto group = path != nullptr ? eventGroups.find(path) : eventGroups.end();
   if (group == eventGroups.end() || group->second == nullptr)
   {
      return;
   }
   S32 count = 0;
   group->second->getNumEvents(&count);
   for (S32 index = 0; index < count; ++index)
   {
      Event* event = nullptr;
      group->second->getEventByIndex(index, &event);
      if (event != nullptr)
      {
         event->stop(false);
      }
   }
}

bool FModManager::playEvent(const char* name, bool callback, const char* channelGroupName)
{
   // A null channel group rules out events, so play() without a group goes straight to the loaded
   // sounds.
   if (name == nullptr || channelGroupName == nullptr)
   {
      return false;
   }
   Event* event = nullptr;
   for (const auto& [path, group] : eventGroups)
   {
      // Groups are tried in the map's order and the first one that knows the name wins.
      if (group != nullptr && group->getEvent(name, &event) == SoundOk && event != nullptr)
      {
         break;
      }
      // Clears whatever a failed lookup may have written, so that the test after the loop sees
      // only a real match.
      event = nullptr;
   }
   if (event == nullptr)
   {
      Con::print("%s Could not find event", name);
      // Not final for the caller: play() goes on to look for a loaded sound of this name.
      return false;
   }
   const auto list = groupEvents.find(channelGroupName);
   if (list != groupEvents.end())
   {
      // The event joins the list before setVolume() runs, so the group's volume reaches it before
      // start() makes it audible.
      list->second.push_back(event);
      setVolume(channelGroupName, getVolume(channelGroupName));
   }
   callbackFlags.emplace(name, callback);
   events.emplace(name, event);
   if (event->start() != SoundOk)
   {
      Con::print("%s Failed To Play", name);
      return false;
   }
   return true;
}

bool FModManager::stopEventByName(const char* name)
{
   if (name == nullptr)
   {
      return false;
   }
   for (const auto& [startedAs, event] : events)
   {
      S32 index = 0;
      const char* eventName = nullptr;
      // Compares the name the event itself reports, not the map key, which is whatever string
      // playEvent() was given. The first match is stopped and the search ends.
      if (event != nullptr && event->getInfo(&index, &eventName) == SoundOk && eventName != nullptr &&
          std::strcmp(eventName, name) == 0)
      {
         event->stop(false);
         return true;
      }
   }
   return false;
}

bool FModManager::isEventPlaying(const char* name)
{
   const auto event = name != nullptr ? events.find(name) : events.end();
   if (event == events.end() || event->second == nullptr)
   {
      return false;
   }
   // Being in the map is not enough, since an ended event stays there until the next update().
   U32 state = 0;
   event->second->getState(&state);
   return (state & EventStatePlaying) != 0;
}

// Removes the first occurrence and returns at once, as playEvent() adds an event to one list per
// call.
void FModManager::removeEventFromGroupLists(Event* event)
{
   for (auto& [name, list] : groupEvents)
   {
      const auto found = std::find(list.begin(), list.end(), event);
      if (found != list.end())
      {
         list.erase(found);
         return;
      }
   }
}

// ---- Music ------------------------------------------------------------------------------------

bool FModManager::playMusicCue(U32 cue)
{
   if (musicSystem == nullptr)
   {
      return false;
   }
   MusicPrompt* prompt = nullptr;
   musicSystem->prepareCue(cue, &prompt);
   if (prompt != nullptr)
   {
      prompt->begin();
   }
   if (!isMusicCuePlaying(cue))
   {
      musicCues.emplace_back(prompt, cue);
   }
   // Tells that a music system exists, not that the cue started: prompt may be null here.
   return true;
}

bool FModManager::stopMusicCue(U32 cue)
{
   for (auto entry = musicCues.begin(); entry != musicCues.end(); ++entry)
   {
      if (entry->second == cue)
      {
         if (entry->first != nullptr)
         {
            entry->first->end();
         }
         // erase() invalidates the iterator, so the method returns directly afterwards.
         musicCues.erase(entry);
         return true;
      }
   }
   return false;
}

bool FModManager::isMusicCuePlaying(U32 cue)
{
   // Paused music counts as not playing, though its cues stay in the list. The same answer covers
   // a missing music system, which isMusicPaused() reports as paused.
   if (isMusicPaused())
   {
      return false;
   }
   for (const auto& [prompt, id] : musicCues)
   {
      if (id == cue)
      {
         return true;
      }
   }
   return false;
}

void FModManager::pauseMusic()
{
   if (musicSystem != nullptr)
   {
      musicSystem->setPaused(true);
   }
}

void FModManager::resumeMusic()
{
   if (musicSystem != nullptr)
   {
      musicSystem->setPaused(false);
   }
}

bool FModManager::isMusicPaused()
{
   bool paused = true;
   if (musicSystem != nullptr)
   {
      musicSystem->getPaused(&paused);
   }
   return paused;
}

void FModManager::stopAllMusic()
{
   if (musicSystem != nullptr)
   {
      musicSystem->reset();
   }
   // Cleared even without a music system, so no cue is listed after this call.
   musicCues.clear();
}

void FModManager::setMuteMusic(bool mute)
{
   if (musicSystem != nullptr)
   {
      musicSystem->setMute(mute);
   }
}

// Without a music system the music getters answer as for silence: muted, and a volume of 0.0. The
// group getters default the other way, to not muted and 1.0.
bool FModManager::isMusicMuted()
{
   bool mute = true;
   if (musicSystem != nullptr)
   {
      musicSystem->getMute(&mute);
   }
   return mute;
}

// Changes only the music system and not the "Music" channel group. getVolume("Music") therefore
// does not see it, and the next setVolume("Music", ...) replaces it.
void FModManager::setMusicVolume(F32 volume)
{
   if (musicSystem != nullptr)
   {
      musicSystem->setVolume(volume);
   }
}

F32 FModManager::getMusicVolume()
{
   F32 volume = 0.0f;
   if (musicSystem != nullptr)
   {
      musicSystem->getVolume(&volume);
   }
   return volume;
}

void FModManager::unloadMusic()
{
   if (musicSystem != nullptr)
   {
      // Music is reset before its sound data is freed, so that nothing is still playing from it.
      musicSystem->reset();
      musicCues.clear();
      musicSystem->freeSoundData();
   }
}

void FModManager::setMusicParam(U32 parameter, F32 value)
{
   if (musicSystem != nullptr)
   {
      musicSystem->setParameterValue(parameter, value);
   }
}

F32 FModManager::getMusicParam(U32 parameter)
{
   // Also the answer when there is no music system, so -1 does not have to be a value that was
   // set.
   F32 value = -1.0f;
   if (musicSystem != nullptr)
   {
      musicSystem->getParameterValue(parameter, &value);
   }
   return value;
}

void FModManager::loadMusicData()
{
   if (musicSystem == nullptr)
   {
      return;
   }
   // Saved and written back around the load as in loadEventProject(), which puts the channel
   // group's volume on the music system again.
   const F32 volume = getVolume("Music");
   musicSystem->loadSoundData();
   setVolume("Music", volume);
}
