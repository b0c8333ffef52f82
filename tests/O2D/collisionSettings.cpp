// How scripts set up an object's collisions: sides a class forbids, suppress, groups and layers
// in their list and mask forms, the polygon and circle scales, primitive and custom polygons
// with their messages, and the mode names.
#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dSceneObject.h"
#include "support/consoleCapture.h"
#include "support/sceneScriptTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
   // A kind of object that may send collisions but never receive them.
   class SendOnlyObject : public o2dSceneObject
   {
   public:
      // The flag is cleared in the constructor, so it already holds when scripts or fields first
      // set the collision sides.
      SendOnlyObject() { mCanReceiveCollision = false; }
   };

   class CollisionSettings : public SceneScriptTest
   {
   protected:
      void SetUp() override
      {
         SceneScriptTest::SetUp();
         // The scene must exist before an object is added. Most settings go through scripts under
         // the name Thing, and the pointer serves for physics settings made directly.
         mObject = addObject("Thing");
      }

      o2dSceneObject* mObject = nullptr;
   };

   TEST_F(CollisionSettings, AForbiddenSideIsStoredOffWithTheObjectsId)
   {
      auto* object = make<SendOnlyObject>("SendOnly");
      const std::string id = std::to_string(object->getId());
      // The call is not refused as a whole: the permitted side is switched on, the forbidden one
      // is stored off, and the message gives the object's id instead of its name.
      EXPECT_EQ(messages("SendOnly.setCollisionActive(1, 1);"),
                std::vector<std::string>{"o2dSceneObject::setCollisionActive() - Receive collision not allowed for "
                                         "this object! (" + id + ")."});
      EXPECT_EQ(run("return SendOnly.getCollisionActive();"), "1 0");
      // The field reaches the same check.
      EXPECT_EQ(messages("SendOnly.CollisionActiveReceive = 1;").size(), 1U);
      EXPECT_EQ(run("return SendOnly.getCollisionActiveReceive();"), "0");

      // Setting one side leaves the other alone, so only the send side goes off.
      run("Thing.setCollisionActive(1, 1); Thing.setCollisionActiveSend(0);");
      EXPECT_EQ(run("return Thing.getCollisionActive();"), "0 1");
      // Suppressing hides both sides from the getters without losing the stored values, which come
      // back as "1 1" once it is lifted.
      run("Thing.setCollisionActiveSend(1); Thing.setCollisionSuppress(1);");
      EXPECT_EQ(run("return Thing.getCollisionActive() SPC Thing.getCollisionActiveSend() SPC "
                    "Thing.getCollisionSuppress();"),
                "0 0 0 1");
      run("Thing.setCollisionSuppress(0);");
      EXPECT_EQ(run("return Thing.getCollisionActive();"), "1 1");
   }

   TEST_F(CollisionSettings, OneSidedPhysicsSettersRewriteTheOtherSideWithItsEffectiveValue)
   {
      EXPECT_EQ(run("return Thing.getCollisionPhysics();"), "1 1");
      // The one-sided setter reads the other side through its getter and writes both back. Without
      // suppression that changes nothing on the send side.
      run("Thing.setCollisionPhysicsReceive(0);");
      EXPECT_EQ(run("return Thing.getCollisionPhysics();"), "1 0");
      // The stored values are now send 1 and receive 0, but both getters answer 0 while physics is
      // suppressed.
      mObject->getPhysics().setPhysicsSuppress(true);
      EXPECT_EQ(run("return Thing.getCollisionPhysics();"), "0 0");
      // While suppressed, setting one side clears the other.
      run("Thing.setCollisionPhysicsReceive(1);");
      mObject->getPhysics().setPhysicsSuppress(false);
      // The send side was written back as the 0 its getter gave, so the stored 1 is gone even
      // after the suppression ends.
      EXPECT_EQ(run("return Thing.getCollisionPhysics() SPC Thing.getCollisionPhysicsSend();"), "0 1 0");
      // Setting both sides together does not depend on what was stored before.
      run("Thing.setCollisionPhysics(1, 1);");
      EXPECT_EQ(run("return Thing.getCollisionPhysicsReceive();"), "1");
   }

   TEST_F(CollisionSettings, GroupsAndLayersComeAsOneListOrOneNumberPerArgument)
   {
      struct Case
      {
         const char* script;
         const char* groups;
         std::vector<std::string> messages;
      };
      // Both forms below give the same message for the number 40, since groups run from 0 to 31.
      const std::string bad40 = "o2dSceneObject::setCollisionGroups() - Invalid group specified (40); skipped!";
      // A single argument is read as a list, while with several each gives one number. That is why
      // "0 31" beside "5 6" yields 0 and 5. A bad number is skipped and the rest still count, and
      // an empty list clears the groups.
      const Case cases[] = {
         {"Thing.setCollisionGroups(\"1 3 40\");", "1 3", {bad40}},
         {"Thing.setCollisionGroups(1, 3, 40);", "1 3", {bad40}},
         {"Thing.setCollisionGroups(\"\");", "", {}},
         {"Thing.setCollisionGroups(\"0 31\", \"5 6\");", "0 5", {}},
         {"Thing.setCollisionGroups(-1, 2);", "2",
          {"o2dSceneObject::setCollisionGroups() - Invalid group specified (-1); skipped!"}},
      };
      for (const Case& test : cases)
      {
         SCOPED_TRACE(test.script);
         // The script is run by this call, so it must come before the groups are read back.
         EXPECT_EQ(messages(test.script), test.messages);
         EXPECT_EQ(run("return Thing.getCollisionGroups();"), test.groups);
      }
      EXPECT_EQ(messages("Thing.setCollisionLayers(\"2 32\");"),
                std::vector<std::string>{"o2dSceneObject::setCollisionLayers() - Invalid layer specified (32); skipped!"});
      // Each list keeps the other mask.
      EXPECT_EQ(run("return Thing.getCollisionLayers() @ \"|\" @ Thing.getCollisionGroups();"), "2|2");
      // A mask has one bit for each number, so group 2 and layer 2 both read as 1 << 2 = 4. The
      // group 2 is left over from the last case above.
      EXPECT_EQ(run("return Thing.getCollisionMasks();"), "4 4");
   }

   TEST_F(CollisionSettings, MasksAreWholeNumbersAndCanCopyAnotherObjectsGroupAndLayer)
   {
      // Without a second argument the layer mask becomes -1, which has all 32 bits set and so
      // takes in every layer.
      run("Thing.setCollisionMasks(5);");
      EXPECT_EQ(run("return Thing.getCollisionMasks();"), "5 -1");
      // The layer mask 8 is 1 << 3, so the list form reads 3.
      run("Thing.setCollisionMasks(3, 8);");
      EXPECT_EQ(run("return Thing.getCollisionLayers();"), "3");

      auto* other = make<o2dSceneObject>("Other");
      other->setGroup(2);
      other->setLayer(4);
      // With true the masks are replaced by the other object's bits: 1 << 2 = 4 for its group and
      // 1 << 4 = 16 for its layer.
      run("Thing.setCollisionAgainst(Other, true);");
      EXPECT_EQ(run("return Thing.getCollisionMasks();"), "4 16");
      // Without the flag the bits are added to those already there: 1 | 4 = 5 and 1 | 16 = 17.
      run("Thing.setCollisionMasks(1, 1); Thing.setCollisionAgainst(Other);");
      EXPECT_EQ(run("return Thing.getCollisionMasks();"), "5 17");
      // Scene exists but is of the wrong class, so it gets the same message as a name that is not
      // found, and the masks stay.
      EXPECT_EQ(messages("Thing.setCollisionAgainst(Scene);"),
                std::vector<std::string>{
                   "o2dSceneObject::setCollisionAgainst() - Couldn't find/Invalid object 'Scene'."});
      EXPECT_EQ(run("return Thing.getCollisionMasks();"), "5 17");
      // The fields take a whole mask.
      run("Thing.CollisionGroups = -1;");
      // Writing the group mask through its field leaves the layer mask at 17.
      EXPECT_EQ(run("return Thing.getCollisionMasks();"), "-1 17");
   }

   TEST_F(CollisionSettings, ScalesOutsideTheirRangeAreRefusedAndKeepTheOldScale)
   {
      struct Case
      {
         const char* script;
         const char* polyScale;
         std::vector<std::string> messages;
      };
      // The cases run in order on one object, so the refused ones must still show the scale of the
      // third. One number sets both axes, and two come as a list or as two arguments. If either
      // axis is out of range, neither is changed.
      const Case cases[] = {
         {"Thing.setCollisionPolyScale(0.5);", "0.500000 0.500000", {}},
         {"Thing.setCollisionPolyScale(\"0.25 1\");", "0.250000 1.000000", {}},
         {"Thing.setCollisionPolyScale(1, 0.75);", "1.000000 0.750000", {}},
         {"Thing.setCollisionPolyScale(1.5);", "1.000000 0.750000",
          {"o2dSceneObject::setCollisionPolyScale() - Collision Scales cannot be greater than one! "
           "'1.500000,1.500000'."}},
         {"Thing.setCollisionPolyScale(0.5, 0);", "1.000000 0.750000",
          {"o2dSceneObject::setCollisionPolyScale() - Collision Scales must be greater than zero! "
           "'0.500000,0.000000'."}},
         {"Thing.setCollisionPolyScale(\"0.5 0.5\", 1);", "1.000000 0.750000",
          {"o2dSceneObject::setCollisionPolyScale() - Invalid number of parameters!"}},
         {"Thing.CollisionPolyScale = \"2 1\";", "1.000000 0.750000",
          {"o2dSceneObject::setCollisionPolyScale() - Collision Scales cannot be greater than one! "
           "'2.000000,1.000000'."}},
      };
      for (const Case& test : cases)
      {
         SCOPED_TRACE(test.script);
         EXPECT_EQ(messages(test.script), test.messages);
         EXPECT_EQ(run("return Thing.getCollisionPolyScale();"), test.polyScale);
      }

      // The circle's scale may be larger than one, unlike the polygon's. It has only a lower
      // bound, so 2 is accepted and is still there after the two refusals below.
      EXPECT_EQ(messages("Thing.setCollisionCircleScale(2);"), std::vector<std::string>{});
      EXPECT_EQ(messages("Thing.setCollisionCircleScale(0); Thing.setCollisionCircleScale(-1);"),
                (std::vector<std::string>{
                   "o2dSceneObject::setCollisionCircleScale() - Collision scale must be greater than zero! '0.000000'.",
                   "o2dSceneObject::setCollisionCircleScale() - Collision scale must be greater than zero! "
                   "'-1.000000'."}));
      EXPECT_EQ(run("return Thing.getCollisionCircleScale();"), "2.000000");
   }

   TEST_F(CollisionSettings, PrimitivePolygonsHoldOneToSixtyFourVertices)
   {
      // Four edges give the full square with its corners at -1 and 1, which covers the object's
      // whole box. The list has five decimals and ends in a blank.
      run("Thing.setCollisionPolyPrimitive(4);");
      EXPECT_EQ(run("return Thing.getCollisionPoly();"),
                "-1.00000 -1.00000 1.00000 -1.00000 1.00000 1.00000 -1.00000 1.00000 ");
      // A single vertex is placed at the centre.
      run("Thing.setCollisionPolyPrimitive(1);");
      EXPECT_EQ(run("return Thing.getCollisionPolyCount() @ \"|\" @ Thing.getCollisionPoly();"),
                "1|0.00000 0.00000 ");
      // Zero has a message of its own, while a negative count gets the one about the maximum. All
      // three leave the single vertex in place.
      EXPECT_EQ(messages("Thing.setCollisionPolyPrimitive(0); Thing.setCollisionPolyPrimitive(65);"
                           "Thing.setCollisionPolyPrimitive(-3);"),
                (std::vector<std::string>{
                   "o2dSceneObject::setCollisionPolyPrimitive() - Invalid Polygon Edge Count '0' (>1).",
                   "o2dSceneObject::setCollisionPolyPrimitive() - Cannot generate a 65 edged collision polygon.  "
                   "Maximum is 64!",
                   "o2dSceneObject::setCollisionPolyPrimitive() - Cannot generate a -3 edged collision polygon.  "
                   "Maximum is 64!"}));
      EXPECT_EQ(run("return Thing.getCollisionPolyCount();"), "1");
      // 64 itself is still accepted, and with two coordinates for each vertex the list has 128
      // words.
      run("Thing.setCollisionPolyPrimitive(64);");
      EXPECT_EQ(run("return Thing.getCollisionPolyCount();"), "64");
      EXPECT_EQ(run("return getWordCount(Thing.getCollisionPoly());"), "128");
   }

   TEST_F(CollisionSettings, CustomPolygonsComeInThreeFormsAndKeepTheOldPolygonWhenRefused)
   {
      const char* triangle = "-1.00000 -1.00000 1.00000 -1.00000 0.00000 1.00000 ";
      // The three forms are a number for each argument, a vertex for each argument, and all the
      // vertices in the first argument. In the last form further arguments are not read.
      const char* forms[] = {
         "Thing.setCollisionPolyCustom(3, -1, -1, 1, -1, 0, 1);",
         "Thing.setCollisionPolyCustom(3, \"-1 -1\", \"1 -1\", \"0 1\");",
         "Thing.setCollisionPolyCustom(3, \"-1 -1 1 -1 0 1\", \"ignored\");",
      };
      for (const char* form : forms)
      {
         SCOPED_TRACE(form);
         // The square is put back before each form; otherwise a form that did nothing would pass
         // on the triangle left by the one before.
         run("Thing.setCollisionPolyPrimitive(4);");
         EXPECT_EQ(messages(form), std::vector<std::string>{});
         EXPECT_EQ(run("return Thing.getCollisionPoly();"), triangle);
      }

      struct Refusal
      {
         const char* script;
         const char* message;
      };
      // Three vertices need six numbers, so single numbers and a full list are counted in items, 5
      // or 4 against 6. With one vertex for each argument the vertices are counted instead, 2
      // against 3. The vertex in the message about "1" is numbered from zero, and an empty list is
      // reported as an edge count of 0 although 3 was passed.
      const Refusal refusals[] = {
         {"Thing.setCollisionPolyCustom(3, \"-1 -1\", \"1 -1\", \"0 1.5\");",
          "o2dSceneObject::setCollisionPolyCustom() - Invalid Polygon Coordinate range; Must be -1 to +1! "
          "'(0.000000,1.500000)'"},
         {"Thing.setCollisionPolyCustom(3, -1, -1, 1, -1, 0);",
          "o2dSceneObject::setCollisionPolyCustom() - Invalid Custom Polygon Items '5'; expected '6'!"},
         {"Thing.setCollisionPolyCustom(3, \"-1 -1 1 -1\");",
          "o2dSceneObject::setCollisionPolyCustom() - Invalid Custom Polygon Items '4'; expected '6'!"},
         {"Thing.setCollisionPolyCustom(3, \"-1 -1\", \"1 -1\");",
          "o2dSceneObject::setCollisionPolyCustom() - Invalid Custom Polygon '2'; expected '3'!"},
         {"Thing.setCollisionPolyCustom(3, \"-1 -1\", \"1\", \"0 1\");",
          "o2dSceneObject::setCollisionPolyCustom() - Invalid vertex found at vertex '1'"},
         {"Thing.setCollisionPolyCustom(3, \"\");",
          "o2dSceneObject::setCollisionPolyCustom() - Invalid Polygon Edge Count '0' (>0)."},
         {"Thing.setCollisionPolyCustom(0, 1);",
          "o2dSceneObject::setCollisionPolyCustom() - Invalid Polygon Edge Count '0' (>0)."},
         {"Thing.setCollisionPolyCustom(65, 1);",
          "o2dSceneObject::setCollisionPolyCustom() - Cannot generate a 65 edged collision polygon.  Maximum is 64!"},
      };
      for (const Refusal& refusal : refusals)
      {
         SCOPED_TRACE(refusal.script);
         EXPECT_EQ(messages(refusal.script), std::vector<std::string>{refusal.message});
         // The triangle comes from the last accepted form above, and each refusal must leave it
         // untouched.
         EXPECT_EQ(run("return Thing.getCollisionPoly();"), triangle);
      }
   }

   TEST_F(CollisionSettings, ModesAreNamedWithoutCaseAndUnknownNamesAreRefused)
   {
      run("Thing.setCollisionDetection(polygon); Thing.setCollisionResponse(\"Bounce\");");
      // The names are read back in capitals, however they were written.
      EXPECT_EQ(run("return Thing.getCollisionDetection() SPC Thing.getCollisionResponse();"), "POLYGON BOUNCE");
      // An empty name is refused like an unknown one, and both modes stay as they were.
      EXPECT_EQ(messages("Thing.setCollisionDetection(sphere); Thing.setCollisionResponse(\"\");"),
                (std::vector<std::string>{"o2dPhysics::setCollisionDetection() - Invalid collision-detection mode!",
                                          "o2dPhysics::setCollisionResponse() - Invalid collision-response mode!"}));
      EXPECT_EQ(run("return Thing.getCollisionDetection() SPC Thing.getCollisionResponse();"), "POLYGON BOUNCE");
      // The edges of a world limit answer with no response, which has no name.
      mObject->getPhysics().setCollisionResponse(o2dPhysics::ResponseNone);
      EXPECT_EQ(run("return Thing.getCollisionResponse();"), "");

      // The word yes does not count as true, so the callback reads 0 afterwards; the word true,
      // used below, switches it on.
      run("Thing.setCollisionMaxIterations(7); Thing.setCollisionCallback(yes);"
          "Thing.setCollisionCircleSuperscribed(0);");
      EXPECT_EQ(run("return Thing.getCollisionMaxIterations() SPC Thing.getCollisionCallback() SPC "
                    "Thing.getCollisionCircleSuperscribed();"),
                "7 0 0");
      run("Thing.setCollisionCallback(true);");
      EXPECT_EQ(run("return Thing.getCollisionCallback();"), "1");
   }
}
