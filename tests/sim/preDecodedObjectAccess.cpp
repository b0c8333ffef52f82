// Objects and their fields from the interpreter's pre-decoded form: a local holding an object's
// id, name or path selects it as its text would, and a local that names no object keeps its text
// for the component forms and the warnings; a field access that remembers a dynamic field reads
// and writes what the object holds now. Each script runs with the form off and on and prints the
// same.
#include "support/nearFullStacks.h"
#include "support/preDecodedSimTest.h"

#include "core/stringTable.h"
#include "sim/scriptObject.h"
#include "sim/simManager.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace
{
   class PreDecodedObjectAccessTest : public PreDecodedSimTest
   {
   protected:
      // What the chained calls printed, one after the other, each the same both ways.
      std::vector<std::string> printedByChainedCalls(std::initializer_list<ChainedCall> calls)
      {
         std::vector<std::string> printed;
         for (const ChainedCall& c : calls)
         {
            const std::vector<std::string> lines =
               printedBothWays(echoChainedCall(c.call, c.separator, c.waiting));
            printed.insert(printed.end(), lines.begin(), lines.end());
         }
         return printed;
      }
   };
}

TEST_F(PreDecodedObjectAccessTest, ALocalSelectsTheObjectItsTextNames)
{
   // The same objects for both runs, so that ids print the same.
   run("$o = new ScriptObject(Kept) { total = 3; }; $child = new ScriptObject(Inner) { internalName = \"inner\"; };"
       "$g = new SimGroup(Holder); $g.add($child); $child.mark = \"deep\"; new ScriptObject(\"-5\") { v = 11; };");
   const std::vector<std::string> lines = printedBothWays(
      "function select(%n) { %n.total = 3; %i = %n | 0; %f = %n + 0.0; %half = %n + 0.5; %t = \"\" @ %n; %name = \"Kept\";"
      "  %path = \"Holder/Inner\"; %neg = -5; %big = %n * 1000;"
      "  %i.total = %i.total + 1; %f.total += 1; %t.total = %t.total * 2;"
      "  echo(%i.total SPC %f.total SPC %half.total SPC %t.total SPC %name.total SPC (%i.total | 0));"
      "  %i.list[%n, 2] = \"x\"; echo(%f.list[%n, 2] @ \"|\" @ %path.mark @ \"|\" @ %neg.v @ \"|\" @ %big.total"
      "    @ \"|\" @ (Holder->inner).mark @ \"|\" @ (%t.getName() $= \"Kept\")); }"
      "select($o);");
   EXPECT_EQ(lines, (std::vector<std::string>{"10 10 10 10 10 10", "x|deep|11||deep|1"}));
}

TEST_F(PreDecodedObjectAccessTest, ALocalNamingNoObjectKeepsItsText)
{
   // Numbers and texts that name no object: the component forms read and write the local's text.
   const std::vector<std::string> lines = printedBothWays(
      "function none() { %n = 99999; %z = 0; %v = \"1 2 3\"; %e = \"\"; %f = 1.5; %m = -7;"
      "  echo(%n.x @ \"|\" @ %n.y @ \"|\" @ %z.x @ \"|\" @ %v.y @ \"|\" @ %e.x @ \"|\" @ %f.x @ \"|\" @ %m.x"
      "    @ \"|\" @ %missing.x @ \"|\" @ %n.total @ \"|\" @ (%n.x + 1));"
      "  %v.y = 9; %n.z = 4; %n.total = 5; %missing.total = 6; echo(%v SPC %n); }"
      "none();"
      "function gone() { %o = new ScriptObject() { total = 1; }; %o.delete(); %o.total = 2;"
      "  echo(%o.total @ \"|\" @ (%o.x == %o) @ \"|\" @ isObject(%o)); }"
      "gone();");
   EXPECT_EQ(lines, (std::vector<std::string>{"99999||0|2||1.5|-7|||100000", "1 9 3 99999  4", "|1|0"}));
}

TEST_F(PreDecodedObjectAccessTest, AnIdWhoseObjectWasDeletedSelectsWhateverHoldsItNow)
{
   run("function tagOf(%id) { %n = %id | 0; return %n.tag; }");
   for (const bool on : {false, true})
   {
      PreDecoding::setEnabled(on);
      const std::string id = run("$first = new ScriptObject() { tag = \"first\"; }; return $first;");
      EXPECT_EQ(run("return tagOf(" + id + ");"), "first") << on;
      run("$first.delete();");
      EXPECT_EQ(run("return tagOf(" + id + ");"), "") << on;

      ScriptObject* second = new ScriptObject();
      ASSERT_TRUE(second->registerObjectWithId(SimObjectId(std::stoul(id))));
      second->setDataField(StringTable::insert("tag"), nullptr, "second");
      EXPECT_EQ(run("return tagOf(" + id + ");"), "second") << on;
      second->deleteObject();
      EXPECT_EQ(run("return tagOf(" + id + ");"), "") << on;
   }
}

TEST_F(PreDecodedObjectAccessTest, AFieldAccessReachesTheFieldTheObjectHoldsNow)
{
   // One function's field accesses meet other objects, removed and re-added fields, other fields
   // added between, a long value after a short one, indexed names and declared fields.
   const std::vector<std::string> lines = printedBothWays(
      "function bump(%o, %v) { %o.f = %o.f @ %v; return %o.f; }"
      "function all() { %a = new ScriptObject(); %b = new SimGroup(); %out = bump(%a, 1) SPC bump(%b, 2) SPC"
      "  bump(%a, 3) SPC bump(%b, 4);"
      "  %a.f = \"\"; %out = %out SPC \"[\" @ %a.f @ \"]\" SPC bump(%a, 5); %a.setFieldValue(\"g\", 1);"
      "  %a.h = 2; %out = %out SPC bump(%a, 6) SPC bump(%a, \"long text that outgrows the buffer\") SPC bump(%a, 7);"
      "  %a.f[1] = \"i\"; %out = %out SPC %a.f1 SPC %a.f[1];"
      "  %a.internalName = \"nested\"; %a.internalName = %a.internalName @ \"2\";"
      "  echo(%out SPC %a.internalName SPC %a.getInternalName() SPC %a.getFieldCount());"
      "  %a.delete(); %b.delete(); %c = new ScriptObject() { f = \"c\"; }; echo(bump(%c, 8)); %c.delete(); }"
      "all(); all();");
   EXPECT_EQ(lines,
             (std::vector<std::string>{
                "1 2 13 24 [] 5 56 56long text that outgrows the buffer 56long text that outgrows the buffer7 i i "
                "nested2 nested2 5",
                "c8",
                "1 2 13 24 [] 5 56 56long text that outgrows the buffer 56long text that outgrows the buffer7 i i "
                "nested2 nested2 5",
                "c8"}));
}

TEST_F(PreDecodedObjectAccessTest, ARememberedFieldFollowsTheObjectsFieldSwitches)
{
   run("function readName(%o) { return %o.internalName; }"
       "function readF(%o) { return %o.f; } function writeF(%o, %v) { %o.f = %v; }");
   for (const bool on : {false, true})
   {
      PreDecoding::setEnabled(on);
      ScriptObject* object = new ScriptObject();
      ASSERT_TRUE(object->registerObject());
      const std::string id = std::to_string(object->getId());
      // A dynamic field that bears a declared field's name, made while the declared fields were
      // off: with them on again, the declared field is read.
      object->setModStaticFields(false);
      object->setDataField(StringTable::insert("internalName"), nullptr, "dynamic");
      EXPECT_EQ(run("return readName(" + id + ");"), "dynamic") << on;
      object->setModStaticFields(true);
      object->assignInternalName("declared");
      EXPECT_EQ(run("return readName(" + id + ");"), "declared") << on;

      run("writeF(" + id + ", \"x\");");
      EXPECT_EQ(run("return readF(" + id + ");"), "x") << on;
      object->setModDynamicFields(false);
      run("writeF(" + id + ", \"y\");");
      EXPECT_EQ(run("return readF(" + id + ");"), "") << on;
      object->setModDynamicFields(true);
      EXPECT_EQ(run("return readF(" + id + ");"), "x") << on;
      object->deleteObject();
   }
}

TEST_F(PreDecodedObjectAccessTest, ANumberStoredInAFieldHoldsItsTextAndLeavesItsValue)
{
   // Computed integers and floats stored in a local's object's field: the field's text, the
   // assignment's own value in arithmetic, texts and calls, stores while other texts are being
   // built, locals that name an object by name, by no object, or by a deleted one, and a first
   // lookup of a local that warns.
   run("new ScriptObject(Named) { total = 0; };");
   const std::vector<std::string> lines = printedBothWays(
      "function store(%i, %x) { %o = new ScriptObject(); %big = 2147483647;"
      "  %o.a = %i * 3; %o.w = %big << %i; %o.f = %x / 3; %o.g = %x * 1000000; %o.h = %x - %x; %o.n = %x * -1;"
      "  echo(%o.a SPC %o.w SPC %o.f SPC %o.g SPC %o.h SPC %o.n);"
      "  %r = (%o.c = %i + 1) + 1; %t = \"x\" @ (%o.d = %x / 4);"
      "  echo(%r SPC %t SPC (%o.e = %i * 2) SPC %o.c SPC %o.d);"
      "  echo(\"<\" @ (%o.k = %i + 5) @ \">\" SPC getWord(\"a b c d e f g h\", %o.m = %i % 7) SPC %o.k SPC %o.m);"
      "  %o.internalName = %i + 40; %name = \"Named\"; %name.total = %i * %x; echo(%o.internalName SPC Named.total);"
      "  %n = 99999; %n.y = %i + 1; %e = \"\"; %e.x = %x / 2; %missing.z = %i + 2; echo(%n SPC %e SPC %missing);"
      "  %o.delete(); %o.a = %i + 7; echo(%o.a @ \"|\" @ isObject(%o)); }"
      "store(5, 1.5);"
      "function put(%p, %v) { %p.x = %v * 2; %q.x = %v + 1; return %p.x; }"
      "function warned(%o) { $Con::warnUndefinedVariables = true; %r = put(%o, 4);"
      "  $Con::warnUndefinedVariables = false; echo(%r SPC %o.x); }"
      "warned(new ScriptObject());");
   EXPECT_EQ(lines, (std::vector<std::string>{"15 -32 0.5 1.5e+06 0 -1.5", "7 x0.375 10 6 0.375", "<10> f 10 5",
                                              "45 7.5", "99999 6 0.75 ", "|0",
                                              "Variable referenced before assignment: %q", "8 8"}));
}

TEST_F(PreDecodedObjectAccessTest, AFieldWrittenAsAWholeNumberReadsBackAsItsTextReads)
{
   // A field written with a whole number reads back as its text would, in float and integer
   // arithmetic, at the ends of the 32-bit range; and once anything else writes it (a text, a
   // text that reads as a number only in part, setFieldValue, an index naming it, its removal
   // and a new field taking its place, a copy) it reads as that text. A text read again and
   // again reads as it stands now.
   const std::vector<std::string> lines = printedBothWays(
      "function readBoth(%o) { return (%o.f + 0.5) SPC (%o.f | 0) SPC %o.f; }"
      "function write(%o, %v) { %o.f = %v | 0; return readBoth(%o); }"
      "function ends() { %o = new ScriptObject(); %top = 2147483647; %out = write(%o, %top) TAB write(%o, ~0);"
      "  %o.f = 1 << 31; %out = %out TAB readBoth(%o) TAB write(%o, 0) TAB write(%o, 123456789);"
      "  %out = %out TAB ((%o.f = 77 | 0) ^ 1) SPC readBoth(%o);"
      "  %o.delete(); return %out; }"
      "function overwritten(%text) { %o = new ScriptObject(); %out = write(%o, 5);"
      "  %o.f = %text; %out = %out TAB readBoth(%o); write(%o, 6);"
      "  %o.setFieldValue(\"f\", %text); %out = %out TAB readBoth(%o); write(%o, 7);"
      "  %o.f[\"\"] = %text; %out = %out TAB readBoth(%o); %o.delete(); return %out; }"
      "function replaced() { %o = new ScriptObject(IntSource); write(%o, 8); %o.f = \"\"; %o.g = \"3x\";"
      "  %out = readBoth(%o) TAB (%o.g + 0) TAB write(%o, 9); %c = new ScriptObject(IntCopy : IntSource);"
      "  %out = %out TAB readBoth(%c); %c.f = %c.f @ \"2\"; %out = %out TAB readBoth(%c) TAB readBoth(%o);"
      "  %o.internalName = 10 | 0; %out = %out TAB (%o.internalName + 1); %o.delete(); %c.delete();"
      "  return %out; }"
      "echo(ends()); echo(overwritten(\"12abc\")); echo(overwritten(\" 5\")); echo(overwritten(\"0x10\"));"
      "function readG(%o) { return (%o.g + 0.25) SPC (%o.g | 0); }"
      "function textReads() { %o = new ScriptObject() { g = \"3x\"; }; %out = readG(%o) TAB readG(%o);"
      "  %o.setFieldValue(\"g\", \"4.5y\"); %out = %out TAB readG(%o); %o.g = \"2e1\"; %out = %out TAB readG(%o);"
      "  %o.g = \"-2147483649\"; %out = %out TAB readG(%o); %o.delete(); return %out; }"
      "echo(overwritten(\"1e3\")); echo(overwritten(\"-0\")); echo(replaced()); echo(textReads());");
   EXPECT_EQ(lines, (std::vector<std::string>{
                       "2.14748e+09 2147483647 2147483647\t-0.5 -1 -1\t-2.14748e+09 -2147483648 -2147483648\t"
                       "0.5 0 0\t1.23457e+08 123456789 123456789\t76 77.5 77 77",
                       "5.5 5 5\t12.5 12 12abc\t12.5 12 12abc\t12.5 12 12abc",
                       "5.5 5 5\t5.5 5  5\t5.5 5  5\t5.5 5  5",
                       "5.5 5 5\t16.5 0 0x10\t16.5 0 0x10\t16.5 0 0x10",
                       "5.5 5 5\t1000.5 1 1e3\t1000.5 1 1e3\t1000.5 1 1e3",
                       "5.5 5 5\t0.5 0 -0\t0.5 0 -0\t0.5 0 -0",
                       "0.5 0 \t3\t9.5 9 9\t9.5 9 9\t92.5 92 92\t9.5 9 9\t11",
                       "3.25 3\t3.25 3\t4.75 4\t20.25 2\t-2.14748e+09 -2147483648"}));
}

TEST_F(PreDecodedObjectAccessTest, AFieldReadAsANumberSelectsItsObjectAsTheTextWould)
{
   // A local's field read straight into arithmetic: the local holds an id, a name, a vector whose
   // components are read, a deleted object's id, or nothing.
   run("new ScriptObject(Reader) { v = \"7\"; };");
   const std::vector<std::string> lines = printedBothWays(
      "function reads(%o) { %name = \"Reader\"; %v = \"4 5 6\"; %gone = new ScriptObject() { v = 3; };"
      "  %before = %gone.v + 0; %gone.delete();"
      "  return (%o.v + 1) SPC (%o.v | 8) SPC (%name.v * 2) SPC (%v.y + 0) SPC (%v.z | 0) SPC %before SPC"
      "    (%gone.v + 1) SPC (%missing.v + 1); }"
      "echo(reads(Reader.getId())); echo(reads(\"Reader\"));");
   EXPECT_EQ(lines, (std::vector<std::string>{"8 15 14 5 6 3 1 1", "8 15 14 5 6 3 1 1"}));
}

TEST_F(PreDecodedObjectAccessTest, AFieldReadNearAFullStackStopsAsTheStepsItCovers)
{
   // The stacks are shared by all runs: the reads run with the chain's operands still waiting.
   run("$reader = new ScriptObject() { v = 4; };"
       "function floatRead() { %o = $reader; return %o.v * 2; }"
       "function intRead() { %o = $reader; return %o.v ^ 1; }"
       "function rightRead() { %o = $reader; %k = 2; return (%k * 3 + %o.v) % 7; }");
   EXPECT_EQ(printedByChainedCalls({{"floatRead()", " + ", 65533},
                                    {"floatRead()", " + ", 65534},
                                    {"intRead()", " | ", 65533},
                                    {"intRead()", " | ", 65534},
                                    {"rightRead()", " + ", 65532},
                                    {"rightRead()", " + ", 65533},
                                    {"rightRead()", " | ", 65533},
                                    {"rightRead()", " | ", 65534}}),
             (std::vector<std::string>{
                "65541", "<input> (1): Float stack overflow (more than 65535 values). The evaluation stops.",
                "5", "<input> (1): Integer stack overflow (more than 65535 values). The evaluation stops.",
                "65535", "<input> (1): Float stack overflow (more than 65535 values). The evaluation stops.",
                "3", "<input> (1): Integer stack overflow (more than 65535 values). The evaluation stops."}));
}

TEST_F(PreDecodedObjectAccessTest, AWholeNumberStoredAsAStatementLeavesItsTextWhereTheNextStepsReadIt)
{
   // A whole number stored in a local's object's field as a statement: a body that falls off or
   // returns nothing after it returns the number's text, on every branch; in a loop the stores
   // follow each other; the local names no object, a vector, nothing, or an object by name; the
   // field is declared, new, or removed and written again; numbers of every width and a long text
   // take turns in one field; and a local's first lookup warns.
   run("new ScriptObject(Stored) { v = 1; };");
   const std::vector<std::string> lines = printedBothWays(
      "function fallsOff(%o, %i) { %o.x = %i | 0; }"
      "function bare(%o, %i) { %o.x = %i ^ 3; return; }"
      "function branch(%o, %i) { if (%i) %o.x = %i % 4; else %o.y = %i | 8; }"
      "function loop(%o) { for (%i = 0; %i < 9; %i++) { %o.t = (%o.t + %i) % 5; %o.l = %i % 7; }"
      "  return %o.t SPC %o.l; }"
      "function others(%i) { %o = new ScriptObject(); %n = 99999; %n.y = %i | 0; %v = \"1 2 3\"; %v.z = %i | 0;"
      "  %missing.z = %i | 2; %name = \"Stored\"; %name.v = %i << 2; %o.internalName = %i | 40;"
      "  %o.x = %i | 0; %o.x = \"\"; %k = %o.x; %o.x = %i ^ 1;"
      "  echo(%n SPC %v SPC %missing SPC Stored.v SPC %o.internalName SPC %o.x SPC \"[\" @ %k @ \"]\");"
      "  %o.delete(); %o.x = %i | 0; echo(%o.x @ \"|\" @ isObject(%o)); }"
      "function widths() { %o = new ScriptObject() { g = 1; }; %out = \"\";"
      "  for (%k = 0; %k < 4; %k++) { %o.g = (%o.g * -1000) | 0; %out = %out SPC %o.g; }"
      "  %o.g = %k | 0; %out = %out SPC %o.g; %o.g = \"a text longer than any number's block\"; %o.g = %k ^ 1;"
      "  %out = %out SPC %o.g SPC (%o.g + 1); %o.delete(); return %out; }"
      "function warned(%i) { $Con::warnUndefinedVariables = true; %q.x = %i | 1;"
      "  $Con::warnUndefinedVariables = false; }"
      "$o = new ScriptObject();"
      "echo(fallsOff($o, 5) SPC bare($o, 5) SPC branch($o, 7) SPC branch($o, 0) SPC $o.x SPC $o.y);"
      "echo(loop($o)); others(5); echo(widths()); echo(warned(4)); $o.delete();");
   EXPECT_EQ(lines, (std::vector<std::string>{"5 6 3 8 3 8", "1 1", "99999 5 1 2 5  20 45 4 []", "5|0",
                                              " -1000 1000000 -1000000000 -727379968 4 5 6",
                                              "Variable referenced before assignment: %q", "0"}));
}

TEST_F(PreDecodedObjectAccessTest, AWholeNumberStoredInALoopIsTheFieldsTextWhereverItIsRead)
{
   // Fields written with whole numbers in a loop, then read as texts: by the field instructions,
   // getFieldValue, a copy, a component, dump; then written over by a text, removed with another
   // field taking its place, and written again by a store whose own text is read.
   const std::vector<std::string> lines = printedBothWays(
      "function fill(%o) { for (%i = 0; %i < 5; %i++) { %o.t = (%o.t + %i) % 1000; %o.l = %i % 7; %o.n = ~%i; } }"
      "function observe() { %o = new ScriptObject(PendingSource) { t = 0; }; fill(%o);"
      "  echo(%o.t SPC %o.l SPC %o.n SPC %o.getFieldValue(\"t\") SPC (%o.t $= \"10\") SPC strlen(%o.n) SPC"
      "    getWord(%o.l, 0) SPC %o.n.x SPC \"<\" @ %o.l @ \">\");"
      "  %c = new ScriptObject(PendingCopy : PendingSource); echo(%c.t SPC %c.l SPC %c.n);"
      "  fill(%o); %o.dump(); fill(%o); %o.t = \"abc\"; echo(%o.t SPC (%o.t + 1) SPC (%o.t | 0));"
      "  fill(%o); %o.l = \"\"; %o.u = \"a new field's text\"; echo(%o.u SPC \"[\" @ %o.l @ \"]\" SPC %o.t);"
      "  fill(%o); %r = (%o.t = 4 | 3); echo(%r SPC %o.t SPC %o.l); %o.delete(); %c.delete(); }"
      "observe();");
   std::vector<std::string> shown;
   bool tagged = false;
   for (const std::string& line : lines)
   {
      if (line == "Methods:")
      {
         tagged = false;
      }
      if (tagged || line.rfind("  ", 0) != 0)
      {
         shown.push_back(line);
      }
      tagged = tagged || line == "Tagged Fields:";
   }
   EXPECT_EQ(shown, (std::vector<std::string>{"10 4 -5 10 1 2 4 -5 <4>", "10 4 -5", "Member Fields:", "Tagged Fields:",
                                              "  l = \"4\"", "  n = \"-5\"", "  t = \"20\"", "Methods:",
                                              "abc 1 0", "a new field's text [] 10", "7 7 4"}));
}

TEST_F(PreDecodedObjectAccessTest, AFieldAccessOfALocalsObjectReachesTheObjectItsIdFindsNow)
{
   // One access reads and writes through an id held as an integer and as a float: two objects in
   // turn, the object deleted, its id taken by another object, the other object given a new id,
   // and the object deleted by a call between the field's read and its store.
   run("function bumpInt(%id) { %o = %id | 0; %o.t = (%o.t + 1) % 1000; return %o.t + 0; }"
       "function bumpFloat(%id) { %o = %id + 0.0; %o.t = (%o.t + 1) % 1000; return %o.t + 0; }"
       "function both(%id) { return bumpInt(%id) SPC bumpFloat(%id); }"
       "function killer(%o) { %o.delete(); return 5; }"
       "function midway(%id) { %o = %id | 0; %o.t = (%o.t + killer(%o)) % 1000; return isObject(%o) SPC %o.t; }");
   for (const bool on : {false, true})
   {
      PreDecoding::setEnabled(on);
      const std::string a = run("$a = new ScriptObject() { t = 10; }; return $a;");
      const std::string b = run("$b = new ScriptObject() { t = 50; }; return $b;");
      EXPECT_EQ(run("return both(" + a + ") SPC both(" + b + ") SPC both(" + a + ");"), "11 12 51 52 13 14") << on;
      run("$a.delete();");
      EXPECT_EQ(run("return both(" + a + ");"), "0 0") << on;

      ScriptObject* second = new ScriptObject();
      ASSERT_TRUE(second->registerObjectWithId(SimObjectId(std::stoul(a))));
      second->setDataField(StringTable::insert("t"), nullptr, "100");
      EXPECT_EQ(run("return both(" + a + ");"), "101 102") << on;
      second->setId(0);
      EXPECT_EQ(run("return both(" + a + ") SPC both(" + std::to_string(second->getId()) + ");"), "0 0 103 104")
         << on;
      second->deleteObject();
      EXPECT_EQ(run("return midway(" + b + ");"), "0 ") << on;
   }
}

TEST_F(PreDecodedObjectAccessTest, AFieldStoreWithTheStringStackFullStopsAsTheStepsItCovers)
{
   // A first call leaves the stores' local, object and field remembered. With the other places
   // of the string stack taken by arguments waiting for a call, a store stops with the message
   // and line of the steps it covers only when no place is left for them.
   run("$holder = new ScriptObject();"
       "function stored(%p) { %o = %p | 0;\n%o.t = 1 | 0;\n%o.t = 2 | 0;\nreturn %o.t; }"
       "function sink(%a) { return %a; }");
   struct Case
   {
      U32 waiting;
      std::vector<std::string> printed;
   };
   const Case cases[] = {
      {8187, {"1"}},
      {8188,
       {"String stack overflow: more than 8192 texts are being built at once.",
        "<input> (2): The string stack is full. The evaluation stops."}},
   };
   for (const Case& c : cases)
   {
      EXPECT_EQ(printedBothWays("stored($holder);" + echoSunkCall("stored($holder)", c.waiting)), c.printed)
         << c.waiting;
   }
}

TEST_F(PreDecodedObjectAccessTest, AnIntegerResultStoredInAFieldGoesWhereTheStoreWouldPutIt)
{
   // An integer operation on a local and a constant, or on a float result and the value below it,
   // stored as a statement in a local's object's field. In a loop the stores find their sites
   // warm; every operation keeps its value rules (a remainder by 0 or -1, negative operands,
   // shifts, logical forms, results past 32 bits); the local names no object, a vector, nothing
   // or an object by name; the field is declared, removed and written again, or met on another
   // object; a ?: jumps straight to the store; and a body that falls off returns the stored text.
   run("new ScriptObject(Named);");
   const std::vector<std::string> lines = printedBothWays(
      "Named.v = 1; function ops(%o) { for (%i = -3; %i < 4; %i++) { %o.a = %i % 3; %o.b = %i ^ 5; %o.c = %i & 6;"
      "  %o.d = %i | 8; %o.e = %i << 31; %o.f = %i >> 1; %o.g = %i && 2; %o.h = %i || 0; %o.m = %i % 0;"
      "  %o.n = (%o.n + %i) % 1000; %o.p = (%o.p * 100003 - %i) % 65536; %o.q = (%i * 1.5) ^ %i;"
      "  %o.r = (%o.r - 7) % -1; %o.s = (%i * 4294967296) % 3; %o.z = (%o.z + %i) % 0;"
      "  %out = %out SPC %o.a @ \",\" @ %o.b @ \",\" @ %o.c @ \",\" @ %o.d @ \",\" @ %o.e @ \",\" @ %o.f @ \",\""
      "    @ %o.g @ \",\" @ %o.h @ \",\" @ %o.m @ \",\" @ %o.n @ \",\" @ %o.p @ \",\" @ %o.q @ \",\" @ %o.r"
      "    @ \",\" @ %o.s @ \",\" @ %o.z; } return %out; }"
      "function others(%i) { %n = 99999; %n.y = %i % 7; %v = \"1 2 3\"; %v.z = (%v.z + %i) % 10;"
      "  %missing.z = %i % 5; %name = \"Named\"; %name.v = (%name.v + %i) % 100; %o = new ScriptObject();"
      "  %o.internalName = %i % 40; %o.x = %i % 9; %o.x = \"\"; %k = \"[\" @ %o.x @ \"]\"; %o.x = (%o.x + %i) % 9;"
      "  echo(%n SPC %v SPC %missing SPC Named.v SPC %o.internalName SPC %o.x SPC %k);"
      "  %o.delete(); %o.x = %i % 4; echo(%o.x @ \"|\" @ isObject(%o)); }"
      "function turns(%a, %b) { for (%k = 0; %k < 6; %k++) { %o = %k % 2 ? %a : %b; %o.t = (%o.t + %k) % 7;"
      "  %o.u = %k % 3; } return %a.t SPC %a.u SPC %b.t SPC %b.u; }"
      "function chosen(%o, %c, %i) { %o.w = %c ? %i % 5 : (%o.w + %i) % 3; return %o.w; }"
      "function fallsOff(%o, %i) { %o.y = %i % 6; }"
      "function fallsOffFloat(%o, %i) { %o.y = (%o.y + %i) % 6; }"
      "$o = new ScriptObject(); $p = new SimGroup();"
      "echo(ops($o)); others(13); echo(turns($o, $p));"
      "echo(chosen($o, 1, 7) SPC chosen($o, 0, 7) SPC chosen($o, 1, 9) SPC chosen($o, 0, 1));"
      "echo(fallsOff($o, 20) SPC fallsOffFloat($o, 5) SPC $o.y); $o.delete(); $p.delete();");
   EXPECT_EQ(lines,
             (std::vector<std::string>{
                " 0,-8,4,-3,-2147483648,-2,2,-3,0,-3,3,1,0,0,0 -2,-5,6,-2,0,-1,2,-2,0,-5,37867,3,0,-2,0"
                " -1,-6,6,-1,-2147483648,-1,2,-1,0,-6,12450,0,0,-1,0 0,5,0,8,0,0,0,0,0,-6,49958,0,0,0,0"
                " 1,4,0,9,-2147483648,0,2,1,0,-5,9521,0,0,1,0 2,7,2,10,0,1,2,2,0,-3,21553,1,0,2,0"
                " 0,6,2,11,-2147483648,1,2,3,0,0,16688,7,0,0,0",
                "99999 6 1 2 6  14 13 4 []", "1|0", "2 2 6 1", "2 0 4 2", "2 1 1"}));
}

TEST_F(PreDecodedObjectAccessTest, AnIntegerResultStoredInAFieldNearAFullStackStopsAsTheStepsItCovers)
{
   // The stacks are shared by all runs: the stores run with the chain's operands still waiting.
   run("$reader = new ScriptObject() { v = 4; };\n"
       "function onFloat() { %o = $reader; %k = 2; %o.w = (%o.v + %k) % 5; return %o.w; }\n"
       "function onLocal() { %o = $reader; %k = 9; %o.w = %k % 5; return %o.w; }");
   EXPECT_EQ(printedByChainedCalls({{"onFloat()", " + ", 65533},
                                    {"onFloat()", " + ", 65534},
                                    {"onFloat()", " | ", 65533},
                                    {"onFloat()", " | ", 65534},
                                    {"onLocal()", " | ", 65533},
                                    {"onLocal()", " | ", 65534}}),
             (std::vector<std::string>{
                "65534", "<input> (2): Float stack overflow (more than 65535 values). The evaluation stops.",
                "1", "<input> (2): Integer stack overflow (more than 65535 values). The evaluation stops.",
                "5", "<input> (3): Integer stack overflow (more than 65535 values). The evaluation stops."}));
}

TEST_F(PreDecodedObjectAccessTest, AFieldReadAsTheLeftOperandOfAFloatOperationIsReadAfterTheRightOne)
{
   // The right operand (a call, a local, a local never set) is computed first, and a call may
   // change the field; each operation keeps its order and value rules; a field holding a text,
   // nothing, or a whole number written in a loop reads as its text would.
   const std::vector<std::string> lines = printedBothWays(
      "function setV(%o, %v) { %o.v = %v; return 2; }"
      "function operations(%o) { %o.v = 7; %a = %o.v - setV(%o, 10); %b = %o.v / 4; %c = %o.v * %o.v;"
      "  %d = %o.v / -0.5; %e = %o.none - 1; %o.t = \"abc\"; %f = %o.t + 1.5; %o.t = \"2.5e1\"; %g = %o.t * 2;"
      "  for (%i = 0; %i < 3; %i++) { %o.n = %i | 0; %h = %h @ (%o.n - 0.5) @ \",\" @ (%o.n / (%i + 2)) @ \",\"; }"
      "  %k = 4; %j = %o.v - %k; %m = %o.v - %unset; %r = (%k * 3 + %o.v) % 5 SPC (%k - %o.t) % 5;"
      "  return %a SPC %b SPC %c SPC %d SPC %e SPC %f SPC %g SPC %h SPC %j SPC %m SPC %r; }"
      "$o = new ScriptObject(); echo(operations($o)); $o.delete(); echo(operations(99999));");
   EXPECT_EQ(lines, (std::vector<std::string>{"8 2.5 100 -20 -1 1.5 50 -0.5,0,0.5,0.333333,1.5,0.5, 6 10 2 -1",
                                              "-2 0 0 -0 -1 1.5 0 -0.5,0,-0.5,0,-0.5,0, -4 0 2 4"}));
}
