#include "support/shapeFiles.h"

#include <bit>
#include <cstring>

namespace ShapeFiles
{
   namespace
   {
      // Little-endian values appended to a byte string.
      struct Bytes
      {
         std::string data;

         void u8(U8 value) { data.push_back(char(value)); }
         void s16(S16 value)
         {
            u8(U8(U16(value)));
            u8(U8(U16(value) >> 8));
         }
         void u32(U32 value)
         {
            for (U32 shift = 0; shift < 32; shift += 8)
            {
               u8(U8(value >> shift));
            }
         }
         void s32(S32 value) { u32(U32(value)); }
         void f32(F32 value) { u32(std::bit_cast<U32>(value)); }
         void point(const Point3F& p)
         {
            f32(p.x);
            f32(p.y);
            f32(p.z);
         }
         void quat(const PackedQuat& q)
         {
            s16(q.x);
            s16(q.y);
            s16(q.z);
            s16(q.w);
         }
         void streamString(const std::string& text)
         {
            u8(U8(text.size()));
            data += text;
         }
      };

      // The three sections of a data block, with the running guard counts.
      struct Sections
      {
         Bytes words;
         Bytes halves;
         Bytes bytes;
         S32 guards = 0;

         void guard()
         {
            words.s32(guards);
            halves.s16(S16(guards));
            bytes.u8(U8(guards));
            guards++;
         }

         // The size words and the block: sections padded to whole words.
         void writeBlock(Bytes& out)
         {
            while (halves.data.size() % 4 != 0)
            {
               halves.u8(0);
            }
            while (bytes.data.size() % 4 != 0)
            {
               bytes.u8(0);
            }
            const S32 start16 = S32(words.data.size() / 4);
            const S32 start8 = start16 + S32(halves.data.size() / 4);
            out.s32(start8 + S32(bytes.data.size() / 4));
            out.s32(start16);
            out.s32(start8);
            out.data += words.data + halves.data + bytes.data;
         }
      };

      std::vector<U32> setWords(const std::vector<U32>& members)
      {
         std::vector<U32> words(6, 0);
         for (U32 member : members)
         {
            words[member / 32] |= 1u << (member % 32);
         }
         return words;
      }

      void writeSet(Bytes& out, const std::vector<U32>& members)
      {
         const std::vector<U32> words = setWords(members);
         out.s32(0);
         out.s32(6);
         for (U32 word : words)
         {
            out.u32(word);
         }
      }

      // The sequence record after its name index. Files below version 22 count the default
      // transforms in front of the keys, and their ground frames follow the node keys.
      void writeSequence(Bytes& out, const Sequence& sequence, S32 version, S32 keyOffset, S32 groundOffset)
      {
         if (version >= 22)
         {
            out.u32(sequence.flags);
         }
         if (version >= 17)
         {
            out.s32(sequence.numKeyframes);
         }
         else
         {
            out.s32(0);
            out.s32(sequence.numKeyframes);
         }
         out.f32(sequence.duration);
         if (version < 22)
         {
            out.u8((sequence.flags & 0x08) != 0);
            out.u8((sequence.flags & 0x10) != 0);
            out.u8((sequence.flags & 0x20) != 0);
         }
         out.s32(sequence.priority);
         out.s32(sequence.firstGroundFrame + (version < 22 ? groundOffset : 0));
         out.s32(sequence.numGroundFrames);
         if (version >= 22)
         {
            out.s32(sequence.baseRotation);
            out.s32(sequence.baseTranslation);
            out.s32(sequence.baseScale);
         }
         else if (version >= 17)
         {
            out.s32(sequence.baseRotation + keyOffset);
         }
         if (version >= 17)
         {
            out.s32(sequence.baseObjectState);
            out.s32(sequence.baseDecalState);
         }
         out.s32(sequence.firstTrigger);
         out.s32(sequence.numTriggers);
         out.f32(sequence.toolBegin);
         writeSet(out, sequence.rotation);
         if (version >= 22)
         {
            writeSet(out, sequence.translation);
            writeSet(out, sequence.scale);
         }
         if (version < 17)
         {
            writeSet(out, {});
         }
         writeSet(out, sequence.decal);
         writeSet(out, sequence.ifl);
         writeSet(out, sequence.vis);
         writeSet(out, sequence.frame);
         writeSet(out, sequence.matFrame);
         if (version < 17)
         {
            writeSet(out, {});
         }
      }

      void writeMaterials(Bytes& out, const Shape& shape, S32 version)
      {
         out.u8(1);
         out.s32(S32(shape.materials.size()));
         for (const Material& material : shape.materials)
         {
            out.streamString(material.name);
         }
         for (const Material& material : shape.materials)
         {
            out.u32(material.flags);
         }
         for (U32 array = 0; array < 3; array++)
         {
            for (U32 i = 0; i < shape.materials.size(); i++)
            {
               out.s32(array == 0 ? S32(i) : -1);
            }
         }
         for (U32 i = 0; i < shape.materials.size(); i++)
         {
            out.f32(1.0f);
         }
         if (version >= 21)
         {
            for (U32 i = 0; i < shape.materials.size(); i++)
            {
               out.f32(1.0f);
            }
         }
      }

      // The node keys of a file below version 22: rotations, then the ground frames.
      std::vector<PackedQuat> pairedRotations(const Shape& shape)
      {
         std::vector<PackedQuat> rotations = shape.nodeRotations;
         rotations.insert(rotations.end(), shape.groundRotations.begin(), shape.groundRotations.end());
         return rotations;
      }

      std::vector<Point3F> pairedTranslations(const Shape& shape)
      {
         std::vector<Point3F> translations = shape.nodeTranslations;
         translations.insert(translations.end(), shape.groundTranslations.begin(), shape.groundTranslations.end());
         return translations;
      }

      void writeStandardMesh(Sections& s, const Mesh& mesh, S32 version)
      {
         s.guard();
         s.words.s32(mesh.numFrames);
         s.words.s32(mesh.numMatFrames);
         s.words.s32(mesh.parent);
         for (U32 i = 0; i < 9; i++)
         {
            s.words.f32(0.0f);
         }
         s.words.s32(mesh.radius);
         s.words.s32(S32(mesh.verts.size()));
         if (mesh.parent < 0)
         {
            for (const Point3F& p : mesh.verts)
            {
               s.words.point(p);
            }
         }
         s.words.s32(S32(mesh.tverts.size()));
         if (mesh.parent < 0)
         {
            for (const Point2F& t : mesh.tverts)
            {
               s.words.f32(t.x);
               s.words.f32(t.y);
            }
            for (const Point3F& p : mesh.verts)
            {
               // Normals: the vertex's own direction will do.
               s.words.point(p);
            }
            if (version >= 22)
            {
               for (U32 i = 0; i < mesh.verts.size(); i++)
               {
                  s.bytes.u8(0);
               }
            }
         }
         s.words.s32(S32(mesh.primitives.size()));
         for (const Primitive& primitive : mesh.primitives)
         {
            s.halves.s16(primitive.start);
            s.halves.s16(primitive.count);
         }
         for (const Primitive& primitive : mesh.primitives)
         {
            s.words.u32(primitive.material);
         }
         s.words.s32(S32(mesh.indices.size()));
         for (U16 index : mesh.indices)
         {
            s.halves.s16(S16(index));
         }
         s.words.s32(S32(mesh.merge.size()));
         for (S16 target : mesh.merge)
         {
            s.halves.s16(target);
         }
         s.words.s32(mesh.vertsPerFrame);
         s.words.u32(mesh.flags);
         s.guard();
      }

      void writeSkinRecord(Sections& s, const Mesh& mesh, S32 version)
      {
         s.words.s32(S32(mesh.initialVerts.size()));
         if (mesh.parent < 0)
         {
            for (const Point3F& p : mesh.initialVerts)
            {
               s.words.point(p);
            }
            for (U32 i = 0; i < mesh.initialVerts.size(); i++)
            {
               s.words.point(Point3F(0.0f, 0.0f, 1.0f));
            }
            if (version >= 22)
            {
               for (U32 i = 0; i < mesh.initialVerts.size(); i++)
               {
                  s.bytes.u8(0);
               }
            }
         }
         s.words.s32(S32(mesh.initialTransforms.size()));
         if (mesh.parent < 0)
         {
            for (const MatrixF& m : mesh.initialTransforms)
            {
               for (F32 element : m.m)
               {
                  s.words.f32(element);
               }
            }
         }
         s.words.s32(S32(mesh.vertexIndex.size()));
         if (mesh.parent < 0)
         {
            for (S32 v : mesh.vertexIndex)
            {
               s.words.s32(v);
            }
            for (S32 b : mesh.boneIndex)
            {
               s.words.s32(b);
            }
            for (F32 w : mesh.weights)
            {
               s.words.f32(w);
            }
         }
         s.words.s32(S32(mesh.nodeIndex.size()));
         if (mesh.parent < 0)
         {
            for (S32 n : mesh.nodeIndex)
            {
               s.words.s32(n);
            }
         }
         s.guard();
      }

      void writeCounted(Bytes& out, const std::vector<S32>& values)
      {
         out.s32(S32(values.size()));
         for (S32 value : values)
         {
            out.s32(value);
         }
      }

      void writeMesh(Sections& s, const Mesh& mesh, S32 version)
      {
         s.words.s32(mesh.type);
         if (mesh.type == 2)
         {
            // An empty decal mesh: no primitives, indices or frames, no material.
            for (S32 word : {0, 0, 0, -1})
            {
               s.words.s32(word);
            }
            s.guard();
            return;
         }
         if (mesh.type < 0 || mesh.type > 3)
         {
            return;
         }
         writeStandardMesh(s, mesh, version);
         if (mesh.type == 1)
         {
            writeSkinRecord(s, mesh, version);
         }
         else if (mesh.type == 3)
         {
            s.words.s32(S32(mesh.clusters.size()));
            for (const Cluster& cluster : mesh.clusters)
            {
               s.words.s32(cluster.startPrimitive);
               s.words.s32(cluster.endPrimitive);
               s.words.point(Point3F(0.0f, 0.0f, 1.0f));
               s.words.f32(0.0f);
               s.words.s32(cluster.front);
               s.words.s32(cluster.back);
            }
            writeCounted(s.words, mesh.startCluster);
            writeCounted(s.words, mesh.firstVerts);
            writeCounted(s.words, mesh.numVerts);
            writeCounted(s.words, mesh.firstTVerts);
            s.words.s32(1);
            s.guard();
         }
      }

      std::string writeNewShape(const Shape& shape, S32 version)
      {
         Sections s;
         const S32 numNodes = S32(shape.nodes.size());
         s.words.s32(numNodes);
         s.words.s32(S32(shape.objects.size()));
         s.words.s32(S32(shape.decals.size()));
         s.words.s32(S32(shape.subShapes.size()));
         s.words.s32(S32(shape.ifls.size()));
         const std::vector<PackedQuat> rotations = version < 22 ? pairedRotations(shape) : shape.nodeRotations;
         const std::vector<Point3F> translations =
            version < 22 ? pairedTranslations(shape) : shape.nodeTranslations;
         if (version < 22)
         {
            s.words.s32(numNodes + S32(rotations.size()));
         }
         else
         {
            s.words.s32(S32(rotations.size()));
            s.words.s32(S32(translations.size()));
            s.words.s32(S32(shape.uniformScales.size()));
            s.words.s32(S32(shape.alignedScales.size()));
            s.words.s32(S32(shape.arbitraryScaleFactors.size()));
         }
         if (version >= 24)
         {
            s.words.s32(S32(shape.groundTranslations.size()));
         }
         s.words.s32(S32(shape.objectStates.size()));
         s.words.s32(S32(shape.decalStates.size()));
         s.words.s32(S32(shape.triggers.size()));
         s.words.s32(S32(shape.details.size()));
         s.words.s32(S32(shape.meshes.size()));
         if (version < 23)
         {
            s.words.s32(S32(shape.skins.size()));
         }
         s.words.s32(S32(shape.names.size()));
         s.words.s32(shape.smallestVisibleSize);
         s.words.s32(shape.smallestVisibleDL);
         s.guard();
         s.words.f32(shape.radius);
         s.words.f32(shape.radius);
         s.words.point(Point3F());
         s.words.point(Point3F(-shape.radius, -shape.radius, -shape.radius));
         s.words.point(Point3F(shape.radius, shape.radius, shape.radius));
         s.guard();
         for (const Node& node : shape.nodes)
         {
            for (S32 word : {node.name, node.parent, -1, -1, -1})
            {
               s.words.s32(word);
            }
         }
         s.guard();
         for (const Object& object : shape.objects)
         {
            for (S32 word : {object.name, object.numMeshes, object.startMesh, object.node, -1, -1})
            {
               s.words.s32(word);
            }
         }
         s.guard();
         for (const Decal& decal : shape.decals)
         {
            for (S32 word : {decal.name, decal.numMeshes, decal.startMesh, decal.object, -1})
            {
               s.words.s32(word);
            }
         }
         s.guard();
         for (const Ifl& ifl : shape.ifls)
         {
            for (S32 word : {ifl.name, ifl.slot, 0, 0, 0})
            {
               s.words.s32(word);
            }
         }
         s.guard();
         for (S32 SubShape::*field : {&SubShape::firstNode, &SubShape::firstObject, &SubShape::firstDecal})
         {
            for (const SubShape& sub : shape.subShapes)
            {
               s.words.s32(sub.*field);
            }
         }
         s.guard();
         for (S32 SubShape::*field : {&SubShape::numNodes, &SubShape::numObjects, &SubShape::numDecals})
         {
            for (const SubShape& sub : shape.subShapes)
            {
               s.words.s32(sub.*field);
            }
         }
         s.guard();
         for (S32 i = 0; i < numNodes; i++)
         {
            s.halves.quat(PackedQuat{0, 0, 0, 32767});
         }
         for (S32 i = 0; i < numNodes; i++)
         {
            s.words.point(Point3F(0.0f, 0.0f, F32(i)));
         }
         for (const Point3F& p : translations)
         {
            s.words.point(p);
         }
         for (const PackedQuat& q : rotations)
         {
            s.halves.quat(q);
         }
         s.guard();
         if (version >= 22)
         {
            for (F32 scale : shape.uniformScales)
            {
               s.words.f32(scale);
            }
            for (const Point3F& p : shape.alignedScales)
            {
               s.words.point(p);
            }
            for (const Point3F& p : shape.arbitraryScaleFactors)
            {
               s.words.point(p);
            }
            for (const PackedQuat& q : shape.arbitraryScaleRotations)
            {
               s.halves.quat(q);
            }
            s.guard();
         }
         if (version >= 24)
         {
            for (const Point3F& p : shape.groundTranslations)
            {
               s.words.point(p);
            }
            for (const PackedQuat& q : shape.groundRotations)
            {
               s.halves.quat(q);
            }
            s.guard();
         }
         for (const ObjectState& state : shape.objectStates)
         {
            s.words.f32(state.visibility);
            s.words.s32(state.frame);
            s.words.s32(state.matFrame);
         }
         s.guard();
         for (S32 state : shape.decalStates)
         {
            s.words.s32(state);
         }
         s.guard();
         for (const Trigger& trigger : shape.triggers)
         {
            s.words.u32(trigger.state);
            s.words.f32(trigger.position);
         }
         s.guard();
         for (const Detail& detail : shape.details)
         {
            s.words.s32(detail.name);
            s.words.s32(detail.subShape);
            s.words.s32(detail.objectDetail);
            s.words.f32(detail.size);
            s.words.f32(0.0f);
            s.words.f32(0.0f);
            s.words.s32(0);
         }
         s.guard();
         for (const Mesh& mesh : shape.meshes)
         {
            writeMesh(s, mesh, version);
         }
         s.guard();
         for (const std::string& name : shape.names)
         {
            s.bytes.data += name;
            s.bytes.u8(0);
         }
         s.guard();
         if (version < 23)
         {
            // Every detail has a first skin and a skin count, 0 unless given.
            for (const std::vector<S32>* perDetail : {&shape.detailFirstSkin, &shape.detailNumSkins})
            {
               for (U32 d = 0; d < shape.details.size(); d++)
               {
                  s.words.s32(d < perDetail->size() ? (*perDetail)[d] : 0);
               }
            }
            s.guard();
            for (const Mesh& skin : shape.skins)
            {
               writeStandardMesh(s, skin, version);
               writeSkinRecord(s, skin, version);
            }
            s.guard();
         }

         Bytes out;
         out.u32(U32(version) | (shape.exporterVersion << 16));
         s.writeBlock(out);
         out.s32(S32(shape.sequences.size()));
         for (const Sequence& sequence : shape.sequences)
         {
            out.s32(sequence.name);
            writeSequence(out, sequence, version, numNodes, numNodes + S32(shape.nodeRotations.size()));
         }
         writeMaterials(out, shape, version);
         return out.data;
      }
   }

   Shape simpleShape()
   {
      Shape shape;
      shape.names = {"root", "body", "detail2", "run"};
      shape.nodes = {{0, -1}};
      shape.objects = {{1, 1, 0, 0}};
      shape.subShapes = {{0, 0, 0, 1, 1, 0}};
      shape.details = {{2, 0, 0, 2.0f}};
      shape.objectStates = {{1.0f, 0, 0}};
      shape.materials = {{"skin", 3}};
      Mesh mesh;
      mesh.verts = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
      mesh.tverts = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
      mesh.primitives = {{0, 6, 0}};
      mesh.indices = {0, 1, 2, 2, 1, 3};
      mesh.vertsPerFrame = 4;
      mesh.radius = 2;
      shape.meshes = {mesh};
      shape.nodeRotations = {{0, 0, 0, 32767}, {0, 0, 23170, 23170}};
      shape.nodeTranslations = {{0, 0, 0}, {0, 0, 1}};
      Sequence run;
      run.name = 3;
      run.flags = 0x10;
      run.numKeyframes = 2;
      run.rotation = {0};
      run.translation = {0};
      shape.sequences = {run};
      return shape;
   }

   std::string writeShape(const Shape& shape, S32 version)
   {
      return writeNewShape(shape, version);
   }
}
