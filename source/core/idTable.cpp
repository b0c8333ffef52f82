/*
 * A set of ids kept as a hash table with chained nodes, which the table owns. Buckets are
 * allocated by the first insertion and grow once there are as many ids as buckets, which keeps
 * chains short.
 */
#include "core/idTable.h"

#include "core/utility.h"
#include "platform/platformMemory.h"

IdTable::~IdTable()
{
   clear();
}

void IdTable::insertUnique(U32 id)
{
   // Also true for an empty table (0 >= 0), so there are buckets before the modulo below.
   if (mCount >= mBucketCount)
   {
      grow();
   }
   Node*& head = mBuckets[id % mBucketCount];
   for (const Node* node = head; node; node = node->next)
   {
      if (node->id == id)
      {
         return;
      }
   }
   head = new Node{head, id};
   mCount++;
}

bool IdTable::contains(U32 id) const
{
   // Without buckets the modulo would divide by zero.
   if (mBucketCount == 0)
   {
      return false;
   }
   for (const Node* node = mBuckets[id % mBucketCount]; node; node = node->next)
   {
      if (node->id == id)
      {
         return true;
      }
   }
   return false;
}

void IdTable::grow()
{
   const U32 newCount = nextHashTableSize(mBucketCount + 1);
   Node** buckets = static_cast<Node**>(memAllocZeroed(sizeof(Node*) * newCount));
   // Every chain moves node by node, each to the head of its new bucket.
   for (U32 bucket = 0; bucket < mBucketCount; bucket++)
   {
      Node* node = mBuckets[bucket];
      while (node)
      {
         // Read before the node is relinked, which overwrites its next pointer.
         Node* next = node->next;
         Node*& head = buckets[node->id % newCount];
         node->next = head;
         head = node;
         node = next;
      }
   }
   memFree(mBuckets);
   mBuckets = buckets;
   mBucketCount = newCount;
}

void IdTable::clear()
{
   for (U32 bucket = 0; bucket < mBucketCount; bucket++)
   {
      Node* node = mBuckets[bucket];
      while (node)
      {
         Node* next = node->next;
         delete node;
         node = next;
      }
   }
   memFree(mBuckets);
   // Back to the initial state, so the table can be filled again.
   mBuckets = nullptr;
   mBucketCount = 0;
   mCount = 0;
}
