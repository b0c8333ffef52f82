// Times the shape library against its plain reference and prints each ratio:
// - createShapeResource on a file stream of a 20 MB shape (nearly all of it vertices), against
//   reading the same file's bytes with fread (target: at most 1.3 times);
// - TSSkinMesh::updateSkin of a 20,000-vertex skin with 4 influences per vertex, against a plain
//   loop doing the same weighted matrix blend on the same arrays (target: at most 1.2 times).
//
//    build/bench/bench_shape [repeat]
//
// Build with -DCMAKE_BUILD_TYPE=Release. Each figure is the best of repeat runs.

#include "bestSeconds.h"
#include "support/shapeFiles.h"

#include "core/fileStream.h"
#include "core/stringTable.h"
#include "shapes3d/tsMesh.h"
#include "shapes3d/tsShape.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

namespace
{
   // One mesh of 640,000 vertices (33 bytes each with texture coordinates, normals and codes).
   std::string bigShape()
   {
      // Only the vertex data of the simple shape is replaced; its other parts stay as simpleShape
      // built them. At 33 bytes a vertex, 640,000 vertices come to about 21.1 MB.
      ShapeFiles::Shape shape = ShapeFiles::simpleShape();
      ShapeFiles::Mesh& mesh = shape.meshes[0];
      const U32 count = 640000;
      mesh.verts.resize(count);
      mesh.tverts.resize(count);
      for (U32 i = 0; i < count; i++)
      {
         // The coordinates repeat in short cycles yet differ between neighbours: vertex 1234 lies
         // at (234, 1, 2) with texture coordinates (12/13, 10/17), which always stay below 1.
         mesh.verts[i] = Point3F(F32(i % 1000), F32(i / 1000), F32(i % 7));
         mesh.tverts[i] = Point2F(F32(i % 13) / 13.0f, F32(i % 17) / 17.0f);
      }
      // All the vertices belong to a single frame, so this count has to match the size of verts.
      mesh.vertsPerFrame = S32(count);
      return ShapeFiles::writeShape(shape, 24);
   }

   double timeShapeRead(int repeat)
   {
      const char* path = "bench-shape.dts";
      const std::string bytes = bigShape();
      // The temporary stream is destroyed at the end of this statement, which flushes and closes
      // the file before either side opens it. Binary mode keeps the bytes free of newline
      // translation, so the file is as long as bytes.
      std::ofstream(path, std::ios::binary) << bytes;
      // The limit: the file's bytes read into fresh memory, as any loader must.
      const double plain = bestSeconds(repeat, [&] {
         // The allocation sits inside the timed function, so the cost of obtaining fresh memory
         // counts on every pass.
         std::unique_ptr<char[]> buffer(new char[bytes.size()]);
         FILE* file = std::fopen(path, "rb");
         // The null test comes first, so fread never gets a null file. A short read aborts, since
         // its time would not stand for the whole file.
         if (file == nullptr || std::fread(buffer.get(), 1, bytes.size(), file) != bytes.size())
         {
            std::abort();
         }
         std::fclose(file);
      });
      // Opening the stream, building the shape and deleting it are all timed, as the plain side
      // times its open, allocation, close and free.
      const double engine = bestSeconds(repeat, [&] {
         FileStream stream;
         if (!stream.open(path, File::Read))
         {
            std::abort();
         }
         ResourceInstance* shape = createShapeResource(stream);
         if (shape == nullptr)
         {
            std::abort();
         }
         delete shape;
      });
      std::remove(path);
      std::printf("createShapeResource, %.1f MB: %.2f ms, fread %.2f ms, ratio %.2f (target 1.3)\n",
                  double(bytes.size()) / 1e6, engine * 1e3, plain * 1e3, engine / plain);
      // A ratio above 1 means the library is slower: 26 ms against 20 ms gives 1.30. The target is
      // only printed, and main ignores the returned value.
      return engine / plain;
   }

   template<class T>
   void fill(TSMeshArray<T>& array, const std::vector<T>& values)
   {
      // The values are copied into an engine Vector, which is then moved into the array. The
      // source vector is left unchanged, so the plain loop can go on reading the same numbers.
      Vector<T> owned;
      for (const T& value : values)
      {
         owned.push_back(value);
      }
      array.own(std::move(owned));
   }

   double timeSkin(int repeat)
   {
      const U32 vertexCount = 20000;
      const U32 influences = 4;
      const U32 boneCount = 32;
      std::vector<Point3F> positions(vertexCount);
      std::vector<Point3F> normals(vertexCount);
      std::vector<S32> vertexIndex;
      std::vector<S32> boneIndex;
      std::vector<F32> weights;
      for (U32 v = 0; v < vertexCount; v++)
      {
         positions[v] = Point3F(F32(v % 100), F32(v / 100), 1.0f);
         normals[v] = Point3F(0.0f, 0.6f, 0.8f);
         for (U32 k = 0; k < influences; k++)
         {
            // Entries are grouped by vertex: vertex v fills entries 4v to 4v + 3, giving 80,000 in
            // all, and the three arrays must stay the same length.
            vertexIndex.push_back(S32(v));
            // Steps of 7 give each vertex four different bones, wrapping at 32: vertex 30 uses
            // bones 30, 5, 12 and 19.
            boneIndex.push_back(S32((v + k * 7) % boneCount));
            weights.push_back(0.25f);
         }
      }
      std::vector<MatrixF> initial(boneCount);
      std::vector<S32> nodeIndex(boneCount);
      std::vector<MatrixF> nodes(boneCount);
      for (U32 b = 0; b < boneCount; b++)
      {
         // Bone b follows node b. The plain loop relies on this by indexing nodes with the bone
         // number, so another mapping here would need the same lookup there.
         nodeIndex[b] = S32(b);
         // Matrices are stored by rows, so element 3 is the x translation and element 7 the y
         // translation. Bone 2 has an initial x offset of 2 and a node y offset of 1; the four
         // sines and cosines below turn the node by b radians about z.
         initial[b][3] = F32(b);
         nodes[b][7] = F32(b) * 0.5f;
         nodes[b][0] = std::cos(F32(b));
         nodes[b][1] = -std::sin(F32(b));
         nodes[b][4] = std::sin(F32(b));
         nodes[b][5] = std::cos(F32(b));
      }
      TSSkinMesh skin;
      fill(skin.initialVerts, positions);
      fill(skin.initialNorms, normals);
      fill(skin.vertexIndex, vertexIndex);
      fill(skin.boneIndex, boneIndex);
      fill(skin.weights, weights);
      fill(skin.nodeIndex, nodeIndex);
      fill(skin.initialTransforms, initial);

      std::vector<Point3F> outVerts(vertexCount);
      std::vector<Point3F> outNorms(vertexCount);
      std::vector<MatrixF> bones(boneCount);
      // With the default repeat of 5 both sides are given 50 repeats. The bone matrices are
      // rebuilt inside the timed function, so their cost counts too.
      const double plain = bestSeconds(repeat * 10, [&] {
         for (U32 b = 0; b < boneCount; b++)
         {
            for (U32 r = 0; r < 4; r++)
            {
               for (U32 c = 0; c < 4; c++)
               {
                  F32 sum = 0.0f;
                  for (U32 k = 0; k < 4; k++)
                  {
                     // The product applies the initial transform to a vertex first and the node's
                     // transform second; swapping the factors would change the result.
                     sum += nodes[b](r, k) * initial[b](k, c);
                  }
                  bones[b](r, c) = sum;
               }
            }
         }
         for (U32 v = 0; v < vertexCount; v++)
         {
            // The blend below adds into these arrays, so without the reset a second pass would
            // pile onto the results of the first.
            outVerts[v] = Point3F();
            outNorms[v] = Point3F();
         }
         for (size_t i = 0; i < vertexIndex.size(); i++)
         {
            const F32* m = bones[U32(boneIndex[i])].m;
            const F32 w = weights[i];
            const Point3F& p = positions[U32(vertexIndex[i])];
            const Point3F& n = normals[U32(vertexIndex[i])];
            Point3F& out = outVerts[U32(vertexIndex[i])];
            Point3F& norm = outNorms[U32(vertexIndex[i])];
            out.x += w * (m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3]);
            out.y += w * (m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7]);
            out.z += w * (m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]);
            // Normals take only the 3 x 3 part: adding elements 3, 7 and 11, as positions do,
            // would bend a direction by the bone's offset.
            norm.x += w * (m[0] * n.x + m[1] * n.y + m[2] * n.z);
            norm.y += w * (m[4] * n.x + m[5] * n.y + m[6] * n.z);
            norm.z += w * (m[8] * n.x + m[9] * n.y + m[10] * n.z);
         }
         for (Point3F& n : outNorms)
         {
            // This is the squared length, so the 0.01 limit means a length of 0.1. Shorter blends
            // are left as they are, which avoids dividing by nearly zero; a blend of length 0.5
            // has 0.25 here and is scaled by 2.
            const F32 length = n.x * n.x + n.y * n.y + n.z * n.z;
            if (length > 0.01f)
            {
               const F32 scale = 1.0f / std::sqrt(length);
               n.x *= scale;
               n.y *= scale;
               n.z *= scale;
            }
         }
      });
      const double engine = bestSeconds(repeat * 10, [&] { skin.updateSkin(nodes.data()); });
      // Both sides have run by now, so their results can be compared. The tolerance allows for
      // rounding when the same sums are done in a different order.
      if (std::fabs(skin.verts[123].x - outVerts[123].x) > 1e-3f)
      {
         std::abort();
      }
      std::printf("updateSkin, %u vertices x %u influences: %.3f ms, plain loop %.3f ms, ratio %.2f (target 1.2)\n",
                  vertexCount, influences, engine * 1e3, plain * 1e3, engine / plain);
      return engine / plain;
   }
}

int main(int argc, char** argv)
{
   const int repeat = argc > 1 ? std::atoi(argv[1]) : 5;
   StringTable::create();
   timeShapeRead(repeat);
   timeSkin(repeat);
   // Called once the last skin has been updated and timeSkin's own skin is already destroyed.
   TSMesh::releaseScratch();
   return 0;
}
