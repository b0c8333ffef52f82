/*
 * Queues script functions and methods with schedule, moves simulated time by hand with
 * Sim::advanceTime, and reads script variables or printed output to see what ran. A typical test
 * looks at a call while it waits, steps to its due time and looks again, so the amount advanced is
 * part of what is checked. Several tests share the script function note, which SetUp defines along
 * with $notes as its log. Event ids come back from run as text and are spliced into the next piece
 * of script.
 */
#include "support/scriptSimTest.h"

namespace
{
   class ScheduledCalls : public ScriptSimTest
   {
   protected:
      void SetUp() override
      {
         ScriptSimTest::SetUp();
         // note appends instead of assigning, so $notes shows how often and in what order it ran.
         // Called with one argument it leaves %b empty, which gives entries such as "before;".
         run("$notes = \"\";"
             "function note(%a, %b) { $notes = $notes @ %a @ %b @ \";\"; }");
      }
   };

   TEST_F(ScheduledCalls, AFunctionRunsAfterTheDelayTruncatedTowardZero)
   {
      const std::string id = run("return schedule(100.9, 0, note, \"x\", \"y\");");
      EXPECT_NE(id, "0");
      EXPECT_EQ(run(("return isEventPending(" + id + ");").c_str()), "1");
      EXPECT_EQ(run(("return getScheduleDuration(" + id + ");").c_str()), "100");

      // The delay of 100.9 counts as 100, so after 99 the call has 1 left and must not have run
      // yet; the next step of 1 makes it due.
      Sim::advanceTime(99);
      EXPECT_EQ(variable("$notes"), "");
      EXPECT_EQ(run(("return getEventTimeLeft(" + id + ");").c_str()), "1");
      EXPECT_EQ(run(("return getTimeSinceStart(" + id + ");").c_str()), "99");
      Sim::advanceTime(1);
      EXPECT_EQ(variable("$notes"), "xy;");
      EXPECT_EQ(run(("return isEventPending(" + id + ");").c_str()), "0");
      EXPECT_EQ(run(("return getEventTimeLeft(" + id + ");").c_str()), "0");
   }

   TEST_F(ScheduledCalls, ArgumentsAreCopiedWhenScheduled)
   {
      run("$word = \"before\"; schedule(0, 0, note, $word); $word = \"after\";");
      Sim::advanceTime(0);
      // $word already holds "after" when note runs, so reading the variable late would give
      // "after;".
      EXPECT_EQ(variable("$notes"), "before;");
   }

   TEST_F(ScheduledCalls, TheObjectTiesTheCallsLife)
   {
      run("new ScriptObject(Holder);");
      const std::string tied = run("return schedule(10, Holder, note, \"tied\");");
      EXPECT_NE(tied, "0");
      // A text that names no object gives 0 and schedules nothing; "0" means the root group.
      EXPECT_EQ(run("return schedule(10, Nobody, note, \"lost\");"), "0");
      EXPECT_NE(run("return schedule(10, \"0\", note, \"kept\");"), "0");

      run("Holder.delete();");
      EXPECT_EQ(run(("return isEventPending(" + tied + ");").c_str()), "0");
      Sim::advanceTime(10);
      EXPECT_EQ(variable("$notes"), "kept;");
   }

   TEST_F(ScheduledCalls, AMethodRunsOnItsObjectUnlessTheObjectIsDeletedFirst)
   {
      run("function Obj::hit(%this, %a, %b) { $hit = $hit @ %this SPC %a SPC %b; }"
          "new ScriptObject(Obj);"
          "new ScriptObject(Gone) { class = Obj; };");
      const std::string objId = run("return Obj.getId();");
      // Gone would find hit through class = Obj, so its call is dropped because the object was
      // deleted, not for want of a method.
      run("$kept = Obj.schedule(10, hit, p, q);"
          "$lost = Gone.schedule(10, hit, r, s);"
          "Gone.delete();");
      EXPECT_EQ(run("return isEventPending($lost);"), "0");
      EXPECT_EQ(run("return isEventPending($kept);"), "1");
      Sim::advanceTime(10);
      EXPECT_EQ(variable("$hit"), objId + " p q");
   }

   TEST_F(ScheduledCalls, AMethodOnTheRootGroupSeesTheIdScriptsUse)
   {
      run("function SimGroup::whoAmI(%this) { $me = %this; }"
          "RootGroup.schedule(0, whoAmI);");
      Sim::advanceTime(0);
      EXPECT_EQ(variable("$me"), "-1");
      EXPECT_EQ(run("return $me == RootGroup.getId();"), "1");
   }

   TEST_F(ScheduledCalls, ANamespacedNameRunsThatFunctionOrNothingAtAll)
   {
      // Names ignore case, as everywhere in scripts.
      run("function Foo::bar(%a) { $bar = $bar @ %a; }"
          "schedule(0, 0, \"Foo::bar\", z);"
          "schedule(0, 0, \"FOO::BAR\", y);"
          "schedule(0, 0, \"Foo::nothing\", z);"
          "schedule(0, 0, \"NoSuchSpace::bar\", z);");
      mCapture.clear();
      Sim::advanceTime(0);
      // Calls due at the same time run in the order they were scheduled, z before y. The two
      // unknown names stay silent, unlike a plain function name in the next test.
      EXPECT_EQ(variable("$bar"), "zy");
      EXPECT_TRUE(printed().empty());
   }

   TEST_F(ScheduledCalls, AnUnknownGlobalFunctionWarnsWhenItIsDue)
   {
      run("schedule(5, 0, noSuchFunction);");
      EXPECT_TRUE(printed().empty());
      // The name is looked up when the call is due: scheduling it printed nothing.
      Sim::advanceTime(5);
      EXPECT_EQ(printed(), (std::vector<std::string>{"noSuchFunction: Unknown command."}));
   }

   TEST_F(ScheduledCalls, DelayZeroRunsAtTheNextAdvanceOrWithinTheRunningOne)
   {
      // Each run adds one "c" and schedules another while the length is below 3, so a single
      // advance of 0 gives "c", "cc", "ccc". The length check is what ends the chain.
      run("function chain() { $notes = $notes @ \"c\"; if (strlen($notes) < 3) schedule(0, 0, chain); }"
          "schedule(0, 0, chain);");
      EXPECT_EQ(variable("$notes"), "");
      Sim::advanceTime(0);
      EXPECT_EQ(variable("$notes"), "ccc");
   }

   TEST_F(ScheduledCalls, CancelStopsACallAndIgnoresIdsThatAreNotPending)
   {
      const std::string id = run("return schedule(10, 0, note, \"cancelled\");");
      // The second cancel meets an id that is no longer pending; a number not in use, plain text
      // and -1 must be ignored just as quietly.
      run(("cancel(" + id + "); cancel(" + id + "); cancel(987654); cancel(junk); cancel(-1);").c_str());
      Sim::advanceTime(10);
      EXPECT_EQ(variable("$notes"), "");
      EXPECT_TRUE(printed().empty());
   }

   TEST_F(ScheduledCalls, WrongArgumentCountsAreRefused)
   {
      // A refused call returns empty text, which differs from the "0" of an object that is not
      // found.
      EXPECT_EQ(run("return schedule(10, 0);"), "");
      EXPECT_EQ(run("new ScriptObject(Obj); return Obj.schedule(10);"), "");
      EXPECT_EQ(printed(),
                (std::vector<std::string>{
                   "<input> (0): ::schedule - wrong number of arguments.",
                   "<input> (0): usage: (delay, object|0, function, [args...]) Calls the global function "
                   "after delay milliseconds unless the object is deleted first; returns the event id, 0 "
                   "when the object is not found.",
                   "<input> (0): SimObject::schedule - wrong number of arguments.",
                   "<input> (0): usage: (delay, method, [args...]) Calls the method on this object after "
                   "delay milliseconds unless the object is deleted first; returns the event id."}));
   }
}
