#pragma once
// The inspector's rows: a caption right-aligned against the row's middle and an edit control to
// its right whose script commands apply the edited text to the target. A plain row edits one
// static field (or one element of an array field) through a text edit; a dynamic row edits a
// dynamic field, and renames and deletes it; a datablock row chooses among the datablocks of a
// class.
//
// Every command a row attaches is script built from data: ids are written as numbers and field
// names are identifiers.

#include "gui/core/guiTickCtrl.h"
#include "console/consoleObject.h"
#include "gui/editor/guiInspectorGroup.h"
#include "sim/simObjectPtr.h"

class GuiTextEditCtrl;

class GuiInspectorField : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   ConsoleClass(GuiInspectorField);

   GuiInspectorField();
   GuiInspectorField(GuiInspectorGroup* group, SimObject* target, const AbstractClassRep::Field* field);

   bool onAdd() override;
   void onRemove() override;
   void resizeTo(const Point2I& position, const Point2I& extent) override;
   void onRender(const Point2I& offset, const RectI& updateRect) override;

   virtual void setTarget(SimObject* target);
   virtual void setParent(GuiInspectorGroup* group);
   // The field, and the element's index as text for one element of an array field (or null).
   virtual void setField(const AbstractClassRep::Field* field, const char* arrayIndex);
   virtual GuiControl* constructEditControl();
   // Shows the value in the edit control.
   virtual void updateValue(const char* value);
   // The field's name, followed by the element's index for an array element.
   virtual const char* getFieldName();
   // Writes the value into the target.
   virtual void setData(const char* value);
   virtual const char* getData();

   GuiControl* getEditControl() const { return mEdit; }
   StringTableEntry getCaption() const { return mCaption; }
   SimObject* getTarget() const { return mTarget; }

protected:
   // The left edge of the edit control's column: half the row's width.
   S32 divider() const;
   // The edit control's place by the row's geometry.
   void placeEditControl();
   // Names an edit control "IE_<class>_<target id>_<caption>_Field".
   void nameEditControl(GuiControl* control);
   // Registers a control made for the row; false when it did not register (it is then deleted).
   static bool registerControl(GuiControl* control);
   // A text edit with the profile, running "<row>.apply(<edit>.getText());" on return and on
   // leaving it.
   GuiTextEditCtrl* makeApplyingTextEdit(const char* profile);
   // A text edit that applies, with a "..." button beside it that runs command; the text edit.
   // The button is null when it could not be made.
   GuiControl* constructBrowsingEdit(const char* command, SimObjectPtr<GuiControl>& button);
   // The text edit and the button placed for the row's width.
   void placeBrowsingEdit(GuiControl* button);

   StringTableEntry mCaption;
   SimObjectPtr<GuiInspectorGroup> mParentGroup;
   SimObjectPtr<SimObject> mTarget;
   const AbstractClassRep::Field* mField = nullptr;
   StringTableEntry mArrayIndex = nullptr;
   SimObjectPtr<GuiControl> mEdit;
};

class GuiInspectorDynamicField : public GuiInspectorField
{
   typedef GuiInspectorField Parent;

public:
   ConsoleClass(GuiInspectorDynamicField);

   GuiInspectorDynamicField() = default;
   // fieldName names one of the target's dynamic fields.
   GuiInspectorDynamicField(GuiInspectorGroup* group, SimObject* target, StringTableEntry fieldName);

   bool onAdd() override;
   void resizeTo(const Point2I& position, const Point2I& extent) override;
   const char* getFieldName() override;
   void setData(const char* value) override;
   const char* getData() override;

   // Moves the value to a field of the new name; the name must be an identifier.
   void renameField(StringTableEntry newName);

private:
   void constructRenameControl();
   void placeRenameControls();

   // The dynamic field's name: the row looks its entry up each time, so a field that scripts
   // removed is simply absent.
   StringTableEntry mFieldName = nullptr;
   SimObjectPtr<GuiTextEditCtrl> mRenameBox;
   SimObjectPtr<GuiControl> mDeleteButton;
};

class GuiInspectorDatablockField : public GuiInspectorField
{
   typedef GuiInspectorField Parent;

public:
   ConsoleClass(GuiInspectorDatablockField);

   GuiInspectorDatablockField() = default;
   explicit GuiInspectorDatablockField(const char* className);

   GuiControl* constructEditControl() override;
   // The class whose datablocks (and its subclasses') the pop-up lists.
   void setClassName(const char* className);

private:
   AbstractClassRep* mDatablockClass = nullptr;
};
