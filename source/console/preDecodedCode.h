#pragma once
// The interpreter's private, pre-decoded form of a block's function bodies, made when one of its
// functions is first called: a copy of the code words in which variable lookups become private
// instructions that keep what they found in per-site cache words. The copy has the code's
// positions and operand words, so jumps, line records, messages and breakpoints mean the same in
// both; the stored code stays the reference, which the interpreter runs whenever the copy is
// switched off or dropped.
//
// The cache words, one per code word, beside the copy:
// - at a function's name operand (the position a call starts from) and the word after it, the
//   function's call facts (PreDecoding::CallFacts), and at each local parameter, its slot;
// - at a local variable instruction, its slot: a run keeps, per slot, the entry its frame's
//   dictionary gave for the name, until the dictionary frees an entry;
// - at a global variable instruction and the word after it, the entry found and the global
//   dictionary's removal count when it was found;
// - at a call made in the dispatch loop, the call epoch at which its callee was last found
//   enterable in the copy (its site entry).

#include "console/opcodes.h"

namespace PreDecoding
{
   // On unless the environment variable ORBRIX_PREDECODED is "off" when first asked; tests
   // switch it to compare both forms. Asked at every call, so the answer is read in place.
   inline bool isEnabled();
   void setEnabled(bool enabled);

   // Writes the copy of code into decoded and clears sites (both codeSize words). False, with
   // neither to be used, when the code holds an instruction the translation does not know (a
   // breakpoint already set), a function body it cannot bound, or a function body pushing a float
   // constant beyond the functionFloatCount constants of the bodies' table: the copy's
   // instructions read their constants from that table unchecked.
   bool translate(const CodeWord* code, U32 codeSize, const CodeWord* lineRecords, U32 lineRecordCount,
                  const F64* functionFloats, U32 functionFloatCount, CodeWord* decoded, CodeWord* sites);

   // What every call of one function needs to enter its body in the copy, worked out once by the
   // translation and kept in the two cache words at the function's name operand: a call reads
   // them in one go instead of checking the definition's words again.
   struct CallFacts
   {
      // The body's first instruction; 0 when the body would start at the code's end, with nothing
      // to run in the copy.
      U32 bodyStart;
      U32 parameterCount;
      // The local slots the body uses.
      U32 slotCount;
      // 1 when every parameter is a local with a name of its own: a call binds parameter i
      // straight into slot i.
      U32 localParameters;
      // 1 when no instruction of the body selects, reads or writes objects or fields, creates
      // objects or keeps documentation: a call leaves the run's selection as it finds it.
      U32 selectionFree;
   };

   // Each of the facts in the two cache words at facts, for a call that reads each where it uses
   // it: unpacked all at once, they would take places in the frame of the call that reads them.
   inline U32 bodyStartOf(const CodeWord* facts)
   {
      return U32(facts[0]);
   }
   inline U32 parameterCountOf(const CodeWord* facts)
   {
      return U32(facts[0] >> 32);
   }
   inline U32 slotCountOf(const CodeWord* facts)
   {
      return U32(facts[1]);
   }
   inline U32 localParametersOf(const CodeWord* facts)
   {
      return U32(facts[1] >> 32) & 1;
   }
   inline U32 selectionFreeOf(const CodeWord* facts)
   {
      return U32(facts[1] >> 33);
   }
   // The facts of the function whose name operand is at start, a definition the translation of
   // sites' copy walked.
   inline CallFacts callFacts(const CodeWord* sites, U32 start)
   {
      const CodeWord* const facts = sites + start;
      return {bodyStartOf(facts), parameterCountOf(facts), slotCountOf(facts), localParametersOf(facts),
              selectionFreeOf(facts)};
   }
   // Keeps facts where callFacts reads them.
   inline void storeCallFacts(CodeWord* sites, U32 start, const CallFacts& facts)
   {
      sites[start] = facts.bodyStart | CodeWord(facts.parameterCount) << 32;
      sites[start + 1] = facts.slotCount | CodeWord(facts.localParameters | facts.selectionFree << 1) << 32;
   }

   // The words of a constant argument that a PushObjectFrame covers: PushIdent or PushText, its
   // operand, PushArg.
   constexpr U32 ConstantArgWords = 3;

   // The call epoch. A call site in the copy keeps the epoch at which it last found its callee
   // enterable in the copy (a script body with a translation, nothing stopping, no debugger
   // running); while the epoch is the same, the call needs none of those checks again. Every change
   // that could make one of them fail bumps it: a member's definition changing or going, a package
   // switched, a translation dropped or switched off, a block freed, a stop, a debugger coming in.
   // Never 0, which a site's word holds before its first call.
   extern CodeWord gCallEpoch;
   inline void bumpCallEpoch()
   {
      gCallEpoch++;
   }

   // 0 not yet read from the environment, 1 on, 2 off.
   extern int gEnabled;
   bool readEnabledSetting();

   inline bool isEnabled()
   {
      return gEnabled == 1 || (gEnabled == 0 && readEnabledSetting());
   }
}
