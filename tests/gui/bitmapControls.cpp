// The bitmap, bitmap border and background controls on the recording GL table: a bitmap is
// stretched or tiled from its start point, a control without one outlines itself, a border frames
// its children with eight pieces, and the background draws only its children.
#include "support/guiTestFixture.h"

#include "gui/controls/guiBackgroundCtrl.h"
#include "gui/controls/guiBitmapBorderCtrl.h"
#include "gui/controls/guiBitmapCtrl.h"

#include <climits>

namespace
{
   // Cuts a box of left, top, right and bottom down to its first corner, for tests in which only
   // the position matters.
   std::pair<float, float> topLeft(const std::array<float, 4>& box)
   {
      return {box[0], box[1]};
   }

   // Fixture for the bitmap, border and background controls. The colours of Plain use different
   // digits, so a colour read back tells border from fill. Plain is not made opaque here; the
   // tests that need fills switch that on.
   class BitmapControls : public GuiCanvasTest
   {
   protected:
      void SetUp() override
      {
         GuiCanvasTest::SetUp();
         run("new GuiControlProfile(Plain) { fontType = \"Arial\"; fontSize = 12; borderColor = \"9 8 7\"; fillColor = \"1 2 3\"; };"
             "new GuiControl(Content) { extent = \"1024 768\"; }; Canvas.setContent(Content);");
      }

      // A white w x h texture under name, as a bitmap control loads it.
      TextureRef texture(const char* name, U32 width, U32 height)
      {
         GBitmap* bitmap = new GBitmap(width, height, GBitmap::RGBA);
         // Four bytes for each RGBA texel, all 255, so the texture is opaque white.
         std::memset(bitmap->getWritableBits(0), 255, width * height * 4);
         return TextureRef(TextureManager::registerTexture(name, bitmap, BitmapTexture, true));
      }

      GuiBitmapCtrl* bitmapCtrl(const std::string& fields)
      {
         run("new GuiBitmapCtrl(Picture) { profile = Plain; position = \"10 20\"; " + fields +
             " }; Content.add(Picture);");
         return control<GuiBitmapCtrl>("Picture");
      }
   };

   // Covers wrapping with and without a bitmap, including the largest and smallest integers, where
   // adding the centre must not upset the result.
   TEST_F(BitmapControls, TheStartPointIsCountedFromTheBitmapsCentreAndKeptWithin0To255)
   {
      struct Case
      {
         S32 x, y;
         bool withBitmap;
         Point2I expected;
      };
      const TextureRef held = texture("tile", 64, 64);
      // Each coordinate is taken modulo 256: 300 gives 44, and -257 gives 255. With the 64 x 64
      // tile the centre, 32, is added first, so -33 becomes -1 and then 255, and INT_MAX, whose
      // low byte is 255, gives 255 + 32 - 256 = 31.
      const Case cases[] = {
         {-1, 0, false, Point2I(255, 0)},
         {300, -257, false, Point2I(44, 255)},
         {INT_MIN, INT_MAX, false, Point2I(0, 255)},
         {0, 0, true, Point2I(32, 32)},
         {-33, INT_MAX, true, Point2I(255, 31)},
      };
      GuiBitmapCtrl* picture = bitmapCtrl("");
      for (const Case& c : cases)
      {
         // The bitmap has to be set before the start point, because the centre that is added comes
         // from the bitmap held at that moment.
         picture->setBitmap(c.withBitmap ? "tile" : "");
         picture->setStartPoint(c.x, c.y);
         EXPECT_EQ(picture->getStartPoint(), c.expected) << c.x << " " << c.y;
      }
      // The script's setValue must wrap in the same way as setStartPoint.
      run("Picture.setBitmap(\"\"); Picture.setValue(-1, 0);");
      EXPECT_EQ(picture->getStartPoint(), Point2I(255, 0));
   }

   TEST_F(BitmapControls, ATiledControlDrawsWholeTilesShiftedByTheStartPoint)
   {
      const TextureRef held = texture("tile", 64, 64);
      GuiBitmapCtrl* picture = bitmapCtrl("bitmap = \"tile\"; wrap = true; extent = \"100 50\";");
      // With the 64 x 64 tile this stores the start point (32, 32), which is the shift subtracted
      // from the control's corner below.
      run("Picture.setValue(0, 0);");
      const std::vector<DrawnShape> bitmaps = only(render(picture), DrawnShape::Bitmap);
      // Three columns by two rows. Starting at x = 10 - 32 = -22, two columns would end at 106,
      // short of the right edge at 110. Starting at y = -12, one row would end at 52, short of the
      // bottom at 70.
      ASSERT_EQ(bitmaps.size(), 6u);
      EXPECT_EQ(topLeft(bitmaps[0].box()), std::make_pair(10.0f - 32.0f, 20.0f - 32.0f));
      // Tiles are drawn row by row: index 2 is the third tile of the first row, 128 to the right,
      // and index 3 starts the second row, 64 down.
      EXPECT_EQ(topLeft(bitmaps[2].box()), std::make_pair(10.0f - 32.0f + 128.0f, 20.0f - 32.0f));
      EXPECT_EQ(topLeft(bitmaps[3].box()), std::make_pair(10.0f - 32.0f, 20.0f - 32.0f + 64.0f));
   }

   TEST_F(BitmapControls, AStretchedBitmapCoversTheControlAndNeedsNoOutline)
   {
      const TextureRef held = texture("tile", 64, 64);
      GuiBitmapCtrl* picture = bitmapCtrl("bitmap = \"tile\"; extent = \"100 50\";");
      const std::vector<DrawnShape> shapes = render(picture);
      ASSERT_EQ(only(shapes, DrawnShape::Bitmap).size(), 1u);
      EXPECT_EQ(topLeft(only(shapes, DrawnShape::Bitmap)[0].box()), std::make_pair(10.0f, 20.0f));
      EXPECT_TRUE(only(shapes, DrawnShape::RectOutline).empty());
   }

   TEST_F(BitmapControls, WithoutABitmapTheControlOutlinesItselfInTheBorderColour)
   {
      // Has to exist before the control is made, because the first message comes while the field
      // is being set.
      ConsoleCapture console;
      GuiBitmapCtrl* picture = bitmapCtrl("bitmap = \"absentPicture\"; extent = \"100 50\";");
      // Once when the field is set, once when the control wakes.
      EXPECT_EQ(console.texts(), std::vector<std::string>(2, "Could not locate texture: absentPicture"));
      const std::vector<DrawnShape> shapes = render(picture);
      EXPECT_TRUE(only(shapes, DrawnShape::Bitmap).empty());
      const std::vector<DrawnShape> outlines = only(shapes, DrawnShape::RectOutline);
      ASSERT_EQ(outlines.size(), 1u);
      // Compares red, green and blue only and leaves alpha out.
      EXPECT_EQ(std::vector<unsigned>(outlines[0].color, outlines[0].color + 3), (std::vector<unsigned>{9, 8, 7}));
   }

   // Watches the texture's reference count to see when the control holds it, with the test's own
   // reference as the fixed part of the count.
   TEST_F(BitmapControls, ABitmapSetWhileAsleepLoadsOnWakeAndIsLetGoOnSleep)
   {
      const TextureRef held = texture("tile", 64, 32);
      // The minimum extent is lowered to 0 0 so that the extent can really be zero, which
      // inspectPostApply needs before it takes the bitmap's size.
      run("new GuiBitmapCtrl(Picture) { profile = Plain; minExtent = \"0 0\"; extent = \"0 0\"; }; Picture.setBitmap(\"tile\");");
      // Already 2 before the control is added to Content: one reference is the test's and the
      // other is the control's.
      EXPECT_EQ(held->refCount, 2);
      run("Content.add(Picture);");
      GuiBitmapCtrl* picture = control<GuiBitmapCtrl>("Picture");
      EXPECT_TRUE(picture->isActive());
      picture->inspectPostApply();
      EXPECT_EQ(picture->getExtent(), Point2I(64, 32));
      run("Content.remove(Picture);");
      // Only the test's reference is left, although the control still exists and has to be deleted
      // by hand.
      EXPECT_EQ(held->refCount, 1);
      run("Picture.delete();");
   }

   class BitmapBorder : public BitmapControls
   {
   protected:
      // Gives the profile Framed a skin of count pieces, so a test can choose a number on either
      // side of the eight the border needs. Call it before making a control that uses Framed.
      void skin(U32 count)
      {
         run("new GuiControlProfile(Framed) { fontType = \"Arial\"; fontSize = 12; opaque = true; fillColor = \"40 50 60\"; };");
         keepSkin(control<GuiControlProfile>("Framed"), "frame", count);
      }
   };

   TEST_F(BitmapBorder, AProfileWithFewerThanEightPiecesCannotWakeAndTheControlGoes)
   {
      skin(7);
      run("new GuiBitmapBorderCtrl(Edging) { profile = Framed; };");
      GuiControlProfile* profile = control<GuiControlProfile>("Framed");
      // Taken while the control is asleep, to be compared after the failed wake. An equal count
      // shows that the failure left no reference to the profile behind.
      const S32 referencesAsleep = profile->getRefCount();
      ConsoleCapture console;
      run("Content.add(Edging);");
      // The failed control is deleted and not just left asleep, so the test has nothing to clean
      // up.
      EXPECT_EQ(control("Edging"), nullptr);
      EXPECT_EQ(console.texts(), std::vector<std::string>{"GuiControl::awaken: failed onWake for obj: Edging"});
      EXPECT_EQ(profile->getRefCount(), referencesAsleep);
   }

   TEST_F(BitmapBorder, TheFrameAndFillAreDrawnOverTheChildrenWithEdgesInsetByOneTexel)
   {
      skin(8);
      run("new GuiBitmapBorderCtrl(Edging) { profile = Framed; position = \"100 200\"; extent = \"50 40\";"
          " new GuiControl(Inside) { profile = Plain; extent = \"10 10\"; }; }; Content.add(Edging);"
          "Plain.opaque = true;");
      GuiControl* border = control("Edging");
      ASSERT_NE(border, nullptr);
      const std::vector<DrawnShape> shapes = render(border);
      // In drawing order: the child's fill, the border's own fill, then the eight pieces. Plain is
      // made opaque so that the child draws something and its place in the order can be seen.
      ASSERT_EQ(shapes.size(), 1u + 1u + 8u);
      EXPECT_EQ(std::vector<unsigned>(shapes[0].color, shapes[0].color + 3), (std::vector<unsigned>{1, 2, 3}));
      EXPECT_EQ(shapes[1].kind, DrawnShape::RectFill);
      // Inside the left and right edges (3 wide) and the top and bottom edges (2 high).
      EXPECT_EQ(std::vector<int>(shapes[1].corners, shapes[1].corners + 4), (std::vector<int>{103, 202, 147, 238}));
      // The top edge: the piece at texel x 9 less one texel at each end, stretched between the
      // corners (the top-left one 4 wide).
      const DrawnShape& top = shapes[4];
      EXPECT_EQ(top.box(), (std::array<float, 4>{104.0f, 200.0f, 147.0f, 202.0f}));
      // Looks for the smallest u over the vertices, so the check does not depend on their order.
      // The piece starts at texel 9, and one texel of inset makes 10 of the texture's 64.
      float minU = 1.0f;
      for (const DrawnVertex& vertex : top.vertices)
      {
         minU = std::min(minU, vertex.u);
      }
      EXPECT_FLOAT_EQ(minU, 10.0f / 64.0f);
   }

   // Both controls use the opaque profile, so a background that drew itself would add a second
   // fill, 100 wide. The one fill found is 10 wide, which is the child's.
   TEST_F(BitmapControls, TheBackgroundDrawsOnlyItsChildren)
   {
      run("Plain.opaque = true; new GuiBackgroundCtrl(Back) { profile = Plain; extent = \"100 100\";"
          " new GuiControl(Child) { profile = Plain; extent = \"10 10\"; }; }; Content.add(Back);");
      GuiControl* back = control("Back");
      EXPECT_TRUE(back->isContainer());
      const std::vector<DrawnShape> fills = only(render(back), DrawnShape::RectFill);
      ASSERT_EQ(fills.size(), 1u);
      EXPECT_EQ(fills[0].corners[2] - fills[0].corners[0], 10);
   }
}
