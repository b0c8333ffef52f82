/*
 * Feeds script text to the parser and compares the result code, the printed tree and the console
 * messages with what is expected. Valid text goes through a helper that prints the tree in prefix
 * form, so grouping shows as nesting; invalid text is parsed while a capture holds the console
 * output. The parser's syntax error mark outlives a single parse, so the fixture clears it around
 * each test. Later tests cover the error context, the limit on nesting, the line numbers kept in
 * nodes and the lookup of a parser by file name.
 */
#include "support/consoleCapture.h"
#include "support/consoleStateFixture.h"
#include "support/scriptTestSupport.h"

#include "console/console.h"
#include "console/scriptParserEntry.h"

#include <string>
#include <vector>

namespace
{
   class ScriptParserTest : public ConsoleStateTest
   {
   protected:
      void SetUp() override { ScriptParser::clearSyntaxError(); }
      // The parser's own mark is cleared first, then the base class takes down the console state.
      void TearDown() override
      {
         ScriptParser::clearSyntaxError();
         ConsoleStateTest::TearDown();
      }
   };

   // The tree text puts the operator before its operands, parts statements with "; " and wraps
   // bodies in braces. A trailing f marks a float constant, and a lone - stands for a loop part
   // that was left out.
   struct TreeCase
   {
      const char* text;
      const char* tree;
   };

   // The checks do not stop the loop, so one run reports all the rows that differ. The script text
   // is the failure message, as the printed tree alone would not tell which row it came from.
   void expectTrees(const std::vector<TreeCase>& cases)
   {
      for (const TreeCase& c : cases)
      {
         const ParseOutcome outcome = parseText(c.text);
         EXPECT_EQ(outcome.result, ScriptParser::Success) << c.text;
         EXPECT_EQ(printTree(outcome.root), c.tree) << c.text;
      }
   }

   // The capture spans the whole list. The result code alone is compared, so a change in the
   // wording of a message does not break these rows.
   void expectSyntaxErrors(const std::vector<const char*>& texts)
   {
      ConsoleCapture capture;
      for (const char* text : texts)
      {
         EXPECT_EQ(parseText(text).result, ScriptParser::SyntaxError) << text;
      }
   }
}

// Nesting shows both precedence and grouping. 1 - 2 - 3 prints as (- (- 1 2) 3), so equal
// operators group to the left. Joining with @ is looser than << and + but tighter than ==, which
// is why %y == %a @ %b compares %y with the joined text.
TEST_F(ScriptParserTest, BinaryOperatorsFollowThePrecedenceTable)
{
   expectTrees({
      {"%x = 1 + 2 * 3;", "(= %x (+ 1 (* 2 3)))"},
      {"%x = 1 - 2 - 3;", "(= %x (- (- 1 2) 3))"},
      {"%x = %s @ 1 + 2;", "(= %x (@ %s (+ 1 2)))"},
      {"%x = %y == %a @ %b;", "(= %x (== %y (@ %a %b)))"},
      {"%x = a || b && c | d ^ e & f == g < h;", "(= %x (|| a (&& b (| c (^ d (& e (== f (< g h))))))))"},
      {"%x = 1 << 2 + 3 @ 4;", "(= %x (@ (<< 1 (+ 2 3)) 4))"},
      {"%x = a $= b !$= c SPC d;", "(= %x (SPC (!$= ($= a b) c) d))"},
      {"%x = a % b / c * d;", "(= %x (* (/ (% a b) c) d))"},
      {"%x = a != b >= c <= d > e;", "(= %x (!= a (> (<= (>= b c) d) e)))"},
      {"%x = a NL b TAB c;", "(= %x (TAB (NL a b) c))"},
      {"%x = a >> b & c;", "(= %x (& (>> a b) c))"},
   });
}

// Member access is applied before a prefix operator, so -%a.b negates the field. The prefix
// operator in turn comes before any binary one: -%a * 2 multiplies the negated value, and !%a ==
// %b compares the result of the negation.
TEST_F(ScriptParserTest, UnaryAndPostfixOperatorsBindTightest)
{
   expectTrees({
      {"%x = -%a.b;", "(= %x (neg (. %a b)))"},
      {"%x = !%a == %b;", "(= %x (== (! %a) %b))"},
      {"%x = ~-!*%a;", "(= %x (~ (neg (! (* %a)))))"},
      {"%x = -%a * 2;", "(= %x (* (neg %a) 2))"},
      {"%x = %o->child-->deep;", "(= %x (--> (-> %o child) deep))"},
      {"%x = %o->(%n).f[1, 2];", "(= %x (. (-> %o %n) f[(, 1 2)]))"},
      {"%x = 5 - -3;", "(= %x (- 5 (neg 3)))"},
   });
}

// Unlike in C, a second conditional takes the whole first one as its test. In 1 ? 2 : 3 ? 4 : 5
// the first part gives 2, which is true, so the value is 4; grouping to the right would give 2.
TEST_F(ScriptParserTest, TheConditionalIsLoosestAndGroupsToTheLeft)
{
   expectTrees({
      {"%x = 1 ? 2 : 3 ? 4 : 5;", "(= %x (? (? 1 2 3) 4 5))"},
      {"%x = a || b ? c + 1 : d @ e;", "(= %x (? (|| a b) (+ c 1) (@ d e)))"},
      {"%x = a ? b ? c : d : e;", "(= %x (? a (? b c d) e))"},
   });
}

// An assignment inside an expression takes all that follows it: %y + %a = 5 + 1 stores 6 in %a and
// adds that to %y. The forms ++ and -- have no node of their own but become += and -= with a float
// 1. A braced list shows up in the tree as its first value.
TEST_F(ScriptParserTest, AssignmentsAreExpressionsThatExtendToTheRight)
{
   expectTrees({
      {"%a = %b = 5;", "(= %a (= %b 5))"},
      {"%a = 1 ? 2 : 3;", "(= %a (? 1 2 3))"},
      {"%a++;", "(+= %a 1f)"},
      {"%a--;", "(-= %a 1f)"},
      {"%a[1, 2] = 5;", "(= %a[(, 1 2)] 5)"},
      {"%a[%i]++;", "(+= %a[%i] 1f)"},
      {"%a += %b * 2;", "(+= %a (* %b 2))"},
      {"%a %= 2; %a &= 3; %a ^= 4; %a |= 5; %a <<= 6; %a >>= 7; %a -= 8; %a *= 9; %a /= 10;",
       "(%= %a 2); (&= %a 3); (^= %a 4); (|= %a 5); (<<= %a 6); (>>= %a 7); (-= %a 8); (*= %a 9); (/= %a "
       "10)"},
      {"%x = %y + %a = 5 + 1;", "(= %x (+ %y (= %a (+ 5 1))))"},
      {"%o.f = 1; %o.f[2] = 3; %o.f++; %o.f[1] -= 2;",
       "(.= %o f 1); (.= %o f[2] 3); (.+= %o f 1f); (.-= %o f[1] 2)"},
      {"%o.f = {1, 2, 3};", "(.= %o f 1)"},
   });
}

// The parent prefix is matched without regard to case, and single quotes make a tagged string. The
// word break is a plain name when more of an expression follows it or when it stands as a value,
// so it is a statement only by its position.
TEST_F(ScriptParserTest, CallsOfEveryKind)
{
   expectTrees({
      {"foo();", "(call foo)"},
      {"foo(1, \"a\", 'b', 1.5);", "(call foo 1 \"a\" tag\"b\" 1.5f)"},
      {"Ns::foo(%a);", "(call Ns::foo %a)"},
      {"Parent::foo(%a); PARENT::bar();", "(parent Parent::foo %a); (parent Parent::bar)"},
      {"%o.foo(1).bar();", "(method bar (method foo %o 1))"},
      {"f(a(), b());", "(call f (call a) (call b))"},
      {"break.go();", "(method go break)"},
      {"%x = break;", "(= %x break)"},
   });
}

// A missing name prints as "". The colon inside %a ? %b : c belongs to the conditional and does
// not start a parent name. In a body the field assignments come before the nested objects, and the
// tree keeps them as two separate groups.
TEST_F(ScriptParserTest, ObjectCreation)
{
   expectTrees({
      {"new ScriptObject(Name);", "(new ScriptObject Name)"},
      {"new ScriptObject() { x = 1; };", "(new ScriptObject \"\" {(.= new x 1)})"},
      {"new (%cls)([%n] : Proto, 1, 2);", "(new %cls [%n] : Proto (1 2))"},
      {"new Xo(, 1);", "(new Xo \"\" (1))"},
      {"new Xo(:P) { a[1] = 2; datablock = Dval; new Yo(c) { }; new Zo(); };",
       "(new Xo \"\" : P {(.= new a[1] 2) (.= new datablock Dval)} {(new Yo c) (new Zo \"\")})"},
      {"%o = new Xo(%a ? %b : c);", "(= %o (new Xo (? %a %b c)))"},
      {"newmsg Notice(n : P) { f = 1; };", "(newmsg Notice n : P {(.= new f 1)})"},
      {"newmsg Notice();", "(newmsg Notice \"\")"},
      {"datablock Dblock(Name : Base) { a = 1; b[2] = 3; };",
       "(datablock Dblock Name : Base {(.= new a 1) (.= new b[2] 3)})"},
      {"new Xo().go();", "(method go (new Xo \"\"))"},
   });
}

// An else belongs to the nearest if, and an empty else leaves no trace in the tree. The while and
// for statements share one loop node; a missing test becomes the constant 1, so such a loop runs
// until something leaves it. A do loop takes no semicolon after its condition.
TEST_F(ScriptParserTest, StatementsAndBlocks)
{
   expectTrees({
      {"if (a) if (b) x(); else y();", "(if a {(if b {(call x)} else {(call y)})})"},
      {"if (a) {} else {}", "(if a {})"},
      {"while (%i < 3) { %i++; continue; break; }", "(loop - (< %i 3) - {(+= %i 1f) (continue) (break)})"},
      {"do x(); while (a)", "(do - a - {(call x)})"},
      {"for (;;) { break; }", "(loop - 1 - {(break)})"},
      {"for (%i = 0; %i < 3; %i++) f();", "(loop (= %i 0) (< %i 3) (+= %i 1f) {(call f)})"},
      {"for (%i = 0;;) f(); for (; a;) f(); for (;; b()) f();",
       "(loop (= %i 0) 1 - {(call f)}); (loop - a - {(call f)}); (loop - 1 (call b) {(call f)})"},
      {"return; return 5;", "(return); (return 5)"},
      {"/// docs\nfoo();", "doc\" docs\\x0A\"; (call foo)"},
   });
}

// There is no switch node. Clauses turn into nested ifs, "or" turns into ||, and default becomes
// the last else. The switched expression is repeated in each comparison, made with == for switch
// and $= for switch$. In case %c ? 1 : 2: the first colon is the conditional's and the second ends
// the label.
TEST_F(ScriptParserTest, SwitchClausesBecomeComparisonChains)
{
   expectTrees({
      {"switch (%x) { case 1: a(); case 2 or 3: b(); default: c(); }",
       "(if (== %x 1) {(call a)} else {(if (|| (== %x 2) (== %x 3)) {(call b)} else {(call c)})})"},
      {"switch$ (%s) { case \"a\" or b or c: x(); }",
       "(if (|| (|| ($= %s \"a\") ($= %s b)) ($= %s c)) {(call x)})"},
      {"switch (%x) { case 1: default: }", "(if (== %x 1) {})"},
      {"switch (%x) { case %c ? 1 : 2: }", "(if (== %x (? %c 1 2)) {})"},
   });
}

// A package leaves no node either: its functions join the root list in source order and carry the
// package name themselves, so code walking the list must look at the function node to learn its
// package.
TEST_F(ScriptParserTest, FunctionsAndPackages)
{
   expectTrees({
      {"function f() {}", "(function f () {})"},
      {"function Ns::f(%a, %b) { return %a; }", "(function Ns::f (%a %b) {(return %a)})"},
      {"package P { function f() {} function Nsp::g() {} };",
       "(function f () package P {}); (function Nsp::g () package P {})"},
      {"a(); package P { function f() {} }; b();", "(call a); (function f () package P {}); (call b)"},
   });
}

// Several rows differ from valid text by one detail: a package or datablock without the closing
// semicolon, a datablock without a name, a field after a nested object, a clause after default. A
// bare value such as 5; or %a + 1; is no statement, and parentheses around a target make it unfit
// for assignment.
TEST_F(ScriptParserTest, SyntaxErrorsOfTheGrammar)
{
   expectSyntaxErrors({
      "package P { function f() {} }",
      "package P { };",
      "package P { foo(); };",
      "datablock D(Name) {};",
      "datablock D() { a = 1; };",
      "datablock D(N) { a = 1; }",
      "%a + 1;",
      "(foo());",
      "(%a) = 5;",
      "(%o.f) = 5;",
      "5;",
      "%a;",
      "x y;",
      "{ foo(); }",
      "if (a) { function f() {} }",
      "namespace x;",
      "foo() bar();",
      "$0a = 1;",
      "#;",
      "do {} while (a);",
      "switch (%x) { }",
      "switch (%x) { default: a(); }",
      "switch (%x) { case 1: default: a(); case 2: }",
      "new X() { f(); };",
      "new X() { new Y(); a = 1; };",
      "new X() { newmsg Y(); };",
      "newmsg X(, 1);",
      "%o.f = {};",
      "function f(%a,) {}",
      "foo(",
      "%x = 1.5.3;",
      "continue",
      "foo(\"\\x4\");",
   });
}

// A root that is not null is no sign of success. The three complete statements stay reachable
// while c d; adds nothing, so a caller has to go by the result code or the error mark.
TEST_F(ScriptParserTest, DeclarationsBeforeAnErrorStayInTheRootList)
{
   ConsoleCapture capture;
   const ParseOutcome outcome = parseText("a(); function f() {} if (x) b(); c d;");
   EXPECT_EQ(outcome.result, ScriptParser::SyntaxError);
   EXPECT_EQ(printTree(outcome.root), "(call a); (function f () {}); (if x {(call b)})");
   EXPECT_TRUE(ScriptParser::hasSyntaxError());
}

// Without a file name there is no line prefix and no context report, and $ScriptError keeps the
// value it had.
TEST_F(ScriptParserTest, EvaluatedTextReportsTheMessageAlone)
{
   ConsoleCapture capture;
   Con::setVariable("$ScriptError", "");
   EXPECT_EQ(parseText("x y;").result, ScriptParser::SyntaxError);
   EXPECT_EQ(capture.texts(), std::vector<std::string>{"parse error"});
   EXPECT_STREQ(Con::getVariable("$ScriptError"), "");
}

TEST_F(ScriptParserTest, AFileErrorPrintsTheContextAndSetsTheErrorVariables)
{
   ConsoleCapture capture;
   Con::setVariable("$ScriptError", "");
   EXPECT_EQ(parseText("ok();\nx y;\nfoo();\n", "game/main.cs").result, ScriptParser::SyntaxError);
   const std::vector<CapturedLine> expected = {
      {ConsoleLogEntry::Error, "game/main.cs Line: 2 - parse error"},
      {ConsoleLogEntry::Warning, ">>> Advanced script error report.  Line 2."},
      {ConsoleLogEntry::Warning, ">>> Some error context, with ## on sides of error halt:"},
      // The first character of the text is never part of the context.
      {ConsoleLogEntry::Error, "k();\nx y;\n##f##oo();\n"},
      {ConsoleLogEntry::Warning, ">>> Error report complete.\n"},
   };
   EXPECT_EQ(capture.lines(), expected);
   EXPECT_STREQ(Con::getVariable("$ScriptError"), "game/main.cs Line: 2 - Syntax error.");
   // The counter's starting value is not fixed, so it is kept here and the next error is checked
   // against it.
   const S32 hash = Con::getIntVariable("$ScriptErrorHash");
   EXPECT_GE(hash, 1000);

   // This empties the captured lines but not the script variables, so the second message is added
   // below the first in $ScriptError.
   capture.clear();
   EXPECT_EQ(parseText("function f() {", "other.cs").result, ScriptParser::SyntaxError);
   // Index 3 is the context, after the message and the two heading lines. The text ran out, so no
   // character is enclosed and a single ## closes it.
   EXPECT_EQ(capture.texts()[3], "unction f() {##");
   EXPECT_STREQ(Con::getVariable("$ScriptError"),
                "game/main.cs Line: 2 - Syntax error.\nother.cs Line: 1 - Syntax error.");
   EXPECT_EQ(Con::getIntVariable("$ScriptErrorHash"), hash + 1);
}

TEST_F(ScriptParserTest, AnErrorAtTheEndOfTheLastLineMarksTheEndOfTheText)
{
   ConsoleCapture capture;
   EXPECT_EQ(parseText("f();\nx y;", "a.cs").result, ScriptParser::SyntaxError);
   EXPECT_EQ(capture.texts()[3], "();\nx y;##");
}

TEST_F(ScriptParserTest, TheErrorContextIsBounded)
{
   ConsoleCapture capture;
   // Going back, a line break ends the context once 256 characters are taken.
   const std::string line1 = "//" + std::string(398, 'a');
   const std::string line2 = "//" + std::string(398, 'b');
   // Both comment lines are 400 characters long. Going back from the marked m, the breaks around x
   // y; come after a few characters and are passed; the one before line2 comes after more than
   // 256, so line1 is left out.
   std::string text = "f();" + line1 + "\n" + line2 + "\nx y;\nmore";
   EXPECT_EQ(parseText(text.c_str(), "long.cs").result, ScriptParser::SyntaxError);
   EXPECT_EQ(capture.texts()[3], line2 + "\nx y;\n##m##ore");

   // At most 1015 characters around the error are shown in all, 512 of them after it.
   capture.clear();
   text = "f();" + std::string(2000, ' ') + "x y;" + std::string(3000, ' ') + "z\n";
   EXPECT_EQ(parseText(text.c_str(), "long.cs").result, ScriptParser::SyntaxError);
   // Reading halts at the end of the text here. 1013 blanks, the z and the line break make 1015
   // characters, so x y; itself has dropped out of view.
   EXPECT_EQ(capture.texts()[3], std::string(1013, ' ') + "z\n##");
   capture.clear();
   text = "f();\nx y;\n" + std::string(3000, 'w');
   EXPECT_EQ(parseText(text.c_str(), "long.cs").result, ScriptParser::SyntaxError);
   // The marked w counts towards the 512 characters after the error: 1 + 511.
   EXPECT_EQ(capture.texts()[3], "();\nx y;\n##w##" + std::string(511, 'w'));

   // CR without LF shows as a line break.
   capture.clear();
   EXPECT_EQ(parseText("a();\rx y;\r\nb();", "cr.cs").result, ScriptParser::SyntaxError);
   // The lone CR after a(); comes out as LF, while the CR LF pair is kept as it was.
   EXPECT_EQ(capture.texts()[3], "();\nx y;\r\n##b##();");
}

// Overflow has its own result code and one message, so it can be told from a syntax error. The
// scripts reach 12000 levels by parentheses, prefix operators, nested ifs and switch clauses.
TEST_F(ScriptParserTest, NestingTooDeepIsAParserStackOverflow)
{
   const std::vector<std::string> deepScripts = {
      "%x = " + std::string(12000, '(') + "1" + std::string(12000, ')') + ";",
      "%x = " + std::string(12000, '!') + "1;",
      []
      {
         std::string s;
         for (int i = 0; i < 12000; ++i)
         {
            s += "if (1) ";
         }
         return s + "f();";
      }(),
      []
      {
         // The clauses look flat, yet each one becomes the else part of the one before, so they
         // nest as deeply as the ifs above.
         std::string s = "switch (%x) {";
         for (int i = 0; i < 12000; ++i)
         {
            s += " case 1: f();";
         }
         return s + " }";
      }(),
   };
   for (const std::string& text : deepScripts)
   {
      ConsoleCapture capture;
      EXPECT_EQ(parseText(text.c_str()).result, ScriptParser::StackOverflow) << text.substr(0, 40);
      EXPECT_EQ(capture.texts(), std::vector<std::string>{"parser stack overflow"});
   }
}

// Length is not depth: operators that group to the left can run to 20000 links, well past the
// 12000 levels that overflow when nested. With parentheses 2000 levels still fit.
TEST_F(ScriptParserTest, ChainsOfAnyLengthAndDeepNestingWithinTheLimitParse)
{
   // The count is that of the links, so "1" with " + 1" and a count of 2 gives 1 + 1 + 1, three
   // operands.
   const auto chain = [](const std::string& first, const std::string& link, int count)
   {
      std::string s = first;
      for (int i = 0; i < count; ++i)
      {
         s += link;
      }
      return s;
   };
   const std::vector<std::string> scripts = {
      "%x = " + std::string(2000, '(') + "1" + std::string(2000, ')') + ";",
      "%x = " + chain("1", " + 1", 20000) + ";",
      "%x = " + chain("%a", " @ 1", 20000) + ";",
      "%x = " + chain("1", " && 1", 20000) + ";",
      "%x = " + chain("1", " < 1", 20000) + ";",
      "%x = %a[" + chain("1", ", 1", 20000) + "];",
      // Chains inside parentheses inside chains.
      []
      {
         // All five parentheses open at the start, and each closes after 3000 more links. A closed
         // group is thus the first operand of the next chain, giving 15000 links at a depth of
         // five.
         std::string s = "%x = " + std::string(5, '(') + "%a";
         for (int i = 0; i < 5; ++i)
         {
            for (int j = 0; j < 3000; ++j)
            {
               s += " @ 1";
            }
            s += ")";
         }
         return s + ";";
      }(),
   };
   for (const std::string& text : scripts)
   {
      EXPECT_EQ(parseText(text.c_str()).result, ScriptParser::Success) << text.substr(0, 40);
   }
}

TEST_F(ScriptParserTest, NodesRecordTheLineTheirRuleEndsOn)
{
   const ParseOutcome outcome = parseText("foo(1,\n2);\n%a =\n5\n;\nif\n(1)\nreturn\n;");
   // This has to be fatal, as the nodes are dereferenced right after it.
   ASSERT_EQ(outcome.result, ScriptParser::Success);
   const StmtNode* call = outcome.root;
   const StmtNode* assign = call->next;
   const StmtNode* ifStatement = assign->next;
   EXPECT_EQ(call->line, 2u);
   EXPECT_EQ(assign->line, 5u);
   EXPECT_EQ(ifStatement->line, 6u);
   EXPECT_EQ(static_cast<const IfStmtNode*>(ifStatement)->thenList->line, 9u);
}

// The entry must be added before any lookup. Comparing pointers shows that another extension, no
// extension and a null name all lead to the entry found for main.cs.
TEST_F(ScriptParserTest, TheRegistryServesEveryFileWithTheScriptLanguage)
{
   ScriptParserEntry::add();
   const ScriptParserEntry* entry = ScriptParserEntry::findForFile("main.cs");
   ASSERT_NE(entry, nullptr);
   EXPECT_STREQ(entry->extension, "cs");
   EXPECT_EQ(ScriptParserEntry::findForFile("UI.CS"), entry);
   EXPECT_EQ(ScriptParserEntry::findForFile("level.mis"), entry);
   EXPECT_EQ(ScriptParserEntry::findForFile("noextension"), entry);
   EXPECT_EQ(ScriptParserEntry::findForFile(nullptr), entry);
   EXPECT_EQ(entry->parse, &ScriptParser::parse);
}
