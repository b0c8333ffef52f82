/*
 * Lets an object carry an ordered set of behavior instances and offers script method calls to them
 * before its own handling. Instances enter through attachBehavior, called from script or from
 * addBehaviors, which rebuilds them from the numbered record fields that write produces.
 * handlesConsoleMethod claims a call when an instance defines the method; callMethodArgList then
 * runs it on those instances in set order and finishes with the parent. The flag mInBehaviorCall
 * keeps calls made meanwhile from being routed to the behaviors again. Script callbacks can change
 * the set or delete objects, so the order of steps around them matters.
 */
#include "sim/behaviorComponent.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/escapeString.h"
#include "console/namespace.h"
#include "console/scriptEvalState.h"
#include "console/stringUnit.h"
#include "core/scratchAllocator.h"
#include "platform/platformString.h"
#include "sim/behaviorInstance.h"
#include "sim/behaviorTemplate.h"
#include "sim/simManager.h"
#include "sim/simObjectTextForm.h"

ImplementConsoleClass(BehaviorComponent);

namespace
{
   // "_behavior" with the longest S32 and the terminator takes 9 + 11 + 1 = 21 bytes.
   constexpr U32 RecordNameSize = 32;

   // Whether the instance's namespace defines the method.
   bool definesMethod(SimObject* instance, StringTableEntry name)
   {
      return instance->getNamespace() && instance->getNamespace()->lookup(name);
   }

   // write builds the same field name with a format of its own. The two must stay alike, or
   // addBehaviors will not find saved records.
   const char* recordName(char* buffer, U32 size, S32 index)
   {
      strFormat(buffer, size, "_behavior%d", index);
      return buffer;
   }
}

// ---- BehaviorInterface ----------------------------------------------------------------------------

BehaviorComponent* BehaviorInterface::component() const
{
   // The cast is unchecked, so the owner must be a BehaviorComponent. A null owner stays null,
   // which the forwarding methods test for.
   return static_cast<BehaviorComponent*>(getOwner());
}

bool BehaviorInterface::attach(BehaviorInstance* instance)
{
   return component() && component()->attachBehavior(instance);
}

bool BehaviorInterface::detach(BehaviorInstance* instance)
{
   // Detaching through the interface also asks for the instance to be deleted; only the
   // component's own method leaves that choice to the caller.
   return component() && component()->detachBehavior(instance, true);
}

SimSet* BehaviorInterface::getBehaviorSet()
{
   return component() ? component()->getBehaviorSet() : nullptr;
}

BehaviorInstance* BehaviorInterface::behaviorAt(S32 index)
{
   return component() ? component()->behaviorAt(index) : nullptr;
}

BehaviorInstance* BehaviorInterface::findBehaviorByTemplate(StringTableEntry templateName)
{
   return component() ? component()->findBehaviorByTemplate(templateName) : nullptr;
}

void BehaviorInterface::detachAll()
{
   if (component())
   {
      component()->detachAllBehaviors();
   }
}

bool BehaviorInterface::reorder(BehaviorInstance* instance, S32 index)
{
   return component() && component()->reorderBehavior(instance, index);
}

S32 BehaviorInterface::count()
{
   return component() ? component()->behaviorCount() : 0;
}

const char* BehaviorInterface::callMethod(S32 argc, const char** argv)
{
   return component() ? component()->callMethodArgList(argc, argv, false) : "";
}

// ---- BehaviorComponent ----------------------------------------------------------------------------

BehaviorComponent::BehaviorComponent() : mInBehaviorCall(false) {}

BehaviorComponent::~BehaviorComponent()
{
   // This runs no onBehaviorRemove; those callbacks belong to detachAllBehaviors, which onRemove
   // calls.
   mBehaviors.removeAllObjects();
}

BehaviorInstance* BehaviorComponent::behaviorAt(S32 index)
{
   // An index outside the set gives null. The cast relies on the set holding only BehaviorInstance
   // objects, the type attachBehavior puts in.
   return index >= 0 && U32(index) < mBehaviors.size() ? static_cast<BehaviorInstance*>(mBehaviors.at(U32(index)))
                                                        : nullptr;
}

// Names are compared by pointer, so templateName must come from the StringTable. If several
// instances share a template, the first in set order is returned.
BehaviorInstance* BehaviorComponent::findBehaviorByTemplate(StringTableEntry templateName)
{
   for (SimObject* member : mBehaviors)
   {
      BehaviorInstance* instance = static_cast<BehaviorInstance*>(member);
      if (instance->getTemplate() && instance->getTemplate()->getName() == templateName)
      {
         return instance;
      }
   }
   return nullptr;
}

// Refuses null and instances that are not registered. Membership and owner are set before
// onBehaviorAdd runs, so the script already finds the instance in place.
bool BehaviorComponent::attachBehavior(BehaviorInstance* instance)
{
   if (!instance || !instance->isProperlyAdded())
   {
      return false;
   }
   mBehaviors.pushObject(instance);
   setRoutesMethods();
   instance->setBehaviorOwner(this);
   if (definesMethod(instance, StringTable::insert("onBehaviorAdd")))
   {
      Con::callMethod(instance, 1, "onBehaviorAdd");
   }
   return true;
}

// Takes the instance out of the set before onBehaviorRemove runs, so the callback sees the object
// without it. False means it was null or no member.
bool BehaviorComponent::detachBehavior(BehaviorInstance* instance, bool deleteIt)
{
   if (!instance || mBehaviors.empty() || !mBehaviors.isMember(instance))
   {
      return false;
   }
   mBehaviors.removeObject(instance);
   // The callback may delete the instance itself. The held pointer then tests false, and
   // deleteObject is not called on an object that is gone.
   SimObjectPtr<SimObject> held = instance;
   if (definesMethod(instance, StringTable::insert("onBehaviorRemove")))
   {
      Con::callMethod(instance, 1, "onBehaviorRemove");
   }
   if (deleteIt && held)
   {
      instance->deleteObject();
   }
   return true;
}

void BehaviorComponent::detachAllBehaviors()
{
   // The set is asked for its first member on each turn instead of being iterated, because a
   // callback may add or remove members.
   while (!mBehaviors.empty())
   {
      const U32 before = mBehaviors.size();
      BehaviorInstance* first = static_cast<BehaviorInstance*>(mBehaviors.first());
      detachBehavior(first, true);
      // A callback that put the instance back must not keep the loop going forever.
      if (mBehaviors.size() >= before)
      {
         mBehaviors.removeObject(first);
      }
   }
}

bool BehaviorComponent::reorderBehavior(BehaviorInstance* instance, S32 index)
{
   // The count itself is a valid index: with three behaviors, index 3 passes a null target instead
   // of reading past the last member.
   if (index < 0 || index > behaviorCount())
   {
      return false;
   }
   SimObject* target = index == behaviorCount() ? nullptr : mBehaviors.at(U32(index));
   return mBehaviors.reOrder(instance, target);
}

// Reads records from _behavior0 upward and stops at the first empty one, so a gap in the numbering
// hides those after it. A record is a template name followed by pairs of field name and value, all
// separated by TABs.
void BehaviorComponent::addBehaviors()
{
   for (S32 n = 0;; n++)
   {
      char name[RecordNameSize];
      StringTableEntry field = StringTable::insert(recordName(name, sizeof(name), n));
      const char* stored = getDataField(field, nullptr);
      if (!stored[0])
      {
         break;
      }
      // The restore below runs script; the record is read from a copy of its own.
      CallArguments record(1, &stored);
      const char* text = record.argv()[0];
      const S32 units = StringUnit::getUnitCount(text, "\t");
      StringTableEntry templateName = StringTable::insert(StringUnit::getUnit(text, 0, "\t"));
      // The result is null both when no object has the name and when the object found is not a
      // template.
      BehaviorTemplate* behaviorTemplate = dynamic_cast<BehaviorTemplate*>(Sim::findObject(templateName));
      if (behaviorTemplate)
      {
         if (BehaviorInstance* instance = behaviorTemplate->instantiate())
         {
            // Unit 0 is the template name, so pairs start at 1. With 3 units the loop sets one
            // pair, units 1 and 2; with 4 units the last name has no value and is skipped.
            for (S32 unit = 1; unit + 1 < units; unit += 2)
            {
               StringTableEntry fieldName = StringTable::insert(StringUnit::getUnit(text, unit, "\t"));
               instance->setDataField(fieldName, nullptr, StringUnit::getUnit(text, unit + 1, "\t"));
            }
            // Attaching comes after the fields are set, so onBehaviorAdd sees the restored values.
            attachBehavior(instance);
         }
      }
      else if (isScriptMethod("onBehaviorMissing"))
      {
         // The object's script is told the missing name and can react; the warning is printed only
         // when it has no such method.
         Con::callMethod(this, 2, "onBehaviorMissing", templateName);
      }
      else
      {
         Con::warn("BehaviorComponent::addBehaviors - Missing Behavior %s", templateName);
      }
      // The record is cleared whether or not it could be restored, so a later call does not attach
      // the same behavior twice.
      setDataField(field, nullptr, "");
   }
}

bool BehaviorComponent::onAdd()
{
   if (!Parent::onAdd())
   {
      return false;
   }
   // When this is deferred the records stay in their fields, and addBehaviors must be called later
   // for them to take effect.
   if (!defersAddBehaviors())
   {
      addBehaviors();
   }
   return true;
}

void BehaviorComponent::onRemove()
{
   // The behaviors go before the parent's removal, so their callbacks still run on an object whose
   // parent part is in place.
   detachAllBehaviors();
   Parent::onRemove();
}

void BehaviorComponent::registerInterfaces(SimComponent* owner)
{
   // The pointer registered is to a member of this component, so the interface must not be used
   // after the component is gone.
   registerCachedInterface(this, owner, nullptr, "behaviors", &mInterface);
}

// Writes the object as script text: opening line, fields, one record per behavior, closing line.
// When only selected objects are wanted and this one is not, it writes nothing of its own but
// still passes the request to its components. Both ways out must release the component lock.
void BehaviorComponent::write(Stream& stream, U32 tabStop, U32 flags)
{
   using namespace SimObjectTextForm;
   lockComponents();
   if ((flags & SelectedOnly) && !isSelected())
   {
      for (U32 i = 0; i < getComponentCount(); i++)
      {
         getComponent(S32(i))->write(stream, tabStop, flags);
      }
      unlockComponents();
      return;
   }
   writeOpeningLine(stream, this, tabStop);
   writeFields(stream, tabStop + 1);
   // Numbering by position leaves no gaps, which addBehaviors depends on when it reads the records
   // back.
   for (U32 i = 0; i < mBehaviors.size(); i++)
   {
      // The line is script that runs when the file is executed: the whole payload is escaped.
      Vector<char> payload;
      static_cast<BehaviorInstance*>(mBehaviors.at(i))->writeBehaviorFields(payload);
      // The escaping step is given only an address, so the payload needs a terminator to mark its
      // end.
      payload.push_back('\0');
      const ScratchMark mark;
      // Each payload byte may grow to four when escaped: a payload of 10 bytes, terminator
      // included, gets 41.
      char* escaped = static_cast<char*>(ScratchAllocator::alloc(payload.size() * 4 + 1));
      Con::expandEscapeString(escaped, payload.address());
      // The name with a ten-digit index takes 19 characters; the blanks, equals sign and quote add
      // 4 and the terminator 1, 24 in all.
      char head[RecordNameSize + 8];
      strFormat(head, sizeof(head), "_behavior%u = \"", i);
      writeTabs(stream, tabStop + 1);
      writeText(stream, head);
      writeText(stream, escaped);
      writeText(stream, "\";\r\n");
   }
   writeClosingLine(stream, tabStop);
   unlockComponents();
}

// Uses the same three conditions as callMethodArgList: there are behaviors, none of their calls is
// running, and the method is not "delete". Change them together, or calls will be claimed here
// that are not routed there.
bool BehaviorComponent::handlesConsoleMethod(const char* name, S32* routing)
{
   if (!mBehaviors.empty() && !mInBehaviorCall && strCompareNoCase(name, "delete") != 0)
   {
      StringTableEntry method = StringTable::insert(name);
      for (SimObject* instance : mBehaviors)
      {
         if (definesMethod(instance, method))
         {
            *routing = -2;
            return true;
         }
      }
   }
   return Parent::handlesConsoleMethod(name, routing);
}

// Runs the method on the behaviors that define it, then always on the parent if this object still
// exists. Results of the behaviors are dropped; the caller gets the parent's result.
const char* BehaviorComponent::callMethodArgList(S32 argc, const char** argv, bool callOnThis)
{
   if (mBehaviors.empty() || mInBehaviorCall || strCompareNoCase(argv[0], "delete") == 0)
   {
      return Parent::callMethodArgList(argc, argv, callOnThis);
   }
   // The behaviours' scripts may delete this object or any instance, and reuse the console's
   // argument buffers, so every call below works on a copy of the texts.
   StringTableEntry name = StringTable::insert(argv[0]);
   CallArguments copy(argc, argv);
   const char** args = copy.argv();
   const char* callerId = argc > 1 ? args[1] : nullptr;
   SimObjectPtr<SimObject> self = this;
   // self is tested before the set is touched, since the set dies with this object. The size is
   // read anew on each turn because a script may attach or detach behaviors.
   for (U32 i = 0; self && i < mBehaviors.size(); i++)
   {
      SimObjectPtr<SimObject> instance = mBehaviors.at(i);
      Namespace::Member* member = instance->getNamespace() ? instance->getNamespace()->lookup(name) : nullptr;
      if (!member)
      {
         continue;
      }
      // The longest U32 has ten digits, so 16 bytes leave room for the terminator.
      char idText[16];
      strFormat(idText, sizeof(idText), "%u", instance->getId());
      // The texts are set again on each turn because the script run before may have changed the
      // array.
      args[0] = name;
      if (argc > 1)
      {
         // The method receives the instance's id in place of the object's, so the script acts on
         // the behavior.
         args[1] = idText;
      }
      // While this is set, a call on the object goes straight to the parent. A behavior can thus
      // call the method of the same name on its object without starting this loop again.
      mInBehaviorCall = true;
      SimObject* previousThis = gEvalState.thisObject;
      gEvalState.thisObject = instance;
      member->execute(&gEvalState, argc, args);
      // Restored even if this object was deleted, because the evaluation state is global and the
      // calling script still needs its own value.
      gEvalState.thisObject = previousThis;
      // Clearing the flag after the object was deleted would write into freed memory.
      if (self)
      {
         mInBehaviorCall = false;
      }
   }
   if (!self)
   {
      return "";
   }
   args[0] = name;
   if (argc > 1)
   {
      // After the loop this slot may still point at idText, which is out of scope; the parent
      // needs the id the caller passed.
      args[1] = callerId;
   }
   return Parent::callMethodArgList(argc, args, callOnThis);
}

// ---- Script methods -------------------------------------------------------------------------------

ConsoleMethod(BehaviorComponent, addBehavior, bool, 3, 3, "(BehaviorInstance bi) - Add a behavior to the object")
{
   // A name that finds nothing, or an object of another type, becomes null, and attachBehavior
   // answers false.
   return object->attachBehavior(dynamic_cast<BehaviorInstance*>(Sim::findObject(argv[2])));
}

ConsoleMethod(BehaviorComponent, removeBehavior, bool, 3, 4,
              "(BehaviorInstance bi, [bool deleteBehavior = true]) - Remove a behavior from the object")
{
   // Without the third argument the instance is deleted; a false value keeps it alive for further
   // use.
   const bool deleteIt = argc > 3 ? strToBool(argv[3]) : true;
   return object->detachBehavior(dynamic_cast<BehaviorInstance*>(Sim::findObject(argv[2])), deleteIt);
}

ConsoleMethod(BehaviorComponent, clearBehaviors, void, 2, 2, "() - Clear all behavior instances from this object")
{
   object->detachAllBehaviors();
}

ConsoleMethod(BehaviorComponent, getBehaviorByIndex, S32, 3, 3, "(int index) - Gets a particular behavior")
{
   BehaviorInstance* instance = object->behaviorAt(strToInt(argv[2]));
   // Script gets 0 for an index without a behavior.
   return instance ? S32(instance->getId()) : 0;
}

ConsoleMethod(BehaviorComponent, getBehavior, S32, 3, 3,
              "(string BehaviorTemplateName) - gets a behavior instance by its template name")
{
   // The name must be interned first, because the search compares pointers.
   BehaviorInstance* instance = object->findBehaviorByTemplate(StringTable::insert(argv[2]));
   return instance ? S32(instance->getId()) : 0;
}

ConsoleMethod(BehaviorComponent, reOrder, bool, 3, 3, "(BehaviorInstance inst) - Moves the behavior to the front")
{
   BehaviorInstance* instance = dynamic_cast<BehaviorInstance*>(Sim::findObject(argv[2]));
   // The tests run from left to right: null never reaches isMember, and an instance of another
   // object is never reordered here. Index 0 is the front.
   return instance && object->getBehaviorSet()->isMember(instance) && object->reorderBehavior(instance, 0);
}

ConsoleMethod(BehaviorComponent, getBehaviorCount, S32, 2, 2, "() - Get the count of behaviors on an object.")
{
   return object->behaviorCount();
}

// Each script method defined above has its line here under the same name; keep the two lists
// together when adding or renaming one.
void registerBehaviorComponentMethods()
{
   ConsoleDeclareMethod(BehaviorComponent, addBehavior);
   ConsoleDeclareMethod(BehaviorComponent, removeBehavior);
   ConsoleDeclareMethod(BehaviorComponent, clearBehaviors);
   ConsoleDeclareMethod(BehaviorComponent, getBehaviorByIndex);
   ConsoleDeclareMethod(BehaviorComponent, getBehavior);
   ConsoleDeclareMethod(BehaviorComponent, reOrder);
   ConsoleDeclareMethod(BehaviorComponent, getBehaviorCount);
}
