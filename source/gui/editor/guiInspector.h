#pragma once
// Shows the fields of one object (the target) as rows of caption and edit control, in
// collapsible groups: "General" for the fields declared outside any field group, one group per
// field group the target's class declares, and last "Dynamic Fields". Edits reach the target
// through script commands that the rows attach to their edit controls.

#include "core/tVector.h"
#include "gui/controls/guiStackControl.h"
#include "sim/simObjectPtr.h"

class GuiInspectorGroup;

class GuiInspector : public GuiStackControl
{
   typedef GuiStackControl Parent;

public:
   ConsoleClass(GuiInspector);

   GuiInspector();
   ~GuiInspector() override;

   bool onAdd() override;
   void onRemove() override;
   // Inside a scroll control the inspector takes the scroll control's width less its bar.
   void parentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent) override;

   // Builds the groups for the object, or refreshes them when it is the target already; nothing
   // outside a canvas.
   void inspectObject(SimObject* object);
   // Forgets the target and deletes the groups.
   void clearGroups();
   SimObject* getInspectObject() const { return mTarget; }
   const Vector<GuiInspectorGroup*>& getGroups() const { return mGroups; }
   // A group leaving the simulation leaves the list.
   void forgetGroup(GuiInspectorGroup* group);

private:
   // The group of that caption, ignoring case, or null.
   GuiInspectorGroup* findExistentGroup(const char* name) const;
   // Registers and adds a new group; false when it failed to register or script deleted the
   // inspector meanwhile.
   bool addGroup(GuiInspectorGroup* group);

   Vector<GuiInspectorGroup*> mGroups;
   SimObjectPtr<SimObject> mTarget;
};
