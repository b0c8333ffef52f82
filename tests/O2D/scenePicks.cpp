// Finding a scene's objects at a point, along a line, in a rectangle and in a circle, front to
// back, as scripts ask for them.
#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dSceneObject.h"
#include "support/consoleCapture.h"
#include "support/sceneScriptTest.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{
   // Tests here compare strings: a pick returns ids, and the expected text is built from object
   // names by the helpers, so order matters as much as membership.
   class ScenePicks : public SceneScriptTest
   {
   protected:
      void TearDown() override
      {
         // The layer check is static and outlives the scene. Left on by a failed test, it would
         // change the point picks of later ones.
         o2dSceneGraph::setLayerCheck(false);
         SceneScriptTest::TearDown();
      }

      // A box of the scene at (x, y); fields holds more field settings.
      static void place(const std::string& name, F32 x, F32 y, F32 size, const std::string& fields = "")
      {
         // The extra fields are pasted in before the closing brace, so each must end with its own
         // semicolon. A box reaches size / 2 from its centre on each side.
         std::ostringstream script;
         script << "new o2dSceneObject(" << name << ") { scenegraph = Scene; Position = \"" << x << " " << y
                << "\"; Size = \"" << size << " " << size << "\"; " << fields << " };";
         run(script.str());
      }

      // The pick result that lists the named objects in that order: "%d " each.
      static std::string ids(const std::string& names)
      {
         std::istringstream words(names);
         std::string name;
         std::string list;
         // Ids are looked up when this is called, so the objects must already exist. No names give
         // an empty string, the same as a pick that finds nothing.
         while (words >> name)
         {
            list += run("return " + name + ".getId();") + " ";
         }
         return list;
      }

      o2dSceneObject* addBox(const char* name, const o2dVector& position)
      {
         auto* object = make<o2dSceneObject>(name);
         // Size and position are set before the object joins, so it enters the scene where it is
         // to be found.
         object->setSize(o2dVector(2.0f, 2.0f));
         object->setPosition(position);
         mGraph->addToScene(object);
         return object;
      }

      static std::string pick(const std::string& call) { return run("return Scene." + call + ";"); }
   };

   TEST_F(ScenePicks, LowerLayersComeFirstWhateverTheirOrderInTheLayer)
   {
      place("Back", 100, 100, 10, "Layer = 1; ZLevel = 5;");
      place("Front", 100, 100, 10, "Layer = 0; ZLevel = -5;");
      place("Mid", 100, 100, 10, "Layer = 0; ZLevel = 3;");

      // Layer 0 comes before layer 1 even though Back has the highest z level, 5. Inside layer 0
      // the point pick starts from the higher z level, 3 before -5.
      EXPECT_EQ(pick("pickPoint(100, 100)"), ids("Mid Front Back"));
      // A rectangle or radius pick lists each layer from the lowest z level.
      EXPECT_EQ(pick("pickRect(\"95 95 105 105\")"), ids("Front Mid Back"));
      EXPECT_EQ(pick("pickRadius(\"100 100\", 2)"), ids("Front Mid Back"));
      // The second mask selects layers by bit: 2 is 1 << 1, so layer 1 alone.
      EXPECT_EQ(pick("pickPoint(\"100 100\", -1, 2)"), ids("Back"));
      EXPECT_EQ(pick("pickPoint(\"200 200\")"), "");
   }

   TEST_F(ScenePicks, EachSortModeOrdersPointPicksFrontFirstAndAreaPicksTheOtherWay)
   {
      struct Case
      {
         const char* mode;
         const char* point;
         const char* area;
      };
      // Low sits above and left of High; Mid joined last, so it has the highest serial id.
      const Case cases[] = {
         {"Normal", "Mid High Low", "Mid High Low"},
         {"Y Axis", "High Mid Low", "Low Mid High"},
         {"X Axis", "High Mid Low", "Low Mid High"},
         {"-Y Axis", "Low Mid High", "High Mid Low"},
         {"-X Axis", "Low Mid High", "High Mid Low"},
      };
      // The boxes reach 5 each way, so all three cover (100, 100) and the rectangle, and only
      // their order can differ between modes.
      place("Low", 99, 99, 10);
      place("High", 101, 101, 10);
      place("Mid", 100, 100, 10);
      for (const Case& c : cases)
      {
         run(std::string("Scene.layerSortMode0 = \"") + c.mode + "\";");
         EXPECT_EQ(pick("pickPoint(100, 100)"), ids(c.point)) << c.mode;
         EXPECT_EQ(pick("pickRect(98, 98, 102, 102)"), ids(c.area)) << c.mode;
      }
   }

   TEST_F(ScenePicks, MasksInvisibilityAndTheExcludedObjectSelect)
   {
      place("Zero", 100, 100, 10, "GraphGroup = 0; Layer = 3;");
      place("One", 100, 100, 10, "GraphGroup = 1;");
      place("Hidden", 100, 100, 10, "Visible = false;");

      // Group masks work by bit as well: 1 is group 0 and 2 is group 1. Hidden stays out until the
      // fifth argument asks for invisible objects. Zero comes last because of its layer, 3, which
      // is also why layer mask 8 finds it alone.
      EXPECT_EQ(pick("pickPoint(100, 100, 1)"), ids("Zero"));
      EXPECT_EQ(pick("pickPoint(100, 100, 2)"), ids("One"));
      EXPECT_EQ(pick("pickPoint(100, 100, -1, -1, true)"), ids("Hidden One Zero"));
      EXPECT_EQ(pick("pickPoint(100, 100, -1, -1, true, One)"), ids("Hidden Zero"));
      EXPECT_EQ(pick("pickLine(\"90 100\", \"110 100\", -1, -1, false, Zero)"), ids("One"));
      EXPECT_EQ(pick("pickRect(90, 90, 110, 110, -1, 8)"), ids("Zero"));

      // An excluded object that cannot be found refuses the whole pick. It is not treated as
      // having no exclusion.
      EXPECT_EQ(messages("$result = Scene.pickPoint(100, 100, -1, -1, true, Nobody);"),
                std::vector<std::string>{"o2dSceneGraph::pickPoint() - Couldn't find/Invalid object 'Nobody'."});
      EXPECT_EQ(run("return $result;"), "");
      EXPECT_EQ(messages("$result = Scene.pickRadius(100, 100, 5, -1, -1, false, Scene);"),
                std::vector<std::string>{"o2dSceneGraph::pickRadius() - Couldn't find/Invalid object 'Scene'."});
      EXPECT_EQ(run("return $result;"), "");
   }

   TEST_F(ScenePicks, LayerCheckHidesObjectsWithoutMouseEventsFromPointPicksOnly)
   {
      place("Deaf", 100, 100, 10);
      place("Listening", 100, 100, 10, "UseMouseEvents = true; ZLevel = 1;");
      run("setLayerCheck(true);");
      EXPECT_EQ(pick("pickPoint(100, 100)"), ids("Listening"));
      // The rectangle pick still finds Deaf, and lists it first because its z level is the lower
      // one.
      EXPECT_EQ(pick("pickRect(95, 95, 105, 105)"), ids("Deaf Listening"));
      run("setLayerCheck(false);");
      EXPECT_EQ(pick("pickPoint(100, 100)"), ids("Listening Deaf"));
   }

   TEST_F(ScenePicks, RectanglesAndCirclesPickBodiesTheyOverlap)
   {
      // The scene's own tile map sits at the origin too: it is left out by its group.
      place("Box", 0, 0, 10, "GraphGroup = 1;");
      // The box reaches x = 5. From x = 20 a radius of 14 gets to 6 and misses, while 16 gets to 4
      // and overlaps.
      EXPECT_EQ(pick("pickRadius(\"20 0\", 14, 2)"), "");
      EXPECT_EQ(pick("pickRadius(\"20 0\", 16, 2)"), ids("Box"));
      // The corners may come in any order.
      EXPECT_EQ(pick("pickRect(\"8 8\", \"4 4\", 2)"), ids("Box"));
      // This rectangle starts at 6, beyond the box's edge at 5, while the one above starts at 4.
      EXPECT_EQ(pick("pickRect(\"6 6 8 8\", 2)"), "");
      // The point pick tests the body's own bounds: the corner of a turned box is empty.
      run("Box.Rotation = 45;");
      // Turned by 45 degrees, the box has flat sides 5 from the centre along the diagonals. (4.5,
      // 4.5) is about 6.4 away and outside; (0, 6.5) lies within the corner, which reaches about
      // 7.1.
      EXPECT_EQ(pick("pickPoint(4.5, 4.5, 2)"), "");
      EXPECT_EQ(pick("pickPoint(0, 6.5, 2)"), ids("Box"));

      // Bodies wholly inside a rectangle are picked, but one that decides its collisions itself
      // is asked, and a custom body meets nothing here.
      place("Inner", 100, 100, 2, "GraphGroup = 2; Rotation = 30; CollisionDetectionMode = CIRCLE;");
      place("Custom", 104, 100, 2, "GraphGroup = 2; CollisionDetectionMode = CUSTOM;");
      // Mask 4 is 1 << 2, the group of both bodies. Both lie wholly inside the rectangle, so
      // Custom is missing because of its mode, not its place.
      EXPECT_EQ(pick("pickRect(90, 90, 110, 110, 4)"), ids("Inner"));
      EXPECT_EQ(pick("pickRadius(100, 100, 10, 4)"), ids("Inner"));

      EXPECT_EQ(messages("$result = Scene.pickRadius(\"20 0\", 0);"),
                std::vector<std::string>{
                   "o2dSceneGraph::pickRadius() - Radius must be greater than zero! (0.000000)"});
      EXPECT_EQ(run("return $result;"), "");
   }

   TEST_F(ScenePicks, LinePicksListTheObjectMetFirstFirst)
   {
      // Far joins first, so an order by joining would fail the first pick. Turning the line round
      // turns the result round.
      place("Far", 150, 100, 10);
      place("Near", 120, 100, 10);
      place("Aside", 130, 150, 10);
      EXPECT_EQ(pick("pickLine(100, 100, 200, 100)"), ids("Near Far"));
      EXPECT_EQ(pick("pickLine(\"200 100 100 100\")"), ids("Far Near"));
      // The trailing 99 is ignored, although pickPoint refuses a call with one argument too many.
      EXPECT_EQ(pick("pickLine(\"100 100 200 100\", -1, -1, false, Near, 99)"), ids("Far"));
   }

   TEST_F(ScenePicks, ArgumentsOfTheWrongShapeAreRefused)
   {
      struct Case
      {
         const char* call;
         const char* message;
      };
      const Case cases[] = {
         {"pickPoint(\"1 2 3\")", "o2dSceneGraph::pickPoint() - Invalid number of parameters!"},
         {"pickPoint(1)", "o2dSceneGraph::pickPoint() - Invalid number of parameters!"},
         {"pickPoint(\"1 2\", 1, 1, 0, Scene, 9)", "o2dSceneGraph::pickPoint() - Invalid number of parameters!"},
         {"pickLine(\"1 2 3\")", "o2dSceneGraph::pickLine() - Invalid number of parameters!"},
         {"pickLine(1, 2, 3)", "o2dSceneGraph::pickLine() - Invalid number of parameters!"},
         {"pickRect(\"1 2\")", "o2dSceneGraph::pickRect() - Invalid number of parameters!"},
         {"pickRadius(\"1 2 3\", 4)", "o2dSceneGraph::pickRadius() - Invalid number of parameters!"},
         {"pickRadius(1, 2)", "o2dSceneGraph::pickRadius() - Invalid number of parameters!"},
      };
      // The box covers the points named in the calls, so a pick that ran in spite of its bad
      // arguments could return an id instead of an empty string.
      place("Box", 1, 2, 10);
      for (const Case& c : cases)
      {
         EXPECT_EQ(messages((std::string("$result = Scene.") + c.call + ";").c_str()),
                   std::vector<std::string>{c.message})
            << c.call;
         EXPECT_EQ(run("return $result;"), "") << c.call;
      }
   }

   TEST_F(ScenePicks, AResultThatWouldOverflowEndsWithAWarning)
   {
      // Enough objects to outgrow the text: at four digits and a space, 1000 ids would need 5000
      // characters.
      for (U32 index = 0; index < 1000; index++)
      {
         addBox(nullptr, o2dVector(300.0f, 300.0f));
      }
      ConsoleCapture capture;
      const std::string result = run("return Scene.pickPoint(300, 300);");
      EXPECT_EQ(capture.texts(),
                std::vector<std::string>{"o2dSceneGraph::pickPoint() - Too many collisions to return to scripts!"});
      // The text stops short of 4096 characters but within a few ids of it, and its last character
      // is a space, so the final id is whole.
      EXPECT_LT(result.size(), 4096u);
      EXPECT_GT(result.size(), 4080u);
      EXPECT_EQ(result.back(), ' ');
      // The script method empties the pick list even when it stops early.
      EXPECT_TRUE(mGraph->getPickList().empty());
   }

   TEST_F(ScenePicks, NativePointPicksLeaveTheirListForTheCaller)
   {
      o2dSceneObject* thing = addBox("Thing", o2dVector(50.0f, 50.0f));
      // The native call returns the count and leaves the objects in the scene's own list. The next
      // pick starts that list afresh, so a caller must read it first; excluding the one object
      // below leaves it empty.
      EXPECT_EQ(mGraph->pickPoint(o2dVector(50.0f, 50.0f), ~0U, ~0U, false, nullptr), 1u);
      ASSERT_EQ(mGraph->getPickList().size(), 1u);
      EXPECT_EQ(mGraph->getPickList()[0], thing);
      EXPECT_EQ(mGraph->pickPoint(o2dVector(50.0f, 50.0f), ~0U, ~0U, false, thing), 0u);
      EXPECT_TRUE(mGraph->getPickList().empty());
   }
}
