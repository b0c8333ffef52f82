// The call instruction: a script function, a native function or a method, found by the call
// site once or, for methods and parent calls, at every call; and the native results handed to
// the next instruction.

#include "console/console.h"
#include "console/interpreterRun.h"
#include "console/objectSelection.h"
#include "console/scriptTrace.h"
#include "sim/dynamicConsoleMethodComponent.h"
#include "sim/simManager.h"

namespace Interpreter
{
   void Run::deliverInt(S64 value)
   {
      // A number the next instruction would read back from text goes straight to its stack.
      switch (peek())
      {
         case OpTextToInt:
            ip++;
            pushInt(value);
            break;
         case OpTextToFloat:
            ip++;
            pushFloat(F64(value));
            break;
         case OpDropText:
            ip++;
            break;
         default:
            gTextStack.setInt(ScriptNumbers::low32(value));
            break;
      }
   }

   void Run::deliverFloat(F64 value)
   {
      switch (peek())
      {
         case OpTextToInt:
            ip++;
            pushInt(ScriptNumbers::f64ToS64(value));
            break;
         case OpTextToFloat:
            ip++;
            pushFloat(value);
            break;
         case OpDropText:
            ip++;
            break;
         default:
            gTextStack.setFloat(value);
            break;
      }
   }

   void Run::callNative(Namespace::Member* member, StringTableEntry name, S32 argc, const char** argv,
                        bool qualified)
   {
      if ((member->mMinArgs && argc < member->mMinArgs) || (member->mMaxArgs && argc > member->mMaxArgs))
      {
         const StringTableEntry nsName = member->mNamespace ? member->mNamespace->getName() : nullptr;
         Con::warn("%s: %s::%s - wrong number of arguments.", location(), qualified && nsName ? nsName : "",
                   name);
         Con::warn("%s: usage: %s", location(), member->mUsage ? member->mUsage : "");
         closeCallFrame();
         return;
      }
      SimObject* thisObject = gEvalState.thisObject;
      switch (member->mType)
      {
         case Namespace::Member::StringCallbackType:
         {
            const char* result = member->cb.mStringCallbackFunc(thisObject, argc, argv);
            closeCallFrame();
            gTextStack.setText(result);
            break;
         }
         case Namespace::Member::IntCallbackType:
         {
            const S32 result = member->cb.mIntCallbackFunc(thisObject, argc, argv);
            closeCallFrame();
            deliverInt(ScriptNumbers::widenSigned(result));
            break;
         }
         case Namespace::Member::FloatCallbackType:
         {
            const F32 result = member->cb.mFloatCallbackFunc(thisObject, argc, argv);
            closeCallFrame();
            deliverFloat(F64(result));
            break;
         }
         case Namespace::Member::BoolCallbackType:
         {
            const bool result = member->cb.mBoolCallbackFunc(thisObject, argc, argv);
            closeCallFrame();
            deliverInt(result ? 1 : 0);
            break;
         }
         case Namespace::Member::VoidCallbackType:
         {
            member->cb.mVoidCallbackFunc(thisObject, argc, argv);
            closeCallFrame();
            if (peek() != OpDropText)
            {
               const char* caller = functionName ? functionName : block->mName ? block->mName : "<input>";
               Con::warn("%s: Call to %s in %s uses result of void function call.", location(), name, caller);
            }
            break;
         }
         default:
            closeCallFrame();
            break;
      }
   }

   void Run::callWithArgumentsWritten(U32 opcodeIp, const F64* values, U32 count)
   {
      // The frame of texts takes the places the unwritten frame held, so it fits.
      gTextStack.popNumberFrameWithArgs(gTextStack.getMark(), count);
      bool pushed = gTextStack.pushFrame();
      for (U32 i = 0; pushed && i < count; i++)
      {
         pushed = gTextStack.pushNumberAsArg(values[i]);
      }
      checkText(pushed);
      if (pushed)
      {
         call(opcodeIp);
      }
   }

   void Run::call(U32 opcodeIp)
   {
      const StringTableEntry name = identOperand();
      const U32 namespacePosition = ip++;
      const CodeWord namespaceWord = code[namespacePosition];
      const CodeWord kindWord = code[ip++];
      const CodeWord kind = kindWord & ~ResolvedCall;

      noteCallSite(opcodeIp);

      // A script function called from the pre-decoded form with tracing off binds the arguments
      // pushed as numbers from their numbers. A bound one is known before the call, so their texts
      // are left unwritten; a method's callee is known once its object is found and its components
      // have declined the call, so its texts wait until then. Every other callee is found through
      // the texts, and natives, component forwarding, warnings and tracing read them.
      const Namespace::Member* bound =
         kindWord & ResolvedCall ? reinterpret_cast<const Namespace::Member*>(namespaceWord) : nullptr;
      const bool typedCall = sites && !noCalls && !gEvalState.traceOn;
      bool textsPending = typedCall && kind == CallMethod;
      const bool textsUnread = textsPending || (typedCall && bound && runsScriptBody(bound));
      S32 argc;
      const char** argv;
      gTextStack.getArgcArgv(name, &argc, &argv, false, !textsUnread);
      // Handing the arguments out again writes their texts; argc and argv stay as they are.
      const auto writeTexts = [&textsPending, name] {
         if (textsPending)
         {
            textsPending = false;
            S32 count;
            const char** texts;
            gTextStack.getArgcArgv(name, &count, &texts, false);
         }
      };

      Namespace::Member* member = nullptr;
      SimObject* object = nullptr;
      bool routedToComponents = false;
      if (kindWord & ResolvedCall)
      {
         member = reinterpret_cast<Namespace::Member*>(namespaceWord);
      }
      else if (kind == CallParent)
      {
         member = ns && ns->getParent() ? ns->getParent()->lookup(name) : nullptr;
      }
      else if (kind == CallMethod)
      {
         // An id pushed as a number finds its object without its text.
         S32 id = 0;
         object = gTextStack.getArgNumber(1, &id) ? ObjectSelection::findObjectOfNumber(id) : nullptr;
         if (!object)
         {
            writeTexts();
            const char* objectName = argc > 1 ? argv[1] : "";
            object = Sim::findObject(objectName);
            if (!object)
            {
               Con::warn("%s: Unable to find object: '%s' attempting to call function '%s'", location(),
                         objectName, name);
               closeCallFrame();
               return;
            }
         }
         if (DynamicConsoleMethodComponent* component = componentsTakingMethod(object, name))
         {
            writeTexts();
            forwardMethodToComponents(object, component, argc, argv);
            routedToComponents = true;
         }
         Namespace* objectNamespace = object ? object->getNamespace() : nullptr;
         member = objectNamespace ? lookupMethod(sites, opcodeIp, objectNamespace, name) : nullptr;
         if (!member || !runsScriptBody(member))
         {
            writeTexts();
         }
      }
      else
      {
         // Resolved once: the site keeps the member found now, so later redefinitions of that
         // member are seen and functions a namespace gains later are not.
         const StringTableEntry namespaceName = reinterpret_cast<StringTableEntry>(namespaceWord);
         Namespace* lookupIn = namespaceName ? Namespace::find(namespaceName) : Namespace::global();
         member = lookupIn->lookup(name);
         if (!member)
         {
            Con::warn("%s: Unable to find function %s%s%s", location(), namespaceName ? namespaceName : "",
                      namespaceName ? "::" : "", name);
            closeCallFrame();
            return;
         }
         block->rewriteCode(namespacePosition, reinterpret_cast<CodeWord>(member));
         block->rewriteCode(namespacePosition + 1, CallPlain | ResolvedCall);
         block->rewriteCode(opcodeIp, OpCall);
      }

      SimObject* previousThis = gEvalState.thisObject;
      if (object)
      {
         gEvalState.thisObject = object;
      }

      if (!member)
      {
         if (!noCalls && !routedToComponents)
         {
            ScriptTrace::warnUnknownCommand(location(), name, object);
         }
         closeCallFrame();
      }
      else if (noCalls)
      {
         closeCallFrame();
      }
      else if (member->mType == Namespace::Member::ScriptFunctionType)
      {
         const char* result = "";
         const CodeWord next = peek();
         if (member->mFunctionOffset && member->mCode)
         {
            gNumberWanted = sites && (next == OpTextToFloat || next == OpTextToInt);
            gArgumentForm = typedCall ? ArgumentForm::NumbersAmongTexts : ArgumentForm::Texts;
            result = member->mCode->exec(member->mFunctionOffset, name, member->mNamespace, argc, argv, false,
                                         member->mPackage, -1);
         }
         closeCallFrame();
         deliverScriptResult(result, next);
      }
      else
      {
         callNative(member, name, argc, argv, kind == CallMethod || kind == CallParent);
      }
      gEvalState.thisObject = previousThis;
   }

   // The object the first argument of the innermost frame names where it was pushed as a text.
   // Out of line: most method calls in the copy push their object's id as a number.
   __attribute__((noinline)) static SimObject* objectOfTextArgument()
   {
      if (gTextStack.getArgCount() == 0)
      {
         return nullptr;
      }
      const TextStack::Arg first = gTextStack.getArg(1);
      return first.kind == TextStack::ArgKind::Text ? Sim::findObject(first.text) : nullptr;
   }

   const Namespace::Member* Run::scriptMethodAtSite(U32 opcodeIp)
   {
      // The object is the one an id pushed as a number, or a text, finds (a number pushed as
      // "%g" is left to call, which writes its text); its components decline the method and its
      // namespace gives the member, found once for the call whatever the member is.
      const auto name = reinterpret_cast<StringTableEntry>(code[opcodeIp + 1]);
      S32 id = 0;
      SimObject* const object = methodFound.object = gEvalState.traceOn || noCalls ? nullptr
                                                     : gTextStack.getArgNumber(1, &id)
                                                        ? ObjectSelection::findObjectOfNumber(id)
                                                        : objectOfTextArgument();
      Namespace* objectNamespace =
         object && !componentsTakingMethod(object, name) ? object->getNamespace() : nullptr;
      Namespace::Member* member =
         objectNamespace ? lookupMethod(sites, opcodeIp, objectNamespace, name) : nullptr;
      if (member && runsScriptBody(member))
      {
         return member;
      }
      methodFound.member = member;
      return nullptr;
   }

   void Run::callMethodFound(U32 opcodeIp)
   {
      Namespace::Member* const member = methodFound.member;
      if (!member || member->mType == Namespace::Member::ScriptFunctionType)
      {
         call(opcodeIp);
         return;
      }
      // A native method gets the object found.
      SimObject* const previousThis = gEvalState.thisObject;
      gEvalState.thisObject = methodFound.object;
      callNativeAt(opcodeIp, member, true);
      gEvalState.thisObject = previousThis;
   }

   void Run::callAtSite(U32 opcodeIp)
   {
      auto* const member = reinterpret_cast<Namespace::Member*>(code[opcodeIp + 2]);
      if (code[opcodeIp + 3] == (CallPlain | ResolvedCall) &&
          member->mType != Namespace::Member::ScriptFunctionType)
      {
         callNativeAt(opcodeIp, member, false);
         return;
      }
      call(opcodeIp);
   }

   void Run::callNativeAt(U32 opcodeIp, Namespace::Member* member, bool qualified)
   {
      // What call does for a native member known before the call: the texts it hands out, and
      // this object as the caller left it.
      const auto name = reinterpret_cast<StringTableEntry>(code[opcodeIp + 1]);
      ip = opcodeIp + 4;
      noteCallSite(opcodeIp);
      S32 argc;
      const char** argv;
      gTextStack.getArgcArgv(name, &argc, &argv, false);
      if (noCalls)
      {
         closeCallFrame();
         return;
      }
      SimObject* const previousThis = gEvalState.thisObject;
      callNative(member, name, argc, argv, qualified);
      gEvalState.thisObject = previousThis;
   }
}
