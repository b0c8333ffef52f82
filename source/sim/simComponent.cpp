/*
 * Keeps a tree of components in which registering the top object drives all the others. onAdd
 * publishes interfaces and then registers the children depth first; onRemove unregisters them and
 * then deletes the direct children, whose own removal deals with theirs. Changes to the child list
 * are made under the component lock, and the walks that call register and unregister hooks go over
 * a copy of it. A deletion watch on each added child takes it off the list if it is deleted
 * elsewhere.
 */
#include "sim/simComponent.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "platform/platformString.h"
#include "sim/simManager.h"
#include "sim/simObjectTextForm.h"

ImplementConsoleClass(SimComponent);

SimComponent::SimComponent() : SimObject(LinkClassName | LinkSuperClassName), mEnabled(true) {}

SimComponent::~SimComponent()
{
   // Whoever held the lock has finished with the list.
   lockComponents();
   unlockComponents();
}

void SimComponent::initPersistFields()
{
   addProtectedField("Enabled", TypeBool, Offset(mEnabled, SimComponent), &setEnabledField);
   Parent::initPersistFields();
}

bool SimComponent::setEnabledField(ConsoleObject* object, const char* data)
{
   // The virtual setter is used so that a subclass's override also sees changes made through the
   // field.
   static_cast<SimComponent*>(object)->setEnabledFlag(strToBool(data));
   return false;
}

// ---- The component tree ---------------------------------------------------------------------------

SimComponent* SimComponent::getComponent(S32 index) const
{
   return index >= 0 && U32(index) < mComponentList.size() ? mComponentList[U32(index)] : nullptr;
}

// The lock is held only while copying, so callbacks made from the copy run without it. The copy
// holds plain pointers and does not keep the components alive.
Vector<SimComponent*> SimComponent::copyComponentList()
{
   lockComponents();
   Vector<SimComponent*> copy(mComponentList);
   unlockComponents();
   return copy;
}

bool SimComponent::addComponent(SimComponent* component)
{
   if (!component)
   {
      return false;
   }
   lockComponents();
   // This test comes before the callback, so adding a child twice neither calls onComponentAdd
   // again nor lists it twice.
   if (mComponentList.contains(component))
   {
      unlockComponents();
      return true;
   }
   // The component may decline here. Its owner, list entry and deletion watch are set only after
   // it accepts, so a refusal leaves nothing to undo.
   if (!component->onComponentAdd(this))
   {
      unlockComponents();
      return false;
   }
   component->mOwner = this;
   mComponentList.push_back(component);
   // A child deleted on its own leaves the list.
   component->watchDeletion(this);
   unlockComponents();
   return true;
}

bool SimComponent::removeComponent(SimComponent* component)
{
   lockComponents();
   const S32 index = mComponentList.find_next(component);
   if (index < 0)
   {
      unlockComponents();
      return false;
   }
   // The callback runs while the component is still listed and owned, so it can still reach its
   // owner. Removal only detaches the component; it is not deleted.
   component->onComponentRemove(this);
   component->mOwner = nullptr;
   // The callback may have changed the list.
   const S32 position = mComponentList.find_next(component);
   // The position is looked up again because index may be stale. With children A, B and C, B is at
   // 1; if B's callback removes A, B moves to 0 and erasing at 1 would drop C. A negative position
   // means the callback already took the component off.
   if (position >= 0)
   {
      mComponentList.erase(U32(position));
      unwatchDeletion(component);
   }
   unlockComponents();
   return true;
}

bool SimComponent::clearComponentList()
{
   lockComponents();
   for (SimComponent* component : mComponentList)
   {
      // Without this, a former child's deletion would still notify this object.
      unwatchDeletion(component);
   }
   mComponentList.clear();
   unlockComponents();
   return true;
}

void SimComponent::onDeleteNotify(SimObject* object)
{
   lockComponents();
   // An object that is not a listed child gives -1, and then only the parent handles the notice.
   const S32 index = mComponentList.find_next(static_cast<SimComponent*>(object));
   if (index >= 0)
   {
      mComponentList.erase(U32(index));
   }
   unlockComponents();
   Parent::onDeleteNotify(object);
}

// An unregistered component has no namespaces yet, so no script can answer.
bool SimComponent::onComponentAdd(SimComponent* target)
{
   if (getNamespace())
   {
      Con::callMethod(this, 2, "onComponentAdd", target->getIdString());
   }
   // The script's answer is ignored; only an override returning false can decline.
   return true;
}

void SimComponent::onComponentRemove(SimComponent* target)
{
   if (getNamespace())
   {
      Con::callMethod(this, 2, "onComponentRemove", target->getIdString());
   }
}

bool SimComponent::onComponentRegister(SimComponent* owner)
{
   // During registration owner is the top object, not the direct parent. If A holds B and B holds
   // C, registering A leaves C's mOwner at A.
   mOwner = owner;
   return true;
}

void SimComponent::onComponentUnregister()
{
   mOwner = nullptr;
}

void SimComponent::registerInterfaces(SimComponent*) {}

StringTableEntry SimComponent::getComponentTypeName() const
{
   return StringTable::insert(getClassRep()->getClassName());
}

void SimComponent::setEnabledFlag(bool enabled)
{
   mEnabled = enabled;
}

bool SimComponent::getInterfaces(ComponentInterfaceList* outList, const char* type, const char* name,
                                 const SimComponent* requester, bool excludeRequester)
{
   return mInterfaceCache.enumerate(outList, type, name, requester, excludeRequester) > 0;
}

bool SimComponent::registerCachedInterface(SimComponent* component, SimComponent* owner, const char* type,
                                           const char* name, ComponentInterface* interface)
{
   interface->setOwner(component);
   // Climbs the owner links, so an interface published at B, whose owner is A, enters B's cache
   // and then A's. The climb stops at the first cache that refuses it.
   for (SimComponent* at = owner; at; at = at->mOwner)
   {
      if (!at->mInterfaceCache.add(type, name, component, interface))
      {
         return false;
      }
   }
   return true;
}

// ---- Registration ---------------------------------------------------------------------------------

bool SimComponent::processArguments(S32 argc, const char** argv)
{
   for (S32 i = 0; i < argc; i++)
   {
      SimComponent* component = dynamic_cast<SimComponent*>(Sim::findObject(argv[i]));
      if (component)
      {
         addComponent(component);
      }
      else
      {
         // A name that finds nothing, or an object of another class, is reported and skipped; the
         // remaining arguments are still handled.
         Con::print("SimComponent::processArguments - Invalid Component Object \"%s\"", argv[i]);
      }
   }
   return true;
}

void SimComponent::registerChildInterfaces(SimComponent* top)
{
   lockComponents();
   for (SimComponent* child : mComponentList)
   {
      // The link lasts just for this call, so that a child publishing with itself as owner also
      // reaches this object's cache. The lasting owner is set later by onComponentRegister.
      child->mOwner = this;
      child->registerInterfaces(top);
      child->mOwner = nullptr;
      child->registerChildInterfaces(top);
   }
   unlockComponents();
}

bool SimComponent::registerChildComponents(SimComponent* top)
{
   // Script callbacks of the components may change the list; the walk holds what it visits.
   for (SimComponent* child : copyComponentList())
   {
      SimObjectPtr<SimComponent> held = child;
      // The order matters: the callback may delete the child, so held is tested before the
      // recursion uses it. One refusal ends the walk and makes onAdd return false.
      if (!child->onComponentRegister(top) || !held || !held->registerChildComponents(top))
      {
         return false;
      }
   }
   return true;
}

void SimComponent::unregisterChildComponents()
{
   for (SimComponent* child : copyComponentList())
   {
      child->onComponentUnregister();
      child->unregisterChildComponents();
   }
}

bool SimComponent::onAdd()
{
   if (!Parent::onAdd())
   {
      return false;
   }
   // Both interface steps come before any onComponentRegister, so a component can find there what
   // a sibling registered after it has published.
   registerInterfaces(this);
   registerChildInterfaces(this);
   return registerChildComponents(this);
}

void SimComponent::onRemove()
{
   // The whole tree is told before the loop below deletes anything.
   unregisterChildComponents();
   lockComponents();
   while (!mComponentList.empty())
   {
      SimComponent* child = mComponentList.first();
      // The child leaves the list and loses its watch before it is deleted, so its deletion does
      // not come back through onDeleteNotify. Taking the first entry anew each time keeps the loop
      // valid if a deletion changes the list.
      mComponentList.erase(0);
      unwatchDeletion(child);
      const U32 flags = child->getFlags();
      // A registered child must go through deleteObject, and one that never was is deleted
      // directly. A child already marked Deleted or Removed is left alone, since its end has
      // begun.
      if (flags & Added)
      {
         child->deleteObject();
      }
      else if (!(flags & (Deleted | Removed)))
      {
         delete child;
      }
   }
   unlockComponents();
   Parent::onRemove();
}

// ---- Text form ------------------------------------------------------------------------------------

bool SimComponent::writeField(StringTableEntry fieldName, const char* value)
{
   // Interned names can be compared by pointer. The parent's refusals still stand.
   return Parent::writeField(fieldName, value) && fieldName != StringTable::insert("owner");
}

void SimComponent::write(Stream& stream, U32 tabStop, U32 flags)
{
   using namespace SimObjectTextForm;
   lockComponents();
   // An unselected component writes no block of its own but still asks its children, at the same
   // tab stop, so a selected child appears one level further out.
   if ((flags & SelectedOnly) && !isSelected())
   {
      for (SimComponent* component : mComponentList)
      {
         component->write(stream, tabStop, flags);
      }
      unlockComponents();
      return;
   }
   writeOpeningLine(stream, this, tabStop);
   writeFields(stream, tabStop + 1);
   if (!mComponentList.empty())
   {
      writeText(stream, "\r\n");
      writeTabs(stream, tabStop + 1);
      writeText(stream, "// Note: This is a list of behaviors, not arbitrary SimObjects as in a SimGroup or SimSet.\r\n");
      writeText(stream, "\r\n");
      for (SimComponent* component : mComponentList)
      {
         // The flags pass down unchanged, so SelectedOnly filters the children of a selected
         // component too.
         component->write(stream, tabStop + 1, flags);
      }
   }
   writeClosingLine(stream, tabStop);
   unlockComponents();
}

// ---- Script methods -------------------------------------------------------------------------------

ConsoleMethod(SimComponent, addComponents, bool, 3, 64, "%obj.addComponents( %compObjName, %compObjName2, ... )")
{
   // The method name and the object's id fill the first two places, so component names start at 2
   // and the limit of 64 leaves room for 62.
   for (S32 i = 2; i < argc; i++)
   {
      SimComponent* component = dynamic_cast<SimComponent*>(Sim::findObject(argv[i]));
      if (component)
      {
         object->addComponent(component);
      }
      else
      {
         Con::print("SimComponent::addComponents - Invalid Component Object \"%s\"", argv[i]);
      }
   }
   // True means that the arguments were gone through, not that every component was accepted.
   return true;
}

ConsoleMethod(SimComponent, removeComponents, bool, 3, 64,
              "%obj.removeComponents( %compObjName, %compObjName2, ... )")
{
   for (S32 i = 2; i < argc; i++)
   {
      SimComponent* component = dynamic_cast<SimComponent*>(Sim::findObject(argv[i]));
      if (component)
      {
         object->removeComponent(component);
      }
      else
      {
         Con::print("SimComponent::removeComponents - Invalid Component Object \"%s\"", argv[i]);
      }
   }
   // As with adding, the result does not tell whether each named component was a child.
   return true;
}

ConsoleMethod(SimComponent, getComponentCount, S32, 2, 2, "() Get the current component count")
{
   return S32(object->getComponentCount());
}

ConsoleMethod(SimComponent, getComponent, S32, 3, 3, "(idx) Get the component corresponding to the given index.")
{
   const S32 index = strToInt(argv[2]);
   SimComponent* component = object->getComponent(index);
   if (!component)
   {
      Con::error("SimComponent::getComponent - Invalid index %d", index);
      // After the error, scripts get 0 in place of an id.
      return 0;
   }
   return S32(component->getId());
}

ConsoleMethod(SimComponent, setEnabled, void, 3, 3, "(enabled) Sets or unsets the enabled flag")
{
   object->setEnabledFlag(strToBool(argv[2]));
}

ConsoleMethod(SimComponent, isEnabled, bool, 2, 2, "() Check whether SimComponent is currently enabled")
{
   return object->isEnabled();
}

void registerSimComponentMethods()
{
   ConsoleDeclareMethod(SimComponent, addComponents);
   ConsoleDeclareMethod(SimComponent, removeComponents);
   ConsoleDeclareMethod(SimComponent, getComponentCount);
   ConsoleDeclareMethod(SimComponent, getComponent);
   ConsoleDeclareMethod(SimComponent, setEnabled);
   ConsoleDeclareMethod(SimComponent, isEnabled);
}
