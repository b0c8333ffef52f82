// Script text in: lex, parse, size and emit in both identifier modes. Any input must end in a
// tree or a syntax error, and the emit pass must write exactly what the size pass counted.
#include "console/ast.h"
#include "console/console.h"
#include "console/namespace.h"
#include "console/scriptLexer.h"
#include "console/scriptParser.h"
#include "core/stringTable.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
   void generate(StmtNode* root, CodeStream::IdentMode mode)
   {
      Compiler::resetTables();
      const U32 size = sizeStatementList(root, 0) + 1;
      const U32 lineRecords = Compiler::getLineRecordCount();
      std::vector<CodeWord> words(size + 2 * static_cast<size_t>(lineRecords));
      CodeStream code(words.data(), size, lineRecords, mode);
      const U32 end = emitStatementList(root, code, 0, 0, 0);
      code.writeOp(end, OpReturn);
      std::vector<char> globalText(Compiler::getGlobalTextTable().getTotalSize());
      Compiler::getGlobalTextTable().build(globalText.data());
      std::vector<char> functionText(Compiler::getFunctionTextTable().getTotalSize());
      Compiler::getFunctionTextTable().build(functionText.data());
      if (end + 1 != size || code.getLineRecordsWritten() != lineRecords)
      {
         std::abort();
      }
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static bool initialized = false;
   if (!initialized)
   {
      StringTable::create();
      Namespace::init();
      initialized = true;
   }
   // The first byte chooses between a file (full error reports) and evaluated text.
   const bool asFile = size > 0 && (data[0] & 1);
   std::vector<char> text(data, data + size);
   text.push_back('\0');

   CompilerArena::freeBlocks();
   Con::setVariable("$ScriptError", "");
   ScriptParser::clearSyntaxError();
   ScriptLexer::setInput(text.data(), asFile ? "fuzz.cs" : nullptr);
   ScriptLexer::restart();
   ScriptParser::parse();
   StmtNode* root = ScriptParser::getRootStatement();
   generate(root, CodeStream::IdentMode::Entries);
   generate(root, CodeStream::IdentMode::Fixups);
   CompilerArena::freeBlocks();
   return 0;
}
