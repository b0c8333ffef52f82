// Method calls from the interpreter's pre-decoded form: arguments pushed as numbers reach a
// script method's parameters as their texts would, and natives, component forwarding and
// tracing still read the texts; a component of an object's field reads and writes the field
// with the index it was selected with. Each script runs with the form off and on and prints the
// same.
#include "support/consoleCapture.h"
#include "support/scriptSimTest.h"

#include "console/preDecodedCode.h"

#include <string>
#include <vector>

namespace
{
   class PreDecodedMethodCallTest : public ScriptSimTest
   {
   protected:
      void TearDown() override
      {
         PreDecoding::setEnabled(true);
         ScriptSimTest::TearDown();
      }

      std::vector<std::string> printedBothWays(const std::string& script)
      {
         std::vector<std::string> printedBy[2];
         for (const bool on : {false, true})
         {
            PreDecoding::setEnabled(on);
            ConsoleCapture capture;
            run(script);
            printedBy[on] = capture.texts();
         }
         EXPECT_EQ(printedBy[0], printedBy[1]) << script;
         return printedBy[1];
      }
   };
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
