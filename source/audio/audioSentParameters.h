#pragma once
// What the audio layer last sent one of its OpenAL sources, for the parameters it sets up for
// every sound. A slot's source keeps its parameters from one sound to the next, so a sound like
// the one before it (every click of one button, every shot of one weapon) costs only the calls
// whose values changed. A value that OpenAL refused is remembered as sent: sending it again
// would be refused again, so the source ends the same either way.

#include "host/hostOpenAL.h"
#include "platform/types.h"

class SentSourceParameters
{
public:
   void sendi(U32 source, ALenum name, ALint value);
   void sendf(U32 source, ALenum name, F32 value);
   void send3f(U32 source, ALenum name, F32 x, F32 y, F32 z);
   // After a call that set the parameter some other way, or that may have (a script's name and
   // type, a stream's own buffer handling), the next send of it goes to OpenAL.
   void forget(ALenum name);
   void forgetAll() { mKnown = 0; }

private:
   static constexpr S32 Count = 12;
   // The parameter's place, -1 for one the layer never sets up.
   static S32 indexOf(ALenum name);
   // Records the value's bits; false when they are what the source already holds.
   bool record(S32 index, const U32 (&words)[3]);

   U32 mKnown = 0;
   U32 mWords[Count][3] = {};
};
