#pragma once
// A console started for each test, whose native functions are called as the interpreter calls
// them (support/nativeCall.h).

#include "support/consoleStateFixture.h"
#include "support/nativeCall.h"

#include "console/console.h"

#include <string>
#include <vector>

class NativeCallTest : public ConsoleStateTest
{
protected:
   void SetUp() override { Con::init(); }

   static std::string call(std::vector<const char*> argv) { return callNative(argv); }
};
