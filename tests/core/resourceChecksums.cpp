/*
 * Checks the checksum a resource manager computes for a file against computeCRC32 run over the
 * same bytes from the same initial value. getCrc gives the bare register of the whole file and
 * must return any scratch memory it takes. Loading a .dts file stores such a checksum in its
 * resource object, while loading a .txt file leaves that field invalid.
 */
#include "support/resourceFolder.h"

#include "core/crc.h"

#include <string>

namespace
{
   class ResourceChecksums : public ResourceFolder
   {
   protected:
      void SetUp() override
      {
         ResourceFolder::SetUp();
         for (U32 i = 0; i < 5000; i++)
         {
            // The i / 13 term keeps the bytes from repeating every 256, so a block read twice or
            // out of place would change the checksum.
            mContents.push_back(static_cast<char>(i * 7 + i / 13));
         }
         writeFile("game/big.bin", mContents);
         writeFile("game/empty.bin", "");
         writeFile("game/model.dts", "shape bytes");
         writeFile("game/text.txt", "text");
         writeFile("game/check.bin", "123456789");
         mount("game");
      }

      U32 expectedRegister() const
      {
         return computeCRC32(mContents.data(), static_cast<U32>(mContents.size()), CRC32InitialValue);
      }

      std::string mContents;
   };

   TEST_F(ResourceChecksums, WholeFileFromScratchMemory)
   {
      const U32 mark = ScratchAllocator::getWaterMark();
      U32 crc = 0;
      ASSERT_TRUE(manager().getCrc(path("game/big.bin").c_str(), crc));
      EXPECT_EQ(crc, expectedRegister());
      EXPECT_EQ(ScratchAllocator::getWaterMark(), mark);
   }

   TEST_F(ResourceChecksums, WholeFileFromTheHeapWhenScratchIsShort)
   {
      // Leave less scratch space than the file needs.
      const U32 mark = ScratchAllocator::getWaterMark();
      // About 4000 bytes stay free for a file of 5000. The mark must come back to this level, and
      // the test then gives up its own block.
      ScratchAllocator::alloc(ScratchAllocator::getSpaceLeft() - 4000);
      const U32 used = ScratchAllocator::getWaterMark();
      U32 crc = 0;
      ASSERT_TRUE(manager().getCrc(path("game/big.bin").c_str(), crc));
      EXPECT_EQ(crc, expectedRegister());
      EXPECT_EQ(ScratchAllocator::getWaterMark(), used);
      ScratchAllocator::rewindTo(mark);
   }

   TEST_F(ResourceChecksums, TheRegisterIsNotComplemented)
   {
      U32 crc = 0;
      ASSERT_TRUE(manager().getCrc(path("game/check.bin").c_str(), crc));
      // The standard check value for these nine digits includes a final complement, so the
      // register matches only once inverted.
      EXPECT_EQ(~crc, 0xCBF43926u) << "the CRC-32 check value";
   }

   TEST_F(ResourceChecksums, EmptyFilesGiveTheInitialRegister)
   {
      U32 crc = 0;
      ASSERT_TRUE(manager().getCrc(path("game/empty.bin").c_str(), crc));
      EXPECT_EQ(crc, CRC32InitialValue);
   }

   TEST_F(ResourceChecksums, UnknownLockedAndHandAddedFilesGiveNone)
   {
      U32 crc = 123;
      EXPECT_FALSE(manager().getCrc(path("game/none.bin").c_str(), crc));

      ResourceObject* text = manager().load(path("game/text.txt").c_str());
      ASSERT_NE(text, nullptr);
      // getCrc drops the cached instance, as the checks below show, so it refuses while a lock
      // holds that instance.
      EXPECT_FALSE(manager().getCrc(path("game/text.txt").c_str(), crc)) << "locked";
      manager().unlock(text);
      EXPECT_TRUE(manager().getCrc(path("game/text.txt").c_str(), crc));
      EXPECT_EQ(text->mInstance, nullptr) << "the cached instance is dropped";
      EXPECT_FALSE(text->isOnPurgeList());

      manager().add(path("game/memory.txt").c_str(), new TextResource("x"));
      EXPECT_FALSE(manager().getCrc(path("game/memory.txt").c_str(), crc));
      // Still the value from text.txt: a failed call leaves the output alone.
      EXPECT_EQ(crc, computeCRC32("text", 4, CRC32InitialValue));
      manager().purge();
   }

   TEST_F(ResourceChecksums, ShapesCarryTheChecksumOfTheirFile)
   {
      manager().registerExtension(".dts", createTextResource);
      ResourceObject* shape = manager().load(path("game/model.dts").c_str());
      ASSERT_NE(shape, nullptr);
      EXPECT_EQ(shape->mCrc, computeCRC32("shape bytes", 11, CRC32InitialValue));
      // The checksum takes the stream to its end, so the loader gets the full text only if the
      // stream is set back first.
      EXPECT_EQ(static_cast<TextResource*>(shape->mInstance)->mText, "shape bytes") << "read from the start";
      manager().unlock(shape);

      ResourceObject* text = manager().load(path("game/text.txt").c_str());
      EXPECT_EQ(text->mCrc, ResourceObject::InvalidCrc);
      manager().unlock(text);
   }
}
