/*
 * Keeps a table of material properties by name and fills it from the console function
 * addMaterialMapping. That function finds the object named MaterialPropertyMap, whose addMapping
 * makes or reuses an entry and hands each further argument to parseParameter, which tells the
 * kinds apart by their prefix. Material names and prefixes match without regard to case.
 */
#include "dgl/materialPropertyMap.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "platform/platformString.h"
#include "sim/simManager.h"

ImplementConsoleClass(MaterialPropertyMap);

namespace
{
   const char* skipBlanks(const char* text)
   {
      while (*text == ' ' || *text == '\t')
      {
         text++;
      }
      return text;
   }

   // The text after prefix when text starts with it, ignoring case; null otherwise.
   const char* after(const char* text, const char* prefix)
   {
      const dsize_t length = strLength(prefix);
      return strCompareNoCaseN(text, prefix, length) == 0 ? text + length : nullptr;
   }
}

MaterialPropertyMap::MapEntry* MaterialPropertyMap::findEntry(StringTableEntry name)
{
   for (MapEntry& entry : mEntries)
   {
      if (strCompareNoCase(entry.name, name) == 0)
      {
         return &entry;
      }
   }
   return nullptr;
}

// The pointer leads into mEntries, whose entries may move when addMapping appends another; it is
// null for an unknown name.
const MaterialPropertyMap::MapEntry* MaterialPropertyMap::getMapEntry(const char* name) const
{
   for (const MapEntry& entry : mEntries)
   {
      if (strCompareNoCase(entry.name, name) == 0)
      {
         return &entry;
      }
   }
   return nullptr;
}

bool MaterialPropertyMap::addMapping(S32 argc, const char** argv)
{
   StringTableEntry name = StringTable::insert(argv[0]);
   MapEntry* entry = findEntry(name);
   if (entry != nullptr)
   {
      Con::warn("Warning, overwriting material properties for: %s", name);
   }
   else
   {
      MapEntry fresh;
      fresh.name = name;
      fresh.detailTextureName = nullptr;
      fresh.environmentMapName = nullptr;
      fresh.environmentReflectance = 0.0f;
      fresh.sound = -1;
      fresh.puffColor[0] = ColorF(0.0f, 0.0f, 0.0f, 1.0f);
      fresh.puffColor[1] = ColorF(0.0f, 0.0f, 0.0f, 1.0f);
      mEntries.push_back(fresh);
      // Points into the table, so nothing may be appended until the parameters are parsed.
      entry = &mEntries.last();
   }
   entry->name = name;
   // A reused entry loses its texture names here, but keeps its reflectance, sound and puff
   // colours until a parameter sets them.
   entry->detailTextureName = nullptr;
   entry->environmentMapName = nullptr;
   for (S32 i = 1; i < argc; i++)
   {
      parseParameter(*entry, argv[i]);
   }
   return true;
}

void MaterialPropertyMap::parseParameter(MapEntry& entry, const char* parameter)
{
   if (const char* rest = after(parameter, "detail:"))
   {
      entry.detailTextureName = StringTable::insert(skipBlanks(rest));
   }
   else if (const char* rest = after(parameter, "environment:"))
   {
      rest = skipBlanks(rest);
      const char* blank = strFindChar(rest, ' ');
      if (blank == nullptr)
      {
         entry.environmentMapName = StringTable::insert(rest);
         entry.environmentReflectance = 0.0f;
      }
      else
      {
         char mapName[256];
         // For "environment: sky 0.5" the blank is 3 characters in, so the name is "sky" and the
         // text after the blank gives 0.5. A name longer than 255 characters is cut to leave room
         // for the terminator.
         const dsize_t length =
            dsize_t(blank - rest) < sizeof(mapName) ? dsize_t(blank - rest) : sizeof(mapName) - 1;
         strCopyN(mapName, rest, length);
         mapName[length] = '\0';
         entry.environmentMapName = StringTable::insert(mapName);
         entry.environmentReflectance = strToFloat(blank + 1);
      }
   }
   else if (const char* rest = after(parameter, "color:"))
   {
      // Numbers missing from the text stay 0. The two colours share red, green and blue and differ
      // in alpha: "color: 0.5 0.4 0.3 0.6" gives the first alpha 0.6 and the second 0.
      F32 t[5] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
      strScan(rest, "%g %g %g %g %g", &t[0], &t[1], &t[2], &t[3], &t[4]);
      entry.puffColor[0] = ColorF(t[0], t[1], t[2], t[3]);
      entry.puffColor[1] = ColorF(t[0], t[1], t[2], t[4]);
   }
   else if (const char* rest = after(parameter, "sound:"))
   {
      entry.sound = strToInt(skipBlanks(rest));
   }
   else if (*parameter != '\0')
   {
      Con::warn("Warning, misunderstood material parameter: %s in materialEntry %s", parameter, entry.name);
   }
}

ConsoleFunction(
   addMaterialMapping, bool, 2, 99,
   "( materialName, map0 [ , ...-map97 ]) Use the addMaterialMapping function to create a new material "
   "map instance.\n@param materialName The material that the mapping describes.\n@param map0 ... map97 "
   "Parameters of the form \"detail: name\", \"environment: name reflectance\", \"color: r g b a0 a1\" "
   "or \"sound: type\".\n@return Returns true when the mapping was made, false when there is no "
   "object named MaterialPropertyMap")
{
   // The cast also gives null when an object of that name has another class.
   MaterialPropertyMap* map = dynamic_cast<MaterialPropertyMap*>(Sim::findObject("MaterialPropertyMap"));
   if (map == nullptr)
   {
      Con::error("Error, cannot find the global material map object");
      return false;
   }
   // argv[0] is the function's own name; skipping it puts the material name first, where
   // addMapping expects it.
   return map->addMapping(argc - 1, argv + 1);
}

void registerMaterialFunctions()
{
   ConsoleDeclareClass(MaterialPropertyMap);
   ConsoleDeclare(addMaterialMapping);
}
