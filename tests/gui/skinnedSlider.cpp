// The game's skinned slider: its seven bitmaps loaded by full path, the knob sizing the thumb,
// the widths that grow the control, and the drawing of centre, end caps, fill and knob at their
// places instead of the base slider's lines and box.
#include "support/consoleCapture.h"
#include "support/guiTestFixture.h"

#include "game/dadEruzaRuzode.h"

#include <algorithm>
#include <array>

namespace
{
   class SkinnedSlider : public GuiCanvasTest
   {
   protected:
      void SetUp() override
      {
         GuiCanvasTest::SetUp();
         gGL.glGenTextures = gGLSaved.glGenTextures = &generateNames;
         run("new GuiControlProfile(SliderProfile) { fontType = \"Arial\"; fontSize = 14; };"
             "new GuiControlProfile(ChildProfile) { opaque = true; fillColor = \"255 0 0\"; };"
             "new GuiControl(Content) { extent = \"1024 768\"; }; Canvas.setContent(Content);");
      }

      // The slider at (100, 100), 200 x 20, awake in Content.
      DadEruzaRuzode* slider(const std::string& fields)
      {
         run("new DadEruzaRuzode(Slider) { profile = SliderProfile; position = \"100 100\"; extent = \"200 "
             "20\"; " +
             fields + " }; Content.add(Slider);");
         return control<DadEruzaRuzode>("Slider");
      }

      // An opaque texture of the kind the slider loads (clamped), under a full path.
      static TextureRecord* texture(const char* path, U32 width, U32 height)
      {
         GBitmap* bitmap = new GBitmap(width, height, GBitmap::RGBA);
         std::fill(bitmap->getAddress(0, 0), bitmap->getAddress(0, 0) + width * height * 4, U8(255));
         return TextureManager::registerTexture(path, bitmap, BitmapTexture, true);
      }

      // Every skin image, with the knob 10 x 16.
      static std::string allImages()
      {
         texture("/skin/left", 6, 20);
         texture("/skin/right", 7, 20);
         texture("/skin/centre", 4, 4);
         texture("/skin/centreLit", 4, 4);
         texture("/skin/knob", 10, 16);
         texture("/skin/knobLit", 10, 16);
         texture("/skin/fill", 2, 4);
         return "lEndImage = \"/skin/left\"; rEndImage = \"/skin/right\"; centerImage = \"/skin/centre\";"
                " centerHighlightImage = \"/skin/centreLit\"; knobImage = \"/skin/knob\";"
                " knobHighlightImage = \"/skin/knobLit\"; fillImage = \"/skin/fill\";";
      }

      // Each bitmap drawn: left, top, width and height.
      static std::vector<std::array<int, 4>> bitmapBoxes(const std::vector<DrawnShape>& shapes)
      {
         std::vector<std::array<int, 4>> boxes;
         for (const DrawnShape& shape : only(shapes, DrawnShape::Bitmap))
         {
            const std::array<float, 4> box = shape.box();
            boxes.push_back({int(box[0]), int(box[1]), int(box[2] - box[0]), int(box[3] - box[1])});
         }
         return boxes;
      }

      static void generateNames(GLsizei count, GLuint* names)
      {
         static GLuint last = 0;
         for (GLsizei i = 0; i < count; ++i)
         {
            names[i] = ++last;
         }
      }
   };

   TEST_F(SkinnedSlider, EachWidthCallGrowsTheControlAgain)
   {
      DadEruzaRuzode* skinned = slider("");
      run("Slider.setLeftWidth(20);");
      EXPECT_EQ(boundsText(skinned), "80 100 220 20");
      run("Slider.setLeftWidth(20);");
      EXPECT_EQ(boundsText(skinned), "60 100 240 20");
      run("Slider.setRightWidth(30);");
      EXPECT_EQ(boundsText(skinned), "60 100 270 20");
   }

   TEST_F(SkinnedSlider, TheKnobSizesTheThumbAndAKnobWidthKeepsItsHeight)
   {
      texture("/skin/bigKnob", 24, 30);
      DadEruzaRuzode* skinned = slider("extent = \"200 40\"; knobImage = \"/skin/bigKnob\";");
      EXPECT_EQ(skinned->getThumb().extent, Point2I(24, 30));
      run("Slider.setKnobWidth(10);");
      EXPECT_EQ(skinned->getThumb().extent, Point2I(10, 30));
      EXPECT_EQ(run("return Slider.knobImage;"), "/skin/bigKnob");
   }

   TEST_F(SkinnedSlider, AnImageThatDoesNotLoadKeepsItsNameAndLeavesTheThumb)
   {
      DadEruzaRuzode* skinned = slider("");
      ConsoleCapture capture;
      const Point2I thumb = skinned->getThumb().extent;
      run("Slider.setKnobImage(\"/skin/missing\");");
      EXPECT_EQ(run("return Slider.knobImage;"), "/skin/missing");
      EXPECT_EQ(skinned->getThumb().extent, thumb);
      EXPECT_TRUE(bitmapBoxes(render(skinned)).empty());
      EXPECT_EQ(capture.texts(), std::vector<std::string>{"Could not locate texture: /skin/missing"});
   }

   TEST_F(SkinnedSlider, CentreEndCapsFillAndKnobAreDrawnWhereTheThumbIs)
   {
      // A 10-wide knob shifts the thumb by 5 and shortens the track by 10: at 0.5 the thumb is
      // at x 90 (95 along a 190 travel, less half its width), y 2.
      DadEruzaRuzode* skinned = slider(allImages() + " value = 0.5;");
      ASSERT_EQ(skinned->getThumb(), RectI(90, 2, 10, 16));
      const std::vector<std::array<int, 4>> plain = {
         {100, 100, 195, 20}, // centre: the width less half the thumb
         {94, 100, 6, 20},    // left cap, ending where the slider starts
         {295, 100, 7, 20},   // right cap, where the centre ends
         {100, 108, 100, 4},  // fill, vertically centred, up to the thumb's middle
         {190, 102, 10, 16},  // knob
      };
      const size_t disables = mGL.callsTo("glDisable").size();
      EXPECT_EQ(bitmapBoxes(render(skinned)), plain);
      const std::vector<std::string> disabled = mGL.callsTo("glDisable");
      EXPECT_EQ(std::count(disabled.begin() + std::ptrdiff_t(disables), disabled.end(), "glDisable(2884)"), 2)
         << "face culling off before the images and again after them";

      run("Slider.setLeftEndOffset(3, 4); Slider.setRightEndOffset(-2, 1); Slider.setLeftWidth(20);");
      const std::vector<std::array<int, 4>> shifted = {
         {80, 100, 195, 20}, // the control grew by 20 on the left and the centre with it
         {77, 104, 6, 20},   // left cap at its offset
         {273, 101, 7, 20},  // right cap at its offset, less both widths
         {70, 108, 100, 4},  // the fill starts half the left width further left
         {170, 102, 10, 16},
      };
      EXPECT_EQ(bitmapBoxes(render(skinned)), shifted);
   }

   TEST_F(SkinnedSlider, TheHighlightedLooksAreDrawnWhileTheMouseIsOver)
   {
      DadEruzaRuzode* skinned = slider(allImages());
      const auto textures = [&]
      {
         std::vector<unsigned> bound;
         for (const DrawnShape& shape : only(render(skinned), DrawnShape::Bitmap))
         {
            bound.push_back(shape.texture);
         }
         return bound;
      };
      const std::vector<unsigned> plain = textures();
      skinned->onMouseEnter(GuiEventInfo());
      const std::vector<unsigned> lit = textures();
      ASSERT_EQ(plain.size(), 5u);
      ASSERT_EQ(lit.size(), 5u);
      EXPECT_NE(lit[0], plain[0]) << "the centre";
      EXPECT_EQ(std::vector<unsigned>(lit.begin() + 1, lit.end() - 1),
                std::vector<unsigned>(plain.begin() + 1, plain.end() - 1));
      EXPECT_NE(lit[4], plain[4]) << "the knob";
   }

   TEST_F(SkinnedSlider, ANarrowFillIsNotDrawnAndWithoutImagesOnlyTheChildrenAre)
   {
      DadEruzaRuzode* skinned = slider(allImages() + " value = 0;");
      run("Slider.setKnobWidth(0);");
      EXPECT_EQ(bitmapBoxes(render(skinned)).size(), 4u) << "a fill of width 0 is left out";

      run("Slider.delete();");
      skinned = slider("");
      run("Slider.add(new GuiControl() { profile = ChildProfile; extent = \"10 10\"; });");
      const std::vector<DrawnShape> shapes = render(skinned);
      ASSERT_EQ(shapes.size(), 1u);
      EXPECT_EQ(shapes[0].kind, DrawnShape::RectFill) << "the child";
   }
}
