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

TEST_F(PreDecodedSelectionTest, ACallThatSelectsLeavesNoSelectionToTheNextCallAtItsDepth)
{
   // Calls that select objects and fields end in every way (a return with text or a number, a
   // stop with a field selected), with eval and field reads of their callers in between;
   // the calls after them at the same depths, with and without objects, see nothing of it.
   struct Case
   {
      const char* script;
      std::vector<std::string> lines;
   };
   const Case cases[] = {
      // Each callee selects another object's field while its caller has one selected.
      {"function other(%p) { return %p.v * 10; }"
       "function outer(%o, %p) { %o.w[other(%p)] = %o.v + other(%p); return %o.w[other(%p)] @ \"/\" @ %o.v; }"
       "$a = new ScriptObject() { v = 1; }; $b = new ScriptObject() { v = 2; };"
       "for ($i = 0; $i < 2; $i++) echo(outer($a, $b) SPC outer($b, $a) SPC other($a) + 1);"
       "$a.delete(); $b.delete();",
       {"21/1 12/2 11", "21/1 12/2 11"}},
      // eval reads and makes locals between the selections of the body that runs it.
      {"function viaEval(%o) { %v = %o.v; eval(\"%e = %o.v + 1;\"); return %v @ %e @ %o.v; }"
       "function plain(%x) { return %x + 1; }"
       "$a = new ScriptObject() { v = 4; };"
       "for ($i = 0; $i < 2; $i++) echo(viaEval($a) SPC plain($i) SPC viaEval($a));"
       "$a.delete();",
       {"454 1 454", "454 2 454"}},
      // Every level stops with an object and a field selected; the next evaluation's calls at
      // those depths create, select and skip objects as usual.
      {"function nested(%o, %n) { %o.w[nested(%o, %n + 1)] = %n; return %n; }"
       "$a = new ScriptObject(); echo(\"not printed\" @ nested($a, 0)); $a.delete();",
       {}},
      {"function made(%n) { if (%n <= 0) return 0; %o = new ScriptObject() { v = %n; }; %r = %o.v + made(%n - 1);"
       "  %o.delete(); return %r; }"
       "function plain(%n) { if (%n <= 0) return 0; return 1 + plain(%n - 1); }"
       "echo(made(3) SPC plain(3) SPC made(2 + 1));",
       {"6 3 6"}},
   };
   for (const Case& item : cases)
   {
      const std::vector<std::string> lines = printedBothWays(item.script);
      if (item.lines.empty())
      {
         ASSERT_FALSE(lines.empty()) << item.script;
         EXPECT_NE(lines.back().find("The evaluation stops."), std::string::npos) << item.script;
      }
      else
      {
         EXPECT_EQ(lines, item.lines) << item.script;
      }
   }
}
