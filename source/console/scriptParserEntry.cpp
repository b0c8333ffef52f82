/*
 * Keeps a linked list of parser entries and picks one by a file name's extension, falling back to
 * the default entry that add installs.
 */
#include "console/scriptParserEntry.h"

#include "console/scriptLexer.h"
#include "platform/platformString.h"

namespace
{
   ScriptParserEntry sScriptLanguage = {
      nullptr,
      "cs",
      &ScriptLexer::currentFile,
      &ScriptLexer::currentLine,
      &ScriptParser::parse,
      &ScriptLexer::restart,
      &ScriptLexer::setInput,
   };

   ScriptParserEntry* sFirstEntry = nullptr;
   ScriptParserEntry* sDefaultEntry = nullptr;
}

void ScriptParserEntry::add()
{
   // Linking the entry again while it is already the head would make it its own next, and
   // findForFile would then loop forever on an unknown extension.
   if (sFirstEntry == &sScriptLanguage)
   {
      return;
   }
   sScriptLanguage.next = sFirstEntry;
   sFirstEntry = &sScriptLanguage;
   sDefaultEntry = &sScriptLanguage;
}

const ScriptParserEntry* ScriptParserEntry::findForFile(const char* fileName)
{
   const char* point = fileName ? strFindLastChar(fileName, '.') : nullptr;
   if (point)
   {
      for (const ScriptParserEntry* entry = sFirstEntry; entry; entry = entry->next)
      {
         if (strCompareNoCase(entry->extension, point + 1) == 0)
         {
            return entry;
         }
      }
   }
   return sDefaultEntry;
}
