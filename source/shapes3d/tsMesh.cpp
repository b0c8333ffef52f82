/*
 * Builds meshes from a shape's data block and does the processor-side work on them: bounds, merge
 * blending and shadow masks. assembleMesh creates the class for the type, lets assemble read the
 * record in stored order, and keeps the mesh only if checkData accepts it. The later methods index
 * the arrays on the strength of those checks. Arrays may be views of a parent mesh or of the
 * block, so that storage must outlive the mesh. Bounds, merging and shadows work in shared
 * TSMeshScratch buffers, so two meshes must not use the same buffer range at once.
 */
#include "shapes3d/tsMesh.h"

#include "math/mMathRoutines.h"
#include "shapes3d/bitRender.h"
#include "shapes3d/tsBufferReader.h"
#include "shapes3d/tsMaterialList.h"
#include "shapes3d/tsMeshScratch.h"

#include <algorithm>
#include <bit>
#include <type_traits>
#include <cmath>

const MatrixF* TSMesh::smNodeTransforms = nullptr;

namespace
{
   // The whole part of a projected coordinate, inside the mask.
   S32 clampToMask(F32 value, S32 dimension)
   {
      // Written as a negated test so that NaN also gives 0. Both limits are tested before the cast
      // because converting an out-of-range float to an integer is undefined. With dimension 64,
      // 0.7 gives 0, 5.8 gives 5 and 64.0 gives 63.
      if (!(value >= 1.0f))
      {
         return 0;
      }
      if (value >= F32(dimension))
      {
         return dimension - 1;
      }
      return S32(value);
   }
}

TSMesh* TSMesh::assembleMesh(TSMeshContext& context, S32 type, bool* ok)
{
   *ok = true;
   TSMesh* mesh = nullptr;
   switch (type)
   {
   case StandardMeshType:
      mesh = new TSMesh;
      break;
   case SkinMeshType:
      mesh = new TSSkinMesh;
      break;
   case DecalMeshType:
      mesh = new TSDecalMesh;
      break;
   case SortedMeshType:
      mesh = new TSSortedMesh;
      break;
   default:
      return nullptr;
   }
   // Set before assemble, which adds the stored flags but masks out their type bits, so
   // getMeshType keeps answering with the type asked for here.
   mesh->meshFlags = U32(type);
   if (!mesh->assemble(context) || context.reader.failed() || !mesh->checkData())
   {
      delete mesh;
      *ok = false;
      return nullptr;
   }
   return mesh;
}

TSMesh* TSMesh::findParent(const TSMeshContext& context) const
{
   // Only meshes read earlier can be parents, which rules out cycles and references to itself.
   // Empty slots and decal meshes are refused too, a decal having no vertex arrays to share.
   if (parentMesh < 0 || U32(parentMesh) >= context.earlier.size())
   {
      return nullptr;
   }
   TSMesh* parent = context.earlier[U32(parentMesh)];
   return parent != nullptr && parent->getMeshType() != DecalMeshType ? parent : nullptr;
}

// Takes an array from the parent or from the [32] section. With a parent nothing is read, so the
// cursor stays put, and a count beyond the parent's array returns false without marking the reader
// failed. Without one, points become views of the block where the host allows it, and other types
// are decoded into an owned array.
template<class T>
bool TSMesh::readOrShare(TSBufferReader& reader, TSMeshArray<T>* parentArray, S32 count, TSMeshArray<T>& out)
{
   if (count < 0)
   {
      reader.fail();
      return false;
   }
   if (parentArray != nullptr)
   {
      if (U32(count) > parentArray->size())
      {
         return false;
      }
      out.view(parentArray->mutableAddress(), U32(count));
      return true;
   }
   // Vertex data stays in the shape's data block: on a little-endian host its stored bytes are
   // the values, and the large arrays are not copied a second time.
   if constexpr (std::endian::native == std::endian::little &&
                 (std::is_same_v<T, Point3F> || std::is_same_v<T, Point2F>))
   {
      T* values = reader.view32<T>(count);
      out.view(values, values != nullptr ? U32(count) : 0);
      return values != nullptr;
   }
   else
   {
      Vector<T> values;
      reader.read32(count, values);
      out.own(std::move(values));
      return !reader.failed();
   }
}

// The skin's arrays share the same way.
template bool TSMesh::readOrShare(TSBufferReader&, TSMeshArray<Point3F>*, S32, TSMeshArray<Point3F>&);
template bool TSMesh::readOrShare(TSBufferReader&, TSMeshArray<S32>*, S32, TSMeshArray<S32>&);
template bool TSMesh::readOrShare(TSBufferReader&, TSMeshArray<F32>*, S32, TSMeshArray<F32>&);

bool TSMesh::assemble(TSMeshContext& context)
{
   TSBufferReader& reader = context.reader;
   reader.checkGuard();
   numFrames = reader.getS32();
   numMatFrames = reader.getS32();
   parentMesh = reader.getS32();
   boundsMin = reader.getPoint3F();
   boundsMax = reader.getPoint3F();
   center = reader.getPoint3F();
   // Stored as a whole number.
   radius = F32(reader.getS32());
   TSMesh* parent = nullptr;
   // A negative index means the mesh stores its own data. An index that names no usable parent
   // fails the record, since its shared arrays would then be looked for in the block.
   if (parentMesh >= 0)
   {
      parent = findParent(context);
      if (parent == nullptr)
      {
         return false;
      }
   }
   // This total spans all frames and also serves the normals, which have no count of their own.
   // For a skin parent, sharedVerts and sharedNorms give the initial arrays.
   const S32 numVerts = reader.getS32();
   if (!readOrShare(reader, parent != nullptr ? &parent->sharedVerts() : nullptr, numVerts, verts))
   {
      return false;
   }
   const S32 numTVerts = reader.getS32();
   if (!readOrShare(reader, parent != nullptr ? &parent->tverts : nullptr, numTVerts, tverts) ||
       !readOrShare(reader, parent != nullptr ? &parent->sharedNorms() : nullptr, numVerts, norms))
   {
      return false;
   }
   // A mesh with a parent has no codes to skip. numVerts cannot be negative here, because
   // readOrShare has already refused that.
   if (parent == nullptr && context.version >= 22)
   {
      // The 8-bit normal codes: normals are always the float array.
      reader.skip8(U32(numVerts));
   }
   if (!readPrimitives(reader))
   {
      return false;
   }
   Vector<S16> merge;
   reader.read16(reader.getS32(), merge);
   mergeIndices.own(std::move(merge));
   vertsPerFrame = reader.getS32();
   meshFlags |= reader.getU32() & ~U32(TypeMask);
   reader.checkGuard();
   return !reader.failed();
}

// Reads start and length pairs from [16], material words from [32], then the indices, and copies
// the runs end to end. Runs (0, 4), (4, 2) and (6, 5), all strips, become (0, 4) and (4, 5): the
// middle one is dropped and the last one's start moves from 6 to 4.
bool TSMesh::readPrimitives(TSBufferReader& reader)
{
   const S32 count = reader.getS32();
   if (!reader.checkCount(count, 1, 2))
   {
      return false;
   }
   Vector<S16> ranges;
   // The doubled count cannot overflow: checkCount has shown that count words fit in [32] and as
   // many again in [16], and both sections end within a 32-bit signed word offset.
   reader.read16(count * 2, ranges);
   Vector<S32> materials;
   reader.read32(count, materials);
   Vector<U16> fileIndices;
   reader.read16(reader.getS32(), fileIndices);
   if (reader.failed())
   {
      return false;
   }
   Vector<TSDrawPrimitive> kept;
   Vector<U16> packed;
   for (S32 i = 0; i < count; i++)
   {
      const S32 start = ranges[U32(i) * 2];
      const S32 elements = ranges[U32(i) * 2 + 1];
      // Both values come from 16 bits, so their sum fits easily in an S32.
      if (start < 0 || elements < 0 || U32(start + elements) > fileIndices.size())
      {
         return false;
      }
      TSDrawPrimitive primitive;
      primitive.matIndex = U32(materials[U32(i)]);
      // Two or fewer strip or fan indices form no triangle. Dropping them also keeps the n - 2 in
      // getNumPolys positive.
      if (!primitive.isList() && elements <= 2)
      {
         continue;
      }
      // The start is stored as an S16, so 32767 is the last position a run may begin at; its
      // indices may go on past that.
      if (packed.size() > 0x7FFF)
      {
         return false;
      }
      primitive.start = S16(packed.size());
      primitive.numElements = S16(elements);
      for (S32 k = 0; k < elements; k++)
      {
         packed.push_back(fileIndices[U32(start + k)]);
      }
      kept.push_back(primitive);
   }
   primitives.own(std::move(kept));
   indices.own(std::move(packed));
   return true;
}

bool TSMesh::checkData()
{
   if (numFrames < 0 || numMatFrames < 0 || vertsPerFrame < 0)
   {
      return false;
   }
   const U64 frameVerts = U64(vertsPerFrame);
   // A frame count of 0 still needs one frame of vertices. With 10 vertices per frame and 3
   // frames, at least 30 must be present. sharedVerts is used so that a skin is measured by its
   // initial vertices.
   if (frameVerts * U64(std::max(numFrames, 1)) > sharedVerts().size())
   {
      return false;
   }
   if (!tverts.empty() && frameVerts * U64(std::max(numMatFrames, 1)) > tverts.size())
   {
      return false;
   }
   // Indices are relative to a frame, so the limit is the size of one frame and not of the whole
   // array.
   for (U16 index : indices)
   {
      if (index >= frameVerts)
      {
         return false;
      }
   }
   // saveMerge and restoreMerge subtract this size from vertsPerFrame as unsigned numbers, which
   // would wrap if it were larger.
   if (mergeIndices.size() > frameVerts)
   {
      return false;
   }
   for (S16 target : mergeIndices)
   {
      if (target < 0 || U64(target) >= frameVerts)
      {
         return false;
      }
   }
   return true;
}

bool TSMesh::checkMaterials(U32 count) const
{
   for (const TSDrawPrimitive& primitive : primitives)
   {
      // The material bits mean nothing when NoMaterial is set, so such a primitive passes for any
      // count.
      if ((primitive.matIndex & TSDrawPrimitive::NoMaterial) == 0 &&
          (primitive.matIndex & TSDrawPrimitive::MaterialMask) >= count)
      {
         return false;
      }
   }
   return true;
}

void TSMesh::computeBounds(const MatrixF& transform, Point3F& outMin, Point3F& outMax, S32 frame, Point3F* centerOut,
                           F32* radiusOut) const
{
   U32 first = 0;
   U32 count = verts.size();
   if (frame >= 0)
   {
      // A frame past the end yields no points rather than a read outside the array. With 30
      // vertices at 10 per frame, frame 2 covers 20-29 and frame 3 gives a count of 0.
      first = std::min(U32(frame) * U32(vertsPerFrame), verts.size());
      count = std::min(U32(vertsPerFrame), verts.size() - first);
   }
   computePointBounds(verts.address() + first, count, transform, outMin, outMax, centerOut, radiusOut);
}

void TSMesh::computePointBounds(const Point3F* points, U32 count, const MatrixF& transform, Point3F& outMin,
                                Point3F& outMax, Point3F* centerOut, F32* radiusOut)
{
   // Everything is zeroed first, so an empty point set returns a zero box, center and radius.
   outMin.set(0.0f, 0.0f, 0.0f);
   outMax.set(0.0f, 0.0f, 0.0f);
   if (centerOut != nullptr)
   {
      centerOut->set(0.0f, 0.0f, 0.0f);
   }
   if (radiusOut != nullptr)
   {
      *radiusOut = 0.0f;
   }
   if (count == 0)
   {
      return;
   }
   // The points are transformed in a scratch copy, which leaves the source unchanged and spares a
   // second transform in the radius pass.
   Vector<Point3F>& moved = TSMeshScratch::boundsPoints();
   moved.setSize(count);
   for (U32 i = 0; i < count; i++)
   {
      moved[i] = points[i];
      transform.mulPoint(moved[i]);
   }
   outMin = moved[0];
   outMax = moved[0];
   for (const Point3F& p : moved)
   {
      outMin.set(std::min(outMin.x, p.x), std::min(outMin.y, p.y), std::min(outMin.z, p.z));
      outMax.set(std::max(outMax.x, p.x), std::max(outMax.y, p.y), std::max(outMax.z, p.z));
   }
   // The center is the middle of the box, known only after the first pass, and the radius reaches
   // the farthest point, not the box corner. Points (0,1,0), (4,1,0), (2,0,0) and (2,2,0) give
   // center (2,1,0) and radius 2, though the corners lie about 2.24 away.
   const Point3F middle((outMin.x + outMax.x) * 0.5f, (outMin.y + outMax.y) * 0.5f, (outMin.z + outMax.z) * 0.5f);
   F32 largest = 0.0f;
   for (const Point3F& p : moved)
   {
      const F32 dx = p.x - middle.x;
      const F32 dy = p.y - middle.y;
      const F32 dz = p.z - middle.z;
      largest = std::max(largest, dx * dx + dy * dy + dz * dz);
   }
   if (centerOut != nullptr)
   {
      *centerOut = middle;
   }
   if (radiusOut != nullptr)
   {
      *radiusOut = std::sqrt(largest);
   }
}

void TSMesh::computeBounds()
{
   computeBounds(MatrixF(), boundsMin, boundsMax, -1, &center, &radius);
}

S32 TSMesh::getNumPolys() const
{
   S32 count = 0;
   for (const TSDrawPrimitive& primitive : primitives)
   {
      // A list of 12 indices makes 4 triangles, and so does a strip or fan of 6.
      count += primitive.isList() ? primitive.numElements / 3 : primitive.numElements - 2;
   }
   return count;
}

// The merge vertices are the last ones of the first frame. Their originals are all saved before
// any is blended, because a target may itself be a merge vertex. Factor 1 leaves a vertex in place
// and 0 moves it onto its target; 0.25 takes a coordinate of 4 with target 8 to 1 + 6 = 7. Each
// call needs a restoreMerge before the next, or blended values would be saved as originals.
void TSMesh::saveMerge(F32 factor)
{
   const U32 mergeCount = mergeIndices.size();
   if (mergeCount == 0)
   {
      return;
   }
   Vector<Point3F>& savedVerts = TSMeshScratch::mergeVerts();
   Vector<Point2F>& savedTVerts = TSMeshScratch::mergeTVerts();
   const U32 end = U32(mergeBufferOffset) + mergeCount;
   // The buffers only grow here, and always together, so testing one size is enough. Offsets let
   // several meshes keep their originals side by side.
   if (savedVerts.size() < end)
   {
      savedVerts.setSize(end);
      savedTVerts.setSize(end);
   }
   const U32 firstMerge = U32(vertsPerFrame) - mergeCount;
   Point3F* positions = verts.mutableAddress();
   Point2F* coordinates = tverts.mutableAddress();
   const bool hasCoordinates = !tverts.empty();
   for (U32 j = 0; j < mergeCount; j++)
   {
      savedVerts[U32(mergeBufferOffset) + j] = positions[firstMerge + j];
      if (hasCoordinates)
      {
         savedTVerts[U32(mergeBufferOffset) + j] = coordinates[firstMerge + j];
      }
   }
   const F32 rest = 1.0f - factor;
   for (U32 j = 0; j < mergeCount; j++)
   {
      const U32 target = U32(mergeIndices[j]);
      const bool original = target < firstMerge;
      // With firstMerge 7 and offset 20, target 8 was saved at 21. For a target below firstMerge
      // this slot is not used. Reading the saved copy makes the result independent of the order of
      // the loop.
      const U32 saved = U32(mergeBufferOffset) + target - firstMerge;
      const Point3F to = original ? positions[target] : savedVerts[saved];
      Point3F& p = positions[firstMerge + j];
      p.set(factor * p.x + rest * to.x, factor * p.y + rest * to.y, factor * p.z + rest * to.z);
      if (hasCoordinates)
      {
         const Point2F toCoordinate = original ? coordinates[target] : savedTVerts[saved];
         Point2F& t = coordinates[firstMerge + j];
         t.set(factor * t.x + rest * toCoordinate.x, factor * t.y + rest * toCoordinate.y);
      }
   }
}

// Copies the saved originals back, so no rounding builds up over repeated blends.
// mergeBufferOffset must be unchanged since saveMerge, and the scratch must not have been released
// or that range reused in between.
void TSMesh::restoreMerge()
{
   const U32 mergeCount = mergeIndices.size();
   if (mergeCount == 0)
   {
      return;
   }
   const U32 firstMerge = U32(vertsPerFrame) - mergeCount;
   const Vector<Point3F>& savedVerts = TSMeshScratch::mergeVerts();
   const Vector<Point2F>& savedTVerts = TSMeshScratch::mergeTVerts();
   for (U32 j = 0; j < mergeCount; j++)
   {
      verts.mutableAddress()[firstMerge + j] = savedVerts[U32(mergeBufferOffset) + j];
      if (!tverts.empty())
      {
         tverts.mutableAddress()[firstMerge + j] = savedTVerts[U32(mergeBufferOffset) + j];
      }
   }
}

void TSMesh::renderShadow(S32 frame, const MatrixF& projection, S32 dimension, U32* bits,
                          const TSMaterialList* materials)
{
   if (vertsPerFrame == 0 || primitives.empty() || frame < 0)
   {
      return;
   }
   // The first primitive speaks for the whole mesh: its material decides whether a shadow is
   // drawn, and its kind picks the strip or the triangle routine for all primitives.
   const TSDrawPrimitive& first = primitives[0];
   if ((first.matIndex & TSDrawPrimitive::NoMaterial) == 0 && materials != nullptr)
   {
      const U32 material = first.matIndex & TSDrawPrimitive::MaterialMask;
      if (material < materials->size() && (materials->getFlags(material) & TSMaterialList::Translucent) != 0)
      {
         return;
      }
   }
   // Computed in 64 bits so that a large frame number fails the range test instead of wrapping
   // into the array.
   const U64 firstVertex = U64(frame) * U64(vertsPerFrame);
   if (firstVertex + U64(vertsPerFrame) > verts.size())
   {
      return;
   }
   Vector<Point2I>& points = TSMeshScratch::shadowPoints();
   points.setSize(U32(vertsPerFrame));
   const F32* m = projection.m;
   for (U32 i = 0; i < U32(vertsPerFrame); i++)
   {
      const Point3F& p = verts[U32(firstVertex) + i];
      // Only the first and third rows of the projection are used; the second is the direction
      // flattened away. Clamping keeps every point between 0 and dimension - 1, so outlying
      // vertices land on the border of the mask.
      points[i].set(clampToMask(p.x * m[0] + p.y * m[1] + p.z * m[2] + m[3], dimension),
                    clampToMask(p.x * m[8] + p.y * m[9] + p.z * m[10] + m[11], dimension));
   }
   if (!first.isList())
   {
      BitRender::renderStrips(primitives.size(), primitives.address(), indices.address(), points.address(), dimension,
                              bits);
   }
   else
   {
      BitRender::renderTriangles(primitives.size(), primitives.address(), indices.address(), points.address(),
                                 dimension, bits);
   }
}

void TSMesh::releaseScratch()
{
   TSMeshScratch::release();
}
