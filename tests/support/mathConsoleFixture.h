#pragma once
// The console, up once for the whole test program (namespaces keep interned names for the life
// of the process), with the math functions and types declared as start-up declares them.
// Functions are called through their namespace entries, as a script call reaches them.

#include "console/console.h"
#include "console/namespace.h"
#include "console/scriptEvalState.h"
#include "core/stringTable.h"
#include "math/mMathRoutines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class MathConsoleTest : public ::testing::Test
{
protected:
   static void SetUpTestSuite()
   {
      static const bool started = []
      {
         StringTable::create();
         Con::init();
         Con::addConsumer([](S32, const char* line) { printed().push_back(line); });
         return true;
      }();
      (void)started;
   }

   void SetUp() override
   {
      Math::installPortableRoutines();
      printed().clear();
   }

   static std::string call(const std::vector<const char*>& arguments)
   {
      Namespace::Member* member = Namespace::global()->lookup(StringTable::insert(arguments[0]));
      if (member == nullptr)
      {
         return "<none>";
      }
      std::vector<const char*> argv = arguments;
      return member->execute(&gEvalState, S32(argv.size()), argv.data());
   }

   static const Namespace::Member* entry(const char* name)
   {
      return Namespace::global()->lookup(StringTable::insert(name));
   }

   // The console lines printed since the test began.
   static std::vector<std::string>& printed()
   {
      static std::vector<std::string> lines;
      return lines;
   }
};
