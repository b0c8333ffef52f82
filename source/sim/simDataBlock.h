#pragma once
// A datablock: shared, mostly static data that other objects refer to. Datablocks take ids from
// their own range (3 to 1026), live in DataBlockGroup, and carry a modification key that changes
// whenever they are added or a field of theirs is written.

#include "sim/simObject.h"

class BitStream;

class SimDataBlock : public SimObject
{
   typedef SimObject Parent;

public:
   ConsoleClass(SimDataBlock);

   // Gives the datablock the next datablock id unless it holds one of that range; called when a
   // script creates it, before its fields are set.
   void assignId();
   U32 getModifiedKey() const { return mModifiedKey; }

   bool onAdd() override;
   void onStaticModified(const char* fieldName, const char* value) override;

   // The datablock's data on a network stream.
   virtual void packData(BitStream* stream);
   virtual void unpackData(BitStream* stream);
   // Loads what the datablock needs before use; false, with a message in errorBuffer, makes its
   // creator delete it.
   virtual bool preload(bool server, char errorBuffer[256]);

private:
   U32 mModifiedKey = 0;
};
