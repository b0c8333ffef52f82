// The chunked bitmap control draws a bitmap of any size through its 256 x 256 pieces, scaled so
// the last column and row end on the control's edges, or tiled at its own size; it loads on wake
// and draws like a plain control without a bitmap. The movie placeholder reads as done at once.
#include "support/guiTestFixture.h"
#include "support/imageFiles.h"
#include "support/scratchHome.h"

#include "gui/controls/guiChunkedBitmapCtrl.h"

#include <array>
#include <fstream>

namespace
{
   // Writes a 600 x 300 image to a scratch folder, shows it through a bitmap control and compares
   // the boxes of the bitmaps drawn. The image is larger than one 256 x 256 piece both ways, so it
   // takes three columns and two rows, six chunks in all. Tests create the control in script, wake
   // it so that the bitmap loads, and then call onRender directly through bitmapsDrawn.
   class ChunkedBitmaps : public GuiTest, protected ScratchHome
   {
   protected:
      void SetUp() override
      {
         GuiTest::SetUp();
         ASSERT_TRUE(enter("orbrix-chunked"));
         // Three bytes for each texel, all of one value. The stream is a temporary that closes at
         // the end of this statement, so the file is complete before its folder is added to the
         // resource manager.
         std::ofstream(path("splash.png"), std::ios::binary)
            << imageFiles::png(600, 300, 2, std::string(600 * 300 * 3, '\x40'));
         gResourceManager->addPath(mRoot.c_str(), true);
         // The path has no extension, so the loader has to find the .png by itself.
         Con::setVariable("$splash", path("splash").c_str());
      }

      void TearDown() override
      {
         // The scratch folder is left only after the GUI has been torn down.
         GuiTest::TearDown();
         leave();
      }

      // The boxes (left, top, right, bottom) of the bitmaps one render draws.
      static std::vector<std::array<float, 4>> bitmapsDrawn(GuiControl* drawn, const Point2I& offset)
      {
         // Shapes recorded by earlier renders come before this index and are skipped.
         const std::size_t before = DrawingReader::shapes().size();
         drawn->onRender(offset, RectI(offset, drawn->getExtent()));
         std::vector<std::array<float, 4>> boxes;
         const std::vector<DrawnShape> all = DrawingReader::shapes();
         for (std::size_t i = before; i < all.size(); ++i)
         {
            if (all[i].kind == DrawnShape::Bitmap)
            {
               boxes.push_back(all[i].box());
            }
         }
         return boxes;
      }
   };

   TEST_F(ChunkedBitmaps, ABitmapScaledIntoTheControlEndsItsLastChunksOnTheEdges)
   {
      run("new GuiChunkedBitmapCtrl(Splash) { extent = \"400 200\"; bitmap = $splash; };");
      GuiControl* splash = control("Splash");
      splash->awaken();
      // Columns of 256, 256 and 88 texels and rows of 256 and 44, at two thirds; columns first.
      const std::vector<std::array<float, 4>> expected = {{10, 20, 180, 190},  {10, 190, 180, 220},
                                                          {180, 20, 351, 190}, {180, 190, 351, 220},
                                                          {351, 20, 410, 190}, {351, 190, 410, 220}};
      // Edges are scaled from the bitmap's origin and cut to whole numbers: 256 * 2 / 3 gives 170
      // and 512 * 2 / 3 gives 341, so with the offset of 10 the columns end at 180, 351 and 410.
      // The middle column is therefore 171 wide and the first 170, with no gap between them.
      EXPECT_EQ(bitmapsDrawn(splash, Point2I(10, 20)), expected);
      splash->sleep();
   }

   TEST_F(ChunkedBitmaps, TilingRepeatsTheBitmapAtItsOwnSize)
   {
      run("new GuiChunkedBitmapCtrl(Splash) { extent = \"1000 400\"; bitmap = $splash; tile = true; };");
      GuiControl* splash = control("Splash");
      splash->awaken();
      const std::vector<std::array<float, 4>> boxes = bitmapsDrawn(splash, Point2I(0, 0));
      // A width of 1000 needs two copies of 600 and a height of 400 two of 300, so 2 * 2 * 6 = 24.
      ASSERT_EQ(boxes.size(), 24u) << "two rows of two copies of six chunks";
      EXPECT_EQ(boxes[5], (std::array<float, 4>{512, 256, 600, 300}));
      // The last copy starts at 600 300, which moves box 5 to 1112 556. It runs past the control's
      // 1000 x 400, since copies are drawn whole.
      EXPECT_EQ(boxes[23], (std::array<float, 4>{1112, 556, 1200, 600}));
      splash->sleep();
   }

   TEST_F(ChunkedBitmaps, TheBitmapLoadsOnWakeFromTheFieldOrTheBoundVariable)
   {
      run("new GuiChunkedBitmapCtrl(Splash) { extent = \"400 200\"; };"
          "Splash.setBitmap($splash);");
      GuiChunkedBitmapCtrl* splash = control<GuiChunkedBitmapCtrl>("Splash");
      EXPECT_EQ(run("return Splash.bitmap;"), path("splash"));
      EXPECT_TRUE(bitmapsDrawn(splash, Point2I(0, 0)).empty()) << "asleep, it only keeps the name";
      splash->awaken();
      EXPECT_EQ(bitmapsDrawn(splash, Point2I(0, 0)).size(), 6u);
      // A name that cannot be loaded drops the bitmap shown before instead of keeping it.
      run("Splash.setBitmap(\"nothing/here\");");
      EXPECT_TRUE(bitmapsDrawn(splash, Point2I(0, 0)).empty());
      splash->sleep();

      // The bitmap field names nothing that loads, so the six chunks can only come from the
      // variable.
      run("new GuiChunkedBitmapCtrl(Bound) { extent = \"400 200\"; useVariable = true; variable = "
          "\"$splash\"; "
          "bitmap = \"nothing/here\"; };");
      GuiControl* bound = control("Bound");
      bound->awaken();
      EXPECT_EQ(bitmapsDrawn(bound, Point2I(0, 0)).size(), 6u);
      bound->sleep();
   }

   TEST_F(ChunkedBitmaps, WithoutABitmapItDrawsLikeAPlainControlAtItsOwnAlpha)
   {
      run("new GuiControlProfile(Filled) { opaque = true; fillColor = \"0 0 255\"; };"
          "new GuiChunkedBitmapCtrl(Empty) { extent = \"40 30\"; profile = Filled; }; Empty.setAlpha(51);");
      GuiControl* empty = control("Empty");
      empty->awaken();
      const std::size_t before = DrawingReader::shapes().size();
      empty->onRender(Point2I(5, 5), RectI(5, 5, 40, 30));
      const std::vector<DrawnShape> all = DrawingReader::shapes();
      // Exactly one shape is added, the profile's fill.
      ASSERT_EQ(all.size(), before + 1);
      EXPECT_EQ(all.back().kind, DrawnShape::RectFill);
      EXPECT_EQ(all.back().color[2], 255u);
      EXPECT_EQ(all.back().color[3], 51u) << "the control's alpha is the drawing's";
      empty->sleep();
   }

   TEST_F(ChunkedBitmaps, TheMoviePlaceholderIsDoneFromCreation)
   {
      run("new GuiAviBitmapCtrl(Movie);");
      // The control is neither woken nor placed under a canvas, so done is already set on
      // creation.
      EXPECT_EQ(run("return Movie.done;"), "1");
   }
}
