#pragma once
// The sound library's result codes: every operation answers one, 0 meaning success.

#include "platform/types.h"

enum SoundResult : S32
{
   SoundOk = 0,
   SoundErrInvalidHandle = 1,
   SoundErrInvalidParam = 2,
   SoundErrNotInitialized = 3,
   SoundErrInitialized = 4,
   SoundErrLibraryMissing = 5,
   SoundErrOutputInit = 6,
   SoundErrFormat = 7,
   SoundErrFileBad = 8,
   SoundErrFileNotFound = 9,
   SoundErrChannelAlloc = 10,
   SoundErrOpenAL = 11,
   SoundErrNotFound = 12,
   SoundErrEventProjects = 13,
   SoundErrMusicData = 14,
   SoundErrTooLong = 15,
   SoundErrOutputCreateBuffer = 58,
};

// The text of a result ("output buffer not created" for 58).
const char* getSoundResultText(S32 result);

namespace HostSound
{
   // Where the library's console messages go (the game's console); none is printed until set.
   typedef void (*MessageHandler)(bool warning, const char* text);
   void setMessageHandler(MessageHandler handler);
   void report(bool warning, const char* format, ...) __attribute__((format(printf, 2, 3)));
}
