// Components: the child list and its callbacks, registration through the owner, interfaces and
// their cache, and script methods forwarded to enabled children.

#include "support/scriptSimTest.h"

#include "sim/simObjectPtr.h"
#include "sim/simpleComponent.h"

#include <algorithm>
#include <string>

namespace
{
   class ComponentTest : public ScriptSimTest
   {
   protected:
      // Matches a whole line: the text must equal the printed line exactly, so a longer line that
      // merely contains it does not count.
      bool printedLine(const std::string& text) const
      {
         return std::ranges::count(printed(), text) > 0;
      }

      // Matches a part of a line, which suits checks that no message of some kind appeared,
      // whatever the rest of it says.
      bool printedAnything(const std::string& part) const
      {
         return std::ranges::any_of(printed(),
                            [&](const std::string& line) { return line.find(part) != std::string::npos; });
      }
   };
}

TEST_F(ComponentTest, AddingAComponentTwiceKeepsOneEntryAndCallsBackOnce)
{
   // The callback appends the owner's name to $adds, so a second callback for the same child would
   // leave "TopTop". The second addComponents call passes a child already in the list and a name
   // that belongs to no object.
   run("function Counted::onComponentAdd(%this, %target) { $adds = $adds @ %target.getName(); }"
       "new SimComponent(Top); new SimComponent(Child) { class = Counted; };"
       "Top.addComponents(Child); Top.addComponents(Child, NoSuchThing);");
   EXPECT_EQ(variable("$adds"), "Top");
   EXPECT_EQ(run("return Top.getComponentCount() SPC Top.getComponent(0).getName();"), "1 Child");
   EXPECT_TRUE(printedLine("SimComponent::addComponents - Invalid Component Object \"NoSuchThing\""));
   // Removal reports success as 1, and the count of 0 shows that the repeated add left no second
   // entry behind.
   EXPECT_EQ(run("return Top.removeComponents(Child) SPC Top.getComponentCount();"), "1 0");
}

TEST_F(ComponentTest, AnIndexOutsideTheListIsAnError)
{
   // With one child the only valid index is 0, so -1 and 1 are the nearest wrong values on either
   // side.
   run("new SimComponent(Top) {}; new SimComponent(Child); Top.addComponents(Child);");
   EXPECT_EQ(run("return Top.getComponent(-1);"), "0");
   EXPECT_TRUE(printedLine("SimComponent::getComponent - Invalid index -1"));
   EXPECT_EQ(run("return Top.getComponent(1);"), "0");
   EXPECT_TRUE(printedLine("SimComponent::getComponent - Invalid index 1"));
}

TEST_F(ComponentTest, MethodsRunOnEnabledChildrenLastFirstThenOnTheObject)
{
   // Both functions append their own name and the argument to $log, so the log shows who ran, in
   // which order and with what argument.
   run("function First::ping(%this, %a) { $log = $log @ \"first\" @ %a @ \";\"; }"
       "function Second::ping(%this, %a) { $log = $log @ \"second\" @ %a @ \";\"; }"
       "new DynamicConsoleMethodComponent(Boss);"
       "new DynamicConsoleMethodComponent(One) { class = First; };"
       "new DynamicConsoleMethodComponent(Two) { class = Second; };"
       "Boss.addComponents(One, Two);");
   // Boss has no ping of its own yet, so the call goes to the children alone. Two was added last
   // and therefore runs first.
   run("Boss.ping(1);");
   EXPECT_EQ(variable("$log"), "second1;first1;");

   // A disabled child is skipped by forwarding but stays in the list, so enabling it again below
   // is enough to bring it back.
   run("$log = \"\"; Two.setEnabled(0); Boss.ping(2);");
   EXPECT_EQ(variable("$log"), "first2;");
   EXPECT_EQ(run("return Two.isEnabled();"), "0");

   // callMethod, like every callback native code sends, reaches the children before the object
   // even where the object defines the method itself.
   run("function Boss::ping(%this, %a) { $log = $log @ \"boss\" @ %a @ \";\"; return \"done\"; }");
   run("$log = \"\"; Two.setEnabled(1);");
   // The value returned is the one from Boss, which runs last; the children return nothing.
   EXPECT_EQ(run("return Boss.callMethod(ping, 3);"), "done");
   EXPECT_EQ(variable("$log"), "second3;first3;boss3;");
   // A plain script call finds Boss::ping on the object itself and does not go to the children, so
   // only "boss4;" is logged although both are enabled.
   run("$log = \"\"; Boss.ping(4);");
   EXPECT_EQ(variable("$log"), "boss4;");
}

TEST_F(ComponentTest, AMethodOnlyAChildDefinesRunsThereWithoutAWarning)
{
   // The method is defined in the namespace of the child's name. Host has none, so the call
   // succeeds only through forwarding, and %this must be the child and not the owner.
   run("function Kid::only(%this) { $ran = %this.getName(); }"
       "new DynamicConsoleMethodComponent(Host); new DynamicConsoleMethodComponent(Kid);"
       "Host.addComponents(Kid); Host.only();");
   EXPECT_EQ(variable("$ran"), "Kid");
   EXPECT_FALSE(printedAnything("Unknown command"));
}

TEST_F(ComponentTest, AChildThatDeletesItsOwnerEndsTheCallSafely)
{
   // Kid runs first, and its ping deletes Host, which takes Kid along while Kid's own method is
   // still running. The call must notice that and not go on to Host::ping.
   run("function Rebel::ping(%this) { Host.delete(); }"
       "function Host::ping(%this) { $hostRan = 1; }"
       "new DynamicConsoleMethodComponent(Host); new DynamicConsoleMethodComponent(Kid) { class = Rebel; };"
       "Host.addComponents(Kid); Host.callMethod(ping);");
   EXPECT_EQ(run("return isObject(Host) SPC isObject(Kid);"), "0 0");
   EXPECT_EQ(variable("$hostRan"), "");
}

TEST_F(ComponentTest, DeletingTheTopObjectDeletesItsChildren)
{
   // The tree is built from the bottom up, so deleting Top has to pass through Child to reach
   // Grandchild.
   run("new SimComponent(Top); new SimComponent(Child); new SimComponent(Grandchild);"
       "Child.addComponents(Grandchild); Top.addComponents(Child);");
   // A child deleted on its own leaves the list.
   run("new SimComponent(Loner); Top.addComponents(Loner); Loner.delete();");
   // Only Child is left: Loner took itself out of the list when it was deleted.
   EXPECT_EQ(run("return Top.getComponentCount();"), "1");
   run("Top.delete();");
   EXPECT_EQ(run("return isObject(Child) SPC isObject(Grandchild);"), "0 0");
}

TEST_F(ComponentTest, InterfacesAreCachedOnceAndStarCountsEveryRecord)
{
   // The two are joined before either is registered, so registering the owner must also bring in
   // the child and publish its interface.
   SimComponent* owner = new SimComponent;
   SimpleComponent* simple = new SimpleComponent;
   owner->addComponent(simple);
   ASSERT_TRUE(owner->registerObject());
   ComponentInterfaceList list;
   // The names are asked for here in a different case from the one used below, and both refer to
   // the same record, so matching ignores case.
   ASSERT_TRUE(owner->getInterfaces(&list, "EXAMPLE", "isFortyTwo"));
   ASSERT_EQ(list.size(), 1u);
   EXPECT_EQ(list[0]->getOwner(), simple);
   EXPECT_TRUE(list[0]->isValid());

   // The same component already has a record under these names, so a second one is refused and the
   // cache does not grow.
   EXPECT_FALSE(SimComponent::registerCachedInterface(simple, owner, "example", "isfortytwo", list[0]));
   // This interface lives on the stack while the owner's cache points to it, so the owner has to
   // be deleted before the function ends.
   SimpleComponentInterface other;
   EXPECT_TRUE(SimComponent::registerCachedInterface(owner, owner, "other", nullptr, &other));
   ComponentInterfaceList all;
   owner->getInterfaces(&all, "*");
   // One record is from the simple component and one is the "other" just added; the refused
   // duplicate would have made three.
   EXPECT_EQ(all.size(), 2u);
   // The only "example" record belongs to simple, so a search given simple and true finds nothing.
   // The list may be null when just the answer is wanted.
   EXPECT_FALSE(owner->getInterfaces(nullptr, "example", nullptr, simple, true));
   owner->deleteObject();
}

TEST_F(ComponentTest, AnOwnerWithOnlyAnAdvancedComponentFailsToRegister)
{
   SimComponent* owner = new SimComponent;
   // The component is registered by itself first, so the failure below comes from the owner's
   // registration. The held pointer turns null once the component is deleted.
   MoreAdvancedComponent* advanced = new MoreAdvancedComponent;
   ASSERT_TRUE(advanced->registerObject());
   SimObjectPtr<SimObject> held = advanced;
   owner->addComponent(advanced);
   EXPECT_FALSE(owner->registerObject());
   EXPECT_TRUE(held.isNull());
   // The owner never became registered, so it is freed with a plain delete and not through
   // deleteObject.
   delete owner;

   // Every interface is published before any component registers, so the order of addition
   // does not matter.
   for (bool simpleFirst : {true, false})
   {
      SimComponent* top = new SimComponent;
      SimpleComponent* simple = new SimpleComponent;
      MoreAdvancedComponent* needy = new MoreAdvancedComponent;
      // The two classes are siblings, so one arm of each choice is cast to their common base to
      // give the expression a type.
      top->addComponent(simpleFirst ? static_cast<SimComponent*>(simple) : needy);
      top->addComponent(simpleFirst ? static_cast<SimComponent*>(needy) : simple);
      EXPECT_TRUE(top->registerObject()) << simpleFirst;
      // The interface has to be found even when needy was added before the component that provides
      // it.
      EXPECT_TRUE(needy->hasValidInterface()) << simpleFirst;
      EXPECT_EQ(needy->getOwner(), top);
      // The owner destroys its unregistered children with itself.
      top->deleteObject();
   }
}
