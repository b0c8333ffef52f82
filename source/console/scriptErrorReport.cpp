// The syntax error report: the message, the text around where the scan stood, and the
// script variables that tell scripts about the error.
#include "console/scriptParser.h"

#include "console/console.h"
#include "console/scriptLexer.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

#include <cstdarg>

namespace
{
   // Stays set until clearSyntaxError, however many errors follow.
   bool sSyntaxError = false;
   LargeStatic char sErrorLine[2200] = "";
   // Tells scripts that a new error was reported.
   S32 sErrorHash = 1000;

   // The text around the read position p, the error between two "##" marks.
   void buildErrorContext(char* context, const char* text, dsize_t p)
   {
      // Keeps the result within the caller's 1024 characters: 1015 of text, one more between the
      // marks when the backward part took them all, four '#' and the terminator make 1021.
      constexpr U32 MaxTotal = 1015;
      char backward[MaxTotal];
      U32 backwardCount = 0;
      U32 total = 0;
      bool forwardSkipped = false;
      for (dsize_t i = p; i > 1;)
      {
         const char c = text[--i];
         // A line break ends the backward part once 256 characters are held, so short lines bring
         // earlier lines with them. The characters are collected last first and turned round when
         // written out.
         if (backwardCount >= 256 && (c == '\r' || c == '\n'))
         {
            break;
         }
         backward[backwardCount++] = c;
         if (++total == MaxTotal)
         {
            forwardSkipped = true;
            break;
         }
      }

      U32 forwardCount = 0;
      if (!forwardSkipped)
      {
         // This part begins with the character at p, which later stands between the marks; hence
         // the limit of 257 here and k starting at 1 below.
         for (dsize_t j = p;; ++j)
         {
            const char c = text[j];
            if (c == '\0' || (forwardCount >= 257 && (c == '\r' || c == '\n')))
            {
               break;
            }
            ++forwardCount;
            if (forwardCount == 512 || ++total == MaxTotal)
            {
               break;
            }
         }
      }

      char* out = context;
      while (backwardCount > 0)
      {
         *out++ = backward[--backwardCount];
      }
      *out++ = '#';
      *out++ = '#';
      // At the end of the input there is no character to enclose, and a single "##" closes the
      // text.
      if (text[p] != '\0')
      {
         *out++ = text[p];
         *out++ = '#';
         *out++ = '#';
         for (U32 k = 1; k < forwardCount; ++k)
         {
            *out++ = text[p + k];
         }
      }
      *out = '\0';

      for (char* c = context; *c; ++c)
      {
         // A lone CR becomes a LF, while a CR before a LF stays.
         if (*c == '\r' && c[1] != '\n')
         {
            *c = '\n';
         }
      }
   }

   void appendScriptError(const char* fileName, U32 line)
   {
      // The old value is copied into a separate buffer before the variable changes. The 64
      // characters cover the fixed text, the line number and the terminator.
      const char* previous = Con::getVariable("$ScriptError");
      const dsize_t size = strLength(previous) + strLength(fileName) + 64;
      char* text = static_cast<char*>(memAlloc(size));
      if (previous[0])
      {
         strFormat(text, size, "%s\n%s Line: %d - Syntax error.", previous, fileName, static_cast<S32>(line));
      }
      else
      {
         strFormat(text, size, "%s Line: %d - Syntax error.", fileName, static_cast<S32>(line));
      }
      Con::setVariable("$ScriptError", text);
      memFree(text);
   }
}

void ScriptParser::reportError(const char* format, ...)
{
   char message[1024];
   va_list arguments;
   va_start(arguments, format);
   strFormatV(message, sizeof(message), format, arguments);
   va_end(arguments);
   sSyntaxError = true;

   const char* fileName = ScriptLexer::currentFile();
   // Without a file the message alone is logged: no context is shown and the script variables stay
   // as they were.
   if (!fileName)
   {
      strFormat(sErrorLine, sizeof(sErrorLine), "%s", message);
      Con::error("%s", sErrorLine);
      return;
   }
   const S32 line = static_cast<S32>(ScriptLexer::currentLine());
   strFormat(sErrorLine, sizeof(sErrorLine), "%s Line: %d - %s", fileName, line, message);
   Con::error("%s", sErrorLine);

   char context[1024];
   // The marks stand at the lexer's read position, the end of the line it has taken, which can lie
   // past the token that caused the error.
   buildErrorContext(context, ScriptLexer::getText(), ScriptLexer::getReadPosition());
   Con::warnTyped(ConsoleLogEntry::Script, ">>> Advanced script error report.  Line %d.", line);
   Con::warnTyped(ConsoleLogEntry::Script, ">>> Some error context, with ## on sides of error halt:");
   Con::errorTyped(ConsoleLogEntry::Script, "%s", context);
   Con::warnTyped(ConsoleLogEntry::Script, ">>> Error report complete.\n");

   appendScriptError(fileName, static_cast<U32>(line));
   // The first report stores 1000, the next 1001.
   Con::setIntVariable("$ScriptErrorHash", sErrorHash++);
}

bool ScriptParser::hasSyntaxError()
{
   return sSyntaxError;
}

const char* ScriptParser::getErrorLine()
{
   return sErrorLine;
}

void ScriptParser::clearSyntaxError()
{
   // The error line and the script variables keep the last report.
   sSyntaxError = false;
}
