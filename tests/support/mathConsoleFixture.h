#pragma once
// The console, up once for the whole test program (namespaces keep interned names for the life
// of the process), with the math functions and types declared as start-up declares them.
// Functions are called through their namespace entries, as a script call reaches them.

#include "console/console.h"
#include "console/namespace.h"
#include "console/scriptEvalState.h"
#include "core/stringTable.h"
#include "math/mMathRoutines.h"
#include "support/consoleCapture.h"
#include "support/nativeCall.h"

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
         return true;
      }();
      (void)started;
   }

   void SetUp() override
   {
      Math::installPortableRoutines();
   }

   static std::string call(const std::vector<const char*>& arguments) { return callNative(arguments); }

   static const Namespace::Member* entry(const char* name)
   {
      return Namespace::global()->lookup(StringTable::insert(name));
   }

   // The console lines printed since the test began.
   // A copy: clear the capture itself.
   const std::vector<std::string> printed() const { return mCapture.texts(); }

   ConsoleCapture mCapture;
};
