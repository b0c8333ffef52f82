/*
 * Publishes a pointer to its own U32 under the name "aU32" and, when registered with an owner,
 * searches the owner's interfaces for that name. The first one that is a ComponentProperty<U32> is
 * kept; without one, registration fails.
 */
#include "sim/cachedInterfaceExampleComponent.h"

ImplementConsoleClass(CachedInterfaceExampleComponent);

namespace
{
   U32 gInstanceCount = 0;
   // Marks the values as instance numbers.
   constexpr U32 InstanceBit = 1u << 24;
}

// The first instance gets 0 | 16777216 = 16777216, and a second created while it lives gets
// 16777217.
CachedInterfaceExampleComponent::CachedInterfaceExampleComponent()
    : mValue(gInstanceCount | InstanceBit), mProperty(&mValue), mCachedProperty(nullptr)
{
   gInstanceCount++;
}

CachedInterfaceExampleComponent::~CachedInterfaceExampleComponent()
{
   gInstanceCount--;
}

bool CachedInterfaceExampleComponent::onComponentRegister(SimComponent* owner)
{
   Parent::onComponentRegister(owner);
   ComponentInterfaceList interfaces;
   owner->getInterfaces(&interfaces, nullptr, "aU32", this);
   mCachedProperty = nullptr;
   for (ComponentInterface* interface : interfaces)
   {
      mCachedProperty = dynamic_cast<ComponentProperty<U32>*>(interface);
      if (mCachedProperty)
      {
         break;
      }
   }
   return mCachedProperty != nullptr;
}

void CachedInterfaceExampleComponent::registerPropertyInterfaces(SimComponent* owner)
{
   registerCachedInterface(this, owner, nullptr, "aU32", &mProperty);
}
