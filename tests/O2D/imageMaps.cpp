// Image maps compiled from small PNG files: frames found in the FULL, KEY, CELL and LINK modes,
// their packing onto power-of-two pages with the filter border, the error codes and the hooks
// that hear them, the packing report and page dump, and the page textures held from the first
// user to the last.
#include "support/consoleCapture.h"
#include "support/guiTestFixture.h"
#include "support/imageMapFiles.h"

#include "core/fileStream.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
   // Each test writes small images into mImages, declares maps over them and checks the compiled
   // frames and pages through script, through the datablock or through the dumped page files.
   class ImageMaps : public GuiTest
   {
   protected:
      void SetUp() override
      {
         GuiTest::SetUp();
         // The packing report and the page dump start switched off, and a test that needs one
         // switches it on before its map is compiled. Preloading starts on, so tests of late
         // loading turn it off in the map's fields.
         Con::setVariable("$pref::O2D::imageMapShowPacking", "0");
         Con::setVariable("$pref::O2D::imageMapDumpTextures", "0");
         Con::setVariable("$pref::O2D::imageMapPreloadDefault", "1");
      }

      // Takes a script expression without its semicolon and returns the result as text, which is
      // why numbers and flags are compared with strings such as "1".
      std::string text(const std::string& script) { return run("return " + script + ";"); }

      // The page dump of one of the map's pages, read back.
      bool readDump(const o2dImageMapDatablock* map, GBitmap& page, U32 index = 0) const
      {
         // The file is named after the map's object id and the page number. It exists only if
         // imageMapDumpTextures was on when the map was compiled; otherwise the open fails and
         // false is returned.
         FileStream stream;
         const std::string file = mImages.path("imageMapDump/" + std::to_string(map->getId()) + "_Page_" +
                                               std::to_string(index) + ".png");
         return stream.open(file.c_str(), File::Read) && page.readPNG(stream);
      }

      static ColorI texel(const GBitmap& bitmap, U32 x, U32 y)
      {
         ColorI color;
         // A coordinate that cannot be read fails the test here, so a wrong page size does not
         // pass unnoticed as a colour.
         EXPECT_TRUE(bitmap.getColor(x, y, color));
         return color;
      }

      ImageMapFolder mImages;
   };

   // The letters r, g, b and y in the image rows stand for the first four colours and a dot for
   // white. White is also what a page shows where no frame lies, and Clear is what a frame holds
   // where its cell reaches past the bitmap.
   const ColorI Red(255, 0, 0, 255);
   const ColorI Green(0, 255, 0, 255);
   const ColorI Blue(0, 0, 255, 255);
   const ColorI Yellow(255, 255, 0, 255);
   const ColorI White(255, 255, 255, 255);
   const ColorI Clear(0, 0, 0, 0);

   TEST_F(ImageMaps, AFullMapOfPowerOfTwoSidesIsOneUnpaddedFrameOnAPageOfItsSize)
   {
      makeImageMap("Full", mImages.writeFilledImage("full", 64, 32), "imageMode = FULL;");
      EXPECT_EQ(text("Full.getIsValid()"), "1");
      EXPECT_EQ(text("Full.getFrameCount()"), "1");
      EXPECT_EQ(text("Full.getFrameSize(0)"), "64 32");
      EXPECT_EQ(text("Full.getTexturePageSize(0)"), "64 32");
      // The fields leave filterPad unset here and in the next test, yet this map has no border and
      // that one has. With a border the frame would need 66 x 34 texels and no longer fit a 64 x
      // 32 page.
      EXPECT_EQ(text("Full.filterPad"), "0");
      EXPECT_EQ(text("Full.getSrcBitmapSize()"), "64 32");
      EXPECT_EQ(text("Full.getImageMapMode()"), "FULL");
   }

   TEST_F(ImageMaps, AFullMapOfOtherSidesIsPaddedAndItsBorderRepeatsTheEdgesAndCorners)
   {
      // Each corner of the image has its own colour, so the dumped page shows which texel each
      // part of the border was copied from.
      std::vector<std::string> rows(30, std::string(30, '.'));
      rows[0][0] = 'r';
      rows[0][29] = 'g';
      rows[29][0] = 'b';
      rows[29][29] = 'y';
      Con::setVariable("$pref::O2D::imageMapDumpTextures", "1");
      o2dImageMapDatablock* map =
         makeImageMap("Padded", mImages.writeImage("padded", rows), "imageMode = FULL;");
      EXPECT_EQ(text("Padded.getTexturePageSize(0)"), "32 32");
      // The 30 x 30 frame and a border of one texel on each side fill the 32 x 32 page exactly.
      // The frame area leaves the border out, and the border does not count as unused.
      EXPECT_EQ(map->getFrameArea(0), RectI(1, 1, 30, 30));
      EXPECT_EQ(map->getUnusedTexels(), 0u);
      const o2dImageMapDatablock::TexCoords coords = map->getFrameTexCoords(0);
      // The coordinates span the frame without its border: from texel 1 to texel 1 + 30 = 31 of
      // 32.
      EXPECT_FLOAT_EQ(coords.left, 1.0f / 32.0f);
      EXPECT_FLOAT_EQ(coords.right, 31.0f / 32.0f);

      GBitmap page;
      ASSERT_TRUE(readDump(map, page));
      EXPECT_EQ(texel(page, 0, 0), Red) << "corner";
      EXPECT_EQ(texel(page, 1, 0), Red) << "top edge";
      EXPECT_EQ(texel(page, 0, 1), Red) << "left edge";
      EXPECT_EQ(texel(page, 31, 0), Green);
      EXPECT_EQ(texel(page, 31, 1), Green);
      EXPECT_EQ(texel(page, 0, 31), Blue);
      EXPECT_EQ(texel(page, 1, 31), Blue);
      EXPECT_EQ(texel(page, 31, 31), Yellow);
      // Away from the corners the border repeats the texel beside it, here the white one in the
      // top row of the frame.
      EXPECT_EQ(texel(page, 15, 0), White);
      EXPECT_EQ(texel(page, 1, 1), Red) << "the frame itself";
   }

   TEST_F(ImageMaps, FourSquareCellsPreferFramesPerPageOrFewestUnusedTexels)
   {
      const std::string image = mImages.writeFilledImage("cells", 256, 64);
      Con::setVariable("$pref::O2D::imageMapShowPacking", "1");
      ConsoleCapture console;
      // Without the border the four 64 x 64 cells tile a page with nothing left over, which gives
      // the round figures in the report below.
      makeImageMap("Tall", image, "cellWidth = 64; cellHeight = 64; filterPad = false;");
      EXPECT_EQ(text("Tall.getTexturePageSize(0)"), "64 256");
      const std::vector<std::string> lines = console.texts();
      // Finds a whole line, while count below matches beginnings, for lines whose end depends on
      // the placement or on the clock.
      const auto has = [&lines](const std::string& line)
      { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
      const auto count = [&lines](const std::string& start)
      {
         return std::count_if(lines.begin(), lines.end(),
                              [&start](const std::string& line) { return line.rfind(start, 0) == 0; });
      };
      EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                              [](const std::string& line) {
                                 return line.find("********* Packing ImageMap: 'Tall' *********") !=
                                        std::string::npos;
                              }),
                1);
      EXPECT_EQ(count("Frame Input: 000"), 4);
      EXPECT_TRUE(has("Frame Input: 0001 is 0064(w) x 0064(h)"));
      // The third cell starts at x = 2 * 64 = 128 in the source. On a page 64 wide it must land at
      // x = 0; its row is left open.
      EXPECT_EQ(count("Frame Output: 0002 is 0064(w) x 0064(h) - Relocated Src:(0128,0000) to Dst:(0000,"),
                1);
      EXPECT_TRUE(has("Texture Page: 0000 is 0064(w) x 0256(h) and contains 0004 frames"));
      // The page has 64 * 256 = 16384 texels, as many as the four cells and as the 256 x 64
      // source, so both percentages are 100.
      EXPECT_TRUE(has("Fitted in 0001 texture(s) in 0007 iteration(s) occupying 16384 texel(s) with 0 unused "
                      "texel(s)."));
      EXPECT_TRUE(has("Fit Percentage is therefore 100.00%"));
      EXPECT_TRUE(has("Percentage change from original is 100.00%"));
      EXPECT_EQ(count("Total Time Taken: "), 1);

      // A 128 x 128 page has the same 16384 texels and wastes none either, so the different shape
      // comes from preferPerf alone.
      makeImageMap("Square", image, "cellWidth = 64; cellHeight = 64; filterPad = false; preferPerf = 0;");
      EXPECT_EQ(text("Square.getTexturePageSize(0)"), "128 128");
      EXPECT_EQ(text("Square.getTexturePageFrameCount(0)"), "4");
   }

   TEST_F(ImageMaps, ManyFramesSpreadOverPagesAndEachFrameKeepsItsNumberAndSize)
   {
      // The limit must be set before the map is declared, since the declaration compiles it. At 64
      // the sixteen frames cannot share one page.
      Con::setVariable("$pref::O2D::imageMapFixedMaxTextureSize", "64");
      std::vector<std::string> rows(64, std::string(256, '.'));
      for (U32 column = 0; column < 8; ++column)
      {
         rows[0][column * 32] = 'r';
      }
      const std::string image = mImages.writeImage("many", rows);
      Con::evaluate(("datablock o2dImageMapDatablock(Many) { imageName = \"" + image +
                     "\"; cellWidth = 30; cellHeight = 30; cellStrideX = 32; cellStrideY = 32; };")
                       .c_str());
      o2dImageMapDatablock* map = dynamic_cast<o2dImageMapDatablock*>(Sim::findObject("Many"));
      ASSERT_TRUE(o2dBaseDatablock::isValid(map));
      // Strides of 32 give 256 / 32 = 8 columns and 64 / 32 = 2 rows. The cells are 30 wide, so
      // each grows to exactly 32 with its border.
      ASSERT_EQ(map->getFrameCount(), 16u);
      EXPECT_EQ(map->getTexturePageCount(), 4u) << "four padded 32 x 32 frames on each 64 x 64 page";
      for (U32 frame = 0; frame < 16; ++frame)
      {
         // Packing may place the frames in another order, but the frame numbers still follow the
         // source. Frame 9 is column 1 of row 1, so its source area starts at (32, 32).
         EXPECT_EQ(map->getFrame(frame).sourceIndex, frame);
         EXPECT_EQ(map->getFrame(frame).sourceArea, RectI(S32(frame % 8) * 32, S32(frame / 8) * 32, 30, 30));
         EXPECT_EQ(map->getFrameArea(frame).extent, Point2I(30, 30));
      }
   }

   TEST_F(ImageMaps, FramesOfMixedSizesFillTheirPagesWithoutOverlapping)
   {
      // Widens an area by the one-texel border on each side: (1, 1) with extent 5 x 4 becomes (0,
      // 0) with 7 x 6.
      const auto withBorder = [](const RectI& area)
      { return RectI(area.point.x - 1, area.point.y - 1, area.extent.x + 2, area.extent.y + 2); };
      // Rows of top-aligned frames of 1 to 12 texels a side, tallest first in each row, one
      // white texel apart; padded, they spread over pages of at most 32 x 32.
      Con::setVariable("$pref::O2D::imageMapFixedMaxTextureSize", "32");
      std::vector<Point2I> sizes;
      // The sizes come from a fixed seed and wrapping unsigned arithmetic, so they are the same on
      // each run. The exact page and texel figures checked below depend on that.
      U32 seed = 7;
      for (U32 i = 0; i < 80; ++i)
      {
         seed = seed * 1103515245u + 12345u;
         const S32 width = S32(seed >> 16) % 12 + 1;
         seed = seed * 1103515245u + 12345u;
         sizes.push_back(Point2I(width, S32(seed >> 16) % 12 + 1));
      }
      // The first frame of each row is then the tallest and can set the height of the row. The
      // stable sort keeps frames of equal height in a defined order, so the image is the same
      // whatever the library's algorithm.
      std::stable_sort(sizes.begin(), sizes.end(), [](const Point2I& a, const Point2I& b) { return a.y > b.y; });
      // The first row holds no frame, so the top-left texel has the separating colour, as it has
      // in the other KEY images here.
      std::vector<std::string> rows(1, std::string(64, '.'));
      for (size_t first = 0; first < sizes.size();)
      {
         const size_t top = rows.size();
         rows.resize(top + size_t(sizes[first].y) + 1, std::string(64, '.'));
         // first moves on in the loop's own step, which is why the outer loop has none. A frame is
         // at most 12 wide, so each row takes at least one and the outer loop ends. After a frame
         // of width 12, x moves on by 13.
         for (S32 x = 0; first < sizes.size() && x + sizes[first].x <= 64; x += sizes[first++].x + 1)
         {
            for (S32 y = 0; y < sizes[first].y; ++y)
            {
               rows[top + size_t(y)].replace(size_t(x), size_t(sizes[first].x), size_t(sizes[first].x), 'r');
            }
         }
      }
      const std::string image = mImages.writeImage("mixed", rows);
      Con::setVariable("$pref::O2D::imageMapDumpTextures", "1");
      Con::evaluate(("datablock o2dImageMapDatablock(Mixed) { imageName = \"" + image + "\"; imageMode = KEY; };")
                       .c_str());
      o2dImageMapDatablock* map = dynamic_cast<o2dImageMapDatablock*>(Sim::findObject("Mixed"));
      ASSERT_TRUE(o2dBaseDatablock::isValid(map));
      ASSERT_EQ(map->getFrameCount(), sizes.size());
      ASSERT_GT(map->getTexturePageCount(), 1u);

      // The first fit's own figures: walking less of the tree places nothing elsewhere.
      EXPECT_EQ(map->getTexturePageCount(), 8u);
      EXPECT_EQ(map->getTotalTexels(), 7680u);
      // Borders count as used, so 7680 - 2306 = 5374 texels are covered by the frames with their
      // borders.
      EXPECT_EQ(map->getUnusedTexels(), 2306u);
      // Each frame with its border inside its page, and no two of them on one page overlapping.
      for (U32 i = 0; i < map->getFrameCount(); ++i)
      {
         const o2dImageMapDatablock::Frame& frame = map->getFrame(i);
         // Packing moves a frame but does not turn or scale it.
         EXPECT_EQ(frame.pageArea.extent, frame.sourceArea.extent);
         const RectI padded = withBorder(frame.pageArea);
         const o2dImageMapDatablock::TexturePage& page = map->getTexturePage(frame.page);
         EXPECT_TRUE(padded.point.x >= 0 && padded.point.y >= 0 &&
                     padded.point.x + padded.extent.x <= S32(page.width) &&
                     padded.point.y + padded.extent.y <= S32(page.height))
            << "frame " << i;
         // Stopping at i compares each pair once. Two frames on different pages may have the same
         // coordinates, so the page is compared too.
         for (U32 j = 0; j < i; ++j)
         {
            const o2dImageMapDatablock::Frame& other = map->getFrame(j);
            RectI otherPadded = withBorder(other.pageArea);
            EXPECT_FALSE(other.page == frame.page && otherPadded.intersect(padded)) << "frames " << j << " and " << i;
         }
      }
      // Each page holds its red frames with their borders, and white wherever no frame lies.
      for (U32 p = 0; p < map->getTexturePageCount(); ++p)
      {
         GBitmap page;
         ASSERT_TRUE(readDump(map, page, p));
         const o2dImageMapDatablock::TexturePage& record = map->getTexturePage(p);
         // The page file must have the recorded size before the texel loops use that size as their
         // limit.
         ASSERT_EQ(page.getWidth(), record.width);
         ASSERT_EQ(page.getHeight(), record.height);
         // Wrong texels are counted so that a bad page gives one message and not one for each
         // texel.
         U32 wrong = 0;
         for (U32 y = 0; y < record.height; ++y)
         {
            for (U32 x = 0; x < record.width; ++x)
            {
               bool framed = false;
               for (U32 i = 0; i < map->getFrameCount() && !framed; ++i)
               {
                  framed = map->getFrame(i).page == p &&
                           withBorder(map->getFrame(i).pageArea).pointInRect(Point2I(S32(x), S32(y)));
               }
               // The frames are solid red, so the borders that repeat their edges are red as well.
               wrong += texel(page, x, y) == (framed ? Red : White) ? 0 : 1;
            }
         }
         EXPECT_EQ(wrong, 0u) << "page " << p;
      }
   }

   TEST_F(ImageMaps, CellsAreCountedFromTheOffsetInEitherDirection)
   {
      // 100 / 32 leaves room for three whole cells; the last four columns do not make another.
      makeImageMap("Three", mImages.writeFilledImage("hundred", 100, 8), "cellWidth = 32; cellHeight = 8;");
      EXPECT_EQ(text("Three.getFrameCount()"), "3");

      // A negative stride walks left from the offset: the cells start at 96, 64, 32 and 0, and the
      // count stops at the bitmap's left edge.
      o2dImageMapDatablock* map =
         makeImageMap("Leftwards", mImages.writeFilledImage("wide", 128, 8),
                      "cellWidth = 32; cellHeight = 8; cellOffsetX = 96; cellStrideX = -32;");
      ASSERT_EQ(map->getFrameCount(), 4u);
      EXPECT_EQ(map->getFrame(0).sourceArea.point.x, 96);
      EXPECT_EQ(map->getFrame(3).sourceArea.point.x, 0);

      o2dImageMapDatablock* columns = makeImageMap("Columns", mImages.writeFilledImage("grid", 16, 16),
                                                   "cellWidth = 8; cellHeight = 8; cellRowOrder = false;");
      ASSERT_EQ(columns->getFrameCount(), 4u);
      EXPECT_EQ(columns->getFrame(1).sourceArea.point, Point2I(0, 8)) << "down the first column first";
   }

   TEST_F(ImageMaps, KeyFramesTakeTheirHeightFromTheirFirstColumn)
   {
      // The separator is #. The second frame is three wide by its top row and three high by its
      // first column, although its last row has a separator at the right; that texel still belongs
      // to the rectangle.
      o2dImageMapDatablock* map = makeImageMap(
         "Keyed",
         mImages.writeImage("keyed", {"#######", "..#...#", "..#.r.#", "###.r##", "#######", "b.#####"}),
         "imageMode = KEY; filterPad = false;");
      ASSERT_EQ(map->getFrameCount(), 3u);
      EXPECT_EQ(map->getFrame(0).sourceArea, RectI(0, 1, 2, 2));
      EXPECT_EQ(map->getFrame(1).sourceArea, RectI(3, 1, 3, 3))
         << "texels right of the first column add nothing";
      EXPECT_EQ(map->getFrame(2).sourceArea, RectI(0, 5, 2, 1));

      // The first column is all separator, but no row is, so the search finds no strip to divide
      // the frames by and fails with code 19.
      makeImageMap("NoStrips", mImages.writeImage("nostrips", {"#..", "#..", "#.."}), "imageMode = KEY;");
      EXPECT_EQ(dynamic_cast<o2dImageMapDatablock*>(Sim::findObject("NoStrips"))->getErrorCode(), 19u);
   }

   TEST_F(ImageMaps, BadLayoutsAndFilesFailWithTheirCodes)
   {
      const std::string image = mImages.writeFilledImage("small", 64, 64);
      mImages.writeFilledImage("corrupt", 4, 4);
      // Twenty bytes end inside the PNG header, after the width and before the height, so the file
      // can be found and opened but not decoded.
      std::filesystem::resize_file(mImages.path("corrupt.png"), 20);
      struct Case
      {
         const char* fields;
         U32 code;
         const char* warning;
      };
      // All cases use the 64 x 64 image, which has room for 8 x 8 cells of 8 texels. The limits
      // are met closely: height 65 and offset 64 are each the first bad value, nine columns need
      // 72 texels, and a second row upwards would start at -8.
      const std::vector<Case> cases = {
         {"cellWidth = 0; cellHeight = 8;", 15,
          "o2dImageMapDatablock::calculateCellImageMap() - Invalid Cell Width of 0."},
         {"cellWidth = 8; cellHeight = 65;", 15,
          "o2dImageMapDatablock::calculateCellImageMap() - Invalid Cell Height of 65."},
         {"cellWidth = 8; cellHeight = 8; cellOffsetX = 64;", 13,
          "o2dImageMapDatablock::calculateCellImageMap() - Invalid Cell OffsetX of 64."},
         {"cellWidth = 8; cellHeight = 8; cellOffsetY = -1;", 14,
          "o2dImageMapDatablock::calculateCellImageMap() - Invalid Cell OffsetY of -1."},
         {"cellWidth = 8; cellHeight = 8; cellCountX = 0;", 16,
          "o2dImageMapDatablock::calculateCellImageMap() - Invalid Cell CountX/Y of (0,8)."},
         {"cellWidth = 8; cellHeight = 8; cellCountX = 9;", 17,
          "o2dImageMapDatablock::calculateCellImageMap() - Invalid Cell OffsetX(0)/Width(8)/CountX(9); off "
          "bitmap "
          "right-hand-side."},
         {"cellWidth = 8; cellHeight = 8; cellStrideY = -8; cellCountY = 2;", 17,
          "o2dImageMapDatablock::calculateCellImageMap() - Invalid Cell OffsetY(0)/Height(8)/CountY(2); off "
          "bitmap "
          "top-side."},
         {"imageMode = FULL; frameCount = 2;", 20,
          "o2dImageMapDatablock::validateFrames() - Failed to find the specified number of imageMap frames! "
          "(Expected:2 / Found:1)"},
      };
      for (const Case& c : cases)
      {
         // A new capture for each case makes the first captured text belong to that case. Further
         // messages may follow it.
         ConsoleCapture console;
         o2dImageMapDatablock* map = makeImageMap("Bad", image, c.fields);
         ASSERT_NE(map, nullptr) << c.fields;
         EXPECT_EQ(map->getErrorCode(), c.code) << c.fields;
         EXPECT_FALSE(map->getIsValid());
         EXPECT_EQ(map->getFrameCount(), 0u);
         EXPECT_EQ(console.texts().at(0), c.warning);
         // The next case declares a map of the same name, so this one has to go first.
         map->deleteObject();
      }
      // A file that is absent and one that cannot be decoded share code 2. The names are given
      // without the .png extension.
      for (const std::string& file : {mImages.path("missing"), mImages.path("corrupt")})
      {
         o2dImageMapDatablock* map = makeImageMap("Unread", file, "imageMode = FULL;");
         EXPECT_EQ(map->getErrorCode(), 2u) << file;
         map->deleteObject();
      }
   }

   TEST_F(ImageMaps, AFailedCompileTellsTheHookAndTheConsole)
   {
      // Each hook leaves its arguments in a global, where the test can read them once the compile
      // is over.
      run("function onImageMapError(%name, %code, %text) { $heard = %name @ \"/\" @ %code @ \"/\" @ %text; }"
          "function onImageMapPackStart(%name) { $started = %name; }"
          "function onImageMapPackEnd(%name) { $ended = %name; }");
      ConsoleCapture console;
      // 48 / 8 gives six cells where five are asked for. The start and end hooks still run,
      // although the compile fails.
      makeImageMap("Five", mImages.writeFilledImage("six", 48, 8),
                   "cellWidth = 8; cellHeight = 8; frameCount = 5;");
      EXPECT_EQ(variable("$heard"), "Five/20/Number of frames acquired differs from that specified!");
      EXPECT_EQ(variable("$started"), "Five");
      EXPECT_EQ(variable("$ended"), "Five");
      ASSERT_FALSE(console.lines().empty());
      EXPECT_EQ(console.lines().back().text,
                "ImageMap(Five)SrcBitmap(" + mImages.path("six") +
                   ") Error: 'Number of frames acquired differs from that specified!' (20)");
      EXPECT_EQ(console.lines().back().level, S32(ConsoleLogEntry::Error));
      // A code without a text of its own gets the general message.
      EXPECT_EQ(std::string(o2dImageMapDatablock::getErrorText(24)),
                "Undefined ImageMap Error; please report this problem!");
   }

   TEST_F(ImageMaps, AHookThatDeletesItsMapStopsTheCompile)
   {
      o2dImageMapDatablock* map =
         makeImageMap("Doomed", mImages.writeFilledImage("doomed", 16, 16), "imageMode = FULL;");
      // The map has to be valid before the hook exists, so that the deletion happens during the
      // explicit compile below.
      ASSERT_TRUE(map->getIsValid());
      run("function onImageMapPackStart(%name) { %name.delete(); }");
      EXPECT_EQ(text("Doomed.compile()"), "0");
      // The pointer in map is dangling once the hook has deleted the object, so the map is looked
      // up by name instead.
      EXPECT_EQ(Sim::findObject("Doomed"), nullptr);
      // Replaces the deleting hook, which would otherwise remove the next maps as they are
      // compiled.
      run("function onImageMapPackStart(%name) {}");
      o2dImageMapDatablock* inner =
         makeImageMap("Inner", mImages.writeFilledImage("inner", 8, 8), "imageMode = FULL;");
      // The hook also runs when Inner finishes. Without the test of the name, Inner would compile
      // itself again and again without end.
      run("function onImageMapPackEnd(%name) { if (%name $= \"Outer\") Inner.compile(); }");
      o2dImageMapDatablock* outer =
         makeImageMap("Outer", mImages.writeFilledImage("outer", 16, 8), "cellWidth = 8; cellHeight = 8;");
      EXPECT_TRUE(o2dBaseDatablock::isValid(inner));
      ASSERT_TRUE(o2dBaseDatablock::isValid(outer))
         << "a map compiled by a hook leaves the outer compile whole";
      // 16 / 8 = 2 frames: the compile of Inner inside the hook has left none of its own single
      // frame in the outer result.
      EXPECT_EQ(outer->getFrameCount(), 2u);
   }

   TEST_F(ImageMaps, CellsReachingPastTheBitmapCopyOnlyItsTexels)
   {
      Con::setVariable("$pref::O2D::imageMapDumpTextures", "1");
      // The third cell starts at 60 and is 50 wide: ten of its columns lie past the bitmap.
      o2dImageMapDatablock* map =
         makeImageMap("Overhang", mImages.writeFilledImage("overhang", 100, 4, 'r'),
                      "cellWidth = 50; cellHeight = 4; cellStrideX = 30; filterPad = false;");
      ASSERT_TRUE(map->getIsValid());
      ASSERT_EQ(map->getFrameCount(), 3u);
      GBitmap page;
      ASSERT_TRUE(readDump(map, page));
      const RectI area = map->getFrameArea(2);
      // Column 39 of the cell is column 60 + 39 = 99 of the bitmap, its last. Column 40 has no
      // source and stays transparent black.
      EXPECT_EQ(texel(page, U32(area.point.x + 39), U32(area.point.y)), Red);
      EXPECT_EQ(texel(page, U32(area.point.x + 40), U32(area.point.y)), Clear);
      EXPECT_EQ(texel(page, U32(area.point.x + 49), U32(area.point.y + 3)), Clear);
   }

   TEST_F(ImageMaps, EveryPageTexelComesFromItsFrameBorderOrGapInEitherTexelSize)
   {
      // Every texel of the sheet differs, so a texel copied from the wrong place shows. The last
      // cells reach past the bitmap's right and bottom edges; their borders repeat what they
      // copied, transparent black included.
      const U32 width = 20;
      const U32 height = 12;
      // Over 20 x 12 texels the largest values are 210, 211 and 212, so no channel overflows. Red
      // alone gives the column and green the row, and no texel equals the white gap or transparent
      // black.
      const auto sheetTexel = [](U32 x, U32 y) { return ColorI(U8(x * 11 + 1), U8(y * 19 + 2), U8(x * y + 3), 255); };
      // These are the PNG colour types for three and four bytes a texel, so both texel sizes go
      // through the copying code.
      for (const int colorType : {2, 6})
      {
         SCOPED_TRACE(colorType == 2 ? "RGB" : "RGBA");
         std::string texels;
         for (U32 y = 0; y < height; ++y)
         {
            for (U32 x = 0; x < width; ++x)
            {
               const ColorI c = sheetTexel(x, y);
               texels += std::string{char(c.red), char(c.green), char(c.blue)};
               if (colorType == 6)
               {
                  texels += char(c.alpha);
               }
            }
         }
         // The first map still exists in the second pass, so each pass needs a name of its own.
         const std::string name = "gradient" + std::to_string(colorType);
         Con::setVariable("$pref::O2D::imageMapDumpTextures", "1");
         // Strides shorter than the cells make them overlap in the source. The last column of
         // cells covers x 15 to 21 of a sheet 20 wide, and the last row y 8 to 12 of one 12 high.
         o2dImageMapDatablock* map = makeImageMap(name, mImages.writeTexels(name, width, height, colorType, texels),
                                                  "cellWidth = 7; cellHeight = 5; cellStrideX = 5; "
                                                  "cellStrideY = 4; cellCountX = 4; cellCountY = 3;");
         ASSERT_TRUE(o2dBaseDatablock::isValid(map));
         ASSERT_EQ(map->getFrameCount(), 12u);
         for (U32 p = 0; p < map->getTexturePageCount(); ++p)
         {
            GBitmap page;
            ASSERT_TRUE(readDump(map, page, p));
            U32 wrong = 0;
            for (U32 y = 0; y < page.getHeight(); ++y)
            {
               for (U32 x = 0; x < page.getWidth(); ++x)
               {
                  // Stays white if no frame or border covers the texel.
                  ColorI expected = White;
                  for (U32 i = 0; i < map->getFrameCount(); ++i)
                  {
                     const o2dImageMapDatablock::Frame& frame = map->getFrame(i);
                     const RectI& area = frame.pageArea;
                     const S32 fx = S32(x) - area.point.x;
                     const S32 fy = S32(y) - area.point.y;
                     // The range from -1 up to and including the extent takes in the border on
                     // both sides.
                     if (frame.page != p || fx < -1 || fy < -1 || fx > area.extent.x || fy > area.extent.y)
                     {
                        continue;
                     }
                     // Clamping sends a border texel to the nearest one of the frame: for a cell 7
                     // wide, -1 becomes 0 and 7 becomes 6. The result may still lie past the sheet
                     // for the overhanging cells.
                     const S32 sx = frame.sourceArea.point.x + std::clamp(fx, 0, area.extent.x - 1);
                     const S32 sy = frame.sourceArea.point.y + std::clamp(fy, 0, area.extent.y - 1);
                     const bool inside = sx >= 0 && sy >= 0 && sx < S32(width) && sy < S32(height);
                     expected = inside ? sheetTexel(U32(sx), U32(sy)) : Clear;
                     // A page without an alpha channel reads back as opaque, so the missing texels
                     // are opaque black there.
                     if (!inside && colorType == 2)
                     {
                        expected.alpha = 255;
                     }
                  }
                  wrong += texel(page, x, y) == expected ? 0 : 1;
               }
            }
            EXPECT_EQ(wrong, 0u) << "page " << p;
         }
      }
   }

   TEST_F(ImageMaps, ScriptQueriesCheckTheirRangesAndTheFilterModeFieldStays)
   {
      makeImageMap("Two", mImages.writeFilledImage("two", 16, 8), "cellWidth = 8; cellHeight = 8;");
      // Starts after the map is made, so the list below holds the messages of the queries alone.
      ConsoleCapture console;
      // Two frames on one page: frames -1 and 2 and page 1 each lie just outside the allowed
      // range. Queries for a size answer with an empty string, those for a number with 0.
      EXPECT_EQ(text("Two.getFrameSize(-1)"), "");
      EXPECT_EQ(text("Two.getFrameTexturePage(2)"), "0");
      EXPECT_EQ(text("Two.getTexturePageSize(1)"), "");
      EXPECT_EQ(text("Two.getTexturePageFrameCount(1)"), "0");
      // NONE is accepted silently and reaches the loaded textures, while the refused blurry
      // changes nothing. The filterMode field keeps SMOOTH throughout, so getFilterMode does not
      // tell what the textures use.
      run("Two.setFilterMode(NONE); Two.setFilterMode(blurry);");
      EXPECT_EQ(text("Two.getFilterMode()"), "SMOOTH");
      EXPECT_EQ(
         console.texts(),
         (std::vector<std::string>{
            "o2dImageMapDatablock::getImageMapFrameSize() - Invalid Frame; Allowed range is 0 to 1",
            "o2dImageMapDatablock::getImageMapFrameSize() - Invalid Frame; Allowed range is 0 to 1",
            "o2dImageMapDatablock::getImageMapTextureSize() - Invalid Texture Page; Allowed range is 0 to 0",
            "o2dImageMapDatablock::getTexturePageFrameCount() - Invalid Texture Page; Allowed range is 0 to "
            "0",
            "o2dImageMapDatablock::setFilterMode() - Invalid Filter Mode Specified! (blurry)"}));
      const o2dImageMapDatablock* map = dynamic_cast<o2dImageMapDatablock*>(Sim::findObject("Two"));
      EXPECT_TRUE(map->getFrameTexture(0)->filterNearest);
      EXPECT_EQ(o2dImageMapDatablock().getFrameArea(0), RectI())
         << "a map without frames has no area to give";
   }

   TEST_F(ImageMaps, PagesLoadWithTheFirstUserAndGoWithTheLast)
   {
      o2dImageMapDatablock* map =
         makeImageMap("Lazy", mImages.writeFilledImage("lazy", 8, 8), "imageMode = FULL; preload = false;");
      ASSERT_TRUE(map->getIsValid());
      // Compiling makes the frames known, but without preloading no texture is held until
      // something uses the map.
      EXPECT_FALSE(map->getFrameTexture(0));
      {
         o2dImageMapPtr first;
         first = map;
         o2dImageMapPtr second;
         second = map;
         // Assigning the map a pointer already holds must not count it twice, or the last release
         // would leave the pages loaded.
         second = map;
         EXPECT_EQ(map->getTextureUsers(), 2u);
         ASSERT_TRUE(map->getFrameTexture(0));
         EXPECT_EQ(std::string(map->getFrameTexture(0)->name), std::to_string(map->getId()) + "_0");
         second = nullptr;
         // first still uses the map, so the pages stay until it leaves the block.
         EXPECT_TRUE(map->getFrameTexture(0));
      }
      EXPECT_FALSE(map->getFrameTexture(0));

      o2dImageMapPtr slot;
      slot = map;
      map->deleteObject();
      // The pointer is cleared when its map is deleted, so it does not dangle.
      EXPECT_EQ(slot.getObject(), nullptr);

      // No preload field is given, so the default set to 1 in SetUp applies and the pages stay
      // without a user.
      o2dImageMapDatablock* kept =
         makeImageMap("Kept", mImages.writeFilledImage("kept", 8, 8), "imageMode = FULL;");
      EXPECT_TRUE(kept->getFrameTexture(0)) << "a preloaded map keeps its pages";
   }

   TEST_F(ImageMaps, ALinkMapJoinsItsMembersFramesAndDrawsThroughThem)
   {
      // Both members have preloading off, so a texture found in them later is there because of the
      // link map.
      o2dImageMapDatablock* first = makeImageMap("First", mImages.writeFilledImage("first", 16, 8),
                                                 "cellWidth = 8; cellHeight = 8; preload = 0;");
      o2dImageMapDatablock* second =
         makeImageMap("Second", mImages.writeFilledImage("second", 8, 8), "imageMode = FULL; preload = 0;");
      ConsoleCapture console;
      o2dImageMapDatablock* link =
         makeImageMap("Joined", "", "imageMode = LINK; linkImageMaps = \"First Second First\";");
      ASSERT_TRUE(link->getIsValid());
      // The second First is reported and skipped, which leaves 2 + 1 = 3 frames on 1 + 1 = 2
      // pages.
      EXPECT_EQ(console.texts().at(0),
                "o2dImageMapDatablock::calculateLinkImageMap() - Duplicate Linked ImageMap "
                "'First' (index 2) in imageMap 'Joined'.");
      EXPECT_EQ(link->getFrameCount(), 3u);
      EXPECT_EQ(link->getTexturePageCount(), 2u);
      // Pages are numbered through the members in order, so Second's page follows First's.
      // sourceIndex, in contrast, is the frame's number within its own member.
      EXPECT_EQ(link->getFrame(2).page, 1u);
      EXPECT_EQ(link->getFrame(2).sourceIndex, 0u);
      EXPECT_TRUE(first->getFrameTexture(0)) << "a preloading link map holds its members' pages";
      // The same texture record means that the link map draws with its members' textures and loads
      // no copies.
      EXPECT_EQ(link->getFrameTexture(1).getRecord(), first->getFrameTexture(1).getRecord());
      EXPECT_EQ(link->getFrameTexture(2).getRecord(), second->getFrameTexture(0).getRecord());
      second->deleteObject();
      EXPECT_FALSE(link->getFrameTexture(2)) << "a deleted member's frames bind nothing";
      EXPECT_TRUE(link->getFrameTexture(0));

      // One name, one map twice, an unknown name and the map itself.
      const std::vector<std::pair<std::string, U32>> cases = {
         {"First", 22}, {"First First", 22}, {"First Nothing", 23}, {"BadLink First", 23}};
      // First First fails with the same code as First alone, since one member is left once the
      // duplicate is dropped. Each map is deleted so that its name is free for the next case.
      for (const auto& [names, code] : cases)
      {
         o2dImageMapDatablock* bad =
            makeImageMap("BadLink", "", "imageMode = LINK; linkImageMaps = \"" + names + "\";");
         EXPECT_EQ(bad->getErrorCode(), code) << names;
         bad->deleteObject();
      }
      o2dImageMapDatablock* empty = makeImageMap("EmptyLink", "", "imageMode = LINK;");
      EXPECT_EQ(empty->getErrorCode(), 21u);
   }

   TEST_F(ImageMaps, AMapAddedUnderALargerFixedLimitThanTheHardwareFailsOrFallsBack)
   {
      // The limit reported for the hardware is made 32, below both the chosen limit of 64 and the
      // image's width of 48.
      mGL.numbers[GL_MAX_TEXTURE_SIZE] = 32;
      const std::string image = mImages.writeFilledImage("limit", 48, 8);
      Con::evaluate(("$pref::O2D::imageMapFixedMaxTextureSize = 64; datablock o2dImageMapDatablock(TooBig) { "
                     "imageName = \"" +
                     image + "\"; imageMode = FULL; };")
                       .c_str());
      auto* map = dynamic_cast<o2dImageMapDatablock*>(Sim::findObject("TooBig"));
      EXPECT_EQ(map->getErrorCode(), 12u);
      // With the error switched off the compile goes on with the hardware's 32, where a frame 48
      // wide does not fit, so the code changes from 12 to 7.
      Con::setVariable("$pref::O2D::imageMapFixedMaxTextureError", "0");
      EXPECT_EQ(text("TooBig.compile()"), "0");
      EXPECT_EQ(map->getErrorCode(), 7u) << "the hardware's limit in place of the chosen one";
      Con::setVariable("$pref::O2D::imageMapFixedMaxTextureSize", "0");
      // Changing the preference does not compile the map again; the old code stays until compile
      // is called.
      EXPECT_EQ(map->getErrorCode(), 7u);
      EXPECT_EQ(text("TooBig.compile()"), "0");
      // With no fixed limit set, the same oversized image is refused under a code of its own.
      EXPECT_EQ(map->getErrorCode(), 3u);
      mGL.numbers[GL_MAX_TEXTURE_SIZE] = 0;
      EXPECT_EQ(text("TooBig.compile()"), "0");
      EXPECT_EQ(map->getErrorCode(), 11u) << "no limit known";
      // Puts back the setting switched off above, which this fixture's SetUp does not set.
      Con::setVariable("$pref::O2D::imageMapFixedMaxTextureError", "1");
   }
}
