#include "console/codeBlockStandIns.h"

void debuggerArmBreakpoints(CodeBlock*)
{
   // No debugger exists yet, so no breakpoint waits for a file.
}

void debuggerForgetCodeBlock(CodeBlock*) {}

StringTableEntry Con::getModNameFromPath(const char*)
{
   // Without script path expansion no mod directory is known.
   return nullptr;
}
