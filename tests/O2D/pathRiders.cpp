// Paths that carry scene objects: nodes and the path's size, riders on straight lines with the
// three follow modes, loops and the one "finished" flag, curves and custom paths, facing, the
// per-object settings, what removing nodes and deleting objects do, debug lines and saved scripts.
#include "O2D/o2dPath.h"
#include "support/consoleCapture.h"
#include "support/memoryStream.h"
#include "support/recordingGL.h"
#include "support/sceneScriptTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
   using Texts = std::vector<std::string>;

   // Fixture with an empty path, Track, and one object, Rider, not yet attached. The path's
   // callbacks write what happens into $log, which the tests compare as text, so the order of
   // events is checked along with the events.
   class PathRiders : public SceneScriptTest
   {
   protected:
      void SetUp() override
      {
         SceneScriptTest::SetUp();
         // A reached node is logged as "node:end ", with end 1 at an end node, and a finish as
         // "finished name:node ". Each entry closes with a space, which split relies on; a finish
         // counts as two words.
         run("new o2dPath(Track) { scenegraph = Scene; };"
             "new o2dSceneObject(Rider) { scenegraph = Scene; };"
             "$log = \"\";"
             "function Track::onReachNode(%this, %object, %node, %end) {"
             "   $log = $log @ %node @ \":\" @ %end @ \" \"; }"
             "function Track::onPathFinished(%this, %object, %node) {"
             "   $log = $log @ \"finished \" @ %object.getName() @ \":\" @ %node @ \" \"; }");
         mPath = dynamic_cast<o2dPath*>(Sim::findObject("Track"));
         mRider = dynamic_cast<o2dSceneObject*>(Sim::findObject("Rider"));
         ASSERT_NE(mPath, nullptr);
         ASSERT_NE(mRider, nullptr);
      }

      // Nodes 10 apart along x, from (0, 0).
      void addRow(U32 count)
      {
         // addRow(3) gives (0, 0), (10, 0) and (20, 0).
         for (U32 i = 0; i < count; i++)
         {
            run("Track.addNode(\"" + std::to_string(i * 10) + " 0\");");
         }
      }

      std::string text(const std::string& script) { return run("return " + script + ";"); }

      // Ticks until the log holds count entries (or a bound is reached); the log.
      std::string tickUntilLogged(U32 count)
      {
         // The log is looked at before each tick, so the scene stops in the tick that wrote the
         // last awaited entry. If the bound of 400 ticks is reached, the short log is returned and
         // the comparison shows how far the rider came.
         for (U32 tickCount = 0; tickCount < 400; tickCount++)
         {
            if (Texts(split(variable("$log"))).size() >= count)
            {
               break;
            }
            tick();
         }
         return variable("$log");
      }

      static Texts split(const std::string& log)
      {
         // A word is stored when its space arrives, so text after the last space is left out.
         Texts words;
         std::string word;
         for (char c : log)
         {
            if (c == ' ')
            {
               words.push_back(word);
               word.clear();
            }
            else
            {
               word += c;
            }
         }
         return words;
      }

      o2dPath* mPath = nullptr;
      o2dSceneObject* mRider = nullptr;
   };

   TEST_F(PathRiders, NodesReadBackAndTheirBoxIsThePathsSizeAndPlace)
   {
      // Without nodes there is nothing to read, and the answer is empty text.
      EXPECT_EQ(text("Track.getNode(0)"), "");
      EXPECT_EQ(text("Track.addNode(\"0 0\")"), "1");
      // A single node has no extent; the path is then 10 by 10 around it.
      EXPECT_EQ(text("Track.getSize() SPC Track.getPosition()"), "10.000000 10.000000 0.000000 0.000000");
      EXPECT_EQ(text("Track.addNode(\"10 0\")"), "2");
      EXPECT_EQ(text("Track.getNode(1)"), "10.000000 0.000000 0.000000 10.000000");
      // The box runs from 0 to 10 in x and is centred at 5. The nodes have no extent in y, and the
      // height is 4 instead of 0.
      EXPECT_EQ(text("Track.getSize() SPC Track.getPosition()"), "10.000000 4.000000 5.000000 0.000000");
      // Location 0 inserts in front; the fifth argument is the weight, the sixth the rotation; a
      // location past the end appends.
      EXPECT_EQ(text("Track.addNode(\"-4 2\", 0, 3, 45)"), "3");
      // Reading gives position, rotation, weight, while addNode takes the weight before the
      // rotation: 3, 45 comes back as 45, 3.
      EXPECT_EQ(text("Track.getNode(0)"), "-4.000000 2.000000 45.000000 3.000000");
      EXPECT_EQ(text("Track.addNode(\"20 20\", 9)"), "4");
      EXPECT_EQ(text("Track.getNode(3)"), "20.000000 20.000000 0.000000 10.000000");
      // An index past the end reads node 0, unlike the empty answer of a path without nodes.
      EXPECT_EQ(text("Track.getNode(99)"), "-4.000000 2.000000 45.000000 3.000000");
      // Moving the path moves its nodes; sizing it scales them about its position.
      run("Track.setPosition(\"8 9\");");
      // The nodes span -4 to 20 and 0 to 20, so the size is 24 by 20 and the centre was (8, 10).
      // Moving it to (8, 9) shifts every node by -1 in y.
      EXPECT_EQ(text("Track.getSize() SPC Track.getPosition()"), "24.000000 20.000000 8.000000 9.000000");
      EXPECT_EQ(text("Track.getNode(1)"), "0.000000 -1.000000 0.000000 10.000000");
      run("Track.setSize(\"48 36\");");
      // The scale is 48 / 24 = 2 in x and 36 / 20 = 1.8 in y. Node 3 was at (20, 19), which is
      // (12, 10) from the centre; scaled that is (24, 18), so it lands on (32, 27).
      EXPECT_EQ(text("Track.getNode(3)"), "32.000000 27.000000 0.000000 10.000000");
   }

   TEST_F(PathRiders, FollowModesDecideWhatHappensAtTheEndNode)
   {
      struct Case
      {
         const char* mode;
         U32 nodes;
         const char* start;
         const char* end;
         U32 entries;
         const char* log;
      };
      // REVERSE turns at node 3 and exchanges the ends, so node 0 then reports end 1 as well; node
      // 4 is never visited. WRAP goes on from the last node to node 0. RESTART never logs node 2:
      // the rider jumps to its start, and node 0 is logged with end 1.
      const Case cases[] = {
         {"REVERSE", 5, "0", "3", 9, "0:0 1:0 2:0 3:1 2:0 1:0 0:1 1:0 2:0 "},
         {"WRAP", 3, "0", "2", 6, "0:0 1:0 2:1 0:0 1:0 2:1 "},
         {"RESTART", 3, "0", "2", 6, "0:0 1:0 0:1 1:0 0:1 1:0 "},
         // An end of -1 is the last node.
         {"WRAP", 3, "1", "-1", 4, "1:0 2:1 0:0 1:0 "},
      };
      for (const Case& c : cases)
      {
         // All cases use the same path and rider, so nodes, log and position are put back before
         // each.
         run("Track.clear(); $log = \"\"; Rider.setPosition(\"0 0\");");
         addRow(c.nodes);
         // The arguments after the rider are speed, direction, start node, end node, mode, loops
         // and whether to begin on the start node. Loops of 0 sets no limit, so the rider goes
         // round for as long as the test ticks.
         run(std::string("Track.attachObject(Rider, 100, 1, ") + c.start + ", " + c.end + ", " + c.mode +
             ", 0, true);");
         EXPECT_EQ(tickUntilLogged(c.entries), c.log) << c.mode;
      }
   }

   TEST_F(PathRiders, LoopsFinishOnceForThePathAndLeaveTheRiderAttachedAndStill)
   {
      addRow(3);
      run("Track.attachObject(Rider, 100, 1, 0, 2, WRAP, 2, true);");
      // Five reached nodes and the two words of the finish make 7. The second arrival at node 2
      // ends the last loop and is logged as the finish in place of another "2:1".
      EXPECT_EQ(tickUntilLogged(7), "0:0 1:0 2:1 0:0 1:0 finished Rider:2 ");
      // More ticks must add nothing: a finished rider stays on the path but is no longer moved or
      // reported.
      tick(20);
      EXPECT_EQ(variable("$log"), "0:0 1:0 2:1 0:0 1:0 finished Rider:2 ");
      EXPECT_EQ(text("Rider.getAttachedToPath() == Track.getId()"), "1");
      EXPECT_EQ(text("Rider.getLinearVelocity()"), "0.000000 0.000000");

      // Two riders finishing together: only the first reports, after a rider reached a node.
      run("new o2dSceneObject(Second) { scenegraph = Scene; }; new o2dSceneObject(Walker) { scenegraph = Scene; };"
          "Track.detachObject(Rider); $log = \"\";"
          "Track.attachObject(Walker, 100, 1, 1, 2, WRAP, 0, true);"
          "Track.attachObject(Rider, 100, 1, 0, 0, WRAP, 1, true);"
          "Track.attachObject(Second, 100, 1, 0, 0, WRAP, 1, true);");
      // Rider and Second each start on their end node with one loop to do, so both finish in this
      // tick. Walker starts on node 1, short of its end, and logs an ordinary arrival.
      tick();
      EXPECT_EQ(variable("$log"), "1:0 finished Rider:0 ");
   }

   TEST_F(PathRiders, RidersFaceTheWayTheyGoAndKeepTheSignOfTheirRotation)
   {
      addRow(2);
      run("Track.attachObject(Rider, 100, 1, 0, 1, REVERSE, 0, true);");
      tick(2);
      // Rotation 0 faces up, so travel along +x is 90.
      EXPECT_NEAR(mRider->getPhysics().getRotation(), 90.0f, 1e-3f);
      EXPECT_EQ(mRider->getAttachedPath(), mPath);
      // This stops in the tick that reaches node 1. One more tick shows the rider on its way back,
      // facing -90 and not 270.
      EXPECT_EQ(tickUntilLogged(2), "0:0 1:1 ");
      tick();
      EXPECT_NEAR(mRider->getPhysics().getRotation(), -90.0f, 1e-3f);
      // The offset is taken from the facing. The restart puts the rider on its start node, node 1
      // since the ends were exchanged, and it heads on to node 0.
      run("Track.setRotationOffset(Rider, 30);");
      tick(2);
      // The offset is subtracted: -90 - 30 = -120.
      EXPECT_NEAR(mRider->getPhysics().getRotation(), -120.0f, 1e-3f);
      // Orient off leaves the rotation alone.
      run("Track.setOrient(Rider, false); Rider.setRotation(7);");
      tick(2);
      EXPECT_NEAR(mRider->getPhysics().getRotation(), 7.0f, 1e-3f);
   }

   TEST_F(PathRiders, CurvesBendToTheSidesTheirHandlesAndNeighboursGive)
   {
      // Bezier: node 0's handle points along rotation + 90, so the first segment bulges to +y;
      // Catmull-Rom round a square bulges outward, to -y on the bottom edge.
      struct Case
      {
         const char* type;
         const char* nodes;
         bool positiveY;
      };
      const Case cases[] = {
         {"BEZIER", "Track.addNode(\"0 0\"); Track.addNode(\"10 0\");", true},
         {"CATMULL", "Track.addNode(\"0 0\"); Track.addNode(\"10 0\"); Track.addNode(\"10 10\");"
                     "Track.addNode(\"0 10\");",
          false},
      };
      for (const Case& c : cases)
      {
         // At speed 10 the 20 ticks cover about 6.4 of the 10 units between the nodes, so the
         // middle of the first segment, where the bulge is, is passed before node 1.
         run(std::string("Track.clear(); Track.setPathType(") + c.type + "); Rider.setPosition(\"0 0\");" +
             c.nodes + "Track.attachObject(Rider, 10, 1, 0, 1, WRAP, 0, true);");
         EXPECT_EQ(text("Track.getPathType()"), c.type);
         F32 furthest = 0.0f;
         for (U32 i = 0; i < 20; i++)
         {
            tick();
            const F32 y = mRider->getPhysics().getPosition().y;
            // The largest distance on the expected side is kept, because the curve comes back to y
            // 0 at the next node and the last position alone could miss the bulge.
            furthest = c.positiveY ? std::max(furthest, y) : std::min(furthest, y);
         }
         EXPECT_EQ(furthest > 1.0f, c.positiveY) << c.type << " " << furthest;
         EXPECT_EQ(furthest < -0.5f, !c.positiveY) << c.type << " " << furthest;
         // On curves the path sets the rider's position itself, so the velocity stays zero while
         // the rider moves.
         EXPECT_EQ(text("Rider.getLinearVelocity()"), "0.000000 0.000000") << "placed, not driven";
      }
      // With weight 0 the Bezier segment is the straight line and its length the chord.
      run("Track.clear(); Track.addNode(\"0 0\", -1, 0); Track.addNode(\"6 8\", -1, 0);");
      // The chord from (0, 0) to (6, 8) is the square root of 36 + 64, which is 10. With only two
      // nodes the Catmull-Rom segment is straight as well.
      EXPECT_NEAR(mPath->getNode(0).bezierLength, 10.0f, 1e-3f);
      EXPECT_NEAR(mPath->getNode(0).catmullLength, 10.0f, 1e-3f);
   }

   TEST_F(PathRiders, CustomPathsReportEachSegmentAndMoveNothing)
   {
      addRow(2);
      // Each call is kept as "from|to;", so the text shows both the segment and how many calls a
      // tick made.
      run("$segments = \"\"; function Track::onUpdatePath(%this, %object, %from, %to) {"
          "   $segments = $segments @ %from @ \"|\" @ %to @ \";\"; }"
          "Track.setPathType(\"custom\"); Track.attachObject(Rider, 10, 1, 0, 1, WRAP, 0, true);");
      tick();
      // One call in the tick, with the segment from node 0 to node 1. The rider begins on node 0,
      // so that arrival is logged in the same tick.
      EXPECT_EQ(variable("$segments"), "0.000000 0.000000|10.000000 0.000000;");
      EXPECT_EQ(variable("$log"), "0:0 ");
      tick();
      // Two ticks at speed 10 would have moved a driven rider; on a custom path only the script
      // does.
      EXPECT_EQ(text("Rider.getPosition()"), "0.000000 0.000000");
      // Scripts move the object: reaching is still detected.
      run("Rider.setPosition(\"10 0\"); $segments = \"\";");
      tick();
      // Reaching node 1 is handled before the segment is reported, so the report already names the
      // next one, which WRAP leads back to node 0.
      EXPECT_EQ(variable("$segments"), "10.000000 0.000000|0.000000 0.000000;");
      EXPECT_EQ(variable("$log"), "0:0 1:1 ");
   }

   TEST_F(PathRiders, ObjectsNotOnThePathReadDefaultsAndBadObjectsAreRefused)
   {
      addRow(2);
      run("new o2dSceneObject(Walker) { scenegraph = Scene; };");
      // For an object that is not on the path, loops, start and end read -1 and the rest 0. An end
      // of -1 alone proves nothing, since a rider attached with -1 for the last node reads the
      // same.
      EXPECT_EQ(text("Track.getFollowMode(Walker) SPC Track.getLoops(Walker) SPC Track.getStartNode(Walker) SPC "
                     "Track.getEndNode(Walker) SPC Track.getSpeed(Walker) SPC Track.getMoveForward(Walker) SPC "
                     "Track.getOrient(Walker) SPC Track.getRotationOffset(Walker)"),
                "WRAP -1 -1 -1 0 0 0 0");
      EXPECT_EQ(text("Walker.getAttachedToPath()"), "0");
      EXPECT_EQ(messages("Track.attachObject(Track, 10);"), Texts({"o2dPath::attachObject - Can't attach to self!"}));
      EXPECT_EQ(messages("Track.attachObject(NoSuchThing, 10);"),
                Texts({"Invalid o2dSceneObject passed to Path::attachObject."}));
      EXPECT_EQ(messages("Track.detachObject(NoSuchThing);"), Texts({"Invalid object passed to o2dPath::detachObject."}));
      EXPECT_EQ(text("Track.getAttachedObjectCount() SPC Track.getAttachedObject(0)"), "0 0");

      // An object rides one path only: a second attach is ignored without a word.
      run("new o2dPath(Other) { scenegraph = Scene; }; Other.addNode(\"5 5\");"
          "Track.attachObject(Walker, 10, -1, 1, 0, REVERSE, 3);");
      // No message at all is expected here, unlike the refusals above, so a script learns of it
      // only by asking the paths.
      EXPECT_TRUE(messages("Other.attachObject(Walker, 10);").empty());
      EXPECT_EQ(text("Other.getAttachedObjectCount() SPC (Track.getAttachedObject(0) == Walker.getId())"), "0 1");
      // A direction of -1 reads back as move forward 0.
      EXPECT_EQ(text("Track.getFollowMode(Walker) SPC Track.getLoops(Walker) SPC Track.getStartNode(Walker) SPC "
                     "Track.getEndNode(Walker) SPC Track.getSpeed(Walker) SPC Track.getMoveForward(Walker)"),
                "REVERSE 3 1 0 10 0");
      run("Track.detachObject(Walker);");
      // Detaching clears both sides of the link: the object's path and the path's list.
      EXPECT_EQ(text("Walker.getAttachedToPath() SPC Track.getAttachedObjectCount()"), "0 0");
   }

   TEST_F(PathRiders, EverySettingStartsTheRiderAgainFromItsStartNode)
   {
      addRow(4);
      run("Track.attachObject(Rider, 100, 1, 1, 3, WRAP, 0, true);");
      // Attaching with the last argument true puts the rider on start node 1 at once, before any
      // tick.
      EXPECT_EQ(text("Rider.getPosition()"), "10.000000 0.000000");
      tick(11);
      EXPECT_EQ(variable("$log"), "1:0 2:0 3:1 ");
      // Node 3 is already logged, so this is the way back from x 30 towards node 0, not the first
      // stretch from 10 to 20.
      EXPECT_EQ(text("Rider.getPosition()"), "13.200000 0.000000");
      run("Track.setSpeed(Rider, 50);");
      // A change of speed sends the rider back to its start node; it does not carry on from 13.2
      // at the new speed.
      EXPECT_EQ(text("Rider.getPosition() SPC Track.getSpeed(Rider)"), "10.000000 0.000000 50");
      // A start node outside the list is refused.
      run("Track.setStartNode(Rider, 2); Track.setStartNode(Rider, 9);");
      // Node 9 is refused and the earlier 2 stays, with the rider placed on that node at x 20.
      EXPECT_EQ(text("Rider.getPosition() SPC Track.getStartNode(Rider)"), "20.000000 0.000000 2");
      // The log is emptied after the restart, so it holds only what the backward run reaches: node
      // 2 first, then 1.
      run("Track.setMoveForward(Rider, false); $log = \"\";");
      tickUntilLogged(2);
      EXPECT_EQ(variable("$log"), "2:0 1:0 ");
   }

   TEST_F(PathRiders, RemovingNodesPullsRidersBackAndTheLastNodeLetsThemGo)
   {
      addRow(4);
      // The rider starts on the last node and ends on -1, so both settings are affected when the
      // list gets shorter.
      run("Track.attachObject(Rider, 10, 1, 3, -1);");
      // An index outside the list removes nothing.
      EXPECT_EQ(text("Track.getEndNode(Rider)"), "-1");
      // The count returned is unchanged, yet the call still replaces the stored end of -1 by the
      // index of the last node, 3.
      EXPECT_EQ(text("Track.removeNode(7)"), "4");
      EXPECT_EQ(text("Track.getEndNode(Rider)"), "3");
      EXPECT_EQ(text("Track.removeNode(3)"), "3");
      // Node 3 is gone, so both settings point past the list: the start goes back to 0 and the end
      // to the new last node, 2.
      EXPECT_EQ(text("Track.getStartNode(Rider) SPC Track.getEndNode(Rider)"), "0 2");
      // The nodes left are at x 0, 10 and 20, which gives width 20 around 10 and again the height
      // 4 of a flat row.
      EXPECT_EQ(text("Track.getSize() SPC Track.getPosition()"), "20.000000 4.000000 10.000000 0.000000");
      // Node 0 is removed twice because the others move down; one node is left.
      run("Track.removeNode(0); Track.removeNode(0);");
      // Taking the last node away detaches every rider, with this message as the only sign to the
      // user.
      EXPECT_EQ(messages("Track.removeNode(0);"), Texts({"o2dPath has no nodes. Detaching all objects."}));
      EXPECT_EQ(text("Track.getAttachedObjectCount() SPC Rider.getAttachedToPath()"), "0 0");
   }

   TEST_F(PathRiders, DeletedRidersLeaveThePathAndADeletedPathLetsItsRidersGo)
   {
      addRow(2);
      run("new o2dSceneObject(Doomed) { scenegraph = Scene; };"
          "Track.attachObject(Doomed, 10); Track.attachObject(Rider, 100);");
      run("Doomed.delete();");
      // Doomed was attached first, so Rider has moved up to index 0 when Doomed is deleted.
      EXPECT_EQ(text("Track.getAttachedObjectCount() SPC (Track.getAttachedObject(0) == Rider.getId())"), "1 1");
      // The path ticks on after the deletion, which would go wrong if it still held the deleted
      // rider.
      tick(2);
      EXPECT_EQ(text("Track.getAttachedObjectCount()"), "1");
      // A rider deleted by a callback in the middle of the tick.
      run("function Track::onReachNode(%this, %object, %node, %end) { %object.delete(); }");
      tick(3);
      // The path has to cope with its rider vanishing during its own callback. mRider points to a
      // deleted object from here on.
      EXPECT_EQ(text("Track.getAttachedObjectCount() SPC isObject(Rider)"), "0 0");

      // The callback is replaced by an empty one, as the one above would delete Left too.
      run("new o2dSceneObject(Left) { scenegraph = Scene; }; Track.attachObject(Left, 10);"
          "function Track::onReachNode(%this, %object, %node, %end) {}");
      tick(3);
      run("Track.delete();");
      // Deleting the path also stops the rider; otherwise it would drift on with the last velocity
      // the path gave it.
      EXPECT_EQ(text("Left.getAttachedToPath() SPC Left.getLinearVelocity()"), "0 0.000000 0.000000");
      // A path deleted by its own callback ends its tick.
      run("new o2dPath(Brief) { scenegraph = Scene; }; Brief.addNode(\"0 0\"); Brief.attachObject(Left, 100);"
          "function Brief::onReachNode(%this) { %this.delete(); }");
      // The callback deletes the path while it is still going through its riders, so the rest of
      // that tick must not touch the path.
      tick(2);
      EXPECT_EQ(text("isObject(Brief) SPC Left.getAttachedToPath()"), "0 0");
   }

   TEST_F(PathRiders, APathWithoutNodesStopsItsRiders)
   {
      run("Rider.setLinearVelocity(\"5 5\"); Track.attachObject(Rider, 10);");
      // The velocity is set again after attaching, so the zero read below comes from the tick and
      // not from the attaching.
      run("Rider.setLinearVelocity(\"5 5\");");
      tick();
      // The rider is stopped but stays attached, unlike when the last node is removed.
      EXPECT_EQ(text("Rider.getLinearVelocity() SPC Track.getAttachedObjectCount()"), "0.000000 0.000000 1");
   }

   TEST_F(PathRiders, DebugModeOneDrawsTheLinesAndNodeMarkersInCyan)
   {
      // Made before anything is drawn, so that it records every GL call of the path.
      RecordingGL gl;
      run("Track.addNode(\"0 0\"); Track.addNode(\"10 0\"); Track.addNode(\"10 10\");");
      const RectF view(-100.0f, -100.0f, 200.0f, 200.0f);
      mPath->renderObject(view, view);
      EXPECT_TRUE(gl.callsTo("glBegin").empty());
      // The mask holds one bit per mode, so mode 1 is the value 2.
      mPath->setDebugMask(2);
      mPath->renderObject(view, view);
      EXPECT_EQ(gl.callsTo("glColor3f").front(), "glColor3f(0, 255, 255)");
      // Three lines, the last back to node 0, then one marker per node.
      const Texts begun = gl.callsTo("glBegin");
      ASSERT_GE(begun.size(), 4U);
      // 1 is GL_LINES and 2 is GL_LINE_LOOP: all three lines share one begin, and each of the
      // three markers is a closed loop.
      EXPECT_EQ(Texts(begun.begin(), begun.begin() + 4),
                Texts({"glBegin(1)", "glBegin(2)", "glBegin(2)", "glBegin(2)"}));
      const Texts vertices = gl.callsTo("glVertex2f");
      ASSERT_GE(vertices.size(), 8U);
      // The first six vertices are the three lines in pairs, ending back at (0, 0). The next two
      // begin the marker of node 0, a square reaching 2 units to each side of it.
      EXPECT_EQ(Texts(vertices.begin(), vertices.begin() + 8),
                Texts({"glVertex2f(0, 0)", "glVertex2f(10, 0)", "glVertex2f(10, 0)", "glVertex2f(10, 10)",
                       "glVertex2f(10, 10)", "glVertex2f(0, 0)", "glVertex2f(-2, -2)", "glVertex2f(-2, 2)"}));

      // A Bezier path draws 100 short lines a segment; CUSTOM draws only the markers.
      gl.calls.clear();
      run("Track.setPathType(BEZIER);");
      mPath->renderObject(view, view);
      size_t samples = 0;
      // The steps are counted with the same kind of F32 addition and not taken as 100, because the
      // rounding that builds up decides whether one more step stays below 1.01.
      for (F32 t = 0.01f; t < 1.01f; t += 0.01f)
      {
         samples++;
      }
      // The base draws the bounds after the path: eight vertices.
      EXPECT_EQ(gl.callsTo("glVertex2f").size(), 3U * samples * 2U + 3U * 4U + 8U);
      gl.calls.clear();
      run("Track.setPathType(CUSTOM);");
      mPath->renderObject(view, view);
      // With the segments left out, 12 marker vertices and 8 for the bounds remain.
      EXPECT_EQ(gl.callsTo("glVertex2f").size(), 3U * 4U + 8U);
   }

   TEST_F(PathRiders, SavedScenesBringBackTheirPathsRidersAndMounts)
   {
      // Node 1 has its own weight and rotation, and the rider's settings differ from the usual
      // ones, so a value lost in saving cannot pass for a default. health is a field only the
      // script knows.
      run("Track.addNode(\"0 0\"); Track.addNode(\"10 0\", -1, 4, 30); Track.addNode(\"10 10\");"
          "Track.setPathType(CATMULL);"
          "Track.attachObject(Rider, 25, -1, 2, 0, RESTART, 3); Track.setRotationOffset(Rider, 15);"
          "new o2dSceneObject(Parent) { scenegraph = Scene; Position = \"5 5\"; };"
          "new o2dSceneObject(Child) { scenegraph = Scene; }; Child.mount(Parent);"
          "Rider.health = 7;");
      MemoryStream stream;
      mGraph->write(stream, 0);
      const std::string saved = stream.bytes();
      // The rider is saved as fields of the path, and this count tells how many of them to read
      // back.
      EXPECT_NE(saved.find("objectCount = \"1\""), std::string::npos) << saved;
      EXPECT_NE(saved.find("health = \"7\""), std::string::npos) << saved;
      // The path keeps its rider fields until the next postInit; its node fields went.
      EXPECT_EQ(text("Track.nodeCount @ Track.node0 @ Track.objectCount"), "1");

      // The old objects have to go first, so that the names in the saved script refer only to the
      // new ones. mPath and mRider are no longer valid after this, and the checks below go by
      // name.
      run("Scene.delete();");
      Con::evaluate(saved.c_str(), nullptr);
      // Running the script only creates the objects and their fields. Nodes, riders and mounts are
      // rebuilt from those fields in this step.
      run("Scene.performPostInit();");
      EXPECT_EQ(text("Track.getNodeCount() SPC Track.getNode(1) SPC Track.getPathType()"),
                "3 10.000000 0.000000 30.000000 4.000000 CATMULL");
      EXPECT_EQ(text("(Track.getAttachedObject(0) == Rider.getId()) SPC Track.getStartNode(Rider) SPC "
                     "Track.getEndNode(Rider) SPC Track.getSpeed(Rider) SPC Track.getMoveForward(Rider) SPC "
                     "Track.getFollowMode(Rider) SPC Track.getLoops(Rider) SPC Track.getRotationOffset(Rider)"),
                "1 2 0 25 0 RESTART 3 15");
      // The rider is on node 2, its start node, without a tick having run.
      EXPECT_EQ(text("Rider.getPosition()"), "10.000000 10.000000");
      EXPECT_EQ(text("Child.getMountedParent() == Parent.getId()"), "1");
      // The fields used to rebuild the links are gone once they have been read, while health,
      // which belongs to the script, stays.
      EXPECT_EQ(text("Rider.mountID @ Track.objectCount @ Track.object0 @ Child.mountToID"), "");
      EXPECT_EQ(text("Rider.health"), "7");
   }

   TEST_F(PathRiders, DamagedSavedFieldsAreSkippedWithAWarning)
   {
      // The counts promise more than there is: a billion nodes with two given, and three objects
      // with two given. object1 names its rider by the mount id 4, which is why Rider gets one.
      run("Rider.mountID = 4;"
          "Track.nodeCount = 1000000000; Track.node0 = \"1 2 3 4\"; Track.node1 = \"nonsense\";"
          "Track.objectCount = 3; Track.object0 = \"4 0 0\"; Track.object1 = \"4 0 0 5 1 1 0 WRAP\";");
      const Texts warnings = messages("Scene.performPostInit();");
      // Only entries that are present but unreadable get a warning. The missing nodes and the
      // missing object2 pass in silence; otherwise this list would be enormous.
      EXPECT_EQ(warnings, Texts({"o2dPath::postInit() - Invalid node1 'nonsense'; skipped!",
                                 "o2dPath::postInit() - Invalid object0 '4 0 0'; skipped!"}));
      // The good node before the bad one is kept, read as x, y, rotation and weight. The good
      // object after the bad one is attached too, so one damaged entry does not end the reading.
      EXPECT_EQ(text("Track.getNodeCount() SPC Track.getNode(0) SPC Track.getAttachedObjectCount()"),
                "1 1.000000 2.000000 3.000000 4.000000 1");
      EXPECT_EQ(text("Track.getSpeed(Rider) SPC Track.getFollowMode(Rider)"), "5 WRAP");
   }
}
