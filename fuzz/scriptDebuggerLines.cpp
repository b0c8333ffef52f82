// Bytes a logged-in debugging client sends, handled with no socket: they go straight into the
// debugger's line buffer. A script file is loaded so that breakpoints, stepping and evaluations
// have lines and functions to work on; no native function is registered, so evaluations only
// compute. The debugger never stays stopped, and once it is gone every line of the loaded file
// holds its own instruction again: no breakpoint marker is left behind.
#include "console/codeBlock.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/namespace.h"
#include "console/scriptDebugger.h"
#include "console/scriptParserEntry.h"
#include "core/stringTable.h"

#include <cstdint>
#include <cstdlib>

namespace
{
   const char* const Script = R"(// Breakpoints land on the lines of this file.
function h(%x)
{
   %inH = %x;
   return 5;
}
function g(%y)
{
   %r = h(%y + 4);

   %step = 2;
   return %r;
}
)";

   CodeBlock* loadScript()
   {
      StringTable::create();
      ConsoleBaseType::declareAll();
      ConsoleBaseType::initialize();
      Namespace::init();
      ScriptParserEntry::add();
      Con::evaluate(Script, "f");
      return CodeBlock::find(StringTable::insert("f"));
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static CodeBlock* const block = loadScript();
   if (!block)
   {
      std::abort();
   }
   {
      ScriptDebugger debugger;
      debugger.setDebugParameters(0, "pw", false);
      debugger.attachClient(InvalidSocket, NetAddress());
      debugger.takeReceivedBytes(reinterpret_cast<const U8*>("pw\n"), 3);
      debugger.takeReceivedBytes(data, U32(size));
      if (debugger.isPaused())
      {
         std::abort();
      }
   }
   for (U32 i = 0; i < block->mLineRecordCount; ++i)
   {
      if (block->mCode[block->mLineRecords[2 * i + 1]] != (block->mLineRecords[2 * i] & 0xFF))
      {
         std::abort();
      }
   }
   return 0;
}
