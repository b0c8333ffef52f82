// Times animating and skinning shape instances against a plain C++ loop doing the same work and
// prints the ratio: 200 instances of a 60-node chain with a 5,000-vertex skin (two influences a
// vertex), each playing two threads (a cyclic sequence turning every node and a blend sequence
// turning every node again), one frame being advanceTime, animate and updateSkin for every
// instance (target: at most 1.3 times the plain loop).
//
//    build/bench/bench_shape_animation [repeat]
//
// Build with -DCMAKE_BUILD_TYPE=Release. Each figure is the best of repeat runs of 30 frames.

#include "bestSeconds.h"
#include "support/shapeFiles.h"

#include "core/resManager.h"
#include "core/resourceTypes.h"
#include "core/scratchAllocator.h"
#include "core/stringTable.h"
#include "math/mMathRoutines.h"
#include "shapes3d/tsMesh.h"
#include "shapes3d/tsShapeInstance.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace
{
   constexpr U32 NodeCount = 60;
   constexpr U32 VertexCount = 5000;
   constexpr U32 Keyframes = 8;
   constexpr U32 InstanceCount = 200;
   constexpr U32 Frames = 30;
   constexpr F32 FrameSeconds = 1.0f / 60.0f;

   PackedQuat packed(F32 angle, U32 node)
   {
      QuatF q(0.0f, std::sin(angle * 0.5f) * (node % 2 == 0 ? 1.0f : 0.0f), std::sin(angle * 0.5f) * (node % 2),
              std::cos(angle * 0.5f));
      PackedQuat result;
      result.pack(q);
      return result;
   }

   ShapeFiles::Shape chainShape()
   {
      ShapeFiles::Shape shape;
      shape.names = {"root", "skin", "detail2", "walk", "wave"};
      for (U32 n = 0; n < NodeCount; n++)
      {
         shape.nodes.push_back({0, S32(n) - 1});
      }
      shape.objects = {{1, 1, 0, 0}};
      shape.subShapes = {{0, 0, 0, S32(NodeCount), 1, 0}};
      shape.details = {{2, 0, 0, 2.0f}};
      shape.objectStates = {{1.0f, 0, 0}};
      shape.materials = {};
      ShapeFiles::Mesh skin;
      skin.type = 1;
      for (U32 v = 0; v < VertexCount; v++)
      {
         skin.initialVerts.push_back(Point3F(F32(v % 71) * 0.1f, F32(v / 71) * 0.1f, 1.0f));
         skin.tverts.push_back(Point2F(0.0f, 0.0f));
         for (U32 k = 0; k < 2; k++)
         {
            skin.vertexIndex.push_back(S32(v));
            skin.boneIndex.push_back(S32((v + k * 7) % NodeCount));
            skin.weights.push_back(0.5f);
         }
      }
      for (U32 n = 0; n < NodeCount; n++)
      {
         skin.nodeIndex.push_back(S32(n));
         skin.initialTransforms.push_back(MatrixF());
      }
      skin.primitives = {{0, 3, 0x10000000}};
      skin.indices = {0, 1, 2};
      skin.vertsPerFrame = S32(VertexCount);
      shape.meshes = {skin};
      ShapeFiles::Sequence walk;
      walk.name = 3;
      walk.flags = 0x10;
      walk.numKeyframes = S32(Keyframes);
      walk.duration = 1.0f;
      ShapeFiles::Sequence wave = walk;
      wave.name = 4;
      wave.flags = 0x10 | 0x08;
      wave.duration = 0.7f;
      wave.baseRotation = S32(NodeCount * Keyframes);
      for (U32 n = 0; n < NodeCount; n++)
      {
         walk.rotation.push_back(n);
         wave.rotation.push_back(n);
      }
      for (U32 s = 0; s < 2; s++)
      {
         for (U32 n = 0; n < NodeCount; n++)
         {
            for (U32 k = 0; k < Keyframes; k++)
            {
               shape.nodeRotations.push_back(packed(F32(k) * 0.2f + F32(s) * 0.1f, n));
            }
         }
      }
      shape.nodeTranslations = {Point3F(0.0f, 0.0f, 0.0f)};
      shape.radius = 10.0f;
      return shape;
   }

   // The same work on plain arrays: per thread the keys around the position, their blend, the
   // local matrices, the blend thread's offsets, the chain and the weighted skin.
   struct PlainInstance
   {
      F32 pos[2] = {0.0f, 0.0f};
      std::vector<MatrixF> local = std::vector<MatrixF>(NodeCount);
      std::vector<MatrixF> world = std::vector<MatrixF>(NodeCount);
      std::vector<Point3F> verts = std::vector<Point3F>(VertexCount);
      std::vector<Point3F> norms = std::vector<Point3F>(VertexCount);
   };

   struct PlainShape
   {
      std::vector<QuatF> keys;
      std::vector<Point3F> positions;
      std::vector<Point3F> normals;
      std::vector<S32> vertexIndex;
      std::vector<S32> boneIndex;
      std::vector<F32> weights;
      F32 durations[2] = {1.0f, 0.7f};
   };

   void plainFrame(const PlainShape& shape, PlainInstance& instance)
   {
      S32 key1[2];
      S32 key2[2];
      F32 fraction[2];
      for (U32 t = 0; t < 2; t++)
      {
         F32 p = instance.pos[t] + FrameSeconds / shape.durations[t];
         p -= F32(S32(p));
         instance.pos[t] = p;
         const F32 k = p * F32(Keyframes);
         key1[t] = S32(k);
         fraction[t] = k - F32(key1[t]);
         key2[t] = key1[t] + 1 == S32(Keyframes) ? 0 : key1[t] + 1;
      }
      for (U32 n = 0; n < NodeCount; n++)
      {
         MatrixF offset;
         for (U32 t = 0; t < 2; t++)
         {
            const U32 base = t * NodeCount * Keyframes + n * Keyframes;
            const QuatF q = interpolateRotation(shape.keys[base + U32(key1[t])], shape.keys[base + U32(key2[t])],
                                                fraction[t]);
            q.setMatrix(t == 0 ? instance.local[n] : offset);
         }
         MathRoutineTable.matrixMultiply(instance.local[n], offset, instance.world[n]);
         if (n > 0)
         {
            MatrixF chained;
            MathRoutineTable.matrixMultiply(instance.world[n - 1], instance.world[n], chained);
            instance.world[n] = chained;
         }
      }
      S32 previous = -1;
      for (size_t i = 0; i < shape.vertexIndex.size(); i++)
      {
         const S32 v = shape.vertexIndex[i];
         const F32 w = shape.weights[i];
         const F32* m = instance.world[U32(shape.boneIndex[i])].m;
         Point3F& out = instance.verts[U32(v)];
         Point3F& norm = instance.norms[U32(v)];
         if (v != previous)
         {
            out = Point3F();
            norm = Point3F();
            previous = v;
         }
         const Point3F& p = shape.positions[U32(v)];
         const Point3F& nn = shape.normals[U32(v)];
         out.x += w * (m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3]);
         out.y += w * (m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7]);
         out.z += w * (m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]);
         norm.x += w * (m[0] * nn.x + m[1] * nn.y + m[2] * nn.z);
         norm.y += w * (m[4] * nn.x + m[5] * nn.y + m[6] * nn.z);
         norm.z += w * (m[8] * nn.x + m[9] * nn.y + m[10] * nn.z);
      }
      for (Point3F& n : instance.norms)
      {
         const F32 length = n.x * n.x + n.y * n.y + n.z * n.z;
         if (length > 0.01f)
         {
            const F32 scale = 1.0f / std::sqrt(length);
            n.set(n.x * scale, n.y * scale, n.z * scale);
         }
      }
   }
}

int main(int argc, char** argv)
{
   const int repeat = argc > 1 ? std::atoi(argv[1]) : 5;
   StringTable::create();
   ResourceManager::create();
   ScratchAllocator::create();
   registerResourceTypes();
   const std::filesystem::path folder = std::filesystem::absolute("bench-shape-animation");
   std::filesystem::create_directories(folder);
   std::ofstream(folder / "chain.dts", std::ios::binary) << ShapeFiles::writeShape(chainShape(), 24);
   gResourceManager->addPath(folder.string().c_str());
   Resource<TSShape> resource(gResourceManager->load((folder / "chain.dts").string().c_str()));
   if (resource.isNull())
   {
      std::fprintf(stderr, "the benchmark's shape did not load\n");
      return 1;
   }

   std::vector<std::unique_ptr<TSShapeInstance>> instances;
   for (U32 i = 0; i < InstanceCount; i++)
   {
      auto instance = std::make_unique<TSShapeInstance>(resource);
      TSAnimThread* walk = instance->addAnimThread();
      TSAnimThread* wave = instance->addAnimThread();
      instance->setSequence(walk, 0, 0.0f);
      instance->setSequence(wave, 1, 0.0f);
      instances.push_back(std::move(instance));
   }
   auto* skin = static_cast<TSSkinMesh*>(resource->meshes[0]);
   const double engine = bestSeconds(repeat, [&] {
      for (U32 frame = 0; frame < Frames; frame++)
      {
         for (const auto& instance : instances)
         {
            for (TSAnimThread* thread : instance->threads)
            {
               thread->advanceTime(FrameSeconds);
            }
            instance->animate();
            skin->updateSkin(instance->nodeTransforms.address());
         }
      }
   });

   PlainShape plainShape;
   for (const PackedQuat& key : resource->nodeRotations)
   {
      QuatF q;
      plainShape.keys.push_back(key.unpack(q));
   }
   for (U32 v = 0; v < VertexCount; v++)
   {
      plainShape.positions.push_back(skin->initialVerts[v]);
      plainShape.normals.push_back(skin->initialNorms[v]);
   }
   for (U32 i = 0; i < skin->vertexIndex.size(); i++)
   {
      plainShape.vertexIndex.push_back(skin->vertexIndex[i]);
      plainShape.boneIndex.push_back(skin->boneIndex[i]);
      plainShape.weights.push_back(skin->weights[i]);
   }
   std::vector<PlainInstance> plainInstances(InstanceCount);
   const double plain = bestSeconds(repeat, [&] {
      for (U32 frame = 0; frame < Frames; frame++)
      {
         for (PlainInstance& instance : plainInstances)
         {
            plainFrame(plainShape, instance);
         }
      }
   });
   std::printf("animate and skin %u instances of %u nodes and %u vertices, two threads, %u frames: %.3f ms, "
               "plain loop %.3f ms, ratio %.2f (target 1.3)\n",
               InstanceCount, NodeCount, VertexCount, Frames, engine * 1e3, plain * 1e3, engine / plain);

   instances.clear();
   resource.unlock();
   TSMesh::releaseScratch();
   ResourceManager::destroy();
   ScratchAllocator::destroy();
   std::filesystem::remove_all(folder);
   return 0;
}
