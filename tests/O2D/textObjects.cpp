// Text objects: the text or string-manager key they show, their font sizes, the settings that
// scale with the object, the effect state, typing over time with its callbacks, copies, and the
// canvas placement a GUI control gives them. Fonts come from the fake platform font (20 pixels
// high, advance 9, space 5), so one font pixel is one world unit at a line height of 20.
#include "support/consoleCapture.h"
#include "support/guiTestFixture.h"
#include "support/scratchHome.h"

#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dTextObject.h"
#include "core/stringTable.h"
#include "game/stringManager.h"
#include "gui/core/guiCanvas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
   // Scripts and C++ work on the same object here: words() makes it under the name Words, run()
   // and text() drive it by that name, and the returned pointer reads state that has no script
   // field. No time passes for the object unless a test calls tick().
   class TextObjects : public GuiCanvasTest
   {
   protected:
      // The base set-up comes first because run() needs the script engine it starts. A failed
      // ASSERT here makes the test fail without running its body, so tests use mGraph without
      // checking it.
      void SetUp() override
      {
         GuiCanvasTest::SetUp();
         run("new o2dSceneGraph(TextScene);");
         mGraph = dynamic_cast<o2dSceneGraph*>(Sim::findObject("TextScene"));
         ASSERT_NE(mGraph, nullptr);
      }

      // The string manager is one shared instance, so keys loaded by one test would still turn
      // text into other words in the next. The base class is torn down last, after everything that
      // was built on it.
      void TearDown() override
      {
         StringManager::getInstance().resetForTests();
         // The root stays empty unless a test entered the scratch folder, which only the string
         // manager test does; there is nothing to leave otherwise.
         if (!mTexts.mRoot.empty())
         {
            mTexts.leave();
         }
         GuiCanvasTest::TearDown();
      }

      // A text object named Words made with these fields, then put in the scene.
      o2dTextObject* words(const std::string& fields)
      {
         // The fields are pasted into the script as they are, so each must end with its own
         // semicolon. The scene is set last, when the object already has the fields.
         run("new o2dTextObject(Words) { " + fields + " scenegraph = TextScene; };");
         auto* object = dynamic_cast<o2dTextObject*>(Sim::findObject("Words"));
         EXPECT_NE(object, nullptr);
         return object;
      }

      // Takes an expression without a semicolon. The answer is the script's printed form, so a
      // number must match digit for digit: 18.000000 is not 18.
      std::string text(const std::string& script) { return run("return " + script + ";"); }

      // Steps the scene by hand, so the time that passes depends on the count and not on a clock.
      // One tick is 0.032 seconds: three make the 0.096 that the typing test relies on.
      void tick(U32 count)
      {
         for (U32 index = 0; index < count; index++)
         {
            mGraph->processTick();
         }
      }

      // Found by name in SetUp and not owned by the fixture.
      o2dSceneGraph* mGraph = nullptr;
      ScratchHome mTexts;
   };

   // A size can only be built from a face, so the order of the two fields matters: sizes given
   // before the font are each refused with a message and none is remembered for later.
   TEST_F(TextObjects, FontSizesNeedAFaceAndDifferFromEachOther)
   {
      ConsoleCapture console;
      words("fontSizes = \"12 24\";");
      EXPECT_EQ(text("Words.fontSizes"), "");
      EXPECT_EQ(console.texts(),
                (std::vector<std::string>{
                   "o2dTextObject::addFontSize - Unable to create font at size 12. The font name hasn't been set yet.",
                   "o2dTextObject::addFontSize - Unable to create font at size 24. The font name hasn't been set yet."}));

      // Drops the two messages already checked, so the next list holds only what the calls below
      // cause.
      console.clear();
      // The same two fields in the working order, face before sizes.
      run("Words.font = \"Arial\"; Words.fontSizes = \"12 24\";");
      EXPECT_EQ(text("Words.fontSizes"), "12 24");
      // The first call appends 16 to 12 and 24, the second meets a duplicate, and size 0 gets as
      // far as font generation and fails there. Only the first changes the list.
      EXPECT_EQ(text("Words.addFontSize(16)"), "1");
      EXPECT_EQ(text("Words.addFontSize(16)"), "0");
      EXPECT_EQ(text("Words.addFontSize(0)"), "0");
      // Taking 12 out of "12 24 16" leaves "24 16", neither sorted nor reshuffled. 13 was never
      // there, so it only logs a message.
      run("Words.removeFontSize(12); Words.removeFontSize(13);");
      EXPECT_EQ(text("Words.fontSizes"), "24 16") << "the others keep their order";
      EXPECT_EQ(console.texts(),
                (std::vector<std::string>{
                   "o2dTextObject::addFontSize - Unable to create font at size 16. The font size already exists.",
                   "o2dTextObject::addFontSize - Unable to create font Arial at size 0. Font generation failed.",
                   "o2dTextObject::removeFontSize - Unable to remove font size 13. This size doesn't exist."}));

      // Clearing the sizes keeps the face, so new sizes could be added without naming the font
      // again.
      run("Words.removeAllFontSizes();");
      EXPECT_EQ(text("Words.fontSizes"), "");
      EXPECT_EQ(text("Words.font"), "Arial");
   }

   // The pixel size is the character's share of the camera height, applied to the screen height: 5
   // / 75 * 768 = 51.2, which becomes 51.
   TEST_F(TextObjects, AnAutomaticSizeFollowsTheScreenAndRefusesNonPositiveHeights)
   {
      words("font = \"Arial\";");
      EXPECT_EQ(text("Words.addAutoFontSize(768, 75, 5)"), "1");
      EXPECT_EQ(text("Words.fontSizes"), "51");
      ConsoleCapture console;
      // Each entry spoils one argument and leaves the other two good, so each of the three is
      // shown to be checked. Zero is refused as well as a negative height, and all three give the
      // same message.
      for (const char* arguments : {"768, 0, 5", "0, 75, 5", "768, 75, -1"})
      {
         EXPECT_EQ(text(std::string("Words.addAutoFontSize(") + arguments + ")"), "0") << arguments;
      }
      EXPECT_EQ(console.texts(),
                std::vector<std::string>(
                   3, "o2dTextObject::addAutoFontSize() - invalid screenHeight, cameraHeight or characterHeight"));
   }

   // Setting a face has two effects: each size in the list is built again from the new face, and
   // the object is fitted to its text.
   TEST_F(TextObjects, AFontFaceRebuildsEverySizeAndFitsTheObject)
   {
      o2dTextObject* object = words("text = \"ab\";");
      // False means that no font was built, not that the name was refused: the face is kept, and
      // the next line reads it back.
      EXPECT_FALSE(object->setFont("Arial")) << "no sizes to build";
      EXPECT_EQ(text("Words.font"), "Arial");
      // With line height 20 and aspect ratio 1, one font pixel is one world unit, so the size
      // checked below can be worked out from the letter advances.
      run("Words.fontSizes = \"20 10\"; Words.lineHeight = 20; Words.aspectRatio = 1;");
      EXPECT_TRUE(object->setFont("Courier"));
      EXPECT_EQ(text("Words.font SPC Words.fontSizes"), "Courier 20 10");
      // The fonts themselves must carry the new face. The field text alone would look right even
      // if the old fonts were still in place.
      EXPECT_EQ(object->findFontSize(0)->getFaceName(), std::string("Courier"));
      EXPECT_EQ(text("Words.getSize()"), "18.000000 20.000000") << "two advances of 9 by one line";
   }

   // The sizes are given out of order on purpose, so a search that stops at the first size large
   // enough is caught: for 5 pixels it would answer 16, while 8 is the smallest that fits.
   TEST_F(TextObjects, TheDrawnSizeIsTheSmallestAtOrAboveThePixelSizeElseTheLargest)
   {
      o2dTextObject* object = words("font = \"Arial\"; fontSizes = \"16 32 8\";");
      // 9 is just past 8 and moves up to 16, 17 moves up to 32, and 40 is above them all and gets
      // the largest. Zero and negative pixel sizes answer 16, the first size in the list, and not
      // 8, the smallest.
      const std::vector<std::pair<S32, U32>> cases = {{0, 16}, {-3, 16}, {5, 8}, {8, 8}, {9, 16}, {17, 32}, {40, 32}};
      for (const auto& [pixels, size] : cases)
      {
         EXPECT_EQ(object->findFontSize(pixels)->getSize(), size) << pixels << " pixels";
      }
   }

   // A known key has two faces: the field gives back the key, so saving and reloading keeps it,
   // while getText() gives the words looked up for it.
   TEST_F(TextObjects, AKeyTheStringManagerKnowsShowsItsTextAndReadsBackAsTheKey)
   {
      // The scratch folder must be entered first, because the script below names its texts by the
      // relative path "texts/".
      ASSERT_TRUE(mTexts.enter("orbrix-text-object-strings"));
      std::filesystem::create_directories(mTexts.path("texts"));
      // The stream is a temporary, so it is flushed and closed at the end of this statement,
      // before the string manager opens the file.
      std::ofstream(mTexts.path("texts/level.txt"), std::ios::binary) << "GREETING_TEXT = Hello there\n";
      run("StringManagerSetPath(\"texts/\");");
      ASSERT_EQ(run("return StringManagerLoad(\"level.txt\", false);"), "1");

      o2dTextObject* object = words("text = \"GREETING_TEXT\";");
      EXPECT_EQ(text("Words.text"), "GREETING_TEXT");
      EXPECT_EQ(std::string(object->getText().getPtr8()), "Hello there");
      // Text that matches no key is shown as it stands. The old key must go too, or the field
      // would go on answering GREETING_TEXT; the last check finds it empty.
      run("Words.text = \"not a key\";");
      EXPECT_EQ(text("Words.text"), "not a key");
      EXPECT_EQ(std::string(object->getText().getPtr8()), "not a key");
      EXPECT_EQ(object->getKey().length(), 0u);
   }

   // Setting "ad" leaves the cursor after the d, so "bc" lands at the end. A cursor left at the
   // start would give "bcad".
   TEST_F(TextObjects, InsertedTextGoesInAtTheCursorWhichEveryNewTextPutsAtTheEnd)
   {
      o2dTextObject* object = words("text = \"ad\";");
      const std::u16string middle = u"bc";
      // The result, 4, is counted over the whole text and not over the two inserted letters. The
      // cast is needed because char16_t and the engine's UTF16 are different types to the
      // compiler, though both hold 16-bit units.
      EXPECT_EQ(object->insertText(reinterpret_cast<const UTF16*>(middle.c_str())), 4);
      EXPECT_EQ(std::string(object->getText().getPtr8()), "adbc");
   }

   // Two ways in are compared: the field wants the exact upper case name, while the method
   // compares strings as the string table interns them, so another casing can pass.
   TEST_F(TextObjects, TheEffectStateFieldTakesExactNamesAndTheMethodInternedOnes)
   {
      // The string table answers a lookup with the spelling it took first: here the upper case one.
      StringTable::insert("STRIKEOUT");
      // The text has two lines of two letters, so an effect that draws lines needs two segments,
      // each 2 * 9 = 18 wide at this scale.
      o2dTextObject* object = words("size = \"100 40\"; lineHeight = 20; aspectRatio = 1; text = \"ab\\ncd\"; font = \"Arial\"; fontSizes = 20;");
      // The lower case name is refused: the state stays NORMAL, no line is built, and the field
      // reads back as empty text instead of "NORMAL".
      run("Words.fontEffectState = \"underline\";");
      EXPECT_EQ(text("Words.getFontEffectState()"), "NORMAL");
      EXPECT_TRUE(object->getLineSegments().empty());
      EXPECT_EQ(text("Words.fontEffectState"), "");

      run("Words.fontEffectState = \"UNDERLINE\";");
      EXPECT_EQ(text("Words.getFontEffectState()"), "UNDERLINE");
      ASSERT_EQ(object->getLineSegments().size(), 2u) << "built at once, one per line";
      EXPECT_EQ(object->getLineSegments()[1].width, 18);

      // An unknown name leaves the state as it was; it does not fall back to NORMAL.
      run("Words.setFontEffectState(\"BOLD\");");
      EXPECT_EQ(text("Words.getFontEffectState()"), "UNDERLINE");
      run("Words.setFontEffectState(\"strikeout\");");
      EXPECT_EQ(text("Words.getFontEffectState()"), "STRIKEOUT");
   }

   // Letters appear during scene ticks, one at most in each, once the interval has passed. When
   // the last letter is out, typing ends by itself and calls the done callback if the third
   // argument asked for it.
   TEST_F(TextObjects, TypingShowsALetterATickAtMostWithItsCallbacks)
   {
      // The letter callback appends the object's text field, which holds the whole text while only
      // part is shown. Three letters therefore give "abc" three times and not "a", "ab", "abc".
      run("function Words::onLetterTyped(%this) { $letters = $letters @ %this.text; }"
          "function Words::onTypingDone(%this) { $done++; }");
      o2dTextObject* object = words("text = \"abc\";");
      run("Words.typeOverTime(0.1, 1, 1);");
      // Three ticks make 0.096 seconds, just short of the 0.1 interval; the fourth reaches 0.128
      // and shows the first letter.
      tick(3);
      EXPECT_EQ(object->getTypedCount(), 0u) << "0.096 seconds";
      tick(1);
      EXPECT_EQ(object->getTypedCount(), 1u);
      // Twelve ticks in all make 0.384 seconds, enough for three intervals of 0.1 and the end of
      // the typing.
      tick(8);
      EXPECT_EQ(variable("letters"), "abcabcabc");
      EXPECT_EQ(variable("done"), "1");
      EXPECT_FALSE(object->isTyping()) << "the whole text shows again";

      // The interval is far shorter than a tick, so 0.032 seconds would cover the whole text; the
      // limit of one letter a tick still holds the count to 2 after two ticks.
      run("$letters = \"\"; Words.typeOverTime(0.001, 1, 0);");
      tick(2);
      EXPECT_EQ(object->getTypedCount(), 2u) << "one letter a tick however short the interval";
      run("Words.stopTypeOverTime();");
      EXPECT_FALSE(object->isTyping());
      EXPECT_EQ(variable("done"), "1") << "no done callback was asked for";
   }

   // The callback runs from inside the scene's tick, so the object disappears while the scene is
   // still working on it. Neither that tick nor the later ones may touch it again.
   TEST_F(TextObjects, ACallbackMayDeleteTheTypingObject)
   {
      run("function Words::onLetterTyped(%this) { %this.delete(); }");
      words("text = \"abc\";");
      // The interval is shorter than one tick, so the first tick types a letter and deletes the
      // object; the other two run on the scene without it.
      run("Words.typeOverTime(0.01, 1, 1);");
      tick(3);
      EXPECT_EQ(Sim::findObject("Words"), nullptr);
   }

   // The four values are tied both ways: a new size changes line height and aspect ratio, and,
   // with word wrap off, a new line height or aspect ratio changes the size.
   TEST_F(TextObjects, SizeLineHeightAndAspectRatioScaleOneAnother)
   {
      o2dTextObject* object = words("wordWrap = 1; size = \"40 20\"; lineHeight = 10; aspectRatio = 1;");
      // Both sides double. The line height follows the height, 10 to 20, and the aspect ratio
      // stays 1 because width and height grew alike.
      run("Words.setSize(80, 40);");
      EXPECT_FLOAT_EQ(object->getLineHeight(), 20.0f);
      EXPECT_FLOAT_EQ(object->getAspectRatio(), 1.0f);
      // Only the height halves: the line height falls back to 10, and the aspect ratio doubles to
      // 2 so that the letters keep their width.
      run("Words.setSize(80, 20);");
      EXPECT_FLOAT_EQ(object->getLineHeight(), 10.0f);
      EXPECT_FLOAT_EQ(object->getAspectRatio(), 2.0f);

      run("Words.wordWrap = 0;");
      tick(1);
      // Doubling the line height from 10 to 20 doubles both sides, 80 by 20 to 160 by 40. Halving
      // the aspect ratio from 2 to 1 then halves the width alone.
      run("Words.lineHeight = 20;");
      EXPECT_EQ(text("Words.getSize()"), "160.000000 40.000000");
      run("Words.aspectRatio = 1;");
      EXPECT_EQ(text("Words.getSize()"), "80.000000 40.000000");
   }

   // A line height of 0 shares the object's height among its lines: nothing divides by it.
   TEST_F(TextObjects, ZeroLineHeightsAspectRatiosAndSizesScaleNothing)
   {
      // Both values start at 0, so the first change of each has no old value to form a ratio with:
      // 12 / 0 must not reach the size, which stays 40 by 20.
      o2dTextObject* object = words("wordWrap = 1; size = \"40 20\"; lineHeight = 0; aspectRatio = 0;");
      run("Words.wordWrap = 0;");
      tick(1);
      run("Words.lineHeight = 12;");
      EXPECT_EQ(text("Words.getSize()"), "40.000000 20.000000");
      run("Words.aspectRatio = 2;");
      EXPECT_EQ(text("Words.getSize()"), "40.000000 20.000000");
      // The first call scales the line height from 12 to 0. The second starts from a height of 0,
      // so there is no ratio and the line height stays 0 instead of becoming infinite or nan.
      run("Words.setSize(0, 0); Words.setSize(10, 10);");
      EXPECT_FLOAT_EQ(object->getLineHeight(), 0.0f) << "scaled to no height, and from none";
      EXPECT_FLOAT_EQ(object->getAspectRatio(), 2.0f);
   }

   // Text, font face, sizes and settings must all reach the copy, and the sizes must come across
   // once and in their order.
   TEST_F(TextObjects, ACloneTakesTheTextWithTheSettingsAndSizes)
   {
      words("text = \"copied\"; font = \"Arial\"; fontSizes = \"20 10\"; textAlign = Right; lineHeight = 20;"
            " hideOverflow = 0; snapToInteger = 1;");
      ConsoleCapture console;
      // The copy gets a name of its own so that it can be found apart from Words.
      run("Words.cloneWithBehaviors().setName(Copied);");
      auto* copy = dynamic_cast<o2dTextObject*>(Sim::findObject("Copied"));
      ASSERT_NE(copy, nullptr);
      // A size added twice logs that it already exists, so an empty console shows that the copy
      // did not receive its sizes a second time.
      EXPECT_EQ(console.texts(), std::vector<std::string>{}) << "the sizes the fields gave are built once";
      EXPECT_EQ(std::string(copy->getText().getPtr8()), "copied");
      EXPECT_EQ(text("Copied.font SPC Copied.fontSizes SPC Copied.textAlign SPC Copied.hideOverflow SPC "
                     "Copied.snapToInteger"),
                "Arial 20 10 Right 0 1");
      EXPECT_EQ(copy->getFontSizeCount(), 2u);
   }

   // The colour is written through one name and read through the other. The two print differently:
   // the method gives six decimals, the field the short form.
   TEST_F(TextObjects, TheTextColourIsTheBlendColour)
   {
      words("textColor = \"1 0 0 0.5\";");
      EXPECT_EQ(text("Words.getBlendColor()"), "1.000000 0.000000 0.000000 0.500000");
      EXPECT_EQ(text("Words.textColor"), "1 0 0 0.5");
   }

   // A GUI control places a text object by canvas pixels; a text that grows keeps its left edge.
   TEST_F(TextObjects, ACanvasPlacedTextKeepsItsEdgeWhenItsTextChanges)
   {
      // At this scale "ab" is 18 units wide and "abcd" 36, so the change of text doubles the width
      // and leaves the height alone.
      o2dTextObject* object = words("text = \"ab\"; font = \"Arial\"; fontSizes = 20; lineHeight = 20; aspectRatio = 1;");
      Canvas = mCanvas;
      run("new GuiControl(TextPanel); TextPanel.addO2DObject(Words);");
      EXPECT_TRUE(object->getCanvasPositioning());
      // A position is the object's centre, so an edge is the centre less half the size. For the
      // left edge to stay put while the width grows by 18, the centre has to move right by 9.
      const F32 left = object->getPhysics().getPosition().x - object->getPhysics().getHalfSize().x;
      const F32 top = object->getPhysics().getPosition().y - object->getPhysics().getHalfSize().y;
      run("Words.text = \"abcd\";");
      EXPECT_EQ(text("Words.getSize()"), "36.000000 20.000000");
      EXPECT_FLOAT_EQ(object->getPhysics().getPosition().x - object->getPhysics().getHalfSize().x, left);
      EXPECT_FLOAT_EQ(object->getPhysics().getPosition().y - object->getPhysics().getHalfSize().y, top);
   }
}
