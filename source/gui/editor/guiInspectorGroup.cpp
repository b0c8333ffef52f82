/*
 * Fills a collapsible group with rows for the target's fields and keeps them current. Registration
 * leads through onAdd to createContent, which makes the stack, and then to inspectGroup, which
 * walks the class's field list or, in the dynamic group, the target's own field dictionary. New
 * rows pass through addRow, which registers, lists and stacks them in that order. The row list
 * holds plain pointers, so a departing row has to be taken out of it, whereas the target, the
 * inspector and the stack are weak references tested before use.
 */
#include "gui/editor/guiInspectorGroup.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "gui/controls/guiIconButtonCtrl.h"
#include "gui/editor/guiInspector.h"
#include "gui/editor/guiInspectorField.h"
#include "gui/editor/inspectorScript.h"
#include "platform/platformString.h"
#include "sim/dynamicFieldDictionary.h"
#include "sim/simManager.h"

#include <algorithm>
#include <vector>

ImplementConsoleClass(GuiInspectorGroup);
ImplementConsoleClass(GuiInspectorDynamicGroup);

namespace
{
   // Registers a control made by the inspector, deleting it when it does not register.
   bool registerMade(SimObject* object, const char* name = nullptr)
   {
      if (!(name ? object->registerObjectNamed(name) : object->registerObject()))
      {
         // An object that failed to register is freed with plain delete; registered ones go
         // through deleteObject. After a false return the caller's pointer is dead.
         delete object;
         return false;
      }
      return true;
   }
}

GuiInspectorGroup::GuiInspectorGroup()
{
   mBounds = RectI(0, 0, 200, 20);
}

GuiInspectorGroup::GuiInspectorGroup(GuiInspector* inspector, const char* groupName, SimObject* target)
    : mTarget(target), mInspector(inspector)
{
   mBounds = RectI(0, 0, 200, 20);
   setCaption(groupName);
}

GuiInspector* GuiInspectorGroup::getInspector() const
{
   return mInspector;
}

bool GuiInspectorGroup::onAdd()
{
   setClassField(this, "Profile", "GuiInspectorGroupProfile");
   // createContent is virtual, so the dynamic group adds its button here. It has to succeed before
   // inspectGroup, which needs the row stack.
   if (!Parent::onAdd() || !createContent())
   {
      return false;
   }
   inspectGroup();
   return true;
}

void GuiInspectorGroup::onRemove()
{
   // Emptied before the parent's teardown, so a forgetRow call arriving during it finds nothing to
   // erase.
   mRows.clear();
   if (GuiInspector* inspector = mInspector)
   {
      inspector->forgetGroup(this);
   }
   Parent::onRemove();
}

void GuiInspectorGroup::forgetRow(GuiInspectorField* row)
{
   // A negative index means the row is not listed, which is harmless: a row that never reached the
   // list may still ask to be forgotten.
   const S32 index = mRows.find_next(row);
   if (index >= 0)
   {
      mRows.erase(U32(index));
   }
}

bool GuiInspectorGroup::createContent()
{
   GuiStackControl* stack = new GuiStackControl();
   setClassField(stack, "Profile", "GuiTransparentProfile");
   if (!registerMade(stack))
   {
      return false;
   }
   addObject(stack);
   setClassField(stack, "Padding", "0");
   // Set only once the stack is registered and added, so after a failure it stays null and
   // inspectGroup returns false.
   mRowStack = stack;
   return true;
}

// Datablock types come first and get a row for the type's class. Other types may name a row class,
// and a null result tells inspectGroup to make a plain text row.
GuiInspectorField* GuiInspectorGroup::findEditorFieldType(S32 typeId)
{
   ConsoleBaseType* type = ConsoleBaseType::getType(typeId);
   if (!type)
   {
      return nullptr;
   }
   if (type->refersToDatablock())
   {
      return new GuiInspectorDatablockField(type->typeDisplayName());
   }
   const char* className = type->getInspectorFieldType();
   if (!className)
   {
      return nullptr;
   }
   // The name may belong to a console class that is not a row; such an object is deleted and the
   // field falls back to a text row.
   ConsoleObject* made = AbstractClassRep::createByName(className);
   if (GuiInspectorField* row = dynamic_cast<GuiInspectorField*>(made))
   {
      return row;
   }
   delete made;
   return nullptr;
}

GuiInspectorField* GuiInspectorGroup::findField(const char* name)
{
   for (GuiInspectorField* row : mRows)
   {
      if (strCompareNoCase(row->getFieldName(), name) == 0)
      {
         return row;
      }
   }
   return nullptr;
}

bool GuiInspectorGroup::addRow(GuiInspectorField* row)
{
   if (!registerMade(row))
   {
      return false;
   }
   // Read after the row has registered, in case the stack went away meanwhile. The row is
   // registered by now, so it needs deleteObject.
   GuiStackControl* stack = mRowStack;
   if (!stack)
   {
      row->deleteObject();
      return false;
   }
   mRows.push_back(row);
   stack->addObject(row);
   return true;
}

bool GuiInspectorGroup::inspectGroup()
{
   SimObject* target = mTarget;
   GuiStackControl* stack = mRowStack;
   if (!target || !stack || !target->getClassRep())
   {
      return false;
   }
   // Becomes null if the group is deleted while rows are made or refreshed; the loops stop on it,
   // and no member may be touched afterwards.
   const SimObjectPtr<GuiInspectorGroup> self(this);
   // Holds back the stack's layout while rows are added; the single restack after the loop places
   // them together.
   stack->setStackSuspended(true);
   const bool general = strCompareNoCase(getCaption(), "General") == 0;
   bool inside = false;
   bool created = false;
   const AbstractClassRep::FieldList& fields = target->getClassRep()->getFieldList();
   for (U32 i = 0; i < fields.size() && self && mTarget && mRowStack; i++)
   {
      const AbstractClassRep::Field& field = fields[i];
      if (field.type == AbstractClassRep::StartGroupFieldType || field.type == AbstractClassRep::EndGroupFieldType)
      {
         // A named group reacts only to its own markers, while "General" reacts to the markers of
         // every group, because it must know when a field lies in any of them.
         if (general || strCompareNoCase(field.pGroupname, getCaption()) == 0)
         {
            inside = field.type == AbstractClassRep::StartGroupFieldType;
         }
         continue;
      }
      // Equal flags mean the field belongs elsewhere: "General" (true) inside a group (true), or a
      // named group (false) outside its markers (false).
      if (field.type == AbstractClassRep::DeprecatedFieldType || general == inside)
      {
         continue;
      }

      // Counts of 0 and 1 both give one row without an index. A field "slot" with 3 elements gives
      // the rows slot0, slot1 and slot2.
      const U32 elements = field.elementCount < 2 ? 1 : field.elementCount;
      for (U32 element = 0; element < elements && self && mTarget; element++)
      {
         char index[16] = "";
         char rowName[512];
         if (field.elementCount >= 2)
         {
            strFormat(index, sizeof(index), "%u", element);
         }
         strFormat(rowName, sizeof(rowName), "%s%s", field.pFieldname, index);
         // Interned because the row keeps the pointer, and the local buffer ends with this pass.
         const char* arrayIndex = field.elementCount >= 2 ? StringTable::insert(index) : nullptr;
         // A row already present is only refreshed, which makes repeated calls cheap and free of
         // duplicates.
         if (GuiInspectorField* row = findField(rowName))
         {
            row->updateValue(row->getData());
            continue;
         }
         GuiInspectorField* row = findEditorFieldType(field.type);
         if (row)
         {
            // Target, group and field are given before addRow registers the row; edit controls
            // such as the enumeration's cannot be built without them.
            row->setTarget(target);
            row->setParent(this);
            row->setField(&field, arrayIndex);
         }
         else
         {
            row = new GuiInspectorField(this, target, &field);
            // The constructor takes no array index, so the field is set again together with it.
            row->setField(&field, arrayIndex);
         }
         // addRow stands left of the || so that it runs for every field, even once created is
         // true.
         created = addRow(row) || created;
      }
   }
   if (!self)
   {
      return false;
   }
   if (GuiStackControl* rows = mRowStack)
   {
      rows->setStackSuspended(false);
      rows->restack();
   }
   // A mere refresh leaves the group's height alone; it is fitted only when rows were added or
   // there are none.
   if (self && (created || mRows.empty()))
   {
      fitToContents();
      setUpdate();
   }
   return true;
}

void GuiInspectorGroup::animateToContents()
{
   const S32 expanded = calculateHeights();
   // A group without content shrinks to its header's height.
   animateTo(empty() ? getHeaderRect().extent.y : expanded);
}

// ---- Dynamic fields -------------------------------------------------------------------------------

GuiInspectorDynamicGroup::GuiInspectorDynamicGroup(GuiInspector* inspector, const char* groupName, SimObject* target)
    : Parent(inspector, groupName, target)
{
}

bool GuiInspectorDynamicGroup::createContent()
{
   if (!Parent::createContent())
   {
      return false;
   }
   GuiIconButtonCtrl* button = new GuiIconButtonCtrl();
   setClassField(button, "iconBitmap", "tools/gui/images/iconAdd");
   // The named profile is optional: without it, or if the name belongs to something else, the
   // button keeps its default.
   if (dynamic_cast<GuiControlProfile*>(Sim::findObject("EditorButton")))
   {
      setClassField(button, "Profile", "EditorButton");
   }
   setClassField(button, "command", InspectorScript::addFieldText(getId()).c_str());
   button->setSizingLeftCenter();
   // The button sits 20 units in from the right edge: at a width of 200 it covers 180 to 196.
   button->resizeTo(Point2I(mBounds.extent.x - 20, 2), Point2I(16, 16));
   if (!registerMade(button, "zAddButton"))
   {
      return false;
   }

   GuiControl* holder = new GuiControl();
   setClassField(holder, "Profile", "GuiTransparentProfile");
   holder->resizeTo(Point2I(0, 0), Point2I(mBounds.extent.x, 28));
   if (!registerMade(holder))
   {
      // The button is registered but has no parent yet, so nothing else would delete it.
      button->deleteObject();
      return false;
   }
   holder->addObject(button);
   mAddButtonHolder = holder;
   mRowStack->addObject(holder);
   return true;
}

void GuiInspectorDynamicGroup::clearFields()
{
   GuiStackControl* stack = mRowStack;
   GuiControl* holder = mAddButtonHolder;
   if (!stack)
   {
      return;
   }
   if (holder)
   {
      // Parked in the GUI group so that it is not among the stack's children deleted below.
      Sim::getGuiGroup()->addObject(holder);
   }
   // Rows dropped here are deleted: nothing refers to them again.
   for (const SimObjectPtr<GuiControl>& row : stack->childSnapshot())
   {
      // The snapshot stays steady while the stack loses children, and an entry turns null if
      // deleting an earlier row took it along.
      if (row)
      {
         row->deleteObject();
      }
   }
   mRows.clear();
   if (holder && mAddButtonHolder && mRowStack)
   {
      mRowStack->addObject(holder);
   }
}

StringTableEntry GuiInspectorDynamicGroup::findDynamicFieldEntry(const char* name)
{
   SimObject* target = mTarget;
   DynamicFieldDictionary* fields = target ? target->getFieldDictionary() : nullptr;
   if (!fields)
   {
      return nullptr;
   }
   // Searches every bucket so that a name differing only in case is found; "DynamicField"
   // therefore counts as taken for "dynamicField".
   for (U32 bucket = 0; bucket < DynamicFieldDictionary::HashTableSize; bucket++)
   {
      for (const DynamicFieldDictionary::Entry* entry = fields->getBucket(bucket); entry; entry = entry->next)
      {
         if (strCompareNoCase(entry->slotName, name) == 0)
         {
            return entry->slotName;
         }
      }
   }
   return nullptr;
}

bool GuiInspectorDynamicGroup::inspectGroup()
{
   SimObject* target = mTarget;
   if (!target)
   {
      return false;
   }
   const SimObjectPtr<GuiInspectorDynamicGroup> self(this);
   // Rows are rebuilt rather than refreshed, so fields that were removed or renamed leave no row
   // behind.
   clearFields();
   if (!self || !mTarget || !mRowStack)
   {
      return false;
   }

   // Names are collected before rows are made, so the dictionary is not being walked while rows
   // register.
   std::vector<StringTableEntry> names;
   if (DynamicFieldDictionary* fields = target->getFieldDictionary())
   {
      for (U32 bucket = 0; bucket < DynamicFieldDictionary::HashTableSize; bucket++)
      {
         for (const DynamicFieldDictionary::Entry* entry = fields->getBucket(bucket); entry; entry = entry->next)
         {
            names.push_back(entry->slotName);
         }
      }
   }
   std::sort(names.begin(), names.end(),
             [](StringTableEntry a, StringTableEntry b) { return strCompareNoCase(a, b) < 0; });
   mRowStack->setStackSuspended(true);
   for (StringTableEntry name : names)
   {
      if (!self || !mTarget)
      {
         break;
      }
      addRow(new GuiInspectorDynamicField(this, target, name));
   }
   if (!self)
   {
      return false;
   }
   if (GuiStackControl* stack = mRowStack)
   {
      if (mAddButtonHolder)
      {
         // clearFields put the holder back ahead of the new rows; this moves it to the end, below
         // them.
         stack->reOrder(mAddButtonHolder, nullptr);
      }
      stack->setStackSuspended(false);
      stack->restack();
   }
   setUpdate();
   return true;
}

void GuiInspectorDynamicGroup::addDynamicField()
{
   SimObject* target = mTarget;
   if (!target || !mRowStack)
   {
      Con::warn("GuiInspectorDynamicGroup::addDynamicField - no target SimObject to add a dynamic field to.");
      return;
   }
   char name[32] = "dynamicField";
   // With "dynamicField" and "dynamicField001" taken, the loop ends on "dynamicField002". It gives
   // up when number reaches 100, after 099 was found taken.
   for (U32 number = 1; findDynamicFieldEntry(name); number++)
   {
      if (number > 99)
      {
         Con::warn("GuiInspectorDynamicGroup::addDynamicField - every dynamic field name is taken.");
         return;
      }
      strFormat(name, sizeof(name), "dynamicField%03u", number);
   }
   target->setDataField(StringTable::insert(name), nullptr, "defaultValue");
   // inspectGroup may end with this group deleted, so the animation runs only if it survived.
   const SimObjectPtr<GuiInspectorDynamicGroup> self(this);
   inspectGroup();
   if (self)
   {
      animateToContents();
   }
}

ConsoleMethod(GuiInspectorDynamicGroup, inspectGroup, bool, 2, 2, "() Lists the target's dynamic fields again.")
{
   return object->inspectGroup();
}

ConsoleMethod(GuiInspectorDynamicGroup, addDynamicField, void, 2, 2, "() Adds a dynamic field to the target.")
{
   object->addDynamicField();
}

void registerGuiInspectorGroupMethods()
{
   ConsoleDeclareMethod(GuiInspectorDynamicGroup, inspectGroup);
   ConsoleDeclareMethod(GuiInspectorDynamicGroup, addDynamicField);
}
