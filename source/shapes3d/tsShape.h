#pragma once
// The immutable description of a 3D shape: a node hierarchy with default transforms, objects
// that hang meshes on nodes, detail levels, sequences with their keyframe arrays, triggers,
// names and materials. A resource read from a ".dts" file and shared by every instance.

#include "core/resManager.h"
#include "core/stringTable.h"
#include "core/tVector.h"
#include "math/mPoint.h"
#include "platform/types.h"
#include "shapes3d/bitSet192.h"
#include "shapes3d/tsTransform.h"

#include <memory>

class BillboardDetail;
class Stream;
class TSBufferReader;
class TSMaterialList;
class TSMesh;
class TSShapeInstance;

class TSShape : public ResourceInstance
{
public:
   // Newest shape file version this reader takes.
   static constexpr S32 CurrentVersion = 24;
   // Node and object sets of sequences hold this many members.
   static constexpr S32 MaxNodesAndObjects = S32(BitSet192::Capacity);

   // Shape flags.
   enum
   {
      UniformScale = 0x01,
      AlignedScale = 0x02,
      ArbitraryScale = 0x04,
      ScaleMask = 0x07,
      IflInit = 0x40,
      HasTranslucency = 0x80
   };

   struct Node
   {
      S32 nameIndex;
      S32 parentIndex;
      S32 firstObject;
      S32 firstChild;
      S32 nextSibling;
   };

   struct Object
   {
      S32 nameIndex;
      S32 numMeshes;
      S32 startMeshIndex;
      S32 nodeIndex;
      S32 nextSibling;
      S32 firstDecal;
   };

   struct Decal
   {
      S32 nameIndex;
      S32 numMeshes;
      S32 startMeshIndex;
      S32 objectIndex;
      S32 nextSibling;
   };

   struct IflMaterial
   {
      S32 nameIndex;
      S32 materialSlot;
      S32 firstFrame;
      S32 firstFrameOffTimeIndex;
      S32 numFrames;
   };

   struct ObjectState
   {
      F32 visibility;
      S32 frameIndex;
      S32 matFrameIndex;
   };

   struct Trigger
   {
      U32 state;
      F32 position;
   };

   struct Detail
   {
      S32 nameIndex;
      // Negative: a billboard detail, whose objectDetailNum holds the packed billboard settings.
      S32 subShapeNum;
      S32 objectDetailNum;
      // Negative: never visible.
      F32 size;
      F32 averageError;
      F32 maxError;
      S32 polyCount;
   };

   struct Sequence
   {
      enum
      {
         UniformScale = 0x01,
         AlignedScale = 0x02,
         ArbitraryScale = 0x04,
         Blend = 0x08,
         Cyclic = 0x10,
         MakePath = 0x20
      };
      // Dirty flags: what the sequence animates.
      enum
      {
         TransformDirty = 0x01,
         VisDirty = 0x02,
         FrameDirty = 0x04,
         MatFrameDirty = 0x08,
         DecalDirty = 0x10,
         IflDirty = 0x20
      };

      // The record after its name index, as the file of the given version holds it.
      // oldFirstKeyframe receives the first keyframe value of files below version 17.
      bool read(Stream& stream, S32 version, S32* oldFirstKeyframe);

      S32 nameIndex = -1;
      S32 numKeyframes = 0;
      F32 duration = 0.0f;
      S32 baseRotation = 0;
      S32 baseTranslation = 0;
      S32 baseScale = 0;
      S32 baseObjectState = 0;
      S32 baseDecalState = 0;
      S32 firstGroundFrame = 0;
      S32 numGroundFrames = 0;
      S32 firstTrigger = 0;
      S32 numTriggers = 0;
      F32 toolBegin = 0.0f;
      BitSet192 rotationMatters;
      BitSet192 translationMatters;
      BitSet192 scaleMatters;
      BitSet192 visMatters;
      BitSet192 frameMatters;
      BitSet192 matFrameMatters;
      BitSet192 decalMatters;
      BitSet192 iflMatters;
      S32 priority = 0;
      U32 flags = 0;
      U32 dirtyFlags = 0;
   };

   // The billboard settings packed into a billboard detail's objectDetailNum.
   struct BillboardSettings
   {
      U32 equatorSteps;
      U32 polarSteps;
      F32 polarAngle;
      S32 detailLevel;
      U32 dimension;
      bool includePoles;
   };

   TSShape();
   ~TSShape() override;

   // Reads a whole ".dts" file; false, with a console error, when it cannot.
   bool read(Stream& stream);
   // Adds the sequences of a sequence file; false, with a console error, when it cannot.
   bool importSequences(Stream& stream);
   // Reads the frame lists of the IFL materials from files beside the shape, once.
   void readIflMaterials(const char* path);

   // Derived data: links, scale flags, fade widths, poly counts, merge offsets, translucency.
   void init();
   void findTranslucentObjects();
   // Creates the billboard details once, for the first instance of the shape.
   void setupBillboardDetails(TSShapeInstance* instance);
   static BillboardSettings unpackBillboardSettings(S32 packed);

   const char* getName(S32 index) const { return names[U32(index)]; }
   // Ignoring case; -1 when none.
   S32 findName(const char* name) const;
   // The name's index, appended (interned ignoring case) when the table lacks it.
   S32 addName(const char* name, bool* added);
   S32 findNode(S32 nameIndex) const;
   S32 findDetail(S32 nameIndex) const;
   S32 findSequence(S32 nameIndex) const;

   Vector<Node> nodes;
   Vector<Object> objects;
   Vector<Decal> decals;
   Vector<IflMaterial> iflMaterials;
   Vector<ObjectState> objectStates;
   Vector<S32> decalStates;
   Vector<S32> subShapeFirstNode;
   Vector<S32> subShapeFirstObject;
   Vector<S32> subShapeFirstDecal;
   Vector<S32> subShapeNumNodes;
   Vector<S32> subShapeNumObjects;
   Vector<S32> subShapeNumDecals;
   Vector<Detail> details;
   Vector<PackedQuat> defaultRotations;
   Vector<Point3F> defaultTranslations;
   Vector<S32> subShapeFirstTranslucentObject;
   // Owned; null for an empty slot.
   Vector<TSMesh*> meshes;
   Vector<F32> alphaIn;
   Vector<F32> alphaOut;

   Vector<Sequence> sequences;
   Vector<PackedQuat> nodeRotations;
   Vector<Point3F> nodeTranslations;
   Vector<F32> nodeUniformScales;
   Vector<Point3F> nodeAlignedScales;
   Vector<PackedQuat> nodeArbitraryScaleRots;
   Vector<Point3F> nodeArbitraryScaleFactors;
   Vector<PackedQuat> groundRotations;
   Vector<Point3F> groundTranslations;
   Vector<Trigger> triggers;
   Vector<F32> iflFrameOffTimes;
   // Owned; one slot per detail up to the last billboard detail.
   Vector<BillboardDetail*> billboardDetails;
   Vector<StringTableEntry> names;

   // Owned; null when the shape has none.
   TSMaterialList* materialList = nullptr;
   // The file's data block; the meshes' vertex data lies in it.
   std::unique_ptr<U8[]> shapeData;

   F32 radius = 0.0f;
   F32 tubeRadius = 0.0f;
   Point3F center;
   Point3F boundsMin;
   Point3F boundsMax;
   S32 exporterVersion = 0;
   F32 smallestVisibleSize = 0.0f;
   S32 smallestVisibleDL = 0;
   S32 readVersion = -1;
   U32 flags = 0;
   bool sequencesAdded = false;
   S32 vertexBuffer = -1;
   S32 textureCallbackKey = -1;
   bool newerFormat = false;
   Vector<S32> objectBufferOffsets;
   S32 mergeBufferSize = 0;

private:
   // The sequence count and records that follow the data block.
   bool readSequences(Stream& stream, S32 version);
   // Files below version 19 hold everything in one run: it is turned into the three sections,
   // the sequences and the material list.
   bool readOldShape(Stream& stream, S32 version, S32& sizeWords, S32& start16, S32& start8);
   // Builds the shape from the three sections of a file of the version; false when they are
   // short or bad.
   bool assembleShape(TSBufferReader& reader, S32 version);
   bool readMeshes(TSBufferReader& reader, S32 version, S32 slots, const Vector<S32>& presence);
   // Turns the separate skins of files below version 23 into objects of their own.
   void convertSkins(Vector<TSMesh*>& skins, const Vector<S32>& detailFirstSkin, const Vector<S32>& detailNumSkins);
   // Moves the ground frames of files below version 22 out of the node transforms.
   bool convertGroundFrames();
   // Every index and key range against the arrays it names; false when any lies outside.
   bool checkReferences() const;
   bool checkSequence(const Sequence& sequence) const;
   void clearMeshes();
   // index + offset, wrapping as 32-bit words do: stored indices are any values until checked.
   static S32 offsetIndex(S32 index, S64 offset) { return S32(U32(index) + U32(offset)); }

   // Files below version 17: the keys of the sequences from first on, stored keyframe by
   // keyframe, are put member by member at the bases the old keyframe list gives (three per
   // entry: node, object and decal state; node bases keyOffset ahead of the node key arrays).
   bool convertOldSequences(U32 first, const Vector<S32>& firstKeyframes, const Vector<S32>& list, S64 keyOffset);


   // The first keyframe of each sequence of a file below version 17, and that file's keyframe
   // list (three bases per entry: node, object and decal state), for its conversion.
   Vector<S32> oldFirstKeyframes;
   Vector<S32> oldKeyframeBaseList;
};

// Arbitrary scale key of a sequence member at a keyframe.
ArbitraryScale readArbitraryScaleKey(const TSShape& shape, const TSShape::Sequence& sequence, S32 keyframe,
                                     S32 member);

// The resource constructor for ".dts": the shape read from the stream, or null.
ResourceInstance* createShapeResource(Stream& stream);
