/*
 * Checks the export of global variables as script assignments and their deletion by pattern, using
 * a set of "pref::" variables and one outside that group. Each test picks variables by pattern,
 * then compares the captured console lines or looks into the table. The values cover escaped text,
 * bare numbers, long text and variables bound to native memory.
 */
#include "consoleCapture.h"
#include "consoleStateFixture.h"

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
         Con::setVariable("pref::Zeta", "last");
         Con::setVariable("pref::alpha", "say \"hi\"\n\\");
         // The capital P makes this name differ in case from its neighbours, so both matching and
         // sorting have to ignore case.
         gEvalState.globalVars.add(name("$Pref::Beta"))->setIntValue(-4);
         gEvalState.globalVars.add(name("$pref::gamma"))->setFloatValue(1.5f);
         Con::setVariable("other::value", "not a pref");
      }
   };
}

TEST_F(VariableExportTest, ExportToTheConsolePrintsMatchesInNameOrder)
{
   ConsoleCapture capture;
   gEvalState.globalVars.exportVariables("$pref::*", nullptr, false);
   // Each name is printed in the case it was created with, whatever the case of the pattern. Only
   // texts get quotes; -4 and 1.5 are printed as numbers.
   const std::vector<std::string> expected = {
      "$pref::alpha = \"say \\\"hi\\\"\\n\\\\\";",
      "$Pref::Beta = -4;",
      "$pref::gamma = 1.5;",
      "$pref::Zeta = \"last\";",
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
   gEvalState.globalVars.exportVariables("$PREF::?eta", nullptr, false);
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{"$Pref::Beta = -4;", "$pref::Zeta = \"last\";"}));

   capture.clear();
   gEvalState.globalVars.exportVariables("$nothing*", nullptr, false);
   // Without the leading dollar sign the pattern does not fit any stored name, and no match means
   // no output at all.
   gEvalState.globalVars.exportVariables("pref::*", nullptr, false);
   EXPECT_TRUE(capture.lines().empty());
}

TEST_F(VariableExportTest, BoundVariablesExportTheirTextQuoted)
{
   S32 native = 12;
   // The table entry refers to the native variable, so its value is read from there and written as
   // a quoted text.
   Con::addVariable("pref::bound", TypeS32, &native);
   ConsoleCapture capture;
   gEvalState.globalVars.exportVariables("$pref::bound", nullptr, false);
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{"$pref::bound = \"12\";"}));
}

TEST_F(VariableExportTest, LongValuesAreExportedWhole)
{
   // 3000 characters must come out in one line, neither cut nor split.
   const std::string value(3000, 'v');
   Con::setVariable("pref::long", value.c_str());
   ConsoleCapture capture;
   gEvalState.globalVars.exportVariables("$pref::long", nullptr, false);
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{"$pref::long = \"" + value + "\";"}));
}

TEST_F(VariableExportTest, AFileThatCannotBeOpenedIsReported)
{
   ConsoleCapture capture;
   gEvalState.globalVars.exportVariables("$pref::*", "/dev/null/prefs.cs", false);
   EXPECT_EQ(capture.lines(),
             (std::vector<CapturedLine>{
                {ConsoleLogEntry::Error, "Unable to open file '/dev/null/prefs.cs for writing."}}));
}

TEST_F(VariableExportTest, DeleteRemovesMatchingVariablesOnly)
{
   S32 native = 5;
   Con::addVariable("pref::native", TypeS32, &native);
   gEvalState.globalVars.deleteVariables("$PREF::*");

   EXPECT_EQ(gEvalState.globalVars.lookup(name("$pref::alpha")), nullptr);
   EXPECT_EQ(gEvalState.globalVars.lookup(name("$pref::native")), nullptr);
   EXPECT_STREQ(Con::getVariable("other::value"), "not a pref");
   // The four variables of the fixture and the native one are gone, so "$other::value" alone
   // remains. This count relies on a table that was empty before SetUp.
   EXPECT_EQ(gEvalState.globalVars.getEntryCount(), 1);

   // The native variable keeps its value; the script name is gone.
   EXPECT_EQ(native, 5);
   // Setting the name again creates an ordinary script variable; the 5 shows that the link to the
   // native one was removed too.
   Con::setVariable("pref::native", "9");
   EXPECT_EQ(native, 5);
}

TEST_F(VariableExportTest, DeletingTheInterpretersCurrentVariableForgetsIt)
{
   gEvalState.currentVariable = gEvalState.globalVars.lookup(name("$other::value"));
   gEvalState.globalVars.deleteVariables("$other::*");
   // The current variable was among those deleted, so keeping the pointer would leave the
   // interpreter with an entry that no longer exists.
   EXPECT_EQ(gEvalState.currentVariable, nullptr);
}
