// Particle emitters' settings: the defaults an effect gives its new emitters, the names of
// orientations, types and blend factors, image maps and animations, the pivot and its quad, the
// graph-key methods on the emitter's 32 graphs, and copies.
#include "support/consoleCapture.h"
#include "support/guiTestFixture.h"
#include "support/imageMapFiles.h"

#include "O2D/o2dParticleEffect.h"
#include "O2D/o2dParticleEmitter.h"
#include "O2D/o2dSceneGraph.h"

#include <string>
#include <vector>

namespace
{
   // Checks the settings of a single particle emitter by setting them from console script and
   // reading them back as strings, or through mEmitter for vectors and the quad corners. Set-up
   // builds a scene, an effect in it and one emitter added by that effect, whose id stays in
   // $emitter for the scripts. Tests that expect messages start a ConsoleCapture after their
   // preparation, so it holds just the lines under test. Refused calls are followed by a read of
   // the old value, to show that nothing changed.
   class ParticleEmitters : public GuiTest
   {
   protected:
      void SetUp() override
      {
         GuiTest::SetUp();
         run("new o2dSceneGraph(Scene);"
             "new o2dParticleEffect(Effect) { scenegraph = Scene; };"
             "$emitter = Effect.addEmitter();");
         // The script variable holds the emitter's object id, which findObject accepts as text.
         // The pointer and $emitter therefore stand for the same object.
         mEmitter = dynamic_cast<o2dParticleEmitter*>(Sim::findObject(variable("$emitter").c_str()));
         ASSERT_NE(mEmitter, nullptr);
      }

      static std::string text(const std::string& script) { return run("return " + script + ";"); }

      // Not owned: the simulation holds the emitter, and the pointer is good only as long as that
      // object lives.
      o2dParticleEmitter* mEmitter = nullptr;
   };

   TEST_F(ParticleEmitters, ANewEmitterHasTheDefaultsOfItsEffect)
   {
      EXPECT_EQ(text("$emitter.getParentEffect() == Effect.getId()"), "1");
      EXPECT_EQ(text("$emitter.getEmitterName()"), "Emitter_1");
      struct Case
      {
         const char* call;
         const char* expected;
      };
      // Each call is pasted after "$emitter." and its result compared as text. The image map entry
      // " 0" is an empty map name, a space and frame 0, so its leading space matters.
      for (const Case& c : {Case{"getFixedAspect()", "1"}, Case{"getParticleOrientation()", "FIXED"},
                            Case{"getParticleOrientationMode()", "FIXED"}, Case{"getFixedForceAngle()", "0"},
                            Case{"getEmitterType()", "POINT"}, Case{"getPivotPoint()", "0.500000 0.500000"},
                            Case{"getBlending()", "1 SRC_ALPHA ONE_MINUS_SRC_ALPHA"},
                            Case{"getImageMapNameFrame()", " 0"}, Case{"getAnimationName()", ""},
                            Case{"getUsingAnimation()", "0"}, Case{"getRandomArc()", "360"},
                            Case{"getUseEffectEmission()", "1"}, Case{"getIntenseParticles()", "0"},
                            Case{"getSingleParticle()", "0"}, Case{"getAttachPositionToEmitter()", "0"},
                            Case{"getFirstInFrontOrder()", "0"}, Case{"getEffectCollisionStatus()", "1"},
                            Case{"getVisible()", "1"}, Case{"getAlignKeepAligned()", "0"}})
      {
         EXPECT_EQ(text(std::string("$emitter.") + c.call), c.expected) << c.call;
      }
      const o2dVector& direction = mEmitter->getFixedForceDirection();
      EXPECT_EQ(direction.x, 0.0f);
      EXPECT_EQ(direction.y, -1.0f) << "angle 0 points to negative y";
      // Angles are in degrees and turn from negative y towards positive x: 0 gives (0, -1) and 90
      // gives (1, 0). The second is compared with a tolerance because the sine and cosine of 90
      // degrees are not exact in floating point.
      mEmitter->setFixedForceAngle(90.0f);
      EXPECT_NEAR(mEmitter->getFixedForceDirection().x, 1.0f, 1e-6f);
      EXPECT_NEAR(mEmitter->getFixedForceDirection().y, 0.0f, 1e-6f);
   }

   TEST_F(ParticleEmitters, NamesAreMatchedWithoutCaseAndUnknownNamesGiveTheFirstMode)
   {
      // RANDOM is set before the unknown name, and AREA before circle below, so that falling back
      // to the first mode can be told from keeping the previous one.
      run("$emitter.setParticleOrientationMode(random);");
      EXPECT_EQ(text("$emitter.getParticleOrientation()"), "RANDOM");
      run("$emitter.setParticleOrientationMode(sideways);");
      EXPECT_EQ(text("$emitter.getParticleOrientation()"), "FIXED");
      run("$emitter.setEmitterType(Area);");
      EXPECT_EQ(text("$emitter.getEmitterType()"), "AREA");
      run("$emitter.setEmitterType(circle);");
      EXPECT_EQ(text("$emitter.getEmitterType()"), "POINT");
      run("$emitter.setAlignKeepAligned(true);");
      EXPECT_EQ(text("$emitter.getAlignKeepAligned()"), "1");

      ConsoleCapture console;
      // The first argument switches blending on or off, and the factors are kept even when it is
      // off. The left-out destination factor takes its default without a message, as the captured
      // list shows.
      run("$emitter.setBlending(0, one);");
      EXPECT_EQ(text("$emitter.getBlending()"), "0 ONE ONE_MINUS_SRC_ALPHA");
      // Both names are unknown, and each is replaced and reported on its own. The source factor
      // was ONE before, so SRC_ALPHA proves that the default is used and not the old value.
      run("$emitter.setBlending(1, \"glow\", \"nothing\");");
      EXPECT_EQ(text("$emitter.getBlending()"), "1 SRC_ALPHA ONE_MINUS_SRC_ALPHA");
      EXPECT_EQ(console.texts(),
                (std::vector<std::string>{
                   "o2dParticleEmitter::setBlending() - Invalid srcBlendFactor 'glow', defaulting to SRC_ALPHA!",
                   "o2dParticleEmitter::setBlending() - Invalid dstBlendFactor 'nothing', defaulting to "
                   "ONE_MINUS_SRC_ALPHA!"}));
   }

   TEST_F(ParticleEmitters, ThePivotShapesTheUnitQuadAndBadArgumentsChangeNothing)
   {
      // Each corner is the unit square's corner minus the pivot. With pivot 0 0, corner 0 stays at
      // (0, 0) and corner 2 at (1, 1).
      run("$emitter.setPivotPoint(\"0 0\");");
      const o2dVector* quad = mEmitter->getQuadTemplate();
      EXPECT_EQ(quad[0].x, 0.0f);
      EXPECT_EQ(quad[0].y, 0.0f);
      EXPECT_EQ(quad[2].x, 1.0f);
      EXPECT_EQ(quad[2].y, 1.0f);
      // The pivot may also come as two arguments. The corners are now (-1, -1), (0, -1), (0, 0)
      // and (-1, 0). The quad pointer is not fetched again: it points into the emitter, which
      // rewrites the corners in place.
      run("$emitter.setPivotPoint(1, 1);");
      EXPECT_EQ(text("$emitter.getPivotPoint()"), "1.000000 1.000000");
      EXPECT_EQ(quad[0].x, -1.0f);
      EXPECT_EQ(quad[1].x, 0.0f);
      EXPECT_EQ(quad[1].y, -1.0f);
      EXPECT_EQ(quad[3].x, -1.0f);
      EXPECT_EQ(quad[3].y, 0.0f);

      ConsoleCapture console;
      // A pair in one string must stand alone, and a single number is not a pair. Both calls are
      // refused with the same message, hence the vector of two equal strings.
      run("$emitter.setPivotPoint(\"0.25 0.25\", 3);");
      run("$emitter.setPivotPoint(\"0.25\");");
      EXPECT_EQ(console.texts(),
                std::vector<std::string>(2, "o2dParticleEmitter::setPivotPoint() - Invalid number of parameters!"));
      EXPECT_EQ(text("$emitter.getPivotPoint()"), "1.000000 1.000000");
   }

   TEST_F(ParticleEmitters, AnImageMapNeedsAValidFrameAndAnAnimationSwitchesItOff)
   {
      ImageMapFolder images;
      // A 32 by 8 image cut into cells of 8 by 8 gives four frames, 0 to 3, so frame 4 below is
      // the first invalid one.
      makeImageMap("Sheet", images.writeFilledImage("sheet", 32, 8), "cellWidth = 8; cellHeight = 8;");
      run("datablock o2dAnimationDatablock(Spin) { imageMap = Sheet; animationFrames = \"0 1 2 3\"; "
          "animationTime = 1; };");

      ConsoleCapture console;
      EXPECT_EQ(text("$emitter.setImageMap(Sheet, 2)"), "1");
      EXPECT_EQ(text("$emitter.getImageMapNameFrame()"), "Sheet 2");
      EXPECT_EQ(text("$emitter.setImageMap(Sheet, 4)"), "0");
      EXPECT_EQ(text("$emitter.setImageMap(\"Nothing\")"), "0");
      // An empty name is refused like an unknown one but logs nothing, which is why the list below
      // has two messages for three failures.
      EXPECT_EQ(text("$emitter.setImageMap(\"\")"), "0");
      EXPECT_EQ(text("$emitter.getImageMapNameFrame()"), "Sheet 2") << "the previous map stays";
      EXPECT_EQ(console.texts(),
                (std::vector<std::string>{
                   "o2dParticleEmitter::setImageMap() - Invalid Frame #4 for o2dImageMapDatablock Datablock! (Sheet)",
                   "o2dParticleEmitter::setImageMap() - o2dImageMapDatablock Datablock is invalid! (Nothing)"}));

      // Image map and animation exclude each other. While the animation is in use the map getter
      // returns an empty string, and setting a map again at the end clears the animation's name.
      EXPECT_EQ(text("$emitter.setAnimationName(Spin)"), "1");
      EXPECT_EQ(text("$emitter.getUsingAnimation()"), "1");
      EXPECT_EQ(text("$emitter.getAnimationName()"), "Spin");
      EXPECT_EQ(text("$emitter.getImageMapNameFrame()"), "");
      // A missing animation is refused before anything is changed, so Spin stays in use.
      EXPECT_EQ(text("$emitter.setAnimationName(Missing)"), "0");
      EXPECT_EQ(text("$emitter.getAnimationName()"), "Spin");
      EXPECT_EQ(text("$emitter.setImageMap(Sheet, 1)"), "1");
      EXPECT_EQ(text("$emitter.getUsingAnimation()"), "0");
      EXPECT_EQ(text("$emitter.getAnimationName()"), "");
   }

   TEST_F(ParticleEmitters, GraphKeyMethodsWorkOnTheSelectedGraphAndNameTheEmitter)
   {
      ConsoleCapture console;
      // Without a selection the failure value depends on the method: addDataKey gives -1, since 0
      // is a valid key index, and clearDataKeys gives 0 for false.
      EXPECT_EQ(text("$emitter.addDataKey(1, 2)"), "-1");
      run("$emitter.setDataKeyValue(0, 1);");
      EXPECT_EQ(text("$emitter.clearDataKeys()"), "0");
      run("$emitter.selectGraph(\"nothing\");");
      EXPECT_EQ(console.texts(),
                (std::vector<std::string>{"o2dParticleEmitter::addDataKey() - No Graph Selected!",
                                          "o2dParticleEmitter::setDataKeyValue() - No Graph Selected!",
                                          "o2dParticleEmitter::clearDataKeys() - No Graph Selected!",
                                          "o2dParticleEmitter::selectGraph() - Invalid Graph Selected! (nothing)"}));
      // Dropping the expected errors here lets the check near the end show that the valid calls
      // logged nothing.
      console.clear();

      run("$emitter.selectGraph(SIZEX_LIFE);");
      // This graph runs over a particle's life as a fraction, so its time ends at 1, and the value
      // limits allow negative sizes.
      EXPECT_EQ(text("$emitter.getMaxTime() SPC $emitter.getMinValue() SPC $emitter.getMaxValue()"), "1 -100 100");
      EXPECT_EQ(text("$emitter.getDataKey(0)"), "0.000000 1.000000");
      EXPECT_EQ(text("$emitter.addDataKey(1, 3)"), "1");
      // Halfway between 1 at time 0 and 3 at time 1 the value is 2. It is read before the time
      // repeat and value scale are changed, as those could alter the result.
      EXPECT_EQ(text("$emitter.getGraphValue(0.5)"), "2");
      EXPECT_EQ(text("$emitter.setTimeRepeat(2)"), "1");
      EXPECT_EQ(text("$emitter.getTimeRepeat()"), "2");
      EXPECT_EQ(text("$emitter.setValueScale(0.5)"), "1");
      EXPECT_EQ(text("$emitter.getValueScale()"), "0.5");
      EXPECT_EQ(text("$emitter.getMinTime()"), "0");
      // Clearing leaves one key and not zero, so a graph still has a value to give afterwards.
      EXPECT_EQ(text("$emitter.clearDataKeys()"), "1");
      EXPECT_EQ(text("$emitter.getDataKeyCount()"), "1");
      EXPECT_TRUE(console.texts().empty());
      // The list of registered graphs must be as long as the enum's count, so adding a graph in
      // one place alone fails here.
      EXPECT_EQ(mEmitter->getGraphList().getEntries().size(), o2dParticleEmitter::GraphCount);
   }

   TEST_F(ParticleEmitters, CopiesTakeSettingsGraphsAndPivotButNotTheName)
   {
      // The values are chosen to differ from a new emitter's defaults; otherwise a setting that
      // copyTo leaves out would pass unnoticed.
      run("$emitter.setPivotPoint(0, 1); $emitter.setEmitterType(LINEY); $emitter.setIntenseParticles(1);"
          "$emitter.setRandomArc(45); $emitter.setEmitterCollisionStatus(0); $emitter.setBlending(0, ONE, ZERO);"
          "$emitter.selectGraph(quantity_base); $emitter.addDataKey(10, 50);");
      // Made after the source was changed and by the same effect, so it starts with defaults and
      // the name Emitter_2, which the copy must leave alone.
      run("$other = Effect.addEmitter();");
      auto* other = dynamic_cast<o2dParticleEmitter*>(Sim::findObject(variable("$other").c_str()));
      ASSERT_NE(other, nullptr);
      mEmitter->copyTo(other);
      EXPECT_EQ(text("$other.getEmitterName()"), "Emitter_2");
      EXPECT_EQ(text("$other.getPivotPoint()"), "0.000000 1.000000");
      // The quad has to follow the copied pivot: corner 2 is (1, 1) minus (0, 1), so its y is 0.
      // With the default pivot it would be 0.5.
      EXPECT_EQ(other->getQuadTemplate()[2].y, 0.0f);
      EXPECT_EQ(text("$other.getEmitterType()"), "LINEY");
      EXPECT_EQ(text("$other.getIntenseParticles()"), "1");
      EXPECT_EQ(text("$other.getRandomArc()"), "45");
      EXPECT_EQ(text("$other.getEffectCollisionStatus()"), "0");
      EXPECT_EQ(text("$other.getBlending()"), "0 ONE ZERO");
      run("$other.selectGraph(quantity_base);");
      EXPECT_EQ(text("$other.getDataKeyCount()"), "2");
      // The default key of 10 at time 0 and the added 50 at time 10 meet at 30 halfway, which
      // shows that keys and values were both copied.
      EXPECT_EQ(text("$other.getGraphValue(5)"), "30");
   }

   TEST_F(ParticleEmitters, HidingAndFileMethodsOutsideAnEffect)
   {
      run("$emitter.setVisible(false);");
      EXPECT_EQ(text("$emitter.getVisible()"), "0");
      ConsoleCapture console;
      // Created directly and never added to an effect, so it has no parent; getParentEffect()
      // gives 0, and the file methods stop before they open anything.
      run("$loose = new o2dParticleEmitter();");
      EXPECT_EQ(text("$loose.loadEmitter(\"a.eff\")"), "0");
      EXPECT_EQ(text("$loose.saveEmitter(\"a.eff\")"), "0");
      EXPECT_EQ(text("$loose.getParentEffect()"), "0");
      // Here the emitter has a parent, but that effect is in no scene. Saving fails with the same
      // message, so having a parent is not enough.
      run("new o2dParticleEffect(Loose); $free = Loose.addEmitter();");
      EXPECT_EQ(text("$free.saveEmitter(\"a.eff\")"), "0") << "an effect in no scene gives no save key";
      EXPECT_EQ(console.texts(),
                (std::vector<std::string>{"o2dParticleEmitter::loadEmitter() - The emitter is not part of a Scene!",
                                          "o2dParticleEmitter::saveEmitter() - The emitter is not part of a Scene!",
                                          "o2dParticleEmitter::saveEmitter() - The emitter is not part of a Scene!"}));
   }
}
