#pragma once
// A map from text keys to pointers in 64 chains. Every node keeps a copy of its key and the key's
// 32-bit hash: a probe compares texts only where the hashes agree, and two keys with the same
// hash stay two entries. A table that ignores case lower-cases the letters A to Z of every key
// before it is hashed or stored. The table never owns its values.

#include "platform/types.h"

class StringHashTable
{
public:
   static constexpr U32 BucketCount = 64;
   // A key of a table that ignores case is cut to this size less one character.
   static constexpr U32 KeyBufferSize = 1024;

   explicit StringHashTable(bool caseSensitive);
   ~StringHashTable();
   StringHashTable(const StringHashTable&) = delete;
   StringHashTable& operator=(const StringHashTable&) = delete;

   // Puts a new node at the head of its chain without looking for the key, so a later insert of
   // a key shadows the earlier one until that is removed.
   void insert(const char* key, void* value);
   // The value of the newest node with the key, or null.
   void* find(const char* key) const;
   // Unlinks the newest node with the key and returns its value, or null.
   void* remove(const char* key);
   // Frees every node, handing each value to destroyValue first when one is given.
   void clear(void (*destroyValue)(void* value) = nullptr);

   bool isCaseSensitive() const { return mCaseSensitive; }

private:
   struct Node
   {
      void* value;
      U32 hash;
      Node* next;
      char* key;
   };

   // The key as the table stores it: the key itself, or its lower-cased copy in buffer.
   const char* normalize(const char* key, char* buffer) const;
   // The link that points at the newest node with the key (the chain's end when there is none).
   Node* const* findLink(const char* key) const;

   Node* mBuckets[BucketCount];
   bool mCaseSensitive;
};
