#include "console/caseChains.h"

#include "platform/platformMemory.h"
#include "platform/platformString.h"

namespace
{
   // What one instruction takes from and leaves on the two stacks.
   struct StackEffect
   {
      U8 intsTaken;
      U8 floatsTaken;
      U8 intsLeft;
      U8 floatsLeft;
   };

   // The stored instructions an expression may hold to have the same value, and no effect, each
   // time it is worked out between the tests: constants, variable reads (a missing variable warns
   // only under Con::warnUndefinedVariables, which the chain's head checks) and number operations.
   // False for any other.
   bool readsAndComputes(CodeWord op, StackEffect* effect)
   {
      switch (op)
      {
         case OpPushInt:
         case OpLoadVarInt:
            *effect = {0, 0, 1, 0};
            return true;
         case OpPushFloat:
         case OpLoadVarFloat:
            *effect = {0, 0, 0, 1};
            return true;
         case OpFindVar:
            *effect = {0, 0, 0, 0};
            return true;
         case OpIntXor:
         case OpIntMod:
         case OpIntBitAnd:
         case OpIntBitOr:
         case OpIntShiftRight:
         case OpIntShiftLeft:
            *effect = {2, 0, 1, 0};
            return true;
         case OpIntNot:
         case OpIntComplement:
            *effect = {1, 0, 1, 0};
            return true;
         case OpFloatNot:
         case OpFloatToInt:
            *effect = {0, 1, 1, 0};
            return true;
         case OpFloatAdd:
         case OpFloatSub:
         case OpFloatMul:
         case OpFloatDiv:
            *effect = {0, 2, 0, 1};
            return true;
         case OpFloatNegate:
            *effect = {0, 1, 0, 1};
            return true;
         case OpIntToFloat:
            *effect = {1, 0, 0, 1};
            return true;
         default:
            return false;
      }
   }

   U32 instructionSize(CodeWord op)
   {
      return 1 + U32(strLength(OpcodeLayouts[op]));
   }

   class ChainReader
   {
   public:
      ChainReader(const CodeWord* code, U32 codeSize, const Vector<U8>& lineStarts, U32 floatCount)
          : mCode(code), mCodeSize(codeSize), mLineStarts(lineStarts), mFloatCount(floatCount)
      {
      }

      // The comparison's position when a value's test stands at position, or 0. The first value
      // read fixes the expression; the others must hold the same words.
      U32 value(U32 position)
      {
         if (position + 2 >= mCodeSize || mCode[position] != OpPushFloat || mCode[position + 1] >= mFloatCount)
         {
            return 0;
         }
         const U32 start = position + 2;
         U32 at = start;
         if (mExpressionSize == 0)
         {
            // The expression must leave one float of its own and take nothing from below: the
            // constant under it is the comparison's, not an operand.
            U32 ints = 0;
            U32 floats = 0;
            StackEffect effect;
            while (at < mCodeSize && !mLineStarts[at] && readsAndComputes(mCode[at], &effect))
            {
               if (ints < effect.intsTaken || floats < effect.floatsTaken)
               {
                  return 0;
               }
               ints += effect.intsLeft - effect.intsTaken;
               floats += effect.floatsLeft - effect.floatsTaken;
               at += instructionSize(mCode[at]);
            }
            if (ints != 0 || floats != 1)
            {
               return 0;
            }
         }
         else
         {
            at += mExpressionSize;
            if (at >= mCodeSize || memCompare(mCode + start, mCode + mExpression, mExpressionSize * sizeof(CodeWord)) != 0)
            {
               return 0;
            }
            for (U32 word = start; word < at; ++word)
            {
               if (mLineStarts[word])
               {
                  return 0;
               }
            }
         }
         if (at == start || at + 2 >= mCodeSize || mCode[at] != OpFloatEqual || mLineStarts[at] ||
             mLineStarts[at + 1] || (mCode[at + 1] != OpJumpIfIntZero && mCode[at + 1] != OpJumpIfIntNonzeroKeep) ||
             mCode[at + 2] >= mCodeSize)
         {
            return 0;
         }
         if (mExpressionSize == 0)
         {
            mExpression = start;
            mExpressionSize = at - start;
         }
         return at;
      }

      // Whether the instructions from position end exactly at end.
      bool walksTo(U32 position, U32 end) const
      {
         while (position < end)
         {
            if (mCode[position] >= StoredOpcodeCount || mCode[position] == OpDefineFunction)
            {
               return false;
            }
            position += instructionSize(mCode[position]);
         }
         return position == end;
      }

      const CodeWord* code() const { return mCode; }
      U32 expressionSize() const { return mExpressionSize; }
      // Whether the expression is a local's float read alone.
      bool readsALocalFloat() const
      {
         if (mExpressionSize != 3 || mCode[mExpression] != OpFindVar || mCode[mExpression + 2] != OpLoadVarFloat)
         {
            return false;
         }
         const auto name = reinterpret_cast<const char*>(mCode[mExpression + 1]);
         return name && name[0] != '$';
      }

   private:
      const CodeWord* mCode;
      U32 mCodeSize;
      const Vector<U8>& mLineStarts;
      U32 mFloatCount;
      U32 mExpression = 0;
      U32 mExpressionSize = 0;
   };

   struct Value
   {
      U32 comparison;
      U32 body;
   };

   // The values of the case whose tests start at start, each with the case's body, added to
   // values; false, adding none, when they do not form one case.
   bool readCase(ChainReader& reader, U32 start, Vector<Value>& values)
   {
      const CodeWord* const code = reader.code();
      const U32 first = values.size();
      U32 at = start;
      for (;;)
      {
         const U32 comparison = reader.value(at);
         if (comparison == 0)
         {
            values.setSize(first);
            return false;
         }
         values.push_back({comparison, 0});
         if (code[comparison + 1] == OpJumpIfIntZero)
         {
            break;
         }
         at = comparison + 3;
      }
      // A value found equal keeps its 1 through the case's later jumps into its body.
      const U32 body = values.last().comparison + 3;
      for (U32 i = first; i < values.size(); ++i)
      {
         values[i].body = body;
         if (i + 1 == values.size())
         {
            break;
         }
         bool landsOnLaterJump = false;
         for (U32 j = i + 1; j < values.size(); ++j)
         {
            landsOnLaterJump = landsOnLaterJump || code[values[i].comparison + 2] == values[j].comparison + 1;
         }
         if (!landsOnLaterJump)
         {
            values.setSize(first);
            return false;
         }
      }
      return true;
   }
}

U32 CaseChains::markChain(const CodeWord* code, U32 codeSize, const Vector<U8>& lineStarts, U32 floatCount, U32 start,
                          CodeWord* sites, Vector<U32>& laterCases)
{
   ChainReader reader(code, codeSize, lineStarts, floatCount);
   Vector<Value> values;
   Vector<U32> caseStarts;
   U32 otherwise = start;
   for (U32 caseStart = start;;)
   {
      if (!readCase(reader, caseStart, values))
      {
         break;
      }
      caseStarts.push_back(caseStart);
      const U32 last = values.last().comparison;
      otherwise = U32(code[last + 2]);
      // The next case's tests follow the body: the chain goes on only where the body's
      // instructions end exactly there.
      if (otherwise <= values.last().body || !reader.walksTo(values.last().body, otherwise))
      {
         break;
      }
      caseStart = otherwise;
   }
   if (values.size() < (reader.readsALocalFloat() ? MinValuesOfALocal : MinValues))
   {
      return 0;
   }
   // Each value's constant is the PushFloat operand before its expression's words.
   const U32 constantBack = reader.expressionSize() + 1;
   for (U32 i = 0; i < values.size(); ++i)
   {
      const U32 comparison = values[i].comparison;
      sites[comparison] = code[comparison - constantBack] | CodeWord(values[i].body) << 32;
      sites[comparison + 1] = i + 1 < values.size() ? values[i + 1].comparison : 0;
   }
   const U32 head = values[0].comparison;
   sites[head + 2] = otherwise;
   for (U32 i = 1; i < caseStarts.size(); ++i)
   {
      laterCases.push_back(caseStarts[i]);
   }
   return head;
}
