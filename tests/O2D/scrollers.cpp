// Scrollers: the texture offset in periods, its wrapping between ticks and interpolation, the
// setters' units and refusals, the clamp and texture coordinates drawn, copies and the "2DSC"
// stream part.
#include "support/consoleCapture.h"
#include "support/guiTestFixture.h"
#include "support/imageMapFiles.h"
#include "support/memoryStream.h"

#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dScroller.h"

#include <string>
#include <vector>

namespace
{
   // Back is a 100 by 50 scroller without an image map, so each test chooses when it gets one.
   // Tiles is a single 8 by 8 image in FULL mode, the form a scroller accepts.
   class Scrollers : public GuiTest
   {
   protected:
      void SetUp() override
      {
         GuiTest::SetUp();
         makeImageMap("Tiles", mImages.writeFilledImage("tile", 8, 8),
                      "imageMode = FULL; filterPad = false;");
         run("new o2dSceneGraph(Scene);"
             "new o2dScroller(Back) { scenegraph = Scene; size = \"100 50\"; };");
         mScroller = dynamic_cast<o2dScroller*>(Sim::findObject("Back"));
         ASSERT_NE(mScroller, nullptr);
      }

      std::string text(const std::string& script) { return run("return " + script + ";"); }
      F32 number(const std::string& script) { return std::stof(text(script)); }

      // A tick lasts 0.032 seconds, so a speed of one period a second adds 0.032 to the offset.
      void tick()
      {
         o2dDebugStats stats{};
         mScroller->integrateObject(0.0f, 0.032f, stats);
      }

      // The offsets drawn at the previous tick (delta 1) and at the latest (delta 0).
      std::pair<F32, F32> tickOffsetsX()
      {
         // The previous offset has to be copied before the second call overwrites it; afterwards
         // the scroller is left at the latest tick.
         mScroller->interpolateTick(1.0f);
         const F32 previous = mScroller->getRenderOffset().x;
         mScroller->interpolateTick(0.0f);
         return {previous, mScroller->getRenderOffset().x};
      }

      ImageMapFolder mImages;
      o2dScroller* mScroller = nullptr;
   };

   TEST_F(Scrollers, TheOffsetAdvancesInPeriodsAndIsReducedOnlyOnATickThatCrossesNoBoundary)
   {
      run("Back.setRepeat(2, 1); Back.setScroll(50, 0);");
      tick();
      EXPECT_EQ(mScroller->getScrollPositionX(), 0.0f) << "nothing scrolls without an image map";

      run("Back.setImageMap(Tiles);");
      tick();
      EXPECT_NEAR(mScroller->getScrollPositionX(), 0.032f, 1e-6f)
         << "a period a second: 100 wide, 2 repeats, 50/s";

      // The crossing tick keeps its offset beyond 1, because reducing only the current end would
      // make the frames between 0.99 and 0.022 run backwards over almost a whole period. The next
      // tick takes a whole period off both ends, so the blend between them moves on smoothly.
      struct Case
      {
         F32 speed;
         F32 start;
         F32 crossed;
         F32 reducedPrevious;
         F32 reducedCurrent;
      };
      // First case: 0.99 + 0.032 = 1.022 stays as it is; the next tick starts from 1.022 - 1 =
      // 0.022 and reaches 0.022 + 0.032 = 0.054. The second case mirrors it, and its offset stays
      // negative instead of being wrapped into 0 to 1.
      const Case cases[] = {{50.0f, 0.99f, 1.022f, 0.022f, 0.054f},
                            {-50.0f, -0.99f, -1.022f, -0.022f, -0.054f}};
      for (const Case& c : cases)
      {
         mScroller->setScroll(c.speed, 0.0f);
         mScroller->setScrollPeriods(c.start, 0.0f);
         tick();
         EXPECT_NEAR(mScroller->getScrollPositionX(), c.crossed, 1e-5f) << "not reduced on the crossing tick";
         const auto crossing = tickOffsetsX();
         EXPECT_NEAR(crossing.first, c.start, 1e-5f);
         EXPECT_NEAR(crossing.second, c.crossed, 1e-5f);
         tick();
         EXPECT_NEAR(mScroller->getScrollPositionX(), c.reducedCurrent, 1e-5f) << "reduced on the next";
         const auto next = tickOffsetsX();
         EXPECT_NEAR(next.first, c.reducedPrevious, 1e-5f);
         EXPECT_NEAR(next.second, c.reducedCurrent, 1e-5f);
         mScroller->interpolateTick(0.5f);
         EXPECT_NEAR(mScroller->getRenderOffset().x, (c.reducedPrevious + c.reducedCurrent) / 2.0f, 1e-5f);
      }
   }

   TEST_F(Scrollers, SpeedsOffsetsAndRepeatsTakeTheirUnitsAndRefuseBadForms)
   {
      ConsoleCapture console;
      // The angle is in degrees, with 0 pointing to negative y and 90 to positive x.
      run("Back.setScrollPolar(0, 10);");
      EXPECT_NEAR(number("Back.getScrollX()"), 0.0f, 1e-5f);
      EXPECT_NEAR(number("Back.getScrollY()"), -10.0f, 1e-5f);
      run("Back.setScrollPolar(90, 10);");
      EXPECT_NEAR(number("Back.getScrollX()"), 10.0f, 1e-5f);
      EXPECT_NEAR(number("Back.getScrollY()"), 0.0f, 1e-5f);

      run("Back.setRepeat(\"2 4\");");
      // The methods divide world units by the length of a period and drop whole periods. Across, a
      // period is 100 / 2 = 50, so 25 gives 0.5 and -30 gives -0.6; down, it is 50 / 4 = 12.5, so
      // 12.5 gives 1, which is reduced to 0.
      run("Back.setScrollPosition(25, 0);");
      EXPECT_EQ(number("Back.getScrollPositionX()"), 0.5f) << "25 of 100 units over two periods";
      run("Back.setScrollPositionY(\"12.5\");");
      EXPECT_EQ(number("Back.getScrollPositionX()"), 0.5f) << "the other axis keeps its offset";
      EXPECT_EQ(number("Back.getScrollPositionY()"), 0.0f) << "12.5 of 50 units over four periods is one";
      run("Back.setScrollPositionX(-30);");
      EXPECT_NEAR(number("Back.getScrollPositionX()"), -0.6f, 1e-6f) << "the remainder keeps its sign";
      // Unlike setScrollPositionY, the field does no unit conversion: 0.25 is a quarter of a
      // period.
      run("Back.scrollPositionY = 0.25;");
      EXPECT_EQ(text("Back.scrollPositionY"), "0.25") << "the fields are in periods, as they read back";
      EXPECT_NEAR(number("Back.getScrollPositionX()"), -0.6f, 1e-6f);
      // The capture gathers messages over the whole test, so it must be empty here for the list
      // below to hold only those of the bad calls.
      EXPECT_TRUE(console.texts().empty());

      // A repeat of zero or less is replaced by 0.0001 with a message, through the method and the
      // field alike.
      run("Back.setRepeat(0, 1);");
      EXPECT_NEAR(number("Back.getRepeatX()"), 0.0001f, 1e-9f);
      run("Back.repeatY = -3;");
      EXPECT_NEAR(number("Back.getRepeatY()"), 0.0001f, 1e-9f);
      run("Back.setRepeat(\"3\"); Back.setScroll(\"1 2 3\"); Back.setScrollPosition(\"1 2\", 3);");
      EXPECT_EQ(console.texts(), (std::vector<std::string>{
                                    "o2dScroller::setRepeat() - Repeats must be greater than zero!",
                                    "o2dScroller::setRepeat() - Repeats must be greater than zero!",
                                    "o2dScroller::setRepeat() - Invalid number of parameters!",
                                    "o2dScroller::setScroll() - Invalid number of parameters!",
                                    "o2dScroller::setScrollPosition() - Invalid number of parameters!"}));
   }

   TEST_F(Scrollers, OnlyAValidFullImageMapIsTaken)
   {
      // Cut into 8 by 8 cells, this map exists but is not in FULL mode, which is a different
      // refusal from a name with no datablock.
      makeImageMap("Cells", mImages.writeFilledImage("cells", 16, 16), "cellWidth = 8; cellHeight = 8;");
      ConsoleCapture console;
      run("Back.setImageMap(Tiles); Back.setImageMap(Cells); Back.imageMap = Nothing;");
      EXPECT_EQ(
         console.texts(),
         (std::vector<std::string>{
            "o2dScroller::setImageMap() - o2dImageMapDatablock datablock *must* be in FULL mode! (Cells)",
            "o2dScroller::setImageMap() - Invalid o2dImageMapDatablock datablock (Nothing)"}));
      EXPECT_EQ(text("Back.getImageMap()"), "Tiles") << "a refusal keeps the map shown";
      EXPECT_EQ(text("Back.imageMap"), "Tiles");
   }

   TEST_F(Scrollers, ANewScrollerGivesTheDefaultConfigurationItsRestingValues)
   {
      // The default has to be set before the scroller is created, since creating it is what gives
      // Defaults these values.
      run("datablock o2dSceneObjectDatablock(Defaults) { Layer = 0; }; "
          "setDefaultSceneObjectDatablock(Defaults);"
          "new o2dScroller(Later) { scenegraph = Scene; };");
      EXPECT_EQ(text("Defaults.repeatX SPC Defaults.repeatY SPC Defaults.scrollX SPC Defaults.scrollY SPC "
                     "Defaults.scrollPositionX SPC Defaults.scrollPositionY"),
                "1 1 0 0 0 0")
         << "so that saved scripts leave those values out";
      // The default is shared state outside the fixture, so it is cleared by hand to keep it out
      // of later tests.
      o2dSceneObjectDatablock::setDefault(nullptr);
   }

   TEST_F(Scrollers, ASingleStillCopyClampsAndEveryOtherDirectionRepeats)
   {
      mGL.calls.clear();
      mScroller->renderObject(RectF(), RectF());
      EXPECT_TRUE(mGL.calls.empty()) << "nothing at all without an image map";

      run("Back.setImageMap(Tiles);");
      // Draws once and returns the first two texture parameter calls, the first for x and the
      // second for y. resize(2) pads with empty strings if fewer were made, so a comparison fails
      // instead of reading past the end. The record is cleared first, so the callsTo checks that
      // follow see this draw alone.
      const auto wraps = [this]
      {
         mGL.calls.clear();
         mScroller->renderObject(RectF(), RectF());
         std::vector<std::string> drawn = mGL.callsTo("glTexParameteri");
         drawn.resize(2);
         return drawn;
      };
      // The clamping value itself is left open: it only has to differ from the repeating one.
      // These two strings are then reused to check the axis that should stay clamped.
      const std::vector<std::string> clamped = wraps();
      EXPECT_NE(clamped[0], "glTexParameteri(3553, 10242, 10497)");
      EXPECT_NE(clamped[1], "glTexParameteri(3553, 10243, 10497)");
      EXPECT_EQ(mGL.callsTo("glTexCoord2f"),
                (std::vector<std::string>{"glTexCoord2f(0, 0)", "glTexCoord2f(1, 0)", "glTexCoord2f(1, 1)",
                                          "glTexCoord2f(0, 1)"}));

      // Two repeats run the x coordinates to 2, past the edge of the texture, so x must repeat
      // while y, still a single copy, stays clamped.
      run("Back.setRepeat(2, 1);");
      EXPECT_EQ(wraps(), (std::vector<std::string>{"glTexParameteri(3553, 10242, 10497)", clamped[1]}));
      EXPECT_EQ(mGL.callsTo("glTexCoord2f"),
                (std::vector<std::string>{"glTexCoord2f(0, 0)", "glTexCoord2f(2, 0)", "glTexCoord2f(2, 1)",
                                          "glTexCoord2f(0, 1)"}));
      // A speed is enough to make y repeat, even though no tick has moved the offset yet.
      run("Back.setRepeat(1, 1); Back.setScrollY(5);");
      EXPECT_EQ(wraps(), (std::vector<std::string>{clamped[0], "glTexParameteri(3553, 10243, 10497)"}));
      run("Back.setScroll(0, 0); Back.scrollPositionX = 0.5;");
      EXPECT_EQ(wraps()[0], "glTexParameteri(3553, 10242, 10497)") << "an offset repeats too";

      // The rectangle is in pixels of the 8 by 8 image: x runs from 2 / 8 = 0.25 to (2 + 4) / 8 =
      // 0.75, and y over the full height from 0 to 1.
      run("Back.setRepeat(3, 3); Back.scrollPositionX = 0; Back.setSourceRect(2, 0, 4, 8);");
      wraps();
      EXPECT_EQ(mGL.callsTo("glTexCoord2f"),
                (std::vector<std::string>{"glTexCoord2f(0.25, 0)", "glTexCoord2f(0.75, 0)",
                                          "glTexCoord2f(0.75, 1)", "glTexCoord2f(0.25, 1)"}))
         << "a source rectangle ignores the repeats";

      ConsoleCapture console;
      // Neither rectangle has an area, and the switch reads 0 afterwards although it was set to 1.
      // This line and the next script together give a single message.
      run("Back.sourceRect = \"1 1 0 5\"; Back.useSourceRect = 1; Back.sourceRect = \"0 0 0 0\";");
      EXPECT_EQ(text("Back.useSourceRect"), "0");
      run("Back.useSourceRect = 1; Back.setImageMap(Tiles);");
      EXPECT_EQ(console.texts(),
                std::vector<std::string>{
                   "o2dScroller :: Invalid Source Rect (Tiles) Ignoring (no rendering will happen!)"});
   }

   TEST_F(Scrollers, TheStreamPartHoldsRepeatsSpeedsAndTheMapButNotTheOffset)
   {
      run(
         "Back.setImageMap(Tiles); Back.setRepeat(2, 1); Back.setScroll(50, 0); Back.scrollPositionX = 0.5;");
      MemoryStream stream;
      ASSERT_TRUE(mScroller->saveStream(stream, 4242, 1));
      const std::string bytes = stream.bytes();
      const size_t part = bytes.find("2DSC");
      ASSERT_NE(part, std::string::npos);
      // The length is given because the bytes contain zeros, which would otherwise end the string
      // early. The offset of 0.5 set above has no place in the part.
      EXPECT_EQ(bytes.substr(part),
                std::string("2DSC\x04\x00\x00\x00"
                            "\x00\x00\x00\x40\x00\x00\x80\x3f\x00\x00\x48\x42\x00\x00\x00\x00"
                            "\x01\x05Tiles",
                            31));
      EXPECT_TRUE(mScroller->saveStream(stream, 4242, 1));
      EXPECT_EQ(stream.bytes().size(), bytes.size()) << "nothing more in the same save pass";

      run("new o2dScroller(Other) { scenegraph = Scene; };");
      auto* other = dynamic_cast<o2dScroller*>(Sim::findObject("Other"));
      // A name cut short is only a name no map has.
      for (size_t cut = part; cut < part + 25; ++cut)
      {
         // The cuts keep from 0 to 24 bytes of the part, so they all end before the last seven
         // bytes, which include the map's name.
         MemoryStream truncated(bytes.substr(0, cut));
         o2dLoadedObjects none;
         EXPECT_FALSE(other->loadStream(truncated, other->getSceneGraph(), none, true)) << cut;
      }
      // The leading space follows an empty map name. Repeat 1 and speed 0 are the values Other
      // began with, so nothing read before a cut may be applied when the load fails.
      EXPECT_EQ(text("Other.getImageMap() SPC Other.getRepeatX() SPC Other.getScrollX()"), " 1 0")
         << "a damaged part changes nothing";
      MemoryStream back(bytes);
      o2dLoadedObjects loaded;
      ASSERT_TRUE(other->loadStream(back, other->getSceneGraph(), loaded, true));
      EXPECT_EQ(text("Other.getImageMap() SPC Other.getRepeatX() SPC Other.getScrollX()"), "Tiles 2 50");
      EXPECT_EQ(other->getScrollPositionX(), 0.0f);

      mScroller->copyTo(other);
      EXPECT_EQ(other->getScrollPositionX(), 0.5f) << "a copy takes the offset in periods as it stands";
      other->interpolateTick(0.0f);
      EXPECT_EQ(other->getRenderOffset().x, 0.5f);
   }
}
