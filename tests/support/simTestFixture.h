#pragma once
// The console starts once for the whole test program (its records and class namespaces live for
// the process); each test gets a fresh simulation: the root group with its named sets and groups.
// Tests call script functions and methods the way a script call reaches them, and read what the
// console printed.

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/namespace.h"
#include "console/scriptEvalState.h"
#include "core/resManager.h"
#include "core/scratchAllocator.h"
#include "core/stringTable.h"
#include "sim/simGroup.h"
#include "sim/simManager.h"
#include "support/consoleCapture.h"
#include "support/nativeCall.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

   void SetUp() override
   {
      Sim::init();
   }

   void TearDown() override { Sim::shutdown(); }

   static StringTableEntry name(const char* text) { return StringTable::insert(text); }

   // Registers a new object of class T, named when a name is given, in the root group (which
   // deletes it at the end of the test).
   template<class T>
   static T* make(const char* objectName = nullptr)
   {
      T* object = new T();
      if (objectName)
      {
         object->assignName(objectName);
      }
      EXPECT_TRUE(object->registerObject());
      Sim::getRootGroup()->addObject(object);
      return object;
   }

   // The script method args[0] on object with the other texts as its arguments; "<none>" when
   // the object's namespaces have no such method.
   static std::string call(SimObject* object, std::vector<const char*> args)
   {
      Namespace::Member* member =
         object->getNamespace() ? object->getNamespace()->lookup(StringTable::insert(args[0])) : nullptr;
      if (!member)
      {
         return "<none>";
      }
      std::string id = std::to_string(object->getId());
      args.insert(args.begin() + 1, id.c_str());
      SimObject* previous = gEvalState.thisObject;
      gEvalState.thisObject = object;
      std::string result = member->execute(&gEvalState, S32(args.size()), args.data());
      gEvalState.thisObject = previous;
      return result;
   }

   // The global script function args[0].
   static std::string callFunction(std::vector<const char*> args) { return callNative(args); }

   // The lines printed since the test began.
   // A copy: clear the capture itself.
   const std::vector<std::string> printed() const { return mCapture.texts(); }

   ConsoleCapture mCapture;
};
