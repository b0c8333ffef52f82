/*
 * Gives scripts a set of console commands over the audio layer, for the driver, sounds, the
 * listener and channels. Arguments arrive as text; a command that takes an ALEnum name first has
 * lookupAudioEnum turn it into a number under a mask that fits the use, and gives up on -1. Sounds
 * travel between scripts and the layer as integer handles, with 0 for no sound. No state is held
 * here: what a command changes lives in the layer or in OpenAL.
 */
#include "audio/audioBuffer.h"
#include "audio/audioSourceLayer.h"
#include "audio/openALTable.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "math/mMatrix.h"
#include "platform/platformString.h"
#include "sim/simManager.h"

#include <cstdio>

namespace
{
   // Scripts hold a handle as a signed integer, so one with its top bit set is negative there; the
   // cast back restores the same bits.
   AudioHandle handleArgument(const char* text)
   {
      return AudioHandle(strToInt(text));
   }

   // Elements 3, 7 and 11 are the translation. The others, among them 1, 5 and 9, which the source
   // layer reads as a direction, stay as MatrixF's constructor leaves them.
   MatrixF placedAt(F32 x, F32 y, F32 z)
   {
      MatrixF transform;
      transform[3] = x;
      transform[7] = y;
      transform[11] = z;
      return transform;
   }

   // A position given as one text of three numbers or as three numbers; false for any other
   // count.
   bool readPosition(S32 count, const char** values, F32* x, F32* y, F32* z)
   {
      // With a count of 0 or 2 the outputs are left untouched, so a caller that ignores the result
      // must set them first.
      if (count == 1)
      {
         *x = *y = *z = 0.0f;
         // The zeros set above stand in for numbers the text lacks: "4 5" gives 4, 5, 0.
         strScan(values[0], "%g %g %g", x, y, z);
         return true;
      }
      if (count == 3)
      {
         *x = strToFloat(values[0]);
         *y = strToFloat(values[1]);
         *z = strToFloat(values[2]);
         return true;
      }
      return false;
   }

   // The text lives in a console return buffer, so the caller doesn't free it. Each number takes
   // at least seven characters: 1.5 comes out as two spaces and 1.500.
   const char* formatThreeFloats(F32 x, F32 y, F32 z)
   {
      char* text = Con::allocReturnBuffer(64);
      // Three very large floats need more than 64 characters; snprintf then cuts the text short
      // but still ends it with a null.
      std::snprintf(text, 64, "%7.3f %7.3f %7.3f", x, y, z);
      return text;
   }
}

// Starting while a driver runs stops that one first, sounds included, because startAudioDriver
// begins with stopAudioDriver.
ConsoleFunction(OpenALInitDriver, bool, 1, 1, "() Starts the audio layer's OpenAL driver.")
{
   if (!startAudioDriver())
   {
      return false;
   }
   registerAudioResourceTypes();
   return true;
}

ConsoleFunction(OpenALShutdownDriver, void, 1, 1, "() Stops every sound and the OpenAL driver.")
{
   stopAudioDriver();
}

ConsoleFunction(OpenALRegisterExtensions, void, 1, 1, "() Does nothing; kept for older scripts.") {}

ConsoleFunction(alGetString, const char*, 2, 2, "(ALEnum) The OpenAL library's text for the name.")
{
   const S32 name = lookupAudioEnum(AudioEnumContext | AudioEnumGet, argv[1]);
   if (name == -1)
   {
      Con::error("alGetString: invalid enum name '%s'", argv[1]);
      return "";
   }
   const ALchar* text = gOpenAL.alGetString(ALenum(name));
   // OpenAL returns null for a name it refuses; scripts get an empty text instead.
   return text ? Con::copyToReturnBuffer(text) : "";
}

ConsoleFunction(alxGetWaveLen, S32, 2, 2, "(fileName) The length of a sound file in milliseconds.")
{
   Resource<AudioBuffer> buffer = findAudioBuffer(argv[1]);
   if (buffer.isNull())
   {
      return 0;
   }
   return alxGetWaveLen(buffer->ensureALBuffer());
}

// The type of the named object picks the form: a profile brings its own file, a description needs
// one as the next argument. A null object fails both casts and ends at the message. The sound is
// created but not started; alxPlay with the handle does that.
ConsoleFunction(alxCreateSource, S32, 2, 6,
                "(profile [, x, y, z]) or (description, fileName [, x, y, z]) Creates a sound; its handle, or 0.")
{
   SimObject* object = Sim::findObject(argv[1]);
   if (AudioProfile* profile = dynamic_cast<AudioProfile*>(object))
   {
      // With no coordinates the transform is null, and the source layer then plays the sound
      // beside the listener rather than at a point.
      if (argc == 2)
      {
         return S32(alxCreateSourceFromProfile(profile, nullptr));
      }
      // A missing coordinate reads as 0.
      const MatrixF transform = placedAt(strToFloat(argv[2]), argc > 3 ? strToFloat(argv[3]) : 0.0f,
                                         argc > 4 ? strToFloat(argv[4]) : 0.0f);
      return S32(alxCreateSourceFromProfile(profile, &transform));
   }
   if (AudioDescription* description = dynamic_cast<AudioDescription*>(object))
   {
      if (argc < 3)
      {
         return 0;
      }
      if (argc == 3)
      {
         return S32(alxCreateSourceFromDatablock(description, nullptr, argv[2], nullptr));
      }
      // Coordinates start one argument later than for a profile because argv[2] is the file:
      // (description, file, 5) places the sound at 5, 0, 0.
      const MatrixF transform = placedAt(strToFloat(argv[3]), argc > 4 ? strToFloat(argv[4]) : 0.0f,
                                         argc > 5 ? strToFloat(argv[5]) : 0.0f);
      return S32(alxCreateSourceFromDatablock(description, &transform, argv[2], nullptr));
   }
   Con::print("Unable to locate audio profile/description '%s'", argv[1]);
   return 0;
}

ConsoleFunction(alxSourcef, void, 4, 4, "(handle, ALEnum, value) Sets a float parameter of a sound.")
{
   // The table row must have each bit of the mask, so a name that exists but isn't a settable
   // float of a sound is refused like an unknown one.
   const S32 name = lookupAudioEnum(AudioEnumSource | AudioEnumSet | AudioEnumFloat, argv[2]);
   if (name == -1)
   {
      Con::error("cAudio_alxSourcef: invalid enum name '%s'", argv[2]);
      return;
   }
   alxSourcef(handleArgument(argv[1]), name, strToFloat(argv[3]));
}

ConsoleFunction(alxSource3f, void, 3, 6, "(handle, ALEnum, x, y, z) Sets a three-float parameter of a sound.")
{
   const S32 name = lookupAudioEnum(AudioEnumSource | AudioEnumSet | AudioEnumFloat3, argv[2]);
   if (name == -1)
   {
      Con::error("cAudio_alxSource3f: invalid enum name '%s'", argv[2]);
      return;
   }
   F32 x, y, z;
   // The floats have no starting value and are read only after readPosition returns true. argc
   // counts the command's name too: 4 or 6 passes, while 3 or 5 leaves a count of 0 or 2 and ends
   // in the error.
   if (!readPosition(argc - 3, argv + 3, &x, &y, &z))
   {
      Con::error("cAudio_alxSource3f: wrong number of args");
      return;
   }
   alxSource3f(handleArgument(argv[1]), name, x, y, z);
}

ConsoleFunction(alxSourcei, void, 4, 4, "(handle, ALEnum, value) Sets an integer parameter of a sound.")
{
   const S32 name = lookupAudioEnum(AudioEnumSource | AudioEnumSet | AudioEnumInt, argv[2]);
   if (name == -1)
   {
      Con::error("cAudio_alxSourcei: invalid enum name '%s'", argv[2]);
      return;
   }
   alxSourcei(handleArgument(argv[1]), name, strToInt(argv[3]));
}

ConsoleFunction(alxGetSourcef, F32, 3, 3, "(handle, ALEnum) A float parameter of a sound.")
{
   const S32 name = lookupAudioEnum(AudioEnumSource | AudioEnumGet | AudioEnumFloat, argv[2]);
   if (name == -1)
   {
      Con::error("cAudio_alxGetSourcef: invalid enum name '%s'", argv[2]);
      // A script can tell this 0 from a real value of 0 only by the error in the console.
      return 0.0f;
   }
   return alxGetSourcef(handleArgument(argv[1]), name);
}

ConsoleFunction(alxGetSource3f, const char*, 3, 3, "(handle, ALEnum) A three-float parameter of a sound.")
{
   const S32 name = lookupAudioEnum(AudioEnumSource | AudioEnumGet | AudioEnumFloat3, argv[2]);
   if (name == -1)
   {
      Con::error("cAudio_alxGetSource3f: invalid enum name '%s'", argv[2]);
      return "0 0 0";
   }
   // No starting value is needed: alxGetSource3f writes the three outputs on each path, zeros for
   // an unknown handle.
   F32 x, y, z;
   alxGetSource3f(handleArgument(argv[1]), name, &x, &y, &z);
   return formatThreeFloats(x, y, z);
}

ConsoleFunction(alxGetSourcei, S32, 3, 3, "(handle, ALEnum) An integer parameter of a sound.")
{
   const S32 name = lookupAudioEnum(AudioEnumSource | AudioEnumGet | AudioEnumInt, argv[2]);
   if (name == -1)
   {
      Con::error("cAudio_alxGetSourcei: invalid enum name '%s'", argv[2]);
      return 0;
   }
   return alxGetSourcei(handleArgument(argv[1]), name);
}

// A lone argument that reads as a nonzero number is taken for a handle, and one that reads as 0
// for a profile. With coordinates the first argument is looked up as a profile, number or not.
ConsoleFunction(alxPlay, S32, 2, 5, "(handle) or (profile [, x, y, z]) Plays a sound; its handle, or 0.")
{
   if (argc == 2 && strToInt(argv[1]) != 0)
   {
      return S32(alxPlayHandle(handleArgument(argv[1])));
   }
   AudioProfile* profile = dynamic_cast<AudioProfile*>(Sim::findObject(argv[1]));
   if (!profile)
   {
      Con::print("Unable to locate audio profile '%s'", argv[1]);
      return 0;
   }
   F32 x = 0.0f, y = 0.0f, z = 0.0f;
   // The result is ignored because the zeros above serve as the default. Unlike in
   // alxCreateSource, a profile without coordinates thus gets a real transform at the origin, and
   // a 3D sound is heard from there.
   readPosition(argc - 2, argv + 2, &x, &y, &z);
   const MatrixF transform = placedAt(x, y, z);
   return S32(alxPlayProfile(profile, &transform));
}

ConsoleFunction(alxStop, void, 2, 2, "(handle) Stops a sound.")
{
   const AudioHandle handle = handleArgument(argv[1]);
   // 0 is what a failed alxPlay returns, so a script can pass its result here unchecked.
   if (handle != 0)
   {
      alxStopHandle(handle);
   }
}

ConsoleFunction(alxStopAll, void, 1, 1, "() Stops every sound.")
{
   alxStopAll();
}

ConsoleFunction(alxIsPlaying, bool, 2, 5, "(handle) Whether the sound is playing.")
{
   const AudioHandle handle = handleArgument(argv[1]);
   return handle != 0 && isHandlePlaying(handle);
}

ConsoleFunction(alxListenerf, void, 3, 3, "(ALEnum, value) Sets a float parameter of the listener.")
{
   const S32 name = lookupAudioEnum(AudioEnumListener | AudioEnumSet | AudioEnumFloat, argv[1]);
   if (name == -1)
   {
      Con::error("alxListenerf: invalid enum name '%s'", argv[1]);
      return;
   }
   // Goes through the layer so that AL_GAIN_LINEAR is converted to a gain.
   alxListenerf(name, strToFloat(argv[2]));
}

ConsoleFunction(alListener3f, void, 3, 5, "(ALEnum, x, y, z) Sets a three-float parameter of the listener.")
{
   const S32 name = lookupAudioEnum(AudioEnumListener | AudioEnumSet | AudioEnumFloat3, argv[1]);
   if (name == -1)
   {
      Con::error("alListener3f: invalid enum name '%s'", argv[1]);
      return;
   }
   F32 x, y, z;
   if (!readPosition(argc - 2, argv + 2, &x, &y, &z))
   {
      Con::error("alListener3f: wrong number of arguments");
      return;
   }
   gOpenAL.alListener3f(ALenum(name), x, y, z);
}

ConsoleFunction(alxGetListenerf, F32, 2, 2, "(ALEnum) A float parameter of the listener.")
{
   const S32 name = lookupAudioEnum(AudioEnumListener | AudioEnumGet | AudioEnumFloat, argv[1]);
   if (name == -1)
   {
      Con::error("alxGetListenerf: invalid enum name '%s'", argv[1]);
      return 0.0f;
   }
   return alxGetListenerf(name);
}

ConsoleFunction(alGetListener3f, const char*, 2, 2, "(ALEnum) A three-float parameter of the listener.")
{
   const S32 name = lookupAudioEnum(AudioEnumListener | AudioEnumGet | AudioEnumFloat3, argv[1]);
   if (name == -1)
   {
      Con::error("alGetListener3f: invalid enum name '%s'", argv[1]);
      return "0 0 0";
   }
   // Set to 0 first, so that a call OpenAL refuses, which writes nothing, reads as zeros.
   ALfloat x = 0.0f, y = 0.0f, z = 0.0f;
   gOpenAL.alGetListener3f(ALenum(name), &x, &y, &z);
   return formatThreeFloats(x, y, z);
}

ConsoleFunction(alGetListeneri, S32, 2, 2, "(ALEnum) An integer parameter of the listener.")
{
   const S32 name = lookupAudioEnum(AudioEnumListener | AudioEnumGet | AudioEnumInt, argv[1]);
   if (name == -1)
   {
      Con::error("alGetListeneri: invalid enum name '%s'", argv[1]);
      return 0;
   }
   ALint value = 0;
   gOpenAL.alGetListeneri(ALenum(name), &value);
   return value;
}

ConsoleFunction(alxGetChannelVolume, F32, 2, 2, "(channelID) The volume of a channel, 0 to 1.")
{
   return alxGetChannelVolume(strToInt(argv[1]));
}

ConsoleFunction(alxSetChannelVolume, bool, 3, 3, "(channelID, volume) Sets the volume of a channel, 0 to 1.")
{
   // A volume out of range is clamped and still accepted, 1.5 becoming 1; false means a bad
   // channel.
   return alxSetChannelVolume(strToInt(argv[1]), strToFloat(argv[2]));
}

ConsoleFunction(alxGetStreamPosition, F32, 2, 2, "(handle) Seconds a streamed sound has played, or -1.")
{
   const AudioHandle handle = handleArgument(argv[1]);
   AudioStreamSource* stream = handle != 0 ? alxFindAudioStreamSource(handle) : nullptr;
   // -1 marks a handle that is 0 or belongs to no stream, since 0 would look like a stream at its
   // start.
   return stream ? stream->getElapsedTime() : -1.0f;
}

ConsoleFunction(alxGetStreamDuration, F32, 2, 2, "(handle) Seconds a streamed sound lasts, or -1.")
{
   const AudioHandle handle = handleArgument(argv[1]);
   AudioStreamSource* stream = handle != 0 ? alxFindAudioStreamSource(handle) : nullptr;
   return stream ? stream->getTotalTime() : -1.0f;
}

// Each console function defined above has its line here, between the start and end of the group; a
// new one needs a line too.
void registerAudioFunctions()
{
   ConsoleGroupBegin(Audio, "Functions dealing with the OpenAL audio layer.");
   ConsoleDeclare(OpenALInitDriver);
   ConsoleDeclare(OpenALShutdownDriver);
   ConsoleDeclare(OpenALRegisterExtensions);
   ConsoleDeclare(alGetString);
   ConsoleDeclare(alxGetWaveLen);
   ConsoleDeclare(alxCreateSource);
   ConsoleDeclare(alxSourcef);
   ConsoleDeclare(alxSource3f);
   ConsoleDeclare(alxSourcei);
   ConsoleDeclare(alxGetSourcef);
   ConsoleDeclare(alxGetSource3f);
   ConsoleDeclare(alxGetSourcei);
   ConsoleDeclare(alxPlay);
   ConsoleDeclare(alxStop);
   ConsoleDeclare(alxStopAll);
   ConsoleDeclare(alxIsPlaying);
   ConsoleDeclare(alxListenerf);
   ConsoleDeclare(alListener3f);
   ConsoleDeclare(alxGetListenerf);
   ConsoleDeclare(alGetListener3f);
   ConsoleDeclare(alGetListeneri);
   ConsoleDeclare(alxGetChannelVolume);
   ConsoleDeclare(alxSetChannelVolume);
   ConsoleDeclare(alxGetStreamPosition);
   ConsoleDeclare(alxGetStreamDuration);
   ConsoleGroupEnd(Audio);
}
