#pragma once
// Builds the syntax tree of one script from the lexer's tokens. The first syntax error ends
// the parse; the declarations completed before it stay in the root statement list.

#include "platform/types.h"

struct StmtNode;

class ScriptParser
{
public:
   enum Result : S32
   {
      Success = 0,
      SyntaxError = 1,
      // The script nests deeper than the parser allows.
      StackOverflow = 2
   };

   // How deeply statements and expressions may nest, and how much native stack the parse may
   // use. Past either the parse fails with "parser stack overflow", so that no script can
   // exhaust the native stack of the parser or of the code generation passes. Chains of
   // left-associative operators do not nest.
   static constexpr U32 MaxNesting = 10000;
   static constexpr uintptr_t MaxNativeStackUse = 4u << 20;

   // Parses the input installed with ScriptLexer::setInput into a new root statement list.
   static Result parse();
   // The top-level declarations in order; every one is appended as soon as it is complete.
   static StmtNode* getRootStatement();

   // Reports a syntax error: prints it with the context around the lexer's read position and
   // sets $ScriptError and $ScriptErrorHash (only the message when the input has no file).
   static void reportError(const char* format, ...) __attribute__((format(printf, 1, 2)));
   // Set by every report; a compile that finds it set writes no compiled file.
   static bool hasSyntaxError();
   // The last report's first line, "<file> Line: <n> - <message>" (only the message when the
   // input had no file); empty before the first.
   static const char* getErrorLine();
   static void clearSyntaxError();
};
