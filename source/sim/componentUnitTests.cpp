// The engine's unit tests of components and behaviours.

#include "console/console.h"
#include "console/unitTest.h"
#include "core/resManager.h"
#include "platform/platformString.h"
#include "sim/behaviorComponent.h"
#include "sim/behaviorInstance.h"
#include "sim/behaviorTemplate.h"
#include "sim/simpleComponent.h"

namespace
{
   using UnitTesting::TestRegistration;
   using UnitTesting::UnitTest;

   // Returns the first interface in list order whose dynamic type is T, or null when none is.
   template<class T>
   T* firstOf(const ComponentInterfaceList& interfaces)
   {
      for (ComponentInterface* interface : interfaces)
      {
         if (T* found = dynamic_cast<T*>(interface))
         {
            return found;
         }
      }
      return nullptr;
   }

   // Checks that one component can find another's interface through their shared owner. Both are
   // added before anything is registered, and the owner is registered last.
   class MoreAdvancedComponentTest : public UnitTest
   {
   public:
      void run() override
      {
         SimComponent* owner = new SimComponent;
         SimpleComponent* simple = new SimpleComponent;
         MoreAdvancedComponent* advanced = new MoreAdvancedComponent;
         owner->addComponent(simple);
         owner->addComponent(advanced);
         simple->registerObject();
         advanced->registerObject();
         owner->registerObject();
         test(owner->isProperlyAdded(), "Failed to register the owner of the components");
         test(advanced->hasValidInterface(), "MoreAdvancedComponent did not find a valid SimpleComponentInterface");
         // The components are taken out of the owner first, so each of the three objects can then
         // be deleted on its own.
         owner->removeComponent(simple);
         owner->removeComponent(advanced);
         simple->deleteObject();
         advanced->deleteObject();
         owner->deleteObject();
      }
   };

   // Unlike the test above, the component is registered before it joins the owner, so it has to
   // publish its interface to an owner that comes later.
   class TestSimpleComponent : public UnitTest
   {
   public:
      void run() override
      {
         SimpleComponent* simple = new SimpleComponent;
         simple->registerObject();
         SimComponent* owner = new SimComponent;
         owner->addComponent(simple);
         owner->registerObject();

         ComponentInterfaceList own;
         simple->getInterfaces(&own);
         ComponentInterfaceList owners;
         owner->getInterfaces(&owners);
         SimpleComponentInterface* fromSimple = firstOf<SimpleComponentInterface>(own);
         // Compares pointers: the owner must list the very object the component publishes, not
         // merely one of the same type. The null check keeps two failed searches from counting as
         // a match.
         test(fromSimple && fromSimple == firstOf<SimpleComponentInterface>(owners),
              "The owner does not cache the interface that its SimpleComponent publishes");

         owner->removeComponent(simple);
         simple->deleteObject();
         owner->deleteObject();
      }
   };

   // Walks the whole path from template to instance to component, then calls script methods on the
   // instance. It needs the script file, which supplies the methods called at the end.
   class TestComponentInterfacing : public UnitTest
   {
   public:
      void run() override
      {
         test(gResourceManager->find("unitTests/behaviorUnitTest.cs") != nullptr,
              "Unable to find behavior unit test script file.");
         Con::evaluate("exec(\"unitTests/behaviorUnitTest.cs\");", nullptr);

         BehaviorTemplate* behaviorTemplate = new BehaviorTemplate;
         // The name matters: instances take the namespace "aTestTemplate" from it when they
         // register.
         test(behaviorTemplate->registerObjectNamed("aTestTemplate"), "Failed to register template");
         const char* const fields[][2] = {
            {"friendlyName", "Behavior Unit Test Behavior"},
            {"description", "A behavior to test the behavior component"},
            {"behaviorType", "test"},
            {"fromResource", "The great beyond"},
            {"behaviorClass", "UnitTestBehavior"},
            {"behaviorSuperClass", "UnitTestBehaviorParent"},
         };
         for (const auto& field : fields)
         {
            // The first three names are fields that BehaviorTemplate declares itself; the other
            // three are absent from its initPersistFields.
            behaviorTemplate->setDataField(StringTable::insert(field[0]), nullptr, field[1]);
         }
         // Declared before instantiate, so the new instance starts with unitTestField set to
         // "foo".
         behaviorTemplate->addBehaviorField("unitTestField", "A test dynamic field", "string", "foo");
         test(behaviorTemplate->getBehaviorFieldCount() > 0, "Dynamic field addition failed");

         BehaviorInstance* instance = behaviorTemplate->instantiate();
         test(instance != nullptr, "Failed to create behavior instance");
         // The checks on instance test the pointer first, so a failed instantiate is reported as a
         // failure rather than dereferenced.
         test(instance && instance->isProperlyAdded(), "Behavior was not properly registered by createInstance");
         test(instance && instance->getTemplate() == behaviorTemplate,
              "Behavior doesn't know what it's template is.");

         SimComponent* component = new SimComponent;
         BehaviorComponent* behaviorComponent = new BehaviorComponent;
         // The behaviour component is registered first, then added, and only then is the component
         // around it registered.
         test(behaviorComponent->registerObject(), "Failed to register behavior component");
         test(component->addComponent(behaviorComponent), "Failed to add behavior component");
         test(component->registerObject(), "Failed to register test component");

         ComponentInterfaceList interfaces;
         // Searches by name alone: the null type accepts an interface of any type.
         behaviorComponent->getInterfaces(&interfaces, nullptr, "behaviors");
         test(!interfaces.empty(), "Behavior component has not correctly exposed it's BehaviorInterface");
         // Element 0 is read only when the list has one, and a different interface class gives
         // null, which the next check reports.
         BehaviorInterface* behaviors = interfaces.empty() ? nullptr : dynamic_cast<BehaviorInterface*>(interfaces[0]);
         test(behaviors != nullptr, "Behavior interface exposed is not a instance of BehaviorInterface");
         test(behaviors && behaviors->isValid(), "Behavior interface is not valid, check registration of interfaces");
         test(behaviors && behaviors->attach(instance), "Failed to add behavior to behavior component.");

         // The call passes only the method name, and the lookup starts in the template's namespace
         // that onAdd gave the instance.
         test(instance && strToBool(Con::callMethod(instance, 1, "test")),
              "Script test function failed, check namespace linking and link mask");
         test(instance && strToBool(Con::callMethod(instance, 1, "parent_test")),
              "Script parent test function failed, check namespace linking and link mask");

         if (instance)
         {
            // The instance goes first, while its template and owner still exist. The behaviour set
            // watches its members, so the component no longer holds it when its own turn comes.
            instance->deleteObject();
         }
         behaviorTemplate->deleteObject();
         component->deleteObject();
      }
   };
}

void registerMoreAdvancedComponentUnitTest()
{
   // A static local is built on the first call and lives until the program ends, so calling this
   // again does not register the test twice.
   static TestRegistration<MoreAdvancedComponentTest> registration("Component/MoreAdvancedComponent");
}

void registerSimpleComponentUnitTest()
{
   static TestRegistration<TestSimpleComponent> registration("Components/SimpleComponent");
}

void registerBehaviorComponentUnitTest()
{
   static TestRegistration<TestComponentInterfacing> registration("Components/BehaviorComponent");
}

void registerCompositionUnitTest()
{
   // Runs the same test class as "Components/BehaviorComponent" under a second name, so a change
   // to TestComponentInterfacing affects both entries.
   static TestRegistration<TestComponentInterfacing> registration("Components/Composition");
}
