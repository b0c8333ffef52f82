/*
 * Checks how the table of global variables is written out as script assignments and how variables
 * are deleted by pattern. The fixture fills it with texts, an integer and a float whose names
 * differ in case; each test then selects some by a pattern and compares the console output or
 * looks up what is left. Variables bound to native memory are covered as well, since deleting one
 * must not touch that memory.
 */
#include "support/consoleCapture.h"
#include "support/consoleStateFixture.h"

#include "console/console.h"
#include "console/consoleTypes.h"

#include <string>

namespace
{
   class VariableExportTest : public ConsoleStateTest
   {
   protected:
      void SetUp() override
      {
         Con::setVariable("opt::Zeta", "last");
         // A quote, a line break and a backslash in one value, each of which has to be escaped in
         // the exported text.
         Con::setVariable("opt::alpha", "say \"hi\"\n\\");
         gEvalState.globalVars.add(name("$Opt::Beta"))->setIntValue(-4);
         gEvalState.globalVars.add(name("$opt::gamma"))->setFloatValue(1.5f);
         Con::setVariable("other::value", "not a pref");
      }
   };
}

TEST_F(VariableExportTest, ExportToTheConsolePrintsMatchesInNameOrder)
{
   ConsoleCapture capture;
   gEvalState.globalVars.exportVariables("$opt::*", nullptr, false);
   // Texts are quoted and escaped, while the integer and the float stand bare. Case is ignored in
   // the order; otherwise "$Opt::Beta" would come first for its capital O.
   const std::vector<std::string> expected = {
      "$opt::alpha = \"say \\\"hi\\\"\\n\\\\\";",
      "$Opt::Beta = -4;",
      "$opt::gamma = 1.5;",
      "$opt::Zeta = \"last\";",
   };
   EXPECT_EQ(capture.texts(), expected);
   for (const CapturedLine& line : capture.lines())
   {
      EXPECT_EQ(line.level, ConsoleLogEntry::Normal);
   }
}

TEST_F(VariableExportTest, PatternsUseWildcardsAndIgnoreCase)
{
   ConsoleCapture capture;
   // The question mark stands for one character, so Beta and Zeta match while alpha and gamma do
   // not.
   gEvalState.globalVars.exportVariables("$OPT::?eta", nullptr, false);
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{"$Opt::Beta = -4;", "$opt::Zeta = \"last\";"}));

   capture.clear();
   gEvalState.globalVars.exportVariables("$nothing*", nullptr, false);
   // Stored names begin with the dollar sign, so a pattern without it finds nothing, although
   // setVariable accepts names without it.
   gEvalState.globalVars.exportVariables("opt::*", nullptr, false);
   EXPECT_TRUE(capture.lines().empty());
}

TEST_F(VariableExportTest, BoundVariablesExportTheirTextQuoted)
{
   S32 native = 12;
   Con::addVariable("opt::bound", TypeS32, &native);
   ConsoleCapture capture;
   gEvalState.globalVars.exportVariables("$opt::bound", nullptr, false);
   // A bound variable is exported through its text, so the 12 is quoted, unlike an integer set
   // directly in the table.
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{"$opt::bound = \"12\";"}));
}

TEST_F(VariableExportTest, LongValuesAreExportedWhole)
{
   const std::string value(3000, 'v');
   Con::setVariable("opt::long", value.c_str());
   ConsoleCapture capture;
   gEvalState.globalVars.exportVariables("$opt::long", nullptr, false);
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{"$opt::long = \"" + value + "\";"}));
}

TEST_F(VariableExportTest, AFileThatCannotBeOpenedIsReported)
{
   ConsoleCapture capture;
   // /dev/null is a device and not a directory, so no file can be opened beneath it.
   gEvalState.globalVars.exportVariables("$opt::*", "/dev/null/prefs.cs", false);
   EXPECT_EQ(capture.lines(),
             (std::vector<CapturedLine>{
                {ConsoleLogEntry::Error, "Unable to open file '/dev/null/prefs.cs for writing."}}));
}

TEST_F(VariableExportTest, DeleteRemovesMatchingVariablesOnly)
{
   S32 native = 5;
   Con::addVariable("opt::native", TypeS32, &native);
   // The four options of the fixture and the native one match; every other variable stays.
   const U32 others = gEvalState.globalVars.getEntryCount() - 5;
   gEvalState.globalVars.deleteVariables("$OPT::*");

   EXPECT_EQ(gEvalState.globalVars.lookup(name("$opt::alpha")), nullptr);
   EXPECT_EQ(gEvalState.globalVars.lookup(name("$opt::native")), nullptr);
   EXPECT_STREQ(Con::getVariable("other::value"), "not a pref");
   EXPECT_EQ(gEvalState.globalVars.getEntryCount(), others);

   // The native variable keeps its value; the script name is gone.
   EXPECT_EQ(native, 5);
   // The name now belongs to a fresh script variable, so setting it no longer reaches the native
   // one.
   Con::setVariable("opt::native", "9");
   EXPECT_EQ(native, 5);
}

TEST_F(VariableExportTest, DeletingTheInterpretersCurrentVariableForgetsIt)
{
   // An array element as well as another global.
   Con::setVariable("other::slot4", "element");
   for (const char* variable : {"$other::value", "$other::slot4"})
   {
      gEvalState.currentVariable = gEvalState.globalVars.lookup(name(variable));
      ASSERT_NE(gEvalState.currentVariable, nullptr) << variable;
      // A pattern without wildcards deletes just the variable of that name. The interpreter's
      // pointer must be cleared with it, or it would point to a removed entry.
      gEvalState.globalVars.deleteVariables(variable);
      EXPECT_EQ(gEvalState.currentVariable, nullptr) << variable;
      EXPECT_EQ(gEvalState.globalVars.lookup(name(variable)), nullptr) << variable;
   }
}
