// The icon button places its icon and caption by their locations, the toolbox button starts as a
// square radio button drawn from three bitmaps, and the border button draws only outlines.
#include "support/consoleCapture.h"
#include "support/guiTestFixture.h"

#include "gui/controls/guiBorderButtonCtrl.h"
#include "gui/controls/guiIconButtonCtrl.h"
#include "gui/controls/guiToolboxButtonCtrl.h"
#include "platform/platformPaths.h"

namespace
{
   // Besides building buttons, the fixture has its own render(), which filters by kind of shape
   // and hides the base fixture's version of that name.
   class ToolButtons : public GuiCanvasTest
   {
   protected:
      void SetUp() override
      {
         GuiCanvasTest::SetUp();
         // Each texture must get a name of its own, because the tests tell which bitmap was drawn
         // by comparing texGLName.
         gGL.glGenTextures = gGLSaved.glGenTextures = &generateNames;
         // Each colour has a different red value, so reading color[0] alone tells which one was
         // used: 1 is the inactive fill, 5 the normal caption, 6 the highlighted one and 7 the
         // inactive one.
         run("new GuiControlProfile(ButtonProfile) { modal = true; fontType = \"Arial\"; fontSize = 12;"
             " fillColorNA = \"1 0 0\"; borderColorNA = \"2 0 0\"; fontColor = \"5 0 0\"; fontColorHL = \"6 "
             "0 0\";"
             " fontColorNA = \"7 0 0\"; };"
             "new GuiControl(Content) { extent = \"1024 768\"; }; Canvas.setContent(Content);");
      }

      // A button of the class named Button at (100, 100) in Content, awake.
      template<class T>
      T* button(const char* className, const std::string& fields)
      {
         // The given fields come after the profile and position, so a test can override either of
         // them. The name is always Button, and the test scripts rely on it.
         run(std::string("new ") + className +
             "(Button) { profile = ButtonProfile; position = \"100 100\"; " + fields +
             " }; Content.add(Button);");
         return control<T>("Button");
      }

      // An opaque texture of the kind buttons load.
      static TextureRecord* texture(const char* name, U32 width, U32 height)
      {
         // The bitmap is handed over to the texture manager under the given name. A button whose
         // bitmap field holds that name then finds it, with no image file on disk.
         GBitmap* bitmap = new GBitmap(width, height, GBitmap::RGBA);
         for (U32 y = 0; y < height; ++y)
         {
            for (U32 x = 0; x < width; ++x)
            {
               U8* pixel = bitmap->getAddress(x, y);
               // Alpha is filled along with the colours, which is what makes the texture opaque.
               pixel[0] = pixel[1] = pixel[2] = pixel[3] = 255;
            }
         }
         return TextureManager::registerTexture(name, bitmap, BitmapTexture, true);
      }

      static std::vector<DrawnShape> render(GuiControl* drawn, DrawnShape::Kind kind)
      {
         // The recorder keeps every shape drawn so far, so the count taken before the call marks
         // where this control's own shapes begin.
         const std::size_t before = DrawingReader::shapes().size();
         // The control is drawn directly at its own position. Content starts at the origin, so the
         // boxes that come back are also canvas coordinates.
         drawn->onRender(drawn->getPosition(), drawn->getBounds());
         const std::vector<DrawnShape> all = DrawingReader::shapes();
         std::vector<DrawnShape> result;
         for (std::size_t i = before; i < all.size(); i++)
         {
            if (all[i].kind == kind)
            {
               result.push_back(all[i]);
            }
         }
         return result;
      }

      static void generateNames(GLsizei count, GLuint* names)
      {
         // The counter is static and goes on from test to test, so no name is given twice. It is
         // raised before use because 0 means no texture in OpenGL.
         static GLuint last = 0;
         for (GLsizei i = 0; i < count; ++i)
         {
            names[i] = ++last;
         }
      }
   };

   TEST_F(ToolButtons, TheIconCaptionStartsAfterTheIconAndItsMarginOnlyForRightAndCenter)
   {
      texture("iconLook", 10, 8);
      auto* icon =
         button<GuiIconButtonCtrl>("GuiIconButtonCtrl", "iconBitmap = \"iconLook\"; text = \"Go\";");
      ASSERT_TRUE(icon->getIconTexture());
      EXPECT_TRUE(render(icon, DrawnShape::TextRun).empty()) << "the default location Left places no caption";

      // Where a caption starts without an icon: its first glyph's left edge less its offset.
      run("Button.textLocation = \"Right\"; Button.iconLocation = \"None\";");
      const std::vector<DrawnShape> bare = render(icon, DrawnShape::TextRun);
      ASSERT_EQ(bare.size(), 1u);
      // The caption starts at the button's 100 plus the text margin of 4. Downwards, a 20 pixel
      // line is centred in the 30 pixel button, which puts it 5 below the top.
      const float glyphLeft = bare[0].vertices[0].x - (100 + 4);
      const float glyphTop = bare[0].vertices[0].y - (100 + (30 - 20) / 2);
      EXPECT_EQ(bare[0].color[0], 5u);

      run("Button.iconLocation = \"Left\";");
      const std::vector<DrawnShape> beside = render(icon, DrawnShape::TextRun);
      ASSERT_EQ(beside.size(), 1u);
      // The icon is 10 wide, so the caption starts at 100 + 4 + 10 + 4 = 118 before the glyph
      // offset. Its height is the same as without the icon.
      EXPECT_EQ(beside[0].vertices[0].x, 100 + 4 + 10 + 4 + glyphLeft)
         << "textMargin + icon width + margin.x";
      EXPECT_EQ(beside[0].vertices[0].y, 100 + 5 + glyphTop);

      // Different values for the two margins show that each is used in its own place: 100 + 7 + 10
      // + 3 = 120.
      run("Button.textMargin = 7; Button.buttonMargin = \"3 3\";");
      EXPECT_EQ(render(icon, DrawnShape::TextRun)[0].vertices[0].x, 100 + 7 + 10 + 3 + glyphLeft);

      // "Go" is two glyphs of the test font: 9 + 8 pixels wide.
      run("Button.textLocation = \"Center\";");
      // The caption is centred in what the icon leaves of the 140 pixel width. 140 - 10 - 17 is
      // 113, half of that in whole pixels is 56, and so it starts at 166.
      EXPECT_EQ(render(icon, DrawnShape::TextRun)[0].vertices[0].x,
                100 + 10 + (140 - 10 - 17) / 2 + glyphLeft);

      // These locations are accepted and read back as they were set, yet draw no caption.
      for (const char* silent : {"None", "Bottom", "Top", "Left"})
      {
         run(std::string("Button.textLocation = \"") + silent + "\";");
         EXPECT_TRUE(render(icon, DrawnShape::TextRun).empty()) << silent;
         EXPECT_EQ(run("return Button.textLocation;"), silent);
      }

      // The location must go back to Right, since the loop above ended on one that draws no
      // caption and there would be no colour to read.
      run("Button.setActive(false); Button.textLocation = \"Right\";");
      EXPECT_EQ(render(icon, DrawnShape::TextRun)[0].color[0], 7u) << "inactive caption colour";
   }

   TEST_F(ToolButtons, TheIconGoesToTheTopLeftOrBottomRightCornerOrIsStretchedWithinTheMargins)
   {
      TextureRecord* iconTexture = texture("iconLook", 10, 8);
      auto* icon = button<GuiIconButtonCtrl>("GuiIconButtonCtrl", "iconBitmap = \"iconLook\";");
      struct Case
      {
         const char* location;
         bool sized;
         std::array<float, 4> box;
      };
      // The button covers 100 to 240 across and 100 to 130 down, with a margin of 4. The 10 x 8
      // icon at the bottom right therefore begins at 226, 118. A stretched icon fills 104 to 236
      // by 104 to 126, whatever its location.
      const Case cases[] = {
         {"Left", false, {104, 104, 114, 112}},
         {"Right", false, {100 + 140 - 10 - 4, 100 + 30 - 8 - 4, 240 - 4, 130 - 4}},
         {"Right", true, {104, 104, 236, 126}},
         {"Left", true, {104, 104, 236, 126}},
      };
      for (const Case& each : cases)
      {
         run(std::string("Button.iconLocation = \"") + each.location +
             "\"; Button.sizeIconToButton = " + (each.sized ? "true;" : "false;"));
         const std::vector<DrawnShape> bitmaps = render(icon, DrawnShape::Bitmap);
         ASSERT_EQ(bitmaps.size(), 1u) << each.location;
         EXPECT_EQ(bitmaps[0].texture, iconTexture->texGLName);
         EXPECT_EQ(bitmaps[0].box(), each.box) << each.location << " sized " << each.sized;
      }
      // The last case left sizeIconToButton on, so this also shows that None wins over stretching.
      run("Button.iconLocation = \"None\";");
      EXPECT_TRUE(render(icon, DrawnShape::Bitmap).empty());

      // Resting and inactive, without a skin: the inactive fill and border.
      const std::vector<DrawnShape> fills = render(icon, DrawnShape::RectFill);
      ASSERT_EQ(fills.size(), 1u);
      EXPECT_EQ(fills[0].color[0], 1u);
   }

   TEST_F(ToolButtons, SetBitmapTakesAFullPathAndOneTooLongLeavesNoIcon)
   {
      auto* icon = button<GuiIconButtonCtrl>("GuiIconButtonCtrl", "");
      char fullPath[GuiIconButtonCtrl::FullPathBufferSize];
      ASSERT_NE(Platform::makeFullPath("iconLook", fullPath, sizeof(fullPath)), nullptr);
      // The texture is registered under the full path, because that is the name setBitmap looks up
      // after expanding the short one.
      TextureRecord* iconTexture = texture(fullPath, 6, 6);
      run("Button.setBitmap(\"iconLook\");");
      EXPECT_EQ(icon->getIconTexture().getRecord(), iconTexture);
      EXPECT_EQ(run("return Button.iconBitmap;"), fullPath);

      ConsoleCapture capture;
      // The name alone already fills the buffer and leaves no room for the closing zero, so the
      // full path cannot fit whatever folder comes before it.
      const std::string tooLong(GuiIconButtonCtrl::FullPathBufferSize, 'x');
      run("Button.setBitmap(\"" + tooLong + "\");");
      // The icon set earlier must go as well: a failed change leaves the button empty and does not
      // keep the old picture.
      EXPECT_FALSE(icon->getIconTexture());
      EXPECT_EQ(run("return Button.iconBitmap;"), "");
      ASSERT_EQ(capture.texts().size(), 1u);
      // rfind from position 0 tests only the start of the text, and the next check finds the end
      // of the message. Together they avoid spelling out the whole long path.
      EXPECT_EQ(capture.texts()[0].rfind("GuiIconButtonCtrl::setBitmap - the full path of \"xxx", 0), 0u);
      EXPECT_NE(capture.texts()[0].find("\" is longer than 511 bytes; the button has no icon."),
                std::string::npos);

      // A script that sets "Bitmap" makes a field of its own: the icon's field is iconBitmap.
      run("Button.Bitmap = \"other\";");
      EXPECT_EQ(run("return Button.iconBitmap;"), "");
   }

   TEST_F(ToolButtons, ToolboxButtonsAreSquareRadioButtonsThatShowTheLoweredBitmapWhenOn)
   {
      // This button is made without any fields, so everything read from it is a default of the
      // class.
      run("new GuiToolboxButtonCtrl(Fresh);");
      auto* fresh = control<GuiToolboxButtonCtrl>("Fresh");
      EXPECT_EQ(run("return Fresh.extent SPC Fresh.minExtent SPC Fresh.buttonType;"),
                "48 48 16 16 RadioButton");
      EXPECT_EQ(fresh->getTipHoverTime(), 100);
      EXPECT_EQ(run("return Fresh.loweredBitmap @ \"|\" @ Fresh.hoverBitmap;"),
                "sceneeditor/client/images/buttondown|sceneeditor/client/images/buttonup");

      // The three textures differ in name, and the normal one also differs in size, so both the
      // choice of bitmap and its placement can be checked.
      TextureRecord* tool = texture("toolLook", 16, 10);
      TextureRecord* lowered = texture("loweredLook", 4, 4);
      TextureRecord* hover = texture("hoverLook", 4, 4);
      // Both buttons are in group 3 under the same parent, which the last part of the test needs:
      // turning one on must turn the other off. They stand 100 apart and are 48 wide, so the mouse
      // is over one at a time.
      run("Content.add(new GuiToolboxButtonCtrl(First) { profile = ButtonProfile; groupNum = 3; position = "
          "\"100 100\";"
          "  normalBitmap = \"toolLook\"; loweredBitmap = \"loweredLook\"; hoverBitmap = \"hoverLook\"; });"
          "Content.add(new GuiToolboxButtonCtrl(Second) { profile = ButtonProfile; groupNum = 3; position = "
          "\"200 100\";"
          "  normalBitmap = \"toolLook\"; loweredBitmap = \"loweredLook\"; hoverBitmap = \"hoverLook\"; });");
      auto* first = control<GuiToolboxButtonCtrl>("First");
      auto* second = control<GuiToolboxButtonCtrl>("Second");

      std::vector<DrawnShape> resting = render(first, DrawnShape::Bitmap);
      ASSERT_EQ(resting.size(), 1u);
      EXPECT_EQ(resting[0].texture, tool->texGLName);
      // Centred and unscaled: (48 - 16) / 2 and (48 - 10) / 2.
      EXPECT_EQ(resting[0].box(), (std::array<float, 4>{116, 119, 132, 129}));

      moveTo(110, 110);
      std::vector<DrawnShape> hovered = render(first, DrawnShape::Bitmap);
      // Hovering draws two bitmaps. The state's background comes first, stretched to the full 48 x
      // 48, and so lies under the tool's own picture.
      ASSERT_EQ(hovered.size(), 2u);
      EXPECT_EQ(hovered[0].texture, hover->texGLName);
      EXPECT_EQ(hovered[0].box(), (std::array<float, 4>{100, 100, 148, 148})) << "stretched over the button";

      // A press and a release over the button make one click, which turns a radio button on.
      mouseButton(KEY_BUTTON0, SI_MAKE);
      mouseButton(KEY_BUTTON0, SI_BREAK);
      EXPECT_TRUE(first->isStateOn());
      // The mouse is still over the button here, so the lowered bitmap takes precedence over the
      // hover one.
      EXPECT_EQ(render(first, DrawnShape::Bitmap)[0].texture, lowered->texGLName);

      moveTo(210, 110);
      EXPECT_EQ(render(first, DrawnShape::Bitmap)[0].texture, lowered->texGLName)
         << "on, with the mouse away";
      // The click on Second reaches First only through their group. The mouse has left First, so
      // it is back to its resting look with a single bitmap.
      run("Second.performClick();");
      EXPECT_FALSE(first->isStateOn());
      EXPECT_TRUE(second->isStateOn());
      EXPECT_EQ(render(first, DrawnShape::Bitmap).size(), 1u);
   }

   TEST_F(ToolButtons, AToolboxButtonWithoutANormalBitmapShowsItsCaptionAndItsChildren)
   {
      // The lowered and hover bitmaps have default names, so they are emptied to leave the button
      // with no picture at all.
      auto* tool = button<GuiToolboxButtonCtrl>("GuiToolboxButtonCtrl",
                                                "text = \"T\"; loweredBitmap = \"\"; hoverBitmap = \"\";");
      run("new GuiControlProfile(ChildProfile) { opaque = true; fillColor = \"9 0 0\"; };"
          "Button.add(new GuiControl(Inside) { profile = ChildProfile; extent = \"8 8\"; });");
      const std::vector<DrawnShape> captions = render(tool, DrawnShape::TextRun);
      ASSERT_EQ(captions.size(), 1u);
      EXPECT_EQ(captions[0].color[0], 5u);
      // The button has no fill of its own in this state, so the one rectangle must come from the
      // child inside it.
      EXPECT_EQ(render(tool, DrawnShape::RectFill).size(), 1u) << "the child";

      texture("toolLook", 8, 8);
      // A normal bitmap takes the place of the caption, while the children go on being drawn.
      run("Button.setNormalBitmap(\"toolLook\");");
      EXPECT_TRUE(render(tool, DrawnShape::TextRun).empty());
      EXPECT_EQ(render(tool, DrawnShape::RectFill).size(), 1u) << "the child";
   }

   TEST_F(ToolButtons, ABorderButtonDrawsAnInsetFrameOnHoverADoubleFrameWhenOnAndNothingWhenInactive)
   {
      // A toggle button stays on after a click, so the test can look at on and hover separately
      // and together.
      auto* border = button<GuiBorderButtonCtrl>("GuiBorderButtonCtrl", "buttonType = ToggleButton;");
      EXPECT_EQ(run("return Button.extent;"), "64 64");
      EXPECT_TRUE(render(border, DrawnShape::RectOutline).empty());

      moveTo(110, 110);
      std::vector<DrawnShape> hovered = render(border, DrawnShape::RectOutline);
      ASSERT_EQ(hovered.size(), 1u);
      EXPECT_EQ(hovered[0].color[0], 6u);

      // Outlines run through pixel centres.
      EXPECT_EQ(hovered[0].box(), (std::array<float, 4>{102.5, 102.5, 161.5, 161.5}));

      run("Button.performClick();");
      // Still hovered and now on: the two outlines of the on state and the single one for hovering
      // add up.
      EXPECT_EQ(render(border, DrawnShape::RectOutline).size(), 3u);
      // The leave event is sent straight to the button, which ends the hover and leaves it
      // switched on.
      border->onMouseLeave(GuiEventInfo());
      const std::vector<DrawnShape> on = render(border, DrawnShape::RectOutline);
      ASSERT_EQ(on.size(), 2u);
      // The on state draws one outline along the edge and a second one pixel further in. The hover
      // frame would be the next one inwards.
      EXPECT_EQ(on[0].box(), (std::array<float, 4>{100.5, 100.5, 163.5, 163.5}));
      EXPECT_EQ(on[1].box(), (std::array<float, 4>{101.5, 101.5, 162.5, 162.5}));

      run("Button.setActive(false);");
      // The count covers shapes of every kind, so it shows that an inactive button draws nothing
      // whatever, not only that it has no outlines.
      const std::size_t before = DrawingReader::shapes().size();
      border->onRender(border->getPosition(), border->getBounds());
      EXPECT_EQ(DrawingReader::shapes().size(), before);
   }

   TEST_F(ToolButtons, AnIconButtonSkinDrawsNinePieceFramesForBorderMinusTwoAndThreePieceFramesOtherwise)
   {
      run("new GuiControlProfile(NineSkin) { modal = true; border = -2; };"
          "new GuiControlProfile(ThreeSkin) { modal = true; border = 1; };");
      keepSkin(control<GuiControlProfile>("NineSkin"), "nineSkin", 36);
      keepSkin(control<GuiControlProfile>("ThreeSkin"), "threeSkin", 36);
      for (const auto& [profile, pieces] :
           {std::pair<const char*, std::size_t>{"NineSkin", 9}, {"ThreeSkin", 3}})
      {
         auto* icon =
            button<GuiIconButtonCtrl>("GuiIconButtonCtrl", std::string("profile = ") + profile + ";");
         // Every state draws its own frame: resting, hovered, pressed, then inactive.
         std::vector<std::vector<float>> firstPieces;
         // Draws the button in its present state, checks the number of pieces and keeps the
         // texture coordinates of the first one. When nothing was drawn it keeps an empty entry,
         // so a failure does not index into an empty list.
         auto frame = [&]
         {
            const std::vector<DrawnShape> bitmaps = render(icon, DrawnShape::Bitmap);
            EXPECT_EQ(bitmaps.size(), pieces) << profile;
            firstPieces.push_back(
               bitmaps.empty() ? std::vector<float>{}
                               : std::vector<float>{bitmaps[0].vertices[0].u, bitmaps[0].vertices[0].v});
         };
         frame();
         moveTo(110, 110);
         frame();
         mouseButton(KEY_BUTTON0, SI_MAKE);
         frame();
         // The button is released before it is made inactive, so the last frame does not depend on
         // a press that is still held.
         mouseButton(KEY_BUTTON0, SI_BREAK);
         run("Button.setActive(false);");
         // The mouse is moved well off the button. It stays there for the next pass, whose new
         // button must begin in the resting state.
         moveTo(500, 500);
         frame();
         EXPECT_TRUE(render(icon, DrawnShape::RectFill).empty()) << profile;
         // Each state is compared with the one before it. Different texture coordinates mean that
         // the frame was taken from another part of the skin.
         for (std::size_t i = 1; i < firstPieces.size(); i++)
         {
            EXPECT_NE(firstPieces[i], firstPieces[i - 1]) << profile << " state " << i;
         }
         // The next pass makes another object called Button, and the scripts must find that one
         // and not this.
         icon->deleteObject();
      }
   }
}
