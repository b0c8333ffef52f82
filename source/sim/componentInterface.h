#pragma once
// What a component publishes so that other components of the same tree can find it by type and
// name, and the cache of such publications that every component keeps.

#include "core/stringTable.h"
#include "core/tVector.h"
#include "sim/simObjectPtr.h"

class SimComponent;

class ComponentInterface
{
public:
   ComponentInterface() = default;
   virtual ~ComponentInterface() = default;
   ComponentInterface(const ComponentInterface&) = delete;
   ComponentInterface& operator=(const ComponentInterface&) = delete;

   // True while the component that published it exists.
   virtual bool isValid() const { return !mOwner.isNull(); }

   SimComponent* getOwner() const;
   void setOwner(SimComponent* owner);

private:
   SimObjectPtr<SimObject> mOwner;
};

typedef Vector<ComponentInterface*> ComponentInterfaceList;

class ComponentInterfaceCache
{
public:
   ComponentInterfaceCache() = default;
   virtual ~ComponentInterfaceCache() = default;
   ComponentInterfaceCache(const ComponentInterfaceCache&) = delete;
   ComponentInterfaceCache& operator=(const ComponentInterfaceCache&) = delete;

   // Refused when the same type, name and owner are cached already. Null type or name stays null.
   virtual bool add(const char* type, const char* name, const SimComponent* owner, ComponentInterface* interface);
   virtual void clear();
   // Counts the records whose owner is (or with excludeOwner is not) owner, when one is given, and
   // whose type and name match the given wildcard patterns, ignoring case; appends their
   // interfaces to outList when it is given.
   virtual U32 enumerate(ComponentInterfaceList* outList, const char* type, const char* name,
                         const SimComponent* owner, bool excludeOwner) const;

private:
   struct Record
   {
      ComponentInterface* interface;
      StringTableEntry type;
      StringTableEntry name;
      const SimComponent* owner;
   };

   Vector<Record> mRecords;
};
