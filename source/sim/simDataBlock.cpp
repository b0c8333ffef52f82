/*
 * Gives datablocks their ids and modification keys and files them in the datablock group as they
 * are added; packing, unpacking and preloading do nothing here and are left to derived classes.
 */
#include "sim/simDataBlock.h"

#include "sim/simDataBlockGroup.h"
#include "sim/simManager.h"

ImplementNetConsoleClass(SimDataBlock, 1, AbstractClassRep::NetClassTypeDataBlock);

void SimDataBlock::assignId()
{
   if (getId() < Sim::DataBlockObjectIdFirst || getId() > Sim::DataBlockObjectIdLast)
   {
      setId(Sim::takeNextDataBlockId());
   }
}

bool SimDataBlock::onAdd()
{
   Parent::onAdd();
   mModifiedKey = Sim::raiseDataBlockModifiedKey();
   // An id outside the datablock range, whose ends both count as inside, keeps the object out of
   // the group.
   if (getId() >= Sim::DataBlockObjectIdFirst && getId() <= Sim::DataBlockObjectIdLast)
   {
      Sim::getDataBlockGroup()->addObject(this);
   }
   return true;
}

void SimDataBlock::onStaticModified(const char*, const char*)
{
   mModifiedKey = Sim::takeDataBlockModifiedKey();
}

void SimDataBlock::packData(BitStream*) {}

void SimDataBlock::unpackData(BitStream*) {}

bool SimDataBlock::preload(bool, char[256])
{
   return true;
}
