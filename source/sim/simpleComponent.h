#pragma once
// Two small components that show how components publish and find interfaces: SimpleComponent
// publishes one, MoreAdvancedComponent needs it from its owner's tree to register.

#include "sim/componentInterface.h"
#include "sim/simComponent.h"

class SimpleComponentInterface : public ComponentInterface
{
};

class SimpleComponent : public SimComponent
{
   typedef SimComponent Parent;

public:
   ConsoleClass(SimpleComponent);

   // Publishes the interface as type "example", name "isfortytwo".
   void registerInterfaces(SimComponent* owner) override;

private:
   SimpleComponentInterface mInterface;
};

class MoreAdvancedComponent : public SimComponent
{
   typedef SimComponent Parent;

public:
   ConsoleClass(MoreAdvancedComponent);

   // Refuses an owner whose tree publishes no SimpleComponentInterface.
   bool onComponentRegister(SimComponent* owner) override;
   virtual bool hasValidInterface() const;

private:
   SimpleComponentInterface* mInterface = nullptr;
};
