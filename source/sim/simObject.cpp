/*
 * Carries an object through its life: registering enters it into the id and name dictionaries and
 * runs onAdd, which links its script namespaces, and unregistering takes all of that back before
 * the memory is freed. A hold count and a pending mark put off a deletion requested inside a
 * callback until the object is no longer in use. Each object also has one list of notify nodes,
 * through which watchers learn that it is going and registered pointers to it are set to null. The
 * script methods at the end mostly pass their arguments on to the native methods above them.
 */
#include "sim/simObject.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "console/namespace.h"
#include "core/chunkAllocator.h"
#include "platform/platformAssert.h"
#include "platform/platformString.h"
#include "sim/dynamicFieldDictionary.h"
#include "sim/linkNames.h"
#include "sim/simGroup.h"
#include "sim/simIdDictionary.h"
#include "sim/simManager.h"
#include "sim/simNameDictionary.h"

ImplementConsoleClass(SimObject);

const Con::Callback SimObject::OnAddCallback("onAdd");
const Con::Callback SimObject::OnRemoveCallback("onRemove");

namespace
{
   constexpr U32 NotifyBlockSize = 128000;

   // Nodes of every object's notify list, never returned to the heap; freed ones wait for reuse.
   SimObject::NotifyNode* gFreeNotifies = nullptr;

   // The namespace of that name outside every package, where links are counted: most often ns
   // itself.
   Namespace* unpackaged(Namespace* ns)
   {
      return ns->getPackage() ? Namespace::find(ns->getName()) : ns;
   }

   // The namespace named after the object's class. Its class record keeps it once the classes
   // have started, so that linking need not intern the class name again.
   Namespace* classNamespace(const SimObject* object)
   {
      AbstractClassRep* rep = object->getClassRep();
      Namespace* ns = rep ? rep->getNameSpace() : nullptr;
      return ns ? ns : Con::lookupNamespace(object->getClassName());
   }
}

// Both name links start at the absent marker, since null would mean the end of a chain and remove
// would then search for an object that was never entered. An id of 0 asks registerObject to choose
// one.
SimObject::SimObject(U8 namespaceLinkMask)
    : mTypeMask(0), mObjectName(nullptr), mNextNameObject(SimNameDictionary::notInDictionary()),
      mNextManagerNameObject(SimNameDictionary::notInDictionary()), mNextIdObject(nullptr), mGroup(nullptr),
      mFlags(ModStaticFields | ModDynamicFields), mNotifyList(nullptr), mId(0), mNamespace(nullptr),
      mFieldDictionary(nullptr), mCanSaveDynamicFields(true), mInternalName(nullptr), mClassName(nullptr),
      mSuperClassName(nullptr), mNamespaceLinkMask(namespaceLinkMask), mHoldCount(0), mDeletePending(false),
      mDeleting(false), mUnregistering(false), mFieldFilter(nullptr), mQueuedEvents(0)
{
}

SimObject::~SimObject()
{
   // An object destroyed without being unregistered still clears whoever points at it.
   clearWatches();
   // By now the derived parts of the object are destroyed, so a watcher called from here may use
   // it only as a SimObject. After a normal unregisterObject the list is usually empty already.
   processDeleteNotifies();
   delete mFieldDictionary;
   delete mFieldFilter;
}

void SimObject::initPersistFields()
{
   addGroup("SimBase");
   addField("canSaveDynamicFields", TypeBool, Offset(mCanSaveDynamicFields, SimObject));
   addField("internalName", TypeString, Offset(mInternalName, SimObject));
   // The parent group, superclass and class go through setters, while the two fields above are
   // exposed as plain members.
   addProtectedField("parentGroup", TypeSimObjectPtr, Offset(mGroup, SimObject), &setParentGroup,
                     &defaultProtectedGetter, nullptr, "Group hierarchy parent of the object.");
   endGroup("SimBase");

   addGroup("Namespace Linking");
   addProtectedField("superclass", TypeString, Offset(mSuperClassName, SimObject), &setSuperClass);
   addProtectedField("class", TypeString, Offset(mClassName, SimObject), &setClass);
   endGroup("Namespace Linking");
}

bool SimObject::setParentGroup(ConsoleObject* object, const char* data)
{
   // The group is changed through addObject instead of by writing mGroup, so that the group's own
   // records follow. Text that finds nothing, or finds an object that is not a group, leaves the
   // object where it is.
   SimGroup* group = dynamic_cast<SimGroup*>(Sim::findObject(data));
   if (group)
   {
      group->addObject(static_cast<SimObject*>(object));
   }
   return false;
}

bool SimObject::setSuperClass(ConsoleObject* object, const char* data)
{
   // Only the name changes here. The links behind mNamespace stay as they are until linkNamespaces
   // runs again, and the same holds for setClass and the two native setters.
   static_cast<SimObject*>(object)->mSuperClassName = LinkNames::intern(data);
   return false;
}

bool SimObject::setClass(ConsoleObject* object, const char* data)
{
   static_cast<SimObject*>(object)->mClassName = LinkNames::intern(data);
   return false;
}

// ---- Lifecycle ------------------------------------------------------------------------------------

bool SimObject::registerObject()
{
   AssertFatal(Sim::getIdDictionary(), "SimObject::registerObject - the simulation is not running");
   AssertFatal(!isProperlyAdded(), "SimObject::registerObject - the object is registered already");
   // Clearing these marks lets an object that was removed earlier be registered again and have its
   // onRemove run once more.
   mFlags &= ~(Deleted | Removed);
   // An id set beforehand is kept when it is free: an object given 1200 is entered under 1200,
   // while one with 0 gets the next free id. A refused id returns before the name is entered or
   // onAdd runs.
   if (mId == 0)
   {
      Sim::insertWithNextObjectId(this);
   }
   else if (Sim::findObjectById(mId))
   {
      Con::error("SimObject::registerObject - id %u is held by another object.", mId);
      return false;
   }
   else
   {
      Sim::getIdDictionary()->insert(this);
   }
   Sim::getNameDictionary()->insert(this);

   // A script callback of onAdd may delete the object; the caller deletes it once this returns.
   mHoldCount++;
   bool added = onAdd();
   // The hold taken above is still in force, so unregisterObject raises the count from 1 to 2 and
   // lowers it to 1 again. It therefore never reaches its own deletion step, and the object still
   // exists when false is returned.
   if (!added || mDeletePending)
   {
      unregisterObject();
      added = false;
   }
   mHoldCount--;
   mDeletePending = false;
   return added;
}

bool SimObject::registerObjectWithId(SimObjectId id)
{
   // On an object that is not registered yet setId merely stores the number; whether it is free is
   // checked by registerObject.
   setId(id);
   return registerObject();
}

bool SimObject::registerObjectNamed(const char* name)
{
   // The name has to be set first, so that registerObject enters it into the name dictionary and
   // onAdd can link the namespace of that name.
   assignName(name);
   return registerObject();
}

void SimObject::unregisterObject()
{
   // A callback below may ask for removal again; that nested call returns at once and the outer
   // one finishes the work.
   if (mUnregistering)
   {
      return;
   }
   mUnregistering = true;
   mHoldCount++;

   // An object removed before (its onAdd failed, or its group was removed) is not removed twice.
   const bool wasRemoved = isRemoved();
   mFlags |= Removed;
   if (!wasRemoved)
   {
      onRemove();
   }
   // Ending this object's own watches first means that nothing it watched will call it back while
   // it is going.
   clearWatches();
   if (mGroup)
   {
      mGroup->removeObject(this);
   }
   // Notices go out after the group was told to drop the object but before the dictionaries do, so
   // a watcher's onDeleteNotify can still find a registered object by id or name.
   processDeleteNotifies();
   removeFromDictionaries();
   // Coming after the callbacks above, this also drops events that they queued for the object.
   Sim::cancelPendingEvents(this);

   mHoldCount--;
   mUnregistering = false;
   // Carries out a deletion that a callback requested while the object was held. The object may
   // therefore be gone when this method returns, and a caller must not touch it without a hold of
   // its own.
   if (mHoldCount == 0 && mDeletePending)
   {
      finishPendingDeletion();
   }
}

void SimObject::deleteObject()
{
   // A second request, for instance from onRemove while the deletion runs, is ignored, so the
   // memory is freed once.
   if (mDeleting || mDeletePending)
   {
      return;
   }
   mFlags |= Deleted;
   // With a hold in force some method of this object is still on the call stack. The request is
   // only noted, and whoever gives up the last hold must act on it.
   if (mHoldCount > 0)
   {
      mDeletePending = true;
      return;
   }
   mDeleting = true;
   unregisterObject();
   // The object must have been created with new, and no member may be used after this.
   delete this;
}

void SimObject::finishPendingDeletion()
{
   mDeletePending = false;
   mDeleting = true;
   // This second pass skips onRemove, because the Removed flag is set, but it clears watches,
   // references and events that were added since the first pass.
   unregisterObject();
   delete this;
}

void SimObject::removeFromDictionaries()
{
   // One test stands for both dictionaries, so they have to be created and destroyed together.
   // Objects destroyed outside the simulation's running time skip this step.
   if (Sim::getIdDictionary())
   {
      Sim::getNameDictionary()->remove(this);
      Sim::getIdDictionary()->remove(this);
   }
}

void SimObject::setId(SimObjectId id)
{
   // Before registration any number is accepted unchecked, and 0 leaves the choice to
   // registerObject.
   if (!isProperlyAdded())
   {
      mId = id;
      return;
   }
   const SimObjectId newId = id ? id : Sim::takeNextObjectId();
   SimObject* holder = Sim::findObjectById(newId);
   // Asking for the id the object already has is allowed: it is taken out and entered again under
   // the same number.
   if (holder && holder != this)
   {
      Con::error("SimObject::setId - id %u is held by another object.", newId);
      return;
   }
   // The object leaves the dictionary while mId still holds the old id, since it was entered under
   // that one.
   Sim::getIdDictionary()->remove(this);
   mId = newId;
   Sim::getIdDictionary()->insert(this);
}

const char* SimObject::getIdString() const
{
   // The buffer is shared by every object, so the next call overwrites the text and a caller that
   // needs it longer must copy it. Ids print as signed numbers: the root group's id, with all bits
   // set, becomes "-1". The longest result, "-2147483648", takes 12 bytes with its terminator.
   static char idText[16];
   strFormat(idText, sizeof(idText), "%d", S32(mId));
   return idText;
}

const char* SimObject::getClassName() const
{
   AbstractClassRep* rep = getClassRep();
   return rep ? rep->getClassName() : "";
}

void SimObject::assignName(const char* name)
{
   // Null and empty text both make the object unnamed, which keeps it out of the name
   // dictionaries.
   assignNameEntry(name && *name ? StringTable::insert(name) : nullptr, name);
}

void SimObject::assignNameEntry(StringTableEntry newName, const char* name)
{
   // A listed class's namespace is named by its interned class name, and interned names are equal
   // ignoring case exactly when they are one entry.
   AbstractClassRep* rep = getClassRep();
   const Namespace* classNs = rep ? rep->getNameSpace() : nullptr;
   const char* className = rep ? rep->getClassName() : "";
   // A clash with the class name is only reported; the name is still assigned. Here newName is the
   // entry that is stored, while name serves the message alone.
   if (newName && *className &&
       (classNs ? newName == classNs->getName() : strCompareNoCase(newName, className) == 0))
   {
      Con::error("SimObject::assignName - Assigning name '%s' to instance of object with type '%s'. This can "
                 "cause namespace linking issues.",
                 name, className);
   }

   // Both removals must come before mObjectName changes, because the dictionary finds the object's
   // bucket from its present name. Changed first, the name would lead to another chain and the
   // object would stay linked in the old one.
   if (mGroup)
   {
      mGroup->mNameDictionary.remove(this);
   }
   if (Sim::getNameDictionary())
   {
      Sim::getNameDictionary()->remove(this);
   }
   mObjectName = newName;
   if (mGroup)
   {
      mGroup->mNameDictionary.insert(this);
   }
   // An unregistered object is left out of the global dictionary, because registerObject enters it
   // later. Entering it twice could make its link point at itself and turn the chain into a loop.
   if (isProperlyAdded())
   {
      Sim::getNameDictionary()->insert(this);
   }
}

void SimObject::assignInternalName(const char* text)
{
   // Null keeps the present internal name, whereas empty text replaces it.
   if (text)
   {
      mInternalName = StringTable::insert(text);
   }
}

void SimObject::setClassNamespace(const char* name)
{
   mClassName = LinkNames::intern(name);
}

void SimObject::setSuperClassNamespace(const char* name)
{
   mSuperClassName = LinkNames::intern(name);
}

void SimObject::setSelected(bool selected)
{
   mFlags = selected ? mFlags | Selected : mFlags & ~U32(Selected);
}

void SimObject::setModStaticFields(bool on)
{
   mFlags = on ? mFlags | ModStaticFields : mFlags & ~U32(ModStaticFields);
}

void SimObject::setModDynamicFields(bool on)
{
   mFlags = on ? mFlags | ModDynamicFields : mFlags & ~U32(ModDynamicFields);
}

bool SimObject::isChildOfGroup(SimGroup* group) const
{
   if (!group)
   {
      return false;
   }
   // A group counts as its own child. Otherwise the walk climbs from the owning group to the top,
   // so a group at any height above the object gives true.
   if (static_cast<const SimObject*>(group) == this)
   {
      return true;
   }
   for (SimGroup* walk = mGroup; walk; walk = walk->getGroup())
   {
      if (walk == group)
      {
         return true;
      }
   }
   return false;
}

bool SimObject::isMemberOfClass(const char* className) const
{
   // Starts with the object's own class and climbs through its parents, ignoring case, so the name
   // of a base class matches too.
   for (AbstractClassRep* rep = getClassRep(); rep; rep = rep->getParentClass())
   {
      if (strCompareNoCase(rep->getClassName(), className) == 0)
      {
         return true;
      }
   }
   return false;
}

// ---- Virtual operations ---------------------------------------------------------------------------

bool SimObject::isScriptMethod(const char* name) const
{
   // An object that is not linked has a null mNamespace and so reports no script methods, whatever
   // its class defines.
   return name && *name && mNamespace && mNamespace->lookup(StringTable::insert(name));
}

void SimObject::printClassHierarchy() const
{
   for (AbstractClassRep* rep = getClassRep(); rep; rep = rep->getParentClass())
   {
      Con::warn("%s ->", rep->getClassName());
   }
}

bool SimObject::processArguments(S32 argc, const char**)
{
   // The base accepts no creation arguments, so a class that wants some has to override this.
   return argc == 0;
}

bool SimObject::onAdd()
{
   // An override has to come through here, or the object gets neither the Added flag nor its
   // namespace links.
   mFlags |= Added;
   // A new or removed object holds no links to undo.
   mNamespace = nullptr;
   linkNamespaces();
   return true;
}

void SimObject::onRemove()
{
   // Mirrors onAdd. Once this has run mNamespace is null, so the later steps of unregisterObject,
   // notices included, see an object without script methods.
   mFlags &= ~U32(Added);
   unlinkNamespaces();
}

void SimObject::onStaticModified(const char*, const char*) {}

void SimObject::onDeleteNotify(SimObject*) {}

SimObject* SimObject::findObject(const char*)
{
   return nullptr;
}

void SimObject::copyTo(SimObject* object)
{
   object->mClassName = mClassName;
   object->mSuperClassName = mSuperClassName;
   linkNamespaces();
}

bool SimObject::handlesConsoleMethod(const char*, S32*)
{
   return false;
}

// ---- Namespaces -----------------------------------------------------------------------------------

// The names are interned, so each one's namespace is found without interning it again.
void SimObject::linkNamespaces()
{
   // Links are counted, so making them again without undoing the old ones would leave counts that
   // no later unlink takes back.
   if (mNamespace)
   {
      unlinkNamespaces();
   }
   // The chain grows from the general end to the special one. For an object of class SimObject
   // with superclass Enemy, class Orc and name bob, mNamespace ends up as bob, whose parents are
   // Orc, Enemy and SimObject in that order. A part that is unset or masked out is skipped, and
   // the next one links to whatever parent was reached.
   Namespace* parent = classNamespace(this);
   if ((mNamespaceLinkMask & LinkSuperClassName) && mSuperClassName && *mSuperClassName)
   {
      Namespace* superClass = Namespace::find(mSuperClassName);
      if (Con::classLinkNamespaces(parent, superClass))
      {
         parent = superClass;
      }
      else
      {
         // A name that could not be linked is dropped, so a later linking does not try it again;
         // parent stays at the class's namespace.
         mSuperClassName = StringTable::insert("");
      }
   }
   if ((mNamespaceLinkMask & LinkClassName) && mClassName && *mClassName)
   {
      Namespace* className = Namespace::find(mClassName);
      if (Con::classLinkNamespaces(parent, className))
      {
         parent = className;
      }
      else
      {
         mClassName = StringTable::insert("");
      }
   }
   if (mObjectName && *mObjectName)
   {
      Namespace* objectName = Namespace::find(mObjectName);
      // Unlike the two names above, an object name that fails to link is kept, since the
      // dictionaries still find the object by it.
      if (Con::classLinkNamespaces(parent, objectName))
      {
         parent = objectName;
      }
   }
   mNamespace = parent;
}

void SimObject::unlinkNamespaces()
{
   // Undoes the links that were made, from the most derived end (object name, class, superclass)
   // up to the class itself: a name given since then does not hide the old link.
   const StringTableEntry classNamespaceName = classNamespace(this)->getName();
   // For the chain bob, Orc, Enemy, SimObject this undoes bob to Orc, Orc to Enemy and Enemy to
   // SimObject. It stops at the class's own namespace, whose parent link was not made by this
   // object.
   Namespace* walk = mNamespace;
   while (walk && walk->getName() != classNamespaceName)
   {
      // Packages put copies of a namespace under the same name into its parent chain.
      Namespace* parent = walk->getParent();
      // Copies with the same name are stepped over, so that parent is the next namespace of a
      // different name, the one the link was made to.
      while (parent && parent->getName() == walk->getName())
      {
         parent = parent->getParent();
      }
      // The counts are kept on the namespaces outside packages, so both ends are mapped there
      // before unlinking. The walk ends at the first link that cannot be undone.
      if (!parent || !unpackaged(walk)->unlinkClass(unpackaged(parent)))
      {
         break;
      }
      walk = parent;
   }
   mNamespace = nullptr;
}

const char* SimObject::tabComplete(const char* currentWord, S32 prefixLength, bool forward)
{
   return mNamespace ? mNamespace->tabComplete(currentWord, prefixLength, forward) : nullptr;
}

// ---- Deletion notices -----------------------------------------------------------------------------

SimObject::NotifyNode* SimObject::allocNotify()
{
   // Created on the first call and never destroyed, so nodes stay valid even for objects that
   // outlive the simulation.
   static ChunkAllocator* allocator = new ChunkAllocator(NotifyBlockSize);
   if (gFreeNotifies)
   {
      NotifyNode* node = gFreeNotifies;
      gFreeNotifies = node->next;
      // A reused node still carries old values, and a new one is raw memory. The caller must set
      // kind, pointer and partner, while pushNotify sets the two links.
      return node;
   }
   return static_cast<NotifyNode*>(allocator->alloc(sizeof(NotifyNode)));
}

void SimObject::freeNotify(NotifyNode* node)
{
   node->kind = NotifyNode::FreeNode;
   node->pointer = nullptr;
   // The node's next field now belongs to the free list, so the node must have been unlinked from
   // its object before this call.
   node->next = gFreeNotifies;
   gFreeNotifies = node;
}

void SimObject::pushNotify(NotifyNode* node)
{
   node->next = mNotifyList;
   // prevLink holds the address of the pointer that leads to this node, be it the list head or the
   // next field of the node before. A node can thus be unlinked without a walk and without knowing
   // whose list it is in, which endWatch needs for the partner.
   node->prevLink = &mNotifyList;
   if (mNotifyList)
   {
      mNotifyList->prevLink = &node->next;
   }
   mNotifyList = node;
}

void SimObject::unlinkNotify(NotifyNode* node)
{
   *node->prevLink = node->next;
   if (node->next)
   {
      node->next->prevLink = node->prevLink;
   }
}

SimObject::NotifyNode* SimObject::removeNotify(U32 kind, void* pointer)
{
   // Takes out the newest match only and leaves freeing it to the caller. An address registered
   // twice needs two calls.
   for (NotifyNode* node = mNotifyList; node; node = node->next)
   {
      if (node->kind == kind && node->pointer == pointer)
      {
         unlinkNotify(node);
         return node;
      }
   }
   return nullptr;
}

void SimObject::endWatch(NotifyNode* node)
{
   // Works for the paired nodes of a watch only, since an ObjectRef has no partner. Both are
   // unlinked before either is freed, because freeing overwrites next, and node goes last because
   // it supplies the partner's address.
   unlinkNotify(node);
   unlinkNotify(node->partner);
   freeNotify(node->partner);
   freeNotify(node);
}

void SimObject::watchDeletion(SimObject* watcher)
{
   // A watch is a pair of nodes: a DeleteNotify in this object's list naming the watcher, and a
   // BackLink in the watcher's list naming this object. Whichever of the two goes first can end
   // the watch on both sides. Watching twice makes two pairs, which means two notices, and each
   // unwatchDeletion ends one of them.
   NotifyNode* notify = allocNotify();
   notify->kind = NotifyNode::DeleteNotify;
   notify->pointer = watcher;
   pushNotify(notify);

   NotifyNode* backLink = allocNotify();
   backLink->kind = NotifyNode::BackLink;
   backLink->pointer = this;
   watcher->pushNotify(backLink);

   notify->partner = backLink;
   backLink->partner = notify;
}

SimObject::NotifyNode* SimObject::findWatch(const SimObject* watcher) const
{
   for (NotifyNode* node = mNotifyList; node; node = node->next)
   {
      if (node->kind == NotifyNode::DeleteNotify && node->pointer == watcher)
      {
         return node;
      }
   }
   return nullptr;
}

void SimObject::unwatchDeletion(SimObject* watched)
{
   // An object is watched by a few others while a watcher (a set) may watch thousands: the
   // watched object's list is the short one to search.
   if (NotifyNode* node = watched->findWatch(this))
   {
      endWatch(node);
   }
}

bool SimObject::isWatchedBy(const SimObject* watcher) const
{
   return findWatch(watcher) != nullptr;
}

void SimObject::registerReference(SimObject** address)
{
   NotifyNode* node = allocNotify();
   node->kind = NotifyNode::ObjectRef;
   // The address is written to when this object goes, so the variable must live until then or be
   // unregistered first. It must also be unregistered before it is pointed at another object, or
   // it would be set to null along with this one.
   node->pointer = address;
   node->partner = nullptr;
   pushNotify(node);
}

void SimObject::unregisterReference(SimObject** address)
{
   // An address that was never registered, or was already cleared, is ignored.
   if (NotifyNode* node = removeNotify(NotifyNode::ObjectRef, address))
   {
      freeNotify(node);
   }
}

void SimObject::clearWatches()
{
   // Ending a watch rewrites the link that pointed at its node (and at its partner, when the object
   // watches itself), so the walk reads that link again.
   NotifyNode** link = &mNotifyList;
   while (*link)
   {
      // Only the watches this object began end here. Its DeleteNotify and ObjectRef nodes concern
      // others and wait for processDeleteNotifies.
      if ((*link)->kind == NotifyNode::BackLink)
      {
         endWatch(*link);
      }
      else
      {
         link = &(*link)->next;
      }
   }
}

void SimObject::processDeleteNotifies()
{
   // Callbacks may add nodes or take others out, so the head is read again each time.
   while (mNotifyList)
   {
      NotifyNode* node = mNotifyList;
      // Kind and pointer are copied out first because freeing the node overwrites both.
      const U32 kind = node->kind;
      void* pointer = node->pointer;
      if (kind == NotifyNode::ObjectRef)
      {
         unlinkNotify(node);
         freeNotify(node);
         *static_cast<SimObject**>(pointer) = nullptr;
         continue;
      }
      // A BackLink is a watch begun by a callback while the object was going.
      endWatch(node);
      // The watch is already gone from both lists when the watcher is called, so it may call
      // unwatchDeletion or delete itself without meeting this node again.
      if (kind == NotifyNode::DeleteNotify)
      {
         static_cast<SimObject*>(pointer)->onDeleteNotify(this);
      }
   }
}

// ---- Script methods -------------------------------------------------------------------------------

ConsoleMethod(SimObject, setName, void, 3, 3, "obj.setName(newName)")
{
   object->assignName(argv[2]);
}

ConsoleMethod(SimObject, getName, const char*, 2, 2, "obj.getName()")
{
   return object->getName() ? object->getName() : "";
}

ConsoleMethod(SimObject, getClassName, const char*, 2, 2, "obj.getClassName()")
{
   return object->getClassName();
}

ConsoleMethod(SimObject, call, const char*, 2, 0, "( %args ) - Dynamically call a method on an object.")
{
   if (argc < 3)
   {
      return "";
   }
   // Moves the method name up over the object's slot so that execute gets it first. For
   // obj.call("fire", 3) the four entries end in "fire" and 3; execute receives three of them:
   // "fire", "fire" and 3, with the second standing in the object's place.
   argv[1] = argv[2];
   return Con::execute(object, argc - 1, argv + 1);
}

ConsoleMethod(SimObject, setInternalName, void, 3, 3, "string InternalName")
{
   object->assignInternalName(argv[2]);
}

ConsoleMethod(SimObject, getInternalName, const char*, 2, 2,
              "getInternalName returns the objects internal name")
{
   return object->getInternalName() ? object->getInternalName() : "";
}

ConsoleMethod(
   SimObject, isMemberOfClass, bool, 3, 3,
   " isMemberOfClass(string classname) -- returns true if this object is a member of the specified "
   "class")
{
   return object->isMemberOfClass(argv[2]);
}

ConsoleMethod(SimObject, getId, S32, 2, 2, "() The object's numeric id, by which scripts can always find it.")
{
   // The signed result turns the root group's id into -1, the same text that getIdString gives.
   return S32(object->getId());
}

ConsoleMethod(SimObject, getGroup, S32, 2, 2,
              "() The id of the group that owns the object, or -1 when none does.")
{
   SimGroup* group = object->getGroup();
   return group ? S32(group->getId()) : -1;
}

ConsoleMethod(SimObject, delete, void, 2, 2,
              "() Deletes the object: it is removed from its group and every set, and its name and id are "
              "free.")
{
   // The check guards the script method alone. Native code that calls deleteObject is not held
   // back, which shutdown relies on to delete every object.
   if (Sim::isStartupObject(object))
   {
      Con::error("SimObject::delete - (%d) can't delete %s, which the simulation itself keeps!",
                 S32(object->getId()), object->getName() ? object->getName() : "it");
      return;
   }
   object->deleteObject();
}

ConsoleMethod(SimObject, getType, S32, 2, 2,
              "() The bit set of object kinds that the object's class gives it.")
{
   return S32(object->getType());
}

ConsoleMethod(SimObject, isMethod, bool, 3, 3, "obj.isMethod(string method name)")
{
   return object->isScriptMethod(argv[2]);
}

ConsoleMethod(SimObject, isChildOfGroup, bool, 3, 3,
              " returns true, if we are in the specified simgroup - or a subgroup thereof")
{
   SimObjectId id;
   // The group has to be given by number: a name such as "RootGroup" does not start with a digit
   // and gives false. So does the id of an object that is not a group.
   if (!Sim::parseObjectId(argv[2], &id))
   {
      return false;
   }
   SimGroup* group = dynamic_cast<SimGroup*>(Sim::findObjectById(id));
   return group && object->isChildOfGroup(group);
}

ConsoleMethod(SimObject, getClassNamespace, const char*, 2, 2, "")
{
   return object->getClassNamespace() ? object->getClassNamespace() : "";
}

ConsoleMethod(SimObject, getSuperClassNamespace, const char*, 2, 2, "")
{
   return object->getSuperClassNamespace() ? object->getSuperClassNamespace() : "";
}

ConsoleMethod(SimObject, setClassNamespace, void, 2, 3, "")
{
   // Without an argument the present name is kept. A new one takes effect when the namespaces are
   // linked next.
   if (argc > 2)
   {
      object->setClassNamespace(argv[2]);
   }
}

ConsoleMethod(SimObject, setSuperClassNamespace, void, 2, 3, "")
{
   if (argc > 2)
   {
      object->setSuperClassNamespace(argv[2]);
   }
}

ConsoleMethod(SimObject, dumpClassHierarchy, void, 2, 2, "obj.dumpClassHierarchy()")
{
   object->printClassHierarchy();
}

void registerSimObjectMethods()
{
   // Every script method defined above needs its line here, except dumpClassHierarchy, which has a
   // function of its own below.
   ConsoleDeclareMethod(SimObject, setName);
   ConsoleDeclareMethod(SimObject, getName);
   ConsoleDeclareMethod(SimObject, getClassName);
   ConsoleDeclareMethod(SimObject, call);
   ConsoleDeclareMethod(SimObject, setInternalName);
   ConsoleDeclareMethod(SimObject, getInternalName);
   ConsoleDeclareMethod(SimObject, isMemberOfClass);
   ConsoleDeclareMethod(SimObject, getId);
   ConsoleDeclareMethod(SimObject, getGroup);
   ConsoleDeclareMethod(SimObject, delete);
   ConsoleDeclareMethod(SimObject, getType);
   ConsoleDeclareMethod(SimObject, isMethod);
   ConsoleDeclareMethod(SimObject, isChildOfGroup);
   ConsoleDeclareMethod(SimObject, getClassNamespace);
   ConsoleDeclareMethod(SimObject, getSuperClassNamespace);
   ConsoleDeclareMethod(SimObject, setClassNamespace);
   ConsoleDeclareMethod(SimObject, setSuperClassNamespace);
}

void registerClassHierarchyMethod()
{
   ConsoleDeclareMethod(SimObject, dumpClassHierarchy);
}
