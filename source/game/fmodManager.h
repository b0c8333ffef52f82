#pragma once
// The game's sound manager over FMOD.

class FModManager
{
public:
   // The one sound manager, created on first use.
   static FModManager* getInstance();

   // The per-frame update: finished sounds are reaped and their callbacks sent.
   void update();
   // Stops and unloads everything.
   void shutdown();
};
