#include "console/preDecodedCode.h"

#include "console/arrayElementStore.h"
#include "console/caseChains.h"
#include "console/interpreterRun.h"
#include "console/variableDictionary.h"

#include "core/stringTable.h"
#include "core/tVector.h"
#include "host/hostFileSystem.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

#include <algorithm>

static_assert(OpLoadVarFloat == OpLoadVarInt + 1 && OpLoadVarText == OpLoadVarInt + 2 &&
              OpStoreVarInt == OpLoadVarInt + 3 && OpStoreVarFloat == OpLoadVarInt + 4 &&
              OpStoreVarText == OpLoadVarInt + 5);
static_assert(OpLoadLocalFloat == OpLoadLocalInt + 1 && OpLoadLocalText == OpLoadLocalInt + 2 &&
              OpStoreLocalInt == OpLoadLocalInt + 3 && OpStoreLocalFloat == OpLoadLocalInt + 4 &&
              OpStoreLocalText == OpLoadLocalInt + 5);
static_assert(OpFloatGreater == OpFloatEqual + 1 && OpFloatGreaterEqual == OpFloatEqual + 2 &&
              OpFloatLess == OpFloatEqual + 3 && OpFloatLessEqual == OpFloatEqual + 4 &&
              OpFloatNotEqual == OpFloatEqual + 5);
static_assert(OpFloatGreaterJumpIfZero == OpFloatEqualJumpIfZero + 2 &&
              OpFloatLessEqualJumpIfNonzero == OpFloatEqualJumpIfZero + 9 &&
              OpFloatEqualJumpIfNonzero == OpFloatEqualJumpIfZero + 1);
static_assert(OpFloatOperationConstantLocal == OpFloatOperationLocalLocal + 6 &&
              OpFloatOperationConstantLocalOnValues == OpFloatOperationLocalLocal + 8 &&
              OpFloatOperationConvertedConstantStoreLocal == OpFloatOperationLocalLocal + 16 &&
              OpFloatOperationComputedConvertedOnValues == OpFloatOperationLocalLocal + 26 &&
              OpFloatOperationComputedComputedStoreLocal == OpFloatOperationLocalLocal + 27 &&
              OpIntOperationLocalLocal == OpFloatOperationLocalLocal + 28 &&
              OpIntOperationComputedComputedStoreLocal == OpIntOperationLocalLocal + 27 &&
              OpFloatComparisonLocalLocalJumpIfZero == OpIntOperationLocalLocal + 28 &&
              OpFloatComparisonLocalLocalJumpIfNonzero == OpFloatComparisonLocalLocalJumpIfZero + 1 &&
              OpFloatComparisonComputedConvertedJumpIfZero == OpFloatComparisonLocalLocalJumpIfZero + 16 &&
              OpFloatLessConstantLocalJumpIfNonzero == OpFloatComparisonLocalLocalJumpIfZero + 19 &&
              OpFloatOperationLocalLocalAfterConstant == OpFloatComparisonLocalLocalJumpIfZero + 20 &&
              OpFloatOperationConvertedLocalAfterConstant == OpFloatOperationLocalLocalAfterConstant + 4 &&
              OpIntOperationLocalLocalAfterConstant == OpFloatOperationLocalLocalAfterConstant + 6 &&
              OpIntOperationConvertedConstantAfterConstant == OpIntOperationLocalLocalAfterConstant + 5);
static_assert(OpLoadGlobalFloat == OpLoadGlobalInt + 1 && OpLoadGlobalText == OpLoadGlobalInt + 2 &&
              OpStoreGlobalInt == OpLoadGlobalInt + 3 && OpStoreGlobalFloat == OpLoadGlobalInt + 4 &&
              OpStoreGlobalText == OpLoadGlobalInt + 5);

namespace
{
   // The slots of one function body: a local name's slot is its place in the list.
   class SlotNames
   {
   public:
      void clear() { mNames.clear(); }
      U32 count() const { return mNames.size(); }
      U32 slotOf(StringTableEntry name)
      {
         for (U32 i = 0; i < mNames.size(); ++i)
         {
            if (mNames[i] == name)
            {
               return i;
            }
         }
         mNames.push_back(name);
         return mNames.size() - 1;
      }

   private:
      Vector<StringTableEntry> mNames;
   };

   // Rewrites the instructions of one function body into the copy.
   class Translator
   {
   public:
      Translator(const CodeWord* code, U32 codeSize, const Vector<U8>& lineStarts, const F64* floats,
                 U32 floatCount, CodeWord* decoded, CodeWord* sites, SlotNames& slots)
          : mCode(code), mCodeSize(codeSize), mLineStarts(lineStarts), mFloats(floats), mFloatCount(floatCount),
            mDecoded(decoded), mSites(sites), mSlots(slots)
      {
         mCaseMarks.setSize(codeSize);
         memSet(mCaseMarks.address(), 0, codeSize);
      }

      // The end of the function body being translated: no chain of cases reaches past it.
      // The body from start to end being translated next: no chain of cases reaches past it.
      void beginBody(U32 start, U32 end)
      {
         mBodyEnd = end;
         findObjectFrames(start, end);
      }

      // Translates the instruction at ip, whose own words end at next; the end of the words the
      // private instruction covers, or next when it stays as it is.
      U32 translate(U32 ip, U32 next)
      {
         switch (mCode[ip])
         {
            case OpFindVar:
               if (const U32 end = appendToVariable(ip, next))
               {
                  return end;
               }
               if (const U32 end = localOperationThenIntOperationStoreLocal(ip, next))
               {
                  return end;
               }
               if (const U32 end = localObjectFieldLoad(ip, next))
               {
                  return end;
               }
               if (const U32 end = localThenFieldOperation(ip, next))
               {
                  return end;
               }
               if (const U32 end = operationOfReads(ip))
               {
                  return end;
               }
               return variableLookup(ip, next);
            case OpFindOrCreateVar:
               return variableLookup(ip, next);
            case OpLoadVarText:
               return beginVariableCopy(ip, next);
            case OpStoreVarText:
            case OpTextEndAppendCut:
               if (ip == mCopyStore)
               {
                  const bool toElement = mCode[ip] == OpTextEndAppendCut;
                  mDecoded[ip] = toElement ? OpStoreVariableCopyToElement : OpStoreVariableCopy;
                  return next + (toElement ? 2 : 1);
               }
               return next;
            case OpPushInt:
            case OpPushFloat:
               markCaseChain(ip);
               if (const U32 end = pushIntThenLocalTwoConstOperationsStoreLocal(ip, next))
               {
                  return end;
               }
               if (const U32 end = localConstOperationThenStore(ip))
               {
                  return end;
               }
               if (mCode[ip] == OpPushInt)
               {
                  if (const U32 end = localConstOperationStoredInField(ip))
                  {
                     return end;
                  }
                  if (const U32 end = operationOfReads(ip))
                  {
                     return end;
                  }
                  return pushIntThenFieldRead(ip, next);
               }
               if (const U32 end = compareLocalConstJump(ip, next))
               {
                  return end;
               }
               if (const U32 end = operationOfReads(ip))
               {
                  return end;
               }
               return update(ip, next);
            case OpPushIdent:
               return globalElement(ip, next);
            case OpFloatEqual:
               if (mCaseMarks[ip] == ChainHead)
               {
                  mDecoded[ip] = OpJumpToEqualCase;
                  return next + 2;
               }
               return comparison(ip, next);
            case OpFloatGreater:
            case OpFloatGreaterEqual:
            case OpFloatLess:
            case OpFloatLessEqual:
            case OpFloatNotEqual:
               return comparison(ip, next);
            case OpSelectField:
               mDecoded[ip] = OpSelectFieldAtSite;
               return next;
            case OpLoadFieldText:
               if (covers(next, OpReturn))
               {
                  mDecoded[ip] = OpReturnFieldText;
                  return next + 1;
               }
               return next;
            case OpIntToFloat:
               if (mCaseMarks[next] == ChainHead)
               {
                  mDecoded[ip] = OpJumpToEqualCaseOfInt;
                  mDecoded[next] = OpJumpToEqualCase;
                  return next + 3;
               }
               if (const U32 end = localOperationOnIntStoreLocal(ip, next))
               {
                  return end;
               }
               if (const U32 end = operationOfReads(ip))
               {
                  return end;
               }
               return next;
            case OpFloatToInt:
               if (coversOperation(next, OpLoadVarInt))
               {
                  if (const U32 end = storeInLocal(next + 1, OpStoreVarInt, OpDropInt))
                  {
                     mDecoded[ip] = OpIntOperationComputedConvertedStoreLocal;
                     return end;
                  }
                  mDecoded[ip] = OpIntOperationComputedConverted;
                  return intResultStoredInField(ip, next + 1, OpIntOperationOnFloatStoreField);
               }
               if (const U32 end = operationOfReads(ip))
               {
                  return end;
               }
               return next;
            case OpFloatAdd:
            case OpFloatSub:
            case OpFloatMul:
            case OpFloatDiv:
               if (const U32 end = storeInLocal(next, OpStoreVarFloat, OpDropFloat))
               {
                  mDecoded[ip] = OpFloatOperationComputedComputedStoreLocal;
                  return end;
               }
               return next;
            case OpIntXor:
            case OpIntMod:
            case OpIntBitAnd:
            case OpIntBitOr:
            case OpIntShiftRight:
            case OpIntShiftLeft:
            case OpIntLogicalAnd:
            case OpIntLogicalOr:
               if (const U32 end = storeInLocal(next, OpStoreVarInt, OpDropInt))
               {
                  mDecoded[ip] = OpIntOperationComputedComputedStoreLocal;
                  return end;
               }
               return next;
            case OpIntToText:
               if (const U32 end = globalElementOfNumber(ip, next))
               {
                  return end;
               }
               if (const U32 end = numberFieldStore(next))
               {
                  if (covers(end, OpDropText) && textUnreadFrom(end + 1))
                  {
                     mDecoded[ip] = OpStoreIntInLocalObjectFieldDrop;
                     return end + 1;
                  }
                  mDecoded[ip] = OpStoreIntInLocalObjectField;
                  return end;
               }
               if (covers(next, OpReturn))
               {
                  mDecoded[ip] = OpReturnInt;
                  return next + 1;
               }
               if (covers(next, OpPushArg))
               {
                  mDecoded[ip] = OpPushIntArg;
                  return next + 1;
               }
               return next;
            case OpFloatToText:
               if (const U32 end = globalElementOfNumber(ip, next))
               {
                  return end;
               }
               if (const U32 end = numberFieldStore(next))
               {
                  mDecoded[ip] = OpStoreFloatInLocalObjectField;
                  return end;
               }
               if (covers(next, OpReturn))
               {
                  mDecoded[ip] = OpReturnFloat;
                  return next + 1;
               }
               if (covers(next, OpPushArg))
               {
                  mDecoded[ip] = OpPushFloatArg;
                  return next + 1;
               }
               return next;
            case OpPushCallFrame:
               if (const U32 end = objectFrame(ip))
               {
                  return end;
               }
               mCallFrames.push_back(ip);
               methodFrameOfLocals(ip);
               return next;
            case OpCall:
            case OpCallUnresolved:
               if (mCode[ip + 3] == CallMethod)
               {
                  mDecoded[ip] = OpCallMethodAtSite;
                  fuseMethodCallOfLocals(ip);
               }
               return next;
            default:
               return next;
         }
      }

      // Called at the end of a function body: a copy whose store another private instruction
      // covered loads its text as stored.
      void settleVariableCopies()
      {
         for (const VariableCopy& copy : mCopies)
         {
            if (mDecoded[copy.store] != OpStoreVariableCopy && mDecoded[copy.store] != OpStoreVariableCopyToElement)
            {
               mDecoded[copy.load] = mCode[copy.load];
               mSites[copy.load] = 0;
            }
         }
         mCopies.clear();
      }

      // ---- Calls of one computed argument ----
      // Called at the end of a function body, once every instruction of it is translated.
      void settleCallFrames()
      {
         for (const U32 frame : mCallFrames)
         {
            fuseLocalConstCall(frame);
         }
         mCallFrames.clear();
      }

      // A frame whose one argument is a float local and a constant in an operation, pushed as a
      // number, right before a plain call: the frame's head runs the four instructions as one.
      // They keep their own heads, for a jump that lands among them, and no line starts there.
      void fuseLocalConstCall(U32 frame)
      {
         const U32 argument = frame + 1;
         // PushFloat, FindVar and its name, LoadVarFloat and the operation.
         const U32 push = argument + 6;
         const U32 call = push + 2;
         if (call + 3 < mCodeSize && mDecoded[argument] == OpFloatOperationConstantLocal &&
             mDecoded[push] == OpPushFloatArg &&
             !mLineStarts[argument] && !mLineStarts[push] && !mLineStarts[call] &&
             (mDecoded[call] == OpCall || mDecoded[call] == OpCallUnresolved) &&
             (mCode[call + 3] & ~Interpreter::ResolvedCall) == CallPlain)
         {
            mDecoded[frame] = OpPushNumberFrameLocalConstCall;
            mSites[frame] = call;
         }
      }

      // ---- Method calls whose arguments are all locals ----
      // Remembers the frame opened at frame when its arguments, from one to
      // Interpreter::MaxMethodLocalArgs, are each a local's text (FindVar, LoadVarText, PushArg)
      // and a method call closes it, with no line starting after the frame.
      void methodFrameOfLocals(U32 frame)
      {
         U32 ip = frame + 1;
         for (U32 count = 0; count <= Interpreter::MaxMethodLocalArgs; ++count)
         {
            if (count > 0 && (covers(ip, OpCall) || covers(ip, OpCallUnresolved)) && ip + 3 < mCodeSize &&
                mCode[ip + 3] == CallMethod)
            {
               mMethodFrame = {frame, ip};
               return;
            }
            if (!coversLocalLookup(ip) || !covers(ip + 2, OpLoadVarText) || !covers(ip + 3, OpPushArg))
            {
               return;
            }
            ip += Interpreter::LocalArgWords;
         }
      }

      // The method call at call, once its arguments are translated: the frame methodFrameOfLocals
      // remembered for it runs with them and the call as one instruction when each argument
      // became a PushLocalArg.
      void fuseMethodCallOfLocals(U32 call)
      {
         if (mMethodFrame.call != call)
         {
            return;
         }
         for (U32 arg = mMethodFrame.frame + 1; arg < call; arg += Interpreter::LocalArgWords)
         {
            if (mDecoded[arg] != OpPushLocalArg)
            {
               return;
            }
         }
         mDecoded[mMethodFrame.frame] = OpCallMethodOfLocals;
         mSites[mMethodFrame.frame] = call;
      }

      // ---- Creations whose class is a constant ----
      // The frame each NewObject of the body from start to end closes, found on the stored code,
      // in the order of the frames.
      void findObjectFrames(U32 start, U32 end)
      {
         mObjectFrames.clear();
         mNextObjectFrame = 0;
         Vector<U32> open;
         for (U32 ip = start; ip < end && mCode[ip] < StoredOpcodeCount;
              ip += 1 + U32(strLength(OpcodeLayouts[mCode[ip]])))
         {
            switch (mCode[ip])
            {
               case OpPushCallFrame:
                  open.push_back(ip);
                  break;
               case OpNewObject:
                  if (!open.empty())
                  {
                     mObjectFrames.push_back({open.last(), ip});
                  }
                  [[fallthrough]];
               case OpCall:
               case OpCallUnresolved:
                  if (!open.empty())
                  {
                     open.pop_back();
                  }
                  break;
               default:
                  break;
            }
         }
         std::sort(mObjectFrames.begin(), mObjectFrames.end(),
                   [](const ObjectFrame& a, const ObjectFrame& b) { return a.frame < b.frame; });
      }

      // The frame opened at frame when a NewObject closes it and its first argument, or its first
      // two, are constants: it becomes a PushObjectFrame covering them, and the NewObject a
      // NewObjectOfConstants. The end of the words covered; 0 for any other frame.
      U32 objectFrame(U32 frame)
      {
         while (mNextObjectFrame < mObjectFrames.size() && mObjectFrames[mNextObjectFrame].frame < frame)
         {
            mNextObjectFrame++;
         }
         if (mNextObjectFrame == mObjectFrames.size() || mObjectFrames[mNextObjectFrame].frame != frame)
         {
            return 0;
         }
         const U32 newObject = mObjectFrames[mNextObjectFrame].newObject;
         U32 end = frame + 1;
         U32 count = 0;
         while (count < 2 && end + PreDecoding::ConstantArgWords <= newObject && coversConstantArg(end))
         {
            end += PreDecoding::ConstantArgWords;
            count++;
         }
         if (count == 0 || mLineStarts[frame] || mLineStarts[newObject])
         {
            return 0;
         }
         mDecoded[frame] = OpPushObjectFrame;
         mSites[frame] = end;
         mDecoded[newObject] = OpNewObjectOfConstants;
         mSites[newObject] = frame | CodeWord(count) << 32;
         return end;
      }

   private:
      // Whether a constant argument's words, PushIdent or PushText and PushArg, stand at position
      // and may be covered.
      bool coversConstantArg(U32 position) const
      {
         return (covers(position, OpPushIdent) || covers(position, OpPushText)) &&
                covers(position + 2, OpPushArg);
      }

      // Whether the instruction at position is opcode and may be covered: no line starts there,
      // so no breakpoint can stand in the middle of a private instruction, and no chain of
      // constant cases has its head there.
      bool covers(U32 position, CodeWord opcode) const
      {
         return position < mCodeSize && !mLineStarts[position] && mCaseMarks[position] != ChainHead &&
                mCode[position] == opcode;
      }

      // A chain of constant cases starting at ip, the start of a line (a case's tests), that is
      // not a later case of a chain already marked: its head comparison is kept out of the
      // instructions before it, so the expression runs once as it is translated.
      void markCaseChain(U32 ip)
      {
         if (!mLineStarts[ip] || mCaseMarks[ip] == LaterCase)
         {
            return;
         }
         mLaterCases.clear();
         if (const U32 head = CaseChains::markChain(mCode, mBodyEnd, mLineStarts, mFloatCount, ip, mSites, mLaterCases))
         {
            mCaseMarks[head] = ChainHead;
            for (const U32 later : mLaterCases)
            {
               mCaseMarks[later] = LaterCase;
            }
         }
      }

      StringTableEntry nameAt(U32 position) const
      {
         return reinterpret_cast<StringTableEntry>(mCode[position]);
      }

      // The lookup's cache words: a local's slot; a global's two words start out empty.
      void useSite(U32 lookup, StringTableEntry name)
      {
         if (name[0] != '$')
         {
            mSites[lookup] = mSlots.slotOf(name);
         }
      }

      // A number converted to text only to be stored in a field of a local's object: the end
      // of the covered words, or 0.
      U32 numberFieldStore(U32 next)
      {
         const U32 lookup = next + 1;
         if (!covers(next, OpTextAppend) || !coversLocalLookup(lookup) || !covers(lookup + 2, OpLoadVarText) ||
             !covers(lookup + 3, OpSelectObject) || !covers(lookup + 4, OpSelectField) ||
             !covers(lookup + 6, OpTextEndAppendCut) || !covers(lookup + 7, OpStoreFieldText))
         {
            return 0;
         }
         useSite(lookup, nameAt(lookup + 1));
         return lookup + 8;
      }

      // An integer result at the top of the stack (the instruction at ip's) stored as a statement in
      // a field of a local's object by the instructions at result: one instruction, fused, when
      // they run as StoreIntInLocalObjectFieldDrop. That store stays translated at result, where
      // the fused instruction goes on when its store cannot run inline. The end of the covered
      // words; result otherwise.
      U32 intResultStoredInField(U32 ip, U32 result, Opcode fused)
      {
         if (!covers(result, OpIntToText))
         {
            return result;
         }
         const U32 stored = translate(result, result + 1);
         if (mDecoded[result] != OpStoreIntInLocalObjectFieldDrop)
         {
            return result;
         }
         mDecoded[ip] = fused;
         return stored;
      }

      // A local's object's field read as a number: the end of the covered words, or 0.
      U32 localObjectFieldLoad(U32 ip, U32 next)
      {
         const U32 load = next + 4;
         if (!isLocalName(nameAt(ip + 1)) || !covers(next, OpLoadVarText) || !covers(next + 1, OpSelectObject) ||
             !covers(next + 2, OpSelectField) || next + 3 >= mCodeSize ||
             !(covers(load, OpLoadFieldInt) || covers(load, OpLoadFieldFloat)))
         {
            return 0;
         }
         useSite(ip, nameAt(ip + 1));
         // Read as the left operand of a float operation: one instruction.
         if (mCode[load] == OpLoadFieldFloat && coversOperation(load + 1, OpLoadVarFloat))
         {
            mDecoded[ip] = OpLoadLocalObjectFieldFloatOperation;
            return load + 2;
         }
         mDecoded[ip] = mCode[load] == OpLoadFieldInt ? OpLoadLocalObjectFieldInt : OpLoadLocalObjectFieldFloat;
         return load + 1;
      }

      // A local pushed as the right operand of a float operation whose left one is a local's
      // object's field read just after it (%o.t + %i): the end of the covered words, or 0. The
      // field's instruction stays translated in its place, where the covered steps go on.
      U32 localThenFieldOperation(U32 ip, U32 next)
      {
         const U32 field = next + 1;
         if (!isLocalName(nameAt(ip + 1)) || !covers(next, OpLoadVarFloat) || !coversLocalLookup(field))
         {
            return 0;
         }
         const U32 end = translate(field, field + 2);
         if (mDecoded[field] != OpLoadLocalObjectFieldFloatOperation)
         {
            return 0;
         }
         useSite(ip, nameAt(ip + 1));
         mDecoded[ip] = OpLocalThenFieldFloatOperation;
         return end;
      }

      // A whole number pushed before a local's object's field is read (the right operand of an
      // integer operation on the field): one instruction, the read translated in its place. The
      // end of the covered words; next when it does not apply.
      U32 pushIntThenFieldRead(U32 ip, U32 next)
      {
         if (!covers(next, OpFindVar))
         {
            return next;
         }
         const U32 end = translate(next, next + 2);
         if (mDecoded[next] == OpLocalThenFieldFloatOperation)
         {
            mDecoded[ip] = OpPushIntThenLocalThenFieldFloatOperation;
         }
         else if (mDecoded[next] == OpLoadLocalObjectFieldFloat)
         {
            mDecoded[ip] = OpPushIntThenLoadLocalObjectFieldFloat;
            return localConstFieldIntOperation(ip, end);
         }
         return end;
      }

      // PushIntThenLoadLocalObjectFieldFloat at ip, the field the right operand of a float local and
      // a constant operated on (FloatOperationConstantLocalOnValues with one operation following),
      // the result truncated for an integer operation by the pushed number: one instruction, those
      // it covers translated in their places, where it goes on whenever it cannot run inline. The
      // end of the covered words; end (that of the field's read) when it does not apply.
      U32 localConstFieldIntOperation(U32 ip, U32 end)
      {
         if (!covers(end, OpPushFloat))
         {
            return end;
         }
         const U32 operated = translate(end, end + 2);
         if (mDecoded[end] != OpFloatOperationConstantLocalOnValues || mSites[end + 5] != 1 ||
             !covers(operated, OpFloatToInt))
         {
            return end;
         }
         const U32 truncated = translate(operated, operated + 1);
         if (mDecoded[operated] != OpIntOperationComputedConverted)
         {
            return end;
         }
         mDecoded[ip] = OpLocalConstFieldIntOperation;
         return truncated;
      }

      U32 variableLookup(U32 ip, U32 next)
      {
         const StringTableEntry name = nameAt(ip + 1);
         if (!name)
         {
            return next;
         }
         const bool global = name[0] == '$';
         const bool create = mCode[ip] == OpFindOrCreateVar;
         useSite(ip, name);
         if (create && covers(next, OpStoreVarInt) && covers(next + 1, OpDropInt))
         {
            mDecoded[ip] = global ? OpStoreGlobalIntDrop : OpStoreLocalIntDrop;
            return next + 2;
         }
         if (create && covers(next, OpStoreVarFloat) && covers(next + 1, OpDropFloat))
         {
            mDecoded[ip] = global ? OpStoreGlobalFloatDrop : OpStoreLocalFloatDrop;
            return next + 2;
         }
         if (!create && !global && covers(next, OpLoadVarText) && covers(next + 1, OpReturn))
         {
            mDecoded[ip] = OpReturnLocalText;
            return next + 2;
         }
         if (!create && !global && covers(next, OpLoadVarText) && covers(next + 1, OpPushArg))
         {
            mDecoded[ip] = OpPushLocalArg;
            return next + 2;
         }
         if (!create && !global && covers(next, OpLoadVarText) && covers(next + 1, OpSelectObject) &&
             selectsAFieldToUse(next + 2))
         {
            mDecoded[ip] = OpSelectLocalObject;
            return next + 2;
         }
         // A copy's load and store are its own instructions.
         if ((!create && variableCopyStore(next, nullptr)) || (create && next == mCopyStore))
         {
            mDecoded[ip] = global ? (create ? OpFindOrCreateGlobal : OpFindGlobal)
                                  : (create ? OpFindOrCreateLocal : OpFindLocal);
            return next;
         }
         const CodeWord first = create ? OpStoreVarInt : OpLoadVarInt;
         for (CodeWord covered = first; covered < first + 3; ++covered)
         {
            if (covers(next, covered))
            {
               mDecoded[ip] = Opcode((global ? OpLoadGlobalInt : OpLoadLocalInt) + (covered - OpLoadVarInt));
               return next + 1;
            }
         }
         if (global)
         {
            mDecoded[ip] = create ? OpFindOrCreateGlobal : OpFindGlobal;
         }
         else
         {
            mDecoded[ip] = create ? OpFindOrCreateLocal : OpFindLocal;
         }
         return next;
      }

      // Whether the instructions at position select a field and then read it, or end the text
      // being built (its index or the value to store): none of them reads the object's text
      // once an object is selected, so selecting a local's object may leave its text unwritten.
      bool selectsAFieldToUse(U32 position) const
      {
         return covers(position, OpSelectField) && position + 1 < mCodeSize &&
                (covers(position + 2, OpLoadFieldInt) || covers(position + 2, OpLoadFieldFloat) ||
                 covers(position + 2, OpLoadFieldText) || covers(position + 2, OpTextEndAppendCut));
      }

      // %x++, %x--, %x += constant and %x -= constant.
      U32 update(U32 ip, U32 next)
      {
         const U32 lookup = next;
         if (!covers(lookup, OpFindOrCreateVar) || lookup + 1 >= mCodeSize || !nameAt(lookup + 1) ||
             !covers(lookup + 2, OpLoadVarFloat) ||
             !(covers(lookup + 3, OpFloatAdd) || covers(lookup + 3, OpFloatSub)) ||
             !covers(lookup + 4, OpStoreVarFloat) || !covers(lookup + 5, OpDropFloat))
         {
            return next;
         }
         const StringTableEntry name = nameAt(lookup + 1);
         useSite(lookup, name);
         // A loop's step on a local and its test of the same local, as a for loop ends.
         const U32 test = lookup + 6;
         const U32 testEnd = name[0] != '$' && covers(test, OpPushFloat) ? compareLocalConstJump(test, test + 2) : 0;
         if (testEnd != 0 && nameAt(test + 3) == name)
         {
            mDecoded[ip] = countsUpWhileLess(ip, test) ? OpIncreaseLocalJumpWhileLess : OpUpdateLocalCompareJump;
            return testEnd;
         }
         mDecoded[ip] = name[0] == '$' ? OpUpdateGlobalFloat : OpUpdateLocalFloat;
         return lookup + 6;
      }

      // Whether the step at ip adds a constant of the size whose sum with any float needs no range
      // test, and the test at test is a FloatLess whose jump is taken when it holds.
      bool countsUpWhileLess(U32 ip, U32 test) const
      {
         const CodeWord index = mCode[ip + 1];
         return covers(ip + 5, OpFloatAdd) && index < mFloatCount &&
                std::fabs(mFloats[index]) < VariableEntry::SmallStep && covers(test + 5, OpFloatLess) &&
                covers(test + 6, OpJumpIfIntNonzero);
      }

      // LoadVarText at load, the value of an assignment copying a variable (VariableCopy).
      U32 beginVariableCopy(U32 load, U32 next)
      {
         U32 depth = 0;
         const U32 store = variableCopyStore(load, &depth);
         if (!store)
         {
            return next;
         }
         mCopyStore = store;
         mCopies.push_back({load, store});
         if (mCode[store] == OpStoreVarText)
         {
            mDecoded[load] = OpBeginVariableCopy;
            return next;
         }
         // The most texts the target's name keeps open, beyond those open when the copy begins.
         mSites[load] = depth + 1;
         mDecoded[load] = OpBeginVariableCopyToElement;
         return next + 1;
      }

      // Where the variable read as text at load is stored by an assignment that drops the text
      // after, none reading it: the position of its StoreVarText (a variable's name), or of the
      // TextEndAppendCut ending the target element's lookup, built with at most *depth texts open
      // by instructions that make no call and store nothing, so the variable read keeps its value
      // to the store. 0 for any other use.
      U32 variableCopyStore(U32 load, U32* depth) const
      {
         if (!covers(load, OpLoadVarText))
         {
            return 0;
         }
         U32 store = 0;
         if (covers(load + 1, OpFindOrCreateVar) && covers(load + 3, OpStoreVarText))
         {
            store = load + 3;
         }
         else if (covers(load + 1, OpTextAppend) && covers(load + 2, OpPushIdent))
         {
            store = elementCopyStore(load + 2, depth);
         }
         if (!store)
         {
            return 0;
         }
         const U32 drop = store + (mCode[store] == OpStoreVarText ? 1 : 2);
         return covers(drop, OpDropText) && textUnreadFrom(drop + 1) ? store : 0;
      }

      // The TextEndAppendCut of variableCopyStore's element lookup starting at position.
      U32 elementCopyStore(U32 position, U32* depth) const
      {
         U32 open = 0;
         U32 deepest = 0;
         while (position < mCodeSize && !mLineStarts[position])
         {
            switch (mCode[position])
            {
               case OpTextAppend:
               case OpTextAppendChar:
               case OpTextAppendUnderscore:
               case OpTextAppendNul:
                  open++;
                  deepest = open > deepest ? open : deepest;
                  break;
               case OpTextEndAppend:
               case OpTextCompare:
                  if (open-- == 0)
                  {
                     return 0;
                  }
                  break;
               case OpTextEndAppendCut:
                  if (open == 0)
                  {
                     if (depth)
                     {
                        *depth = deepest;
                     }
                     return covers(position + 1, OpStoreVarText) ? position : 0;
                  }
                  open--;
                  break;
               case OpPushIdent:
               case OpPushText:
               case OpLoadVarText:
               case OpIntToText:
               case OpFloatToText:
               case OpFindVarByText:
               case OpFindOrCreateVarByText:
                  break;
               default:
                  if (mCode[position] >= StoredOpcodeCount || textUseOf(mCode[position]) != TextUse::None ||
                      mCode[position] == OpStoreVarInt || mCode[position] == OpStoreVarFloat)
                  {
                     return 0;
                  }
                  break;
            }
            position += 1 + U32(strLength(OpcodeLayouts[mCode[position]]));
         }
         return 0;
      }

      // $array[%index]: the element's name built from the array's name and a local's text,
      // then looked up.
      U32 globalElement(U32 ip, U32 next)
      {
         const StringTableEntry arrayName = nameAt(ip + 1);
         const bool create = covers(next + 5, OpFindOrCreateVarByText);
         if (!arrayName || arrayName[0] != '$' || mCode[next] != OpTextAppend)
         {
            return next;
         }
         mElementNameStart = ip;
         if (!covers(next, OpTextAppend) || !coversLocalLookup(next + 1) || !covers(next + 3, OpLoadVarText) ||
             !covers(next + 4, OpTextEndAppend) || !(create || covers(next + 5, OpFindVarByText)))
         {
            return next;
         }
         useSite(next + 1, nameAt(next + 2));
         // The array name's length, for writing element names, and whether its elements are
         // found by index: the sites of its own operand word and of the append after it.
         mSites[ip + 1] = strLength(arrayName);
         mSites[ip + 2] = ArrayElementStore::isArrayName(arrayName);
         // An element found by its index then leaves its name unwritten.
         if (next + 6 == mCopyStore || textUnreadFrom(next + 6))
         {
            if (!create && covers(next + 6, OpLoadVarFloat))
            {
               mDecoded[ip] = OpLoadGlobalElementFloat;
               return next + 7;
            }
            if (create && covers(next + 6, OpStoreVarFloat) && covers(next + 7, OpDropFloat))
            {
               mDecoded[ip] = OpStoreGlobalElementFloatDrop;
               return next + 8;
            }
            mDecoded[ip] = create ? OpFindOrCreateGlobalElementNameUnread : OpFindGlobalElementNameUnread;
         }
         else
         {
            mDecoded[ip] = create ? OpFindOrCreateGlobalElement : OpFindGlobalElement;
         }
         return next + 6;
      }

      // $array[expression] whose index is worked out from numbers alone, converted to text at ip:
      // the element is reached by the number, where its name is never read. The array's name
      // and the append after it stay as stored, at mElementNameStart.
      U32 globalElementOfNumber(U32 ip, U32 next)
      {
         const bool create = covers(next + 1, OpFindOrCreateVarByText);
         if (mElementNameStart == NoElementName || !covers(mElementNameStart + 2, OpTextAppend) ||
             !covers(next, OpTextEndAppend) || !(create || covers(next + 1, OpFindVarByText)))
         {
            return 0;
         }
         // An assignment of a text cuts the name away, whatever it reads, to store the value.
         if (mCode[next + 2] != OpTextEndAppendCut && !textUnreadFrom(next + 2))
         {
            return 0;
         }
         // Every instruction between the append and the conversion computes numbers: none
         // touches the string stack or jumps, so they are the index's own.
         U32 position = mElementNameStart + 3;
         while (position < ip)
         {
            const CodeWord op = mCode[position];
            if (op >= StoredOpcodeCount || op == OpDropText || textUseOf(op) != TextUse::None)
            {
               return 0;
            }
            position += 1 + U32(strLength(OpcodeLayouts[op]));
         }
         if (position != ip)
         {
            return 0;
         }
         const StringTableEntry arrayName = nameAt(mElementNameStart + 1);
         mSites[ip + 1] = reinterpret_cast<CodeWord>(arrayName);
         mSites[ip + 2] = ArrayElementStore::isArrayName(arrayName);
         mDecoded[mElementNameStart] = OpSkipElementName;
         mDecoded[ip] = OpGlobalElementOfNumber;
         return next + 2;
      }

      U32 comparison(U32 ip, U32 next)
      {
         if (!(covers(next, OpJumpIfIntZero) || covers(next, OpJumpIfIntNonzero)) || next + 1 >= mCodeSize)
         {
            return next;
         }
         // The private opcodes follow the comparisons' order, each with its two jumps.
         const U32 pair = mCode[ip] == OpFloatNotEqual ? 0 : 2 * U32(mCode[ip] - OpFloatEqual);
         mDecoded[ip] = Opcode(OpFloatEqualJumpIfZero + pair + jumpsIfNonzero(ip));
         return next + 2;
      }

      // Whether the private opcode of the comparison at position and its jump is the JumpIfNonzero
      // one: a FloatNotEqual runs as FloatEqual with the jump's sense flipped, exact for every
      // value (NaN is unequal to all, itself included).
      bool jumpsIfNonzero(U32 position) const
      {
         return (mCode[position + 1] == OpJumpIfIntNonzero) != (mCode[position] == OpFloatNotEqual);
      }

      static bool isLocalName(StringTableEntry name) { return name && name[0] != '$'; }

      // A result stored into a local and dropped, by the FindOrCreateVar at lookup with store and
      // drop after it: the end of the covered words, or 0. That lookup is translated too, for the
      // jumps that land there (a ?: ends just before its store).
      U32 storeInLocal(U32 lookup, CodeWord store, CodeWord drop)
      {
         if (!covers(lookup, OpFindOrCreateVar) || lookup + 1 >= mCodeSize || !isLocalName(nameAt(lookup + 1)) ||
             !covers(lookup + 2, store) || !covers(lookup + 3, drop))
         {
            return 0;
         }
         return variableLookup(lookup, lookup + 2);
      }

      // A FindVar of a local name at lookup.
      bool coversLocalLookup(U32 lookup) const
      {
         return covers(lookup, OpFindVar) && lookup + 1 < mCodeSize && isLocalName(nameAt(lookup + 1));
      }

      // Whether an arithmetic instruction of the type that load (LoadVarInt or LoadVarFloat) loads
      // stands at operation.
      bool coversOperation(U32 operation, CodeWord load) const
      {
         if (load == OpLoadVarInt)
         {
            static constexpr CodeWord IntOperations[] = {OpIntXor,        OpIntMod,        OpIntBitAnd,
                                                         OpIntBitOr,      OpIntShiftRight, OpIntShiftLeft,
                                                         OpIntLogicalAnd, OpIntLogicalOr};
            for (const CodeWord op : IntOperations)
            {
               if (covers(operation, op))
               {
                  return true;
               }
            }
            return false;
         }
         static constexpr CodeWord FloatOperations[] = {OpFloatAdd, OpFloatSub, OpFloatMul, OpFloatDiv};
         for (const CodeWord op : FloatOperations)
         {
            if (covers(operation, op))
            {
               return true;
            }
         }
         return false;
      }

      // A local (left) and a constant (right) in an arithmetic instruction, its result pushed: the
      // end of the covered words, or 0.
      U32 localConstOperation(U32 ip)
      {
         const U32 end = operationOfReads(ip);
         const bool alone =
            mDecoded[ip] == OpFloatOperationConstantLocal || mDecoded[ip] == OpIntOperationConstantLocal;
         return end != 0 && alone ? end : 0;
      }

      // An integer constant pushed just before two integer constant operations on a local (the
      // right operand of an operation on their result, as in (%s + (%i ^ 5) % 1000) % 100003), their
      // result added to that local and the sum's remainder stored into it: one instruction.
      U32 pushIntThenLocalTwoConstOperationsStoreLocal(U32 ip, U32 next)
      {
         if (mCode[ip] != OpPushInt || !covers(next, OpPushInt))
         {
            return 0;
         }
         const U32 end = operationOfReads(next, false);
         if (end == 0 || mDecoded[next] != OpIntOperationConstantLocalAfterConstant || mSites[next + 7] != 1 ||
             !covers(end, OpIntToFloat))
         {
            return 0;
         }
         const U32 stored = translate(end, end + 1);
         if (mDecoded[end] != OpLocalOperationOnIntStoreLocal || nameAt(end + 2) != nameAt(end + 8))
         {
            return 0;
         }
         mDecoded[ip] = OpPushIntThenLocalTwoConstOperationsStoreLocal;
         return stored;
      }

      // An integer local and a constant in an operation whose result is stored as a statement in a
      // field of a local's object: the end of the covered words, or 0.
      U32 localConstOperationStoredInField(U32 ip)
      {
         const U32 end = localConstOperation(ip);
         if (end == 0)
         {
            return 0;
         }
         const U32 stored = intResultStoredInField(ip, end, OpLocalConstOperationStoreField);
         return stored != end ? stored : 0;
      }

      // A float local and a constant in an operation, the value below what two constant
      // operations on a local and a third operation store into that local: one instruction. The
      // end of the covered words, or 0.
      U32 localConstOperationThenStore(U32 ip)
      {
         const U32 end = mCode[ip] == OpPushFloat ? localConstOperation(ip) : 0;
         if (end == 0 || !covers(end, OpPushFloat))
         {
            return 0;
         }
         const U32 stored = translate(end, end + 2);
         if (mDecoded[end] != OpFloatOperationConstantLocalAfterConstant ||
             mSites[end + 7] != (2 | FollowingThenStored) ||
             nameAt(end + 5) != nameAt(end + 11))
         {
            return 0;
         }
         mDecoded[ip] = OpLocalConstOperationThenStoreLocal;
         return stored;
      }

      // The operand kinds of the operations of reads, in the order of their opcodes.
      enum Read : U32
      {
         LocalRead,
         ConstantRead,
         ConvertedValue,
         ComputedValue
      };

      // An operation of reads' operand whose words start at a position: its kind, the type of the
      // operation it can be an operand of, and its words' size (0 for an instruction that reads
      // no operand).
      struct OperandRead
      {
         Read kind = ComputedValue;
         bool isFloat = false;
         U32 size = 0;
      };

      // The operand read at position; a head's may start a line.
      OperandRead operandRead(U32 position, bool head) const
      {
         if (position + 1 >= mCodeSize || (!head && !covers(position, mCode[position])))
         {
            return {};
         }
         switch (mCode[position])
         {
            case OpPushFloat:
            case OpPushInt:
               return {ConstantRead, mCode[position] == OpPushFloat, 2};
            case OpIntToFloat:
            case OpFloatToInt:
               return {ConvertedValue, mCode[position] == OpIntToFloat, 1};
            case OpFindVar:
               if (isLocalName(nameAt(position + 1)) &&
                   (covers(position + 2, OpLoadVarFloat) || covers(position + 2, OpLoadVarInt)))
               {
                  return {LocalRead, mCode[position + 2] == OpLoadVarFloat, 3};
               }
               return {};
            default:
               return {};
         }
      }

      // An operation of reads (console/opcodes.h) at ip, or after the constant that ip pushes: the
      // end of the covered words, or 0.
      U32 operationOfReads(U32 ip, bool head = true)
      {
         if (const U32 end = operationOfReadsAt(ip, head, NoConstant))
         {
            return end;
         }
         const bool pushesConstant = mCode[ip] == OpPushFloat || mCode[ip] == OpPushInt;
         return pushesConstant && ip + 2 < mCodeSize ? operationOfReadsAt(ip + 2, false, ip) : 0;
      }

      // The operation of reads whose reads start at ip: the right operand's read and the left
      // one's, or the left one's alone on the value computed before; then the operation, those
      // after it on the values below (the first one on the constant pushed at constant, unless
      // that is NoConstant), and the store of the result into a local where one follows.
      U32 operationOfReadsAt(U32 ip, bool head, U32 constant)
      {
         const OperandRead first = operandRead(ip, head);
         if (first.size == 0)
         {
            return 0;
         }
         const CodeWord load = first.isFloat ? OpLoadVarFloat : OpLoadVarInt;
         // A float comparison and its jump take the float operation's place.
         const auto operates = [&](U32 at)
         { return coversOperation(at, load) || (first.isFloat && coversJumpingComparison(at)); };
         Read right = ComputedValue;
         Read left = first.kind;
         U32 operation = ip + first.size;
         if (!operates(operation))
         {
            const OperandRead second = operandRead(operation, false);
            if (second.size == 0 || second.kind == ConvertedValue || second.isFloat != first.isFloat ||
                !operates(operation + second.size))
            {
               return 0;
            }
            right = first.kind;
            left = second.kind;
            operation += second.size;
         }
         const bool compares = coversFloatComparison(operation);
         U32 following = 0;
         while (!compares && coversOperation(operation + 1 + following, load))
         {
            following++;
         }
         // A float result of reads alone truncated for an integer operation on the constant
         // ((%i + %j) % n).
         const bool truncated = constant != NoConstant && first.isFloat && !compares && following == 0 &&
                                right <= ConstantRead && left <= ConstantRead && covers(operation + 1, OpFloatToInt) &&
                                coversOperation(operation + 2, OpLoadVarInt);
         if (constant != NoConstant &&
             ((following == 0 && !truncated) || right == ComputedValue || left == ComputedValue ||
              (mCode[constant] == OpPushFloat) != (first.isFloat && !truncated)))
         {
            return 0;
         }
         for (U32 read = ip; read < operation; read += 1 + U32(strLength(OpcodeLayouts[mCode[read]])))
         {
            if (mCode[read] == OpFindVar)
            {
               useSite(read, nameAt(read + 1));
            }
         }
         // Each pair of kinds has an operation's three forms and a comparison's two, with the
         // computed right and converted left pair last.
         const U32 pair = left == ConvertedValue ? 8 : 2 * right + left;
         if (compares)
         {
            const bool localBelowConstant =
               right == ConstantRead && left == LocalRead && mCode[operation] == OpFloatLess;
            mDecoded[ip] = Opcode((localBelowConstant ? OpFloatLessConstantLocalJumpIfZero
                                                      : OpFloatComparisonLocalLocalJumpIfZero + 2 * pair) +
                                  jumpsIfNonzero(operation));
            return operation + 3;
         }
         const U32 store = operation + 1 + (truncated ? 2 : following);
         const bool storesFloat = first.isFloat && !truncated;
         const bool stored =
            covers(store, OpFindOrCreateVar) && store + 1 < mCodeSize && isLocalName(nameAt(store + 1)) &&
            covers(store + 2, storesFloat ? OpStoreVarFloat : OpStoreVarInt) &&
            covers(store + 3, storesFloat ? OpDropFloat : OpDropInt);
         mSites[operation] = (truncated ? FollowingTruncated : following) | (stored ? FollowingThenStored : 0);
         const U32 base = first.isFloat ? OpFloatOperationLocalLocal : OpIntOperationLocalLocal;
         mDecoded[ip] = Opcode(base + 3 * pair + (following > 0 || truncated ? 2 : stored));
         if (constant != NoConstant)
         {
            const U32 afterBase =
               first.isFloat ? OpFloatOperationLocalLocalAfterConstant : OpIntOperationLocalLocalAfterConstant;
            mDecoded[constant] = Opcode(afterBase + pair);
         }
         return stored ? variableLookup(store, store + 2) : store;
      }

      // FindVar of a float local and an operation on it and the value below, its result truncated
      // for an integer operation stored into the same local (%s = (%s + e) % n): one instruction,
      // the truncation's translated in its place. The end of the covered words, or 0.
      U32 localOperationThenIntOperationStoreLocal(U32 ip, U32 next)
      {
         const U32 end = next + 2;
         if (!isLocalName(nameAt(ip + 1)) || !covers(next, OpLoadVarFloat) ||
             !coversOperation(next + 1, OpLoadVarFloat) || !covers(end, OpFloatToInt))
         {
            return 0;
         }
         const U32 stored = translate(end, end + 1);
         if (mDecoded[end] != OpIntOperationComputedConvertedStoreLocal || nameAt(end + 3) != nameAt(ip + 1))
         {
            return 0;
         }
         useSite(ip, nameAt(ip + 1));
         mDecoded[ip] = OpLocalOperationThenIntOperationStoreLocal;
         return stored;
      }

      // An integer converted to be the right operand of a float operation on a local, the result
      // truncated for an integer operation stored into a local: one instruction. The end of the
      // covered words, or 0.
      U32 localOperationOnIntStoreLocal(U32 ip, U32 next)
      {
         const U32 end = next + 4;
         if (!coversLocalLookup(next) || !covers(next + 2, OpLoadVarFloat) ||
             !coversOperation(next + 3, OpLoadVarFloat) || !covers(end, OpFloatToInt))
         {
            return 0;
         }
         const U32 stored = translate(end, end + 1);
         if (mDecoded[end] != OpIntOperationComputedConvertedStoreLocal)
         {
            return 0;
         }
         useSite(next, nameAt(next + 1));
         mDecoded[ip] = OpLocalOperationOnIntStoreLocal;
         return stored;
      }

      bool coversFloatComparison(U32 position) const
      {
         for (CodeWord op = OpFloatEqual; op <= OpFloatNotEqual; ++op)
         {
            if (covers(position, op))
            {
               return true;
            }
         }
         return false;
      }

      // A float comparison at position, then its JumpIfIntZero or JumpIfIntNonzero.
      bool coversJumpingComparison(U32 position) const
      {
         return coversFloatComparison(position) &&
                (covers(position + 1, OpJumpIfIntZero) || covers(position + 1, OpJumpIfIntNonzero)) &&
                position + 2 < mCodeSize;
      }

      // The test of a loop on a local against a constant: PushFloat, the local's LoadVarFloat, a
      // float comparison and its jump.
      U32 compareLocalConstJump(U32 ip, U32 next)
      {
         const bool keeps = covers(next + 4, OpJumpIfIntZeroKeep) || covers(next + 4, OpJumpIfIntNonzeroKeep);
         if (!coversLocalLookup(next) || !covers(next + 2, OpLoadVarFloat) || !coversFloatComparison(next + 3) ||
             !(keeps || covers(next + 4, OpJumpIfIntZero) || covers(next + 4, OpJumpIfIntNonzero)) ||
             next + 5 >= mCodeSize)
         {
            return 0;
         }
         useSite(next, nameAt(next + 1));
         if (keeps)
         {
            mDecoded[ip] = OpCompareLocalConstJumpKeep;
            return next + 6;
         }
         return operationOfReads(ip);
      }

      // A variable (local or global) = itself joined with parts that are constants or other
      // variables: the end of the covered words, or 0.
      U32 appendToVariable(U32 ip, U32 next)
      {
         const StringTableEntry name = nameAt(ip + 1);
         if (!name || !covers(next, OpLoadVarText))
         {
            return 0;
         }
         U32 store = appendedParts(name, next + 1, false);
         if (store == 0 || !covers(store, OpFindOrCreateVar) || store + 1 >= mCodeSize ||
             nameAt(store + 1) != name || !covers(store + 2, OpStoreVarText))
         {
            return 0;
         }
         appendedParts(name, next + 1, true);
         useSite(ip, name);
         useSite(store, name);
         const U32 end = store + 3;
         if (covers(end, OpDropText) && textUnreadFrom(end + 1))
         {
            mDecoded[ip] = OpAppendToVariableDrop;
            return end + 1;
         }
         mDecoded[ip] = OpAppendToVariable;
         return end;
      }

      // The parts appended to the variable name from position on: the position after them, or 0
      // when there are none or one is not a constant or another variable. With useSites, the
      // parts' local lookups take their slots.
      U32 appendedParts(StringTableEntry name, U32 position, bool useSites)
      {
         U32 parts = 0;
         for (;; ++parts)
         {
            if (covers(position, OpTextAppendChar) && position + 1 < mCodeSize && char(mCode[position + 1]) != '\0')
            {
               position += 2;
            }
            else if (covers(position, OpTextAppend))
            {
               position++;
            }
            else
            {
               break;
            }
            if (covers(position, OpPushText) && position + 1 < mCodeSize)
            {
               position += 2;
            }
            else if (covers(position, OpFindVar) && position + 1 < mCodeSize && nameAt(position + 1) &&
                     nameAt(position + 1) != name && covers(position + 2, OpLoadVarText))
            {
               if (useSites)
               {
                  useSite(position, nameAt(position + 1));
               }
               position += 3;
            }
            else
            {
               return 0;
            }
            if (!covers(position, OpTextEndAppend))
            {
               return 0;
            }
            position++;
         }
         return parts == 0 ? 0 : position;
      }

      // Whether, from position on, every way the code can go makes a new text before anything
      // reads the current one (a return hands it to the caller): then a text left unmade there
      // is never missed.
      bool textUnreadFrom(U32 position) const
      {
         Vector<U8> seen;
         seen.setSize(mCodeSize);
         memSet(seen.address(), 0, mCodeSize);
         Vector<U32> pending;
         pending.push_back(position);
         while (!pending.empty())
         {
            U32 ip = pending.last();
            pending.pop_back();
            while (true)
            {
               if (ip >= mCodeSize)
               {
                  return false;
               }
               if (seen[ip])
               {
                  break;
               }
               seen[ip] = 1;
               const CodeWord op = mCode[ip];
               if (op >= StoredOpcodeCount || op == OpDefineFunction)
               {
                  return false;
               }
               const U32 next = ip + 1 + U32(strLength(OpcodeLayouts[op]));
               if (next > mCodeSize)
               {
                  return false;
               }
               const TextUse use = textUseOf(op);
               if (use == TextUse::Makes)
               {
                  break;
               }
               if (use == TextUse::MayRead)
               {
                  return false;
               }
               if (use == TextUse::Jumps || use == TextUse::MayJump)
               {
                  pending.push_back(U32(mCode[ip + 1]));
                  if (use == TextUse::Jumps)
                  {
                     break;
                  }
               }
               ip = next;
            }
         }
         return true;
      }

      enum class TextUse
      {
         None,
         Makes,
         Jumps,
         MayJump,
         MayRead
      };

      static TextUse textUseOf(CodeWord op)
      {
         switch (op)
         {
            case OpPushText:
            case OpPushIdent:
            case OpLoadVarText:
            case OpIntToText:
            case OpFloatToText:
            // A call's frame starts an empty text of its own, and closing it empties the text
            // before it; its arguments are texts the frame opens.
            case OpPushCallFrame:
               return TextUse::Makes;
            case OpJump:
               return TextUse::Jumps;
            case OpJumpIfFloatZero:
            case OpJumpIfIntZero:
            case OpJumpIfFloatNonzero:
            case OpJumpIfIntNonzero:
            case OpJumpIfIntZeroKeep:
            case OpJumpIfIntNonzeroKeep:
               return TextUse::MayJump;
            case OpFloatEqual:
            case OpFloatGreater:
            case OpFloatGreaterEqual:
            case OpFloatLess:
            case OpFloatLessEqual:
            case OpFloatNotEqual:
            case OpIntXor:
            case OpIntMod:
            case OpIntBitAnd:
            case OpIntBitOr:
            case OpIntNot:
            case OpFloatNot:
            case OpIntComplement:
            case OpIntShiftRight:
            case OpIntShiftLeft:
            case OpIntLogicalAnd:
            case OpIntLogicalOr:
            case OpFloatAdd:
            case OpFloatSub:
            case OpFloatMul:
            case OpFloatDiv:
            case OpFloatNegate:
            case OpFindVar:
            case OpFindOrCreateVar:
            case OpLoadVarInt:
            case OpLoadVarFloat:
            case OpStoreVarInt:
            case OpStoreVarFloat:
            case OpFloatToInt:
            case OpIntToFloat:
            case OpDropText:
            case OpDropFloat:
            case OpDropInt:
            case OpPushInt:
            case OpPushFloat:
               return TextUse::None;
            default:
               return TextUse::MayRead;
         }
      }

      const CodeWord* mCode;
      U32 mCodeSize;
      const Vector<U8>& mLineStarts;
      const F64* mFloats;
      U32 mFloatCount;
      CodeWord* mDecoded;
      CodeWord* mSites;
      SlotNames& mSlots;
      // Per position: the head comparison of a chain of constant cases, or the start of one of
      // its later cases.
      enum CaseMark : U8
      {
         NoCaseMark,
         ChainHead,
         LaterCase
      };
      Vector<U8> mCaseMarks;
      U32 mBodyEnd = 0;
      Vector<U32> mLaterCases;
      // The call frames pushed in the function body being translated.
      Vector<U32> mCallFrames;
      // The PushIdent of the global array name whose element's name was last begun, or none.
      static constexpr U32 NoElementName = ~0u;
      // No constant pushed before an operation of reads.
      static constexpr U32 NoConstant = ~0u;
      U32 mElementNameStart = NoElementName;
      // The store of the variable copy begun last (beginVariableCopy), or 0.
      U32 mCopyStore = 0;
      // The copies begun in the function body being translated.
      struct VariableCopy
      {
         U32 load;
         U32 store;
      };
      Vector<VariableCopy> mCopies;
      // The frames of the body's creations (findObjectFrames), and the first not yet passed.
      struct ObjectFrame
      {
         U32 frame;
         U32 newObject;
      };
      Vector<ObjectFrame> mObjectFrames;
      U32 mNextObjectFrame = 0;
      // The frame methodFrameOfLocals found last, and the position of its call.
      struct MethodFrame
      {
         U32 frame;
         U32 call;
      };
      MethodFrame mMethodFrame = {0, 0};
   };
}

int PreDecoding::gEnabled = 0;
CodeWord PreDecoding::gCallEpoch = 1;

bool PreDecoding::readEnabledSetting()
{
   const char* setting = Host::getEnvironment("ORBRIX_PREDECODED");
   gEnabled = setting && strCompareNoCase(setting, "off") == 0 ? 2 : 1;
   return gEnabled == 1;
}

void PreDecoding::setEnabled(bool enabled)
{
   gEnabled = enabled ? 1 : 2;
   bumpCallEpoch();
}

namespace
{
   // Whether every float constant pushed by the instructions from ip to end is in the table.
   bool floatConstantsKnown(const CodeWord* code, U32 ip, U32 end, U32 floatCount)
   {
      while (ip < end)
      {
         if (code[ip] >= StoredOpcodeCount)
         {
            return false;
         }
         if (code[ip] == OpPushFloat && (ip + 1 >= end || code[ip + 1] >= floatCount))
         {
            return false;
         }
         ip += 1 + U32(strLength(OpcodeLayouts[code[ip]]));
      }
      return true;
   }
}

namespace
{
   // Whether the stored instruction op selects, reads or writes objects or fields, creates an
   // object or keeps documentation: the only instructions that use a run's selection (from its
   // current object to its pending documentation). The instructions of the copy that cover them
   // stand where they stood.
   bool usesSelection(CodeWord op)
   {
      switch (op)
      {
         case OpNewObject:
         case OpRegisterObject:
         case OpFinishObject:
         case OpSelectObject:
         case OpSelectNewObject:
         case OpFindChild:
         case OpSelectField:
         case OpSelectFieldIndex:
         case OpLoadFieldInt:
         case OpLoadFieldFloat:
         case OpLoadFieldText:
         case OpStoreFieldInt:
         case OpStoreFieldFloat:
         case OpStoreFieldText:
         case OpDocText:
            return true;
         default:
            return false;
      }
   }

   // What is settled at the end of the body of the function whose call facts are at facts.
   void endFunction(Translator& translator, const SlotNames& slots, CodeWord* facts)
   {
      translator.settleCallFrames();
      translator.settleVariableCopies();
      PreDecoding::CallFacts settled = PreDecoding::callFacts(facts, 0);
      settled.slotCount = slots.count();
      PreDecoding::storeCallFacts(facts, 0, settled);
   }
}

bool PreDecoding::translate(const CodeWord* code, U32 codeSize, const CodeWord* lineRecords,
                            U32 lineRecordCount, const F64* functionFloats, U32 functionFloatCount,
                            CodeWord* decoded, CodeWord* sites)
{
   memCopy(decoded, code, codeSize * sizeof(CodeWord));
   memSet(sites, 0, codeSize * sizeof(CodeWord));
   Vector<U8> lineStarts;
   lineStarts.setSize(codeSize);
   memSet(lineStarts.address(), 0, codeSize);
   for (U32 i = 0; i < lineRecordCount; ++i)
   {
      const CodeWord position = lineRecords[2 * i + 1];
      if (position < codeSize)
      {
         lineStarts[U32(position)] = 1;
      }
   }

   SlotNames slots;
   Translator translator(code, codeSize, lineStarts, functionFloats, functionFloatCount, decoded, sites, slots);
   // The function body being walked: its name operand's position and its end; 0 outside one.
   U32 functionStart = 0;
   U32 functionEnd = 0;
   U32 ip = 0;
   while (ip < codeSize)
   {
      if (functionEnd != 0 && ip >= functionEnd)
      {
         if (ip != functionEnd)
         {
            return false;
         }
         endFunction(translator, slots, sites + functionStart);
         functionStart = functionEnd = 0;
      }
      const CodeWord op = code[ip];
      if (op >= StoredOpcodeCount)
      {
         return false;
      }
      U64 next = U64(ip) + 1 + strLength(OpcodeLayouts[op]);
      if (op == OpDefineFunction)
      {
         if (next > codeSize || functionEnd != 0)
         {
            return false;
         }
         next += code[ip + 6];
         const CodeWord end = code[ip + 5];
         if (next > codeSize || end < next || end > codeSize)
         {
            return false;
         }
         functionStart = ip + 1;
         functionEnd = U32(end);
         translator.beginBody(U32(next), functionEnd);
         slots.clear();
         // A call binds the parameters before the body runs, and fills their slots at once.
         U32 localParameters = 1;
         for (U32 parameter = ip + 7; parameter < next; ++parameter)
         {
            const StringTableEntry name = reinterpret_cast<StringTableEntry>(code[parameter]);
            if (name && name[0] != '$')
            {
               sites[parameter] = slots.slotOf(name);
            }
            else
            {
               localParameters = 0;
            }
         }
         // Each parameter took the next slot only where no name came twice.
         if (slots.count() != next - (ip + 7))
         {
            localParameters = 0;
         }
         // The slot count is known at the body's end. A body that would start at the code's end
         // has nothing to run in the copy.
         const PreDecoding::CallFacts facts = {next < codeSize ? U32(next) : 0, U32(code[ip + 6]), 0, localParameters,
                                               1};
         PreDecoding::storeCallFacts(sites, functionStart, facts);
      }
      if (next > codeSize)
      {
         return false;
      }
      if (functionEnd != 0 && op != OpDefineFunction)
      {
         if (usesSelection(op))
         {
            PreDecoding::CallFacts facts = PreDecoding::callFacts(sites, functionStart);
            facts.selectionFree = 0;
            PreDecoding::storeCallFacts(sites, functionStart, facts);
         }
         next = translator.translate(ip, U32(next));
         if (!floatConstantsKnown(code, ip, U32(next), functionFloatCount))
         {
            return false;
         }
      }
      ip = U32(next);
   }
   if (functionEnd != 0)
   {
      endFunction(translator, slots, sites + functionStart);
   }
   return true;
}
