#pragma once
// A growable hash set of object ids. Buckets hold chains with the most recent entry at the head;
// a table grows to the next prime of the hash-table sizes (53 first) once it holds as many ids as
// it has buckets. Iteration walks the buckets in order, each chain from its head, so the order
// depends only on the ids and the order they came in.

#include "platform/types.h"

class IdTable
{
public:
   IdTable() = default;
   ~IdTable();
   IdTable(const IdTable&) = delete;
   IdTable& operator=(const IdTable&) = delete;

   // Adds the id unless the table holds it.
   void insertUnique(U32 id);
   bool contains(U32 id) const;
   U32 size() const { return mCount; }
   bool empty() const { return mCount == 0; }
   // Frees every entry and the buckets.
   void clear();

   // Calls visit(id) for every id in iteration order. visit must not change the table.
   template <typename Visit>
   void forEach(Visit visit) const
   {
      for (U32 bucket = 0; bucket < mBucketCount; bucket++)
      {
         for (const Node* node = mBuckets[bucket]; node; node = node->next)
         {
            visit(node->id);
         }
      }
   }

private:
   struct Node
   {
      Node* next;
      U32 id;
   };

   void grow();

   Node** mBuckets = nullptr;
   U32 mBucketCount = 0;
   U32 mCount = 0;
};
