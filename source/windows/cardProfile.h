#pragma once
// Adapts the renderer's preferences to the video card: the profile scripts register card
// profiles and system-specific device preferences, the first profile that matches the card
// sets the preferences, and the first time a card is seen a profile or default script runs.

#include "core/tVector.h"
#include "platform/types.h"

class CardProfileManager
{
public:
   struct CardProfile
   {
      char* vendor;
      char* renderer;
      bool safeMode;
      bool lockArray;
      bool subImage;
      bool fogTexture;
      bool noEnvColor;
      bool clipHigh;
      bool deleteContext;
      bool texCompress;
      bool interiorLock;
      bool skipFirstFog;
      bool only16;
      bool noArraysAlpha;
      // nullptr when the profile names no file.
      char* proFile;
   };

   struct OSCardProfile
   {
      char* vendor;
      char* renderer;
      bool allowOpenGL;
      bool allowD3D;
      bool preferOpenGL;
   };

   // The whole run for the card's vendor and renderer strings; both lists are empty afterwards.
   static void processProfiles(const char* vendor, const char* renderer);
   // Runs a script file of the working directory; one that does not open is skipped silently.
   static void execScript(const char* fileName);

   // The profile's texts are copied.
   static void addProfile(const CardProfile& profile);
   static void addOSProfile(const OSCardProfile& profile);
   static void clearProfiles();
   static void clearOSProfiles();

   // The capability score, 25 to 100, from the current capability record.
   static U32 capabilityScore();
   // The default script for a score and a processor clock.
   static const char* defaultScript(U32 score, U32 mhz);

private:
   // Scripts may register profiles outside a run; the lists free what they still hold at exit.
   struct Lists
   {
      ~Lists();
      Vector<CardProfile> profiles;
      Vector<OSCardProfile> osProfiles;
   };

   static Lists smLists;
};
