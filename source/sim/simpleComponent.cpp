/*
 * Registers a component's own interface member under its owner, and lets a second component look
 * one up by type when it registers with an owner.
 */
#include "sim/simpleComponent.h"

ImplementConsoleClass(SimpleComponent);
ImplementConsoleClass(MoreAdvancedComponent);

void SimpleComponent::registerInterfaces(SimComponent* owner)
{
   registerCachedInterface(this, owner, "example", "isfortytwo", &mInterface);
}

bool MoreAdvancedComponent::onComponentRegister(SimComponent* owner)
{
   Parent::onComponentRegister(owner);
   ComponentInterfaceList interfaces;
   owner->getInterfaces(&interfaces);
   mInterface = nullptr;
   for (ComponentInterface* interface : interfaces)
   {
      // The cast yields null for other interface types, so without a match the member ends null.
      mInterface = dynamic_cast<SimpleComponentInterface*>(interface);
      if (mInterface)
      {
         break;
      }
   }
   return mInterface != nullptr;
}

bool MoreAdvancedComponent::hasValidInterface() const
{
   return mInterface && mInterface->isValid();
}
