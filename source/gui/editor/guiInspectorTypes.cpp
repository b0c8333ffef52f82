/*
 * Builds the edit controls for enumeration, profile, boolean, file name and colour rows. Each
 * constructEditControl fills a control with the target's current value, registers it and attaches
 * a script command, through which the user's choice comes back. The commands refer to rows,
 * controls and targets by id, never by pointer. File name and colour rows share the base row's
 * text edit with a button, and place that button again on each resize.
 */
#include "gui/editor/guiInspectorTypes.h"

#include "console/console.h"
#include "gui/controls/guiCheckBoxCtrl.h"
#include "gui/controls/guiPopUpMenuCtrl.h"
#include "gui/editor/guiInspector.h"
#include "gui/editor/inspectorScript.h"
#include "platform/platformString.h"
#include "sim/simManager.h"

#include <algorithm>
#include <vector>

ImplementConsoleClass(GuiInspectorTypeEnum);
ImplementConsoleClass(GuiInspectorTypeCheckBox);
ImplementConsoleClass(GuiInspectorTypeGuiProfile);
ImplementConsoleClass(GuiInspectorTypeFileName);
ImplementConsoleClass(GuiInspectorTypeColor);
ImplementConsoleClass(GuiInspectorTypeColorI);
ImplementConsoleClass(GuiInspectorTypeColorF);

// ---- Enumerations and profiles --------------------------------------------------------------------

GuiControl* GuiInspectorTypeEnum::constructEditControl()
{
   SimObject* target = mTarget;
   if (!target || !mField)
   {
      return nullptr;
   }
   GuiInspectorGroup* group = mParentGroup;
   // A row outside an inspector passes the id 0 in its command.
   GuiInspector* inspector = group ? group->getInspector() : nullptr;
   GuiPopUpMenuCtrl* menu = new GuiPopUpMenuCtrl();
   setClassField(menu, "Profile", "InspectorTypeEnumProfile");
   setClassField(menu, "text", getData());
   nameEditControl(menu);
   if (!registerControl(menu))
   {
      return nullptr;
   }
   // Attached after registration because the command contains the menu's id, which registration
   // assigns.
   setClassField(menu, "Command",
                 InspectorScript::chooseAndInspectText(target->getId(), mField->pFieldname, menu->getId(),
                                                       inspector ? inspector->getId() : 0)
                    .c_str());
   // A field without a table still gets a menu, showing the current text but offering no entries.
   if (const EnumTable* table = mField->table)
   {
      for (S32 i = 0; i < table->size; i++)
      {
         menu->appendEntry(table->table[i].name, table->table[i].value, 0);
      }
   }
   return menu;
}

void GuiInspectorTypeEnum::updateValue(const char* value)
{
   // Does nothing while the row has no edit control or when that control is not a pop-up.
   if (GuiPopUpMenuCtrl* menu = dynamic_cast<GuiPopUpMenuCtrl*>(mEdit.getObject()))
   {
      menu->setTextString(value);
   }
}

void GuiInspectorTypeEnum::setData(const char* value)
{
   SimObject* target = mTarget;
   if (!mField || !target)
   {
      return;
   }
   // Copied first, since value may point into a buffer that writing the field reuses, and the text
   // is needed again for the menu.
   const std::string text(value);
   target->setDataField(mField->pFieldname, nullptr, text.c_str());
   updateValue(text.c_str());
}

const char* GuiInspectorTypeEnum::getData()
{
   SimObject* target = mTarget;
   if (!mField || !target)
   {
      return "";
   }
   return target->getDataField(mField->pFieldname, nullptr);
}

// Needs no check of target or field, as getData gives "" without them. Unlike the enumeration's
// command, this one names the row rather than the target and field.
GuiControl* GuiInspectorTypeGuiProfile::constructEditControl()
{
   GuiPopUpMenuCtrl* menu = new GuiPopUpMenuCtrl();
   setClassField(menu, "Profile", "InspectorTypeEnumProfile");
   setClassField(menu, "text", getData());
   nameEditControl(menu);
   if (!registerControl(menu))
   {
      return nullptr;
   }
   setClassField(menu, "Command", InspectorScript::applyText(getId(), menu->getId()).c_str());

   std::vector<StringTableEntry> names;
   if (SimGroup* profiles = Sim::getGuiDataGroup())
   {
      for (U32 i = 0; i < profiles->size(); i++)
      {
         GuiControlProfile* profile = dynamic_cast<GuiControlProfile*>(profiles->at(i));
         // Profiles without a name are left out, since an entry is nothing but a name to choose.
         if (profile && profile->getName())
         {
            names.push_back(profile->getName());
         }
      }
   }
   std::sort(names.begin(), names.end(),
             [](StringTableEntry a, StringTableEntry b) { return strCompareNoCase(a, b) < 0; });
   for (StringTableEntry name : names)
   {
      // Each entry has the value 0, so only its text tells it from the others.
      menu->appendEntry(name, 0, 0);
   }
   return menu;
}

// ---- Booleans -------------------------------------------------------------------------------------

GuiControl* GuiInspectorTypeCheckBox::constructEditControl()
{
   GuiCheckBoxCtrl* box = new GuiCheckBoxCtrl();
   setClassField(box, "Profile", "InspectorTypeCheckboxProfile");
   // The row draws the caption itself, so the box has no text.
   setClassField(box, "text", "");
   // The state is set before the box has a command, so showing the value cannot write it back.
   box->setScriptValue(getData());
   nameEditControl(box);
   if (!registerControl(box))
   {
      return nullptr;
   }
   setClassField(box, "Command", InspectorScript::applyValueText(getId(), box->getId()).c_str());
   return box;
}

// ---- File names and colours -----------------------------------------------------------------------

GuiInspectorTypeFileName::~GuiInspectorTypeFileName()
{
   mBrowseButton = nullptr;
}

GuiControl* GuiInspectorTypeFileName::constructEditControl()
{
   // The button's script receives the value the field has now, when the control is built; the
   // row's id tells it where to send the chosen file.
   return constructBrowsingEdit(InspectorScript::browseFileText(getId(), getData()).c_str(), mBrowseButton);
}

void GuiInspectorTypeFileName::resizeTo(const Point2I& position, const Point2I& extent)
{
   Parent::resizeTo(position, extent);
   // Comes after the parent's resize so that the text edit and button get the last word on their
   // places within the new width.
   placeBrowsingEdit(mBrowseButton);
}

GuiInspectorTypeColor::~GuiInspectorTypeColor()
{
   mBrowseButton = nullptr;
}

GuiControl* GuiInspectorTypeColor::constructEditControl()
{
   // A colour row made directly names no picker: its button runs nothing.
   const std::string command =
      mColorFunction ? InspectorScript::pickColorText(mColorFunction, getData(), getId()) : std::string();
   // The command is kept in a local string so that its text outlives the call.
   return constructBrowsingEdit(command.c_str(), mBrowseButton);
}

void GuiInspectorTypeColor::resizeTo(const Point2I& position, const Point2I& extent)
{
   Parent::resizeTo(position, extent);
   placeBrowsingEdit(mBrowseButton);
}

GuiInspectorTypeColorI::GuiInspectorTypeColorI()
{
   // The integer and float colour rows differ only in this function name, which must be set before
   // the edit control is built.
   mColorFunction = StringTable::insert("getColorI");
}

GuiInspectorTypeColorF::GuiInspectorTypeColorF()
{
   mColorFunction = StringTable::insert("getColorF");
}
