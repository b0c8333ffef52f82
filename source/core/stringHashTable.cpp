/*
 * Keeps entries in singly linked chains picked by the key's hash modulo the bucket count.
 * Insertion, lookup and removal pass the key through the same normalization before hashing, so
 * they agree on its chain. Lookup and removal share one chain walk.
 */
#include "core/stringHashTable.h"

#include "core/utility.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

namespace
{
   U32 hashKey(const char* key)
   {
      return hashBytes(key, static_cast<U32>(strLength(key)));
   }
}

StringHashTable::StringHashTable(bool caseSensitive) : mCaseSensitive(caseSensitive)
{
   memSet(mBuckets, 0, sizeof(mBuckets));
}

StringHashTable::~StringHashTable()
{
   clear();
}

const char* StringHashTable::normalize(const char* key, char* buffer) const
{
   if (mCaseSensitive)
   {
      return key;
   }
   // Two keys that agree in their first 1023 characters, ignoring case, become the same key here.
   U32 length = 0;
   for (; key[length] && length < KeyBufferSize - 1; ++length)
   {
      const char c = key[length];
      buffer[length] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
   }
   buffer[length] = '\0';
   return buffer;
}

// Returns the link rather than the node, so remove can unlink a chain's head and a later node
// alike.
StringHashTable::Node* const* StringHashTable::findLink(const char* key) const
{
   char buffer[KeyBufferSize];
   const char* normalized = normalize(key, buffer);
   const U32 hash = hashKey(normalized);
   Node* const* link = &mBuckets[hash % BucketCount];
   while (*link && ((*link)->hash != hash || strCompare((*link)->key, normalized) != 0))
   {
      link = &(*link)->next;
   }
   return link;
}

void StringHashTable::insert(const char* key, void* value)
{
   char buffer[KeyBufferSize];
   const char* normalized = normalize(key, buffer);
   // Measured after normalizing, so the block fits the key as cut.
   const dsize_t length = strLength(normalized);
   // The key's copy lives in the same block, right behind the node.
   Node* node = static_cast<Node*>(memAlloc(sizeof(Node) + length + 1));
   node->key = reinterpret_cast<char*>(node + 1);
   memCopy(node->key, normalized, length + 1);
   node->value = value;
   node->hash = hashKey(normalized);
   Node*& head = mBuckets[node->hash % BucketCount];
   node->next = head;
   head = node;
}

// A stored null value looks the same as a missing key.
void* StringHashTable::find(const char* key) const
{
   const Node* node = *findLink(key);
   return node ? node->value : nullptr;
}

void* StringHashTable::remove(const char* key)
{
   Node** link = const_cast<Node**>(findLink(key));
   Node* node = *link;
   if (!node)
   {
      return nullptr;
   }
   *link = node->next;
   void* value = node->value;
   // Frees the key's copy too, as it shares the node's block.
   memFree(node);
   return value;
}

void StringHashTable::clear(void (*destroyValue)(void* value))
{
   for (Node*& head : mBuckets)
   {
      while (Node* node = head)
      {
         // The node leaves the chain before destroyValue runs and its memory is freed.
         head = node->next;
         if (destroyValue)
         {
            destroyValue(node->value);
         }
         memFree(node);
      }
   }
}
