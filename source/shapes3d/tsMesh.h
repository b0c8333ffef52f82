#pragma once
// A mesh of a shape: frames of vertices, texture coordinates and normals, primitives over a
// 16-bit index array, and merge data for blending between detail levels. Skinned and sorted
// meshes derive from it; decal meshes are read and never drawn.

#include "math/mMatrix.h"
#include "math/mPoint.h"
#include "platform/types.h"
#include "shapes3d/tsDrawPrimitive.h"
#include "shapes3d/tsMeshArray.h"

class TSBufferReader;
class TSMaterialList;

// What a mesh record needs besides its own bytes: the file's version, the node count its bone
// indices must stay below and the meshes read before it in the same list.
struct TSMeshContext
{
   TSBufferReader& reader;
   S32 version;
   S32 numNodes;
   const Vector<class TSMesh*>& earlier;
};

class TSMesh
{
public:
   enum
   {
      StandardMeshType = 0,
      SkinMeshType = 1,
      DecalMeshType = 2,
      SortedMeshType = 3,
      TypeMask = 0x3,
      BillboardZAxis = 0x20000000,
      HasDetailTexture = 0x40000000,
      Billboard = 0x80000000
   };

   TSMesh() = default;
   virtual ~TSMesh() = default;
   TSMesh(const TSMesh&) = delete;
   TSMesh& operator=(const TSMesh&) = delete;

   // Reads a record of the type into a new mesh. An unknown type leaves the slot empty (null,
   // *ok true); a bad record gives null with *ok false.
   static TSMesh* assembleMesh(TSMeshContext& context, S32 type, bool* ok);
   // Reads the record; false when the sections ran short or an array could not be shared.
   virtual bool assemble(TSMeshContext& context);
   // Every index inside the array it names.
   virtual bool checkData();

   // Whole-number projection of the frame into a dimension x dimension bit mask.
   virtual void renderShadow(S32 frame, const MatrixF& projection, S32 dimension, U32* bits,
                             const TSMaterialList* materials);
   // The box, center and radius of the frame's vertices (all of them for a negative frame)
   // moved by the transform's upper 3 x 4 part.
   virtual void computeBounds(const MatrixF& transform, Point3F& boundsMin, Point3F& boundsMax, S32 frame,
                              Point3F* centerOut, F32* radiusOut) const;
   // All vertices, untransformed, into the mesh's own bounds, center and radius.
   void computeBounds();
   virtual S32 getNumPolys() const;
   // False when a primitive names a material at or past count.
   bool checkMaterials(U32 count) const;

   // Blends the merge vertices toward their targets by factor, keeping the originals at
   // mergeBufferOffset in the shared save buffers.
   void saveMerge(F32 factor);
   void restoreMerge();

   // Drawing with OpenGL, as the shared render state (tsRenderState.h) says. The instance sets
   // the materials up before its meshes draw and resets them after.
   static void initMaterials();
   static void resetMaterials();
   // The material switch of one primitive.
   static void setMaterial(U32 materialWord, TSMaterialList* materials);
   virtual void render(S32 frame, S32 matFrame, TSMaterialList* materials);
   void renderEnvironmentMap(S32 frame, S32 matFrame, TSMaterialList* materials);
   void renderDetailMap(S32 frame, S32 matFrame, TSMaterialList* materials);
   void renderFog(S32 frame);
   static void beginEnvironmentPass();
   static void endEnvironmentPass();
   static void beginDetailPass();
   static void endDetailPass();
   // The colour alpha of a fading object.
   static void setFade(F32 alpha);
   static void clearFade();

   S32 getMeshType() const { return S32(meshFlags & TypeMask); }
   // The vertices another mesh sharing this one's arrays takes (a skin's initial vertices).
   virtual TSMeshArray<Point3F>& sharedVerts() { return verts; }
   virtual TSMeshArray<Point3F>& sharedNorms() { return norms; }

   // The node transforms of the instance being drawn (one per node of the shape), for the
   // meshes that move with them; null while no instance draws.
   static const MatrixF* smNodeTransforms;
   // Empties the process-wide scratch buffers.
   static void releaseScratch();

   U32 meshFlags = 0;
   Point3F boundsMin;
   Point3F boundsMax;
   Point3F center;
   F32 radius = 0.0f;
   S32 parentMesh = -1;
   S32 numFrames = 0;
   S32 numMatFrames = 0;
   S32 vertsPerFrame = 0;
   TSMeshArray<Point3F> verts;
   TSMeshArray<Point3F> norms;
   TSMeshArray<Point2F> tverts;
   TSMeshArray<TSDrawPrimitive> primitives;
   TSMeshArray<U16> indices;
   TSMeshArray<S16> mergeIndices;
   S32 mergeBufferOffset = 0;

protected:
   // A billboard mesh turns the model-view matrix's rotation to face the viewer.
   void applyBillboard() const;
   // Primitives first..end-1 with the material switch; indices from the mesh's index array.
   void drawPrimitives(U32 first, U32 end, TSMaterialList* materials) const;
   // Whether the frame's vertices and the material frame's coordinates lie in the arrays.
   bool hasFrame(S32 frame, S32 matFrame) const;

   // The earlier mesh named by parentMesh; null when the index names none.
   TSMesh* findParent(const TSMeshContext& context) const;
   // The file's primitives and indices, re-packed: runs of two or fewer strip or fan indices are
   // dropped. False when a primitive lies outside the index array.
   bool readPrimitives(TSBufferReader& reader);
   static void computePointBounds(const Point3F* points, U32 count, const MatrixF& transform, Point3F& outMin,
                                  Point3F& outMax, Point3F* centerOut, F32* radiusOut);
   // count values of the section, or the first count of the parent's array when there is a
   // parent; false when the section or the parent's array is too short.
   template<class T>
   static bool readOrShare(TSBufferReader& reader, TSMeshArray<T>* parentArray, S32 count, TSMeshArray<T>& out);
};

// A mesh whose vertices follow the shape's nodes: each vertex is a weighted blend of its bones'
// transforms applied to its initial position.
class TSSkinMesh : public TSMesh
{
public:
   bool assemble(TSMeshContext& context) override;
   bool checkData() override;
   void renderShadow(S32 frame, const MatrixF& projection, S32 dimension, U32* bits,
                     const TSMaterialList* materials) override;
   void computeBounds(const MatrixF& transform, Point3F& boundsMin, Point3F& boundsMax, S32 frame,
                      Point3F* centerOut, F32* radiusOut) const override;
   TSMeshArray<Point3F>& sharedVerts() override { return initialVerts; }
   TSMeshArray<Point3F>& sharedNorms() override { return initialNorms; }
   // Skins first, with the drawing instance's node transforms.
   void render(S32 frame, S32 matFrame, TSMaterialList* materials) override;

   // The vertices and normals for the node transforms (one per node of the shape), into the shared skin buffers that verts
   // and norms then show.
   void updateSkin(const MatrixF* nodeTransforms);

   TSMeshArray<F32> weights;
   TSMeshArray<S32> boneIndex;
   TSMeshArray<S32> vertexIndex;
   TSMeshArray<S32> nodeIndex;
   TSMeshArray<MatrixF> initialTransforms;
   // Bones: the first count of nodeIndex and initialTransforms.
   U32 numBones() const { return nodeIndex.size() < initialTransforms.size() ? nodeIndex.size() : initialTransforms.size(); }
   TSMeshArray<Point3F> initialVerts;
   TSMeshArray<Point3F> initialNorms;
};

// A mesh whose primitives sit in clusters, drawn in an order chosen from the viewer's place.
class TSSortedMesh : public TSMesh
{
public:
   struct Cluster
   {
      S32 startPrimitive;
      S32 endPrimitive;
      Point3F normal;
      F32 k;
      S32 frontCluster;
      S32 backCluster;
   };

   bool assemble(TSMeshContext& context) override;
   bool checkData() override;
   S32 getNumPolys() const override;
   // The clusters in the order the viewer's place chooses.
   void render(S32 frame, S32 matFrame, TSMaterialList* materials) override;

   Vector<Cluster> clusters;
   Vector<S32> startCluster;
   Vector<S32> firstVerts;
   Vector<S32> numVerts;
   Vector<S32> firstTVerts;
   bool alwaysWriteDepth = false;
};

// A decal's mesh: read so the sections stay in step, never drawn.
class TSDecalMesh : public TSMesh
{
public:
   bool assemble(TSMeshContext& context) override;

   Vector<TSDrawPrimitive> decalPrimitives;
   Vector<U16> decalIndices;
   Vector<S32> startPrimitive;
   Vector<Point4F> texgenS;
   Vector<Point4F> texgenT;
   S32 materialIndex = -1;
};
