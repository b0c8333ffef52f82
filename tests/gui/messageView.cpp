// The message view: messages are broken at newlines and wrapped to the width
// with indented later lines, links found by their prefixes in any letter case
// are drawn in the match colour and reported when clicked on, the view grows
// with its lines and follows the bottom of a scroll control, and it lets go of
// its vector when asked, when put to sleep and when the vector goes.
#include "support/consoleCapture.h"
#include "support/guiTestFixture.h"

#include "gui/controls/guiMessageVectorCtrl.h"
#include "gui/controls/guiScrollCtrl.h"

#include <string>
#include <vector>

namespace
{
   using Range = GuiMessageVectorCtrl::TextRange;

   // Writes each range as start-end with a blank after it, so expected strings end in a blank too.
   // Both ends are inclusive: "0-0" is one character, and an empty line has its end one below its
   // start, as in "2-1" or "0--1".
   std::string describe(const std::vector<Range>& ranges)
   {
      std::string text;
      for (const Range& range : ranges)
      {
         text += std::to_string(range.start) + "-" + std::to_string(range.end) + " ";
      }
      return text;
   }

   // The fixture puts Content on the canvas and creates the vector Messages, but no view. Each
   // test makes its own, and a view has to be awake, here by being added to Content, before it can
   // attach to the vector.
   class MessageView : public GuiCanvasTest
   {
   protected:
      void SetUp() override
      {
         GuiCanvasTest::SetUp();
         // The fake font: 20 high, baseline 16, letters 9 and blanks 5 wide.
         run("new GuiControlProfile(ChatProfile) { modal = true; fontType = "
             "\"Arial\"; fontSize = 14;"
             " fontColor = \"10 20 30\"; fontColors[1] = \"200 0 0\"; };"
             "new GuiControl(Content) { extent = \"1024 768\"; }; "
             "Canvas.setContent(Content);"
             "new MessageVector(Messages);");
      }

      // A view named View at (100, 100), 100 wide, in Content.
      GuiMessageVectorCtrl* view(const std::string& fields = "")
      {
         // The caller's fields come last, so they override the defaults; several tests widen the
         // view to 300 this way. The index of a prefix in allowedMatches is what a link later
         // reports as its specialType: 0 for http, 1 for web.
         run("new GuiMessageVectorCtrl(View) { profile = ChatProfile; position = "
             "\"100 100\"; extent = \"100 20\";"
             " allowedMatches[0] = \"http\"; allowedMatches[1] = \"web\"; " +
             fields + " }; Content.add(View);");
         return control<GuiMessageVectorCtrl>("View");
      }
   };

   TEST_F(MessageView, MessagesBreakAtNewlinesAndWrapAfterTheLastBlankThatFits)
   {
      GuiMessageVectorCtrl* shown = view();
      // The doubled backslashes leave \n for the script to turn into a newline.
      run("Messages.pushBackLine(\"a\\n\\nb\", 0); Messages.pushBackLine(\"\", 0);"
          "Messages.pushBackLine(\"aaaaaaaaaaaaaaa\", 0); "
          "Messages.pushBackLine(\"aaaa aaaa aaaa\", 0);"
          "Messages.pushBackLine(\"a\\n\", 0);");
      EXPECT_EQ(run("return View.attach(Messages);"), "1");
      ASSERT_EQ(shown->getMessageCount(), 5u);
      // The characters are a at 0, newlines at 1 and 2, and b at 3. The newlines belong to no
      // range, so the empty line between them starts at 2 and ends at 1.
      EXPECT_EQ(describe(shown->getVisualLines(0)), "0-0 2-1 3-3 ") << "a, an empty line, b";
      EXPECT_EQ(describe(shown->getVisualLines(1)), "0--1 ") << "an empty message still takes a line";
      // Eleven letters take 99 of the 100 pixels and a twelfth would need 108. With no blank to
      // break at, the word is cut there.
      EXPECT_EQ(describe(shown->getVisualLines(2)), "0-10 11-14 ") << "a word is cut after what fits";
      // The third word does not fit as a whole: its letters begin at 82 pixels and would end at
      // 118. The line goes back to the blank at 9, and the rest starts at 10.
      EXPECT_EQ(describe(shown->getVisualLines(3)), "0-9 10-13 ") << "the blank stays on the first line";
      EXPECT_EQ(describe(shown->getVisualLines(4)), "0-0 ") << "no empty line after a final newline";
      // The five messages take 3, 1, 2, 2 and 1 lines, nine in all at 20 pixels each. The width
      // stays as it was.
      EXPECT_EQ(shown->getExtent(), Point2I(100, 9 * 20));
   }

   TEST_F(MessageView, LaterLinesAreNarrowerByTheIndent)
   {
      GuiMessageVectorCtrl* shown = view("lineContinuedIndex = 30;");
      // 22 letters: 11 fit in 100 pixels, then 7 in the 70 left beside the indent.
      run("Messages.pushBackLine(\"aaaaaaaaaaaaaaaaaaaaaa\", 0); "
          "View.attach(Messages);");
      // Seven letters take 63 of the 70 pixels and an eighth would need 72. The last four letters
      // go on a third line, indented like the second.
      EXPECT_EQ(describe(shown->getVisualLines(0)), "0-10 11-17 18-21 ");
   }

   TEST_F(MessageView, LinksAreFoundInAnyLetterCaseAndSplitTheirLines)
   {
      // At 300 pixels both messages stay on one line, so the pieces checked below are split by
      // links alone and not by wrapping.
      GuiMessageVectorCtrl* shown = view("extent = \"300 20\";");
      run("Messages.pushBackLine(\"Go WEB://x.y now\", 0);"
          "Messages.pushBackLine(\"web://a http://b\", 0); View.attach(Messages);");
      const std::vector<GuiMessageVectorCtrl::SpecialMarker>& first = shown->getSpecials(0);
      ASSERT_EQ(first.size(), 1u);
      EXPECT_EQ(first[0].specialType, 1);
      EXPECT_EQ(first[0].start, 3);
      // The link runs from the W at 3 to the y at 11, both included. The blank at 12 ends it and
      // begins the next piece.
      EXPECT_EQ(first[0].end, 11);
      const std::vector<GuiMessageVectorCtrl::TextElement>& pieces = shown->getElements(0, 0);
      ASSERT_EQ(pieces.size(), 3u);
      EXPECT_EQ(pieces[0].end, 2);
      // This is the position of the link among the message's own markers, not its prefix: the same
      // link has specialType 1.
      EXPECT_EQ(pieces[1].special, 0);
      EXPECT_EQ(pieces[2].start, 12);

      const std::vector<GuiMessageVectorCtrl::SpecialMarker>& second = shown->getSpecials(1);
      // The prefix http stands first in allowedMatches, yet web is found first because it comes
      // earlier in the text.
      ASSERT_EQ(second.size(), 2u) << "the earlier link wins and the scan goes on after it";
      EXPECT_EQ(second[0].specialType, 1);
      EXPECT_EQ(second[1].specialType, 0);
      EXPECT_EQ(second[1].start, 8);
   }

   TEST_F(MessageView, AClickOnALinkPassesItsTextAsTheOnlyArgument)
   {
      view("extent = \"300 20\";");
      // The callback appends each argument in brackets, so a second call would show as a second
      // pair. The message holds a quote and a quit() call to show that link text reaches the
      // callback as plain text and is not run as script.
      run("function View::urlClickCallback(%this, %url) { $clicked = $clicked @ "
          "\"[\" @ %url @ \"]\"; }"
          "$clicked = \"\";"
          "Messages.pushBackLine(\"Go WEB://x.y\\\"; quit(); \\\"\", 0);"
          "Messages.pushBackLine(\"see web://a.b\", 0); View.attach(Messages);");
      // "Go " is 23 pixels wide; the link on the first line starts there, at x 123
      // on the canvas.
      moveTo(130, 105);
      // The view starts at x 100, so 130 is 30 pixels into it, on the first letter of the link. A
      // click counts when press and release are both on the same link.
      mouseButton(KEY_BUTTON0, SI_MAKE);
      mouseButton(KEY_BUTTON0, SI_BREAK);
      EXPECT_EQ(variable("$clicked"), "[WEB://x.y\";]") << "the link ends at the blank";

      run("$clicked = \"\";");
      moveTo(130, 105);
      mouseButton(KEY_BUTTON0, SI_MAKE);
      // This is 5 pixels into the view, on the plain "Go".
      moveTo(105, 105);
      mouseButton(KEY_BUTTON0, SI_BREAK);
      EXPECT_EQ(variable("$clicked"), "") << "released on plain text";
      moveTo(130, 105);
      mouseButton(KEY_BUTTON0, SI_MAKE);
      // This is 50 pixels into the second line, where the other link starts at 32, after "see ".
      moveTo(150, 125);
      mouseButton(KEY_BUTTON0, SI_BREAK);
      EXPECT_EQ(variable("$clicked"), "") << "released on another link";
   }

   TEST_F(MessageView, TheHitTestFindsMessagesByVisualLineAndNothingWithoutLineHeight)
   {
      GuiMessageVectorCtrl* shown = view("lineContinuedIndex = 30;");
      run("Messages.pushBackLine(\"aaaaaaaaaaaaaaa\", 0); "
          "Messages.pushBackLine(\"b http://c\", 0);"
          "View.attach(Messages);");
      const struct
      {
         // Points are relative to the view, not to the canvas, so its position of 100, 100 plays
         // no part.
         Point2I point;
         S32 message;
         S32 special;
      } cases[] = {
         {Point2I(5, 5), 0, -1},    {Point2I(5, 25), -1, -1}, {Point2I(35, 25), 0, -1},
         {Point2I(95, 25), -1, -1}, {Point2I(3, 45), 1, -1},  {Point2I(20, 45), 1, 0},
         {Point2I(5, 500), -1, -1},
      };
      // The first message wraps after 11 letters, and its other four cover x 30 to 66 of the
      // second line. So 5 is in the indent and 95 is past the text, and both miss. In the third
      // line the link starts at 14, after "b ", so 3 hits plain text and 20 the link. At y 500
      // there is no line.
      for (const auto& test : cases)
      {
         const GuiMessageVectorCtrl::Hit hit = shown->hitTest(test.point);
         EXPECT_EQ(hit.message, test.message) << test.point.x << " " << test.point.y;
         EXPECT_EQ(hit.special, test.special) << test.point.x << " " << test.point.y;
      }
      // The spacing of -20 cancels the font height of 20. With a line height of zero no y can be
      // turned into a line, so nothing is hit.
      run("View.lineSpacing = -20;");
      EXPECT_EQ(shown->hitTest(Point2I(5, 5)).message, -1);
   }

   TEST_F(MessageView, LinksAreDrawnInTheMatchColourUnderlinedAndColourCodesCarryOver)
   {
      GuiMessageVectorCtrl* shown = view("extent = \"300 20\"; matchColor = \"0 0 255 255\";");
      run("Messages.pushBackLine(\"\\c1ab http://x cd\", 0); "
          "Messages.pushBackLine(\"ef\", 0); View.attach(Messages);");
      // The reader keeps the shapes drawn earlier, so their number is noted and that many are
      // dropped after the call.
      const std::size_t before = DrawingReader::shapes().size();
      shown->onRender(Point2I(100, 100), RectI(0, 0, 1024, 768));
      std::vector<DrawnShape> drawn = DrawingReader::shapes();
      drawn.erase(drawn.begin(), drawn.begin() + std::ptrdiff_t(before));
      std::vector<DrawnShape> runs;
      std::vector<DrawnShape> lines;
      // Whatever is not a text run counts as a line here, the underline among them.
      for (const DrawnShape& shape : drawn)
      {
         (shape.kind == DrawnShape::TextRun ? runs : lines).push_back(shape);
      }
      // The runs are the text before the link, the link, the text after it, and the second
      // message.
      ASSERT_EQ(runs.size(), 4u);
      auto colour = [](const DrawnShape& run) {
         return std::vector<unsigned>{run.vertices[0].red, run.vertices[0].green, run.vertices[0].blue};
      };
      EXPECT_EQ(colour(runs[0]), (std::vector<unsigned>{200, 0, 0})) << "the colour code";
      EXPECT_EQ(colour(runs[1]), (std::vector<unsigned>{0, 0, 255})) << "the link";
      EXPECT_EQ(colour(runs[2]), (std::vector<unsigned>{200, 0, 0})) << "the code's colour after the link";
      EXPECT_EQ(colour(runs[3]), (std::vector<unsigned>{10, 20, 30})) << "the next message starts afresh";
      ASSERT_FALSE(lines.empty());
      // The last shape that is not text is taken as the underline. It has to be level, so both its
      // ends share one y.
      const DrawnShape& underline = lines.back();
      EXPECT_EQ((std::vector<unsigned>(underline.color, underline.color + 3)),
                (std::vector<unsigned>{0, 0, 255}));
      EXPECT_EQ(underline.vertices[0].y, underline.vertices[1].y);
   }

   TEST_F(MessageView, ItLetsGoOfItsVectorWhenToldAsleepAndWhenTheVectorGoes)
   {
      GuiMessageVectorCtrl* shown = view();
      ConsoleCapture capture;
      // A name that does not exist and an object of another class are refused alike, with the same
      // message.
      EXPECT_EQ(run("return View.attach(NoSuchVector);"), "0");
      EXPECT_EQ(run("return View.attach(Content);"), "0");
      EXPECT_EQ(capture.texts(), (std::vector<std::string>{"Could not find MessageVector: NoSuchVector",
                                                           "Could not find MessageVector: Content"}));
      capture.clear();
      run("View.detach();");
      EXPECT_EQ(capture.texts(), std::vector<std::string>{"GuiMessageVectorCtrl: double detach"});

      run("Messages.pushBackLine(\"a\", 0); Messages.pushBackLine(\"b\", 0); "
          "View.attach(Messages);");
      EXPECT_EQ(shown->getMessageCount(), 2u);
      run("View.detach();");
      // Detaching empties the view, while the vector keeps its lines for the next attach.
      EXPECT_EQ(shown->getMessageCount(), 0u);
      EXPECT_FALSE(shown->isAttached());

      // Taking the view out of Content puts it to sleep, and that detaches it. While asleep it
      // also refuses to attach.
      run("View.attach(Messages); Content.remove(View);");
      EXPECT_FALSE(shown->isAttached()) << "asleep";
      EXPECT_EQ(run("return View.attach(Messages);"), "0");
      // Adding the view back wakes it, so this attach works and the deletion meets an attached
      // view.
      run("Content.add(View); View.attach(Messages); Messages.delete();");
      EXPECT_FALSE(shown->isAttached());
      // The height for two lines, 40, is not kept once the vector is gone.
      EXPECT_EQ(shown->getExtent(), Point2I(100, 20));
   }

   TEST_F(MessageView, AProfileWithoutAFontFailsTheWakeAndTheControlIsDeleted)
   {
      // Arial and Helvetica are listed as well, so that falling back to one of them fails too.
      FakePlatformFont::missingFaces() = {"Nothing", "Arial", "arial", "Helvetica"};
      run("new GuiControlProfile(FontlessProfile) { fontType = \"Nothing\"; fontSize = 14; };"
          "new GuiMessageVectorCtrl(Fontless) { profile = FontlessProfile; }; "
          "Content.add(Fontless);");
      // The list is shared state and has to be emptied, or later tests would lack these faces.
      FakePlatformFont::missingFaces().clear();
      EXPECT_EQ(Sim::findObject("Fontless"), nullptr);
   }

   TEST_F(MessageView, InsideAScrollControlANewLineKeepsTheBottomInViewOnlyWhenItWasThere)
   {
      // The scroll control is 100 high and ten lines need 200, so the view must move for the
      // newest line to show.
      run("new GuiScrollCtrl(Scroll) { profile = ChatProfile; position = \"0 0\"; "
          "extent = \"140 100\";"
          " hScrollBar = \"alwaysOff\"; vScrollBar = \"alwaysOn\"; }; "
          "Content.add(Scroll);"
          "new GuiMessageVectorCtrl(View) { profile = ChatProfile; extent = \"100 "
          "20\"; }; Scroll.add(View);"
          "View.attach(Messages);"
          "for ($i = 0; $i < 10; $i++) Messages.pushBackLine(\"line \" @ $i, 0);");
      GuiScrollCtrl* scroll = control<GuiScrollCtrl>("Scroll");
      GuiMessageVectorCtrl* shown = control<GuiMessageVectorCtrl>("View");
      EXPECT_EQ(shown->getExtent().y, 200);
      // The lower edge of the scroll control's content area. A view that follows the bottom has
      // its own lower edge exactly there.
      const S32 bottom = scroll->getContentPosition().y + scroll->getContentExtent().y;
      EXPECT_EQ(shown->getPosition().y + shown->getExtent().y, bottom) << "following the bottom";

      scroll->scrollTo(0, 0);
      // Noted after scrolling up. Had the view followed the new line, its y would have changed.
      const S32 top = shown->getPosition().y;
      run("Messages.pushBackLine(\"more\", 0);");
      EXPECT_EQ(shown->getPosition().y, top) << "scrolled up, the view stays";
   }
} // namespace
