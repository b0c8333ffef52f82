#pragma once
// Footstep sounds and dust colours per material name, filled by addMaterialMapping into the one
// object named "MaterialPropertyMap".

#include "math/color.h"
#include "sim/simObject.h"

class MaterialPropertyMap : public SimObject
{
   typedef SimObject Parent;

public:
   ConsoleClass(MaterialPropertyMap);

   struct MapEntry
   {
      StringTableEntry name;
      StringTableEntry detailTextureName;
      StringTableEntry environmentMapName;
      F32 environmentReflectance;
      S32 sound;
      ColorF puffColor[2];
   };

   MaterialPropertyMap() = default;

   // argv[0] names the material (matched ignoring case); the rest are "detail:", "environment:",
   // "color:" and "sound:" parameters.
   bool addMapping(S32 argc, const char** argv);
   // The entry of that name, ignoring case; null when there is none.
   const MapEntry* getMapEntry(const char* name) const;

private:
   MapEntry* findEntry(StringTableEntry name);
   void parseParameter(MapEntry& entry, const char* parameter);

   Vector<MapEntry> mEntries;
};
