// Object streams are outside input (saved files, archives, downloads). Input: the bytes of an
// object stream. A restore either fails or gives registered objects whose stream restores again.
#include "support/fuzzEngine.h"
#include "support/memoryStream.h"

#include "sim/simManager.h"
#include "sim/simPersistence.h"
#include "sim/simSet.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
   void check(bool condition)
   {
      if (!condition)
      {
         std::abort();
      }
   }

   // The ids of the object and of every member below it; sets do not own their members.
   void collect(SimObject* object, std::vector<SimObjectId>& ids)
   {
      ids.push_back(object->getId());
      if (SimSet* set = dynamic_cast<SimSet*>(object))
      {
         for (SimObject* member : *set)
         {
            collect(member, ids);
         }
      }
   }

   void deleteAll(SimObject* object)
   {
      std::vector<SimObjectId> ids;
      collect(object, ids);
      for (SimObjectId id : ids)
      {
         if (SimObject* found = Sim::findObjectById(id))
         {
            found->deleteObject();
         }
      }
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static const bool started = (startFuzzEngine(), true);
   (void)started;

   MemoryStream stream(std::string(reinterpret_cast<const char*>(data), size));
   SimObject* object = Sim::restoreObjectStream(&stream);
   if (!object)
   {
      return 0;
   }
   check(object->isProperlyAdded());

   MemoryStream written;
   check(Sim::writeObjectStream(object, &written));
   deleteAll(object);
   written.setPosition(0);
   SimObject* again = Sim::restoreObjectStream(&written);
   check(again != nullptr);
   deleteAll(again);
   return 0;
}
