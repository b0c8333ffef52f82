// A path in a saved script: its nodes and riders travel as dynamic fields ("nodeCount", "node0"
// ..., "objectCount", "object0" ...), and postInit builds the path again from them once the saved
// objects exist. A rider names its object by the object's save-time "mountID".
#include "O2D/o2dArgumentReaders.h"
#include "O2D/o2dEnumTables.h"
#include "O2D/o2dPath.h"
#include "console/console.h"
#include "core/utility.h"
#include "platform/platformString.h"
#include "sim/dynamicFieldDictionary.h"

#include <algorithm>

namespace
{
   // Room for four floats of "%f" and their blanks; a rider's fields with a mountID of any length
   // are formatted in a buffer of their own size.
   constexpr U32 NodeTextSize = 4 * 48;

   StringTableEntry field(const char* name)
   {
      return StringTable::insert(name);
   }

   struct IndexText
   {
      explicit IndexText(U32 index) { strFormat(text, sizeof(text), "%u", index); }
      char text[16];
   };

   F32 elementFloat(const char* text, U32 index)
   {
      return strToFloat(getStringElement(text, index));
   }

   S32 elementInt(const char* text, U32 index)
   {
      return strToInt(getStringElement(text, index));
   }

   // What one saved rider holds.
   struct SavedRider
   {
      S32 mountId = 0;
      S32 start = 0;
      S32 end = 0;
      F32 speed = 0.0f;
      S32 direction = 1;
      bool orient = false;
      F32 rotationOffset = 0.0f;
      S32 loops = 0;
      S32 followMode = 0;
   };

   // The rider's elements: eight of them in the older form, without the rotation offset; false for
   // fewer.
   bool readSavedRider(const char* text, SavedRider& rider)
   {
      const U32 count = getStringElementCount(text);
      if (count < 8)
      {
         return false;
      }
      const bool older = count == 8;
      rider.mountId = elementInt(text, 0);
      rider.start = elementInt(text, 1);
      rider.end = elementInt(text, 2);
      rider.speed = elementFloat(text, 3);
      // A saved direction is +1 or -1, as attachObject's argument is read.
      rider.direction = elementInt(text, 4) > 0 ? 1 : -1;
      rider.orient = elementInt(text, 5) != 0;
      rider.rotationOffset = older ? 0.0f : elementFloat(text, 6);
      rider.loops = elementInt(text, older ? 6 : 7);
      rider.followMode = o2dEnumValue(o2dPathFollowModeTable, getStringElement(text, older ? 7 : 8), o2dPath::Wrap);
      return true;
   }
}

void o2dPath::writeFields(Stream& stream, U32 tabStop)
{
   char count[16];
   strFormat(count, sizeof(count), "%u", mNodes.size());
   setDataField(field("nodeCount"), nullptr, count);
   for (U32 index = 0; index < mNodes.size(); index++)
   {
      const PathNode& node = mNodes[index];
      char text[NodeTextSize];
      strFormat(text, sizeof(text), "%f %f %f %f", node.position.x, node.position.y, node.rotation, node.weight);
      setDataField(field("node"), IndexText(index).text, text);
   }
   strFormat(count, sizeof(count), "%u", U32(mRiders.size()));
   setDataField(field("objectCount"), nullptr, count);
   for (U32 index = 0; index < mRiders.size(); index++)
   {
      const PathedObject& rider = *mRiders[index];
      o2dSceneObject* object = rider.object;
      if (!object)
      {
         continue;
      }
      const char* mountId = object->getDataField(field("mountID"), nullptr);
      const char* followMode = o2dEnumName(o2dPathFollowModeTable, rider.followMode);
      const U32 size = U32(strLength(mountId) + strLength(followMode)) + 256;
      Vector<char> text;
      text.setSize(size);
      strFormat(text.address(), size, "%s %d %d %f %d %d %f %d %s", mountId, rider.startNode, rider.endNode,
                rider.speed, rider.currentDirection, rider.orient ? 1 : 0, rider.rotationOffset, rider.loops,
                followMode);
      setDataField(field("object"), IndexText(index).text, text.address());
   }
   Parent::writeFields(stream, tabStop);
   setDataField(field("nodeCount"), nullptr, "");
   for (U32 index = 0; index < mNodes.size(); index++)
   {
      setDataField(field("node"), IndexText(index).text, "");
   }
}

void o2dPath::postInit()
{
   const SimObjectPtr<o2dPath> self(this);
   Parent::postInit();
   if (self.isNull() || !getSceneGraph())
   {
      return;
   }
   const S32 nodeCount = strToInt(getDataField(field("nodeCount"), nullptr));
   const S32 riderCount = strToInt(getDataField(field("objectCount"), nullptr));
   setDataField(field("nodeCount"), nullptr, "");
   setDataField(field("objectCount"), nullptr, "");
   // Saved counts come from a file: each entry is a field of its own, so no count can be larger
   // than the number of fields the object holds.
   const S32 fields = getFieldDictionary() ? S32(getFieldDictionary()->getFieldCount()) : 0;
   for (S32 index = 0; index < std::min(nodeCount, fields); index++)
   {
      const IndexText name{U32(index)};
      const char* text = getDataField(field("node"), name.text);
      if (getStringElementCount(text) < 4)
      {
         if (text[0] != '\0')
         {
            Con::warn("o2dPath::postInit() - Invalid node%d '%s'; skipped!", index, text);
         }
      }
      else
      {
         const o2dVector position(elementFloat(text, 0), elementFloat(text, 1));
         const F32 rotation = elementFloat(text, 2);
         const F32 weight = elementFloat(text, 3);
         if (findNode(position, rotation, weight) == -1)
         {
            addNode(position, rotation, weight, -1);
         }
      }
      setDataField(field("node"), name.text, "");
   }
   for (S32 index = 0; index < std::min(riderCount, fields); index++)
   {
      const IndexText name{U32(index)};
      const char* text = getDataField(field("object"), name.text);
      SavedRider saved;
      const bool valid = readSavedRider(text, saved);
      if (!valid && text[0] != '\0')
      {
         Con::warn("o2dPath::postInit() - Invalid object%d '%s'; skipped!", index, text);
      }
      setDataField(field("object"), name.text, "");
      if (!valid)
      {
         continue;
      }
      // Only an object that was given a save-time id can be the one saved.
      o2dSceneObject* found = nullptr;
      for (o2dSceneObject* object = getSceneGraph()->getFirstSceneObject(); object && !found;
           object = getSceneGraph()->getNextSceneObject(object))
      {
         const char* mountId = object->getFieldDictionary() ? object->getDataField(field("mountID"), nullptr) : "";
         if (mountId[0] != '\0' && strToInt(mountId) == saved.mountId)
         {
            found = object;
         }
      }
      if (!found)
      {
         continue;
      }
      const SimObjectPtr<o2dSceneObject> object(found);
      attachObject(saved.start, found, saved.speed, saved.direction, saved.orient, saved.end, saved.followMode,
                   saved.loops, true);
      if (self.isNull())
      {
         return;
      }
      if (!object.isNull())
      {
         setRotationOffset(object, saved.rotationOffset);
      }
      if (self.isNull() || !getSceneGraph())
      {
         return;
      }
   }
}
