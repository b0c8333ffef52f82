/*
 * Pins the instructions, constant tables, line records, identifier fixups and warnings that script
 * source compiles to. Most cases pass a snippet through compileToText and compare the disassembled
 * text with an expected listing; the later tests parse and generate in separate steps so that they
 * can inspect tables that the listing does not show. Those tables are reached through static
 * Compiler accessors rather than returned with the code, so a test must read them after its own
 * generateCode call and before anything else compiles. Operands in the listings are table offsets
 * or word positions, so a small change in emission order can shift many numbers.
 */
#include "support/consoleCapture.h"
#include "support/consoleStateFixture.h"
#include "support/scriptTestSupport.h"

#include "console/compiler.h"

#include <string>
#include <vector>

namespace
{
   class CodeGenTest : public ConsoleStateTest
   {
   protected:
      // The parser's error state is reached statically and is not held by the fixture, so it is
      // cleared before each test to keep a failed parse from carrying over into the next one.
      void SetUp() override { ScriptParser::clearSyntaxError(); }
   };

   // Pairs a script snippet with its expected listing. An instruction takes one word plus one for
   // each operand, so PushInt 5 takes two and CallUnresolved a - 0 takes four; jump targets count
   // these words from the start of the code.
   struct CodeCase
   {
      const char* text;
      const char* code;
   };

   // Uses EXPECT rather than ASSERT so that a mismatch does not hide the cases after it, and
   // streams the snippet because the reported source location is the same for every case.
   void expectCode(const std::vector<CodeCase>& cases)
   {
      for (const CodeCase& c : cases)
      {
         EXPECT_EQ(compileToText(c.text), c.code) << c.text;
      }
   }

   // Takes the literal as an array so that its length is known: constant tables hold several
   // NUL-terminated entries, and building a string from a plain pointer would stop at the first
   // NUL. N - 1 drops the terminator the language adds, so expected text must spell out the final
   // \0 of its last entry.
   template<size_t N>
   std::string bytes(const char (&text)[N])
   {
      return std::string(text, N - 1);
   }

   std::string tableBytes(const ConstTextTable& table)
   {
      // The '?' filler makes a byte that build leaves unwritten show up as a mismatch, which
      // matters for the zero padding behind tagged entries.
      std::string bytes(table.getTotalSize(), '?');
      table.build(bytes.data());
      return bytes;
   }
}

// A store leaves its value in place, which is why %a = %b = 5 pushes 5 once, stores it twice and
// needs a single drop at the end. The drop must match the kind of the value: int, float or text.
TEST_F(CodeGenTest, AssignmentsStoreInTheValuesOwnKind)
{
   // PushText takes a byte offset into the text table. For %a[1, 2], "%a" and its NUL fill bytes 0
   // to 2, so "1" lands at 3 and "2" at 5. PushFloat takes an index instead, so 1.5 appears as
   // PushFloat 0. When the assigned value is itself text, TextAppend keeps it while the variable
   // name is built behind it, and TextEndAppendCut removes the name again after the lookup.
   expectCode({
      {"%a = 5;", "PushInt 5; FindOrCreateVar %a; StoreVarInt; DropInt; Return"},
      {"%a = %b;", "FindVar %b; LoadVarText; FindOrCreateVar %a; StoreVarText; DropText; Return"},
      {"%a = 1.5;", "PushFloat 0; FindOrCreateVar %a; StoreVarFloat; DropFloat; Return"},
      {"%a = %b = 5;",
       "PushInt 5; FindOrCreateVar %b; StoreVarInt; FindOrCreateVar %a; StoreVarInt; DropInt; Return"},
      // Indices are joined with '_' into the variable's name: %a[1, 2] is %a1_2.
      {"%a[1, 2] = 5;",
       "PushInt 5; PushIdent %a; TextAppend; PushText 3; TextAppendUnderscore; PushText 5; TextEndAppend; "
       "TextEndAppend; FindOrCreateVarByText; StoreVarInt; DropInt; Return"},
      {"%a[%i] = \"t\";",
       "PushText 3; TextAppend; PushIdent %a; TextAppend; FindVar %i; LoadVarText; TextEndAppend; "
       "FindOrCreateVarByText; TextEndAppendCut; StoreVarText; DropText; Return"},
      {"%i++;", "PushFloat 0; FindOrCreateVar %i; LoadVarFloat; FloatAdd; StoreVarFloat; DropFloat; Return"},
      {"%i[2] |= 4;",
       "PushInt 4; PushIdent %i; TextAppend; PushText 3; TextEndAppend; FindOrCreateVarByText; LoadVarInt; "
       "IntBitOr; StoreVarInt; DropInt; Return"},
      {"%x = *%a;", "PushText 3; FindOrCreateVar %x; StoreVarText; DropText; Return"},
   });
}

// Arithmetic and numeric comparison push the right operand first, so in a() - b() the call to b
// runs before a. Text operators and the short-circuit && and || go left to right.
TEST_F(CodeGenTest, OperatorsEvaluateTheRightOperandFirst)
{
   // The Keep jumps leave the tested value as the result. In 2 && 3, the push takes words 0-1, the
   // jump 2-3 and the second push 4-5, so the jump goes to 6 and skips the right side. Both arms
   // of ?: must leave the same kind of value, which is why 2 is pushed as a float when the other
   // arm is 1.5.
   expectCode({
      {"%x = a() - b();",
       "PushCallFrame; CallUnresolved b - 0; TextToFloat; PushCallFrame; CallUnresolved a - 0; TextToFloat; "
       "FloatSub; FindOrCreateVar %x; StoreVarFloat; DropFloat; Return"},
      {"%x = %a < 2;",
       "PushFloat 0; FindVar %a; LoadVarFloat; FloatLess; FindOrCreateVar %x; StoreVarInt; DropInt; Return"},
      {"%x = %a % 2;",
       "PushInt 2; FindVar %a; LoadVarInt; IntMod; FindOrCreateVar %x; StoreVarInt; DropInt; Return"},
      // && and || keep the deciding operand: 2 && 3 is 3.
      {"%s = 2 && 3;",
       "PushInt 2; JumpIfIntZeroKeep 6; PushInt 3; FindOrCreateVar %s; StoreVarInt; DropInt; Return"},
      {"%s = 0 || %b;", "PushInt 0; JumpIfIntNonzeroKeep 7; FindVar %b; LoadVarInt; FindOrCreateVar %s; "
                        "StoreVarInt; DropInt; Return"},
      {"%x = -%a;",
       "FindVar %a; LoadVarFloat; FloatNegate; FindOrCreateVar %x; StoreVarFloat; DropFloat; Return"},
      {"%x = !%a;", "FindVar %a; LoadVarInt; IntNot; FindOrCreateVar %x; StoreVarInt; DropInt; Return"},
      {"%x = !\"s\";", "PushFloat 0; FloatNot; FindOrCreateVar %x; StoreVarInt; DropInt; Return"},
      {"%x = ~5;", "PushInt 5; IntComplement; FindOrCreateVar %x; StoreVarInt; DropInt; Return"},
      {"%x = %a !$= \"b\";", "FindVar %a; LoadVarText; TextAppendNul; PushText 6; TextCompare; IntNot; "
                             "FindOrCreateVar %x; StoreVarInt; "
                             "DropInt; Return"},
      {"%x = %a SPC %b @ 1;", "FindVar %a; LoadVarText; TextAppendChar 32; FindVar %b; LoadVarText; "
                              "TextEndAppend; TextAppend; PushText 9; "
                              "TextEndAppend; FindOrCreateVar %x; StoreVarText; DropText; Return"},
      {"%x = %c ? 1 : 2;", "FindVar %c; LoadVarFloat; JumpIfFloatZero 9; PushInt 1; Jump 11; PushInt 2; "
                           "FindOrCreateVar %x; StoreVarInt; "
                           "DropInt; Return"},
      {"%x = %a == 1 ? 1.5 : 2;", "PushFloat 0; FindVar %a; LoadVarFloat; FloatEqual; JumpIfIntZero 12; "
                                  "PushFloat 1; Jump 14; PushFloat 2; "
                                  "FindOrCreateVar %x; StoreVarFloat; DropFloat; Return"},
   });
}

// A literal is written in the kind its user wants, with no conversion instruction: 2.9 becomes the
// integer 2, "7" becomes 7, and 3 joined by @ becomes text. 1e10 does not fit in 32 bits and is
// pinned to the lowest signed value.
TEST_F(CodeGenTest, ConstantsConvertAtCompileTime)
{
   expectCode({
      {"%x = 3 @ 2.5;", "PushText 3; TextAppend; PushText 5; TextEndAppend; FindOrCreateVar %x; "
                        "StoreVarText; DropText; Return"},
      {"%x = 2.9 | 1;", "PushInt 1; PushInt 2; IntBitOr; FindOrCreateVar %x; StoreVarInt; DropInt; Return"},
      {"%x = \"7\" | 1;", "PushInt 1; PushInt 7; IntBitOr; FindOrCreateVar %x; StoreVarInt; DropInt; Return"},
      {"%x = true + word;",
       "PushFloat 0; PushFloat 1; FloatAdd; FindOrCreateVar %x; StoreVarFloat; DropFloat; Return"},
      {"%x = word;", "PushIdent word; FindOrCreateVar %x; StoreVarText; DropText; Return"},
      {"%x = 'tag';", "PushTag 3; FindOrCreateVar %x; StoreVarText; DropText; Return"},
      {"%x = 1e10 | 0;",
       "PushInt 0; PushInt -2147483648; IntBitOr; FindOrCreateVar %x; StoreVarInt; DropInt; Return"},
   });
}

// The outer frame is pushed before the arguments are evaluated, so nested calls open and finish
// their own frames inside it. The last call operand tells the forms apart: 0 for a plain or
// namespace call, 1 for a method call, where the object goes in as the first argument, and 2 for
// Parent::.
TEST_F(CodeGenTest, CallsPushAFrameAndEveryArgument)
{
   expectCode({
      {"f(a(), b());", "PushCallFrame; PushCallFrame; CallUnresolved a - 0; PushArg; PushCallFrame; "
                       "CallUnresolved b - 0; PushArg; "
                       "CallUnresolved f - 0; DropText; Return"},
      {"Ns::f(1);", "PushCallFrame; PushText 5; PushArg; CallUnresolved f Ns 0; DropText; Return"},
      {"%o.go(1);",
       "PushCallFrame; FindVar %o; LoadVarText; PushArg; PushText 6; PushArg; Call go - 1; DropText; Return"},
      {"Parent::go();", "PushCallFrame; Call go Parent 2; DropText; Return"},
   });
}

// The object's name passes through the same text buffer as a pending value or index. TextAppend
// therefore protects what is already there, and TextEndAppendCut brings it back once the object
// and field are selected.
TEST_F(CodeGenTest, FieldsSelectTheObjectThenTheField)
{
   // In %o.f[2] = 5 the table holds "f" at 0, "5" at 2 and "2" at 4. Value and index are both
   // pushed before the object is looked up, so two cuts follow: the first uncovers the index for
   // SelectFieldIndex, the second the value for the store. The += case needs one cut, because its
   // operand is a float and stays out of the text buffer.
   expectCode({
      {"%x = %o.f[1];",
       "PushText 5; TextAppend; FindVar %o; LoadVarText; SelectObject; SelectField f; TextEndAppendCut; "
       "SelectFieldIndex; LoadFieldText; FindOrCreateVar %x; StoreVarText; DropText; Return"},
      {"%o.f = 5;",
       "PushText 2; TextAppend; FindVar %o; LoadVarText; SelectObject; SelectField f; TextEndAppendCut; "
       "StoreFieldText; DropText; Return"},
      {"%o.f[2] = 5;",
       "PushText 2; TextAppend; PushText 4; TextAppend; FindVar %o; LoadVarText; SelectObject; SelectField "
       "f; "
       "TextEndAppendCut; SelectFieldIndex; TextEndAppendCut; StoreFieldText; DropText; Return"},
      {"%o.f = {7, 8};",
       "PushText 2; TextAppend; FindVar %o; LoadVarText; SelectObject; SelectField f; TextEndAppendCut; "
       "StoreFieldText; DropText; Return"},
      {"%o.f[1] += 2;", "PushFloat 0; PushText 2; TextAppend; FindVar %o; LoadVarText; SelectObject; "
                        "SelectField f; TextEndAppendCut; "
                        "SelectFieldIndex; LoadFieldFloat; FloatAdd; StoreFieldFloat; DropFloat; Return"},
      {"%x = %o->kid;", "FindVar %o; LoadVarText; SelectObject; PushIdent kid; FindChild 0; FindOrCreateVar "
                        "%x; StoreVarInt; DropInt; "
                        "Return"},
      {"%x = %o-->(%n);", "FindVar %o; LoadVarText; SelectObject; FindVar %n; LoadVarText; FindChild 1; "
                          "FindOrCreateVar %x; StoreVarInt; "
                          "DropInt; Return"},
   });
}

// A child's code sits between its parent's RegisterObject and FinishObject, while field
// assignments come before RegisterObject. The operand of those two instructions is 1 for the
// outermost object and 0 for a nested one, and the leading PushInt 0 is written for the outermost
// object alone.
TEST_F(CodeGenTest, ObjectsBuildTheirChildrenInside)
{
   // NewObject takes six words, and its last operand is the position just past the object's
   // FinishObject. In the nested case the child's code runs from 20 to 36, so its end is 37, where
   // the parent's FinishObject starts, and the parent's end is 39. The three flags before it mark,
   // in order, a datablock, a bracketed name and a newmsg.
   expectCode({
      {"new ScriptObject(Name) { x = 1; };",
       "PushInt 0; PushCallFrame; PushIdent ScriptObject; PushArg; PushIdent Name; PushArg; NewObject  0 0 0 "
       "28; "
       "PushText 21; TextAppend; SelectNewObject; SelectField x; TextEndAppendCut; StoreFieldText; DropText; "
       "RegisterObject 1; FinishObject 1; DropInt; Return"},
      {"%o = new Sx([\"n\"] : P, 1) { new Kidling(); };",
       "PushInt 0; PushCallFrame; PushIdent Sx; PushArg; PushText 8; PushArg; PushText 10; PushArg; "
       "NewObject P 0 1 0 39; "
       "RegisterObject 1; PushCallFrame; PushIdent Kidling; PushArg; PushText 12; PushArg; NewObject  0 0 0 "
       "37; "
       "RegisterObject 0; FinishObject 0; FinishObject 1; FindOrCreateVar %o; StoreVarInt; DropInt; Return"},
      {"datablock Db(Dn) { a = 1; };", "PushInt 0; PushCallFrame; PushIdent Db; PushArg; PushIdent Dn; "
                                       "PushArg; NewObject  1 0 0 28; PushText 9; "
                                       "TextAppend; SelectNewObject; SelectField a; TextEndAppendCut; "
                                       "StoreFieldText; DropText; RegisterObject 1; "
                                       "FinishObject 1; DropInt; Return"},
      {"newmsg Mx();", "PushInt 0; PushCallFrame; PushIdent Mx; PushArg; PushText 0; PushArg; NewObject  0 0 "
                       "1 19; RegisterObject 1; "
                       "FinishObject 1; DropInt; Return"},
   });
}

// Loops that test at the top write their condition twice: once as a guard that skips the loop, and
// once at the bottom to jump back to the body. A do loop has just the bottom test.
TEST_F(CodeGenTest, StatementsJumpToTheOffsetsTheirSizePassFound)
{
   // In the for loop with continue, the body starts at 11 and its Jump goes to 13, the step
   // expression, so %i++ still runs before the next test. Leaving the loop goes to 26, the final
   // Return that ends the code even after an explicit return.
   expectCode({
      {"if (%a) x(); else y();", "FindVar %a; LoadVarFloat; JumpIfFloatZero 13; PushCallFrame; "
                                 "CallUnresolved x - 0; DropText; Jump 19; "
                                 "PushCallFrame; CallUnresolved y - 0; DropText; Return"},
      {"if (%a == 1) x();", "PushFloat 0; FindVar %a; LoadVarFloat; FloatEqual; JumpIfIntZero 14; "
                            "PushCallFrame; CallUnresolved x - 0; "
                            "DropText; Return"},
      {"for (;;) { break; }", "PushInt 1; JumpIfIntZero 10; Jump 10; PushInt 1; JumpIfIntNonzero 4; Return"},
      {"while (%i < 3) %i++;",
       "PushFloat 0; FindVar %i; LoadVarFloat; FloatLess; JumpIfIntZero 24; PushFloat 1; FindOrCreateVar %i; "
       "LoadVarFloat; FloatAdd; StoreVarFloat; DropFloat; PushFloat 0; FindVar %i; LoadVarFloat; FloatLess; "
       "JumpIfIntNonzero 8; Return"},
      {"for (%i = 0; %i; %i++) continue;",
       "PushInt 0; FindOrCreateVar %i; StoreVarInt; DropInt; FindVar %i; LoadVarFloat; JumpIfFloatZero 26; "
       "Jump 13; "
       "PushFloat 0; FindOrCreateVar %i; LoadVarFloat; FloatAdd; StoreVarFloat; DropFloat; FindVar %i; "
       "LoadVarFloat; JumpIfFloatNonzero 11; Return"},
      {"do { x(); } while (0)",
       "PushCallFrame; CallUnresolved x - 0; DropText; PushInt 0; JumpIfIntNonzero 0; Return"},
      {"return; return 5;", "Return; PushText 0; Return; Return"},
      {"/// docs\n", "DocText 0; Return"},
   });
}

// The switch expression is written again for each value, so one with side effects would run them
// once per comparison. With 1 or 2, a match on 1 jumps to 14 and keeps its nonzero result there,
// so the JumpIfIntZero at 14 falls through into the case body.
TEST_F(CodeGenTest, SwitchComparesTheExpressionForEveryValue)
{
   expectCode({
      {"switch (%x) { case 1 or 2: a(); default: b(); }",
       "PushFloat 0; FindVar %x; LoadVarFloat; FloatEqual; JumpIfIntNonzeroKeep 14; PushFloat 1; FindVar %x; "
       "LoadVarFloat; FloatEqual; JumpIfIntZero 24; PushCallFrame; CallUnresolved a - 0; DropText; Jump 30; "
       "PushCallFrame; CallUnresolved b - 0; DropText; Return"},
      {"switch$ (%s) { case \"a\": a(); }",
       "FindVar %s; LoadVarText; TextAppendNul; PushText 3; TextCompare; JumpIfIntZero 15; PushCallFrame; "
       "CallUnresolved a - 0; DropText; Return"},
      // A break in a switch leaves the loop around it.
      {"while (1) switch (%x) { case 1: break; }", "PushInt 1; JumpIfIntZero 18; PushFloat 0; FindVar %x; "
                                                   "LoadVarFloat; FloatEqual; JumpIfIntZero 14; Jump 18; "
                                                   "PushInt 1; JumpIfIntNonzero 4; Return"},
   });
}

// DefineFunction lists the name, namespace, package, a body flag, the end position, the parameter
// count and the parameters. With one parameter it takes eight words, so f's body runs from 8 to 12
// and its end is 13. A closing Return is added even when the body already returns.
TEST_F(CodeGenTest, FunctionsDefineTheirNameParametersAndEnd)
{
   expectCode({
      {"function f(%a) { return %a; }",
       "DefineFunction f - - 1 13 1 %a; FindVar %a; LoadVarText; Return; Return; Return"},
      {"function Ns::g() {}", "DefineFunction g Ns - 0 8 0; Return; Return"},
      {"package Pk { function h(%a, %b) { } };", "DefineFunction h - Pk 0 10 2 %a %b; Return; Return"},
   });
}

TEST_F(CodeGenTest, BreakOutsideALoopWarnsAndWritesNothing)
{
   ConsoleCapture capture;
   EXPECT_EQ(compileToText("break; continue;", "game/a.cs"), "Return");
   EXPECT_EQ(capture.texts(),
             (std::vector<std::string>{"game/a.cs (1): break outside of loop... ignoring.",
                                       "game/a.cs (1): continue outside of loop... ignoring."}));
   capture.clear();
   // The body flag stays 1 although the break writes no code: it follows from the body having a
   // statement, not from the words produced.
   EXPECT_EQ(compileToText("function f() {\nbreak;\n}"), "DefineFunction f - - 1 8 0; Return; Return");
   EXPECT_EQ(capture.texts(), std::vector<std::string>{"<input> (2): break outside of loop... ignoring."});
}

// The warning needs a file name. The same kind of text compiled as plain input stays silent,
// unlike a misplaced break, which is reported for both.
TEST_F(CodeGenTest, TextThatIsNoNumberWarnsOnlyForFiles)
{
   ConsoleCapture capture;
   EXPECT_EQ(compileToText("%x = \"abc\" + 1;", "game/a.cs"),
             "PushFloat 0; PushFloat 1; FloatAdd; FindOrCreateVar %x; StoreVarFloat; DropFloat; Return");
   EXPECT_EQ(capture.texts(), std::vector<std::string>{"game/a.cs (1): string always evaluates to 0."});
   capture.clear();
   // The condition is written twice in a while loop, yet the exact comparison below demands a
   // single warning.
   compileToText("while (\"abc\") f();", "game/a.cs");
   EXPECT_EQ(capture.texts(), std::vector<std::string>{"game/a.cs (1): string always evaluates to 0."});
   capture.clear();
   compileToText("%x = \"abc\" + \"false\" + \"TRUE\" + 1;");
   EXPECT_TRUE(capture.texts().empty());
}

// Builds the node by hand and runs the two passes directly, without a surrounding statement.
TEST_F(CodeGenTest, ACommaStringUsedAsANumberWarns)
{
   ConsoleCapture capture;
   parseText("");
   Compiler::resetTables();
   CommaCatExprNode* node = CommaCatExprNode::make(IntNode::make(1), IntNode::make(2));
   // The size pass must come first, since its result sets the length of the buffer that the emit
   // pass fills. Emitting from position 0 returns the next free position, which has to equal that
   // size or jump targets computed from it would be off.
   const U32 size = node->sizeExpr(ValueKind::Int);
   std::vector<CodeWord> words(size, 0);
   CodeStream stream(words.data(), size, 0, CodeStream::IdentMode::Entries);
   EXPECT_EQ(node->emitExpr(stream, 0, ValueKind::Int), size);
   EXPECT_EQ(disassemble(words), "PushText 0; TextAppendUnderscore; PushText 2; TextEndAppend; TextToInt");
   EXPECT_EQ(capture.texts(),
             std::vector<std::string>{"<input> (1): converting comma string to a number... probably wrong."});
}

// Text constants inside a function go to the function's own table, while function and variable
// names go to the global one even when used in a body. That is why "in" is found in both tables.
TEST_F(CodeGenTest, ConstantsGoToTheTablesOfTheirScope)
{
   const ParseOutcome outcome =
      parseText("function f() { %x = \"in\" @ 1.5; } %y = \"in\" @ \"out\"; %z = 1.5 + 2;");
   ASSERT_EQ(outcome.result, ScriptParser::Success);
   generateCode(outcome.root);
   // The literal is split after \0 because "\01" would be read as one octal escape instead of a
   // NUL followed by the digit 1.
   EXPECT_EQ(tableBytes(Compiler::getFunctionTextTable()), bytes("in\0"
                                                                 "1.5\0"));
   EXPECT_EQ(tableBytes(Compiler::getGlobalTextTable()), bytes("f\0%x\0%y\0in\0out\0%z\0"));
   // The function's 1.5 is an operand of @ and is stored as text, so its float table stays empty.
   EXPECT_EQ(Compiler::getFunctionFloatTable().getCount(), 0u);
   ASSERT_EQ(Compiler::getGlobalFloatTable().getCount(), 2u);
   F64 floats[2];
   Compiler::getGlobalFloatTable().build(floats);
   // 2 precedes 1.5 because the right operand of + is visited first.
   EXPECT_EQ(floats[0], 2.0);
   EXPECT_EQ(floats[1], 1.5);
}

// The two flags passed to add are case sensitivity and tagging. The tagged "ab" takes bytes 0 to
// 6, so the plain one starts at 7 and takes three bytes. An add that ignores case then finds "ab"
// for "AB" at 7, while a case-sensitive one makes a new entry at 10.
TEST_F(CodeGenTest, TaggedTextReservesSevenBytesAndStaysApartFromPlainText)
{
   ConstTextTable table;
   table.reset();
   EXPECT_EQ(table.add("ab", true, true), 0u);
   EXPECT_EQ(table.add("ab", true, false), 7u);
   EXPECT_EQ(table.add("ab", true, true), 0u);
   EXPECT_EQ(table.add("AB", false, false), 7u);
   EXPECT_EQ(table.add("AB", true, false), 10u);
   EXPECT_EQ(table.addInt(-5), 13u);
   EXPECT_EQ(table.addFloat(0.25), 16u);
   EXPECT_EQ(tableBytes(table), bytes("ab\0\0\0\0\0ab\0AB\0-5\0"
                                      "0.25\0"));
}

TEST_F(CodeGenTest, LineRecordsFollowTheStatementsInCodeOrder)
{
   const ParseOutcome outcome =
      parseText("a();\nif (1)\n{\nb();\n}\nfunction f() {\nc();\n}\nwhile (0) break;");
   ASSERT_EQ(outcome.result, ScriptParser::Success);
   const GeneratedCode code = generateCode(outcome.root);
   const std::vector<std::pair<U32, U32>> expected = {
      {1, 0}, {2, 6}, {4, 10}, {7, 23}, {8, 29}, {9, 30}, {9, 34},
   };
   EXPECT_EQ(code.lineRecords, expected);
   // The number of records counted must match the number written, or the record storage would not
   // be filled exactly.
   EXPECT_EQ(code.lineRecordsWritten, code.lineRecordCount);
}

TEST_F(CodeGenTest, FileCompilesListIdentifiersInFixupGroups)
{
   const ParseOutcome outcome = parseText("a(); b(); a(); a();");
   ASSERT_EQ(outcome.result, ScriptParser::Success);
   const GeneratedCode code = generateCode(outcome.root, CodeStream::IdentMode::Fixups);
   // Each call statement takes six words: the frame, four for the call and the drop. The name is
   // the third word, hence 2, 8, 14 and 20. In Fixups mode these words stay zero and the list says
   // which text offset belongs at each position.
   for (U32 position : {2u, 8u, 14u, 20u})
   {
      EXPECT_EQ(code.code[position], 0u);
   }
   std::vector<std::pair<U32, U32>> fixups;
   for (const IdentFixupList::Fixup* fixup = Compiler::getIdentFixups().getHead(); fixup; fixup = fixup->next)
   {
      fixups.emplace_back(fixup->offset, fixup->position);
   }
   // b was first used last, so it comes first; a's first use leads, then its others from the last.
   const std::vector<std::pair<U32, U32>> expected = {{2, 8}, {0, 2}, {0, 20}, {0, 14}};
   EXPECT_EQ(fixups, expected);
   // Counts distinct names, not uses: four fixups but two identifiers.
   EXPECT_EQ(Compiler::getIdentFixups().getIdentifierCount(), 2u);
}

TEST_F(CodeGenTest, IdentifierFixupsFindTheFirstEntryIgnoringCase)
{
   const ParseOutcome outcome = parseText("%x = \"FOO\"; foo();");
   ASSERT_EQ(outcome.result, ScriptParser::Success);
   generateCode(outcome.root, CodeStream::IdentMode::Fixups);
   EXPECT_EQ(tableBytes(Compiler::getGlobalTextTable()), bytes("%x\0FOO\0foo\0"));
   const IdentFixupList::Fixup* head = Compiler::getIdentFixups().getHead();
   ASSERT_NE(head, nullptr);
   // The table keeps "FOO" at 3 and "foo" at 7 as separate entries, but the fixup for the call
   // resolves to the earlier one because its lookup ignores case.
   EXPECT_EQ(head->offset, 3u);
}
