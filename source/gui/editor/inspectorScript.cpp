/*
 * Builds the short console scripts that inspector rows attach to their controls, and the names of
 * such controls. Each builder fills a printf pattern through format, and the two that quote a
 * current value pass it through escaped first. Field and function names go into the text as they
 * are, so they must be valid identifiers beforehand. Nothing here runs a script or keeps state
 * between calls.
 */
#include "gui/editor/inspectorScript.h"

#include "console/escapeString.h"
#include "platform/platformString.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace
{
   // The attribute lets the compiler check each call's arguments against its pattern.
   std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

   // Measures the text first and then prints into a buffer of that size, so long values are not
   // cut. A failed or empty measurement gives an empty string.
   std::string format(const char* pattern, ...)
   {
      va_list arguments;
      va_start(arguments, pattern);
      va_list copy;
      // Measuring uses up an argument list, so it works on a copy and the printing pass keeps the
      // original.
      va_copy(copy, arguments);
      const int length = std::vsnprintf(nullptr, 0, pattern, copy);
      va_end(copy);
      std::vector<char> text(length > 0 ? size_t(length) + 1 : 1, '\0');
      if (length > 0)
      {
         std::vsnprintf(text.data(), text.size(), pattern, arguments);
      }
      va_end(arguments);
      return std::string(text.data());
   }

   std::string escaped(const char* value)
   {
      const char* source = value ? value : "";
      // Leaves room for four output characters per input character plus the terminator: a 3
      // character value gets 13 bytes.
      std::vector<char> text(strLength(source) * 4 + 1, '\0');
      Con::expandEscapeString(text.data(), source);
      return std::string(text.data());
   }
}

bool InspectorScript::isIdentifier(const char* name)
{
   // An empty name fails here, because its first character is the terminator; "_a1" passes and
   // "1a" does not.
   if (!name || !(charIsAlpha(name[0]) || name[0] == '_'))
   {
      return false;
   }
   for (const char* c = name + 1; *c != '\0'; c++)
   {
      if (!(charIsAlnum(*c) || *c == '_'))
      {
         return false;
      }
   }
   return true;
}

std::string InspectorScript::controlName(const char* className, U32 targetId, const char* caption, const char* suffix)
{
   return format("IE_%s_%u_%s_%s", className, targetId, caption, suffix);
}

std::string InspectorScript::applyText(U32 rowId, U32 controlId)
{
   return format("%u.apply(%u.getText());", rowId, controlId);
}

std::string InspectorScript::applyValueText(U32 rowId, U32 checkBoxId)
{
   return format("%u.apply(%u.getValue());", rowId, checkBoxId);
}

std::string InspectorScript::renameText(U32 boxId, U32 rowId)
{
   // The box id goes in twice, around the row id: box 12 and row 7 test 12's text, then call
   // 7.renameField with it.
   return format("if( %u.getText() !$= \"\" ) %u.renameField(%u.getText());", boxId, rowId, boxId);
}

std::string InspectorScript::assignFieldText(U32 targetId, const char* fieldName, U32 editId)
{
   return format("%u.%s = %u.getText();", targetId, fieldName, editId);
}

std::string InspectorScript::deleteFieldText(U32 targetId, const char* fieldName, U32 groupId)
{
   return format("%u.%s = \"\";%u.inspectGroup();", targetId, fieldName, groupId);
}

std::string InspectorScript::addFieldText(U32 groupId)
{
   return format("%u.addDynamicField();", groupId);
}

std::string InspectorScript::chooseAndInspectText(U32 targetId, const char* fieldName, U32 popUpId, U32 inspectorId)
{
   // Id 0 stands for no inspector, so only the assignment is written.
   if (inspectorId == 0)
   {
      return assignFieldText(targetId, fieldName, popUpId);
   }
   return format("%u.%s = %u.getText();%u.inspect(%u);", targetId, fieldName, popUpId, inspectorId, targetId);
}

std::string InspectorScript::browseFileText(U32 rowId, const char* value)
{
   return format("getLoadFilename(\"*.*\", \"%u.apply\", \"%s\");", rowId, escaped(value).c_str());
}

std::string InspectorScript::pickColorText(const char* colorFunction, const char* value, U32 rowId)
{
   // The value comes before the callback here, the reverse of browseFileText.
   return format("%s(\"%s\", \"%u.apply\");", colorFunction, escaped(value).c_str(), rowId);
}
