// IFL frame lists read from files beside the shape into frame materials and end times.
#include "shapeFixture.h"

#include "support/imageFiles.h"
#include "support/recordingGL.h"

#include "dgl/textureManager.h"

using namespace ShapeFiles;

namespace
{
   // Fixture for shapes whose material slot 1 is animated by a frame list on disk. A test writes
   // the list, mounts the folder, reads the shape and then calls readIflMaterials with the
   // folder's path, which appends a material per frame and fills the table of end times.
   class IflMaterials : public ShapeFolderTest
   {
   protected:
      // The simple shape with an IFL material "fire.ifl" in material slot 1, named with a
      // backslash path.
      std::unique_ptr<TSShape> shapeWithIfl(const char* iflName = "anim\\fire.ifl")
      {
         Shape desc = simpleShape();
         desc.names.push_back(iflName);
         desc.materials.push_back({"fire.ifl", 0x08000000});
         // The entry pairs a name index with a material slot. The name was pushed last, so its
         // index is size - 1, and slot 1 is the material pushed after "skin".
         desc.ifls = {{S32(desc.names.size() - 1), 1}};
         return read(desc, 24);
      }
   };

   TEST_F(IflMaterials, FrameLinesBecomeMaterialsWithEndTimes)
   {
      // Covers a line without a count, one with a count, an empty line and a count of 0.
      write("shapes/anim/fire.ifl", "a.png\nb.png 3\n\nc 0\n");
      mount();
      const auto shape = shapeWithIfl();
      ASSERT_NE(shape, nullptr);
      // The IFL slot has no name of its own.
      EXPECT_EQ(shape->materialList->getMaterialName(1), nullptr);
      shape->readIflMaterials(path("shapes").c_str());
      const TSShape::IflMaterial& ifl = shape->iflMaterials[0];
      // Slots 0 and 1 hold "skin" and the IFL material, so the three frames go to slots 2 to 4 and
      // the list grows to 5.
      EXPECT_EQ(ifl.firstFrame, 2);
      EXPECT_EQ(ifl.numFrames, 3);
      ASSERT_EQ(shape->materialList->size(), 5u);
      EXPECT_STREQ(shape->materialList->getMaterialName(2), "a");
      EXPECT_STREQ(shape->materialList->getMaterialName(3), "b");
      EXPECT_STREQ(shape->materialList->getMaterialName(4), "c");
      EXPECT_EQ(shape->materialList->getFlags(4), U32(TSMaterialList::IflFrame));
      ASSERT_EQ(shape->iflFrameOffTimes.size(), 3u);
      // End times accumulate in ticks: "a" defaults to 1, "b" adds 3 to reach 4, and the 0 of "c"
      // counts as 1 to reach 5. The comparison is exact, so the product has to be formed in double
      // and rounded to float once.
      EXPECT_EQ(shape->iflFrameOffTimes[0], F32(1 * F64(0.033333335f)));
      EXPECT_EQ(shape->iflFrameOffTimes[1], F32(4 * F64(0.033333335f)));
      EXPECT_EQ(shape->iflFrameOffTimes[2], F32(5 * F64(0.033333335f)));
      // The interned name keeps its backslash.
      EXPECT_STREQ(shape->names[4], "anim\\fire.ifl");

      // Showing a frame puts its name in the IFL slot.
      shape->materialList->setMaterial(1, 3);
      EXPECT_STREQ(shape->materialList->getMaterialName(1), "b");

      // A second read changes nothing.
      shape->readIflMaterials(path("shapes").c_str());
      // Without the IflInit flag a repeated read would append the three frames again and give 8
      // materials.
      EXPECT_EQ(shape->materialList->size(), 5u);
      EXPECT_NE(shape->flags & TSShape::IflInit, 0u);
   }

   TEST_F(IflMaterials, BlanksAndTabsSeparateTheNameFromItsCount)
   {
      // Leading blanks, a run of tabs and a last line without a newline must all be accepted.
      write("shapes/anim/fire.ifl", " \tbanner.jpg\t\t5");
      mount();
      const auto shape = shapeWithIfl();
      ASSERT_NE(shape, nullptr);
      shape->readIflMaterials(path("shapes").c_str());
      ASSERT_EQ(shape->materialList->size(), 3u);
      EXPECT_STREQ(shape->materialList->getMaterialName(2), "banner");
      EXPECT_EQ(shape->iflFrameOffTimes[0], F32(5 * F64(0.033333335f)));
   }

   TEST_F(IflMaterials, AMissingListLeavesTheSlotOnItsOwnMaterial)
   {
      mount();
      const auto shape = shapeWithIfl();
      ASSERT_NE(shape, nullptr);
      shape->readIflMaterials(path("shapes").c_str());
      // With no frames the range stays on the IFL slot itself, so firstFrame is 1 and nothing is
      // appended.
      EXPECT_EQ(shape->iflMaterials[0].firstFrame, 1);
      EXPECT_EQ(shape->iflMaterials[0].numFrames, 0);
      EXPECT_EQ(shape->materialList->size(), 2u);
   }

   TEST_F(IflMaterials, MaterialArraysReadWithTheirDefaults)
   {
      const auto shape = read(simpleShape(), 24);
      ASSERT_NE(shape, nullptr);
      const TSMaterialList& list = *shape->materialList;
      EXPECT_EQ(list.getFlags(0), 3u);
      // By default a material is its own reflectance map, here index 0, while -1 stands for no
      // bump or detail map.
      EXPECT_EQ(list.getReflectanceMap(0), 0);
      EXPECT_EQ(list.getBumpMap(0), -1);
      EXPECT_EQ(list.getDetailMap(0), -1);
      EXPECT_EQ(list.getDetailScale(0), 1.0f);
      EXPECT_EQ(list.getReflectionAmount(0), 1.0f);
      TSMaterialList copy(list);
      EXPECT_EQ(copy.getFlags(0), 3u);
      EXPECT_STREQ(copy.getMaterialName(0), "skin");
   }

   // Fixture that adds a texture manager to the shape folder. The recording GL is a member, so it
   // exists before SetUp and outlives TearDown, and calls made while the manager is created or
   // destroyed still reach it.
   class MaterialTextures : public ShapeFolderTest
   {
   protected:
      void SetUp() override
      {
         ShapeFolderTest::SetUp();
         TextureManager::create();
      }

      void TearDown() override
      {
         // Taken down in reverse order of set-up: the manager goes before the folder its textures
         // were loaded from.
         TextureManager::destroy();
         ShapeFolderTest::TearDown();
      }

      RecordingGL mRecording;
   };

   TEST_F(MaterialTextures, FlagsChooseTheTextureKind)
   {
      // 4 x 4 texels of three bytes; each row is 12 bytes, already the multiple of 4 that BMP rows
      // need.
      const std::string texels(4 * 4 * 3, '\x40');
      for (const char* name : {"plain", "bordered", "flat", "both"})
      {
         write(std::string("shapes/") + name + ".bmp", imageFiles::bmp(4, 4, 24, texels));
      }
      mount();
      Shape desc = simpleShape();
      // Flag 0x80 asks for a plain bitmap and 0x100 for a cleared border. With both set, 0x80
      // wins, as the last expected kind shows. The names have no extension, so the load has to
      // find the .bmp files itself.
      desc.materials = {{"plain", 3}, {"bordered", 0x100}, {"flat", 0x80}, {"both", 0x80 | 0x100}};
      const auto shape = read(desc, 24);
      ASSERT_NE(shape, nullptr);
      TSMaterialList& list = *shape->materialList;
      const U32 kinds[] = {HeldTexture, ClearedBorderTexture, BitmapTexture, BitmapTexture};
      for (U32 i = 0; i < 4; i++)
      {
         list.loadMaterial(i, path("shapes").c_str());
         ASSERT_NE(list.getMaterial(i).getRecord(), nullptr) << i;
         EXPECT_EQ(list.getMaterial(i).getRecord()->kind, kinds[i]) << i;
      }
   }
}
