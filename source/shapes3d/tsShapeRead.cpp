/*
 * Reads a shape from a stream and builds its lists, whatever the file's version. The version word
 * picks the path: older files are first rewritten into the sectioned layout, newer ones are loaded
 * as one block, and both then pass through the same assembly. Sequences come from the stream
 * before the assembly runs, which lets the assembly correct their indices afterwards. Those
 * corrections depend on order: keys are regrouped first, then skins become ordinary objects, then
 * ground frames move to their own lists. References are checked and the shape initialised only
 * when all of that has succeeded.
 */
#include "console/console.h"
#include "core/stream.h"
#include "core/stringTable.h"
#include "shapes3d/tsBufferReader.h"
#include "shapes3d/tsMaterialList.h"
#include "shapes3d/tsMesh.h"
#include "shapes3d/tsShape.h"

#include <algorithm>
#include <memory>

namespace
{
   // The fewest bytes any sequence record takes: its name index, duration, priority, ground
   // frames and four sets of two words.
   constexpr U32 MinSequenceBytes = 52;

   U32 bytesLeft(Stream& stream)
   {
      const U32 size = stream.getStreamSize();
      const U32 position = stream.getPosition();
      return size > position ? size - position : 0;
   }

   bool readSet(Stream& stream, BitSet192& set)
   {
      return set.read(stream);
   }

   // Reads count records of the given words each, each through read.
   template<class Record, class ReadOne>
   bool readRecords(TSBufferReader& reader, S32 count, U32 words, Vector<Record>& out, ReadOne readOne)
   {
      out.clear();
      if (!reader.checkCount(count, words))
      {
         return false;
      }
      out.setSize(U32(count));
      for (Record& record : out)
      {
         readOne(record);
      }
      return !reader.failed();
   }
}

// Reads one record, whose fields depend on the version, in stream order. After a failed read the
// remaining reads are skipped but the code runs on, so the fields mean something only if the
// result is true. oldFirstKeyframe is written only below version 17.
bool TSShape::Sequence::read(Stream& stream, S32 version, S32* oldFirstKeyframe)
{
   bool ok = true;
   flags = 0;
   if (version >= 22)
   {
      ok = stream.readU32(&flags);
   }
   if (version >= 17)
   {
      ok = ok && stream.readS32(&numKeyframes);
   }
   else
   {
      S32 first = 0;
      S32 last = 0;
      ok = ok && stream.readS32(&first) && stream.readS32(&last);
      // Files below version 17 store a range of keyframes: first 12 and last 20 give 8 keyframes.
      // The start is handed back because convertOldSequences needs it to find the key bases.
      numKeyframes = offsetIndex(last, -S64(first));
      *oldFirstKeyframe = first;
   }
   ok = ok && stream.readF32(&duration);
   if (version < 22)
   {
      // Before version 22 these were three separate bytes in this order; any value but 0 sets the
      // matching bit.
      const U32 bits[3] = {Blend, Cyclic, MakePath};
      for (U32 bit : bits)
      {
         U8 value = 0;
         ok = ok && stream.readU8(&value);
         flags |= value != 0 ? bit : 0;
      }
   }
   ok = ok && stream.readS32(&priority) && stream.readS32(&firstGroundFrame) && stream.readS32(&numGroundFrames);
   if (version >= 22)
   {
      ok = ok && stream.readS32(&baseRotation) && stream.readS32(&baseTranslation) && stream.readS32(&baseScale);
   }
   else if (version >= 17)
   {
      ok = ok && stream.readS32(&baseRotation);
      // In these versions one node state holds both rotation and translation, so the two share a
      // base, and below they share a member set too.
      baseTranslation = baseRotation;
   }
   if (version >= 17)
   {
      ok = ok && stream.readS32(&baseObjectState) && stream.readS32(&baseDecalState);
   }
   if (version >= 9)
   {
      ok = ok && stream.readS32(&firstTrigger) && stream.readS32(&numTriggers);
   }
   if (version >= 8)
   {
      ok = ok && stream.readF32(&toolBegin);
   }
   ok = ok && readSet(stream, rotationMatters);
   if (version >= 22)
   {
      ok = ok && readSet(stream, translationMatters) && readSet(stream, scaleMatters);
   }
   else
   {
      translationMatters = rotationMatters;
      scaleMatters.clear();
   }
   // Sets that only files below version 17 carry. Nothing uses them, but they must be read to keep
   // the stream in step.
   BitSet192 dropped;
   if (version < 17)
   {
      ok = ok && readSet(stream, dropped);
   }
   if (version >= 11)
   {
      ok = ok && readSet(stream, decalMatters);
   }
   if (version >= 6)
   {
      ok = ok && readSet(stream, iflMatters);
   }
   ok = ok && readSet(stream, visMatters) && readSet(stream, frameMatters) && readSet(stream, matFrameMatters);
   if (version < 17)
   {
      ok = ok && readSet(stream, dropped);
   }
   // Not stored in the file: worked out from the sets just read, so it has to come after all of
   // them.
   dirtyFlags = 0;
   if (rotationMatters.testAny() || translationMatters.testAny() || scaleMatters.testAny())
   {
      dirtyFlags |= TransformDirty;
   }
   dirtyFlags |= visMatters.testAny() ? VisDirty : 0;
   dirtyFlags |= frameMatters.testAny() ? FrameDirty : 0;
   dirtyFlags |= matFrameMatters.testAny() ? MatFrameDirty : 0;
   dirtyFlags |= decalMatters.testAny() ? DecalDirty : 0;
   dirtyFlags |= iflMatters.testAny() ? IflDirty : 0;
   return ok;
}

// The caller owns the returned shape. If reading fails, the partly filled shape is deleted here
// and null is returned.
ResourceInstance* createShapeResource(Stream& stream)
{
   TSShape* shape = new TSShape;
   if (!shape->read(stream))
   {
      delete shape;
      return nullptr;
   }
   return shape;
}

bool TSShape::read(Stream& stream)
{
   S32 word = 0;
   if (!stream.readS32(&word))
   {
      Con::error("Error: bad shape file.");
      return false;
   }
   // The low byte is the version and the upper 16 bits are the exporter version: 0x00740018 gives
   // version 24 and exporter version 116.
   const S32 version = word & 0xFF;
   exporterVersion = S16(U32(word) >> 16);
   if (version > CurrentVersion)
   {
      Con::error("Error: attempt to load a version %i dts-shape, can currently only load version %i and before.",
                 version, CurrentVersion);
      return false;
   }
   readVersion = version;
   S32 sizeWords = 0;
   S32 start16 = 0;
   S32 start8 = 0;
   bool ok = false;
   if (version < 19)
   {
      Con::print("... Shape with old version.");
      ok = readOldShape(stream, version, sizeWords, start16, start8);
   }
   else
   {
      stream.readS32(&sizeWords);
      stream.readS32(&start16);
      stream.readS32(&start8);
      // The stream status covers the three reads above, whose results are not tested one by one.
      // The size is compared in 64 bits before anything is allocated, so a large word count cannot
      // wrap.
      ok = stream.getStatus() == Stream::Ok && sizeWords >= 0 && U64(sizeWords) * 4 <= bytesLeft(stream);
      if (ok)
      {
         // Left uninitialised: the read fills it.
         shapeData.reset(new U8[size_t(sizeWords) * 4]);
         ok = stream.read(U32(sizeWords) * 4, shapeData.get()) && readSequences(stream, version);
      }
      if (ok)
      {
         materialList = new TSMaterialList;
         ok = materialList->read(stream, version);
      }
   }
   // Both paths meet here with the same three values describing the block. The chain stops at the
   // first failure, so the assembly never runs on sections that were refused, nor the reference
   // check on a shape that was not fully assembled.
   TSBufferReader reader;
   ok = ok && reader.setSections(shapeData.get(), U32(sizeWords), start16, start8) && assembleShape(reader, version) &&
        checkReferences();
   if (!ok)
   {
      Con::error("Error: bad shape file.");
      return false;
   }
   init();
   return true;
}

// Appends the sequences to the shape; both the old and the newer path call it with the stream
// standing at the sequence count.
bool TSShape::readSequences(Stream& stream, S32 version)
{
   S32 count = 0;
   // Dividing the bytes left avoids a product that could wrap. With 520 bytes left, at most 10
   // sequences are accepted.
   if (!stream.readS32(&count) || count < 0 || U32(count) > bytesLeft(stream) / MinSequenceBytes)
   {
      return false;
   }
   for (S32 i = 0; i < count; i++)
   {
      Sequence sequence;
      S32 oldFirstKeyframe = 0;
      if (!stream.readS32(&sequence.nameIndex) || !sequence.read(stream, version, &oldFirstKeyframe))
      {
         return false;
      }
      sequences.push_back(sequence);
      // Kept in step with the sequences, one entry each, because convertOldSequences looks the
      // value up by the sequence's position.
      oldFirstKeyframes.push_back(oldFirstKeyframe);
   }
   return true;
}

// Reads the sections in a fixed order that must match what readOldShape writes, guards included.
// The counts in the header size the lists that follow, so a field added or moved here shifts
// everything behind it.
bool TSShape::assembleShape(TSBufferReader& reader, S32 version)
{
   const S32 numNodes = reader.getS32();
   const S32 numObjects = reader.getS32();
   const S32 numDecals = reader.getS32();
   const S32 numSubShapes = reader.getS32();
   const S32 numIflMaterials = reader.getS32();
   S32 numNodeRotations = 0;
   S32 numNodeTranslations = 0;
   S32 numNodeUniformScales = 0;
   S32 numNodeAlignedScales = 0;
   S32 numNodeArbitraryScales = 0;
   if (version < 22)
   {
      // Below version 22 a single count covers the default transforms and the keys. With 10 nodes
      // and 70 states, 60 keys remain for rotations and as many for translations.
      numNodeRotations = offsetIndex(reader.getS32(), -S64(numNodes));
      numNodeTranslations = numNodeRotations;
   }
   else
   {
      numNodeRotations = reader.getS32();
      numNodeTranslations = reader.getS32();
      numNodeUniformScales = reader.getS32();
      numNodeAlignedScales = reader.getS32();
      numNodeArbitraryScales = reader.getS32();
   }
   const S32 numGroundFrames = version >= 24 ? reader.getS32() : 0;
   const S32 numObjectStates = reader.getS32();
   const S32 numDecalStates = reader.getS32();
   const S32 numTriggers = reader.getS32();
   const S32 numDetails = reader.getS32();
   const S32 numMeshes = reader.getS32();
   const S32 numSkins = version < 23 ? reader.getS32() : 0;
   const S32 numNames = reader.getS32();
   // Stored as a whole number and widened to a float.
   smallestVisibleSize = F32(reader.getS32());
   smallestVisibleDL = reader.getS32();
   reader.checkGuard();
   if (reader.failed() || numNodes > MaxNodesAndObjects || numObjects > MaxNodesAndObjects)
   {
      return false;
   }

   radius = reader.getF32();
   tubeRadius = reader.getF32();
   center = reader.getPoint3F();
   boundsMin = reader.getPoint3F();
   boundsMax = reader.getPoint3F();

   reader.checkGuard();
   // The number passed, 5 here, has to equal the words the reader function takes for one record.
   // The results of these calls are not looked at one by one; the reader's failure state is tested
   // before the meshes are read.
   readRecords(reader, numNodes, 5, nodes, [&reader](Node& node) {
      node.nameIndex = reader.getS32();
      node.parentIndex = reader.getS32();
      node.firstObject = reader.getS32();
      node.firstChild = reader.getS32();
      node.nextSibling = reader.getS32();
   });
   reader.checkGuard();
   readRecords(reader, numObjects, 6, objects, [&reader](Object& object) {
      object.nameIndex = reader.getS32();
      object.numMeshes = reader.getS32();
      object.startMeshIndex = reader.getS32();
      object.nodeIndex = reader.getS32();
      object.nextSibling = reader.getS32();
      object.firstDecal = reader.getS32();
   });
   reader.checkGuard();
   readRecords(reader, numDecals, 5, decals, [&reader](Decal& decal) {
      decal.nameIndex = reader.getS32();
      decal.numMeshes = reader.getS32();
      decal.startMeshIndex = reader.getS32();
      decal.objectIndex = reader.getS32();
      decal.nextSibling = reader.getS32();
   });
   reader.checkGuard();
   readRecords(reader, numIflMaterials, 5, iflMaterials, [&reader](IflMaterial& ifl) {
      ifl.nameIndex = reader.getS32();
      ifl.materialSlot = reader.getS32();
      ifl.firstFrame = reader.getS32();
      ifl.firstFrameOffTimeIndex = reader.getS32();
      ifl.numFrames = reader.getS32();
   });
   reader.checkGuard();
   reader.read32(numSubShapes, subShapeFirstNode);
   reader.read32(numSubShapes, subShapeFirstObject);
   reader.read32(numSubShapes, subShapeFirstDecal);
   reader.checkGuard();
   reader.read32(numSubShapes, subShapeNumNodes);
   reader.read32(numSubShapes, subShapeNumObjects);
   reader.read32(numSubShapes, subShapeNumDecals);
   reader.checkGuard();

   S32 meshSlots = numMeshes;
   Vector<S32> presence;
   if (version < 16)
   {
      // Below version 16 this section has its own slot count, which replaces the header's mesh
      // count.
      meshSlots = reader.getS32();
      reader.read32(meshSlots, presence);
   }

   // The default transforms stand in front of the keys in both widths, so they must be read first.
   // Rotations and translations come from different sections, which is why their reads can
   // alternate.
   reader.read16(numNodes, defaultRotations);
   reader.read32(numNodes, defaultTranslations);
   reader.read32(numNodeTranslations, nodeTranslations);
   reader.read16(numNodeRotations, nodeRotations);
   reader.checkGuard();
   if (version >= 22)
   {
      reader.read32(numNodeUniformScales, nodeUniformScales);
      reader.read32(numNodeAlignedScales, nodeAlignedScales);
      reader.read32(numNodeArbitraryScales, nodeArbitraryScaleFactors);
      reader.read16(numNodeArbitraryScales, nodeArbitraryScaleRots);
      reader.checkGuard();
   }
   if (version >= 24)
   {
      reader.read32(numGroundFrames, groundTranslations);
      reader.read16(numGroundFrames, groundRotations);
      reader.checkGuard();
   }
   readRecords(reader, numObjectStates, 3, objectStates, [&reader](ObjectState& state) {
      state.visibility = reader.getF32();
      state.frameIndex = reader.getS32();
      state.matFrameIndex = reader.getS32();
   });
   reader.checkGuard();
   reader.read32(numDecalStates, decalStates);
   reader.checkGuard();
   readRecords(reader, numTriggers, 2, triggers, [&reader](Trigger& trigger) {
      trigger.state = reader.getU32();
      trigger.position = reader.getF32();
   });
   reader.checkGuard();
   readRecords(reader, numDetails, 7, details, [&reader](Detail& detail) {
      detail.nameIndex = reader.getS32();
      detail.subShapeNum = reader.getS32();
      detail.objectDetailNum = reader.getS32();
      detail.size = reader.getF32();
      detail.averageError = reader.getF32();
      detail.maxError = reader.getF32();
      detail.polyCount = reader.getS32();
   });
   reader.checkGuard();
   if (reader.failed() || !readMeshes(reader, version, meshSlots, presence))
   {
      return false;
   }
   reader.checkGuard();

   // Every name takes at least one byte, its terminator, so the count can be checked before the
   // list is sized.
   if (!reader.checkCount(numNames, 0, 0, 1))
   {
      return false;
   }
   names.setSize(U32(numNames));
   for (StringTableEntry& name : names)
   {
      const char* text = reader.getString();
      if (text == nullptr)
      {
         return false;
      }
      name = StringTable::insert(text);
   }
   reader.checkGuard();
   // The node keys of these files count the default transforms in front.
   if (version < 17 && !convertOldSequences(0, oldFirstKeyframes, oldKeyframeBaseList, numNodes))
   {
      return false;
   }

   if (version < 23)
   {
      Vector<S32> detailFirstSkin;
      Vector<S32> detailNumSkins;
      reader.read32(numDetails, detailFirstSkin);
      reader.read32(numDetails, detailNumSkins);
      reader.checkGuard();
      Vector<TSMesh*> skins;
      bool ok = reader.checkCount(numSkins, 1);
      TSMeshContext context{reader, version, numNodes, skins};
      for (S32 i = 0; ok && i < numSkins; i++)
      {
         // Stored even when the assembly of the mesh fails, so that the loop below still deletes
         // whatever came back.
         skins.push_back(TSMesh::assembleMesh(context, TSMesh::SkinMeshType, &ok));
      }
      reader.checkGuard();
      if (ok && !reader.failed())
      {
         convertSkins(skins, detailFirstSkin, detailNumSkins);
      }
      // Skins that were placed have been swapped out for null, so this frees only those left over,
      // or all of them if the conversion did not run.
      for (TSMesh* skin : skins)
      {
         delete skin;
      }
      // The object limit is tested again because convertSkins may have added objects since the
      // first test.
      if (!ok || reader.failed() || objects.size() > U32(MaxNodesAndObjects))
      {
         return false;
      }
   }

   // Comes after convertOldSequences, which expects node bases that still count the default
   // transforms; this step takes them off.
   if (version < 22 && !convertGroundFrames())
   {
      return false;
   }
   newerFormat = version >= 23;
   objectBufferOffsets.setSize(objects.size());
   for (S32& offset : objectBufferOffsets)
   {
      offset = -1;
   }
   return !reader.failed();
}

// Fills one entry of meshes for each slot, null included, because objects refer to their meshes by
// slot number.
bool TSShape::readMeshes(TSBufferReader& reader, S32 version, S32 slots, const Vector<S32>& presence)
{
   // Every slot takes at least its type word (or, in files below version 16, its presence flag).
   if (!reader.checkCount(slots, version < 16 ? 0 : 1))
   {
      return false;
   }
   TSMeshContext context{reader, version, S32(nodes.size()), meshes};
   for (S32 i = 0; i < slots; i++)
   {
      // A negative flag means the slot has no mesh data in the section, so nothing is read for it,
      // not even a type word.
      if (version < 16 && presence[U32(i)] < 0)
      {
         meshes.push_back(nullptr);
         continue;
      }
      bool ok = true;
      TSMesh* mesh = TSMesh::assembleMesh(context, reader.getS32(), &ok);
      if (!ok)
      {
         return false;
      }
      // copyMesh only reserves room for the bounds in these versions, so they are computed from
      // the mesh here. Decal meshes are left out.
      if (mesh != nullptr && version < 19 && mesh->getMeshType() != TSMesh::DecalMeshType)
      {
         mesh->computeBounds();
      }
      meshes.push_back(mesh);
   }
   return true;
}

// Makes ordinary objects out of skins that are listed by detail. Each round builds one object with
// at most one skin from each detail. Say detail 0 has skins A and B and detail 1 has C: the first
// round gives A, C, the second gives B, and the third finds nothing and ends the loop. Placed
// skins pass to meshes; the others stay in skins for the caller to delete.
void TSShape::convertSkins(Vector<TSMesh*>& skins, const Vector<S32>& detailFirstSkin,
                           const Vector<S32>& detailNumSkins)
{
   const U32 count = skins.size();
   if (objects.empty() || meshes.empty() || count == 0)
   {
      return;
   }
   const U32 firstSlot = meshes.size();
   const U32 oldObjectCount = objects.size();
   Vector<TSMesh*> produced;
   U32 newObjects = 0;
   for (;;)
   {
      // The produced meshes are appended behind the existing slots later, so the start index
      // already counts from firstSlot.
      Object object = {0, 0, S32(firstSlot + produced.size()), -1, -1, -1};
      const U32 objectStart = produced.size();
      for (U32 d = 0; d < detailFirstSkin.size(); d++)
      {
         const S32 first = detailFirstSkin[d];
         TSMesh* found = nullptr;
         if (first >= 0 && U32(first) < count)
         {
            const U32 end = std::min(count, U32(first) + U32(std::max(detailNumSkins[d], 0)));
            for (U32 slot = U32(first); slot < end && found == nullptr; slot++)
            {
               // Takes the skin and leaves null in its place, so a later round moves on to the
               // next one and the caller does not delete it.
               std::swap(found, skins[slot]);
            }
         }
         produced.push_back(found);
      }
      // Empty slots at the end are cut off, but one between two skins stays, since the position in
      // the run stands for the detail.
      while (produced.size() > objectStart && produced.last() == nullptr)
      {
         produced.pop_back();
      }
      object.numMeshes = S32(produced.size() - objectStart);
      // A round that places no skin places none later either: the skins left belong to no detail.
      if (object.numMeshes == 0)
      {
         break;
      }
      objects.push_back(object);
      newObjects++;
   }
   for (TSMesh* mesh : produced)
   {
      meshes.push_back(mesh);
   }
   if (newObjects == 0)
   {
      return;
   }
   // The new objects sit at the end of the list, so a single sub-shape can take them in by a
   // larger count.
   if (subShapeNumObjects.size() == 1)
   {
      subShapeNumObjects[0] += S32(newObjects);
   }
   const ObjectState defaultState = {1.0f, 0, 0};
   // The new states go in right behind the first oldObjectCount states, which keeps one state for
   // each object at the front. With 5 old and 2 new objects they take indices 5 and 6.
   const U32 insertAt = std::min(oldObjectCount, objectStates.size());
   for (U32 i = 0; i < newObjects; i++)
   {
      objectStates.insert(insertAt, defaultState);
   }
   for (Sequence& sequence : sequences)
   {
      // The insertion pushed the keys back, so each base moves by the same amount: in that example
      // base 5 becomes 7.
      sequence.baseObjectState = offsetIndex(sequence.baseObjectState, newObjects);
   }
}

// Below version 22 ground frames lie among the node keys, and their indices count the default
// transforms in front. This rebases the node indices and copies the ground frames into their own
// lists; the node keys stay where they are.
bool TSShape::convertGroundFrames()
{
   const S32 numNodes = S32(nodes.size());
   for (Sequence& sequence : sequences)
   {
      sequence.baseRotation = offsetIndex(sequence.baseRotation, -S64(numNodes));
      sequence.baseTranslation = offsetIndex(sequence.baseTranslation, -S64(numNodes));
      sequence.baseScale = 0;
      // With 10 nodes, a first ground frame of 70 and 3 frames, keys 60 to 62 are copied. Working
      // in 64 bits keeps the range test below from overflowing.
      const S64 from = S64(sequence.firstGroundFrame) - numNodes;
      const S32 count = sequence.numGroundFrames;
      if (count < 0 || (count > 0 && (from < 0 || from + count > S64(nodeTranslations.size()) ||
                                      from + count > S64(nodeRotations.size()))))
      {
         return false;
      }
      // Set before the copy, while the list's size is still the index at which this sequence's
      // frames will start.
      sequence.firstGroundFrame = S32(groundTranslations.size());
      for (S32 j = 0; j < count; j++)
      {
         groundTranslations.push_back(nodeTranslations[U32(from + j)]);
         groundRotations.push_back(nodeRotations[U32(from + j)]);
      }
   }
   return true;
}
