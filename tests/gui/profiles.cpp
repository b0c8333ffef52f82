// Profiles: their fields and defaults, the reference that loads the bitmap, the cutting of a
// bitmap into pieces, and the field type that names a profile.
#include "support/guiTestFixture.h"

#include "gui/core/guiTypes.h"

namespace
{
   // These tests work on profiles without a canvas. Most of them turn on the reference count: the
   // first incRefCount loads the bitmap and the font, later ones only count, and decRefCount gives
   // the reference back. A test that takes a reference also releases it.
   class Profiles : public GuiTest
   {
   protected:
      // A profile whose first reference cuts its bitmap.
      static GuiControlProfile* arrayProfile(const char* textureName)
      {
         GuiControlProfile* profile = make<GuiControlProfile>();
         // The fields must be filled in before the first incRefCount, since that is the call that
         // reads them.
         profile->mBitmapName = StringTable::insert(textureName);
         profile->mBorder = -1;
         // A font that can be made is named so that its loading prints nothing and the tests can
         // look for bitmap messages alone.
         profile->mFontType = StringTable::insert("Arial");
         profile->mFontSize = 12;
         return profile;
      }
   };

   TEST_F(Profiles, ABitmapArrayCutsIntoPiecesBetweenSeparatorLines)
   {
      // In these pictures # is a separator and a dot belongs to a piece. Row 0 is all separators,
      // and column 2 splits the rest into two pieces 2 wide and 3 high, starting at x = 0 and x =
      // 3, both at y = 1.
      keepRowsBitmap("arr", {"#####", "..#..", "..#..", "..#.."});
      GuiControlProfile* profile = arrayProfile("arr");
      profile->incRefCount();
      const Vector<RectI>& rects = profile->getBitmapArrayRects();
      ASSERT_EQ(rects.size(), 2u);
      EXPECT_EQ(rects[0], RectI(0, 1, 2, 3));
      EXPECT_EQ(rects[1], RectI(3, 1, 2, 3));
      EXPECT_TRUE(profile->hasBitmapArray(2));
      EXPECT_FALSE(profile->hasBitmapArray(3)) << "a control needing three pieces draws its plain look";

      // The rectangles outlive the texture and are cut once.
      profile->decRefCount();
      EXPECT_EQ(profile->getRefCount(), 0);
      // The profile has let go of its texture by now, so the answer 2 has to come from the
      // rectangles cut earlier.
      EXPECT_EQ(profile->createBitmapArray(), 2);
      EXPECT_TRUE(printed().empty());
   }

   TEST_F(Profiles, PiecesTakeTheirHeightFromTheirOwnFirstColumn)
   {
      // The first band runs from row 1 to row 3, where column 0 has its dots. Each piece is
      // measured down its own left column: 3 rows at x = 0, 2 at x = 2 and 1 at x = 4. Row 4
      // closes the band, and row 5 holds one more piece, 3 wide and 1 high.
      keepRowsBitmap("bands", {"######", ".#.#.#", ".#.###", ".#####", "######", "...###", "######"});
      GuiControlProfile* profile = arrayProfile("bands");
      profile->incRefCount();
      const Vector<RectI>& rects = profile->getBitmapArrayRects();
      ASSERT_EQ(rects.size(), 4u);
      EXPECT_EQ(rects[0], RectI(0, 1, 1, 3));
      EXPECT_EQ(rects[1], RectI(2, 1, 1, 2));
      EXPECT_EQ(rects[2], RectI(4, 1, 1, 1));
      EXPECT_EQ(rects[3], RectI(0, 5, 3, 1));
      profile->decRefCount();
   }

   TEST_F(Profiles, AFirstColumnOfSeparatorsGivesNoPieces)
   {
      // Bands are found by going down column 0. With only separators there no band begins, so the
      // dots in the other columns are never cut.
      keepRowsBitmap("blank", {"#...", "#...", "#..."});
      GuiControlProfile* profile = arrayProfile("blank");
      profile->incRefCount();
      EXPECT_EQ(profile->getBitmapArrayRects().size(), 0u);
      EXPECT_FALSE(profile->hasBitmapArray(1));
      profile->decRefCount();
   }

   TEST_F(Profiles, AMissingBitmapIsReportedAndTheProfileStaysUsable)
   {
      GuiControlProfile* profile = arrayProfile("nowhere/none");
      mCapture.clear();
      profile->incRefCount();
      // This check stops the test early, because back() on an empty list is undefined.
      ASSERT_FALSE(printed().empty());
      EXPECT_EQ(printed().back(), "Failed to load profile bitmap (nowhere/none)");
      // The reference counts even though the load failed, so the caller still owes a release.
      EXPECT_EQ(profile->getRefCount(), 1);
      EXPECT_EQ(profile->createBitmapArray(), 0);
      profile->decRefCount();
      profile->decRefCount();
      EXPECT_EQ(profile->getRefCount(), 0) << "a release below zero does nothing";
   }

   TEST_F(Profiles, NewProfilesCopyTheDefaultProfileOnlyWhenItExists)
   {
      // There is no GuiDefaultProfile yet, so Early shows the built-in values: border thickness 1,
      // not modal and a font colour of all zeros.
      run("new GuiControlProfile(Early);");
      GuiControlProfile* early = control<GuiControlProfile>("Early");
      ASSERT_NE(early, nullptr);
      EXPECT_EQ(early->mBorderThickness, 1);
      EXPECT_FALSE(early->mModal);
      EXPECT_EQ(early->mFontColor, ColorI(0, 0, 0, 0));

      run("new GuiControlProfile(GuiDefaultProfile) { modal = 1; tab = 1; fontSize = 14; borderThickness = 3;"
          " fontColor = \"1 2 3 4\"; mouseOverSelected = 1; justify = \"center\"; };");
      // Late sets no fields of its own, so what it holds was copied from the default profile when
      // it was created. The alignment arrives as the number 2, which stands for "center".
      run("new GuiControlProfile(Late);");
      GuiControlProfile* late = control<GuiControlProfile>("Late");
      EXPECT_TRUE(late->mModal);
      EXPECT_TRUE(late->mTabable);
      EXPECT_EQ(late->mFontSize, 14);
      EXPECT_EQ(late->mBorderThickness, 3);
      EXPECT_EQ(late->mAlignment, 2);
      EXPECT_EQ(late->mFontColors[0], ColorI(1, 2, 3, 4)) << "fontColor is fontColors[0]";
      EXPECT_FALSE(late->mMouseOverSelected) << "not copied";
      EXPECT_EQ(run("return Late.fontColors[0];"), "1 2 3 4");
   }

   TEST_F(Profiles, AProfileFieldNamingNoProfileGetsTheDefaultProfile)
   {
      run("new GuiControlProfile(GuiDefaultProfile);"
          "new GuiControlProfile(Blue);"
          "new ScriptObject(NotAProfile);"
          "new GuiControl(C) { profile = \"Blue\"; };");
      EXPECT_EQ(run("return C.profile;"), "Blue");
      // An unknown name does not leave Blue in place, nor does it empty the field: the default
      // profile takes over. The same happens below for an object that exists but is not a profile.
      run("C.profile = \"Nobody\";");
      EXPECT_EQ(run("return C.profile;"), "GuiDefaultProfile");
      run("C.profile = \"NotAProfile\";");
      EXPECT_EQ(run("return C.profile;"), "GuiDefaultProfile");
   }

   TEST_F(Profiles, TwoAwakeControlsShareOneLoadOfTheProfile)
   {
      keepRowsBitmap("skin", {"###", "#.#", "###"});
      run("new GuiControlProfile(Shared) { bitmap = \"skin\"; fontType = \"SharedFace\"; fontSize = 12; };"
          "new GuiControl(Top) { profile = Shared; new GuiControl(A) { profile = Shared; };"
          " new GuiControl(B) { profile = Shared; }; };");
      GuiControlProfile* shared = control<GuiControlProfile>("Shared");
      // The field assignment itself holds a reference for each control.
      const S32 held = shared->getRefCount();
      // The texture is already loaded before any control is awake, because the references held by
      // the profile fields were enough to load it.
      TextureRecord* record = TextureManager::find(StringTable::insert("skin"), BitmapKeepTexture, false);
      ASSERT_NE(record, nullptr);
      const S32 locks = record->refCount;
      control("Top")->awaken();
      // Waking Top wakes its two children as well, and each of the three controls adds one
      // reference.
      EXPECT_EQ(shared->getRefCount(), held + 3);
      EXPECT_EQ(record->refCount, locks) << "no second load while the profile was already held";
      EXPECT_EQ(FakePlatformFont::requests(), std::vector<std::string>{"SharedFace"}) << "one font for both";
      EXPECT_NE(shared->getFont(), nullptr);
      control("Top")->sleep();
      // Sleep gives back just the three references taken on waking. The count does not reach 0,
      // since the fields still hold theirs.
      EXPECT_EQ(shared->getRefCount(), held);
   }

   TEST_F(Profiles, AFontThatCannotBeMadeIsReportedAndTheReferenceStillTaken)
   {
      // A size of 0 makes no face, so even the fallbacks fail.
      run("new GuiControlProfile(Bad) { fontType = \"Nowhere\"; fontSize = 0; };");
      GuiControlProfile* bad = control<GuiControlProfile>("Bad");
      mCapture.clear();
      bad->incRefCount();
      ASSERT_FALSE(printed().empty());
      EXPECT_EQ(printed().back(), "Failed to load/create profile font (Nowhere/0)");
      // The profile has a reference but no font, so code that draws with it has to allow for a
      // null font.
      EXPECT_EQ(bad->getFont(), nullptr);
      EXPECT_EQ(bad->getRefCount(), 1);
      bad->decRefCount();
   }

   TEST_F(Profiles, ButtonSoundsNameAudioProfilesOnly)
   {
      run("datablock AudioProfile(ClickSound) { fileName = \"click.wav\"; }; new ScriptObject(Noise);"
          "new GuiControlProfile(Loud) { soundButtonDown = ClickSound; };");
      EXPECT_EQ(run("return Loud.soundButtonDown;"), run("return ClickSound.getId();")) << "read as its id";
      mCapture.clear();
      // Noise exists but is a ScriptObject. The assignment is refused with one message, and the
      // field stays empty.
      run("Loud.soundButtonOver = Noise;");
      EXPECT_EQ(printed(),
                std::vector<std::string>{"Object 'Noise' is not a member of the 'AudioProfile' data block class"});
      EXPECT_EQ(run("return Loud.soundButtonOver;"), "");
      run("Loud.soundButtonDown = \"\";");
      EXPECT_EQ(run("return Loud.soundButtonDown;"), "");
   }

   TEST_F(Profiles, CursorsJoinTheGuiDataGroup)
   {
      run("new GuiCursor(Arrow) { hotSpot = \"1 2\"; renderOffset = \"0.5 0.5\"; };");
      // The script never names a group, so the cursor must have placed itself there when it was
      // registered.
      EXPECT_EQ(run("return Arrow.getGroup() == GuiDataGroup.getId();"), "1");
      EXPECT_EQ(run("return Arrow.hotSpot;"), "1 2");
   }
}
