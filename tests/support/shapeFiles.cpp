/*
 * Serialises a Shape built in memory into the byte strings of shape and sequence files for a
 * requested version, so that loaders can be tested without files on disk. Shapes below version 19
 * go out as one run of little-endian values through Bytes. From 19 on the arrays go through a
 * TSSectionWriter, whose joined block is followed by the sequences and materials as plain bytes.
 * The version tests inside the helpers decide which fields exist, so counts, arrays and key
 * offsets have to change together. Nothing here checks the Shape: its parallel arrays must already
 * agree in length.
 */
#include "support/shapeFiles.h"

#include "shapes3d/tsSectionWriter.h"

#include <bit>
#include <cstring>
#include <memory>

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
            // Low byte first, whatever the byte order of the machine. Going through U16 keeps the
            // bits of a negative value, so -2 is written as FE FF.
            u8(U8(U16(value)));
            u8(U8(U16(value) >> 8));
         }
         void u32(U32 value)
         {
            for (U32 shift = 0; shift < 32; shift += 8)
            {
               // The cast keeps the lowest eight bits of the shifted value, so 0x01020304 is
               // written as 04 03 02 01.
               u8(U8(value >> shift));
            }
         }
         void s32(S32 value) { u32(U32(value)); }
         // The bit pattern is written, not a converted number: 1.0f is 0x3F800000 and goes out as
         // 00 00 80 3F.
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
            // The length is a single byte, so a text may have at most 255 characters.
            u8(U8(text.size()));
            data += text;
         }
      };

      void putPoint(TSSectionWriter& s, const Point3F& p)
      {
         s.putF32(p.x);
         s.putF32(p.y);
         s.putF32(p.z);
      }

      void putQuat(TSSectionWriter& s, const PackedQuat& q)
      {
         s.put16(q.x);
         s.put16(q.y);
         s.put16(q.z);
         s.put16(q.w);
      }

      // The size words and the block.
      void writeBlock(const TSSectionWriter& s, Bytes& out)
      {
         std::unique_ptr<U8[]> block;
         S32 sizeWords = 0;
         S32 start16 = 0;
         S32 start8 = 0;
         s.join(block, sizeWords, start16, start8);
         out.s32(sizeWords);
         out.s32(start16);
         out.s32(start8);
         // sizeWords counts 32-bit words, hence the factor of 4 for the byte length. The three
         // size words have to come first, since they tell how long the block is and how it is
         // divided.
         out.data.append(reinterpret_cast<const char*>(block.get()), size_t(sizeWords) * 4);
      }

      // Turns a list of member numbers into a bit set of six words. Member 37 sets bit 5 of word
      // 1, as 37 / 32 is 1 with 5 left over. Members must be below 192, the number of bits in six
      // words, and duplicates do no harm.
      std::vector<U32> setWords(const std::vector<U32>& members)
      {
         std::vector<U32> words(6, 0);
         for (U32 member : members)
         {
            words[member / 32] |= 1u << (member % 32);
         }
         return words;
      }

      // Writes eight words whatever the members: a 0, the word count 6 and the six words
      // themselves. An empty set therefore takes as much room as a full one.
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
            // Below version 17 an extra zero word stands in front of the key count.
            out.s32(0);
            out.s32(sequence.numKeyframes);
         }
         out.f32(sequence.duration);
         if (version < 22)
         {
            // Without a flags word, three of the flags travel as one byte each, 1 or 0. Flags of
            // 0x10 give the bytes 0, 1, 0.
            out.u8((sequence.flags & 0x08) != 0);
            out.u8((sequence.flags & 0x10) != 0);
            out.u8((sequence.flags & 0x20) != 0);
         }
         out.s32(sequence.priority);
         // Below version 22 the ground frames share one array with the default transforms and node
         // keys, so the index is moved past both. With one node and two node keys, ground frame 0
         // is written as 3.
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
            // One base serves rotations and translations alike here, because the keys are stored
            // in pairs. It is moved past the default transforms, so with one node base 0 becomes
            // 1.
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
         // The number of sets depends on the version: eight from 22 on, six from 17 to 21, and
         // eight again below 17, where two empty ones fill places of their own. A reader finds the
         // sets by position alone, so the order matters.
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
         // Three index arrays, each with one word per material. The first refers every material to
         // itself and the others hold -1, so two materials give 0, 1, -1, -1, -1, -1.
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
         // From version 21 on there is a second array of floats, also 1 for every material.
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

      // Writes the part of a mesh record that plain, skinned and sorted meshes have in common. A
      // mesh with a parent, meaning an index of 0 or more, writes its vertex and texture vertex
      // counts but not the data behind them. Its primitives, indices and merge list are still
      // written in full.
      void writeStandardMesh(TSSectionWriter& s, const Mesh& mesh, S32 version)
      {
         s.guard();
         s.putS32(mesh.numFrames);
         s.putS32(mesh.numMatFrames);
         s.putS32(mesh.parent);
         for (U32 i = 0; i < 9; i++)
         {
            s.putF32(0.0f);
         }
         s.putS32(mesh.radius);
         s.putS32(S32(mesh.verts.size()));
         if (mesh.parent < 0)
         {
            for (const Point3F& p : mesh.verts)
            {
               putPoint(s, p);
            }
         }
         s.putS32(S32(mesh.tverts.size()));
         if (mesh.parent < 0)
         {
            for (const Point2F& t : mesh.tverts)
            {
               s.putF32(t.x);
               s.putF32(t.y);
            }
            // The normals have no count of their own, so there must be exactly one for each
            // vertex.
            for (const Point3F& p : mesh.verts)
            {
               // Normals: the vertex's own direction will do.
               putPoint(s, p);
            }
            // From version 22 on one more byte per vertex follows the normals, and it is 0 here.
            if (version >= 22)
            {
               for (U32 i = 0; i < mesh.verts.size(); i++)
               {
                  s.put8(0);
               }
            }
         }
         s.putS32(S32(mesh.primitives.size()));
         for (const Primitive& primitive : mesh.primitives)
         {
            s.put16(primitive.start);
            s.put16(primitive.count);
         }
         // The materials follow in a loop of their own, after all the start and count pairs.
         // writeOldMesh instead keeps the three values of a primitive together.
         for (const Primitive& primitive : mesh.primitives)
         {
            s.put32(primitive.material);
         }
         s.putS32(S32(mesh.indices.size()));
         for (U16 index : mesh.indices)
         {
            // The cast keeps the bits, so an index above 32767 is stored unchanged although put16
            // is given a signed value.
            s.put16(S16(index));
         }
         s.putS32(S32(mesh.merge.size()));
         for (S16 target : mesh.merge)
         {
            s.put16(target);
         }
         s.putS32(mesh.vertsPerFrame);
         s.put32(mesh.flags);
         s.guard();
      }

      // Adds the skin data behind a standard mesh. As there, a mesh with a parent writes only the
      // counts.
      void writeSkinRecord(TSSectionWriter& s, const Mesh& mesh, S32 version)
      {
         s.putS32(S32(mesh.initialVerts.size()));
         if (mesh.parent < 0)
         {
            for (const Point3F& p : mesh.initialVerts)
            {
               putPoint(s, p);
            }
            // Every initial normal points along z. Like the encoded bytes below, they are counted
            // by the initial vertices.
            for (U32 i = 0; i < mesh.initialVerts.size(); i++)
            {
               putPoint(s, Point3F(0.0f, 0.0f, 1.0f));
            }
            if (version >= 22)
            {
               for (U32 i = 0; i < mesh.initialVerts.size(); i++)
               {
                  s.put8(0);
               }
            }
         }
         s.putS32(S32(mesh.initialTransforms.size()));
         if (mesh.parent < 0)
         {
            for (const MatrixF& m : mesh.initialTransforms)
            {
               for (F32 element : m.m)
               {
                  s.putF32(element);
               }
            }
         }
         // This one count covers three arrays: vertex, bone and weight. Entry i of each belongs to
         // the same influence, so all three must have the same length.
         s.putS32(S32(mesh.vertexIndex.size()));
         if (mesh.parent < 0)
         {
            for (S32 v : mesh.vertexIndex)
            {
               s.putS32(v);
            }
            for (S32 b : mesh.boneIndex)
            {
               s.putS32(b);
            }
            for (F32 w : mesh.weights)
            {
               s.putF32(w);
            }
         }
         s.putS32(S32(mesh.nodeIndex.size()));
         if (mesh.parent < 0)
         {
            for (S32 n : mesh.nodeIndex)
            {
               s.putS32(n);
            }
         }
         s.guard();
      }

      void writeCounted(TSSectionWriter& s, const std::vector<S32>& values)
      {
         s.putS32(S32(values.size()));
         for (S32 value : values)
         {
            s.putS32(value);
         }
      }

      // The type word comes first and decides what follows: 0 is a standard mesh, 1 adds the skin
      // record, 2 is a fixed decal record and 3 adds clusters. For any other type the word stands
      // alone, without even a guard.
      void writeMesh(TSSectionWriter& s, const Mesh& mesh, S32 version)
      {
         s.putS32(mesh.type);
         if (mesh.type == 2)
         {
            // An empty decal mesh: no primitives, indices or frames, no material.
            for (S32 word : {0, 0, 0, -1})
            {
               s.putS32(word);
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
            s.putS32(S32(mesh.clusters.size()));
            for (const Cluster& cluster : mesh.clusters)
            {
               s.putS32(cluster.startPrimitive);
               s.putS32(cluster.endPrimitive);
               // Every cluster gets the same plane, with its normal along z and a distance of 0.
               // Only the primitive range and the front and back links come from the Shape.
               putPoint(s, Point3F(0.0f, 0.0f, 1.0f));
               s.putF32(0.0f);
               s.putS32(cluster.front);
               s.putS32(cluster.back);
            }
            // Each of the four arrays carries its own count, so they may differ in length.
            writeCounted(s, mesh.startCluster);
            writeCounted(s, mesh.firstVerts);
            writeCounted(s, mesh.numVerts);
            writeCounted(s, mesh.firstTVerts);
            s.putS32(1);
            s.guard();
         }
      }

      // The mesh record of versions below 19. It ignores the parent and always writes the geometry
      // in full, and it leaves out the radius, the bounds and the merge list of the newer record.
      void writeOldMesh(Bytes& out, const Mesh& mesh)
      {
         out.s32(mesh.numFrames);
         out.s32(mesh.numMatFrames);
         out.s32(S32(mesh.verts.size()));
         for (const Point3F& p : mesh.verts)
         {
            out.point(p);
         }
         out.s32(S32(mesh.tverts.size()));
         for (const Point2F& t : mesh.tverts)
         {
            out.f32(t.x);
            out.f32(t.y);
         }
         // The normals have their own count here, and the vertex positions serve as their values
         // once more.
         out.s32(S32(mesh.verts.size()));
         for (const Point3F& p : mesh.verts)
         {
            out.point(p);
         }
         out.s32(S32(mesh.primitives.size()));
         for (const Primitive& primitive : mesh.primitives)
         {
            out.s16(primitive.start);
            out.s16(primitive.count);
            out.u32(primitive.material);
         }
         out.s32(S32(mesh.indices.size()));
         for (U16 index : mesh.indices)
         {
            out.s16(S16(index));
         }
         out.s32(mesh.vertsPerFrame);
         out.u32(mesh.flags);
         // The skin arrays depend on the type, and this holds for the entries of shape.skins too:
         // a skin whose type is not 1 is written without them.
         if (mesh.type == 1)
         {
            out.s32(S32(mesh.initialVerts.size()));
            for (const Point3F& p : mesh.initialVerts)
            {
               out.point(p);
            }
            out.s32(S32(mesh.initialVerts.size()));
            for (U32 i = 0; i < mesh.initialVerts.size(); i++)
            {
               out.point(Point3F(0.0f, 0.0f, 1.0f));
            }
            out.s32(S32(mesh.initialTransforms.size()));
            for (const MatrixF& m : mesh.initialTransforms)
            {
               for (F32 element : m.m)
               {
                  out.f32(element);
               }
            }
            // Each array has its own count in this layout, and the weights come after the node
            // indices, unlike in writeSkinRecord.
            for (const std::vector<S32>* values : {&mesh.vertexIndex, &mesh.boneIndex})
            {
               out.s32(S32(values->size()));
               for (S32 value : *values)
               {
                  out.s32(value);
               }
            }
            out.s32(S32(mesh.nodeIndex.size()));
            for (S32 node : mesh.nodeIndex)
            {
               out.s32(node);
            }
            out.s32(S32(mesh.weights.size()));
            for (F32 weight : mesh.weights)
            {
               out.f32(weight);
            }
         }
      }

      // Everything in one run, without sections or guards.
      std::string writeOldShape(const Shape& shape, S32 version)
      {
         Bytes out;
         // The version takes the low 16 bits and the exporter version the high ones. Version 18
         // with exporter version 2 gives 0x00020012.
         out.u32(U32(version) | (shape.exporterVersion << 16));
         out.f32(shape.radius);
         out.f32(shape.radius);
         out.point(Point3F());
         // The bounding box is the cube around the origin that reaches the radius along each axis,
         // so with radius 2 it runs from -2 to 2.
         out.point(Point3F(-shape.radius, -shape.radius, -shape.radius));
         out.point(Point3F(shape.radius, shape.radius, shape.radius));
         out.s32(S32(shape.nodes.size()));
         for (const Node& node : shape.nodes)
         {
            out.s32(node.name);
            out.s32(node.parent);
         }
         out.s32(S32(shape.objects.size()));
         for (const Object& object : shape.objects)
         {
            for (S32 word : {object.name, object.numMeshes, object.startMesh, object.node})
            {
               out.s32(word);
            }
         }
         out.s32(S32(shape.decals.size()));
         for (const Decal& decal : shape.decals)
         {
            for (S32 word : {decal.name, decal.numMeshes, decal.startMesh, decal.object})
            {
               out.s32(word);
            }
         }
         out.s32(S32(shape.ifls.size()));
         for (const Ifl& ifl : shape.ifls)
         {
            out.s32(ifl.name);
            out.s32(ifl.slot);
         }
         out.s32(S32(shape.subShapes.size()));
         bool first = true;
         for (S32 SubShape::*field : {&SubShape::firstNode, &SubShape::firstObject, &SubShape::firstDecal})
         {
            // The count above applies to the first array. Each of the other two is preceded by a
            // zero word, so a single sub-shape with all indices 0 gives 1, 0, 0, 0, 0, 0.
            if (!first)
            {
               out.s32(0);
            }
            first = false;
            for (const SubShape& sub : shape.subShapes)
            {
               out.s32(sub.*field);
            }
         }
         const std::vector<PackedQuat> rotations = pairedRotations(shape);
         const std::vector<Point3F> translations = pairedTranslations(shape);
         // One count for everything in the array: a default transform per node, then the node
         // keys, then the ground frames. simpleShape has one node, two keys and no ground frames,
         // which makes 3.
         out.s32(S32(shape.nodes.size() + rotations.size()));
         for (U32 i = 0; i < shape.nodes.size(); i++)
         {
            out.quat(PackedQuat{0, 0, 0, 32767});
            // Node i rests at height i without any rotation, so the default transforms of
            // different nodes can be told apart.
            out.point(Point3F(0.0f, 0.0f, F32(i)));
         }
         for (U32 i = 0; i < rotations.size(); i++)
         {
            out.quat(rotations[i]);
            out.point(translations[i]);
         }
         out.s32(S32(shape.objectStates.size()));
         for (const ObjectState& state : shape.objectStates)
         {
            out.f32(state.visibility);
            out.s32(state.frame);
            out.s32(state.matFrame);
         }
         out.s32(S32(shape.decalStates.size()));
         for (S32 state : shape.decalStates)
         {
            out.s32(state);
         }
         out.s32(S32(shape.triggers.size()));
         for (const Trigger& trigger : shape.triggers)
         {
            out.u32(trigger.state);
            out.f32(trigger.position);
         }
         out.s32(S32(shape.details.size()));
         for (const Detail& detail : shape.details)
         {
            out.s32(detail.name);
            out.s32(detail.subShape);
            out.s32(detail.objectDetail);
            out.f32(detail.size);
         }
         const S32 numNodes = S32(shape.nodes.size());
         out.s32(S32(shape.sequences.size()));
         for (const Sequence& sequence : shape.sequences)
         {
            out.s32(sequence.name);
            // The two offsets tell writeSequence where the node keys and the ground frames start
            // in the combined array written above.
            writeSequence(out, sequence, version, numNodes, numNodes + S32(shape.nodeRotations.size()));
         }
         out.s32(S32(shape.meshes.size()));
         for (const Mesh& mesh : shape.meshes)
         {
            out.s32(mesh.type);
            // A mesh of any other type is nothing but its type word in this layout.
            if (mesh.type == 0 || mesh.type == 1)
            {
               writeOldMesh(out, mesh);
            }
         }
         out.s32(S32(shape.names.size()));
         for (const std::string& name : shape.names)
         {
            // A name is preceded by its length and has no terminator. writeNewShape does the
            // opposite.
            out.s32(S32(name.size()));
            out.data += name;
         }
         // This word tells whether a material list follows. Only this writer looks at
         // noMaterialList, as writeNewShape always writes the list.
         out.s32(shape.noMaterialList ? 0 : 1);
         if (!shape.noMaterialList)
         {
            writeMaterials(out, shape, version);
         }
         out.s32(S32(shape.skins.size()));
         for (const Mesh& skin : shape.skins)
         {
            writeOldMesh(out, skin);
         }
         // With skins present, a zero word and a first skin for every detail follow. Details
         // beyond the end of detailFirstSkin get 0, and detailNumSkins is not written.
         if (!shape.skins.empty())
         {
            out.s32(0);
            for (U32 d = 0; d < shape.details.size(); d++)
            {
               out.s32(d < shape.detailFirstSkin.size() ? shape.detailFirstSkin[d] : 0);
            }
         }
         return out.data;
      }

      // Writes versions 19 and up. All counts go in front, and the arrays follow in a fixed order
      // with a guard after each group. An array that exists only in some versions needs the same
      // version test at its count and at its data.
      std::string writeNewShape(const Shape& shape, S32 version)
      {
         TSSectionWriter s;
         const S32 numNodes = S32(shape.nodes.size());
         s.putS32(numNodes);
         s.putS32(S32(shape.objects.size()));
         s.putS32(S32(shape.decals.size()));
         s.putS32(S32(shape.subShapes.size()));
         s.putS32(S32(shape.ifls.size()));
         const std::vector<PackedQuat> rotations = version < 22 ? pairedRotations(shape) : shape.nodeRotations;
         const std::vector<Point3F> translations =
            version < 22 ? pairedTranslations(shape) : shape.nodeTranslations;
         if (version < 22)
         {
            // Below version 22 rotations and translations share this one count, which includes the
            // default transforms. From 22 on the defaults are implied by the node count and left
            // out of the key counts.
            s.putS32(numNodes + S32(rotations.size()));
         }
         else
         {
            s.putS32(S32(rotations.size()));
            s.putS32(S32(translations.size()));
            s.putS32(S32(shape.uniformScales.size()));
            s.putS32(S32(shape.alignedScales.size()));
            // Also stands for the number of arbitrary scale rotations, so both arrays must be
            // equally long.
            s.putS32(S32(shape.arbitraryScaleFactors.size()));
         }
         // Ground frames have their own arrays from version 24 on and are part of the node keys
         // below 22. A shape written as version 22 or 23 therefore carries none, even if the Shape
         // has some.
         if (version >= 24)
         {
            s.putS32(S32(shape.groundTranslations.size()));
         }
         s.putS32(S32(shape.objectStates.size()));
         s.putS32(S32(shape.decalStates.size()));
         s.putS32(S32(shape.triggers.size()));
         s.putS32(S32(shape.details.size()));
         s.putS32(S32(shape.meshes.size()));
         if (version < 23)
         {
            s.putS32(S32(shape.skins.size()));
         }
         s.putS32(S32(shape.names.size()));
         s.putS32(shape.smallestVisibleSize);
         s.putS32(shape.smallestVisibleDL);
         s.guard();
         s.putF32(shape.radius);
         s.putF32(shape.radius);
         putPoint(s, Point3F());
         putPoint(s, Point3F(-shape.radius, -shape.radius, -shape.radius));
         putPoint(s, Point3F(shape.radius, shape.radius, shape.radius));
         s.guard();
         for (const Node& node : shape.nodes)
         {
            // The three words after the parent are -1 for every node. The records of objects and
            // decals below are filled up with -1 in the same way, and those of ifls with 0.
            for (S32 word : {node.name, node.parent, -1, -1, -1})
            {
               s.putS32(word);
            }
         }
         s.guard();
         for (const Object& object : shape.objects)
         {
            for (S32 word : {object.name, object.numMeshes, object.startMesh, object.node, -1, -1})
            {
               s.putS32(word);
            }
         }
         s.guard();
         for (const Decal& decal : shape.decals)
         {
            for (S32 word : {decal.name, decal.numMeshes, decal.startMesh, decal.object, -1})
            {
               s.putS32(word);
            }
         }
         s.guard();
         for (const Ifl& ifl : shape.ifls)
         {
            for (S32 word : {ifl.name, ifl.slot, 0, 0, 0})
            {
               s.putS32(word);
            }
         }
         s.guard();
         for (S32 SubShape::*field : {&SubShape::firstNode, &SubShape::firstObject, &SubShape::firstDecal})
         {
            for (const SubShape& sub : shape.subShapes)
            {
               s.putS32(sub.*field);
            }
         }
         s.guard();
         // The sizes of the sub-shape ranges follow as a group of their own, while writeOldShape
         // writes only where the ranges start.
         for (S32 SubShape::*field : {&SubShape::numNodes, &SubShape::numObjects, &SubShape::numDecals})
         {
            for (const SubShape& sub : shape.subShapes)
            {
               s.putS32(sub.*field);
            }
         }
         s.guard();
         // Rotations and translations are kept apart here: default rotations, default
         // translations, translation keys, then rotation keys. writeOldShape writes each rotation
         // next to its translation instead.
         for (S32 i = 0; i < numNodes; i++)
         {
            putQuat(s, PackedQuat{0, 0, 0, 32767});
         }
         for (S32 i = 0; i < numNodes; i++)
         {
            putPoint(s, Point3F(0.0f, 0.0f, F32(i)));
         }
         for (const Point3F& p : translations)
         {
            putPoint(s, p);
         }
         for (const PackedQuat& q : rotations)
         {
            putQuat(s, q);
         }
         s.guard();
         if (version >= 22)
         {
            for (F32 scale : shape.uniformScales)
            {
               s.putF32(scale);
            }
            for (const Point3F& p : shape.alignedScales)
            {
               putPoint(s, p);
            }
            for (const Point3F& p : shape.arbitraryScaleFactors)
            {
               putPoint(s, p);
            }
            for (const PackedQuat& q : shape.arbitraryScaleRotations)
            {
               putQuat(s, q);
            }
            s.guard();
         }
         if (version >= 24)
         {
            for (const Point3F& p : shape.groundTranslations)
            {
               putPoint(s, p);
            }
            for (const PackedQuat& q : shape.groundRotations)
            {
               putQuat(s, q);
            }
            s.guard();
         }
         for (const ObjectState& state : shape.objectStates)
         {
            s.putF32(state.visibility);
            s.putS32(state.frame);
            s.putS32(state.matFrame);
         }
         s.guard();
         for (S32 state : shape.decalStates)
         {
            s.putS32(state);
         }
         s.guard();
         for (const Trigger& trigger : shape.triggers)
         {
            s.put32(trigger.state);
            s.putF32(trigger.position);
         }
         s.guard();
         for (const Detail& detail : shape.details)
         {
            s.putS32(detail.name);
            s.putS32(detail.subShape);
            s.putS32(detail.objectDetail);
            s.putF32(detail.size);
            // The last three words of a detail are always 0 and do not come from the Shape.
            s.putF32(0.0f);
            s.putF32(0.0f);
            s.putS32(0);
         }
         s.guard();
         for (const Mesh& mesh : shape.meshes)
         {
            writeMesh(s, mesh, version);
         }
         s.guard();
         for (const std::string& name : shape.names)
         {
            for (char c : name)
            {
               s.put8(U8(c));
            }
            // Names are found by counting terminators, so a name must not contain a zero byte.
            s.put8(0);
         }
         s.guard();
         if (version < 23)
         {
            // Every detail has a first skin and a skin count, 0 unless given.
            for (const std::vector<S32>* perDetail : {&shape.detailFirstSkin, &shape.detailNumSkins})
            {
               for (U32 d = 0; d < shape.details.size(); d++)
               {
                  s.putS32(d < perDetail->size() ? (*perDetail)[d] : 0);
               }
            }
            s.guard();
            for (const Mesh& skin : shape.skins)
            {
               // No type word precedes a skin, which is why writeMesh is not used. The skin record
               // follows whatever type the mesh has.
               writeStandardMesh(s, skin, version);
               writeSkinRecord(s, skin, version);
            }
            s.guard();
         }

         // The sequences and materials lie outside the block, so the writer must be complete
         // before it is joined here. The version word comes before everything else.
         Bytes out;
         out.u32(U32(version) | (shape.exporterVersion << 16));
         writeBlock(s, out);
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

   // The smallest useful shape: one node carrying one object with a single mesh, one detail and a
   // two-key sequence. Names are referred to by index, so reordering the list means changing the 0
   // to 3 used below.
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
      // Six indices form two triangles, 0 1 2 and 2 1 3, which share the edge from 1 to 2 and
      // cover the unit square.
      mesh.primitives = {{0, 6, 0}};
      mesh.indices = {0, 1, 2, 2, 1, 3};
      mesh.vertsPerFrame = 4;
      mesh.radius = 2;
      shape.meshes = {mesh};
      // One entry per key of the only animated node, matching numKeyframes. 23170 is 32767 times
      // the square root of one half, so the second key is a quarter turn about z, while the
      // translation moves up by 1.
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

   // Writes sequences apart from their shape. Names are written out as text, since there is no
   // name table to index, and a negative name index becomes an empty text. The version word does
   // not include the exporter version.
   std::string writeSequences(const Shape& shape, S32 version)
   {
      Bytes out;
      out.s32(version);
      out.s32(S32(shape.nodes.size()));
      for (const Node& node : shape.nodes)
      {
         const std::string name = node.name >= 0 ? shape.names[U32(node.name)] : std::string();
         out.s32(S32(name.size()));
         out.data += name;
      }
      out.s32(0);
      out.s32(S32(shape.objects.size()));
      const S32 numNodes = S32(shape.nodes.size());
      if (version >= 22)
      {
         out.s32(S32(shape.nodeRotations.size()));
         for (const PackedQuat& q : shape.nodeRotations)
         {
            out.quat(q);
         }
         out.s32(S32(shape.nodeTranslations.size()));
         for (const Point3F& p : shape.nodeTranslations)
         {
            out.point(p);
         }
         out.s32(S32(shape.uniformScales.size()));
         for (F32 scale : shape.uniformScales)
         {
            out.f32(scale);
         }
         out.s32(S32(shape.alignedScales.size()));
         for (const Point3F& p : shape.alignedScales)
         {
            out.point(p);
         }
         // The count comes from the rotations and also covers the factors that follow without one.
         out.s32(S32(shape.arbitraryScaleRotations.size()));
         for (const PackedQuat& q : shape.arbitraryScaleRotations)
         {
            out.quat(q);
         }
         for (const Point3F& p : shape.arbitraryScaleFactors)
         {
            out.point(p);
         }
         // Ground frames have their own arrays from version 22 on here, earlier than the version
         // 24 of writeNewShape.
         out.s32(S32(shape.groundTranslations.size()));
         for (const Point3F& p : shape.groundTranslations)
         {
            out.point(p);
         }
         for (const PackedQuat& q : shape.groundRotations)
         {
            out.quat(q);
         }
      }
      else
      {
         const std::vector<PackedQuat> rotations = pairedRotations(shape);
         const std::vector<Point3F> translations = pairedTranslations(shape);
         // Only node keys and ground frames are counted and written. The default transforms of
         // writeOldShape have no place in this array.
         out.s32(S32(rotations.size()));
         for (U32 i = 0; i < rotations.size(); i++)
         {
            out.quat(rotations[i]);
            out.point(translations[i]);
         }
      }
      out.s32(0);
      out.s32(S32(shape.sequences.size()));
      for (const Sequence& sequence : shape.sequences)
      {
         const std::string name = sequence.name >= 0 ? shape.names[U32(sequence.name)] : std::string();
         out.s32(S32(name.size()));
         out.data += name;
         // The name written above takes the place of the index that shape files have in front of
         // this record.
         writeSequence(out, sequence, version, numNodes, numNodes + S32(shape.nodeRotations.size()));
      }
      out.s32(S32(shape.triggers.size()));
      for (const Trigger& trigger : shape.triggers)
      {
         out.u32(trigger.state);
         out.f32(trigger.position);
      }
      return out.data;
   }

   std::string writeShape(const Shape& shape, S32 version)
   {
      // Version 18 is the last to use the single run and 19 the first to use the block. The
      // branches of writeSequence for versions below 17 are therefore never reached through
      // writeNewShape.
      return version < 19 ? writeOldShape(shape, version) : writeNewShape(shape, version);
   }
}
