#pragma once
// Writes shape (".dts") and sequence (".dsq") files from a plain description, in the byte
// layouts of the shape versions 24, 21 and 18, guards included. Tests and fuzz seeds build their
// shapes here; hostile files come from descriptions with bad values.

#include "math/mMatrix.h"
#include "math/mPoint.h"
#include "platform/types.h"
#include "shapes3d/tsTransform.h"

#include <string>
#include <vector>

namespace ShapeFiles
{
   struct Node
   {
      S32 name = -1;
      S32 parent = -1;
   };

   struct Object
   {
      S32 name = -1;
      S32 numMeshes = 0;
      S32 startMesh = 0;
      S32 node = -1;
   };

   struct Decal
   {
      S32 name = -1;
      S32 numMeshes = 0;
      S32 startMesh = 0;
      S32 object = 0;
   };

   struct Ifl
   {
      S32 name = -1;
      S32 slot = 0;
   };

   struct SubShape
   {
      S32 firstNode = 0;
      S32 firstObject = 0;
      S32 firstDecal = 0;
      S32 numNodes = 0;
      S32 numObjects = 0;
      S32 numDecals = 0;
   };

   struct Detail
   {
      S32 name = -1;
      S32 subShape = 0;
      S32 objectDetail = 0;
      F32 size = 0.0f;
   };

   struct Primitive
   {
      S16 start = 0;
      S16 count = 0;
      U32 material = 0;
   };

   struct Cluster
   {
      S32 startPrimitive = 0;
      S32 endPrimitive = 0;
      S32 front = -1;
      S32 back = -1;
   };

   struct Mesh
   {
      // 0 standard, 1 skin, 2 decal, 3 sorted; any other value writes only the type word.
      S32 type = 0;
      S32 numFrames = 1;
      S32 numMatFrames = 1;
      S32 parent = -1;
      S32 radius = 1;
      std::vector<Point3F> verts;
      std::vector<Point2F> tverts;
      std::vector<Primitive> primitives;
      std::vector<U16> indices;
      std::vector<S16> merge;
      S32 vertsPerFrame = 0;
      U32 flags = 0;
      // Skin.
      std::vector<Point3F> initialVerts;
      std::vector<MatrixF> initialTransforms;
      std::vector<S32> vertexIndex;
      std::vector<S32> boneIndex;
      std::vector<F32> weights;
      std::vector<S32> nodeIndex;
      // Sorted.
      std::vector<Cluster> clusters;
      std::vector<S32> startCluster;
      std::vector<S32> firstVerts;
      std::vector<S32> numVerts;
      std::vector<S32> firstTVerts;
   };

   struct Sequence
   {
      S32 name = -1;
      U32 flags = 0;
      S32 numKeyframes = 0;
      F32 duration = 1.0f;
      S32 priority = 0;
      S32 firstGroundFrame = 0;
      S32 numGroundFrames = 0;
      S32 baseRotation = 0;
      S32 baseTranslation = 0;
      S32 baseScale = 0;
      S32 baseObjectState = 0;
      S32 baseDecalState = 0;
      S32 firstTrigger = 0;
      S32 numTriggers = 0;
      F32 toolBegin = 0.0f;
      // Members of each set.
      std::vector<U32> rotation;
      std::vector<U32> translation;
      std::vector<U32> scale;
      std::vector<U32> vis;
      std::vector<U32> frame;
      std::vector<U32> matFrame;
      std::vector<U32> decal;
      std::vector<U32> ifl;
   };

   struct Material
   {
      std::string name;
      U32 flags = 3;
   };

   struct ObjectState
   {
      F32 visibility = 1.0f;
      S32 frame = 0;
      S32 matFrame = 0;
   };

   struct Trigger
   {
      U32 state = 0;
      F32 position = 0.0f;
   };

   struct Shape
   {
      std::vector<Node> nodes;
      std::vector<Object> objects;
      std::vector<Decal> decals;
      std::vector<Ifl> ifls;
      std::vector<SubShape> subShapes;
      std::vector<Detail> details;
      std::vector<Mesh> meshes;
      std::vector<std::string> names;
      std::vector<Sequence> sequences;
      std::vector<Material> materials;
      // Animation keys. Files below version 22 keep rotations and translations in pairs: both
      // lists must then be of one length; their ground frames follow them.
      std::vector<PackedQuat> nodeRotations;
      std::vector<Point3F> nodeTranslations;
      std::vector<F32> uniformScales;
      std::vector<Point3F> alignedScales;
      std::vector<PackedQuat> arbitraryScaleRotations;
      std::vector<Point3F> arbitraryScaleFactors;
      std::vector<PackedQuat> groundRotations;
      std::vector<Point3F> groundTranslations;
      std::vector<ObjectState> objectStates;
      std::vector<S32> decalStates;
      std::vector<Trigger> triggers;
      // Files below version 23: skins kept apart from the meshes, and per detail the first skin
      // and the skin count.
      std::vector<Mesh> skins;
      std::vector<S32> detailFirstSkin;
      std::vector<S32> detailNumSkins;
      F32 radius = 1.0f;
      S32 smallestVisibleSize = 0;
      S32 smallestVisibleDL = 0;
      U32 exporterVersion = 0;
      // Set: the material list is left out of a file below version 19.
      bool noMaterialList = false;
   };

   // One node, one object with one triangle mesh of four vertices, one sub-shape and one detail,
   // one material and one cyclic sequence "run" rotating the node over two keyframes.
   Shape simpleShape();

   // The shape in the layout of version 24, 21 (19 to 23) or 18 (below 19).
   std::string writeShape(const Shape& shape, S32 version);
   // The sequences of the shape as a sequence file: its nodes' names, its keys and sequences.
   std::string writeSequences(const Shape& shape, S32 version);
}
