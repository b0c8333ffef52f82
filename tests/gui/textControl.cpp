// The text control: a label that keeps up to 1024 characters, shows a string-manager key's value
// while scripts still read the key, sizes itself to its text, follows its bound variable, and
// draws in its own font and colour or its profile's.
#include "support/consoleCapture.h"
#include "support/guiTestFixture.h"
#include "support/scratchHome.h"

#include "game/stringManager.h"
#include "gui/controls/guiTextCtrl.h"
#include "gui/core/guiCanvas.h"
#include "platform/platformWindow.h"

#include <filesystem>
#include <fstream>

namespace
{
   // Puts a single text control on a canvas and checks both what script reads back and what a
   // frame really draws. The two can differ: a known string key is drawn as its value, while
   // reading the text gives the key. Drawn text runs pile up over a test, so the helpers either
   // skip the earlier ones or take the newest. String files go to a scratch directory that is
   // entered only when a test loads strings.
   class TextControl : public GuiCanvasTest
   {
   protected:
      // Label draws in blue, so the profile's colour can be told from the control's own black or
      // red. Sized copies Label and adds automatic width and height.
      void SetUp() override
      {
         GuiCanvasTest::SetUp();
         run("new GuiControlProfile(Label) { fontType = \"Arial\"; fontSize = 14; fontColor = \"0 0 255\"; };"
             "new GuiControlProfile(Sized : Label) { autoSizeWidth = true; autoSizeHeight = true; };"
             "new GuiControl(Content);"
             "Canvas.setContent(Content);");
      }

      void TearDown() override
      {
         // The string manager is one shared instance, so strings loaded here would otherwise reach
         // later tests.
         StringManager::getInstance().resetForTests();
         // The root is empty unless loadStrings was called, and only an entered directory may be
         // left.
         if (!mTexts.mRoot.empty())
         {
            mTexts.leave();
         }
         GuiCanvasTest::TearDown();
      }

      // Loads a string file of these lines, with a speech companion when speech lines are given.
      void loadStrings(const std::string& lines, const std::string& speechLines = std::string())
      {
         // A failed assertion here returns from this helper only; the calling test carries on.
         ASSERT_TRUE(mTexts.enter("orbrix-text-strings"));
         std::filesystem::create_directories(mTexts.path("texts"));
         // The stream is a temporary that closes at the end of the statement, so the file is
         // complete before the manager loads it.
         std::ofstream(mTexts.path("texts/level.txt"), std::ios::binary) << lines;
         if (!speechLines.empty())
         {
            // The companion carries the text file's name with "Speech" added, and its lines use
            // the same keys.
            std::ofstream(mTexts.path("texts/levelSpeech.txt"), std::ios::binary) << speechLines;
         }
         run("StringManagerSetPath(\"texts/\");");
         ASSERT_EQ(run("return StringManagerLoad(\"level.txt\", false);"), "1");
      }

      // Makes the text control, awake in the content.
      GuiTextCtrl* label(const std::string& fields, const char* profile = "Label")
      {
         // The control is added after its fields are set, so waking already sees the text, the
         // profile and the variable.
         run("new GuiTextCtrl(Text) { profile = " + std::string(profile) + "; " + fields +
             " }; Content.add(Text);");
         return control<GuiTextCtrl>("Text");
      }

      // The glyph count and the first vertex's colour of each text run drawn by one frame.
      std::vector<std::pair<size_t, std::vector<unsigned>>> drawnText()
      {
         // The length before the frame marks where this frame's runs begin, so each call reports
         // one frame only.
         const size_t before = DrawingReader::shapesOf(DrawnShape::TextRun).size();
         mCanvas->renderFrame(false, false);
         const std::vector<DrawnShape> shapes = DrawingReader::shapesOf(DrawnShape::TextRun);
         std::vector<std::pair<size_t, std::vector<unsigned>>> runs;
         for (size_t i = before; i < shapes.size(); ++i)
         {
            const DrawnShape& shape = shapes[i];
            const DrawnVertex& v = shape.vertices[0];
            runs.push_back({shape.glyphCount(), {v.red, v.green, v.blue}});
         }
         return runs;
      }

      // Holds the scratch directory from loadStrings until TearDown.
      ScratchHome mTexts;
   };

   TEST_F(TextControl, TextsKeepTheirFirst1024Characters)
   {
      const std::string longText(1500, 'x');
      GuiTextCtrl* text = label("text = \"" + longText + "\";");
      // The limit applies to the text field at creation as well as to setText, and reading back
      // gives the shortened text.
      EXPECT_EQ(std::string(text->getScriptValue()), std::string(1024, 'x'));
      run("Text.setText(\"" + std::string(1500, 'y') + "\");");
      EXPECT_EQ(run("return Text.text;"), std::string(1024, 'y'));
      run("Text.setText(\"short\");");
      EXPECT_EQ(run("return Text.getValue();"), "short");
   }

   TEST_F(TextControl, AKnownKeyShowsItsValueWhileScriptsReadTheKey)
   {
      loadStrings("GREETING = Hello there\n");
      GuiTextCtrl* text = label("text = \"GREETING\";", "Sized");
      // Waking measures the key itself; setting the text measures the value.
      const S32 advance = FakePlatformFont::Advance;
      // "GREETING" has 8 letters. Its value "Hello there" has 10 letters and a space, which has an
      // advance of its own.
      EXPECT_EQ(text->getExtent().x, 8 * advance);
      EXPECT_EQ(text->getExtent().y, S32(FakePlatformFont::Height) + 4);
      run("Text.setText(\"GREETING\");");
      EXPECT_EQ(text->getExtent().x, 10 * advance + FakePlatformFont::SpaceAdvance);
      EXPECT_EQ(run("return Text.text;"), "GREETING");
      EXPECT_EQ(run("return Text.getValue();"), "GREETING");
      ASSERT_EQ(drawnText().size(), 1u);
      EXPECT_EQ(drawnText()[0].first, 10u) << "the value's glyphs, its space drawing none";
   }

   TEST_F(TextControl, AKeysSpeechIsAskedForOnceOverManyFramesAndAgainOnceTheSpeechIsCleared)
   {
      loadStrings("GREETING = Hello there\n", "GREETING = vo_greeting\n");
      label("text = \"GREETING\";");
      // Capturing starts after loading and waking, so only messages from the frames are kept.
      ConsoleCapture capture;
      // One failed request prints both lines, so a second request would double the list.
      const std::vector<std::string> failedSpeech = {"vo_greeting Could not find event",
                                                     "vo_greeting: Faild To Play"};
      const auto drawFrames = [this]
      {
         for (int frame = 0; frame < 8; frame++)
         {
            const auto runs = drawnText();
            ASSERT_EQ(runs.size(), 1u);
            EXPECT_EQ(runs[0].first, 10u) << "the value is shown whether its speech plays or not";
         }
      };
      drawFrames();
      // Eight frames have drawn the text, yet the pair of messages is there once.
      EXPECT_EQ(capture.texts(), failedSpeech);

      // Emptying the capture lets the same expected list prove exactly one more request.
      capture.clear();
      run("StringManagerClearCurAudio(); StringManagerGet(\"GREETING\");");
      drawFrames();
      EXPECT_EQ(capture.texts(), failedSpeech);
   }

   TEST_F(TextControl, TheFontFieldLoadsAnOwnFontReadsEmptyAndDrawsInTheOwnColour)
   {
      label("text = \"ab\";");
      EXPECT_EQ(drawnText(), (std::vector<std::pair<size_t, std::vector<unsigned>>>{{2, {0, 0, 255}}}));
      run("Text.setFont(\"Courier\", 20);");
      EXPECT_EQ(drawnText()[0].second, (std::vector<unsigned>{0, 0, 255}))
         << "setFont keeps the profile's colour";
      run("Text.setFontColor(255, 0, 0, 255);");
      EXPECT_EQ(drawnText()[0].second, (std::vector<unsigned>{255, 0, 0}));

      run("Text.delete();");
      // The size is taken from after the last comma, so the face name keeps its own comma and is
      // requested as "Times, New".
      label("text = \"ab\"; font = \"Times, New, 18\";");
      EXPECT_EQ(run("return Text.font;"), "");
      // No colour was given, so the text no longer follows the profile's blue once the font field
      // is used.
      EXPECT_EQ(drawnText()[0].second, (std::vector<unsigned>{0, 0, 0})) << "the own colour, black";
      EXPECT_EQ(FakePlatformFont::requests().back(), "Times, New");
   }

   TEST_F(TextControl, AlignmentWordsAreReadIgnoringCase)
   {
      // Two characters are far narrower than 100 pixels, so the three alignments lie well over 30
      // pixels apart.
      label("text = \"ab\"; extent = \"100 20\";");
      const auto firstX = [this]
      {
         mCanvas->renderFrame(false, false);
         // Runs from earlier frames are still in the list, and the last one belongs to the frame
         // just drawn.
         const std::vector<DrawnShape> runs = DrawingReader::shapesOf(DrawnShape::TextRun);
         float x = 1e9f;
         for (const DrawnVertex& v : runs.back().vertices)
         {
            x = std::min(x, v.x);
         }
         return x;
      };
      const float left = firstX();
      run("Text.setAlignment(\"center\");");
      const float centred = firstX();
      EXPECT_GT(centred, left + 30);
      // An unknown word gives left alignment instead of keeping the centred one.
      run("Text.setAlignment(\"middle\");");
      EXPECT_EQ(firstX(), left);
      run("Text.setAlignment(\"Right\");");
      EXPECT_GT(firstX(), centred + 30);
   }

   TEST_F(TextControl, TheBoundVariableIsCutToMaxLengthOnWakeOnlyAndFollowedEveryFrame)
   {
      run("$LabelText = \"" + std::string(2000, 'v') + "\";");
      // maxLength cuts the 2000 characters to 10 as the control wakes.
      label("variable = \"$LabelText\"; maxLength = 10;");
      EXPECT_EQ(run("return Text.getValue();"), std::string(10, 'v'));
      // The new value is longer than maxLength and still arrives whole with the next frame.
      run("$LabelText = \"" + std::string(50, 'w') + "\";");
      mCanvas->renderFrame(true, false);
      EXPECT_EQ(run("return Text.getValue();"), std::string(50, 'w'));
      // The binding works both ways: setting the text writes the variable.
      run("Text.setText(\"set\");");
      EXPECT_EQ(variable("$LabelText"), "set");
   }

   TEST_F(TextControl, AnUnknownTextIdNameLeavesTheText)
   {
      label("text = \"kept\";");
      // An id name that cannot be found changes nothing, and the textID field reads back empty.
      run("Text.setTextID(\"$NoSuchId\");");
      EXPECT_EQ(run("return Text.getValue();"), "kept");
      EXPECT_EQ(run("return Text.textID;"), "");
   }
}
