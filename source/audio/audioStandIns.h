#pragma once
// The audio datablocks other subsystems name before the audio layer exists: a sound's profile, and
// the field type that points at one.

#include "sim/simDataBlock.h"

// A sound: its file and how it plays. The audio layer fills in what it holds.
class AudioProfile : public SimDataBlock
{
   typedef SimDataBlock Parent;

public:
   ConsoleClass(AudioProfile);
};

// Field type holding a pointer to an AudioProfile, or null.
extern S32 TypeAudioProfilePtr;
