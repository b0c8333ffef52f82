#include "console/consoleStandIns.h"

#include "console/namespace.h"
#include "platform/platformAssert.h"
#include "platform/platformString.h"

bool Con::isFunction(const char* name)
{
   StringTableEntry entry = StringTable::lookup(name);
   return entry && Namespace::global()->lookup(entry);
}

char* Con::allocReturnBuffer(U32 bufferSize)
{
   static constexpr U32 BufferCount = 8;
   static constexpr U32 BufferSize = 1024;
   static char buffers[BufferCount][BufferSize];
   static U32 next = 0;
   AssertFatal(bufferSize <= BufferSize, "Con::allocReturnBuffer - result too large");
   next = (next + 1) % BufferCount;
   return buffers[next];
}

const char* getObjectPathValue(const char*)
{
   // No object can be found until the simulation's object dictionaries exist.
   return "";
}

void retainCodeBlock(CodeBlock*)
{
}

void releaseCodeBlock(CodeBlock*)
{
}

const char* execScriptFunction(CodeBlock*, U32, StringTableEntry, Namespace*, S32, const char**, StringTableEntry)
{
   return "";
}

const char* Namespace::Member::executeNative(ScriptEvalState*, S32 argc, const char** argv)
{
   static char result[32];
   switch (mType)
   {
      case StringCallbackType:
         return cb.mStringCallbackFunc(nullptr, argc, argv);
      case IntCallbackType:
         strFormat(result, sizeof(result), "%d", cb.mIntCallbackFunc(nullptr, argc, argv));
         return result;
      case FloatCallbackType:
         strFormat(result, sizeof(result), "%g", static_cast<F64>(cb.mFloatCallbackFunc(nullptr, argc, argv)));
         return result;
      case BoolCallbackType:
         strFormat(result, sizeof(result), "%d", cb.mBoolCallbackFunc(nullptr, argc, argv) ? 1 : 0);
         return result;
      default:
         cb.mVoidCallbackFunc(nullptr, argc, argv);
         return "";
   }
}
