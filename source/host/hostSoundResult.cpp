#include "host/hostSoundResult.h"

#include <cstdarg>
#include <cstdio>

namespace
{
   struct ResultText
   {
      S32 result;
      const char* text;
   };

   constexpr ResultText Texts[] = {
      {SoundOk, "No errors."},
      {SoundErrInvalidHandle, "An invalid or released handle was used."},
      {SoundErrInvalidParam, "An invalid argument was passed."},
      {SoundErrNotInitialized, "The sound system is not initialised."},
      {SoundErrInitialized, "The sound system is already initialised."},
      {SoundErrLibraryMissing, "A library the sound system needs could not be loaded."},
      {SoundErrOutputInit, "The sound device could not be opened."},
      {SoundErrFormat, "The sound is neither WAV nor Ogg Vorbis."},
      {SoundErrFileBad, "The sound is damaged or cannot be played."},
      {SoundErrFileNotFound, "The file could not be opened."},
      {SoundErrChannelAlloc, "There is no free channel."},
      {SoundErrOpenAL, "OpenAL refused the operation."},
      {SoundErrNotFound, "No such event, group, cue or parameter."},
      {SoundErrEventProjects, "event projects are not supported; the project was not loaded"},
      {SoundErrMusicData, "music data is not supported; nothing was loaded"},
      {SoundErrTooLong, "The sound is too long to be played whole."},
      {SoundErrOutputCreateBuffer, "output buffer not created"},
   };

   HostSound::MessageHandler sHandler = nullptr;
}

const char* getSoundResultText(S32 result)
{
   for (const ResultText& entry : Texts)
   {
      if (entry.result == result)
      {
         return entry.text;
      }
   }
   return "Unknown error.";
}

void HostSound::setMessageHandler(MessageHandler handler)
{
   sHandler = handler;
}

void HostSound::report(bool warning, const char* format, ...)
{
   if (sHandler == nullptr)
   {
      return;
   }
   char text[512];
   va_list arguments;
   va_start(arguments, format);
   std::vsnprintf(text, sizeof(text), format, arguments);
   va_end(arguments);
   sHandler(warning, text);
}
