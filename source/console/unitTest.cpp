/*
 * Runs registered unit tests and prints their totals to the console. Each registry object links
 * itself into a global list when it is built. A run first makes sure the list is filled, then
 * walks it, creates each matching test, runs it, adds up its counters and deletes it. Tests report
 * through the base class, which prints a failure at once and counts it.
 */
#include "console/unitTest.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "platform/platformFileSystem.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"

namespace UnitTesting
{
   TestRegistry* TestRegistry::smFirst = nullptr;

   // mNext takes the old head before the body replaces it. The name pointer is kept, not copied,
   // so the text must outlive the registry.
   TestRegistry::TestRegistry(const char* name) : mNext(smFirst), mName(name)
   {
      smFirst = this;
   }

   void UnitTest::fail(const char* message)
   {
      Con::print("** Failed: %s", message);
      failures++;
   }

   bool UnitTest::test(bool condition, const char* message)
   {
      subTests++;
      if (!condition)
      {
         fail(message);
      }
      return condition;
   }

   void runTests(const char* prefix)
   {
      declareAll();
      // Tests run in the main script directory; the caller's directory comes back afterwards.
      StringTableEntry previousDirectory = Platform::getCurrentDirectory();
      if (prefix[0])
      {
         Con::print("-- Running %s tests", prefix);
      }
      else
      {
         Con::print("-- Running all unit tests");
      }

      const dsize_t prefixLength = strLength(prefix);
      S32 testCount = 0;
      S32 subTests = 0;
      S32 failures = 0;
      S32 warnings = 0;
      for (TestRegistry* registry = TestRegistry::getFirst(); registry; registry = registry->getNext())
      {
         // With the prefix "zip/" only the first four characters are compared, so Zip/Read and
         // Zip/Write match.
         if (prefixLength && strCompareNoCaseN(registry->getName(), prefix, prefixLength) != 0)
         {
            continue;
         }
         // Set again for each test, since an earlier one may have changed the directory.
         Platform::setCurrentDirectory(Platform::getMainScriptDirectory());
         Con::print("-- Testing: %s", registry->getName());
         UnitTest* test = registry->create();
         test->run();
         subTests += test->subTests;
         failures += test->failures;
         warnings += test->warnings;
         testCount++;
         delete test;
      }

      Con::print("-- %d test%s run (with %d sub-test%s)", testCount, testCount == 1 ? "" : "s", subTests,
                 subTests == 1 ? "" : "s");
      if (testCount > 0)
      {
         // Failures hide warnings: 1 failure and 2 warnings print only the failure line.
         if (failures > 0)
         {
            Con::print("** %d reported failure%s", failures, failures == 1 ? "" : "s");
         }
         else if (warnings > 0)
         {
            Con::print("** %d reported warning%s", warnings, warnings == 1 ? "" : "s");
         }
         else
         {
            Con::print("-- No reported failures");
         }
      }
      Platform::setCurrentDirectory(previousDirectory);
   }
}

ConsoleFunction(unitTest_runTests, void, 1, 2,
                "([searchString]) - run unit tests, or just the tests that prefix match against the searchString.")
{
   UnitTesting::runTests(argc > 1 ? argv[1] : "");
}

void registerUnitTestFunctions()
{
   ConsoleDeclare(unitTest_runTests);
}
