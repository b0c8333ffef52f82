// What scripts ask of and tell a scene graph: its objects, force, pause, clock, draw order, debug
// modes and spatial bins.
#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dSceneObject.h"
#include "support/consoleCapture.h"
#include "sim/simManager.h"
#include "support/sceneScriptTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
   using SceneGraphMethods = SceneScriptTest;
   using Messages = std::vector<std::string>;

   // Joining order decides the index, not creation order: First is created before Second but joins
   // after it and so is found at index 2. The list is each id followed by a space, the last one
   // included.
   TEST_F(SceneGraphMethods, ANewSceneHoldsItsTileMapOnlyAndListsObjectsInTheOrderTheyJoined)
   {
      const std::string tileMap = run("return Scene.getGlobalTileMap();");
      EXPECT_NE(tileMap, "0");
      EXPECT_EQ(run("return Scene.getSceneObjectCount();"), "1");
      EXPECT_EQ(run("return Scene.getSceneObject(0);"), tileMap);
      EXPECT_EQ(run("return Scene.getSceneObjectList();"), tileMap + " ");

      run("new o2dSceneObject(First); new o2dSceneObject(Second); Scene.addToScene(Second); "
          "Scene.addToScene(First);");
      const std::string first = run("return First.getId();");
      const std::string second = run("return Second.getId();");
      EXPECT_EQ(run("return Scene.getSceneObjectList();"), tileMap + " " + second + " " + first + " ");
      EXPECT_EQ(run("return Scene.getSceneObject(2);"), first);

      // With three objects the valid indexes are 0 to 2, so these are the nearest bad values on
      // either side. Both warn and give 0.
      for (const char* index : {"3", "-1"})
      {
         EXPECT_EQ(messages((std::string("$result = Scene.getSceneObject(") + index + ");").c_str()),
                   Messages{std::string("o2dSceneGraph::getSceneObject() - Cannot retrieve specified object index (") +
                            index + ")!"});
         EXPECT_EQ(run("return $result;"), "0");
      }

      // Second leaves the scene but is not deleted, which is why it can be added again further
      // down.
      run("Scene.removeFromScene(Second);");
      EXPECT_EQ(run("return Scene.getSceneObjectCount();"), "2");
      // Without an argument the clear deletes what it removes, the tile map too, and no new tile
      // map is made.
      run("Scene.clearScene();");
      EXPECT_EQ(run("return Scene.getSceneObjectCount() SPC Scene.getGlobalTileMap() SPC isObject(First);"), "0 0 0");
      EXPECT_EQ(run("return Scene.getSceneObjectList();"), "");
      EXPECT_EQ(messages("$result = Scene.getSceneObject(0);"),
                Messages{"o2dSceneGraph::getSceneObject() - Cannot retrieve specified object index (0)!"});
      // Kept objects stay alive outside the scene.
      run("Scene.addToScene(Second); Scene.clearScene(false);");
      EXPECT_EQ(run("return isObject(Second) SPC Second.getSceneGraph();"), "1 0");
   }

   TEST_F(SceneGraphMethods, OnlySceneObjectsJoinOrLeaveThroughTheScriptMethods)
   {
      // Scene exists but is no scene object, so it gets the same message as a name that finds
      // nothing.
      EXPECT_EQ(messages("Scene.addToScene(Nothing); Scene.addToScene(Scene);"),
                (Messages{"o2dSceneGraph::addToScene - Couldn't find/Invalid object 'Nothing'.",
                          "o2dSceneGraph::addToScene - Couldn't find/Invalid object 'Scene'."}));
      // A failed removal is silent unless the occupancy preference is on, while a failed add
      // warned above without it. The preference is a script global, so it is switched off again
      // below.
      EXPECT_EQ(messages("Scene.removeFromScene(Nothing);"), Messages{});
      run("$pref::O2D::warnSceneOccupancy = true;");
      EXPECT_EQ(messages("Scene.removeFromScene(Nothing);"),
                Messages{"o2dSceneGraph::removeFromScene() - Couldn't find/Invalid object 'Nothing'."});
      run("$pref::O2D::warnSceneOccupancy = false;");

      // An object of another scene leaves that scene, whose count and bins stay true.
      run("new o2dSceneGraph(Other); new o2dSceneObject(Visitor) { scenegraph = Other; Size = \"2 2\"; };"
          "Scene.removeFromScene(Visitor);");
      EXPECT_EQ(run("return Scene.getSceneObjectCount() SPC Other.getSceneObjectCount() SPC Visitor.getSceneGraph();"),
                "1 1 0");
      // The excluded tile map would otherwise be found at this point. An empty result then shows
      // that Visitor is gone from the other scene's bins as well as from its count.
      EXPECT_EQ(run("return Other.pickPoint(0, 0, -1, -1, false, Other.getGlobalTileMap());"), "");
   }

   TEST_F(SceneGraphMethods, TheSceneForceIsSetAsAVectorOrByAngleAndStopped)
   {
      struct Case
      {
         const char* call;
         const char* force;
         bool gravitic;
      };
      // Polar angles start at up and turn clockwise, with y growing downwards: x is sin(angle) *
      // force and y is -cos(angle) * force. So 90 with 10 gives (10, 0), 180 with 2 gives (0, 2),
      // and 450 is 360 + 90. The third row follows a gravitic one without a reset, so leaving the
      // flag out must clear it.
      const Case cases[] = {
         {"setConstantForce(\"3 -4\")", "3.000000 -4.000000", false},
         {"setConstantForce(\"3 -4\", true)", "3.000000 -4.000000", true},
         {"setConstantForce(5, 6)", "5.000000 6.000000", false},
         {"setConstantForcePolar(90, 10)", "10.000000 0.000000", false},
         {"setConstantForcePolar(450, 10, 1)", "10.000000 0.000000", true},
         {"setConstantForcePolar(180, 2)", "0.000000 2.000000", false},
      };
      for (const Case& c : cases)
      {
         run(std::string("Scene.") + c.call + ";");
         const std::string force = run("return Scene.getConstantForce();");
         // The sine of whole turns leaves a trace of -0.
         EXPECT_EQ(force == "-0.000000 2.000000" ? "0.000000 2.000000" : force, c.force) << c.call;
         EXPECT_EQ(mGraph->getConstantForceGravitic(), c.gravitic) << c.call;
         EXPECT_TRUE(mGraph->getConstantForceActive()) << c.call;
      }
      EXPECT_EQ(messages("Scene.setConstantForce(\"1 2 3\");"),
                Messages{"o2dSceneGraph::setConstantForce() - Invalid number of parameters!"});
      EXPECT_EQ(messages("Scene.setConstantForce(1);"),
                Messages{"o2dSceneGraph::setConstantForce() - Invalid number of parameters!"});
      // Stopping clears the vector and both flags, here after a last accepted call that had left
      // the force active.
      run("Scene.stopConstantForce();");
      EXPECT_EQ(run("return Scene.getConstantForce();"), "0.000000 0.000000");
      EXPECT_FALSE(mGraph->getConstantForceActive());
      EXPECT_FALSE(mGraph->getConstantForceGravitic());
   }

   // A tick adds 0.032 seconds. Two ticks give 0.064, the three paused ones add nothing, and the
   // next gives 0.096, so paused time is not made up later.
   TEST_F(SceneGraphMethods, APausedSceneKeepsItsClock)
   {
      tick(2);
      EXPECT_EQ(run("return Scene.getSceneTime();"), "0.064");
      run("Scene.setScenePause(true);");
      tick(3);
      EXPECT_EQ(run("return Scene.getScenePause() SPC Scene.getSceneTime();"), "1 0.064");
      run("Scene.setScenePause(0);");
      tick();
      EXPECT_EQ(run("return Scene.getScenePause() SPC Scene.getSceneTime();"), "0 0.096");
   }

   TEST_F(SceneGraphMethods, DebugModesAreGivenPackedOrOnePerArgumentAndBadOnesAreSkipped)
   {
      run("Scene.setDebugOn(\"1 2 5\");");
      // Each mode is one bit: modes 1, 2 and 5 give 2 + 4 + 32 = 38, or 0x26. Switching 2 and 5
      // off leaves 0x2.
      EXPECT_EQ(mGraph->getDebugMask(), 0x26);
      run("Scene.setDebugOff(2, 5);");
      EXPECT_EQ(mGraph->getDebugMask(), 0x2);
      // A bad mode is skipped by itself and the rest of the call still counts: 0 and 7 add 1 + 128
      // to the 2 already set, which makes 0x83.
      EXPECT_EQ(messages("Scene.setDebugOn(0, 8, -1, 7);"),
                (Messages{"o2dSceneGraph::setDebugOn() - Invalid debug mode specified (8); skipped!",
                          "o2dSceneGraph::setDebugOn() - Invalid debug mode specified (-1); skipped!"}));
      EXPECT_EQ(mGraph->getDebugMask(), 0x83);
      // The query does not refuse large numbers as the setters do: 39 is 32 + 7 and answers as
      // mode 7.
      EXPECT_EQ(run("return Scene.getDebugOn(7) SPC Scene.getDebugOn(39) SPC Scene.getDebugOn(2);"), "1 1 0");
      EXPECT_EQ(messages("Scene.setDebugOff(\"9\");"),
                Messages{"o2dSceneGraph::setDebugOff() - Invalid debug mode specified (9); skipped!"});
      EXPECT_EQ(messages("Scene.setDebugOn(\"\");"),
                Messages{"o2dSceneGraph::setDebugOn() - Invalid number of parameters!"});
      // An empty first argument refuses the whole call, so mode 1 after it is not switched off and
      // the mask below is still 0x83.
      EXPECT_EQ(messages("Scene.setDebugOff(\"\", 1);"),
                Messages{"o2dSceneGraph::setDebugOff() - Invalid number of parameters!"});
      EXPECT_EQ(mGraph->getDebugMask(), 0x83);
   }

   TEST_F(SceneGraphMethods, DrawOrderMethodsNameTheirBadArguments)
   {
      run("new o2dSceneObject(Thing) { scenegraph = Scene; };");
      // Both refusals give 0 as well as a message, and the message repeats the argument as it was
      // typed.
      EXPECT_EQ(messages("$result = Scene.setLayerDrawOrder(Nothing, FRONT);"),
                Messages{"o2dSceneGraph::setLayerDrawOrder - Couldn't find/Invalid object 'Nothing'."});
      EXPECT_EQ(run("return $result;"), "0");
      EXPECT_EQ(messages("$result = Scene.setSceneDrawOrder(Thing, UP);"),
                Messages{"o2dSceneGraph::setSceneDrawOrder - Invalid Draw-Order Command! 'UP'."});
      EXPECT_EQ(run("return $result;"), "0");
      // Behind the tile map, which joined first.
      EXPECT_EQ(run("return Scene.setLayerDrawOrder(Thing, back);"), "1");
      EXPECT_LT(dynamic_cast<o2dSceneObject*>(Sim::findObject("Thing"))->getSerialId(),
                mGraph->getGlobalTileMap()->getSerialId());
   }

   TEST_F(SceneGraphMethods, BinLayoutsTheBinsCannotHoldAreRefusedAndChangeNothing)
   {
      run("new o2dSceneObject(Thing) { scenegraph = Scene; };");
      // The layout is checked before anything is cleared. An accepted initialise empties the
      // scene, so the surviving Thing shows that the refusal came first.
      EXPECT_EQ(messages("Scene.initialise(0, 16, true, true);"),
                Messages{"o2dSceneGraph::initialise() - Invalid bin size '0' or bin count '16'!"});
      EXPECT_EQ(messages("Scene.resizeContainerBins(10, 100000);"),
                Messages{"o2dSceneGraph::resizeContainerBins() - Invalid bin size '10' or bin count '100000'!"});
      EXPECT_EQ(run("return isObject(Thing) SPC Scene.getSceneObjectCount();"), "1 2");
      EXPECT_EQ(mGraph->getContainerBinCount(), 256);

      // Resizing keeps the objects and their scene, unlike initialise below, which deletes them
      // and leaves no global tile map.
      run("Scene.resizeContainerBins(5, 32);");
      EXPECT_EQ(run("return isObject(Thing) SPC Scene.getSceneObjectCount();"), "1 2");
      EXPECT_EQ(mGraph->getContainerBinSize(), 5.0f);
      // The last two arguments set layer sorting and last-in-front sorting, in that order.
      run("Scene.initialise(8, 64, false, false);");
      EXPECT_EQ(run("return isObject(Thing) SPC Scene.getSceneObjectCount() SPC Scene.getGlobalTileMap();"),
                "0 0 0");
      EXPECT_EQ(mGraph->getContainerBinCount(), 64);
      EXPECT_FALSE(mGraph->getUseLayerSorting());
      EXPECT_FALSE(mGraph->getLastInFrontSorting());
   }
}
