// exec, compile, compileSave and getDSOPath over a game folder: where compiled files are looked
// for and written, when they are used, and what runs when they cannot be.
#include "support/consoleCapture.h"
#include "support/scriptFileFixture.h"

#include "console/codeBlock.h"
#include "core/fileStream.h"
#include "platform/gameInterface.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
   // The hand-checked compiled file of "function f(%a) { return %a * 1.5; } $v = f(300 | 0) @ "x";".
   // clang-format off
   const std::vector<U8> SmallScriptFile = {
      0x29, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 'f', 0, '%', 'a', 0, '$', 'v', 0, 'x', 0,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F, 0x26, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x01, 0x11, 0x01, 0x00, 0x41, 0x00, 0x22, 0x00, 0x27, 0x1F, 0x3B, 0x0B, 0x0B,
      0x50, 0x40, 0x00, 0x40, 0xFF, 0x2C, 0x01, 0x00, 0x00, 0x15, 0x3E, 0x4F, 0x46, 0x00, 0x00, 0x00,
      0x48, 0x43, 0x08, 0x4C, 0x23, 0x00, 0x2B, 0x39, 0x0B,
      0x01, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00,
      0x02, 0x00, 0x00, 0x00, 0x11, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00,
      0x05, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x22, 0x00, 0x00, 0x00,
      0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x0B, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x1A, 0x00, 0x00, 0x00,
   };
   // clang-format on

   std::string smallScriptFile(U8 version = 41)
   {
      // Each caller gets its own copy, so a test can change or cut the bytes while the table stays
      // as it was checked.
      std::string bytes(SmallScriptFile.begin(), SmallScriptFile.end());
      // The version is held in the first byte. The default 41 equals the table's 0x29 and changes
      // nothing, while 40 makes a file that exec reports as "ver 40 < 41".
      bytes[0] = static_cast<char>(version);
      return bytes;
   }

   // Lets a test act as a script would: calls go through the interpreter, and their results and
   // side effects are read back as text from global variables. Console lines are checked
   // separately through a ConsoleCapture, which records from where the test creates it.
   class ScriptLoadingTest : public ScriptFileTest
   {
   protected:
      // The base fixture is set up first, then compiled files are switched on. Tests that want the
      // text path set the variable to true themselves, so each must start from false.
      void SetUp() override
      {
         ScriptFileTest::SetUp();
         Con::setBoolVariable("$Scripts::ignoreDSOs", false);
      }

      // Runs script text at the top level.
      static std::string run(const std::string& text)
      {
         // The returned text is the value of a top-level return, so run("return f(2);") gives "3"
         // once f is defined.
         return CodeBlock::compileExec(nullptr, text.c_str(), false, -1);
      }

      // Values come back as text, and a variable that was never set reads as "". The tests rely on
      // that to show that a script or a compiled file did not run.
      static std::string var(const char* name) { return Con::getVariable(name); }

      // Calls a loading function as a script does and returns its result.
      static std::string call(const std::string& function, const std::string& argument, const char* more = "")
      {
         // The argument is pasted between quotes without escaping, so it must hold no quotes or
         // backslashes. Further arguments must bring their own leading comma: ", 0, 1" gives
         // $result = exec("game/j.cs", 0, 1);
         run("$result = " + function + "(\"" + argument + "\"" + more + ");");
         // Reading the global back turns the result into text, so success and failure compare as
         // "1" and "0".
         return var("$result");
      }

      // Builds a full path in the preferences folder, where exec puts a compiled file when none
      // lies beside the script. Tests give it to std::filesystem directly, because the fixture's
      // exists takes names relative to the game folder.
      std::string preferences(const std::string& relative) const
      {
         return mRoot + "/data/Quillmoor/Orbrix Game Builder/" + relative;
      }

      // Needs the whole line to match but allows other lines around it. Tests that must rule out
      // extra output compare capture.texts() with a full list instead.
      static bool printed(const ConsoleCapture& capture, const std::string& line)
      {
         // One local vector supplies both iterators, which std::find needs to belong to the same
         // container.
         const std::vector<std::string> texts = capture.texts();
         return std::find(texts.begin(), texts.end(), line) != texts.end();
      }

      // Counts lines, not occurrences: a line holding the part twice counts once. It suits
      // messages of which the test fixes only a piece but which must appear exactly once.
      static size_t countContaining(const ConsoleCapture& capture, const std::string& part)
      {
         const std::vector<std::string> texts = capture.texts();
         return std::count_if(texts.begin(), texts.end(),
                              [&](const std::string& text) { return text.find(part) != std::string::npos; });
      }
   };

   // The script adds one to $a, so its value counts the runs: 1 after the exec that compiles, 2
   // after the exec that only loads.
   TEST_F(ScriptLoadingTest, TheFirstExecCompilesUnderThePreferencesAndTheNextLoadsTheCompiledFile)
   {
      writeFile("game/a.cs", "$a = $a + 1;\n");
      const std::string full = path("game/a.cs");
      {
         ConsoleCapture capture;
         EXPECT_EQ(call("exec", "game/a.cs"), "1");
         EXPECT_EQ(capture.texts(), (std::vector<std::string>{"Compiling " + full + "...",
                                                              "Loading compiled script " + full + "."}));
      }
      // A value of 1 also shows that compiling does not run the script in addition to the load
      // that follows it.
      EXPECT_EQ(var("$a"), "1");
      EXPECT_FALSE(exists("game/a.cs.dso")) << "no compiled file was known beside the script";
      EXPECT_TRUE(std::filesystem::exists(preferences("game/a.cs.dso")));
      {
         ConsoleCapture capture;
         EXPECT_EQ(call("exec", "game/a.cs"), "1");
         // The exact list has no "Compiling" line, so the second exec must have reused the file
         // written by the first.
         EXPECT_EQ(capture.texts(), (std::vector<std::string>{"Loading compiled script " + full + "."}));
      }
      EXPECT_EQ(var("$a"), "2");
   }

   TEST_F(ScriptLoadingTest, IgnoringCompiledFilesRunsTheTextAndWritesNothing)
   {
      writeFile("game/a.cs", "$a = 7;\n");
      Con::setBoolVariable("$Scripts::ignoreDSOs", true);
      ConsoleCapture capture;
      EXPECT_EQ(call("exec", "game/a.cs"), "1");
      EXPECT_EQ(capture.texts(), (std::vector<std::string>{"Executing " + path("game/a.cs") + "."}));
      EXPECT_EQ(var("$a"), "7");
      // The preferences folder is the place to look, since a script with no compiled file beside
      // it would have its new one written there.
      EXPECT_FALSE(std::filesystem::exists(preferences("game/a.cs.dso")));
   }

   // Compiled files stay switched on here, so it is the .mis name alone that sends exec to the
   // text. Both places a compiled file could go are checked.
   TEST_F(ScriptLoadingTest, MissionFilesNeverUseCompiledFiles)
   {
      writeFile("game/level.mis", "$m = 3;\n");
      ConsoleCapture capture;
      EXPECT_EQ(call("exec", "game/level.mis"), "1");
      EXPECT_TRUE(printed(capture, "Executing " + path("game/level.mis") + "."));
      EXPECT_EQ(var("$m"), "3");
      EXPECT_FALSE(std::filesystem::exists(preferences("game/level.mis.dso")));
      EXPECT_FALSE(exists("game/level.mis.dso"));
   }

   TEST_F(ScriptLoadingTest, ACompiledFileWithoutItsScriptRuns)
   {
      // Only the compiled file exists, yet exec is given the script's name, so the lookup has to
      // add the .dso ending itself.
      writeFile("game/only.cs.dso", smallScriptFile());
      ConsoleCapture capture;
      EXPECT_EQ(call("exec", "game/only.cs"), "1");
      EXPECT_TRUE(printed(capture, "Loading compiled script " + path("game/only.cs") + "."));
      // f multiplies by 1.5, so f(300 | 0) is 450 and joining "x" gives "450x".
      EXPECT_EQ(var("$v"), "450x");
      // The function stays defined after the exec has ended: 2 * 1.5 is 3.
      EXPECT_EQ(run("return f(2);"), "3");
   }

   TEST_F(ScriptLoadingTest, ACompiledFileRunsTheSameAsItsText)
   {
      const char* script = "function f(%a) { return %a * 1.5; }\n$v = f(300 | 0) @ \"x\";\n";
      run(script);
      const std::string fromText = var("$v") + " " + run("return f(7);");
      // Emptied so that the value left by the text run cannot pass for one set by the compiled
      // file.
      Con::setVariable("$v", "");
      writeFile("game/same.cs.dso", smallScriptFile());
      EXPECT_EQ(call("exec", "game/same.cs"), "1");
      EXPECT_EQ(var("$v") + " " + run("return f(7);"), fromText);
   }

   // Covers recursion, string joins, loops with continue, string switches, array names and bit
   // operations. The text run comes first and its values are checked by hand, then serve as the
   // measure for both compiled runs.
   TEST_F(ScriptLoadingTest, AScriptRunsTheSameFromItsCompiledFileAsFromItsText)
   {
      writeFile("game/r.cs", "function fib(%n) { if (%n < 2) return %n; return fib(%n - 1) + fib(%n - 2); }\n"
                             "function join(%a, %b) { return %a SPC %b @ \"!\"; }\n"
                             "for (%i = 0; %i < 10; %i++) { if (%i == 3) continue; $sum += %i * 0.5; }\n"
                             "switch$ (\"b\") { case \"a\": $case = 1; case \"b\" or \"c\": $case = 2; }\n"
                             "$list[1, 2] = join(fib(12), 1e3);\n"
                             "$bits = (7 & ~2) << 3 ^ 1;\n");
      // An element is stored under the name joined with its indexes, so $list[1, 2] is read back
      // as $list1_2.
      const char* names[] = {"$sum", "$case", "$list1_2", "$bits"};
      std::vector<std::string> fromText;
      Con::setBoolVariable("$Scripts::ignoreDSOs", true);
      EXPECT_EQ(call("exec", "game/r.cs"), "1");
      for (const char* name : names)
      {
         fromText.push_back(var(name));
         // Clearing matters most for $sum, which the script adds to: without it a second run would
         // give 42 instead of 21.
         Con::setVariable(name, "");
      }
      // The loop adds half of 0 to 9 without 3, which is 42 * 0.5 = 21. fib(12) is 144 and 1e3
      // prints as 1000. For the bits, 7 & ~2 is 5, shifted by 3 is 40, and ^ 1 gives 41.
      EXPECT_EQ(fromText, (std::vector<std::string>{"21", "2", "144 1000!", "41"}));

      Con::setBoolVariable("$Scripts::ignoreDSOs", false);
      // The first pass compiles and then loads; the second finds the file of the first. Both print
      // the loading line, so the same check fits either.
      for (int pass = 0; pass < 2; ++pass)
      {
         ConsoleCapture capture;
         EXPECT_EQ(call("exec", "game/r.cs"), "1");
         EXPECT_TRUE(printed(capture, "Loading compiled script " + path("game/r.cs") + "."));
         std::vector<std::string> fromFile;
         for (const char* name : names)
         {
            fromFile.push_back(var(name));
            Con::setVariable(name, "");
         }
         EXPECT_EQ(fromFile, fromText) << pass;
      }
   }

   TEST_F(ScriptLoadingTest, AnOldVersionIsIgnoredAndTheScriptCompiledAnew)
   {
      writeFile("game/b.cs", "$b = 2;\n");
      writeFile("game/b.cs.dso", smallScriptFile(40));
      // Moves the script's time back so that the compiled file is the newer one. Its version is
      // then the only reason left to refuse it.
      age("game/b.cs", -100);
      ConsoleCapture capture;
      EXPECT_EQ(call("exec", "game/b.cs"), "1");
      EXPECT_TRUE(
         printed(capture, "exec: Found an old DSO (" + path("game/b.cs.dso") + ", ver 40 < 41), ignoring."));
      EXPECT_TRUE(printed(capture, "Compiling " + path("game/b.cs") + "..."));
      EXPECT_EQ(var("$b"), "2");
      // Had the code of the old file run, $v would be "450x".
      EXPECT_EQ(var("$v"), "");
      // A compiled file already lay beside the script, so the new one goes there and not under the
      // preferences. Its first byte is the current version again.
      EXPECT_EQ(readFile("game/b.cs.dso")[0], 41) << "the compiled file beside the script is replaced";
   }

   TEST_F(ScriptLoadingTest, ACompiledFileOlderThanItsScriptIsCompiledAnew)
   {
      writeFile("game/c.cs", "$c = 3;\n");
      writeFile("game/c.cs.dso", smallScriptFile());
      // The version is current here, so age alone must cause the new compile.
      age("game/c.cs.dso", -100);
      EXPECT_EQ(call("exec", "game/c.cs"), "1");
      EXPECT_EQ(var("$c"), "3");
      EXPECT_EQ(var("$v"), "");
      EXPECT_NE(readFile("game/c.cs.dso"), smallScriptFile());
   }

   TEST_F(ScriptLoadingTest, ADamagedCompiledFileIsRefusedAndTheScriptCompiledFromItsText)
   {
      writeFile("game/d.cs", "$d = 4;\n");
      std::string damaged = smallScriptFile();
      // The changed byte 0x51 is 81 in decimal, the opcode number in the expected message.
      damaged[56] = static_cast<char>(0x51); // OpFindVar becomes OpBreakpoint
      writeFile("game/d.cs.dso", damaged);
      // With the script older, exec picks the compiled file and reads it, which is what brings the
      // bad opcode to light.
      age("game/d.cs", -100);
      ConsoleCapture capture;
      EXPECT_EQ(call("exec", "game/d.cs"), "1");
      EXPECT_EQ(
         countContaining(capture, "CodeBlock::read - " + path("game/d.cs") + ": invalid opcode 81 at 10"),
         1u);
      EXPECT_TRUE(printed(capture, "Compiling " + path("game/d.cs") + "..."));
      EXPECT_EQ(var("$d"), "4");
      // The file is refused while being read, before its code starts, so nothing of it takes
      // effect even though the damage lies inside the code.
      EXPECT_EQ(var("$v"), "");
      EXPECT_EQ(call("exec", "game/d.cs"), "1") << "the rewritten file loads";
   }

   TEST_F(ScriptLoadingTest, ADamagedCompiledFileWithoutItsScriptRunsNothing)
   {
      std::string damaged = smallScriptFile();
      // Dropping three bytes from the end leaves the last list shorter than its stated size, which
      // the reader must notice before taking entries from it.
      damaged.resize(damaged.size() - 3);
      writeFile("game/gone.cs.dso", damaged);
      ConsoleCapture capture;
      EXPECT_EQ(call("exec", "game/gone.cs"), "0");
      const std::string full = path("game/gone.cs");
      // The order shows the steps: the load is announced, the read fails, and the fall back to the
      // text finds no script, so exec returns 0.
      EXPECT_EQ(capture.texts(),
                (std::vector<std::string>{"Loading compiled script " + full + ".",
                                          "CodeBlock::read - " + full + ": a list is larger than the file.",
                                          "Missing file: " + full + "!"}));
      EXPECT_EQ(var("$v"), "");
   }

   // The whole text must parse before a statement runs, so even the valid first line leaves $e1
   // empty. Two cases follow: one with an outdated compiled file beside the script and one with
   // none.
   TEST_F(ScriptLoadingTest, ASyntaxErrorFailsTheExecWithoutRunningThePartBeforeItOrAnOlderCompiledFile)
   {
      writeFile("game/e.cs", "$e1 = 1;\n$e2 = ;\n$e3 = 3;\n");
      writeFile("game/e.cs.dso", smallScriptFile());
      // The old file is intact and would load, so it is tempting as a fallback. Running it would
      // hide the error and use code that no longer matches the script.
      age("game/e.cs.dso", -100);
      ConsoleCapture capture;
      EXPECT_EQ(call("exec", "game/e.cs"), "0");
      EXPECT_EQ(countContaining(capture, path("game/e.cs") + " Line: 2"), 1u) << "the error is reported once";
      EXPECT_EQ(var("$e1"), "");
      EXPECT_EQ(var("$e3"), "");
      EXPECT_EQ(var("$v"), "") << "the older compiled file did not run";
      EXPECT_EQ(readFile("game/e.cs.dso"), smallScriptFile()) << "and it was not replaced";

      writeFile("game/fresh.cs", "$f1 = 1;\n$f2 = ;\n");
      EXPECT_EQ(call("exec", "game/fresh.cs"), "0");
      EXPECT_EQ(var("$f1"), "");
      EXPECT_FALSE(std::filesystem::exists(path("game/fresh.cs.dso")));
      EXPECT_FALSE(std::filesystem::exists(preferences("game/fresh.cs.dso"))) << "no compiled file is written";
   }

   TEST_F(ScriptLoadingTest, AScriptThatCannotBeCompiledToAFileRunsFromItsText)
   {
      writeFile("game/w.cs", "$w = 5;\n");
      writeFile("game/w.cs.dso", smallScriptFile());
      age("game/w.cs.dso", -100);
      // Moves the writeable path away from the game folder, so the outdated w.cs.dso cannot be
      // replaced. Exec must then run the text and still report success.
      gResourceManager->setWriteablePath(path("elsewhere").c_str());
      EXPECT_EQ(call("exec", "game/w.cs"), "1");
      EXPECT_EQ(var("$w"), "5");
      EXPECT_EQ(var("$v"), "") << "the older compiled file did not run";
   }

   // inner.cs runs in the variable frame of the function that called exec, so it raises %x from 5
   // to 6 and outer sees the change.
   TEST_F(ScriptLoadingTest, NestedExecsWithAndWithoutCompiledFiles)
   {
      writeFile("game/outer.cs", "function outer() { %x = 5; exec(\"game/inner.cs\"); $seen = %x; }\n"
                                 "outer();\n$outer = $outer + 1;\n");
      writeFile("game/inner.cs", "%x = %x + 1;\n$inner = $inner + 1;\n");
      // The three passes take the three routes in turn: compile and load, load only, and run from
      // the text. The order matters, because the second needs the files of the first.
      for (const bool ignore : {false, false, true})
      {
         Con::setBoolVariable("$Scripts::ignoreDSOs", ignore);
         Con::setVariable("$seen", "");
         EXPECT_EQ(call("exec", "game/outer.cs"), "1");
         EXPECT_EQ(var("$seen"), "6") << "the inner script shares the function's variables";
      }
      // Each pass runs each script once, so both counters end at 3 whichever route was taken.
      EXPECT_EQ(var("$outer"), "3");
      EXPECT_EQ(var("$inner"), "3");
      EXPECT_TRUE(std::filesystem::exists(preferences("game/inner.cs.dso")));
   }

   TEST_F(ScriptLoadingTest, BadNamesAndMissingFiles)
   {
      ConsoleCapture capture;
      // Neither file exists, yet the messages differ: a name without an extension is rejected
      // before a search for the file is made.
      EXPECT_EQ(call("exec", "game/noextension"), "0");
      EXPECT_EQ(call("exec", "game/missing.cs"), "0");
      EXPECT_EQ(capture.texts(),
                (std::vector<std::string>{"exec: invalid script file name " + path("game/noextension") + ".",
                                          "Missing file: " + path("game/missing.cs") + "!"}));
      // An empty script is told apart from a missing one by its message, but it also makes exec
      // return 0.
      writeFile("game/empty.cs", "");
      capture.clear();
      EXPECT_EQ(call("exec", "game/empty.cs"), "0");
      EXPECT_EQ(capture.texts(),
                (std::vector<std::string>{"exec: invalid script file " + path("game/empty.cs") + "."}));
   }

   // Unlike exec, compile writes beside the script even when no compiled file was there before,
   // and it leaves $k unset because nothing is run.
   TEST_F(ScriptLoadingTest, CompileWritesBesideTheScriptWithoutRunningIt)
   {
      writeFile("game/k.cs", "$k = 1;\n");
      writeFile("game/tool.ed.gui", "$t = 1;\n");
      ConsoleCapture capture;
      EXPECT_EQ(call("compile", "game/k.cs"), "1");
      EXPECT_EQ(call("compile", "game/tool.ed.gui"), "1");
      EXPECT_EQ(call("compile", "game/none.cs"), "0");
      EXPECT_EQ(capture.texts(),
                (std::vector<std::string>{"Compiling " + path("game/k.cs") + "...",
                                          "Compiling " + path("game/tool.ed.gui") + "...",
                                          "compile: invalid script file " + path("game/none.cs") + "."}));
      EXPECT_EQ(var("$k"), "");
      EXPECT_TRUE(exists("game/k.cs.dso"));
      // For a .ed.gui script the added ending is .edso instead of .dso. The exec below must look
      // for that same name, or it would compile again.
      EXPECT_TRUE(exists("game/tool.ed.gui.edso"));
      capture.clear();
      EXPECT_EQ(call("exec", "game/tool.ed.gui"), "1");
      EXPECT_EQ(capture.texts(),
                (std::vector<std::string>{"Loading compiled script " + path("game/tool.ed.gui") + "."}));
   }

   TEST_F(ScriptLoadingTest, CompileSaveWorksUnderThePreferences)
   {
      const std::string script = preferences("game/p.cs");
      std::filesystem::create_directories(preferences("game"));
      // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
      // file before compileSave reads it.
      std::ofstream(script) << "$p = 1;\n";
      // The stream writes to disk without telling the resource manager, so the script is entered
      // by hand as a plain file.
      gResourceManager->createResource(preferences("game").c_str(), StringTable::insert("p.cs", true))
         ->mFlags = ResourceObject::PlainFile;
      ConsoleCapture capture;
      EXPECT_EQ(call("compileSave", "game/p.cs"), "1");
      EXPECT_EQ(call("compileSave", "game/q.cs"), "0");
      EXPECT_EQ(capture.texts(), (std::vector<std::string>{"Compiling:" + script + ".dso, " + script + "...",
                                                           "compileSave: invalid script file " +
                                                              preferences("game/q.cs") + "."}));
      EXPECT_TRUE(std::filesystem::exists(script + ".dso"));
   }

   TEST_F(ScriptLoadingTest, GetDSOPathIsTheScriptsDirectory)
   {
      EXPECT_EQ(call("getDSOPath", "game/x.cs"), path("game"));
      // The text before the only slash is empty, so the directory is empty too.
      EXPECT_EQ(call("getDSOPath", "/x.cs"), "");
   }

   // Records two nested scripts, deletes them, then replays the same exec. The inner exec carries
   // no journal arguments of its own but follows the outer one into the journal.
   TEST_F(ScriptLoadingTest, JournalExecsRecordTheirTextAndPlayItBack)
   {
      writeFile("game/j.cs", "$j = $j + 1;\nexec(\"game/k.cs\");\n");
      writeFile("game/k.cs", "$k = $k + 1;\n");
      const std::string journal = path("journal.jrn");
      {
         GameInterface game;
         game.saveJournal(journal.c_str());
         EXPECT_EQ(call("exec", "game/j.cs", ", 0, 1"), "1");
         // Closed here so that the recording is complete on disk before the second block opens it.
         GameInterface::getJournalStream().close();
      }
      EXPECT_EQ(var("$j"), "1");
      EXPECT_EQ(var("$k"), "1");
      EXPECT_FALSE(std::filesystem::exists(preferences("game/j.cs.dso")))
         << "journal execs use no compiled files";
      EXPECT_FALSE(std::filesystem::exists(preferences("game/k.cs.dso"))) << "nor do the execs they make";

      // With both scripts gone, their text can come only from the journal.
      std::filesystem::remove(path("game/j.cs"));
      std::filesystem::remove(path("game/k.cs"));
      {
         GameInterface game;
         game.playJournal(journal.c_str(), false);
         ConsoleCapture capture;
         EXPECT_EQ(call("exec", "game/j.cs", ", 0, 1"), "1");
         EXPECT_TRUE(printed(capture, "Executing (journal-read) " + path("game/j.cs") + "."));
         EXPECT_TRUE(printed(capture, "Executing (journal-read) " + path("game/k.cs") + "."));
         GameInterface::getJournalStream().close();
      }
      // The counters go on from the recording run, so 2 means that each script ran once more
      // during playback.
      EXPECT_EQ(var("$j"), "2");
      EXPECT_EQ(var("$k"), "2");
   }
}
