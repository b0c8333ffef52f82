/*
 * Pairs numbers with names for the 2D layer's enumerated settings and translates either way. Each
 * setting has a file-local entry array and a public table that joins the array to its length. Both
 * lookups walk a table from the front and stop at the first match, so the order of entries matters
 * only where a name or value repeats. The tables are constant and the lookups keep no state.
 */
#include "O2D/o2dEnumTables.h"

#include "platform/platformString.h"

namespace
{
   const EnumTable::Entry WorldLimitEntries[] = {
      {0, "OFF"}, {1, "NULL"}, {2, "RIGID"}, {3, "BOUNCE"}, {4, "CLAMP"}, {5, "STICKY"}, {6, "KILL"},
   };
   const EnumTable::Entry DetectionEntries[] = {{0, "FULL"}, {1, "CIRCLE"}, {2, "POLYGON"}, {3, "CUSTOM"}};
   // Numbering starts at 1 here, so the same word has different values in different tables: RIGID
   // is 1 as a response but 2 as a world limit. A value must be looked up in the table it came
   // from.
   const EnumTable::Entry ResponseEntries[] = {
      {1, "RIGID"}, {2, "BOUNCE"}, {3, "CLAMP"}, {4, "STICKY"}, {5, "KILL"}, {6, "CUSTOM"},
   };
   const EnumTable::Entry SrcBlendEntries[] = {
      {0, "ZERO"},
      {1, "ONE"},
      {0x306, "DST_COLOR"},
      {0x307, "ONE_MINUS_DST_COLOR"},
      {0x302, "SRC_ALPHA"},
      {0x303, "ONE_MINUS_SRC_ALPHA"},
      {0x304, "DST_ALPHA"},
      {0x305, "ONE_MINUS_DST_ALPHA"},
      {0x308, "SRC_ALPHA_SATURATE"},
   };
   // The two blend tables differ: SRC_COLOR exists only here, while DST_COLOR and
   // SRC_ALPHA_SATURATE exist only among the source factors.
   const EnumTable::Entry DstBlendEntries[] = {
      {0, "ZERO"},          {1, "ONE"},
      {0x300, "SRC_COLOR"}, {0x301, "ONE_MINUS_SRC_COLOR"},
      {0x302, "SRC_ALPHA"}, {0x303, "ONE_MINUS_SRC_ALPHA"},
      {0x304, "DST_ALPHA"}, {0x305, "ONE_MINUS_DST_ALPHA"},
   };
   const EnumTable::Entry ParticleOrientationEntries[] = {{0, "ALIGNED"}, {1, "FIXED"}, {2, "RANDOM"}};
   const EnumTable::Entry EmitterTypeEntries[] = {{0, "POINT"}, {1, "LINEX"}, {2, "LINEY"}, {3, "AREA"}};
   const EnumTable::Entry EffectModeEntries[] = {{0, "INFINITE"}, {1, "CYCLE"}, {2, "KILL"}, {3, "STOP"}};
   const EnumTable::Entry TextAlignEntries[] = {{0, "Left"}, {1, "Center"}, {2, "Right"}, {3, "Justify"}};
   const EnumTable::Entry PathTypeEntries[] = {{0, "LINEAR"}, {1, "BEZIER"}, {2, "CATMULL"}, {3, "CUSTOM"}};
   const EnumTable::Entry PathFollowModeEntries[] = {{0, "WRAP"}, {1, "REVERSE"}, {2, "RESTART"}};
}

// The counts are written by hand and bound both lookups. Adding an entry needs its count raised as
// well, or the entry is never found; a count above the array's length would read past its end.
const EnumTable o2dWorldLimitTable = {7, WorldLimitEntries};
const EnumTable o2dDetectionTable = {4, DetectionEntries};
const EnumTable o2dResponseTable = {6, ResponseEntries};
const EnumTable o2dSrcBlendTable = {9, SrcBlendEntries};
const EnumTable o2dDstBlendTable = {8, DstBlendEntries};
const EnumTable o2dParticleOrientationTable = {3, ParticleOrientationEntries};
const EnumTable o2dEmitterTypeTable = {4, EmitterTypeEntries};
const EnumTable o2dEffectModeTable = {4, EffectModeEntries};
const EnumTable o2dTextAlignTable = {4, TextAlignEntries};
const EnumTable o2dPathTypeTable = {4, PathTypeEntries};
const EnumTable o2dPathFollowModeTable = {3, PathFollowModeEntries};

// Since 0 is a real value in several tables, a caller that must tell a miss apart passes something
// no entry uses. With -1, "rigid" in the world limit table gives 2 and an unknown word gives -1.
S32 o2dEnumValue(const EnumTable& table, const char* name, S32 notFound)
{
   for (S32 index = 0; index < table.size; index++)
   {
      if (strCompareNoCase(name, table.table[index].name) == 0)
      {
         return table.table[index].value;
      }
   }
   return notFound;
}

const char* o2dEnumName(const EnumTable& table, S32 value)
{
   for (S32 index = 0; index < table.size; index++)
   {
      if (table.table[index].value == value)
      {
         return table.table[index].name;
      }
   }
   return "";
}
