#pragma once
// Small stand-ins for console and object-model services that the interpreter calls. Each keeps
// the contract of the service it stands for and goes when that service is built.

#include "core/stringTable.h"
#include "platform/types.h"

class CodeBlock;

// ---- Network strings and the script debugger ---------------------------------------------------

// NetStringTable::addStringSafe: the id under which the text is sent to peers.
U32 addNetString(const char* text);

// The script debugger: whether one is attached and running; the frame notifications
// (ScriptDebugger::onFrameEnter, onFrameLeave) and its stop at a breakpoint line.
bool isScriptDebuggerRunning();
void scriptDebuggerFrameEnter(CodeBlock* code);
void scriptDebuggerFrameLeave();
void scriptDebuggerBreak(CodeBlock* code, U32 line);
