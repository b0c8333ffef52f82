/*
 * Keeps a stack of sets with a position in each, the innermost last; the top entry gives the
 * current object. Empty sets are not pushed, so a set on the stack starts with a member to show.
 */
#include "sim/simSetIterator.h"

SimSetIterator::SimSetIterator(SimSet* set)
{
   if (!set->empty())
   {
      mStack.push_back({set, 0});
   }
}

SimObject* SimSetIterator::operator*() const
{
   if (mStack.empty())
   {
      return nullptr;
   }
   const Entry& top = mStack.last();
   return top.set->at(top.position);
}

SimObject* SimSetIterator::operator++()
{
   if (mStack.empty())
   {
      return nullptr;
   }
   SimSet* nested = dynamic_cast<SimSet*>(**this);
   if (nested && !nested->empty())
   {
      mStack.push_back({nested, 0});
      return **this;
   }
   mStack.last().position++;
   // A parent's position still marks the nested set just finished, so it advances too, level by
   // level.
   while (mStack.last().position >= mStack.last().set->size())
   {
      if (mStack.size() == 1)
      {
         mStack.clear();
         return nullptr;
      }
      mStack.pop_back();
      mStack.last().position++;
   }
   return **this;
}
