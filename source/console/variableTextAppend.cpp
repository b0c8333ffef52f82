/*
 * Grows a variable's text by walking the covered instruction words itself. The head lookup picks
 * the target, each part is appended to it straight from the string table or another variable, and
 * the closing lookup leaves the target current again. The returned word count must match the
 * instructions passed over exactly, because the caller resumes from it.
 */
#include "console/variableTextAppend.h"

#include "platform/platformString.h"

namespace Interpreter
{
   namespace
   {
      // The lookup of the FindVar or FindOrCreateVar at position, through its cache words.
      void findAt(Run& run, U32 position, bool create)
      {
         if (reinterpret_cast<StringTableEntry>(run.code[position + 1])[0] == '$')
         {
            run.findGlobal(position, create);
         }
         else
         {
            run.findLocal(position, create);
         }
      }

      // The text that LoadVarText would make of the variable found last.
      const char* textOfVariable(char (&number)[ScriptNumbers::NumberTextSize], U32* length)
      {
         // With no variable found the part is empty text, so a missing operand adds nothing.
         if (const VariableEntry* variable = gEvalState.currentVariable)
         {
            return variable->getText(number, length);
         }
         *length = 0;
         return "";
      }
   }

   U32 appendToVariable(Run& run, bool dropsText)
   {
      // Tested before any lookup, so a return of 0 leaves the current variable as it was.
      if (gTextStack.getSavedStartCount() == TextStack::MaxSavedStarts)
      {
         return 0;
      }
      const CodeWord* code = run.code;
      const U32 head = run.opIp;
      findAt(run, head, false);
      VariableEntry* target = gEvalState.currentVariable;
      if (!target || target->isBound())
      {
         return 2;
      }
      // The parts, each read after the join before it, as the covered instructions read them.
      U32 position = head + 3;
      while (code[position] != OpFindOrCreateVar)
      {
         if (code[position] == OpTextAppendChar)
         {
            const char joiner = char(code[position + 1]);
            target->appendStringValue(&joiner, 1);
            position += 2;
         }
         else
         {
            position++;
         }
         if (code[position] == OpPushText)
         {
            const char* text = run.tableText(code[position + 1]);
            target->appendStringValue(text, U32(strLength(text)));
            position += 2;
         }
         else
         {
            findAt(run, position, false);
            char number[ScriptNumbers::NumberTextSize];
            U32 length;
            const char* text = textOfVariable(number, &length);
            target->appendStringValue(text, length);
            position += 3;
         }
         // The TextEndAppend.
         position++;
      }
      // Part lookups moved the current variable, so the target's own lookup runs last to make it
      // current again.
      findAt(run, position, true);
      position += 3;
      if (dropsText)
      {
         return position + 1 - head;
      }
      gTextStack.setText(target->getStringValue());
      return position - head;
   }
}
