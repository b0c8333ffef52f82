#pragma once
// One activation of the interpreter (CodeBlock::exec) and the stacks its runs share, for the
// interpreter's own sources: compiledEval.cpp runs the instructions, callInstruction.cpp makes
// the calls.

#include "console/codeBlock.h"
#include "console/localSlots.h"
#include "console/namespace.h"
#include "console/objectSelection.h"
#include "console/opcodes.h"
#include "console/scriptEvalState.h"
#include "console/scriptNumbers.h"
#include "console/textStack.h"
#include "console/variableDictionary.h"
#include "platform/types.h"
#include "sim/dynamicConsoleMethodComponent.h"
#include "sim/simObjectPtr.h"

class SimObject;

namespace Interpreter
{
   // Right operands are evaluated first, so a chain of n like operators (1 + 1 + ...) holds n
   // values at once: generated scripts hold chains thousands of terms long.
   constexpr U32 NumericStackSize = 65536;

   // Marks a call site's kind word once OpCallUnresolved has stored the member in it: compiled
   // files hold 32-bit words, so no file can forge the mark.
   constexpr CodeWord ResolvedCall = CodeWord(1) << 32;

   constexpr U32 ClassNameSize = 128;

   // An object under creation (null once something deleted it) and where its creation goes when
   // it fails.
   struct Creation
   {
      SimObjectPtr<SimObject> object;
      U32 failJump;
   };

   // Slot 0 is never used: a top of 0 is an empty stack.
   extern S64 gIntStack[NumericStackSize];
   extern F64 gFloatStack[NumericStackSize];
   extern U32 gIntTop;
   extern U32 gFloatTop;

   // 0 while the evaluation goes on; once it stops, the offset of the dispatch table's upper half,
   // which the dispatch loop then jumps through.
   extern U32 gStopped;
   inline bool isStopping()
   {
      return gStopped != 0;
   }

   // What Run::callSite holds before a run's first call.
   constexpr U32 NoCallSite = ~0u;

   // A script function's result passed as a number between runs in the pre-decoded form. A call
   // asks for it (gNumberWanted, taken by the callee's run as it starts) when the instruction
   // after the call reads the result text back as a number; the callee's ReturnInt, ReturnFloat or
   // ReturnLocalText then leaves the text unwritten and hands over the number that text would read
   // back as (gNumberResult) wherever it is found without the text (a plain integer, or
   // ScriptNumbers::fixedTextValue). (A call run in its caller's dispatch loop knows this from
   // its call and hands the value straight to the caller's next instruction.)
   extern bool gNumberWanted;
   // Where a script callee binds its arguments from, taken by the callee's run as it starts:
   // argv's texts; the numbers among them where they were pushed as numbers
   // (TextStack::pushNumberAsArg), argv's texts for the others.
   enum class ArgumentForm : U8
   {
      Texts,
      NumbersAmongTexts
   };
   extern ArgumentForm gArgumentForm;
   extern bool gHasNumberResult;
   extern F64 gNumberResult;

   void stopEvaluation(const char* location, const char* format, ...) __attribute__((format(printf, 2, 3)));

   // What in->lookup(name) finds. In the pre-decoded form the call's site words beside its operands
   // keep the last namespace looked in, the lookup sequence then and the member found (or none);
   // finding another clears the site entry at the call's own position (siteEntryIsCurrent).
   inline Namespace::Member* lookupMethod(CodeWord* sites, U32 opcodeIp, Namespace* in, StringTableEntry name)
   {
      if (!sites)
      {
         return in->lookup(name);
      }
      CodeWord* cache = sites + opcodeIp + 1;
      const CodeWord sequence = in->getLookupSequence();
      if (cache[0] != reinterpret_cast<CodeWord>(in) || cache[1] != sequence)
      {
         cache[0] = reinterpret_cast<CodeWord>(in);
         cache[1] = sequence;
         cache[2] = reinterpret_cast<CodeWord>(in->lookup(name));
         // The call's site entry was for the member found before.
         sites[opcodeIp] = 0;
      }
      return reinterpret_cast<Namespace::Member*>(cache[2]);
   }

   // A script function with a body to run: nothing but its binding reads the call's arguments.
   __attribute__((always_inline)) inline bool runsScriptBody(const Namespace::Member* member)
   {
      return member->mType == Namespace::Member::ScriptFunctionType && member->mFunctionOffset &&
             member->mCode;
   }

   // The number a local argument is pushed as (TextStack::pushIntegerArg): a number variable's
   // text is "%d" or "%g" of its value, and below a million both print it as plain digits, which
   // the argument's number writes when it is read as text. False for any other variable.
   inline bool plainIntegerArgument(const VariableEntry* variable, F64* value)
   {
      const S32 type = variable ? variable->getType() : VariableEntry::TypeInternalString;
      if (type == VariableEntry::TypeInternalInt)
      {
         // A whole number prints plainly below a million.
         const S32 number = variable->getIntValue();
         *value = F64(number);
         return number > -1000000 && number < 1000000;
      }
      if (type == VariableEntry::TypeInternalFloat)
      {
         *value = F64(variable->getFloatValue());
      }
      else
      {
         return false;
      }
      return ScriptNumbers::printsAsPlainInteger(*value);
   }

   // A method call whose arguments are all locals runs as one instruction (CallMethodOfLocals)
   // for at most this many arguments, the object's id among them; each argument's PushLocalArg
   // takes this many words.
   constexpr U32 MaxMethodLocalArgs = 4;
   constexpr U32 LocalArgWords = 4;

   // Code that is part of an instruction but stands outside CodeBlock::exec, whose frame every
   // nested script call takes again: unoptimized builds keep its values out of that frame,
   // optimized builds (whose values stay in registers) inline it.
#ifdef __OPTIMIZE__
#define ORBRIX_INSTRUCTION_PART __attribute__((always_inline)) inline
#else
#define ORBRIX_INSTRUCTION_PART __attribute__((noinline)) inline
#endif

   // One activation of CodeBlock::exec, or of a script function it calls in its own dispatch
   // loop: the code it runs (RunCode; sites, the copy's cache words, is null in the stored code),
   // the registers its instructions share, and the stack operations, which stop the evaluation
   // instead of overrunning.
   struct Run : RunCode
   {
      U32 ip;
      // The instruction being run, for messages.
      U32 opIp;
      // The position of the last call this run made, kept until its next call; NoCallSite until
      // its first.
      U32 callSite = NoCallSite;
      StringTableEntry functionName;
      Namespace* ns;
      // The package of the function run, for tracing.
      StringTableEntry package;
      bool noCalls = false;
      // The caller reads this run's result as a number (gNumberWanted).
      bool numberWanted = false;
      // The run's own variables, or null while its frame is pending (callFrame); the frames of the
      // calls it makes are gone when they return.
      VariableDictionary* frame = nullptr;
      // In the pre-decoded form: the entries of the body's locals, its own or the frame's. A call
      // frame's table frees no entry while its call runs (VariableDictionary::remove), so a slot
      // holds its entry to the end of the run.
      LocalSlots locals;

      SimObject* currentObject = nullptr;
      SimObject* previousObject = nullptr;
      // How many creations this run has started and not yet registered: the innermost of every
      // run's creations (gCreations). A field value can create an object while the object whose
      // field it is waits.
      U32 creations = 0;
      StringTableEntry currentField = nullptr;
      StringTableEntry previousField = nullptr;
      // The cache words of the last field selected in the pre-decoded form.
      CodeWord* fieldSite = nullptr;
      const char* pendingDoc = nullptr;
      char pendingClass[ClassNameSize];
      const char* pendingClassDoc = "";
      // Set by every instruction that may leave one of the selection's fields above (the
      // objects, previousField, pendingDoc, pendingClass) set: until then a cached lookup has
      // nothing to clear.
      bool selectionHeld = false;
      // A call run whose body may leave the selection set (one not PreDecoding::CallFacts::
      // selectionFree): its return clears it, so a call record's run always starts cleared.
      bool leavesSelection = false;
      // The object scriptMethodAtSite found last, and the member it gives where it is no script
      // function to run in the copy (either null where it found none).
      struct MethodFound
      {
         SimObject* object;
         Namespace::Member* member;
      } methodFound = {};
      // For a run that a call made in its caller's loop entered (a call record's run): the
      // caller's run and what the return restores as exec's exit would. Unused by exec's own runs.
      struct Saved
      {
         Run* caller;
         SimObject* previousThis;
         VariableEntry* currentVariable;
         // Taken after the caller's frame was pushed.
         TextStack::Mark textMark;
         // The caller's frame is one of texts, some of them pushed as numbers; else it was
         // pushed unwritten with frameArgs numbers (TextStack::pushNumberFrameWithArgs).
         bool textFrame;
         U32 frameArgs;
         // The caller's instruction after the call.
         CodeWord next;
         U32 intTop;
         U32 floatTop;
         U32 slotTop;
      } saved;

      const char* location() const { return block->getFileLine(opIp); }

      CodeWord operand() { return code[ip++]; }
      StringTableEntry identOperand() { return reinterpret_cast<StringTableEntry>(code[ip++]); }
      CodeWord peek() const { return ip < codeSize ? code[ip] : CodeWord(OpInvalid); }
      const char* tableText(CodeWord offset) const { return offset < textSize ? texts + offset : ""; }
      // The float constant at index, in the pre-decoded form only: its translation checked that
      // each constant its bodies push is in the table (PushFloat itself checks).
      F64 floatConstant(CodeWord index) const { return floats[index]; }

      void pushInt(S64 value)
      {
         if (gIntTop + 1 >= NumericStackSize)
         {
            stopEvaluation(location(), "Integer stack overflow (more than %u values).", NumericStackSize - 1);
            return;
         }
         gIntStack[++gIntTop] = value;
      }

      S64 popInt()
      {
         if (gIntTop == 0)
         {
            stopEvaluation(location(), "Integer stack underflow.");
            return 0;
         }
         return gIntStack[gIntTop--];
      }

      // Whether ints more integers and floats more floats fit on the stacks. Each top is compared
      // where it is kept with the highest it may stand at, so no sum is computed.
      static bool hasRoom(U32 ints, U32 floats)
      {
         return gIntTop < NumericStackSize - ints && gFloatTop < NumericStackSize - floats;
      }

      // Slot 0 absorbs what code without a value would read or write.
      S64& topInt()
      {
         if (gIntTop == 0)
         {
            stopEvaluation(location(), "Integer stack underflow.");
         }
         return gIntStack[gIntTop];
      }

      void pushFloat(F64 value)
      {
         if (gFloatTop + 1 >= NumericStackSize)
         {
            stopEvaluation(location(), "Float stack overflow (more than %u values).", NumericStackSize - 1);
            return;
         }
         gFloatStack[++gFloatTop] = value;
      }

      F64 popFloat()
      {
         if (gFloatTop == 0)
         {
            stopEvaluation(location(), "Float stack underflow.");
            return 0;
         }
         return gFloatStack[gFloatTop--];
      }

      F64& topFloat()
      {
         if (gFloatTop == 0)
         {
            stopEvaluation(location(), "Float stack underflow.");
         }
         return gFloatStack[gFloatTop];
      }

      // The binary instructions: the left operand is on top, and the result takes the place of both.
      template<typename Operation>
      void floatArithmetic(Operation operation)
      {
         if (gFloatTop < 2)
         {
            stopEvaluation(location(), "Float stack underflow.");
            return;
         }
         gFloatTop--;
         gFloatStack[gFloatTop] = operation(gFloatStack[gFloatTop + 1], gFloatStack[gFloatTop]);
      }

      template<typename Operation>
      void floatComparison(Operation operation)
      {
         if (gFloatTop < 2)
         {
            stopEvaluation(location(), "Float stack underflow.");
            return;
         }
         gFloatTop -= 2;
         pushInt(operation(gFloatStack[gFloatTop + 2], gFloatStack[gFloatTop + 1]) ? 1 : 0);
      }

      template<typename Operation>
      void intArithmetic(Operation operation)
      {
         if (gIntTop < 2)
         {
            stopEvaluation(location(), "Integer stack underflow.");
            return;
         }
         gIntTop--;
         gIntStack[gIntTop] = operation(gIntStack[gIntTop + 1], gIntStack[gIntTop]);
      }

      // The string stack reports its own overflows; each of them stops the evaluation too.
      void checkText(bool done)
      {
         if (!done && !isStopping())
         {
            stopEvaluation(location(), "The string stack is full.");
         }
      }

      void closeCallFrame() { checkText(gTextStack.popFrame()); }

      // Selects object, the object selected until now becoming the previous one.
      void selectObject(SimObject* object)
      {
         selectionHeld = true;
         previousObject = currentObject;
         currentObject = object;
      }

      // A variable lookup ends every object and field selection.
      __attribute__((always_inline)) void clearSelection()
      {
         selectionHeld = false;
         currentObject = nullptr;
         previousObject = nullptr;
         previousField = nullptr;
         pendingDoc = nullptr;
         pendingClass[0] = '\0';
      }

      // Everything an object or field instruction may have left set, cleared. A run that ends
      // while it creates objects (a stop) deletes the ones it had not registered yet.
      void resetSelection()
      {
         clearSelection();
         currentField = nullptr;
         if (creations)
         {
            abandonCreations();
         }
         fieldSite = nullptr;
         pendingClassDoc = "";
      }

      // The run's frame, made real first where it is pending: null only outside every function.
      // A run without a frame while frames are pending is a call run in its caller's loop, the
      // innermost (any other run made the pending frames real as it started).
      VariableDictionary* callFrame()
      {
         if (!frame && gEvalState.hasPendingFrames()) [[unlikely]]
         {
            gEvalState.makeFramesReal();
         }
         return frame;
      }

      // Runs in place for a variable that exists, as nearly all do.
      void findVariable(StringTableEntry name, bool create)
      {
         clearSelection();
         VariableDictionary* scope = !name ? nullptr : name[0] == '$' ? &gEvalState.globalVars : callFrame();
         VariableEntry* variable = scope ? scope->lookup(name) : nullptr;
         gEvalState.currentVariable = variable ? variable : findMissingVariable(name, create);
      }

      // A variable no dictionary holds: created when asked for, else only reported.
      VariableEntry* findMissingVariable(StringTableEntry name, bool create);

      // The pre-decoded lookups of the instruction at position, as findVariable with its name:
      // the entry in the slot of the local named at position, or null before the run found it.
      __attribute__((always_inline)) VariableEntry* slotEntry(dsize_t position) const
      {
         return locals.slots[sites[position]];
      }
      // What a variable lookup does besides finding its entry.
      __attribute__((always_inline)) void endSelection()
      {
         if (selectionHeld) [[unlikely]]
         {
            clearSelection();
         }
      }

      // Whether the lookup at position finds its local in its slot, without looking the name up.
      bool hasCachedLocal(U32 position) const { return slotEntry(position) != nullptr; }

      __attribute__((always_inline)) void findLocal(U32 position, bool create)
      {
         if (VariableEntry* cached = hasCachedLocal(position) ? slotEntry(position) : nullptr)
         {
            endSelection();
            gEvalState.currentVariable = cached;
            return;
         }
         fillSlot(position, create);
      }

      // What LoadVarInt and LoadVarFloat push for the current variable: 0 when there is none.
      static S64 currentInt()
      {
         const VariableEntry* variable = gEvalState.currentVariable;
         return variable ? ScriptNumbers::widenSigned(variable->getIntValue()) : 0;
      }
      static F64 currentFloat()
      {
         const VariableEntry* variable = gEvalState.currentVariable;
         return variable ? F64(variable->getFloatValue()) : 0;
      }

      // The local named by the lookup at position, found as findLocal finds it, read as a number.
      __attribute__((always_inline)) S64 localInt(U32 position)
      {
         findLocal(position, false);
         return currentInt();
      }
      __attribute__((always_inline)) F64 localFloat(U32 position)
      {
         findLocal(position, false);
         return currentFloat();
      }

      __attribute__((always_inline)) void findGlobal(U32 position, bool create)
      {
         const CodeWord* site = sites + position;
         VariableEntry* cached = reinterpret_cast<VariableEntry*>(site[0]);
         if (cached && site[1] == gEvalState.globalVars.getRemovalCount())
         {
            endSelection();
            gEvalState.currentVariable = cached;
            return;
         }
         fillGlobalSite(position, create);
      }

      void fillSlot(U32 position, bool create);
      void fillGlobalSite(U32 position, bool create);
      // For the FindGlobalElement or FindOrCreateGlobalElement at head, after the index's lookup:
      // the element by its name, built from the index's text; or the element (null when missing)
      // at a whole-number index, with its name as the current text.
      __attribute__((noinline)) void lookUpGlobalElement(U32 head, bool create);
      __attribute__((noinline)) void setElement(U32 head, S32 index, VariableEntry* element);

      // The variable found last, updated by the float constant of the PushFloat at head as the
      // PushFloat, LoadVarFloat, FloatAdd or FloatSub, StoreVarFloat and DropFloat there would;
      // what LoadVarFloat would then push (0 without a variable).
      F64 updateFloat(U32 head)
      {
         VariableEntry* variable = gEvalState.currentVariable;
         if (!variable)
         {
            return 0;
         }
         const F64 constant = floatConstant(code[head + 1]);
         const F64 value = F64(variable->getFloatValue());
         const F64 result = code[head + 5] == OpFloatAdd ? value + constant : value - constant;
         return F64(variable->setFloatValueAndRead(ScriptNumbers::f64ToF32(result)));
      }
      void loadVariableText();
      const char* readField();
      // What reading readField's text as a number gives; the numbers a field site's entry keeps
      // beside its text are read once.
      F64 readFieldFloat();
      S32 readFieldS32();
      void storeField();
      // storeField, when the current text is the "%d" text of value.
      void storeFieldInt(S32 value);
      void defineFunction();
      // With constantsInCode, NewObjectOfConstants: the frame's first arguments are the
      // constants its PushObjectFrame covers, read from the code.
      void newObjectInstruction(bool constantsInCode);
      // The object under creation: the one the run's last unregistered creation makes, or null.
      SimObject* newObject() const;
      void abandonCreations();
      void registerObjectInstruction();
      void readDocText(const char* entry);
      void pushTag(U32 opcodeIp);
      // The call at opcodeIp is made from here: the caller's place that messages name
      // (callerLocation).
      void noteCallSite(U32 opcodeIp) { callSite = opcodeIp; }
      void call(U32 opcodeIp);
      // The call at opcodeIp (ip on its name) whose frame was pushed unwritten with count
      // numbers (TextStack::pushNumberFrameWithArgs), made by call after all: the frame is
      // pushed again as one of texts holding the numbers as pushNumberAsArg pushes them.
      void callWithArgumentsWritten(U32 opcodeIp, const F64* values, U32 count);
      // The script function with a body that the plain call at opcodeIp is bound to, for the
      // caller to call from the copy with tracing off and calls allowed; null otherwise.
      const Namespace::Member* scriptFunctionAtSite(U32 opcodeIp) const;
      // The script function with a body that the method call at opcodeIp reaches in the copy, its
      // object left in methodFound, where the object is found from an id pushed as a number or
      // from a text, tracing is off and the object's components decline the method; null
      // otherwise, what it found left in methodFound for callMethodFound.
      const Namespace::Member* scriptMethodAtSite(U32 opcodeIp);
      // The method call at opcodeIp (ip on its name) that scriptMethodAtSite found no script
      // function to run in the copy for: a native method is called on the object found, anything
      // else by call.
      void callMethodFound(U32 opcodeIp);
      // The call at opcodeIp (ip on its name) that the dispatch loop does not make itself: a
      // plain call bound to a native function is made by callNativeAt, anything else by call.
      void callAtSite(U32 opcodeIp);
      // The call at opcodeIp (ip on its name) of member, a native function or method, as call
      // makes it on the object this call sees.
      void callNativeAt(U32 opcodeIp, Namespace::Member* member, bool qualified);
      // The CallMethodOfLocals at head: where each local holds a number PushLocalArg would push
      // as one and the object's namespace gives a script function with a body, the arguments go
      // into values behind a frame pushed unwritten, the run stands on the call (opIp, and ip on its
      // name) and the function, its object and the count of arguments are returned for the
      // caller to call. A null function, with nothing done, otherwise: the covered instructions
      // then run.
      struct MethodCall
      {
         const Namespace::Member* member;
         SimObject* object;
         U32 count;
      };
      MethodCall methodOfLocals(U32 head, F64 (&values)[MaxMethodLocalArgs]);
      // Hands a script callee's result to the next instruction: as a number where the callee
      // handed one over (gHasNumberResult), as the text otherwise.
      void deliverScriptResult(const char* result, CodeWord next);
      // Hands a script callee's result number to the next instruction (a conversion of the
      // result text to a number, which it skips).
      void deliverNumberResult(F64 number, CodeWord next);
      void callNative(Namespace::Member* member, StringTableEntry name, S32 argc, const char** argv,
                      bool qualified);
      void deliverInt(S64 value);
      void deliverFloat(F64 value);
   };

   // Part of CallMethodOfLocals, the instruction that calls it.
   ORBRIX_INSTRUCTION_PART Run::MethodCall Run::methodOfLocals(U32 head, F64 (&values)[MaxMethodLocalArgs])
   {
      // What the covered PushLocalArgs would push, read without writing any text; the object is
      // the one the first argument's number finds, remembered in that argument's cache words.
      const U32 callIp = U32(sites[head]);
      const U32 count = (callIp - head - 1) / LocalArgWords;
      if (gEvalState.traceOn || noCalls || !gTextStack.hasRoomForNumberFrameWithArgs(count))
      {
         return {};
      }
      for (U32 i = 0; i < count; i++)
      {
         if (!plainIntegerArgument(slotEntry(head + 1 + i * LocalArgWords), &values[i]))
         {
            return {};
         }
      }
      const auto name = reinterpret_cast<StringTableEntry>(code[callIp + 1]);
      SimObject* object = ObjectSelection::findObjectOfVariable(slotEntry(head + 1), sites + head + 2);
      Namespace* objectNamespace = object && !componentsTakingMethod(object, name) ? object->getNamespace() : nullptr;
      const Namespace::Member* member = objectNamespace ? lookupMethod(sites, callIp, objectNamespace, name) : nullptr;
      if (!member || !runsScriptBody(member))
      {
         return {};
      }
      // As the arguments' lookups leave it.
      endSelection();
      gEvalState.currentVariable = slotEntry(callIp - LocalArgWords);
      gTextStack.pushNumberFrameWithArgs(count);
      opIp = callIp;
      ip = callIp + 1;
      return {member, object, count};
   }

   // Part of the call instructions.
   ORBRIX_INSTRUCTION_PART const Namespace::Member* Run::scriptFunctionAtSite(U32 opcodeIp) const
   {
      const CodeWord kindWord = code[opcodeIp + 3];
      const auto* member = reinterpret_cast<const Namespace::Member*>(code[opcodeIp + 2]);
      return kindWord == (CallPlain | ResolvedCall) && runsScriptBody(member) && sites && !noCalls &&
                   !gEvalState.traceOn
                ? member
                : nullptr;
   }

   // Part of the call instructions.
   ORBRIX_INSTRUCTION_PART void Run::deliverScriptResult(const char* result, CodeWord next)
   {
      if (gHasNumberResult)
      {
         gHasNumberResult = false;
         deliverNumberResult(gNumberResult, next);
      }
      else
      {
         gTextStack.setText(result);
      }
   }

   // Part of the call instructions.
   ORBRIX_INSTRUCTION_PART void Run::deliverNumberResult(F64 number, CodeWord next)
   {
      // What the text would have read back as, as a native result is delivered.
      ip++;
      if (next == OpTextToFloat)
      {
         pushFloat(number);
      }
      else
      {
         pushInt(ScriptNumbers::widenUnsigned(S32(number)));
      }
   }
}
