/*
 * Creates script objects and datablocks from script text, then reads back ids, names, groups,
 * fields and printed messages through more script or through Sim lookups. The tests follow an
 * object from its creation through its field block to registration and placement in a group, and
 * check what remains when one of these steps fails or the run is stopped. Creations nested in
 * child blocks or field values must hand control back to the outer one. CountedObject keeps a
 * count of live instances, so a test can also notice objects that were made but not registered and
 * so cannot be looked up by name.
 */
#include "support/preDecodedSimTest.h"

#include "console/consoleObject.h"
#include "console/consoleRegistration.h"
#include "sim/simDataBlockGroup.h"

namespace
{
   // Counts its instances, registered or not.
   class CountedObject : public SimObject
   {
      typedef SimObject Parent;

   public:
      ConsoleClass(CountedObject);
      // Counting in the constructor and destructor takes in objects whose creation stops before
      // registration, which hooks such as onAdd would miss.
      CountedObject() { live++; }
      ~CountedObject() override { live--; }
      // Nothing here resets the count, so a test that expects 0 relies on earlier instances having
      // been destroyed.
      static inline S32 live = 0;
   };

   ImplementConsoleClass(CountedObject);

   class ScriptObjectCreation : public PreDecodedSimTest
   {
   protected:
      // The test framework can run suite setup more than once in a process, for instance when
      // tests are repeated. The static flag keeps the class from being declared again then.
      static void SetUpTestSuite()
      {
         PreDecodedSimTest::SetUpTestSuite();
         static bool declared = false;
         if (!declared)
         {
            ConsoleDeclareClass(CountedObject);
            AbstractClassRep::initialize();
            declared = true;
         }
      }
   };

   TEST_F(ScriptObjectCreation, NewCreatesNamesRegistersAndPlacesAnObjectEachTime)
   {
      const std::string first = run("return new ScriptObject(A) { x = 1; y[2] = \"two\"; };");
      const std::string second = run("return new ScriptObject(A) { x = 3; };");
      EXPECT_NE(first, "0");
      EXPECT_NE(second, "0");
      EXPECT_NE(first, second);
      // The later of two same-named objects is the one the name finds.
      EXPECT_EQ(run("return nameToID(A);"), second);
      EXPECT_EQ(run("return A.x;"), "3");
      // An array element is stored under its name and index joined, so y[2] is read back as y2.
      // The first object has to be reached by id, since the name A now finds the second.
      EXPECT_EQ(run(("return " + first + ".x @ \",\" @ " + first + ".y2;").c_str()), "1,two");
      EXPECT_EQ(run(("return " + first + ".getGroup();").c_str()), run("return RootGroup.getId();"));
      EXPECT_TRUE(printed().empty());
   }

   TEST_F(ScriptObjectCreation, ObjectsOfAClassMadeAndDeletedInTurnFindItsMethodsAndCallbacksAsTheyStandNow)
   {
      // Each object links its class's namespace and each deletion unlinks it; callbacks and
      // methods defined, redefined or packaged between the objects are the ones called.
      run("function Turned::size(%this) { return %this.size; }"
          "function makeTurns(%n) { for (%i = 0; %i < %n; %i++) {"
          "  %o = new ScriptObject(Turned) { size = %i; }; %s = %s @ %o.size(); %o.delete(); }"
          "  return %s; }"
          "package Doubled { function Turned::size(%this) { return %this.size * 2; } };");
      // makeTurns joins the sizes of its objects, so three turns give 0, 1 and 2 as "012".
      EXPECT_EQ(printedBothWays("echo(makeTurns(3));"), (std::vector<std::string>{"012"}));
      // The three results come from three versions of size: the plain one gives "01", the package
      // doubles 0 and 1 to "02", and with the package off the redefined one subtracts 1, giving -1
      // and 0 as "-10". The script starts by defining size again, so running it twice gives the
      // same output, and ends by emptying the callbacks so that later objects print nothing.
      EXPECT_EQ(printedBothWays("function Turned::size(%this) { return %this.size; }"
                                "function Turned::onAdd(%this) { echo(\"add\" SPC %this.size); }"
                                "function Turned::onRemove(%this) { echo(\"remove\" SPC %this.size); }"
                                "echo(makeTurns(2));"
                                "function Turned::size(%this) { return %this.size - 1; }"
                                "activatePackage(Doubled); echo(makeTurns(2)); deactivatePackage(Doubled);"
                                "echo(makeTurns(2));"
                                "function Turned::onAdd(%this) {} function Turned::onRemove(%this) {}"),
                (std::vector<std::string>{"add 0", "remove 0", "add 1", "remove 1", "01", "add 0", "remove 0",
                                          "add 1", "remove 1", "02", "add 0", "remove 0", "add 1", "remove 1",
                                          "-10"}));
      // With two objects alive the class stays linked through the first deletion.
      EXPECT_EQ(run("$first = new ScriptObject(Turned) { size = 4; };"
                    "$second = new ScriptObject(Turned) { size = 5; }; $first.delete();"
                    "$text = $second.getClassName() @ $second.size(); $second.delete(); return $text;"),
                "ScriptObject4");
      // Name and class are the same text here, so the object's own namespace is also that of its
      // class.
      EXPECT_EQ(run("return new ScriptObject(ScriptObject).getClassName();"), "ScriptObject");
   }

   TEST_F(ScriptObjectCreation, ChildrenGoIntoTheirGroupOrSetOrElseTheRootGroup)
   {
      run("new SimGroup(Outer) {"
          "   new ScriptObject(InGroup);"
          "   new SimSet(InnerSet) { new ScriptObject(InSet); };"
          "   new ScriptObject(Plain) { new ScriptObject(UnderPlain); };"
          "};");
      EXPECT_EQ(run("return InGroup.getGroup() == Outer.getId();"), "1");
      EXPECT_EQ(run("return InnerSet.getGroup() == Outer.getId();"), "1");
      // A set holds its child without owning it: the child also lands in the root group.
      EXPECT_EQ(run("return InnerSet.isMember(InSet) SPC (InSet.getGroup() == RootGroup.getId());"), "1 1");
      // Plain is neither a group nor a set, so its child goes to the root group and not to Outer,
      // the nearest group around it.
      EXPECT_EQ(run("return UnderPlain.getGroup() == RootGroup.getId();"), "1");
      // The three are InGroup, InnerSet and Plain; InSet and UnderPlain went to the root group.
      EXPECT_EQ(run("return Outer.getCount();"), "3");
   }

   TEST_F(ScriptObjectCreation, InstantGroupReceivesOutermostObjectsWhenItNamesAGroup)
   {
      run("new SimGroup(Bin); $instantGroup = Bin; new ScriptObject(Dropped);");
      EXPECT_EQ(run("return Dropped.getGroup() == Bin.getId();"), "1");
      // A name that belongs to a set and not to a group is passed over, and the object falls back
      // to the root group.
      run("$instantGroup = LightSet; new ScriptObject(NotInASet);");
      EXPECT_EQ(run("return NotInASet.getGroup() == RootGroup.getId();"), "1");

      // Unset, it is read as any undefined variable is, warning under its name without "$".
      run("deleteVariables(\"$instantGroup\"); $Con::warnUndefinedVariables = true;"
          "new ScriptObject(Unplaced); $Con::warnUndefinedVariables = false;");
      // The warning flag is on just for the one creation, so the single message also shows that
      // the variable is reported once per creation.
      EXPECT_EQ(printed(), (std::vector<std::string>{" *** Accessed undefined variable 'instantGroup'"}));
      EXPECT_EQ(run("return Unplaced.getGroup() == RootGroup.getId();"), "1");
      // Made again after a creation found it missing.
      run("$instantGroup = Bin; new ScriptObject(PlacedAgain); $instantGroup = \"\";");
      EXPECT_EQ(run("return PlacedAgain.getGroup() == Bin.getId();"), "1");
   }

   TEST_F(ScriptObjectCreation, OneCreationMakesTheClassAndNameOfEachRun)
   {
      // A creation remembers the class and the name it used last; each run still uses its own.
      run("function makeOf(%class, %name) { %o = new (%class)(%name);"
          "  if (!isObject(%o)) return \"none\";"
          "  %text = %o.getClassName() SPC %o.getName(); %o.delete(); return %text; }");
      // The order of the rows matters, because they all run the one creation inside makeOf and
      // each meets what the row before left remembered. The first two repeat class and name, the
      // next ones change one or the other, and the last reuses the name of a creation that failed,
      // so a remembered failure would show there.
      const std::pair<const char*, const char*> cases[] = {
         {"makeOf(ScriptObject, SiteMade)", "ScriptObject SiteMade"},
         {"makeOf(ScriptObject, SiteMade)", "ScriptObject SiteMade"},
         {"makeOf(SimSet, SiteMade)", "SimSet SiteMade"},
         // Names are one entry whatever their case: the first written.
         {"makeOf(ScriptObject, SITEMADE)", "ScriptObject SiteMade"},
         {"makeOf(ScriptObject, SiteOther)", "ScriptObject SiteOther"},
         {"makeOf(ScriptObject, \"\")", "ScriptObject "},
         {"makeOf(NoSuchClass, SiteFailed)", "none"},
         {"makeOf(SimGroup, SiteFailed)", "SimGroup SiteFailed"},
      };
      for (const auto& [call, made] : cases)
      {
         EXPECT_EQ(run((std::string("return ") + call + ";").c_str()), made) << call;
      }
   }

   TEST_F(ScriptObjectCreation, ACopyTakesTheFieldsOfItsParentObject)
   {
      run("new ScriptObject(A) { x = 1; y = 2; };"
          "new ScriptObject(B : A) { y = 5; };");
      // B first gets x = 1 and y = 2 from A, then its own block sets y to 5. A keeps its 2, so the
      // copy does not share storage with its parent object.
      EXPECT_EQ(run("return B.x SPC B.y SPC A.y;"), "1 5 2");

      run("new ScriptObject(C : NoParentHere);");
      EXPECT_EQ(printed(), (std::vector<std::string>{
                              "<input> (0): Unable to find parent object NoParentHere for ScriptObject."}));
      // A missing parent object costs just the copied fields: the message is printed and C is made
      // all the same. nameToID gives -1 when a name finds nothing.
      EXPECT_NE(run("return nameToID(C);"), "-1");
   }

   TEST_F(ScriptObjectCreation, ADataBlockDeclaredAgainIsUpdatedInPlace)
   {
      run("datablock SimDataBlock(D) { x = 1; y = 7; };");
      const std::string first = run("return nameToID(D);");
      run("datablock SimDataBlock(D) { x = 2; };");
      EXPECT_EQ(run("return nameToID(D);"), first);
      // The second declaration writes over x and leaves y, which it does not mention, at 7.
      // Keeping the id means that references to D by id stay valid.
      EXPECT_EQ(run("return D.x SPC D.y;"), "2 7");
      EXPECT_EQ(run("return D.getGroup() == DataBlockGroup.getId();"), "1");
      EXPECT_EQ(Sim::getDataBlockGroup()->size(), 1u);

      // The name is checked before the class: even a class that does not exist is refused so.
      run("datablock ScriptObject(D) { x = 3; };");
      run("datablock NoSuchClass(D) { x = 3; };");
      EXPECT_EQ(printed(),
                std::vector<std::string>(2, "Cannot re-declare data block D with a different class."));
      // Both refused declarations set x to 3, so 2 shows that their field blocks did not reach D.
      EXPECT_EQ(run("return D.x;"), "2");
   }

   TEST_F(ScriptObjectCreation, DataBlocksTakeTheirOwnIdsThatNoLiveObjectHolds)
   {
      run(
         "deleteDataBlocks(); datablock SimDataBlock(DA) { x = 1; }; datablock SimDataBlock(DB) { x = 1; };");
      EXPECT_EQ(run("return nameToID(DA) SPC nameToID(DB);"), "3 4");
      run("deleteDataBlocks(); datablock SimDataBlock(DC) { x = 1; };");
      // Deleting the datablocks starts the numbering over, so DC gets the 3 that DA had.
      EXPECT_EQ(run("return nameToID(DC);"), "3");

      // Past their range datablock ids run into the ids of messages and then of the named sets.
      run("function declareMany() { for (%i = 1; %i < 1110; %i++) "
          "eval(\"datablock SimDataBlock(Many\" @ %i @ \") { x = 1; };\"); }"
          "declareMany();");
      // DC holds id 3, so plain counting would give these 1109 datablocks the ids 4 to 1112 and
      // run over 1091, which a named set holds. Ids in use have to be skipped.
      for (int i = 1; i < 1110; i++)
      {
         const std::string name = "Many" + std::to_string(i);
         SimObject* dataBlock = Sim::findObject(name.c_str());
         ASSERT_NE(dataBlock, nullptr) << name;
         // If two objects shared an id, the lookup could return just one of them, so finding the
         // same object again shows that the id is its own.
         EXPECT_EQ(Sim::findObjectById(dataBlock->getId()), dataBlock) << name;
      }
      EXPECT_EQ(run("return ActiveActionMapSet.getId();"), "1091");
   }

   TEST_F(ScriptObjectCreation, FailuresPrintWhyAndLeaveNoObject)
   {
      // name is looked up after the script has run, to show that no object was left under it.
      // printed holds the complete expected output, so an empty list means the failure is silent.
      struct FailureCase
      {
         const char* name;
         const char* script;
         std::vector<std::string> printed;
      };
      // A datablock declaration gives no value to assign, so that row sets $r to 0 itself. In the
      // onAdd row the object deletes itself during registration, which makes the registration
      // fail.
      const FailureCase cases[] = {
         {"N1",
          "$r = new NoSuchClass(N1);",
          {"<input> (0): Unable to instantiate non-conobject class NoSuchClass."}},
         {"N2",
          "$r = 0; datablock ScriptObject(N2) { x = 1; };",
          {"<input> (0): Unable to instantiate non-datablock class ScriptObject."}},
         // The base class takes no constructor arguments.
         {"N3", "$r = new ScriptObject(N3, extra);", {}},
         {"N4",
          "function N4::onAdd(%this) { %this.delete(); } $r = new ScriptObject(N4);",
          {"<input> (0): Register object failed for object N4 of class ScriptObject."}},
         {"N5",
          "$r = newmsg ScriptObject(N5);",
          {"<input> (0): Attempting to use newmsg on non-message type ScriptObject"}},
      };
      for (const FailureCase& c : cases)
      {
         // Output is dropped before each row, so that a row is compared with its own messages.
         mCapture.clear();
         run(c.script);
         EXPECT_EQ(variable("$r"), "0") << c.script;
         EXPECT_EQ(printed(), c.printed) << c.script;
         EXPECT_EQ(run(std::string("return isObject(") + c.name + ");"), "0") << c.script;
      }
   }

   TEST_F(ScriptObjectCreation, AFailedChildIsSkippedWhileItsSiblingsStay)
   {
      run("new SimGroup(Parent) {"
          "   new ScriptObject(Before);"
          "   new NoSuchClass(Broken) { new ScriptObject(Skipped); };"
          "   new ScriptObject(After);"
          "};");
      // Broken's whole block is skipped, its child included, so the count is made up of Before and
      // After. That After still lands in Parent shows that the failure did not disturb which group
      // is being filled.
      EXPECT_EQ(run("return Parent.getCount();"), "2");
      EXPECT_EQ(run("return isObject(Skipped);"), "0");
      EXPECT_EQ(run("return After.getGroup() == Parent.getId();"), "1");
   }

   TEST_F(ScriptObjectCreation, AnInternalNameIsNotTheObjectsName)
   {
      run("new SimSet(Holder) { new ScriptObject([innerPart]); };");
      // The child is fetched by index because it has no name to look up. Nothing follows the bar,
      // since getName gives empty text.
      EXPECT_EQ(run("return Holder.getObject(0).getInternalName() @ \"|\" @ Holder.getObject(0).getName();"),
                "innerPart|");
   }

   TEST_F(ScriptObjectCreation, AnObjectMadeInAFieldValueLeavesTheOuterOneUnderCreation)
   {
      const std::string created = run("return new ScriptObject(Outer) {"
                                      "   v = new ScriptObject(Inner) { w = 2; };"
                                      "   bad = new NoSuchClass();"
                                      "   x = 1;"
                                      "};");
      EXPECT_EQ(created, run("return nameToID(Outer);"));
      EXPECT_EQ(run("return Outer.v == Inner.getId();"), "1");
      // x is assigned after two creations inside field values, one complete and one failed, and
      // must still land on Outer. Inner.x is therefore empty, which leaves the trailing space, and
      // the failed creation gives bad the value 0.
      EXPECT_EQ(run("return Outer.bad SPC Outer.x SPC Inner.w SPC Inner.x;"), "0 1 2 ");
      EXPECT_EQ(run("return Outer.getGroup() == RootGroup.getId();"), "1");
   }

   TEST_F(ScriptObjectCreation, AFailedCreationInAFieldValueGoesOnWithTheOuterOne)
   {
      // The inner object's registration fails: the outer creation resumes, not the failure
      // position of the inner one.
      run("function Refused::onAdd(%this) { %this.delete(); }");
      run("$r = new ScriptObject(Holder) { first = new ScriptObject(Refused) { y = 1; }; second = 2; };");
      EXPECT_EQ(variable("$r"), run("return nameToID(Holder);"));
      // second is written after the inner failure, so 2 shows that the outer field block went on
      // to its end.
      EXPECT_EQ(run("return Holder.first SPC Holder.second;"), "0 2");
   }

   TEST_F(ScriptObjectCreation, AnObjectDeletedInItsOwnFieldBlockIsNotCreated)
   {
      // drop returns a value after the deletion, so the assignment to y still has something to
      // store once its object is gone, and z follows it. Neither may be written to the deleted
      // object.
      run("function drop(%object) { %object.delete(); return 1; }"
          "deleteDataBlocks(); datablock SimDataBlock(Declared) { x = 1; };"
          "new SimGroup(Bin);");
      // A datablock declared again is the registered one, which a script can reach.
      run("datablock SimDataBlock(Declared) { y = drop(Declared); z = 2; };");
      // Its group takes an unregistered object along.
      EXPECT_EQ(run("return new ScriptObject(Placed) { parentGroup = Bin; y = drop(Bin); z = 2; };"), "0");
      EXPECT_EQ(run("return isObject(Declared) SPC isObject(Placed) SPC isObject(Bin);"), "0 0 0");
   }

   TEST_F(ScriptObjectCreation, AStopDuringACreationLeavesNoHalfMadeObject)
   {
      // Both scripts recurse without end, so the run is stopped from outside while their creations
      // are still waiting. In the first the waiting creations are spread over nested calls, in the
      // second they are stacked in one statement.
      const char* const scripts[] = {
         // Each call's creation waits for a field value that never comes.
         "function nested(%n) { return new CountedObject() { v = nested(%n + 1); }; } nested(0);",
         // Creations suspended within one run, then a stop.
         "function down(%n) { return down(%n + 1); }"
         "new CountedObject() { a = new CountedObject() { b = new CountedObject() { c = down(0); }; }; };",
      };
      for (const bool on : {false, true})
      {
         // Both ways of running scripts have to clean up after a stop, so each script goes through
         // with pre-decoding off and then on.
         PreDecoding::setEnabled(on);
         for (const char* script : scripts)
         {
            run(script);
            EXPECT_EQ(CountedObject::live, 0) << script << " pre-decoded " << on;
            // A stop must leave the interpreter usable, which this small sum checks.
            EXPECT_EQ(run("return 1 + 1;"), "2");
         }
      }
      // Registered objects stay.
      run("new CountedObject(Kept); function stopHere() { return stopHere(); }"
          "datablock SimDataBlock(Declared) { x = 1; };"
          "datablock SimDataBlock(Declared) { x = stopHere(); };");
      // Kept was registered before the stop, so it is the one instance left.
      EXPECT_EQ(CountedObject::live, 1);
      // stopHere never returns, so the assignment is not reached and x keeps the 1 of the first
      // declaration.
      EXPECT_EQ(run("return isObject(Declared) SPC Declared.x;"), "1 1");
   }
}
