/*
 * Tests whether the indices and ranges stored in a shape stay inside the arrays they refer to,
 * before other code follows them. checkReferences walks the shape's tables in turn, from nodes to
 * meshes, and last hands each sequence to checkSequence. Both only read the shape, and the first
 * entry that does not fit ends the check with false. A reference that may be absent is stored as
 * -1.
 */
#include "shapes3d/tsMaterialList.h"
#include "shapes3d/tsMesh.h"
#include "shapes3d/tsShape.h"

namespace
{
   bool isName(S32 index, U32 count)
   {
      return index >= -1 && index < S32(count);
   }

   // first..first+count-1 inside an array of size entries.
   bool isRange(S64 first, S64 count, U32 size)
   {
      // The 64-bit sum cannot wrap for 32-bit inputs. An empty range may start at size itself:
      // first 5, count 0, size 5 passes.
      return first >= 0 && count >= 0 && first + count <= S64(size);
   }

   // The keys of a member set: members x keyframes from base.
   bool keysFit(const BitSet192& members, S32 base, S32 keyframes, U32 size)
   {
      // With 3 members, 10 keyframes and base 20, the keys fill entries 20 to 49, so size must be
      // at least 50. An empty set passes whatever its base holds.
      const U32 count = members.count();
      return count == 0 || isRange(base, S64(count) * keyframes, size);
   }
}

bool TSShape::checkSequence(const Sequence& sequence) const
{
   if (!isName(sequence.nameIndex, names.size()) || sequence.numKeyframes < 0)
   {
      return false;
   }
   const U32 nodeCount = nodes.size();
   const U32 objectCount = objects.size();
   if (sequence.rotationMatters.end() > nodeCount || sequence.translationMatters.end() > nodeCount ||
       sequence.scaleMatters.end() > nodeCount || sequence.visMatters.end() > objectCount ||
       sequence.frameMatters.end() > objectCount || sequence.matFrameMatters.end() > objectCount ||
       sequence.decalMatters.end() > decals.size() || sequence.iflMatters.end() > iflMaterials.size())
   {
      return false;
   }
   const S32 keys = sequence.numKeyframes;
   if (!keysFit(sequence.rotationMatters, sequence.baseRotation, keys, nodeRotations.size()) ||
       !keysFit(sequence.translationMatters, sequence.baseTranslation, keys, nodeTranslations.size()))
   {
      return false;
   }
   // Each flag is tested by itself, so a sequence with two of them set must fit both arrays. An
   // arbitrary scale splits into a rotation and factors under the same index, hence two checks.
   if (((sequence.flags & Sequence::UniformScale) != 0 &&
        !keysFit(sequence.scaleMatters, sequence.baseScale, keys, nodeUniformScales.size())) ||
       ((sequence.flags & Sequence::AlignedScale) != 0 &&
        !keysFit(sequence.scaleMatters, sequence.baseScale, keys, nodeAlignedScales.size())) ||
       ((sequence.flags & Sequence::ArbitraryScale) != 0 &&
        (!keysFit(sequence.scaleMatters, sequence.baseScale, keys, nodeArbitraryScaleRots.size()) ||
         !keysFit(sequence.scaleMatters, sequence.baseScale, keys, nodeArbitraryScaleFactors.size()))))
   {
      return false;
   }
   // The three object sets share one run of states, so an object in several sets counts once:
   // visibility {0, 2} and frames {2, 5} make 3 members, or 12 states at 4 keyframes. The union is
   // built in a copy to leave the sequence unchanged.
   BitSet192 objectMembers = sequence.visMatters;
   objectMembers.unite(sequence.frameMatters).unite(sequence.matFrameMatters);
   if (!keysFit(objectMembers, sequence.baseObjectState, keys, objectStates.size()) ||
       !keysFit(sequence.decalMatters, sequence.baseDecalState, keys, decalStates.size()))
   {
      return false;
   }
   return isRange(sequence.firstGroundFrame, sequence.numGroundFrames, groundTranslations.size()) &&
          isRange(sequence.firstGroundFrame, sequence.numGroundFrames, groundRotations.size()) &&
          isRange(sequence.firstTrigger, sequence.numTriggers, triggers.size());
}

bool TSShape::checkReferences() const
{
   const U32 nameCount = names.size();
   if (nodes.size() > U32(MaxNodesAndObjects) || objects.size() > U32(MaxNodesAndObjects) ||
       objectStates.size() < objects.size())
   {
      return false;
   }
   // Node 0 can only have parent -1, and node 3 may name -1 to 2. This order also rules out
   // cycles.
   for (U32 i = 0; i < nodes.size(); i++)
   {
      // Parents come first: animation walks the nodes in order.
      if (!isName(nodes[i].nameIndex, nameCount) || nodes[i].parentIndex < -1 || nodes[i].parentIndex >= S32(i))
      {
         return false;
      }
   }
   for (const Object& object : objects)
   {
      if (!isName(object.nameIndex, nameCount) || !isRange(object.startMeshIndex, object.numMeshes, meshes.size()) ||
          object.nodeIndex < -1 || object.nodeIndex >= S32(nodes.size()))
      {
         return false;
      }
   }
   // Unlike an object, which may have node -1, a decal must belong to an existing object.
   for (const Decal& decal : decals)
   {
      if (!isName(decal.nameIndex, nameCount) || !isRange(decal.startMeshIndex, decal.numMeshes, meshes.size()) ||
          decal.objectIndex < 0 || decal.objectIndex >= S32(objects.size()))
      {
         return false;
      }
   }
   // Without a material list the count is 0, so any IFL material fails below.
   const U32 materialCount = materialList != nullptr ? materialList->size() : 0;
   // The name may not be -1 here: readIflMaterials indexes the name table with it directly, and
   // falls back to materialSlot when the file cannot be opened.
   for (const IflMaterial& ifl : iflMaterials)
   {
      if (ifl.nameIndex < 0 || ifl.nameIndex >= S32(nameCount) || ifl.materialSlot < 0 ||
          ifl.materialSlot >= S32(materialCount))
      {
         return false;
      }
   }
   for (U32 s = 0; s < subShapeFirstNode.size(); s++)
   {
      if (!isRange(subShapeFirstNode[s], subShapeNumNodes[s], nodes.size()) ||
          !isRange(subShapeFirstObject[s], subShapeNumObjects[s], objects.size()) ||
          !isRange(subShapeFirstDecal[s], subShapeNumDecals[s], decals.size()))
      {
         return false;
      }
   }
   // A negative sub-shape number is accepted, and objectDetailNum is then not tested.
   for (const Detail& detail : details)
   {
      if (!isName(detail.nameIndex, nameCount) || detail.subShapeNum >= S32(subShapeFirstNode.size()) ||
          (detail.subShapeNum >= 0 && detail.objectDetailNum < 0))
      {
         return false;
      }
   }
   // Null entries are allowed in the mesh table and skipped.
   for (const TSMesh* mesh : meshes)
   {
      if (mesh != nullptr && !mesh->checkMaterials(materialCount))
      {
         return false;
      }
   }
   for (const Sequence& sequence : sequences)
   {
      if (!checkSequence(sequence))
      {
         return false;
      }
   }
   return true;
}
