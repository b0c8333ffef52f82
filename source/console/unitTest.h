#pragma once
// The engine's own unit tests: each test is a class registered once under a name such as
// "Zip/Read" in one global list (UnitTesting::declareAll, the start-up list of tests); the script
// function unitTest_runTests runs all of them, or those whose name begins with a given text, the
// newest registration first, and prints a summary.

#include "platform/types.h"

namespace UnitTesting
{
   class UnitTest
   {
   public:
      UnitTest() = default;
      virtual ~UnitTest() = default;
      UnitTest(const UnitTest&) = delete;
      UnitTest& operator=(const UnitTest&) = delete;

      virtual void run() = 0;

      // Prints "** Failed: message" and counts the failure.
      void fail(const char* message);
      // One sub-test: it fails with message unless condition holds.
      bool test(bool condition, const char* message);

      S32 subTests = 0;
      S32 failures = 0;
      S32 warnings = 0;
   };

   class TestRegistry
   {
   public:
      // Links the registry at the head of the global list.
      explicit TestRegistry(const char* name);
      virtual ~TestRegistry() = default;
      TestRegistry(const TestRegistry&) = delete;
      TestRegistry& operator=(const TestRegistry&) = delete;

      virtual UnitTest* create() const = 0;

      static TestRegistry* getFirst() { return smFirst; }
      TestRegistry* getNext() const { return mNext; }
      const char* getName() const { return mName; }

   private:
      static TestRegistry* smFirst;

      TestRegistry* mNext;
      const char* mName;
   };

   template<class T>
   class TestRegistration : public TestRegistry
   {
   public:
      explicit TestRegistration(const char* name) : TestRegistry(name) {}
      UnitTest* create() const override { return new T; }
   };

   // Registers every test of the engine, in the documented order; later calls do nothing.
   void declareAll();
   // Runs the tests whose names begin with prefix (ignoring case), every test for "".
   void runTests(const char* prefix);
}
