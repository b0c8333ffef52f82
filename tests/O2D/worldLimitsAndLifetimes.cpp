// World limits and lifetimes from script: the argument forms of setWorldLimit with their
// messages, what getWorldLimit reads back, and lifetimes counted down by the scene's ticks.
#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dSceneObject.h"
#include "support/consoleCapture.h"
#include "support/sceneScriptTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
   // Scripts reach the object under test as Thing and the C++ code reaches it through mObject,
   // which is not an owner: once a lifetime has run out, the pointer is no longer valid.
   class WorldLimitsAndLifetimes : public SceneScriptTest
   {
   protected:
      void SetUp() override
      {
         SceneScriptTest::SetUp();
         mObject = addObject("Thing");
      }

      o2dSceneObject* mObject = nullptr;
   };

   TEST_F(WorldLimitsAndLifetimes, TheBoundsComeInThreeFormsEachWithAnOptionalCallback)
   {
      struct Case
      {
         const char* script;
         const char* limit;
      };
      // The bounds may be one text of four numbers, two texts of two, or four separate numbers.
      // The callback flag follows them and is false when left out. Mode names match in any letter
      // case and read back in capitals. OFF discards the bounds and callback it is given, so all
      // of them read back as zero and false.
      const Case cases[] = {
         {"Thing.setWorldLimit(clamp, \"0 0 100 100\");", "CLAMP 0.000000 0.000000 100.000000 100.000000 false"},
         {"Thing.setWorldLimit(BOUNCE, \"0 0\", \"100 100\", 1);",
          "BOUNCE 0.000000 0.000000 100.000000 100.000000 true"},
         {"Thing.setWorldLimit(Kill, -5, -6, 7, 8, true);", "KILL -5.000000 -6.000000 7.000000 8.000000 true"},
         {"Thing.setWorldLimit(null, \"1 2 3 4\", 0);", "NULL 1.000000 2.000000 3.000000 4.000000 false"},
         // A minimum above the maximum is kept as given.
         {"Thing.setWorldLimit(sticky, 50, 50, 0, 0);", "STICKY 50.000000 50.000000 0.000000 0.000000 false"},
         {"Thing.setWorldLimit(OFF, \"1 2 3 4\", 1);", "OFF 0.000000 0.000000 0.000000 0.000000 false"},
      };
      for (const Case& test : cases)
      {
         SCOPED_TRACE(test.script);
         EXPECT_EQ(messages(test.script), std::vector<std::string>{});
         EXPECT_EQ(run("return Thing.getWorldLimit();"), test.limit);
      }
      // The edges are placed from the values as given.
      run("Thing.setWorldLimit(rigid, 100, 100, 0, 0);");
      // Edge 0 lies 5000 below the minimum x, at 100 - 5000 = -4900. Edges 1 and 3 lie 5000 above
      // the maximum x and y, both at 5000. Swapping the reversed bounds into order would move all
      // three.
      EXPECT_FLOAT_EQ(mObject->getWorldLimitEdge(0).getPosition().x, 100.0f - 5000.0f);
      EXPECT_FLOAT_EQ(mObject->getWorldLimitEdge(1).getPosition().x, 0.0f + 5000.0f);
      EXPECT_FLOAT_EQ(mObject->getWorldLimitEdge(3).getPosition().y, 5000.0f);
   }

   TEST_F(WorldLimitsAndLifetimes, RefusedLimitsLogTheirMessageAndKeepTheOldLimit)
   {
      // The callback is on and the bounds are not zero, so a refused call that wrote even one part
      // before failing would show in the text read back.
      run("Thing.setWorldLimit(CLAMP, \"0 0 10 10\", true);");
      const char* kept = "CLAMP 0.000000 0.000000 10.000000 10.000000 true";
      struct Case
      {
         const char* script;
         const char* message;
      };
      // Three numbers fit none of the forms, and "100" lacks its second element. A range from
      // -6000 to 6000 is 12000 wide, above the maximum of 10000. WALL is not a known mode.
      const Case cases[] = {
         {"Thing.setWorldLimit(RIGID, 0, 0, 100);", "o2dSceneObject::setWorldLimit() - Invalid number of parameters!"},
         {"Thing.setWorldLimit(RIGID, \"0 0\", \"100\");",
          "o2dSceneObject::setWorldLimit() - Invalid number of parameters!"},
         {"Thing.setWorldLimit(RIGID);", "o2dSceneObject::setWorldLimit() - Must specify bounds with this limit mode!"},
         {"Thing.setWorldLimit(KILL, -6000, 0, 6000, 10);",
          "o2dSceneObject::setWorldLimit - World Limit Area is too large!  Maximum width/height is 10000.000000!"},
         {"Thing.setWorldLimit(WALL, \"0 0 1 1\");", "o2dSceneObject::setWorldLimit - Invalid World Limit!"},
      };
      for (const Case& test : cases)
      {
         SCOPED_TRACE(test.script);
         EXPECT_EQ(messages(test.script), std::vector<std::string>{test.message});
         EXPECT_EQ(run("return Thing.getWorldLimit();"), kept);
      }
      // The mode field stores any name without checks; its invalid value reads as no name.
      run("Thing.WorldLimitMode = \"wall\";");
      // The leading space is the separator after an empty mode name; bounds and callback are still
      // those of the first CLAMP call.
      EXPECT_EQ(run("return Thing.getWorldLimit();"), " 0.000000 0.000000 10.000000 10.000000 true");
   }

   TEST_F(WorldLimitsAndLifetimes, ALifetimeCountsDownWithTheTicksAndEndsInADelete)
   {
      // The id is taken now because the object itself will be gone when it is looked up at the
      // end.
      const SimObjectId id = mObject->getId();
      run("Thing.setLifetime(2);");
      // A tick lasts 0.032 seconds: 31 of them take 0.992 off 2 and leave 1.008, and 62 leave
      // 0.016. The repeated float subtraction is why the comparison allows a small error.
      tick(31);
      EXPECT_NEAR(std::stof(run("return Thing.getLifetime();")), 1.008f, 1e-4f);
      tick(31);
      EXPECT_NEAR(std::stof(run("return Thing.getLifetime();")), 0.016f, 1e-4f);
      EXPECT_EQ(run("return Thing.isBeingDeleted();"), "0");
      // The 63rd tick ends the lifetime; the delete runs at the start of the next.
      tick();
      EXPECT_EQ(run("return Thing.isBeingDeleted();"), "1");
      tick();
      EXPECT_EQ(Sim::findObjectById(id), nullptr);

      // Thing has been deleted by now, so a new object is needed. A negative lifetime is stored as
      // 0, which means no limit: ticks pass without a delete.
      auto* object = make<o2dSceneObject>("Forever");
      mGraph->addToScene(object);
      run("Forever.setLifetime(-1);");
      EXPECT_EQ(run("return Forever.getLifetime();"), "0.000000");
      tick(3);
      EXPECT_EQ(run("return Forever.isBeingDeleted();"), "0");
   }

   TEST_F(WorldLimitsAndLifetimes, ANegativeTimeModifierStopsTheLifetimeInsteadOfGrowingIt)
   {
      run("Thing.setLifetime(1);");
      mObject->setTimeMod(-2.0f);
      // Scaled by -2, five ticks would add 0.32 seconds if the negative time were applied. The
      // lifetime stays at exactly 1 instead.
      tick(5);
      EXPECT_EQ(run("return Thing.getLifetime();"), "1.000000");
      mObject->setTimeMod(0.5f);
      // At half speed one tick takes off 0.032 * 0.5 = 0.016.
      tick();
      EXPECT_EQ(run("return Thing.getLifetime();"), "0.984000");
   }
}
