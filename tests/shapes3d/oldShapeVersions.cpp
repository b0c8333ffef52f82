// Shape files below version 19, read from their single run into the section layout.
#include "shapeFixture.h"

using namespace ShapeFiles;

namespace
{
   // Writes shapes in the version 18 layout, reads them back and checks what the reader has to
   // derive, such as bounds, skin objects and shifted object states.
   class OldShapeVersions : public ShapeTest
   {
   };

   TEST_F(OldShapeVersions, AVersion18FileReadsLikeANewerOne)
   {
      Shape desc = simpleShape();
      // The negative size marks a level that is never chosen by size, so the smallest visible
      // level is 0, and its 7.5 is reported without the fraction.
      desc.details = {{2, 0, 0, 7.5f}, {2, 0, 0, -1.0f}};
      const auto shape = read(desc, 18);
      ASSERT_NE(shape, nullptr);
      EXPECT_TRUE(printed("... Shape with old version."));
      EXPECT_EQ(shape->readVersion, 18);
      EXPECT_EQ(shape->subShapeNumNodes[0], 1);
      EXPECT_EQ(shape->subShapeNumObjects[0], 1);
      EXPECT_EQ(shape->smallestVisibleSize, 7.0f);
      EXPECT_EQ(shape->smallestVisibleDL, 0);
      EXPECT_EQ(shape->details[0].averageError, -1.0f);
      EXPECT_EQ(shape->nodeRotations.size(), 2u);
      const TSMesh& mesh = *shape->meshes[0];
      EXPECT_EQ(mesh.indices.size(), 6u);
      // Bounds are computed from the vertices.
      EXPECT_EQ(mesh.boundsMax, Point3F(1, 1, 0));
      EXPECT_FLOAT_EQ(mesh.radius, std::sqrt(0.5f));
      EXPECT_EQ(shape->sequences[0].baseRotation, 0);
      EXPECT_TRUE(shape->sequences[0].translationMatters.test(0));
   }

   TEST_F(OldShapeVersions, TwoSkinsOverThreeDetailsBecomeObjects)
   {
      Shape desc = simpleShape();
      desc.details = {{2, 0, 0, 10.0f}, {2, 0, 1, 5.0f}, {2, 0, 2, 1.0f}};
      Mesh skin = desc.meshes[0];
      skin.type = 1;
      // A skin supplies its vertices as initialVerts, so the plain vertex array is emptied.
      skin.verts.clear();
      skin.tverts.clear();
      skin.initialVerts = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
      skin.initialTransforms = {MatrixF()};
      skin.vertexIndex = {0, 1, 2, 3};
      skin.boneIndex = {0, 0, 0, 0};
      skin.weights = {1, 1, 1, 1};
      skin.nodeIndex = {0};
      desc.skins = {skin, skin};
      // Detail 0 holds both skins, detail 1 none, detail 2 the second: counts come from the
      // differences of the first skins.
      desc.detailFirstSkin = {0, 2, 1};
      desc.sequences[0].vis = {0};
      desc.objectStates = {{1.0f, 0, 0}, {0.5f, 0, 0}, {0.25f, 0, 0}};
      desc.sequences[0].baseObjectState = 1;
      const auto shape = read(desc, 18);
      ASSERT_NE(shape, nullptr);
      // One round places skin 0 for detail 0, none for 1 and skin 1 for 2: one new object.
      ASSERT_EQ(shape->objects.size(), 2u);
      EXPECT_EQ(shape->subShapeNumObjects[0], 2);
      EXPECT_EQ(shape->objects[1].numMeshes, 3);
      // The new object's meshes go after the existing one, a slot per detail, with null where a
      // detail has no skin.
      EXPECT_EQ(shape->objects[1].startMeshIndex, 1);
      EXPECT_NE(shape->meshes[1], nullptr);
      EXPECT_EQ(shape->meshes[2], nullptr);
      EXPECT_NE(shape->meshes[3], nullptr);
      // The new object needs a default state of its own, fully visible, which is inserted after
      // the first object's. Later states move up by one, and the sequence's base moves from 1 to 2
      // with them.
      ASSERT_EQ(shape->objectStates.size(), 4u);
      EXPECT_EQ(shape->objectStates[1].visibility, 1.0f);
      EXPECT_EQ(shape->objectStates[2].visibility, 0.5f);
      EXPECT_EQ(shape->sequences[0].baseObjectState, 2);
   }

   TEST_F(OldShapeVersions, OldTranslucentMaterialsWithoutWrapGetAZeroBorder)
   {
      Shape desc = simpleShape();
      // Both are translucent, but only "tiled" wraps, so only "glass" may gain the 0x100 flag.
      desc.materials = {{"glass", 0x04}, {"tiled", 0x04 | 0x01}};
      desc.exporterVersion = 115;
      auto shape = read(desc, 18);
      ASSERT_NE(shape, nullptr);
      EXPECT_EQ(shape->materialList->getFlags(0), 0x04u | 0x100u);
      EXPECT_EQ(shape->materialList->getFlags(1), 0x04u | 0x01u);

      desc.noMaterialList = true;
      // Without a material list there is no material 0 to refer to, so the primitive must say that
      // it has none.
      desc.meshes[0].primitives[0].material = TSDrawPrimitive::NoMaterial;
      shape = read(desc, 18);
      ASSERT_NE(shape, nullptr);
      EXPECT_EQ(shape->materialList, nullptr);
   }

   TEST_F(OldShapeVersions, CutOldFilesFailTheRead)
   {
      const std::string bytes = writeShape(simpleShape(), 18);
      // The uncut bytes must read, or the failures below would prove nothing about cutting.
      ASSERT_NE(read(bytes), nullptr);
      // Samples cuts at 4, 41, 78 and so on instead of trying every length.
      for (size_t size = 4; size < bytes.size(); size += 37)
      {
         // Cleared each time so that the message found belongs to this cut.
         mCapture.clear();
         EXPECT_EQ(read(bytes.substr(0, size)), nullptr) << size;
         EXPECT_TRUE(printed("Error: bad shape file.")) << size;
      }
   }
}
