/*
 * Implements the inspector's rows: a caption on the left half and an edit control on the right.
 * When a row is registered, onAdd has constructEditControl make the control, places it and fills
 * it from the target; the control's script command later calls apply, which writes the value back
 * through setData. Dynamic field rows replace the drawn caption with a rename box and add a delete
 * button, and datablock rows offer a menu of names. Target, group and child controls are reached
 * through pointers that are tested before use, since script can delete them between calls.
 */
#include "gui/editor/guiInspectorField.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/escapeString.h"
#include "dgl/dgl.h"
#include "gui/controls/guiButtonCtrl.h"
#include "gui/controls/guiIconButtonCtrl.h"
#include "gui/controls/guiPopUpMenuCtrl.h"
#include "gui/controls/guiTextEditCtrl.h"
#include "gui/editor/guiInspector.h"
#include "gui/editor/guiInspectorGroup.h"
#include "gui/editor/inspectorScript.h"
#include "math/mMathFn.h"
#include "platform/platformString.h"
#include "sim/dynamicFieldDictionary.h"
#include "sim/simDataBlock.h"
#include "sim/simDataBlockGroup.h"
#include "sim/simManager.h"

#include <algorithm>
#include <string>
#include <vector>

ImplementConsoleClass(GuiInspectorField);
ImplementConsoleClass(GuiInspectorDynamicField);
ImplementConsoleClass(GuiInspectorDatablockField);

GuiInspectorField::GuiInspectorField()
{
   // onRender reads the first character of the caption without a null test, so the caption must be
   // a real string from the start.
   mCaption = StringTable::insert("");
   mBounds = RectI(0, 0, 100, 18);
}

GuiInspectorField::GuiInspectorField(GuiInspectorGroup* group, SimObject* target, const AbstractClassRep::Field* field)
    : GuiInspectorField()
{
   mParentGroup = group;
   mTarget = target;
   mField = field;
   if (field && field->pFieldname)
   {
      mCaption = field->pFieldname;
   }
}

void GuiInspectorField::setTarget(SimObject* target)
{
   mTarget = target;
}

void GuiInspectorField::setParent(GuiInspectorGroup* group)
{
   mParentGroup = group;
}

// The caption includes the array index, so element 2 of a field named skin is captioned skin2,
// while reads and writes pass name and index separately.
void GuiInspectorField::setField(const AbstractClassRep::Field* field, const char* arrayIndex)
{
   mField = field;
   mArrayIndex = arrayIndex ? StringTable::insert(arrayIndex) : nullptr;
   mCaption = StringTable::insert(getFieldName());
}

const char* GuiInspectorField::getFieldName()
{
   if (!mField)
   {
      return "";
   }
   if (!mArrayIndex)
   {
      return mField->pFieldname;
   }
   // Room for both parts and the terminator: skin and 2 need 4 + 1 + 1 = 6 bytes. setField interns
   // the result at once rather than keeping this buffer.
   char* name = Con::getArgBuffer(U32(strLength(mField->pFieldname) + strLength(mArrayIndex) + 1));
   strJoin(name, strLength(mField->pFieldname) + strLength(mArrayIndex) + 1, mField->pFieldname, mArrayIndex,
           nullptr);
   return name;
}

S32 GuiInspectorField::divider() const
{
   return S32(mFloorF(F32(mBounds.extent.x) * 0.5f));
}

void GuiInspectorField::placeEditControl()
{
   if (GuiControl* edit = mEdit)
   {
      const S32 split = divider();
      // In a row 200 wide the divider is at 100, so the edit starts at 101 and is 200 - 100 - 5 =
      // 95 wide, leaving 4 pixels free at the right. Nothing happens before the edit exists, so
      // resizing an unfinished row is harmless.
      edit->resizeTo(Point2I(split + 1, 1), Point2I(mBounds.extent.x - split - 5, mBounds.extent.y - 1));
   }
}

void GuiInspectorField::nameEditControl(GuiControl* control)
{
   if (SimObject* target = mTarget)
   {
      control->assignName(
         InspectorScript::controlName(control->getClassName(), target->getId(), mCaption, "Field").c_str());
   }
}

// Takes over the control on failure: it is deleted here, and the caller must not touch it after
// false.
bool GuiInspectorField::registerControl(GuiControl* control)
{
   if (!control->registerObject())
   {
      delete control;
      return false;
   }
   return true;
}

GuiTextEditCtrl* GuiInspectorField::makeApplyingTextEdit(const char* profile)
{
   GuiTextEditCtrl* edit = new GuiTextEditCtrl();
   setClassField(edit, "Profile", profile);
   nameEditControl(edit);
   if (!registerControl(edit))
   {
      return nullptr;
   }
   // The script text carries the ids of the row and the edit, so it is built after the edit is
   // registered. Both hooks get the same text, so whichever one fires leads to the same write.
   const std::string apply = InspectorScript::applyText(getId(), edit->getId());
   setClassField(edit, "AltCommand", apply.c_str());
   setClassField(edit, "Validate", apply.c_str());
   return edit;
}

// Makes a text edit with a "..." button that runs the given command. The button is optional: if it
// fails to register, the edit is still returned and the caller's button pointer is left as it was.
GuiControl* GuiInspectorField::constructBrowsingEdit(const char* command, SimObjectPtr<GuiControl>& button)
{
   GuiTextEditCtrl* edit = makeApplyingTextEdit("GuiInspectorTextEditProfile");
   if (!edit)
   {
      return nullptr;
   }
   GuiButtonCtrl* browse = new GuiButtonCtrl();
   setClassField(browse, "Command", command);
   setClassField(browse, "text", "...");
   setClassField(browse, "Profile", "GuiInspectorTypeFileNameProfile");
   if (registerControl(browse))
   {
      button = browse;
      // The button joins the row here, but the edit is only returned, for onAdd to add. When
      // called from constructEditControl during onAdd, mEdit is not set yet, so the next call
      // places the button alone.
      addObject(browse);
      placeBrowsingEdit(browse);
   }
   return edit;
}

void GuiInspectorField::placeBrowsingEdit(GuiControl* button)
{
   const S32 width = mBounds.extent.x;
   const S32 height = mBounds.extent.y;
   if (GuiControl* edit = mEdit)
   {
      // For a row at x 0, 200 wide and 18 high, split is 98: the edit starts at 99 and is 77 wide,
      // and the button starts at 174, 20 wide and 14 high.
      const S32 split = S32(mFloorF(F32(width) * 0.5f) - 2.0f);
      edit->resizeTo(Point2I(split + 1, 0), Point2I(width - split - 25, height));
   }
   if (button)
   {
      button->resizeTo(Point2I(mBounds.point.x + width - 26, 2), Point2I(20, height - 4));
   }
}

GuiControl* GuiInspectorField::constructEditControl()
{
   return makeApplyingTextEdit("GuiInspectorTextEditProfile");
}

// Registration fails without a target, so setTarget or the constructor must supply one first. The
// edit is made after the parent's onAdd because its commands need this row's id.
bool GuiInspectorField::onAdd()
{
   if (!mTarget || !Parent::onAdd())
   {
      return false;
   }
   const SimObjectPtr<GuiInspectorField> self(this);
   GuiControl* edit = constructEditControl();
   // Making the control can run script that deletes this row, so no member is touched until the
   // guard has been checked.
   if (!self || !edit)
   {
      return false;
   }
   mEdit = edit;
   addObject(edit);
   // Placement and filling both go through mEdit, so they come after it is set.
   placeEditControl();
   setClassField(this, "Profile", "GuiInspectorFieldProfile");
   updateValue(getData());
   return bool(self);
}

void GuiInspectorField::onRemove()
{
   // The group drops its pointer to this row before the row leaves the simulation.
   if (GuiInspectorGroup* group = mParentGroup)
   {
      group->forgetRow(this);
   }
   Parent::onRemove();
}

void GuiInspectorField::resizeTo(const Point2I& position, const Point2I& extent)
{
   Parent::resizeTo(position, extent);
   placeEditControl();
}

void GuiInspectorField::updateValue(const char* value)
{
   // Only text edits are refreshed. Other controls are skipped, so the datablock menu gets its
   // text when it is built.
   if (GuiTextEditCtrl* edit = dynamic_cast<GuiTextEditCtrl*>(mEdit.getObject()))
   {
      edit->setTextString(value);
   }
}

void GuiInspectorField::setData(const char* value)
{
   SimObject* target = mTarget;
   if (!mField || !target)
   {
      return;
   }
   // The hooks run script, which may delete the target or this row; the value is copied first,
   // since it may live in a buffer that script reuses.
   const std::string text(value);
   const SimObjectPtr<GuiInspectorField> self(this);
   target->inspectPreApply();
   // The target is fetched again from the guarded pointer, because the one read above may be gone
   // after the hook.
   if (!self || !(target = mTarget))
   {
      return;
   }
   target->setDataField(mField->pFieldname, mArrayIndex, text.c_str());
   // Shows the text that was passed in, not a value read back from the target.
   updateValue(text.c_str());
   if ((target = mTarget))
   {
      target->inspectPostApply();
   }
}

// The returned text is not copied here; a caller that goes on to change the target must copy it
// first, as renameField does.
const char* GuiInspectorField::getData()
{
   SimObject* target = mTarget;
   if (!mField || !target)
   {
      return "";
   }
   return target->getDataField(mField->pFieldname, mArrayIndex);
}

void GuiInspectorField::onRender(const Point2I& offset, const RectI& updateRect)
{
   dgl::setGlobalAlpha(getAlphaValue());
   GFont* font = mProfile ? mProfile->getFont() : nullptr;
   if (mCaption[0] != '\0' && font)
   {
      const S32 split = divider();
      RectI column(offset.x, offset.y, split, mBounds.extent.y);
      const RectI clip = dgl::getClipRect();
      // intersect shrinks the column to its visible part, and nothing is drawn when none is left.
      // The narrowed clip keeps a long caption out of the edit's half.
      if (column.intersect(clip))
      {
         dgl::setClipRect(column);
         ColorI saved;
         dgl::getBitmapModulation(&saved);
         dgl::setBitmapModulation(mProfile->mFontColor);
         const S32 width = S32(font->getTextWidth(mCaption));
         const S32 y = offset.y + S32(mFloorF(F32(mBounds.extent.y - S32(font->getHeight())) * 0.5f));
         // Right-aligned, ending 6 pixels before the divider: with the divider at 100, a caption
         // 40 wide starts at 54. One wider than 94 starts left of the row and loses its beginning
         // to the clip.
         dgl::drawText(font, Point2I(offset.x + split - width - 6, y), mCaption);
         // Color and clip are put back before the base class renders, or its drawing would be
         // tinted and cut to the caption column.
         dgl::setBitmapModulation(saved);
         dgl::setClipRect(clip);
      }
   }
   GuiControl::onRender(offset, updateRect);
}

// ---- Dynamic fields -------------------------------------------------------------------------------

GuiInspectorDynamicField::GuiInspectorDynamicField(GuiInspectorGroup* group, SimObject* target,
                                                   StringTableEntry fieldName)
{
   // mField stays null in these rows; the name lives in mFieldName, and getFieldName, getData and
   // setData here work from that instead.
   mParentGroup = group;
   mTarget = target;
   mFieldName = fieldName;
   mBounds.extent = Point2I(100, 20);
}

const char* GuiInspectorDynamicField::getFieldName()
{
   return mFieldName ? mFieldName : "";
}

// Reads the target's dynamic dictionary directly. A missing target, dictionary, name or value all
// give an empty string.
const char* GuiInspectorDynamicField::getData()
{
   SimObject* target = mTarget;
   const DynamicFieldDictionary* fields = target ? target->getFieldDictionary() : nullptr;
   const char* value = fields && mFieldName ? fields->getFieldValue(mFieldName) : nullptr;
   return value ? value : "";
}

void GuiInspectorDynamicField::setData(const char* value)
{
   SimObject* target = mTarget;
   DynamicFieldDictionary* fields = target ? target->getFieldDictionary() : nullptr;
   if (!fields || !mFieldName)
   {
      return;
   }
   // The whole value is stored, its escape sequences collapsed; a malformed one keeps the text as
   // typed.
   GuiControl* edit = mEdit;
   // The edit's own text is preferred for storing, and the argument is used when there is no edit
   // or it has no value. The argument is what the edit shows afterwards.
   const char* typed = edit && edit->getScriptValue() ? edit->getScriptValue() : value;
   const std::string shown(value);
   std::string stored(typed);
   // Collapsing works in place, so it gets a writable, terminated copy. If it fails, stored still
   // holds the text as typed.
   std::vector<char> collapsed(stored.begin(), stored.end());
   collapsed.push_back('\0');
   if (Con::collapseEscapeString(collapsed.data()))
   {
      stored = collapsed.data();
   }
   // The value goes straight into the dictionary; unlike the base row, this one does not call the
   // target's inspectPreApply and inspectPostApply.
   fields->setFieldValue(mFieldName, stored.c_str());
   updateValue(shown.c_str());
}

bool GuiInspectorDynamicField::onAdd()
{
   if (!Parent::onAdd())
   {
      return false;
   }
   const SimObjectPtr<GuiInspectorDynamicField> self(this);
   constructRenameControl();
   if (!self)
   {
      return false;
   }
   if (GuiControl* edit = mEdit)
   {
      // The parent added the edit before the rename box and delete button existed; this moves it
      // behind them in the child order.
      reOrder(edit, nullptr);
   }
   return true;
}

void GuiInspectorDynamicField::constructRenameControl()
{
   SimObject* target = mTarget;
   if (!target)
   {
      return;
   }
   GuiTextEditCtrl* box = new GuiTextEditCtrl();
   setClassField(box, "Profile", "GuiInspectorTextEditRightProfile");
   box->assignName(
      InspectorScript::controlName(box->getClassName(), target->getId(), getFieldName(), "Rename").c_str());
   // Without a rename box the row gets no delete button either, but it stays usable through its
   // edit.
   if (!registerControl(box))
   {
      return;
   }
   const std::string rename = InspectorScript::renameText(box->getId(), getId());
   setClassField(box, "AltCommand", rename.c_str());
   setClassField(box, "Validate", rename.c_str());
   box->setTextString(getFieldName());
   mRenameBox = box;
   addObject(box);

   GuiIconButtonCtrl* button = new GuiIconButtonCtrl();
   GuiInspectorGroup* group = mParentGroup;
   // The field name is pasted into the delete command as script, so a name that is not an
   // identifier leaves the button without a command.
   if (group && InspectorScript::isIdentifier(getFieldName()))
   {
      setClassField(button, "command",
                    InspectorScript::deleteFieldText(target->getId(), getFieldName(), group->getId()).c_str());
   }
   setClassField(button, "iconBitmap", "^tools/gui/images/iconDelete");
   setClassField(button, "text", "X");
   button->setSizingLeftCenter();
   if (registerControl(button))
   {
      mDeleteButton = button;
      addObject(button);
   }
   placeRenameControls();
}

// Must run after placeEditControl, since it keeps the edit's position and only narrows it by 20 to
// make room for the button. In a row at x 0 and 200 wide, the box covers 0 to 100, the edit 101 to
// 176 and the button 180 to 196.
void GuiInspectorDynamicField::placeRenameControls()
{
   const S32 x = mBounds.point.x;
   const S32 split = divider();
   if (GuiControl* box = mRenameBox)
   {
      box->resizeTo(Point2I(x, 0), Point2I(split, mBounds.extent.y));
   }
   if (GuiControl* edit = mEdit)
   {
      edit->resizeTo(edit->getPosition(), Point2I(mBounds.extent.x - split - 5 - 20, edit->getExtent().y));
   }
   if (GuiControl* button = mDeleteButton)
   {
      button->resizeTo(Point2I(x + mBounds.extent.x - 20, 2), Point2I(16, mBounds.extent.y - 4));
   }
}

void GuiInspectorDynamicField::resizeTo(const Point2I& position, const Point2I& extent)
{
   Parent::resizeTo(position, extent);
   placeRenameControls();
}

// Renames by writing the value under the new name and then emptying the old field. A refused name
// leaves the target unchanged.
void GuiInspectorDynamicField::renameField(StringTableEntry newName)
{
   SimObject* target = mTarget;
   GuiInspectorGroup* group = mParentGroup;
   GuiControl* edit = mEdit;
   if (!target || !mFieldName || !group || !edit)
   {
      Con::warn("GuiInspectorDynamicField::renameField - No target object or dynamic field data found!");
      return;
   }
   // The name goes into script as it stands, so it must be an identifier.
   if (!newName || !InspectorScript::isIdentifier(newName))
   {
      Con::warn("GuiInspectorDynamicField::renameField - Invalid field name specified!");
      return;
   }
   // A change of case alone, such as speed to Speed, counts as the same name and does nothing.
   if (strCompareNoCase(newName, mFieldName) == 0)
   {
      return;
   }
   GuiInspectorDynamicGroup* dynamicGroup = dynamic_cast<GuiInspectorDynamicGroup*>(group);
   if (!dynamicGroup)
   {
      Con::warn("GuiInspectorDynamicField::renameField - Unable to locate GuiInspectorDynamicGroup parent!");
      return;
   }
   // Copied before the target is written, since the text may belong to the field or to a shared
   // buffer.
   const std::string value(getData());
   target->setDataField(newName, nullptr, value.c_str());
   // The old field is emptied only once the new one is found in the dictionary, so a failed rename
   // does not lose the value.
   StringTableEntry found = dynamicGroup->findDynamicFieldEntry(newName);
   if (!found)
   {
      Con::warn("GuiInspectorDynamicField::renameField - Unable to find new field!");
      return;
   }
   target->setDataField(mFieldName, nullptr, "");
   mFieldName = found;
   // The edit's commands are replaced with ones that name the new field, so mFieldName has to be
   // updated first.
   const std::string assign = InspectorScript::assignFieldText(target->getId(), mFieldName, edit->getId());
   setClassField(edit, "AltCommand", assign.c_str());
   setClassField(edit, "Validate", assign.c_str());
}

// ---- Datablocks -----------------------------------------------------------------------------------

GuiInspectorDatablockField::GuiInspectorDatablockField(const char* className)
{
   // Only the class is given here. Target, field and parent must be set through the setters before
   // the row is registered, or onAdd fails for want of a target or a field.
   setClassName(className);
}

// Ignores case. An unknown name only warns and leaves the class as it was; with no class set, the
// menu is built without entries.
void GuiInspectorDatablockField::setClassName(const char* className)
{
   for (AbstractClassRep* rep = AbstractClassRep::getClassList(); rep; rep = rep->getNextClass())
   {
      if (strCompareNoCase(rep->getClassName(), className) == 0)
      {
         mDatablockClass = rep;
         return;
      }
   }
   Con::warn("GuiInspectorDatablockField::setClassName - no class '%s' found!", className);
}

GuiControl* GuiInspectorDatablockField::constructEditControl()
{
   SimObject* target = mTarget;
   if (!target || !mField)
   {
      return nullptr;
   }
   GuiPopUpMenuCtrl* menu = new GuiPopUpMenuCtrl();
   setClassField(menu, "Profile", "InspectorTypeEnumProfile");
   setClassField(menu, "text", getData());
   nameEditControl(menu);
   if (!registerControl(menu))
   {
      return nullptr;
   }
   GuiInspectorGroup* group = mParentGroup;
   GuiInspector* inspector = group ? group->getInspector() : nullptr;
   // The command carries the menu's id, so it is set after registration. Without a group or
   // inspector, 0 is passed as the inspector's id.
   setClassField(menu, "Command",
                 InspectorScript::chooseAndInspectText(target->getId(), mField->pFieldname, menu->getId(),
                                                       inspector ? inspector->getId() : 0)
                    .c_str());

   std::vector<StringTableEntry> names;
   SimSet* datablocks = Sim::getDataBlockGroup();
   for (U32 i = 0; mDatablockClass && datablocks && i < datablocks->size(); i++)
   {
      SimDataBlock* datablock = dynamic_cast<SimDataBlock*>(datablocks->at(i));
      // The menu lists datablocks by name, so unnamed ones cannot be offered.
      if (!datablock || !datablock->getName())
      {
         continue;
      }
      // Walks up the parent classes, so a datablock of a class derived from the wanted one is
      // listed too. The break keeps it from being listed twice.
      for (const AbstractClassRep* rep = datablock->getClassRep(); rep; rep = rep->getParentClass())
      {
         if (rep == mDatablockClass)
         {
            names.push_back(datablock->getName());
            break;
         }
      }
   }
   // Sorted in descending order ignoring case, so Crate is appended before apple.
   std::sort(names.begin(), names.end(),
             [](StringTableEntry a, StringTableEntry b) { return strCompareNoCase(a, b) > 0; });
   for (StringTableEntry name : names)
   {
      menu->appendEntry(name, 0, 0);
   }
   return menu;
}

ConsoleMethod(GuiInspectorField, apply, void, 3, 3, "(newValue) Writes the value into the inspected object.")
{
   object->setData(argv[2]);
}

ConsoleMethod(GuiInspectorDynamicField, renameField, void, 3, 3, "(newDynamicFieldName) Renames the field.")
{
   // renameField keeps to string table entries, so the argument is interned before it is passed
   // on.
   object->renameField(StringTable::insert(argv[2]));
}

void registerGuiInspectorFieldMethods()
{
   ConsoleDeclareMethod(GuiInspectorField, apply);
   ConsoleDeclareMethod(GuiInspectorDynamicField, renameField);
}
