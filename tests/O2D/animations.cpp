// Animations played by their controller: frame lists checked against the image map, time to frame
// index when cycling, ending, reversed and ping-pong, merged starts; and the animated sprite's
// callbacks, pause, frame mounts and its "2DAS" stream part with the controller's "2DAC".
#include "support/consoleCapture.h"
#include "support/guiTestFixture.h"
#include "support/imageMapFiles.h"
#include "support/memoryStream.h"

#include "O2D/o2dAnimatedSprite.h"
#include "O2D/o2dSceneGraph.h"

#include <string>
#include <vector>

namespace
{
   // Gives each test an image map and a scene. The strip is 32 by 8 pixels cut into cells of 8 by
   // 8, which makes four frames, numbered 0 to 3; the expected frame indexes and times below rest
   // on that count.
   class Animations : public GuiTest
   {
   protected:
      void SetUp() override
      {
         GuiTest::SetUp();
         makeImageMap("Strip", mImages.writeFilledImage("strip", 32, 8), "cellWidth = 8; cellHeight = 8;");
         run("new o2dSceneGraph(Scene);");
      }

      // An animation of the strip's four frames unless the fields name others.
      static void animation(const std::string& name, const std::string& fields)
      {
         // The caller's fields come after imageMap, so they can replace it, as the NoMap animation
         // does.
         run("datablock o2dAnimationDatablock(" + name + ") { imageMap = Strip; " + fields + " };");
      }

      // The default name matters: the script callbacks written as Player::... are found through
      // it. The result is null if the object was not made.
      o2dAnimatedSprite* sprite(const char* name = "Player")
      {
         run(std::string("new o2dAnimatedSprite(") + name + ") { scenegraph = Scene; size = \"8 8\"; };");
         return dynamic_cast<o2dAnimatedSprite*>(Sim::findObject(name));
      }

      // Moves the sprite forward by an exact time without running the scene, so the tests decide
      // where each frame change falls.
      static void tick(o2dAnimatedSprite* played, F32 elapsed)
      {
         o2dDebugStats stats;
         played->integrateObject(0.0f, elapsed, stats);
      }

      // Evaluates a script expression and returns its value as text, which is why numbers and
      // truth values are compared as strings such as "1".
      std::string text(const std::string& script) { return run("return " + script + ";"); }

      ImageMapFolder mImages;
   };

   // A bad frame is dropped with a warning and the animation survives, while a time of zero or a
   // missing image map keeps the datablock from being registered at all.
   TEST_F(Animations, FramesOutsideTheImageMapAreSkippedAndAnAnimationNeedsTime)
   {
      ConsoleCapture console;
      animation("Sparse", "animationFrames = \"0 2 9\"; animationTime = 1;");
      const auto* sparse = dynamic_cast<o2dAnimationDatablock*>(Sim::findObject("Sparse"));
      ASSERT_TRUE(o2dBaseDatablock::isValid(sparse));
      const Vector<S32>& frames = sparse->getValidatedFrames();
      EXPECT_EQ(std::vector<S32>(frames.begin(), frames.end()), (std::vector<S32>{0, 2}));
      // Frame 9 is gone, so the two frames left share the one second: 1 / 2 = 0.5.
      EXPECT_FLOAT_EQ(sparse->getFrameTime(), 0.5f);
      EXPECT_EQ(console.texts().at(0),
                "o2dAnimationDatablock::calculateAnimation() - Skipping invalid frame #9 for "
                "animation (Sparse) using imageMap (Strip) which only has frame(s) #0 to #3!");
      // Drops the message about frame 9, so the next comparison covers just the two failed
      // datablocks.
      console.clear();
      animation("Timeless", "animationTime = 0;");
      animation("NoMap", "imageMap = Nothing;");
      EXPECT_EQ(console.texts(),
                (std::vector<std::string>{
                   "o2dAnimationDatablock::calculateAnimation() - Animation time must be greater than zero! "
                   "(Timeless)",
                   "<input> (0): Register object failed for object Timeless of class o2dAnimationDatablock.",
                   "o2dAnimationDatablock::onAdd() - ImageMap Datablock is invalid, cannot create animation! "
                   "(Nothing)",
                   "<input> (0): Register object failed for object NoMap of class o2dAnimationDatablock."}));
      EXPECT_EQ(Sim::findObject("Timeless"), nullptr);
      // With no frame list the animation takes the image map's four frames.
      animation("All", "");
      EXPECT_EQ(dynamic_cast<o2dAnimationDatablock*>(Sim::findObject("All"))->getValidatedFrames().size(),
                4u);
   }

   // Each animation here lasts one second over four frames, so a frame takes 0.25 s. One
   // controller plays them in turn, which also shows that a new start clears the finished state of
   // the one before.
   TEST_F(Animations, TimePicksTheFrameWhenCyclingEndingReversedAndPingPong)
   {
      animation("Cycle", "animationTime = 1;");
      animation("Once", "animationTime = 1; animationCycle = false;");
      animation("Backwards", "animationTime = 1; animationCycle = false; animationReverse = true;");
      animation("Bounce", "animationTime = 1; animationPingPong = true;");
      o2dAnimationController controller;
      ASSERT_TRUE(controller.playAnimation("Cycle", false, -1, false));
      // 1.3 s wraps round to 0.3 s, and 0.3 / 0.25 = 1.2 falls in frame 1.
      controller.updateAnimation(1.3f);
      EXPECT_EQ(controller.getCurrentFrameIndex(), 1u);

      ASSERT_TRUE(controller.playAnimation("Once", false, -1, false));
      // 1.2 s is past the end, so the animation stops on frame 3. Its time is set to 3 * 0.25 +
      // 0.125 = 0.875, not to 1.0.
      controller.updateAnimation(1.2f);
      EXPECT_TRUE(controller.isFinished());
      EXPECT_EQ(controller.getCurrentFrameIndex(), 3u);
      EXPECT_FLOAT_EQ(controller.getCurrentTime(), 0.875f) << "the middle of the last frame";
      ConsoleCapture console;
      // Once finished, the controller refuses a new frame and warns; it has to be started again
      // first.
      controller.setAnimationFrame(0);
      EXPECT_EQ(console.texts(),
                std::vector<std::string>{"o2dAnimationController::setAnimationFrame() - Cannot set "
                                         "frame; animation is finished or is invalid!"});

      ASSERT_TRUE(controller.playAnimation("Backwards", false, -1, false));
      EXPECT_FLOAT_EQ(controller.getCurrentTime(), 1.0f) << "a reversed animation starts at its end";
      controller.updateAnimation(1.5f);
      EXPECT_TRUE(controller.isFinished());
      EXPECT_EQ(controller.getCurrentFrameIndex(), 3u);

      ASSERT_TRUE(controller.playAnimation("Bounce", false, -1, false));
      // Passing the end turns the animation round without finishing it. The extra 0.1 s is dropped
      // and the time stands at 1.0, so the next 0.3 s leads back to 0.7, and 0.7 / 0.25 = 2.8 is
      // frame 2.
      EXPECT_TRUE(controller.updateAnimation(1.1f));
      EXPECT_EQ(controller.getCurrentFrameIndex(), 3u);
      controller.updateAnimation(0.3f);
      EXPECT_EQ(controller.getCurrentFrameIndex(), 2u) << "running backwards after the turn";
      EXPECT_FLOAT_EQ(controller.getCurrentTime(), 0.7f);
   }

   // A merged start carries over the fraction played, not the seconds. Walk is at 0.5 of 1 s, so
   // Run starts halfway through its 2 s, at 1.0. Its frames last 0.5 s each, which makes that
   // frame 2.
   TEST_F(Animations, AMergedStartTakesTheFractionOfThePreviousAnimation)
   {
      animation("Walk", "animationTime = 1;");
      animation("Run", "animationTime = 2;");
      o2dAnimationController controller;
      ASSERT_TRUE(controller.playAnimation("Walk", false, -1, false));
      controller.updateAnimation(0.5f);
      ASSERT_TRUE(controller.playAnimation("Run", false, -1, true));
      EXPECT_FLOAT_EQ(controller.getCurrentTime(), 1.0f);
      EXPECT_EQ(controller.getCurrentFrameIndex(), 2u);
      EXPECT_STREQ(controller.getPreviousAnimation(), "Walk");

      ConsoleCapture console;
      EXPECT_FALSE(controller.playAnimation("Nothing", false, -1, false));
      EXPECT_FALSE(controller.playAnimation("", false, -1, false));
      // A start frame outside 0 to 3 is not a failure: the call warns, returns true and begins at
      // frame 0.
      EXPECT_TRUE(controller.playAnimation("Walk", false, 7, false));
      EXPECT_EQ(
         console.texts(),
         (std::vector<std::string>{
            "o2dAnimationController::playAnimation() - Invalid o2dAnimationDatablock datablock (Nothing)",
            "o2dAnimationController::playAnimation() - Specified Start-Frame Invalid! (frame#7 of 3 in "
            "Walk)"}));
      EXPECT_EQ(controller.getCurrentFrameIndex(), 0u);
   }

   // The three script callbacks append to $heard, so a single string shows which ones ran, in what
   // order and how often.
   TEST_F(Animations, TheSpriteTellsStartsFrameChangesAndTheEndOnce)
   {
      animation("Cycle", "animationTime = 1;");
      animation("Once", "animationTime = 0.25; animationCycle = false;");
      run("function Player::onAnimationStart(%this) { $heard = $heard @ \"start \"; }"
          "function Player::onFrameChange(%this, %frame) { $heard = $heard @ %frame @ \" \"; }"
          "function Player::onAnimationEnd(%this) { $heard = $heard @ \"end \"; }"
          "$heard = \"\";");
      o2dAnimatedSprite* played = sprite();
      // Frame changes are reported only after they are switched on. Each tick of 0.25 s is one
      // frame and the fourth wraps round to 0. The first frame is not reported as a change, so
      // "start" is followed by 1.
      run("Player.setFrameChangeCallback(true); Player.playAnimation(Cycle);");
      for (int i = 0; i < 4; ++i)
      {
         tick(played, 0.25f);
      }
      EXPECT_EQ(variable("$heard"), "start 1 2 3 0 ");

      // The sprite rests on frame 0 here, so one more tick would bring frame 1 if the pause did
      // not hold.
      run("$heard = \"\"; Player.pauseAnim(true);");
      tick(played, 0.25f);
      EXPECT_EQ(text("Player.getAnimationFrame()"), "0") << "a paused sprite's time stands";
      // Playing the animation that is paused resumes it. The next tick goes from frame 0 to 1, and
      // no second "start" is heard.
      EXPECT_EQ(text("Player.playAnimation(Cycle)"), "1");
      tick(played, 0.25f);
      EXPECT_EQ(variable("$heard"), "1 ") << "resumed without a new start";

      run("$heard = \"\"; Player.setAnimation(Once);");
      // Four frames of 1/16 s: the fourth tick reaches the end, the fifth reports it.
      for (int i = 0; i < 5; ++i)
      {
         // 0.0625 is exact in binary, so four ticks add up to exactly 0.25 s without rounding that
         // could shift a frame change.
         tick(played, 0.0625f);
      }
      EXPECT_EQ(variable("$heard"), "start 1 2 3 end ");
      EXPECT_EQ(text("Player.getIsAnimationFinished() SPC Player.getAnimationFrame()"), "1 3");
      run("$heard = \"\";");
      // One tick more after the end: nothing may be heard, because the end is reported once.
      tick(played, 0.0625f);
      EXPECT_EQ(variable("$heard"), "");
      // The field and the method must name the same animation, even after it has finished.
      EXPECT_EQ(text("Player.animationName SPC Player.getAnimation()"), "Once Once");
   }

   // The sprite refers to an object it does not own, so it must let go when that object is deleted
   // and must refuse one that is not a scene object.
   TEST_F(Animations, AFrameMountObjectIsForgottenWhenDeletedOrNotASceneObject)
   {
      run("Strip.frameMountList = \"2 0 -2 0\";");
      animation("Cycle", "animationTime = 1;");
      o2dAnimatedSprite* played = sprite();
      run("new o2dSceneObject(Hat) { scenegraph = Scene; size = \"1 1\"; };"
          "Player.useFrameMount = true; Player.setFrameMountObject(Hat); Player.setAnimation(Cycle);");
      EXPECT_EQ(text("Player.getFrameMountObject() == Hat.getId()"), "1");
      // A tick of no time runs the sprite with its mount object while Hat still exists, before the
      // deletion is tried.
      tick(played, 0.0f);
      run("Hat.delete();");
      EXPECT_EQ(text("Player.getFrameMountObject()"), "0");
      // Strip is an image map, not a scene object, so it is refused and the mount stays empty.
      run("Player.setFrameMountObject(Strip);");
      EXPECT_EQ(text("Player.getFrameMountObject()"), "0");
      // useFrameMount is still on while the object is gone. Together the two ticks pass the end of
      // the one-second cycle, and the test asks only that they run through.
      tick(played, 0.6f);
      tick(played, 0.6f);
   }

   TEST_F(Animations, TheStreamPartCarriesTheControllerAndReplaysItsAnimation)
   {
      animation("Cycle", "animationTime = 1;");
      o2dAnimatedSprite* played = sprite();
      run("Player.setAnimation(Cycle);");
      MemoryStream stream;
      ASSERT_TRUE(played->saveStream(stream, 77, 1));
      const std::string bytes = stream.bytes();
      // Other data comes before the sprite's own part, so the comparison starts at its tag. The
      // check that follows matters: substr throws when given npos.
      const size_t part = bytes.find("2DAS");
      ASSERT_NE(part, std::string::npos);
      // The text holds zero bytes, so its length of 25 is given outright. The literal is split
      // because a hex escape takes in each hex digit after it: joined up, \x00 would swallow the 2
      // of "2DAC" and \x05 the C of "Cycle".
      EXPECT_EQ(bytes.substr(part), std::string("2DAS\x04\x00\x00\x00\x00"
                                                "2DAC\x01\x00\x00\x00\x00\x00\x05"
                                                "Cycle",
                                                25));

      // The copy reads the whole stream from its beginning, not just the part compared above. It
      // must then be playing Cycle and not be finished.
      o2dAnimatedSprite* copy = sprite("Copy");
      MemoryStream back(bytes);
      o2dLoadedObjects loaded;
      ASSERT_TRUE(copy->loadStream(back, copy->getSceneGraph(), loaded, true));
      EXPECT_EQ(text("Copy.getAnimationName() SPC Copy.getIsAnimationFinished()"), "Cycle 0");

      // The script's clone takes another way to a copy, and it must carry the animation as well.
      const std::string clone = text("Player.clone()");
      EXPECT_EQ(text(clone + ".getAnimationName()"), "Cycle");

      // A sprite that never played anything writes a shorter part of 18 bytes, with no animation
      // name at its end.
      o2dAnimatedSprite* idle = sprite("Idle");
      MemoryStream idleStream;
      ASSERT_TRUE(idle->saveStream(idleStream, 78, 2));
      EXPECT_EQ(idleStream.bytes().substr(idleStream.bytes().find("2DAS")),
                std::string("2DAS\x04\x00\x00\x00\x01"
                            "2DAC\x01\x00\x00\x00\x01",
                            18));
   }
}
