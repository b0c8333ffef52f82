// Method calls from the interpreter's pre-decoded form: arguments pushed as numbers reach a
// script method's parameters as their texts would, and natives, component forwarding and
// tracing still read the texts; a component of an object's field reads and writes the field
// with the index it was selected with. Each script runs with the form off and on and prints the
// same.
#include "support/preDecodedSimTest.h"

#include "core/stringTable.h"
#include "sim/scriptObject.h"

#include <string>
#include <vector>

namespace
{
   using PreDecodedMethodCallTest = PreDecodedSimTest;
}

TEST_F(PreDecodedMethodCallTest, NumericArgumentsReachMethodsAsTheirTexts)
{
   // One object for both runs: tracing prints its id.
   run("$o = new ScriptObject(Shown);");
   const std::vector<std::string> lines = printedBothWays(
      "function Shown::show(%this, %a, %b) { echo(%this.getName() SPC %a @ \"|\" @ %b SPC (%a | 0) SPC"
      "  %a * 2 SPC strlen(%a)); eval(\"echo(%a + 1);\"); }"
      "function Shown::globalParam(%this, $gp) { export(\"$gp\"); }"
      "function ScriptObject::tell(%this, %a) { echo(\"parent \" @ %a); }"
      "function Shown::tell(%this, %a) { Parent::tell(%this, %a); }"
      "function calls(%o) { %n = 5; %f = %n + 1; %i = ~0; %t = \"12abc\"; %big = 1000000;"
      "  %o.show(%f, %n + 2); %o.show(%i, -(%n - 5)); %o.show(%t, %big); %o.show(%missing, 0.5);"
      "  %o.show(%n, %n++); %o.globalParam(%f); %o.tell(%f); %o.setFieldValue(%t, %f);"
      "  echo(%o.getFieldValue(%t)); trace(1); %o.show(%f); trace(0); }"
      "calls($o);");
   const std::string object = run("return $o;");
   EXPECT_EQ(lines, (std::vector<std::string>{
                       "Shown 6|7 6 12 1", "7", "Shown -1|-0 -1 -2 2", "0", "Shown 12abc|1000000 12 24 5",
                       "13", "Shown |0.5 0 0 0", "1", "Shown 5|6 5 10 1", "6", "$gp = \"6\";", "parent 6",
                       "6", "   Console trace is on.", "   Entering Shown::show(" + object + ", 6)",
                       "      Shown 6| 6 12 1", "         7", "   Leaving Shown::show() - return ",
                       "Console trace is off."}));
}

TEST_F(PreDecodedMethodCallTest, AComponentOfAFieldKeepsTheFieldsIndexOrItsLackOfOne)
{
   // An unindexed field selected after an indexed one writes the unindexed field, and the other
   // way round.
   const std::vector<std::string> lines = printedBothWays(
      "function fields() { %o = new ScriptObject(); %o.pos[1] = \"1 2 3\"; %o.pos = \"4 5 6\";"
      "  %o.pos[1].y = 9; %o.pos.x = 7; %o.pos[\"a\", 2].z = 8;"
      "  echo(%o.pos[1] @ \"|\" @ %o.pos @ \"|\" @ %o.posa_2 @ \"|\" @ %o.pos[1].z SPC %o.pos.y SPC %o.pos1.y);"
      "  %o.delete(); }"
      "fields();");
   EXPECT_EQ(lines, (std::vector<std::string>{"1 9 3|7 5 6|  8|3 5 9"}));
}

TEST_F(PreDecodedMethodCallTest, AnObjectHeldAsANumberTakesItsMethodsAsItsTextWould)
{
   // The objects are made once, so both runs print the same ids.
   run("function Counted::step(%this, %i) { return %this.base + %i SPC %this.getName(); }"
       "function Named::who(%this, %a) { return \"named\" SPC %this.getName() SPC %a; }"
       "function Kid::only(%this, %a, %b) { echo(\"kid\" SPC %this.getName() SPC %a SPC %b); return 7; }"
       "function Host::own(%this, %a) { return \"host\" SPC %a; }"
       "$o = new ScriptObject(Cnt) { class = Counted; base = 10; };"
       "new ScriptObject(\"-5\") { class = Named; }; new ScriptObject(\"0\") { class = Named; };"
       "$gone = new ScriptObject(); $gone.delete();"
       "$h = new DynamicConsoleMethodComponent(Host); Host.addComponents(new DynamicConsoleMethodComponent(Kid));");
   const std::string gone = run("return $gone;");
   const std::vector<std::string> lines = printedBothWays(
      "function calls(%o, %gone, %h) { %i = %o | 0; %f = %o * 1.0; %g = %gone | 0; %n = -5; %z = 0; %x = 3;"
      "  echo(%i.step(5) @ \"|\" @ %f.step(%f - %i) @ \"|\" @ %o.step(%x));"
      "  echo(%n.who(%x) @ \"|\" @ %z.who(%x + 1));"
      "  %g.step(%x);"
      "  echo(%h.only(%x, %x + 1) @ \"|\" @ %h.own(%x));"
      "  %i.nothing(%x);"
      "  %i.setFieldValue(base, %x * 4); echo(%i.base SPC %i.getFieldValue(base));"
      "  %i.base = 10; }"
      "calls($o, $gone, $h);");
   EXPECT_EQ(lines, (std::vector<std::string>{
                       "15 Cnt|10 Cnt|13 Cnt",
                       "<input> (1): Unable to find object: '0' attempting to call function 'who'", "named -5 3|",
                       "<input> (1): Unable to find object: '" + gone + "' attempting to call function 'step'",
                       "kid Kid 3 4", "|host 3", "<input> (1): Unknown command nothing.",
                       "  Object Cnt(" + run("return $o;") + ") Cnt -> Counted -> ScriptObject -> SimObject",
                       "12 12"}));
}

TEST_F(PreDecodedMethodCallTest, AComponentThatDeletesItsOwnerEndsANumberedCallSafely)
{
   const std::vector<std::string> lines = printedBothWays(
      "function Rebel::ping(%this, %a) { echo(\"rebel\" SPC %a); %this.owner.delete(); }"
      "function Owner::other(%this, %a) { return %a; }"
      "function calls() { %h = new DynamicConsoleMethodComponent() { class = Owner; };"
      "  %k = new DynamicConsoleMethodComponent() { class = Rebel; owner = %h; }; %h.addComponents(%k);"
      "  %i = %h | 0; %x = 2; %i.ping(%x, %x + 1); echo(isObject(%h) SPC isObject(%k)); }"
      "calls();");
   EXPECT_EQ(lines, (std::vector<std::string>{"rebel 2", "0 0"}));
}

TEST_F(PreDecodedMethodCallTest, OneCallSiteFindsEachMethodAsTheNamespacesStandNow)
{
   // One site calls every method. Each run names namespaces of its own (# in the script), as a
   // function defined in one run stays a member of its namespace in the next.
   std::vector<std::string> printedBy[2];
   for (const bool on : {false, true})
   {
      std::string script =
         "function Shape#::area(%this) { return \"shape\" SPC %this.getName(); }"
         "package Big# { function Shape#::area(%this) { return \"big\" SPC Parent::area(%this); } };"
         "function areaOf(%id) { return %id.area(); }"
         "function calls() { %a = new ScriptObject(Sq) { class = Shape#; };"
         "  %b = new ScriptObject(Ro) { class = Round#; superClass = Shape#; }; %i = %a | 0; %j = %b | 0;"
         "  echo(areaOf(%i) @ \"|\" @ areaOf(%j));"
         "  eval(\"function Shape#::area(%this) { return \\\"redefined\\\" SPC %this.getName(); }\");"
         "  echo(areaOf(%i) @ \"|\" @ areaOf(%j));"
         "  activatePackage(Big#); echo(areaOf(%i) @ \"|\" @ areaOf(%j));"
         "  deactivatePackage(Big#); echo(areaOf(%i) @ \"|\" @ areaOf(%j));"
         "  eval(\"function Round#::area(%this) { return \\\"round\\\" SPC %this.getName(); }\");"
         "  echo(areaOf(%j) @ \"|\" @ areaOf(%i));"
         "  %b.delete(); %c = new ScriptObject(Tri) { class = Round#; }; echo(areaOf(%c | 0) @ \"|\" @ areaOf(%i));"
         "  %a.delete(); %c.delete(); }"
         "calls();";
      for (size_t at = script.find('#'); at != std::string::npos; at = script.find('#', at))
      {
         script.replace(at, 1, on ? "On" : "Off");
      }
      PreDecoding::setEnabled(on);
      ConsoleCapture capture;
      run(script);
      printedBy[on] = capture.texts();
   }
   EXPECT_EQ(printedBy[0], printedBy[1]);
   EXPECT_EQ(printedBy[1], (std::vector<std::string>{"shape Sq|shape Ro", "redefined Sq|redefined Ro",
                                                     "big redefined Sq|big redefined Ro",
                                                     "redefined Sq|redefined Ro", "round Ro|redefined Sq",
                                                     "round Tri|redefined Sq"}));
}

TEST_F(PreDecodedMethodCallTest, AMethodCallBindsAndAnswersAsItsTextsWould)
{
   // One site reaches a script method on one object and the native it overrides on another (the
   // native reads the argument's text); methods get fewer and more arguments than they name, and
   // more than a call hands out (the 21st is dropped); results are read as numbers, texts and dropped; %this is read by
   // name and recursion passes it on as the number it was bound as.
   run("function Scripted::getDynamicField(%this, %f) { return \"script\" SPC %f SPC %this.getName(); }"
       "function Scripted::two(%this, %a, %b) { return %a @ \"/\" @ %b; }"
       "function Scripted::many(%this, %a, %b, %c, %d, %e, %f, %g, %h, %i, %j, %k, %l, %m, %n, %o, %p, %q, %r,"
       "  %s, %t, %u) { return %a SPC %s SPC %t @ \"/\" @ %u; }"
       "function Scripted::step(%this, %i) { return (%i * 3 + %this.base) % 1000; }"
       "function Scripted::self(%this) { return (eval(\"return %this;\") == %this.getId()) SPC (%this $= %this.getId()); }"
       "function Scripted::down(%this, %n) { if (%n <= 0) return %this.getName(); return %n @ %this.down(%n - 1); }"
       "$s = new ScriptObject(Sc) { class = Scripted; base = 4; }; $p = new ScriptObject(Pl) { k0 = \"zero\"; k1 = \"one\"; };");
   const std::vector<std::string> lines = printedBothWays(
      "function valueOf(%x, %k) { return %x.getDynamicField(%k); }"
      "function calls(%s, %p) { %a = %s | 0; %b = %p * 1.0; %k = 7; %m = -2; %h = 0.5;"
      "  %one = 1; echo(valueOf(%a, %k) @ \"|\" @ valueOf(%b, %one) @ \"|\" @ valueOf(%a, %k) @ \"|\" @ valueOf(%s, %h));"
      "  echo(%a.two(%k) @ \"|\" @ %a.two(%k, %m, %h) @ \"|\" @ %a.two());"
      "  echo(%a.many(%k, %k, %k, %k, %k, %k, %k, %k, %k, %k, %k, %k, %k, %k, %k, %k, %k, %k, %m, %m, %m));"
      "  %r = %a.step(%k) + 1; %t = %a.step(%m) @ \"x\"; %a.step(%k); echo(%r SPC %t SPC %a.step(%h));"
      "  echo(%a.self() @ \"|\" @ %a.down(%k - 4)); }"
      "calls($s, $p);");
   EXPECT_EQ(lines, (std::vector<std::string>{"script 7 Sc|k1|script 7 Sc|script 0.5 Sc", "7/|7/-2|/",
                                              "7 -2 /", "26 -2x 5", "1 1|321Sc"}));
}

TEST_F(PreDecodedMethodCallTest, AFieldOfThisReadIntoArithmeticReadsTheObjectAsItStandsNow)
{
   // %this.base is the right operand of a sum whose left one is a local and a constant: its text
   // as a number after every kind of store, and nothing once the method deletes its object.
   run("function Stepper::step(%this, %i) { return (%i * 3 + %this.base) % 1000; }"
       "function Stepper::last(%this, %i) { %this.delete(); return (%i * 3 + %this.base) % 1000; }");
   const std::vector<std::string> lines = printedBothWays(
      "function calls() { %o = new ScriptObject() { class = Stepper; base = 1; }; %i = 5;"
      "  %a = %o.step(%i); %o.base = \"2.5\"; %b = %o.step(%i); %o.base = \"7x\"; %c = %o.step(%i);"
      "  %o.base = \"\"; %d = %o.step(%i); %o.base = -4000000; %e = %o.step(%i);"
      "  echo(%a SPC %b SPC %c SPC %d SPC %e SPC %o.last(%i) SPC isObject(%o)); }"
      "calls();");
   EXPECT_EQ(lines, (std::vector<std::string>{"16 17 22 15 -985 15 0"}));
}

TEST_F(PreDecodedMethodCallTest, AMethodCallOfLocalsTakesEachLocalAsItStandsAtTheCall)
{
   // One site whose arguments are all locals runs in a loop while they change: the argument
   // holds a whole number, a fraction, -0, a million, a text, then a local that only eval made;
   // the object's local keeps its object's id after the object is deleted, then holds another
   // object's id as a float. The deleted object's id differs between the runs, so each run's
   // lines name it "ID".
   run("function Left::show(%this, %a, %b) { return \"left\" SPC %this.getName() SPC %a @ \"|\" @ %b; }"
       "function Right::show(%this, %a, %b) { return \"right\" SPC %this.getName() SPC %a @ \"|\" @ %b; }");
   const std::string script =
      "function calls() { %l = new ScriptObject(LeftOne) { class = Left; }; %r = new ScriptObject(RightOne) { class = Right; };"
      "  $deleted = %l.getId(); %o = %l | 0; %a = 5;"
      "  for (%turn = 0; %turn < 8; %turn++) {"
      "    echo(%o.show(%a, %e));"
      "    if (%turn == 0) { %a = 2.5; } if (%turn == 1) { %a = 0 * -1; } if (%turn == 2) { %a = 1000 * 1000; }"
      "    if (%turn == 3) { %a = \"text\"; } if (%turn == 4) { eval(\"%e = 12;\"); }"
      "    if (%turn == 5) { %l.delete(); } if (%turn == 6) { %o = %r * 1.0; } }"
      "  %r.delete(); }"
      "calls();";
   std::vector<std::string> printedBy[2];
   for (const bool on : {false, true})
   {
      PreDecoding::setEnabled(on);
      ConsoleCapture capture;
      run(script);
      const std::string deleted = run("return $deleted;");
      for (std::string line : capture.texts())
      {
         if (const size_t at = line.find(deleted); at != std::string::npos)
         {
            line.replace(at, deleted.size(), "ID");
         }
         printedBy[on].push_back(line);
      }
   }
   EXPECT_EQ(printedBy[0], printedBy[1]);
   EXPECT_EQ(printedBy[1], (std::vector<std::string>{
                              "left LeftOne 5|", "left LeftOne 2.5|", "left LeftOne -0|", "left LeftOne 1e+06|",
                              "left LeftOne text|", "left LeftOne text|12",
                              "<input> (1): Unable to find object: 'ID' attempting to call function 'show'",
                              "right RightOne text|12"}));
}

TEST_F(PreDecodedMethodCallTest, AMethodCallOfLocalsBindsRepeatedAndGlobalParametersInOrder)
{
   // The last of a name's parameters wins, %this among them; a global parameter is set.
   run("function Twice::pair(%this, %a, %b, %a) { return %a SPC %b; }"
       "function Twice::global(%this, $gm, %b) { return $gm SPC %b; }"
       "function Twice::self(%this, %this) { return %this; }");
   const std::vector<std::string> lines = printedBothWays(
      "function calls() { %o = new ScriptObject() { class = Twice; }; %x = 1; %y = 2; %z = 3;"
      "  echo(%o.pair(%x, %y, %z)); echo(%o.pair(%x, %y)); echo(%o.global(%y, %z) SPC $gm);"
      "  echo(%o.self(%z)); %o.delete(); }"
      "calls();");
   EXPECT_EQ(lines, (std::vector<std::string>{"3 2", "1 2", "2 3 2", "3"}));
}

TEST_F(PreDecodedMethodCallTest, AMethodCallOfLocalsWarnsAndTracesAsItsInstructionsWould)
{
   // A missing local warned about, a method the object lacks, a call traced, and the same call
   // with more arguments than one instruction takes.
   run("function Traced::add(%this, %a, %b, %c, %d) { return %a + %b + %c + %d; }"
       "$t = new ScriptObject(Tr) { class = Traced; };");
   const std::vector<std::string> lines = printedBothWays(
      "function calls(%t) { %o = %t | 0; %x = 1; $Con::warnUndefinedVariables = 1; echo(%o.add(%x, %never));"
      "  $Con::warnUndefinedVariables = 0; %o.missing(%x); echo(%o.add(%x, %x, %x, %x));"
      "  trace(1); %o.add(%x, %x); trace(0); }"
      "calls($t);");
   const std::string object = run("return $t;");
   EXPECT_EQ(lines, (std::vector<std::string>{
                       "Variable referenced before assignment: %never", "Variable referenced before assignment: %d",
                       "Variable referenced before assignment: %c", "1",
                       "<input> (1): Unknown command missing.",
                       "  Object Tr(" + object + ") Tr -> Traced -> ScriptObject -> SimObject", "4",
                       "   Console trace is on.", "   Entering Traced::add(" + object + ", 1, 1)",
                       "   Leaving Traced::add() - return 2", "Console trace is off."}));
}

TEST_F(PreDecodedMethodCallTest, AMethodWhoseObjectIsDeletedDuringItsCallReturnsToItsCallers)
{
   // The callee's %this still names the deleted object for the rest of its run, and its callers
   // go on with their own objects. (A later call on a deleted object: above.)
   const std::vector<std::string> lines = printedBothWays(
      "function Node::count(%this, %n) { if (%n <= 0) { %this.delete(); return isObject(%this); }"
      "  %k = %n - 1; %r = %this.count(%k); return %r @ %n @ isObject(%this); }"
      "function Node::wrap(%this, %inner, %n) { %r = %inner.count(%n); return %r @ \"/\" @ %this.getClassName(); }"
      "function start() { %a = new ScriptObject() { class = Node; }; %b = new ScriptObject() { class = Node; };"
      "  %n = 2; echo(%a.wrap(%b, %n)); echo(isObject(%a) SPC isObject(%b)); %a.delete(); }"
      "start();");
   EXPECT_EQ(lines, (std::vector<std::string>{"01020/ScriptObject", "1 0"}));
}

TEST_F(PreDecodedMethodCallTest, TheFramesOfNestedMethodCallsAreMadeWhenABacktraceReachesThem)
{
   // The calls of locals below walkTo run in their caller's loop; the backtrace names each
   // one's frame, and each level then makes and finds its locals by name.
   const std::vector<std::string> lines = printedBothWays(
      "function Walker::walk(%this, %n) { %m = %n - 1; if (%n > 0) %r = %this.walk(%m); else backtrace();"
      "  %after = %n; eval(\"%r = %r @ %after;\"); return %r; }"
      "function walkTo(%n) { %w = new ScriptObject(Walker); %r = %w.walk(%n); %w.delete(); return %r; }"
      "echo(walkTo(2));");
   EXPECT_EQ(lines, (std::vector<std::string>{"BackTrace: ->walkTo->Walker::walk->Walker::walk->Walker::walk", "012"}));
}

TEST_F(PreDecodedMethodCallTest, AMethodRecursingPastTheDepthLimitStopsEveryCall)
{
   const std::vector<std::string> lines = printedBothWays(
      "function Deep::into(%this, %n) { %k = %n + 1; return %this.into(%k) + 1; }"
      "function start() { %o = new ScriptObject() { class = Deep; }; %n = 0; %r = %o.into(%n); %o.delete(); }"
      "start();");
   ASSERT_EQ(lines.size(), 1u);
   EXPECT_NE(lines[0].find("Script calls nest too deeply"), std::string::npos) << lines[0];
   EXPECT_EQ(run("function Deep::one(%this, %n) { return %n + 1; }"
                 "function again() { %o = new ScriptObject() { class = Deep; }; %n = 1; %r = %o.one(%n); %o.delete(); return %r; }"
                 "return again();"),
             "2");
}

TEST_F(PreDecodedMethodCallTest, ARunStartedPastTheDepthLimitByAnObjectsCallbackNamesTheLastCallMade)
{
   // The innermost call (at the limit) creates an object whose onAdd cannot start: the message
   // names the last call that run made, or, where it made none yet, the call that entered it.
   // Each case runs where the one before left its calls, at the same depths.
   struct Case
   {
      const char* body;
      const char* line;
   };
   const Case cases[] = {
      {"%o = new ScriptObject() { class = Adding; };", "(3)"},
      {"echo(\"at the limit\");\n%o = new ScriptObject() { class = Adding; };", "(4)"},
      {"%o = new ScriptObject() { class = Adding; };\necho(\"not reached\");", "(3)"},
   };
   for (const Case& c : cases)
   {
      const std::vector<std::string> lines = printedBothWays(
         std::string("function Adding::onAdd(%this) { echo(\"added\"); }\n"
                     "function down(%n) {\n"
                     "   if (%n > 0) return down(%n - 1);\n") +
         c.body + " }\ndown(1022);");
      ASSERT_FALSE(lines.empty()) << c.body;
      EXPECT_NE(lines.back().find(std::string(c.line) + ": Script calls nest too deeply"), std::string::npos)
         << c.body << "\n" << lines.back();
   }
}

TEST_F(PreDecodedMethodCallTest, AMethodCallOfLocalsWhoseMethodFindsNoSlotsBindsItsArgumentsThroughExec)
{
   // go has a hundred locals, so a few hundred levels down its slots no longer fit: that level
   // is called through exec and binds its arguments from the frame. Each level subtracts its
   // own arguments (the second through eval).
   std::string locals;
   for (int i = 0; i < 100; i++)
   {
      locals += "%a" + std::to_string(i) + " = %n; ";
   }
   const std::vector<std::string> lines = printedBothWays(
      "function Wide::go(%this, %n, %k) { " + locals +
      "if (%n >= 700) return %n; %m = %n + 1; return %this.go(%m, %k) - %a99 - eval(\"return %k;\"); }"
      "function start() { %o = new ScriptObject() { class = Wide; }; %n = 0; %k = 3; %r = %o.go(%n, %k);"
      "  %o.delete(); return %r; }"
      "echo(start());");
   // 700 - (0 + 1 + ... + 699) - 700 * 3
   EXPECT_EQ(lines, (std::vector<std::string>{"-246050"}));
}

TEST_F(PreDecodedMethodCallTest, AnIntegerOperationOnALocalAndAFieldReadsTheObjectAndFieldOfItsMoment)
{
   // (%i * c + %o.base) % n, the body of a stepping method, with the object's local holding an id,
   // a float id and a name; the object deleted (another made after it) with its id still held; the
   // field removed, written again, another field added; field texts beyond 32 bits, infinite, NaN
   // and not numbers; divisors 0, -1 and 2^31 - 1 and above; the local missing, then made by eval.
   run("function f(%o, %i) { return (%i * 3 + %o.base) % 1000; }"
       "function byZero(%o, %i) { return (%i * 3 + %o.base) % 0; }"
       "function byMinusOne(%o, %i) { return (%i * 3 + %o.base) % -1; }"
       "function byLarge(%o, %i) { return (%i - 0.5 + %o.base) % 2147483647; }"
       "function byWide(%o, %i) { return (%i / 2 + %o.base) % 4294967295; }"
       "function missing(%o) { return (%i * 3 + %o.base) % 1000; }"
       "function evaluated(%o) { eval(\"%i = 4;\"); return (%i * 3 + %o.base) % 1000; }");
   const std::vector<std::string> lines = printedBothWays(
      "function calls() {"
      "  %a = new ScriptObject() { base = 1; }; %n = new ScriptObject(Named) { base = 20; };"
      "  echo(f(%a, 5) SPC f(%a, 6) SPC f(%a * 1.0, 7) SPC f(\"Named\", 5) SPC f(%n, -5) SPC f(%a, 333.9));"
      "  %gone = %a | 0; %a.delete(); %b = new ScriptObject() { base = 7; };"
      "  echo(f(%gone, 5) SPC f(%b, 5) SPC f(%gone, 5));"
      "  %b.base = \"\"; %x = f(%b, 5); %b.base = 9; %y = f(%b, 5); %b.other = 1; %z = f(%b, 5);"
      "  %b.base = \"2.5\"; %w = f(%b, 5); echo(%x SPC %y SPC %z SPC %w);"
      "  %values = \"2147483648 -2147483700 1e400 -1e400 nan 4e9 -0 7x\";"
      "  for (%k = 0; %k < getWordCount(%values); %k++) { %v = getWord(%values, %k); %b.base = %v;"
      "    echo(%v SPC f(%b, 5) SPC byZero(%b, 5) SPC byMinusOne(%b, 5) SPC byLarge(%b, 5) SPC byWide(%b, 5)); }"
      "  %b.base = 3; $Con::warnUndefinedVariables = 1; %m = missing(%b); $Con::warnUndefinedVariables = 0;"
      "  echo(%m SPC evaluated(%b) SPC byZero(%b, 5) SPC byMinusOne(%b, -5) SPC byLarge(%b, -5) SPC byWide(%b, -5));"
      "  %b.delete(); %n.delete(); }"
      "calls();");
   EXPECT_EQ(lines, (std::vector<std::string>{"16 19 22 35 5 2",
                                              "15 22 15",
                                              "15 24 24 17",
                                              "2147483648 663 0 0 5 3",
                                              "-2147483700 -685 0 0 -48 -50",
                                              "1e400 -808 0 0 -2 -2",
                                              "-1e400 -808 0 0 -2 -2",
                                              "nan -808 0 0 -2 -2",
                                              "4e9 15 0 0 1852516357 1852516355",
                                              "-0 15 0 0 4 2",
                                              "7x 22 0 0 11 9",
                                              "Variable referenced before assignment: %i",
                                              "3 15 0 0 -2 0"}));
}

TEST_F(PreDecodedMethodCallTest, AMethodSiteFollowsItsMethodPackagesAndObjectIdAfterItsCacheFilled)
{
   // One function's method sites (one of locals, one with a computed argument) run again after
   // the method is defined again, after a package defining it is activated and deactivated, and
   // after the object is deleted and another of another class takes its id.
   run("function Second::show(%this, %a) { return \"second\" SPC %a; }"
       "function showOf(%id, %a) { %o = %id | 0; return %o.show(%a) @ \"|\" @ %o.show(%a * 2 + 1); }");
   for (const bool on : {false, true})
   {
      PreDecoding::setEnabled(on);
      run("function First::show(%this, %a) { return \"first\" SPC %a; }");
      const std::string id = run("$one = new ScriptObject() { class = First; }; return $one;");
      const std::string call = "return showOf(" + id + ", 1);";
      EXPECT_EQ(run(call), "first 1|first 3") << on;
      EXPECT_EQ(run(call), "first 1|first 3") << on;
      run("function First::show(%this, %a) { return \"again\" SPC %a; }");
      EXPECT_EQ(run(call), "again 1|again 3") << on;
      run("package Wrapping { function First::show(%this, %a) { return \"wrapped\" SPC Parent::show(%this, %a); } };"
          "activatePackage(Wrapping);");
      EXPECT_EQ(run(call), "wrapped again 1|wrapped again 3") << on;
      run("deactivatePackage(Wrapping);");
      EXPECT_EQ(run(call), "again 1|again 3") << on;

      run("$one.delete();");
      ScriptObject* second = new ScriptObject();
      second->setDataField(StringTable::insert("class"), nullptr, "Second");
      ASSERT_TRUE(second->registerObjectWithId(SimObjectId(std::stoul(id))));
      EXPECT_EQ(run(call), "second 1|second 3") << on;
      second->deleteObject();
   }
}

TEST_F(PreDecodedMethodCallTest, AMethodSiteFollowsANameRelinkedToAnotherClass)
{
   // The name of an object links below its class as the object comes and goes: a site keeps
   // what it found through other names, and finds again through the name linked anew, alone
   // (Leaf) or with a class linked again below it (Mid, below Leaf).
   const std::vector<std::string> lines = printedBothWays(
      "function Red::color(%this) { return \"red\"; }"
      "function Blue::color(%this) { return \"blue\"; }"
      "function colorOf(%o) { return %o.color(); }"
      "function rounds() { %s = new ScriptObject(Steady) { class = Blue; };"
      "  for (%i = 0; %i < 4; %i++) { %first = %i % 2 ? Blue : Red; %second = %i % 2 ? Red : Blue;"
      "    %o = new ScriptObject(Leaf) { class = %first; };"
      "    %m = new ScriptObject(Kid) { class = Mid; superClass = %second; };"
      "    echo(colorOf(%s) SPC colorOf(%o) SPC colorOf(%m) SPC colorOf(%s) SPC colorOf(%o) SPC colorOf(%m));"
      "    %o.delete(); %m.delete(); } %s.delete(); }"
      "rounds();");
   EXPECT_EQ(lines, (std::vector<std::string>{"blue red blue blue red blue", "blue blue red blue blue red",
                                              "blue red blue blue red blue", "blue blue red blue blue red"}));
}

TEST_F(PreDecodedMethodCallTest, AMethodSiteFollowsWhatChangesWhileTheLastObjectOfAClassIsGone)
{
   // Each round makes and deletes the only object of its classes, which links their namespaces
   // and takes the links away again. Between rounds, with the links away: a static call, a
   // method redefined, a package, the class linked below another parent, its superclass linked
   // below another.
   const std::vector<std::string> lines = printedBothWays(
      "function ScriptObject::base(%this) { return \"plain\"; }"
      "function Shape::base(%this) { return \"shape\"; }"
      "function Piece::kind(%this) { return \"piece\" SPC %this.n; }"
      "function Thing::alone(%this) { return \"alone\"; }"
      "function kindOf(%o) { return %o.kind() SPC %o.base(); }"
      "function one(%n) { %o = new ScriptObject(Thing) { class = Piece; superclass = Shape; n = %n; };"
      "  %r = kindOf(%o) SPC %o.alone(); %o.delete(); return %r; }"
      "echo(one(1)); echo(one(2)); echo(Thing::alone());"
      "function Piece::kind(%this) { return \"redefined\" SPC %this.n; }"
      "echo(one(3));"
      "package Wrap { function Shape::base(%this) { return \"wrapped\" SPC Parent::base(%this); } };"
      "activatePackage(Wrap); echo(one(4)); deactivatePackage(Wrap); echo(one(5));"
      "$p = new ScriptObject() { class = Piece; n = 6; }; echo(kindOf($p)); $p.delete(); echo(one(7));"
      "$s = new ScriptObject() { class = Shape; superclass = Other; }; $s.delete(); echo(one(8));");
   EXPECT_EQ(lines, (std::vector<std::string>{"piece 1 shape alone", "piece 2 shape alone", "alone",
                                              "redefined 3 shape alone", "redefined 4 wrapped shape alone",
                                              "redefined 5 shape alone", "redefined 6 plain",
                                              "redefined 7 shape alone", "redefined 8 shape alone"}));
}

TEST_F(PreDecodedMethodCallTest, ANativeMethodAtASiteGetsTheObjectFoundAndGivesWayToAScriptMethodDefinedLater)
{
   // One function's method sites call natives on an object held as a number and on one named
   // by a text: with computed arguments, results read as numbers and as texts, and the wrong
   // number of arguments; then a script method of the objects' class takes two of the sites
   // over, and another object taking the id is followed.
   run("$pair = new ScriptObject() { class = Pair; a = 2; }; new ScriptObject(Named) { class = Pair; a = 5; };");
   const std::string id = run("return $pair;");
   const std::string call = "touch(" + id + ", 4);";
   run("function touch(%id, %x) { %o = %id | 0; %o.setFieldValue(a, %x * 3);"
       "  echo(%o.getFieldValue(a) + 1 SPC %o.getId() - %id SPC %o.getClassName() @ \"|\" @ %o.getId(%x + 1));"
       "  %v = %o.getFieldValue(); echo(%o.setFieldValue(b, %x + 1) @ %o.b);"
       "  %n = \"Named\"; echo(%n.getClassName() SPC Named.getFieldValue(a) * %x SPC \"Nobody\".getId(%x)); }");
   EXPECT_EQ(printedBothWays(call),
             (std::vector<std::string>{
                "<input> (1): SimObject::getId - wrong number of arguments.",
                "<input> (1): usage: () The object's numeric id, by which scripts can always find it.",
                "13 0 ScriptObject|", "<input> (1): SimObject::getFieldValue - wrong number of arguments.",
                "<input> (1): usage: (fieldName) The value of the field.", "15",
                "<input> (1): Unable to find object: 'Nobody' attempting to call function 'getId'",
                "ScriptObject 20 "}));
   run("function Pair::getClassName(%this) { return \"script\" SPC %this.a; }");
   const std::vector<std::string> redefined = printedBothWays(call);
   ASSERT_EQ(redefined.size(), 8u);
   EXPECT_EQ(redefined[2], "13 0 script 12|");
   EXPECT_EQ(redefined[7], "script 5 20 ");
   run("$pair.delete();");
   ScriptObject* other = new ScriptObject();
   ASSERT_TRUE(other->registerObjectWithId(SimObjectId(std::stoul(id))));
   EXPECT_EQ(printedBothWays(call).at(2), "13 0 ScriptObject|");
   other->deleteObject();
}

TEST_F(PreDecodedMethodCallTest, IntegerAndMixedArgumentsBindAsTheirTextsWould)
{
   // Integer expressions pass as their "%d" texts (past a million too, unlike "%g"), beside
   // fractions, texts and locals in one call; plain calls, method calls, natives, a global
   // parameter, eval, tracing and a callee with fewer parameters than arguments all see them.
   const std::vector<std::string> lines = printedBothWays(
      "function show(%a, %b, %c) { echo(%a @ \"|\" @ %b @ \"|\" @ %c SPC %a + 1 SPC (%a | 0) SPC strlen(%a));"
      "  eval(\"echo(%b @ \\\"?\\\");\"); }"
      "function Box::put(%this, %a, %b) { return %this.size + %a * 1000 + %b; }"
      "function globalParam($ip, %x) { export(\"$ip\"); return %x; }"
      "function one(%a) { return %a; }"
      "function calls() { %n = 5; %t = \"word\"; %o = new ScriptObject(Box) { size = 3; };"
      "  show(%n % 3, 2000000 | %n, ~0); show(%n > 2, %n * 0.25, %t @ (%n ^ 1));"
      "  show(-2147483647 - %n * 0 - 1 | 0, %n & 4, %t); show(1234567 | 0, %n, %n * 1.5);"
      "  echo(%o.put(%n % 4, %n << 1) SPC %o.put(%n / 4, (%n << 20) | 0) SPC %o.put(%t, %n < 2));"
      "  echo(globalParam(3000000 | %n, %n % 2)); echo(one(%n % 3, %n * 2, %t) + 1);"
      "  echo(strlen(%n << 22) SPC getWord(\"a b c\", %n % 3));"
      "  trace(1); show(%n % 3, 1000000 | 0); trace(0); %o.delete(); }"
      "calls();");
   EXPECT_EQ(lines,
             (std::vector<std::string>{"2|2000005|-1 3 2 1",       "2000005?",
                                       "1|1.25|word4 2 1 1",       "1.25?",
                                       "-2147483648|4|word -2.14748e+09 -2147483648 11", "4?",
                                       "1234567|5|7.5 1.23457e+06 1234567 7", "5?",
                                       "1013 5.24413e+06 3",            "$ip = \"3000005\";", "1",
                                       "3",                             "8 c",
                                       "   Console trace is on.",        "   Entering show(2, 1000000)",
                                       "      2|1000000| 3 2 1",         "         1000000?",
                                       "   Leaving show() - return ",   "Console trace is off."}));
}

TEST_F(PreDecodedMethodCallTest, AReturnedFieldReadAsANumberIsItsTextReadBack)
{
   // A getter's field comes back to a caller reading a number as its text would read: whole
   // numbers, fractions, texts, hexadecimal and exponent forms, an empty and a missing field,
   // an indexed field, a field of a deleted object; by float and by integer operations.
   const std::vector<std::string> lines = printedBothWays(
      "function Box::get(%this, %name) { if (%name $= \"v\") return %this.v; if (%name $= \"i\") return %this.i[1];"
      "  if (%name $= \"m\") return %this.missing; return %this.empty; }"
      "function gone(%id) { return %id.v; }"
      "function readOne(%o, %text) { %o.v = %text;"
      "  return (%o.get(\"v\") + 0.5) @ \"/\" @ (%o.get(\"v\") | 0) @ \"/\" @ (%o.get(\"v\") % 7); }"
      "function reads(%o) {"
      "  echo(readOne(%o, \"12\") SPC readOne(%o, \"-3\") SPC readOne(%o, \"2.75\") SPC readOne(%o, \"abc\"));"
      "  echo(readOne(%o, \"0x10\") SPC readOne(%o, \"1e3\") SPC readOne(%o, \"4294967295\") SPC"
      "    readOne(%o, \"1234567.5\") SPC readOne(%o, \"-0\"));"
      "  echo(%o.get(\"i\") * 2 SPC %o.get(\"m\") + 1 SPC (%o.get(\"e\") | 0) SPC %o.get(\"v\") @ \"!\");"
      "  %id = %o.getId(); %o.delete(); echo(gone(%id) + 1 SPC (gone(%id) | 0)); }"
      "$box = new ScriptObject(Box) { empty = \"\"; }; $box.i[1] = 21; echo($box.get(\"i\") + 1); reads($box);");
   // "0x10" reads as 16 by a float conversion and as 0 by an integer one; -3 as an integer is
   // read as unsigned 32 bits, 4294967293 % 7.
   EXPECT_EQ(lines, (std::vector<std::string>{
                       "22",
                       "12.5/12/5 -2.5/-3/1 3.25/2/2 0.5/0/0",
                       "16.5/0/0 1000.5/1/1 4.29497e+09/2147483647/1 1.23457e+06/1234567/5 0.5/0/0",
                       "42 1 0 -0!", "1 0"}));
}
