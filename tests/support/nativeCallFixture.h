#pragma once
// Calls the console's native functions the way the interpreter does: found by name in the global
// namespace and run through the member, with its argument check and result conversion.

#include "support/consoleStateFixture.h"

#include "console/console.h"

#include <string>
#include <vector>

class NativeCallTest : public ConsoleStateTest
{
protected:
   void SetUp() override { Con::init(); }

   static std::string call(std::vector<const char*> argv)
   {
      Namespace::Member* member = Namespace::global()->lookup(StringTable::insert(argv[0]));
      if (!member)
      {
         return "<none>";
      }
      return member->execute(&gEvalState, S32(argv.size()), argv.data());
   }
};
