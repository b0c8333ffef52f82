#include "console/namespace.h"

#include "console/codeBlock.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "core/stringTable.h"
#include "console/preDecodedCode.h"
#include "console/tabCompletion.h"
#include "core/chunkAllocator.h"
#include "core/pairKeyTable.h"
#include "platform/platformAssert.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

#include <new>
#include <utility>

Namespace* Namespace::smNamespaceList = nullptr;
Namespace** Namespace::smFindSlots = nullptr;
U32 Namespace::smFindSlotCount = 0;
U32 Namespace::smNamespaceCount = 0;
Namespace* Namespace::smGlobalNamespace = nullptr;
U64 Namespace::smCacheSequence = 0;
U32 Namespace::smTableSequence = 0;
U32 Namespace::smMembersMade = 0;
LargeStatic StringTableEntry Namespace::smActivePackages[Namespace::MaxActivePackages];
U32 Namespace::smNumActivePackages = 0;
U32 Namespace::smOldNumActivePackages = 0;

namespace
{
   constexpr U32 AllocatorBlockSize = 16376;

   // Namespaces and members live until the process ends; lookup tables until the next change.
   ChunkAllocator gNamespaceAllocator(AllocatorBlockSize);
   ChunkAllocator gMemberAllocator(AllocatorBlockSize);
   ChunkAllocator gLookupTableAllocator(AllocatorBlockSize);

   U32 nameSlot(StringTableEntry name, U32 size)
   {
      return static_cast<U32>((reinterpret_cast<uintptr_t>(name) >> 2) % size);
   }

   const char* printableName(const Namespace* ns)
   {
      return ns && ns->getName() ? ns->getName() : "";
   }
}

Namespace::Namespace(StringTableEntry name, StringTableEntry package)
    : mName(name), mPackage(package), mParent(nullptr), mNext(nullptr), mNextSameSlot(nullptr),
      mClassRep(nullptr), mRefCountToParent(0), mUsage(nullptr), mCleanUpUsage(false), mEntryList(nullptr),
      mHashTable(nullptr), mHashSize(0), mHashSequence(0), mLastUsage(nullptr), mChildCount(0), mRelinks(0), mLeftParent(nullptr),
      mLeftParentSequence(0)
{
}

U32 Namespace::findSlot(StringTableEntry name)
{
   return U32(reinterpret_cast<uintptr_t>(name) >> 2) & (smFindSlotCount - 1);
}

// Start-up makes some 110 namespaces.
void Namespace::growFindSlots()
{
   memFree(smFindSlots);
   smFindSlotCount = smFindSlotCount ? smFindSlotCount * 2 : 128;
   smFindSlots = static_cast<Namespace**>(memAllocZeroed(smFindSlotCount * sizeof(Namespace*)));
   for (Namespace* walk = smNamespaceList; walk; walk = walk->mNext)
   {
      Namespace*& slot = smFindSlots[findSlot(walk->mName)];
      walk->mNextSameSlot = slot;
      slot = walk;
   }
}

Namespace* Namespace::find(StringTableEntry name, StringTableEntry package)
{
   if (smFindSlots)
   {
      for (Namespace* walk = smFindSlots[findSlot(name)]; walk; walk = walk->mNextSameSlot)
      {
         if (walk->mName == name && walk->mPackage == package)
         {
            return walk;
         }
      }
   }
   Namespace* ns = new (gNamespaceAllocator.alloc(sizeof(Namespace))) Namespace(name, package);
   ns->mNext = smNamespaceList;
   smNamespaceList = ns;
   if (++smNamespaceCount > smFindSlotCount)
   {
      growFindSlots();
   }
   else
   {
      Namespace*& slot = smFindSlots[findSlot(name)];
      ns->mNextSameSlot = slot;
      slot = ns;
   }
   return ns;
}

void Namespace::init()
{
   smGlobalNamespace = find(nullptr);
}

void Namespace::shutdown()
{
   for (Namespace* walk = smNamespaceList; walk; walk = walk->mNext)
   {
      walk->clearMembers();
      walk->setUsage(nullptr, false);
   }
}

void Namespace::setUsage(const char* usage, bool isCopy)
{
   if (mCleanUpUsage)
   {
      memFree(const_cast<char*>(mUsage));
   }
   mUsage = usage;
   mCleanUpUsage = isCopy;
}

// Package copies of a namespace sit in its parent chain under the same name; parent links are
// made on the last of them.
Namespace* Namespace::linkBase()
{
   Namespace* walk = this;
   while (walk->mParent && walk->mParent->mName == mName)
   {
      walk = walk->mParent;
   }
   return walk;
}

// A link that closes a loop would make every lookup through it endless.
bool Namespace::reachesThroughParents(Namespace* from, Namespace* target)
{
   for (Namespace* walk = from; walk; walk = walk->mParent)
   {
      if (walk == target)
      {
         return true;
      }
   }
   return false;
}

bool Namespace::classLinkTo(Namespace* parent)
{
   Namespace* base = linkBase();
   if ((base->mParent && base->mParent != parent) || reachesThroughParents(parent, base))
   {
      Con::error("Error: cannot change namespace parent linkage of %s from %s to %s.", printableName(base),
                 printableName(base->mParent), printableName(parent));
      return false;
   }
   mRefCountToParent++;
   // Another object of a linked class changes no chain.
   if (base->mParent != parent)
   {
      base->setParent(parent);
      base->parentChanged(nullptr);
   }
   return true;
}

bool Namespace::unlinkClass(Namespace* parent)
{
   Namespace* base = linkBase();
   // Unlinking what was never linked would drive the count below zero.
   if (base->mParent != parent || mRefCountToParent == 0)
   {
      Con::error("Namespace::unlinkClass - cannot unlink namespace parent linkage for %s for %s.",
                 printableName(base), printableName(base->mParent));
      return false;
   }
   mRefCountToParent--;
   if (mRefCountToParent == 0)
   {
      Namespace* oldParent = base->mParent;
      base->setParent(nullptr);
      base->parentChanged(oldParent);
   }
   return true;
}

Namespace::Member* Namespace::lookupRecursive(StringTableEntry name)
{
   for (Namespace* ns = this; ns; ns = ns->mParent)
   {
      for (Member* walk = ns->mEntryList; walk; walk = walk->mNext)
      {
         if (walk->mFunctionName == name)
         {
            return walk;
         }
      }
   }
   return nullptr;
}

void Namespace::buildLookupTable()
{
   if (mHashTable && mHashSequence == smTableSequence)
   {
      return;
   }
   U32 memberCount = 0;
   for (Member* walk = mEntryList; walk; walk = walk->mNext)
   {
      memberCount++;
   }
   mHashSize = memberCount + memberCount / 2 + 1;
   if (mHashSize % 2 == 0)
   {
      mHashSize++;
   }
   mHashTable = static_cast<Member**>(gLookupTableAllocator.alloc(sizeof(Member*) * mHashSize));
   memSet(mHashTable, 0, sizeof(Member*) * mHashSize);
   // The first of a name in the list is the one a walk through it finds.
   for (Member* walk = mEntryList; walk; walk = walk->mNext)
   {
      U32 index = nameSlot(walk->mFunctionName, mHashSize);
      while (mHashTable[index] && mHashTable[index]->mFunctionName != walk->mFunctionName)
      {
         index = (index + 1) % mHashSize;
      }
      if (!mHashTable[index])
      {
         mHashTable[index] = walk;
      }
   }
   mHashSequence = smTableSequence;
}

// Each namespace indexes only its own members, so a link made or broken as objects of a class
// come and go leaves every index standing.
Namespace::Member* Namespace::lookup(StringTableEntry name)
{
   for (Namespace* ns = this; ns; ns = ns->mParent)
   {
      if (!ns->mEntryList)
      {
         continue;
      }
      ns->buildLookupTable();
      U32 index = nameSlot(name, ns->mHashSize);
      while (Member* member = ns->mHashTable[index])
      {
         if (member->mFunctionName == name)
         {
            return member;
         }
         index = (index + 1) % ns->mHashSize;
      }
   }
   return nullptr;
}

bool Namespace::anyMemberNamed(StringTableEntry name)
{
   // Answers by name, each kept until a member is made: callbacks ask with a few names, over
   // and over. Names share a set of two answers, the latest asked first, so that two names the
   // hash puts together do not push each other out at every call.
   struct Answer
   {
      StringTableEntry name = nullptr;
      U32 membersMade = 0;
      bool found = false;
   };
   static Answer answers[8][2];
   Answer* set = answers[(U64(uintptr_t(name)) * 0x9E3779B97F4A7C15ull) >> 61];
   if (set[1].name == name && set[1].membersMade == smMembersMade)
   {
      std::swap(set[0], set[1]);
   }
   Answer& answer = set[0];
   if (answer.name == name && answer.membersMade == smMembersMade)
   {
      return answer.found;
   }
   set[1] = set[0];
   answer.name = name;
   answer.membersMade = smMembersMade;
   answer.found = false;
   for (Namespace* ns = smNamespaceList; ns && !answer.found; ns = ns->mNext)
   {
      for (Member* walk = ns->mEntryList; walk; walk = walk->mNext)
      {
         if (walk->mFunctionName == name)
         {
            answer.found = true;
            break;
         }
      }
   }
   return answer.found;
}

// ---- Member batches --------------------------------------------------------------------------------

namespace
{
   // A member names its namespace and name, the keys of the batch's index.
   struct MemberKeys
   {
      static Namespace* first(const Namespace::Member* member) { return member->mNamespace; }
      static StringTableEntry second(const Namespace::Member* member) { return member->mFunctionName; }
   };

   // While a batch runs, every namespace's members by namespace and name: the first of a name in a
   // namespace's list, which is the one a walk through the list finds. A slot holds only the
   // member, which names both keys, so the console's start-up (some 1,700 members in some 110
   // namespaces) indexes them in a few pages. Its first size has room for start-up's members, so
   // that it does not grow through the doublings below that.
   using MemberBatchIndex = PairKeyTable<Namespace*, StringTableEntry, Namespace::Member*,
                                         RecordKeySlot<Namespace::Member, MemberKeys>>;
   MemberBatchIndex gMemberBatchIndex(4096);
   bool gMemberBatch = false;
}

void Namespace::clearLookupCache()
{
   // Nothing looks members up during a member batch: it clears once, as it ends, for every
   // change it made.
   if (gMemberBatch)
   {
      return;
   }
   smTableSequence++;
   gLookupTableAllocator.freeBlocks();
   chainChanged();
}

void Namespace::chainChanged()
{
   if (gMemberBatch)
   {
      return;
   }
   smCacheSequence += CacheSequenceStep;
   // What a member or a namespace's chain binds may change: so may whether a call enters it.
   PreDecoding::bumpCallEpoch();
}

void Namespace::setParent(Namespace* parent)
{
   if (mParent)
   {
      mParent->mChildCount--;
   }
   mParent = parent;
   if (parent)
   {
      parent->mChildCount++;
   }
}

void Namespace::parentChanged(Namespace* oldParent)
{
   // The chains through this namespace are the lookups of its own and of the namespaces below it.
   if (mChildCount != 0)
   {
      mLeftParent = nullptr;
      chainChanged();
      return;
   }
   // The last object of a class goes and the next one links it back: a link back to the parent
   // it left, whose lookups find what they found then, gives back the chain its lookups were
   // kept for, and takes back the count. Only this namespace's lookups ran in between, with the
   // one count above, and a link anywhere else raises the count past every value it has had.
   if (oldParent)
   {
      mLeftParent = oldParent;
      mLeftParentSequence = oldParent->getLookupSequence();
      mRelinks++;
      return;
   }
   if (mParent == mLeftParent && mParent->getLookupSequence() == mLeftParentSequence)
   {
      mRelinks--;
   }
   else
   {
      mRelinks++;
   }
   mLeftParent = nullptr;
}

void Namespace::beginMemberBatch()
{
   for (Namespace* ns = smNamespaceList; ns; ns = ns->mNext)
   {
      for (Member* walk = ns->mEntryList; walk; walk = walk->mNext)
      {
         if (walk->mFunctionName == nullptr)
         {
            continue;
         }
         bool found = false;
         Member** slot = gMemberBatchIndex.slotFor(ns, walk->mFunctionName, &found);
         if (!found)
         {
            *slot = walk;
         }
      }
   }
   gMemberBatch = true;
}

void Namespace::endMemberBatch()
{
   gMemberBatch = false;
   gMemberBatchIndex.clear();
   clearLookupCache();
}

Namespace::Member* Namespace::createLocalMember(StringTableEntry name)
{
   Member** indexed = nullptr;
   if (gMemberBatch && name != nullptr)
   {
      bool found = false;
      indexed = gMemberBatchIndex.slotFor(this, name, &found);
      if (found)
      {
         (*indexed)->clear();
         return *indexed;
      }
   }
   else
   {
      for (Member* walk = mEntryList; walk; walk = walk->mNext)
      {
         if (walk->mFunctionName == name)
         {
            walk->clear();
            return walk;
         }
      }
   }

   clearLookupCache();
   smMembersMade++;
   Member* member = new (gMemberAllocator.alloc(sizeof(Member))) Member();
   member->mNamespace = this;
   member->mFunctionName = name;
   member->mType = Member::InvalidFunctionType;
   member->mPackage = mPackage;
   member->mNext = mEntryList;
   mEntryList = member;
   if (indexed)
   {
      *indexed = member;
   }
   return member;
}

void Namespace::addFunction(StringTableEntry name, CodeBlock* code, U32 functionOffset, const char* usage)
{
   Member* member = createLocalMember(name);
   clearLookupCache();
   member->mUsage = usage;
   member->mCode = code;
   member->mFunctionOffset = functionOffset;
   member->mType = Member::ScriptFunctionType;
   if (code)
   {
      code->addReference();
   }
}

Namespace::Member* Namespace::addNativeMember(StringTableEntry name, S32 type, const char* usage, S32 minArgs,
                                              S32 maxArgs)
{
   Member* member = createLocalMember(name);
   clearLookupCache();
   member->mUsage = usage;
   member->mType = type;
   member->mMinArgs = minArgs;
   member->mMaxArgs = maxArgs;
   return member;
}

void Namespace::addCommand(StringTableEntry name, StringCallback callback, const char* usage, S32 minArgs,
                           S32 maxArgs)
{
   addNativeMember(name, Member::StringCallbackType, usage, minArgs, maxArgs)->cb.mStringCallbackFunc =
      callback;
}

void Namespace::addCommand(StringTableEntry name, IntCallback callback, const char* usage, S32 minArgs,
                           S32 maxArgs)
{
   addNativeMember(name, Member::IntCallbackType, usage, minArgs, maxArgs)->cb.mIntCallbackFunc = callback;
}

void Namespace::addCommand(StringTableEntry name, FloatCallback callback, const char* usage, S32 minArgs,
                           S32 maxArgs)
{
   addNativeMember(name, Member::FloatCallbackType, usage, minArgs, maxArgs)->cb.mFloatCallbackFunc =
      callback;
}

void Namespace::addCommand(StringTableEntry name, VoidCallback callback, const char* usage, S32 minArgs,
                           S32 maxArgs)
{
   addNativeMember(name, Member::VoidCallbackType, usage, minArgs, maxArgs)->cb.mVoidCallbackFunc = callback;
}

void Namespace::addCommand(StringTableEntry name, BoolCallback callback, const char* usage, S32 minArgs,
                           S32 maxArgs)
{
   addNativeMember(name, Member::BoolCallbackType, usage, minArgs, maxArgs)->cb.mBoolCallbackFunc = callback;
}

void Namespace::markGroup(StringTableEntry memberName, const char* groupName, const char* usage)
{
   addNativeMember(memberName, Member::GroupMarker, usage, -1, -2)->cb.mGroupName = groupName;
}

void Namespace::getMemberList(Vector<Member*>& out)
{
   for (Namespace* ns = this; ns; ns = ns->mParent)
   {
      for (Member* walk = ns->mEntryList; walk; walk = walk->mNext)
      {
         if (lookupRecursive(walk->mFunctionName) == walk)
         {
            out.push_back(walk);
         }
      }
   }
   sortArray(out.address(), out.size(), sizeof(Member*),
             [](const void* a, const void* b)
             {
                return strCompareNoCase((*static_cast<Member* const*>(a))->mFunctionName,
                                        (*static_cast<Member* const*>(b))->mFunctionName);
             });
}

const char* Namespace::tabComplete(const char* currentWord, S32 prefixLength, bool forward)
{
   const char* bestMatch = nullptr;
   for (Namespace* ns = this; ns; ns = ns->mParent)
   {
      for (Member* walk = ns->mEntryList; walk; walk = walk->mNext)
      {
         if (canTabComplete(currentWord, bestMatch, walk->mFunctionName, prefixLength, forward))
         {
            bestMatch = walk->mFunctionName;
         }
      }
   }
   return bestMatch;
}

void Namespace::clearMembers()
{
   for (Member* walk = mEntryList; walk; walk = walk->mNext)
   {
      walk->clear();
   }
}

void Namespace::Member::clear()
{
   // A call site may no longer enter the member.
   PreDecoding::bumpCallEpoch();
   if (mCode)
   {
      CodeBlock* code = mCode;
      mCode = nullptr;
      code->releaseReference();
   }
   if (mType == ScriptFunctionType && mUsage)
   {
      memFree(const_cast<char*>(mUsage));
   }
   mUsage = nullptr;
}

const char* Namespace::Member::execute(ScriptEvalState* state, S32 argc, const char** argv)
{
   if (mType == ScriptFunctionType)
   {
      // A member cleared at shutdown has no code left to run.
      if (!mFunctionOffset || !mCode)
      {
         return "";
      }
      return mCode->exec(mFunctionOffset, StringTable::insert(argv[0]), mNamespace, argc, argv, false, mPackage,
                         -1);
   }
   if (mType >= StringCallbackType && mType <= BoolCallbackType)
   {
      return executeNative(state, argc, argv);
   }
   return "";
}

// ---- Packages ------------------------------------------------------------------------------------

bool Namespace::isPackage(StringTableEntry name)
{
   for (Namespace* walk = smNamespaceList; walk; walk = walk->mNext)
   {
      if (walk->mPackage == name)
      {
         return true;
      }
   }
   return false;
}

void Namespace::swapMembersWith(Namespace* other)
{
   Member* members = mEntryList;
   mEntryList = other->mEntryList;
   other->mEntryList = members;
   for (Member* walk = mEntryList; walk; walk = walk->mNext)
   {
      walk->mNamespace = this;
   }
   for (Member* walk = other->mEntryList; walk; walk = walk->mNext)
   {
      walk->mNamespace = other;
   }
}

void Namespace::activatePackage(StringTableEntry name)
{
   if (smNumActivePackages == MaxActivePackages)
   {
      Con::print("ActivatePackage(%s) failed - Max package limit reached: %d", name ? name : "",
                 static_cast<S32>(MaxActivePackages));
      return;
   }
   if (!name)
   {
      return;
   }
   for (U32 i = 0; i < smNumActivePackages; i++)
   {
      if (smActivePackages[i] == name)
      {
         return;
      }
   }

   clearLookupCache();
   for (Namespace* walk = smNamespaceList; walk; walk = walk->mNext)
   {
      if (walk->mPackage == name)
      {
         // After the splice the base holds the package's definitions and the package namespace,
         // right below it, the ones they replace.
         Namespace* base = find(walk->mName);
         walk->setParent(base->mParent);
         base->setParent(walk);
         base->swapMembersWith(walk);
      }
   }
   smActivePackages[smNumActivePackages++] = name;
}

void Namespace::deactivatePackage(StringTableEntry name)
{
   U32 position = 0;
   while (position < smNumActivePackages && smActivePackages[position] != name)
   {
      position++;
   }
   if (position == smNumActivePackages)
   {
      return;
   }

   clearLookupCache();
   for (U32 i = smNumActivePackages; i-- > position;)
   {
      for (Namespace* walk = smNamespaceList; walk; walk = walk->mNext)
      {
         if (walk->mPackage == smActivePackages[i])
         {
            Namespace* base = find(walk->mName);
            base->setParent(walk->mParent);
            walk->setParent(nullptr);
            base->swapMembersWith(walk);
         }
      }
   }
   smNumActivePackages = position;
}

void Namespace::unlinkPackages()
{
   smOldNumActivePackages = smNumActivePackages;
   if (smNumActivePackages)
   {
      deactivatePackage(smActivePackages[0]);
   }
}

void Namespace::relinkPackages()
{
   for (U32 i = 0; i < smOldNumActivePackages; i++)
   {
      activatePackage(smActivePackages[i]);
   }
}

// ---- Native interface ----------------------------------------------------------------------------

Namespace* Con::lookupNamespace(const char* name)
{
   if (!name)
   {
      return Namespace::global();
   }
   return Namespace::find(StringTable::insert(name));
}

bool Con::linkNamespaces(const char* parentName, const char* childName)
{
   Namespace* parent = lookupNamespace(parentName);
   Namespace* child = lookupNamespace(childName);
   return child->classLinkTo(parent);
}

bool Con::unlinkNamespaces(const char* parentName, const char* childName)
{
   Namespace* parent = lookupNamespace(parentName);
   Namespace* child = lookupNamespace(childName);
   return child->unlinkClass(parent);
}

bool Con::classLinkNamespaces(Namespace* parent, Namespace* child)
{
   if (!parent || !child)
   {
      return false;
   }
   return child->classLinkTo(parent);
}

// ---- Script functions ----------------------------------------------------------------------------

ConsoleFunction(isPackage, bool, 2, 2, "(packageName) Whether a package of that name has been declared.")
{
   return Namespace::isPackage(StringTable::insert(argv[1]));
}

ConsoleFunction(activatePackage, void, 2, 2, "(packageName) Makes the package's functions the current ones.")
{
   Namespace::activatePackage(StringTable::insert(argv[1]));
}

ConsoleFunction(deactivatePackage, void, 2, 2,
                "(packageName) Restores the functions the package replaced, also deactivating every package "
                "activated after it.")
{
   Namespace::deactivatePackage(StringTable::insert(argv[1]));
}

ConsoleFunction(isMethod, bool, 3, 3, "(namespace, method) Whether the method is visible from the namespace.")
{
   Namespace* ns = Namespace::find(StringTable::insert(argv[1]));
   return ns->lookup(StringTable::insert(argv[2])) != nullptr;
}

void registerNamespaceFunctions()
{
   ConsoleGroupBegin(Packages, "Functions relating to the control of packages.");
   ConsoleDeclare(isPackage);
   ConsoleDeclare(activatePackage);
   ConsoleDeclare(deactivatePackage);
   ConsoleGroupEnd(Packages);
   ConsoleDeclare(isMethod);
}
