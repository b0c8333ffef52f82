// Scale, fade and blending from script: set at once or run over time by the scene's ticks, the
// blend factors by name, and the packed and separate forms of the colour.
#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dSceneObject.h"
#include "support/scriptSimTest.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
   // Drives one scene object through script calls and checks what script reads back, with
   // simulated time moved on by hand. SetUp puts the object in a scene; frames() then runs a set
   // number of ticks and one drawn-frame step, so each test knows how much time has passed. The
   // expected numbers rest on a tick of 0.032 seconds. Scale runs advance with ticks, fades with
   // drawn frames, while blend factors and colours change at once. Script handlers write to global
   // variables, and the tests read these to count callbacks.
   class ScaleAndBlending : public ScriptSimTest
   {
   protected:
      void SetUp() override
      {
         ScriptSimTest::SetUp();
         mGraph = make<o2dSceneGraph>("BlendScene");
         mObject = make<o2dSceneObject>("Thing");
         mGraph->addToScene(mObject);
      }

      // Frames of the tick manager: the ticks due, then the drawn frame's interpolation.
      void frames(U32 count, U32 ticksPerFrame = 1)
      {
         for (U32 frame = 0; frame < count; frame++)
         {
            for (U32 tick = 0; tick < ticksPerFrame; tick++)
            {
               mGraph->processTick();
            }
            mGraph->interpolateTick(0.0f);
         }
      }

      SimObjectPtr<o2dSceneGraph> mGraph;
      o2dSceneObject* mObject = nullptr;
   };

   TEST_F(ScaleAndBlending, AScaleOverTimeEndsExactlyOnItsTargetWithOneCallback)
   {
      run("function Thing::onScaleOverTime(%this) { $scaled = $scaled @ %this.getScale() @ \";\"; }");
      run("Thing.scaleOverTime(2, 2, 1, 1);");
      // The scale has 1 to gain in 1 second, so 16 ticks of 0.032 add 0.512 to the starting 1.
      frames(16);
      EXPECT_EQ(run("return Thing.getScale();"), "1.512000 1.512000");
      EXPECT_NEAR(mObject->getPhysics().getCollisionPolyScale().x, 1.512f, 0.0001f);
      // 31 ticks make 0.992 seconds, just short of the end. The 32nd passes it at 1.024, and the
      // scale must land on 2, not on 2.024.
      frames(15);
      EXPECT_EQ(variable("scaled"), "");
      frames(1);
      EXPECT_EQ(variable("scaled"), "2.000000 2.000000;");
      frames(5);
      EXPECT_EQ(variable("scaled"), "2.000000 2.000000;");
      EXPECT_EQ(run("return Thing.getScale();"), "2.000000 2.000000");
   }

   TEST_F(ScaleAndBlending, ScalesSetAtOnceOrPerAxisAlsoScaleTheCollisionPolygon)
   {
      run("Thing.setScale(0.5, 0.5);");
      EXPECT_EQ(mObject->getPhysics().getCollisionPolyScale().x, 0.5f);
      EXPECT_EQ(mObject->getPhysics().getCollisionPolyScale().y, 0.5f);
      run("Thing.setScale(\"3 4\");");
      EXPECT_EQ(run("return Thing.getScale();"), "3.000000 4.000000");
      {
         ConsoleCapture capture;
         // A packed pair followed by a further number fits neither form, so the call is refused
         // with a message.
         run("Thing.setScale(\"1 2\", 5);");
         EXPECT_EQ(capture.texts(), std::vector<std::string>{"o2dSceneObject::setScale() - Invalid number of parameters!"});
      }
      // The X run lasts one tick. Y ends at 6, the value it had when the run began, not at the 1
      // set while the run is under way.
      run("Thing.setScaleY(6); Thing.scaleXOverTime(5, 0.032, 0);");
      run("Thing.setScaleY(1);");
      frames(1);
      EXPECT_EQ(run("return Thing.getScale();"), "5.000000 6.000000");
      // The uniform scale of an uneven pair is the mean: (5 + 6) / 2.
      EXPECT_EQ(run("return Thing.getUniformScale();"), "5.5");

      run("function Thing::onScaleOverTime(%this) { $uniformScaled++; }");
      // A run of zero time does nothing: the scale stays as it was and the callback asked for does
      // not come.
      run("Thing.scaleUniformOverTime(9, 0, 1);");
      frames(3);
      EXPECT_EQ(run("return Thing.getScale();"), "5.000000 6.000000");
      EXPECT_EQ(variable("uniformScaled"), "");
   }

   TEST_F(ScaleAndBlending, AFadeStepsOncePerDrawnFrameAndStopsWhereItIs)
   {
      run("function Thing::onFadeOverTime(%this) { $thingFaded++; }");
      mGraph->interpolateTick(0.0f);
      run("Thing.fadeOverTime(0, 0.32, 1);");
      // Two ticks a frame: the fade advances one tick's time per frame.
      frames(5, 2);
      // Five frames count 0.16 of the 0.32 seconds, which is half way. Counted by its ten ticks,
      // the fade would already be over.
      EXPECT_EQ(run("return Thing.getBlendAlpha();"), "0.5");
      frames(6, 2);
      EXPECT_EQ(run("return Thing.getBlendAlpha();"), "0");
      EXPECT_EQ(variable("thingFaded"), "1");

      // Each frame takes off 0.1, so two leave 0.8. Stopping neither jumps to the target nor calls
      // the handler, so the count stays at the 1 from the first fade.
      run("Thing.setBlendAlpha(1); Thing.fadeOverTime(0, 0.32, 1);");
      frames(2);
      run("Thing.stopFadeOverTime();");
      frames(20);
      EXPECT_EQ(run("return Thing.getBlendAlpha();"), "0.8");
      EXPECT_EQ(variable("thingFaded"), "1");
   }

   TEST_F(ScaleAndBlending, BlendFactorsAreNamedAndUnknownNamesReadAsEmpty)
   {
      run("Thing.setSrcBlendFactor(\"bogus\");");
      EXPECT_EQ(run("return Thing.getSrcBlendFactor();"), "");
      // The two spaces enclose the empty source name; the destination factor is untouched.
      EXPECT_EQ(run("return Thing.getBlending();"), "1  ONE_MINUS_SRC_ALPHA");
      // Lower case is accepted and reads back as the upper-case name.
      run("Thing.setDstBlendFactor(one); Thing.setBlendingStatus(0);");
      EXPECT_EQ(run("return Thing.getBlending();"), "0  ONE");
      // With the factors left out, both go back to their defaults, replacing the unknown source
      // and ONE.
      run("Thing.setBlending(1);");
      EXPECT_EQ(run("return Thing.getBlending();"), "1 SRC_ALPHA ONE_MINUS_SRC_ALPHA");
      {
         ConsoleCapture capture;
         run("Thing.setBlending(1, DST_COLOR, nonsense);");
         EXPECT_EQ(capture.texts(),
                   std::vector<std::string>{"o2dSceneObject::setBlending() - Invalid dstBlendFactor 'nonsense', "
                                            "defaulting to ONE_MINUS_SRC_ALPHA!"});
      }
      EXPECT_EQ(run("return Thing.getBlending();"), "1 DST_COLOR ONE_MINUS_SRC_ALPHA");
      EXPECT_EQ(run("return Thing.getBlendingStatus();"), "1");
   }

   TEST_F(ScaleAndBlending, BlendColoursComeApartOrPackedWithAlphaOneUnlessGiven)
   {
      struct Case
      {
         const char* call;
         const char* colour;
      };
      const Case cases[] = {
         {"Thing.setBlendColor(0.5, 0.5, 0.5);", "0.500000 0.500000 0.500000 1.000000"},
         {"Thing.setBlendColour(0.1, 0.2, 0.3, 0.4);", "0.100000 0.200000 0.300000 0.400000"},
         {"Thing.setBlendColor(\"0.25\\t0.5\\n0.75\");", "0.250000 0.500000 0.750000 1.000000"},
         {"Thing.setBlendColor(\"1 0 1 0\");", "1.000000 0.000000 1.000000 0.000000"},
      };
      for (const Case& c : cases)
      {
         // An alpha other than 1 beforehand shows that a colour of three parts sets alpha to 1 and
         // does not keep the old one.
         run("Thing.setBlendAlpha(0.3);");
         run(c.call);
         EXPECT_EQ(run("return Thing.getBlendColour();"), c.colour) << c.call;
      }
      for (const char* refused : {"Thing.setBlendColor(\"1 2\");", "Thing.setBlendColour(1, 2);"})
      {
         ConsoleCapture capture;
         run(refused);
         EXPECT_EQ(capture.texts(),
                   std::vector<std::string>{"o2dSceneObject::setBlendColour() - Invalid Number of parameters!"})
            << refused;
         // A refused call leaves the whole colour alone, so this is still the last entry of the
         // cases above.
         EXPECT_EQ(run("return Thing.getBlendColor();"), "1.000000 0.000000 1.000000 0.000000");
      }
   }
}
