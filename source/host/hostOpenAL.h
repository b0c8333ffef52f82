#pragma once
// OpenAL Soft, loaded as "OpenAl32" with the first use of sound. Once loaded it stays mapped for
// the life of the process: its mixing threads may be inside it at any time.

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

// One row per function the engine calls, by its OpenAL name. The thread-local context and the
// loopback device are extensions OpenAL Soft exports by name.
#define ORBRIX_OPENAL_FUNCTIONS(X)                                                                           \
   X(alGetError)                                                                                             \
   X(alGenSources)                                                                                           \
   X(alDeleteSources)                                                                                        \
   X(alSourcei)                                                                                              \
   X(alSourcef)                                                                                              \
   X(alSource3f)                                                                                             \
   X(alGetSourcei)                                                                                           \
   X(alSourcePlay)                                                                                           \
   X(alSourcePause)                                                                                          \
   X(alSourceStop)                                                                                           \
   X(alGenBuffers)                                                                                           \
   X(alDeleteBuffers)                                                                                        \
   X(alBufferData)                                                                                           \
   X(alSourceQueueBuffers)                                                                                   \
   X(alSourceUnqueueBuffers)                                                                                 \
   X(alcOpenDevice)                                                                                          \
   X(alcCloseDevice)                                                                                         \
   X(alcCreateContext)                                                                                       \
   X(alcDestroyContext)                                                                                      \
   X(alcGetString)                                                                                           \
   X(alcIsExtensionPresent)                                                                                  \
   X(alcSetThreadContext)                                                                                    \
   X(alcGetThreadContext)                                                                                    \
   X(alcLoopbackOpenDeviceSOFT)                                                                              \
   X(alcRenderSamplesSOFT)

namespace HostOpenAL
{
#define ORBRIX_OPENAL_MEMBER(function) decltype(&::function) function;
   struct Functions
   {
      ORBRIX_OPENAL_FUNCTIONS(ORBRIX_OPENAL_MEMBER)
   };
#undef ORBRIX_OPENAL_MEMBER

   // The bound table, loading the library on the first call; nullptr when it does not load or
   // lacks a function (tried again at the next call).
   const Functions* load();
}
