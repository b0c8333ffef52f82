// Shape files of the current versions read into shapes, and bad files refused.
#include "shapeFixture.h"

#include "core/littleEndian.h"

using namespace ShapeFiles;

namespace
{
   // Tests either change the shape description before it is written, which gives a well-formed
   // file with wrong contents, or change the written bytes, which reaches the header and the
   // file's length.
   class ShapeFileReading : public ShapeTest
   {
   protected:
      static std::string withVersionWord(std::string bytes, U32 word)
      {
         // The version is the file's first four bytes. Only they change, so the body keeps the
         // layout it was written in.
         writeLittleEndianU32(reinterpret_cast<U8*>(bytes.data()), word);
         return bytes;
      }
   };

   TEST_F(ShapeFileReading, TheVersionWordHoldsShapeAndExporterVersions)
   {
      const std::string bytes = writeShape(simpleShape(), 24);
      // The low half 0x0018 is shape version 24 and the high half 0x0074 is exporter version 116.
      const auto shape = read(withVersionWord(bytes, 0x00740018));
      ASSERT_NE(shape, nullptr);
      EXPECT_EQ(shape->readVersion, 24);
      EXPECT_EQ(shape->exporterVersion, 116);
      EXPECT_TRUE(shape->newerFormat);

      // The low byte 0x19 is 25. The message says 25 and not 281, which is 0x119, so the version
      // is taken from the low byte alone.
      EXPECT_EQ(read(withVersionWord(bytes, 0x00000119)), nullptr);
      EXPECT_TRUE(printed("Error: attempt to load a version 25 dts-shape, can currently only load version 24 and "
                          "before."));
   }

   TEST_F(ShapeFileReading, AWholeShapeReadsBack)
   {
      const auto shape = read(simpleShape(), 24);
      ASSERT_NE(shape, nullptr);
      ASSERT_EQ(shape->meshes.size(), 1u);
      const TSMesh& mesh = *shape->meshes[0];
      EXPECT_EQ(mesh.verts.size(), 4u);
      EXPECT_EQ(mesh.verts[3], Point3F(1, 1, 0));
      EXPECT_EQ(mesh.tverts[1], Point2F(1, 0));
      EXPECT_EQ(mesh.indices.size(), 6u);
      // Stored as the whole number 2.
      EXPECT_EQ(mesh.radius, 2.0f);
      EXPECT_EQ(shape->sequences.size(), 1u);
      EXPECT_EQ(shape->sequences[0].dirtyFlags, U32(TSShape::Sequence::TransformDirty));
      EXPECT_EQ(shape->nodeRotations.size(), 2u);
      EXPECT_EQ(shape->nodeRotations[1].z, 23170);
      EXPECT_EQ(shape->defaultTranslations.size(), 1u);
      ASSERT_NE(shape->materialList, nullptr);
      EXPECT_STREQ(shape->materialList->getMaterialName(0), "skin");
      EXPECT_EQ(shape->objectBufferOffsets.size(), 1u);
      EXPECT_EQ(shape->objectBufferOffsets[0], -1);
   }

   TEST_F(ShapeFileReading, AnUnknownMeshTypeLeavesAnEmptySlot)
   {
      Shape desc = simpleShape();
      Mesh unknown;
      // The empty slot keeps later meshes at their numbers. The third mesh reading back whole
      // shows that the reader was still in step with the file after the unknown type.
      unknown.type = 4;
      desc.meshes.push_back(unknown);
      desc.meshes.push_back(desc.meshes[0]);
      const auto shape = read(desc, 24);
      ASSERT_NE(shape, nullptr);
      ASSERT_EQ(shape->meshes.size(), 3u);
      EXPECT_EQ(shape->meshes[1], nullptr);
      ASSERT_NE(shape->meshes[2], nullptr);
      EXPECT_EQ(shape->meshes[2]->verts.size(), 4u);
   }

   TEST_F(ShapeFileReading, AChildMeshSharesItsParentsArrays)
   {
      Shape desc = simpleShape();
      Mesh child = desc.meshes[0];
      child.parent = 0;
      desc.meshes.push_back(child);
      const auto shape = read(desc, 24);
      ASSERT_NE(shape, nullptr);
      // The addresses are compared because the child is a copy of the parent's description: equal
      // contents would prove nothing about sharing.
      EXPECT_EQ(shape->meshes[1]->verts.address(), shape->meshes[0]->verts.address());
      EXPECT_EQ(shape->meshes[1]->tverts.address(), shape->meshes[0]->tverts.address());
      EXPECT_EQ(shape->meshes[1]->norms.address(), shape->meshes[0]->norms.address());
   }

   TEST_F(ShapeFileReading, AVersion21FileConvertsItsSetsAndKeyCounts)
   {
      Shape desc = simpleShape();
      // One ground frame, so that the ground keys can be checked to end up in their own array,
      // with the sequence starting at 0 there.
      desc.groundTranslations = {{5, 0, 0}};
      desc.groundRotations = {{0, 0, 0, 32767}};
      desc.sequences[0].numGroundFrames = 1;
      const auto shape = read(desc, 21);
      ASSERT_NE(shape, nullptr);
      EXPECT_EQ(shape->readVersion, 21);
      EXPECT_FALSE(shape->newerFormat);
      // The stored count includes the default transforms.
      EXPECT_EQ(shape->nodeRotations.size(), 3u);
      const TSShape::Sequence& run = shape->sequences[0];
      EXPECT_TRUE(run.translationMatters.test(0));
      EXPECT_FALSE(run.scaleMatters.testAny());
      EXPECT_EQ(run.baseRotation, 0);
      EXPECT_EQ(run.baseTranslation, 0);
      EXPECT_EQ(run.flags, U32(TSShape::Sequence::Cyclic));
      ASSERT_EQ(shape->groundTranslations.size(), 1u);
      EXPECT_EQ(shape->groundTranslations[0], Point3F(5, 0, 0));
      EXPECT_EQ(run.firstGroundFrame, 0);
   }

   TEST_F(ShapeFileReading, SkinsOfOlderFilesBecomeObjects)
   {
      Shape desc = simpleShape();
      desc.details = {{2, 0, 0, 10.0f}, {2, 0, 1, 5.0f}, {2, 0, 2, 1.0f}};
      Mesh skin = desc.meshes[0];
      skin.type = 1;
      // The skin's points come from initialVerts instead: four vertices, each with full weight on
      // bone 0, which is node 0.
      skin.verts.clear();
      skin.tverts.clear();
      skin.initialVerts = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
      skin.initialTransforms = {MatrixF()};
      skin.vertexIndex = {0, 1, 2, 3};
      skin.boneIndex = {0, 0, 0, 0};
      skin.weights = {1, 1, 1, 1};
      skin.nodeIndex = {0};
      desc.skins = {skin, skin};
      // Both skins are for detail 0: each becomes an object of its own.
      desc.detailFirstSkin = {0, -1, -1};
      desc.detailNumSkins = {2, 0, 0};
      desc.sequences[0].vis = {0};
      // State 0 is the object's default, and states 1 and 2 are the sequence's two visibility
      // keys, hence the base of 1 below.
      desc.objectStates = {{1.0f, 0, 0}, {0.5f, 0, 0}, {0.25f, 0, 0}};
      desc.sequences[0].baseObjectState = 1;
      const auto shape = read(desc, 21);
      ASSERT_NE(shape, nullptr);
      // The original object plus one for each skin. Their meshes are added after mesh 0, so the
      // new objects start at meshes 1 and 2.
      ASSERT_EQ(shape->objects.size(), 3u);
      EXPECT_EQ(shape->subShapeNumObjects[0], 3);
      EXPECT_EQ(shape->objects[1].numMeshes, 1);
      EXPECT_EQ(shape->objects[1].startMeshIndex, 1);
      EXPECT_EQ(shape->objects[2].numMeshes, 1);
      EXPECT_EQ(shape->objects[2].startMeshIndex, 2);
      ASSERT_EQ(shape->meshes.size(), 3u);
      EXPECT_EQ(shape->meshes[2]->getMeshType(), S32(TSMesh::SkinMeshType));
      // The new objects' default states sit after the first object's; sequence bases follow.
      ASSERT_EQ(shape->objectStates.size(), 5u);
      EXPECT_EQ(shape->objectStates[1].visibility, 1.0f);
      EXPECT_EQ(shape->objectStates[3].visibility, 0.5f);
      // Two default states are inserted at 1 and 2, which moves the 0.5 key from 1 to 3. The base
      // has to move by the same two, from 1 to 3, or the sequence would play the defaults as its
      // keys.
      EXPECT_EQ(shape->sequences[0].baseObjectState, 3);
   }

   TEST_F(ShapeFileReading, HostileFilesFailTheRead)
   {
      // A description for the failure output and the change that makes the shape bad. The lambdas
      // capture nothing, which lets them convert to plain function pointers.
      struct Case
      {
         const char* what;
         void (*spoil)(Shape&);
      };
      // Many of the values are just one step out of range, to catch checks that are off by one:
      // index 4 where the four vertices are 0 to 3, or a primitive of 7 indices where there are 6.
      const Case cases[] = {
         {"a name index past the names", [](Shape& s) { s.nodes[0].name = 9; }},
         {"a parent after its child", [](Shape& s) { s.nodes[0].parent = 0; }},
         {"an object node past the nodes", [](Shape& s) { s.objects[0].node = 1; }},
         {"an object's meshes past the mesh list", [](Shape& s) { s.objects[0].numMeshes = 2; }},
         {"a sub-shape past the objects", [](Shape& s) { s.subShapes[0].numObjects = 2; }},
         {"a detail of a missing sub-shape", [](Shape& s) { s.details[0].subShape = 1; }},
         {"an IFL slot past the materials", [](Shape& s) { s.ifls = {{1, 1}}; }},
         {"a primitive past the indices", [](Shape& s) { s.meshes[0].primitives[0].count = 7; }},
         {"a vertex index past the frame", [](Shape& s) { s.meshes[0].indices[5] = 4; }},
         {"frames past the vertices", [](Shape& s) { s.meshes[0].numFrames = 2; }},
         {"a material past the list", [](Shape& s) { s.meshes[0].primitives[0].material = 1; }},
         {"a merge target past the frame", [](Shape& s) { s.meshes[0].merge = {4}; }},
         {"a parent mesh that is not earlier", [](Shape& s) { s.meshes[0].parent = 0; }},
         {"no default state for the object", [](Shape& s) { s.objectStates.clear(); }},
         {"rotation keys past their array", [](Shape& s) { s.sequences[0].numKeyframes = 3; }},
         {"a member past the nodes", [](Shape& s) { s.sequences[0].rotation = {1}; }},
         {"triggers past their array", [](Shape& s) { s.sequences[0].numTriggers = 1; }},
         {"ground frames past their array", [](Shape& s) { s.sequences[0].numGroundFrames = 1; }},
         {"more than 192 nodes",
          [](Shape& s) {
             // One node more than a 192-bit node set can hold. The sub-shape's count is raised
             // too, so the node range itself stays valid.
             s.nodes.assign(193, Node{0, -1});
             s.subShapes[0].numNodes = 193;
          }},
         {"a skin bone past the bones",
          [](Shape& s) {
             // Everything else about the skin is filled in consistently. It has one bone, so bone
             // 1 is the first bad index.
             Mesh& skin = s.meshes[0];
             skin.type = 1;
             skin.initialVerts = skin.verts;
             skin.initialTransforms = {MatrixF()};
             skin.vertexIndex = {0};
             skin.boneIndex = {1};
             skin.weights = {1};
             skin.nodeIndex = {0};
          }},
         {"a sorted mesh cluster past the primitives",
          [](Shape& s) {
             s.meshes[0].type = 3;
             // The cluster's primitive range runs from 0 to 2, beyond what the mesh has.
             s.meshes[0].clusters = {{0, 2, -1, -1}};
          }},
      };
      for (const Case& c : cases)
      {
         // Each case starts from a new description, so a file holds one fault at a time and a
         // refusal can be tied to it.
         Shape desc = simpleShape();
         c.spoil(desc);
         // Without this the message from the case before would satisfy the check below.
         mCapture.clear();
         EXPECT_EQ(read(desc, 24), nullptr) << c.what;
         EXPECT_TRUE(printed("Error: bad shape file.")) << c.what;
      }
   }

   TEST_F(ShapeFileReading, ShortAndCutFilesFailTheRead)
   {
      const std::string bytes = writeShape(simpleShape(), 24);
      // An empty file, the version word alone, a cut inside the first 16 bytes, a cut among the
      // counts that follow them, half the file, and a file short of its last byte.
      for (size_t size : {size_t(0), size_t(4), size_t(12), size_t(40), bytes.size() / 2, bytes.size() - 1})
      {
         mCapture.clear();
         EXPECT_EQ(read(bytes.substr(0, size)), nullptr) << size;
         EXPECT_TRUE(printed("Error: bad shape file.")) << size;
      }
      // A section size far beyond the file.
      std::string huge = bytes;
      // The word after the version is a section size. The read must fail on it rather than rely on
      // the size the file claims.
      writeLittleEndianU32(reinterpret_cast<U8*>(huge.data()) + 4, 0x3FFFFFFF);
      EXPECT_EQ(read(huge), nullptr);
   }

   TEST_F(ShapeFileReading, GuardMismatchesDoNotFailTheRead)
   {
      std::string bytes = writeShape(simpleShape(), 24);
      // The first guard's word follows the nineteen counts of a version-24 header.
      const U32 guardOffset = 16 + 19 * 4;
      // Confirms that the offset still points at the guard. Otherwise the next line would
      // overwrite some other field and the test would no longer be about guards.
      ASSERT_EQ(readLittleEndianU32(reinterpret_cast<const U8*>(bytes.data()) + guardOffset), 0u);
      writeLittleEndianU32(reinterpret_cast<U8*>(bytes.data()) + guardOffset, 77);
      EXPECT_NE(read(bytes), nullptr);
   }
}
