#pragma once
// The string table, the console types, the global namespace and the resource manager exist once
// for the whole test program: namespaces and variables keep interned names for the life of the
// process.

#include "console/consoleTypes.h"
#include "console/namespace.h"
#include "console/scriptEvalState.h"
#include "core/resManager.h"
#include "core/stringTable.h"

#include <gtest/gtest.h>

inline void startSharedConsoleState()
{
   static bool created = false;
   if (!created)
   {
      StringTable::create();
      ConsoleBaseType::declareAll();
      ConsoleBaseType::initialize();
      Namespace::init();
      ResourceManager::create();
      created = true;
   }
}

class ConsoleStateTest : public ::testing::Test
{
protected:
   static void SetUpTestSuite() { startSharedConsoleState(); }

   void TearDown() override
   {
      while (gEvalState.getFrameCount() > 0)
      {
         gEvalState.popFrame();
      }
      gEvalState.globalVars.reset();
   }

   static StringTableEntry name(const char* text) { return StringTable::insert(text); }
};
