#pragma once
// Script variables: the global dictionary ("$" names) and one dictionary per call frame ("%"
// names). A global can be bound to a native variable, so that reads and writes convert through
// its console type.

#include "console/scriptNumbers.h"
#include "core/stringTable.h"
#include "core/tVector.h"
#include "math/mMathFn.h"
#include "platform/platformAssert.h"
#include "platform/types.h"

class ArrayElementStore;
class Namespace;
class ScriptEvalState;
struct LocalSlots;

// A variable's value. Its name is kept by whoever holds it: a dictionary's table, or the array
// element store for the elements of global arrays.
class VariableEntry
{
public:
   // Types below 0 are the entry's own value forms; 0 and above are console type ids.
   enum
   {
      TypeInternalInt = -3,
      TypeInternalFloat = -2,
      TypeInternalString = -1,
   };

   VariableEntry()
       : mType(TypeInternalString), mBufferLength(0), mIntValue(0), mFloatValue(0.0f), mNativeStorage(nullptr)
   {
   }
   ~VariableEntry();
   VariableEntry(const VariableEntry&) = delete;
   VariableEntry& operator=(const VariableEntry&) = delete;

   S32 getType() const { return mType; }
   bool isBound() const { return mType >= 0; }

   // A bound variable's number forms are read from its text, a float variable's integer form
   // from its float form, which it truncates, and an integer variable's float form from its
   // integer form: a number store writes one form.
   __attribute__((always_inline)) S32 getIntValue() const
   {
      if (mType == TypeInternalFloat)
      {
         return mTruncToS32(mFloatValue);
      }
      return isBound() ? getBoundIntValue() : mIntValue;
   }
   F32 getFloatValue() const
   {
      if (mType == TypeInternalFloat)
      {
         return mFloatValue;
      }
      if (mType == TypeInternalInt)
      {
         return static_cast<F32>(static_cast<U32>(mIntValue));
      }
      return isBound() ? getBoundFloatValue() : mFloatValue;
   }
   // An integer variable from 0 to 2^24 - 1, whose float form is that same number: its value,
   // read without converting the float form. False for any other variable.
   bool getSmallIntValue(S32* value) const
   {
      if (mType != TypeInternalInt || U32(mIntValue) >= SmallIntLimit)
      {
         return false;
      }
      *value = mIntValue;
      return true;
   }
   static constexpr U32 SmallIntLimit = 1u << 24;
   const char* getStringValue() const;

   // A store of a number writes that number's form and its type: a number variable holds no
   // text, and a text kept in the entry is left unread.
   void setIntValue(S32 value)
   {
      if (!takesNumberInPlace())
      {
         setIntValueOfOtherType(value);
         return;
      }
      mIntValue = value;
      mType = TypeInternalInt;
   }
   void setFloatValue(F32 value)
   {
      if (!takesNumberInPlace())
      {
         setFloatValueOfOtherType(value);
         return;
      }
      mFloatValue = value;
      mType = TypeInternalFloat;
   }
   // setFloatValue, then getFloatValue: value itself unless the variable was bound.
   F32 setFloatValueAndRead(F32 value)
   {
      if (!takesNumberInPlace())
      {
         setFloatValueOfOtherType(value);
         return getFloatValue();
      }
      mFloatValue = value;
      mType = TypeInternalFloat;
      return value;
   }
   // A float variable's float form plus step, stored and returned: a step below SmallStep in
   // size keeps the sum of any float within the float range (only an infinite or NaN form sums to
   // one), so the sum rounds to a float directly. False, with nothing changed, for a variable of
   // another type.
   static constexpr F64 SmallStep = 0x1p74;
   bool stepFloatValue(F64 step, F32* stored)
   {
      if (mType != TypeInternalFloat)
      {
         return false;
      }
      mFloatValue = static_cast<F32>(F64(mFloatValue) + step);
      *stored = mFloatValue;
      return true;
   }
   void setStringValue(const char* value);
   // setStringValue of the text source reads as, without writing a number as text and reading
   // it back: what a copy of one variable into another stores. False, with nothing changed,
   // where the text must be made (source is this, either is bound, or source holds a float
   // whose "%g" text is not its whole number).
   bool storeTextOf(const VariableEntry& source);
   // The text the variable reads as, and its length: a number's "%d" or "%g" text is written
   // into number.
   const char* getText(char (&number)[ScriptNumbers::NumberTextSize], U32* length) const;
   // Appends length bytes of text (which must not lie in this entry's own text) to the entry's
   // text, as storing the joined text would: a number becomes its "%d" or "%g" text first. The
   // text's room grows by doubling, so building a long text one part at a time stays linear.
   // Not for a bound variable.
   void appendStringValue(const char* text, U32 length);

   void bind(S32 consoleType, void* nativeStorage);

private:
   friend struct LocalSlots;

   // Short texts are kept in the entry itself.
   static constexpr U32 InlineTextSize = 8;

   bool holdsNumber() const { return mType == TypeInternalInt || mType == TypeInternalFloat; }
   // Not bound, with no text on the heap to free. The type and the room side by side read as one
   // word (the compiler makes one load of them): bit 31, the type's sign, set, and none above.
   bool takesNumberInPlace() const
   {
      const U64 typeAndRoom = U64(U32(mType)) | U64(mBufferLength) << 32;
      return (typeAndRoom >> 31) == 1;
   }
   bool textOnHeap() const { return mBufferLength != 0; }
   char* ownText() { return textOnHeap() ? mHeapText->text() : mInlineText; }
   void setIntValueOfOtherType(S32 value);
   void setFloatValueOfOtherType(F32 value);
   void freeText();
   // The number forms of a text of that length, as every store of a text sets them.
   void readNumbers(const char* text, U32 length);
   // Stores length bytes of text as its value, its number forms already set. The text may be
   // this entry's own, whose room then needs no growing.
   void storeText(const char* value, U32 length);
   S32 getBoundIntValue() const;
   F32 getBoundFloatValue() const;

   // Followed by mBufferLength (takesNumberInPlace).
   S32 mType;
   // The room of a text on the heap; 0 while the text is kept in the entry.
   U32 mBufferLength;
   // Not kept for a float variable (getIntValue).
   S32 mIntValue;
   // Not kept for an integer variable (getFloatValue).
   F32 mFloatValue;
   // A text on the heap: its length, then its bytes and end.
   struct HeapText
   {
      U32 length;

      char* text() { return reinterpret_cast<char*>(this + 1); }
   };
   // A bound variable keeps no text of its own (binding frees it), so its storage shares the
   // place of the texts: arrays make elements by the hundred thousand.
   union
   {
      void* mNativeStorage;
      char mInlineText[InlineTextSize];
      HeapText* mHeapText;
   };
};

class VariableDictionary
{
public:
   // A variable of a table, chained in its bucket; a run's own locals (console/localSlots.h) are
   // made as such, ready for the table that takes them.
   struct NamedEntry : VariableEntry
   {
      explicit NamedEntry(StringTableEntry entryName) : name(entryName), next(nullptr) {}

      // Entries come and go with every script call; their memory is kept for the next ones.
      static void* operator new(dsize_t size);
      static void operator delete(void* memory);

      StringTableEntry name;
      NamedEntry* next;
   };

   VariableDictionary(ScriptEvalState* state, StringTableEntry scopeName, Namespace* scopeNamespace);
   // A frame that uses the variables of another dictionary; only the table's owner frees it.
   VariableDictionary(ScriptEvalState* state, VariableDictionary* sharedWith);
   ~VariableDictionary();
   VariableDictionary(const VariableDictionary&) = delete;
   VariableDictionary& operator=(const VariableDictionary&) = delete;

   VariableEntry* lookup(StringTableEntry name)
   {
      seeLentLocals();
      NamedEntry*& recent = mTable->recent[recentSlotOf(name)];
      if (recent && recent->name == name)
      {
         return recent;
      }
      NamedEntry* walk = mTable->data[bucketOf(name, mTable->size)];
      while (walk && walk->name != name)
      {
         walk = walk->next;
      }
      if (walk)
      {
         recent = walk;
         return walk;
      }
      // Elements are never in the table.
      return mElements ? lookupElement(name) : nullptr;
   }
   VariableEntry* add(StringTableEntry name);
   // Removes the variable named name, if there is one. Only the global dictionary frees single
   // entries (deleteVariables): a call frame's entries live until the frame is emptied after its
   // call, so a run keeps them without checking.
   void remove(StringTableEntry name);
   // Links an entry made outside every table, for a name no entry of this one has.
   void adopt(NamedEntry* entry);
   void setVariable(StringTableEntry name, const char* value);
   void reset();

   // Writes "name = value;" lines for the variables matching the pattern, to the file at path or,
   // without a path, to the console.
   void exportVariables(const char* pattern, const char* path, bool append);
   void deleteVariables(const char* pattern);

   // Grows whenever an entry of the table is freed: whoever keeps entries found earlier checks
   // it before using them.
   U64 getRemovalCount() const { return mTable->removals; }

   // The global dictionary keeps the elements of global arrays apart from its table (see
   // console/arrayElementStore.h), in a store made here; a call frame has none.
   void keepArrayElements();
   ArrayElementStore* getElementStore() const { return mElements; }

   // For the global dictionary as the process ends, when nothing can read a variable any more:
   // its table and entries stay where they are for the system to reclaim with the process
   // instead of being freed one by one, which an array of hundreds of thousands of elements
   // spread over memory makes slow. The destructor then frees nothing of them.
   void leaveEntriesToProcessEnd() { mTable->owner = nullptr; }

   S32 getBucketCount()
   {
      seeLentLocals();
      return mTable->size;
   }
   // The variables, elements included.
   S32 getEntryCount()
   {
      seeLentLocals();
      return mTable->count + (mElements ? S32(elementCount()) : 0);
   }
   bool ownsTable() const { return mTable->owner == this; }
   // A frame that owns its table, holds no variable and lends it no locals: ready for the next
   // call as it is.
   bool isEmptyOwnFrame() const
   {
      // No entry and no loan, tested at once.
      return mTable->owner == this && (U64(U32(mTable->count)) | reinterpret_cast<uintptr_t>(mTable->lentLocals)) == 0;
   }

   // The next variable name after (or before) currentWord that shares its first prefixLength
   // characters, or null.
   const char* tabComplete(const char* currentWord, S32 prefixLength, bool forward);

   // A call frame whose run keeps its locals in its slots (console/localSlots.h) while the
   // frame is reached by no name: the table, still empty, takes them at its first use.
   void lendLocals(LocalSlots* locals) { mTable->lentLocals = locals; }
   void endLoan() { mTable->lentLocals = nullptr; }

   // Makes a waiting frame (one FrameStack keeps, emptied) the frame of another call.
   void reuse(StringTableEntry scopeName, Namespace* scopeNamespace)
   {
      mScopeName = scopeName;
      mScopeNamespace = scopeNamespace;
   }

   StringTableEntry getScopeName() const { return mScopeName; }
   Namespace* getScopeNamespace() const { return mScopeNamespace; }

private:
   // The entries found last, by a few bits of their name's address: a hot loop finds its
   // variables here without the division that picks a bucket. Every entry that is freed leaves
   // it first.
   static constexpr U32 RecentCount = 32;

   struct HashTable
   {
      VariableDictionary* owner;
      S32 size;
      S32 count;
      NamedEntry** data;
      NamedEntry* recent[RecentCount];
      // While the table has at most SmallTableSize buckets: those that took an entry since the
      // table was last emptied, so that emptying a call frame visits only them.
      U64 usedBuckets;
      U64 removals;
      // The locals of the run whose frame this is, until the table's first use by name.
      LocalSlots* lentLocals;
   };

   static constexpr S32 SmallTableSize = 64;

   static constexpr S32 InitialBucketCount = 15;

   static U32 recentSlotOf(StringTableEntry name)
   {
      const uintptr_t address = reinterpret_cast<uintptr_t>(name);
      return static_cast<U32>((address ^ (address >> 5)) % RecentCount);
   }

   static U32 bucketOf(StringTableEntry name, S32 size)
   {
      return static_cast<U32>((reinterpret_cast<uintptr_t>(name) >> 2) % static_cast<uintptr_t>(size));
   }
   void seeLentLocals()
   {
      if (mTable->lentLocals) [[unlikely]]
      {
         takeLentLocals();
      }
   }
   void takeLentLocals();
   // Links entry, new to the table, into bucket, found empty of its name for the table's current
   // size.
   NamedEntry* insertEntry(NamedEntry* entry, U32 bucket);
   VariableEntry* lookupElement(StringTableEntry name) const;
   U32 elementCount() const;
   void removeEntry(NamedEntry* entry);
   // The interpreter's current variable, which must not stay on a variable a script deleted.
   VariableEntry*& currentVariable();
   // Appends every entry of the table whose name matches the wildcard pattern, ignoring case.
   void collectEntries(const char* pattern, Vector<NamedEntry*>& out);
   void rehash();
   void freeEntries();
   void forgetRecent(const NamedEntry* entry);
   void markUsed(U32 bucket) { mTable->usedBuckets |= U64(1) << (bucket % SmallTableSize); }
   // Frees the entries of bucket, each leaving the recent ones first when forgettingEach.
   void freeChain(S32 bucket, bool forgettingEach);

   HashTable* mTable;
   ScriptEvalState* mEvalState;
   StringTableEntry mScopeName;
   Namespace* mScopeNamespace;

   ArrayElementStore* mElements = nullptr;
};
