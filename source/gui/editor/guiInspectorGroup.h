#pragma once
// The inspector's groups: a collapsible rollout holding a vertical stack of rows. A plain group
// shows the target's static fields of its field group ("General": those outside every group);
// the dynamic group shows the target's dynamic fields, sorted by name, above a button that adds
// one.

#include "core/tVector.h"
#include "gui/controls/guiRolloutCtrl.h"
#include "gui/controls/guiStackControl.h"
#include "sim/simObjectPtr.h"

class GuiInspector;
class GuiInspectorField;

class GuiInspectorGroup : public GuiRolloutCtrl
{
   typedef GuiRolloutCtrl Parent;

public:
   ConsoleClass(GuiInspectorGroup);

   GuiInspectorGroup();
   GuiInspectorGroup(GuiInspector* inspector, const char* groupName, SimObject* target);

   bool onAdd() override;
   void onRemove() override;

   // A new, unregistered row for fields of the console type, or null for a plain text row.
   virtual GuiInspectorField* findEditorFieldType(S32 typeId);
   // The first row whose field name equals the name ignoring case.
   virtual GuiInspectorField* findField(const char* name);
   // Refreshes the rows' values and adds the rows missing; false without target.
   virtual bool inspectGroup();
   virtual void animateToContents();
   // Makes the row stack.
   virtual bool createContent();

   SimObject* getTarget() const { return mTarget; }
   GuiInspector* getInspector() const;
   GuiStackControl* getRowStack() const { return mRowStack; }
   // A row leaving the simulation leaves the list.
   void forgetRow(GuiInspectorField* row);
   const Vector<GuiInspectorField*>& getRows() const { return mRows; }

protected:
   // Registers the row, lists it and adds it to the row stack; false when it did not register.
   bool addRow(GuiInspectorField* row);

   SimObjectPtr<SimObject> mTarget;
   SimObjectPtr<GuiInspector> mInspector;
   Vector<GuiInspectorField*> mRows;
   // A child of the group, deleted with it.
   SimObjectPtr<GuiStackControl> mRowStack;
};

class GuiInspectorDynamicGroup : public GuiInspectorGroup
{
   typedef GuiInspectorGroup Parent;

public:
   ConsoleClass(GuiInspectorDynamicGroup);

   GuiInspectorDynamicGroup() = default;
   GuiInspectorDynamicGroup(GuiInspector* inspector, const char* groupName, SimObject* target);

   bool inspectGroup() override;
   bool createContent() override;

   // The target's dynamic field whose name equals the name ignoring case, as the name it has.
   virtual StringTableEntry findDynamicFieldEntry(const char* name);
   // Adds "dynamicField", or the first free of "dynamicField001" to "dynamicField099".
   void addDynamicField();

private:
   // Deletes the rows; the add button's holder survives.
   void clearFields();

   SimObjectPtr<GuiControl> mAddButtonHolder;
};
