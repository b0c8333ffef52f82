#pragma once
// The simulation fixture for tests that run script text.

#include "support/simTestFixture.h"

#include "console/namespace.h"

class ScriptSimTest : public SimTest
{
protected:
   // Script functions hold their code blocks: clearing every namespace lets the blocks go, and
   // starting the console again brings back the native functions the next test expects.
   void TearDown() override
   {
      Con::setVariable("$instantGroup", "");
      SimTest::TearDown();
      Namespace::shutdown();
      Con::init();
   }

   // The value of the script (its final return).
   static std::string run(const char* script) { return Con::evaluate(script, nullptr); }
   static std::string run(const std::string& script) { return run(script.c_str()); }
   static std::string variable(const char* name) { return Con::getVariable(name); }
};
