#include "console/codeBlockStandIns.h"

void debuggerArmBreakpoints(CodeBlock*)
{
   // No debugger exists yet, so no breakpoint waits for a file.
}

void debuggerForgetCodeBlock(CodeBlock*) {}
