#pragma once
// A component that finds a U32 property another component of its tree publishes as "aU32"; it
// refuses to register without one.

#include "sim/componentInterface.h"
#include "sim/simComponent.h"

template<class T>
class ComponentProperty : public ComponentInterface
{
public:
   explicit ComponentProperty(T* value = nullptr) : mValue(value) {}

   bool isValid() const override { return mValue && getOwner(); }
   T* value() const { return mValue; }
   T* set(const T& value)
   {
      *mValue = value;
      return mValue;
   }

private:
   T* mValue;
};

class CachedInterfaceExampleComponent : public SimComponent
{
   typedef SimComponent Parent;

public:
   ConsoleClass(CachedInterfaceExampleComponent);

   CachedInterfaceExampleComponent();
   ~CachedInterfaceExampleComponent() override;

   bool onComponentRegister(SimComponent* owner) override;
   // Publishes this component's property as "aU32" with no type.
   virtual void registerPropertyInterfaces(SimComponent* owner);

   ComponentProperty<U32>* getCachedProperty() const { return mCachedProperty; }

private:
   U32 mValue;
   ComponentProperty<U32> mProperty;
   ComponentProperty<U32>* mCachedProperty;
};
