#pragma once
// A set that owns its members: an object belongs to at most one group, a group finds its members
// by name, and deleting a group deletes its members, the highest id first. The object tree under
// the root group is built of groups.

#include "sim/simNameDictionary.h"
#include "sim/simSet.h"

class SimGroup : public SimSet
{
   typedef SimSet Parent;

public:
   ConsoleClass(SimGroup);

   SimGroup();
   ~SimGroup() override;

   // Takes the object from its old group.
   void addObject(SimObject* object) override;
   void removeObject(SimObject* object) override;
   bool processArguments(S32 argc, const char** argv) override;
   void onRemove() override;
   SimObject* findObject(const char* path) override;

   const SimNameDictionary& getNameDictionary() const { return mNameDictionary; }

private:
   friend class SimObject;

   // Whether the object is one of the groups above this one.
   bool isInside(const SimObject* object) const;

   SimNameDictionary mNameDictionary;
};
