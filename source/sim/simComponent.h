#pragma once
// An object made of child components: it owns them, takes part in their registration and
// removal, and caches the interfaces its component tree publishes so that components can find
// each other by type and name. Registering the top object first publishes every interface of
// the tree, then lets every component register with the top object, which then owns them all.

#include "core/tVector.h"
#include "platform/threads/mutex.h"
#include "sim/componentInterface.h"
#include "sim/simObject.h"
#include "sim/simObjectPtr.h"

class SimComponent : public SimObject
{
   typedef SimObject Parent;

public:
   ConsoleClass(SimComponent);
   static void initPersistFields();

   SimComponent();
   ~SimComponent() override;

   virtual bool onComponentRegister(SimComponent* owner);
   virtual void onComponentUnregister();
   virtual void registerInterfaces(SimComponent* owner);
   virtual StringTableEntry getComponentTypeName() const;
   // Adding a component that is already a child changes nothing and succeeds.
   virtual bool addComponent(SimComponent* component);
   virtual bool removeComponent(SimComponent* component);
   // Empties the list without telling, removing or deleting the components.
   virtual bool clearComponentList();
   // Script callbacks "onComponentAdd" and "onComponentRemove" with target's id.
   virtual bool onComponentAdd(SimComponent* target);
   virtual void onComponentRemove(SimComponent* target);
   virtual void setEnabledFlag(bool enabled);
   // True when at least one cached interface matched.
   virtual bool getInterfaces(ComponentInterfaceList* outList, const char* type = nullptr,
                              const char* name = nullptr, const SimComponent* requester = nullptr,
                              bool excludeRequester = false);

   // Publishes interface into the caches of owner and of every owner above it, with component as
   // the interface's owner. False when a cache already holds it.
   static bool registerCachedInterface(SimComponent* component, SimComponent* owner, const char* type,
                                       const char* name, ComponentInterface* interface);

   U32 getComponentCount() const { return mComponentList.size(); }
   // Null outside 0 to count - 1.
   SimComponent* getComponent(S32 index) const;
   bool isEnabled() const { return mEnabled; }
   // Where the enabled flag lies, for a walk over many objects that asks for it ahead of time.
   const void* enabledFlagAddress() const { return &mEnabled; }
   SimComponent* getOwner() const { return mOwner; }

   bool processArguments(S32 argc, const char** argv) override;
   bool onAdd() override;
   void onRemove() override;
   void onDeleteNotify(SimObject* object) override;
   bool writeField(StringTableEntry fieldName, const char* value) override;
   void write(Stream& stream, U32 tabStop, U32 flags = 0) override;

protected:
   void lockComponents() { mComponentMutex.lock(); }
   void unlockComponents() { mComponentMutex.unlock(); }

   // A copy of the children, for walks whose callbacks may change the list.
   Vector<SimComponent*> copyComponentList();

private:
   static bool setEnabledField(ConsoleObject* object, const char* data);

   // The walks of registration, each reaching the whole tree below this object.
   void registerChildInterfaces(SimComponent* top);
   bool registerChildComponents(SimComponent* top);
   void unregisterChildComponents();

   Vector<SimComponent*> mComponentList;
   Mutex mComponentMutex;
   SimObjectPtr<SimComponent> mOwner;
   ComponentInterfaceCache mInterfaceCache;
   bool mEnabled;
};
