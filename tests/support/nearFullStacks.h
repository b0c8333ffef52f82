#pragma once
// Scripts that run a call while the interpreter's shared stacks are nearly full.

#include "platform/types.h"

#include <string>

// A call made with waiting operands of 1 joined to it by separator (" + " fills the float stack,
// " | " the integer stack: right operands are evaluated first).
struct ChainedCall
{
   const char* call;
   const char* separator;
   U32 waiting;
};

// Defines chained(), which returns the call joined with its waiting operands, and echoes what it
// returns.
inline std::string echoChainedCall(const char* call, const char* separator, U32 waiting)
{
   std::string chain = std::string("function chained() { return ") + call;
   for (U32 i = 0; i < waiting; ++i)
   {
      chain += separator;
      chain += "1";
   }
   return chain + "; } echo(chained());";
}

// Echoes what sink(), a one-parameter function the script defines, returns for call, with waiting
// argument texts of sink's call already on the string stack.
inline std::string echoSunkCall(const std::string& call, U32 waiting)
{
   std::string script = "echo(sink(";
   for (U32 i = 0; i < waiting; ++i)
   {
      script += "1, ";
   }
   return script + call + "));";
}
