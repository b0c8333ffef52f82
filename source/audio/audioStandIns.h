#pragma once
// The audio datablocks other subsystems name before the audio layer exists: a sound's profile, the
// field type that points at one, and the two calls that play it, which make no source until the
// audio layer does.

#include "sim/simDataBlock.h"

class MatrixF;

// A sound: its file and how it plays. The audio layer fills in what it holds.
class AudioProfile : public SimDataBlock
{
   typedef SimDataBlock Parent;

public:
   ConsoleClass(AudioProfile);
};

// Field type holding a pointer to an AudioProfile, or null.
extern S32 TypeAudioProfilePtr;

// A playing source; 0 is no source.
typedef U32 AudioHandle;

// A source for the profile's sound placed by transform (or none); 0 while no audio layer runs.
AudioHandle alxCreateSourceFromProfile(const AudioProfile* profile, const MatrixF* transform);
// Starts a created source; 0 does nothing.
void alxPlayHandle(AudioHandle handle);
