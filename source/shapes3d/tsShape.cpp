/*
 * Owns the shape's meshes, billboard details and material list, and derives from the loaded arrays
 * what drawing and animation need. init rebuilds the node, object and decal links, the scale mode,
 * fade widths, polygon counts and merge offsets, and ends with the search for translucent objects,
 * which adds to the flags init has just cleared. Lookups by name go in two steps: findName gives a
 * name index, and the other find methods compare that index.
 */
#include "shapes3d/tsShape.h"

#include "platform/platformString.h"
#include "shapes3d/billboardDetail.h"
#include "shapes3d/tsMaterialList.h"
#include "shapes3d/tsMesh.h"

#include <algorithm>
#include <numbers>

TSShape::TSShape() = default;

TSShape::~TSShape()
{
   delete materialList;
   clearMeshes();
   // Slots of details that are not billboards hold null, which delete accepts.
   for (BillboardDetail* detail : billboardDetails)
   {
      delete detail;
   }
   billboardDetails.clear();
}

void TSShape::clearMeshes()
{
   for (TSMesh* mesh : meshes)
   {
      delete mesh;
   }
   meshes.clear();
}

S32 TSShape::findName(const char* name) const
{
   for (U32 i = 0; i < names.size(); i++)
   {
      if (strCompareNoCase(names[i], name) == 0)
      {
         return S32(i);
      }
   }
   return -1;
}

namespace
{
   template<class Record>
   S32 findByName(const Vector<Record>& records, S32 nameIndex)
   {
      for (U32 i = 0; i < records.size(); i++)
      {
         if (records[i].nameIndex == nameIndex)
         {
            return S32(i);
         }
      }
      return -1;
   }

   // Appends index to the list that starts at head and links through next.
   template<class Record>
   void appendToList(S32& head, Vector<Record>& records, S32 Record::*next, S32 index)
   {
      if (head < 0)
      {
         head = index;
         return;
      }
      // Appending at the tail keeps each list in index order. The walk stops at a negative link,
      // so the links must be reset before a list is built.
      S32 last = head;
      while (records[U32(last)].*next >= 0)
      {
         last = records[U32(last)].*next;
      }
      records[U32(last)].*next = index;
   }
}

S32 TSShape::findNode(S32 nameIndex) const
{
   return findByName(nodes, nameIndex);
}

S32 TSShape::findDetail(S32 nameIndex) const
{
   return findByName(details, nameIndex);
}

S32 TSShape::findSequence(S32 nameIndex) const
{
   return findByName(sequences, nameIndex);
}

void TSShape::init()
{
   // All links are cleared before any is made, since a parent's list may be extended through nodes
   // that come later in the array.
   for (Node& node : nodes)
   {
      node.firstObject = -1;
      node.firstChild = -1;
      node.nextSibling = -1;
   }
   for (U32 j = 0; j < nodes.size(); j++)
   {
      const S32 parent = nodes[j].parentIndex;
      if (parent >= 0)
      {
         appendToList(nodes[U32(parent)].firstChild, nodes, &Node::nextSibling, S32(j));
      }
   }
   for (U32 i = 0; i < objects.size(); i++)
   {
      objects[i].nextSibling = -1;
      objects[i].firstDecal = -1;
      if (objects[i].nodeIndex >= 0)
      {
         appendToList(nodes[U32(objects[i].nodeIndex)].firstObject, objects, &Object::nextSibling, S32(i));
      }
   }
   for (U32 k = 0; k < decals.size(); k++)
   {
      decals[k].nextSibling = -1;
      appendToList(objects[U32(decals[k].objectIndex)].firstDecal, decals, &Decal::nextSibling, S32(k));
   }

   // Drops HasTranslucency too; findTranslucentObjects sets it again at the end.
   flags = 0;
   for (const Sequence& sequence : sequences)
   {
      if ((sequence.flags & ScaleMask) != 0)
      {
         // Keeps the most general scale form of all sequences: one with UniformScale (1) and one
         // with AlignedScale (2) leave 2, and ArbitraryScale (4) outranks both.
         flags = (flags & ~U32(ScaleMask)) | std::max(flags & ScaleMask, sequence.flags & ScaleMask);
      }
   }

   alphaIn.setSize(details.size());
   alphaOut.setSize(details.size());
   for (U32 k = 0; k < details.size(); k++)
   {
      // The widths depend on the following detail. With sizes 100, 50 and -1, the second is the
      // last visible one and gets 0 and -1; the first gets 0.15 and 0.1 if the second is a
      // billboard, otherwise -1 for both.
      if (details[k].size < 0.0f)
      {
         alphaIn[k] = 0.0f;
         alphaOut[k] = 0.0f;
      }
      else if (k + 1 == details.size() || details[k + 1].size < 0.0f)
      {
         alphaIn[k] = 0.0f;
         alphaOut[k] = -1.0f;
      }
      else if (details[k + 1].subShapeNum < 0)
      {
         alphaIn[k] = 0.15f;
         alphaOut[k] = 0.1f;
      }
      else
      {
         alphaIn[k] = -1.0f;
         alphaOut[k] = -1.0f;
      }
   }

   for (Detail& detail : details)
   {
      if (detail.subShapeNum < 0)
      {
         continue;
      }
      const S32 first = subShapeFirstObject[U32(detail.subShapeNum)];
      const S32 end = first + subShapeNumObjects[U32(detail.subShapeNum)];
      detail.polyCount = 0;
      for (S32 i = first; i < end; i++)
      {
         const Object& object = objects[U32(i)];
         // An object may have fewer meshes than the shape has detail levels; it then adds nothing
         // to this one.
         if (detail.objectDetailNum < object.numMeshes)
         {
            const TSMesh* mesh = meshes[U32(object.startMeshIndex + detail.objectDetailNum)];
            detail.polyCount += mesh != nullptr ? mesh->getNumPolys() : 0;
         }
      }
   }

   mergeBufferSize = 0;
   for (const Object& object : objects)
   {
      S32 largest = 0;
      for (S32 d = 0; d < object.numMeshes; d++)
      {
         TSMesh* mesh = meshes[U32(object.startMeshIndex + d)];
         if (mesh != nullptr)
         {
            // All meshes of an object share one offset, and the buffer grows by the largest of
            // them: merge counts of 10, 30 and 20 take 30 entries, not 60.
            mesh->mergeBufferOffset = mergeBufferSize;
            largest = std::max(largest, S32(mesh->mergeIndices.size()));
         }
      }
      mergeBufferSize += largest;
   }

   findTranslucentObjects();
}

void TSShape::findTranslucentObjects()
{
   subShapeFirstTranslucentObject.setSize(subShapeFirstObject.size());
   for (U32 s = 0; s < subShapeFirstObject.size(); s++)
   {
      const S32 first = subShapeFirstObject[s];
      const S32 end = first + subShapeNumObjects[s];
      // The end of the range stands for no translucent object, so a loop from here to the end does
      // nothing.
      subShapeFirstTranslucentObject[s] = end;
      bool found = false;
      for (S32 i = first; i < end && !found; i++)
      {
         const Object& object = objects[U32(i)];
         for (S32 d = 0; d < object.numMeshes && !found; d++)
         {
            const TSMesh* mesh = meshes[U32(object.startMeshIndex + d)];
            if (mesh == nullptr || materialList == nullptr)
            {
               continue;
            }
            for (const TSDrawPrimitive& primitive : mesh->primitives)
            {
               // Tested before the index is masked, because such a primitive has no material whose
               // flags could be read.
               if ((primitive.matIndex & TSDrawPrimitive::NoMaterial) != 0)
               {
                  continue;
               }
               const U32 materialFlags = materialList->getFlags(primitive.matIndex & TSDrawPrimitive::MaterialMask);
               if ((materialFlags & TSMaterialList::AuxiliaryMap) == 0 &&
                   (materialFlags & TSMaterialList::Translucent) != 0)
               {
                  flags |= HasTranslucency;
                  subShapeFirstTranslucentObject[s] = i;
                  found = true;
                  break;
               }
            }
         }
      }
   }
}

TSShape::BillboardSettings TSShape::unpackBillboardSettings(S32 packed)
{
   // Unsigned, so the right shifts bring in zeros even when the top bit, the poles flag, is set.
   const U32 p = U32(packed);
   BillboardSettings settings;
   settings.equatorSteps = p & 0x7F;
   settings.polarSteps = (p >> 7) & 0x3F;
   // Six bits in steps of pi / 128: 32 gives pi / 4, and the largest value, 63, stays just below
   // pi / 2.
   settings.polarAngle = F32(((p >> 13) & 0x3F) * std::numbers::pi / 128.0);
   settings.detailLevel = S32((p >> 19) & 0x0F);
   settings.dimension = (p >> 23) & 0xFF;
   settings.includePoles = (p & 0x80000000) != 0;
   return settings;
}

void TSShape::setupBillboardDetails(TSShapeInstance* instance)
{
   if (!billboardDetails.empty())
   {
      return;
   }
   for (U32 i = 0; i < details.size(); i++)
   {
      if (details[i].subShapeNum >= 0)
      {
         continue;
      }
      // Pads with null so that a billboard's slot has the same index as its detail.
      while (billboardDetails.size() < i + 1)
      {
         billboardDetails.push_back(nullptr);
      }
      billboardDetails[i] = createBillboardDetail(instance, unpackBillboardSettings(details[i].objectDetailNum));
   }
}

ArbitraryScale readArbitraryScaleKey(const TSShape& shape, const TSShape::Sequence& sequence, S32 keyframe, S32 member)
{
   // Keys lie member by member: with 10 keyframes, member 2 at keyframe 3 is at baseScale + 23.
   const U32 index = U32(sequence.baseScale + member * sequence.numKeyframes + keyframe);
   ArbitraryScale scale;
   shape.nodeArbitraryScaleRots[index].unpack(scale.rotation);
   scale.scale = shape.nodeArbitraryScaleFactors[index];
   return scale;
}
