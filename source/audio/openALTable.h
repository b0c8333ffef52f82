/*
 * Declares the table of function pointers through which the audio code calls OpenAL, and the row
 * list it is built from. ORBRIX_OPENAL_ENTRIES is expanded with a different X for each purpose:
 * here to declare the members, in the implementation to fill in the stubs and to bind the entries
 * by name. Adding a row therefore adds a member, a stub and a required import together. Loading
 * and unloading rewrite the one shared gOpenAL in place, so code should call through the table
 * each time: a pointer copied out of it would still lead to the old function afterwards.
 */
#pragma once
// The audio layer's OpenAL entry points, loaded at run time from "OpenAl32". While the library is
// not loaded every entry holds a stub: void ones do nothing, the queries answer "no", and the
// error queries answer an error, so that code running without a driver needs no checks of its
// own.

#include "host/hostOpenAL.h"

// The reverb extension's entry points; OpenAL Soft has none.
typedef ALenum (*EAXSetFunction)(const struct _GUID* propertySet, ALuint property, ALuint source, ALvoid* value,
                                 ALuint size);
// It has the same signature as EAXSetFunction, which lets a single stub stand in for both. The two
// types are written out by hand, while the core entries take theirs from the declared functions.
// The property set is passed by pointer, so naming struct _GUID is enough and its definition is
// not needed here. The stub returns 0, the same number as AL_NO_ERROR, and leaves the memory
// behind value untouched, so a caller should give that memory a sensible content beforehand and
// not take a 0 as proof that it was filled.
typedef ALenum (*EAXGetFunction)(const struct _GUID* propertySet, ALuint property, ALuint source, ALvoid* value,
                                 ALuint size);

// One row per core entry point, in binding order, with what its stub returns.
#define ORBRIX_OPENAL_ENTRIES(X)                                                                             \
   X(alEnable, 0)                                                                                            \
   X(alDisable, 0)                                                                                           \
   X(alIsEnabled, 0)                                                                                         \
   X(alGetBoolean, 0)                                                                                        \
   X(alGetInteger, 0)                                                                                        \
   X(alGetFloat, 0)                                                                                          \
   X(alGetDouble, 0)                                                                                         \
   X(alGetBooleanv, 0)                                                                                       \
   X(alGetIntegerv, 0)                                                                                       \
   X(alGetFloatv, 0)                                                                                         \
   X(alGetDoublev, 0)                                                                                        \
   X(alGetString, 0)                                                                                         \
   X(alGetError, 0xA003)                                                                                     \
   X(alIsExtensionPresent, 0)                                                                                \
   X(alGetProcAddress, 0)                                                                                    \
   X(alGetEnumValue, 0xA002)                                                                                 \
   X(alListeneri, 0)                                                                                         \
   X(alListenerf, 0)                                                                                         \
   X(alListener3f, 0)                                                                                        \
   X(alListenerfv, 0)                                                                                        \
   X(alGetListeneri, 0)                                                                                      \
   X(alGetListenerf, 0)                                                                                      \
   X(alGetListener3f, 0)                                                                                     \
   X(alGetListenerfv, 0)                                                                                     \
   X(alGenSources, 0)                                                                                        \
   X(alDeleteSources, 0)                                                                                     \
   X(alIsSource, 0)                                                                                          \
   X(alSourcei, 0)                                                                                           \
   X(alSourcef, 0)                                                                                           \
   X(alSource3f, 0)                                                                                          \
   X(alSourcefv, 0)                                                                                          \
   X(alGetSourcei, 0)                                                                                        \
   X(alGetSourcef, 0)                                                                                        \
   X(alGetSourcefv, 0)                                                                                       \
   X(alSourcePlayv, 0)                                                                                       \
   X(alSourcePausev, 0)                                                                                      \
   X(alSourceStopv, 0)                                                                                       \
   X(alSourceRewindv, 0)                                                                                     \
   X(alSourcePlay, 0)                                                                                        \
   X(alSourcePause, 0)                                                                                       \
   X(alSourceStop, 0)                                                                                        \
   X(alSourceRewind, 0)                                                                                      \
   X(alGenBuffers, 0)                                                                                        \
   X(alDeleteBuffers, 0)                                                                                     \
   X(alIsBuffer, 0)                                                                                          \
   X(alBufferData, 0)                                                                                        \
   X(alGetBufferi, 0)                                                                                        \
   X(alGetBufferf, 0)                                                                                        \
   X(alSourceQueueBuffers, 0)                                                                                \
   X(alSourceUnqueueBuffers, 0)                                                                              \
   X(alDistanceModel, 0)                                                                                     \
   X(alDopplerFactor, 0)                                                                                     \
   X(alDopplerVelocity, 0)                                                                                   \
   X(alcOpenDevice, 0)                                                                                       \
   X(alcCloseDevice, 0)                                                                                      \
   X(alcCreateContext, 0)                                                                                    \
   X(alcMakeContextCurrent, 0)                                                                               \
   X(alcProcessContext, 0)                                                                                   \
   X(alcGetCurrentContext, 0)                                                                                \
   X(alcGetContextsDevice, 0)                                                                                \
   X(alcSuspendContext, 0)                                                                                   \
   X(alcDestroyContext, 0)                                                                                   \
   X(alcGetError, 0xA001)

// The members have no initial values, so a table declared as a local variable holds unusable
// pointers until every one is assigned; makeStubTable does that before it returns its table. Core
// members bear the names of the functions they stand for, and a call reads
// gOpenAL.alSourcePlay(source). An entry the library may lack must not become a row, since a
// missing row makes the whole load fail: it belongs with the members written by hand below, with
// its own stub in setStubs and its own bindExtension call.
struct OpenALEntryTable
{
// Turns a row into one member: X(alGetError, 0xA003) becomes decltype(&::alGetError) alGetError.
// The leading :: picks the global function and not the member of the same name that is being
// declared. decltype takes only the type and never uses the function, so this declaration does not
// make the program link against the OpenAL library. The stub's result plays no part here, but the
// macro must accept it because every row passes two arguments.
#define ORBRIX_OPENAL_ENTRY_MEMBER(function, stubResult) decltype(&::function) function;
   ORBRIX_OPENAL_ENTRIES(ORBRIX_OPENAL_ENTRY_MEMBER)
#undef ORBRIX_OPENAL_ENTRY_MEMBER
   EAXSetFunction EAXSet;
   // Both EAX members stay out of the row list because they are optional: when one is missing,
   // loading logs an error, puts the stub in its place and still succeeds. A true result from
   // loadOpenALLibrary therefore does not tell whether reverb is available. After a load the
   // pointer leads either to the extension or to the stub and is not null, so testing it for null
   // tells nothing either.
   EAXGetFunction EAXGet;
};

// Every call of the audio layer (and of the video's sound) goes through this table.
extern OpenALEntryTable gOpenAL;

// Unloads first, then binds every entry point; false (with a console error per missing name, and
// the stubs back in place) when any core one is missing.
bool loadOpenALLibrary();
// Every entry back to its stub. The library itself stays mapped: another thread may be inside it.
void unloadOpenALLibrary();
