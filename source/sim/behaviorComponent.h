#pragma once
// A component that holds behaviour instances: a method called on it runs first on every attached
// instance that defines it (in attachment order, with the instance as %this), then on its enabled
// child components, then on the object. Attached behaviours are saved as the dynamic fields
// "_behavior0", "_behavior1", ... and recreated from them when the object is registered.

#include "sim/componentInterface.h"
#include "sim/dynamicConsoleMethodComponent.h"
#include "sim/simSet.h"

class BehaviorComponent;
class BehaviorInstance;

// The behaviour operations of a component, published under the name "behaviors". Every call
// answers false, null, 0 or "" once the component is gone.
class BehaviorInterface : public ComponentInterface
{
public:
   bool attach(BehaviorInstance* instance);
   // Always deletes the instance.
   bool detach(BehaviorInstance* instance);
   SimSet* getBehaviorSet();
   BehaviorInstance* behaviorAt(S32 index);
   BehaviorInstance* findBehaviorByTemplate(StringTableEntry templateName);
   void detachAll();
   bool reorder(BehaviorInstance* instance, S32 index);
   S32 count();
   const char* callMethod(S32 argc, const char** argv);

private:
   BehaviorComponent* component() const;
};

class BehaviorComponent : public DynamicConsoleMethodComponent
{
   typedef DynamicConsoleMethodComponent Parent;

public:
   ConsoleClass(BehaviorComponent);

   BehaviorComponent();
   ~BehaviorComponent() override;

   // Recreates instances from the "_behavior%d" dynamic fields and removes the fields.
   virtual void addBehaviors();
   // True for objects that call addBehaviors themselves after registration.
   virtual bool defersAddBehaviors() const { return false; }
   virtual bool attachBehavior(BehaviorInstance* instance);
   virtual bool detachBehavior(BehaviorInstance* instance, bool deleteIt = true);
   virtual SimSet* getBehaviorSet() { return &mBehaviors; }
   virtual BehaviorInstance* behaviorAt(S32 index);
   virtual BehaviorInstance* findBehaviorByTemplate(StringTableEntry templateName);
   virtual void detachAllBehaviors();
   // Moves the instance in front of the one at index, or to the end when index is the count.
   virtual bool reorderBehavior(BehaviorInstance* instance, S32 index);
   virtual S32 behaviorCount() const { return S32(mBehaviors.size()); }

   bool onAdd() override;
   void onRemove() override;
   void write(Stream& stream, U32 tabStop, U32 flags = 0) override;
   bool handlesConsoleMethod(const char* name, S32* routing) override;
   void registerInterfaces(SimComponent* owner) override;
   const char* callMethodArgList(S32 argc, const char** argv, bool callOnThis = true) override;

private:
   // Never registered; it watches its instances, so a deleted one leaves it.
   SimSet mBehaviors;
   BehaviorInterface mInterface;
   bool mInBehaviorCall;
};
