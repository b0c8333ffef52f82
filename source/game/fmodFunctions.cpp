// The "FMod" script functions: sounds, streams, events, channel groups and music through the one
// sound manager.

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/pathExpansion.h"
#include "game/fmodManager.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"

namespace
{
   // A script's file name as a full path on disk; null when it has none.
   const char* expandSoundFile(const char* file, char* buffer, U32 size)
   {
      // The script's name is expanded into this local buffer first, and only the full path goes
      // into the caller's buffer, which has to outlive the use of the result.
      char expanded[1024];
      Con::expandFilename(sizeof(expanded), expanded, file);
      return Platform::makeFullPath(expanded, buffer, size);
   }

   // The optional group argument: null (the master group) when it is not given.
   const char* optionalGroup(S32 argc, const char** argv, S32 index)
   {
      // argc counts the function name in argv[0], so argument n is there when argc is above n.
      // FModSetMute with one argument has argc 2, and index 2 gives null. An empty string that was
      // passed is handed on as it is, not turned into null.
      return argc > index ? argv[index] : nullptr;
   }

   // Every script function below goes through here. The pointer is dereferenced untested, so the
   // manager has to exist before a script calls one of them.
   FModManager& manager()
   {
      return *FModManager::getInstance();
   }
}

// The two numbers are the least and greatest argc, with the function name counted: 1, 1 takes no
// script arguments, and 2, 3 takes one plus an optional one.
ConsoleFunction(FModInit, void, 1, 1, "() Sets up the sound system and its channel groups.")
{
   manager().init();
}

ConsoleFunction(FModUnloadAll, void, 1, 1, "() Stops and unloads every sound, event and the music.")
{
   manager().unloadAll();
}

ConsoleFunction(FModStopAll, void, 1, 1, "() Stops every sound, event and the music.")
{
   manager().stopAll();
}

ConsoleFunction(FModPauseAll, void, 1, 1, "() Pauses every sound, event and the music.")
{
   manager().pauseAll();
}

ConsoleFunction(FModResumeAll, void, 1, 1, "() Resumes every paused sound, event and the music.")
{
   manager().resumeAll();
}

ConsoleFunction(FModLoadEvent, bool, 2, 2, "(file) Loads an event project from game/data/audio/.")
{
   // The manager's result goes back to the script unchanged, so the script is the one to act on a
   // failed load.
   return manager().loadEventProject(argv[1]);
}

ConsoleFunction(FModLoadEventData, bool, 2, 2, "(eventGrpPath) Loads the event data of an event group.")
{
   return manager().loadEventData(argv[1]);
}

ConsoleFunction(FModFreeEventData, bool, 2, 2, "(eventGrpPath) Frees the event data of an event group.")
{
   return manager().freeEventData(argv[1]);
}

ConsoleFunction(FModAddChannelGroup, void, 2, 2, "(newGroup) Adds a channel group under the master group.")
{
   manager().addChannelGroup(argv[1]);
}

ConsoleFunction(FModRemoveChannelGroup, void, 2, 2, "(group) Removes a channel group.")
{
   manager().removeChannelGroup(argv[1]);
}

ConsoleFunction(FModUnloadAllByChannelGroup, void, 2, 2, "(group) Unloads the sounds playing in a channel group.")
{
   manager().unloadAllByChannelGroup(argv[1]);
}

ConsoleFunction(FModStopAllByChannelGroup, void, 2, 2, "(group) Stops the sounds and events of a channel group.")
{
   // The flag is all that separates this from FModStopAllByChannelGroupNow, which passes true to
   // stop at once.
   manager().stopAllByChannelGroup(argv[1], false);
}

ConsoleFunction(FModStopAllByChannelGroupNow, void, 2, 2,
                "(group) Stops the sounds and events of a channel group at once.")
{
   manager().stopAllByChannelGroup(argv[1], true);
}

ConsoleFunction(FModStopAllEventsByGroup, void, 2, 2, "(eventGroup) Stops the events of a loaded event group.")
{
   // The name here is that of an event group, not of a channel group as in the functions around
   // it.
   manager().stopAllEventsByGroup(argv[1]);
}

ConsoleFunction(FModPauseAllByChannelGroup, void, 2, 2, "(group) Pauses the sounds and events of a channel group.")
{
   manager().pauseAllByChannelGroup(argv[1]);
}

ConsoleFunction(FModResumeAllByChannelGroup, void, 2, 2,
                "(group) Resumes the sounds and events of a channel group.")
{
   manager().resumeAllByChannelGroup(argv[1]);
}

ConsoleFunction(FModLoadSound, bool, 3, 3, "(soundName, file) Loads a WAV or Ogg Vorbis sound under a name.")
{
   // The path lives only until this function returns, so the pointer passed to the manager is good
   // for the length of the call.
   char path[1024];
   // When no full path can be made, null is passed on as the file, and the manager decides the
   // result.
   return manager().loadSound(argv[1], expandSoundFile(argv[2], path, sizeof(path)));
}

ConsoleFunction(FModLoadStream, bool, 3, 3, "(soundName, file) Opens a WAV or Ogg Vorbis stream under a name.")
{
   char path[1024];
   return manager().loadStream(argv[1], expandSoundFile(argv[2], path, sizeof(path)));
}

ConsoleFunction(FModPlay, bool, 5, 5, "(soundName, bLoop, bCallback, group) Plays a sound or event.")
{
   // Unlike in the volume, pitch and mute functions, the group is required here, so argv[4] is
   // read without a test.
   return manager().play(argv[1], strToBool(argv[2]), strToBool(argv[3]), argv[4]);
}

ConsoleFunction(FModPlayStream, bool, 5, 6,
                "(soundName, bLoop, bCallback, group, [file]) Plays a stream, opening the file first when "
                "the name has none.")
{
   char path[1024];
   // The file is the fifth script argument, present when argc is 6. Null stands both for a file
   // left out and for one without a full path, so the manager can't tell the two apart.
   const char* file = argc > 5 ? expandSoundFile(argv[5], path, sizeof(path)) : nullptr;
   return manager().playStream(argv[1], strToBool(argv[2]), strToBool(argv[3]), argv[4], file);
}

ConsoleFunction(FModResume, bool, 2, 2, "(soundname) Resumes a paused sound or event.")
{
   return manager().resume(argv[1]);
}

ConsoleFunction(FModPause, bool, 2, 2, "(soundname) Pauses a sound or event.")
{
   return manager().pause(argv[1]);
}

ConsoleFunction(FModStop, bool, 2, 2, "(soundname) Stops a sound or event.")
{
   return manager().stop(argv[1]);
}

ConsoleFunction(FModSetMute, void, 2, 3, "(bMute, [groupName]) Mutes a channel group, or the master.")
{
   // The script gives the value first so that the group can be left out at the end, while the
   // manager takes the group first. The arguments are therefore swapped here and in the two
   // setters below.
   manager().setMute(optionalGroup(argc, argv, 2), strToBool(argv[1]));
}

ConsoleFunction(FModSetVolume, void, 2, 3, "(volume, [groupName]) Sets the volume of a channel group, or the master.")
{
   // The number is passed on as parsed, with no range applied here.
   manager().setVolume(optionalGroup(argc, argv, 2), strToFloat(argv[1]));
}

ConsoleFunction(FModSetPitch, void, 2, 3, "(pitch, [groupName]) Sets the pitch of a channel group, or the master.")
{
   manager().setPitch(optionalGroup(argc, argv, 2), strToFloat(argv[1]));
}

ConsoleFunction(FModGetMute, bool, 1, 2, "([groupName]) Whether a channel group, or the master, is muted.")
{
   // The group is the only argument of the getters, so its index is 1 rather than the 2 used by
   // the setters.
   return manager().getMute(optionalGroup(argc, argv, 1));
}

ConsoleFunction(FModGetVolume, F32, 1, 2, "([groupName]) The volume of a channel group, or the master.")
{
   return manager().getVolume(optionalGroup(argc, argv, 1));
}

ConsoleFunction(FModGetPitch, F32, 1, 2, "([groupName]) 1 when a channel group, or the master, has a pitch, else 0.")
{
   // The pitch is reduced to a flag: 0.5 and 2 both give 1, and only 0 gives 0. A script can't use
   // this to save a pitch and restore it with FModSetPitch.
   return manager().getPitch(optionalGroup(argc, argv, 1)) != 0.0f ? 1.0f : 0.0f;
}

ConsoleFunction(FModPlayMusicCue, bool, 2, 2, "(nID) Starts a music cue.")
{
   // The id is parsed as signed and then made unsigned, so "12" gives 12 and "-1" gives
   // 4294967295. The other cue functions convert the same way, so the same text names the same cue
   // in each.
   return manager().playMusicCue(U32(strToInt(argv[1])));
}

ConsoleFunction(FModStopMusicCue, bool, 2, 2, "(nID) Stops a music cue.")
{
   // This ends one cue by its id, while FModStopAllMusic takes no id and covers them all.
   return manager().stopMusicCue(U32(strToInt(argv[1])));
}

ConsoleFunction(FModIsMusicCuePlaying, bool, 2, 2, "(nID) Whether a music cue plays.")
{
   return manager().isMusicCuePlaying(U32(strToInt(argv[1])));
}

ConsoleFunction(FModPauseMusic, void, 1, 1, "() Pauses the music.")
{
   // Only the music call of the manager is made here, where FModPauseAll goes through the one for
   // sounds and events as well.
   manager().pauseMusic();
}

ConsoleFunction(FModResumeMusic, void, 1, 1, "() Resumes the music.")
{
   manager().resumeMusic();
}

ConsoleFunction(FModIsMusicPaused, bool, 1, 1, "() Whether the music is paused.")
{
   return manager().isMusicPaused();
}

ConsoleFunction(FModStopAllMusic, void, 1, 1, "() Stops every music cue.")
{
   manager().stopAllMusic();
}

ConsoleFunction(FModSetMuteMusic, void, 2, 2, "(bMute) Mutes the music.")
{
   // The music's mute has a manager call of its own and takes no group, so it is set apart from
   // the channel group mute of FModSetMute.
   manager().setMuteMusic(strToBool(argv[1]));
}

ConsoleFunction(FModIsMusicMuted, bool, 1, 1, "() Whether the music is muted.")
{
   return manager().isMusicMuted();
}

ConsoleFunction(FModSetMusicVolume, void, 2, 2, "(musicVol) Sets the music's volume.")
{
   // As with the group volumes, no range is applied before the manager gets the number.
   manager().setMusicVolume(strToFloat(argv[1]));
}

ConsoleFunction(FModGetMusicVolume, F32, 1, 1, "() The music's volume.")
{
   return manager().getMusicVolume();
}

ConsoleFunction(FModUnloadMusic, void, 1, 1, "() Stops the music and frees its sound data.")
{
   // FModLoadMusicData is the counterpart that loads the sound data again.
   manager().unloadMusic();
}

ConsoleFunction(FModSetMusicParam, void, 3, 3, "(nID, fParam) Sets a music parameter.")
{
   // The id is converted as for the cues, and the value as a float: "5" and "0.25" arrive as 5 and
   // 0.25.
   manager().setMusicParam(U32(strToInt(argv[1])), strToFloat(argv[2]));
}

ConsoleFunction(FModGetMusicParam, F32, 2, 2, "(nID) A music parameter; -1 when there is none.")
{
   // Nothing here makes the -1 for a missing parameter; it has to come from the manager.
   return manager().getMusicParam(U32(strToInt(argv[1])));
}

ConsoleFunction(FModLoadMusicData, void, 1, 1, "() Loads the music's sound data.")
{
   manager().loadMusicData();
}

void registerSoundFunctions()
{
   // The declarations have to stay between the begin and end of the group, both naming FMod. Every
   // function defined above is listed once, and a new one needs its line here as well as its
   // definition.
   ConsoleGroupBegin(FMod, "FMod Sound Functions.");
   ConsoleDeclare(FModInit);
   ConsoleDeclare(FModUnloadAll);
   ConsoleDeclare(FModStopAll);
   ConsoleDeclare(FModPauseAll);
   ConsoleDeclare(FModResumeAll);
   ConsoleDeclare(FModLoadEvent);
   ConsoleDeclare(FModLoadEventData);
   ConsoleDeclare(FModFreeEventData);
   ConsoleDeclare(FModAddChannelGroup);
   ConsoleDeclare(FModRemoveChannelGroup);
   ConsoleDeclare(FModUnloadAllByChannelGroup);
   ConsoleDeclare(FModStopAllByChannelGroup);
   ConsoleDeclare(FModStopAllByChannelGroupNow);
   ConsoleDeclare(FModStopAllEventsByGroup);
   ConsoleDeclare(FModPauseAllByChannelGroup);
   ConsoleDeclare(FModResumeAllByChannelGroup);
   ConsoleDeclare(FModLoadSound);
   ConsoleDeclare(FModLoadStream);
   ConsoleDeclare(FModPlay);
   ConsoleDeclare(FModPlayStream);
   ConsoleDeclare(FModResume);
   ConsoleDeclare(FModPause);
   ConsoleDeclare(FModStop);
   ConsoleDeclare(FModSetMute);
   ConsoleDeclare(FModSetVolume);
   ConsoleDeclare(FModSetPitch);
   ConsoleDeclare(FModGetMute);
   ConsoleDeclare(FModGetVolume);
   ConsoleDeclare(FModGetPitch);
   ConsoleDeclare(FModPlayMusicCue);
   ConsoleDeclare(FModStopMusicCue);
   ConsoleDeclare(FModIsMusicCuePlaying);
   ConsoleDeclare(FModPauseMusic);
   ConsoleDeclare(FModResumeMusic);
   ConsoleDeclare(FModIsMusicPaused);
   ConsoleDeclare(FModStopAllMusic);
   ConsoleDeclare(FModSetMuteMusic);
   ConsoleDeclare(FModIsMusicMuted);
   ConsoleDeclare(FModSetMusicVolume);
   ConsoleDeclare(FModGetMusicVolume);
   ConsoleDeclare(FModUnloadMusic);
   ConsoleDeclare(FModSetMusicParam);
   ConsoleDeclare(FModGetMusicParam);
   ConsoleDeclare(FModLoadMusicData);
   ConsoleGroupEnd(FMod);
}
