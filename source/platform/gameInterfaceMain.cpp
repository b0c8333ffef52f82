/*
 * Calls the virtual start-up, per-pass and shutdown hooks, leaving the loop once running is
 * cleared.
 */
#include "platform/gameInterface.h"

S32 GameInterface::main(S32 argc, const char** argv)
{
   if (initialize(argc, argv))
   {
      while (isRunning())
      {
         mainLoop();
      }
      shutdown();
   }
   return mExitStatus;
}
