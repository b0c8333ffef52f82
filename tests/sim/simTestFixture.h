#pragma once
// The console starts once for the whole test program (its records and class namespaces live for
// the process); each test gets a fresh simulation: the root group with its named sets and groups.

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/resManager.h"
#include "core/scratchAllocator.h"
#include "core/stringTable.h"
#include "sim/simManager.h"

#include <gtest/gtest.h>

class SimTest : public ::testing::Test
{
protected:
   static void SetUpTestSuite()
   {
      static bool started = false;
      if (!started)
      {
         StringTable::create();
         ConsoleBaseType::declareAll();
         ScratchAllocator::create();
         ResourceManager::create();
         Con::init();
         started = true;
      }
   }

   void SetUp() override { Sim::init(); }
   void TearDown() override { Sim::shutdown(); }

   static StringTableEntry name(const char* text) { return StringTable::insert(text); }

   // Registers a new object of class T, named when name is given.
   template<class T>
   static T* make(const char* objectName = nullptr)
   {
      T* object = new T();
      if (objectName)
      {
         object->assignName(objectName);
      }
      EXPECT_TRUE(object->registerObject());
      return object;
   }
};
