/*
 * Runs the script functions for variables, frames and packages by name, as a script would, and
 * checks the returned text, the captured console lines and the files written. Each test starts
 * inside a scratch home directory with the console initialised, so exports land in a throwaway
 * tree. State is prepared through Con or directly in gEvalState, then the function is called with
 * its name as the first argument. A ConsoleCapture has to exist before the call whose lines it is
 * to collect.
 */
#include "support/consoleCapture.h"
#include "support/consoleStateFixture.h"
#include "support/nativeCall.h"
#include "support/scratchHome.h"

#include "console/console.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
   const char* whichBase(SimObject*, S32, const char**)
   {
      return "base";
   }

   const char* whichPackage(SimObject*, S32, const char**)
   {
      return "package";
   }

   // The script functions of variables, frames and packages, called as scripts call them.
   class VariableFunctionTest : public ConsoleStateTest
   {
   protected:
      void SetUp() override
      {
         // The scratch home is entered before Con::init, so that start-up already sees the scratch
         // directories. If entering fails, the assertion ends set-up and the test body does not
         // run.
         ASSERT_TRUE(mHome.enter("orbrix-convars"));
         mRoot = mHome.path("data");
         Con::init();
      }

      void TearDown() override
      {
         mHome.leave();
         ConsoleStateTest::TearDown();
      }

      static std::string call(std::vector<const char*> argv) { return callNative(argv); }

      std::string prefsFile(const char* name) const
      {
         return mRoot + "/Quillmoor/Orbrix Game Builder/" + name;
      }

      // Binary mode keeps the \r\n line ends that the export tests compare. A file that cannot be
      // opened reads as an empty string.
      static std::string readFile(const std::string& path)
      {
         std::ifstream in(path, std::ios::binary);
         std::stringstream text;
         text << in.rdbuf();
         return text.str();
      }

      ScratchHome mHome;
      // The preferences root: the scratch home's XDG_DATA_HOME.
      std::string mRoot;
   };
}

TEST_F(VariableFunctionTest, GetVariableReadsGlobals)
{
   Con::setVariable("pref::name", "value");
   EXPECT_EQ(call({"getVariable", "$pref::name"}), "value");
   EXPECT_EQ(call({"getVariable", "pref::name"}), "value");
   EXPECT_EQ(call({"getVariable", "missing"}), "");
}

TEST_F(VariableFunctionTest, ExportWritesUnderThePreferencesDirectory)
{
   Con::setVariable("game::b", "two words");
   // These two entries get an integer and a float directly, because Con::setVariable would store
   // text. Export writes numbers bare and texts in quotes, so the kind of value shows in the file.
   gEvalState.globalVars.add(name("$game::a"))->setIntValue(3);
   gEvalState.globalVars.add(name("$game::c"))->setFloatValue(0.5f);

   ConsoleCapture capture;
   call({"export", "$game::*", "prefs.cs"});
   EXPECT_TRUE(capture.lines().empty());
   // The lines come out in name order, although $game::b was created before $game::a.
   EXPECT_EQ(readFile(prefsFile("prefs.cs")),
             "$game::a = 3;\r\n$game::b = \"two words\";\r\n$game::c = 0.5;\r\n");

   // Without append the file is replaced; with it the lines go at its end.
   call({"export", "$game::a", "prefs.cs"});
   EXPECT_EQ(readFile(prefsFile("prefs.cs")), "$game::a = 3;\r\n");
   call({"export", "$game::c", "prefs.cs", "true"});
   EXPECT_EQ(readFile(prefsFile("prefs.cs")), "$game::a = 3;\r\n$game::c = 0.5;\r\n");
   call({"export", "$game::b", "prefs.cs", "0"});
   EXPECT_EQ(readFile(prefsFile("prefs.cs")), "$game::b = \"two words\";\r\n");
}

TEST_F(VariableFunctionTest, ExportWithoutFileNamePrintsAndRefusesRelativeNames)
{
   Con::setVariable("game::only", "1");
   ConsoleCapture capture;
   call({"export", "$game::*"});
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{"$game::only = \"1\";"}));

   capture.clear();
   call({"export", "$game::*", "../escape.cs"});
   EXPECT_EQ(capture.texts(),
             (std::vector<std::string>{"getPrefsPath - Filename (../escape.cs) cannot be relative."}));
   // This is where "../escape.cs" would land when resolved from the preferences directory, one
   // level up.
   EXPECT_FALSE(std::filesystem::exists(mRoot + "/Quillmoor/escape.cs"));
}

TEST_F(VariableFunctionTest, DeleteVariablesByPattern)
{
   Con::setVariable("temp::a", "1");
   Con::setVariable("temp::b", "2");
   Con::setVariable("keep", "3");
   call({"deleteVariables", "$TEMP::*"});
   // A null lookup shows that the entry itself is gone. Con::getVariable could not tell, since it
   // gives "" for a missing and for an emptied variable alike.
   EXPECT_EQ(gEvalState.globalVars.lookup(name("$temp::a")), nullptr);
   EXPECT_EQ(gEvalState.globalVars.lookup(name("$temp::b")), nullptr);
   EXPECT_STREQ(Con::getVariable("keep"), "3");
}

TEST_F(VariableFunctionTest, BacktraceListsFramesOutermostFirst)
{
   ConsoleCapture capture;
   call({"backtrace"});
   gEvalState.pushFrame(name("onStart"), Con::lookupNamespace("Stage"));
   gEvalState.pushFrameRef(0);
   gEvalState.pushFrame(name("helper"), Namespace::global());
   call({"backtrace"});
   // The first call finds no frames and prints the bare heading. In the second, the frame
   // reference has no scope name and so adds only its arrow, which gives the doubled "->->". The
   // global namespace adds no prefix to helper.
   EXPECT_EQ(capture.texts(),
             (std::vector<std::string>{"BackTrace: ", "BackTrace: ->Stage::onStart->->helper"}));
}

TEST_F(VariableFunctionTest, PackageFunctionsActivateAndDeactivate)
{
   StringTableEntry function = name("varFnPackaged");
   Namespace::global()->addCommand(function, whichBase, "", 0, 0);
   Namespace::find(nullptr, name("varFnPackage"))->addCommand(function, whichPackage, "", 0, 0);

   EXPECT_EQ(call({"isPackage", "VARFNPACKAGE"}), "1");
   EXPECT_EQ(call({"isPackage", "varFnNoPackage"}), "0");
   call({"activatePackage", "varFnPackage"});
   // While the package is active its function hides the global one of the same name; deactivating
   // it brings the base function back.
   EXPECT_EQ(call({"varFnPackaged"}), "package");
   call({"deactivatePackage", "varFnPackage"});
   EXPECT_EQ(call({"varFnPackaged"}), "base");
}

TEST_F(VariableFunctionTest, IsMethodLooksThroughParents)
{
   Con::lookupNamespace("VarFnParent")->addCommand(name("varFnMethod"), whichBase, "", 0, 0);
   Con::linkNamespaces("VarFnParent", "VarFnChild");
   EXPECT_EQ(call({"isMethod", "VarFnChild", "varFnMethod"}), "1");
   EXPECT_EQ(call({"isMethod", "VarFnChild", "otherMethod"}), "0");
   EXPECT_EQ(call({"isMethod", "VarFnNew", "varFnMethod"}), "0");
}

TEST_F(VariableFunctionTest, WrongArgumentCountsAreRefused)
{
   ConsoleCapture capture;
   EXPECT_EQ(call({"getVariable"}), "");
   EXPECT_EQ(call({"export", "a", "b", "c", "d"}), "");
   EXPECT_EQ(call({"backtrace", "extra"}), "");
   // Each of the three refused calls prints two lines, and the first of them names the function.
   EXPECT_EQ(capture.lines().size(), 6u);
   EXPECT_EQ(capture.texts()[0], "::getVariable - wrong number of arguments.");
}
