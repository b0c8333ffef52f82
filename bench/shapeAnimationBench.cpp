// Times animating and skinning shape instances against a plain C++ loop doing the same work, both
// as whole processes: 200 instances of a 60-node skeleton (a tree, three children a node) with a
// 5,000-vertex skin (two influences a vertex), each playing two threads, a cyclic sequence of 8
// keys turning every node and a blend sequence of 8 keys turning every node again. A frame is,
// for every instance, advanceTime of both threads, animate and updateSkin (target: at most 1.3
// times the plain loop).
//
//    build-release/bench/bench_shape_animation [runs] [frames]
//
// The shape is written by the tests' shape builder as a version 24 ".dts" and loaded through the
// resource manager by both programs:
//  - the engine: this program started with "--engine frames file", the instances and threads of
//    the shape library;
//  - the plain loop: this program started with "--plain frames file", the loaded keys unpacked
//    into float arrays once, then per instance and thread the two keys around the position and
//    their normalised blend, the local matrices, the blend thread's offsets, the parent chain and
//    the weighted blend of positions and normals, each vertex's sum kept in registers and stored
//    into one pair of arrays for every instance, as the engine's skin keeps them, and the normals
//    brought to unit length by the same one-step inverse square root.
// Each runs runs times (5 by default) for frames frames (200 by default) and again for none, in
// turn; a frame's time is the difference of the medians divided by frames, so start-up, loading
// and shutdown drop out of it. Both print the sum of the last instance's skinned positions, shown
// beside the table to see that they did the same work. The shape stays in shape-animation-bench/.

#include "frameTimeRuns.h"
#include "support/shapeFiles.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/resManager.h"
#include "core/resourceTypes.h"
#include "core/scratchAllocator.h"
#include "core/stringTable.h"
#include "math/mathInstall.h"
#include "platform/processor.h"
#include "shapes3d/tsMesh.h"
#include "shapes3d/tsShapeInstance.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
   namespace fs = std::filesystem;

   constexpr int NodeCount = 60;
   constexpr int VertexCount = 5000;
   constexpr int Influences = 2;
   constexpr int Keyframes = 8;
   constexpr int InstanceCount = 200;
   constexpr float FrameSeconds = 1.0f / 60.0f;
   constexpr float Durations[2] = {1.0f, 0.7f};

   int parentOf(int node)
   {
      return node == 0 ? -1 : (node - 1) / 3;
   }

   PackedQuat turn(float angle, int axis)
   {
      const float half = angle * 0.5f;
      QuatF q(axis == 0 ? std::sin(half) : 0.0f, axis == 1 ? std::sin(half) : 0.0f,
              axis == 2 ? std::sin(half) : 0.0f, std::cos(half));
      PackedQuat packed;
      packed.pack(q);
      return packed;
   }

   // The skeleton, its skin on one object and the sequences "walk" (cyclic) and "wave" (cyclic
   // blend), their keys member by member.
   ShapeFiles::Shape skeletonShape()
   {
      ShapeFiles::Shape shape;
      shape.names = {"root", "skin", "detail2", "walk", "wave"};
      for (int n = 0; n < NodeCount; n++)
      {
         shape.nodes.push_back({0, parentOf(n)});
      }
      shape.objects = {{1, 1, 0, 0}};
      shape.subShapes = {{0, 0, 0, NodeCount, 1, 0}};
      shape.details = {{2, 0, 0, 2.0f}};
      shape.objectStates = {{1.0f, 0, 0}};
      ShapeFiles::Mesh skin;
      skin.type = 1;
      for (int v = 0; v < VertexCount; v++)
      {
         skin.initialVerts.push_back(Point3F(float(v % 71) * 0.1f - 3.5f, float(v / 71) * 0.1f - 3.5f, 1.0f));
         skin.tverts.push_back(Point2F(float(v % 71) / 71.0f, float(v / 71) / 71.0f));
         for (int k = 0; k < Influences; k++)
         {
            skin.vertexIndex.push_back(v);
            skin.boneIndex.push_back((v + k * 7) % NodeCount);
            skin.weights.push_back(k == 0 ? 0.7f : 0.3f);
         }
      }
      for (int n = 0; n < NodeCount; n++)
      {
         skin.nodeIndex.push_back(n);
         MatrixF inverseBind;
         inverseBind[11] = -float(n);
         skin.initialTransforms.push_back(inverseBind);
      }
      skin.primitives = {{0, 3, 0x10000000}};
      skin.indices = {0, 1, 2};
      skin.vertsPerFrame = VertexCount;
      shape.meshes = {skin};

      ShapeFiles::Sequence walk;
      walk.name = 3;
      walk.flags = TSShape::Sequence::Cyclic;
      walk.numKeyframes = Keyframes;
      walk.duration = Durations[0];
      ShapeFiles::Sequence wave = walk;
      wave.name = 4;
      wave.flags = TSShape::Sequence::Cyclic | TSShape::Sequence::Blend;
      wave.duration = Durations[1];
      wave.baseRotation = NodeCount * Keyframes;
      for (int n = 0; n < NodeCount; n++)
      {
         walk.rotation.push_back(U32(n));
         wave.rotation.push_back(U32(n));
      }
      shape.sequences = {walk, wave};
      for (int s = 0; s < 2; s++)
      {
         for (int n = 0; n < NodeCount; n++)
         {
            for (int k = 0; k < Keyframes; k++)
            {
               shape.nodeRotations.push_back(
                  turn(std::sin(float(k) * 0.785f + float(n)) * (s == 0 ? 0.5f : 0.2f), (n + s) % 3));
            }
         }
      }
      shape.nodeTranslations = {Point3F(0.0f, 0.0f, 0.0f)};
      shape.radius = 10.0f;
      return shape;
   }

   // What both programs start with: the engine's string table, console, resources and the math
   // routines for this processor, as a game starts them, and the shape loaded.
   Resource<TSShape> loadShape(const char* file)
   {
      ScratchAllocator::create();
      StringTable::create();
      ConsoleBaseType::declareAll();
      ResourceManager::create();
      registerResourceTypes();
      Con::init();
      Processor::init();
      Math::install(0);
      gResourceManager->addPath(fs::path(file).parent_path().string().c_str());
      Resource<TSShape> shape(gResourceManager->load(file));
      if (shape.isNull() || shape->sequences.size() != 2 || shape->nodes.size() != NodeCount)
      {
         benchFail(std::string("the shape did not load with its nodes and sequences: ") + file);
      }
      return shape;
   }

   void printChecksum(const Point3F* positions)
   {
      double sum = 0.0;
      for (int v = 0; v < VertexCount; v++)
      {
         sum += double(positions[v].x) + double(positions[v].y) + double(positions[v].z);
      }
      std::printf("result %.2f\n", sum);
   }

   int runEngine(int frames, const char* file)
   {
      Resource<TSShape> shape = loadShape(file);
      std::vector<std::unique_ptr<TSShapeInstance>> instances;
      for (int i = 0; i < InstanceCount; i++)
      {
         auto instance = std::make_unique<TSShapeInstance>(shape);
         instance->setSequence(instance->addAnimThread(), 0, 0.0f);
         instance->setSequence(instance->addAnimThread(), 1, 0.0f);
         instances.push_back(std::move(instance));
      }
      auto* skin = static_cast<TSSkinMesh*>(shape->meshes[0]);
      for (int frame = 0; frame < frames; frame++)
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
      if (frames > 0)
      {
         printChecksum(skin->verts.address());
      }
      return 0;
   }

   // ---- The plain loop ------------------------------------------------------------------------

   struct Quat
   {
      float x, y, z, w;
   };

   // A row-major 4 x 4 matrix, translation in the last column.
   struct Matrix
   {
      float m[16];
   };

   struct Vec3
   {
      float x, y, z;
   };

   struct PlainShape
   {
      std::vector<Quat> keys;
      std::vector<Vec3> translations;
      std::vector<Matrix> inverseBind;
      std::vector<Vec3> positions;
      std::vector<Vec3> normals;
      std::vector<int> boneNode;
      std::vector<int> vertexIndex;
      std::vector<int> boneIndex;
      std::vector<float> weights;
   };

   struct PlainInstance
   {
      float pos[2] = {0.0f, 0.0f};
      std::vector<Matrix> world = std::vector<Matrix>(NodeCount);
   };

   // What one instance's frame works in: its bones, and its skinned positions and normals, which
   // the engine's skin also keeps in one buffer for every instance, to be drawn at once.
   struct PlainScratch
   {
      std::vector<Matrix> bones;
      std::vector<Vec3> verts = std::vector<Vec3>(VertexCount);
      std::vector<Vec3> norms = std::vector<Vec3>(VertexCount);
   };

   // The blend of two keys, the shorter way round, brought back near unit length by a fitted
   // polynomial.
   Quat blendKeys(Quat a, const Quat& b, float t)
   {
      if (a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0.0f)
      {
         a = {-a.x, -a.y, -a.z, -a.w};
      }
      Quat q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
      const float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
      const float f = n < 0.857f ? (0.699368f * n - 1.819985f) * n + 2.126369f : (0.454012f * n - 1.403517f) * n + 1.949542f;
      return {q.x * f, q.y * f, q.z * f, q.w * f};
   }

   Matrix rotationMatrix(const Quat& q, const Vec3& translation)
   {
      const float xx = 2 * q.x * q.x, yy = 2 * q.y * q.y, zz = 2 * q.z * q.z;
      const float xy = 2 * q.x * q.y, xz = 2 * q.x * q.z, yz = 2 * q.y * q.z;
      const float wx = 2 * q.w * q.x, wy = 2 * q.w * q.y, wz = 2 * q.w * q.z;
      return {{1 - (yy + zz), xy + wz, xz - wy, translation.x, xy - wz, 1 - (xx + zz), yz + wx, translation.y, xz + wy,
               yz - wx, 1 - (xx + yy), translation.z, 0, 0, 0, 1}};
   }

   Matrix multiply(const Matrix& a, const Matrix& b)
   {
      Matrix out;
      for (int row = 0; row < 4; row++)
      {
         for (int column = 0; column < 4; column++)
         {
            out.m[row * 4 + column] = a.m[row * 4] * b.m[column] + a.m[row * 4 + 1] * b.m[4 + column] +
                                      a.m[row * 4 + 2] * b.m[8 + column] + a.m[row * 4 + 3] * b.m[12 + column];
         }
      }
      return out;
   }

   void plainFrame(const PlainShape& shape, PlainInstance& instance, PlainScratch& scratch)
   {
      int key1[2];
      int key2[2];
      float fraction[2];
      for (int t = 0; t < 2; t++)
      {
         float p = instance.pos[t] + FrameSeconds / Durations[t];
         p -= float(int(p));
         instance.pos[t] = p;
         const float k = p * float(Keyframes);
         key1[t] = int(k);
         fraction[t] = k - float(key1[t]);
         key2[t] = key1[t] + 1 == Keyframes ? 0 : key1[t] + 1;
      }
      const Vec3 none{0.0f, 0.0f, 0.0f};
      for (int n = 0; n < NodeCount; n++)
      {
         const Quat* walk = &shape.keys[size_t(n * Keyframes)];
         const Quat* wave = &shape.keys[size_t((NodeCount + n) * Keyframes)];
         const Matrix local = rotationMatrix(blendKeys(walk[key1[0]], walk[key2[0]], fraction[0]), shape.translations[size_t(n)]);
         const Matrix offset = rotationMatrix(blendKeys(wave[key1[1]], wave[key2[1]], fraction[1]), none);
         const Matrix blended = multiply(local, offset);
         const int parent = parentOf(n);
         instance.world[size_t(n)] = parent >= 0 ? multiply(instance.world[size_t(parent)], blended) : blended;
      }
      std::vector<Matrix>& bones = scratch.bones;
      for (size_t i = 0; i < bones.size(); i++)
      {
         bones[i] = multiply(instance.world[size_t(shape.boneNode[i])], shape.inverseBind[i]);
      }
      // The influences come grouped by vertex: each vertex's sum is kept in registers.
      const size_t influences = shape.vertexIndex.size();
      for (size_t i = 0; i < influences;)
      {
         const int v = shape.vertexIndex[i];
         const Vec3 p = shape.positions[size_t(v)];
         const Vec3 nn = shape.normals[size_t(v)];
         Vec3 out = none;
         Vec3 norm = none;
         for (; i < influences && shape.vertexIndex[i] == v; i++)
         {
            const float w = shape.weights[i];
            const float* b = bones[size_t(shape.boneIndex[i])].m;
            out.x += w * (b[0] * p.x + b[1] * p.y + b[2] * p.z + b[3]);
            out.y += w * (b[4] * p.x + b[5] * p.y + b[6] * p.z + b[7]);
            out.z += w * (b[8] * p.x + b[9] * p.y + b[10] * p.z + b[11]);
            norm.x += w * (b[0] * nn.x + b[1] * nn.y + b[2] * nn.z);
            norm.y += w * (b[4] * nn.x + b[5] * nn.y + b[6] * nn.z);
            norm.z += w * (b[8] * nn.x + b[9] * nn.y + b[10] * nn.z);
         }
         scratch.verts[size_t(v)] = out;
         scratch.norms[size_t(v)] = norm;
      }
      for (Vec3& n : scratch.norms)
      {
         const float length = n.x * n.x + n.y * n.y + n.z * n.z;
         if (length > 0.01f)
         {
            const float estimate = std::bit_cast<float>(0x5F375A84u - (std::bit_cast<unsigned>(length) >> 1));
            const float scale = estimate * (1.5f - 0.5f * length * estimate * estimate);
            n = {n.x * scale, n.y * scale, n.z * scale};
         }
      }
   }

   int runPlain(int frames, const char* file)
   {
      PlainShape plain;
      {
         Resource<TSShape> shape = loadShape(file);
         for (const PackedQuat& key : shape->nodeRotations)
         {
            QuatF q;
            key.unpack(q);
            plain.keys.push_back({q.x, q.y, q.z, q.w});
         }
         for (const Point3F& p : shape->defaultTranslations)
         {
            plain.translations.push_back({p.x, p.y, p.z});
         }
         const auto* skin = static_cast<const TSSkinMesh*>(shape->meshes[0]);
         for (U32 i = 0; i < skin->numBones(); i++)
         {
            Matrix matrix;
            std::memcpy(matrix.m, skin->initialTransforms[i].m, sizeof(matrix.m));
            plain.inverseBind.push_back(matrix);
            plain.boneNode.push_back(skin->nodeIndex[i]);
         }
         for (U32 v = 0; v < skin->initialVerts.size(); v++)
         {
            plain.positions.push_back({skin->initialVerts[v].x, skin->initialVerts[v].y, skin->initialVerts[v].z});
            plain.normals.push_back({skin->initialNorms[v].x, skin->initialNorms[v].y, skin->initialNorms[v].z});
         }
         for (U32 i = 0; i < skin->vertexIndex.size(); i++)
         {
            plain.vertexIndex.push_back(skin->vertexIndex[i]);
            plain.boneIndex.push_back(skin->boneIndex[i]);
            plain.weights.push_back(skin->weights[i]);
         }
      }
      std::vector<PlainInstance> instances(InstanceCount);
      PlainScratch scratch;
      scratch.bones.resize(plain.inverseBind.size());
      for (int frame = 0; frame < frames; frame++)
      {
         for (PlainInstance& instance : instances)
         {
            plainFrame(plain, instance, scratch);
         }
      }
      if (frames > 0)
      {
         std::vector<Point3F> positions;
         for (const Vec3& v : scratch.verts)
         {
            positions.push_back(Point3F(v.x, v.y, v.z));
         }
         printChecksum(positions.data());
      }
      return 0;
   }
}

int main(int argc, char** argv)
{
   if (argc == 4 && (std::strcmp(argv[1], "--engine") == 0 || std::strcmp(argv[1], "--plain") == 0))
   {
      const int frames = std::atoi(argv[2]);
      return std::strcmp(argv[1], "--engine") == 0 ? runEngine(frames, argv[3]) : runPlain(frames, argv[3]);
   }
   const FrameBench bench = startFrameBench(argc, argv, "shape-animation-bench", 200);
   const fs::path shapeFile = bench.root / "skeleton.dts";
   writeFile(shapeFile, ShapeFiles::writeShape(skeletonShape(), 24));

   FrameSide engine{"orbrix", {}, {}};
   FrameSide plain{"plain", {}, {}};
   const std::string frames = std::to_string(bench.frames);
   const fs::path engineOutput = bench.root / "engine-output.txt";
   const fs::path plainOutput = bench.root / "plain-output.txt";
   for (int run = 0; run < bench.runs; ++run)
   {
      for (auto [side, mode, output] : {std::tuple{&engine, "--engine", engineOutput}, {&plain, "--plain", plainOutput}})
      {
         side->full.push_back(runProcess({bench.self, mode, frames, shapeFile.string()}, bench.environment, output).seconds);
         const std::string checksum = resultLine(output);
         side->empty.push_back(runProcess({bench.self, mode, "0", shapeFile.string()}, bench.environment, output).seconds);
         if (run == 0)
         {
            std::printf("%s: skinned positions of the last instance sum to %s\n", side->name, checksum.c_str());
         }
      }
   }
   std::printf("%d instances of %d nodes and %d vertices, two threads; a frame is advance, animate and skin of "
               "every instance; %d frames, medians of %d runs\n",
               InstanceCount, NodeCount, VertexCount, bench.frames, bench.runs);
   printFrameTimes({&engine, &plain}, bench.frames, "1.3");
   return 0;
}
