#pragma once
// Stand-ins for the services that code blocks call and that are built later: the script
// debugger's hooks. Each keeps the contract of the service it stands
// for and goes when that service exists.

#include "core/stringTable.h"

class CodeBlock;

// The script debugger (ScriptDebugger::armBreakpoints): a block whose lines are known arms the
// breakpoints set for its file. Nothing happens while no debugger exists.
void debuggerArmBreakpoints(CodeBlock* block);
// The script debugger: breakpoints that point at a block being deleted let go of it.
void debuggerForgetCodeBlock(CodeBlock* block);
