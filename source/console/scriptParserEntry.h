#pragma once
// Which lexer and parser serve a script file, chosen by its extension. Only the script
// language is registered, as the default, so every file is parsed by it.

#include "console/scriptParser.h"
#include "platform/types.h"

struct ScriptParserEntry
{
   ScriptParserEntry* next;
   const char* extension;
   const char* (*getCurrentFile)();
   U32 (*getCurrentLine)();
   ScriptParser::Result (*parse)();
   void (*restart)();
   void (*setInput)(const char* text, const char* fileName);

   // Registers the script language under "cs" and makes it the default; called once by the
   // console's start-up.
   static void add();
   // The entry whose extension equals the text after the last '.' of fileName, ignoring case;
   // the default entry for a null name, a name without a point or an unknown extension. Null
   // only while nothing is registered.
   static const ScriptParserEntry* findForFile(const char* fileName);
};
