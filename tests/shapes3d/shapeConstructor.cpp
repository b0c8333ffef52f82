// The shape constructor datablock: its base shape loaded and its sequence files imported once
// per shape resource, and its fields packed for the network.
#include "shapeFixture.h"

#include "core/bitStream.h"
#include "shapes3d/tsShapeConstructor.h"

#include <cstring>

using namespace ShapeFiles;

namespace
{
   class ShapeConstructor : public ShapeFolderTest
   {
   protected:
      void SetUp() override
      {
         ShapeFolderTest::SetUp();
         write("shapes/base.dts", writeShape(simpleShape(), 24));
         write("shapes/run.dsq", writeSequences(simpleShape(), 24));
         // The first 40 bytes of a good file: it can be found and opened, but the import fails.
         write("shapes/bad.dsq", writeSequences(simpleShape(), 24).substr(0, 40));
         mount();
      }

      // A constructor for the base shape with the given sequence entries (file names relative
      // to the shapes folder, names after them).
      std::unique_ptr<TSShapeConstructor> constructor(const std::vector<std::string>& entries) const
      {
         auto made = std::make_unique<TSShapeConstructor>();
         made->setDataField(StringTable::insert("baseShape"), nullptr, path("shapes/base.dts").c_str());
         for (U32 i = 0; i < entries.size(); i++)
         {
            // An empty entry is passed on as an empty string without the folder in front, because
            // with a path in it the entry would no longer end the list.
            const std::string value = entries[i].empty() ? "" : path("shapes/" + entries[i]);
            made->setDataField(StringTable::insert(("sequence" + std::to_string(i)).c_str()), nullptr, value.c_str());
         }
         return made;
      }

      static TSShape* shapeOf(const std::string& file)
      {
         // The same shape object that preload() changed comes back from the resource manager. The
         // handle is gone when this returns, so the tests depend on the shape staying loaded until
         // TearDown() purges the manager.
         return Resource<TSShape>(gResourceManager->load(file.c_str())).getPointer();
      }

      char mError[256] = "";
   };

   TEST_F(ShapeConstructor, EachEntryImportsItsFileAndANameRenamesTheLastSequence)
   {
      const auto made = constructor({"run.dsq", "run.dsq fast"});
      ASSERT_TRUE(made->preload(true, mError));
      TSShape* shape = shapeOf(path("shapes/base.dts"));
      ASSERT_NE(shape, nullptr);
      // The shape's own sequence plus one for each entry. Both imports come from the same file,
      // and the second one's new name must not touch the first.
      ASSERT_EQ(shape->sequences.size(), 3u);
      EXPECT_STREQ(shape->getName(shape->sequences[1].nameIndex), "run");
      EXPECT_STREQ(shape->getName(shape->sequences[2].nameIndex), "fast");
      EXPECT_TRUE(shape->sequencesAdded);

      // A second constructor for the same shape imports nothing.
      const auto second = constructor({"run.dsq"});
      ASSERT_TRUE(second->preload(true, mError));
      EXPECT_EQ(shape->sequences.size(), 3u);
   }

   TEST_F(ShapeConstructor, TheNameFollowsTheLaterOfTheFirstBlankAndTab)
   {
      // Within the entry the first blank is at 7 and the first tab at 11. The name starts after
      // the later one, giving "fast" and not "run\tfast".
      const auto made = constructor({"run.dsq run\tfast"});
      ASSERT_TRUE(made->preload(true, mError));
      TSShape* shape = shapeOf(path("shapes/base.dts"));
      ASSERT_EQ(shape->sequences.size(), 2u);
      EXPECT_STREQ(shape->getName(shape->sequences[1].nameIndex), "fast");
   }

   TEST_F(ShapeConstructor, AnEmptyEntryEndsTheList)
   {
      const auto made = constructor({"run.dsq", "", "run.dsq"});
      ASSERT_TRUE(made->preload(true, mError));
      // One sequence of the shape's own and one import; the entry after the gap would have made it
      // three.
      EXPECT_EQ(shapeOf(path("shapes/base.dts"))->sequences.size(), 2u);
   }

   TEST_F(ShapeConstructor, AMissingFileFailsButTheOthersStillImport)
   {
      const auto made = constructor({"gone.dsq", "run.dsq"});
      EXPECT_FALSE(made->preload(true, mError));
      EXPECT_EQ(std::string(mError),
                "Missing sequence " + path("shapes/gone.dsq") + " for " + path("shapes/base.dts"));
      TSShape* shape = shapeOf(path("shapes/base.dts"));
      // The entry after the missing one was still imported, although preload() returned false and
      // the error text names the first.
      EXPECT_EQ(shape->sequences.size(), 2u);
      // The shape stays unmarked: a later preload imports the readable files again.
      EXPECT_FALSE(shape->sequencesAdded);
   }

   TEST_F(ShapeConstructor, ABadFileStopsThePreload)
   {
      const auto made = constructor({"bad.dsq", "run.dsq"});
      EXPECT_FALSE(made->preload(true, mError));
      EXPECT_EQ(std::string(mError),
                "Load sequence " + path("shapes/bad.dsq") + " failed for " + path("shapes/base.dts"));
      // Unlike a missing file, a file that fails to import ends the loop, so the good entry after
      // it adds nothing.
      EXPECT_EQ(shapeOf(path("shapes/base.dts"))->sequences.size(), 1u);

      const auto noShape = std::make_unique<TSShapeConstructor>();
      noShape->setDataField(StringTable::insert("baseShape"), nullptr, path("shapes/none.dts").c_str());
      // The buffer still holds the message from the preload above. The marker text shows that a
      // missing base shape fails without writing an error.
      std::strcpy(mError, "untouched");
      EXPECT_FALSE(noShape->preload(true, mError));
      EXPECT_STREQ(mError, "untouched");
   }

   TEST_F(ShapeConstructor, PackedEntriesArriveAtTheFrontInOrder)
   {
      // Nothing is preloaded here, so these files need not exist. Entries 0, 2 and 4 arrive as 0,
      // 1 and 2. The gaps matter: preload() stops at the first empty entry, so the sender's own
      // list would end after "a.dsq" while the receiver's runs through all three.
      const auto made = constructor({"a.dsq", "", "b.dsq fast", "", "c.dsq"});
      U8 buffer[2048] = {};
      BitStream out(buffer, sizeof(buffer));
      made->packData(&out);
      BitStream in(buffer, sizeof(buffer));
      TSShapeConstructor received;
      received.unpackData(&in);
      EXPECT_STREQ(received.getBaseShape(), made->getBaseShape());
      EXPECT_STREQ(received.getSequence(0), made->getSequence(0));
      EXPECT_STREQ(received.getSequence(1), made->getSequence(2));
      EXPECT_STREQ(received.getSequence(2), made->getSequence(4));
      EXPECT_STREQ(received.getSequence(3), "");
   }
}
