// The texture manager's records, found by name, kind and clamp, over a recording GL table.
#include "textureFolder.h"

#include <algorithm>
#include <memory>

namespace
{
   // Exercises the texture manager from file lookup to flush through the records it hands out.
   // Files are written and the folder is mounted before a name is loaded; loading yields a record
   // but takes no reference, and TextureRef objects count the holders. When the last one lets go,
   // the record is deleted unless it is held. Killing drops the GL names and resurrecting makes
   // new ones, reading file-based images again, while referenced records stay in place throughout.
   class TextureRecords : public TextureFolder
   {
   };

   TEST_F(TextureRecords, NamesFindFilesByExtensionOrderAndClimbOneDirectory)
   {
      writePng("ui/button.png", 4, 2);
      writeJpeg("ui/both.jpg", GBitmap::RGB, 8, 8, 0x80);
      writePng("ui/both.png", 2, 2);
      writePng("a/img.png", 2, 4);
      mount();

      TextureRecord* button = TextureManager::loadTexture(full("ui/button").c_str(), BitmapTexture, false);
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->bitmapWidth, 4u);
      EXPECT_EQ(button->bitmapHeight, 2u);
      EXPECT_NE(button->texGLName, 0u);

      // loadBitmap hands over ownership, hence the unique_ptr. The two files differ in width, 8
      // against 2, which tells which one was picked.
      std::unique_ptr<GBitmap> both(TextureManager::loadBitmap(full("ui/both").c_str(), false));
      ASSERT_NE(both, nullptr);
      EXPECT_EQ(both->getWidth(), 8u) << ".jpg comes before .png";

      // There is no a/b folder: the search moves up one directory and finds a/img.png.
      TextureRecord* climbed = TextureManager::loadTexture(full("a/b/img").c_str(), BitmapTexture, false, true);
      ASSERT_NE(climbed, nullptr) << "also in quiet mode";
      EXPECT_EQ(climbed->bitmapHeight, 4u);
      EXPECT_EQ(TextureManager::loadTexture(full("a/b/img").c_str(), BitmapTexture, false), climbed);

      EXPECT_EQ(TextureManager::loadTexture(full("ui/missing").c_str(), BitmapTexture, false, true), nullptr);
      // Nothing has been printed since SetUp cleared the capture, so the successful loads were
      // silent too.
      EXPECT_TRUE(mCapture.texts().empty()) << "quiet";
      EXPECT_EQ(TextureManager::loadTexture(full("ui/missing").c_str(), BitmapTexture, false), nullptr);
      EXPECT_TRUE(printed("Could not locate texture: " + full("ui/missing")));
      EXPECT_EQ(TextureManager::loadTexture("", BitmapTexture, false), nullptr);
   }

   TEST_F(TextureRecords, AJpegAndItsAlphaJpegOfEqualSizeMergeIntoRgba)
   {
      writeJpeg("pic.jpg", GBitmap::RGB, 8, 8, 0x80);
      writeJpeg("pic.alpha.jpg", GBitmap::Alpha, 8, 8, 0x30);
      writeJpeg("odd.jpg", GBitmap::RGB, 8, 8, 0x80);
      writeJpeg("odd.alpha.jpg", GBitmap::Alpha, 4, 8, 0x30);
      mount();

      std::unique_ptr<GBitmap> merged(TextureManager::loadBitmap(full("pic").c_str(), false));
      ASSERT_NE(merged, nullptr);
      EXPECT_EQ(merged->getFormat(), GBitmap::RGBA);
      // JPEG is lossy, so the values may be off by 2. Byte 0 comes from the colour file and byte 3
      // from the alpha file.
      EXPECT_NEAR(merged->getAddress(3, 3)[0], 0x80, 2);
      EXPECT_NEAR(merged->getAddress(3, 3)[3], 0x30, 2);

      std::unique_ptr<GBitmap> byFullName(TextureManager::loadBitmap(full("pic.jpg").c_str(), false));
      ASSERT_NE(byFullName, nullptr);
      EXPECT_EQ(byFullName->getFormat(), GBitmap::RGB) << "no alpha file is read for a name with its extension";

      // The alpha file is 4 wide against 8, so it is passed over and the colour image is returned
      // alone.
      std::unique_ptr<GBitmap> otherSize(TextureManager::loadBitmap(full("odd").c_str(), false));
      ASSERT_NE(otherSize, nullptr);
      EXPECT_EQ(otherSize->getFormat(), GBitmap::RGB);
   }

   TEST_F(TextureRecords, EqualNameKindAndClampShareARecord)
   {
      writePng("tile.png", 2, 2);
      mount();
      const std::string name = full("tile");
      TextureRecord* first = TextureManager::loadTexture(name.c_str(), RegularTexture, false);
      EXPECT_EQ(TextureManager::loadTexture(name.c_str(), RegularTexture, false), first);
      TextureRecord* clamped = TextureManager::loadTexture(name.c_str(), RegularTexture, true);
      TextureRecord* otherKind = TextureManager::loadTexture(name.c_str(), BitmapTexture, false);
      EXPECT_NE(clamped, first);
      EXPECT_NE(otherKind, first);
      EXPECT_EQ(TextureManager::find(StringTable::insert(name.c_str()), RegularTexture, true), clamped);

      TextureRef a;
      EXPECT_TRUE(a.set(name.c_str(), RegularTexture, false));
      TextureRef b = a;
      // Loading took no reference: the 2 are a and its copy b. Once a is unlocked, first points to
      // a deleted record, so the last check goes through find.
      EXPECT_EQ(first->refCount, 2);
      b.unlock();
      EXPECT_EQ(b.getGLName(), 0u);
      EXPECT_EQ(first->refCount, 1);
      a.unlock();
      EXPECT_EQ(TextureManager::find(StringTable::insert(name.c_str()), RegularTexture, false), nullptr)
         << "an unheld record goes with its last reference";
   }

   TEST_F(TextureRecords, HeldTexturesStayUntilClearTextureHolds)
   {
      writePng("held.png", 2, 2);
      writePng("used.png", 2, 2);
      mount();
      StringTableEntry held = StringTable::insert(full("held").c_str());
      {
         // The block drops the single reference at its end; the hold alone then keeps the record.
         TextureRef ref(TextureManager::loadTexture(held, HeldTexture, false));
         EXPECT_TRUE(ref->holding);
      }
      ASSERT_NE(TextureManager::find(held, HeldTexture, false), nullptr) << "survives its last unlock";

      TextureRef used(TextureManager::loadTexture(full("used").c_str(), HeldTexture, false));
      // Two records lose their hold, yet the result is 1: it counts the records freed, and used is
      // still referenced. A second call finds nothing left to free.
      EXPECT_EQ(call({"clearTextureHolds"}), "1");
      EXPECT_EQ(TextureManager::find(held, HeldTexture, false), nullptr);
      EXPECT_FALSE(used->holding) << "a referenced held record only loses its hold";
      EXPECT_EQ(call({"clearTextureHolds"}), "0");
   }

   TEST_F(TextureRecords, UnlockingAHeldRecordTooOftenReportsTheImbalance)
   {
      writePng("held.png", 2, 2);
      mount();
      TextureRecord* record = TextureManager::loadTexture(full("held").c_str(), HeldTexture, false);
      TextureRef ref(record);
      ref.unlock();
      TextureRef extra;
      extra = TextureRef(record);
      // Counted through: ref takes the record to 1 and back to 0, extra to 1, this line to 0, and
      // the unlock that follows to -1, the value reported in decimal and as unsigned hexadecimal.
      record->refCount--;
      extra.unlock();
      EXPECT_TRUE(printed("Texture holding out of balance: -1 (0xffffffff)"));
      EXPECT_EQ(TextureManager::firstRecord(), record) << "the record stays";
   }

   TEST_F(TextureRecords, FlushGivesNewNamesExceptToNoDownloadAndTransientKinds)
   {
      writePng("plain.png", 2, 2);
      writePng("kept.png", 4, 4);
      writePng("gone.png", 2, 2);
      mount();
      TextureRef plain(TextureManager::loadTexture(full("plain").c_str(), RegularTexture, false));
      TextureRef kept(TextureManager::loadTexture(full("kept").c_str(), BitmapKeepTexture, false));
      // Comes from memory, with no file to read; its kind keeps it from getting a GL name both now
      // and after the flush.
      TextureRef noDownload(TextureManager::registerTexture("memory", new GBitmap(2, 2, GBitmap::RGB),
                                                            BitmapNoDownloadTexture, false));
      TextureRef transient(TextureManager::loadTexture(full("gone").c_str(), TransientTexture, false));
      ASSERT_NE(kept->bitmap, nullptr);
      EXPECT_EQ(noDownload->texGLName, 0u);
      const U32 plainName = plain.getGLName();
      const U32 keptName = kept.getGLName();

      static std::vector<U32> events;
      events.clear();
      const U32 key = TextureManager::registerEventCallback([](U32 event, void*) { events.push_back(event); }, nullptr);
      EXPECT_EQ(call({"flushTextureCache"}), "");
      TextureManager::unregisterEventCallback(key);

      EXPECT_EQ(events, (std::vector<U32>{0, 1, 2}));
      EXPECT_NE(plain.getGLName(), 0u);
      EXPECT_NE(plain.getGLName(), plainName);
      EXPECT_NE(kept.getGLName(), 0u);
      EXPECT_NE(kept.getGLName(), keptName);
      ASSERT_NE(kept->bitmap, nullptr) << "read again from its file and kept";
      EXPECT_EQ(kept->bitmap->getWidth(), 4u);
      EXPECT_EQ(transient.getGLName(), 0u);
      EXPECT_EQ(noDownload.getGLName(), 0u);

      TextureManager::kill();
      // Two kills in a row need just one resurrect to bring the names back.
      TextureManager::kill();
      TextureManager::resurrect();
      EXPECT_EQ(events.size(), 3u) << "the callback is gone";
      EXPECT_NE(plain.getGLName(), 0u);
   }

   TEST_F(TextureRecords, AFileDeletedBeforeResurrectionLeavesItsRecordWithoutTexture)
   {
      writePng("brief.png", 2, 2);
      mount();
      TextureRef brief(TextureManager::loadTexture(full("brief").c_str(), RegularTexture, false));
      TextureManager::kill();
      // The removal falls between the two steps because resurrecting reads the file. The record
      // survives with name 0, since brief still refers to it.
      std::filesystem::remove(full("brief.png"));
      TextureManager::resurrect();
      EXPECT_EQ(brief.getGLName(), 0u);
      EXPECT_TRUE(printed("Error resurrecting the texture cache.\nPossible cause: a bitmap was deleted during the "
                          "course of gameplay."));
   }

   TEST_F(TextureRecords, MipReductionFollowsTheKindsPreference)
   {
      // Settings are clamped to 0 through 5: 9 becomes 5 and -3 becomes 0.
      EXPECT_EQ(call({"setOpenGLMipReduction", "9"}), "");
      EXPECT_EQ(TextureManager::smMipReduction, 5);
      call({"setOpenGLMipReduction", "-3"});
      EXPECT_EQ(TextureManager::smMipReduction, 0);
      call({"setOpenGLSkyMipReduction", "2"});
      call({"setOpenGLInteriorMipReduction", "4"});
      EXPECT_EQ(TextureManager::smInteriorMipReduction, 4);

      // A reduction step halves the size, so two give 256 >> 2 = 64. texWidth keeps the full 256,
      // and the interior setting of 4 has no part in it.
      TextureRef sky(TextureManager::registerTexture(nullptr, new GBitmap(256, 256, GBitmap::RGB), SkyTexture, false));
      EXPECT_EQ(sky->downloadedWidth, 64u);
      EXPECT_EQ(sky->downloadedHeight, 64u);
      EXPECT_EQ(sky->texWidth, 256u);
      // The general setting is back at 0 here, so the image is uploaded whole; the sky setting of
      // 2 does not reach this kind.
      TextureRef regular(TextureManager::registerTexture(nullptr, new GBitmap(256, 256, GBitmap::RGB), RegularTexture, false));
      EXPECT_EQ(regular->downloadedWidth, 256u);
      call({"setOpenGLMipReduction", "5"});
      // A 4 by 2 image has the levels 4x2, 2x1 and 1x1, so a reduction of 5 stops after two steps
      // and the width is 1.
      TextureRef tiny(TextureManager::registerTexture(nullptr, new GBitmap(4, 2, GBitmap::RGB), RegularTexture, false));
      EXPECT_EQ(tiny->downloadedWidth, 1u) << "at most the deepest level";
      // This kind ignores the reduction still set to 5. Sizes that are not powers of two are
      // rounded up for the texture: 100 to 128 and 50 to 64.
      TextureRef single(TextureManager::registerTexture(nullptr, new GBitmap(100, 50, GBitmap::RGBA), BitmapTexture, false));
      EXPECT_EQ(single->downloadedWidth, 100u);
      EXPECT_EQ(single->texWidth, 128u);
      EXPECT_EQ(single->texHeight, 64u);
   }

   TEST_F(TextureRecords, RgbaBitmapsThatAskForItGetAnAlphaTable)
   {
      GBitmap* bitmap = new GBitmap(3, 2, GBitmap::RGBA);
      for (U32 i = 0; i < 6; ++i)
      {
         bitmap->getWritableBits(0)[i * 4 + 3] = static_cast<U8>(i * 10);
      }
      // Has to be set before registering, which is when the table is built.
      bitmap->mAlphaTable = true;
      TextureRef ref(TextureManager::registerTexture(nullptr, bitmap, BitmapTexture, false));
      ASSERT_NE(ref->alphaTable, nullptr);
      EXPECT_EQ(ref->alphaWidth, 3u);
      EXPECT_EQ(ref->alphaHeight, 2u);
      // Column first, then row: column 2 of row 1 is texel 2 + 1 * 3 = 5, whose alpha is 5 * 10 =
      // 50.
      EXPECT_EQ(ref->alphaTable[2][1], 50);

      // The test sets no flag here; the .pp part of the name asks for the table, and the RGB case
      // shows that an alpha channel is needed as well.
      TextureRef named(TextureManager::registerTexture("art/shape.pp.png", new GBitmap(2, 2, GBitmap::RGBA), BitmapTexture, false));
      EXPECT_NE(named->alphaTable, nullptr);
      TextureRef rgb(TextureManager::registerTexture("art/flat.pp.png", new GBitmap(2, 2, GBitmap::RGB), BitmapTexture, false));
      EXPECT_EQ(rgb->alphaTable, nullptr);
   }

   TEST_F(TextureRecords, ChunkedTexturesCutGridsOfAtMost256AndSurviveAFlush)
   {
      writePng("splash.png", 600, 300);
      mount();
      const std::string name = full("splash");
      ChunkedTextureRef chunked(TextureManager::loadChunkedTexture(name.c_str()));
      ASSERT_NE(chunked.getRecord(), nullptr);
      EXPECT_EQ(TextureManager::loadChunkedTexture(name.c_str()), chunked.getRecord());
      EXPECT_EQ(chunked->columns, 3u);
      EXPECT_EQ(chunked->rows, 2u);
      // 600 is 256 + 256 + 88 and 300 is 256 + 44, so the last column and row take the rest.
      const U32 widths[] = {256, 256, 88};
      const U32 heights[] = {256, 44};
      std::vector<U32> names;
      for (U32 row = 0; row < 2; ++row)
      {
         for (U32 column = 0; column < 3; ++column)
         {
            TextureRef chunk = chunked.getSubTexture(column, row);
            ASSERT_TRUE(chunk);
            EXPECT_EQ(chunk->bitmapWidth, widths[column]);
            EXPECT_EQ(chunk->bitmapHeight, heights[row]);
            EXPECT_TRUE(chunk->clamp);
            names.push_back(chunk.getGLName());
         }
      }
      TextureRef corner = chunked.getSubTexture(2, 1);
      EXPECT_EQ(corner->texWidth, 128u);
      EXPECT_EQ(corner->texHeight, 64u);
      // Columns run from 0 to 2; one past the end gives an empty reference.
      EXPECT_FALSE(chunked.getSubTexture(3, 0));
      corner.unlock();

      TextureManager::flush();
      for (U32 i = 0; i < 6; ++i)
      {
         // Names were gathered row by row, so i % 3 is the column and i / 3 the row: i = 5 is
         // column 2, row 1.
         TextureRef chunk = chunked.getSubTexture(i % 3, i / 3);
         ASSERT_TRUE(chunk);
         EXPECT_NE(chunk.getGLName(), names[i]);
         EXPECT_EQ(chunk->bitmapWidth, widths[i % 3]);
      }

      chunked.unlock();
      EXPECT_EQ(chunked.getRecord(), nullptr);
      ChunkedTextureRecord* again = TextureManager::loadChunkedTexture(name.c_str());
      ASSERT_NE(again, nullptr);
      ChunkedTextureRef reloaded(again);
      EXPECT_EQ(reloaded->columns, 3u);
      EXPECT_TRUE(reloaded.getSubTexture(2, 1)) << "cut again";
   }
}
