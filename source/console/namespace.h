#pragma once
// Script namespaces: every script function and method is a member of one. A lookup searches a
// namespace and then its parents, nearest first. Packages replace members while they are active
// by splicing package namespaces into the parent chains.

#include "core/stringTable.h"
#include "core/tVector.h"
#include "platform/types.h"

class AbstractClassRep;
class CodeBlock;
class ScriptEvalState;
class SimObject;

typedef const char* (*StringCallback)(SimObject* object, S32 argc, const char** argv);
typedef S32 (*IntCallback)(SimObject* object, S32 argc, const char** argv);
typedef F32 (*FloatCallback)(SimObject* object, S32 argc, const char** argv);
typedef void (*VoidCallback)(SimObject* object, S32 argc, const char** argv);
typedef bool (*BoolCallback)(SimObject* object, S32 argc, const char** argv);

class Namespace
{
public:
   enum
   {
      MaxActivePackages = 512,
   };

   struct Member
   {
      enum
      {
         GroupMarker = -3,
         InvalidFunctionType = -1,
         ScriptFunctionType = 0,
         StringCallbackType,
         IntCallbackType,
         FloatCallbackType,
         VoidCallbackType,
         BoolCallbackType,
      };

      // Releases the code block and a script function's own usage text, for reuse of the slot.
      void clear();
      const char* execute(ScriptEvalState* state, S32 argc, const char** argv);

      Namespace* mNamespace;
      Member* mNext;
      StringTableEntry mFunctionName;
      S32 mType;
      S32 mMinArgs;
      S32 mMaxArgs;
      U32 mFunctionOffset;
      const char* mUsage;
      StringTableEntry mPackage;
      CodeBlock* mCode;
      union
      {
         StringCallback mStringCallbackFunc;
         IntCallback mIntCallbackFunc;
         FloatCallback mFloatCallbackFunc;
         VoidCallback mVoidCallbackFunc;
         BoolCallback mBoolCallbackFunc;
         const char* mGroupName;
      } cb;

   private:
      // The argument check and result conversion of the native kinds.
      const char* executeNative(ScriptEvalState* state, S32 argc, const char** argv);
   };

   // The namespace with exactly this name and package, created when missing.
   static Namespace* find(StringTableEntry name, StringTableEntry package = nullptr);
   // Creates the global namespace; the console's start-up runs it before any member is added.
   static void init();
   static Namespace* global() { return smGlobalNamespace; }
   // The list of every namespace, newest first, continued by getNext.
   static Namespace* first() { return smNamespaceList; }
   // Clears the members and documentation texts of every namespace, at console shutdown.
   static void shutdown();
   // Makes every lookup table stale and frees them all at once.
   static void clearLookupCache();
   // Changes whenever a lookup starting here may find another member: a lookup's result may be
   // kept until then. The namespace's own relinks are the low half, so that a count taken back
   // (parentChanged) never meets a value made by a global change.
   U64 getLookupSequence() const { return smCacheSequence + mRelinks; }

   static bool isPackage(StringTableEntry name);
   static void activatePackage(StringTableEntry name);
   // Also deactivates every package activated after it.
   static void deactivatePackage(StringTableEntry name);
   // Take all packages out and put them back, around the declaration of a function, so that
   // it lands in the base namespace.
   static void unlinkPackages();
   static void relinkPackages();
   static U32 getActivePackageCount() { return smNumActivePackages; }
   static StringTableEntry getActivePackage(U32 index) { return smActivePackages[index]; }

   StringTableEntry getName() const { return mName; }
   StringTableEntry getPackage() const { return mPackage; }
   Namespace* getParent() const { return mParent; }
   Namespace* getNext() const { return mNext; }
   Member* getMembers() const { return mEntryList; }
   S32 getLinkCount() const { return mRefCountToParent; }

   AbstractClassRep* getClassRep() const { return mClassRep; }
   void setClassRep(AbstractClassRep* classRep) { mClassRep = classRep; }

   const char* getUsage() const { return mUsage; }
   // A copied usage text is freed when it is replaced.
   void setUsage(const char* usage, bool isCopy);
   const char* getLastGroupText() const { return mLastUsage; }
   void setLastGroupText(const char* usage) { mLastUsage = usage; }

   bool classLinkTo(Namespace* parent);
   bool unlinkClass(Namespace* parent);

   Member* lookup(StringTableEntry name);
   Member* lookupRecursive(StringTableEntry name);
   // False when no namespace has ever had a member of this name, so no lookup can find one:
   // callbacks that no script defines cost no lookup.
   static bool anyMemberNamed(StringTableEntry name);
   Member* createLocalMember(StringTableEntry name);
   // Between these, as the console's registrations are set up, createLocalMember finds a name
   // already present through an index instead of a walk through the namespace's members, and the
   // lookup tables are made stale once, at the end. Nothing may look members up, remove members
   // or exchange namespaces' member lists in between.
   static void beginMemberBatch();
   static void endMemberBatch();

   void addFunction(StringTableEntry name, CodeBlock* code, U32 functionOffset, const char* usage);
   void addCommand(StringTableEntry name, StringCallback callback, const char* usage, S32 minArgs,
                   S32 maxArgs);
   void addCommand(StringTableEntry name, IntCallback callback, const char* usage, S32 minArgs, S32 maxArgs);
   void addCommand(StringTableEntry name, FloatCallback callback, const char* usage, S32 minArgs,
                   S32 maxArgs);
   void addCommand(StringTableEntry name, VoidCallback callback, const char* usage, S32 minArgs, S32 maxArgs);
   void addCommand(StringTableEntry name, BoolCallback callback, const char* usage, S32 minArgs, S32 maxArgs);
   void markGroup(StringTableEntry memberName, const char* groupName, const char* usage);

   // Every member visible from here, one per name (the nearest), sorted by name ignoring case.
   void getMemberList(Vector<Member*>& out);
   // The next visible member name after (or before) currentWord that shares its first
   // prefixLength characters, or null.
   const char* tabComplete(const char* currentWord, S32 prefixLength, bool forward);
   void clearMembers();

private:
   Namespace(StringTableEntry name, StringTableEntry package);

   // A parent link was made or broken: lookups may find other members, the tables still hold.
   static void chainChanged();
   // Links the namespace below parent (null: below none), counting each namespace's children.
   void setParent(Namespace* parent);
   // chainChanged for a change of this namespace's parent link from oldParent: where no namespace
   // links below it, only the lookups that start here may change.
   void parentChanged(Namespace* oldParent);

   Member* addNativeMember(StringTableEntry name, S32 type, const char* usage, S32 minArgs, S32 maxArgs);
   Namespace* linkBase();
   static bool reachesThroughParents(Namespace* from, Namespace* target);
   static U32 findSlot(StringTableEntry name);
   static void growFindSlots();
   void buildLookupTable();
   void swapMembersWith(Namespace* other);

   static Namespace* smNamespaceList;
   // Every namespace again, by its name, for find: a power-of-two number of chains through
   // mNextSameSlot, at least as many as there are namespaces.
   static Namespace** smFindSlots;
   static U32 smFindSlotCount;
   static U32 smNamespaceCount;
   static Namespace* smGlobalNamespace;
   // Raised by CacheSequenceStep at each change that may turn any lookup, above every count of
   // relinks.
   static constexpr U64 CacheSequenceStep = U64(1) << 32;
   static U64 smCacheSequence;
   // The lookup tables made since the last change of members are current.
   static U32 smTableSequence;
   // Raised by every member made, which is what can turn anyMemberNamed's answer.
   static U32 smMembersMade;
   static StringTableEntry smActivePackages[MaxActivePackages];
   static U32 smNumActivePackages;
   static U32 smOldNumActivePackages;

   StringTableEntry mName;
   StringTableEntry mPackage;
   Namespace* mParent;
   Namespace* mNext;
   Namespace* mNextSameSlot;
   AbstractClassRep* mClassRep;
   S32 mRefCountToParent;
   const char* mUsage;
   bool mCleanUpUsage;
   Member* mEntryList;
   Member** mHashTable;
   U32 mHashSize;
   U32 mHashSequence;
   const char* mLastUsage;
   // How many namespaces link directly below this one.
   U32 mChildCount;
   // Raised where this namespace's parent link changes while none links below it
   // (getLookupSequence), and taken back where it returns to the parent it just left.
   U32 mRelinks;
   // The parent this namespace was last unlinked from while none linked below it, and that
   // parent's lookup sequence then; null once it is linked again.
   Namespace* mLeftParent;
   U64 mLeftParentSequence;
};
