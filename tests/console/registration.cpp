/*
 * Declares console functions through ConsoleRegistration records and checks the namespace members
 * that come out of them. A test passes its init calls to declareOnce, which runs them once per
 * process and then has setupAll turn the records into members; call then looks a member up and
 * executes it with made-up arguments. The records and gVoidCalls outlive a single test, so counts
 * are compared with a value read beforehand, and each test declares names of its own.
 */
#include "support/consoleCapture.h"
#include "support/consoleStateFixture.h"

#include "console/consoleRegistration.h"
#include "platform/platformString.h"

#include <string>
#include <vector>

namespace
{
   const char* stringResult(SimObject*, S32, const char**)
   {
      return "text";
   }

   S32 intResult(SimObject*, S32, const char**)
   {
      return -5;
   }

   F32 floatResult(SimObject*, S32, const char**)
   {
      return 0.5f;
   }

   bool boolResult(SimObject*, S32, const char**)
   {
      return true;
   }

   S32 gVoidCalls = 0;

   void voidResult(SimObject*, S32, const char**)
   {
      gVoidCalls++;
   }

   // This and secondDeclared differ in result type and value, so a test that declares both under
   // one name can tell which of them was kept.
   const char* firstDeclared(SimObject*, S32, const char**)
   {
      return "first";
   }

   S32 secondDeclared(SimObject*, S32, const char**)
   {
      return 2;
   }

   // The count includes the function name in argv[0], so the result is the number of script
   // arguments plus one.
   S32 countArguments(SimObject*, S32 argc, const char**)
   {
      return argc;
   }

   class RegistrationTest : public ConsoleStateTest
   {
   protected:
      // Records live for the whole process and are declared once, however often a test runs;
      // every run turns the whole list into members again.
      template<class Declare>
      static void declareOnce(Declare declare)
      {
         // The flag exists once per Declare type. Each lambda has its own type and so its own
         // flag, but plain functions of the same signature share one: a second such function
         // passed here would never run.
         static bool declared = false;
         if (!declared)
         {
            declare();
            declared = true;
         }
         ConsoleRegistration::setupAll();
      }

      static std::string call(const char* nsName, const char* function, S32 scriptArgs)
      {
         Namespace* ns = Con::lookupNamespace(nsName);
         Namespace::Member* member = ns->lookup(StringTable::insert(function));
         if (!member)
         {
            return "<none>";
         }
         // Slot 0 is for the name and the others hold "x": with scriptArgs 2, argv is {function,
         // "x", "x"} and argc is 3. For a method, the first "x" sits where the object id goes.
         std::vector<const char*> argv(size_t(scriptArgs) + 1, "x");
         argv[0] = function;
         return member->execute(&gEvalState, S32(argv.size()), argv.data());
      }
   };
}

// The bounds 2 and 3 count the function name, so a script passes one or two arguments.
ConsoleFunction(regTestJoin, const char*, 2, 3, "(a [, b]) Joins its arguments.")
{
   char* buffer = Con::allocReturnBuffer(64);
   // argv[2] exists only when argc is 3, so the optional argument is replaced by empty text before
   // it could be read past the end.
   strFormat(buffer, 64, "%s%s", argv[1], argc > 2 ? argv[2] : "");
   return buffer;
}

ConsoleFunction(regTestHalf, F32, 2, 2, "(n) Half of n.")
{
   return strToFloat(argv[1]) / 2;
}

// regTestJoin is declared between the group markers and regTestHalf after them. Only the opening
// marker is given a text.
static void registerTestFunctions()
{
   ConsoleGroupBegin(RegTestGroup, "Functions of the registration tests.");
   ConsoleDeclare(regTestJoin);
   ConsoleGroupEnd(RegTestGroup);
   ConsoleDeclare(regTestHalf);
}

TEST_F(RegistrationTest, EachResultKindReachesTheScriptAsText)
{
   declareOnce(
      []
      {
         // The records are static because each later setupAll, also from other tests, goes through
         // them again; a local array would be gone by then.
         static ConsoleRegistration records[5];
         ConsoleRegistration::initStringCallback(&records[0], "", "regString", nullptr, stringResult, 0, 0);
         ConsoleRegistration::initIntCallback(&records[1], "", "regInt", nullptr, intResult, 0, 0);
         ConsoleRegistration::initFloatCallback(&records[2], "", "regFloat", nullptr, floatResult, 0, 0);
         ConsoleRegistration::initBoolCallback(&records[3], "", "regBool", nullptr, boolResult, 0, 0);
         ConsoleRegistration::initVoidCallback(&records[4], "", "regVoid", nullptr, voidResult, 0, 0);
      });

   EXPECT_EQ(call(nullptr, "regString", 0), "text");
   EXPECT_EQ(call(nullptr, "regInt", 0), "-5");
   EXPECT_EQ(call(nullptr, "regFloat", 0), "0.5");
   EXPECT_EQ(call(nullptr, "regBool", 0), "1");
   const S32 before = gVoidCalls;
   // A void function yields empty text, the same as a rejected call, so the counter is what proves
   // that it ran. Three script arguments pass because a maximum of 0 sets no upper limit.
   EXPECT_EQ(call(nullptr, "regVoid", 3), "");
   EXPECT_EQ(gVoidCalls, before + 1);
}

TEST_F(RegistrationTest, AWrongArgumentCountWarnsWithTheUsageAndCallsNothing)
{
   declareOnce(
      []
      {
         static ConsoleRegistration method;
         static ConsoleRegistration function;
         ConsoleRegistration::initVoidCallback(&method, "() Does a thing.", "doThing", "RegTestClass",
                                               voidResult, 2, 2);
         ConsoleRegistration::initVoidCallback(&function, "(a, b)", "regTwo", nullptr, voidResult, 3, 3);
      });

   ConsoleCapture capture;
   const S32 before = gVoidCalls;
   // A method counts its name and the object id: one script argument makes three.
   EXPECT_EQ(call("RegTestClass", "doThing", 2), "");
   // One script argument makes argc 2, below the 3 required, while the method call before it had
   // one too many. Both ends of the range are covered.
   EXPECT_EQ(call(nullptr, "regTwo", 1), "");
   EXPECT_EQ(gVoidCalls, before);
   // A rejected call prints two warnings, the qualified name and then the usage. A global function
   // has nothing before the "::".
   const std::vector<CapturedLine> expected = {
      {ConsoleLogEntry::Warning, "RegTestClass::doThing - wrong number of arguments."},
      {ConsoleLogEntry::Warning, "usage: () Does a thing."},
      {ConsoleLogEntry::Warning, "::regTwo - wrong number of arguments."},
      {ConsoleLogEntry::Warning, "usage: (a, b)"},
   };
   EXPECT_EQ(capture.lines(), expected);

   // Without this the four warnings above would still be in the capture and the final emptiness
   // check would fail.
   capture.clear();
   EXPECT_EQ(call("RegTestClass", "doThing", 1), "");
   EXPECT_EQ(gVoidCalls, before + 1);
   EXPECT_TRUE(capture.lines().empty());
}

TEST_F(RegistrationTest, AnOpenUpperBoundTakesAnyNumberOfArguments)
{
   declareOnce(
      []
      {
         static ConsoleRegistration record;
         ConsoleRegistration::initIntCallback(&record, "(a, ...)", "regMany", nullptr, countArguments, 2, 0);
      });

   // Each argc is one higher than the script arguments, so 40 arguments return "41".
   for (S32 args : {1, 2, 19, 40})
   {
      EXPECT_EQ(call(nullptr, "regMany", args), std::to_string(args + 1));
   }
   ConsoleCapture capture;
   // With no script arguments argc is 1, below the minimum of 2: an open upper bound leaves the
   // lower one in force.
   EXPECT_EQ(call(nullptr, "regMany", 0), "");
   EXPECT_EQ(capture.texts(),
             (std::vector<std::string>{"::regMany - wrong number of arguments.", "usage: (a, ...)"}));
}

TEST_F(RegistrationTest, TheFirstDeclarationOfANameWins)
{
   declareOnce(
      []
      {
         static ConsoleRegistration first;
         static ConsoleRegistration second;
         // The two records differ in usage, bounds and callback type, so each check below shows on
         // its own which one filled the member.
         ConsoleRegistration::initStringCallback(&first, "first usage", "regTwice", "RegTestOrder",
                                                 firstDeclared, 1, 1);
         ConsoleRegistration::initIntCallback(&second, "second usage", "regTwice", "RegTestOrder",
                                              secondDeclared, 2, 5);
      });

   Namespace::Member* member = Con::lookupNamespace("RegTestOrder")->lookup(StringTable::insert("regTwice"));
   ASSERT_NE(member, nullptr);
   EXPECT_EQ(member->mType, Namespace::Member::StringCallbackType);
   EXPECT_STREQ(member->mUsage, "first usage");
   EXPECT_EQ(member->mMinArgs, 1);
   EXPECT_EQ(member->mMaxArgs, 1);
   // No script arguments means argc 1, which fits the first record's 1 to 1 but not the second's 2
   // to 5.
   EXPECT_EQ(call("RegTestOrder", "regTwice", 0), "first");
}

TEST_F(RegistrationTest, SettingUpAgainRefillsEveryMemberInPlace)
{
   declareOnce(
      []
      {
         static ConsoleRegistration records[3];
         ConsoleRegistration::initIntCallback(&records[0], "(a)", "regAgainA", "RegTestAgain", countArguments,
                                              2, 2);
         ConsoleRegistration::initIntCallback(&records[1], "(a, b)", "regAgainB", "RegTestAgain",
                                              countArguments, 3, 3);
         ConsoleRegistration::initStringCallback(&records[2], "()", "regAgainC", nullptr, stringResult, 1, 1);
      });

   // Pairs each member's address with its name in list order. Equal snapshots therefore mean that
   // no member was added, removed, moved or renamed. A null name becomes empty text, since a
   // std::string must not be built from a null pointer.
   const auto membersOf = [](Namespace* ns)
   {
      std::vector<std::pair<Namespace::Member*, std::string>> members;
      for (Namespace::Member* walk = ns->getMembers(); walk; walk = walk->mNext)
      {
         members.emplace_back(walk, walk->mFunctionName ? walk->mFunctionName : "");
      }
      return members;
   };
   Namespace* ns = Con::lookupNamespace("RegTestAgain");
   const auto before = membersOf(ns);
   const auto globalBefore = membersOf(Namespace::global());
   ASSERT_EQ(before.size(), 2u);
   // A member changed since is filled from its record again.
   before.front().first->mUsage = "changed";
   before.front().first->mMaxArgs = 9;
   ConsoleRegistration::setupAll();

   EXPECT_EQ(membersOf(ns), before);
   EXPECT_EQ(membersOf(Namespace::global()), globalBefore);
   // The test does not assume which member comes first in the list, so the remembered name selects
   // the expected values: for regAgainB the bound must go from 9 back to 3.
   EXPECT_STREQ(before.front().first->mUsage, before.front().second == "regAgainB" ? "(a, b)" : "(a)");
   EXPECT_EQ(before.front().first->mMaxArgs, before.front().second == "regAgainB" ? 3 : 2);
   EXPECT_EQ(call("RegTestAgain", "regAgainA", 1), "2");
   EXPECT_EQ(call("RegTestAgain", "regAgainB", 2), "3");
   EXPECT_EQ(call(nullptr, "regAgainC", 0), "text");
}

TEST_F(RegistrationTest, DeclarationsAndGroupMarkersBecomeMembersInListOrder)
{
   declareOnce(registerTestFunctions);

   EXPECT_EQ(call(nullptr, "regTestJoin", 1), "x");
   EXPECT_EQ(call(nullptr, "regTestJoin", 2), "xx");
   // The argument is the text "x", which converts to 0, and half of that prints as "0".
   EXPECT_EQ(call(nullptr, "regTestHalf", 1), "0");

   // The two markers of the group: the closing one carries the opening one's text.
   std::vector<Namespace::Member*> markers;
   for (Namespace::Member* walk = Namespace::global()->getMembers(); walk; walk = walk->mNext)
   {
      // The type is tested first because mGroupName has a meaning only in a marker.
      if (walk->mType == Namespace::Member::GroupMarker && std::string(walk->cb.mGroupName) == "RegTestGroup")
      {
         markers.push_back(walk);
      }
   }
   ASSERT_EQ(markers.size(), 2u);
   for (Namespace::Member* marker : markers)
   {
      EXPECT_STREQ(marker->mUsage, "Functions of the registration tests.");
      EXPECT_EQ(marker->mMinArgs, -1);
      EXPECT_EQ(marker->mMaxArgs, -2);
      // "<group>_<count>", the whole text interned.
      const std::string name = marker->mFunctionName;
      // Searching backwards from position 0 can match only at the start, which makes this a prefix
      // test. It must hold before the prefix is cut off below.
      ASSERT_EQ(name.rfind("RegTestGroup_", 0), 0u);
      // sizeof counts the terminating zero, so one is subtracted to skip 13 characters:
      // "RegTestGroup_7" would leave "7".
      const std::string count = name.substr(sizeof("RegTestGroup_") - 1);
      EXPECT_FALSE(count.empty());
      EXPECT_EQ(count.find_first_not_of("0123456789"), std::string::npos) << name;
      // This compares addresses, not text: interning the same text again must give the very
      // pointer the member holds.
      EXPECT_EQ(marker->mFunctionName, StringTable::insert(name.c_str()));
   }
   EXPECT_NE(markers[0]->mFunctionName, markers[1]->mFunctionName);
}

TEST_F(RegistrationTest, AMarkerOfAGroupWithALongNameIsNamedByItsFirst255Characters)
{
   // Static storage lets the lambda use the array without capturing it and keeps its address valid
   // for the records, which are found again by that address below.
   static constexpr char LongGroup[] =
      "LongGroupxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
      "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
      "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxyz";
   static_assert(sizeof(LongGroup) - 1 > 255);
   declareOnce(
      []
      {
         static ConsoleRegistration records[2];
         ConsoleRegistration::initGroupMarker(&records[0], LongGroup, "A long group.");
         ConsoleRegistration::initGroupMarker(&records[1], LongGroup, nullptr);
      });

   // The count comes after the group name, so with a name this long it falls beyond the 255
   // characters kept and both markers end up with the same text.
   const StringTableEntry cut = StringTable::insert(std::string(LongGroup, 255).c_str());
   U32 markers = 0;
   for (Namespace::Member* walk = Namespace::global()->getMembers(); walk; walk = walk->mNext)
   {
      if (walk->mType == Namespace::Member::GroupMarker && walk->cb.mGroupName == LongGroup)
      {
         EXPECT_EQ(walk->mFunctionName, cut);
         // The second record was declared with a null usage, yet the shared member still shows the
         // opening marker's text.
         EXPECT_STREQ(walk->mUsage, "A long group.");
         markers++;
      }
   }
   // Both markers share the one name: the second takes the first's member.
   EXPECT_EQ(markers, 1u);
}
