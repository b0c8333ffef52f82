// Behaviours: templates and their fields, instances attached to components, forwarding to them,
// and their save and restore as "_behavior%d" records.

#include "support/scriptSimTest.h"
#include "support/scratchHome.h"

#include <algorithm>
#include <fstream>
#include <string>

namespace
{
   class BehaviourTest : public ScriptSimTest
   {
   protected:
      void SetUp() override
      {
         ScriptSimTest::SetUp();
         // The arguments of addBehaviorField are name, description, type, default and user data.
         // speed is declared twice on purpose: the first test checks that the second declaration
         // changes nothing.
         run("new BehaviorTemplate(Mover) { friendlyName = \"Moves\"; };"
             "Mover.addBehaviorField(speed, \"How fast\", int, 1, fast);"
             "Mover.addBehaviorField(label, \"\", string, none);"
             "Mover.addBehaviorField(speed, \"again\", string, 99);"
             "new BehaviorComponent(Ship);");
      }

      bool printedLine(const std::string& text) const
      {
         // The whole line has to match, not a part of it.
         return std::ranges::count(printed(), text) > 0;
      }
   };
}

TEST_F(BehaviourTest, ATemplateKeepsTheFirstDeclarationOfAField)
{
   EXPECT_EQ(run("return Mover.getBehaviorFieldCount();"), "2");
   EXPECT_EQ(run("return Mover.getBehaviorField(0);"), "speed\tint\t1");
   EXPECT_EQ(run("return Mover.getBehaviorFieldUserData(0) SPC Mover.getBehaviorFieldDescription(0);"),
             "fast How fast");
   // Index 2 is past the last field and gives an empty string instead of an error, and label was
   // declared with an empty description, so the joined text is empty.
   EXPECT_EQ(run("return Mover.getBehaviorField(2) @ Mover.getBehaviorFieldDescription(1);"), "");
   EXPECT_EQ(run("return BehaviorSet.isMember(Mover);"), "1");
}

TEST_F(BehaviourTest, InstancesCarryTheDefaultsAndAttachInOrder)
{
   run("$a = Mover.createInstance(); $b = Mover.createInstance();"
       "Ship.addBehavior($a); Ship.addBehavior($b);");
   // The defaults of the template can be read as fields of each instance.
   EXPECT_EQ(run("return $a.speed SPC $a.label SPC $a.getClassName();"), "1 none BehaviorInstance");
   EXPECT_EQ(run("return Ship.getBehaviorCount() SPC (Ship.getBehaviorByIndex(0) == $a);"), "2 1");
   // An index below zero or past the end answers 0, which script can test as "no object".
   EXPECT_EQ(run("return Ship.getBehaviorByIndex(-1) SPC Ship.getBehaviorByIndex(2);"), "0 0");
   EXPECT_EQ(run("return Ship.getBehavior(Mover) == $a;"), "1");
   // Without a position, reOrder() moves the behaviour to the front.
   EXPECT_EQ(run("return Ship.reOrder($b) SPC (Ship.getBehaviorByIndex(0) == $b);"), "1 1");

   // An instance deleted by script leaves the component.
   run("$b.delete();");
   EXPECT_EQ(run("return Ship.getBehaviorCount() SPC (Ship.getBehaviorByIndex(0) == $a);"), "1 1");
   // The false keeps the instance alive after it is detached, which isObject() confirms, so the
   // script has to delete it itself.
   EXPECT_EQ(run("return Ship.removeBehavior($a, false) SPC isObject($a) SPC Ship.getBehaviorCount();"), "1 1 0");
   run("$a.delete();");
}

TEST_F(BehaviourTest, MethodsRunOnBehavioursInOrderThenOnTheObjectButNeverDelete)
{
   // A behaviour method called delete is defined as well, to show that deleting the owner is not
   // passed on as an ordinary method call.
   run("function Mover::hit(%this) { $order = $order @ \"b\" @ %this.speed; }"
       "function Ship::hit(%this) { $order = $order @ \"ship\"; }"
       "function Mover::delete(%this) { $deleteRan = 1; }"
       "$a = Mover.createInstance(); $a.speed = 5; $b = Mover.createInstance();"
       "Ship.addBehavior($a); Ship.addBehavior($b); Ship.hit();");
   // $a answers first with its changed speed 5, then $b with the default 1, and the owner's own
   // method last.
   EXPECT_EQ(variable("$order"), "b5b1ship");

   // A behaviour that calls its owner reaches only the owner's own method.
   run("function Mover::ping(%this) { $p = $p @ \"b\"; Ship.ping(); }"
       "function Ship::ping(%this) { $p = $p @ \"s\"; }"
       "Ship.removeBehavior($b); Ship.ping();");
   // The b comes from the behaviour, the first s from its nested call and the second from the
   // owner's turn after the behaviours. If the nested call were forwarded as well, the two would
   // call each other without end.
   EXPECT_EQ(variable("$p"), "bss");

   run("Ship.delete();");
   EXPECT_EQ(variable("$deleteRan"), "");
   // Deleting the component also deletes the behaviours still attached to it.
   EXPECT_EQ(run("return isObject($a);"), "0");
}

TEST_F(BehaviourTest, SavedBehavioursComeBackInOrderWithTheirChangedFields)
{
   ScratchHome home;
   ASSERT_TRUE(home.enter("orbrix-behaviours"));
   // Quotes and a backslash in a field check the escaping. $b keeps its default speed and gets an
   // empty label.
   run("$a = Mover.createInstance(); $a.speed = 5; $a.label = \"say \\\"hi\\\" \\\\ now\";"
       "$b = Mover.createInstance(); $b.label = \"\";"
       "Ship.addBehavior($a); Ship.addBehavior($b);");
   const std::string file = home.path("ship.cs");
   ASSERT_TRUE(Sim::findObject("Ship")->saveToFile(file.c_str()));
   // A record holds the template name and then pairs of field and value, separated by tabs. Fields
   // still at their default are left out, so the second record has no speed. The empty label
   // differs from the default "none" and is written as 0.
   EXPECT_EQ(home.readFile("ship.cs"), "//--- OBJECT WRITE BEGIN ---\r\n"
                                       "new BehaviorComponent(Ship) {\r\n"
                                       "   Enabled = \"1\";\r\n"
                                       "   canSaveDynamicFields = \"1\";\r\n"
                                       "   _behavior0 = \"Mover\\tspeed\\t5\\tlabel\\tsay \\\"hi\\\" \\\\ now\";\r\n"
                                       "   _behavior1 = \"Mover\\tlabel\\t0\";\r\n"
                                       "};\r\n"
                                       "//--- OBJECT WRITE END ---\r\n");

   // The old object has to go first, so that what is checked below can come only from the file.
   run("Ship.delete();");
   run("exec(\"" + file + "\");");
   EXPECT_EQ(run("return Ship.getBehaviorCount();"), "2");
   EXPECT_EQ(run("return Ship.getBehaviorByIndex(0).speed;"), "5");
   EXPECT_EQ(run("return Ship.getBehaviorByIndex(0).label;"), "say \"hi\" \\ now");
   EXPECT_EQ(run("return Ship.getBehaviorByIndex(1).speed SPC Ship.getBehaviorByIndex(1).label;"), "1 0");
   // The records are used up while restoring and do not stay behind as dynamic fields.
   EXPECT_EQ(run("return Ship.getDynamicFieldCount();"), "0");
   home.leave();
}

TEST_F(BehaviourTest, AMissingTemplateIsReportedAndTheFollowingRecordsStillRestore)
{
   // The records are plain dynamic fields here, just as a saved file would set them.
   run("new BehaviorComponent(Lost) { _behavior0 = \"Nowhere\"; _behavior1 = \"Mover\\tspeed\\t7\"; };");
   EXPECT_TRUE(printedLine("BehaviorComponent::addBehaviors - Missing Behavior Nowhere"));
   // The missing template takes no place: the second record becomes behaviour 0.
   EXPECT_EQ(run("return Lost.getBehaviorCount() SPC Lost.getBehaviorByIndex(0).speed;"), "1 7");

   // A component with its own onBehaviorMissing is handed the missing name. There is no
   // _behavior1, so _behavior2 is never looked at, although its template exists.
   run("function Careful::onBehaviorMissing(%this, %name) { $missing = %name; }"
       "new BehaviorComponent(Careful) { _behavior0 = \"Elsewhere\"; _behavior2 = \"Mover\"; };");
   EXPECT_EQ(variable("$missing"), "Elsewhere");
   // Numbering stops at the first gap.
   EXPECT_EQ(run("return Careful.getBehaviorCount();"), "0");
}

TEST_F(BehaviourTest, ADescriptionNamingAFileTakesItsTextAndAnEmptyFileGivesNone)
{
   ScratchHome home;
   ASSERT_TRUE(home.enter("orbrix-descriptions"));
   // The stream is a temporary that closes at the end of the statement, so the text is on disk
   // before the description is set.
   std::ofstream(home.path("about.txt"), std::ios::binary) << "Moves things.";
   std::ofstream(home.path("empty.txt"), std::ios::binary);
   // The scratch folder is made known to the resource manager before a description names a file in
   // it.
   gResourceManager->addPath(home.mRoot.c_str(), true);
   run("Mover.description = \"" + home.path("about.txt") + "\";");
   EXPECT_EQ(run("return Mover.description;"), "Moves things.");
   // An existing but empty file gives an empty description; neither the path nor the earlier text
   // remains.
   run("Mover.description = \"" + home.path("empty.txt") + "\";");
   EXPECT_EQ(run("return Mover.description;"), "");
   // Text that names no file is kept as the description itself.
   run("Mover.description = \"plain words\";");
   EXPECT_EQ(run("return Mover.description;"), "plain words");
   home.leave();
}
