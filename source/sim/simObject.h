#pragma once
// The base of every script-visible object: a numeric id, an optional name and internal name, at
// most one owning group, the chain of script namespaces through which its methods and callbacks
// are found, static fields registered by its class beside dynamic fields added by scripts, and
// the notifications that run when it is deleted.
//
// An object is created unregistered, configured, then registered with registerObject; only
// registered objects can be found by name or id and receive script callbacks. Deletion always
// goes through deleteObject. Native code that keeps an object that scripts may delete holds it in
// a SimObjectPtr (sim/simObjectPtr.h), which becomes null when the object is deleted.

#include "console/console.h"
#include "console/consoleObject.h"
#include "core/stringTable.h"
#include "core/tVector.h"
#include "platform/types.h"
#include "sim/dynamicFieldDictionary.h"

#include <atomic>

class Namespace;
class SimGroup;
class SimIdDictionary;
class SimNameDictionary;
class Stream;

typedef U32 SimObjectId;

class SimObject : public ConsoleObject
{
   typedef ConsoleObject Parent;

public:
   enum Flags
   {
      // Being deleted: timed events aimed at it are dropped.
      Deleted = 0x01,
      Removed = 0x02,
      // Registered: every test for a registered object reads this flag.
      Added = 0x08,
      Selected = 0x10,
      // Shown expanded by the tree views that show the object: every tree agrees.
      Expanded = 0x20,
      ModStaticFields = 0x40,
      ModDynamicFields = 0x80,
      // A forwarding component (DynamicConsoleMethodComponent) that has had components or
      // behaviours, which may take a method called on it first. Without any, nothing is routed,
      // so calls skip the question.
      RoutesMethods = 0x100,
      // One of the start-up tree's objects (Sim::init), which native code keeps.
      StartupObject = 0x200,
   };

   // Which script namespace names an object may link between its class and its name.
   enum NamespaceLinkBits
   {
      LinkClassName = 0x1,
      LinkSuperClassName = 0x2,
   };

   struct NotifyNode
   {
      enum Kind
      {
         // In a watcher's list: the watched object.
         BackLink = 0,
         // In a watched object's list: the watcher, told by onDeleteNotify.
         DeleteNotify,
         // In a referenced object's list: the address of a pointer to set to null.
         ObjectRef,
         FreeNode,
      };

      U32 kind;
      void* pointer;
      NotifyNode* next;
      // What points at this node: the list's head or the previous node's next, so that a node
      // leaves its list without a search.
      NotifyNode** prevLink;
      // A watch is a DeleteNotify node in the watched object's list and a BackLink node in the
      // watcher's: each is the other's partner. Ends of a watch find each other through it.
      NotifyNode* partner;
   };

   ConsoleClass(SimObject);
   static void initPersistFields();

   // The script callbacks of the classes that tell their scripts when an object is added and
   // removed.
   static const Con::Callback OnAddCallback;
   static const Con::Callback OnRemoveCallback;

   explicit SimObject(U8 namespaceLinkMask = 0);
   ~SimObject() override;
   SimObject(const SimObject&) = delete;
   SimObject& operator=(const SimObject&) = delete;

   // ---- Lifecycle ----------------------------------------------------------------------------------
   // False when the object's onAdd refused it, or when it was deleted while it was being added;
   // the caller then deletes it. An id another live object holds is refused with an error.
   bool registerObject();
   bool registerObjectWithId(SimObjectId id);
   bool registerObjectNamed(const char* name);
   void unregisterObject();
   // Unregisters and destroys the object. Asked while native code of the object is still running
   // (its registration or unregistration, which run script callbacks), the destruction waits
   // until that code has finished.
   void deleteObject();

   // On a registered object id 0 takes the next free object id.
   void setId(SimObjectId id);
   SimObjectId getId() const { return mId; }
   // The id as "%d" in one shared buffer that the next call overwrites.
   const char* getIdString() const;
   StringTableEntry getName() const { return mObjectName; }
   void assignName(const char* name);
   // The same for a name interned already (null for none) and given as the entry's own text.
   void assignInternedName(StringTableEntry name) { assignNameEntry(name, name); }
   StringTableEntry getInternalName() const { return mInternalName; }
   // Null leaves the internal name as it is.
   void assignInternalName(const char* text);
   StringTableEntry getClassNamespace() const { return mClassName; }
   StringTableEntry getSuperClassNamespace() const { return mSuperClassName; }
   void setClassNamespace(const char* name);
   void setSuperClassNamespace(const char* name);
   const char* getClassName() const;

   U32 getFlags() const { return mFlags; }
   void markStartupObject() { mFlags |= StartupObject; }
   bool isProperlyAdded() const { return (mFlags & Added) != 0; }
   bool isDeleted() const { return (mFlags & Deleted) != 0; }
   bool isRemoved() const { return (mFlags & Removed) != 0; }
   bool isSelected() const { return (mFlags & Selected) != 0; }
   void setSelected(bool selected);
   bool isExpanded() const { return (mFlags & Expanded) != 0; }
   void setExpanded(bool expanded) { mFlags = expanded ? (mFlags | Expanded) : (mFlags & ~U32(Expanded)); }
   void setModStaticFields(bool on);
   void setModDynamicFields(bool on);
   U32 getType() const { return mTypeMask; }

   SimGroup* getGroup() const { return mGroup; }
   // True for the group itself and for every group above the object.
   bool isChildOfGroup(SimGroup* group) const;
   // The class or one of its base classes has that name, ignoring case.
   bool isMemberOfClass(const char* className) const;

   // ---- Namespaces ---------------------------------------------------------------------------------
   Namespace* getNamespace() const { return mNamespace; }
   void linkNamespaces();
   void unlinkNamespaces();
   const char* tabComplete(const char* currentWord, S32 prefixLength, bool forward);

   // ---- Deletion notices ---------------------------------------------------------------------------
   // On the watched object: watcher->onDeleteNotify(this) runs when this object is deleted.
   void watchDeletion(SimObject* watcher);
   // On the watcher.
   void unwatchDeletion(SimObject* watched);
   // Whether watcher watches this object's deletion.
   bool isWatchedBy(const SimObject* watcher) const;
   // The pointer at address is set to null when this object is deleted.
   void registerReference(SimObject** address);
   void unregisterReference(SimObject** address);

   // ---- Fields -------------------------------------------------------------------------------------
   // fieldName is interned; arrayIndex is a decimal text or null. Gives the dynamic field's entry
   // when it wrote one, null when it wrote a static field, removed a field or wrote nothing.
   DynamicFieldDictionary::Entry* setDataField(StringTableEntry fieldName, const char* arrayIndex, const char* value);
   // Never null: "" when nothing is found.
   const char* getDataField(StringTableEntry fieldName, const char* arrayIndex);
   // The console type id of the static field, 0 when there is none.
   S32 getFieldType(StringTableEntry fieldName) const;
   DynamicFieldDictionary* getFieldDictionary() const { return mFieldDictionary; }
   void copyFieldsFrom(SimObject* source);
   void copyDynamicFieldsFrom(SimObject* source);
   bool getCanSaveDynamicFields() const { return mCanSaveDynamicFields; }
   // The editors' "locked" and "hidden" dynamic fields.
   bool isLocked();
   void setLocked(bool locked);
   bool isHidden();
   // Prints the static fields, the dynamic fields and the methods.
   void dump();

   // ---- Operations that subclasses take part in ----------------------------------------------------
   virtual bool isScriptMethod(const char* name) const;
   virtual void printClassHierarchy() const;
   // The extra arguments of a script's new statement; the base accepts none.
   virtual bool processArguments(S32 argc, const char** argv);
   virtual bool onAdd();
   virtual void onRemove();
   virtual void onGroupAdd() {}
   virtual void onGroupRemove() {}
   virtual void onStaticModified(const char* fieldName, const char* value);
   virtual void inspectPreApply() {}
   virtual void inspectPostApply() {}
   virtual void onDeleteNotify(SimObject* object);
   // Resolves a "/"-separated path of member names below this object.
   virtual SimObject* findObject(const char* path);
   // Copies the script class names into object, then relinks this object's namespaces.
   virtual void copyTo(SimObject* object);
   // Lets an object route a method elsewhere (components do): routing -1 runs it on the object
   // itself, -2 forwards it to the object's components first.
   virtual bool handlesConsoleMethod(const char* name, S32* routing);

   // ---- Persistence (sim/simObjectPersistence.cpp) -------------------------------------------------
   enum WriteFlags
   {
      SelectedOnly = 0x1,
   };
   // The text form: a script new statement at tabStop (three spaces each), ends of line CR LF.
   virtual void write(Stream& stream, U32 tabStop, U32 flags = 0);
   // One line per registered field with a value that writeField accepts.
   virtual void writeFields(Stream& stream, U32 tabStop);
   virtual bool writeField(StringTableEntry fieldName, const char* value);
   // Replaces the marked object section of the file (the rest of its lines stay) with this
   // object's text form.
   virtual bool saveToFile(const char* fileName, bool selectedOnly = false);
   // The object stream: name, field pairs (after the field filter), and members for sets.
   virtual bool writeObject(Stream* stream);
   // False when the stream is damaged (a console error says so).
   virtual bool readObject(Stream* stream);
   // Fills the field filter through the script method "buildFilterList".
   virtual void buildFilterList();
   void addFieldFilter(const char* fieldName);
   void removeFieldFilter(const char* fieldName);
   bool isFiltered(const char* fieldName);

protected:
   void setCanSaveDynamicFields(bool canSave) { mCanSaveDynamicFields = canSave; }
   // One line per dynamic field that writeField accepts, sorted by name, while the object may
   // save its dynamic fields. Classes whose saved scripts carry dynamic fields call it from
   // writeFields.
   void writeDynamicFields(Stream& stream, U32 tabStop);
   void setNamespaceLinkMask(U8 mask) { mNamespaceLinkMask = mask; }
   // Replaces the namespace chain without linking or unlinking anything.
   void setNamespace(Namespace* ns) { mNamespace = ns; }
   void setRoutesMethods() { mFlags |= RoutesMethods; }

   U32 mTypeMask;

private:
   friend class SimEventQueue;
   friend class SimGroup;
   friend class SimIdDictionary;
   friend class SimNameDictionary;

   static NotifyNode* allocNotify();
   static void freeNotify(NotifyNode* node);
   void pushNotify(NotifyNode* node);
   static void unlinkNotify(NotifyNode* node);
   // Takes the first node of that kind and pointer out of the list; null when there is none.
   NotifyNode* removeNotify(U32 kind, void* pointer);
   // Ends the watch that node and its partner make, whichever end node is.
   static void endWatch(NotifyNode* node);
   // The first DeleteNotify node of watcher in this object's list; null when there is none.
   NotifyNode* findWatch(const SimObject* watcher) const;
   void clearWatches();
   void processDeleteNotifies();
   // Ends a deletion that was asked for while native code of the object was running.
   void finishPendingDeletion();
   void removeFromDictionaries();
   // assignName of the interned name, which the caller gave as the text name.
   void assignNameEntry(StringTableEntry newName, const char* name);
   // The name of a dynamic field, with the array index joined on; null when too long.
   StringTableEntry dynamicFieldName(StringTableEntry fieldName, const char* arrayIndex) const;

   static bool setParentGroup(ConsoleObject* object, const char* data);
   static bool setSuperClass(ConsoleObject* object, const char* data);
   static bool setClass(ConsoleObject* object, const char* data);

   StringTableEntry mObjectName;
   // Chain links of the group's member-name dictionary, the global name dictionary and the id
   // dictionary; the name links hold NotInDictionary while the object is outside them.
   SimObject* mNextNameObject;
   SimObject* mNextManagerNameObject;
   SimObject* mNextIdObject;
   SimGroup* mGroup;
   U32 mFlags;
   NotifyNode* mNotifyList;
   SimObjectId mId;
   Namespace* mNamespace;
   DynamicFieldDictionary* mFieldDictionary;
   bool mCanSaveDynamicFields;
   StringTableEntry mInternalName;
   StringTableEntry mClassName;
   StringTableEntry mSuperClassName;
   U8 mNamespaceLinkMask;
   // Native frames of this object's registration and unregistration that are still running, and
   // whether a deletion waits for them.
   U32 mHoldCount;
   bool mDeletePending;
   bool mDeleting;
   bool mUnregistering;
   // Field names the object stream leaves out, interned without regard to case; made when the
   // first one is added, since few objects are ever written to a stream.
   Vector<StringTableEntry>* mFieldFilter;
   // Timed events aimed at the object, or more: changed under the event queue's lock, read
   // without it so that an object no event waits for leaves the queue alone when it goes.
   std::atomic<U32> mQueuedEvents;
};
