// How native code runs script: evaluating a text, calling a global function by name, and calling
// a method on an object, which is how the engine sends every script callback.

#include "console/codeBlock.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "core/stringTable.h"
#include "console/namespace.h"
#include "console/scriptEvalState.h"
#include "console/scriptNumbers.h"
#include "console/textStack.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"
#include "sim/dynamicConsoleMethodComponent.h"
#include "sim/simEvent.h"
#include "sim/simObject.h"

#include <cstdarg>

namespace
{
   constexpr U32 EvaluateBufferSize = 4096;
   constexpr S32 MaxCallArgs = 128;

   // Con::execute with argv[0] interned as name, or with a null name to intern it here.
   const char* executeNamed(SimObject* object, StringTableEntry name, S32 argc, const char** argv,
                            bool thisCallOnly)
   {
      DynamicConsoleMethodComponent* component =
         thisCallOnly || !(object->getFlags() & SimObject::RoutesMethods)
            ? nullptr
            : static_cast<DynamicConsoleMethodComponent*>(object);
      if (component)
      {
         // Every callback reaches the components first. Their scripts reuse the argument buffers
         // the caller's texts may lie in, and may delete the object.
         CallArguments copy(argc, argv);
         SimObjectPtr<SimObject> held = object;
         component->forwardMethodCall(copy.argc(), copy.argv(), false);
         return held ? executeNamed(held, name, copy.argc(), copy.argv(), true) : "";
      }
      Namespace* ns = object->getNamespace();
      if (!ns)
      {
         Con::warn("Con::execute - %d has no namespace: %s", S32(object->getId()), argv[0]);
         return "";
      }
      if (!name)
      {
         name = StringTable::insert(argv[0]);
      }
      Namespace::Member* member = Namespace::anyMemberNamed(name) ? ns->lookup(name) : nullptr;
      if (!member)
      {
         // Objects receive callbacks that their scripts need not define.
         gTextStack.resetArgBuffers();
         return "";
      }

      static char idText[ScriptNumbers::NumberTextSize];
      ScriptNumbers::formatS32(idText, S32(object->getId()));
      const char* previousArg = argv[1];
      argv[1] = idText;
      SimObject* previousThis = gEvalState.thisObject;
      gEvalState.thisObject = object;
      const char* result = member->execute(&gEvalState, argc, argv);
      gEvalState.thisObject = previousThis;
      argv[1] = previousArg;
      gTextStack.resetArgBuffers();
      return result;
   }
}

namespace Con
{
   const char* evaluate(const char* text, const char* fileName)
   {
      // Named code gets a call frame of its own; unnamed code shares its caller's variables.
      const StringTableEntry name = fileName ? StringTable::insert(fileName) : nullptr;
      return CodeBlock::compileExec(name, text, false, fileName ? -1 : 0);
   }

   const char* evaluateFormatted(const char* format, ...)
   {
      char* text = static_cast<char*>(memAlloc(EvaluateBufferSize));
      va_list arguments;
      va_start(arguments, format);
      strFormatV(text, EvaluateBufferSize, format, arguments);
      va_end(arguments);
      const char* result = evaluate(text, nullptr);
      memFree(text);
      return result;
   }

   const char* executeGlobal(S32 argc, const char** argv)
   {
      if (argc < 1)
      {
         return "";
      }
      if (!isMainThread())
      {
         return SimConsoleThreadExecEvent::executeOnMainThread(argc, argv);
      }
      Namespace::Member* member = Namespace::global()->lookup(StringTable::insert(argv[0]));
      if (!member)
      {
         warn("%s: Unknown command.", argv[0]);
         gTextStack.resetArgBuffers();
         return "";
      }
      const char* result = member->execute(&gEvalState, argc, argv);
      gTextStack.resetArgBuffers();
      return result;
   }

   const char* execute(SimObject* object, S32 argc, const char** argv, bool thisCallOnly)
   {
      return argc < 2 ? "" : executeNamed(object, nullptr, argc, argv, thisCallOnly);
   }

   const char* callMethod(SimObject* object, S32 argc, ...)
   {
      if (argc < 1 || argc > MaxCallArgs - 1)
      {
         error("Con::callMethod - %d is not a number of arguments from 1 to %d.", argc, MaxCallArgs - 1);
         return "";
      }
      const char* argv[MaxCallArgs];
      va_list arguments;
      va_start(arguments, argc);
      argv[0] = va_arg(arguments, const char*);
      argv[1] = "";
      for (S32 i = 1; i < argc; i++)
      {
         argv[i + 1] = va_arg(arguments, const char*);
      }
      va_end(arguments);
      return execute(object, argc + 1, argv);
   }

   const char* InternedName::get() const
   {
      if (!mInterned)
      {
         mInterned = StringTable::insert(mText);
      }
      return mInterned;
   }

   const char* callMethod(SimObject* object, const Callback& callback)
   {
      const StringTableEntry name = callback.get();
      // Most callbacks reach an object whose scripts do not define them, and no component takes
      // them: nothing answers, as executeNamed would find.
      if (!Namespace::anyMemberNamed(name) && !(object->getFlags() & SimObject::RoutesMethods) &&
          object->getNamespace())
      {
         gTextStack.resetArgBuffers();
         return "";
      }
      const char* argv[2] = {name, ""};
      return executeNamed(object, name, 2, argv, false);
   }

   const char* callFunction(S32 argc, ...)
   {
      if (argc < 1 || argc > MaxCallArgs)
      {
         error("Con::callFunction - %d is not a number of arguments from 1 to %d.", argc, MaxCallArgs);
         return "";
      }
      const char* argv[MaxCallArgs];
      va_list arguments;
      va_start(arguments, argc);
      for (S32 i = 0; i < argc; i++)
      {
         argv[i] = va_arg(arguments, const char*);
      }
      va_end(arguments);
      return executeGlobal(argc, argv);
   }

   bool isFunction(const char* name)
   {
      // A text that was never interned cannot name a function, and looking must not intern it.
      StringTableEntry entry = StringTable::lookup(name);
      return entry && Namespace::global() && Namespace::global()->lookup(entry);
   }
}

ConsoleFunction(call, const char*, 2, 0,
                "(funcName, [args ...]) Calls the global function with the arguments.")
{
   return Con::executeGlobal(argc - 1, argv + 1);
}

ConsoleFunction(eval, const char*, 2, 2,
                "(script) Evaluates the script text; it shares the calling function's local variables.")
{
   return Con::evaluate(argv[1], nullptr);
}

ConsoleFunction(isFunction, bool, 2, 2, "(funcName) Whether a global function of that name exists.")
{
   return Con::isFunction(argv[1]);
}

void registerCallFunctions()
{
   ConsoleDeclare(call);
   ConsoleDeclare(eval);
   ConsoleDeclare(isFunction);
}
