/*
 * Loads a mesh whose vertices follow several bones, checks its indices, and deforms it for a pose.
 * The load reads the rest vertices, bone transforms and influences, or shares them with a parent
 * skin, and checkData then proves the indices that updateSkin uses untested. updateSkin writes the
 * posed vertices and normals into TSMeshScratch and points the mesh's own views there, so the
 * result belongs to the scratch and has to be made again once another skin has used it.
 */
#include "math/mMathRoutines.h"
#include "shapes3d/tsBufferReader.h"
#include "shapes3d/tsMesh.h"
#include "shapes3d/tsMeshScratch.h"

#include <bit>

namespace
{
   // One Newton step from the classic bit-trick estimate.
   F32 fastInverseSquareRoot(F32 x)
   {
      // Shifting the bits right halves the exponent and the subtraction negates it, which gives a
      // rough inverse root. For x = 1 the estimate is about 0.966 and the Newton step lifts it to
      // about 0.998. The input must be positive; updateSkin keeps small values away.
      const F32 y = std::bit_cast<F32>(0x5F375A84u - (std::bit_cast<U32>(x) >> 1));
      return y * (1.5f - 0.5f * x * y * y);
   }
}

// The reads follow the stored order, so moving one shifts every later value. A skin with a parent
// takes views of the parent's arrays, so the parent must be assembled first and must outlive this
// mesh.
bool TSSkinMesh::assemble(TSMeshContext& context)
{
   // The base record's bounds must see no vertices of a skin.
   initialVerts.view(nullptr, 0);
   if (!TSMesh::assemble(context))
   {
      return false;
   }
   TSBufferReader& reader = context.reader;
   TSSkinMesh* parent = nullptr;
   if (parentMesh >= 0)
   {
      // The cast gives null both when no parent is found and when the parent is not a skin; either
      // one ends the load.
      parent = dynamic_cast<TSSkinMesh*>(findParent(context));
      if (parent == nullptr)
      {
         return false;
      }
   }
   const S32 numInitialVerts = reader.getS32();
   if (!readOrShare(reader, parent != nullptr ? &parent->initialVerts : nullptr, numInitialVerts, initialVerts) ||
       !readOrShare(reader, parent != nullptr ? &parent->initialNorms : nullptr, numInitialVerts, initialNorms))
   {
      return false;
   }
   // From version 22 on, one byte per vertex follows the normals. It is not used, but must be
   // passed over for the next count to be read from its right place. A sharing mesh has no such
   // bytes.
   if (parent == nullptr && context.version >= 22)
   {
      reader.skip8(U32(numInitialVerts));
   }
   const S32 numTransforms = reader.getS32();
   if (parent != nullptr)
   {
      // A child may use fewer transforms than its parent, since the view covers the first ones: 5
      // of 8 is accepted, 9 of 8 is not.
      if (numTransforms < 0 || U32(numTransforms) > parent->initialTransforms.size())
      {
         return false;
      }
      initialTransforms.view(parent->initialTransforms.mutableAddress(), U32(numTransforms));
   }
   else
   {
      // The count is tested before it sizes the vector, at 16 floats for each matrix.
      if (!reader.checkCount(numTransforms, 16))
      {
         return false;
      }
      Vector<MatrixF> transforms;
      transforms.setSize(U32(numTransforms));
      for (MatrixF& transform : transforms)
      {
         for (F32& element : transform.m)
         {
            element = reader.getF32();
         }
      }
      initialTransforms.own(std::move(transforms));
   }
   const S32 numInfluences = reader.getS32();
   // Each influence is a vertex, a bone and a weight, kept in three parallel arrays of one length.
   // The loops in checkData and updateSkin index all three by the size of vertexIndex.
   if (parent == nullptr && !reader.checkCount(numInfluences, 3))
   {
      return false;
   }
   if (!readOrShare(reader, parent != nullptr ? &parent->vertexIndex : nullptr, numInfluences, vertexIndex) ||
       !readOrShare(reader, parent != nullptr ? &parent->boneIndex : nullptr, numInfluences, boneIndex) ||
       !readOrShare(reader, parent != nullptr ? &parent->weights : nullptr, numInfluences, weights))
   {
      return false;
   }
   const S32 numNodeIndices = reader.getS32();
   if (!readOrShare(reader, parent != nullptr ? &parent->nodeIndex : nullptr, numNodeIndices, nodeIndex))
   {
      return false;
   }
   reader.checkGuard();
   // The node range is tested here because the node count is at hand only in the context;
   // checkData does not repeat it.
   for (S32 node : nodeIndex)
   {
      if (node < 0 || node >= context.numNodes)
      {
         return false;
      }
   }
   return !reader.failed();
}

// Must pass before updateSkin runs. Normals have to match the vertices in number, since one vertex
// index reads and writes both.
bool TSSkinMesh::checkData()
{
   if (!TSMesh::checkData() || initialNorms.size() != initialVerts.size())
   {
      return false;
   }
   const U32 bones = numBones();
   for (U32 i = 0; i < vertexIndex.size(); i++)
   {
      if (vertexIndex[i] < 0 || U32(vertexIndex[i]) >= initialVerts.size() || boneIndex[i] < 0 ||
          U32(boneIndex[i]) >= bones)
      {
         return false;
      }
   }
   return true;
}

// nodeTransforms is indexed by the shape's node numbers and must reach the highest one in
// nodeIndex.
void TSSkinMesh::updateSkin(const MatrixF* nodeTransforms)
{
   Vector<Point3F>& skinVerts = TSMeshScratch::skinVerts();
   Vector<Point3F>& skinNorms = TSMeshScratch::skinNorms();
   Vector<MatrixF>& bones = TSMeshScratch::bones();
   // The sizes are set before the views are taken, because growing a vector may move its storage.
   skinVerts.setSize(initialVerts.size());
   skinNorms.setSize(initialNorms.size());
   verts.view(skinVerts.address(), skinVerts.size());
   norms.view(skinNorms.address(), skinNorms.size());

   const U32 boneCount = numBones();
   bones.setSize(boneCount);
   for (U32 i = 0; i < boneCount; i++)
   {
      // The right-hand matrix acts first: it takes a rest vertex into the bone's space, and the
      // node's transform then places it in the pose. Each product is made once here and reused by
      // all influences of that bone.
      MathRoutineTable.matrixMultiply(nodeTransforms[nodeIndex[i]], initialTransforms[i], bones[i]);
   }

   // The influences come grouped by vertex: each run of one vertex is summed in registers and
   // stored once, and a vertex met again after another starts from zero again.
   Point3F* outVerts = skinVerts.address();
   Point3F* outNorms = skinNorms.address();
   const Point3F* inVerts = initialVerts.address();
   const Point3F* inNorms = initialNorms.address();
   const S32* vertexOf = vertexIndex.address();
   const S32* boneOf = boneIndex.address();
   const F32* weightOf = weights.address();
   const MatrixF* boneMatrices = bones.address();
   const U32 influences = vertexIndex.size();
   U32 i = 0;
   while (i < influences)
   {
      const S32 v = vertexOf[i];
      const Point3F p = inVerts[v];
      const Point3F n = inNorms[v];
      F32 vx = 0.0f, vy = 0.0f, vz = 0.0f;
      F32 nx = 0.0f, ny = 0.0f, nz = 0.0f;
      do
      {
         const F32 w = weightOf[i];
         const F32* b = boneMatrices[U32(boneOf[i])].m;
         // Weights are used as stored, not divided by their sum: bones that would put x at 4 and 8
         // with weights 0.25 and 0.75 give 7. Normals below leave out the fourth column, as a
         // direction does not move.
         vx += w * (b[0] * p.x + b[1] * p.y + b[2] * p.z + b[3]);
         vy += w * (b[4] * p.x + b[5] * p.y + b[6] * p.z + b[7]);
         vz += w * (b[8] * p.x + b[9] * p.y + b[10] * p.z + b[11]);
         nx += w * (b[0] * n.x + b[1] * n.y + b[2] * n.z);
         ny += w * (b[4] * n.x + b[5] * n.y + b[6] * n.z);
         nz += w * (b[8] * n.x + b[9] * n.y + b[10] * n.z);
         i++;
      } while (i < influences && vertexOf[i] == v);
      outVerts[v].set(vx, vy, vz);
      outNorms[v].set(nx, ny, nz);
   }
   for (Point3F& n : skinNorms)
   {
      const F32 lengthSquared = n.x * n.x + n.y * n.y + n.z * n.z;
      // Blending shortens normals: two at right angles, weighted half each, have a squared length
      // of 0.5 and are scaled by about 1.41. Those shorter than 0.1 stay as they are, which also
      // keeps zero out of the inverse root.
      if (lengthSquared > 0.01f)
      {
         const F32 scale = fastInverseSquareRoot(lengthSquared);
         n.set(n.x * scale, n.y * scale, n.z * scale);
      }
   }
}

void TSSkinMesh::renderShadow(S32 frame, const MatrixF& projection, S32 dimension, U32* bits,
                              const TSMaterialList* materials)
{
   // The skin has to be posed before the base class draws from verts. Without node transforms the
   // views keep what they last pointed at.
   if (smNodeTransforms != nullptr)
   {
      updateSkin(smNodeTransforms);
   }
   TSMesh::renderShadow(frame, projection, dimension, bits, materials);
}

// Works without updateSkin and does not follow the pose, as the skinned vertices are never looked
// at.
void TSSkinMesh::computeBounds(const MatrixF& transform, Point3F& outMin, Point3F& outMax, S32, Point3F* centerOut,
                               F32* radiusOut) const
{
   // A skin's bounds come from its initial vertices, whatever the frame.
   computePointBounds(initialVerts.address(), initialVerts.size(), transform, outMin, outMax, centerOut, radiusOut);
}
