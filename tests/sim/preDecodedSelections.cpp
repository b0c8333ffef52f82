// Object and field selections in the interpreter's pre-decoded form: a variable lookup ends
// every selection there as in the stored code, whichever instruction made it. Each script runs
// with the form off and on and prints the same.
#include "support/preDecodedSimTest.h"

#include <string>
#include <vector>

namespace
{
   using PreDecodedSelectionTest = PreDecodedSimTest;
}

TEST_F(PreDecodedSelectionTest, AComponentOfALocalAfterAnObjectsFieldIsTheLocals)
{
   // Each lookup of a local ends the selection of the field read before it, so the components
   // written are the locals'; the loop runs the lookups from their cache after the first pass.
   const std::vector<std::string> lines = printedBothWays(
      "function components(%o) { $o = %o; for (%k = 0; %k < 3; %k++) { %a = $o.pos; %v = \"7 8 9\";"
      "  %v.y = %k; %b = %o.pos; %w = \"4 5\"; %w.x = %v.y; %c = $o.pos.y; %w.y = %c;"
      "  echo(%o.pos SPC %v SPC %w SPC %a SPC %b SPC %v.z); } }"
      "components(new ScriptObject() { pos = \"1 2 3\"; });");
   EXPECT_EQ(lines, (std::vector<std::string>{"1 2 3 7 0 9 0 2 1 2 3 1 2 3 9", "1 2 3 7 1 9 1 2 1 2 3 1 2 3 9",
                                              "1 2 3 7 2 9 2 2 1 2 3 1 2 3 9"}));
}

TEST_F(PreDecodedSelectionTest, CallsAtOneDepthToBodiesWithAndWithoutObjectsEachStartWithoutASelection)
{
   // The calls a loop makes at one depth run in one call record: bodies with objects, fields, a
   // failed creation and documentation come between bodies without any.
   const std::vector<std::string> lines = printedBothWays(
      "function plain(%x) { return %x + 1; }"
      "function objects(%x) { %o = new ScriptObject() { v = %x; }; %o.w[%x] = %o.v * 2;"
      "  %r = %o.w[%x] + %o.v; %o.delete(); %m = new NoSuchClass(); return %r + %m; }"
      "function documented(%x) { /// Keeps its text.\n return %x * 3; }"
      "function loop() { for (%i = 0; %i < 3; %i++)"
      "  echo(plain(%i + 1) SPC objects(%i + 1) SPC plain(%i * 2) SPC documented(%i + 1)); }"
      "loop();");
   const std::string failed = "<input> (1): Unable to instantiate non-conobject class NoSuchClass.";
   EXPECT_EQ(lines, (std::vector<std::string>{failed, "2 3 1 3", failed, "3 6 3 6", failed, "4 9 5 9"}));
}
