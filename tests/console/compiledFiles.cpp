// The compiled-script file: the exact bytes of a small script, reading it back into a block,
// line records and breakpoints, and the checks that refuse damaged files before anything runs.
#include "support/consoleCapture.h"
#include "support/scriptFileFixture.h"
#include "support/memoryStream.h"

#include "console/codeBlock.h"
#include "console/compiledScriptFile.h"
#include "console/opcodes.h"
#include "console/preDecodedCode.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
   // function f(%a) { return %a * 1.5; }
   // $v = f(300 | 0) @ "x";
   const char* const SmallScript = "function f(%a) { return %a * 1.5; }\n$v = f(300 | 0) @ \"x\";\n";

   // clang-format off
   const std::vector<U8> SmallScriptFile = {
      0x29, 0x00, 0x00, 0x00, // version 41
      0x0A, 0x00, 0x00, 0x00, // global text: 10 bytes
      'f', 0, '%', 'a', 0, '$', 'v', 0, 'x', 0, // "f" at 0, "%a" at 2, "$v" at 5, "x" at 8
      0x00, 0x00, 0x00, 0x00, // function text: none
      0x00, 0x00, 0x00, 0x00, // global floats: none
      0x01, 0x00, 0x00, 0x00, // function floats: 1
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F, // 1.5
      0x26, 0x00, 0x00, 0x00, // 38 code words
      0x03, 0x00, 0x00, 0x00, // 3 line records
      // 0: OpDefineFunction f, no namespace, no package, has body, ends at 17, 1 parameter %a
      0x00, 0x00, 0x00, 0x00, 0x01, 0x11, 0x01, 0x00,
      // 8: OpPushFloat 0, OpFindVar %a, OpLoadVarFloat, OpFloatMul, OpFloatToText, OpReturn
      0x41, 0x00, 0x22, 0x00, 0x27, 0x1F, 0x3B, 0x0B,
      // 16: OpReturn closing the function
      0x0B,
      // 17: OpPushCallFrame, OpPushInt 0, OpPushInt 300 (255 then the word), OpIntBitOr,
      // OpIntToText, OpPushArg, OpCallUnresolved f, no namespace, plain
      0x50, 0x40, 0x00, 0x40, 0xFF, 0x2C, 0x01, 0x00, 0x00, 0x15, 0x3E, 0x4F, 0x46, 0x00, 0x00, 0x00,
      // 29: OpTextAppend, OpPushText "x", OpTextEndAppend, OpFindOrCreateVar $v, OpStoreVarText,
      // OpDropText, and the final OpReturn
      0x48, 0x43, 0x08, 0x4C, 0x23, 0x00, 0x2B, 0x39, 0x0B,
      // line records: (1, 8), (1, 16), (2, 17)
      0x01, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00,
      0x01, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00,
      0x02, 0x00, 0x00, 0x00, 0x11, 0x00, 0x00, 0x00,
      0x03, 0x00, 0x00, 0x00, // 3 identifiers, in the reverse order of first use
      0x05, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x22, 0x00, 0x00, 0x00, // $v at 34
      0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x0B, 0x00, 0x00, 0x00, // %a at 7, 11
      0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x1A, 0x00, 0x00, 0x00, // f at 1, 26
   };
   // clang-format on

   std::string asString(const std::vector<U8>& bytes)
   {
      return std::string(bytes.begin(), bytes.end());
   }

   class CompiledFileTest : public ScriptFileTest
   {
   protected:
      void TearDown() override
      {
         for (CodeBlock* block : mBlocks)
         {
            delete block;
         }
         ScriptFileTest::TearDown();
      }

      // The bytes compile writes for script.
      std::string compileToBytes(const char* script, const char* name = "s.cs")
      {
         const std::string codePath = path(std::string(name) + ".dso");
         EXPECT_TRUE(
            CodeBlock::compile(codePath.c_str(), StringTable::insert(path(name).c_str(), true), script));
         return readFile(std::string(name) + ".dso");
      }

      // Reads a whole compiled file (version word first) into a new block owned by the test.
      CodeBlock* readBlock(const std::string& bytes, const char* name = "s.cs")
      {
         MemoryStream stream(bytes);
         U32 version = 0;
         EXPECT_TRUE(stream.readU32(&version));
         CodeBlock* block = new CodeBlock;
         if (!block->read(StringTable::insert(path(name).c_str(), true), stream))
         {
            delete block;
            return nullptr;
         }
         mBlocks.push_back(block);
         return block;
      }

      std::vector<CodeBlock*> mBlocks;
   };

   TEST_F(CompiledFileTest, SmallScriptHasTheExactBytesOfTheFormat)
   {
      EXPECT_EQ(compileToBytes(SmallScript), asString(SmallScriptFile));
      EXPECT_EQ(compileToBytes(SmallScript), asString(SmallScriptFile))
         << "compiling again gives the same file";
   }

   TEST_F(CompiledFileTest, ASyntaxErrorWritesNoFile)
   {
      ConsoleCapture capture;
      EXPECT_FALSE(CodeBlock::compile(
         path("bad.cs.dso").c_str(), StringTable::insert(path("bad.cs").c_str(), true), "$a = 1;\n$b = ;\n"));
      EXPECT_FALSE(exists("bad.cs.dso"));
   }

   TEST_F(CompiledFileTest, AFileTheResourceManagerRefusesIsNotWritten)
   {
      gResourceManager->setWriteablePath(path("allowed").c_str());
      EXPECT_FALSE(CodeBlock::compile(path("s.cs.dso").c_str(),
                                      StringTable::insert(path("s.cs").c_str(), true), SmallScript));
      EXPECT_FALSE(exists("s.cs.dso"));
      EXPECT_TRUE(CodeBlock::compile(path("allowed/s.cs.dso").c_str(),
                                     StringTable::insert(path("allowed/s.cs").c_str(), true), SmallScript));
      EXPECT_TRUE(exists("allowed/s.cs.dso"));
   }

   TEST_F(CompiledFileTest, ReadingFillsIdentifiersAndConvertsLineRecords)
   {
      CodeBlock* block = readBlock(asString(SmallScriptFile));
      ASSERT_NE(block, nullptr);
      EXPECT_STREQ(block->mName, "s.cs") << "named relative to the main script directory";
      EXPECT_STREQ(block->mFullPath, path("s.cs").c_str());
      EXPECT_EQ(CodeBlock::find(block->mName), block);

      ASSERT_EQ(block->mCodeSize, 38u);
      const auto ident = [](const char* text)
      { return reinterpret_cast<CodeWord>(StringTable::insert(text)); };
      EXPECT_EQ(block->mCode[1], ident("f"));
      EXPECT_EQ(block->mCode[26], ident("f"));
      EXPECT_EQ(block->mCode[7], ident("%a"));
      EXPECT_EQ(block->mCode[11], ident("%a"));
      EXPECT_EQ(block->mCode[34], ident("$v"));
      EXPECT_EQ(block->mCode[2], 0u) << "a function without namespace keeps the null identifier";
      EXPECT_EQ(block->mCode[21], 300u);
      ASSERT_EQ(block->mFunctionFloatCount, 1u);
      EXPECT_EQ(block->mFunctionFloats[0], 1.5);
      EXPECT_STREQ(block->mGlobalStrings + 8, "x");

      ASSERT_EQ(block->mLineRecordCount, 3u);
      EXPECT_EQ(block->mLineRecords[0], (1u << 8) | OpPushFloat);
      EXPECT_EQ(block->mLineRecords[2], (1u << 8) | OpReturn);
      EXPECT_EQ(block->mLineRecords[4], (2u << 8) | OpPushCallFrame);
      // Lines 1, 1, 2: no gap, a run of one, back one line, a run of two.
      ASSERT_EQ(block->mBreakListSize, 4u);
      EXPECT_EQ(std::vector<S32>(block->mBreakList, block->mBreakList + 4), (std::vector<S32>{0, 1, -1, 2}));
   }

   TEST_F(CompiledFileTest, AnIdentifierOffsetPastTheTableReadsAsTheEmptyText)
   {
      std::vector<U8> bytes = SmallScriptFile;
      bytes.at(bytes.size() - 16) = 0x40; // the offset of "f"
      CodeBlock* block = readBlock(asString(bytes));
      ASSERT_NE(block, nullptr);
      EXPECT_EQ(block->mCode[1], reinterpret_cast<CodeWord>(StringTable::insert("")));
   }

   TEST_F(CompiledFileTest, APreDecodedCopyIsMadeOnlyOfBodiesWhoseFloatConstantsAreInTheTable)
   {
      // The copy's instructions read their constants unchecked; the reader refuses files whose
      // constants are out of range, and the translation keeps to the table it is given.
      CodeBlock* block = readBlock(asString(SmallScriptFile));
      ASSERT_NE(block, nullptr);
      ASSERT_EQ(block->mCode[8], CodeWord(OpPushFloat));
      std::vector<CodeWord> decoded(block->mCodeSize);
      std::vector<CodeWord> sites(block->mCodeSize);
      const auto translated = [&](U32 floatCount)
      {
         return PreDecoding::translate(block->mCode, block->mCodeSize, block->mLineRecords,
                                       block->mLineRecordCount, block->mFunctionFloats, floatCount, decoded.data(),
                                       sites.data());
      };
      EXPECT_TRUE(translated(1));
      EXPECT_FALSE(translated(0));
   }

   TEST_F(CompiledFileTest, FindLineTakesTheRecordAtOrBeforeThePosition)
   {
      CodeBlock* block = readBlock(asString(SmallScriptFile));
      ASSERT_NE(block, nullptr);
      struct Case
      {
         U32 ip;
         U32 line;
         U32 opcode;
      };
      const Case cases[] = {
         {0, 0, OpInvalid},                              // before the first record
         {8, 1, OpPushFloat},                            // exactly on a record
         {12, 1, OpPushFloat},                           // between two records
         {16, 1, OpReturn},    {17, 2, OpPushCallFrame}, // the last record
         {30, 0, OpInvalid},                             // after the last record
      };
      for (const Case& c : cases)
      {
         U32 line = 99;
         U32 opcode = 99;
         block->findLine(c.ip, line, opcode);
         EXPECT_EQ(line, c.line) << c.ip;
         EXPECT_EQ(opcode, c.opcode) << c.ip;
      }
      EXPECT_STREQ(block->getFileLine(12), "s.cs (1)");
   }

   TEST_F(CompiledFileTest, BreakpointsOverwriteTheOpcodeAndRestoreIt)
   {
      CodeBlock* block = readBlock(asString(SmallScriptFile));
      ASSERT_NE(block, nullptr);
      EXPECT_TRUE(block->setBreak(2));
      EXPECT_EQ(block->mCode[17], CodeWord(OpBreakpoint));
      EXPECT_FALSE(block->setBreak(5));
      block->clearBreak(2);
      EXPECT_EQ(block->mCode[17], CodeWord(OpPushCallFrame));

      block->setAllBreaks();
      EXPECT_EQ(block->mCode[8], CodeWord(OpBreakpoint));
      EXPECT_EQ(block->mCode[16], CodeWord(OpBreakpoint));
      block->clearAllBreaks();
      EXPECT_EQ(block->mCode[8], CodeWord(OpPushFloat));
      EXPECT_EQ(block->mCode[16], CodeWord(OpReturn));

      EXPECT_EQ(block->firstBreakableLine(0), 1u);
      EXPECT_EQ(block->firstBreakableLine(2), 2u);
      EXPECT_EQ(block->firstBreakableLine(3), 0u);
   }

   TEST_F(CompiledFileTest, ANewerBlockOfTheSameNameReplacesTheOlderInTheList)
   {
      CodeBlock* older = readBlock(asString(SmallScriptFile));
      CodeBlock* newer = readBlock(asString(SmallScriptFile));
      ASSERT_NE(older, nullptr);
      ASSERT_NE(newer, nullptr);
      EXPECT_EQ(CodeBlock::getCodeBlockList(), newer);
      EXPECT_EQ(newer->mNextBlock, nullptr);
      EXPECT_EQ(CodeBlock::find(newer->mName), newer);
   }

   // ---- Damaged files --------------------------------------------------------------------------

   // Operand words after each opcode, for finding instructions in the tests' own terms.
   U32 operandCount(const Vector<U32>& code, U32 ip)
   {
      switch (code[ip])
      {
         case OpDefineFunction:
            return 6 + code[ip + 6];
         case OpNewObject:
            return 5;
         case OpCallUnresolved:
         case OpCall:
            return 3;
         case OpRegisterObject:
         case OpFinishObject:
         case OpFindVar:
         case OpFindOrCreateVar:
         case OpFindChild:
         case OpSelectField:
         case OpTextAppendChar:
            return 1;
         default:
            return (code[ip] >= OpJumpIfFloatZero && code[ip] <= OpJump) ||
                         (code[ip] >= OpPushInt && code[ip] <= OpPushIdent)
                      ? 1
                      : 0;
      }
   }

   // The position of the nth instruction with opcode op.
   U32 findInstruction(const Vector<U32>& code, U32 op, U32 nth = 0)
   {
      for (U32 ip = 0; ip < code.size(); ip += 1 + operandCount(code, ip))
      {
         if (code[ip] == op && nth-- == 0)
         {
            return ip;
         }
      }
      ADD_FAILURE() << "no instruction " << op;
      return 0;
   }

   // Uses every kind of operand: a function with a loop, a float, a tag and its own text; an
   // object with a field; a method call and a separator.
   const char* const WideScript = "function g(%n)\n"
                                  "{\n"
                                  "   for (%i = 0; %i < %n; %i++)\n"
                                  "      if (%i == 2.5) break;\n"
                                  "   return 'tag' SPC \"t\";\n"
                                  "}\n"
                                  "new ScriptObject(Obj) { f = 1; };\n"
                                  "Obj.m();\n"
                                  "$w = \"a\" @ \"b\";\n"
                                  "g(1);\n";

   TEST_F(CompiledFileTest, EveryPrefixOfAFileIsRefused)
   {
      const std::string bytes = compileToBytes(WideScript);
      ASSERT_NE(readBlock(bytes), nullptr);
      ConsoleCapture capture;
      for (size_t length = 4; length < bytes.size(); ++length)
      {
         EXPECT_EQ(readBlock(bytes.substr(0, length)), nullptr) << length;
      }
   }

   struct Damage
   {
      const char* what;
      std::function<void(CompiledScriptFile&)> change;
      const char* error;
   };

   TEST_F(CompiledFileTest, DamagedFilesAreRefusedWithTheirReason)
   {
      CompiledScriptFile valid;
      {
         MemoryStream stream(compileToBytes(WideScript));
         U32 version = 0;
         ASSERT_TRUE(stream.readU32(&version));
         ASSERT_TRUE(valid.read(stream));
      }
      const Vector<U32>& code = valid.mCode;
      const U32 size = code.size();
      const U32 define = findInstruction(code, OpDefineFunction);
      const U32 bodyEnd = code[define + 5];
      const U32 jump = findInstruction(code, OpJumpIfIntZero);
      const U32 pushFloat = findInstruction(code, OpPushFloat);
      const U32 pushTag = findInstruction(code, OpPushTag);
      const U32 functionText = findInstruction(code, OpPushText);
      const U32 newObject = findInstruction(code, OpNewObject);
      const U32 call = findInstruction(code, OpCall);
      const U32 appendChar = findInstruction(code, OpTextAppendChar);
      const U32 globalText = findInstruction(code, OpPushText, 2);
      const U32 findVar = findInstruction(code, OpFindVar);
      ASSERT_LT(define, bodyEnd);
      ASSERT_LT(jump, bodyEnd);
      ASSERT_LT(pushFloat, bodyEnd);
      ASSERT_LT(functionText, bodyEnd);
      ASSERT_GT(globalText, bodyEnd);

      const Damage damages[] = {
         {"an opcode past the set", [&](CompiledScriptFile& f) { f.mCode[findVar] = 200; },
          "invalid opcode 200"},
         {"a breakpoint", [&](CompiledScriptFile& f) { f.mCode[findVar] = OpBreakpoint; },
          "invalid opcode 81"},
         {"an instruction cut by the end", [&](CompiledScriptFile& f) { f.mCode.last() = OpPushInt; },
          "runs past the end of the code"},
         {"no final return", [&](CompiledScriptFile& f) { f.mCode.last() = OpDropText; },
          "does not end with a return"},
         {"a body without its return", [&](CompiledScriptFile& f) { f.mCode[bodyEnd - 1] = OpDropText; },
          "does not end with a return"},
         {"a definition inside a body", [&](CompiledScriptFile& f) { f.mCode[findVar] = OpDefineFunction; },
          "lies inside a function"},
         {"a body end past the code", [&](CompiledScriptFile& f) { f.mCode[define + 5] = size; },
          "bad end position"},
         {"a body end before its body", [&](CompiledScriptFile& f) { f.mCode[define + 5] = define + 7; },
          "bad end position"},
         {"a body end inside an instruction", [&](CompiledScriptFile& f) { f.mCode[define + 5] = jump + 1; },
          "runs past the end of its function"},
         {"a parameter count past the code", [&](CompiledScriptFile& f) { f.mCode[define + 6] = 0xFFFFFFF0; },
          "runs past the end of the code"},
         {"a jump past the code", [&](CompiledScriptFile& f) { f.mCode[jump + 1] = size; }, "jump target"},
         {"a jump into an operand", [&](CompiledScriptFile& f) { f.mCode[jump + 1] = jump + 1; },
          "jump target"},
         {"a jump out of the function", [&](CompiledScriptFile& f) { f.mCode[jump + 1] = bodyEnd; },
          "jump target"},
         {"a failure position into a function", [&](CompiledScriptFile& f) { f.mCode[newObject + 5] = jump; },
          "jump target"},
         {"a float index past the table",
          [&](CompiledScriptFile& f) { f.mCode[pushFloat + 1] = f.mFunctionFloats.size(); }, "float index"},
         {"a text offset past the function table",
          [&](CompiledScriptFile& f) { f.mCode[functionText + 1] = f.mFunctionStrings.size(); },
          "text offset"},
         {"a text offset past the global table",
          [&](CompiledScriptFile& f) { f.mCode[globalText + 1] = f.mGlobalStrings.size(); }, "text offset"},
         {"a tag without room for its id",
          [&](CompiledScriptFile& f) { f.mCode[pushTag + 1] = f.mFunctionStrings.size() - 2; }, "tag offset"},
         {"a separator wider than a byte", [&](CompiledScriptFile& f) { f.mCode[appendChar + 1] = 256; },
          "byte operand"},
         {"an unknown call kind",
          [&](CompiledScriptFile& f) { f.mCode[findInstruction(f.mCode, OpCallUnresolved) + 3] = 3; },
          "call kind"},
         {"a resolved plain call", [&](CompiledScriptFile& f) { f.mCode[call + 3] = CallPlain; },
          "call kind"},
         {"an unterminated text table", [&](CompiledScriptFile& f) { f.mGlobalStrings.last() = 'z'; },
          "terminator"},
         {"an identifier on an opcode", [&](CompiledScriptFile& f) { f.mIdentifierPositions[0] = 0; },
          "which holds none"},
         {"an identifier past the code", [&](CompiledScriptFile& f) { f.mIdentifierPositions[0] = size; },
          "which holds none"},
         {"an identifier on a number", [&](CompiledScriptFile& f) { f.mIdentifierPositions[0] = jump + 1; },
          "which holds none"},
         {"a number in an identifier word", [&](CompiledScriptFile& f) { f.mCode[findVar + 1] = 5; },
          "is not 0"},
         {"a missing function name", [&](CompiledScriptFile& f) { f.mIdentifiers.last().positionCount = 0; },
          "is missing"},
         {"a line record on an operand", [&](CompiledScriptFile& f) { f.mLineRecords[1] = jump + 1; },
          "line record"},
         {"a line record past the code", [&](CompiledScriptFile& f) { f.mLineRecords[1] = size; },
          "line record"},
         {"line records out of order",
          [&](CompiledScriptFile& f)
          { std::swap(f.mLineRecords[1], f.mLineRecords[f.mLineRecords.size() - 1]); },
          "line record"},
      };

      for (const Damage& damage : damages)
      {
         CompiledScriptFile broken = valid;
         damage.change(broken);
         MemoryStream stream;
         stream.writeU32(CodeBlock::FileVersion);
         ASSERT_TRUE(broken.write(stream));
         stream.setPosition(0);
         U32 version = 0;
         stream.readU32(&version);

         ConsoleCapture capture;
         CodeBlock block;
         EXPECT_FALSE(block.read(StringTable::insert("damaged.cs"), stream)) << damage.what;
         EXPECT_EQ(CodeBlock::find(StringTable::insert("damaged.cs")), nullptr) << damage.what;
         EXPECT_EQ(block.mCode, nullptr) << damage.what;
         ASSERT_EQ(capture.lines().size(), 1u) << damage.what;
         EXPECT_EQ(capture.lines()[0].level, ConsoleLogEntry::Error);
         EXPECT_NE(capture.lines()[0].text.find("CodeBlock::read - damaged.cs: "), std::string::npos);
         EXPECT_NE(capture.lines()[0].text.find(damage.error), std::string::npos)
            << damage.what << ": " << capture.lines()[0].text;
      }
   }

   // A file can pass every check of the reader and still take more from a stack than it put
   // there; the run stops at that instruction, and nothing after it runs.
   TEST_F(CompiledFileTest, AnInstructionShortOfOperandsStopsTheRun)
   {
      struct Case
      {
         const char* expression;
         Opcode firstOperand;
         const char* error;
      };
      const Case cases[] = {
         {"1.5 + 2.5", OpPushFloat, "Float stack underflow."},
         {"1.5 < 2.5", OpPushFloat, "Float stack underflow."},
         {"7 % 4", OpPushInt, "Integer stack underflow."},
      };
      for (const Case& c : cases)
      {
         const std::string script = std::string("$before = \"yes\"; $x = ") + c.expression + "; $after = 1;";
         CompiledScriptFile file;
         {
            MemoryStream stream(compileToBytes(script.c_str()));
            U32 version = 0;
            ASSERT_TRUE(stream.readU32(&version));
            ASSERT_TRUE(file.read(stream));
         }
         // The first operand's push (opcode and value) becomes two instructions that do nothing.
         const U32 push = findInstruction(file.mCode, c.firstOperand);
         file.mCode[push] = OpDropText;
         file.mCode[push + 1] = OpDropText;
         MemoryStream stream;
         stream.writeU32(CodeBlock::FileVersion);
         ASSERT_TRUE(file.write(stream));
         Con::setVariable("$before", "");
         Con::setVariable("$after", "");

         stream.setPosition(sizeof(U32));

         ConsoleCapture capture;
         // A block that is only being run goes with its run.
         CodeBlock* block = new CodeBlock;
         ASSERT_TRUE(block->read(StringTable::insert(path("short.cs").c_str(), true), stream))
            << c.expression;
         block->exec(0, block->mName, nullptr, 0, nullptr, false, nullptr, -1);
         EXPECT_STREQ(Con::getVariable("$before"), "yes") << c.expression;
         EXPECT_STREQ(Con::getVariable("$after"), "") << c.expression;
         ASSERT_EQ(capture.texts().size(), 1u) << c.expression;
         EXPECT_EQ(capture.texts()[0], std::string("short.cs (1): ") + c.error + " The evaluation stops.");
      }
   }

   // A function body read from a file may end a text it never began: it ends the last one its
   // caller began, an argument of the call. Called from another body, in the interpreter's own
   // form or from the stored code, it finds the same text there.
   TEST_F(CompiledFileTest, ABodyEndingATextItNeverBeganFindsItsCallersArgument)
   {
      CompiledScriptFile file;
      {
         MemoryStream stream(compileToBytes("function f(%a) { return \"<\" @ %a; }\n"
                                            "function g(%n) { return f(%n + 1) @ \"/\" @ f(%n * 2); }\n"
                                            "echo(\"[\" @ g(5) @ \"|\" @ g(7) @ \"|\" @ f(3) @ \"]\");\n"));
         U32 version = 0;
         ASSERT_TRUE(stream.readU32(&version));
         ASSERT_TRUE(file.read(stream));
      }
      // f's text is begun by an instruction that does nothing to the stack's texts.
      file.mCode[findInstruction(file.mCode, OpTextAppend)] = OpDropText;
      MemoryStream stream;
      stream.writeU32(CodeBlock::FileVersion);
      ASSERT_TRUE(file.write(stream));
      std::vector<std::string> printedBy[2];
      for (const bool on : {false, true})
      {
         PreDecoding::setEnabled(on);
         stream.setPosition(sizeof(U32));
         ConsoleCapture capture;
         // A block that is only being run goes with its run.
         CodeBlock* block = new CodeBlock;
         ASSERT_TRUE(block->read(StringTable::insert(path("unbalanced.cs").c_str(), true), stream));
         block->exec(0, block->mName, nullptr, 0, nullptr, false, nullptr, -1);
         printedBy[on] = capture.texts();
      }
      PreDecoding::setEnabled(true);
      EXPECT_EQ(printedBy[1], printedBy[0]);
      EXPECT_EQ(printedBy[0], (std::vector<std::string>{"[6/10|8/14|3]"}));
   }

   TEST_F(CompiledFileTest, SizesLargerThanTheFileAreRefusedBeforeAnythingIsAllocated)
   {
      const U32 huge = 0xFFFFFFF0;
      struct Case
      {
         const char* what;
         size_t offset;
         const char* error;
      };
      // Byte offsets in the small script's file.
      const Case cases[] = {
         {"global text size", 4, "text table is larger"},
         {"function text size", 18, "text table is larger"},
         {"global float count", 22, "float table is larger"},
         {"function float count", 26, "float table is larger"},
         {"code size", 38, "code is larger"},
         {"line record count", 42, "line records are larger"},
         {"identifier count", SmallScriptFile.size() - 48, "identifier list is larger"},
         {"position count", SmallScriptFile.size() - 12, "list is larger"},
      };
      for (const Case& c : cases)
      {
         std::vector<U8> bytes = SmallScriptFile;
         bytes[c.offset] = huge & 0xFF;
         bytes[c.offset + 1] = 0xFF;
         bytes[c.offset + 2] = 0xFF;
         bytes[c.offset + 3] = 0xFF;
         ConsoleCapture capture;
         EXPECT_EQ(readBlock(asString(bytes)), nullptr) << c.what;
         ASSERT_FALSE(capture.lines().empty()) << c.what;
         EXPECT_NE(capture.lines()[0].text.find(c.error), std::string::npos)
            << c.what << ": " << capture.lines()[0].text;
      }
   }
}
