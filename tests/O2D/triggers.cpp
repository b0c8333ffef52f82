// Triggers: the objects of each tick compared with the previous tick's as "onEnter", "onStay" and
// "onLeave", the callbacks switched off and on, deleted objects, an object passing through in a
// ticking scene, copies and the "2DTR" stream part.
#include "O2D/o2dTrigger.h"
#include "support/consoleCapture.h"
#include "support/memoryStream.h"
#include "support/sceneScriptTest.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace
{
   using Texts = std::vector<std::string>;

   // Feeds collisions to a trigger and checks which enter, stay and leave callbacks reach script.
   // The script functions set up here append to "$log", whose text the tests compare. tickWith()
   // plays one tick by hand: preIntegrate() opens it, onCollision() collects the objects, and
   // postIntegrate() compares them with the previous tick and reports. One test lets the scene
   // itself tick instead, and the last ones cover copies and the stream.
   class Triggers : public SceneScriptTest
   {
   protected:
      void SetUp() override
      {
         SceneScriptTest::SetUp();
         // Enter and stay log the object's name, but leave logs the plain id, since an object that
         // was deleted inside has no name left to ask for.
         run("new o2dTrigger(Gate) { scenegraph = Scene; };"
             "$log = \"\";"
             "function Gate::onEnter(%this, %id) { $log = $log @ \"enter \" @ %id.getName() @ \";\"; }"
             "function Gate::onStay(%this, %id) { $log = $log @ \"stay \" @ %id.getName() @ \";\"; }"
             "function Gate::onLeave(%this, %id) { $log = $log @ \"leave \" @ %id @ \";\"; }");
         mTrigger = dynamic_cast<o2dTrigger*>(Sim::findObject("Gate"));
         ASSERT_NE(mTrigger, nullptr);
      }

      // One tick of the trigger in which it collided with the named objects, some more than once.
      std::string tickWith(std::initializer_list<const char*> names)
      {
         // Makes the returned text cover this tick alone.
         run("$log = \"\";");
         o2dDebugStats stats{};
         // Starts the collecting. The three calls belong in this order, as the comparison in
         // postIntegrate() needs the finished set of this tick.
         mTrigger->preIntegrate(0.0f, o2dSceneGraph::TickSeconds, stats);
         for (const char* name : names)
         {
            o2dCollisionStatus status;
            status.sourceObject = mTrigger;
            status.destinationObject = dynamic_cast<o2dSceneObject*>(Sim::findObject(name));
            // Either side of a collision may be the trigger.
            mTrigger->onCollision(status);
            // Reports the same pair again with the sides swapped, so each object named arrives at
            // least twice and must still give a single callback.
            std::swap(status.sourceObject, status.destinationObject);
            mTrigger->onCollision(status);
         }
         mTrigger->postIntegrate(0.0f, o2dSceneGraph::TickSeconds, stats);
         return variable("$log");
      }

      std::string id(const char* name) { return run(std::string("return ") + name + ".getId();"); }

      // The two texts in the order a set walks the two objects' ids: by bucket, the bucket count
      // being 53 while few objects are inside.
      std::string inSetOrder(const char* a, const char* b, const std::string& textA, const std::string& textB)
      {
         // Ids 1536 and 1537 show why sorting by id would be wrong: 1536 % 53 is 52 and 1537 % 53
         // is 0, so 1537 is walked first.
         return std::stoul(id(a)) % 53 <= std::stoul(id(b)) % 53 ? textA + textB : textB + textA;
      }

      o2dTrigger* mTrigger = nullptr;
   };

   TEST_F(Triggers, EnterStayAndLeaveFollowTheObjectsFromTickToTick)
   {
      // Enter and leave are on from the start, stay is off.
      EXPECT_EQ(run("return Gate.getEnterCallback() SPC Gate.getStayCallback() SPC Gate.getLeaveCallback();"),
                "1 0 1");
      run("new o2dSceneObject(A) { scenegraph = Scene; }; new o2dSceneObject(B) { scenegraph = Scene; };");
      EXPECT_EQ(tickWith({"A"}), "enter A;");
      // A was inside on the tick before, so it would only stay, and stays are still off. B is the
      // newcomer.
      EXPECT_EQ(tickWith({"A", "A", "B"}), "enter B;") << "no stays until they are switched on";
      // Without an argument the setter switches the callback on.
      run("Gate.setStayCallback();");
      // Both objects stay, and their order comes from the set and not from the order in which they
      // collided.
      EXPECT_EQ(tickWith({"B", "A"}), inSetOrder("A", "B", "stay A;", "stay B;"));
      EXPECT_EQ(tickWith({"B"}), "stay B;leave " + id("A") + ";");
      // Enters of a tick come before its stays, and stays before leaves.
      EXPECT_EQ(tickWith({"A"}), "enter A;leave " + id("B") + ";");
      // An empty tick makes everything inside leave; the next one has nothing left to compare and
      // stays silent.
      EXPECT_EQ(tickWith({}), "leave " + id("A") + ";");
      EXPECT_EQ(tickWith({}), "");
   }

   TEST_F(Triggers, SwitchedOffCallbacksSendNothingAndComeBackAgainstTheLastCollectedTick)
   {
      run("new o2dSceneObject(A) { scenegraph = Scene; };");
      struct Case
      {
         const char* script;
         bool enter;
         bool stay;
         bool leave;
      };
      // The rows build on each other, starting from enter on, stay off and leave on. The second
      // row still expects enter to be off, because the first row switched it off. Numbers, quoted
      // numbers and a missing argument are tried as well.
      const Case cases[] = {
         {"Gate.setEnterCallback(false);", false, false, true},
         {"Gate.setStayCallback(1);", false, true, true},
         {"Gate.setLeaveCallback(\"0\"); Gate.setStayCallback(0);", false, false, false},
         {"Gate.setEnterCallback();", true, false, false},
      };
      for (const Case& c : cases)
      {
         run(c.script);
         EXPECT_EQ(mTrigger->getEnterCallback(), c.enter) << c.script;
         EXPECT_EQ(mTrigger->getStayCallback(), c.stay) << c.script;
         EXPECT_EQ(mTrigger->getLeaveCallback(), c.leave) << c.script;
      }
      // Now all three are off. The two ticks that follow report nothing, but A is still collected
      // in them.
      run("Gate.setEnterCallback(false);");
      EXPECT_EQ(tickWith({"A"}), "");
      EXPECT_EQ(tickWith({"A"}), "");
      // The object was in the last tick collected: it is no newcomer.
      run("Gate.setEnterCallback(true); Gate.setStayCallback(true);");
      // Had collecting stopped with the callbacks, A would count as new here and the log would say
      // "enter A;".
      EXPECT_EQ(tickWith({"A"}), "stay A;");
      // The same settings are reachable as fields, and the text "false" counts as off. Leave has
      // been off since the third row, which makes three zeros.
      run("Gate.EnterCallback = false; Gate.StayCallback = \"false\";");
      EXPECT_EQ(run("return Gate.EnterCallback @ Gate.StayCallback @ Gate.LeaveCallback;"), "000");
   }

   TEST_F(Triggers, AnObjectDeletedInsideLeavesByItsIdOnTheNextTick)
   {
      run("new o2dSceneObject(Gone) { scenegraph = Scene; };");
      // Read while the object exists, since its name can't be looked up after the deletion.
      const std::string goneId = id("Gone");
      EXPECT_EQ(tickWith({"Gone"}), "enter Gone;");
      run("Gone.delete();");
      EXPECT_EQ(tickWith({}), "leave " + goneId + ";");
      // A callback that deletes the trigger ends its reports.
      run("new o2dSceneObject(A) { scenegraph = Scene; }; new o2dSceneObject(B) { scenegraph = Scene; };"
          "function Gate::onEnter(%this, %id) { $log = $log @ \"enter;\"; %this.delete(); }");
      // mTrigger is a raw pointer and dangles once the callback deletes the trigger. This one
      // becomes null instead and can still be asked.
      const SimObjectPtr<o2dTrigger> held(mTrigger);
      run("$log = \"\";");
      o2dDebugStats stats{};
      mTrigger->preIntegrate(0.0f, o2dSceneGraph::TickSeconds, stats);
      for (const char* name : {"A", "B"})
      {
         o2dCollisionStatus status;
         status.sourceObject = mTrigger;
         status.destinationObject = dynamic_cast<o2dSceneObject*>(Sim::findObject(name));
         mTrigger->onCollision(status);
      }
      mTrigger->postIntegrate(0.0f, o2dSceneGraph::TickSeconds, stats);
      EXPECT_TRUE(held.isNull());
      // Two objects entered, but the first callback deleted the trigger, so the second must not be
      // reported.
      EXPECT_EQ(variable("$log"), "enter;");
   }

   TEST_F(Triggers, AnObjectPassingThroughIsReportedInOrderAndNotStopped)
   {
      // The gate spans -2 to 2. The mover's front edge starts at -7.5 and touches it after 5.5
      // units; its back edge starts at -8.5 and is clear after 10.5. At 50 units per second that
      // is from about 0.11 to 0.21 seconds.
      run("Gate.setStayCallback(true); Gate.setPosition(\"0 0\"); Gate.setSize(\"4 4\");"
          "new o2dSceneObject(Mover) { scenegraph = Scene; Position = \"-8 0\"; Size = \"1 1\"; };"
          "Mover.setCollisionActive(false, true); Mover.setLinearVelocity(\"50 0\");");
      // No script here has set these two, so a new trigger has both on.
      EXPECT_EQ(run("return Gate.getCollisionActiveSend() SPC Gate.getCollisionActiveReceive();"), "1 1");
      std::string log;
      for (U32 i = 0; i < 20; i++)
      {
         // Cleared before each tick, as the tick's text is added to the whole log below.
         run("$log = \"\";");
         tick();
         log += variable("$log");
      }
      const std::string leave = "leave " + id("Mover") + ";";
      // Searching backwards from position 0 can only match at the start, so this checks that the
      // log begins with the entry.
      ASSERT_EQ(log.rfind("enter Mover;", 0), 0U) << log;
      ASSERT_GE(log.size(), leave.size());
      EXPECT_EQ(log.substr(log.size() - leave.size()), leave) << log;
      // "enter Mover;" has 12 characters. Cutting it from the front and the leave text from the
      // back must leave nothing but stays.
      const std::string stays = log.substr(12, log.size() - 12 - leave.size());
      EXPECT_FALSE(stays.empty()) << log;
      // "stay Mover;" has 11 characters, so each step reads one report. A second enter or an early
      // leave would break the pattern.
      for (size_t at = 0; at < stays.size(); at += 11)
      {
         EXPECT_EQ(stays.substr(at, 11), "stay Mover;") << log;
      }
      // The speed is unchanged, so the trigger noticed the mover without any collision response.
      EXPECT_EQ(run("return Mover.getLinearVelocity();"), "50.000000 0.000000");
   }

   TEST_F(Triggers, CopiesTakeTheCallbackSettings)
   {
      // Both settings now differ from a new trigger's, so a copy that merely kept the defaults
      // would be noticed. Leave stays on and is expected as 1.
      run("Gate.setEnterCallback(false); Gate.setStayCallback(true);");
      EXPECT_EQ(run("$copy = Gate.clone(); return $copy.getEnterCallback() SPC $copy.getStayCallback() SPC "
                    "$copy.getLeaveCallback();"),
                "0 1 1");
      run("new o2dTrigger(Plain) { scenegraph = Scene; };");
      auto* plain = dynamic_cast<o2dTrigger*>(Sim::findObject("Plain"));
      ASSERT_NE(plain, nullptr);
      // Copies onto a trigger that already exists, where clone() above makes a new one.
      mTrigger->copyTo(plain);
      EXPECT_FALSE(plain->getEnterCallback());
      EXPECT_TRUE(plain->getStayCallback());
   }

   TEST_F(Triggers, TheStreamPartFollowsTheSceneObjectsAndIsChecked)
   {
      MemoryStream out;
      ASSERT_TRUE(mTrigger->saveStream(out, o2dSceneGraph::nextSaveKey(), 1));
      const std::string bytes = out.bytes();
      // Tag, version 3 in four bytes, then one byte each for enter, stay and leave: 1, 0, 1. The
      // length 11 is given because the text contains zero bytes.
      const std::string part("2DTR\x03\x00\x00\x00\x01\x00\x01", 11);
      ASSERT_GT(bytes.size(), part.size());
      EXPECT_EQ(bytes.substr(bytes.size() - part.size()), part);

      // What comes before the trigger's part is kept as it is, so a failing case can only fail on
      // its own tail.
      const std::string body = bytes.substr(0, bytes.size() - part.size());
      struct Case
      {
         std::string tail;
         bool loads;
         Texts messages;
      };
      // The flag bytes are the opposite of a new trigger's enter and stay, so a value taken over
      // from a failing part would show. In the first case 7 stands for on, as any nonzero byte
      // does there. The last case ends one byte early and fails without a message.
      const Case cases[] = {
         {std::string("2DTR\x03\x00\x00\x00\x00\x07\x01", 11), true, {}},
         {std::string("2DTX\x03\x00\x00\x00\x00\x01\x00", 11), false,
          {"o2dTrigger::loadStream() - Invalid Stream Header ID!"}},
         {std::string("2DTR\x02\x00\x00\x00\x00\x01\x00", 11), false,
          {"o2dTrigger::loadStream() - Could not find handler for Version 2!"}},
         {std::string("2DTR\x03\x00\x00\x00\x00\x01", 10), false, {}},
      };
      for (const Case& c : cases)
      {
         run("new o2dTrigger(Loaded);");
         auto* loaded = dynamic_cast<o2dTrigger*>(Sim::findObject("Loaded"));
         ASSERT_NE(loaded, nullptr);
         MemoryStream in(body + c.tail);
         o2dLoadedObjects objects;
         ConsoleCapture capture;
         EXPECT_EQ(loaded->loadStream(in, nullptr, objects, false), c.loads) << c.tail;
         EXPECT_EQ(capture.texts(), c.messages) << c.tail;
         // A part that fails to load changes nothing.
         EXPECT_EQ(loaded->getEnterCallback(), !c.loads) << c.tail;
         // Stay is off in a new trigger and on in the part that loads, so it follows the result
         // directly, while enter goes the other way.
         EXPECT_EQ(loaded->getStayCallback(), c.loads) << c.tail;
         EXPECT_TRUE(loaded->getLeaveCallback()) << c.tail;
         // Frees the name, so that the next round's lookup finds its own new object.
         loaded->deleteObject();
      }
      // Written once per save pass.
      const U32 key = o2dSceneGraph::nextSaveKey();
      MemoryStream twice;
      ASSERT_TRUE(mTrigger->saveStream(twice, key, 1));
      const size_t once = twice.bytes().size();
      // The same key again: the call still succeeds but adds no bytes.
      ASSERT_TRUE(mTrigger->saveStream(twice, key, 1));
      EXPECT_EQ(twice.bytes().size(), once);
   }
}
