#pragma once
// The base of every datablock of the 2D layer: a validity flag its users test before they touch
// it, the name of a default configuration, and membership in the one set of all 2D datablocks,
// which is registered while at least one of them exists.

#include "sim/simDataBlock.h"
#include "sim/simSet.h"

class o2dBaseDatablock : public SimDataBlock
{
   typedef SimDataBlock Parent;

public:
   ConsoleClass(o2dBaseDatablock);
   static void initPersistFields();

   o2dBaseDatablock();

   // False for null.
   static bool isValid(const o2dBaseDatablock* datablock) { return datablock && datablock->mValid; }
   // The datablock when it is valid, else null.
   template<class T>
   static T* getIfValid(T* datablock)
   {
      return isValid(datablock) ? datablock : nullptr;
   }
   static SimSet& getDatablockSet();

   bool onAdd() override;
   void onRemove() override;

   // Subclasses clear it when their own set-up fails.
   void setIsValid(bool valid) { mValid = valid; }
   bool getIsValid() const { return mValid; }
   StringTableEntry getDefaultConfig() const { return mDefaultConfig; }
   void setDefaultConfig(StringTableEntry name) { mDefaultConfig = name; }

private:
   bool mValid = false;
   StringTableEntry mDefaultConfig;
};

// Console type of fields that hold a pointer to a 2D datablock of any class.
extern S32 Typeo2dBaseDatablockPtr;
