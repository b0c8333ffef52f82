#pragma once
// A depth-first walk over a set and every set nested in it: each object once, a set before its
// members. It takes no locks and must not run while the sets change.

#include "core/tVector.h"
#include "sim/simSet.h"

class SimSetIterator
{
public:
   explicit SimSetIterator(SimSet* set);

   // Null once the walk has ended.
   SimObject* operator*() const;
   SimObject* operator++();

private:
   struct Entry
   {
      SimSet* set;
      U32 position;
   };

   Vector<Entry> mStack;
};
