#pragma once
// Every stand-in for a service that is not built yet marks here where it is called. Tests listen
// to check the order in which start-up, the main loop and shutdown reach those services.

namespace ServiceTrace
{
   typedef void (*Listener)(const char* call);

   // nullptr stops listening.
   void setListener(Listener listener);
   void note(const char* call);
}
