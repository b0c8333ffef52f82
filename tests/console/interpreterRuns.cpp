/*
 * Runs short scripts through the interpreter and checks what they return, print and leave behind.
 * Results come back as text, so numbers are compared in their printed form. Tables of scripts go
 * through expectValues at the top level or through body inside a function, and messages are read
 * with printed(), usually after mCapture.clear() has dropped the earlier ones. Functions and
 * variables defined by one run are still there for the next run in the same test, so the order of
 * the runs often matters.
 */
#include "support/scriptRunFixture.h"

#include "console/namespace.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{
   struct Case
   {
      const char* script;
      const char* value;
   };

   // The cases run in order in one console, so a later one can see what an earlier one defined.
   // The script itself is the failure message.
   void expectValues(const std::vector<Case>& cases)
   {
      for (const Case& c : cases)
      {
         EXPECT_EQ(std::string(Con::evaluate(c.script, nullptr)), c.value) << c.script;
      }
   }

   // Local variables live in functions, so each case runs as a function body.
   std::string body(const char* statements)
   {
      // Each call defines a function under a new name, caseBody1, caseBody2 and so on, so a case
      // never redefines the function of an earlier one. The returned text is copied into a string
      // before anything else is evaluated.
      static int counter = 0;
      const std::string name = "caseBody" + std::to_string(++counter);
      const std::string script = "function " + name + "() { " + statements + " } return " + name + "();";
      return Con::evaluate(script.c_str(), nullptr);
   }

   // Counts the calls of countingInt, so a test can tell that a call really happened even when its
   // result is dropped.
   S32 gNativeCalls = 0;

   S32 countingInt(SimObject*, S32 argc, const char**)
   {
      gNativeCalls++;
      // argc includes the function's name: countingInt() arrives with 1 and gives 7,
      // countingInt(1) arrives with 2 and gives 0.
      return argc == 2 ? 0 : 7;
   }

   S32 argumentCount(SimObject*, S32 argc, const char**)
   {
      return argc;
   }

   F32 halfFloat(SimObject*, S32, const char** argv)
   {
      // argv[0] is the function's name. Reading argv[1] relies on the registration below, which
      // demands two entries.
      return F32(std::atof(argv[1]) / 2);
   }

   const char* longText(SimObject*, S32, const char**)
   {
      // 600 letters and the terminator. The memory comes from the console's return buffer, so
      // nothing is freed here.
      char* buffer = Con::allocReturnBuffer(601);
      std::memset(buffer, 'z', 600);
      buffer[600] = '\0';
      return buffer;
   }
}

TEST_F(ScriptRunTest, IntegersEnterTheStackAsThePartsSay)
{
   // Text "-7" read as unsigned wraps to a large number ending in 9, in 32 bits 4294967289, so its
   // remainder by 10 is 9. Printing keeps six significant digits, which turns 1000000 into 1e+06,
   // and 1e300 does not fit a variable's float form and becomes inf. C++ leaves shifts by the full
   // width or more and remainders by zero undefined, so the interpreter has to produce these
   // results by itself.
   const std::pair<const char*, const char*> cases[] = {
      // A constant enters without sign; leaving as text keeps the low 32 bits.
      {"%x = 0x80000000 | 0; return %x;", "-2147483648"},
      {"%x = (0x80000000 | 0) * 1.0; return %x;", "2.14748e+09"},
      // A text constant enters unsigned, a variable's integer form with its sign.
      {"%r = \"-7\" % 10; return %r;", "9"},
      {"%v = -7; %r = %v % 10; return %r;", "-7"},
      {"%i = 999999; %i++; return %i;", "1e+06"},
      {"%m = -2147483648; %n = -1; return %m % %n;", "0"},
      {"%n = -1; return ((1 / 0) | 0) % %n;", "0"},
      {"return 7 % 0;", "0"},
      {"return 1 << 64;", "0"},
      {"return 1 << 31;", "-2147483648"},
      {"%n = -8; return %n >> 70;", "-1"},
      {"%n = -8; return %n >> 1;", "-4"},
      {"return 0x100 >> 4;", "16"},
      {"return ~0;", "-1"},
      {"return !5;", "0"},
      {"return 6 ^ 3;", "5"},
      {"return (0 / 0) | 0;", "0"},
      {"return 1 / 0;", "inf"},
      {"return -(1 / 0);", "-inf"},
      {"return 7 / 2;", "3.5"},
      {"return 1e300 * 1e300 | 1;", "1"},
      {"%f = 1e300; return %f;", "inf"},
      {"%f = 0.1; return %f;", "0.1"},
      {"return 3 > 2 && 2 > 3;", "0"},
      {"return 3 > 2 || 2 > 3;", "1"},
      {"return 2.5 == 2.5;", "1"},
   };
   for (const auto& [statements, value] : cases)
   {
      EXPECT_EQ(body(statements), value) << statements;
   }
}

// Each operator takes its operands in source order, whichever of them is on top of the stack;
// operands that differ catch a swapped or mistaken operator.
TEST_F(ScriptRunTest, EveryBinaryNumberOperatorKeepsItsOperandOrder)
{
   // Hides the Case declared at the top of the file for the length of this test.
   struct Case
   {
      const char* op;
      const char* left;
      const char* right;
      const char* value;
   };
   // Pairs such as 7 - 2 and 2 - 7 tell a swapped operand apart, and equal operands tell < from <=
   // and > from >=. In binary, 1100 & 1010 is 1000, which is 8.
   const Case cases[] = {
      {"+", "7", "2", "9"},   {"-", "7", "2", "5"},    {"-", "2", "7", "-5"},  {"*", "7", "2", "14"},
      {"/", "7", "2", "3.5"}, {"/", "2", "8", "0.25"}, {"==", "7", "2", "0"},  {"==", "2", "2", "1"},
      {"!=", "7", "2", "1"},  {"!=", "2", "2", "0"},   {"<", "2", "7", "1"},   {"<", "7", "2", "0"},
      {"<=", "2", "2", "1"},  {"<=", "7", "2", "0"},   {">", "7", "2", "1"},   {">", "2", "7", "0"},
      {">=", "2", "2", "1"},  {">=", "2", "7", "0"},   {"%", "7", "3", "1"},   {"%", "3", "7", "3"},
      {"&", "12", "10", "8"}, {"|", "12", "3", "15"},  {"^", "12", "10", "6"}, {"<<", "3", "2", "12"},
      {">>", "12", "2", "3"},
   };
   for (const Case& c : cases)
   {
      // The operands pass through variables, as in "%a = 7; %b = 2; return %a - %b;", so they are
      // loaded when the operator runs and not written as constants beside it.
      const std::string statements =
         std::string("%a = ") + c.left + "; %b = " + c.right + "; return %a " + c.op + " %b;";
      EXPECT_EQ(body(statements.c_str()), c.value) << statements;
   }
   // Negation keeps the fraction, while ! gives 0 for 2.5 and 1 for the zero left by the
   // subtraction.
   EXPECT_EQ(body("%a = 2.5; return -%a @ \"|\" @ !%a @ \"|\" @ !(%a - 2.5);"), "-2.5|0|1");
}

TEST_F(ScriptRunTest, TextsJoinCompareAndConvert)
{
   // Addition binds tighter than joining, so 1 @ 2 + 3 joins "1" and "5". A text used as a number
   // counts by its leading digits, making "12abc" + 1 equal 13. In the last case "2" and "2.5"
   // differ as texts, giving 0, while the numeric comparison gives 1.
   expectValues({
      {"return \"a\" @ \"b\";", "ab"},
      {"return \"a\" SPC \"b\" TAB \"c\";", "a b\tc"},
      {"return \"a\" NL \"b\";", "a\nb"},
      {"return \"Abc\" $= \"aBC\";", "1"},
      {"return \"abc\" !$= \"abd\";", "1"},
      {"return \"12abc\" + 1;", "13"},
      {"return \"x\" @ 1 + 2 @ \"y\";", "x3y"},
      {"return 1 @ 2 + 3;", "15"},
      {"return (\"2\" $= 2.5) @ (\"2\" == 2.0);", "01"},
   });
}

TEST_F(ScriptRunTest, VariablesAndArrays)
{
   EXPECT_EQ(result("$result = 5; $result = $result * 2;"), "10");
   // Indices are joined to the name with underscores between them, so $a[1, 2] and $a1_2 are the
   // same variable.
   EXPECT_EQ(result("$a[1, 2] = \"x\"; $result = $a1_2;"), "x");
   // A bare word as index means its own text: $bk and $b[k] both read the 3 stored above.
   EXPECT_EQ(result("$b[\"k\"] = 3; $result = $bk + $b[k];"), "6");
   EXPECT_EQ(result("$result = $neverSet @ \"|\";"), "|");
   // Variable names ignore case, so the second assignment overwrites the first.
   EXPECT_EQ(body("%a = 1; %A = 2; return %a;"), "2");
   // Missing parameters are unset in the new frame.
   EXPECT_EQ(run("function two(%a, %b) { return %a @ \"-\" @ %b @ \"-\" @ (%b + 0); } return two(1);"),
             "1--0");
   EXPECT_EQ(run("function one(%a) { return %a; } return one(1, 2, 3);"), "1");
   // Variables found once are not found again after they are gone: deleted by pattern, or left
   // behind in the frame of a call that returned.
   EXPECT_EQ(body("$gone = 2; %a = $gone; deleteVariables(\"$gone\"); return $gone @ \"|\" @ %a;"), "|2");
   EXPECT_EQ(
      run("function setLocal() { %left = 5; return %left; } function readLocal() { return %left @ \"|\"; }"
          "setLocal(); return readLocal();"),
      "|");
}

TEST_F(ScriptRunTest, ControlFlow)
{
   // The for loop adds 0, 1, 2, 4 and 5 to reach 12: continue skips 3 but still runs the
   // increment, and break leaves at 6 before adding it. switch$ compares texts without regard to
   // case, so "B" takes the branch of "b".
   const std::pair<const char*, const char*> cases[] = {
      {"if (0) return 1; else if (1) return 2; return 3;", "2"},
      {"%s = 0; for (%i = 0; %i < 10; %i++) { if (%i == 3) continue; if (%i == 6) break; %s += %i; } return "
       "%s;",
       "12"},
      {"%i = 0; while (%i < 5) %i++; return %i;", "5"},
      {"switch (2) { case 1: return \"one\"; case 2 or 3: return \"two\"; default: return \"other\"; }",
       "two"},
      {"switch$ (\"B\") { case \"a\": return 1; case \"b\": return 2; } return 3;", "2"},
      {"return 1 ? \"yes\" : \"no\";", "yes"},
      {"%s = \"\"; for (%i = 0; %i < 3; %i++) for (%j = 0; %j < 2; %j++) %s = %s @ %i @ %j; return %s;",
       "000110112021"},
   };
   for (const auto& [statements, value] : cases)
   {
      EXPECT_EQ(body(statements), value) << statements;
   }
}

TEST_F(ScriptRunTest, FunctionsRecurseAndReturnTexts)
{
   // fib has to keep the result of its first call while the second one runs. A parameter written
   // as $gp is the global itself, so 9 is still there after the call has returned.
   expectValues({
      {"function fib(%n) { if (%n < 2) return %n; return fib(%n - 1) + fib(%n - 2); } return fib(15);",
       "610"},
      {"function greet(%who) { return \"hi \" @ %who; } return greet(\"bob\") @ \"!\";", "hi bob!"},
      {"function CaseBlindName() { return 1; } return caseblindNAME();", "1"},
      {"function setG(%x) { $g = %x; } setG(4); return $g;", "4"},
      {"function globalParam($gp) { return $gp; } globalParam(9); return $gp;", "9"},
   });
}

TEST_F(ScriptRunTest, NamespacesPackagesAndParentCalls)
{
   // Makes BaseThing the parent of Thing. Both Parent::name() and the inherited only() depend on
   // this link.
   Con::linkNamespaces("BaseThing", "Thing");
   // Inside a package, Parent:: reaches the definition the package covers. The third case stores
   // the first answer in $a before deactivating, so the text joins a result from each state.
   expectValues({
      {"function BaseThing::name() { return \"base\"; } function Thing::name() { return \"thing:\" @ "
       "Parent::name(); }"
       "return Thing::name();",
       "thing:base"},
      {"function BaseThing::only() { return \"inherited\"; } return Thing::only();", "inherited"},
      {"function pf() { return \"plain\"; } package P1 { function pf() { return \"p1:\" @ Parent::pf(); } };"
       "activatePackage(P1); $a = pf(); deactivatePackage(P1); return $a @ \",\" @ pf();",
       "p1:plain,plain"},
   });
}

TEST_F(ScriptRunTest, ACallSiteKeepsTheMemberItResolved)
{
   run("function target() { return \"base\"; } function site() { return target(); }"
       "package Swap { function target() { return \"package\"; } };");
   // This first call makes the site inside site() resolve target while the package is still
   // inactive; the next checks depend on it.
   EXPECT_EQ(run("return site();"), "base");
   run("activatePackage(Swap);");
   // The site resolved before the package change keeps the base definition; a new site sees
   // the package's.
   EXPECT_EQ(run("return site() @ \",\" @ target();"), "base,package");
   run("deactivatePackage(Swap);");
   // A redefinition reuses the member, so the site sees it.
   run("function target() { return \"redefined\"; }");
   EXPECT_EQ(run("return site();"), "redefined");
}

TEST_F(ScriptRunTest, CallEvalAndIsFunction)
{
   run("function joined(%a, %b) { return %a @ %b; }");
   EXPECT_EQ(run("return call(\"joined\", \"x\", \"y\");"), "xy");
   // echo returns nothing, so the result is empty and its joined arguments are found in the
   // printed output.
   EXPECT_EQ(run("call(\"echo\", \"a\", \"b\");"), "");
   EXPECT_EQ(printed().back(), "ab");
   EXPECT_EQ(run("return isFunction(\"joined\") @ isFunction(\"nothingLikeIt\");"), "10");
   // Asking about an unknown function must not add its name to the string table, so the lookup is
   // null before and after the question.
   EXPECT_EQ(StringTable::lookup("neverInternedFunctionName"), nullptr);
   EXPECT_FALSE(Con::isFunction("neverInternedFunctionName"));
   EXPECT_EQ(StringTable::lookup("neverInternedFunctionName"), nullptr);

   // eval shares the caller's locals; named evaluation gets a frame of its own.
   EXPECT_EQ(run("function evalLocal() { eval(\"%made = 5;\"); return %made; } return evalLocal();"), "5");
   EXPECT_EQ(run("function evalReads() { %v = 3; return eval(\"return %v + 1;\"); } return evalReads();"),
             "4");
}

TEST_F(ScriptRunTest, NamedEvaluationHasItsOwnFrame)
{
   // Gives the test a frame of its own for local variables. Evaluations without a file name share
   // it, which is how the first one reads "outer".
   gEvalState.pushFrame(StringTable::insert("host"), nullptr);
   Con::setLocalVariable("seen", "outer");
   EXPECT_EQ(std::string(Con::evaluate("return %seen;", nullptr)), "outer");
   EXPECT_EQ(std::string(Con::evaluate("return %seen @ \"|\";", "named.cs")), "|");
   // The assignment lands in the named evaluation's own frame, so the host's value is unchanged
   // when read next.
   Con::evaluate("%seen = \"changed\";", "named.cs");
   EXPECT_EQ(std::string(Con::evaluate("return %seen;", nullptr)), "outer");
}

TEST_F(ScriptRunTest, NativeCallsFromNativeCode)
{
   run("function add3(%a, %b, %c) { return %a + %b + %c; }");
   // The count includes the function's name, so three arguments make 4.
   EXPECT_EQ(std::string(Con::callFunction(4, "add3", "1", "2", "3")), "6");
   // The three texts must stay valid side by side until the call. If they shared one buffer, each
   // would read 30 and the sum would be 90.
   const char* argv[] = {"add3", Con::getIntArg(10), Con::getIntArg(20), Con::getIntArg(30)};
   EXPECT_EQ(std::string(Con::executeGlobal(4, argv)), "60");

   mCapture.clear();
   EXPECT_EQ(std::string(Con::callFunction(1, "noSuchGlobal")), "");
   EXPECT_EQ(printed(), std::vector<std::string>{"noSuchGlobal: Unknown command."});

   // A null object with a single entry gives an empty text.
   const char* tooFew[] = {"echoLike"};
   EXPECT_EQ(std::string(Con::execute(nullptr, 1, tooFew)), "");
}

TEST_F(ScriptRunTest, NativeResults)
{
   // The two numbers are the smallest and largest argc accepted, name included: countingInt takes
   // up to two arguments and halfFloat exactly one.
   Namespace::global()->addCommand(StringTable::insert("countingInt"), countingInt, "(x)", 1, 3);
   Namespace::global()->addCommand(StringTable::insert("halfFloat"), halfFloat, "(x)", 2, 2);
   Namespace::global()->addCommand(StringTable::insert("longText"), longText, "()", 1, 1);

   gNativeCalls = 0;
   // The first call's 7 is dropped and the second returns 0, so the condition fails. The count of
   // 2 shows that both calls ran, once each.
   EXPECT_EQ(run("countingInt(); if (countingInt(1)) return \"yes\"; return \"no\";"), "no");
   EXPECT_EQ(gNativeCalls, 2);
   EXPECT_EQ(run("return countingInt() + halfFloat(5);"), "9.5");
   // The same result is used as text, keeping 2.5, and as an integer, which drops the fraction.
   EXPECT_EQ(run("return halfFloat(5) @ \"|\" @ (halfFloat(5) | 0);"), "2.5|2");
   EXPECT_EQ(run("return longText();"), std::string(600, 'z'));
   // The long result must also survive when text already stands before it and more is added
   // behind.
   EXPECT_EQ(run("return \"<\" @ longText() @ \">\";"), "<" + std::string(600, 'z') + ">");

   // A call with more than twenty arguments passes the first twenty.
   Namespace::global()->addCommand(StringTable::insert("argumentCount"), argumentCount, "(...)", 1, 0);
   // 21 is the twenty arguments that are passed plus the name. A maximum of 0 in the registration
   // sets no upper limit, so the call is accepted.
   EXPECT_EQ(run("return argumentCount(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25);"),
             "21");
   mCapture.clear();
   // Here the maximum is 3, so the call is refused: $n ends up empty, and the usage text from the
   // registration is printed after the error.
   EXPECT_EQ(run("$n = countingInt(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25);\n"
                 "return $n;"),
             "");
   EXPECT_EQ(printed(), (std::vector<std::string>{"<input> (1): ::countingInt - wrong number of arguments.",
                                                  "<input> (1): usage: (x)"}));
}

TEST_F(ScriptRunTest, MessagesOfFailedCalls)
{
   const std::pair<const char*, const char*> cases[] = {
      {"missingFunction(1);", "<input> (1): Unable to find function missingFunction"},
      {"Nowhere::missing();", "<input> (1): Unable to find function Nowhere::missing"},
      {"echo();", "<input> (1): ::echo - wrong number of arguments."},
      {"nobody.doIt(1);", "<input> (1): Unable to find object: 'nobody' attempting to call function 'doIt'"},
      {"function f() { %x = echo(\"a\"); } f();",
       "<input> (1): Call to echo in f uses result of void function call."},
      {"%o = new NoSuchClass();", "<input> (1): Unable to instantiate non-conobject class NoSuchClass."},
   };
   for (const auto& [script, message] : cases)
   {
      mCapture.clear();
      // A statement after the failing one gives its position a line.
      run((std::string(script) + "\n$afterwards = 1;").c_str());
      const std::vector<std::string> lines = printed();
      // The message is searched for among all the lines, because some cases print more than one,
      // such as the "a" that echo itself writes.
      EXPECT_NE(std::find(lines.begin(), lines.end(), message), lines.end()) << script;
   }
}

TEST_F(ScriptRunTest, MessagesOfMissingVariables)
{
   // Outside a function a local variable cannot be made.
   run("%outside = 1;");
   EXPECT_EQ(printed(),
             std::vector<std::string>{"Accessing local variable in global scope... failed: %outside"});

   // Reading a variable never set says so only when asked to; set ones say nothing.
   mCapture.clear();
   // Unset variables join as empty text, so only the 1 of %set remains.
   EXPECT_EQ(body("%set = 1; return %unset @ $unsetToo @ %set;"), "1");
   EXPECT_TRUE(printed().empty());
   Con::warnUndefinedVariables = true;
   EXPECT_EQ(body("%set = 1; return %unset @ $unsetToo @ %set;"), "1");
   // The switch is global and is turned back off before the output is checked, so it does not
   // affect later tests.
   Con::warnUndefinedVariables = false;
   EXPECT_EQ(printed(), (std::vector<std::string>{"Variable referenced before assignment: %unset",
                                                  "Variable referenced before assignment: $unsetToo"}));
}

TEST_F(ScriptRunTest, ComponentsOfTextValues)
{
   // x, y and z stand for the first, second and third word. Writing past the end fills up with
   // empty words, so .z on an empty text gives two spaces and 7, while reading a missing word
   // gives empty text. Writing to .w changes nothing.
   const std::pair<const char*, const char*> cases[] = {
      {"%v = \"1 2 3\"; %v.y = 7; return %v;", "1 7 3"}, {"%v = \"1\"; %v.y = 7; return %v;", "1 7"},
      {"%v = \"\"; %v.z = 7; return %v;", "  7"},        {"%v = \"1 2 3\"; return %v.z @ %v.x;", "31"},
      {"%v = \"1 2\"; return %v.z @ \"|\";", "|"},       {"%v = \"4 5\"; return %v.y * 2;", "10"},
      {"%v = \"4 5\"; %v.w = 1; return %v;", "4 5"},
   };
   for (const auto& [statements, value] : cases)
   {
      EXPECT_EQ(body(statements), value) << statements;
   }
}

TEST_F(ScriptRunTest, TaggedStringsAreNumberedOnce)
{
   const std::string first = run("return 'tagged text';");
   // The value has the marker byte 1 in front and at least one more character behind it.
   ASSERT_GE(first.size(), 2u);
   EXPECT_EQ(first[0], '\x01');
   // The same text gets the same value twice within one function and again in a later run, so the
   // numbering outlasts a single evaluation.
   EXPECT_EQ(run("function tagTwice() { return 'tagged text' @ \"|\" @ 'tagged text'; } return tagTwice();"),
             first + "|" + first);
   EXPECT_NE(run("return 'another tag';"), first);
}

TEST_F(ScriptRunTest, TracingPrintsEntriesAndResults)
{
   run("function traced(%a, %b) { return %a + %b; }");
   // The function is defined before tracing starts and tracing stops before the check, so the
   // output holds only the entry and exit of this one call.
   gEvalState.traceOn = true;
   mCapture.clear();
   run("traced(1, 2);");
   gEvalState.traceOn = false;
   EXPECT_EQ(printed(), (std::vector<std::string>{"Entering traced(1, 2)", "Leaving traced() - return 3"}));
}
