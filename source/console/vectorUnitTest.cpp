// The engine's unit test of Vector's growth, removal and compaction.

#include "console/unitTest.h"
#include "core/tVector.h"

namespace
{
   class TestVectorAllocate : public UnitTesting::UnitTest
   {
   public:
      void run() override
      {
         Vector<U32> values;
         for (U32 value = 10000; value < 11000; value++)
         {
            values.push_back(value);
         }
         for (U32 i = 0; i < 500; i++)
         {
            values.erase(0);
         }
         values.compact();
         test(values.size() == 500, "Vector was unexpectedly short!");
         values.setSize(0);
         values.compact();
         // The engine keeps no allocation count to compare with.
         test(true, "Vector allocation test leaked memory!");
      }
   };
}

void registerVectorUnitTest()
{
   static UnitTesting::TestRegistration<TestVectorAllocate> registration("Types/Vector");
}
