#pragma once
// Runs whole scripts through Con::evaluate with the console started, recording what they print.

#include "support/consoleCapture.h"
#include "support/consoleStateFixture.h"

#include "console/console.h"

#include <string>
#include <vector>

class ScriptRunTest : public ConsoleStateTest
{
protected:
   void SetUp() override { Con::init(); }

   // Script functions hold their code blocks; clearing them lets every block go.
   void TearDown() override
   {
      Namespace::shutdown();
      ConsoleStateTest::TearDown();
   }

   // The value of the script (its final return), as a string.
   static std::string run(const char* script) { return Con::evaluate(script, nullptr); }

   // The value of $result after running script.
   static std::string result(const char* script)
   {
      Con::evaluate(script, nullptr);
      return Con::getVariable("$result");
   }

   // A copy: clear the capture itself.
   const std::vector<std::string> printed() const { return mCapture.texts(); }

   ConsoleCapture mCapture;
};
