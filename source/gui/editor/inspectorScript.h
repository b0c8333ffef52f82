#pragma once
// The script texts the inspector attaches to its edit controls. Each is built from data, so ids
// are written as numbers, field names must be identifiers (the caller checks), and values placed
// between quotes are escaped with the console's string escape.

#include "platform/types.h"

#include <string>

namespace InspectorScript
{
   // [A-Za-z_][A-Za-z0-9_]*
   bool isIdentifier(const char* name);
   // "IE_<class>_<target id>_<caption>_<suffix>", the name of a row's edit or rename control.
   std::string controlName(const char* className, U32 targetId, const char* caption, const char* suffix);

   // "<row>.apply(<control>.getText());"
   std::string applyText(U32 rowId, U32 controlId);
   // "<row>.apply(<check box>.getValue());"
   std::string applyValueText(U32 rowId, U32 checkBoxId);
   // Renames the row's field to the box's text, when that is not empty.
   std::string renameText(U32 boxId, U32 rowId);
   // "<target>.<field> = <edit>.getText();"
   std::string assignFieldText(U32 targetId, const char* fieldName, U32 editId);
   // Empties the field, which removes it, and lists the group again.
   std::string deleteFieldText(U32 targetId, const char* fieldName, U32 groupId);
   // "<group>.addDynamicField();"
   std::string addFieldText(U32 groupId);
   // Sets the field to the pop-up's text and inspects the target again (inspector 0: no inspector).
   std::string chooseAndInspectText(U32 targetId, const char* fieldName, U32 popUpId, U32 inspectorId);
   // Asks the editor's scripts for a file, to be applied to the row; value is the current one.
   std::string browseFileText(U32 rowId, const char* value);
   // Asks the editor's colour picker function for a colour, to be applied to the row.
   std::string pickColorText(const char* colorFunction, const char* value, U32 rowId);
}
