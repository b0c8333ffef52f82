// The engine's start-up list of unit tests. Each test joins the head of the list, so they run
// from the last registered to the first.

#include "console/unitTest.h"

void registerMoreAdvancedComponentUnitTest();
void registerSimpleComponentUnitTest();
void registerZipTestMisc();
void registerZipTestRead();
void registerZipTestWrite();
void registerBehaviorComponentUnitTest();
void registerCompositionUnitTest();
void registerVectorUnitTest();

void UnitTesting::declareAll()
{
   static bool declared = false;
   if (declared)
   {
      return;
   }
   declared = true;

   registerMoreAdvancedComponentUnitTest();
   registerSimpleComponentUnitTest();
   registerZipTestMisc();
   registerZipTestRead();
   registerZipTestWrite();
   registerBehaviorComponentUnitTest();
   registerCompositionUnitTest();
   registerVectorUnitTest();
}
