#pragma once
// A simulation that runs each script twice, with the interpreter's pre-decoded form off and on:
// both runs must print the same lines.

#include "support/consoleCapture.h"
#include "support/scriptSimTest.h"

#include "console/preDecodedCode.h"

#include <string>
#include <vector>

class PreDecodedSimTest : public ScriptSimTest
{
protected:
   void TearDown() override
   {
      PreDecoding::setEnabled(true);
      ScriptSimTest::TearDown();
   }

   // The lines the script printed, after checking that both runs printed them.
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
