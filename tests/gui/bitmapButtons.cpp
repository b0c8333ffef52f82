// Bitmap buttons: the four looks found from one base name with their fallbacks, loading on wake
// only, names too long for the suffixes, the pixel-exact hit test on the look shown, and the
// drawing of the look (with the caption over it for the text variant).
#include "support/consoleCapture.h"
#include "support/guiTestFixture.h"

#include "gui/controls/guiBitmapButtonCtrl.h"

namespace
{
   // Fixture for the bitmap button tests. Content fills the canvas, and buttons are made by script
   // in it, so a test reaches them by name through the console or by the pointer that button()
   // returns.
   class BitmapButtons : public GuiCanvasTest
   {
   protected:
      void SetUp() override
      {
         GuiCanvasTest::SetUp();
         // The drawing tests tell looks apart by texGLName, which works only if each texture has
         // its own number. Both GL tables get the same generator, so it makes no difference which
         // one a call goes through.
         gGL.glGenTextures = gGLSaved.glGenTextures = &generateNames;
         // The numbers are read back by the tests: a red of 1 is the fill, a red of 5 is the
         // caption, and 3 2 is how far the text variant's caption is moved.
         run("new GuiControlProfile(ButtonProfile) { modal = true; border = 1; fontType = \"Arial\"; "
             "fontSize = 12;"
             " fillColor = \"1 0 0\"; fontColor = \"5 0 0\"; textOffset = \"3 2\"; };"
             "new GuiControl(Content) { extent = \"1024 768\"; }; Canvas.setContent(Content);");
      }

      // A bitmap button named Button at (100, 100) in Content, awake.
      GuiBitmapButtonCtrl* button(const std::string& fields, const char* className = "GuiBitmapButtonCtrl")
      {
         // The fields are pasted between the braces, so each must end with its own semicolon. The
         // name is always Button, so a test that wants a second one deletes the first before
         // calling this again.
         run(std::string("new ") + className +
             "(Button) { profile = ButtonProfile; position = \"100 100\"; " + fields +
             " }; Content.add(Button);");
         return control<GuiBitmapButtonCtrl>("Button");
      }

      // An RGBA texture of the kind buttons load (one level, clamped) under name, opaque but for
      // the texels listed.
      static TextureRecord* texture(const char* name, U32 width, U32 height,
                                    const std::vector<Point2I>& transparent = {})
      {
         GBitmap* bitmap = new GBitmap(width, height, GBitmap::RGBA);
         for (U32 y = 0; y < height; ++y)
         {
            for (U32 x = 0; x < width; ++x)
            {
               U8* pixel = bitmap->getAddress(x, y);
               // White with full alpha; the loop further down clears only the alpha byte, so a
               // transparent texel keeps its white colour.
               pixel[0] = pixel[1] = pixel[2] = pixel[3] = 255;
            }
         }
         for (const Point2I& at : transparent)
         {
            bitmap->getAddress(U32(at.x), U32(at.y))[3] = 0;
         }
         return TextureManager::registerTexture(name, bitmap, BitmapTexture, true);
      }

      // Gives the bare record so that looks are compared by identity: a fallback is proved by two
      // looks sharing one record, not by their pixels being alike.
      static TextureRecord* look(const GuiBitmapButtonCtrl* shown, GuiBitmapButtonCtrl::Look which)
      {
         return shown->getLookTexture(which).getRecord();
      }

      // Hands out 1, 2, 3 and so on. The counter is static, so it runs on from one call and one
      // test to the next, and the first name is 1 because 0 means no texture in OpenGL.
      static void generateNames(GLsizei count, GLuint* names)
      {
         static GLuint last = 0;
         for (GLsizei i = 0; i < count; ++i)
         {
            names[i] = ++last;
         }
      }
   };

   // First a set with _n, _h and _d but neither the bare name nor _i, then a lone bare name, then
   // a bare name with _h only. The messages show which names were tried and failed.
   TEST_F(BitmapButtons, MissingLooksFallBackAndEachMissingFileIsNamed)
   {
      TextureRecord* normal = texture("suffixedLook_n", 4, 4);
      TextureRecord* highlighted = texture("suffixedLook_h", 4, 4);
      TextureRecord* depressed = texture("suffixedLook_d", 4, 4);
      ConsoleCapture capture;
      GuiBitmapButtonCtrl* suffixed = button("bitmap = \"suffixedLook\";");
      EXPECT_EQ(look(suffixed, GuiBitmapButtonCtrl::NormalLook), normal);
      EXPECT_EQ(look(suffixed, GuiBitmapButtonCtrl::HighlightedLook), highlighted);
      EXPECT_EQ(look(suffixed, GuiBitmapButtonCtrl::DepressedLook), depressed);
      EXPECT_EQ(look(suffixed, GuiBitmapButtonCtrl::InactiveLook), normal);
      // The exact list also fixes the order. The bare name is tried first and missed, _n then
      // stands in for it without a message, and only _i is left to report, its look being filled
      // by the normal one.
      EXPECT_EQ(capture.texts(), (std::vector<std::string>{"Could not locate texture: suffixedLook",
                                                           "Could not locate texture: suffixedLook_i"}));
      // Frees the name Button for the next one.
      suffixed->deleteObject();

      TextureRecord* plain = texture("singleLook", 4, 4);
      capture.clear();
      GuiBitmapButtonCtrl* single = button("bitmap = \"singleLook\";");
      for (S32 which = 0; which < GuiBitmapButtonCtrl::LookCount; which++)
      {
         EXPECT_EQ(look(single, GuiBitmapButtonCtrl::Look(which)), plain) << "look " << which;
      }
      // There is no line for singleLook_n: the bare name was found, so the _n form was not
      // reported as missing.
      EXPECT_EQ(capture.texts(), (std::vector<std::string>{"Could not locate texture: singleLook_h",
                                                           "Could not locate texture: singleLook_d",
                                                           "Could not locate texture: singleLook_i"}));

      // The depressed look falls back to the highlighted one before the normal one.
      TextureRecord* hover = texture("hoverLook_h", 4, 4);
      // The normal look has to exist here. Without it the check below could not show that the
      // highlighted look is preferred over the normal one.
      texture("hoverLook", 4, 4);
      // The second button is still awake, so the new name is loaded at once.
      run("Button.setBitmap(\"hoverLook\");");
      EXPECT_EQ(look(single, GuiBitmapButtonCtrl::DepressedLook), hover);
   }

   // Follows one button through asleep, awake and asleep again, watching the stored name, the
   // loaded looks and the active flag separately.
   TEST_F(BitmapButtons, AnAsleepButtonOnlyStoresTheNameAndWakingLoadsItAndMakesItActive)
   {
      TextureRecord* normal = texture("wakeLook", 4, 4);
      // The button is not added to Content yet, so it stays asleep. It is made inactive on
      // purpose, to show that waking turns it active again.
      run("new GuiBitmapButtonCtrl(Asleep) { profile = ButtonProfile; };"
          "Asleep.setActive(false); Asleep.setBitmap(\"wakeLook\");");
      auto* asleep = control<GuiBitmapButtonCtrl>("Asleep");
      EXPECT_STREQ(asleep->getBitmap(), "wakeLook");
      EXPECT_FALSE(asleep->getLookTexture(GuiBitmapButtonCtrl::NormalLook));
      EXPECT_FALSE(asleep->isActive());
      // The 4 x 4 bitmap has not changed the size the button was created with.
      EXPECT_EQ(run("return Asleep.extent;"), "140 30");

      run("Content.add(Asleep);");
      EXPECT_EQ(look(asleep, GuiBitmapButtonCtrl::NormalLook), normal);
      EXPECT_TRUE(asleep->isActive());

      // Removing puts the button to sleep but does not delete it, so the pointer stays good and
      // the test has to delete the object itself. The name is kept although the looks are dropped.
      run("Content.remove(Asleep);");
      EXPECT_FALSE(asleep->getLookTexture(GuiBitmapButtonCtrl::NormalLook)) << "sleeping lets the looks go";
      EXPECT_STREQ(asleep->getBitmap(), "wakeLook");
      asleep->deleteObject();

      // The button is awake when setBitmap runs, so the looks must go at once and not at the next
      // sleep.
      run("new GuiBitmapButtonCtrl(Emptied) { bitmap = \"suffixedLook\"; }; Content.add(Emptied); "
          "Emptied.setBitmap(\"\");");
      auto* emptied = control<GuiBitmapButtonCtrl>("Emptied");
      for (S32 which = 0; which < GuiBitmapButtonCtrl::LookCount; which++)
      {
         EXPECT_FALSE(emptied->getLookTexture(GuiBitmapButtonCtrl::Look(which))) << "look " << which;
      }
   }

   // Tries both sides of the limit: 1022 characters are refused with one message, while 1021 are
   // accepted and looked up.
   TEST_F(BitmapButtons, NamesWithNoRoomForTheSuffixesAreRefusedAndLeaveNoBitmap)
   {
      texture("longLook", 4, 4);
      GuiBitmapButtonCtrl* named = button("bitmap = \"suffixedLook\";");
      const std::string longest(GuiBitmapButtonCtrl::MaxNameLength, 'x');
      ConsoleCapture capture;
      named->setBitmap((longest + "y").c_str());
      ASSERT_EQ(capture.texts().size(), 1u);
      // Searching backwards from position 0 can match only at position 0, so this is a test for
      // how the message begins. The rest of the quoted name is not compared.
      EXPECT_EQ(
         capture.texts()[0].rfind("GuiBitmapButtonCtrl::setBitmap - the bitmap name is 1022 characters long, "
                                  "more than 1021: xxx",
                                  0),
         0u)
         << capture.texts()[0];
      EXPECT_FALSE(named->getLookTexture(GuiBitmapButtonCtrl::NormalLook));
      // The refused name is still stored. Both sides are character pointers, so this compares
      // addresses and holds only if the button keeps the string table's own copy.
      EXPECT_EQ(named->getBitmap(), StringTable::insert((longest + "y").c_str()));

      capture.clear();
      named->setBitmap(longest.c_str());
      // The assertion guards the index below. Only the first message is compared, as further ones
      // may follow for the suffixed names.
      ASSERT_FALSE(capture.texts().empty());
      EXPECT_EQ(capture.texts()[0], "Could not locate texture: " + longest)
         << "a name that fits is looked for";
   }

   // The normal look has its hole at texel (1, 1) and the highlighted one at (2, 2), so each
   // answer tells which look's alpha was read. The button is larger than the 4 x 4 bitmap, which
   // leaves room for points inside the button but off the bitmap.
   TEST_F(BitmapButtons, PixelPerfectHitsFollowTheAlphaOfTheLookShownAndPassOutsideTheBitmap)
   {
      // The dot in the name matters: the suffix goes after the whole name, giving hitLook.pp_h,
      // and .pp is not cut off as an extension.
      texture("hitLook.pp", 4, 4, {Point2I(1, 1)});
      texture("hitLook.pp_h", 4, 4, {Point2I(2, 2)});
      button("bitmap = \"hitLook.pp\"; extent = \"6 6\";");
      // Points are on the canvas scale. With the button at (100, 100), hit(101, 101) asks about
      // texel (1, 1), and a miss is answered by Content behind the button.
      auto hit = [this](S32 x, S32 y)
      {
         return run("return Content.findHitControl(" + std::to_string(x) + ", " + std::to_string(y) +
                    ").getName();");
      };
      EXPECT_EQ(hit(101, 101), "Button") << "pixel-perfect testing is off";

      run("Button.setGuiPixelPerfect(true);");
      EXPECT_EQ(hit(101, 101), "Content");
      EXPECT_EQ(hit(102, 102), "Button");
      EXPECT_EQ(hit(103, 103), "Button");
      // This is column 4, one past the last texel column 3. Points off the bitmap count as hits,
      // since there is no alpha to read there.
      EXPECT_EQ(hit(104, 101), "Button") << "right of the bitmap";
      EXPECT_EQ(hit(101, 105), "Button") << "below the bitmap";

      // Moving the pointer onto the button switches it to the highlighted look. Texel (3, 3) is
      // opaque in both looks, so the move itself hits the button. From here on (1, 1) is solid and
      // (2, 2) is the hole.
      moveTo(103, 103);
      EXPECT_EQ(hit(101, 101), "Button") << "the highlighted look is shown";
      EXPECT_EQ(hit(102, 102), "Content");
   }

   // Walks one button through resting, hovered, pressed and inactive, then takes its bitmaps away.
   // There is no _h file, so hovering must show the normal texture.
   TEST_F(BitmapButtons, TheLookShownIsStretchedOverTheButtonAndWithoutBitmapsItDrawsAsAPushButton)
   {
      TextureRecord* normal = texture("drawnLook", 4, 4);
      TextureRecord* pressed = texture("drawnLook_d", 4, 4);
      TextureRecord* inactive = texture("drawnLook_i", 4, 4);
      GuiBitmapButtonCtrl* drawn = button("bitmap = \"drawnLook\"; text = \"Go\";");
      // Draws the button afresh on each call, so the result follows its present state. It returns
      // 0 if nothing was drawn, which matches no texture because generateNames starts at 1. EXPECT
      // is used because ASSERT cannot stand in a function that returns a value.
      auto drawnTexture = [&]
      {
         const std::vector<DrawnShape> bitmaps = only(render(drawn), DrawnShape::Bitmap);
         EXPECT_EQ(bitmaps.size(), 1u);
         return bitmaps.empty() ? 0u : bitmaps[0].texture;
      };
      const std::vector<DrawnShape> resting = only(render(drawn), DrawnShape::Bitmap);
      ASSERT_EQ(resting.size(), 1u);
      EXPECT_EQ(resting[0].texture, normal->texGLName);
      // The corners are left, top, right and bottom: 100 + 140 = 240 and 100 + 30 = 130, so the 4
      // x 4 bitmap fills the default extent.
      EXPECT_EQ(resting[0].box(), (std::array<float, 4>{100, 100, 240, 130}));

      moveTo(110, 110);
      EXPECT_EQ(drawnTexture(), normal->texGLName) << "no highlighted file: the normal look";
      mouseButton(KEY_BUTTON0, SI_MAKE);
      EXPECT_EQ(drawnTexture(), pressed->texGLName);
      // Released before the button is made inactive, so the next drawing shows the inactive look
      // of a button that is not held.
      mouseButton(KEY_BUTTON0, SI_BREAK);
      run("Button.setActive(false);");
      EXPECT_EQ(drawnTexture(), inactive->texGLName);
      EXPECT_TRUE(only(render(drawn), DrawnShape::TextRun).empty())
         << "the plain bitmap button has no caption";

      // No file exists under this name. The drawing changes to a filled box in the profile's fill
      // colour and now includes the caption, which the bitmap drawing left out.
      run("Button.setBitmap(\"absentLook\");");
      const std::vector<DrawnShape> plain = render(drawn);
      EXPECT_TRUE(only(plain, DrawnShape::Bitmap).empty());
      ASSERT_EQ(only(plain, DrawnShape::RectFill).size(), 1u);
      EXPECT_EQ(only(plain, DrawnShape::RectFill)[0].color[0], 1u);
      EXPECT_EQ(only(plain, DrawnShape::TextRun).size(), 1u);
   }

   // Compares the first vertex of the caption in three drawings: at rest, held down, and at rest
   // without the profile's text offset.
   TEST_F(BitmapButtons, TheTextVariantDrawsItsCaptionOverTheBitmapAtTheProfilesTextOffset)
   {
      texture("captionLook", 4, 4);
      GuiBitmapButtonCtrl* drawn =
         button("bitmap = \"captionLook\"; text = \"Go\";", "GuiBitmapButtonTextCtrl");
      const std::vector<DrawnShape> resting = render(drawn);
      ASSERT_EQ(only(resting, DrawnShape::Bitmap).size(), 1u);
      const std::vector<DrawnShape> captions = only(resting, DrawnShape::TextRun);
      ASSERT_EQ(captions.size(), 1u);
      EXPECT_EQ(captions[0].color[0], 5u);

      moveTo(110, 110);
      mouseButton(KEY_BUTTON0, SI_MAKE);
      const std::vector<DrawnShape> pressed = only(render(drawn), DrawnShape::TextRun);
      ASSERT_EQ(pressed.size(), 1u);
      // Holding the button down moves the caption by one pixel right and down, on top of the text
      // offset.
      EXPECT_EQ(pressed[0].vertices[0].x, captions[0].vertices[0].x + 1.0f);
      EXPECT_EQ(pressed[0].vertices[0].y, captions[0].vertices[0].y + 1.0f);
      // The release matters for the last comparison. Were the button still held, its one-pixel
      // shift would turn the expected difference of 3 into 2.
      mouseButton(KEY_BUTTON0, SI_BREAK);

      // The same caption with the profile's text offset taken away.
      run("ButtonProfile.textOffset = \"0 0\";");
      const std::vector<DrawnShape> unmoved = only(render(drawn), DrawnShape::TextRun);
      ASSERT_EQ(unmoved.size(), 1u);
      EXPECT_EQ(captions[0].vertices[0].x, unmoved[0].vertices[0].x + 3.0f);
      EXPECT_EQ(captions[0].vertices[0].y, unmoved[0].vertices[0].y + 2.0f);
   }

   // Checks that an extent of 0 0 is replaced by a size taken from the bitmap, while an extent
   // already set is left alone.
   TEST_F(BitmapButtons, AfterTheInspectorAButtonWithoutExtentTakesTheSizeOfItsBitmap)
   {
      struct Case
      {
         const char* className;
         const char* bitmapField;
         const char* extent;
      };
      // The bitmap is 20 x 12. The bitmap button takes that size as it is, the icon button comes
      // out 4 larger each way, and the toolbox button has its height raised from 12 to 16.
      const Case cases[] = {
         {"GuiBitmapButtonCtrl", "bitmap", "20 12"},
         {"GuiIconButtonCtrl", "iconBitmap", "24 16"},
         // Held at its minimum extent of 16 x 16.
         {"GuiToolboxButtonCtrl", "normalBitmap", "20 16"},
      };
      for (const Case& each : cases)
      {
         // The last button to hold the texture took it away.
         texture("sizedLook", 20, 12);
         // The extent is cleared only after the control is awake with its bitmap loaded, so the
         // size that follows can come only from inspectPostApply.
         run(std::string("new ") + each.className + "(Sized) { " + each.bitmapField +
             " = \"sizedLook\"; }; Content.add(Sized); Sized.extent = \"0 0\";");
         control("Sized")->inspectPostApply();
         EXPECT_EQ(run("return Sized.extent;"), each.extent) << each.className;
         run("Sized.extent = \"30 30\";");
         control("Sized")->inspectPostApply();
         EXPECT_EQ(run("return Sized.extent;"), "30 30") << each.className;
         // Frees the name Sized for the next class, and with the control goes its hold on the
         // texture.
         run("Sized.delete();");
      }
   }
}
