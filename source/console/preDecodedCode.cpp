#include "console/preDecodedCode.h"

#include "core/stringTable.h"
#include "core/tVector.h"
#include "host/hostFileSystem.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

static_assert(OpLoadVarFloat == OpLoadVarInt + 1 && OpLoadVarText == OpLoadVarInt + 2 &&
              OpStoreVarInt == OpLoadVarInt + 3 && OpStoreVarFloat == OpLoadVarInt + 4 &&
              OpStoreVarText == OpLoadVarInt + 5);
static_assert(OpLoadLocalFloat == OpLoadLocalInt + 1 && OpLoadLocalText == OpLoadLocalInt + 2 &&
              OpStoreLocalInt == OpLoadLocalInt + 3 && OpStoreLocalFloat == OpLoadLocalInt + 4 &&
              OpStoreLocalText == OpLoadLocalInt + 5);
static_assert(OpLoadGlobalFloat == OpLoadGlobalInt + 1 && OpLoadGlobalText == OpLoadGlobalInt + 2 &&
              OpStoreGlobalInt == OpLoadGlobalInt + 3 && OpStoreGlobalFloat == OpLoadGlobalInt + 4 &&
              OpStoreGlobalText == OpLoadGlobalInt + 5);

namespace
{
   // 0 not yet read from the environment, 1 on, 2 off.
   int gEnabled = 0;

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

   // The private instruction for a variable lookup at ip, covering the load or store after it
   // unless that one starts a line (where a breakpoint may stand) or is of another kind.
   Opcode variableInstruction(const CodeWord* code, U32 codeSize, const Vector<U8>& lineStarts, U32 ip,
                              bool global, bool* fused)
   {
      const bool create = code[ip] == OpFindOrCreateVar;
      const U32 next = ip + 2;
      *fused = false;
      if (next < codeSize && !lineStarts[next])
      {
         const CodeWord following = code[next];
         const CodeWord first = create ? OpStoreVarInt : OpLoadVarInt;
         if (following >= first && following < first + 3)
         {
            *fused = true;
            return Opcode((global ? OpLoadGlobalInt : OpLoadLocalInt) + (following - OpLoadVarInt));
         }
      }
      if (global)
      {
         return create ? OpFindOrCreateGlobal : OpFindGlobal;
      }
      return create ? OpFindOrCreateLocal : OpFindLocal;
   }
}

bool PreDecoding::isEnabled()
{
   if (gEnabled == 0)
   {
      const char* setting = Host::getEnvironment("ORBRIX_PREDECODED");
      gEnabled = setting && strCompareNoCase(setting, "off") == 0 ? 2 : 1;
   }
   return gEnabled == 1;
}

void PreDecoding::setEnabled(bool enabled)
{
   gEnabled = enabled ? 1 : 2;
}

bool PreDecoding::translate(const CodeWord* code, U32 codeSize, const CodeWord* lineRecords,
                            U32 lineRecordCount, CodeWord* decoded, CodeWord* sites)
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
         sites[functionStart] = slots.count();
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
         slots.clear();
         // A call binds the parameters before the body runs, and fills their slots at once.
         for (U32 parameter = ip + 7; parameter < next; ++parameter)
         {
            const StringTableEntry name = reinterpret_cast<StringTableEntry>(code[parameter]);
            if (name && name[0] != '$')
            {
               sites[parameter] = slots.slotOf(name);
            }
         }
      }
      if (next > codeSize)
      {
         return false;
      }
      const StringTableEntry name = op == OpFindVar || op == OpFindOrCreateVar
                                       ? reinterpret_cast<StringTableEntry>(code[ip + 1])
                                       : nullptr;
      if (functionEnd != 0 && name)
      {
         const bool global = name[0] == '$';
         bool fused;
         decoded[ip] = variableInstruction(code, codeSize, lineStarts, ip, global, &fused);
         if (!global)
         {
            sites[ip] = slots.slotOf(name);
         }
         next += fused ? 1 : 0;
      }
      ip = U32(next);
   }
   if (functionEnd != 0)
   {
      sites[functionStart] = slots.count();
   }
   return true;
}
