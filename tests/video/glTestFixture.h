#pragma once
// The console, up once for the whole test program, and a GL function table with no library
// loaded, no capabilities and no debug mode at the start and end of every test.

#include "platform/consoleLines.h"

#include "console/console.h"
#include "console/namespace.h"
#include "console/scriptEvalState.h"
#include "core/stringTable.h"
#include "windows/glCapabilities.h"
#include "windows/glLoader.h"

#include <gtest/gtest.h>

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
      consoleLines().clear();
   }

   void TearDown() override { reset(); }

   static void reset()
   {
      GLLoader::unload();
      resetGLCapabilitiesForTests();
   }

   static std::vector<std::string>& lines() { return consoleLines(); }

   // Calls a script function through its namespace entry, as a script call reaches it.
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
};
