// Scripts place scene objects: the argument forms of the vector setters, size, rotation, area,
// origin names, the box around the object, long results and the pixel-picking hooks.
#include "support/sceneScriptTest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{
   // Script setters place one freshly added object, and the getters return text that is compared
   // exactly, down to the six decimals of paired values. Only the pixel checks call the object
   // directly. Values persist between statements, so a refused call is checked by reading what an
   // earlier one left, and the box around the object can lag behind its size until tick updates
   // the scene.
   class ObjectPlacement : public SceneScriptTest
   {
   protected:
      void SetUp() override
      {
         SceneScriptTest::SetUp();
         mThing = addObject("Thing");
      }

      o2dSceneObject* mThing = nullptr;
   };

   TEST_F(ObjectPlacement, VectorSettersTakeTwoNumbersOrOnePairAndRefuseOtherShapes)
   {
      struct Case
      {
         const char* script;
         const char* read;
         const char* expected;
         const char* message;
      };
      // Rows share one object and must stay in order: a refused call expects the value an earlier
      // row left, as setPosition(7) still reads 3 4. A single number makes a square size but is no
      // valid position, and a size of 0 is raised to 0.0002.
      const Case cases[] = {
         {"Thing.setPosition(10, 20);", "Thing.getPosition()", "10.000000 20.000000", nullptr},
         {"Thing.setPosition(\"3 4\");", "Thing.getPosition()", "3.000000 4.000000", nullptr},
         {"Thing.setPosition(\"10 20\", 5);", "Thing.getPosition()", "3.000000 4.000000",
          "o2dSceneObject::setPosition() - Invalid number of parameters!"},
         {"Thing.setPosition(7);", "Thing.getPosition()", "3.000000 4.000000",
          "o2dSceneObject::setPosition() - Invalid number of parameters!"},
         {"Thing.setSortPoint(\"0.5 -1\");", "Thing.getSortPoint()", "0.500000 -1.000000", nullptr},
         {"Thing.setSortPoint(\"1 2 3\");", "Thing.getSortPoint()", "0.500000 -1.000000",
          "o2dSceneObject::setSortPoint() - Invalid number of parameters!"},
         {"Thing.setOrigin(\"1 2\", 3);", "Thing.getOrigin()", "0.000000 0.000000",
          "o2dSceneObject::setOrigin() - Invalid number of parameters!"},
         {"Thing.setSize(5);", "Thing.getSize()", "5.000000 5.000000", nullptr},
         {"Thing.setSize(5, 7);", "Thing.getSize()", "5.000000 7.000000", nullptr},
         {"Thing.setSize(\"6 8\");", "Thing.getSize()", "6.000000 8.000000", nullptr},
         {"Thing.setSize(\"6 9\", 1);", "Thing.getSize()", "6.000000 8.000000",
          "o2dSceneObject::setSize() - Invalid number of parameters!"},
         {"Thing.setSize(\"1 2 3\");", "Thing.getSize()", "6.000000 8.000000",
          "o2dSceneObject::setSize() - Invalid number of parameters!"},
         {"Thing.setSize(0);", "Thing.getSize()", "0.000200 0.000200", nullptr},
         {"Thing.setArea(1, 2, 3);", "Thing.getSize()", "0.000200 0.000200",
          "o2dSceneObject::setArea() - Invalid number of parameters!"},
      };
      for (const Case& entry : cases)
      {
         SCOPED_TRACE(entry.script);
         const std::vector<std::string> printed = messages(entry.script);
         // The whole list is compared, so a row without a message also requires that nothing was
         // printed. The null check comes first because a string cannot be built from a null
         // pointer.
         EXPECT_EQ(printed, entry.message ? std::vector<std::string>{entry.message} : std::vector<std::string>{});
         EXPECT_EQ(run(std::string("return ") + entry.read + ";"), entry.expected);
      }
   }

   TEST_F(ObjectPlacement, RotationsKeepTheirSignAndAnAreaUnturnsTheObject)
   {
      // Whole turns are removed but the sign stays: 370 becomes 10, while -30 does not become 330.
      run("Thing.setRotation(370);");
      EXPECT_EQ(run("return Thing.getRotation();"), "10");
      run("Thing.setRotation(-30);");
      EXPECT_EQ(run("return Thing.getRotation();"), "-30");
      EXPECT_EQ(run("return Thing.getRenderRotation();"), "-30");

      // Corners need not be given smallest first: (0, 10) and (10, 0) still give centre (5, 5) and
      // size (10, 10).
      for (const char* script : {"Thing.setArea(10, 10, 0, 0);", "Thing.setArea(\"10 10 0 0\");",
                                 "Thing.setArea(\"0 10\", \"10 0\");"})
      {
         SCOPED_TRACE(script);
         // Each pass starts turned and far away, so the result of the previous form cannot satisfy
         // the checks.
         run("Thing.setRotation(45); Thing.setPosition(100, 100);");
         run(script);
         EXPECT_EQ(run("return Thing.getPosition();"), "5.000000 5.000000");
         EXPECT_EQ(run("return Thing.getSize();"), "10.000000 10.000000");
         EXPECT_EQ(run("return Thing.getRotation();"), "0");
      }
   }

   TEST_F(ObjectPlacement, TheBoxAroundTheObjectFollowsWidthAtOnceButSizeXOnlyAtItsNextUpdate)
   {
      run("Thing.setSize(10, 4); Thing.setPosition(0, 0);");
      EXPECT_EQ(run("return Thing.getArea();"), "-5.000000 -2.000000 5.000000 2.000000");
      run("Thing.setWidth(20);");
      EXPECT_EQ(run("return Thing.getArea();"), "-10.000000 -2.000000 10.000000 2.000000");
      run("Thing.setSizeX(30);");
      // The width already reads 30, but the box still ends at 10; the tick then moves its left
      // edge to -15, half of 30.
      EXPECT_EQ(run("return Thing.getAreaMax();"), "10.000000 2.000000");
      EXPECT_EQ(run("return Thing.getWidth();"), "30");
      tick();
      EXPECT_EQ(run("return Thing.getAreaMin();"), "-15.000000 -2.000000");
   }

   TEST_F(ObjectPlacement, OriginNamesCompareExactlyAndTheObjectKeepsItsWorldPosition)
   {
      run("Thing.setSize(4, 2); Thing.setPosition(10, 5);");
      // Named origins are offsets from the centre by half the size, so for 4 by 2 TOP_LEFT is (-2,
      // -1). An unmatched name gives the centre: top_left follows TOP_CENTER and has to clear its
      // -1.
      const std::pair<const char*, const char*> cases[] = {
         {"TOP_LEFT", "-2.000000 -1.000000"},   {"BOTTOM_RIGHT", "2.000000 1.000000"},
         {"CENTER_LEFT", "-2.000000 0.000000"}, {"TOP_CENTER", "0.000000 -1.000000"},
         {"top_left", "0.000000 0.000000"},     {"nowhere", "0.000000 0.000000"},
      };
      for (const auto& [name, origin] : cases)
      {
         SCOPED_TRACE(name);
         run(std::string("Thing.setOriginEnum(\"") + name + "\");");
         EXPECT_EQ(run("return Thing.getOrigin();"), origin);
         EXPECT_EQ(run("return Thing.getPosition();"), "10.000000 5.000000");
      }
      run("Thing.setOriginX(1); Thing.setOriginY(-0.5);");
      EXPECT_EQ(run("return Thing.getXOrigin() SPC Thing.getYOrigin();"), "1 -0.5");
   }

   TEST_F(ObjectPlacement, ResultsHoldTheLongestNumbers)
   {
      // Each number prints as 39 digits, a point and six decimals, so with one minus sign and a
      // space the pair takes 94 characters. The size check below catches a result cut short.
      run("Thing.setPosition(-3.0e38, 3.0e38);");
      const std::string position = run("return Thing.getPosition();");
      float x = 0.0f;
      float y = 0.0f;
      // An assertion stops the test here, since x and y would keep their zeros after a failed
      // parse.
      ASSERT_EQ(std::sscanf(position.c_str(), "%f %f", &x, &y), 2) << position;
      EXPECT_FLOAT_EQ(x, -3.0e38f);
      EXPECT_FLOAT_EQ(y, 3.0e38f);
      EXPECT_GT(position.size(), 80U);
   }

   TEST_F(ObjectPlacement, FlipsZLevelAndSortPointReadBack)
   {
      run("Thing.setFlip(1, 0); Thing.setZLevel(-4); Thing.setSortPointX(0.25); Thing.setSortPointY(-0.75);");
      EXPECT_EQ(run("return Thing.getFlip();"), "1 0");
      run("Thing.setFlipY(true);");
      EXPECT_EQ(run("return Thing.getFlipX() @ Thing.getFlipY();"), "11");
      EXPECT_EQ(run("return Thing.getZLevel();"), "-4");
      EXPECT_EQ(run("return Thing.getSortPointX() SPC Thing.getSortPointY();"), "0.25 -0.75");
   }

   TEST_F(ObjectPlacement, PixelHooksOfAnObjectWithoutAnImage)
   {
      run("Thing.setSize(4, 2); Thing.setPosition(10, 5); Thing.setRotation(90);");
      F32 x = 0.0f;
      F32 y = 0.0f;
      // The object's centre maps to the middle of the image, half of 64 by 32, even while turned.
      mThing->worldToLocalPixel(10.0f, 5.0f, 64.0f, 32.0f, x, y);
      EXPECT_FLOAT_EQ(x, 32.0f);
      EXPECT_FLOAT_EQ(y, 16.0f);
      // Turned a quarter, the image's top faces right: a point right of the centre lies toward it.
      mThing->worldToLocalPixel(10.5f, 5.0f, 4.0f, 2.0f, x, y);
      // One pixel covers one unit here: 0.5 to the right becomes 0.5 toward the top, so y is 1
      // minus 0.5 and x stays at the middle, 2.
      EXPECT_NEAR(x, 2.0f, 0.0001f);
      EXPECT_NEAR(y, 0.5f, 0.0001f);
      // Without an image the object counts as fully opaque, with a neutral scale.
      EXPECT_EQ(mThing->getPixelAlphaAt(10.0f, 5.0f), 255);
      EXPECT_EQ(mThing->getPixelScale().x, 1.0f);

      EXPECT_FALSE(mThing->getPixelPerfect());
      // The default is applied when an object is created: Thing already exists and stays false,
      // while Later picks up true.
      run("setDefaultObjectPixelPerfect(true);");
      EXPECT_FALSE(mThing->getPixelPerfect());
      EXPECT_TRUE(addObject("Later")->getPixelPerfect());
      // With the default back at false, the true below can come only from the object's own setter.
      run("setDefaultObjectPixelPerfect(false); Thing.setObjectPixelPerfect(1);");
      EXPECT_TRUE(mThing->getPixelPerfect());
   }
}
