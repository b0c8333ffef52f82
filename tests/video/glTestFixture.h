#pragma once
// The console, up once for the whole test program, and a GL function table with no library
// loaded, no capabilities and no debug mode at the start and end of every test.

#include "support/consoleCapture.h"
#include "support/nativeCall.h"

#include "console/console.h"
#include "core/stringTable.h"
#include "windows/glCapabilities.h"
#include "windows/glLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

class GLTableTest : public ::testing::Test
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

   // Before the members of a derived test, which may fill the table.
   GLTableTest()
   {
      reset();
   }

   void TearDown() override { reset(); }

   static void reset()
   {
      GLLoader::unload();
      resetGLCapabilitiesForTests();
   }

   // A copy: clear the capture itself.
   const std::vector<std::string> lines() const { return mCapture.texts(); }

   // True when the lines hold these in this order, others between them allowed.
   bool printedInOrder(const std::vector<std::string>& expected) const
   {
      const std::vector<std::string> printedLines = lines();
      auto at = printedLines.begin();
      for (const std::string& line : expected)
      {
         at = std::find(at, printedLines.end(), line);
         if (at == printedLines.end())
         {
            return false;
         }
         ++at;
      }
      return true;
   }

   bool printed(const std::string& line) const
   {
      return std::ranges::count(lines(), line) > 0;
   }

   static std::string call(const std::vector<const char*>& arguments) { return callNative(arguments); }

   ConsoleCapture mCapture;
};
