#pragma once
// Helpers for the lexer, parser and code generation tests: token and tree descriptions, and a
// driver that runs both code generation passes the way a code block does.

#include "console/ast.h"
#include "console/scriptLexer.h"
#include "console/scriptParser.h"

#include <string>
#include <vector>

// Every token of text as a short description ("ident foo", "int 5", "op ==", "end" last).
std::vector<std::string> lexAll(const char* text);
std::string describeToken(const ScriptToken& token);

struct ParseOutcome
{
   ScriptParser::Result result;
   StmtNode* root;
};

// Empties the compiler arena and parses text; the tree lives until the next parse.
ParseOutcome parseText(const char* text, const char* fileName = nullptr);

// The tree as one line of S-expressions, top-level declarations separated by "; ".
std::string printTree(const StmtNode* list);

struct GeneratedCode
{
   U32 sizedWords;
   U32 emittedEnd;
   U32 lineRecordCount;
   U32 lineRecordsWritten;
   std::vector<CodeWord> code;
   // Pairs of (line, code position).
   std::vector<std::pair<U32, U32>> lineRecords;
};

// Runs the size pass over root, sizes the code array with a final return, and emits.
GeneratedCode generateCode(StmtNode* root, CodeStream::IdentMode mode = CodeStream::IdentMode::Entries);

// The code as mnemonics with their operands ("PushInt 5; Return"); identifier words compiled
// with IdentMode::Entries are shown as their names, a null identifier as "-".
std::string disassemble(const std::vector<CodeWord>& code);

// Parses and generates in one step, returning the disassembly; the parse must succeed.
std::string compileToText(const char* text, const char* fileName = nullptr);
