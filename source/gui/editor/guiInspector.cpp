/*
 * Builds and refreshes the stack of field groups for one target object. Script calls inspect,
 * which finds the object and hands it to inspectObject; a new target discards the old groups and
 * builds new ones, while the same target only has its groups refreshed. Registering, refreshing or
 * deleting a group can run script that deletes other objects, so guarded pointers are checked
 * after such steps. The group list holds plain pointers and relies on forgetGroup to drop those
 * that leave.
 */
#include "gui/editor/guiInspector.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "gui/controls/guiScrollCtrl.h"
#include "gui/core/guiCanvas.h"
#include "gui/editor/guiInspectorGroup.h"
#include "platform/platformString.h"
#include "sim/simManager.h"

#include <vector>

ImplementConsoleClass(GuiInspector);

GuiInspector::GuiInspector()
{
   setPadding(1);
}

GuiInspector::~GuiInspector()
{
   clearGroups();
}

bool GuiInspector::onAdd()
{
   return GuiControl::onAdd();
}

void GuiInspector::onRemove()
{
   // The groups go with the other children.
   mGroups.clear();
   Parent::onRemove();
}

void GuiInspector::forgetGroup(GuiInspectorGroup* group)
{
   const S32 index = mGroups.find_next(group);
   if (index >= 0)
   {
      mGroups.erase(U32(index));
   }
}

void GuiInspector::parentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent)
{
   if (GuiScrollCtrl* scroll = dynamic_cast<GuiScrollCtrl*>(getParentControl()))
   {
      // With a parent 300 wide and a bar of 18, the inspector becomes 300 - 18 - 4 = 278 wide.
      setWidth(newParentExtent.x - scroll->getScrollBarThickness() - 4);
      return;
   }
   Parent::parentResized(oldParentExtent, newParentExtent);
}

void GuiInspector::clearGroups()
{
   mTarget = nullptr;
   // The list is emptied before anything is deleted, so a forgetGroup call during deletion finds
   // nothing to erase. The guarded copies turn null if deleting one group takes another with it.
   std::vector<SimObjectPtr<GuiInspectorGroup>> groups(mGroups.begin(), mGroups.end());
   mGroups.clear();
   for (const SimObjectPtr<GuiInspectorGroup>& group : groups)
   {
      if (group)
      {
         group->deleteObject();
      }
   }
}

GuiInspectorGroup* GuiInspector::findExistentGroup(const char* name) const
{
   for (GuiInspectorGroup* group : mGroups)
   {
      if (strCompareNoCase(group->getCaption(), name) == 0)
      {
         return group;
      }
   }
   return nullptr;
}

bool GuiInspector::addGroup(GuiInspectorGroup* group)
{
   const SimObjectPtr<GuiInspector> self(this);
   if (!group->registerObject())
   {
      delete group;
      // A group that fails to register is dropped, and the result still tells only whether the
      // inspector is alive, so inspectObject goes on to the next group.
      return bool(self);
   }
   if (!self)
   {
      return false;
   }
   mGroups.push_back(group);
   addObject(group);
   return bool(self);
}

void GuiInspector::inspectObject(SimObject* object)
{
   const SimObjectPtr<GuiCanvas> canvas(getRootCanvas());
   if (!canvas)
   {
      return;
   }
   // Remembered before any group is touched, and made first responder again at the end if it and
   // the canvas still exist.
   const SimObjectPtr<GuiControl> responder(canvas->getFirstResponder());
   const SimObjectPtr<GuiInspector> self(this);

   if (object == mTarget)
   {
      std::vector<SimObjectPtr<GuiInspectorGroup>> groups(mGroups.begin(), mGroups.end());
      for (const SimObjectPtr<GuiInspectorGroup>& group : groups)
      {
         if (group)
         {
            group->inspectGroup();
         }
         if (!self)
         {
            return;
         }
      }
   }
   else
   {
      clearGroups();
      mTarget = object;
      if (!addGroup(new GuiInspectorGroup(this, "General", object)))
      {
         return;
      }
      const AbstractClassRep* rep = object ? object->getClassRep() : nullptr;
      if (rep)
      {
         for (const AbstractClassRep::Field& field : rep->getFieldList())
         {
            // Field groups whose names differ only in case share one inspector group, and one
            // named "general" adds none beside the first.
            if (field.type == AbstractClassRep::StartGroupFieldType && !findExistentGroup(field.pGroupname))
            {
               if (!addGroup(new GuiInspectorGroup(this, field.pGroupname, object)))
               {
                  return;
               }
            }
         }
      }
      if (!addGroup(new GuiInspectorDynamicGroup(this, "Dynamic Fields", object)))
      {
         return;
      }
   }

   GuiInspectorGroup* general = mGroups.empty() ? nullptr : mGroups[0];
   // General is built first, so it is looked for at position 0 only. It goes when it has no rows,
   // and the stack is laid out again to close the gap.
   if (general && strCompareNoCase(general->getCaption(), "General") == 0 && general->getRowStack() &&
       general->getRowStack()->empty())
   {
      general->deleteObject();
      if (!self)
      {
         return;
      }
      restack();
   }

   if (responder && canvas)
   {
      canvas->setFirstResponderChild(responder);
   }
}

ConsoleMethod(GuiInspector, inspect, void, 3, 3, "(object) Shows the object's fields.")
{
   SimObject* target = Sim::findObject(argv[2]);
   if (!target)
   {
      // Only a positive number that finds no object earns a warning; 0 clears the inspector
      // quietly.
      if (strToInt(argv[2]) > 0)
      {
         Con::warn("%s::inspect(): invalid object: %s", argv[0], argv[2]);
      }
      object->clearGroups();
      return;
   }
   object->inspectObject(target);
}

ConsoleMethod(GuiInspector, getInspectObject, const char*, 2, 2, "() The inspected object's id, \"\" when none.")
{
   SimObject* target = object->getInspectObject();
   return target ? target->getIdString() : "";
}

ConsoleMethod(GuiInspector, setName, void, 3, 3, "(newObjectName) Names the inspected object.")
{
   if (SimObject* target = object->getInspectObject())
   {
      target->assignName(argv[2]);
   }
}

void registerGuiInspectorMethods()
{
   ConsoleDeclareMethod(GuiInspector, inspect);
   ConsoleDeclareMethod(GuiInspector, getInspectObject);
   ConsoleDeclareMethod(GuiInspector, setName);
}
