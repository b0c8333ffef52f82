/*
 * Links a published interface to its component and keeps a searchable list of such publications.
 * Records hold bare interface pointers that the cache neither owns nor deletes. add relies on
 * enumerate to detect a duplicate, so a change to the matching rules also changes what may be
 * added.
 */
#include "sim/componentInterface.h"

#include "core/wildcardMatcher.h"
#include "sim/simComponent.h"

namespace
{
   // A record without a type or name is matched as the empty text.
   bool matches(const char* pattern, StringTableEntry text)
   {
      // A null pattern matches every record.
      return !pattern || WildcardMatcher::isMatch(pattern, text ? text : "", false);
   }
}

SimComponent* ComponentInterface::getOwner() const
{
   return static_cast<SimComponent*>(mOwner.getObject());
}

void ComponentInterface::setOwner(SimComponent* owner)
{
   mOwner = owner;
}

bool ComponentInterfaceCache::add(const char* type, const char* name, const SimComponent* owner,
                                  ComponentInterface* interface)
{
   if (enumerate(nullptr, type, name, owner, false) > 0)
   {
      return false;
   }
   Record record;
   record.interface = interface;
   record.type = type ? StringTable::insert(type) : nullptr;
   record.name = name ? StringTable::insert(name) : nullptr;
   record.owner = owner;
   mRecords.push_back(record);
   return true;
}

void ComponentInterfaceCache::clear()
{
   mRecords.clear();
}

U32 ComponentInterfaceCache::enumerate(ComponentInterfaceList* outList, const char* type, const char* name,
                                       const SimComponent* owner, bool excludeOwner) const
{
   U32 count = 0;
   for (const Record& record : mRecords)
   {
      // For owner A, a record of A is skipped when excludeOwner is true and a record of B when it
      // is false. A null owner turns this filter off.
      if (owner && (record.owner == owner) == excludeOwner)
      {
         continue;
      }
      if (!matches(type, record.type) || !matches(name, record.name))
      {
         continue;
      }
      count++;
      if (outList)
      {
         outList->push_back(record.interface);
      }
   }
   return count;
}
