// Object creations in the interpreter's pre-decoded form: a creation whose class, or class and
// name, are constants reads them from the code instead of the string stack, and makes, names,
// fails and stops exactly as the stored instructions do. Each script runs with the form off and
// on and prints the same.
#include "support/nearFullStacks.h"
#include "support/preDecodedSimTest.h"

#include "platform/types.h"

#include <string>
#include <vector>

namespace
{
   using PreDecodedCreationTest = PreDecodedSimTest;
}

TEST_F(PreDecodedCreationTest, ConstantClassesAndNamesMakeWhatTheStoredCreationMakes)
{
   // Identifiers and quoted texts, a computed name, a computed class, an internal name, a
   // constructor's arguments after the constants (one made by a call with its own frame), a
   // creation inside another's arguments and the failures that print the class or name.
   const std::vector<std::string> lines = printedBothWays(
      "function label(%t) { return \"c\" @ %t; }"
      "function made(%i) {"
      "  %a = new ScriptObject(Plain);"
      "  %b = new ScriptObject(\"Quoted\");"
      "  %c = new ScriptObject(\"Named\" @ %i);"
      "  %d = new ScriptObject();"
      "  %e = new (\"Script\" @ \"Object\")(Computed);"
      "  %f = new ScriptObject([Inner]);"
      "  %g = new SimComponent(Whole, \"a\" @ %i, label(%i), new ScriptObject(Nested).getName());"
      "  %h = new NoSuchClass(Missing);"
      "  %k = new ScriptObject(Extra, 1);"
      "  echo(%a.getName() SPC %b.getName() SPC %c.getName() SPC %d.getName() SPC %e.getName() SPC"
      "       %e.getClassName() SPC %f.getName() SPC %f.getInternalName() SPC %g.getName() SPC"
      "       %g.getClassName() SPC %h SPC %k);"
      "  %a.delete(); %b.delete(); %c.delete(); %d.delete(); %e.delete(); %f.delete(); %g.delete();"
      "  Nested.delete(); }"
      "made(0); made(1);");
   ASSERT_EQ(lines.size(), 10u);
   EXPECT_EQ(lines[0], "SimComponent::processArguments - Invalid Component Object \"a0\"");
   EXPECT_EQ(lines[1], "SimComponent::processArguments - Invalid Component Object \"c0\"");
   EXPECT_EQ(lines[2], "SimComponent::processArguments - Invalid Component Object \"Nested\"");
   EXPECT_EQ(lines[3], "<input> (1): Unable to instantiate non-conobject class NoSuchClass.");
   EXPECT_EQ(lines[4], "Plain Quoted Named0  Computed ScriptObject  Inner Whole SimComponent 0 0");
   EXPECT_EQ(lines[9], "Plain Quoted Named1  Computed ScriptObject  Inner Whole SimComponent 0 0");
}

TEST_F(PreDecodedCreationTest, ACreationNearAFullStringStackStopsAsTheStoredStepsDo)
{
   // The constants' arguments take the places on the string stack that the stored instructions
   // take: with the other places taken by arguments waiting for a call, the creation stops at the
   // same count, with the same message and line, whether its frame, class or name finds none.
   run("function made() {\n%o = new ScriptObject(Crowded);\n%o.delete(); return 2; }"
       "function sink(%a) { return %a; }");
   const std::vector<std::string> stopped = {"String stack overflow: more than 8192 texts are being built at once.",
                                             "<input> (2): The string stack is full. The evaluation stops."};
   struct Case
   {
      U32 waiting;
      std::vector<std::string> printed;
   };
   const Case cases[] = {{8186, {"1"}}, {8187, stopped}, {8188, stopped}, {8189, stopped}};
   for (const Case& c : cases)
   {
      EXPECT_EQ(printedBothWays("made();" + echoSunkCall("made()", c.waiting)), c.printed) << c.waiting;
   }
}
