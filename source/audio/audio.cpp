#include "audio/audio.h"

#include "platform/serviceTrace.h"

// No audio source exists yet: the update has nothing to do.

void alxUpdate()
{
   ServiceTrace::note("alxUpdate");
}
