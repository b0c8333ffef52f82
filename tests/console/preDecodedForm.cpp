// The interpreter's pre-decoded form changes nothing a script can see: every script here runs
// with the form forced off and on, and prints the same lines, byte for byte.
#include "support/nearFullStacks.h"
#include "support/scriptFileFixture.h"
#include "support/scriptRunFixture.h"

#include "console/codeBlock.h"
#include "console/consoleTypes.h"
#include "console/preDecodedCode.h"
#include "console/textStack.h"
#include "platform/platformString.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
   class PreDecodedFormTest : public ScriptRunTest
   {
   protected:
      void TearDown() override
      {
         PreDecoding::setEnabled(true);
         ScriptRunTest::TearDown();
      }

      // The lines script prints with the form off, after checking that it prints the same with
      // it on. Each run starts without globals; functions are defined again by the script.
      std::vector<std::string> printedBothWays(const std::string& script)
      {
         std::vector<std::string> printedBy[2];
         for (const bool on : {false, true})
         {
            PreDecoding::setEnabled(on);
            gEvalState.globalVars.reset();
            mCapture.clear();
            Con::evaluate(script.c_str(), nullptr);
            printedBy[on] = printed();
         }
         EXPECT_EQ(printedBy[0], printedBy[1]) << script;
         return printedBy[1];
      }

      // evalAs(file, code) compiles and runs code as the file it names; currentFile() is the
      // file natives see as current.
      static void addFileCommands()
      {
         Namespace::global()->addCommand(
            StringTable::insert("evalAs"),
            [](SimObject*, S32, const char** argv) {
               CodeBlock::compileExec(StringTable::insert(argv[1]), argv[2], false);
            },
            "(file, code)", 3, 3);
         Namespace::global()->addCommand(
            StringTable::insert("evalWithoutCalls"),
            [](SimObject*, S32, const char** argv) {
               CodeBlock::compileExec(StringTable::insert(argv[1]), argv[2], true);
            },
            "(file, code)", 3, 3);
         Namespace::global()->addCommand(
            StringTable::insert("currentFile"), [](SimObject*, S32, const char**) { return Con::currentFile; }, "()",
            1, 1);
      }

      // armBreaks(file) sets a breakpoint on every line of the file's block.
      static void addBreakCommand()
      {
         Namespace::global()->addCommand(
            StringTable::insert("armBreaks"),
            [](SimObject*, S32, const char** argv) { CodeBlock::find(StringTable::insert(argv[1]))->setAllBreaks(); },
            "(file)", 2, 2);
      }
   };
}

TEST_F(PreDecodedFormTest, CountersAndNumberFormsKeepTheirValueRules)
{
   // An F32 counter stops growing at 2^24; an integer -1 read as a float is 2^32 - 1; a float
   // argument of a million or more reaches the callee as "%g" text.
   const std::vector<std::string> lines = printedBothWays(
      "function counter() { for (%i = 16777214; %i < 16777220; %i++) { %n++; if (%n > 10) break; }"
      "  echo(%i SPC %n); }"
      "function minusOne() { %m = ~0; %x = %m | 0; %f = %m * 1; $g = ~0; echo(%x SPC %f SPC ($g + 0) SPC "
      "$g); }"
      "function callee(%v) { echo(\"got \" @ %v); return %v; }"
      "function bigArgument() { %n = 1234567; echo(callee(%n + 1)); %a = 999999; echo(callee(%a + 1)); }"
      "counter(); minusOne(); bigArgument();");
   EXPECT_EQ(lines, (std::vector<std::string>{"1.67772e+07 11", "-1 4.29497e+09 4.29497e+09 -1",
                                              "got 1.23457e+06", "1.23457e+06", "got 1e+06", "1e+06"}));
}

TEST_F(PreDecodedFormTest, AReturnedLocalReadAsANumberIsItsTextReadBack)
{
   // A float's "%g" text rounds past six digits (read as an integer, "1.23457e+06" is 1) and keeps
   // the sign of -0; an integer's "%d" text is exact; a text or a missing local reads as its text.
   const std::vector<std::string> lines = printedBothWays(
      "function value(%kind) { %zero = 0;"
      "  if (%kind == 0) %v = 1234567 * 1; if (%kind == 1) %v = 1234567 | 0; if (%kind == 2) %v = -1 * %zero;"
      "  if (%kind == 3) %v = 0.5 * 1; if (%kind == 4) %v = 12 * 1; if (%kind == 5) %v = ~0;"
      "  if (%kind == 6) %v = \"7abc\"; return %v; }"
      "function all() { for (%k = 0; %k < 8; %k++) %s = %s @ (value(%k) * 1) SPC (value(%k) | 0) @ \",\"; echo(%s); }"
      "all();");
   EXPECT_EQ(lines, (std::vector<std::string>{"1.23457e+06 1,1.23457e+06 1234567,-0 0,0.5 0,12 12,-1 -1,7 7,0 0,"}));
}

TEST_F(PreDecodedFormTest, AFractionPassedOrReturnedAsANumberIsItsTextReadBack)
{
   // Fractions reach parameters and come back to callers reading numbers as their "%g" texts read
   // back: rounded to six digits (5.9999998 is 6, 246913.4 is 246913, whose half 123456.5 prints
   // as 123456), truncated by integer operations toward zero; exponent forms (past a million,
   // below 0.0001) stay texts. Returned from an expression and from a local, read by float and
   // integer operations, and passed on.
   const std::vector<std::string> lines = printedBothWays(
      "function half(%a) { return %a * 0.5; }"
      "function kept(%a) { %k = %a * 0.5; return %k; }"
      "function show(%a) { return %a @ \"|\" @ (%a | 0) @ \"|\" @ %a * 3 @ \"|\" @ strlen(%a) @ \"|\" @ half(%a) * 2; }"
      "function all() { %one = 1; for (%i = 0; %i < 8; %i++) {"
      "  %v = getWord(\"5.9999998 -5.5 246913.4 0.00030002 1999999.4 0.0001 0.00001 -0.33333333\", %i) * %one; echo(show(%v * 1) SPC half(%v) + 0 SPC (half(%v) | 0) SPC kept(%v) + 0 SPC (kept(%v) | 0)"
      "  SPC half(%v) @ \"/\" @ kept(%v)); } }"
      "all();");
   EXPECT_EQ(lines, (std::vector<std::string>{
                       "6|6|18|1|6 3 3 3 3 3/3",
                       "-5.5|-5|-16.5|4|-5.5 -2.75 -2 -2.75 -2 -2.75/-2.75",
                       "246913|246913|740739|6|246912 123456 123456 123456 123456 123456/123456",
                       "0.00030002|0|0.00090006|10|0.00030002 0.00015001 0 0.00015001 0 0.00015001/0.00015001",
                       "2e+06|2|6e+06|5|2e+06 1e+06 1 1e+06 1 1e+06/1e+06",
                       "0.0001|0|0.0003|6|0.0001 5e-05 5 5e-05 5 5e-05/5e-05",
                       "1e-05|1|3e-05|5|1e-05 5e-06 5 5e-06 5 5e-06/5e-06",
                       "-0.333333|0|-0.999999|9|-0.333332 -0.166666 0 -0.166666 0 -0.166666/-0.166666"}));
}

TEST_F(PreDecodedFormTest, ANativeFunctionAtABoundSiteGetsTheTextsAndWarningsOfAnyCall)
{
   // Plain calls of natives, bound at their first call: computed arguments, results read as
   // numbers and as texts, the wrong number of arguments, a void result used, a run without
   // calls.
   addFileCommands();
   const std::vector<std::string> lines = printedBothWays(
      "function natives(%n) { for (%i = 0; %i < 2; %i++) {"
      "  echo(strlen(%n * 2.5) + 1 SPC getWord(\"a b c\", %n % 3) @ strlen(%n @ \"x\"));"
      "  %v = strlen(); %w = echo(\"void\") @ \"!\"; echo(%w); } }"
      "natives(5); evalWithoutCalls(\"noCalls.cs\", \"echo(strlen(12)); echo(7);\");");
   // The second round runs the sites bound by the first; the run without calls prints nothing.
   const std::vector<std::string> round = {
      "5 c2", "<input> (1): ::strlen - wrong number of arguments.",
      "<input> (1): usage: (string) The number of bytes in the string.", "void",
      "<input> (1): Call to echo in natives uses result of void function call.", "!"};
   std::vector<std::string> expected = round;
   expected.insert(expected.end(), round.begin(), round.end());
   EXPECT_EQ(lines, expected);
}

TEST_F(PreDecodedFormTest, EvalAndExecSeeAndMakeTheLocalsOfTheFunctionThatCallsThem)
{
   const std::vector<std::string> lines = printedBothWays(
      "function madeByEval() { %before = 1; eval(\"%made = %before + 41;\"); echo(%made);"
      "  for (%i = 0; %i < 2; %i++) { eval(\"%seen\" @ %i @ \" = \" @ %i @ \";\"); } echo(%seen0 @ %seen1); }"
      "function readByLoop() { %k = 5; for (%i = 0; %i < 3; %i++) { eval(\"%k++;\"); %sum = %sum + %k; }"
      "  echo(%k SPC %sum); }"
      "madeByEval(); readByLoop();");
   EXPECT_EQ(lines, (std::vector<std::string>{"42", "01", "8 21"}));
}

TEST_F(PreDecodedFormTest, ParametersAreTheBodysLocalsFromItsFirstInstruction)
{
   const std::vector<std::string> lines = printedBothWays(
      "function params(%a, %b, %a) { echo(%a SPC %b); eval(\"%b = 9;\"); echo(%b); %a++; echo(%a); }"
      "function globalParam($gp, %x) { echo($gp SPC %x); $gp = %x; }"
      "params(1, 2, 3); params(5); globalParam(4, 6); echo($gp);");
   EXPECT_EQ(lines, (std::vector<std::string>{"3 2", "9", "4", "5 ", "9", "6", "4 6", "6"}));
}

TEST_F(PreDecodedFormTest, ACallFromABodyBindsNumberArgumentsAsTheirTexts)
{
   // Calls made from a function body pass numbers: a parameter named twice, a global parameter,
   // missing arguments, and numbers that go as "%g" text (a million, a fraction, -0).
   const std::vector<std::string> lines = printedBothWays(
      "function twice(%a, %b, %a) { echo(%a SPC %b); %a++; return %a; }"
      "function withGlobal($gp, %x) { echo($gp SPC %x); return %x; }"
      "function one(%v) { echo(\"one \" @ %v); return %v; }"
      "function caller(%n) { echo(twice(%n, %n + 1, %n + 2)); echo(twice(%n + 4));"
      "  echo(withGlobal(%n + 3, %n + 5)); echo($gp);"
      "  echo(one(%n - 1)); echo(one(%n * 1000000)); echo(one(%n - 1.5)); echo(one(%n * -0)); }"
      "caller(1); caller(1);");
   const std::vector<std::string> once = {"3 2",       "4",     "5 ",          "6",     "4 6",        "6",   "4",
                                          "one 0",     "0",     "one 1e+06",   "1e+06", "one -0.5",   "-0.5",
                                          "one -0",    "-0"};
   std::vector<std::string> expected = once;
   expected.insert(expected.end(), once.begin(), once.end());
   EXPECT_EQ(lines, expected);
}

TEST_F(PreDecodedFormTest, ByNamePathsSeeTheLocalsMadeSoFarAndNoOthers)
{
   // A parameter exists from the body's first instruction, a local from its first store: eval
   // before the store warns about it, after it reads it; a local never stored warns wherever it
   // is read, before and after the frame was reached by name; element names built at run time
   // are the same locals as the names written out.
   Con::warnUndefinedVariables = true;
   const std::vector<std::string> lines = printedBothWays(
      "function seen(%p) { eval(\"echo(\\\"p\\\" @ %p @ \\\" q\\\" @ %q);\"); %q = %p + 1;"
      "  eval(\"echo(\\\"q\\\" @ %q);\"); echo(%q @ %never); }"
      "function unseen() { echo(\"n\" @ %never); %made = 1; return %made; }"
      "function elements(%i) { %a1 = 5; %a[%i] = %a1 + 1; %a2 = %a[2] + %a1; return %a1 SPC %a[1] SPC %a2; }"
      "seen(5); echo(unseen()); echo(elements(1)); echo(elements(2));");
   Con::warnUndefinedVariables = false;
   EXPECT_EQ(lines, (std::vector<std::string>{
                       "Variable referenced before assignment: %q", "p5 q", "q6",
                       "Variable referenced before assignment: %never", "6",
                       "Variable referenced before assignment: %never", "n", "1", "Variable referenced before assignment: %a2",
                       "6 6 6", "5 5 11"}));
}

TEST_F(PreDecodedFormTest, ACallAtADepthReachedBeforeSeesNoneOfTheLocalsLeftThere)
{
   // Each level leaves locals in its frame's table (eval) or in its slots; the next calls at the
   // same depths, deeper than the frames first kept, start without them.
   const std::vector<std::string> lines = printedBothWays(
      "function named(%n) { if (%left !$= \"\" || %kept !$= \"\") return \"stale at \" @ %n;"
      "  eval(\"%left = \" @ %n @ \";\"); %kept = %left; if (%n > 0) return named(%n - 1); return \"ok\"; }"
      "function slotted(%n) { if (%kept !$= \"\") return \"stale at \" @ %n; %kept = %n;"
      "  if (%n > 0) return slotted(%n - 1); return \"ok\"; }"
      "echo(named(80)); echo(named(80)); echo(slotted(80)); echo(named(2) @ slotted(90));");
   EXPECT_EQ(lines, (std::vector<std::string>{"ok", "ok", "ok", "okok"}));
}

TEST_F(PreDecodedFormTest, CodeRunInACallersFrameSeesAndMakesItsLocals)
{
   // The debugger's way: code run in the frame of a function that is waiting for its callee
   // reads the locals made so far, changes one and makes another, which the function then reads.
   Namespace::global()->addCommand(
      StringTable::insert("runInFrame"),
      [](SimObject*, S32, const char** argv) {
         CodeBlock::compileExec(nullptr, argv[2], false, S32(strtol(argv[1], nullptr, 10)));
      },
      "(frame, code)", 3, 3);
   const std::vector<std::string> lines = printedBothWays(
      "function outer(%x) { %y = %x + 1; %r = inner(%x); return %r SPC %y SPC %w; }"
      "function inner(%z) { runInFrame(1, \"echo(%x SPC %y SPC %z); %y = 7; %w = 3;\"); return %z * 2; }"
      "function deep(%n) { if (%n > 0) return deep(%n - 1) @ %n @ %mark;"
      "  runInFrame(2, \"%mark = \\\"!\\\";\"); return \"\"; }"
      "echo(outer(4)); echo(outer(5)); echo(deep(3));");
   EXPECT_EQ(lines, (std::vector<std::string>{"4 5 ", "8 7 3", "5 6 ", "10 7 3", "12!3"}));
}

TEST_F(PreDecodedFormTest, FusedInstructionsNearFullStacksStopAsTheInstructionsTheyCover)
{
   // The stacks are shared by all runs: a call at the left end of a long chain runs with the
   // chain's operands still waiting. bumped's %i++ needs two float places, compared's test one
   // integer place; one operand fewer and it fits. An operation on a local and a constant, or on a
   // local and the value below it, needs two places of its type (a local with two constants three);
   // a loop's test of a local against a constant two float places and one integer place; a sum's
   // remainder stored into a local one integer place above its divisor; an integer operation on two
   // locals, or on a converted float and a constant, two integer places.
   Con::evaluate("function bumped() { %i = 0; %i++; return %i; }"
                 "function compared(%a, %b) { if (%a < %b) return 1; return 2; }"
                 "function scaled() { %x = 2.5; %y = %x * 3; return %y; }"
                 "function xored() { %a = 3; %y = %a ^ 5; return %y; }"
                 "function added() { %a = 2; %b = 3; %y = %a + %b; return %y; }"
                 "function looped(%i) { for (%i = %i; %i < 2; %i++) {} return %i; }"
                 "function affine() { %x = 2.5; %y = %x * 2 + 1; return %y; }"
                 "function masked() { %a = 3; %y = (%a ^ 5) % 4; return %y; }"
                 "function mixed() { %a = 10; %x = 0.5; %y = %x + %a % 7; return %y; }"
                 "function truncated() { %x = 7.9; %y = (%x * 1) % 4; return %y; }"
                 "function wrapped() { %s = 1; %a = 3; %s = (%s + (%a ^ 5)) % 4; return %s; }"
                 "function halved() { %x = 3; %y = 1; %x = %x * 0.5 + 1.25 + %y; return %x; }"
                 "function shifted() { %a = 3; %y = ((%a ^ 5) % 4) << 1; return %y; }"
                 "function summed() { %s = 1; %i = 3; %s = (%s + (%i ^ 5) % 1000) % 9; return %s; }"
                 "function damped() { %x = 3; %i = 1; %x = %x * 0.5 + 1.25 + %i * 2; return %x; }"
                 "function spread() { %x = 2.5; %y = 1; return %x * 2 + %y; }"
                 "function accumulated() { %s = 1; %x = 2.5; %s = (%s + %x * 1) % 4; return %s; }"
                 "function tripled() { %x = 2.5; %y = 3 * %x; return %y; }"
                 "function ored() { %a = 3; %b = 5; %y = %a | %b; return %y; }"
                 "function converted() { %x = 7.9; %y = 9 % (%x * 1); return %y; }"
                 "function even(%x) { if (%x % 2 == 0) return 1; return 2; }"
                 "function weighted() { %x = 2.5; %y = 1; %z = (%x * %y + 4) * 2; return %z; }"
                 "function folded() { %a = 6; %b = 3; return 1 + ((%a ^ %b) % 4); }",
                 nullptr);
   struct Case
   {
      const char* call;
      const char* separator;
      U32 waiting;
      const char* printed;
   };
   const Case cases[] = {
      {"bumped()", " + ", 65533, "65534"},
      {"bumped()", " + ", 65534,
       "<input> (1): Float stack overflow (more than 65535 values). The evaluation stops."},
      {"compared(1, 2)", " | ", 65534, "1"},
      {"compared(1, 2)", " | ", 65535,
       "<input> (1): Integer stack overflow (more than 65535 values). The evaluation stops."},
      {"scaled()", " + ", 65533, "65540.5"},
      {"scaled()", " + ", 65534,
       "<input> (1): Float stack overflow (more than 65535 values). The evaluation stops."},
      {"xored()", " | ", 65533, "7"},
      {"xored()", " | ", 65534,
       "<input> (1): Integer stack overflow (more than 65535 values). The evaluation stops."},
      {"added()", " + ", 65533, "65538"},
      {"added()", " + ", 65534,
       "<input> (1): Float stack overflow (more than 65535 values). The evaluation stops."},
      {"looped(\"0\")", " + ", 65533, "65535"},
      {"looped(\"0\")", " + ", 65534,
       "<input> (1): Float stack overflow (more than 65535 values). The evaluation stops."},
      {"looped(\"0\")", " | ", 65534, "3"},
      {"looped(\"0\")", " | ", 65535,
       "<input> (1): Integer stack overflow (more than 65535 values). The evaluation stops."},
      {"affine()", " + ", 65533,
       "<input> (1): Float stack overflow (more than 65535 values). The evaluation stops."},
      {"masked()", " | ", 65533,
       "<input> (1): Integer stack overflow (more than 65535 values). The evaluation stops."},
      {"mixed()", " + ", 65534,
       "<input> (1): Float stack overflow (more than 65535 values). The evaluation stops."},
      {"truncated()", " | ", 65533, "3"},
      {"wrapped()", " + ", 65533, "65536"},
      {"wrapped()", " + ", 65534,
       "<input> (1): Float stack overflow (more than 65535 values). The evaluation stops."},
      {"truncated()", " | ", 65534,
       "<input> (1): Integer stack overflow (more than 65535 values). The evaluation stops."},
      {"truncated()", " + ", 65533, "65536"},
      {"truncated()", " + ", 65534,
       "<input> (1): Float stack overflow (more than 65535 values). The evaluation stops."},
      {"shifted()", " | ", 65531, "5"},
      {"shifted()", " | ", 65532,
       "<input> (1): Integer stack overflow (more than 65535 values). The evaluation stops."},
      {"summed()", " | ", 65531, "7"},
      {"summed()", " | ", 65532,
       "<input> (1): Integer stack overflow (more than 65535 values). The evaluation stops."},
      {"summed()", " + ", 65533, "65540"},
      {"summed()", " + ", 65534,
       "<input> (1): Float stack overflow (more than 65535 values). The evaluation stops."},
      {"damped()", " + ", 65531, "65535.8"},
      {"damped()", " + ", 65532,
       "<input> (1): Float stack overflow (more than 65535 values). The evaluation stops."},
      {"halved()", " + ", 65531, "65534.8"},
      {"halved()", " + ", 65532,
       "<input> (1): Float stack overflow (more than 65535 values). The evaluation stops."},
      {"spread()", " + ", 65532, "65538"},
      {"spread()", " + ", 65533,
       "<input> (1): Float stack overflow (more than 65535 values). The evaluation stops."},
      {"accumulated()", " | ", 65533, "3"},
      {"accumulated()", " | ", 65534,
       "<input> (1): Integer stack overflow (more than 65535 values). The evaluation stops."},
      {"tripled()", " + ", 65533, "65540.5"},
      {"tripled()", " + ", 65534,
       "<input> (1): Float stack overflow (more than 65535 values). The evaluation stops."},
      {"ored()", " | ", 65533, "7"},
      {"ored()", " | ", 65534,
       "<input> (1): Integer stack overflow (more than 65535 values). The evaluation stops."},
      {"converted()", " | ", 65533, "3"},
      {"converted()", " | ", 65534,
       "<input> (1): Integer stack overflow (more than 65535 values). The evaluation stops."},
      {"compared(1, 2)", " + ", 65533, "65534"},
      {"compared(1, 2)", " + ", 65534,
       "<input> (1): Float stack overflow (more than 65535 values). The evaluation stops."},
      {"even(4)", " | ", 65533, "1"},
      {"even(4)", " | ", 65534,
       "<input> (1): Integer stack overflow (more than 65535 values). The evaluation stops."},
      {"even(3)", " + ", 65533, "65535"},
      {"even(3)", " + ", 65534,
       "<input> (1): Float stack overflow (more than 65535 values). The evaluation stops."},
      {"weighted()", " + ", 65531, "65544"},
      {"weighted()", " + ", 65532,
       "<input> (1): Float stack overflow (more than 65535 values). The evaluation stops."},
      {"folded()", " | ", 65532, "3"},
      {"folded()", " | ", 65533,
       "<input> (1): Integer stack overflow (more than 65535 values). The evaluation stops."},
   };
   for (const Case& c : cases)
   {
      const std::string chain = echoChainedCall(c.call, c.separator, c.waiting);
      EXPECT_EQ(printedBothWays(chain), (std::vector<std::string>{c.printed})) << c.call << " " << c.waiting;
   }
}

TEST_F(PreDecodedFormTest, ArithmeticOnALocalKeepsTheValueRulesOfEachOperation)
{
   // A local on the left of an operation whose right operand is a constant or a computed value:
   // integer operations read the local's S32 form with its sign, float operations its F32 form.
   Con::warnUndefinedVariables = true;
   const std::vector<std::string> lines = printedBothWays(
      "function integers(%a) { %m = ~0; %t = \"12abc\"; %f = 2.75;"
      "  echo((%a ^ 5) SPC (%a % 7) SPC (%a % -7) SPC (%a % 0) SPC (%a % -1) SPC (%a & 6) SPC (%a | 1));"
      "  echo((%a >> 1) SPC (%a << 33) SPC (%a << 64) SPC (%a && 0) SPC (%a || 0) SPC (%missing % 3));"
      "  echo((%m % 1000) SPC (%m ^ 5) SPC (%m >> 70) SPC (%t % 5) SPC (%f % 2) SPC (%a % (%f * 2)) SPC"
      "    (%m % (%a + 0))); }"
      "function floats(%x) { %zero = 0; %nan = %zero / %zero; %inf = 1 / %zero; %m = ~0;"
      "  echo((%x * 0.5) SPC (%x - 1.25) SPC (%x / 0) SPC (%x + %x * 2) SPC (%x - (%x * 4)) SPC (%missing * 2));"
      "  echo((%m * 1) SPC (%m + 0.5) SPC (%nan * 0) SPC (%inf - %inf) SPC (%inf * 0.5) SPC (%x / (%x - %x))); }"
      "integers(-13); integers(2147483647); floats(3); floats(-0.5);");
   Con::warnUndefinedVariables = false;
   const std::string missing = "Variable referenced before assignment: %missing";
   EXPECT_EQ(lines, (std::vector<std::string>{"-10 -6 -6 0 0 2 -13", missing, "-7 0 0 0 -13 0",
                                              "-1 -6 -1 2 0 -3 -1", "2147483642 1 1 0 0 6 2147483647", missing,
                                              "1073741823 0 0 0 2147483647 0", "-1 -6 -1 2 0 2 -1", missing,
                                              "1.5 1.75 inf 9 -9 0", "4.29497e+09 4.29497e+09 -nan -nan inf inf",
                                              missing, "-0.25 -1.75 -inf -1.5 1.5 0",
                                              "4.29497e+09 4.29497e+09 -nan -nan inf -inf"}));
}

TEST_F(PreDecodedFormTest, TwoConstantOperationsOnALocalKeepTheValueRulesOfEachOperation)
{
   // (%x op c) op c2 computes each operation as its own instruction would, in that order; the
   // constant of a choice's branch before the local is the outer constant on that branch only.
   Con::warnUndefinedVariables = true;
   const std::vector<std::string> lines = printedBothWays(
      "function integers(%a, %c) { %m = ~0; %t = \"12abc\";"
      "  echo(((%a ^ 5) % 1000) SPC ((%a % 7) ^ 3) SPC ((%a << 33) >> 1) SPC ((%a % 0) | 3) SPC ((%a & 6) && 0));"
      "  echo(((%m ^ 5) % 1000) SPC ((%m >> 1) % 7) SPC ((%t % 5) | 8) SPC ((%missing | 1) << 2));"
      "  echo((%a ^ 5) % (%c ? 1000 : 3)); }"
      "function floats(%x) { %zero = 0; %nan = %zero / %zero; %inf = 1 / %zero; %m = ~0;"
      "  echo((%x * 0.5 + 1.25) SPC (%x / 0 - 1) SPC ((%x - 1) * 1e30) SPC (%m * 1 + 0.5) SPC (%nan * 2 + 1));"
      "  echo((%inf * 0 + 1) SPC (%inf - 1 / 2) SPC (%missing * 2 - 3)); }"
      "integers(-13, 1); integers(2147483647, 0); floats(3); floats(-0.5);");
   Con::warnUndefinedVariables = false;
   const std::string missing = "Variable referenced before assignment: %missing";
   EXPECT_EQ(lines, (std::vector<std::string>{"-10 -7 0 3 0", missing, "-6 -1 10 4", "-10", "642 2 0 3 0", missing,
                                              "-6 -1 10 4", "2", "2.75 inf 2e+30 4.29497e+09 -nan", missing,
                                              "-nan inf -3", "1 -inf -1.5e+30 4.29497e+09 -nan", missing,
                                              "-nan inf -3"}));
}

TEST_F(PreDecodedFormTest, ALocalAndAConstantOperatedOnWithTheValueBelowKeepEachOperationsOrder)
{
   // (%x op c) op2 e, e computed first: the local's F32 form meets the constant, and their result
   // is the left operand of op2. A result stored into a local takes the same value.
   Con::warnUndefinedVariables = true;
   const std::vector<std::string> lines = printedBothWays(
      "function spreads(%x, %y) { %m = ~0; %t = \"12abc\"; %zero = 0; %inf = 1 / %zero;"
      "  echo((%x * 2 + %y) SPC (%x - 1 - %y) SPC (%x / 2 / %y) SPC (%x * 3 - %y * 5) SPC (%x + 0.1 - %y));"
      "  echo((%m * 1 + %y) SPC (%t * 2 - %y) SPC (%missing * 2 - %y) SPC (%inf * 0 + %y) SPC (%x - 1 - (%x - 1)));"
      "  %z = %x * 2 + %y; echo(%z); }"
      "spreads(3, 0.5); spreads(-0.5, 0);");
   Con::warnUndefinedVariables = false;
   const std::string missing = "Variable referenced before assignment: %missing";
   EXPECT_EQ(lines, (std::vector<std::string>{"6.5 1.5 3 6.5 2.6", missing, "4.29497e+09 23.5 -0.5 -nan 0", "6.5",
                                              "-1 -1.5 -inf -1.5 -0.4", missing, "4.29497e+09 24 0 -nan 0", "-1"}));
}

TEST_F(PreDecodedFormTest, FloatOperationsOnReadsOfEveryShapeKeepEachOperationsValueRules)
{
   // Each operand of a float operation read where it stands (a local, a constant, the value
   // computed before), in every order, read and warned about in its turn: locals in their F32
   // form, a text by its number, the result rounded to F32 only where it is stored.
   Con::warnUndefinedVariables = true;
   const std::vector<std::string> lines = printedBothWays(
      "function shapes(%x, %y) { %t = \"12abc\"; %m = ~0; %zero = 0; %inf = 1 / %zero;"
      "  echo((%x * %y) SPC (3 * %x) SPC (%x / 3) SPC (1.5 / 3) SPC (2 * (%x + %y)) SPC (%y - (%x - %y)));"
      "  echo((%t * %y) SPC (%m - %x) SPC (%inf * %zero) SPC (%x - %missing) SPC (%other / 2 + 1) SPC (3 * %x + 1));"
      "  %a = %x * %y; %b = 0.1 * %x; %c = %x / 3; %d = 0.7 - 0.2; %e = 2 * (%x + %y); %f = %y + 0.1 - %x;"
      "  echo(%a SPC %b SPC %c SPC %d SPC %e SPC %f SPC (%c * 3 - %x)); %n = %unset * %x; echo(%n); }"
      "shapes(3, 0.5); shapes(-0.1, 16777217);");
   Con::warnUndefinedVariables = false;
   const auto missing = [](const char* name) { return std::string("Variable referenced before assignment: ") + name; };
   EXPECT_EQ(lines, (std::vector<std::string>{"1.5 9 1 0.5 7 -2", missing("%missing"), missing("%other"),
                                              "6 4.29497e+09 -nan 3 1 10", "1.5 0.3 1 0.5 7 -2.4 0", missing("%unset"),
                                              "0", "-1.67772e+06 -0.3 -0.0333333 0.5 3.35544e+07 3.35544e+07",
                                              missing("%missing"), missing("%other"),
                                              "2.01327e+08 4.29497e+09 -nan -0.1 1 0.7",
                                              "-1.67772e+06 -0.01 -0.0333333 0.5 3.35544e+07 1.67772e+07 -3.72529e-09",
                                              missing("%unset"), "-0"}));
}

TEST_F(PreDecodedFormTest, IntegerOperationsOnReadsOfEveryShapeKeepEachOperationsValueRules)
{
   // Each operand of an integer operation read where it stands (a local, a constant, the value
   // computed before, a float converted), in every order and stored or not: remainders by 0 and
   // by -1 of the smallest integer, shifts past the width or by a negative count, a text local by
   // its number, a float local truncated, missing locals warned about in their turn; an integer
   // result converted for a float operation keeps its 64-bit value.
   Con::warnUndefinedVariables = true;
   const std::vector<std::string> lines = printedBothWays(
      "function ints(%a, %b, %x) { %t = \"12abc\"; %m = ~0;"
      "  echo((%a % %b) SPC (%a & 12) SPC (-7 % %b) SPC (5 ^ 3) SPC (%b << (%a & 3)) SPC (%a >> 70) SPC (%a % 0) SPC"
      "    (%m % -1));"
      "  echo((%a | (%b % 4)) SPC ((%b & 7) % %a) SPC (7 % (%x * 1)) SPC (%a % (%x * 1)) SPC ((%x * 1) % %b) SPC"
      "    ((%x - 0.5) ^ 1));"
      "  echo((%t % 5) SPC (%missing % 3) SPC (%a << -1) SPC (%x % 3) SPC ((%a + 0.5) % 0) SPC ((%a && %b) || %other));"
      "  echo(((%a % 3) + %x) SPC ((%b << 40) * %x) SPC (%x - (%a % 7)) SPC (0.5 * (%b ^ 1)));"
      "  %r = %a % %b; %s = %b << 40; %u = 9 % %a; %v = (%a ^ 3) % 5; %w = (%x * 1) % %b; %y = %unset ^ 2; %z = %t | 1;"
      "  echo(%r SPC %s SPC %u SPC %v SPC %w SPC %y SPC %z); }"
      "ints(-13, 5, 7.9); ints(2147483647, -2147483648, -7.9); ints(0, 0, \"3abc\"); ints(-2147483648, -1, 1e20);");
   Con::warnUndefinedVariables = false;
   const auto missing = [](const char* name) { return std::string("Variable referenced before assignment: ") + name; };
   EXPECT_EQ(lines, (std::vector<std::string>{"-3 0 -2 6 40 -1 0 0", "-13 5 0 -6 2 6", missing("%missing"),
                                              "2 0 0 1 0 5", "6.9 4.34307e+13 13.9 2", missing("%unset"),
                                              "-3 0 9 -1 2 2 13", "1 12 -1 6 -16 0 0 0", "-1 6 0 1 -1 -7",
                                              missing("%missing"), "2 0 0 -1 0 -2", "-6.9 1.73723e+13 -8.9 -0.5",
                                              missing("%unset"), "1 0 9 4 -1 2 13", "0 0 0 6 0 0 0 0", "0 0 1 0 0 3",
                                              missing("%missing"), missing("%other"), "2 0 0 0 0 0", "3 0 3 0.5",
                                              missing("%unset"), "0 0 0 3 0 2 13", "0 12 0 6 -4 -1 0 0",
                                              "-1 1 7 -2 0 1", missing("%missing"), "2 0 0 1 0 -1",
                                              "1e+20 -1.09951e+32 1e+20 -1", missing("%unset"), "0 0 1 -3 0 2 13"}));
}

TEST_F(PreDecodedFormTest, OperationsFollowingReadsTakeTheValuesBelowAndAConstantPushedBeforeInTheirTurn)
{
   // Operations following an operation of reads, each on the result so far and the value below
   // it, the first one on a constant pushed before the reads where there is one: every pair of
   // read kinds, one to three operations, stored or not, integer and float, a choice's end among
   // them, a missing local warned about in its turn, remainders by 0 and NaN on the way.
   Con::warnUndefinedVariables = true;
   const std::vector<std::string> lines = printedBothWays(
      "function follow(%a, %b, %x, %c) { %zero = 0;"
      "  echo(((%a * %b + 4) * 2) SPC (1 - (%a - 2) * 3) SPC ((2 * %a - 1) / 4 + %b) SPC (5 - (1 + 2) * %x));"
      "  echo((((%a & %b) ^ 3) % 4) SPC (((%a | 8) % 5) ^ 1) SPC ((7 ^ (%b % %a)) % 0) SPC ((3 | (%x % 2)) << 1));"
      "  echo((9 - (%a * %x + 1) * (%c ? 2 : %b)) SPC (%b / (%x * %zero - 1)) SPC (%a - %missing * 2 * %b));"
      "  echo((((%a ^ 1) + 0.5) * 2) SPC (%b + (%a % 3) * 2) SPC (%x + %a * 2 * 3 - %b));"
      "  %y = (%a * %b + 4) * 2; %z = %x - (%a - 1) * 2 - %b; %w = (%a & 12) % 5; %v = %b - (%a * 3 + 1);"
      "  echo(%y SPC %z SPC %w SPC %v); }"
      "follow(7, 3, 2.5, 1); follow(-13, 0.25, -1e20, 0); follow(\"4abc\", -2, 16777217, 1);");
   Con::warnUndefinedVariables = false;
   const std::string missing = "Variable referenced before assignment: %missing";
   EXPECT_EQ(lines, (std::vector<std::string>{"50 -14 6.25 -2.5", "0 1 0 6", missing, "-28 -3 7", "13 5 41.5",
                                              "50 -12.5 4 -19", "1.5 46 -6.5 3e+20", "3 1 0 -2", missing,
                                              "-3.25e+20 -0.25 -13", "-27 -1.75 -1e+20", "1.5 -1e+20 0 38.25",
                                              "-8 -5 -0.25 -5.03316e+07", "3 3 0 6", missing, "-1.34218e+08 2 4",
                                              "11 0 1.67772e+07", "-8 1.67772e+07 4 -15"}));
}

TEST_F(PreDecodedFormTest, AFloatResultOfReadsTruncatedForAnIntegerOperationOnAConstantKeepsItsRules)
{
   // (%a + %b) % n and its like over each pair of local and constant reads, stored or not: the float
   // result truncated as FloatToInt truncates it (NaN and beyond 64 bits to the smallest integer), a
   // remainder by 0, a negative value, a text local read as its number, a missing local warned
   // about in its turn.
   Con::warnUndefinedVariables = true;
   const std::vector<std::string> lines = printedBothWays(
      "function truncations(%a, %b) { %zero = 0; %nan = %zero / %zero;"
      "  %r = (%a + %b) % 7; %s = (%a * 2) & 6; %t = (3 - %b) ^ 5; %u = (2.5 * 4) | 1;"
      "  echo(%r SPC %s SPC %t SPC %u SPC ((%a - %b) % 0) SPC ((%a * %b) >> 1) SPC ((%nan + %a) % 5) SPC"
      "    ((%missing + %a) % 3)); }"
      "truncations(7.9, 3); truncations(-13.5, 0.25); truncations(\"4abc\", 1e20);");
   Con::warnUndefinedVariables = false;
   const std::string missing = "Variable referenced before assignment: %missing";
   EXPECT_EQ(lines, (std::vector<std::string>{missing, "3 6 5 11 0 11 -3 1", missing, "-6 4 7 11 0 -2 -3 -1",
                                              missing, "-1 0 5 11 0 0 -3 1"}));
}

TEST_F(PreDecodedFormTest, ComparisonsOfReadsOfEveryShapeJumpAsTheirComparisonsWould)
{
   // Each operand of a comparison read where it stands (a local, a constant, the value computed
   // before, an integer converted), in every order, tested by an if (a jump when it fails) and by
   // a loop (a jump when it holds): NaN fails every test but !=, a text local compares by its
   // number, an integer result by its 64-bit value, missing locals are warned about in their turn.
   // A != of values that are not reads (a call's result) jumps both ways as its comparison would.
   Con::warnUndefinedVariables = true;
   const std::vector<std::string> lines = printedBothWays(
      "function id(%v) { return %v; }"
      "function tests(%x, %y) { %t = \"12abc\"; %m = ~0; %zero = 0; %nan = %zero / %zero; %r = \"\";"
      "  if (%x < %y) %r = %r @ \"a\"; if (%x <= 2) %r = %r @ \"b\"; if (3 > %y) %r = %r @ \"c\";"
      "  if (1.5 >= 2) %r = %r @ \"d\"; if (%x == %y * 2) %r = %r @ \"e\"; if (%y < (%x & 7)) %r = %r @ \"f\";"
      "  if ((%x & 7) < 2) %r = %r @ \"g\"; if (3 < (%x & 7)) %r = %r @ \"h\"; if (%x % 2 == 0) %r = %r @ \"i\";"
      "  if (%t < 13) %r = %r @ \"j\"; if (13 > %t) %r = %r @ \"k\"; if (%t == %x) %r = %r @ \"l\";"
      "  if ((%m ^ 0) == -1) %r = %r @ \"m\"; if ((%x << 40) > %y * 1e12) %r = %r @ \"n\";"
      "  if (%missing < %x) %r = %r @ \"o\"; if (%x != %other) %r = %r @ \"p\"; echo(%r); %r = \"\";"
      "  if (%nan < %x) %r = %r @ \"q\"; if (%nan != %nan) %r = %r @ \"r\"; if (%nan == %nan) %r = %r @ \"s\";"
      "  if (%x >= %nan) %r = %r @ \"t\"; if ((%x & 3) != 3) %r = %r @ \"u\";"
      "  if (id(%nan) != %nan) %r = %r @ \"x\"; if (id(%x) != %x) %r = %r @ \"y\"; %n = 0; while (id(%n) != 2) %n++;"
      "  for (%i = 0; %i < %y; %i++) %r = %r @ \"w\"; %k = %x; while ((%k & 3) != 3) %k++;"
      "  for (%j = %x; 2 > %j; %j++) %r = %r @ \"v\"; echo(%r SPC %k SPC (%x < %y) SPC (%x % 3 == 1) SPC %n); }"
      "tests(12, 3); tests(-2.5, 2); tests(\"4abc\", 0);");
   Con::warnUndefinedVariables = false;
   const auto missing = [](const char* name) { return std::string("Variable referenced before assignment: ") + name; };
   EXPECT_EQ(lines, (std::vector<std::string>{missing("%missing"), missing("%other"), "fhijklmnop", "ruxwww 15 0 0 2",
                                              missing("%missing"), missing("%other"), "abcfhijkmp",
                                              "ruxwwvvvvv -1.5 1 0 2", missing("%missing"), missing("%other"),
                                              "cfhijkmnop", "rux 7 0 1 2"}));
}

TEST_F(PreDecodedFormTest, ConversionsBetweenIntegerAndFloatOperationsKeepTheirValueRules)
{
   // An integer result is the right operand of a float operation on a local as its 64-bit value;
   // a float result is the left operand of an integer operation truncated to 64 bits, beyond
   // which (and for NaN) it is the smallest 64-bit integer.
   Con::warnUndefinedVariables = true;
   const std::vector<std::string> lines = printedBothWays(
      "function toFloat(%x, %a) { %m = ~0;"
      "  echo((%x + (%a ^ 5)) SPC (%x * (%m % 1000)) SPC (%x - (%a << 40)) SPC (%x / (%a & 0)) SPC"
      "    (%missing + (%a | 1))); }"
      "function toInt(%x) { %zero = 0;"
      "  echo(((%x * 1) % 4) SPC ((%x * 1e20) % 1000) SPC ((%zero / %zero * 1) | 0) SPC ((%x * 1) << 40) SPC"
      "    ((%x / 0) & 255) SPC ((%x - 0.5) ^ 1)); }"
      "toFloat(0.5, -13); toFloat(-2.5, 2147483647); toInt(7.9); toInt(-7.9); toInt(\"3abc\");");
   Con::warnUndefinedVariables = false;
   const std::string missing = "Variable referenced before assignment: %missing";
   EXPECT_EQ(lines, (std::vector<std::string>{missing, "-9.5 -0.5 1.42937e+13 inf -13", missing,
                                              "2.14748e+09 2.5 1.09951e+12 -inf 2.14748e+09", "3 -808 0 0 0 6",
                                              "-3 -808 0 0 0 -7", "3 -808 0 0 0 3"}));
}

TEST_F(PreDecodedFormTest, AnOperationStoredIntoALocalKeepsTheStoresValueRules)
{
   // A float result stored into a local is rounded to its float form; an integer result (of an
   // operation on a truncated float, or on a local plus an integer) keeps its low 32 bits. A ?:
   // whose branch jumps to the store, or to the truncation, stores as the branch that reaches it
   // directly; a missing local is made by the store.
   Con::warnUndefinedVariables = true;
   const std::vector<std::string> lines = printedBothWays(
      "function floats(%a, %b) { %s = %a * 1 + %b; %d = %a * 1 - %b; %m = %a * 1 * %b; %q = %a * 1 / %b; %a = %a * 1 * %a;"
      "  echo(%s SPC %d SPC %m SPC %q SPC %a); }"
      "function ints(%x) { %r = (%x * 1) % 4; %s = (%x * 1) << 40; %n = (%x - 0.5) ^ 1; %big = (%x * 1e20) % 1000;"
      "  echo(%r SPC %s SPC %n SPC %big); }"
      "function chosen(%c, %a, %b) { %y = %c ? %a * 1 - %b : %a * 1 / %b; %k = %c ? (%a * 1) % 3 : (%b * 1) ^ 3;"
      "  echo(%y SPC %k); }"
      "function summed(%c, %s, %a) { %s = (%s + (%a ^ 5)) % 7; %t = (%s - (%a << 40)) ^ 1;"
      "  %k = (%c ? 1.5 : %s + (%a ^ 5)) % 7; %j = %c ? 5 : (%s / (%a & 0)) | 0; %w = (%absent + (%a | 1)) & 255;"
      "  echo(%s SPC %t SPC %k SPC %j SPC %w); }"
      "function made() { %fresh = %missing * 2; %whole = (%missing * 2) | 5; echo(%fresh SPC %whole); }"
      "floats(16777216, 1); floats(~0, 0.5); floats(1e30, 1e30); floats(\"3abc\", 0);"
      "ints(7.9); ints(-7.9); ints(2147483648); chosen(1, 5, 2); chosen(0, 5, 2); made();"
      "summed(1, 10, 3); summed(0, \"2.5\", -1); summed(0, 4294967295, 2147483647);");
   Con::warnUndefinedVariables = false;
   const std::string missing = "Variable referenced before assignment: %missing";
   const std::string absent = "Variable referenced before assignment: %absent";
   EXPECT_EQ(lines, (std::vector<std::string>{"1.67772e+07 1.67772e+07 1.67772e+07 1.67772e+07 2.81475e+14",
                                              "-0.5 -1.5 -0.5 -2 1", "2e+30 0 inf 1 inf", "3 3 0 inf 9",
                                              "3 0 6 -808", "-3 0 -7 -808", "0 0 2147483646 -808", "3 2", "2.5 1",
                                              missing, missing, "0 5", absent, "2 3 1 5 3", absent, "-3 1 5 0 255",
                                              absent, "5 4 1 0 255"}));
}

TEST_F(PreDecodedFormTest, ALocalAndAConstantStoredIntoALocalRoundToTheFloatForm)
{
   // Into the local read and into another, from a number, a text and a missing local: an F32
   // counter stops at 2^24, and the store makes the local it writes. A constant on the left of
   // an operation stays its left operand.
   Con::warnUndefinedVariables = true;
   const std::vector<std::string> lines = printedBothWays(
      "function stored(%v) { %a = %v; %a = %a + 1; %b = %a - 0.25; %c = %v / 2; %d = %none * 3;"
      "  for (%i = 0; %i < 3; %i++) %v = %v + 1; echo(%a SPC %b SPC %c SPC %d SPC %v); }"
      "function leftConstant(%x) { return (10 / %x) SPC (10 - %x) SPC (3 * %x + 1) SPC (0.5 + 2 * %x); }"
      "stored(16777215); stored(\"3abc\"); stored(-0.5);"
      "echo(leftConstant(4) @ \"|\" @ leftConstant(0) @ \"|\" @ leftConstant(\"x\") @ \"|\" @ leftConstant(16777215));");
   Con::warnUndefinedVariables = false;
   const std::string none = "Variable referenced before assignment: %none";
   EXPECT_EQ(lines, (std::vector<std::string>{none, "1.67772e+07 1.67772e+07 8.38861e+06 0 1.67772e+07", none,
                                              "4 3.75 1.5 0 6", none, "0.5 0.25 -0.25 0 2.5",
                                              "2.5 6 13 8.5|inf 10 1 0.5|inf 10 1 0.5|5.96046e-07 -1.67772e+07 "
                                              "5.03316e+07 3.35544e+07"}));
}

TEST_F(PreDecodedFormTest, AStatementStoringIntoTheLocalItReadsFindsItAsTheInstructionsDo)
{
   // The store finds the entry the read found, or makes the local the read missed (after its
   // warning); a text local is read as its number and stored as a whole number.
   Con::warnUndefinedVariables = true;
   const std::vector<std::string> lines = printedBothWays(
      "function accumulated(%a) { %s = (%s + (%a ^ 5)) % 7; %first = %s; %s = (%s + (%a ^ 5)) % 7;"
      "  %t = \"12abc\"; %t = (%t + (%a | 0)) % 10; %u = 4294967295; %u = (%u + (%a & 0)) % 1000;"
      "  echo(%first SPC %s SPC %t SPC %u); }"
      "accumulated(3); accumulated(-2);");
   Con::warnUndefinedVariables = false;
   const std::string missing = "Variable referenced before assignment: %s";
   EXPECT_EQ(lines, (std::vector<std::string>{missing, "6 5 5 648", missing, "-5 6 0 648"}));
}

TEST_F(PreDecodedFormTest, AStatementOnTwoLocalsLooksEachUpInItsOwnTurn)
{
   // Statements reading two locals in loops where one of them is missing at first: each missing
   // read warns in its turn (the term before the accumulator), the store makes the target, and
   // later passes find both.
   Con::warnUndefinedVariables = true;
   const std::vector<std::string> lines = printedBothWays(
      "function ints() { for (%i = 0; %i < 3; %i++) %s = (%s + (%i ^ 5) % 1000) % 100003;"
      "  for (%j = 0; %j < 3; %j++) { %t = (%t + (%k ^ 5) % 1000) % 100003; %k = %j; } return %s SPC %t; }"
      "function floats() { for (%i = 0; %i < 3; %i++) %x = %x * 0.5 + 1.25 + %i * 0.5;"
      "  %y = 2; for (%j = 0; %j < 3; %j++) { %y = %y * 0.5 + 1.25 + %z * 0.5; %z = %j; } return %x SPC %y; }"
      "echo(ints()); echo(floats());");
   Con::warnUndefinedVariables = false;
   const std::string missing = "Variable referenced before assignment: ";
   EXPECT_EQ(lines, (std::vector<std::string>{missing + "%s", missing + "%k", missing + "%t", "16 14",
                                              missing + "%x", missing + "%z", "3.4375 2.9375"}));
}

TEST_F(PreDecodedFormTest, AConstantPushedBeforeTwoConstantOperationsOnALocalStaysBelowTheirResult)
{
   // The constant is the right operand of the operation after: a shift tells the two apart, and
   // the inner constants keep their places; a missing local reads as 0 after its warning.
   Con::warnUndefinedVariables = true;
   const std::vector<std::string> lines = printedBothWays(
      "function shifted(%a) { %l = ((%a ^ 5) % 6) << 3; %r = ((%a | 1) & 6) >> 1; %m = ((%a >> 2) ^ 1) % 4;"
      "  %big = ((%a & 4294967295) | 0) % 7; echo(%l SPC %r SPC %m SPC %big); }"
      "function unset() { %u = ((%nothing ^ 5) % 6) << 1; return %u; }"
      "shifted(3); shifted(-14); shifted(\"9xyz\"); shifted(2147483647); echo(unset());");
   Con::warnUndefinedVariables = false;
   EXPECT_EQ(lines, (std::vector<std::string>{"0 1 1 3", "-24 1 -3 2", "0 0 3 2", "16 3 2 1",
                                              "Variable referenced before assignment: %nothing", "10"}));
}

TEST_F(PreDecodedFormTest, TwoConstantOperationsOnALocalStoredWithAThirdKeepItsOperationAndTarget)
{
   // (%x op c1 op c2) op (value below) stored into a local: each operation in the third place,
   // stored into the local read or another; -1's float form, NaN, infinity, a missing local.
   Con::warnUndefinedVariables = true;
   const std::vector<std::string> lines = printedBothWays(
      "function affined(%x, %y) { %x = %x * 0.5 + 1.25 + %y; %a = %x - 1 - 2 - %y; %m = %x * 2 * 2 * %y;"
      "  %d = %x / 2 / 2 / %y; %x = %x * 1 + 0 - %x; echo(%a SPC %m SPC %d SPC %x); }"
      "function minusOne(%y) { %u = ~0; %u = %u * 1 + 0 + %y; return %u; }"
      "function fresh() { %n = %n * 2 + 1 - %n; return %n; }"
      "function undefinedRatio() { %zero = 0; affined(1, %zero / %zero); }"
      "affined(2, 1); affined(\"3abc\", -1e30); affined(1, 0); undefinedRatio();"
      "echo(minusOne(1) SPC minusOne(0.5)); echo(fresh());");
   Con::warnUndefinedVariables = false;
   const std::string missing = "Variable referenced before assignment: %n";
   EXPECT_EQ(lines, (std::vector<std::string>{"-0.75 13 0.8125 0", "0 inf 0.25 0", "-1.25 0 inf 0",
                                              "-nan -nan -nan -nan", "4.29497e+09 4.29497e+09", missing,
                                              missing, "1"}));
}

TEST_F(PreDecodedFormTest, AccumulatingStatementsKeepEachOperationsPlaceAndValueRules)
{
   // %s = (%s op (%x op c1 op c2)) op c3 and %x = (%x op c1 op c2) op (%y op c3): every
   // operation in each place, a target other than the local read, missing locals (each read warns
   // in order, the store makes the target), -1's float form, division by 0, NaN.
   Con::warnUndefinedVariables = true;
   const std::vector<std::string> lines = printedBothWays(
      "function ints(%s, %x) { %a = (%s + (%x ^ 5) % 1000) % 100003; %b = (%s - ((%x | 1) & 6)) << 2;"
      "  %c = (%s / ((%x >> 1) ^ 3)) % 7; %s = (%s * ((%x & 12) % 5)) >> 1; echo(%a SPC %b SPC %c SPC %s); }"
      "function floats(%x, %y) { %a = %x * 0.5 + 1.25 + %y * 0.0; %b = (%x - 1) / 4 - (%y - 3);"
      "  %c = (%x / 2) * 3 / (%y * 2); %x = (%x + 1) * 2 + (%y / 8); echo(%a SPC %b SPC %c SPC %x); }"
      "function unread() { %s = (%s + (%i ^ 5) % 1000) % 100003; %x = %x * 2 + 1 - %y * 3; return %s SPC %x; "
      "}"
      "function minusOne() { %m = ~0; %s = (%m + (%m ^ 0) % 1000) % 100003; %x = %m * 1 + 0 + %m * 1; return "
      "%s SPC %x; }"
      "function undefinedRatio() { %zero = 0; floats(%zero / %zero, 1); ints(%zero / %zero, 3); }"
      "function shifted(%s, %x) { %s = (%s - ((%x | 1) & 6)) << 2; %t = %s; %s = (%s / ((%x >> 1) ^ 3)) % 7;"
      "  return %t SPC %s; }"
      "function divisors(%d, %x) { %d = (%d + (%x ^ 5) % 0) % 2147483647; %e = %d;"
      "  %d = (%d + (%x ^ 5) % 2147483648) % 4294967295; return %e SPC %d; }"
      "ints(10, 3); ints(-7, -2); ints(\"4abc\", 2147483647); ints(0, 0); floats(2, 8); floats(-1e30, 0);"
      "echo(unread()); echo(minusOne()); undefinedRatio();"
      "echo(divisors(3, -2)); echo(divisors(2147483647, -2147483648)); echo(divisors(-9, 2147483647));"
      "echo(shifted(10, 3) SPC shifted(-7, -2) SPC shifted(\"4abc\", 2147483647));");
   Con::warnUndefinedVariables = false;
   const std::string missing = "Variable referenced before assignment: ";
   EXPECT_EQ(lines, (std::vector<std::string>{
                       "16 32 5 0", "-12 -52 1 -7", "646 -8 0 4", "5 0 0 0", "2.25 -4.75 0.1875 7",
                       "-5e+29 -2.5e+29 -inf -2e+30", missing + "%i", missing + "%s", missing + "%y",
                       missing + "%x", "5 1", "38451 8.58993e+09", "-nan -nan -nan -nan", "-55976 0 -1 0",
                       "3 -2", "1 -4", "-9 2147483644", "32 2 -52 -1 -8 4"}));
}

TEST_F(PreDecodedFormTest, AnAccumulatedSumIsTruncatedAsAFloatConvertedToAnInteger)
{
   // The sum is a float: it truncates toward zero, and from 2^31 in size on (both signs, NaN,
   // infinity) it is no 32-bit integer, whose remainder takes the 64-bit path or the smallest one.
   const std::vector<std::string> lines = printedBothWays(
      "function wrapped(%s, %x) { %s = (%s + (%x ^ 0) % 1000) % 7; return %s; }"
      "function all() { %zero = 0; return wrapped(4.5, 3) SPC wrapped(-9.5, 0) SPC wrapped(-0.5, 0) SPC"
      "  wrapped(2147483000, 600) SPC wrapped(2147483000, 999) SPC wrapped(-2147483648, 0) SPC"
      "  wrapped(-2147483648, -1) SPC wrapped(2147483648, 0) SPC wrapped(-2147483648, -999) SPC"
      "  wrapped(%zero / %zero, 0) SPC wrapped(1 / %zero, 0) SPC wrapped(-1 / %zero, 1); }"
      "echo(all());");
   EXPECT_EQ(lines, (std::vector<std::string>{"0 -2 0 4 4 -2 -3 2 0 -1 -1 -1"}));
}

TEST_F(PreDecodedFormTest, ARemainderOfATruncatedFloatByAComputedDivisorTakesEveryDivisorAsA64BitInteger)
{
   // The divisor comes from the stack: 0 and -1 give 0, a negative one keeps the dividend's sign,
   // and one beyond 32 bits ((%d << 32) | 3) is not its low 32 bits. The dividend truncates toward
   // zero; from 2^31 in size on (and for NaN and infinity) it is a 64-bit integer or the smallest one.
   const std::vector<std::string> lines = printedBothWays(
      "function mod(%x, %d) { %r = (%x * 1) % %d; %w = (%x * 1) % ((%d << 32) | 3);"
      "  %s = %x * 1; %s = (%s + (%d ^ 0)) % %d; echo(((%x * 1) % %d) SPC %r SPC %w SPC %s SPC ((%x * 1) ^ %d)); }"
      "function all() { %zero = 0;"
      "  mod(7.9, 3); mod(-7.9, 3); mod(7.9, 0); mod(7.9, -1); mod(-7.9, -3); mod(2147483520, 1000);"
      "  mod(-2147483648, -1); mod(-2147483648, 7); mod(4294967296, 7); mod(1e20, 1000); mod(%zero / %zero, 5);"
      "  mod(1 / %zero, 5); mod(7, 2147483647); mod(7, 4294967295); }"
      "all();");
   EXPECT_EQ(lines, (std::vector<std::string>{"1 1 7 1 4",
                                              "-1 -1 -7 -1 -6",
                                              "0 0 1 0 7",
                                              "0 0 7 0 -8",
                                              "-1 -1 -7 -1 4",
                                              "520 520 2147483520 520 2147482728",
                                              "0 0 -2147480064 0 2147480063",
                                              "-2 -2 -2147480064 -2 -2147480057",
                                              "2 2 -2147483648 2 -2147483641",
                                              "-808 -808 6442449 -808 1000",
                                              "-3 -3 1288490187 -3 5",
                                              "-3 -3 1288490187 -3 5",
                                              "7 7 7 7 2147483640",
                                              "7 7 7 7 2147483640"}));
}

TEST_F(PreDecodedFormTest, ASumsRemainderStoredIntoALocalReadsAndStoresItAsTheInstructionsDo)
{
   // %s = (%s op e) % n with e a float (an operation, a call's result): the local's float form
   // (a text's number), a missing local warned about and then made by the store, another local
   // stored into, divisors 0, -1 and 2^31 - 1, sums beyond 32 bits, NaN and infinity, and another
   // integer operation in the remainder's place.
   Con::warnUndefinedVariables = true;
   const std::vector<std::string> lines = printedBothWays(
      "function step(%x) { return %x * 2; }"
      "function acc(%s, %x, %d) { %s = (%s + %x * 1) % %d; %t = (%s - %x * 1) % 7; %m = (%m + %x * 1) % 5;"
      "  %c = 10; %c = (%c + step(%x)) % 100003; %n = 3; %n = (%n * step(%x)) ^ 6;"
      "  return %s SPC %t SPC %m SPC %c SPC %n; }"
      "function all() { %zero = 0; echo(acc(4, 2.5, 3)); echo(acc(\"7x\", -7.9, 0)); echo(acc(1, 2147483648, -1));"
      "  echo(acc(-5, 2147483000, 2147483647)); echo(acc(0, %zero / %zero, 3)); echo(acc(0.5, 1 / %zero, 9));"
      "  echo(acc(16777217, 1, 1000)); }"
      "all();");
   Con::warnUndefinedVariables = false;
   const std::string missing = "Variable referenced before assignment: %m";
   EXPECT_EQ(lines, (std::vector<std::string>{missing, "0 -2 2 15 9", missing, "0 0 -2 -5 -41", missing,
                                              "0 -2 3 41166 8118", missing, "2147483003 0 3 41166 8118", missing,
                                              "-2 -1 -3 -55976 6", missing, "-8 -1 -3 -55976 6", missing,
                                              "217 6 1 12 0"}));
}

TEST_F(PreDecodedFormTest, AnIntegerAccumulatorSumsAsItsFloatForm)
{
   // The sum reads the accumulator's float form: exact up to 2^24, rounded above it, 2^32 - 1
   // for -1 (which rounds to 2^32); a term past 2^53 rounds in the sum too. Sums past 32 bits
   // and near -2^31, both operand orders of a difference, a float accumulator, and a loop.
   const std::vector<std::string> lines = printedBothWays(
      "function sum(%start, %x) { %s = %start | 0; %s = (%s + ((%x ^ 0) | 0)) % 2147483647; return %s; }"
      "function diff(%start, %x) { %s = %start | 0; %s = (%s - (%x ^ 0) % 1000) % 7; return %s; }"
      "function wide(%start, %x) { %s = %start | 0; %s = (%s + ((%x ^ 0) << 60)) % 1000; return %s; }"
      "function floating(%start, %x) { %s = %start * 1; %s = (%s + (%x ^ 0) % 1000) % 7; return %s; }"
      "function looped() { %s = 0; for (%i = 0; %i < 2000; %i++) %s = (%s + (%i ^ 5) % 1000) % 100003;"
      "  return %s; }"
      "echo(sum(16777215, 1) SPC sum(16777216, 1) SPC sum(16777217, 0) SPC sum(16777219, 0) SPC sum(-1, 0));"
      "echo(sum(16777215, 2147483647) SPC sum(0, -2147483648) SPC sum(5, -2147483648) SPC sum(0, 0));"
      "echo(diff(5, 9) SPC diff(9, 5) SPC diff(0, 16777215) SPC diff(-1, 0));"
      "echo(wide(3, 1) SPC wide(0, 1) SPC wide(16777215, -1));"
      "echo(floating(2.5, 1) SPC floating(-0.5, 0) SPC floating(16777217, 0));"
      "echo(looped());");
   EXPECT_EQ(lines, (std::vector<std::string>{"16777216 16777217 16777216 16777220 2",
                                              "16777215 -2 3 0", "-4 4 -5 4", "976 976 -760", "3 0 1",
                                              "98973"}));
}

TEST_F(PreDecodedFormTest, ARemainderOfADividendBelowTwiceItsDivisorIsTheDividedOnesRemainder)
{
   // A dividend from 0 to below twice the divisor is reduced without a division: both ends of
   // that range and either side of them, negative dividends, the divisors 1, 7 and 2^31 - 1, and
   // constant and computed divisors of integer and truncated float dividends; a sum stored into
   // its local. A text argument's float form is a float's: 2147483646 and 2147483647 read 2^31.
   const std::vector<std::string> lines = printedBothWays(
      "function rem(%x, %d) { return (%x ^ 0) % 7 SPC (%x * 1) % 7 SPC (%x * 1) % %d SPC (%x ^ 0) % 1 SPC"
      "  (%x ^ 0) % 2147483647; }"
      "function wrap(%x) { %z = 0; %s = %x | 0; %s = (%s + (%z ^ 0) % 1000) % 7; return %s; }"
      "function all() { for (%i = 0; %i < 12; %i++) echo(rem(getWord(\"0 1 6 7 8 13 14 15 -1 -7 -8 -14\", %i), 7));"
      "  echo(rem(2147483646, 2147483647) @ \" | \" @ rem(2147483647, 2147483647) @ \" | \" @ rem(\"-2147483648\", 7));"
      "  echo(wrap(0) SPC wrap(6) SPC wrap(7) SPC wrap(13) SPC wrap(14) SPC wrap(15)); }"
      "all();");
   EXPECT_EQ(lines, (std::vector<std::string>{"0 0 0 0 0", "1 1 1 0 1", "6 6 6 0 6", "0 0 0 0 7", "1 1 1 0 8",
                                              "6 6 6 0 13", "0 0 0 0 14", "1 1 1 0 15", "-1 -1 -1 0 -1",
                                              "0 0 0 0 -7", "-1 -1 -1 0 -8", "0 0 0 0 -14",
                                              "0 2 1 0 2147483646 | 1 2 1 0 0 | -2 -2 -2 0 -1",
                                              "0 6 0 6 0 1"}));
}

TEST_F(PreDecodedFormTest, AnIntegerStoredOverAFloatReadsAsItsOwnFloatForm)
{
   // Each store leaves the variable one number form: an integer stored over a float (by a plain
   // store, an accumulating statement, a global) reads back as the integer's float form, never the
   // float held before; a counter stored as an integer steps from that form.
   const std::vector<std::string> lines = printedBothWays(
      "function plain() { %x = 2.5; %x = %x | 0; return %x * 1 SPC %x + 0.25; }"
      "function summed() { %y = 7.25; %y = (%y + (3 ^ 1) % 1000) % 100; %z = 0.5;"
      "  %z = (%z + (16777217 ^ 0) % 2147483647) % 2147483647; return %y + 0.5 SPC %z * 1 SPC %z; }"
      "function global() { $lazy = 0.5; $lazy = ~0; return $lazy * 1 SPC $lazy + 0 SPC $lazy; }"
      "function counted() { %i = 1.5; %i = 16777214 | 0; for (%i = %i; %i < 16777216; %i++) %n++;"
      "  return %i SPC %n; }"
      "echo(plain()); echo(summed()); echo(global()); echo(counted());");
   EXPECT_EQ(lines, (std::vector<std::string>{"2 2.25", "9.5 1.67772e+07 16777217",
                                              "4.29497e+09 4.29497e+09 -1", "1.67772e+07 2"}));
}

TEST_F(PreDecodedFormTest, ALoopsStepAndTestOnOneLocalRunAsTheInstructionsTheyCover)
{
   // A for loop ends with its step and its test: on one local they run as one, with continue
   // jumping to the step, a counter stuck at 2^24, NaN, and a step and test on different locals.
   const std::vector<std::string> lines = printedBothWays(
      "function skipped() { for (%i = 0; %i < 5; %i++) { if (%i == 2) continue; %s = %s @ %i; } return %s SPC %i; }"
      "function stuck() { for (%i = 16777213; %i < 16777300; %i++) { %n++; if (%n >= 9) break; } return %i SPC %n; }"
      "function down() { for (%i = 3; %i >= 0.5; %i -= 0.75) %s = %s @ %i @ \",\"; return %s; }"
      "function never() { %zero = 0; for (%i = %zero / %zero; %i < 3; %i++) %n++; return %n SPC %i; }"
      "function crossed() { for (%i = 0; %j < 3; %i++) %j++; return %i SPC %j; }"
      "function counted(%i) { %i = \"2abc\"; for (%i = %i; %i <= 4; %i++) %s = %s @ %i; return %s; }"
      "echo(skipped()); echo(stuck()); echo(down()); echo(never()); echo(crossed()); echo(counted());");
   EXPECT_EQ(lines,
             (std::vector<std::string>{"0134 5", "1.67772e+07 9", "3,2.25,1.5,0.75,", " -nan", "3 3", "2abc34"}));
}

TEST_F(PreDecodedFormTest, ALoopsTestComparesTheCounterAsStored)
{
   // The step's sum is rounded to the counter's float form before the test reads it: past 2^24
   // the counter stays below a bound its exact sum would reach; a text counter becomes a number.
   const std::vector<std::string> lines = printedBothWays(
      "function rounded() { for (%i = 16777215; %i < 16777217; %i++) { %n++; if (%n >= 5) break; }"
      "  return %i SPC %n; }"
      "function fromText() { %i = \"7 apples\"; for (%i = %i; %i > 5; %i -= 0.5) %n++; return %i SPC %n; }"
      "echo(rounded()); echo(fromText());");
   EXPECT_EQ(lines, (std::vector<std::string>{"1.67772e+07 5", "5 4"}));
}

TEST_F(PreDecodedFormTest, ALoopCountingUpRoundsEachStepAsAFloatStore)
{
   // A step of a tenth rounds at every store; the largest float plus 1e22, or plus 1e23 (past the
   // step size that needs no range test), stays the largest, plus 1e32 becomes infinity; an
   // infinite counter, a negative step, and counters that start as text, as an integer or missing.
   const std::vector<std::string> lines = printedBothWays(
      "function tenths() { for (%x = 0; %x < 1; %x += 0.1) %s = %s @ %x @ \",\"; return %s; }"
      "function atLargest() { for (%i = 3.4028234e38; %i < 1e39; %i += 1e22) { %n++; if (%n >= 3) break; }"
      "  for (%j = 3.4028234e38; %j < 1e39; %j += 1e23) { %m++; if (%m >= 3) break; }"
      "  for (%k = 3.4028234e38; %k < 1e39; %k += 1e32) %p++; return %i SPC %n SPC %j SPC %m SPC %k SPC %p; }"
      "function infinite() { %zero = 0; for (%i = -1 / %zero; %i < 3; %i++) { %n++; if (%n >= 3) break; }"
      "  return %i SPC %n; }"
      "function backwards() { for (%i = 0.5; %i < 1; %i += -0.25) { %s = %s @ %i @ \",\"; if (%i < -0.5) break; }"
      "  return %s; }"
      "function fromText() { %i = \"2abc\"; for (%i = %i; %i < 4; %i++) %s = %s @ %i; return %s SPC %i; }"
      "function fromInteger() { %i = 5 ^ 1; for (%i = %i; %i < 7; %i++) %s = %s @ %i; return %s SPC %i; }"
      "function missing() { for (%i = %i; %i < 2; %i++) %s = %s @ %i; for (%n; %k < 2; %k++) %t = %t @ %k; return %s SPC %t; }"
      "echo(tenths()); echo(atLargest()); echo(infinite()); echo(backwards()); echo(fromText()); echo(fromInteger());"
      "echo(missing());");
   EXPECT_EQ(lines, (std::vector<std::string>{"0,0.1,0.2,0.3,0.4,0.5,0.6,0.7,0.8,0.9,", "3.40282e+38 3 3.40282e+38 3 inf 1",
                                              "-inf 3", "0.5,0.25,0,-0.25,-0.5,-0.75,", "2abc3 4", "456 7", "1 1"}));
}

TEST_F(PreDecodedFormTest, LoopTestsOnALocalAndAConstantCompareAsTheFloatInstructions)
{
   // NaN compares false with everything and infinity beyond every constant; an F32 counter stops
   // at 2^24, so the loop ends only by its break.
   const std::vector<std::string> lines = printedBothWays(
      "function tests(%v) { %r = \"\";"
      "  if (%v == 3) %r = %r @ \"eq \"; if (%v != 3) %r = %r @ \"ne \"; if (%v < 3) %r = %r @ \"lt \";"
      "  if (%v <= 3) %r = %r @ \"le \"; if (%v > 3) %r = %r @ \"gt \"; if (%v >= 3) %r = %r @ \"ge \";"
      "  if (!(%v < 3)) %r = %r @ \"!lt\"; return %r; }"
      "function counted() {\n"
      "  for (%i = 16777213; %i < 16777300; %i++) {\n"
      "    %n++;\n"
      "    if (%n >= 9) break;\n"
      "  }\n"
      "  %w = 0; while (%w < 2.5) %w += 0.75;\n"
      "  return %i SPC %n SPC %w; }"
      "function special() { %zero = 0; echo(tests(%zero / %zero)); echo(tests(1 / %zero)); echo(tests(-1 / %zero)); }"
      "echo(tests(2) @ \"|\" @ tests(3) @ \"|\" @ tests(4) @ \"|\" @ tests(\"3abc\")); special(); echo(counted());");
   EXPECT_EQ(lines, (std::vector<std::string>{"ne lt le |eq le ge !lt|ne gt ge !lt|eq le ge !lt", "ne !lt",
                                              "ne gt ge !lt", "ne lt le ", "1.67772e+07 9 3"}));
}

TEST_F(PreDecodedFormTest, AndAndOrTestsOnALocalAndAConstantKeepTheirValueWhereTheyStop)
{
   // The left side decides alone where it is false for && and true for ||, and the whole
   // test's value is then its comparison's, else the right side's; NaN compares false.
   const std::vector<std::string> lines = printedBothWays(
      "function both(%v, %w) { %a = %v >= 3 && %w; %o = %v < 3 || %w; %n = 0;"
      "  while (%v > 0 && %w > %n) { %v--; %n++; }"
      "  return %a SPC %o SPC %n; }"
      "function nan() { %zero = 0; return both(%zero / %zero, 2); }"
      "echo(both(2, 5) @ \"|\" @ both(3, 0) @ \"|\" @ both(4, 7) @ \"|\" @ both(\"3abc\", \"x\") @ \"|\" @ nan());");
   EXPECT_EQ(lines, (std::vector<std::string>{"0 1 2|0 0 0|7 7 4|0 0 0|0 2 0"}));
}

TEST_F(PreDecodedFormTest, ALoopsTestOnALocalJumpsBothWaysAsTheFloatInstructions)
{
   // A loop's test runs before the first pass (jumping out when it fails) and after each step
   // (jumping back when it holds); the steps count another local, so each test stands alone.
   const std::vector<std::string> lines = printedBothWays(
      "function passes(%v) { %w = %v;"
      "  %n = 0; for (%i = 0; %v < 3; %i++) { %n++; %v = %v + 1; if (%n >= 5) break; }"
      "  %m = 0; for (%i = 0; %w >= 1; %i++) { %m++; %w = %w - 1; if (%m >= 5) break; } return %n SPC %m; }"
      "function all() { %zero = 0;"
      "  echo(passes(0) @ \"|\" @ passes(2.5) @ \"|\" @ passes(3) @ \"|\" @ passes(-1e30) @ \"|\" @ passes(\"abc\") @"
      "  \"|\" @ passes(\"2abc\") @ \"|\" @ passes(%zero / %zero) @ \"|\" @ passes(-1 / %zero) @ \"|\" @ passes(5 ^ 4)); }"
      "all();");
   EXPECT_EQ(lines, (std::vector<std::string>{"3 0|1 2|0 3|5 0|3 0|1 2|0 0|5 0|2 1"}));
}

TEST_F(PreDecodedFormTest, ChainsOfConstantCasesGoWhereTheirTestsGo)
{
   // Each value is compared as a float with every case in turn: the first equal case wins, -0
   // equals 0, NaN equals nothing, texts read as their numbers, a variable's F32 form never
   // reaches 2^24 + 1; a chain reaching a case that is not a constant goes on with that case's
   // own tests.
   const std::vector<std::string> lines = printedBothWays(
      "function pick(%v, %w) {\n"
      "  %r = \"\";\n"
      "  switch (%v) {\n"
      "    case 1: %r = \"one\";\n"
      "    case 2 or 3 or 2.5: %r = \"two to three\";\n"
      "    case 1: %r = \"one again\";\n"
      "    case -0.5 or 0: %r = \"small\";\n"
      "    case 16777217: %r = \"past 2^24\";\n"
      "    case %w: %r = \"w\";\n"
      "    case 7: %r = \"seven\";\n"
      "    default: %r = \"other\";\n"
      "  }\n"
      "  return %r;\n"
      "}\n"
      "function all() { %zero = 0;\n"
      "  echo(pick(1) @ \"|\" @ pick(2) @ \"|\" @ pick(3) @ \"|\" @ pick(\"2.5\") @ \"|\" @ pick(\"3abc\"));\n"
      "  echo(pick(-0.5) @ \"|\" @ pick(0) @ \"|\" @ pick(-%zero) @ \"|\" @ pick(\"\") @ \"|\" @ pick(\"abc\"));\n"
      "  echo(pick(16777217) @ \"|\" @ pick(16777216) @ \"|\" @ pick(%zero / %zero) @ \"|\" @ pick(1e30));\n"
      "  echo(pick(7) @ \"|\" @ pick(7, 7) @ \"|\" @ pick(9, 9) @ \"|\" @ pick(8, 9));\n"
      "}\n"
      "all();");
   EXPECT_EQ(lines, (std::vector<std::string>{"one|two to three|two to three|two to three|two to three",
                                              "small|small|small|small|small", "other|other|other|other",
                                              "seven|w|w|other"}));
}

TEST_F(PreDecodedFormTest, ChainsOfConstantCasesOverComputedValuesKeepTheirFlow)
{
   // Switches over integer and float arithmetic of locals and globals, inside loops that they
   // leave or go on with, nested in one another, and if/else-if chains on one value; a switch
   // over a call works the call out at every test; cases computed from a local are no constants.
   const std::vector<std::string> lines = printedBothWays(
      "function counted() { echo(\"counted\"); return 2; }\n"
      "function flow(%n) {\n"
      "  %s = \"\";\n"
      "  for (%i = 0; %i < %n; %i++) {\n"
      "    switch (%i % 5) {\n"
      "      case 0: %s = %s @ \"a\";\n"
      "      case 1 or 2:\n"
      "        %s = %s @ \"b\";\n"
      "        switch ($g * 0.5) { case 0.5: %s = %s @ \"h\"; case 1: %s = %s @ \"i\"; case 1.5: %s = %s @ \"j\"; }\n"
      "        if (%i > 10) continue;\n"
      "      case 3: %s = %s @ \"c\"; if (%i > 12) break;\n"
      "    }\n"
      "    %s = %s @ \".\";\n"
      "  }\n"
      "  return %s;\n"
      "}\n"
      "function ladder(%k) {\n"
      "  if ((%k ^ 1) == 1) return \"zero\";\n"
      "  else if ((%k ^ 1) == 0) return \"one\";\n"
      "  else if ((%k ^ 1) == 3) return \"two\";\n"
      "  return \"more\";\n"
      "}\n"
      "function calls() { switch (counted()) { case 1: return \"1\"; case 3: return \"3\"; case 2: return \"2\"; } }\n"
      "function offsets(%v, %w) { switch (%v) { case %w + 1: return \"one\"; case %w + 2: return \"two\";"
      "  case %w + 3: return \"three\"; case %w + 4: return \"four\"; } return \"none\"; }\n"
      "$g = 2; echo(flow(16)); $g = 3; echo(flow(4)); $g = \"1\"; echo(flow(3));\n"
      "echo(ladder(0) SPC ladder(1) SPC ladder(2) SPC ladder(3) SPC ladder(-1));\n"
      "echo(calls()); echo(offsets(12, 10) SPC offsets(1, 0) SPC offsets(3, 10));");
   EXPECT_EQ(lines, (std::vector<std::string>{"a.bi.bi.c..a.bi.bi.c..a.bibic", "a.bj.bj.c.", "a.bh.bh.",
                                              "zero one two more more", "counted", "counted", "counted", "2",
                                              "two one none"}));
}

TEST_F(PreDecodedFormTest, AChainOfConstantCasesOverAMissingVariableWarnsAtEveryTest)
{
   Con::warnUndefinedVariables = true;
   const std::vector<std::string> lines =
      printedBothWays("function missing() { switch (%m % 7) { case 1: return 1; case 2: return 2; case 3: return 3; }"
                      "  return 0; } echo(missing());");
   Con::warnUndefinedVariables = false;
   EXPECT_EQ(lines, (std::vector<std::string>{"Variable referenced before assignment: %m",
                                              "Variable referenced before assignment: %m",
                                              "Variable referenced before assignment: %m", "0"}));
}

TEST_F(PreDecodedFormTest, AChainOfConstantCasesNearFullStacksStopsAsItsTests)
{
   // Each test pushes its constant and works the value out on both stacks, and its comparison
   // needs an integer place: the chain stops at the depth where its tests would stop.
   Con::evaluate("function chosen(%v) { switch (%v % 7) { case 1: return 10; case 2: return 20; case 3: return 30; }"
                 "  return 0; }",
                 nullptr);
   for (const char* separator : {" + ", " | "})
   {
      std::vector<std::string> results;
      for (U32 waiting = 65531; waiting <= 65535; ++waiting)
      {
         const std::vector<std::string> lines = printedBothWays(echoChainedCall("chosen(3)", separator, waiting));
         results.push_back(lines.empty() ? "" : lines.back());
      }
      EXPECT_EQ(results.front().find("overflow"), std::string::npos) << separator;
      EXPECT_NE(results.back().find("overflow"), std::string::npos) << separator;
   }
}

TEST_F(PreDecodedFormTest, ChainsOfConstantCasesFindTheirCaseAtOnceWhereThatPays)
{
   // Three values over a computed expression, five over a local's read alone; never over a call.
   CodeBlock::compileExec(StringTable::insert("cases.cs"),
                          "function three(%v) { switch (%v % 7) { case 1: return 1; case 2: return 2; case 3:"
                          "  return 3; } return 0; }\n"
                          "function two(%v) { switch (%v % 7) { case 1: return 1; case 2: return 2; } return 0; }\n"
                          "function called(%v) { switch (mAbs(%v)) { case 1: return 1; case 2: return 2; case 3:"
                          "  return 3; } return 0; }\n"
                          "function ladder(%v) { if (%v % 4 == 1) return 1; else if (%v % 4 == 2) return 2;"
                          "  else if (%v % 4 == 3) return 3; return 0; }\n"
                          "function fourOfALocal(%v) { switch (%v) { case 1 or 2: return 1; case 3: return 3;"
                          "  case 4: return 4; } return 0; }\n"
                          "function fiveOfALocal(%v) { switch (%v) { case 1 or 2: return 1; case 3: return 3;"
                          "  case 4: return 4; case 5: return 5; } return 0; }",
                          false);
   CodeBlock* block = CodeBlock::find(StringTable::insert("cases.cs"));
   ASSERT_NE(block, nullptr);
   const CodeWord* decoded = block->getDecodedCode();
   ASSERT_NE(decoded, nullptr);
   U32 heads = 0;
   for (U32 ip = 0; ip < block->mCodeSize;)
   {
      const CodeWord op = block->mCode[ip];
      heads += decoded[ip] == OpJumpToEqualCase;
      ip += 1 + U32(strLength(OpcodeLayouts[op])) + (op == OpDefineFunction ? U32(block->mCode[ip + 6]) : 0);
   }
   EXPECT_EQ(heads, 3u);
}

TEST_F(PreDecodedFormTest, DeletedGlobalsAreNotWrittenThroughCachedEntries)
{
   Con::warnUndefinedVariables = true;
   const std::vector<std::string> lines = printedBothWays(
      "function fill() { for (%i = 0; %i < 3; %i++) { $a[%i] = %i; $aTotal = $aTotal + %i; } }"
      "function readBack() { echo($a0 @ \",\" @ $a2 @ \",\" @ $aTotal @ \",\" @ $aOther); }"
      "fill(); readBack(); $aOther = 7; deleteVariables(\"$a*\"); readBack(); fill(); readBack();");
   Con::warnUndefinedVariables = false;
   const std::string missing = "Variable referenced before assignment: ";
   EXPECT_EQ(lines,
             (std::vector<std::string>{missing + "$aTotal", missing + "$aOther", "0,2,3,", missing + "$a0",
                                       missing + "$a2", missing + "$aTotal", missing + "$aOther", ",,,",
                                       missing + "$aTotal", missing + "$aOther", "0,2,3,"}));
}

TEST_F(PreDecodedFormTest, ArrayElementsAreTheGlobalsTheirNamesBuild)
{
   // Each index form builds its element's name from the index's text: "%d" of an integer, "%g"
   // of a float, a text as it stands. Elements made by name are the same variables, and the
   // last name built stays the current text, which a function without a result returns, even
   // where the element's name was first made in other letter cases.
   Con::warnUndefinedVariables = true;
   const std::vector<std::string> lines = printedBothWays(
      "function fill(%n) { for (%i = 0; %i < %n; %i++) { $grid[%i] = %i * 2; } }"
      "function sum(%n) { %s = 0; for (%i = 0; %i < %n; %i++) { %s = %s + $grid[%i]; } return %s; }"
      "function forms() { %int = 7 | 0; %neg = -3 | 0; %whole = 4.0; %big = 1234567; %frac = 2.5;"
      "  %text = \"05\"; %word = \"Key\"; %empty = \"\";"
      "  $grid[%int] = \"int\"; $grid[%neg] = \"neg\"; $grid[%whole] = \"whole\"; $grid[%big] = \"big\";"
      "  $grid[%frac] = \"frac\"; $grid[%text] = \"text\"; $grid[%word] = \"word\"; $grid[%empty] = \"empty\";"
      "  $grid[%missing] = \"missing\";"
      "  echo($grid7 SPC $grid4 SPC $grid05 SPC $gridKey SPC $grid);"
      "  echo($grid[%int] SPC $grid[%neg] SPC $grid[%whole] SPC $grid[%big] SPC $grid[%frac] SPC $grid[%text]"
      "    SPC $grid[%word] SPC $grid[%empty]); }"
      "function lastLookup() { %i = 3; $grid[%i] = 1; }"
      "function bump() { %i = 2; $grid[%i] += 10; $grid[%i]++; %j = 9; $grid[%j]++; return $grid[%i] SPC $grid[%j]; }"
      "function readCase() { %i = 1; return $GRID[%i] SPC $Grid[%i]; }"
      "function sparse() { %far = 100000; %near = 0; $sparse[%far] = \"far\"; $sparse[%near] = \"near\";"
      "  return $sparse[%far] @ $sparse[%near] @ $sparse100000; }"
      "function readMissing() { %i = 41; return \"[\" @ $grid[%i] @ \"]\"; }"
      "function caseLast() { %i = 5; %x = $grid[%i] + 1; }"
      "fill(4); echo(sum(4)); $grid1 = 100; echo(sum(4)); forms(); echo(\"[\" @ lastLookup() @ \"]\");"
      "echo(bump()); echo(readCase()); echo(sparse()); echo(readMissing());"
      "$GRID5 = \"upper\"; echo(\"[\" @ caseLast() @ \"]\" @ caseLast() @ $grid5);");
   Con::warnUndefinedVariables = false;
   const std::string missing = "Variable referenced before assignment: ";
   EXPECT_EQ(lines, (std::vector<std::string>{"12", "110", missing + "%missing", "int whole text word missing",
                                              "int neg whole big frac text word missing", "[$grid3]", "15 1",
                                              "100 100", "farnearfar", missing + "$grid41", "[]",
                                              "[$grid5]$grid5upper"}));
}

TEST_F(PreDecodedFormTest, ElementsIndexedByArithmeticAreTheGlobalsTheirNamesBuild)
{
   // Whole numbers, fractions, a million, -0 and negative indexes, as integers and floats, read
   // and written, before and after the elements are deleted, and an array named with a digit.
   const std::vector<std::string> lines = printedBothWays(
      "function fill(%n) { for (%i = 0; %i < %n; %i++) { $cell[%i * 2 + 1] = %i @ \"x\";"
      "  $num[%i % 3 | 0] = %i * 1.5; } }"
      "function show(%f) { %s = \"\"; for (%i = -1; %i < 3; %i++)"
      "  %s = %s SPC $cell[%i * %f + 1] @ \"/\" @ $num[%i + 0.5 * %f]; return %s; }"
      "fill(4); echo(show(2)); echo(show(1)); echo(show(0.5)); echo(show(1000000));"
      "$cell[999999 + 1] = big; $cell[999998 + 1] = near; echo($cell[999999 + 1] SPC $cell999999 SPC $cell[1000000]);"
      "$cell[0 * -1] = negzero; echo($cell[0 * -1] SPC $cell0 SPC $cell-0);"
      "$cell[-1 * 2] = below; echo($cell-2 SPC $cell[(3 - 5) | 0]);"
      "deleteVariables(\"$cell*\"); echo(\"[\" @ $cell[3 - 2] @ \"]\"); $cell[2 * 1] = again; echo($cell2);"
      "$x9[1 + 1] = digit; echo($x92 SPC $x9[3 - 1] SPC $x9[2]);");
   EXPECT_EQ(lines, (std::vector<std::string>{" /4.5 0x/1.5 1x/3 2x/", " / 0x/ / 1x/", " / 0x/ / /", " / 0x/ / /",
                                               "big near ", "negzero  0", "-2 below", "[]", "again",
                                               "digit digit digit"}));
}

TEST_F(PreDecodedFormTest, ACopyWhoseStoreAJumpReachesStoresTheValueOfThePathTaken)
{
   // The branches of ?: meet at the store: one branch's value is a copy, the other's a text made
   // before the jump, in turn, into a local and into an element.
   const std::vector<std::string> lines = printedBothWays(
      "function pick(%a, %b) { for (%k = 0; %k < 4; %k++) { %o = %k % 2 ? %a : %b; $pk[%k] = %k % 2 ? %b : %a;"
      "  %out = %out SPC %o @ $pk[%k]; } return %out; }"
      "echo(pick(\"x\", \"y\"));");
   EXPECT_EQ(lines, (std::vector<std::string>{" yx xy yx xy"}));
}

TEST_F(PreDecodedFormTest, CopiesBetweenVariablesStoreTheTextOfTheirValue)
{
   // Every kind of value copied between locals, globals and elements at any index: the copy
   // holds the value's text, as export shows, so a float copied keeps only its "%g" digits; a
   // missing source copies the empty text, and an index that changes type between copies still
   // finds its element.
   Con::warnUndefinedVariables = true;
   const std::vector<std::string> lines = printedBothWays(
      "function copies(%k) { %i = 7 | 0; %f = 3.14159274 * 1; %w = 999999 * 1; %m = 1000000 * 1;"
      "  %t = \"0x10\"; %n = -0 * 1; %g = -5 | 0;"
      "  $cp[%k] = %i; $cp[%k + 1] = %f; $cp[%k + 2] = %w; $cp[%k + 3] = %m; $cp[%k + 4] = %t;"
      "  $cp[%k + 5] = %n; $cp[%k + 6] = %g; $cp[%k, 7] = %missing; $cp[%k @ \"x\"] = $cp[%k + 1];"
      "  %a = $cp[%k + 1]; $cpOne = $cp[%k + 6]; $cp[%k + 8] = $cpOne; %a = %a; %z = %z;"
      "  for (%j = 0; %j < 9; %j++) $cp[%j + 10] = $cp[%j + %k];"
      "  echo(%a * 10 SPC %a @ \"|\" SPC $cp[%k + 4] + 1 SPC $cp[%k + 6] * 1 SPC $cp[%k + 8] / 5 SPC %z @ \"|\"); }"
      "copies(0); copies(0.5 * 2); $cp0 = \"text\"; copies(\"0\"); export(\"$cp*\");");
   Con::warnUndefinedVariables = false;
   EXPECT_EQ(std::count(lines.begin(), lines.end(), "31.4159 3.14159| 17 -5 -1 |"), 3);
   for (const char* exported : {"$cp0x = \"3.14159\";", "$cp12 = \"999999\";", "$cp13 = \"1e+06\";",
                                "$cp14 = \"0x10\";", "$cp15 = \"-0\";", "$cp18 = \"-5\";", "$cp1_7 = \"\";"})
   {
      EXPECT_NE(std::find(lines.begin(), lines.end(), exported), lines.end()) << exported;
   }
}

TEST_F(PreDecodedFormTest, OneIndexSiteFollowsItsIndexThroughEveryKindOfValue)
{
   // The same element sites meet an integer, a float, a fraction, a text, "%g" texts on both
   // sides of a million, the last element index below 2^24 and the first past it, -0 and a
   // leading zero, first from calls and then from one loop whose index changes type each turn;
   // then elements reached by a computed index are deleted while a loop reads them.
   const std::vector<std::string> lines = printedBothWays(
      "function fill() { $t[0] = zero; $t[1] = one; $t[2] = two; $t[3] = three; $t[\"1.5\"] = half;"
      "  $t[\"x\"] = ex; $t[\"1e+06\"] = million; $t[999999] = below; $t[1000000] = exact;"
      "  $t[16777215] = last; $t[16777216] = past; $t[\"01\"] = lead; }"
      "function read(%k) { return $t[%k] @ \"/\" @ $t[%k * 1] @ \"/\" @ $t[%k + 0.5 - 0.5] @ \"/\" @ $t[%k @ \"\"]; }"
      "function calls() { echo(read(1 | 0)); echo(read(2 * 1)); echo(read(3 / 2)); echo(read(\"x\"));"
      "  echo(read(999998 + 1)); echo(read(999999 + 1)); echo(read(16777215 | 0)); echo(read(16777215 + 1));"
      "  echo(read(0 * -1)); echo(read(\"01\")); }"
      "function turns() { for (%i = 0; %i < 7; %i++) { if (%i == 0) %k = 1 | 0; if (%i == 1) %k = 1.5;"
      "  if (%i == 2) %k = \"x\"; if (%i == 3) %k = 999999 + 1; if (%i == 4) %k = 2 * 1.0; if (%i == 5) %k = \"2\";"
      "  if (%i == 6) %k = 16777215 | 0; %s = %s @ $t[%k] @ \",\" @ $t[%k + 1] @ \";\"; $t[%k * 1] = %i; }"
      "  echo(%s); export(\"$t*\"); }"
      "function dropped() { for (%i = 0; %i < 5; %i++) $d[%i * 2 + 1] = %i; for (%i = 0; %i < 5; %i++) {"
      "  if (%i == 3) deleteVariables(\"$d*\"); %s = %s @ \"[\" @ $d[%i * 2 + 1] @ \"]\"; } return %s; }"
      "fill(); calls(); turns(); echo(dropped());");
   EXPECT_EQ(lines, (std::vector<std::string>{
                       "one/one/one/one", "two/two/two/two", "half/half/half/half", "ex/zero/zero/ex",
                       "below/below/below/below", "million/million/million/million", "last///last", "///",
                       "//zero/", "lead/one/one/lead",
                       "one,two;half,;ex,0;million,million;two,three;4,three;last,;", "$t0 = \"2\";",
                       "$t01 = \"lead\";", "$t1 = \"0\";", "$t1.5 = \"1\";", "$t1.67772e+07 = \"6\";",
                       "$t1000000 = \"exact\";", "$t16777215 = \"last\";", "$t16777216 = \"past\";",
                       "$t1e+06 = \"3\";", "$t2 = \"5\";", "$t3 = \"three\";", "$t999999 = \"below\";",
                       "$tx = \"ex\";", "[0][1][2][][]"}));
}

TEST_F(PreDecodedFormTest, CountersCrossingAMillionAnd2To24KeepTheirTextsAndElements)
{
   // "%g" writes a whole float from a million on with an exponent, an integer never; an F32
   // counter sticks at 2^24, where element indexes end.
   const std::vector<std::string> lines = printedBothWays(
      "function million() { for (%i = 999998; %i < 1000002; %i++) %s = %s @ %i SPC (%i + 0) SPC (%i | 0) @ \",\";"
      "  return %s; }"
      "function stuck() { for (%i = 16777214; %i < 16777218; %i++) { $c[%i] = %i; $c[%i | 0] = %n;"
      "  if (%n++ > 4) break; } export(\"$c*\"); return %i SPC %n; }"
      "echo(million()); echo(stuck());");
   EXPECT_EQ(lines, (std::vector<std::string>{
                       "999998 999998 999998,999999 999999 999999,1e+06 1e+06 1000000,1e+06 1e+06 1000001,",
                       "$c1.67772e+07 = \"1.67772e+07\";", "$c16777214 = \"\";", "$c16777215 = \"1\";",
                       "$c16777216 = \"4\";", "1.67772e+07 5"}));
}

TEST_F(PreDecodedFormTest, ElementsOfALongArrayNameAreItsGlobals)
{
   // An array name longer than a native result's area, and elements of it first made in
   // upper case: the name built is the one read by name, and stays the current text.
   const std::string array = "$" + std::string(600, 'q');
   const std::string upper = "$" + std::string(600, 'Q');
   const std::vector<std::string> lines = printedBothWays(
      "function fill(%n) { for (%i = 0; %i < %n; %i++) { " + array + "[%i] = %i + 10; } }"
      "function last() { %i = 2; %x = " + array + "[%i] + 1; }"
      "function sum(%n) { %s = 0; for (%i = 0; %i < %n; %i++) { %s = %s + " + array + "[%i]; } return %s; }" +
      upper + "1 = 5; fill(3); echo(sum(3) SPC " + array + "1 SPC " + upper + "2);"
      "echo(strlen(last()) SPC getSubStr(last(), 598, 4) SPC " + array + "[-1 | 0] @ \"|\");");
   EXPECT_EQ(lines, (std::vector<std::string>{"33 11 12", "602 qqq2 |"}));
}

TEST_F(PreDecodedFormTest, AnElementsNameStaysTheCurrentTextWhereverItCanBeRead)
{
   // A body without a return hands back the current text: after an element read it is the
   // element's name, reached here past a loop's exit, an if, an else, a "&&" and a store; where
   // a new text is made first, the name is never seen.
   const std::vector<std::string> lines = printedBothWays(
      "function fill(%n) { for (%i = 0; %i < %n; %i++) { $cell[%i] = %i * 3; } }"
      "function sumLoop(%n) { for (%i = 0; %i < %n; %i++) { %s = %s + $cell[%i]; } }"
      "function pick(%i) { %x = $cell[%i] * 2; if (%x > 2) %y = 1; else %y = 2; }"
      "function pickElse(%i) { %x = $cell[%i]; if (%x > 2) { %y = \"made\"; } else %y = 2; }"
      "function both(%i) { %x = $cell[%i] && %i; }"
      "function store(%i) { $cell[%i] = %i + 100; }"
      "function storeLoop(%n) { for (%i = 0; %i < %n; %i++) { $cell[%i] = %i + 7; } %t = \"after\"; }"
      "function remade(%i) { %x = $cell[%i] + 1; return %x; }"
      "fill(3); echo(sumLoop(3) SPC pick(1) SPC pickElse(2) SPC pickElse(0) SPC both(2) SPC both(0));"
      "echo(store(1) SPC $cell1 SPC storeLoop(3) SPC $cell2 SPC remade(2) SPC sumLoop(2));");
   EXPECT_EQ(lines, (std::vector<std::string>{"$cell2 $cell1 made 0 $cell2 $cell0", "$cell1 101 after 9 10 $cell1"}));
}

TEST_F(PreDecodedFormTest, ElementReadsFollowTheArrayAndTheIndexOfTheirMoment)
{
   // Reads alternating between two arrays, by an integer index, across elements deleted in the
   // middle of a loop, and as the current text a body returns.
   const std::vector<std::string> lines = printedBothWays(
      "function two(%n) { for (%i = 0; %i < %n; %i++) { $ra[%i] = %i; $rb[%i] = %i * 10; } %s = 0;"
      "  for (%i = 0; %i < %n; %i++) { %s = %s + $ra[%i] + $rb[%i]; } return %s; }"
      "function ints(%n) { %s = 0; for (%k = 0; %k < %n; %k++) { %i = %k | 0; %s = %s + $ra[%i]; } return %s; }"
      "function dropMid(%n) { %s = \"\"; for (%i = 0; %i < %n; %i++) {"
      "  if (%i == 2) deleteVariables(\"$ra*\"); %s = %s @ \"[\" @ $ra[%i] @ \"]\"; } return %s; }"
      "function readOnly() { %i = 3; %x = $rb[%i] + 1; }"
      "echo(two(4)); echo(ints(4)); echo(dropMid(4)); echo(readOnly()); echo(two(3));");
   EXPECT_EQ(lines, (std::vector<std::string>{"66", "6", "[0][1][][]", "$rb3", "33"}));
}

TEST_F(PreDecodedFormTest, ElementNamesEndingAlikeStayApartInEveryLetterCase)
{
   // "$kak" and "$kba" end in letters that weigh the same in the string table's slot choice;
   // each is also written and read in other letter cases, beside numbered elements around a
   // hundred, and deleted by pattern.
   const std::vector<std::string> lines = printedBothWays(
      "function fill() { $K[\"BA\"] = 2; $k[\"ak\"] = 1; $k[\"aK\"] = $k[\"AK\"] + 10;"
      "  for (%i = 98; %i < 102; %i++) { $k[%i] = %i; } }"
      "fill(); echo($k[\"Ak\"] @ \" \" @ $k[\"ba\"] @ \" \" @ getVariable(\"$kBa\") @ \" \" @ $k[99] @ $k[100]);"
      "export(\"$k*\"); deleteVariables(\"$kb*\"); echo($k[\"ak\"] @ \"|\" @ $k[\"bA\"] @ \"|\" @ $k[101]);");
   EXPECT_EQ(lines, (std::vector<std::string>{"11 2 2 99100", "$K100 = \"100\";", "$K101 = \"101\";",
                                              "$K98 = \"98\";", "$K99 = \"99\";", "$Kak = 11;", "$KBA = 2;",
                                              "11||101"}));
}

TEST_F(PreDecodedFormTest, DeletedArrayElementsAreFoundAgainByName)
{
   Con::warnUndefinedVariables = true;
   const std::vector<std::string> lines = printedBothWays(
      "function fill(%n) { for (%i = 0; %i < %n; %i++) { $grid[%i] = %i * 2; } }"
      "function sum(%n) { %s = 0; for (%i = 0; %i < %n; %i++) { %s = %s + $grid[%i]; } return %s; }"
      "fill(4); echo(sum(4)); deleteVariables(\"$grid*\"); echo(sum(2)); fill(3); eval(\"$grid2 = 50;\");"
      "echo(sum(3)); export(\"$grid*\");");
   Con::warnUndefinedVariables = false;
   const std::string missing = "Variable referenced before assignment: ";
   EXPECT_EQ(lines, (std::vector<std::string>{"12", missing + "$grid0", missing + "$grid1", "0", "52",
                                              "$grid0 = 0;", "$grid1 = 2;", "$grid2 = 50;"}));
}

TEST_F(PreDecodedFormTest, AnElementIsOneVariableInEverySpellingOfItsName)
{
   // By index in a loop and in a function, by name, by text and with digits in the array's name;
   // leading zeros, negative indexes, indexes past 2^24 and "%g" texts name other globals.
   const std::vector<std::string> lines = printedBothWays(
      "function store(%i, %v) { $sp[%i] = %v; }"
      "function read(%i) { return $sp[%i]; }"
      "function readA(%i) { return $a[%i]; }"
      "function fill(%n) { for (%i = 0; %i < %n; %i++) { $sp[%i] = \"i\" @ %i; } }"
      "fill(20); $sp5 = \"five\";"
      "echo(read(5) SPC $sp[5] SPC $s[\"p5\"] SPC getVariable(\"$SP5\") SPC $SP[2 + 3]);"
      "$sp0[5] = \"zero-five\"; echo($sp05 SPC read(\"05\") SPC read(5) SPC $sp0[5]);"
      "$a1[5] = \"fifteen\"; echo($a15 SPC readA(15) SPC getVariable(\"$a\" @ 15) SPC $a[15]);"
      "store(-3 | 0, \"minus\"); store(-4, \"minus4\");"
      "echo(getVariable(\"$sp-3\") SPC $sp[-3] SPC read(-3) SPC getVariable(\"$sp-4\"));"
      "$big = 16777216 | 0; $top = 16777215 | 0; store($big, \"huge\"); store($top, \"top\");"
      "store(2147483647 | 0, \"max\");"
      "echo(getVariable(\"$sp16777216\") SPC getVariable(\"$sp16777215\") SPC read($big) SPC read($top) SPC "
      "  getVariable(\"$sp2147483647\"));"
      "eval(\"$sp7 = \\\"by name\\\";\"); echo(read(7) SPC read(7 | 0) SPC read(7.0) SPC \"[\" @ read(\" 7\") @ \"]\");"
      "store(1000000, \"million\"); store(1e6 + 1, \"plus one\");"
      "echo(getVariable(\"$sp1000000\") SPC getVariable(\"$sp1e+06\") SPC getVariable(\"$sp1000001\"));"
      "$SP[8] = \"upper\"; echo($sp8 SPC getVariable(\"$Sp8\"));"
      "export(\"$sp1*\"); deleteVariables(\"$sp1*\");"
      "echo(\"[\" @ read(1) @ \"][\" @ read(10) @ \"][\" @ read(2) @ \"][\" @ getVariable(\"$sp16777215\") @ \"]\");"
      "export(\"$a*\");");
   EXPECT_EQ(lines,
             (std::vector<std::string>{"five five five five five", "zero-five zero-five five zero-five",
                                       "fifteen fifteen fifteen fifteen", "minus minus minus minus4",
                                       "huge top huge top max", "by name by name by name []",
                                       "million plus one ", "upper upper", "$sp10 = \"i10\";",
                                       "$sp1000000 = \"million\";", "$sp11 = \"i11\";", "$sp12 = \"i12\";",
                                       "$sp13 = \"i13\";", "$sp14 = \"i14\";", "$sp15 = \"i15\";",
                                       "$sp16 = \"i16\";", "$sp16777215 = \"top\";", "$sp16777216 = \"huge\";",
                                       "$sp17 = \"i17\";", "$sp18 = \"i18\";", "$sp19 = \"i19\";",
                                       "$sp1e+06 = \"plus one\";", "[i1][][i2][]", "$a15 = \"fifteen\";"}));
}

TEST_F(PreDecodedFormTest, ElementsExportAndDeleteAmongOtherGlobalsInNameOrder)
{
   // Elements filled by a loop, beside globals with leading zeros, a negative index, another
   // letter case and no index; deleted by pattern after a loop has read them.
   Con::warnUndefinedVariables = true;
   const std::vector<std::string> lines = printedBothWays(
      "function fill(%n) { for (%i = 0; %i < %n; %i++) { $ex[%i] = %i * 3; } }"
      "function sum(%n) { %s = 0; for (%i = 0; %i < %n; %i++) { %s = %s + $ex[%i]; } return %s; }"
      "fill(12); $ex = \"bare\"; $exA = 1.5; $ex05 = \"lead\"; $ex[-1] = \"neg\"; $EX3 = \"upper\";"
      "$ex[2] = \"two\"; $ex[4] = 4 | 0; echo(sum(12)); export(\"$ex*\");"
      "deleteVariables(\"$ex1*\"); deleteVariables(\"$ex0*\"); echo(sum(12)); export(\"$ex1*\");"
      "fill(2); eval(\"$ex1 = 50;\"); echo(sum(3));");
   Con::warnUndefinedVariables = false;
   const std::string missing = "Variable referenced before assignment: ";
   EXPECT_EQ(lines,
             (std::vector<std::string>{"175", "$ex-1 = \"neg\";", "$ex0 = 0;", "$ex05 = \"lead\";", "$ex1 = 3;",
                                       "$ex10 = 30;", "$ex11 = 33;", "$ex2 = \"two\";", "$EX3 = \"upper\";",
                                       "$ex4 = 4;", "$ex5 = 15;", "$ex6 = 18;", "$ex7 = 21;", "$ex8 = 24;",
                                       "$ex9 = 27;", "$exA = 1.5;", missing + "$ex10", missing + "$ex11", "112",
                                       "50"}));
}

TEST_F(PreDecodedFormTest, AMissingElementIsReportedByItsNameAsFirstSpelled)
{
   Con::warnUndefinedVariables = true;
   const std::vector<std::string> lines = printedBothWays(
      "function readAll(%n) { %s = \"\"; for (%i = 0; %i < %n; %i++) { %s = %s @ $spelt[%i]; } return %s; }"
      "$spelt0 = \"a\"; $spelt2 = \"c\"; echo(readAll(4)); echo($SPELT3 @ \"|\");");
   Con::warnUndefinedVariables = false;
   const std::string missing = "Variable referenced before assignment: ";
   EXPECT_EQ(lines,
             (std::vector<std::string>{missing + "$spelt1", missing + "$SPELT3", "ac", missing + "$SPELT3", "|"}));
}

TEST_F(PreDecodedFormTest, ANativeVariableNamedAsAnElementIsReachedByIndex)
{
   for (const bool on : {false, true})
   {
      PreDecoding::setEnabled(on);
      gEvalState.globalVars.reset();
      S32 slot = 4;
      Con::addVariable("nativeSlot3", TypeS32, &slot);
      mCapture.clear();
      Con::evaluate("function bump(%i) { $nativeSlot[%i] = $nativeSlot[%i] * 10; $nativeSlot[%i]++; }"
                    "bump(3 | 0); bump(3); echo($nativeSlot3 SPC $NATIVESLOT[1 + 2]);",
                    nullptr);
      EXPECT_EQ(slot, 411) << on;
      EXPECT_EQ(printed(), (std::vector<std::string>{"411 411"})) << on;
   }
}

TEST_F(PreDecodedFormTest, ACallSiteBoundInOneFormIsBoundInTheOther)
{
   // The site binds at its first call, made from the copy; tracing then runs the stored code,
   // which must call what the copy's site calls.
   const std::vector<std::string> lines =
      printedBothWays("function callee() { return \"first\"; }"
                      "function caller() { return callee(); }"
                      "echo(caller());"
                      "function callee() { return \"second\"; }"
                      "package Wrapped { function callee() { return \"packaged \" @ Parent::callee(); } };"
                      "activatePackage(Wrapped); echo(caller()); trace(true); echo(caller()); trace(false);"
                      "deactivatePackage(Wrapped); echo(caller());");
   // The bound site sees the redefinition, which reuses the member, and not the package's copy.
   EXPECT_EQ(lines, (std::vector<std::string>{"first", "second", "Console trace is on.", "Entering caller()",
                                              "   Entering callee()", "   Leaving callee() - return second",
                                              "Leaving caller() - return second", "second",
                                              "Console trace is off.", "second"}));
}

TEST_F(PreDecodedFormTest, NumericResultsReadAsTheirTextWouldRead)
{
   // A result read as a number is what its "%g" text reads back as: plain integers below a
   // million, integer results and number locals that print so pass as numbers; larger and
   // fractional values, -0 and text locals through their text.
   Con::warnUndefinedVariables = true;
   const std::vector<std::string> lines = printedBothWays(
      "function same(%v) { return %v + 0; }"
      "function negativeZero() { %z = 0; return -%z; }"
      "function bits(%v) { return %v | 0; }"
      "function local(%kind) { %i = 5 | 0; %m = ~0; %f = 2.5; %b = 1234567 + 0; %s = \"12abc\"; %z = -%i * 0;"
      "  if (%kind == 1) return %i; if (%kind == 2) return %m; if (%kind == 3) return %f;"
      "  if (%kind == 4) return %b; if (%kind == 5) return %s; if (%kind == 6) return %z; return %missing; }"
      "function fib(%n) { if (%n < 2) return %n; return fib(%n - 1) + fib(%n - 2); }"
      "function tracedReturn(%v) { trace(1); return %v + 1; }"
      "function reads() {"
      "  echo(same(5) + 1 SPC same(999999) + 1 SPC same(-999999) - 1 SPC same(1234567) + 0);"
      "  echo(same(0.5) + 0.25 SPC (same(7) | 0) SPC (same(-3) | 0) SPC (same(2.7) | 0) SPC (same(4294967295) | 0));"
      "  echo(negativeZero() * 1 SPC same(16777217) + 0 SPC same(1e6) - 1 SPC fib(15));"
      "  echo(bits(16) % 7 + 1 SPC bits(-1) + 0 SPC (bits(-1) | 0) SPC bits(-2147483648) - 1 SPC (bits(~0) ^ 1));"
      "  echo(local(1) + 1 SPC local(2) + 0 SPC (local(2) | 0) SPC local(3) * 2 SPC local(4) + 0 SPC local(5) + 1"
      "    SPC local(6) * 1 SPC local(7) + 1 SPC (local(1) | 0));"
      "  %x = tracedReturn(2) + 1; trace(0); echo(%x); echo(same(41) @ \"!\"); }"
      "reads();");
   Con::warnUndefinedVariables = false;
   EXPECT_EQ(lines, (std::vector<std::string>{"6 1e+06 -1e+06 1.23457e+06", "0.75 7 -3 2 2",
                                              "-0 1.67772e+07 999999 610", "3 -1 -1 -3 -2",
                                              "Variable referenced before assignment: %missing",
                                              "6 -1 -1 5 1.23457e+06 13 -0 1 5", "      Console trace is on.", "   Leaving tracedReturn() - return 3",
                                              "Console trace is off.", "4", "41!"}));
}

TEST_F(PreDecodedFormTest, AResultReadAsANumberReachesTheCallersNextInstructionFromEveryKindOfCall)
{
   // r returns a float (a plain integer, a million, a fraction, -0), an integer and a number local;
   // each result is read by a float and by an integer operation after a call of a local and a
   // constant, a call with a constant, a call with a text argument, and a call from deep in a
   // recursion, and read as text as well.
   const std::vector<std::string> lines = printedBothWays(
      "function r(%k) { if (%k == 0) return 999999 + 0; if (%k == 1) return 1e6 + 0; if (%k == 2) return %k / 4;"
      "  if (%k == 3) return -(%k * 0); if (%k == 4) return (%k - 5) | 0; %v = 7; return %v; }"
      "function fused(%k) { return r(%k + 0) + 0 SPC (r(%k + 0) | 0) SPC r(%k + 0) SPC (r(%k + 0) % 7); }"
      "function deep(%n, %k) { if (%n > 0) return deep(%n - 1, %k); return fused(%k); }"
      "echo(fused(0)); echo(fused(1)); echo(fused(2)); echo(fused(3)); echo(fused(4)); echo(fused(5));"
      "echo(r(1) + 0 SPC (r(1) | 0) SPC r(2) * 2 SPC (r(4) | 0) SPC r(4) - 1 SPC r(5) + 1);"
      "echo(r(\"0\") + 1 SPC (r(\"1\") | 0) SPC r(\"3\") * 1 SPC (r(\"4\") ^ 1) SPC r(\"5\") * 2);"
      "echo(deep(900, 1)); echo(deep(900, 3));");
   // An integer result enters the integer stack as its text would, its bits read as unsigned:
   // -1 % 7 is 4294967295 % 7.
   EXPECT_EQ(lines, (std::vector<std::string>{"999999 999999 999999 0", "1e+06 1 1e+06 1", "0.5 0 0.5 0",
                                              "0 0 -0 0", "-1 -1 -1 3", "7 7 7 0", "1e+06 1 1 -1 -2 8",
                                              "1e+06 1 -0 -2 14", "1e+06 1 1e+06 1", "0 0 -0 0"}));
}

TEST_F(PreDecodedFormTest, NumericArgumentsBindAsTheirTextWouldBind)
{
   // Arguments are numbers computed by the caller: each parameter, native argument, traced call
   // and exported global shows the "%g" text of the number, as when it passed as text.
   const std::vector<std::string> lines = printedBothWays(
      "function show(%a, %b, %c) { echo(%a @ \"|\" @ %b @ \"|\" @ %c SPC (%a | 0) SPC %a * 2 SPC strlen(%a));"
      "  eval(\"echo(%a + 1);\"); }"
      "function globalParam($gp, %x) { export(\"$gp\"); echo(%x); }"
      "function depth(%n) { if (%n <= 0) return 0; return depth(%n - 1) + 1; }"
      "function calls() { %n = 5;"
      "  show(%n + 1, %n - 5.5, -%n); show(-(%n - 5)); show(999998 + 1, %n * 200000, 0.1 + 0.2);"
      "  show(%n + 1, %n + 2, %n + 3, %n + 4); globalParam(%n + 2, %n + 3); echo(%n + 1, %n + 2);"
      "  echo(depth(%n * 40)); trace(1); show(%n + 1); trace(0); }"
      "calls();");
   EXPECT_EQ(lines, (std::vector<std::string>{"6|-0.5|-5 6 12 1", "7", "-0|| 0 -0 2", "1",
                                              "999999|1e+06|0.3 999999 2e+06 6", "1e+06", "6|7|8 6 12 1", "7",
                                              "$gp = \"7\";", "8", "67", "200", "   Console trace is on.",
                                              "   Entering show(6)", "      6|| 6 12 1", "         7",
                                              "   Leaving show() - return ", "Console trace is off."}));
}

TEST_F(PreDecodedFormTest, LocalVariableArgumentsBindAsTheirTextWouldBind)
{
   // Arguments are the caller's locals: float and integer locals whose value prints as a plain
   // integer pass as numbers, every other local passes its text. Each parameter, native argument,
   // traced call and exported global shows the text the local holds.
   const std::vector<std::string> lines = printedBothWays(
      "function show(%a, %b) { echo(%a @ \"|\" @ %b SPC (%a | 0) SPC %a * 2 SPC strlen(%a));"
      "  eval(\"echo(%a + 1);\"); }"
      "function Ns::shown(%a) { echo(\"Ns \" @ %a); }"
      "function globalParam($gp) { export(\"$gp\"); }"
      "function calls() { %n = 5;"
      "  %f = %n + 1; show(%f); %f = %n + 999994; show(%f); %f = %n + 999995; show(%f);"
      "  %f = -999994 - %n; show(%f); %f = -(%n - 5); show(%f); %f = %n / 10; show(%f);"
      "  %f = %n + 16777212; show(%f);"
      "  %i = %n | 0; show(%i); %i = ~0; show(%i); %i = 1000000 | 0; show(%i); %i = -1000000 | 0; show(%i);"
      "  %t = \"12abc\"; show(%t); %t = \"6\"; show(%t); %t = \"\"; show(%t); show(%missing);"
      "  show(%n, %n++); show(%n, %n = 0.25); Ns::shown(%i); echo(%f, %i, %n); globalParam(%f);"
      "  %f = 7; globalParam(%f); trace(1); %f = 8; show(%f); trace(0); }"
      "calls();");
   EXPECT_EQ(lines, (std::vector<std::string>{"6| 6 12 1",
                                              "7",
                                              "999999| 999999 2e+06 6",
                                              "1e+06",
                                              "1e+06| 1 2e+06 5",
                                              "1e+06",
                                              "-999999| -999999 -2e+06 7",
                                              "-999998",
                                              "-0| 0 -0 2",
                                              "1",
                                              "0.5| 0 1 3",
                                              "1.5",
                                              "1.67772e+07| 1 3.35544e+07 11",
                                              "1.67772e+07",
                                              "5| 5 10 1",
                                              "6",
                                              "-1| -1 -2 2",
                                              "0",
                                              "1000000| 1000000 2e+06 7",
                                              "1e+06",
                                              "-1000000| -1000000 -2e+06 8",
                                              "-999999",
                                              "12abc| 12 24 5",
                                              "13",
                                              "6| 6 12 1",
                                              "7",
                                              "| 0 0 0",
                                              "1",
                                              "| 0 0 0",
                                              "1",
                                              "5|6 5 10 1",
                                              "6",
                                              "6|0.25 6 12 1",
                                              "7",
                                              "Ns -1000000",
                                              "1.67772e+07-10000000.25",
                                              "$gp = \"1.67772e+07\";",
                                              "$gp = \"7\";",
                                              "   Console trace is on.",
                                              "   Entering show(8)",
                                              "      8| 8 16 1",
                                              "         9",
                                              "   Leaving show() - return ",
                                              "Console trace is off."}));
}

TEST_F(PreDecodedFormTest, AFrameTakenAgainStartsWithoutTheLocalsOfItsLastCall)
{
   // Frames are kept for the next calls: one whose table grew past its first buckets, and
   // recursion deeper than the frames kept, must leave no local behind.
   const std::vector<std::string> lines = printedBothWays(
      "function many(%depth) { for (%i = 0; %i < 130; %i++) { eval(\"%v\" @ %i @ \" = \" @ %i @ \";\"); }"
      "  %last = %v129; if (%depth > 0) { many(%depth - 1); } return %last; }"
      "function fresh(%p) { return %p @ \"|\" @ %v5 @ \"|\" @ %last @ \"|\" @ %i; }"
      "function deep(%n) { %mine = %n; if (%n <= 0) { return fresh(); } return deep(%n - 1) @ %mine; }"
      "echo(many(2)); echo(fresh(7)); echo(deep(100)); echo(many(0)); echo(fresh());");
   std::string deepLine = "|||";
   for (int n = 1; n <= 100; n++)
   {
      deepLine += std::to_string(n);
   }
   EXPECT_EQ(lines, (std::vector<std::string>{"129", "7|||", deepLine, "129", "|||"}));
}

TEST_F(PreDecodedFormTest, ACallTakingAFrameAgainSeesOnlyItsOwnParameters)
{
   // Frames and entries are taken again by the next calls: the same parameter names in the same
   // or another order, fewer arguments, a name bound twice, a global parameter, texts of every
   // length, and tracing switched on between calls.
   const std::vector<std::string> lines = printedBothWays(
      "function two(%a, %b) { return %a @ \"/\" @ %b; }"
      "function swapped(%b, %a) { return %a @ \"/\" @ %b; }"
      "function makesLocal(%a) { %r = %a @ \"|\" @ %b; %b = %a; return %r; }"
      "function evalLocal(%a) { if (%a == 1) { eval(\"%z = 5;\"); } return %a @ %z; }"
      "function twice(%a, %b, %a) { return %a @ %b; }"
      "function global($gp, %x) { return $gp + %x; }"
      "function same(%t) { return %t; }"
      "echo(two(1, 2) SPC two(3) SPC two(4, 5) SPC swapped(6, 7) SPC two(8, 9));"
      "echo(makesLocal(1) SPC makesLocal(2) SPC evalLocal(1) SPC evalLocal(2));"
      "echo(twice(1, 2, 3) SPC twice(4, 5, 6) SPC global(1, 2) SPC global(3, 4) SPC $gp);"
      "echo(same(\"a text longer than the entry keeps inline\") SPC same(5) SPC same(\"x\") SPC same(-0));"
      "echo(two(1, 2)); trace(true); echo(two(3, 4)); trace(false); echo(two(5, 6));"
      "deleteVariables(\"$gp\"); echo(global(5, 6) SPC $gp);");
   EXPECT_EQ(lines, (std::vector<std::string>{"1/2 3/ 4/5 7/6 8/9", "1| 2| 15 2", "32 65 3 7 3",
                                              "a text longer than the entry keeps inline 5 x -0", "1/2",
                                              "Console trace is on.", "Entering two(3, 4)",
                                              "Leaving two() - return 3/4", "3/4", "Console trace is off.",
                                              "5/6", "11 5"}));
}

TEST_F(PreDecodedFormTest, ACallFromABodyBindsItsArgumentsAndLeavesTheOtherLocalsEmpty)
{
   // Calls made from bodies at the same depth: all arguments, then fewer (the parameters left
   // over and the body's own locals do not exist), and a parameter named twice.
   const std::vector<std::string> lines = printedBothWays(
      "function callee(%a, %b) { %c = %c @ \"x\"; return %a @ \"/\" @ %b @ \"/\" @ %c; }"
      "function twice(%a, %b, %a) { return %a @ %b; }"
      "function caller(%n) { %m = %n + 1;"
      "  return callee(%n, %m) SPC callee(%n - 1) SPC twice(%n, %m, %n + 5) SPC twice(%n - 2); }"
      "echo(caller(3)); echo(caller(7));");
   EXPECT_EQ(lines, (std::vector<std::string>{"3/4/x 2//x 84 1", "7/8/x 6//x 128 5"}));
}

TEST_F(PreDecodedFormTest, AFrameThatGainedALocalByNameIsEmptiedForTheNextCall)
{
   // A call that made a local by name (eval, nextToken) leaves its frame emptied; at whatever
   // depth the frame is taken next, its call sees only its own parameters.
   const std::vector<std::string> lines = printedBothWays(
      "function k(%a, %mode) { if (%mode == 1) eval(\"%z = %a;\"); if (%mode == 2) nextToken(\"x y\", \"w\", \" \");"
      "  return %a @ \":\" @ %z @ %w; }"
      "function r(%n, %at) { if (%n == %at) eval(\"%q = 1;\"); if (%n <= 0) return \"\"; return r(%n - 1, %at) @ %n @ %q; }"
      "echo(k(1, 0) SPC k(2, 0) SPC k(3, 1) SPC k(4, 0) SPC k(5, 2) SPC k(6, 0) SPC k(7, 1) SPC k(8, 1) SPC k(9));"
      "echo(r(3, 2) SPC r(4, 2) SPC r(4, -1) SPC r(2, 0) SPC r(5, 5) SPC r(5, -1));");
   EXPECT_EQ(lines, (std::vector<std::string>{"1: 2: 3:3 4: 5:x 6: 7:7 8:8 9:",
                                              "1213 12134 1234 12 123451 12345"}));
}

TEST_F(PreDecodedFormTest, ParametersSeeLocalsWrittenByNameAndTracingStartedMidRecursion)
{
   // nextToken writes its variable into the caller's frame by name: a parameter it overwrites is
   // read back through the body, and a local it makes is gone for the next call. Tracing switched
   // on halfway down a recursion traces the calls below and the leaving of those above.
   const std::vector<std::string> lines = printedBothWays(
      "function tok(%s, %a) { nextToken(%s, \"a\", \" \"); nextToken(%s, \"made\" @ %a, \" \");"
      "  return %a @ \"|\" @ %made1 @ %made2; }"
      "function alike(%s, %b) { return %s @ %b @ %a; }"
      "function down(%n) { if (%n == 2) trace(1); if (%n <= 0) return 0; return down(%n - 1) + 1; }"
      "echo(tok(1, 7) SPC tok(2, 8) SPC alike(3, 4) SPC tok(\"\", 9) SPC tok(2, 5));"
      "echo(down(3)); trace(0);");
   EXPECT_EQ(lines, (std::vector<std::string>{"1|1 2|2 34 | 2|2", "      Console trace is on.",
                                              "      Entering down(1)", "         Entering down(0)",
                                              "         Leaving down() - return 0", "      Leaving down() - return 1",
                                              "   Leaving down() - return 2", "Leaving down() - return 3", "3",
                                              "Console trace is off."}));
}

TEST_F(PreDecodedFormTest, TracingPrintsTheSameCallsAndResults)
{
   const std::vector<std::string> lines = printedBothWays(
      "function twice(%x) { %y = %x * 2; return %y; }"
      "function outer() { %s = 0; for (%i = 0; %i < 2; %i++) { %s = %s + twice(%i); } return %s; }"
      "trace(true); outer(); trace(false);");
   EXPECT_EQ(lines, (std::vector<std::string>{"Console trace is on.", "Entering outer()",
                                              "   Entering twice(0)", "   Leaving twice() - return 0",
                                              "   Entering twice(1)", "   Leaving twice() - return 2",
                                              "Leaving outer() - return 2", "Console trace is off."}));
}

TEST_F(PreDecodedFormTest, ABreakpointDropsTheFormAndLaterRunsUseTheCode)
{
   Con::evaluate("function looped() { %s = 0; for (%i = 0; %i < 4; %i++) { %s = %s + %i; } return %s; }",
                 "dropped.cs");
   EXPECT_EQ(std::string(Con::evaluate("return looped();")), "6");
   CodeBlock* block = CodeBlock::find(StringTable::insert("dropped.cs"));
   ASSERT_NE(block, nullptr);
   EXPECT_NE(block->getDecodedCode(), nullptr);
   block->setAllBreaks();
   EXPECT_EQ(block->getDecodedCode(), nullptr);
   block->clearAllBreaks();
   EXPECT_EQ(std::string(Con::evaluate("return looped();")), "6");
}

TEST_F(PreDecodedFormTest, ALocalJoinedWithMoreKeepsEveryValueRule)
{
   // %x = %x @ e, $x = $x @ e and the joins by space, tab and newline: a number becomes its "%d" or "%g" text
   // first, the joined text's number forms are read again (none past 255 characters), a text
   // that left the entry for the heap and came back short keeps its length, and the value of the
   // whole expression is the joined text.
   Con::warnUndefinedVariables = true;
   const std::vector<std::string> lines = printedBothWays(
      "function joins(%w) { %whole = 1234567; %whole = %whole @ \"x\"; %big = 1234567 + 0; %big = %big @ \"x\"; %z = 0; %z = -%z; %z = %z @ \"|\";"
      "  %i = 5 | 0; %i = %i @ %i @ 0; %f = 2.5; %n = 12; %n = %n @ \"\"; %n = %n @ %f; %g = \"\"; %g = %g @ \"\";"
      "  echo(%whole SPC %big SPC %z SPC %i SPC %n SPC %n + 1 SPC \"[\" @ %g @ \"]\");"
      "  %s = \"a\"; %s = %s SPC %w; %s = %s TAB $glob; %s = %s NL %missing @ %i; echo(%s);"
      "  echo(%e = %e @ \"q\"); %y = %e = %e @ \"r\"; echo(%y SPC %e SPC (%e = %e @ 7) + 1);"
      "  %new = %new @ %alsoMissing; echo(\"[\" @ %new @ \"]\");"
      "  %h = \"a text long enough to leave the entry\"; %h = %h @ %h2 @ \"!\"; %h = \"7\"; %h = %h @ 1;"
      "  echo(%h SPC %h * 2); }"
      "function digits(%count) { %d = 5; for (%k = 1; %k < %count; %k++) { %d = %d @ 0; }"
      "  echo(strlen(%d) SPC %d * 1); }"
      "function globals() { $gj = $gj @ \"a\"; for (%i = 0; %i < 3; %i++) { $gj = $gj SPC %i; } echo($gj);"
      "  deleteVariables(\"$gj\"); $gj = $gj @ \"b\"; $gn = 1234567 + 0; $gn = $gn @ $gj; echo($gj SPC $gn); }"
      "$glob = 2.25; joins(\"w\"); digits(38); digits(255); digits(256); globals();");
   Con::warnUndefinedVariables = false;
   EXPECT_EQ(lines, (std::vector<std::string>{"1234567x 1.23457e+06x -0| 550 122.5 123.5 []",
                                              "Variable referenced before assignment: %missing", "a w\t2.25\n550",
                                              "Variable referenced before assignment: %e", "q",
                                              "qr qr 1",
                                              "Variable referenced before assignment: %new",
                                              "Variable referenced before assignment: %alsoMissing", "[]",
                                              "Variable referenced before assignment: %h2", "71 142",
                                              "38 5e+37", "255 inf", "256 0",
                                              "Variable referenced before assignment: $gj", "a 0 1 2",
                                              "Variable referenced before assignment: $gj", "b 1.23457e+06b"}));
}

TEST_F(PreDecodedFormTest, AGlobalBoundToANativeVariableIsJoinedThroughItsType)
{
   for (const bool on : {false, true})
   {
      PreDecoding::setEnabled(on);
      S32 native = 12;
      ASSERT_TRUE(Con::addVariable("bound::joined", TypeS32, &native));
      mCapture.clear();
      Con::evaluate("function joinBound() { $bound::joined = $bound::joined @ 3 @ \"x\"; echo($bound::joined); }"
                    "joinBound();",
                    nullptr);
      EXPECT_EQ(native, 123) << on;
      EXPECT_EQ(printed(), (std::vector<std::string>{"123"})) << on;
      gEvalState.globalVars.reset();
   }
}

TEST_F(PreDecodedFormTest, AJoinedLocalsTextIsTheResultWhereNothingReplacesIt)
{
   // A function that ends, or returns without a value, after joining a local returns the joined
   // text; a loop that joins and then calls or returns a variable does not need it.
   const std::vector<std::string> lines = printedBothWays(
      "function tail() { %s = \"a\"; %s = %s @ \"b\"; }"
      "function early(%stop) { %s = \"q\"; %s = %s @ \"r\"; if (%stop) return; %s = %s @ \"s\"; }"
      "function loopTail() { for (%i = 0; %i < 3; %i++) %s = %s @ %i; }"
      "function loopCall() { for (%i = 0; %i < 4; %i++) { %s = %s @ %i SPC \"\"; } return strlen(%s); }"
      "function withEval() { for (%i = 0; %i < 3; %i++) { %s = %s @ %i; eval(\"%s = %s @ \\\"|\\\";\"); }"
      "  return %s; }"
      "echo(tail() SPC early(1) SPC early(0) SPC loopTail() SPC loopCall() SPC withEval());");
   EXPECT_EQ(lines, (std::vector<std::string>{"ab qr qrs 012 8 0|1|2|"}));
}

TEST_F(PreDecodedFormTest, JoiningALocalWithTheStringStackFullStopsAsBefore)
{
   // The join opens one text on the string stack (line 2), the echo after it two (line 3): with
   // the other places taken by arguments waiting for a call, the join stops with the message and
   // line of the instructions it covers only when no place is left for it.
   Con::evaluate("function joined() { %s = \"a\";\n%s = %s @ \"b\";\necho(%s); }"
                 "function sink(%a) { return %a; }",
                 nullptr);
   struct Case
   {
      U32 waiting;
      std::vector<std::string> printed;
   };
   const Case cases[] = {
      {8187, {"ab", "1"}},
      {8188,
       {"String stack overflow: more than 8192 texts are being built at once.",
        "<input> (3): The string stack is full. The evaluation stops."}},
      {8189,
       {"String stack overflow: more than 8192 texts are being built at once.",
        "<input> (2): The string stack is full. The evaluation stops."}},
   };
   for (const Case& c : cases)
   {
      EXPECT_EQ(printedBothWays(echoSunkCall("joined()", c.waiting)), c.printed) << c.waiting;
   }
}

TEST_F(PreDecodedFormTest, ArgumentsKeptAsNumbersBindAsTheirTextsWould)
{
   // Calls whose arguments are all computed numbers: the callee's eval reads and makes its
   // variables, nextToken writes a parameter by name, results come back as texts, calls nest
   // inside arguments and choose between values, and at most twenty arguments arrive.
   const std::vector<std::string> lines = printedBothWays(
      "function probe(%a, %b) {"
      "  eval(\"echo(\\\"eval \\\" @ %a @ \\\" \\\" @ %b); %made = %a + 1; %b = %b @ \\\"x\\\";\");"
      "  echo(%made SPC %b); nextToken(\"p q\", \"b\", \" \"); echo(%b); return %a; }"
      "function text(%n) { return \"t\" @ %n; }"
      "function many(%a1, %a2, %a3, %a4, %a5, %a6, %a7, %a8, %a9, %a10, %a11, %a12, %a13, %a14, %a15, %a16, %a17, %a18, %a19, %a20, %a21, %a22) { echo(%a1 @ \"|\" @ %a20 @ \"|\" @ %a21 @ \"|\" @ %a22); }"
      "function nested(%n) { return text(strlen(text(%n + 1)) + 1) @ probe(%n ? %n + 0.5 : %n - 0.5, -%n * 0); }"
      "function calls() { %n = 5;"
      "  echo(probe(%n + 1, %n * 2)); echo(probe(%n * 200000, %n - 5)); probe(%n * 1);"
      "  echo(text(%n + 1) @ text(%n / 2)); many(%n + 1, %n + 2, %n + 3, %n + 4, %n + 5, %n + 6, %n + 7, %n + 8, %n + 9, %n + 10, %n + 11, %n + 12, %n + 13, %n + 14, %n + 15, %n + 16, %n + 17, %n + 18, %n + 19, %n + 20, %n + 21, %n + 22);"
      "  echo(nested(%n)); echo(nested(%n * 0)); }"
      "calls();");
   EXPECT_EQ(lines, (std::vector<std::string>{"eval 6 10", "7 10x", "p", "6", "eval 1e+06 0", "1e+06 0x", "p",
                                              "1e+06", "eval 5 ", "6 x", "p", "t6t2.5", "6|25||",
                                              "eval 5.5 -0", "6.5 -0x", "p", "t35.5", "eval -0.5 -0",
                                              "0.5 -0x", "p", "t3-0.5"}));
}

TEST_F(PreDecodedFormTest, ACallWhoseCalleeChangesWhileItsArgumentsAreMadeGetsTexts)
{
   // Tracing switched on, or the function defined again, by a call inside the arguments: the
   // call is traced with the arguments' texts, or reaches the new definition.
   const std::vector<std::string> lines = printedBothWays(
      "function traceOn(%v) { trace(1); return %v; }"
      "function show(%a, %b) { return %a @ \"|\" @ %b; }"
      "function redefine() { eval(\"function show(%a, %b) { return %b @ \\\"/\\\" @ %a; }\"); return 1; }"
      "function calls() { %n = 3; echo(show(%n + 1, traceOn(%n) * 0.5)); trace(0);"
      "  echo(show(%n + 1, 2.5 + %n)); echo(show(%n + 1, redefine() + 1)); echo(show(%n, %n + 1)); }"
      "calls();");
   EXPECT_EQ(lines, (std::vector<std::string>{"      Console trace is on.", "   Leaving traceOn() - return 3",
                                              "   Entering show(4, 1.5)", "   Leaving show() - return 4|1.5",
                                              "   4|1.5", "Console trace is off.", "4|5.5", "2/4", "4/3"}));
}

TEST_F(PreDecodedFormTest, ACallOfOneLocalAndAConstantPassesWhatItsInstructionsWould)
{
   // One argument made of a local and a constant: a local holding a float, integers whose float
   // form is read from their bits as unsigned or rounded, a text, a missing local (warned of from
   // its own line), and a callee defined again between two calls from one site.
   Con::warnUndefinedVariables = true;
   const std::vector<std::string> lines = printedBothWays(
      "function shown(%v) { return \"[\" @ %v @ \"]\"; }"
      "function callee(%v) { return %v + 1; }"
      "function caller(%n) { return callee(%n - 1); }"
      "function calls() { %f = 2.5; %i = 7 | 0; %m = -5 | 0; %w = 16777217 | 0; %s = \"12abc\";\n"
      "  echo(shown(%f - 1) SPC shown(%i + 1) SPC shown(%m + 0) SPC shown(%w * 1) SPC shown(%s * 2));\n"
      "  echo(shown(%missing + 1)); }"
      "calls(); echo(caller(5));"
      "function callee(%v) { return %v * 10; }"
      "echo(caller(5));");
   Con::warnUndefinedVariables = false;
   EXPECT_EQ(lines, (std::vector<std::string>{"[1.5] [8] [4.29497e+09] [1.67772e+07] [24]",
                                              "Variable referenced before assignment: %missing",
                                              "[1]", "5", "40"}));
}

TEST_F(PreDecodedFormTest, NumberArgumentsFillTheStringStackWhereTextArgumentsWould)
{
   // The arguments waiting for sink leave a few places: add's frame and arguments, and mark's,
   // take them, and the one that finds none stops the evaluation as a text argument would.
   Con::evaluate("function add(%a, %b, %c) { return %a + %b + %c; }"
                 "function mark(%v) { echo(\"made \" @ %v); return %v; }"
                 "function inner() { %x = 1; return add(mark(1) + %x, mark(2) + %x, mark(3) + %x); }"
                 "function sink(%a) { return %a; }",
                 nullptr);
   struct Case
   {
      U32 waiting;
      std::vector<std::string> printed;
   };
   const std::string full = "String stack overflow: more than 8192 texts are being built at once.";
   const std::string stop = "<input> (1): The string stack is full. The evaluation stops.";
   const Case cases[] = {{8182, {"made 1", "made 2", "made 3", "1"}},
                         {8183, {"made 1", "made 2", full, stop}},
                         {8184, {"made 1", full, stop}},
                         {8185, {full, stop}}};
   for (const Case& c : cases)
   {
      EXPECT_EQ(printedBothWays(echoSunkCall("inner()", c.waiting)), c.printed) << c.waiting;
   }
}

TEST_F(PreDecodedFormTest, ACallOfALocalAndAConstantBindsItsArgumentAsItsTextWould)
{
   // Calls whose one argument is a local and a constant in an operation, each made again by its
   // own site: numbers of a million and more, -0 and fractions bind as their texts; a callee
   // with more or no parameters, eval and nextToken in the callee, a missing local, a function
   // defined again while it runs and a native callee.
   Con::warnUndefinedVariables = true;
   const std::vector<std::string> lines = printedBothWays(
      "function grow(%n) { echo(\"grow \" @ %n); if (%n > 1e9) return %n; return grow(%n * 1000); }"
      "function flip(%n) { echo(\"flip \" @ %n); if ($flips++ > 4) return %n; return flip(%n * -1); }"
      "function third(%n) { if (%n < 0.1) return %n; return third(%n / 3); }"
      "function pair(%a, %b) { echo(\"pair \" @ %a @ \"/\" @ %b); if (%a < 1) return 0; return pair(%a - 1); }"
      "function none() { if ($nones++ > 3) return \"none\"; return none(%missing + 1); }"
      "function ev(%n) { eval(\"%m = %n * 2;\"); if (%n < 1) return %m; return ev(%n - 1) SPC %m; }"
      "function tk(%n) { if (%n < 1) return \"end\"; %r = tk(%n - 1); nextToken(\"x\" @ %n, \"n\", \" \");"
      "  return %r SPC %n; }"
      "function re(%n) { if (%n == 2) eval(\"function re(%n) { return \\\"new\\\" @ %n; }\");"
      "  if (%n < 1) return \"end\"; return re(%n - 1) @ \"|\" @ %n; }"
      "function nat(%n) { return strlen(%n - 1); }"
      "$flips = 0; $nones = 0;"
      "echo(grow(1.5)); echo(flip(0)); echo(third(2)); echo(pair(2)); echo(none()); echo(ev(3));"
      "echo(tk(3)); echo(re(4)); echo(nat(5) SPC nat(1000002.5));");
   Con::warnUndefinedVariables = false;
   const std::string b = "Variable referenced before assignment: %b";
   const std::string missing = "Variable referenced before assignment: %missing";
   EXPECT_EQ(lines, (std::vector<std::string>{"grow 1.5", "grow 1500", "grow 1.5e+06", "grow 1.5e+09", "1.5e+09",
                                              "flip 0", "flip -0", "flip 0", "flip -0", "flip 0", "0", "0.074074",
                                              b, "pair 2/", b, "pair 1/", b, "pair 0/", "0", missing, missing,
                                              missing, "none", "0 2 4 6", "end x1 x2 x3", "new1|2|3|4", "1 6"}));
}

TEST_F(PreDecodedFormTest, ACallOfALocalAndAConstantBindsGlobalAndRepeatedParametersAsItsTextWould)
{
   // The callee binds the one argument its call made: a global parameter takes it as its text,
   // "%g" from a million on (999999.5 too), for a fraction and for -0; of two parameters of one
   // name only the first is bound.
   const std::vector<std::string> lines = printedBothWays(
      "function glob($g, %x) { echo(\"glob \" @ $g SPC %x); return $g; }"
      "function two(%a, %a) { echo(\"two \" @ %a); return %a; }"
      "function calls(%n) { echo(glob(%n + 1)); echo(glob(%n * 1000000)); echo(glob(%n - 1.5));"
      "  echo(glob(%n * -0)); echo(glob(%n + 999998.5)); echo(two(%n + 1)); echo($g); }"
      "calls(1);");
   EXPECT_EQ(lines, (std::vector<std::string>{"glob 2 ", "2", "glob 1e+06 ", "1e+06", "glob -0.5 ", "-0.5",
                                              "glob -0 ", "-0", "glob 1e+06 ", "1e+06", "two 2", "2", "1e+06"}));
}

TEST_F(PreDecodedFormTest, ACallOfALocalAndAConstantNearFullStacksStopsAsItsInstructionsWould)
{
   // down's calls of itself each need two float places for the argument, and a frame and an
   // argument place on the string stack: the evaluation stops at the same call and place as the
   // instructions run apart would stop it.
   Con::evaluate("function down(%n) { echo(\"down \" @ %n); if (%n < 1) return 7; return down(%n - 1); }"
                 "function sink(%a) { return %a; }",
                 nullptr);
   struct Case
   {
      std::string script;
      std::vector<std::string> printed;
   };
   const std::string floatStop = "<input> (1): Float stack overflow (more than 65535 values). The evaluation stops.";
   const std::string full = "String stack overflow: more than 8192 texts are being built at once.";
   const std::string textStop = "<input> (1): The string stack is full. The evaluation stops.";
   const Case cases[] = {
      {echoChainedCall("down(3)", " + ", 65533), {"down 3", "down 2", "down 1", "down 0", "65540"}},
      {echoChainedCall("down(3)", " + ", 65534), {"down 3", floatStop}},
      {echoSunkCall("down(3)", 8180), {"down 3", "down 2", "down 1", "down 0", "1"}},
      {echoSunkCall("down(3)", 8181), {"down 3", "down 2", "down 1", full, textStop}},
      {echoSunkCall("down(3)", 8182), {"down 3", "down 2", "down 1", full, textStop}},
      {echoSunkCall("down(3)", 8183), {"down 3", "down 2", full, textStop}},
      {echoSunkCall("down(3)", 8184), {"down 3", "down 2", full, textStop}},
   };
   for (const Case& c : cases)
   {
      EXPECT_EQ(printedBothWays(c.script), c.printed) << c.script.substr(0, 40);
   }
}

TEST_F(PreDecodedFormTest, ACallOfALocalAndAConstantCountsItsFrameAmongTheNestedCalls)
{
   // Each level of deep holds three frames (two of wrap, one of its own call), so the frames run
   // out before the runs do; waiting frames around the first call make each of the three the
   // one that finds no room.
   const std::string nested = "String stack overflow: more than 2048 calls are nested.";
   const std::string stop = "<input> (1): The string stack is full. The evaluation stops.";
   for (const char* outer : {"deep(0)", "wrap(deep(0))", "wrap(wrap(deep(0)))"})
   {
      const std::vector<std::string> lines =
         printedBothWays(std::string("function wrap(%v) { return %v; }"
                                     "function deep(%n) { if (%n % 100 == 0) echo(%n); return wrap(wrap(deep(%n + 1))); }"
                                     "echo(") +
                         outer + ");");
      EXPECT_EQ(lines, (std::vector<std::string>{"0", "100", "200", "300", "400", "500", "600", nested, stop}))
         << outer;
   }
}

TEST_F(PreDecodedFormTest, ACallOfALocalAndAConstantWhoseCalleeFindsNoSlotsBindsItsArgumentThroughExec)
{
   // wide has a hundred locals, so a few hundred levels down its slots no longer fit: that level
   // is called through exec and binds its argument from the frame, and the levels below it run
   // in the stored code. Each level subtracts its own argument, twice (through a local and eval).
   std::string locals;
   for (int i = 0; i < 100; i++)
   {
      locals += "%a" + std::to_string(i) + " = %n; ";
   }
   const std::vector<std::string> lines =
      printedBothWays("function wide(%n) { " + locals +
                      "if (%n >= 700) return %n; return wide(%n + 1) - %a99 - eval(\"return %n;\"); }"
                      "echo(wide(0));");
   // 700 - 2 * (0 + 1 + ... + 699)
   EXPECT_EQ(lines, (std::vector<std::string>{"-488600"}));
}

TEST_F(PreDecodedFormTest, CallsBetweenFilesSeeEachCalleesFileAndBreakpointsSetWhileTheyRun)
{
   // The callee's own file is the current one while it runs and its caller's again after it
   // returns; breakpoints set on the callee's file while a call to it runs are met there, each
   // covering its own instruction.
   addFileCommands();
   addBreakCommand();
   const std::vector<std::string> lines = printedBothWays(
      "evalAs(\"inner.cs\", \"function inner(%n) {\\n echo(\\\"in \\\" @ currentFile());\\n"
      "  if (%n == 2) armBreaks(\\\"inner.cs\\\");\\n %r = %n * 2;\\n return %r + 1;\\n }\");"
      "evalAs(\"outer.cs\", \"function outer(%n) { if (%n <= 0) return 0;"
      "  %v = inner(%n - 1) + outer(%n - 1); echo(\\\"back in \\\" @ currentFile()); return %v; }\");"
      "echo(outer(4)); echo(inner(5 - 1));");
   // The right operand is evaluated first.
   EXPECT_EQ(lines, (std::vector<std::string>{"in inner.cs", "back in outer.cs", "in inner.cs", "back in outer.cs",
                                              "in inner.cs", "back in outer.cs", "in inner.cs", "back in outer.cs",
                                              "16", "in inner.cs", "9"}));
}

TEST_F(PreDecodedFormTest, ACallWithinOneFileKeepsThatFileCurrentAroundRunsOfOthers)
{
   // Functions of main.cs calling each other, the innermost calling into side.cs and running
   // code compiled as other.cs before it returns: main.cs is current again after each of them.
   addFileCommands();
   const std::vector<std::string> lines = printedBothWays(
      R"(evalAs("side.cs", "function side(%n) { return \"side:\" @ currentFile() @ %n; }");)"
      R"(evalAs("main.cs", "function leaf(%n) { %s = side(%n + 1); evalAs(\"other.cs\", \"echo(currentFile());\");)"
      R"(  return %s SPC currentFile(); })"
      R"( function middle(%n) { %r = leaf(%n * 2); return %r SPC currentFile(); })"
      R"( function top(%n) { %r = middle(%n - 1); return %r SPC currentFile(); }");)"
      R"(echo(top(2)); echo(top(3));)");
   EXPECT_EQ(lines, (std::vector<std::string>{"other.cs", "side:side.cs3 main.cs main.cs main.cs", "other.cs",
                                              "side:side.cs5 main.cs main.cs main.cs"}));
}

TEST_F(PreDecodedFormTest, ACalleeDefiningItselfAgainFinishesInItsOwnCode)
{
   // The file holding the first definition goes with its last reference, which only the calls
   // still running in it hold; the call site reaches the new definition from then on.
   addFileCommands();
   const std::vector<std::string> lines = printedBothWays(
      "evalAs(\"first.cs\", \"function again(%n) { if (%n == 2) eval(\\\"function again(%n) { return \\\\\\\"new\\\\\\\" @ %n; }\\\");"
      "  if (%n <= 0) return \\\"old\\\"; %r = again(%n - 1) @ %n; return %r; }\");"
      "echo(again(4)); echo(again(4));");
   EXPECT_EQ(lines, (std::vector<std::string>{"new1234", "new4"}));
}

TEST_F(PreDecodedFormTest, LocalsMadeByEvalInNestedCallsStayWithTheirOwnCall)
{
   const std::vector<std::string> lines = printedBothWays(
      "function made(%n) { if (%n <= 0) return \".\"; eval(\"%here = \" @ %n * 10 @ \";\");"
      "  %r = made(%n - 1); return %here @ %r @ %n; }"
      "echo(made(3)); echo(made(1 + 1));");
   EXPECT_EQ(lines, (std::vector<std::string>{"302010.123", "2010.12"}));
}

TEST_F(PreDecodedFormTest, AStopInANestedCallEndsEveryCallAndLeavesTheStacksAsFound)
{
   // Each level waits on its caller's frame, with a value or a text; the depth limit or
   // a full string stack deep down stops them all, and the next evaluation runs as usual.
   const char* const scripts[] = {
      "function down(%n) { return 1 + down(%n + 1); } echo(\"not printed\" @ down(0));",
      "function wide(%n) { return \"a\" @ wide(%n + 1, 1, 2, 3, 4, 5, 6, 7, 8, 9); } echo(\"not printed\" @ wide(0));",
      // The frames of the calls above the 500th are made halfway, those below stay pending.
      "function sunk(%n) { if (%n == 500) eval(\"%mid = 1;\"); return %mid + sunk(%n + 1); }"
      "echo(\"not printed\" @ sunk(0));",
   };
   for (const char* script : scripts)
   {
      const std::vector<std::string> lines = printedBothWays(script);
      ASSERT_FALSE(lines.empty()) << script;
      EXPECT_NE(lines.back().find("The evaluation stops."), std::string::npos) << script;
      EXPECT_EQ(gTextStack.getFrameCount(), 0u) << script;
      EXPECT_EQ(gEvalState.getFrameCount(), 0) << script;
      EXPECT_EQ(run("function twice(%n) { return %n * 2; } function go(%n) { return twice(%n + 1); } return go(1);"),
                "4");
   }
}

TEST_F(PreDecodedFormTest, FramesOfCallsRunInTheCallersLoopAreMadeWhenReachedByName)
{
   // Each chain is called with computed numbers or locals only, so its calls below the first run
   // in their caller's loop without pushing frames until something reaches the frames: eval,
   // backtrace, Con::setLocalVariable and the frame count from a native, a script function that
   // a native calls. Each level must see its own locals, made by slot or by name, at every moment.
   Namespace::global()->addCommand(
      StringTable::insert("setLocal"), [](SimObject*, S32, const char** argv) { Con::setLocalVariable(argv[1], argv[2]); },
      "(name, value)", 3, 3);
   Namespace::global()->addCommand(
      StringTable::insert("frameCount"), [](SimObject*, S32, const char**) { return gEvalState.getFrameCount(); }, "()", 1,
      1);
   struct Case
   {
      const char* script;
      std::vector<std::string> lines;
   };
   const std::string missing = "Variable referenced before assignment: ";
   const Case cases[] = {
      // eval at the bottom makes every level's frame; each level then makes a local through its
      // slot and by name, and reads a local its call never made.
      {"function level(%n) { %mine = %n * 10; if (%n > 0) %below = level(%n - 1); else eval(\"%made = %mine + 1;\");"
       "  %bySlot = %mine + 2; eval(\"%seen = %bySlot;\"); return %below @ \"[\" @ %made @ \",\" @ %seen @ \"]\"; }"
       "echo(level(2));",
       {missing + "%below", missing + "%made", missing + "%made", "[1,2][,12][,22]"}},
      // Frames made by a backtrace alone: the levels above keep making locals in their slots.
      {"function chain(%n) { if (%n > 0) %r = chain(%n - 1); else backtrace(); %after = %n;"
       "  eval(\"%r = %r @ %after;\"); return %r; }"
       "function start(%n) { return chain(%n + 1); } echo(start(1));",
       {"BackTrace: ->start->chain->chain->chain", missing + "%r", "012"}},
      // Locals named at run time are found by name in the frame, made for the purpose.
      {"function listedLocals(%n) { %a[%n] = %n * 2; if (%n > 0) return listedLocals(%n - 1) @ %a[%n]; return %a[%n]; }"
       "echo(listedLocals(1 + 1));",
       {"024"}},
      // A native called by the innermost call sets a local of that call and one of its parameters,
      // and counts the frames.
      {"function setter(%n) { %keep = %n; if (%n > 0) return setter(%n - 1) @ %keep;"
       "  setLocal(\"made\", \"m\"); setLocal(\"keep\", \"k\"); setLocal(\"n\", 5); return %made @ %keep @ %n @ frameCount(); }"
       "function outer() { return setter(1 + 1); } echo(outer());",
       {"mk5412"}},
      // A native called by the innermost call runs a script function, whose frame stands above
      // theirs; each level's locals are found after it returns.
      {"function listed() { backtrace(); return frameCount(); }"
       "function caller(%n) { %mine = %n; if (%n > 0) return caller(%n - 1) @ %mine; return call(\"listed\") @ %mine; }"
       "echo(caller(1 + 1));",
       {"BackTrace: ->caller->caller->caller->listed", "4012"}},
   };
   Con::warnUndefinedVariables = true;
   for (const Case& item : cases)
   {
      EXPECT_EQ(printedBothWays(item.script), item.lines) << item.script;
      EXPECT_EQ(gEvalState.getFrameCount(), 0) << item.script;
   }
   Con::warnUndefinedVariables = false;
}

TEST_F(PreDecodedFormTest, EachCallFromOneSiteSeesWhatChangedSinceTheSitesLastCall)
{
   // A site calls its callee again and again, by a fused local-and-constant call and by a
   // number-frame call, while something between two of its calls changes what the callee is or
   // whether it can run in the copy: each call runs what a call made first from there would.
   addFileCommands();
   addBreakCommand();
   Namespace::global()->addCommand(
      StringTable::insert("setForm"), [](SimObject*, S32, const char** argv) { PreDecoding::setEnabled(strToBool(argv[1])); },
      "(on)", 2, 2);
   // change(%i) runs between the calls; each loop prints f(%i + 1) and g(%i, 2) from one site each.
   const std::string loop = "function loop() { for (%i = 0; %i < 4; %i++) { %r = f(%i + 1); %s = g(%i, 2);"
                            "  echo(%r SPC %s); change(%i); } }";
   const std::string tenfold = "function f(%x) { return %x * 10; } function g(%x, %y) { return %x * %y * 10; }";
   struct Case
   {
      std::string script;
      std::vector<std::string> lines;
   };
   const std::vector<std::string> changedAfterTwo = {"2 0", "3 2", "30 40", "40 60"};
   const std::vector<std::string> unchanged = {"2 0", "3 2", "4 4", "5 6"};
   const Case cases[] = {
      // Defined again by eval in the caller.
      {"function f(%x) { return %x + 1; } function g(%x, %y) { return %x * %y; }"
       "function change(%i) { if (%i == 1) eval(\"" + tenfold + "\"); }",
       changedAfterTwo},
      // Defined again by the callee itself, as it runs: its own call finishes in the old code.
      {"function f(%x) { if (%x == 2) eval(\"function f(%x) { return %x * 10; }\"); return %x + 1; }"
       "function g(%x, %y) { if (%x == 1) eval(\"function g(%x, %y) { return %x * %y * 10; }\"); return %x * %y; }"
       "function change(%i) {}",
       changedAfterTwo},
      // Defined again by the file that defined them, run again: the first file's block goes.
      {"evalAs(\"callees.cs\", \"function f(%x) { return %x + 1; } function g(%x, %y) { return %x * %y; }\");"
       "function change(%i) { if (%i == 1) evalAs(\"callees.cs\", \"" + tenfold + "\"); }",
       changedAfterTwo},
      // The callees' file loses its translation to breakpoints.
      {"evalAs(\"armed.cs\", \"function f(%x) { return %x + 1; } function g(%x, %y) { return %x * %y; }\");"
       "function change(%i) { if (%i == 1) armBreaks(\"armed.cs\"); }",
       unchanged},
      // The form switched off, then on again.
      {"function f(%x) { return %x + 1; } function g(%x, %y) { return %x * %y; }"
       "function change(%i) { if (%i == 1) setForm(0); if (%i == 2) setForm(1); }",
       unchanged},
      // Tracing switched on inside a callee and off again.
      {"function f(%x) { if (%x == 2) trace(1); if (%x == 3) trace(0); return %x + 1; }"
       "function g(%x, %y) { return %x * %y; } function change(%i) {}",
       {"2 0", "      Console trace is on.", "   Leaving f() - return 3", "   Entering g(1, 2)",
        "   Leaving g() - return 2", "   3 2", "   Entering f(3)", "Console trace is off.", "4 4", "5 6"}},
      // Tracing switched on between two calls and off between two others.
      {"function f(%x) { return %x + 1; } function g(%x, %y) { return %x * %y; }"
       "function change(%i) { if (%i == 1) trace(1); if (%i == 2) trace(0); }",
       {"2 0", "3 2", "      Console trace is on.", "   Leaving change() - return ", "   Entering f(3)",
        "   Leaving f() - return 4", "   Entering g(2, 2)", "   Leaving g() - return 4", "   4 4",
        "   Entering change(2)", "Console trace is off.", "5 6"}},
      // A file run without calls between two calls.
      {"function f(%x) { return %x + 1; } function g(%x, %y) { return %x * %y; }"
       "function change(%i) { if (%i == 1) evalWithoutCalls(\"quiet.cs\", \"echo(f(7));\"); }",
       unchanged},
      // Packages switched between calls: a bound site keeps the member it found, which the
      // package's definition does not replace.
      {"function f(%x) { return %x + 1; } function g(%x, %y) { return %x * %y; }"
       "package Tenfold { " + tenfold + " };"
       "function change(%i) { if (%i == 1) activatePackage(Tenfold); if (%i == 2) deactivatePackage(Tenfold); }",
       unchanged},
   };
   for (const Case& c : cases)
   {
      EXPECT_EQ(printedBothWays(c.script + loop + "loop();"), c.lines) << c.script;
   }
}

TEST_F(PreDecodedFormTest, ACallRunsItsOwnBlocksCodeWhereBlocksWentAndOthersCameAtTheSameDepth)
{
   // Each round defines a function again in a new block, and the block that defined it before
   // goes; a block made later may take a freed one's place in memory. Every call from the same
   // depth runs the code and constants of the block that defines its callee now.
   addFileCommands();
   struct Case
   {
      const char* script;
      std::vector<std::string> lines;
   };
   const Case cases[] = {
      // One site at one depth, its callee redefined between two calls.
      {"function loop() { for (%i = 0; %i < 6; %i++) {"
       "  evalAs(\"leaf.cs\", \"function leaf(%x) { return %x + \" @ %i * 100 @ \"; }\");"
       "  echo(leaf(%i + 1)); } }"
       "loop();",
       {"1", "102", "203", "304", "405", "506"}},
      // A recursion whose levels each redefine the leaf they then call, while the calls above
      // them are still running: the records at each depth held the recursion's block and the
      // leaves' blocks in turn.
      {"function down(%n) { if (%n == 0) return 0;"
       "  evalAs(\"leaf.cs\", \"function leaf(%x) { return %x * \" @ %n * 10 @ \"; }\");"
       "  return leaf(%n + 0) + down(%n - 1) + leaf(%n + 0); }"
       "function rounds() { for (%round = 0; %round < 3; %round++) echo(down(4)); }"
       "rounds();",
       {"400", "400", "400"}},
   };
   for (const Case& c : cases)
   {
      EXPECT_EQ(printedBothWays(c.script), c.lines) << c.script;
   }
}

class PreDecodedExecTest : public ScriptFileTest
{
protected:
   void TearDown() override
   {
      PreDecoding::setEnabled(true);
      Namespace::shutdown();
      ScriptFileTest::TearDown();
   }

   // The lines script printed with game/shared.cs compiled, after checking that the pre-decoded
   // form off and on printed the same. The file reads %inCaller and sets %fromFile.
   std::vector<std::string> printedBothWays(const char* script)
   {
      writeFile("game/shared.cs", "%fromFile = %inCaller + 1;\n");
      // The first exec compiles the file; every later one loads what it wrote.
      Con::evaluate("function compileOnce() { exec(\"game/shared.cs\"); } compileOnce();");
      std::vector<std::string> printedBy[2];
      for (const bool on : {false, true})
      {
         PreDecoding::setEnabled(on);
         ConsoleCapture capture;
         Con::evaluate(script);
         printedBy[on] = capture.texts();
      }
      EXPECT_EQ(printedBy[0], printedBy[1]);
      return printedBy[1];
   }

   std::string loading() const { return "Loading compiled script " + path("game/shared.cs") + "."; }
};

TEST_F(PreDecodedExecTest, AFileExecutedFromAFunctionSharesItsFrame)
{
   EXPECT_EQ(printedBothWays("function runsFile() { %inCaller = 40; for (%i = 0; %i < 3; %i++) {"
                             "  exec(\"game/shared.cs\"); echo(%fromFile); %inCaller = %fromFile; } }"
                             "runsFile();"),
             (std::vector<std::string>{loading(), "41", loading(), "42", loading(), "43"}));
}

TEST_F(PreDecodedExecTest, AFileExecutedFromAFunctionCalledWithNumbersSharesItsFrame)
{
   EXPECT_EQ(printedBothWays("function runsFile(%inCaller) { exec(\"game/shared.cs\"); return %fromFile; }"
                             "function caller() { %n = 40; echo(runsFile(%n + 0.5) SPC runsFile(%n * 2)); }"
                             "caller();"),
             (std::vector<std::string>{loading(), loading(), "41.5 81"}));
}

TEST_F(PreDecodedExecTest, AFileExecutedFromAFunctionCallingItselfWithALocalAndAConstantSharesItsFrame)
{
   EXPECT_EQ(printedBothWays("function runsFile(%inCaller) { if (%inCaller < 43) return runsFile(%inCaller + 1);"
                             "  exec(\"game/shared.cs\"); return %fromFile; }"
                             "echo(runsFile(40.5));"),
             (std::vector<std::string>{loading(), "44.5"}));
}
