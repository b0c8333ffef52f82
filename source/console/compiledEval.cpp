// The interpreter: CodeBlock::exec runs a block's code words on a 64-bit integer stack, a float
// stack and the string stack. It runs top-level code and function bodies, and is re-entered for
// every script function call.
//
// An evaluation that cannot go on (a stack would overflow, script recursion grows too deep, code
// asks for more than it put on a stack) is stopped: the error names the script and line, every
// run in progress unwinds to the outermost one, which clears the stop, and the engine goes on.

#include "console/arrayElementStore.h"
#include "console/caseChains.h"
#include "console/codeBlock.h"
#include "console/componentFields.h"
#include "console/console.h"
#include "net/netStringTable.h"
#include "console/interpreterRun.h"
#include "console/variableTextAppend.h"
#include "console/namespace.h"
#include "console/objectCreation.h"
#include "console/objectSelection.h"
#include "console/scriptDebugger.h"
#include "console/scriptEvalState.h"
#include "console/scriptTrace.h"
#include "console/scriptNumbers.h"
#include "console/textStack.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"
#include "sim/dynamicFieldSites.h"
#include "sim/simGroup.h"
#include "sim/simManager.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdarg>
#include <type_traits>
#include <vector>

static_assert(sizeof(CodeWord) == 8, "resolved call sites keep pointers and a flag above 32 bits");

using namespace Interpreter;

namespace
{
   // Runs nest this deep at most, and use at most this much of the native stack between them;
   // both fit the main thread's stack, with room for the native functions called in between.
   constexpr U32 MaxRunDepth = 1024;
   constexpr uintptr_t MaxNativeStackUse = 3u << 20;

   constexpr U32 FieldIndexSize = 512;
   constexpr U32 PreviousFieldIndexSize = 256;

   // The local slots of the runs in the pre-decoded form (console/preDecodedCode.h), innermost
   // last; a call whose slots would not fit runs the code instead.
   constexpr U32 SlotStackSize = 65536;
   LargeStatic VariableEntry* gSlots[SlotStackSize];
   // The entries kept at each place of the slot stack (LocalSlots).
   LargeStatic VariableDictionary::NamedEntry* gSlotEntries[SlotStackSize];
   U32 gSlotTop = 0;

   U32 gRunDepth = 0;
   uintptr_t gOutermostFrame = 0;

   // Where the native stack stands: the frame of this function, called from a run just below the
   // run's own. Out of line, so that exec keeps no frame pointer of its own for it.
   __attribute__((noinline)) uintptr_t nativeStackPosition()
   {
      return reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
   }

   // A script call made in its caller's dispatch loop, without entering CodeBlock::exec: the
   // callee's run, which keeps the caller's and what the callee's return restores as exec's exit
   // would (Run::saved). One per run depth, the callee's; a power of two apart, so a depth's
   // record is found by a shift.
   struct alignas(512) CallRecord
   {
      // Left unconstructed here, the records take no start-up work and no memory until a call
      // reaches their depth. Their zeroed storage is a run at rest (no selection, no frame, calls
      // allowed), which every call at a depth leaves as it found it (leaveCallFrame). The run
      // keeps the code of the block it last ran (RunCode), taken again only for another block;
      // a translated block clears itself from the records as it goes, so another block made at
      // its address is never taken for it. The rest every call sets up in full.
      constexpr CallRecord() {}
      union
      {
         Run run;
      };
   };
   LargeStatic CallRecord gCallRecords[MaxRunDepth + 1];
   // Per run depth: exec's own run at that depth, or null where the run there is the call
   // record's.
   LargeStatic Run* gExecRuns[MaxRunDepth + 1];
   // The deepest record whose run has taken a block's code: the records below it are the ones a
   // block going has to clear.
   U32 gDeepestCodeTaken = 0;
}

void CodeBlock::leaveCallRecords()
{
   for (U32 depth = 1; depth <= gDeepestCodeTaken; depth++)
   {
      Run& run = gCallRecords[depth].run;
      if (run.block == this)
      {
         run.block = nullptr;
      }
   }
}

// The calls whose frames are pending are the innermost runs in progress, each in its caller's
// loop: their records stand at the depths up to gRunDepth, and each run's function and namespace
// name its frame.
void ScriptEvalState::makePendingFramesReal()
{
   const U32 innermost = gRunDepth;
   const U32 pending = mPendingFrames;
   mPendingFrames = 0;
   for (U32 depth = innermost - pending + 1; depth <= innermost; depth++)
   {
      Run& run = gCallRecords[depth].run;
      run.frame = pushFrame(run.functionName, run.ns);
      run.locals.lendTo(run.frame);
   }
}

namespace
{
   // Where each opcode's instruction starts in CodeBlock::exec. Slots that hold no instruction,
   // and the whole upper half, which a stopped evaluation dispatches through, end the run.
   struct DispatchTable
   {
      static constexpr U32 OpcodeMask = 255;
      static constexpr U32 StoppedHalf = OpcodeMask + 1;
      static_assert(OpInvalid <= OpcodeMask);

      struct Entry
      {
         Opcode opcode;
         const void* start;
      };

      template<U32 Count>
      DispatchTable(const Entry (&entries)[Count], const void* end)
      {
         for (const void*& slot : slots)
         {
            slot = end;
         }
         for (const Entry& entry : entries)
         {
            slots[entry.opcode] = entry.start;
         }
      }

      const void* slots[2 * StoppedHalf];
   };

   // The slots the dispatch loop jumps through: the dispatch table's (null until the first run
   // builds it), or its upper half while the evaluation is stopped (gStopped).
   const void* const* gDispatchTable = nullptr;
   const void* const* gDispatch = nullptr;

   // The field index texts are shared by all runs, and so is the component a field instruction
   // reads, which it uses before any other run starts: no run's native frame holds them.
   char gFieldIndex[FieldIndexSize];
   char gPreviousFieldIndex[PreviousFieldIndexSize];
   LargeStatic char gComponent[ComponentFields::TextSize];

   // The variable an assignment copying one variable into another reads, kept from the
   // instruction beginning the copy to the one storing it, which follows with no call between;
   // gCopyTaken is true from a beginning that was taken to the store that takes it.
   VariableEntry* gCopySource = nullptr;
   bool gCopyTaken = false;

   // The field becomes the current one; the index the last one was selected with is kept for a
   // component access after it.
   __attribute__((always_inline)) inline void setCurrentField(Run& run, StringTableEntry field)
   {
      // Most fields have no index, and copying an empty one is a store.
      if (gFieldIndex[0] == '\0')
      {
         gPreviousFieldIndex[0] = '\0';
      }
      else
      {
         strJoin(gPreviousFieldIndex, sizeof(gPreviousFieldIndex), gFieldIndex, nullptr);
      }
      run.currentField = field;
      gFieldIndex[0] = '\0';
   }

   // The field becomes the selected one.
   __attribute__((always_inline)) inline void selectField(Run& run, StringTableEntry field)
   {
      run.selectionHeld = true;
      run.previousField = run.currentField;
      setCurrentField(run, field);
   }

   // The place of the call starting a run now: the last call made by the innermost run in
   // progress that has made one, or "<native>" where none has. (A run that made no call yet
   // starts from its caller's call, the last one its caller made.)
   const char* callerLocation()
   {
      for (U32 depth = gRunDepth; depth > 0; depth--)
      {
         const Run& run = gExecRuns[depth] ? *gExecRuns[depth] : gCallRecords[depth].run;
         if (run.callSite != NoCallSite)
         {
            return run.block->getFileLine(run.callSite);
         }
      }
      return "<native>";
   }

   // Binds a parameter to an argument pushed as a number, as its "%d" text would bind it. Below
   // a million that text and the float form it is read as print alike and read as the same
   // numbers, so a local takes the float form and the text is never written.
   void bindNumber(VariableEntry* variable, bool global, S32 number)
   {
      // A whole number's float form is never -0, so the range alone says it prints plainly.
      if (!global && number > -1000000 && number < 1000000)
      {
         variable->setFloatValue(F32(number));
         return;
      }
      char text[ScriptNumbers::NumberTextSize];
      ScriptNumbers::formatS32(text, number);
      variable->setStringValue(text);
   }

   // Binds value's "%g" text: a local takes the float that text reads back as where both print
   // alike (ScriptNumbers::fixedTextValue), and the text is never written. Out of line, so that
   // the calls that inline bindNumberArgument keep no text in their frame.
   __attribute__((noinline)) void bindNumberText(VariableEntry* variable, bool global, F64 value)
   {
      if (!global)
      {
         const F64 read = ScriptNumbers::fixedTextValue(value);
         if (!std::isnan(read))
         {
            variable->setFloatValue(ScriptNumbers::f64ToF32(read));
            return;
         }
      }
      char text[ScriptNumbers::NumberTextSize];
      ScriptNumbers::formatF64(text, value);
      variable->setStringValue(text);
   }

   // A computed number argument, bound as the text pushNumberAsArg would have pushed.
   ORBRIX_INSTRUCTION_PART void bindNumberArgument(VariableEntry* variable, bool global, F64 value)
   {
      if (ScriptNumbers::printsAsPlainInteger(value))
      {
         // As bindNumber binds it: a local takes the whole number as its float form.
         if (!global)
         {
            variable->setFloatValue(F32(value));
            return;
         }
         bindNumber(variable, global, S32(value));
         return;
      }
      bindNumberText(variable, global, value);
   }

   // The argument at index (0 for the first) of the innermost frame of texts bound as a call
   // from the copy binds it: from its number where it was pushed as one.
   ORBRIX_INSTRUCTION_PART void bindFrameArgument(VariableEntry* variable, bool global, U32 index)
   {
      const TextStack::Arg argument = gTextStack.getArg(index + 1);
      switch (argument.kind)
      {
         case TextStack::ArgKind::Integer:
            bindNumber(variable, global, S32(argument.number));
            break;
         case TextStack::ArgKind::Float:
            bindNumberText(variable, global, argument.number);
            break;
         default:
            variable->setStringValue(argument.text);
            break;
      }
   }

   // The remainder of the instructions. Where both operands fit 32 bits (and the divisor is
   // neither 0 nor -1) a 32-bit division gives the same remainder, and costs far less.
   S64 integerRemainder(S64 left, S64 right)
   {
      if (left == S32(left) && right == S32(right) && right != 0 && right != -1)
      {
         return S32(left) % S32(right);
      }
      return ScriptNumbers::remainder(left, right);
   }

   // S32(left) % S32(divisor) for a divisor from 1 to 2^31 - 1 and a left operand that fits 32
   // bits. A left operand from 0 to below twice the divisor (a running total or a wrapping
   // counter kept in range) needs at most one subtraction, so its result does not wait on a
   // division.
   __attribute__((always_inline)) inline S64 remainderByPositive(S64 left, S64 divisor)
   {
      if (U64(left) < U64(divisor) * 2)
      {
         return left >= divisor ? left - divisor : left;
      }
      return S32(left) % S32(divisor);
   }

   // Where the chain of constant cases whose head comparison is running goes, the expression's
   // value and the first constant popped; 0 when its tests must run one by one: at a stack's edge,
   // and under warnings of missing variables, as each test warns again. OfInt where it runs from
   // the IntToFloat just before the head, the value still on the integer stack. Out of line, so
   // the dispatch loop's other instructions keep their registers.
   template<bool OfInt>
   __attribute__((noinline)) U32 equalCaseTarget(const Run& run)
   {
      if (Con::warnUndefinedVariables)
      {
         return 0;
      }
      if constexpr (OfInt)
      {
         if (gIntTop == 0 || gFloatTop == 0 || gFloatTop + 1 >= NumericStackSize)
         {
            return 0;
         }
         gFloatTop--;
         return CaseChains::target(run.sites, run.floats, run.opIp + 1, F64(gIntStack[gIntTop--]));
      }
      if (gFloatTop < 2 || gIntTop + 1 >= NumericStackSize)
      {
         return 0;
      }
      gFloatTop -= 2;
      return CaseChains::target(run.sites, run.floats, run.opIp, gFloatStack[gFloatTop + 2]);
   }

   // The arithmetic and comparison instructions that fused instructions cover, computed as the
   // instructions themselves compute them (the left operand first). Each tests the operations
   // loops use most before the rest: a site runs one operation, so its first tests predict well
   // and cost less than a jump through a table.
   S64 otherIntOperation(CodeWord op, S64 left, S64 right)
   {
      switch (op)
      {
         case OpIntBitAnd:
            return left & right;
         case OpIntBitOr:
            return left | right;
         case OpIntShiftRight:
            return ScriptNumbers::shiftRight(left, right);
         case OpIntShiftLeft:
            return ScriptNumbers::shiftLeft(left, right);
         case OpIntLogicalAnd:
            return left && right;
         default:
            return left || right;
      }
   }

   __attribute__((always_inline)) inline S64 intOperation(CodeWord op, S64 left, S64 right)
   {
      if (op == OpIntMod)
      {
         return integerRemainder(left, right);
      }
      if (op == OpIntXor)
      {
         return left ^ right;
      }
      return otherIntOperation(op, left, right);
   }

   // intOperation with a PushInt constant's word as the right operand (widened unsigned, so
   // never -1): a divisor from 1 to 2^31 - 1 is the one test integerRemainder's right operand
   // needs.
   __attribute__((always_inline)) inline S64 intOperationOnConstant(CodeWord op, S64 left, CodeWord word)
   {
      const U32 divisor = U32(word);
      const S64 right = ScriptNumbers::widenUnsigned(S32(divisor));
      if (op == OpIntMod)
      {
         return __builtin_expect(divisor - 1 < U32(S32_MAX) && left == S32(left), true)
                   ? remainderByPositive(left, right)
                   : ScriptNumbers::remainder(left, right);
      }
      return op == OpIntXor ? left ^ right : otherIntOperation(op, left, right);
   }

   // intOperation on a float truncated as FloatToInt truncates it: a float below 2^31 in size
   // truncates to a 32-bit integer at once, which a remainder by a divisor from 1 to 2^31 - 1 (the
   // common case) divides without more range tests.
   ORBRIX_INSTRUCTION_PART S64 intOperationOnFloat(CodeWord op, F64 left, S64 right)
   {
      if (op == OpIntMod && __builtin_expect(U64(right) - 1 < U64(S32_MAX) && std::fabs(left) < 2147483648.0, true))
      {
         return remainderByPositive(S32(left), right);
      }
      return intOperation(op, ScriptNumbers::f64ToS64(left), right);
   }

   // intOperationOnFloat with a PushInt constant's word as the right operand.
   __attribute__((always_inline)) inline S64 intOperationOnFloatAndConstant(CodeWord op, F64 left, CodeWord word)
   {
      return intOperationOnFloat(op, left, ScriptNumbers::widenUnsigned(S32(U32(word))));
   }

   __attribute__((always_inline)) inline F64 floatOperation(CodeWord op, F64 left, F64 right)
   {
      if (op == OpFloatAdd)
      {
         return left + right;
      }
      if (op == OpFloatMul)
      {
         return left * right;
      }
      return op == OpFloatSub ? left - right : left / right;
   }

   // The operand kinds of the operations of reads (console/opcodes.h).
   enum class Read
   {
      Local,
      Constant,
      Computed,
      Converted
   };

   // The words of an operation of reads' operand.
   constexpr U32 readSize(Read read)
   {
      return read == Read::Local ? 3 : read == Read::Constant ? 2 : read == Read::Converted ? 1 : 0;
   }

   // The values the operations of reads compute on: F64 for the float operations, S64 for the
   // integer ones.
   using FloatValue = F64;
   using IntValue = S64;

   template<typename Value>
   constexpr bool isFloat = std::is_same_v<Value, F64>;

   // The operations that follow an operation of reads (console/opcodes.h): none, those on the
   // values below (OnValues), or the first one on the constant pushed before its reads and the
   // others on the values below (AfterConstant).
   enum class Following
   {
      None,
      Values,
      ConstantThenValues
   };

   // Whether the stacks hold what an operation of reads takes from them (with the values below
   // that the operations following it take) and have room for what its covered instructions push
   // (its constant pushed before and two values of its type at most): otherwise those run one by
   // one.
   // Truncated (AfterConstant only) where the site word's count is FollowingTruncated, which fails
   // the test of the rest.
   static_assert(FollowingTruncated + 1 >= NumericStackSize);
   template<typename Value, Read Right, Read Left, Following Then = Following::None, bool Truncated = false>
   __attribute__((always_inline)) inline bool readsStand(CodeWord site = 0)
   {
      const U32 following = U32(site & (FollowingThenStored - 1));
      const U32 own = isFloat<Value> ? gFloatTop : gIntTop;
      const U32 other = isFloat<Value> ? gIntTop : gFloatTop;
      constexpr U32 computed = (Right == Read::Computed) + (Left == Read::Computed);
      constexpr bool converted = Right == Read::Converted || Left == Read::Converted;
      constexpr U32 pushed = Then == Following::ConstantThenValues;
      if constexpr (Truncated)
      {
         // No float operation follows; the integer operation takes the constant.
         return own + 2 < NumericStackSize && gIntTop + 2 < NumericStackSize;
      }
      return own + 2 + pushed < NumericStackSize && own + pushed >= computed + following &&
             (!converted || other > 0);
   }

   // Where an operation of reads' operation word stands, from the position of its first read.
   template<Read Right, Read Left>
   constexpr U32 operationAt(U32 reads)
   {
      return reads + readSize(Right) + readSize(Left);
   }

   // The operand read at position as its covered instructions read it, the selection already ended.
   template<typename Value, Read Kind>
   __attribute__((always_inline)) inline Value readOperand(Run& run, U32 position)
   {
      if constexpr (Kind == Read::Constant)
      {
         if constexpr (isFloat<Value>)
         {
            return run.floatConstant(run.code[position + 1]);
         }
         else
         {
            return ScriptNumbers::widenUnsigned(S32(U32(run.code[position + 1])));
         }
      }
      else if constexpr (Kind == Read::Local)
      {
         VariableEntry* variable = run.slotEntry(position);
         if (variable) [[likely]]
         {
            gEvalState.currentVariable = variable;
         }
         else
         {
            run.fillSlot(position, false);
            variable = gEvalState.currentVariable;
         }
         if constexpr (isFloat<Value>)
         {
            return variable ? F64(variable->getFloatValue()) : 0;
         }
         else
         {
            return variable ? ScriptNumbers::widenSigned(variable->getIntValue()) : 0;
         }
      }
      else if constexpr (Kind == Read::Computed)
      {
         if constexpr (isFloat<Value>)
         {
            return gFloatStack[gFloatTop--];
         }
         else
         {
            return gIntStack[gIntTop--];
         }
      }
      else if constexpr (isFloat<Value>)
      {
         return F64(gIntStack[gIntTop--]);
      }
      else
      {
         return ScriptNumbers::f64ToS64(gFloatStack[gFloatTop--]);
      }
   }

   // The operation op of the operation of reads whose right operand's words start at rightAt.
   template<typename Value, Read Right>
   __attribute__((always_inline)) inline Value operate(const Run& run, CodeWord op, Value left, Value right,
                                                      U32 rightAt)
   {
      if constexpr (isFloat<Value>)
      {
         return floatOperation(op, left, right);
      }
      else if constexpr (Right == Read::Constant)
      {
         return intOperationOnConstant(op, left, run.code[rightAt + 1]);
      }
      else
      {
         return intOperation(op, left, right);
      }
   }

   // An operation of reads' head: its right operand's read and its left one's, the operation, the
   // operations following it on the values below (the first one, where AfterConstant, on the
   // constant pushed at the head), and where Stored or the site word says the store of the result
   // into a local; site is the OnValues and AfterConstant forms' site word. The position
   // after its covered words; the stacks hold what readsStand asks.
   template<typename Value, Read Right, Read Left, bool Stored, Following Then = Following::None,
            bool Truncated = false>
   __attribute__((always_inline)) inline U32 operationOfReads(Run& run, CodeWord site = 0)
   {
      constexpr bool AfterConstant = Then == Following::ConstantThenValues;
      const U32 head = run.opIp + (AfterConstant ? 2 : 0);
      constexpr U32 LeftAt = readSize(Right);
      const U32 operation = operationAt<Right, Left>(head);
      if constexpr (Right == Read::Local || Left == Read::Local)
      {
         run.endSelection();
      }
      Value left;
      Value right;
      if constexpr (Right == Read::Computed && Left == Read::Computed)
      {
         left = readOperand<Value, Left>(run, head);
         right = readOperand<Value, Right>(run, head);
      }
      else if constexpr (!isFloat<Value> && Left == Read::Converted)
      {
         right = readOperand<Value, Right>(run, head);
      }
      else
      {
         right = readOperand<Value, Right>(run, head);
         left = readOperand<Value, Left>(run, head + LeftAt);
      }
      // The operation's own word, or the stored one where it is the head.
      const CodeWord op = operation == head ? run.storedCode[head] : run.code[operation];
      Value result;
      if constexpr (!isFloat<Value> && Left == Read::Converted)
      {
         // A float left operand truncated as FloatToInt truncates it.
         result = intOperationOnFloat(op, gFloatStack[gFloatTop--], right);
      }
      else
      {
         result = operate<Value, Right>(run, op, left, right, head);
      }
      U32 after = operation + 1;
      bool stored = Stored;
      if constexpr (Truncated)
      {
         // FloatToInt, then the integer operation on the constant.
         const S64 truncated = intOperationOnFloatAndConstant(run.code[after + 1], result, run.code[run.opIp + 1]);
         after += 2;
         if (site & FollowingThenStored)
         {
            run.findLocal(after, true);
            if (VariableEntry* variable = gEvalState.currentVariable)
            {
               variable->setIntValue(ScriptNumbers::low32(truncated));
            }
            return after + 4;
         }
         gIntStack[++gIntTop] = truncated;
         return after;
      }
      if constexpr (Then != Following::None)
      {
         // One operation follows at least.
         stored = site & FollowingThenStored;
         U32 following = U32(site & (FollowingThenStored - 1)) - 1;
         if constexpr (AfterConstant)
         {
            result = operate<Value, Read::Constant>(run, run.code[after], result,
                                                    readOperand<Value, Read::Constant>(run, run.opIp), run.opIp);
         }
         else
         {
            result = operate<Value, Read::Computed>(run, run.code[after], result,
                                                    readOperand<Value, Read::Computed>(run, after), after);
         }
         after++;
         while (following != 0) [[unlikely]]
         {
            result = operate<Value, Read::Computed>(run, run.code[after], result,
                                                    readOperand<Value, Read::Computed>(run, after), after);
            after++;
            following--;
         }
      }
      if (stored)
      {
         run.findLocal(after, true);
         if (VariableEntry* variable = gEvalState.currentVariable)
         {
            if constexpr (isFloat<Value>)
            {
               variable->setFloatValue(ScriptNumbers::f64ToF32(result));
            }
            else
            {
               variable->setIntValue(ScriptNumbers::low32(result));
            }
         }
         return after + 4;
      }
      if constexpr (isFloat<Value>)
      {
         gFloatStack[++gFloatTop] = result;
      }
      else
      {
         gIntStack[++gIntTop] = result;
      }
      return after;
   }

   bool otherFloatComparison(CodeWord op, F64 left, F64 right)
   {
      switch (op)
      {
         case OpFloatEqual:
            return left == right;
         case OpFloatGreater:
            return left > right;
         case OpFloatGreaterEqual:
            return left >= right;
         case OpFloatLessEqual:
            return left <= right;
         default:
            return left != right;
      }
   }

   __attribute__((always_inline)) inline bool floatComparison(CodeWord op, F64 left, F64 right)
   {
      return op == OpFloatLess ? left < right : otherFloatComparison(op, left, right);
   }

   // A comparison of reads' kind: a FloatNotEqual is run as FloatEqual, its row's jump sense
   // flipped, so the two commonest tests after FloatLess are decided where they stand (ladders of
   // == on a local take 2% fewer instructions, the others pay 1 to 2 more).
   __attribute__((always_inline)) inline bool comparisonOfReadsHolds(CodeWord op, F64 left, F64 right)
   {
      if (op == OpFloatLess)
      {
         return left < right;
      }
      if (op == OpFloatEqual || op == OpFloatNotEqual)
      {
         return left == right;
      }
      return otherFloatComparison(op, left, right);
   }

   // A comparison of reads' head: its operands' reads, the comparison and its jump, taken where
   // the comparison's result is JumpsWhenHolds; Less where the opcode says it is a FloatLess. The
   // position it goes on to; the stacks hold what readsStand asks.
   template<Read Right, Read Left, bool JumpsWhenHolds, bool Less = false>
   __attribute__((always_inline)) inline U32 comparisonOfReads(Run& run)
   {
      const U32 head = run.opIp;
      constexpr U32 LeftAt = readSize(Right);
      constexpr U32 ComparisonAt = LeftAt + readSize(Left);
      if constexpr (Right == Read::Local || Left == Read::Local)
      {
         run.endSelection();
      }
      const F64 right = readOperand<F64, Right>(run, head);
      const F64 left = readOperand<F64, Left>(run, head + LeftAt);
      const bool holds = Less ? left < right : comparisonOfReadsHolds(run.code[head + ComparisonAt], left, right);
      return holds == JumpsWhenHolds ? U32(run.code[head + ComparisonAt + 2]) : head + ComparisonAt + 3;
   }
}

namespace Interpreter
{
   LargeStatic S64 gIntStack[NumericStackSize];
   LargeStatic F64 gFloatStack[NumericStackSize];
   U32 gIntTop = 0;
   U32 gFloatTop = 0;
   U32 gStopped = 0;
   bool gNumberWanted = false;
   ArgumentForm gArgumentForm = ArgumentForm::Texts;
   bool gHasNumberResult = false;
   F64 gNumberResult = 0;

   void stopEvaluation(const char* location, const char* format, ...)
   {
      char message[Con::LineBufferSize];
      va_list arguments;
      va_start(arguments, format);
      strFormatV(message, sizeof(message), format, arguments);
      va_end(arguments);
      Con::error("%s: %s The evaluation stops.", location, message);
      gStopped = DispatchTable::StoppedHalf;
      if (gDispatchTable)
      {
         gDispatch = gDispatchTable + gStopped;
      }
      PreDecoding::bumpCallEpoch();
   }

   VariableEntry* Run::findMissingVariable(StringTableEntry name, bool create)
   {
      VariableEntry* variable = nullptr;
      if (name && name[0] == '$')
      {
         if (create)
         {
            variable = gEvalState.globalVars.add(name);
         }
      }
      else if (name)
      {
         if (VariableDictionary* const locals = callFrame())
         {
            if (create)
            {
               variable = locals->add(name);
            }
         }
         else if (create)
         {
            Con::warn("Accessing local variable in global scope... failed: %s", name);
         }
      }
      if (!variable && !create && Con::warnUndefinedVariables)
      {
         Con::warn("Variable referenced before assignment: %s", name ? name : "");
      }
      return variable;
   }

   void Run::fillSlot(U32 position, bool create)
   {
      const auto name = reinterpret_cast<StringTableEntry>(code[position + 1]);
      if (!locals.ownLocals())
      {
         findVariable(name, create);
         locals.slots[sites[position]] = gEvalState.currentVariable;
         return;
      }
      // No name reached the frame: a local not in its slot does not exist yet.
      clearSelection();
      gEvalState.currentVariable = create ? locals.make(U32(sites[position]), name) : findMissingVariable(name, false);
   }

   void Run::fillGlobalSite(U32 position, bool create)
   {
      findVariable(reinterpret_cast<StringTableEntry>(code[position + 1]), create);
      sites[position] = reinterpret_cast<CodeWord>(gEvalState.currentVariable);
      sites[position + 1] = CodeWord(gEvalState.globalVars.getRemovalCount());
   }

   namespace
   {
      // Whether the index variable's text is the "%d" text of a number from 0 below the element
      // store's limit, and that number. A float's "%g" text is that only for a whole number below
      // a million other than -0 (whose text is "-0").
      __attribute__((always_inline)) inline bool elementIndexOf(const VariableEntry* indexVariable, S32* index)
      {
         static_assert(ArrayElementStore::IndexLimit > 1000000, "a float index is checked against a million only");
         if (!indexVariable)
         {
            return false;
         }
         if (indexVariable->getType() == VariableEntry::TypeInternalInt)
         {
            *index = indexVariable->getIntValue();
            return U32(*index) < U32(ArrayElementStore::IndexLimit);
         }
         if (indexVariable->getType() != VariableEntry::TypeInternalFloat)
         {
            return false;
         }
         const F32 value = indexVariable->getFloatValue();
         if (!(value >= 0.0f && value < 1e6f))
         {
            return false;
         }
         *index = S32(value);
         return F32(*index) == value && std::bit_cast<U32>(value) != std::bit_cast<U32>(-0.0f);
      }
   }

   void Run::setElement(U32 head, S32 index, VariableEntry* element)
   {
      gTextStack.setTextAndInt(reinterpret_cast<StringTableEntry>(code[head + 1]), U32(sites[head + 1]), index);
      // A missing element is reported by its name as the string table spells it.
      gEvalState.currentVariable =
         element ? element : findMissingVariable(StringTable::insert(gTextStack.getText()), false);
   }

   void Run::lookUpGlobalElement(U32 head, bool create)
   {
      // Built as the covered instructions build it: a bound variable's text may lie on the string
      // stack itself.
      gTextStack.setText(reinterpret_cast<StringTableEntry>(code[head + 1]));
      checkText(gTextStack.append());
      loadVariableText();
      checkText(gTextStack.endAppend());
      findVariable(StringTable::insert(gTextStack.getText()), create);
   }

   void Run::loadVariableText()
   {
      const VariableEntry* variable = gEvalState.currentVariable;
      if (!variable)
      {
         gTextStack.setText("");
         return;
      }
      // The variable's own number forms print as their console types do.
      switch (variable->getType())
      {
         case VariableEntry::TypeInternalInt:
            gTextStack.setInt(variable->getIntValue());
            break;
         case VariableEntry::TypeInternalFloat:
            gTextStack.setFloat(F64(variable->getFloatValue()));
            break;
         default:
            gTextStack.setText(variable->getStringValue());
            break;
      }
   }

   namespace
   {
      // The component forms, kept out of the field reads and writes, which come first.
      __attribute__((noinline)) const char* readComponent(Run& run)
      {
         U32 word;
         if (!ComponentFields::isComponentField(run.currentField, &word))
         {
            return "";
         }
         const char* value;
         if (run.previousObject && run.previousField)
         {
            value = run.previousObject->getDataField(run.previousField,
                                                     gPreviousFieldIndex[0] ? gPreviousFieldIndex : nullptr);
         }
         else
         {
            value = gTextStack.getText();
         }
         ComponentFields::readComponent(value ? value : "", word, gComponent);
         return gComponent;
      }

      __attribute__((noinline)) void storeComponent(Run& run)
      {
         U32 word;
         if (ComponentFields::isComponentField(run.currentField, &word))
         {
            // Reading a variable's number form writes on the string stack, so the new word is
            // copied off it first.
            LargeStatic static char newWord[ComponentFields::TextSize];
            LargeStatic static char composed[ComponentFields::TextSize];
            const char* text = gTextStack.getText();
            const dsize_t length = strLength(text);
            if (length >= ComponentFields::TextSize)
            {
               Con::error("%s: A component of %u characters or more cannot be stored.", run.location(),
                          ComponentFields::TextSize);
            }
            else
            {
               memCopy(newWord, text, length + 1);
               const bool toField = run.previousObject && run.previousField;
               const char* previousIndex = gPreviousFieldIndex[0] ? gPreviousFieldIndex : nullptr;
               VariableEntry* variable = gEvalState.currentVariable;
               const char* value = toField    ? run.previousObject->getDataField(run.previousField, previousIndex)
                                   : variable ? variable->getStringValue()
                                              : "";
               if (!ComponentFields::writeComponent(value ? value : "", word, newWord, composed))
               {
                  // The old value stays rather than being replaced by a cut one.
                  Con::error("%s: A value of %u characters or more cannot be stored.", run.location(),
                             ComponentFields::TextSize);
               }
               else if (toField)
               {
                  run.previousObject->setDataField(run.previousField, previousIndex, composed);
               }
               else if (variable)
               {
                  variable->setStringValue(composed);
               }
            }
         }
         run.previousObject = nullptr;
      }
   }

   // The field a site holds for the current selection; null when there is none.
   static DynamicFieldDictionary::Entry* fieldAtSite(const Run& run)
   {
      return run.currentObject && run.fieldSite && !gFieldIndex[0]
                ? DynamicFieldSites::find(run.currentObject, run.currentField, run.fieldSite)
                : nullptr;
   }

   // The value the field instructions read: the current object's field, or without one the
   // component form, read into gComponent.
   const char* Run::readField()
   {
      if (const DynamicFieldDictionary::Entry* entry = fieldAtSite(*this))
      {
         return entry->getValue();
      }
      if (currentObject && fieldSite && !gFieldIndex[0])
      {
         const char* value = currentObject->getDataField(currentField, nullptr);
         DynamicFieldSites::remember(currentObject, currentField, fieldSite);
         return value ? value : "";
      }
      if (currentObject)
      {
         const char* value =
            currentObject->getDataField(currentField, gFieldIndex[0] ? gFieldIndex : nullptr);
         return value ? value : "";
      }
      return readComponent(*this);
   }

   F64 Run::readFieldFloat()
   {
      if (DynamicFieldDictionary::Entry* entry = fieldAtSite(*this))
      {
         DynamicFieldDictionary::readNumbers(entry);
         return entry->floatValue;
      }
      return ScriptNumbers::textToF64(readField());
   }

   S32 Run::readFieldS32()
   {
      if (DynamicFieldDictionary::Entry* entry = fieldAtSite(*this))
      {
         DynamicFieldDictionary::readNumbers(entry);
         return entry->intValue;
      }
      return ScriptNumbers::textToS32(readField());
   }

   // The float form of the field a fused field instruction has just selected on object, without an
   // index: read in place when its site holds it, as readFieldFloat reads everything else.
   ORBRIX_INSTRUCTION_PART static F64 selectedFieldFloat(Run& run, SimObject* object)
   {
      if (DynamicFieldDictionary::Entry* entry = DynamicFieldSites::find(object, run.currentField, run.fieldSite))
      {
         DynamicFieldDictionary::readNumbers(entry);
         return entry->floatValue;
      }
      return run.readFieldFloat();
   }

   // That field's float form as the left operand of the float operation at operation, on the
   // value below it on the stack.
   ORBRIX_INSTRUCTION_PART static void selectedFieldFloatOperation(Run& run, SimObject* object,
                                                                   CodeWord operation)
   {
      gFloatStack[gFloatTop] = floatOperation(operation, selectedFieldFloat(run, object), gFloatStack[gFloatTop]);
   }

   // A local's float form pushed where the room has been tested.
   ORBRIX_INSTRUCTION_PART static void pushLocalFloat(Run& run, U32 position)
   {
      const F64 value = run.localFloat(position);
      gFloatStack[++gFloatTop] = value;
   }

   void Run::storeFieldInt(S32 value)
   {
      if (currentObject && fieldSite && !gFieldIndex[0] &&
          DynamicFieldSites::writeInt(currentObject, currentField, fieldSite, value, gTextStack.getText(),
                                      gTextStack.getLength()))
      {
         return;
      }
      storeField();
   }

   void Run::storeField()
   {
      if (currentObject && fieldSite && !gFieldIndex[0])
      {
         const char* text = gTextStack.getText();
         if (!DynamicFieldSites::write(currentObject, currentField, fieldSite, text))
         {
            DynamicFieldSites::rememberEntry(currentObject, currentObject->setDataField(currentField, nullptr, text),
                                             fieldSite);
         }
         return;
      }
      if (currentObject)
      {
         currentObject->setDataField(currentField, gFieldIndex[0] ? gFieldIndex : nullptr,
                                     gTextStack.getText());
         return;
      }
      storeComponent(*this);
   }

   // The common case of a whole number stored as a statement in a field of a local's object: the
   // local found in its slot, its object remembered at the site and the field held there. The
   // steps are storeNumberInLocalObjectField's for the StoreIntInLocalObjectFieldDrop at head, the
   // number given instead of taken from the stack, without the call; false, with nothing done,
   // when any of them would take another way.
   __attribute__((always_inline)) inline bool storeDroppedIntAtSites(Run& run, const CodeWord* code, U32 head,
                                                                     S64 number)
   {
      const U32 lookup = head + 2;
      if (gTextStack.getSavedStartCount() == TextStack::MaxSavedStarts || !run.hasCachedLocal(lookup))
      {
         return false;
      }
      const uintptr_t* objectSite = run.sites + head + 3;
      auto* object = reinterpret_cast<SimObject*>(objectSite[0]);
      if (objectSite[1] != ObjectSelection::numberKey(*run.slotEntry(lookup)) ||
          objectSite[2] != SimIdDictionary::getChangeCount() || !object)
      {
         return false;
      }
      const auto field = reinterpret_cast<StringTableEntry>(code[head + 7]);
      CodeWord* fieldSite = run.sites + head + 6;
      DynamicFieldDictionary::Entry* entry = DynamicFieldSites::find(object, field, fieldSite);
      if (!entry)
      {
         return false;
      }
      const S32 value = ScriptNumbers::low32(number);
      // The local's lookup, found in its slot above (nothing since has freed a variable).
      run.endSelection();
      gEvalState.currentVariable = run.slotEntry(lookup);
      run.fieldSite = fieldSite;
      run.selectObject(object);
      selectField(run, field);
      DynamicFieldDictionary::setEntryIntUnformatted(entry, value);
      return true;
   }

   // The element that the FindGlobalElement or FindOrCreateGlobalElement at the head looks up,
   // leaving the same text and current variable as the instructions it covers; without
   // nameRead, an element found by its index leaves the current text as it was. An element by
   // whole-number index is reached in the array element store, any other by its name.
   ORBRIX_INSTRUCTION_PART static void findGlobalElement(Run& run, bool create, bool nameRead)
   {
      const U32 head = run.opIp;
      run.findLocal(head + 3, false);
      S32 index = 0;
      if (!run.sites[head + 2] || !elementIndexOf(gEvalState.currentVariable, &index))
      {
         run.lookUpGlobalElement(head, create);
         return;
      }
      // The name built from the array's name and the index's "%d" text is the element's.
      ArrayElementStore& elements = *gEvalState.globalVars.getElementStore();
      const StringTableEntry arrayName = reinterpret_cast<StringTableEntry>(run.code[head + 1]);
      VariableEntry* element = create ? elements.add(arrayName, index) : elements.find(arrayName, index);
      if (!element || nameRead)
      {
         run.setElement(head, index, element);
         return;
      }
      gEvalState.currentVariable = element;
   }

   // The store of a copy of gCopySource into the current variable, as LoadVarText of the source
   // and StoreVarText would make it.
   static void storeVariableCopy(Run& run)
   {
      VariableEntry* const target = gEvalState.currentVariable;
      if (!target || (gCopySource && target->storeTextOf(*gCopySource)))
      {
         return;
      }
      gEvalState.currentVariable = gCopySource;
      run.loadVariableText();
      gEvalState.currentVariable = target;
      target->setStringValue(gTextStack.getText());
   }

   // The element that the GlobalElementOfNumber at the head reaches by the index below the top of
   // its stack, whose text would be the "%d" text of a whole number; false, with nothing changed,
   // where the covered instructions must run: another number, a name that is no array's, or a
   // missing element, which they report by its name. Nothing reads the name, so its SkipElementName
   // left it unbegun.
   ORBRIX_INSTRUCTION_PART static bool globalElementOfNumber(Run& run)
   {
      const U32 head = run.opIp;
      if (!run.sites[head + 2])
      {
         return false;
      }
      const bool isInt = run.storedCode[head] == OpIntToText;
      S32 index;
      if (isInt)
      {
         if (gIntTop == 0)
         {
            return false;
         }
         index = ScriptNumbers::low32(gIntStack[gIntTop]);
         if (U32(index) >= U32(ArrayElementStore::IndexLimit))
         {
            return false;
         }
      }
      else
      {
         if (gFloatTop == 0)
         {
            return false;
         }
         // "%g" writes whole numbers below a million as their "%d" text, and -0 as "-0".
         const F64 value = gFloatStack[gFloatTop];
         if (!(value >= 0.0 && value < 1e6) || std::signbit(value) || value != F64(S32(value)))
         {
            return false;
         }
         index = S32(value);
      }
      ArrayElementStore& elements = *gEvalState.globalVars.getElementStore();
      const StringTableEntry arrayName = reinterpret_cast<StringTableEntry>(run.sites[head + 1]);
      VariableEntry* element = run.storedCode[head + 2] == OpFindOrCreateVarByText ? elements.add(arrayName, index)
                                                                                     : elements.find(arrayName, index);
      if (!element)
      {
         return false;
      }
      if (isInt)
      {
         gIntTop--;
      }
      else
      {
         gFloatTop--;
      }
      run.endSelection();
      gEvalState.currentVariable = element;
      return true;
   }

   // ---- Statements on locals and constants run as one instruction ----
   // Each runs once the stacks can take every instruction it covers, with the words of those
   // instructions after its head.

   // PushInt, then IntOperationConstantLocalAfterConstant's words with one operation after, then
   // from head + 11 LocalOperationOnIntStoreLocal's on one local (%s = (%s + (%x ^ c1) % c2) % c3):
   // no value stands on a stack.
   ORBRIX_INSTRUCTION_PART static void pushIntThenLocalTwoConstOperationsStoreLocal(Run& run,
                                                                                    const CodeWord* code,
                                                                                    dsize_t head)
   {
      VariableEntry* xEntry = run.slotEntry(head + 6);
      VariableEntry* accumulator = run.slotEntry(head + 12);
      S64 x;
      if (xEntry && accumulator) [[likely]]
      {
         run.endSelection();
         gEvalState.currentVariable = accumulator;
         x = ScriptNumbers::widenSigned(xEntry->getIntValue());
      }
      else
      {
         x = run.localInt(head + 6);
         run.findLocal(head + 12, false);
         accumulator = gEvalState.currentVariable;
      }
      const S64 inner = intOperationOnConstant(code[head + 9], x, code[head + 5]);
      const S64 term = intOperationOnConstant(code[head + 10], inner, code[head + 3]);
      const bool found = accumulator != nullptr;
      const CodeWord sumOp = code[head + 15];
      S32 small;
      S64 result;
      // A small integer and a term that fits 32 bits sum exactly as floats, and a whole float
      // truncates to itself: the sum is taken as integers, without the float forms' conversions
      // on the path from one iteration's stored sum to the next one's.
      if (found && (sumOp == OpFloatAdd || sumOp == OpFloatSub) && term == S32(term) &&
          accumulator->getSmallIntValue(&small))
      {
         const S64 sum = sumOp == OpFloatAdd ? small + term : small - term;
         result = intOperationOnConstant(code[head + 17], sum, code[head + 1]);
      }
      else
      {
         const F64 sum = floatOperation(sumOp, Run::currentFloat(), F64(term));
         result = intOperationOnFloatAndConstant(code[head + 17], sum, code[head + 1]);
      }
      // The local just read is the target: nothing in between adds or removes a variable.
      if (!found)
      {
         run.findLocal(head + 18, true);
         accumulator = gEvalState.currentVariable;
      }
      if (accumulator)
      {
         accumulator->setIntValue(ScriptNumbers::low32(result));
      }
   }

   // FloatOperationConstantLocal's words, then from head + 6
   // FloatOperationConstantLocalAfterConstantStoreLocal's with two operations after, on one local
   // (%x = %x * c1 + c2 + %y * c3): no value stands on the stack.
   ORBRIX_INSTRUCTION_PART static void localConstOperationThenStoreLocal(Run& run, const CodeWord* code,
                                                                         dsize_t head)
   {
      const VariableEntry* yEntry = run.slotEntry(head + 2);
      VariableEntry* target = run.slotEntry(head + 10);
      F64 y;
      F64 x;
      if (yEntry && target) [[likely]]
      {
         run.endSelection();
         gEvalState.currentVariable = target;
         y = F64(yEntry->getFloatValue());
         x = F64(target->getFloatValue());
      }
      else
      {
         y = run.localFloat(head + 2);
         x = run.localFloat(head + 10);
         target = gEvalState.currentVariable;
      }
      const F64 right = floatOperation(code[head + 5], y, run.floatConstant(code[head + 1]));
      const F64 inner = floatOperation(code[head + 13], x, run.floatConstant(code[head + 9]));
      const F64 outer = floatOperation(code[head + 14], inner, run.floatConstant(code[head + 7]));
      const F64 result = floatOperation(run.storedCode[head + 15], outer, right);
      // The local just read is the target: nothing in between adds or removes a variable.
      if (!target)
      {
         run.findLocal(head + 16, true);
         target = gEvalState.currentVariable;
      }
      if (target)
      {
         target->setFloatValue(ScriptNumbers::f64ToF32(result));
      }
   }

   // ---- An integer result stored as a statement in a field of a local's object ----
   // The operation's words, then IntToText and StoreIntInLocalObjectFieldDrop's: where the store
   // runs inline the result never stands on the stack; otherwise it is pushed and the store,
   // translated in its own place, runs next. Each returns where the run goes on.
   ORBRIX_INSTRUCTION_PART static U32 intOperationOnFloatStoreField(Run& run, const CodeWord* code)
   {
      const U32 head = run.opIp;
      const F64 left = gFloatStack[gFloatTop--];
      const S64 result = intOperationOnFloat(code[head + 1], left, gIntStack[gIntTop]);
      if (storeDroppedIntAtSites(run, code, head + 2, result))
      {
         gIntTop--;
         return head + 13;
      }
      gIntStack[gIntTop] = result;
      return head + 2;
   }

   ORBRIX_INSTRUCTION_PART static U32 localConstOperationStoreField(Run& run, const CodeWord* code)
   {
      const U32 head = run.opIp;
      const S64 left = run.localInt(head + 2);
      const S64 result = intOperationOnConstant(code[head + 5], left, code[head + 1]);
      if (storeDroppedIntAtSites(run, code, head + 6, result))
      {
         return head + 17;
      }
      gIntStack[++gIntTop] = result;
      return head + 6;
   }

   // LocalConstFieldIntOperation's words from head: (%x * c + %o.f) % n computed in one step where
   // both locals are in their slots, the object is remembered at its site and the field held at
   // its own; the result is pushed, and the selection and the current variable are left as the
   // covered instructions leave them (the local's lookup ends the object's selection, the field
   // staying current). False, with nothing done, when any of them would take another way.
   ORBRIX_INSTRUCTION_PART static bool localConstFieldIntOperation(Run& run, const CodeWord* code, dsize_t head)
   {
      VariableEntry* objectLocal = run.slotEntry(head + 2);
      VariableEntry* local = run.slotEntry(head + 11);
      if (!objectLocal || !local) [[unlikely]]
      {
         return false;
      }
      // The object is remembered in the site words of the covered name, LoadVarText and
      // SelectObject, the field in those of the SelectField.
      SimObject* object = ObjectSelection::findObjectOfVariable(objectLocal, run.sites + head + 3);
      const auto field = reinterpret_cast<StringTableEntry>(code[head + 7]);
      CodeWord* fieldSite = run.sites + head + 6;
      DynamicFieldDictionary::Entry* entry = object ? DynamicFieldSites::find(object, field, fieldSite) : nullptr;
      if (!entry) [[unlikely]]
      {
         return false;
      }
      run.endSelection();
      setCurrentField(run, field);
      run.fieldSite = fieldSite;
      gEvalState.currentVariable = local;
      DynamicFieldDictionary::readNumbers(entry);
      const F64 inner =
         floatOperation(code[head + 14], F64(local->getFloatValue()), run.floatConstant(code[head + 10]));
      const F64 outer = floatOperation(code[head + 15], inner, entry->floatValue);
      gIntStack[++gIntTop] = intOperationOnFloatAndConstant(code[head + 17], outer, code[head + 1]);
      return true;
   }

   // FloatOperationComputedLocal's words, then IntOperationComputedConvertedStoreLocal's storing into
   // that local: the float result is truncated for the integer operation, and the integer result
   // stored, without standing on a stack.
   ORBRIX_INSTRUCTION_PART static void localOperationThenIntOperationStoreLocal(Run& run, const CodeWord* code)
   {
      const U32 head = run.opIp;
      const F64 left = run.localFloat(head);
      const F64 sum = floatOperation(code[head + 3], left, gFloatStack[gFloatTop--]);
      const S64 result = intOperationOnFloat(code[head + 5], sum, gIntStack[gIntTop--]);
      // Storing into the local just read: nothing in between adds or removes a variable, so the
      // store's lookup would find the entry the read found.
      if (!gEvalState.currentVariable)
      {
         run.findLocal(head + 6, true);
      }
      if (VariableEntry* variable = gEvalState.currentVariable)
      {
         variable->setIntValue(ScriptNumbers::low32(result));
      }
   }

   // UpdateLocalCompareJump's words on a counter stepped up by a constant and tested with FloatLess,
   // jumping while the test holds: where to go on from. A float counter, the common case, is
   // stepped without the range test of a float store, which the constant's size makes needless.
   ORBRIX_INSTRUCTION_PART static U32 increaseLocalJumpWhileLess(Run& run, const CodeWord* code, dsize_t head)
   {
      VariableEntry* variable = run.slotEntry(head + 2);
      if (variable) [[likely]]
      {
         run.endSelection();
         gEvalState.currentVariable = variable;
      }
      else
      {
         run.findLocal(head + 2, true);
         variable = gEvalState.currentVariable;
      }
      F32 stepped;
      const F64 counter = variable && variable->stepFloatValue(run.floatConstant(code[head + 1]), &stepped)
                             ? F64(stepped)
                             : run.updateFloat(head);
      return counter < run.floatConstant(code[head + 9]) ? U32(code[head + 15]) : U32(head + 16);
   }

   // ---- Calls made in the dispatch loop ----
   // A call made in the loop keeps its site's entry in the site word of the call's position: the
   // call epoch at which the callee the site found then (its bound member, or a method's member
   // cached beside it) could last be entered in the copy, as renewSiteEntry checks. While the
   // epoch is the same, that still holds: the member's definition, the blocks and the switches
   // the check reads have not changed. A method's cache clears the entry as it finds another
   // member.
   inline bool siteEntryIsCurrent(const Run& run, U32 callIp)
   {
      return run.sites[callIp] == PreDecoding::gCallEpoch;
   }

   // Whether the call at caller's opIp can enter callee's body in the copy now: a script function
   // with a body, tracing off, a caller that makes calls, nothing stopping, no debugger running, a
   // body in the copy. Where it can, the site's entry is made current. Out of line: a site's
   // current entry answers for all but its first call and those after a change.
   __attribute__((noinline)) bool renewSiteEntry(Run& caller, const Namespace::Member* callee)
   {
      if (!runsScriptBody(callee) || gEvalState.traceOn || caller.noCalls || isStopping() ||
          isScriptDebuggerRunning())
      {
         return false;
      }
      const RunCode* const copy = callee->mCode->getBodiesInCopy();
      // A function's offset is the name operand of a definition run from its block, one the
      // translation walked.
      if (!copy || PreDecoding::callFacts(copy->sites, callee->mFunctionOffset).bodyStart == 0)
      {
         return false;
      }
      caller.sites[caller.opIp] = PreDecoding::gCallEpoch;
      return true;
   }

   // What pushLocalConstNumberFrame returns when the frame's instructions are to run apart;
   // otherwise it returns the call's position.
   constexpr U32 RunApart = 0;

   // PushNumberFrameLocalConstCall's frame and its argument, where the call's site entry is
   // current (which stands for the bound script function's checks), the stacks have room for the
   // frame and the argument and the local is a number found in its slot, as in nearly every call:
   // the local is read as findLocal and currentFloat read it, the argument left in argument,
   // where the callee binds it from, and run stands on the call. Nothing runs between the frame
   // and its call, so the call needs no room check again. Anything else runs the instructions
   // apart, which push the frame and compute the argument with their own checks and messages.
   // Out of line: inlined, its checks change the registers the dispatch loop keeps for every
   // instruction; and the common case makes no call, which leaves it almost no registers to save.
   __attribute__((noinline)) static U32 pushLocalConstNumberFrame(Run& run, F64* argument)
   {
      const U32 head = run.opIp;
      const U32 callIp = U32(run.sites[head]);
      VariableEntry* const local = run.slotEntry(head + 3);
      if (!siteEntryIsCurrent(run, callIp) || gFloatTop + 2 >= NumericStackSize ||
          !gTextStack.hasRoomForNumberFrameWithArgs(1) || !local ||
          (local->getType() != VariableEntry::TypeInternalFloat && local->getType() != VariableEntry::TypeInternalInt))
      {
         return RunApart;
      }
      const F64 left = F64(local->getFloatValue());
      run.endSelection();
      gEvalState.currentVariable = local;
      *argument = floatOperation(run.code[head + 6], left, run.floatConstant(run.code[head + 2]));
      gTextStack.pushNumberFrameWithArgs(1);
      run.opIp = callIp;
      return callIp;
   }

   // A computed number stored in a field of a local's object. The words after the head are
   // TextAppend, FindVar and its name, LoadVarText, SelectObject, SelectField and its name,
   // TextEndAppendCut, StoreFieldText, and in the dropped form a DropText. The number's text is
   // made where the covered instructions leave it and stored from there; the object's text is
   // never built behind it, so nothing is cut. A dropped whole number whose local is found in its
   // slot goes straight into the field: nothing reads the text it would leave. Returns how many
   // words ran: all of them, or up to the local's lookup when the local selects no object (its
   // text is loaded and selected next, as before), or none when the stacks cannot take the
   // covered instructions.
   __attribute__((noinline)) static U32 storeNumberInLocalObjectField(Run& run, const CodeWord* code,
                                                                      bool isFloat, bool dropped)
   {
      if ((isFloat ? gFloatTop : gIntTop) == 0 ||
          gTextStack.getSavedStartCount() == TextStack::MaxSavedStarts)
      {
         return 0;
      }
      // A lookup that misses its slot may warn: it then runs behind the number's text, as before.
      const U32 lookup = run.opIp + 2;
      const bool cached = run.hasCachedLocal(lookup);
      const bool textUnread = dropped && cached;
      S32 intValue = 0;
      if (isFloat)
      {
         gTextStack.setFloat(gFloatStack[gFloatTop--]);
      }
      else
      {
         intValue = ScriptNumbers::low32(gIntStack[gIntTop--]);
         if (!textUnread)
         {
            gTextStack.setInt(intValue);
         }
      }
      if (!cached)
      {
         gTextStack.append();
      }
      run.findLocal(lookup, false);
      run.fieldSite = run.sites + run.opIp + 6;
      // The object is remembered in the site words of the covered name, LoadVarText and
      // SelectObject.
      SimObject* object = ObjectSelection::findObjectOfVariable(gEvalState.currentVariable, run.sites + run.opIp + 3);
      if (!object)
      {
         if (textUnread)
         {
            gTextStack.setInt(intValue);
         }
         if (cached)
         {
            gTextStack.append();
         }
         return 4;
      }
      if (!cached)
      {
         gTextStack.endAppendCut();
      }
      run.selectObject(object);
      selectField(run, reinterpret_cast<StringTableEntry>(code[run.opIp + 7]));
      // The field is selected without an index, at a site.
      if (textUnread)
      {
         if (!DynamicFieldSites::writeInt(object, run.currentField, run.fieldSite, intValue))
         {
            gTextStack.setInt(intValue);
            run.storeField();
         }
      }
      else if (isFloat || !DynamicFieldSites::writeInt(object, run.currentField, run.fieldSite, intValue,
                                                       gTextStack.getText(), gTextStack.getLength()))
      {
         run.storeField();
      }
      return dropped ? 11 : 10;
   }

   void Run::defineFunction()
   {
      const U32 functionStart = ip;
      const StringTableEntry name = identOperand();
      const StringTableEntry namespaceName = identOperand();
      const StringTableEntry package = identOperand();
      const bool hasBody = operand() != 0;
      const U32 end = U32(operand());
      if (!noCalls && name)
      {
         // A definition lands in the base namespace, not in the copy of an active package.
         Namespace::unlinkPackages();
         Namespace* target = Namespace::find(namespaceName, package);
         target->addFunction(name, block, hasBody ? functionStart : 0,
                             pendingDoc ? strDuplicate(pendingDoc) : nullptr);
         if (pendingClass[0] && target->getName() && strCompareNoCase(pendingClass, target->getName()) == 0)
         {
            target->setUsage(strDuplicate(pendingClassDoc), true);
            pendingClass[0] = '\0';
         }
         Namespace::relinkPackages();
         pendingDoc = nullptr;
      }
      ip = end;
   }

   namespace
   {
      // The creations of every run in progress, innermost last.
      std::vector<Creation> gCreations;
   }

   SimObject* Run::newObject() const
   {
      return creations ? gCreations.back().object.getObject() : nullptr;
   }

   // The text a constant argument's instruction at position pushes: PushIdent or PushText.
   static const char* constantArgText(const Run& run, U32 position)
   {
      if (run.code[position] == OpPushIdent)
      {
         const StringTableEntry ident = reinterpret_cast<StringTableEntry>(run.code[position + 1]);
         return ident ? ident : "";
      }
      return run.tableText(run.code[position + 1]);
   }

   void Run::newObjectInstruction(bool constantsInCode)
   {
      ScriptNewObject request;
      request.parentName = identOperand();
      request.isDataBlock = operand() != 0;
      request.isInternalName = operand() != 0;
      request.isMessage = operand() != 0;
      const U32 failJump = U32(operand());
      if (noCalls)
      {
         // The arguments' frame is closed here too, or every skipped creation would leave one.
         closeCallFrame();
         ip = failJump;
         return;
      }
      gTextStack.getArgcArgv(nullptr, &request.argc, &request.argv, true);
      if (constantsInCode)
      {
         // Whether the frame's head pushed them empty or as the stored instructions do, the
         // arguments are the constants' texts.
         const CodeWord site = sites[opIp];
         const U32 constantCount = U32(site >> 32);
         for (U32 i = 1; i <= constantCount && S32(i) < request.argc; i++)
         {
            request.argv[i] = constantArgText(*this, U32(site) + 1 + (i - 1) * PreDecoding::ConstantArgWords);
         }
      }
      request.place = {block, opIp};
      SimObject* object = newScriptObject(request);
      if (!object)
      {
         ip = failJump;
         return;
      }
      // Built in place: the entry's pointer registers with the object once.
      Creation& creation = gCreations.emplace_back();
      creation.object = object;
      creation.failJump = failJump;
      creations++;
   }

   void Run::abandonCreations()
   {
      for (; creations > 0; creations--)
      {
         if (SimObject* object = gCreations.back().object)
         {
            abandonScriptObject(object);
         }
         gCreations.pop_back();
      }
   }

   void Run::registerObjectInstruction()
   {
      const bool placeAtRoot = operand() != 0;
      if (creations == 0)
      {
         return;
      }
      SimObject* object = gCreations.back().object;
      const U32 failJump = gCreations.back().failJump;
      gCreations.pop_back();
      creations--;
      U32 id;
      // An object its own field block deleted fails as one whose registration failed.
      if (!object || !registerScriptObject(object, placeAtRoot, U32(topInt()), {block, opIp}, &id))
      {
         ip = failJump;
      }
      else if (placeAtRoot)
      {
         topInt() = ScriptNumbers::widenUnsigned(S32(id));
      }
      else
      {
         pushInt(ScriptNumbers::widenUnsigned(S32(id)));
      }
   }

   void Run::readDocText(const char* entry)
   {
      selectionHeld = true;
      const char* tag = strFindSubstring(entry, "@class");
      if (!tag)
      {
         tag = strFindSubstring(entry, "\\class");
      }
      if (!tag)
      {
         pendingDoc = entry;
         return;
      }
      const char* word = tag + 6;
      if (*word)
      {
         word++;
      }
      U32 length = 0;
      while (word[length] && word[length] != ' ' && word[length] != '\n' && word[length] != '\r' &&
             length < ClassNameSize - 1)
      {
         pendingClass[length] = word[length];
         length++;
      }
      pendingClass[length] = '\0';
      pendingClassDoc = word[length] ? word + length + 1 : "";
   }

   void Run::pushTag(U32 opcodeIp)
   {
      // A tag is registered once: the site becomes a plain text push of the rewritten entry.
      const CodeWord offset = operand();
      block->rewriteCode(opcodeIp, OpPushText);
      constexpr U32 TagEntrySize = 7;
      constexpr U32 LargestTagId = 99999;
      if (offset + TagEntrySize <= textSize && texts[offset] != 1)
      {
         char* entry = texts + offset;
         const U32 id = NetStringTable::addStringSafe(entry);
         if (id > LargestTagId)
         {
            Con::error("%s: Tag %s cannot be numbered: more than %u tags.", location(), entry, LargestTagId);
         }
         else
         {
            entry[0] = 1;
            ScriptNumbers::formatS32(entry + 1, S32(id));
         }
      }
      gTextStack.setText(tableText(offset));
   }
}

namespace
{
   // The variable a call binds the parameter named at position of the definition to: a global,
   // the local's slot in the copy, or a local of the run's frame.
   ORBRIX_INSTRUCTION_PART VariableEntry* parameterVariable(Run& run, StringTableEntry parameter, U32 position,
                                                            bool inCopy)
   {
      return parameter[0] == '$' ? gEvalState.globalVars.add(parameter)
             : inCopy            ? run.locals.makeParameter(U32(run.sites[position]), parameter)
                                 : run.frame->add(parameter);
   }

   // The block being run and its file, which natives and messages see: set as a run begins, and
   // set back to the caller's block as it ends. A block without a name leaves the file as it is.
   ORBRIX_INSTRUCTION_PART void enterBlock(CodeBlock* block)
   {
      CodeBlock::setRunningBlock(block);
      if (block && block->mName)
      {
         Con::currentFile = block->mName;
         Con::currentRoot = block->mMainDirectory;
      }
   }

   // What every run sets just before its first instruction, after entering its block: an empty
   // text and no field index.
   ORBRIX_INSTRUCTION_PART void beginRun()
   {
      gTextStack.setText("");
      gFieldIndex[0] = '\0';
      gPreviousFieldIndex[0] = '\0';
   }

   // A call record's run at the current depth takes the code of another block than the one it ran
   // last. Out of line: the dispatch loop's registers are left as they are for calls into the same
   // block.
   __attribute__((noinline)) void takeBlockCode(Run& run, const RunCode& code)
   {
      static_cast<RunCode&>(run) = code;
      gDeepestCodeTaken = std::max(gDeepestCodeTaken, gRunDepth);
   }

   // The calls made in the dispatch loop, by the instruction that makes them.
   enum class LoopCall
   {
      // PushNumberFrameLocalConstCall: its frame pushed unwritten with its argument, its site's
      // entry found current.
      LocalConst,
      // CallMethodOfLocals: its frame pushed unwritten, every argument found to print as a plain
      // integer.
      MethodOfLocals,
      // Any other call of a script function: a frame of texts, the arguments pushed as numbers
      // among them bound from their numbers.
      TextFrame
   };

   // A call of callee, a script function with a body, made by caller from the copy at its opIp
   // without entering CodeBlock::exec. The arguments are the count values where the instruction
   // that pushed the frame unwritten with them made them, where the callee binds them from; for a
   // TextFrame call, the innermost frame's arguments, values unused. Where the callee's body runs
   // in the copy, with the debugger off, no stop, room for its slots and the run depth below its
   // limit, the callee's run is the depth's call record's, entered and bound as exec enters a
   // call. Null, with nothing done, otherwise. Tracing is off (the callers check it as they
   // open the frame).
   ORBRIX_INSTRUCTION_PART Run* enterScriptCall(Run& caller, const Namespace::Member* callee, SimObject* previousThis,
                                                const F64* values, U32 count, LoopCall kind)
   {
      const bool plain = kind == LoopCall::MethodOfLocals;
      const bool textFrame = kind == LoopCall::TextFrame;
      const bool siteCurrent = kind == LoopCall::LocalConst;
      CodeBlock* const block = callee->mCode;
      const U32 start = callee->mFunctionOffset;
      if (gRunDepth >= MaxRunDepth)
      {
         return nullptr;
      }
      if (!siteCurrent && !siteEntryIsCurrent(caller, caller.opIp) && !renewSiteEntry(caller, callee))
      {
         return nullptr;
      }
      const RunCode* const copy = block->bodiesInCopy();
      const CodeWord* const facts = copy->sites + start;
      if (PreDecoding::slotCountOf(facts) > SlotStackSize - gSlotTop)
      {
         return nullptr;
      }

      // The call's operands, and the instruction after it: every code ends with a return, so a
      // call is never the last.
      const U32 callIp = caller.opIp;
      const auto name = reinterpret_cast<StringTableEntry>(caller.code[callIp + 1]);
      const CodeWord next = caller.code[callIp + 4];
      caller.ip = callIp + 4;
      caller.noteCallSite(callIp);
      // The caller's block is the one being run, and its run holds a reference to it until the
      // callee's has ended: a call within that block has nothing to switch.
      if (block != caller.block)
      {
         block->addReference();
         enterBlock(block);
      }
      gRunDepth++;
      Run& run = gCallRecords[gRunDepth].run;
      run.saved.caller = &caller;
      run.saved.previousThis = previousThis;
      run.saved.next = next;
      run.saved.currentVariable = gEvalState.currentVariable;
      run.saved.textMark = gTextStack.getMark();
      run.saved.textFrame = textFrame;
      run.saved.frameArgs = count;
      run.saved.intTop = gIntTop;
      run.saved.floatTop = gFloatTop;
      run.saved.slotTop = gSlotTop;
      gTextStack.resetArgBuffers();

      if (run.block != block)
      {
         takeBlockCode(run, *copy);
      }
      run.ip = PreDecoding::bodyStartOf(facts);
      run.callSite = NoCallSite;
      run.functionName = name;
      run.ns = callee->mNamespace;
      run.package = callee->mPackage;
      run.numberWanted = next == OpTextToFloat || next == OpTextToInt;
      // A call record's run always runs with calls, and has no frame between its calls
      // (leaveCallFrame): the frame stays pending until something reaches the frames
      // (makePendingFramesReal).
      gEvalState.addPendingFrame();
      // The selection is clear: the last call at this depth that could set it cleared it as it
      // returned (leaveCallFrame).
      run.leavesSelection = !PreDecoding::selectionFreeOf(facts);
      // Each argument up to the last parameter, those pushed as numbers bound from their
      // numbers: their texts stay unwritten.
      const U32 bound = std::min(textFrame ? gTextStack.getArgCount() : count, PreDecoding::parameterCountOf(facts));
      const bool intoSlots = PreDecoding::localParametersOf(facts);
      run.locals.open(gSlots + gSlotTop, gSlotEntries + gSlotTop, PreDecoding::slotCountOf(facts),
                      intoSlots ? bound : 0);
      gSlotTop += PreDecoding::slotCountOf(facts);
      if (intoSlots)
      {
         // Parameter i is a local in slot i: each binding is a store into the slot's entry.
         for (U32 i = 0; i < bound; i++)
         {
            const U32 position = start + 6 + i;
            VariableEntry* const variable =
               run.locals.makeParameter(i, reinterpret_cast<StringTableEntry>(block->mCode[position]));
            if (textFrame)
            {
               bindFrameArgument(variable, false, i);
            }
            else if (plain)
            {
               // As bindNumberArgument binds such a number to a local.
               variable->setFloatValue(F32(values[i]));
            }
            else
            {
               bindNumberArgument(variable, false, values[i]);
            }
         }
      }
      else
      {
         for (U32 i = 0; i < bound; i++)
         {
            const U32 position = start + 6 + i;
            const auto parameter = reinterpret_cast<StringTableEntry>(block->mCode[position]);
            if (parameter && textFrame)
            {
               bindFrameArgument(parameterVariable(run, parameter, position, true), parameter[0] == '$', i);
            }
            else if (parameter)
            {
               bindNumberArgument(parameterVariable(run, parameter, position, true), parameter[0] == '$',
                                  values[i]);
            }
         }
      }
      beginRun();
      return &run;
   }

   // What ends every run, exec's and those made in a caller's loop alike: the stacks go back to
   // where the run found them and its locals end.
   ORBRIX_INSTRUCTION_PART void endRun(Run& run, U32 intTop, U32 floatTop, U32 slotTop)
   {
      gIntTop = intTop;
      gFloatTop = floatTop;
      gSlotTop = slotTop;
      run.locals.close();
   }

   // endRun for a run ending on its text or a stop: after a stop the run's texts and number result
   // are dropped. The result is the run's text, or "" where it hands a number over.
   ORBRIX_INSTRUCTION_PART const char* endRunWithText(Run& run, const TextStack::Mark& textMark, U32 intTop,
                                                      U32 floatTop, U32 slotTop)
   {
      if (isStopping())
      {
         gTextStack.restoreMark(textMark);
         gTextStack.setText("");
         gHasNumberResult = false;
      }
      endRun(run, intTop, floatTop, slotTop);
      return gHasNumberResult ? "" : gTextStack.getText();
   }

   // The end of a run enterScriptCall started, after endRun: its selection is cleared where its
   // body could set it, its frame and depth go, and the caller's variable is current again.
   ORBRIX_INSTRUCTION_PART void leaveCallFrame(Run& run)
   {
      if (run.leavesSelection)
      {
         run.resetSelection();
      }
      if (run.frame)
      {
         gEvalState.popFrame();
         run.frame = nullptr;
      }
      else
      {
         gEvalState.dropPendingFrame();
      }
      // The run is over: the frames still pending are those of the depths up to its caller's.
      gRunDepth--;
      // The caller's variable, not one of a frame that is gone, is current again.
      gEvalState.currentVariable = run.saved.currentVariable;
   }

   // Then back in the caller, the call's frame closed: the caller's run.
   ORBRIX_INSTRUCTION_PART Run& backInCaller(const Run& run)
   {
      Run& caller = *run.saved.caller;
      if (run.block != caller.block)
      {
         enterBlock(caller.block);
         // The block may go with its last reference.
         run.block->releaseReference();
      }
      if (run.saved.textFrame)
      {
         caller.closeCallFrame();
      }
      else
      {
         gTextStack.popNumberFrameWithArgs(run.saved.textMark, run.saved.frameArgs);
      }
      return caller;
   }

   // The end of a run enterScriptCall started, on a return with its text or a stop: what exec's
   // exit and the call after it do. Returns the caller's run, the text made its current one.
   ORBRIX_INSTRUCTION_PART Run* returnFromScriptCall(Run& run)
   {
      // No number result is left here: the run's return handed it straight to the caller
      // (returnNumberFromScriptCall), or the stop dropped it.
      const Run::Saved& saved = run.saved;
      const char* result = endRunWithText(run, saved.textMark, saved.intTop, saved.floatTop, saved.slotTop);
      leaveCallFrame(run);
      if (gEvalState.traceOn)
      {
         ScriptTrace::traceLeaving(run.package, run.ns, run.functionName, result);
      }
      Run& caller = backInCaller(run);
      gTextStack.setText(result);
      gEvalState.thisObject = saved.previousThis;
      return &caller;
   }

   // The end of a run enterScriptCall started, on a return handing number over to a caller that
   // reads the result as a number, with tracing off and nothing stopped: the number goes to the
   // caller's next instruction as its text would have been read back.
   ORBRIX_INSTRUCTION_PART Run* returnNumberFromScriptCall(Run& run, F64 number)
   {
      const Run::Saved& saved = run.saved;
      endRun(run, saved.intTop, saved.floatTop, saved.slotTop);
      leaveCallFrame(run);
      Run& caller = backInCaller(run);
      // The text is left as closing a frame of texts leaves it.
      gTextStack.setText("");
      caller.deliverNumberResult(number, saved.next);
      gEvalState.thisObject = saved.previousThis;
      return &caller;
   }

   // Everything a run sets up before its first instruction and undoes after its last.
   struct RunScope
   {
      bool isCall;
      bool framePushed = false;
      bool debuggerNotified = false;
      CodeBlock* previousBlock;
      U32 intTop;
      U32 floatTop;
      TextStack::Mark textMark;
      VariableEntry* currentVariable;
      U32 slotTop;
   };
}

const char* CodeBlock::exec(U32 ip, StringTableEntry functionName, Namespace* thisNamespace, S32 argc,
                            const char** argv, bool noCalls, StringTableEntry packageName, S32 setFrame)
{
   // The frames of the calls in progress in a caller's loop stand below this run's, which may
   // share one of them or count them for tracing.
   gEvalState.makeFramesReal();
   // Only the run a call starts takes the request, even a run that cannot start.
   const bool numberWanted = gNumberWanted;
   const ArgumentForm argumentForm = gArgumentForm;
   gNumberWanted = false;
   gArgumentForm = ArgumentForm::Texts;
   // A block that is only being run goes with the run, even with a run that cannot start.
   addReference();
   // The native stack grows down; the outermost run measures from its own frame.
   const uintptr_t frameAddress = nativeStackPosition();
   if (gRunDepth == 0)
   {
      gOutermostFrame = frameAddress;
   }
   else if (isStopping())
   {
      releaseReference();
      return "";
   }
   else if (gRunDepth >= MaxRunDepth || frameAddress > gOutermostFrame ||
            gOutermostFrame - frameAddress > MaxNativeStackUse)
   {
      stopEvaluation(callerLocation(), "Script calls nest too deeply (more than %u runs or %u KB of stack).",
                     MaxRunDepth, U32(MaxNativeStackUse >> 10));
      releaseReference();
      return "";
   }
   gRunDepth++;

   RunScope scope{argv != nullptr, false, false, getRunningBlock(), gIntTop, gFloatTop, gTextStack.getMark(),
                  gEvalState.currentVariable, gSlotTop};
   gTextStack.resetArgBuffers();

   Run ownRun;
   // The run whose instructions run: this one's, or that of a call made in the loop (the run of
   // a depth's call record), which is how a return tells that its caller goes on in this loop.
   Run* run = &ownRun;
   gExecRuns[gRunDepth] = &ownRun;
   run->pendingClass[0] = '\0';
   run->block = this;
   run->code = mCode;
   run->storedCode = mCode;
   run->codeSize = mCodeSize;
   run->ip = ip;
   run->functionName = functionName;
   run->ns = thisNamespace;
   run->package = packageName;
   run->noCalls = noCalls;
   if (noCalls)
   {
      // No site entry stands in code run without calls (renewSiteEntry makes none there).
      PreDecoding::bumpCallEpoch();
   }
   run->numberWanted = numberWanted && argv != nullptr;

   if (scope.isCall)
   {
      // The definition's operands: name, namespace, package, has-body, end, count, parameters.
      const U64 parameterCount = U64(ip) + 6 <= mCodeSize ? U64(mCode[ip + 5]) : 0;
      const U64 bodyStart = U64(ip) + 6 + parameterCount;
      S32 bound = argc > 1 ? argc - 1 : 0;
      if (bodyStart > mCodeSize)
      {
         // A definition that runs past the code has no body to run->
         bound = 0;
         run->ip = mCodeSize;
      }
      else
      {
         run->ip = U32(bodyStart);
         bound = U64(bound) > parameterCount ? S32(parameterCount) : bound;
      }
      if (gEvalState.traceOn)
      {
         ScriptTrace::traceEntering(packageName, thisNamespace, functionName, bound, argv);
      }
      // Tracing and the debugger watch the code itself.
      const bool debugged = isScriptDebuggerRunning();
      const RunCode* const copy =
         gEvalState.traceOn || debugged || run->ip >= mCodeSize ? nullptr : getBodiesInCopy();
      const U32 slotCount = copy ? PreDecoding::callFacts(copy->sites, ip).slotCount : 0;
      const bool inCopy = copy && slotCount <= SlotStackSize - gSlotTop;
      VariableDictionary* const frame = gEvalState.pushFrame(functionName, thisNamespace);
      scope.framePushed = true;
      run->frame = frame;
      if (inCopy)
      {
         static_cast<RunCode&>(*run) = *copy;
         run->locals.open(gSlots + gSlotTop, gSlotEntries + gSlotTop, slotCount, 0);
         run->locals.lendTo(frame);
         gSlotTop += slotCount;
      }
      for (S32 i = 0; i < bound; i++)
      {
         const StringTableEntry parameter = reinterpret_cast<StringTableEntry>(mCode[ip + 6 + i]);
         if (!parameter)
         {
            continue;
         }
         const bool global = parameter[0] == '$';
         VariableEntry* variable = parameterVariable(*run, parameter, ip + 6 + i, inCopy);
         if (argumentForm == ArgumentForm::NumbersAmongTexts)
         {
            bindFrameArgument(variable, global, U32(i));
         }
         else
         {
            variable->setStringValue(argv[i + 1]);
         }
      }
      run->texts = mFunctionStrings;
      run->textSize = mFunctionStringsSize;
      run->floats = mFunctionFloats;
      run->floatCount = mFunctionFloatCount;
      if (debugged)
      {
         scriptDebuggerFrameEnter(this);
         scope.debuggerNotified = true;
      }
   }
   else
   {
      run->texts = mGlobalStrings;
      run->textSize = mGlobalStringsSize;
      run->floats = mGlobalFloats;
      run->floatCount = mGlobalFloatCount;
      const S32 frameCount = gEvalState.getFrameCount();
      if (setFrame < 0)
      {
         gEvalState.pushFrame(functionName, thisNamespace);
         scope.framePushed = true;
      }
      else if (frameCount > 0)
      {
         const S32 shared = frameCount - 1 - setFrame;
         gEvalState.pushFrameRef(shared > 0 ? shared : 0);
         scope.framePushed = true;
      }
      run->frame = gEvalState.getInnermostFrame();
   }

   enterBlock(this);
   beginRun();

   // The position (pc) stays in a local, where it stays in a register; the instructions that run
   // out-of-line code hand it over through run->ip and take it back. A script call made in this
   // loop (enterScriptCall) makes run the callee's run, and the code the callee's, until it
   // returns (returnFromScriptCall).
   CodeWord* code = run->code;
   U32 pc = run->ip;
   const Namespace::Member* callee = nullptr;
   SimObject* previousThis = nullptr;
   // The numbers of a frame that its call instruction pushed unwritten, kept where the
   // instruction made them.
   F64 madeArguments[MaxMethodLocalArgs];
   // The result a return hands over as a number.
   F64 numberResult = 0;
   auto operand = [&]() { return code[pc++]; };
   auto identOperand = [&]() { return reinterpret_cast<StringTableEntry>(code[pc++]); };
   // Each instruction dispatches the next itself, through a table that sends every instruction
   // to the end of the run once the evaluation stops. Every code ends with OpReturn (the compiler
   // writes it, the compiled-file reader checks it), so a run never passes the end of its code.
   // The entries are static too: a temporary list of them would take a run's frame.
#define ORBRIX_DISPATCH_ENTRY(name, layout) {Op##name, &&do##name},
   static const DispatchTable::Entry entries[] = {ORBRIX_STORED_OPCODES(ORBRIX_DISPATCH_ENTRY)
                                                     ORBRIX_PRIVATE_OPCODES(ORBRIX_DISPATCH_ENTRY)};
#undef ORBRIX_DISPATCH_ENTRY
   static const DispatchTable dispatch(entries, &&finished);
   gDispatchTable = dispatch.slots;
   gDispatch = dispatch.slots + gStopped;
   CodeWord op;
#define DISPATCH(opcode) goto* gDispatch[(opcode)&DispatchTable::OpcodeMask]
#define NEXT_INSTRUCTION()                                                                                   \
   do                                                                                                        \
   {                                                                                                         \
      run->opIp = pc;                                                                                         \
      op = code[pc++];                                                                                       \
      DISPATCH(op);                                                                                          \
   } while (false)

   if (pc >= run->codeSize)
   {
      goto finished;
   }
   NEXT_INSTRUCTION();
   {
      // ---- Declarations and objects ----
   doDefineFunction:
      run->ip = pc;
      run->defineFunction();
      pc = run->ip;
      NEXT_INSTRUCTION();
   doNewObject:
      run->ip = pc;
      run->newObjectInstruction(false);
      pc = run->ip;
      NEXT_INSTRUCTION();
   doNewObjectOfConstants:
      run->ip = pc;
      run->newObjectInstruction(true);
      pc = run->ip;
      NEXT_INSTRUCTION();
   doRegisterObject:
      run->ip = pc;
      run->registerObjectInstruction();
      pc = run->ip;
      NEXT_INSTRUCTION();
   doFinishObject:
      if (operand() == 0)
      {
         run->popInt();
      }
      NEXT_INSTRUCTION();

      // ---- Jumps ----
   doJumpIfFloatZero:
   {
      const U32 target = U32(operand());
      if (run->popFloat() == 0)
      {
         pc = target;
      }
      NEXT_INSTRUCTION();
   }
   doJumpIfIntZero:
   {
      const U32 target = U32(operand());
      if (run->popInt() == 0)
      {
         pc = target;
      }
      NEXT_INSTRUCTION();
   }
   doJumpIfFloatNonzero:
   {
      const U32 target = U32(operand());
      if (run->popFloat() != 0)
      {
         pc = target;
      }
      NEXT_INSTRUCTION();
   }
   doJumpIfIntNonzero:
   {
      const U32 target = U32(operand());
      if (run->popInt() != 0)
      {
         pc = target;
      }
      NEXT_INSTRUCTION();
   }
   doJumpIfIntZeroKeep:
   {
      const U32 target = U32(operand());
      if (run->topInt() == 0)
      {
         pc = target;
      }
      else
      {
         run->popInt();
      }
      NEXT_INSTRUCTION();
   }
   doJumpIfIntNonzeroKeep:
   {
      const U32 target = U32(operand());
      if (run->topInt() != 0)
      {
         pc = target;
      }
      else
      {
         run->popInt();
      }
      NEXT_INSTRUCTION();
   }
   doJump:
      pc = U32(operand());
      NEXT_INSTRUCTION();
   doReturn:
      goto finished;
   doPushFloatArg:
   {
      if (gFloatTop == 0)
      {
         goto coveredInstructions;
      }
      run->checkText(gTextStack.pushNumberAsArg(gFloatStack[gFloatTop--]));
      pc++;
      NEXT_INSTRUCTION();
   }
   doPushIntArg:
   {
      if (gIntTop == 0)
      {
         goto coveredInstructions;
      }
      // Its "%d" text is written only where the arguments are handed out as texts.
      run->checkText(gTextStack.pushIntegerArg(ScriptNumbers::low32(gIntStack[gIntTop--])));
      pc++;
      NEXT_INSTRUCTION();
   }
   doPushNumberFrameLocalConstCall:
   {
      // The frame, its argument, the argument's push and the call as one instruction.
      const U32 callIp = pushLocalConstNumberFrame(*run, madeArguments);
      if (callIp == RunApart)
      {
         goto coveredInstructions;
      }
      callee = reinterpret_cast<const Namespace::Member*>(code[callIp + 2]);
      previousThis = gEvalState.thisObject;
      if (Run* const calleeRun = enterScriptCall(*run, callee, previousThis, madeArguments, 1, LoopCall::LocalConst))
      {
         run = calleeRun;
         goto runCallee;
      }
      // The call is made from its name, as the instruction would make it.
      run->ip = callIp + 1;
      run->callWithArgumentsWritten(callIp, madeArguments, 1);
      pc = run->ip;
      NEXT_INSTRUCTION();
   }
   doPushObjectFrame:
   {
      // The frame, and the constants' arguments pushed empty: the same texts are saved, and fail
      // where the stored instructions would.
      const U32 resume = U32(run->sites[run->opIp]);
      run->checkText(gTextStack.pushFrame() &&
                     gTextStack.pushEmptyArgs((resume - pc) / PreDecoding::ConstantArgWords));
      pc = resume;
      NEXT_INSTRUCTION();
   }
   doCallMethodOfLocals:
   {
      const Run::MethodCall method = run->methodOfLocals(run->opIp, madeArguments);
      if (!method.member)
      {
         goto coveredInstructions;
      }
      callee = method.member;
      previousThis = gEvalState.thisObject;
      gEvalState.thisObject = method.object;
      // Its arguments were taken only as numbers that print as plain integers.
      if (Run* const calleeRun = enterScriptCall(*run, callee, previousThis, madeArguments, method.count,
                                                 LoopCall::MethodOfLocals))
      {
         run = calleeRun;
         goto runCallee;
      }
      // The general call finds the object again.
      gEvalState.thisObject = previousThis;
      run->callWithArgumentsWritten(run->opIp, madeArguments, method.count);
      pc = run->ip;
      NEXT_INSTRUCTION();
   }
   // Each call made in this loop enters its callee (a script function with a body; run stands on
   // the call, its frame made) with the arguments it made, known where it enters, and goes on at
   // runCallee; a callee that cannot be entered so is called through exec.
   callWithTextFrame:
      // run stands on the call, ip on its name; the callee binds the frame's texts, and the
      // numbers pushed among them as numbers.
      if (Run* const calleeRun = enterScriptCall(*run, callee, previousThis, nullptr, 0, LoopCall::TextFrame))
      {
         run = calleeRun;
         goto runCallee;
      }
      gEvalState.thisObject = previousThis;
      run->call(run->opIp);
      pc = run->ip;
      NEXT_INSTRUCTION();
   runCallee:
      // run is now another run of this loop's: a callee just entered, or a caller its callee
      // returned to.
      code = run->code;
      pc = run->ip;
      NEXT_INSTRUCTION();
   doPushLocalArg:
   {
      run->findLocal(run->opIp, false);
      F64 value;
      if (plainIntegerArgument(gEvalState.currentVariable, &value))
      {
         run->checkText(gTextStack.pushIntegerArg(S32(value)));
      }
      else
      {
         run->loadVariableText();
         run->checkText(gTextStack.appendChar('\0'));
      }
      pc += 3;
      NEXT_INSTRUCTION();
   }
   doReturnInt:
   {
      if (gIntTop == 0)
      {
         goto coveredInstructions;
      }
      // "%d" text always reads back as the value it prints.
      const S32 value = ScriptNumbers::low32(gIntStack[gIntTop--]);
      if (run->numberWanted && !gEvalState.traceOn)
      {
         numberResult = F64(value);
         goto returnNumber;
      }
      gTextStack.setInt(value);
      goto finished;
   }
   doReturnLocalText:
   {
      run->findLocal(run->opIp, false);
      // A number variable's text is "%d" or "%g" of its value. Float first: parameters bound from
      // numbers and loop counters are floats.
      const VariableEntry* variable = gEvalState.currentVariable;
      const S32 type = variable ? variable->getType() : VariableEntry::TypeInternalString;
      const F64 value = type == VariableEntry::TypeInternalFloat ? F64(variable->getFloatValue())
                        : type == VariableEntry::TypeInternalInt   ? F64(variable->getIntValue())
                                                                   : 0;
      if (run->numberWanted && !gEvalState.traceOn &&
          ((type == VariableEntry::TypeInternalFloat && ScriptNumbers::printsAsPlainInteger(value)) ||
           type == VariableEntry::TypeInternalInt))
      {
         numberResult = value;
         goto returnNumberAfterLookup;
      }
      // A fraction's text reads back as the number of its plain decimals.
      if (run->numberWanted && !gEvalState.traceOn && type == VariableEntry::TypeInternalFloat)
      {
         numberResult = ScriptNumbers::fixedTextValue(value);
         if (!std::isnan(numberResult))
         {
            goto returnNumberAfterLookup;
         }
      }
      run->loadVariableText();
      goto finished;
   }
   doReturnFloat:
   {
      if (gFloatTop == 0)
      {
         goto coveredInstructions;
      }
      const F64 value = gFloatStack[gFloatTop--];
      // Tracing prints the result text, and may have been switched on in this run->
      if (run->numberWanted && !gEvalState.traceOn)
      {
         if (ScriptNumbers::printsAsPlainInteger(value))
         {
            numberResult = value;
            goto returnNumber;
         }
         // A fraction's text reads back as the number of its plain decimals.
         numberResult = ScriptNumbers::fixedTextValue(value);
         if (!std::isnan(numberResult))
         {
            goto returnNumber;
         }
      }
      gTextStack.setFloat(value);
      goto finished;
   }
   doReturnFieldText:
      // A caller in this loop that reads the result as a number gets the number its conversion
      // of the field's text gives.
      if (run != &ownRun && run->numberWanted && !gEvalState.traceOn)
      {
         numberResult = run->saved.next == OpTextToFloat ? run->readFieldFloat() : F64(run->readFieldS32());
         goto returnNumberAfterLookup;
      }
      gTextStack.setText(run->readField());
      goto finished;
   returnNumberAfterLookup:
      // A lookup that misses its slot, or a field read, calls out, and the evaluation may have
      // stopped since the return was dispatched; the other returns run nothing that could stop it.
      if (isStopping())
      {
         goto keepNumberResult;
      }
   returnNumber:
      // A call made in this loop hands the number to its caller's next instruction at once.
      if (run != &ownRun)
      {
         run = returnNumberFromScriptCall(*run, numberResult);
         goto runCallee;
      }
   keepNumberResult:
      gNumberResult = numberResult;
      gHasNumberResult = true;
      goto finished;

      // ---- Comparisons and arithmetic: the left operand is on top ----
   doFloatEqual:
      run->floatComparison([](F64 left, F64 right) { return left == right; });
      NEXT_INSTRUCTION();
   doFloatGreater:
      run->floatComparison([](F64 left, F64 right) { return left > right; });
      NEXT_INSTRUCTION();
   doFloatGreaterEqual:
      run->floatComparison([](F64 left, F64 right) { return left >= right; });
      NEXT_INSTRUCTION();
   doFloatLess:
      run->floatComparison([](F64 left, F64 right) { return left < right; });
      NEXT_INSTRUCTION();
   doFloatLessEqual:
      run->floatComparison([](F64 left, F64 right) { return left <= right; });
      NEXT_INSTRUCTION();
   doFloatNotEqual:
      run->floatComparison([](F64 left, F64 right) { return left != right; });
      NEXT_INSTRUCTION();
   doIntXor:
      run->intArithmetic([](S64 left, S64 right) { return left ^ right; });
      NEXT_INSTRUCTION();
   doIntMod:
      run->intArithmetic([](S64 left, S64 right) { return integerRemainder(left, right); });
      NEXT_INSTRUCTION();
   doIntBitAnd:
      run->intArithmetic([](S64 left, S64 right) { return left & right; });
      NEXT_INSTRUCTION();
   doIntBitOr:
      run->intArithmetic([](S64 left, S64 right) { return left | right; });
      NEXT_INSTRUCTION();
   doIntShiftRight:
      run->intArithmetic([](S64 left, S64 right) { return ScriptNumbers::shiftRight(left, right); });
      NEXT_INSTRUCTION();
   doIntShiftLeft:
      run->intArithmetic([](S64 left, S64 right) { return ScriptNumbers::shiftLeft(left, right); });
      NEXT_INSTRUCTION();
   doIntLogicalAnd:
      run->intArithmetic([](S64 left, S64 right) { return left && right; });
      NEXT_INSTRUCTION();
   doIntLogicalOr:
      run->intArithmetic([](S64 left, S64 right) { return left || right; });
      NEXT_INSTRUCTION();
   doIntNot:
      run->topInt() = run->topInt() == 0;
      NEXT_INSTRUCTION();
   doFloatNot:
      run->pushInt(run->popFloat() == 0);
      NEXT_INSTRUCTION();
   doIntComplement:
      run->topInt() = ~run->topInt();
      NEXT_INSTRUCTION();
   doFloatAdd:
      run->floatArithmetic([](F64 left, F64 right) { return left + right; });
      NEXT_INSTRUCTION();
   doFloatSub:
      run->floatArithmetic([](F64 left, F64 right) { return left - right; });
      NEXT_INSTRUCTION();
   doFloatMul:
      run->floatArithmetic([](F64 left, F64 right) { return left * right; });
      NEXT_INSTRUCTION();
   doFloatDiv:
      run->floatArithmetic([](F64 left, F64 right) { return left / right; });
      NEXT_INSTRUCTION();
   doFloatNegate:
      run->topFloat() = -run->topFloat();
      NEXT_INSTRUCTION();

      // ---- Variables ----
   doFindVar:
      run->findVariable(identOperand(), false);
      NEXT_INSTRUCTION();
   doFindOrCreateVar:
      run->findVariable(identOperand(), true);
      NEXT_INSTRUCTION();
   doFindVarByText:
      run->findVariable(StringTable::insert(gTextStack.getText()), false);
      NEXT_INSTRUCTION();
   doFindOrCreateVarByText:
      run->findVariable(StringTable::insert(gTextStack.getText()), true);
      NEXT_INSTRUCTION();
   doLoadVarInt:
      run->pushInt(Run::currentInt());
      NEXT_INSTRUCTION();
   doLoadVarFloat:
      run->pushFloat(Run::currentFloat());
      NEXT_INSTRUCTION();
   doLoadVarText:
      run->loadVariableText();
      NEXT_INSTRUCTION();
   doStoreVarInt:
      if (VariableEntry* variable = gEvalState.currentVariable)
      {
         variable->setIntValue(ScriptNumbers::low32(run->topInt()));
      }
      NEXT_INSTRUCTION();
   doStoreVarFloat:
      if (VariableEntry* variable = gEvalState.currentVariable)
      {
         variable->setFloatValue(ScriptNumbers::f64ToF32(run->topFloat()));
      }
      NEXT_INSTRUCTION();
   doStoreVarText:
      if (VariableEntry* variable = gEvalState.currentVariable)
      {
         variable->setStringValue(gTextStack.getText());
      }
      NEXT_INSTRUCTION();

      // ---- Objects and fields ----
   doSelectObject:
   {
      const char* objectName = gTextStack.getText();
      run->selectObject(objectName[0] && !strFindChar(objectName, ' ') ? Sim::findObject(objectName)
                                                                      : nullptr);
      NEXT_INSTRUCTION();
   }
   doSelectNewObject:
      run->selectionHeld = true;
      run->currentObject = run->newObject();
      NEXT_INSTRUCTION();
   doFindChild:
   {
      const bool recursive = operand() != 0;
      U32 id = 0;
      if (SimGroup* group = dynamic_cast<SimGroup*>(run->currentObject))
      {
         SimObject* child =
            group->findObjectByInternalName(StringTable::insert(gTextStack.getText()), recursive);
         id = child ? child->getId() : 0;
      }
      else if (run->currentObject)
      {
         const char* objectName = run->currentObject->getName();
         Con::error("%s: Attempt to use -> on non-group %s of class %s.", run->location(),
                    objectName ? objectName : "", run->currentObject->getClassName());
      }
      run->pushInt(ScriptNumbers::widenUnsigned(S32(id)));
      NEXT_INSTRUCTION();
   }
   doSelectField:
      selectField(*run, identOperand());
      NEXT_INSTRUCTION();
   doSelectFieldIndex:
      strJoin(gFieldIndex, sizeof(gFieldIndex), gTextStack.getText(), nullptr);
      NEXT_INSTRUCTION();
   doLoadFieldInt:
   {
      const S32 value = run->readFieldS32();
      run->pushInt(run->currentObject ? ScriptNumbers::widenUnsigned(value)
                                    : ScriptNumbers::widenSigned(value));
      NEXT_INSTRUCTION();
   }
   doLoadFieldFloat:
      run->pushFloat(run->readFieldFloat());
      NEXT_INSTRUCTION();
   doLoadFieldText:
      gTextStack.setText(run->readField());
      NEXT_INSTRUCTION();
   doStoreFieldInt:
   {
      const S32 value = ScriptNumbers::low32(run->topInt());
      gTextStack.setInt(value);
      run->storeFieldInt(value);
      NEXT_INSTRUCTION();
   }
   doStoreFieldFloat:
      gTextStack.setFloat(run->topFloat());
      run->storeField();
      NEXT_INSTRUCTION();
   doStoreFieldText:
      run->storeField();
      NEXT_INSTRUCTION();

      // ---- Conversions and constants ----
   doTextToInt:
      run->pushInt(ScriptNumbers::widenUnsigned(ScriptNumbers::textToS32(gTextStack.getText())));
      NEXT_INSTRUCTION();
   doTextToFloat:
      run->pushFloat(ScriptNumbers::textToF64(gTextStack.getText()));
      NEXT_INSTRUCTION();
   doDropText:
      NEXT_INSTRUCTION();
   doFloatToInt:
      run->pushInt(ScriptNumbers::f64ToS64(run->popFloat()));
      NEXT_INSTRUCTION();
   doFloatToText:
      gTextStack.setFloat(run->popFloat());
      NEXT_INSTRUCTION();
   doDropFloat:
      run->popFloat();
      NEXT_INSTRUCTION();
   doIntToFloat:
      run->pushFloat(F64(run->popInt()));
      NEXT_INSTRUCTION();
   doIntToText:
      gTextStack.setInt(ScriptNumbers::low32(run->popInt()));
      NEXT_INSTRUCTION();
   doDropInt:
      run->popInt();
      NEXT_INSTRUCTION();
   doPushInt:
      run->pushInt(ScriptNumbers::widenUnsigned(S32(U32(operand()))));
      NEXT_INSTRUCTION();
   doPushFloat:
   {
      const CodeWord index = operand();
      run->pushFloat(index < run->floatCount ? run->floats[index] : 0);
      NEXT_INSTRUCTION();
   }
   doPushTag:
      run->ip = pc;
      run->pushTag(run->opIp);
      pc = run->ip;
      NEXT_INSTRUCTION();
   doPushText:
      gTextStack.setText(run->tableText(operand()));
      NEXT_INSTRUCTION();
   doDocText:
      run->readDocText(run->tableText(operand()));
      NEXT_INSTRUCTION();
   doPushIdent:
   {
      const StringTableEntry ident = identOperand();
      gTextStack.setText(ident ? ident : "");
      NEXT_INSTRUCTION();
   }

      // ---- Calls ----
   doCallUnresolved:
   doCall:
      run->ip = pc;
      // A site whose entry is current is a plain call bound to a script function that passed
      // every check of scriptFunctionAtSite at this epoch.
      if (run->sites && siteEntryIsCurrent(*run, run->opIp))
      {
         callee = reinterpret_cast<const Namespace::Member*>(code[run->opIp + 2]);
         previousThis = gEvalState.thisObject;
         goto callWithTextFrame;
      }
      if ((callee = run->scriptFunctionAtSite(run->opIp)))
      {
         previousThis = gEvalState.thisObject;
         goto callWithTextFrame;
      }
      run->callAtSite(run->opIp);
      pc = run->ip;
      NEXT_INSTRUCTION();

      // ---- Texts ----
   doTextAppend:
      run->checkText(gTextStack.append());
      NEXT_INSTRUCTION();
   doTextAppendChar:
      run->checkText(gTextStack.appendChar(char(operand())));
      NEXT_INSTRUCTION();
   doTextAppendUnderscore:
      run->checkText(gTextStack.appendChar('_'));
      NEXT_INSTRUCTION();
   doTextAppendNul:
   doPushArg:
      run->checkText(gTextStack.appendChar('\0'));
      NEXT_INSTRUCTION();
   doTextEndAppend:
      run->checkText(gTextStack.endAppend());
      NEXT_INSTRUCTION();
   doTextEndAppendCut:
      run->checkText(gTextStack.endAppendCut());
      NEXT_INSTRUCTION();
   doTextCompare:
      run->checkText(gTextStack.getSavedStartCount() != 0);
      run->pushInt(gTextStack.getSavedStartCount() != 0 && gTextStack.compare() ? 1 : 0);
      NEXT_INSTRUCTION();
   doPushCallFrame:
      run->checkText(gTextStack.pushFrame());
      NEXT_INSTRUCTION();

      // ---- The pre-decoded form: a cached lookup, then the instruction it covers ----
   doFindLocal:
      run->findLocal(run->opIp, false);
      pc++;
      NEXT_INSTRUCTION();
   doFindOrCreateLocal:
      run->findLocal(run->opIp, true);
      pc++;
      NEXT_INSTRUCTION();
   doLoadLocalInt:
      run->findLocal(run->opIp, false);
      pc += 2;
      goto doLoadVarInt;
   doLoadLocalFloat:
      run->findLocal(run->opIp, false);
      pc += 2;
      goto doLoadVarFloat;
   doLoadLocalText:
      run->findLocal(run->opIp, false);
      pc += 2;
      goto doLoadVarText;
   doStoreLocalInt:
      run->findLocal(run->opIp, true);
      pc += 2;
      goto doStoreVarInt;
   doStoreLocalFloat:
      run->findLocal(run->opIp, true);
      pc += 2;
      goto doStoreVarFloat;
   doStoreLocalText:
      run->findLocal(run->opIp, true);
      pc += 2;
      goto doStoreVarText;
   doFindGlobal:
      run->findGlobal(run->opIp, false);
      pc++;
      NEXT_INSTRUCTION();
   doFindOrCreateGlobal:
      run->findGlobal(run->opIp, true);
      pc++;
      NEXT_INSTRUCTION();
   doLoadGlobalInt:
      run->findGlobal(run->opIp, false);
      pc += 2;
      goto doLoadVarInt;
   doLoadGlobalFloat:
      run->findGlobal(run->opIp, false);
      pc += 2;
      goto doLoadVarFloat;
   doLoadGlobalText:
      run->findGlobal(run->opIp, false);
      pc += 2;
      goto doLoadVarText;
   doStoreGlobalInt:
      run->findGlobal(run->opIp, true);
      pc += 2;
      goto doStoreVarInt;
   doStoreGlobalFloat:
      run->findGlobal(run->opIp, true);
      pc += 2;
      goto doStoreVarFloat;
   doStoreGlobalText:
      run->findGlobal(run->opIp, true);
      pc += 2;
      goto doStoreVarText;

      // Stores whose value is dropped, updates by a constant and comparisons that jump: where a
      // stack would overflow or underflow, the instructions they cover run one by one instead.
   doStoreLocalIntDrop:
      if (gIntTop == 0)
      {
         goto coveredInstructions;
      }
      run->findLocal(run->opIp, true);
      goto storeIntDrop;
   doStoreGlobalIntDrop:
      if (gIntTop == 0)
      {
         goto coveredInstructions;
      }
      run->findGlobal(run->opIp, true);
   storeIntDrop:
      if (VariableEntry* variable = gEvalState.currentVariable)
      {
         variable->setIntValue(ScriptNumbers::low32(gIntStack[gIntTop]));
      }
      gIntTop--;
      pc += 3;
      NEXT_INSTRUCTION();
   doStoreLocalFloatDrop:
      if (gFloatTop == 0)
      {
         goto coveredInstructions;
      }
      run->findLocal(run->opIp, true);
      goto storeFloatDrop;
   doStoreGlobalFloatDrop:
      if (gFloatTop == 0)
      {
         goto coveredInstructions;
      }
      run->findGlobal(run->opIp, true);
   storeFloatDrop:
      if (VariableEntry* variable = gEvalState.currentVariable)
      {
         variable->setFloatValue(ScriptNumbers::f64ToF32(gFloatStack[gFloatTop]));
      }
      gFloatTop--;
      pc += 3;
      NEXT_INSTRUCTION();
   doUpdateLocalFloat:
      if (gFloatTop + 2 >= NumericStackSize)
      {
         goto coveredInstructions;
      }
      run->findLocal(run->opIp + 2, true);
      run->updateFloat(run->opIp);
      pc += 7;
      NEXT_INSTRUCTION();
   doUpdateGlobalFloat:
      if (gFloatTop + 2 >= NumericStackSize)
      {
         goto coveredInstructions;
      }
      run->findGlobal(run->opIp + 2, true);
      run->updateFloat(run->opIp);
      pc += 7;
      NEXT_INSTRUCTION();

#define ORBRIX_COMPARE_AND_JUMP(comparison, test)                                                           \
   doFloat##comparison##JumpIfZero:                                                                         \
   doFloat##comparison##JumpIfNonzero:                                                                      \
      if (gFloatTop < 2 || gIntTop + 1 >= NumericStackSize)                                                  \
      {                                                                                                      \
         goto coveredInstructions;                                                                           \
      }                                                                                                      \
      gFloatTop -= 2;                                                                                        \
      if ((gFloatStack[gFloatTop + 2] test gFloatStack[gFloatTop + 1]) == (op == OpFloat##comparison##JumpIfNonzero)) \
      {                                                                                                      \
         pc = U32(code[pc + 1]);                                                                             \
      }                                                                                                      \
      else                                                                                                   \
      {                                                                                                      \
         pc += 2;                                                                                            \
      }                                                                                                      \
      NEXT_INSTRUCTION();
      ORBRIX_COMPARE_AND_JUMP(Equal, ==)
      ORBRIX_COMPARE_AND_JUMP(Greater, >)
      ORBRIX_COMPARE_AND_JUMP(GreaterEqual, >=)
      ORBRIX_COMPARE_AND_JUMP(Less, <)
      ORBRIX_COMPARE_AND_JUMP(LessEqual, <=)
#undef ORBRIX_COMPARE_AND_JUMP
   doJumpToEqualCase:
      if (const U32 target = equalCaseTarget<false>(*run))
      {
         pc = target;
         NEXT_INSTRUCTION();
      }
      goto coveredInstructions;
   doJumpToEqualCaseOfInt:
      if (const U32 target = equalCaseTarget<true>(*run))
      {
         pc = target;
         NEXT_INSTRUCTION();
      }
      goto coveredInstructions;

   doSelectFieldAtSite:
      run->fieldSite = run->sites + run->opIp;
      goto doSelectField;

      // ---- Selecting a local's object ----
   doSelectLocalObject:
   {
      run->findLocal(run->opIp, false);
      // Ending a text being built fails, leaving the object's text to be stored, when none is
      // being built.
      SimObject* object =
         run->storedCode[pc + 5] != OpTextEndAppendCut || gTextStack.getSavedStartCount() != 0
            ? ObjectSelection::findObjectOfVariable(gEvalState.currentVariable)
            : nullptr;
      if (!object)
      {
         run->loadVariableText();
         pc += 3;
         goto doSelectObject;
      }
      run->selectObject(object);
      pc += 3;
      NEXT_INSTRUCTION();
   }

      // The operations of reads, and a loop's test of a local against a constant. The words after
      // the head are those of the covered instructions.
#define ORBRIX_OPERATION_OF_READS_HANDLER(type, right, left, stored)                                        \
   if (!readsStand<type##Value, Read::right, Read::left>())                                                 \
   {                                                                                                        \
      goto coveredInstructions;                                                                             \
   }                                                                                                        \
   pc = operationOfReads<type##Value, Read::right, Read::left, stored>(*run);                               \
   NEXT_INSTRUCTION();
#define ORBRIX_OPERATION_OF_READS_FOLLOWED(type, right, left, then)                                         \
   {                                                                                                        \
      constexpr U32 reads = Following::then == Following::ConstantThenValues ? 2 : 0;                       \
      const CodeWord site = run->sites[operationAt<Read::right, Read::left>(run->opIp + reads)];            \
      if (!readsStand<type##Value, Read::right, Read::left, Following::then>(site))                         \
      {                                                                                                     \
         /* The count of a truncated result fails the test above, keeping the rest from testing it; */    \
         /* entered at its reads, past its constant, the covered instructions run. */                       \
         if constexpr (isFloat<type##Value> && reads > 0 && readSize(Read::right) > 1 &&                    \
                       readSize(Read::left) > 1)                                                            \
         {                                                                                                  \
            if ((site & FollowingTruncated) == FollowingTruncated &&                                        \
                readsStand<FloatValue, Read::right, Read::left, Following::then, true>())                   \
            {                                                                                               \
               pc = operationOfReads<FloatValue, Read::right, Read::left, false, Following::then, true>(     \
                  *run, site);                                                                              \
               NEXT_INSTRUCTION();                                                                          \
            }                                                                                               \
         }                                                                                                  \
         goto coveredInstructions;                                                                          \
      }                                                                                                     \
      pc = operationOfReads<type##Value, Read::right, Read::left, false, Following::then>(*run, site);       \
      NEXT_INSTRUCTION();                                                                                   \
   }
#define ORBRIX_OPERATION_OF_READS_HANDLERS(unused, type, right, left)                                       \
   do##type##Operation##right##left:                                                                        \
      ORBRIX_OPERATION_OF_READS_HANDLER(type, right, left, false)                                           \
   do##type##Operation##right##left##StoreLocal:                                                            \
      ORBRIX_OPERATION_OF_READS_HANDLER(type, right, left, true)                                            \
   do##type##Operation##right##left##OnValues:                                                              \
      ORBRIX_OPERATION_OF_READS_FOLLOWED(type, right, left, Values)
#define ORBRIX_OPERATIONS_OF_READS_HANDLERS(type)                                                           \
   ORBRIX_READ_PAIRS(ORBRIX_OPERATION_OF_READS_HANDLERS, unused, type)                                      \
   do##type##OperationComputedComputedStoreLocal:                                                           \
      ORBRIX_OPERATION_OF_READS_HANDLER(type, Computed, Computed, true)
#define ORBRIX_OPERATION_OF_READS_AFTER_CONSTANT_HANDLERS(unused, type, right, left)                        \
   do##type##Operation##right##left##AfterConstant:                                                         \
      ORBRIX_OPERATION_OF_READS_FOLLOWED(type, right, left, ConstantThenValues)
      ORBRIX_OPERATIONS_OF_READS_HANDLERS(Float)
      ORBRIX_OPERATIONS_OF_READS_HANDLERS(Int)
      ORBRIX_READ_PAIRS_AFTER_CONSTANT(ORBRIX_OPERATION_OF_READS_AFTER_CONSTANT_HANDLERS, unused, Float)
      ORBRIX_READ_PAIRS_AFTER_CONSTANT(ORBRIX_OPERATION_OF_READS_AFTER_CONSTANT_HANDLERS, unused, Int)
#undef ORBRIX_OPERATION_OF_READS_AFTER_CONSTANT_HANDLERS
#undef ORBRIX_OPERATIONS_OF_READS_HANDLERS
#undef ORBRIX_OPERATION_OF_READS_HANDLERS
#undef ORBRIX_OPERATION_OF_READS_FOLLOWED
#undef ORBRIX_OPERATION_OF_READS_HANDLER
#define ORBRIX_COMPARISON_OF_READS_JUMP(type, right, left, jumpsWhenHolds, less)                            \
   if (!readsStand<type##Value, Read::right, Read::left>() || !Run::hasRoom(1, 0))                          \
   {                                                                                                        \
      goto coveredInstructions;                                                                             \
   }                                                                                                        \
   pc = comparisonOfReads<Read::right, Read::left, jumpsWhenHolds, less>(*run);                             \
   NEXT_INSTRUCTION();
#define ORBRIX_COMPARISON_OF_READS_HANDLER(unused, type, right, left)                                       \
   do##type##Comparison##right##left##JumpIfZero:                                                           \
      ORBRIX_COMPARISON_OF_READS_JUMP(type, right, left, false, false)                                      \
   do##type##Comparison##right##left##JumpIfNonzero:                                                        \
      ORBRIX_COMPARISON_OF_READS_JUMP(type, right, left, true, false)
      ORBRIX_READ_PAIRS(ORBRIX_COMPARISON_OF_READS_HANDLER, unused, Float)
   doFloatLessConstantLocalJumpIfZero:
      ORBRIX_COMPARISON_OF_READS_JUMP(Float, Constant, Local, false, true)
   doFloatLessConstantLocalJumpIfNonzero:
      ORBRIX_COMPARISON_OF_READS_JUMP(Float, Constant, Local, true, true)
#undef ORBRIX_COMPARISON_OF_READS_JUMP
#undef ORBRIX_COMPARISON_OF_READS_HANDLER
   doCompareLocalConstJumpKeep:
   {
      // The constant, FindVar and its name, LoadVarFloat, the comparison, then a jump that keeps
      // the comparison's result where it jumps (the left side of && or ||).
      if (!Run::hasRoom(1, 2))
      {
         goto coveredInstructions;
      }
      const F64 left = run->localFloat(run->opIp + 2);
      const bool holds = floatComparison(code[pc + 4], left, run->floatConstant(code[pc]));
      if (holds == (code[pc + 5] == OpJumpIfIntNonzeroKeep))
      {
         gIntStack[++gIntTop] = holds;
         pc = U32(code[pc + 6]);
      }
      else
      {
         pc += 7;
      }
      NEXT_INSTRUCTION();
   }
   doUpdateLocalCompareJump:
   {
      // UpdateLocalFloat's eight words, then FloatComparisonConstantLocalJump's on the same local: its lookup
      // finds the entry the update has just found or made.
      if (!Run::hasRoom(1, 2))
      {
         goto coveredInstructions;
      }
      run->findLocal(run->opIp + 2, true);
      const F64 counter = run->updateFloat(run->opIp);
      const U32 test = run->opIp + 8;
      const bool holds = floatComparison(code[test + 5], counter, run->floatConstant(code[test + 1]));
      pc = holds == (code[test + 6] == OpJumpIfIntNonzero) ? U32(code[test + 7]) : test + 8;
      NEXT_INSTRUCTION();
   }
      // A name built for an element appends to the string stack.
   doFindGlobalElement:
   doFindOrCreateGlobalElement:
      if (gTextStack.getSavedStartCount() == TextStack::MaxSavedStarts)
      {
         goto coveredInstructions;
      }
      findGlobalElement(*run, op == OpFindOrCreateGlobalElement, true);
      pc += 7;
      NEXT_INSTRUCTION();
   doFindGlobalElementNameUnread:
      if (gTextStack.getSavedStartCount() == TextStack::MaxSavedStarts)
      {
         goto coveredInstructions;
      }
      findGlobalElement(*run, false, false);
      pc += 7;
      NEXT_INSTRUCTION();
   doFindOrCreateGlobalElementNameUnread:
      if (gTextStack.getSavedStartCount() == TextStack::MaxSavedStarts)
      {
         goto coveredInstructions;
      }
      findGlobalElement(*run, true, false);
      pc += 7;
      NEXT_INSTRUCTION();
   doSkipElementName:
      if (gTextStack.getSavedStartCount() == TextStack::MaxSavedStarts)
      {
         goto coveredInstructions;
      }
      pc += 2;
      NEXT_INSTRUCTION();
   doGlobalElementOfNumber:
      if (!globalElementOfNumber(*run))
      {
         // The covered instructions reach the element by its name, begun as SkipElementName's
         // instructions begin it.
         gTextStack.setText(reinterpret_cast<StringTableEntry>(run->sites[run->opIp + 1]));
         run->checkText(gTextStack.append());
         goto coveredInstructions;
      }
      pc += 2;
      NEXT_INSTRUCTION();
   doBeginVariableCopy:
      gCopySource = gEvalState.currentVariable;
      gCopyTaken = true;
      NEXT_INSTRUCTION();
   doBeginVariableCopyToElement:
      // The target's name is built with one saved start fewer than the covered instructions take:
      // where they would run out, they run.
      if (gTextStack.getSavedStartCount() + U32(run->sites[run->opIp]) >= TextStack::MaxSavedStarts)
      {
         gCopyTaken = false;
         goto coveredInstructions;
      }
      gCopySource = gEvalState.currentVariable;
      gCopyTaken = true;
      // A target reached by a number leaves its name unbegun (SkipElementName), which the room
      // checked above allows.
      pc += code[pc + 1] == OpSkipElementName ? 4 : 1;
      NEXT_INSTRUCTION();
   doStoreVariableCopy:
   doStoreVariableCopyToElement:
      // A jump may reach the store past its beginning (the branches of ?: meet there): only a
      // copy begun since the last store is taken, else the text made on the way is stored.
      if (!gCopyTaken)
      {
         goto coveredInstructions;
      }
      gCopyTaken = false;
      storeVariableCopy(*run);
      pc += op == OpStoreVariableCopy ? 1 : 2;
      NEXT_INSTRUCTION();
   doLoadGlobalElementFloat:
      if (gTextStack.getSavedStartCount() == TextStack::MaxSavedStarts)
      {
         goto coveredInstructions;
      }
      findGlobalElement(*run, false, false);
      pc += 8;
      goto doLoadVarFloat;
   doStoreGlobalElementFloatDrop:
      if (gTextStack.getSavedStartCount() == TextStack::MaxSavedStarts || gFloatTop == 0)
      {
         goto coveredInstructions;
      }
      findGlobalElement(*run, true, false);
      // storeFloatDrop steps over the last three words.
      pc += 6;
      goto storeFloatDrop;

      // ---- A number stored in a field of a local's object ----
   doStoreIntInLocalObjectFieldDrop:
      if (gIntTop != 0 && storeDroppedIntAtSites(*run, code, run->opIp, gIntStack[gIntTop]))
      {
         gIntTop--;
         pc = run->opIp + 11;
         NEXT_INSTRUCTION();
      }
   doStoreIntInLocalObjectField:
   doStoreFloatInLocalObjectField:
   {
      const U32 done = storeNumberInLocalObjectField(*run, code, op == OpStoreFloatInLocalObjectField,
                                                     op == OpStoreIntInLocalObjectFieldDrop);
      if (done == 0)
      {
         goto coveredInstructions;
      }
      pc = run->opIp + done;
      NEXT_INSTRUCTION();
   }

      // ---- A local's text joined with more in place ----
   doAppendToVariable:
   doAppendToVariableDrop:
   {
      const U32 done = appendToVariable(*run, op == OpAppendToVariableDrop);
      if (done == 0)
      {
         goto coveredInstructions;
      }
      pc = run->opIp + done;
      NEXT_INSTRUCTION();
   }

      // ---- A local's object's field read as a number ----
   doPushIntThenLocalThenFieldFloatOperation:
   doPushIntThenLoadLocalObjectFieldFloat:
      // The field read, translated after the number's words, runs without a dispatch.
      if (gIntTop + 1 >= NumericStackSize)
      {
         goto coveredInstructions;
      }
      run->pushInt(ScriptNumbers::widenUnsigned(S32(U32(code[pc]))));
      run->opIp += 2;
      pc = run->opIp + 1;
      if (op == OpPushIntThenLoadLocalObjectFieldFloat)
      {
         op = OpLoadLocalObjectFieldFloat;
         goto doLoadLocalObjectFieldFloat;
      }
   doLocalThenFieldFloatOperation:
      // The local's place and the field's are tested for room at once; the field's instruction,
      // translated after the local's words, runs without a dispatch.
      if (gFloatTop + 2 >= NumericStackSize)
      {
         goto coveredInstructions;
      }
      pushLocalFloat(*run, run->opIp);
      run->opIp += 3;
      pc = run->opIp + 1;
      op = OpLoadLocalObjectFieldFloatOperation;
   doLoadLocalObjectFieldFloatOperation:
      // The operation's right operand waits below the field's value, and that value's place is
      // tested for room as its push would test it.
      if (gFloatTop == 0 || gFloatTop + 1 >= NumericStackSize)
      {
         goto coveredInstructions;
      }
   doLoadLocalObjectFieldInt:
   doLoadLocalObjectFieldFloat:
   {
      run->findLocal(run->opIp, false);
      // The object is remembered in the site words of the covered name, LoadVarText and
      // SelectObject.
      SimObject* object = ObjectSelection::findObjectOfVariable(gEvalState.currentVariable, run->sites + run->opIp + 1);
      // The field instructions use the cache words of the SelectField they cover.
      run->fieldSite = run->sites + run->opIp + 4;
      if (!object)
      {
         run->loadVariableText();
         pc += 3;
         goto doSelectObject;
      }
      run->selectObject(object);
      selectField(*run, reinterpret_cast<StringTableEntry>(code[run->opIp + 5]));
      run->opIp += 6;
      if (op == OpLoadLocalObjectFieldFloatOperation)
      {
         selectedFieldFloatOperation(*run, object, code[run->opIp + 1]);
         pc = run->opIp + 2;
         NEXT_INSTRUCTION();
      }
      if (op == OpLoadLocalObjectFieldFloat)
      {
         run->pushFloat(selectedFieldFloat(*run, object));
      }
      else
      {
         run->pushInt(ScriptNumbers::widenUnsigned(run->readFieldS32()));
      }
      pc = run->opIp + 1;
      NEXT_INSTRUCTION();
   }

      // ---- An integer operation whose result is stored in a field of a local's object ----
      // The operation's words, then IntToText and StoreIntInLocalObjectFieldDrop's: where the store
      // runs inline the result never stands on the stack; otherwise it is pushed and the store,
      // translated in its own place, runs next.
   doIntOperationOnFloatStoreField:
      if (gFloatTop == 0 || gIntTop == 0 || gIntTop + 1 >= NumericStackSize)
      {
         goto coveredInstructions;
      }
      pc = intOperationOnFloatStoreField(*run, code);
      NEXT_INSTRUCTION();
   doLocalConstOperationStoreField:
      if (gIntTop + 2 >= NumericStackSize)
      {
         goto coveredInstructions;
      }
      pc = localConstOperationStoreField(*run, code);
      NEXT_INSTRUCTION();

      // ---- An operation whose result is stored into a local and dropped ----
   doLocalOperationThenIntOperationStoreLocal:
   {
      if (gFloatTop == 0 || gIntTop == 0 || !Run::hasRoom(1, 1)) [[unlikely]]
      {
         goto coveredInstructions;
      }
      localOperationThenIntOperationStoreLocal(*run, code);
      pc += 9;
      NEXT_INSTRUCTION();
   }
   doLocalOperationOnIntStoreLocal:
   {
      // FloatOperationConvertedLocal's words, then IntOperationComputedConvertedStoreLocal's: the float result is
      // truncated for the integer operation without standing on the stack.
      if (gIntTop < 2 || gFloatTop + 2 >= NumericStackSize)
      {
         goto coveredInstructions;
      }
      const F64 right = F64(gIntStack[gIntTop--]);
      const F64 left = run->localFloat(run->opIp + 1);
      const F64 result = floatOperation(code[pc + 3], left, right);
      gIntStack[gIntTop] = intOperationOnFloat(code[pc + 5], result, gIntStack[gIntTop]);
      // Storing into the local just read (%s = (%s + ...) % c): nothing in between adds or
      // removes a variable, so the store's lookup would find the entry the read found.
      if (!gEvalState.currentVariable || code[pc + 1] != code[pc + 7])
      {
         run->findLocal(run->opIp + 7, true);
      }
      pc = run->opIp + 8;
      goto storeIntDrop;
   }

   doPushIntThenLocalTwoConstOperationsStoreLocal:
      if (!Run::hasRoom(4, 2)) [[unlikely]]
      {
         goto coveredInstructions;
      }
      pushIntThenLocalTwoConstOperationsStoreLocal(*run, code, pc - 1);
      pc += 21;
      NEXT_INSTRUCTION();
   doLocalConstOperationThenStoreLocal:
      if (gFloatTop + 4 >= NumericStackSize) [[unlikely]]
      {
         goto coveredInstructions;
      }
      localConstOperationThenStoreLocal(*run, code, pc - 1);
      pc += 19;
      NEXT_INSTRUCTION();
   doIncreaseLocalJumpWhileLess:
      if (!Run::hasRoom(1, 2)) [[unlikely]]
      {
         goto coveredInstructions;
      }
      pc = increaseLocalJumpWhileLess(*run, code, pc - 1);
      NEXT_INSTRUCTION();

   doLocalConstFieldIntOperation:
      // Room for what the covered instructions push at most, each on top of the last.
      if (Run::hasRoom(2, 3) && localConstFieldIntOperation(*run, code, pc - 1)) [[likely]]
      {
         pc += 17;
         // Returning the result, as a method's body does, runs without a dispatch.
         if (code[pc] == OpReturnInt)
         {
            run->opIp = pc++;
            goto doReturnInt;
         }
         NEXT_INSTRUCTION();
      }
      op = OpPushIntThenLoadLocalObjectFieldFloat;
      goto doPushIntThenLoadLocalObjectFieldFloat;

   doCallMethodAtSite:
   {
      run->ip = pc;
      if ((callee = run->scriptMethodAtSite(run->opIp)))
      {
         previousThis = gEvalState.thisObject;
         gEvalState.thisObject = run->methodFound.object;
         goto callWithTextFrame;
      }
      run->callMethodFound(run->opIp);
      pc = run->ip;
      NEXT_INSTRUCTION();
   }

   coveredInstructions:
      // The stored opcode at the head, with the words after it, which the copy keeps.
      pc = run->opIp + 1;
      DISPATCH(run->storedCode[run->opIp]);

      // ---- The debugger ----
   doBreakpoint:
   {
      U32 line;
      U32 savedOp;
      run->block->findLine(run->opIp, line, savedOp);
      if (line)
      {
         scriptDebuggerBreak(run->block, line);
      }
      // The instruction the breakpoint covers runs as if it stood here.
      if (savedOp == OpBreakpoint)
      {
         goto finished;
      }
      DISPATCH(savedOp);
   }
   }
finished:
   if (run != &ownRun)
   {
      // The end of a call made in this loop: its caller goes on.
      run = returnFromScriptCall(*run);
      goto runCallee;
   }
#undef NEXT_INSTRUCTION
#undef DISPATCH

   const char* result = endRunWithText(*run, scope.textMark, scope.intTop, scope.floatTop, scope.slotTop);
   if (ownRun.creations)
   {
      ownRun.abandonCreations();
   }

   if (scope.debuggerNotified)
   {
      scriptDebuggerFrameLeave();
   }
   if (scope.framePushed)
   {
      gEvalState.popFrame();
   }
   // The caller's variable, not one of a frame that is gone, is current again.
   gEvalState.currentVariable = scope.currentVariable;
   if (scope.isCall && gEvalState.traceOn)
   {
      ScriptTrace::traceLeaving(packageName, thisNamespace, functionName, result);
   }
   if (!scope.isCall)
   {
      freeGlobalTables();
   }
   enterBlock(scope.previousBlock);
   // The block may go with its last reference.
   releaseReference();
   gExecRuns[gRunDepth] = nullptr;

   gRunDepth--;
   if (gRunDepth == 0)
   {
      gStopped = 0;
      gDispatch = gDispatchTable;
   }
   return result;
}
