// Compiled-script files from outside: every byte string is read and checked as exec reads a
// compiled file, and one that passes becomes a block whose identifiers, line records and break
// list are built. Nothing is ever run. Breakpoints set and cleared on every line must give the
// code back unchanged, and every position must find its line.
#include "support/memoryStream.h"

#include "console/codeBlock.h"
#include "core/stringTable.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static const bool started = []
   {
      StringTable::create();
      return true;
   }();
   (void)started;

   MemoryStream stream(std::string(reinterpret_cast<const char*>(data), size));
   U32 version = 0;
   if (!stream.readU32(&version) || version != CodeBlock::FileVersion)
   {
      return 0;
   }
   CodeBlock* block = new CodeBlock;
   if (block->read(StringTable::insert("fuzz.cs"), stream))
   {
      const std::vector<CodeWord> code(block->mCode, block->mCode + block->mCodeSize);
      block->setAllBreaks();
      block->clearAllBreaks();
      if (std::memcmp(code.data(), block->mCode, code.size() * sizeof(CodeWord)) != 0)
      {
         std::abort();
      }
      for (U32 ip = 0; ip < block->mCodeSize; ++ip)
      {
         U32 line = 0;
         U32 opcode = 0;
         block->findLine(ip, line, opcode);
         if (opcode > OpInvalid)
         {
            std::abort();
         }
      }
   }
   delete block;
   return 0;
}
