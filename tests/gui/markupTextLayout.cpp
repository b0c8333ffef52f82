// The markup view's reflow: tags change the style of the runs after them or show as text when
// their form is wrong, words wrap and break only when alone on a line, bitmaps take gaps that
// text flows around, clipping ends a run with an ellipsis, and the strip function leaves the
// plain text.
#include "support/consoleCapture.h"
#include "support/guiTestFixture.h"

#include "gui/controls/guiMLTextCtrl.h"

#include <string>
#include <vector>

namespace
{
   // Each test hands one piece of markup to layout(), which replaces the view's text, reflows it
   // at once and turns the resulting lines and atoms into strings, so that a whole layout is
   // compared in one expectation. Tests that need more than texts and positions read the styles,
   // links or placed bitmaps from the view right after that call. The view is 100 pixels wide, and
   // the expected positions are sums of the fake font's letter and blank widths within it.
   class MarkupTextLayout : public GuiCanvasTest
   {
   protected:
      void SetUp() override
      {
         GuiCanvasTest::SetUp();
         // The fake font: 20 high, baseline 16, letters 9 and blanks 5 wide.
         run("new GuiControlProfile(MarkupProfile) { fontType = \"Arial\"; fontSize = 14;"
             " fontColor = \"10 20 30\"; fontColorLink = \"0 0 200\"; fontColorLinkHL = \"200 0 200\"; };"
             "new GuiControl(Content) { extent = \"1024 768\"; }; Canvas.setContent(Content);"
             "new GuiMLTextCtrl(View) { profile = MarkupProfile; position = \"0 0\"; extent = \"100 200\"; };"
             "Content.add(View);");
         mView = control<GuiMLTextCtrl>("View");
      }

      // Lays the text out and describes each line as "y+height:" then its atoms as
      // "text@x,y" (an ellipsis shown as "...").
      std::vector<std::string> layout(const std::string& text)
      {
         // The reflow must report that it did the work; otherwise the lines read below would
         // belong to an earlier text.
         mView->setTextContent(U32(text.size()), text.c_str());
         EXPECT_TRUE(mView->reflowIfDirty());
         std::vector<std::string> lines;
         for (const GuiMLTextCtrl::Line* line = mView->getLines(); line; line = line->next)
         {
            std::string described = std::to_string(line->y) + "+" + std::to_string(line->height) + ":";
            for (const GuiMLTextCtrl::Atom* atom = line->atoms; atom; atom = atom->next)
            {
               described += " " + atomText(atom) + (atom->isClipped ? "..." : "") + "@" +
                            std::to_string(atom->xStart) + "," + std::to_string(atom->yStart);
            }
            lines.push_back(described);
         }
         return lines;
      }

      std::string atomText(const GuiMLTextCtrl::Atom* atom) const
      {
         // createSubstring8 hands back an array that has to be freed here, so the characters are
         // copied into the result first.
         UTF8* text = mView->getTextContent().createSubstring8(U32(atom->textStart), U32(atom->len));
         const std::string result(reinterpret_cast<const char*>(text));
         delete[] text;
         return result;
      }

      // Needs a first line, which even an empty text has, and returns null when that line holds no
      // runs. Runs on later lines are not reached through next.
      const GuiMLTextCtrl::Atom* firstAtom() const { return mView->getLines()->atoms; }

      GuiMLTextCtrl* mView = nullptr;
   };

   TEST_F(MarkupTextLayout, AnEmptyTextIsOneLineOfTheBaseFontsHeight)
   {
      EXPECT_EQ(layout(""), std::vector<std::string>{"0+20:"});
      EXPECT_EQ(mView->getContentHeight(), 20);
   }

   // A start above 0 is the length of the tag that was taken in: the font tag with size 64 is 15
   // characters long, so x starts at 15. Sizes 64 and 65 lie on either side of the upper limit. A
   // colour of four digits is refused while six and eight pass, and the upper-case SHADOW shows
   // that case does not matter.
   TEST_F(MarkupTextLayout, MalformedTagsShowAsTextAndWellFormedOnesTakeEffect)
   {
      // Where the first run starts: 0 when the "<" shows as text.
      const struct
      {
         const char* text;
         S32 firstRun;
      } cases[] = {
         {"<font:Arial:65>x", 0},
         {"<font:Arial:0>x", 0},
         {"<font:Arial:-5>x", 0},
         {"<font::12>x", 0},
         {"<font:Arial:64>x", 15},
         {"<color:FF00>x", 0},
         {"<color:FF0000>x", 14},
         {"<color:FF000080>x", 16},
         {"<a:http://x>y</a>", 0},
         {"<tag:>x", 0},
         {"<shadow:1>x", 0},
         {"<SHADOW:1:2>x", 12},
         {"<unknown>x", 0},
         {"<just:middle>x", 0},
         {"<spush", 0},
      };
      for (const auto& c : cases)
      {
         layout(c.text);
         ASSERT_NE(firstAtom(), nullptr) << c.text;
         EXPECT_EQ(firstAtom()->textStart, c.firstRun) << c.text;
      }
   }

   TEST_F(MarkupTextLayout, StyleTagsColourTheRunsAfterThemAndPopBackToTheOneBelow)
   {
      // The four letters take 36 pixels and stay on one line, so next reaches all the runs. Colour
      // and shadow are set before the push and outlive the first pop; the link colour is set after
      // it and is undone. The two further pops find nothing left to take off.
      layout("a<color:FF000080><shadow:1:-2><spush><linkcolor:00FF00>b<spop>c<spop><spop>d");
      std::vector<const GuiMLTextCtrl::Style*> styles;
      for (const GuiMLTextCtrl::Atom* atom = firstAtom(); atom; atom = atom->next)
      {
         styles.push_back(atom->style);
      }
      ASSERT_EQ(styles.size(), 4u);
      EXPECT_EQ(styles[0]->color, ColorI(10, 20, 30, 255));
      EXPECT_EQ(styles[0]->shadowOffset, Point2I(0, 0)) << "the first run keeps its look";
      EXPECT_EQ(styles[1]->color, ColorI(255, 0, 0, 128));
      EXPECT_EQ(styles[1]->linkColor, ColorI(0, 255, 0, 255));
      EXPECT_EQ(styles[1]->shadowOffset, Point2I(1, -2));
      EXPECT_EQ(styles[2]->linkColor, ColorI(0, 0, 200, 255)) << "popped to the style under the push";
      EXPECT_EQ(styles[2]->color, ColorI(255, 0, 0, 128));
      EXPECT_EQ(styles[3]->color, ColorI(255, 0, 0, 128)) << "the base style is never popped";
   }

   TEST_F(MarkupTextLayout, FontTagsShareOneCacheEntryPerFaceAndSize)
   {
      layout("<font:Courier:20>a<font:Arial:14>b<font:Courier:20>c");
      const GuiMLTextCtrl::Atom* atom = firstAtom();
      ASSERT_NE(atom, nullptr);
      EXPECT_STREQ(atom->style->font->faceName, "Courier");
      EXPECT_EQ(atom->style->font->size, 20u);
      EXPECT_STREQ(atom->next->style->font->faceName, "Arial");
      // Compares pointers, not names and sizes: the third tag must find the first one's entry
      // although another font came in between.
      EXPECT_EQ(atom->next->next->style->font, atom->style->font);
   }

   TEST_F(MarkupTextLayout, DuplicateTagNumbersWarnOnceAndKeepTheFirst)
   {
      ConsoleCapture console;
      layout("<tag:1>a\n<tag:1>b");
      EXPECT_EQ(console.texts(), std::vector<std::string>{"GuiMLTextCtrl - can't add duplicate line tags!"});
   }

   TEST_F(MarkupTextLayout, WordsWrapAndAWordWiderThanTheLineBreaksOnlyWhenAlone)
   {
      // Eleven letters fit in 100 pixels.
      EXPECT_EQ(layout("aaaaaaaaaaaaaaa"), (std::vector<std::string>{"0+20: aaaaaaaaaaa@0,0", "20+20: aaaa@0,20"}));
      // The long word is 135 pixels wide and fits on no line, yet it first moves below the short
      // one and is cut into 11 and 4 letters only there. The blank stays in the run before the
      // wrap.
      EXPECT_EQ(layout("ab aaaaaaaaaaaaaaa"),
                (std::vector<std::string>{"0+20: ab @0,0", "20+20: aaaaaaaaaaa@0,20", "40+20: aaaa@0,40"}));
      EXPECT_EQ(layout("ab\ncd<br>ef"),
                (std::vector<std::string>{"0+20: ab@0,0", "20+20: cd@0,20", "40+20: ef@0,40"}));
   }

   TEST_F(MarkupTextLayout, JustificationMarginsAndTabStopsPlaceTheRuns)
   {
      // The two letters are 18 pixels wide: centred they start at (100 - 18) / 2 = 41, and
      // right-justified at 100 - 18 = 82.
      EXPECT_EQ(layout("<just:center>ab"), std::vector<std::string>{"0+20: ab@41,0"});
      EXPECT_EQ(layout("<just:right>ab"), std::vector<std::string>{"0+20: ab@82,0"});
      EXPECT_EQ(layout("<lmargin:10>ab"), std::vector<std::string>{"0+20: ab@10,0"});
      EXPECT_EQ(layout("<lmargin%:50>ab"), std::vector<std::string>{"0+20: ab@50,0"});
      EXPECT_EQ(layout("<rmargin:40>aaaaa"), (std::vector<std::string>{"0+20: aaaa@0,0", "20+20: a@0,20"}));
      // There is no stop beyond 60, so the third tab adds no space and d follows c directly at 60
      // + 9 = 69.
      EXPECT_EQ(layout("<tab:30,60>a\tb\tc\td"), std::vector<std::string>{"0+20: a@0,0 b@30,0 c@60,0 d@69,0"});
      EXPECT_EQ(layout("<lmargin:60><rmargin:50>ab"), std::vector<std::string>{"0+20:"})
         << "margins that leave no room leave the runs out";
   }

   TEST_F(MarkupTextLayout, ClippingEndsTheRunWithAnEllipsisAndTextGoesOnAfterTheClip)
   {
      // The ellipsis takes 27 pixels, leaving room for two letters in 50.
      EXPECT_EQ(layout("<clip:50>aaaaaaaaaa</clip>b"), std::vector<std::string>{"0+20: aa...@0,0 b@50,0"});
      // The first run ends at 27 and fits, the second would end at 90 and does not. The second
      // loses its text, the first is cut to two letters to make room for the ellipsis, and the
      // emptied atom stays in the line at 18.
      EXPECT_EQ(layout("<clip:50>aaa<color:FF0000>aaaaaaa</clip>"),
                std::vector<std::string>{"0+20: aa...@0,0 @18,0"})
         << "a run that no longer fits is emptied and the last whole one is shortened";
      EXPECT_EQ(layout("<clip:50>aaaa</clip>"), std::vector<std::string>{"0+20: aaaa@0,0"});
   }

   TEST_F(MarkupTextLayout, BitmapsTakeTheFirstGapWideEnoughAndTextFlowsBesideThemToTheirBottom)
   {
      // The bitmaps must be known by name before a layout asks for them. One is 120 pixels wide,
      // more than the view; the other is 40 x 30 and so reaches into the second line.
      keepRowsBitmap("wide", {std::string(120, '.')}, BitmapTexture);
      keepRowsBitmap("tall", std::vector<std::string>(30, std::string(40, '.')), BitmapTexture);
      EXPECT_EQ(layout("<bitmap:wide>ab"), std::vector<std::string>{"0+20: ab@0,0"});
      EXPECT_EQ(mView->getPlacedBitmaps(), nullptr) << "wider than the margins";

      // Beside the bitmap 60 pixels are left. The first word and its blank take 50, so the second
      // word wraps. Its line starts at y 20, above the bitmap's bottom at 30, and is therefore
      // indented too.
      EXPECT_EQ(layout("<bitmap:tall>aaaaa aaaaa"),
                (std::vector<std::string>{"0+20: aaaaa @40,0", "20+20: aaaaa@40,20"}));
      const GuiMLTextCtrl::PlacedBitmap* placed = mView->getPlacedBitmaps();
      ASSERT_NE(placed, nullptr);
      EXPECT_EQ(RectI(placed->x, placed->y, placed->width, placed->height), RectI(0, 0, 40, 30));

      EXPECT_EQ(layout("<bitmap:tall>ab\ncd\nef"),
                (std::vector<std::string>{"0+20: ab@40,0", "20+20: cd@40,20", "40+20: ef@0,40"}))
         << "the line below the bitmap's bottom starts at the margin";
      EXPECT_EQ(layout("<just:right><bitmap:tall>ab"), std::vector<std::string>{"0+20: ab@42,0"});
      EXPECT_EQ(mView->getPlacedBitmaps()->x, 60);
      // The bitmap follows ab at x 18 and ends at 58, where cd starts. The sbreak tag passes every
      // line still beside the bitmap: the one at y 20 stays empty, and ef lands at 40, below the
      // bottom at 30.
      EXPECT_EQ(layout("ab<bitmapk:tall>cd<sbreak>ef"),
                (std::vector<std::string>{"0+20: ab@0,0 cd@58,0", "20+20:", "40+20: ef@0,40"}))
         << "a bitmap kept clear of others still joins the line";
      EXPECT_EQ(layout("<bitmap:missing>ab"), std::vector<std::string>{"0+20: ab@0,0"});
      EXPECT_EQ(layout("<bitmap:" + std::string(300, 'n') + ">ab"), std::vector<std::string>{"0+20: ab@0,0"})
         << "a name too long for the cache is left out";
   }

   TEST_F(MarkupTextLayout, ARunWiderThanAnyLineIsDroppedInsteadOfLoopingForEver)
   {
      keepRowsBitmap("tall", std::vector<std::string>(30, std::string(40, '.')), BitmapTexture);
      // Only 5 pixels are left beside the margin, less than one letter, so breaking the word
      // cannot make it fit.
      EXPECT_EQ(layout("<lmargin:95>WWW"), (std::vector<std::string>{"0+20:", "20+20:"}));
      // A right margin beyond the view adds no room: from 99 a single pixel is left, too little
      // for the bitmap and for the letter.
      EXPECT_EQ(layout("<rmargin:1000><lmargin:99><bitmap:tall>a"),
                (std::vector<std::string>{"0+20:", "20+20:", "40+20:"}));
      EXPECT_EQ(mView->getPlacedBitmaps(), nullptr);
   }

   TEST_F(MarkupTextLayout, LinksKeepTheirTargetAndMarkGameLinks)
   {
      layout("<a:GameLinkOne>x</a><a:web>y</a>z");
      const GuiMLTextCtrl::Atom* atom = firstAtom();
      ASSERT_NE(atom->link, nullptr);
      EXPECT_TRUE(atom->link->isGameLink);
      // The target is kept as a range of the markup text: it starts after the tag's three opening
      // characters, and GameLinkOne is 11 long.
      EXPECT_EQ(atom->link->textStart, 3);
      EXPECT_EQ(atom->link->len, 11);
      EXPECT_FALSE(atom->next->link->isGameLink);
      EXPECT_EQ(atom->next->next->link, nullptr);
   }

   // Stripping knows fewer forms than the layout: the eight-digit colour, the shadow and the
   // bitmapk tags take effect in a layout but stay in the stripped text. Tabs, newlines and other
   // control characters vanish without a blank in their place. The literal with the control
   // character is split before d because a hex escape takes in every hex digit that follows it.
   TEST_F(MarkupTextLayout, StrippingLeavesThePlainTextAndTheTagsTheLayoutKeepsAsText)
   {
      const struct
      {
         const char* text;
         const char* stripped;
      } cases[] = {
         {"<font:Arial:14>Hello<br>World", "Hello<br>World"},
         {"<color:FF0000>x", "x"},
         {"<color:FF000080>x", "<color:FF000080>x"},
         {"<shadow:1:1>s", "<shadow:1:1>s"},
         {"<bitmapk:b>x<bitmap:b>y", "<bitmapk:b>xy"},
         {"a\tb\nc\x01" "d", "abcd"},
         {"<a:x>link</a> <just:center><tab:1,2><lmargin%:5><div:1><clip:3>t</clip>", "link t"},
         {"<a:http://x>y", "<a:http://x>y"},
         {"<", "<"},
      };
      for (const auto& c : cases)
      {
         EXPECT_EQ(GuiMLTextCtrl::stripControlChars(c.text), c.stripped) << c.text;
      }
      const std::string longText(200, 'x');
      EXPECT_EQ(run("return StripMLControlChars(\"" + longText + "\");"), longText);
   }
}
