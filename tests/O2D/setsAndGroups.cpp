// Scene objects handled together through sets, and groups that nest inside a scene and take
// their members along.
#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dSceneObject.h"
#include "O2D/o2dSceneObjectGroup.h"
#include "sim/simManager.h"
#include "support/consoleCapture.h"
#include "support/memoryStream.h"
#include "support/sceneScriptTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
   using Messages = std::vector<std::string>;

   // The base fixture supplies the scene named Scene, held as mGraph. Changes are made by script
   // and mostly read back by script, so expected values are the text the console returns.
   class SetsAndGroups : public SceneScriptTest
   {
   protected:
      // Two 2 by 2 boxes, Left at (0, 0) and Right at (4, 2), in the set Pair: its box runs from
      // (-1, -1) to (5, 3), centred on (2, 1).
      void makePair(const char* setClass = "o2dSceneObjectSet")
      {
         run(std::string("new ") + setClass +
             "(Pair); new o2dSceneObject(Left) { scenegraph = Scene; Size = \"2 2\"; }; "
             "new o2dSceneObject(Right) { scenegraph = Scene; Size = \"2 2\"; Position = \"4 2\"; }; "
             "Pair.add(Left); Pair.add(Right);");
      }

      static std::string placeOf(const char* name)
      {
         return run(std::string("return ") + name + ".getPosition() SPC " + name + ".getRotation() SPC " + name +
                    ".getFlipX() SPC " + name + ".getFlipY();");
      }

      static o2dSceneObjectGroup* group(const char* name)
      {
         return dynamic_cast<o2dSceneObjectGroup*>(Sim::findObject(name));
      }

      static o2dSceneObject* sceneObject(const char* name)
      {
         return dynamic_cast<o2dSceneObject*>(Sim::findObject(name));
      }
   };

   TEST_F(SetsAndGroups, AnEmptySetSitsAtTheOriginWithNoSize)
   {
      run("new o2dSceneObjectSet(Empty);");
      EXPECT_EQ(run("return Empty.getPosition() SPC Empty.getSize();"), "0.000000 0.000000 0.000000 0.000000");
      EXPECT_EQ(run("return Empty.getRotation() SPC Empty.getLayer() SPC Empty.getGraphGroup();"), "0 0 0");
      // Position and size come from the members, so with none these calls leave both at zero. The
      // flip needs no member and reads 1.
      run("Empty.setPositionX(5); Empty.setWidth(3); Empty.setRotation(45); Empty.setFlipX(true);");
      EXPECT_EQ(run("return Empty.getPosition() SPC Empty.getSize() SPC Empty.getFlipX();"),
                "0.000000 0.000000 0.000000 0.000000 1");
   }

   TEST_F(SetsAndGroups, TheSetMovesAndStretchesItsObjectsKeepingTheirArrangement)
   {
      makePair();
      EXPECT_EQ(run("return Pair.getPosition() SPC Pair.getSize();"), "2.000000 1.000000 6.000000 4.000000");
      // The centre goes from (2, 1) to (12, -9), so both objects shift by the same (10, -10). Each
      // setter leaves the other axis alone.
      run("Pair.setPositionX(12); Pair.setPositionY(-9);");
      EXPECT_EQ(run("return Left.getPosition() SPC Right.getPosition();"), "10.000000 -10.000000 14.000000 -8.000000");
      EXPECT_EQ(run("return Pair.getPositionX() SPC Pair.getPositionY();"), "12 -9");

      // From 6 to 12 wide is a factor of 2 about the centre x of 12. The objects' distance from it
      // grows from 2 to 4, putting Left at 8 and Right at 16, and their own widths double.
      run("Pair.setWidth(12);");
      EXPECT_EQ(run("return Pair.getWidth() SPC Pair.getHeight();"), "12 4");
      EXPECT_EQ(run("return Left.getSize() SPC Right.getSize();"), "4.000000 2.000000 4.000000 2.000000");
      EXPECT_EQ(run("return Left.getPosition() SPC Right.getPosition();"), "8.000000 -10.000000 16.000000 -8.000000");
      // Half the height, about y = -9: Right's distance of 1 becomes 0.5, so it moves from -8 to
      // -8.5.
      run("Pair.setHeight(2);");
      EXPECT_EQ(run("return Left.getSize() SPC Right.getPosition();"), "4.000000 1.000000 16.000000 -8.500000");
   }

   TEST_F(SetsAndGroups, TheSetTurnsAndMirrorsAboutItsCentre)
   {
      makePair();
      run("Pair.setRotation(90);");
      // Turned a quarter clockwise about (2, 1): (-2, -1) from the centre goes to (1, -2).
      EXPECT_EQ(run("return Left.getPosition();"), "3.000000 -1.000000");
      // Right starts at (2, 1) from the centre. The quarter turn sends (x, y) to (-y, x), giving
      // (-1, 2) from the centre and so (1, 3).
      EXPECT_EQ(run("return Right.getPosition();"), "1.000000 3.000000");
      EXPECT_EQ(run("return Left.getRotation() SPC Pair.getRotation();"), "90 90");
      // The angle is absolute, so asking for 90 again turns nothing.
      run("Pair.setRotation(90);");
      EXPECT_EQ(run("return Left.getRotation();"), "90");

      // Each flip call mirrors the set once more, whatever its argument: false here takes flip x
      // from 0 to 1, and true below takes it back to 0. Left crosses the centre x of 2, from 3 to
      // 1, and keeps its rotation of 90.
      run("Pair.setFlipX(false);");
      EXPECT_EQ(placeOf("Left"), "1.000000 -1.000000 90 1 0");
      EXPECT_EQ(placeOf("Right"), "3.000000 3.000000 90 1 0");
      EXPECT_EQ(run("return Pair.getFlipX() SPC Pair.getFlipY();"), "1 0");
      // Flip x returns Left to (3, -1), and flip y then mirrors it about y = 1 to (3, 3).
      run("Pair.setFlipX(true); Pair.setFlipY(0);");
      EXPECT_EQ(placeOf("Left"), "3.000000 3.000000 90 0 1");
      EXPECT_EQ(run("return Pair.getFlipX() SPC Pair.getFlipY();"), "0 1");

      // A membership change starts the set's turn afresh.
      run("Pair.remove(Right); Right.Rotation = 30;");
      // Left alone at 90 gives 90; once Right is back with its 30 the rotations differ and the set
      // reads 0.
      EXPECT_EQ(run("return Pair.getRotation();"), "90");
      run("Pair.add(Right);");
      EXPECT_EQ(run("return Pair.getRotation();"), "0");
   }

   TEST_F(SetsAndGroups, LayersAndGraphGroupsAreSharedOrReadAsZero)
   {
      makePair();
      // Left is now on layer 3 and Right still on 0. Mixed values read as 0, just like a layer 0
      // shared by both, so a caller cannot tell the two apart.
      run("Left.Layer = 3;");
      EXPECT_EQ(run("return Pair.getLayer();"), "0");
      run("Pair.setLayer(7); Pair.setGraphGroup(4);");
      EXPECT_EQ(run("return Left.Layer SPC Right.Layer SPC Left.GraphGroup SPC Right.GraphGroup;"), "7 7 4 4");
      EXPECT_EQ(run("return Pair.getLayer() SPC Pair.getGraphGroup();"), "7 4");
      run("Right.GraphGroup = 2;");
      EXPECT_EQ(run("return Pair.getGraphGroup();"), "0");
   }

   TEST_F(SetsAndGroups, SetsCountTheObjectsOfMemberSetsAndGroups)
   {
      makePair();
      run("new o2dSceneObjectSet(Outer); new o2dSceneObject(Far) { scenegraph = Scene; Size = \"2 2\"; Position = "
          "\"20 1\"; }; Outer.add(Pair); Outer.add(Far); Outer.add(Scene);");
      EXPECT_EQ(run("return Outer.getPosition() SPC Outer.getSize();"), "10.000000 1.000000 22.000000 4.000000");
      // The box runs from -1 to 21 across, centred on 10, so going to 0 shifts the objects by -10.
      // Left belongs to Pair and to Scene, both members of Outer, yet it ends at -10 and not -20:
      // an object is moved once however often it is reached.
      run("Outer.setPositionX(0);");
      EXPECT_EQ(run("return Left.getPosition() SPC Far.getPosition();"), "-10.000000 0.000000 10.000000 1.000000");
   }

   TEST_F(SetsAndGroups, ObjectMovedIntoAGroupOfItsSceneStaysInTheSceneAndIsPicked)
   {
      run("new o2dSceneObjectGroup(Team); Scene.addToScene(Team);"
          "new o2dSceneObject(Member) { scenegraph = Scene; Size = \"2 2\"; Position = \"50 50\"; };");
      EXPECT_EQ(run("return Scene.isMember(Member);"), "1");
      // isMember looks at direct members alone: after the move Member belongs to Team and no
      // longer to Scene, yet its scene graph is still Scene.
      run("Team.add(Member);");
      // The count of 2 is Member plus the one object that an otherwise empty scene already counts;
      // the group Team is not counted.
      EXPECT_EQ(run("return Scene.isMember(Member) SPC Team.isMember(Member) SPC Scene.getSceneObjectCount();"),
                "0 1 2");
      EXPECT_EQ(sceneObject("Member")->getSceneObjectGroup(), group("Team"));
      // pickPoint puts a space after the id, hence the one added here.
      EXPECT_EQ(run("return Scene.pickPoint(50, 50);"), run("return Member.getId();") + " ");
      EXPECT_EQ(run("return Member.getSceneGraph() $= Scene.getId();"), "1");

      // Back to the top level of the scene.
      run("Scene.add(Member);");
      EXPECT_EQ(run("return Scene.isMember(Member) SPC Team.isMember(Member) SPC Scene.getSceneObjectCount();"),
                "1 0 2");
      EXPECT_EQ(sceneObject("Member")->getSceneObjectGroup(), nullptr);
   }

   TEST_F(SetsAndGroups, GroupsJoinAndLeaveScenesWithAllTheirMembers)
   {
      run("new o2dSceneGraph(Other);"
          "new o2dSceneObjectGroup(Team) { new o2dSceneObject(A); new o2dSceneObjectGroup(Inner) { new "
          "o2dSceneObject(B); }; };");
      EXPECT_EQ(run("return Team.getCount() SPC Inner.getCount() SPC A.getSceneGraph();"), "2 1 0");
      EXPECT_EQ(group("Inner")->getParentGroup(), group("Team"));

      run("Scene.addToScene(Team);");
      // Three is the scene's own object plus A and B, since neither group is counted. Team alone
      // is a direct member of the scene.
      EXPECT_EQ(run("return Scene.getSceneObjectCount() SPC Scene.isMember(Team) SPC Scene.isMember(Inner) SPC "
                    "Scene.isMember(B);"),
                "3 1 0 0");
      EXPECT_EQ(run("return B.getSceneGraph() $= Scene.getId();"), "1");
      EXPECT_EQ(group("Inner")->getSceneGraph(), mGraph);

      // To another scene, members and all.
      run("Other.addToScene(Team);");
      // Scene falls back to its single object and Other rises to 3, while both groups keep their
      // members through the move.
      EXPECT_EQ(run("return Scene.getSceneObjectCount() SPC Other.getSceneObjectCount() SPC Scene.isMember(Team) "
                    "SPC Other.isMember(Team) SPC Team.getCount() SPC Inner.isMember(B);"),
                "1 3 0 1 2 1");
      EXPECT_EQ(run("return B.getSceneGraph() $= Other.getId();"), "1");

      // Asked of the wrong scene, the group still leaves its own.
      run("Scene.removeFromScene(Team);");
      EXPECT_EQ(run("return Other.getSceneObjectCount() SPC Other.isMember(Team) SPC Team.getCount() SPC "
                    "A.getSceneGraph() SPC Inner.isMember(B);"),
                "1 0 2 0 1");
      EXPECT_EQ(group("Team")->getSceneGraph(), nullptr);
      EXPECT_EQ(messages("Other.removeFromScene(Team);"),
                Messages{"o2dSceneGraph::removeFromScene() - Object '" + run("return Team.getId();") +
                         "' is not in a SceneGraph!."});
   }

   TEST_F(SetsAndGroups, AGroupThatGainsMembersInASceneBringsThemIn)
   {
      run("new o2dSceneGraph(Other); new o2dSceneObjectGroup(Team); Scene.addToScene(Team);"
          "new o2dSceneObject(Visitor) { scenegraph = Other; }; new o2dSceneObject(Loose);");
      // Visitor is taken out of Other, and Loose, which had no scene, gets one, because the group
      // they join is in Scene.
      run("Team.add(Visitor); Team.add(Loose);");
      EXPECT_EQ(run("return Scene.getSceneObjectCount() SPC Other.getSceneObjectCount();"), "3 1");
      EXPECT_EQ(run("return (Visitor.getSceneGraph() $= Scene.getId()) SPC (Loose.getSceneGraph() $= Scene.getId());"),
                "1 1");
      EXPECT_EQ(run("return Team.getCount() SPC Scene.isMember(Visitor);"), "2 0");

      // An object leaving its scene leaves its group in that scene; removed from the group, it
      // stays in the scene.
      run("Team.remove(Loose);");
      EXPECT_EQ(run("return Team.getCount() SPC (Loose.getSceneGraph() $= Scene.getId());"), "1 1");
      run("Scene.removeFromScene(Visitor);");
      EXPECT_EQ(run("return Team.getCount() SPC Visitor.getSceneGraph();"), "0 0");
   }

   TEST_F(SetsAndGroups, GroupsRefuseCyclesAndKeepOneParent)
   {
      run("new o2dSceneObjectGroup(Top); new o2dSceneObjectGroup(Middle); new o2dSceneObjectGroup(Bottom);"
          "Top.add(Middle); Middle.add(Bottom);");
      const std::string top = run("return Top.getId();");
      // In the second call Bottom is asked to take a group it lies inside, and the id in the
      // message is that of Top, the object to be added. In the third the id is that of the group
      // asked.
      EXPECT_EQ(messages("Top.add(Top); Bottom.add(Top); Top.add(Scene);"),
                (Messages{"o2dSceneObjectGroup::addObject - (" + top + ") can't add self!",
                          "o2dSceneObjectGroup::addObject - (" + top + ") can't add parent!",
                          "o2dSceneObjectGroup::addObject - (" + top +
                             ") can only hold scene objects and groups!"}));
      // The search goes down through Middle, so Bottom is found two levels below Top; it does not
      // go up.
      EXPECT_TRUE(group("Top")->isMemberRecursive(group("Bottom")));
      EXPECT_FALSE(group("Bottom")->isMemberRecursive(group("Top")));

      // One parent at a time: moving Bottom to Top takes it out of Middle.
      run("Top.add(Bottom);");
      EXPECT_EQ(run("return Middle.getCount() SPC Top.getCount();"), "0 2");
      EXPECT_EQ(group("Bottom")->getParentGroup(), group("Top"));
      // Bottom outlives its group, so its parent pointer must be cleared or it would point at a
      // deleted object.
      run("Top.delete();");
      EXPECT_EQ(group("Bottom")->getParentGroup(), nullptr);
   }

   TEST_F(SetsAndGroups, DeletedMembersLeaveTheirGroup)
   {
      // Gone has to leave both the group and the scene when it is deleted, which brings the scene
      // back to its one own object.
      run("new o2dSceneObjectGroup(Team); Scene.addToScene(Team); new o2dSceneObject(Gone) { scenegraph = Scene; };"
          "Team.add(Gone); Gone.delete();");
      EXPECT_EQ(run("return Team.getCount() SPC Scene.getSceneObjectCount();"), "0 1");
      // Deleting the group does not take its members along: Orphan stays in the scene and loses
      // only its group, so the count is 1 + 1 = 2.
      run("new o2dSceneObject(Orphan) { scenegraph = Scene; }; Team.add(Orphan); Team.delete();");
      EXPECT_EQ(sceneObject("Orphan")->getSceneObjectGroup(), nullptr);
      EXPECT_EQ(run("return Scene.getSceneObjectCount();"), "2");
   }

   TEST_F(SetsAndGroups, AGroupSavedAsScriptNumbersItsObjectsForTheirMounts)
   {
      run("new o2dSceneObjectGroup(Team) { new o2dSceneObject(First); new o2dSceneObject(Second) { mountID = 7; }; "
          "new o2dSceneObjectGroup(Inner) { new o2dSceneObject(Third); }; };");
      MemoryStream stream;
      group("Team")->write(stream, 0);
      const std::string text = stream.bytes();
      EXPECT_NE(text.find("new o2dSceneObjectGroup(Team)"), std::string::npos) << text;
      EXPECT_NE(text.find("new o2dSceneObject(Third)"), std::string::npos) << text;
      // Writing the group gives a mount id to the objects that had none, by their place in order
      // and into the nested group. Second is in place 2 but keeps its 7, so First gets 1 and Third
      // gets 3, not 2.
      EXPECT_EQ(run("return First.mountID SPC Second.mountID SPC Third.mountID;"), "1 7 3");
   }
}
