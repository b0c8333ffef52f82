#pragma once
// The instruction set of compiled scripts. The numbers are stored in compiled-script files and
// must never change; each operand takes one code word after its opcode.

#include "platform/types.h"

#include <cstdint>

// One word of compiled code. Identifier operands and resolved call sites hold pointers in memory,
// so a word is as wide as a pointer; compiled-script files store every word as 32 bits.
typedef uintptr_t CodeWord;

// The instruction set, one row per opcode: its name and its operand layout, one letter per
// operand word:
//   N an identifier that must be there     I an identifier that may be 0
//   V any value                            S a signed 32-bit value
//   J a jump target in the same code       E the end of a function body
//   P a parameter count, that many N words follow
//   F a float table index                  T a text table offset
//   G a tag's text offset (the tag is rewritten in place when it is first pushed)
//   B a byte                               K a call kind    M a method or parent call kind
//   O the opcode word of an instruction that a fused private instruction covers
// The rows' order gives the opcode numbers that compiled-script files store.
// clang-format off
#define ORBRIX_STORED_OPCODES(X) \
   X(DefineFunction, "NIIVEP") /* name, namespace, package (idents), has-body, end position, count, parameter idents */ \
   X(NewObject, "IVVVJ") /* parent name (ident), datablock, internal name, message, failure position */ \
   X(RegisterObject, "V") /* place at root */ \
   X(FinishObject, "V") /* keep id */ \
   X(JumpIfFloatZero, "J") \
   X(JumpIfIntZero, "J") \
   X(JumpIfFloatNonzero, "J") \
   X(JumpIfIntNonzero, "J") \
   X(JumpIfIntZeroKeep, "J") \
   X(JumpIfIntNonzeroKeep, "J") \
   X(Jump, "J") \
   X(Return, "") \
   X(FloatEqual, "") \
   X(FloatGreater, "") \
   X(FloatGreaterEqual, "") \
   X(FloatLess, "") \
   X(FloatLessEqual, "") \
   X(FloatNotEqual, "") \
   X(IntXor, "") \
   X(IntMod, "") \
   X(IntBitAnd, "") \
   X(IntBitOr, "") \
   X(IntNot, "") \
   X(FloatNot, "") \
   X(IntComplement, "") \
   X(IntShiftRight, "") \
   X(IntShiftLeft, "") \
   X(IntLogicalAnd, "") \
   X(IntLogicalOr, "") \
   X(FloatAdd, "") \
   X(FloatSub, "") \
   X(FloatMul, "") \
   X(FloatDiv, "") \
   X(FloatNegate, "") \
   X(FindVar, "N") /* variable name (ident) */ \
   X(FindOrCreateVar, "N") /* variable name (ident) */ \
   X(FindVarByText, "") \
   X(FindOrCreateVarByText, "") \
   X(LoadVarInt, "") \
   X(LoadVarFloat, "") \
   X(LoadVarText, "") \
   X(StoreVarInt, "") \
   X(StoreVarFloat, "") \
   X(StoreVarText, "") \
   X(SelectObject, "") \
   X(SelectNewObject, "") \
   X(FindChild, "V") /* recursive */ \
   X(SelectField, "N") /* field name (ident) */ \
   X(SelectFieldIndex, "") \
   X(LoadFieldInt, "") \
   X(LoadFieldFloat, "") \
   X(LoadFieldText, "") \
   X(StoreFieldInt, "") \
   X(StoreFieldFloat, "") \
   X(StoreFieldText, "") \
   X(TextToInt, "") \
   X(TextToFloat, "") \
   X(DropText, "") \
   X(FloatToInt, "") \
   X(FloatToText, "") \
   X(DropFloat, "") \
   X(IntToFloat, "") \
   X(IntToText, "") \
   X(DropInt, "") \
   X(PushInt, "S") /* 32-bit value */ \
   X(PushFloat, "F") /* index into the float table in use */ \
   X(PushTag, "G") /* byte offset into the text table in use */ \
   X(PushText, "T") /* byte offset into the text table in use */ \
   X(DocText, "T") /* byte offset into the text table in use */ \
   X(PushIdent, "I") /* identifier (ident) */ \
   X(CallUnresolved, "NIK") /* function name, namespace (idents), call kind */ \
   X(Call, "NIM") /* function name, namespace (idents) or the resolved entry, call kind */ \
   X(TextAppend, "") \
   X(TextAppendChar, "B") /* separator byte */ \
   X(TextAppendUnderscore, "") \
   X(TextAppendNul, "") \
   X(TextEndAppend, "") \
   X(TextEndAppendCut, "") \
   X(TextCompare, "") \
   X(PushArg, "") \
   X(PushCallFrame, "")

// Opcodes that only loaded code holds, numbered after the stored ones; never stored in files.
// After Breakpoint come those of the interpreter's pre-decoded form (console/preDecodedCode.h):
// each stands in the place of the opcode of the first instruction it covers, and the words it
// covers keep their values, so the code stays readable as the stored instructions.
#define ORBRIX_PRIVATE_OPCODES(X) \
   X(Breakpoint, "") /* written over an instruction by the debugger */ \
   X(FindLocal, "N") /* FindVar of a local name */ \
   X(FindOrCreateLocal, "N") /* FindOrCreateVar of a local name */ \
   X(LoadLocalInt, "NO") /* FindVar of a local name, LoadVarInt */ \
   X(LoadLocalFloat, "NO") \
   X(LoadLocalText, "NO") \
   X(StoreLocalInt, "NO") /* FindOrCreateVar of a local name, StoreVarInt */ \
   X(StoreLocalFloat, "NO") \
   X(StoreLocalText, "NO") \
   X(FindGlobal, "N") /* FindVar of a global name */ \
   X(FindOrCreateGlobal, "N") /* FindOrCreateVar of a global name */ \
   X(LoadGlobalInt, "NO") /* FindVar of a global name, LoadVarInt */ \
   X(LoadGlobalFloat, "NO") \
   X(LoadGlobalText, "NO") \
   X(StoreGlobalInt, "NO") /* FindOrCreateVar of a global name, StoreVarInt */ \
   X(StoreGlobalFloat, "NO") \
   X(StoreGlobalText, "NO") \
   X(StoreLocalIntDrop, "NOO") /* FindOrCreateVar of a local name, StoreVarInt, DropInt */ \
   X(StoreLocalFloatDrop, "NOO") \
   X(StoreGlobalIntDrop, "NOO") \
   X(StoreGlobalFloatDrop, "NOO") \
   /* PushFloat, FindOrCreateVar of a local name, LoadVarFloat, FloatAdd or FloatSub, StoreVarFloat, DropFloat */ \
   X(UpdateLocalFloat, "FONOOOO") \
   X(UpdateGlobalFloat, "FONOOOO") \
   /* A float comparison, then JumpIfIntZero or JumpIfIntNonzero; a FloatNotEqual runs as */ \
   /* FloatEqual with the jump's sense flipped (a != b is !(a == b) for every value, NaN included) */ \
   X(FloatEqualJumpIfZero, "OJ") \
   X(FloatEqualJumpIfNonzero, "OJ") \
   X(FloatGreaterJumpIfZero, "OJ") \
   X(FloatGreaterJumpIfNonzero, "OJ") \
   X(FloatGreaterEqualJumpIfZero, "OJ") \
   X(FloatGreaterEqualJumpIfNonzero, "OJ") \
   X(FloatLessJumpIfZero, "OJ") \
   X(FloatLessJumpIfNonzero, "OJ") \
   X(FloatLessEqualJumpIfZero, "OJ") \
   X(FloatLessEqualJumpIfNonzero, "OJ") \
   /* The FloatEqual of the first test of a chain of constant cases (console/caseChains.h), then its */ \
   /* jump: any program choosing among numeric cases (a switch, an if/else-if chain on one value). */ \
   /* A switch of five values on %i & 7 takes 0.45 of the instructions, an if/else-if chain of five */ \
   /* on (%i * 7) % 9 0.83 */ \
   X(JumpToEqualCase, "OJ") \
   /* The IntToFloat of an integer expression (a remainder, a mask) just before JumpToEqualCase, */ \
   /* then its words: the value is compared where it was computed */ \
   X(JumpToEqualCaseOfInt, "OOJ") \
   X(ReturnFloat, "O") /* FloatToText, Return */ \
   X(ReturnInt, "O") /* IntToText, Return */ \
   X(ReturnLocalText, "NOO") /* FindVar of a local name, LoadVarText, Return */ \
   /* LoadFieldText, Return: any function returning a field (a getter) to a caller reading a number */ \
   X(ReturnFieldText, "O") \
   X(PushFloatArg, "O") /* FloatToText, PushArg */ \
   /* IntToText, PushArg: any call with an integer expression as an argument keeps it a number */ \
   X(PushIntArg, "O") \
   X(PushLocalArg, "NOO") /* FindVar of a local name, LoadVarText, PushArg */ \
   X(SelectLocalObject, "NOO") /* FindVar of a local name, LoadVarText, SelectObject */ \
   X(SelectFieldAtSite, "N") /* SelectField, remembering the field it reaches in its cache words */ \
   /* PushFloat, FindVar of a local name, LoadVarFloat, a float comparison, then JumpIfIntZeroKeep or */ \
   /* JumpIfIntNonzeroKeep: any test of && or || whose left side compares a local with a constant */ \
   X(CompareLocalConstJumpKeep, "FONOOOJ") \
   /* PushIdent of a global array's name, TextAppend, FindVar of a local name, LoadVarText, */ \
   /* TextEndAppend, FindVarByText or FindOrCreateVarByText */ \
   X(FindGlobalElement, "NOONOOO") \
   X(FindOrCreateGlobalElement, "NOONOOO") \
   /* IntToText or FloatToText, TextAppend, FindVar of a local name, LoadVarText, SelectObject, */ \
   /* SelectField, TextEndAppendCut, StoreFieldText */ \
   X(StoreIntInLocalObjectField, "OONOOONOO") \
   X(StoreFloatInLocalObjectField, "OONOOONOO") \
   /* UpdateLocalFloat's words, then FloatComparisonConstantLocalJump's words on the same local */ \
   X(UpdateLocalCompareJump, "FONOOOOOFONOOOJ") \
   /* FindVar of a variable name, LoadVarText, then parts (TextAppend or TextAppendChar; PushText, or */ \
   /* FindVar of another name and LoadVarText; TextEndAppend), then FindOrCreateVar of the same */ \
   /* name and StoreVarText; the Drop form also covers the DropText after, where no instruction */ \
   /* reads the joined text before another text is made */ \
   X(AppendToVariable, "NO") \
   X(AppendToVariableDrop, "NO") \
   /* FindVar of a local name, LoadVarText, SelectObject, SelectField, LoadFieldInt or LoadFieldFloat */ \
   X(LoadLocalObjectFieldInt, "NOOONO") \
   X(LoadLocalObjectFieldFloat, "NOOONO") \
   /* StoreIntInLocalObjectField's words, then a DropText where no instruction reads the */ \
   /* stored text before another text is made */ \
   X(StoreIntInLocalObjectFieldDrop, "OONOOONOOO") \
   /* FloatOperationConvertedLocal's words, then IntOperationComputedConvertedStoreLocal's: any */ \
   /* integer accumulated into a local and kept in range (%s = (%s + (%i & 255)) % 1009 takes 116 */ \
   /* machine instructions where the operations of reads take 141) */ \
   X(LocalOperationOnIntStoreLocal, "ONOOOOONOO") \
   /* FindGlobalElement's and FindOrCreateGlobalElement's words, where no instruction reads the */ \
   /* element's name as the current text before another text is made */ \
   X(FindGlobalElementNameUnread, "NOONOOO") \
   X(FindOrCreateGlobalElementNameUnread, "NOONOOO") \
   /* PushInt, then IntOperationConstantLocalAfterConstant's words with one operation following */ \
   /* (the divisor of a sum's remainder pushed before the sum), then LocalOperationOnIntStoreLocal's */ \
   /* reading and storing one local: any checksum or hash kept in range (%s = (%s + (%i & 1023) % */ \
   /* 77) % 4093 takes 61 machine instructions where the operations of reads take 152) */ \
   X(PushIntThenLocalTwoConstOperationsStoreLocal, "VOVOVONOOOONOOOOONOO") \
   /* FloatOperationConstantLocal's words, then FloatOperationConstantLocalAfterConstant's with */ \
   /* two operations following and the store, reading and storing one local: any damped or */ \
   /* filtered value (%y = %y * 0.98 + 0.02 + %x * 0.5 takes 31 machine instructions where the */ \
   /* operations of reads take 102) */ \
   X(LocalConstOperationThenStoreLocal, "VONOOOVOVONOOOOONOO") \
   /* IntOperationComputedConverted's words, then IntToText and StoreIntInLocalObjectFieldDrop's */ \
   X(IntOperationOnFloatStoreField, "OOOONOOONOOO") \
   /* IntOperationConstantLocal's words, then IntToText and StoreIntInLocalObjectFieldDrop's */ \
   X(LocalConstOperationStoreField, "VONOOOOONOOONOOO") \
   /* LoadLocalObjectFieldFloat's words, then a float operation on the value below */ \
   X(LoadLocalObjectFieldFloatOperation, "NOOONOO") \
   /* FindVar of a local name and LoadVarFloat, then LoadLocalObjectFieldFloatOperation's words */ \
   X(LocalThenFieldFloatOperation, "NOONOOONOO") \
   /* UpdateLocalCompareJump's words as a for loop counting up ends: FloatAdd of a constant below */ \
   /* VariableEntry::SmallStep in size, FloatLess, JumpIfIntNonzero */ \
   X(IncreaseLocalJumpWhileLess, "FONOOOOOFONOOOJ") \
   /* PushCallFrame of a plain call whose one argument is a FloatOperationConstantLocal, */ \
   /* then the argument's PushFloatArg and the call; its site word holds the call's position. Any */ \
   /* recursion or helper call on one number worked out from a local (f(%n - 1)): such calls take */ \
   /* over a quarter fewer instructions than through the general call (a linear recursion */ \
   /* depth(%n - 1) + 2: 129 of 444 per call) */ \
   X(PushNumberFrameLocalConstCall, "") \
   /* PushCallFrame of a `new`, then its class and maybe its name as constants (PushIdent or */ \
   /* PushText), each with its PushArg; its site word holds the position after them. Any creation */ \
   /* of an object of a class written as a constant: the constants' arguments are pushed empty, */ \
   /* and the NewObjectOfConstants closing the frame reads their texts from the code */ \
   X(PushObjectFrame, "") \
   /* NewObject closing a PushObjectFrame's frame; its site word holds the frame's position and */ \
   /* the count of constants above 32 bits */ \
   X(NewObjectOfConstants, "IVVVJ") \
   /* Call or CallUnresolved of a method */ \
   X(CallMethodAtSite, "NIK") \
   /* PushInt, then LocalThenFieldFloatOperation's words */ \
   X(PushIntThenLocalThenFieldFloatOperation, "VONOONOOONOO") \
   /* PushInt, then LoadLocalObjectFieldFloat's words */ \
   X(PushIntThenLoadLocalObjectFieldFloat, "VONOOONO") \
   /* FindGlobalElementNameUnread's words, then LoadVarFloat */ \
   X(LoadGlobalElementFloat, "NOONOOOO") \
   /* FindOrCreateGlobalElementNameUnread's words, then StoreVarFloat and DropFloat */ \
   X(StoreGlobalElementFloatDrop, "NOONOOOOO") \
   /* PushCallFrame of a method call whose arguments, at most four, are all PushLocalArg, then */ \
   /* those and the call's CallMethodAtSite; its site word holds the call's position. Any program */ \
   /* calling methods with locals as arguments: the object stays remembered at the site, where */ \
   /* the general method call finds it by id each time (a loop of such calls takes a fifth less; */ \
   /* %m.moveBy(%a, %b) updating two fields: 237 fewer per call, 11% of its loop) */ \
   X(CallMethodOfLocals, "") \
   /* PushIntThenLoadLocalObjectFieldFloat's words, then FloatOperationConstantLocalOnValues' with */ \
   /* one operation following, then IntOperationComputedConverted's: (%x * c + %o.f) % n */ \
   X(LocalConstFieldIntOperation, "VONOOONOOVONOOOOO") \
   /* FloatOperationComputedLocal's words, then IntOperationComputedConvertedStoreLocal's storing */ \
   /* into the same local: any sum kept in range (%s = (%s + %x * 3) % 1000 takes 99 machine */ \
   /* instructions where the operations of reads take 130) */ \
   X(LocalOperationThenIntOperationStoreLocal, "NOOOOONOO") \
   /* IntToText or FloatToText of an index worked out from numbers alone, after the PushIdent of */ \
   /* a global array's name and TextAppend, then TextEndAppend and FindVarByText or */ \
   /* FindOrCreateVarByText, where no instruction reads the element's name (an assignment's cut */ \
   /* reads none): any program indexing a global array with arithmetic ($grid[%y * %w + %x]) */ \
   X(GlobalElementOfNumber, "OO") \
   /* The PushIdent of GlobalElementOfNumber's array name and the TextAppend after: the name is */ \
   /* begun only where the element must be reached by its name (a third fewer instructions for */ \
   /* loops reading and writing elements at computed indexes) */ \
   X(SkipElementName, "IO") \
   /* An assignment copying one variable into another (a local, a global, an element at any index */ \
   /* worked out without calls or stores): LoadVarText, then TextAppend where the target is an */ \
   /* element, remembers the variable instead of making its text ... */ \
   X(BeginVariableCopy, "") \
   X(BeginVariableCopyToElement, "O") \
   /* ... and StoreVarText and DropText, or TextEndAppendCut, StoreVarText and DropText, store it as */ \
   /* VariableEntry::storeTextOf, where no instruction reads the text left: any program moving */ \
   /* values between variables, array elements above all ($a[%j + 1] = $a[%j] takes 250 machine */ \
   /* instructions where the text made and read back took 660) */ \
   X(StoreVariableCopy, "O") \
   X(StoreVariableCopyToElement, "OO") \
   /* The operations of reads (below) */ \
   ORBRIX_OPERATIONS_OF_READS(X, Float) \
   ORBRIX_OPERATIONS_OF_READS(X, Int) \
   ORBRIX_READ_PAIRS(ORBRIX_COMPARISON_OF_READS, X, Float) \
   /* FloatComparisonConstantLocalJump's words with a FloatLess: a loop's or a recursion's test of a */ \
   /* local against a bound, the commonest, compares without reading its comparison (if (%x < 2) */ \
   /* with its branch takes 45 machine instructions where the comparison of reads takes 51) */ \
   X(FloatLessConstantLocalJumpIfZero, "") \
   X(FloatLessConstantLocalJumpIfNonzero, "") \
   ORBRIX_READ_PAIRS_AFTER_CONSTANT(ORBRIX_OPERATION_OF_READS_AFTER_CONSTANT, X, Float) \
   ORBRIX_READ_PAIRS_AFTER_CONSTANT(ORBRIX_OPERATION_OF_READS_AFTER_CONSTANT, X, Int)

// An operation of reads: a float operation (FloatAdd, FloatSub, FloatMul, FloatDiv) or an integer
// one (IntXor, IntMod, IntBitAnd, IntBitOr, IntShiftRight, IntShiftLeft, IntLogicalAnd,
// IntLogicalOr) whose operands are read where they stand, the right one first:
//   Local      a local's read of the operation's type (FindVar of a local name, LoadVarFloat or
//              LoadVarInt)
//   Constant   a PushFloat or PushInt
//   Computed   the value computed before, on the operation's stack
//   Converted  the value computed before on the other stack, converted by the IntToFloat or
//              FloatToInt that stands in the read's place
// The StoreLocal forms then store the result into a local and drop it (FindOrCreateVar of a local
// name, StoreVarFloat or StoreVarInt, DropFloat or DropInt). In the OnValues forms operations of
// the same type follow, each on the result so far and the value below it (e + %x * c,
// e * (%x + c) - d). The AfterConstant forms stand at a PushFloat or PushInt just before the
// operand reads, whose constant is the right operand of the first operation following
// (%x * c1 + c2, (%i ^ c1) % c2): a constant pushed before the left side of an operation is read
// from its word, never pushed. Their site word, that of the first operation, holds the count of
// the operations following and FollowingThenStored where the store follows them. Any expression
// on locals and constants, whatever its shape, takes one instruction for its reads and the
// operations on them. The operand kinds are in the opcode: a kind read from a word at run time
// costs more than a second dispatch.
#define ORBRIX_OPERATION_OF_READS(X, type, right, left) \
   X(type##Operation##right##left, "") \
   X(type##Operation##right##left##StoreLocal, "") \
   X(type##Operation##right##left##OnValues, "")
// Y(X, type, right, left) for each pair of operand kinds whose operands are all reads: those of
// the AfterConstant forms, where a computed operand would be the constant itself.
#define ORBRIX_READ_PAIRS_AFTER_CONSTANT(Y, X, type) \
   Y(X, type, Local, Local) \
   Y(X, type, Local, Constant) \
   Y(X, type, Constant, Local) \
   Y(X, type, Constant, Constant) \
   Y(X, type, Converted, Local) \
   Y(X, type, Converted, Constant)
// Y(X, type, right, left) for each pair of operand kinds that has both forms.
#define ORBRIX_READ_PAIRS(Y, X, type) \
   ORBRIX_READ_PAIRS_AFTER_CONSTANT(Y, X, type) \
   Y(X, type, Computed, Local) \
   Y(X, type, Computed, Constant) \
   Y(X, type, Computed, Converted)
#define ORBRIX_OPERATION_OF_READS_AFTER_CONSTANT(X, type, right, left) \
   X(type##Operation##right##left##AfterConstant, "")
// Both operands computed before (the left one on top) is only stored: the operation alone is one
// instruction already.
#define ORBRIX_OPERATIONS_OF_READS(X, type) \
   ORBRIX_READ_PAIRS(ORBRIX_OPERATION_OF_READS, X, type) \
   X(type##OperationComputedComputedStoreLocal, "")
// A comparison of reads: a float comparison whose operands are read as those of the float
// operations of reads, then its JumpIfIntZero or JumpIfIntNonzero, which the opcode says (flipped
// for a FloatNotEqual, run as FloatEqual): any test of locals, constants and computed values takes
// one instruction.
#define ORBRIX_COMPARISON_OF_READS(X, type, right, left) \
   X(type##Comparison##right##left##JumpIfZero, "") \
   X(type##Comparison##right##left##JumpIfNonzero, "")
// clang-format on

enum Opcode : U32
{
#define ORBRIX_OPCODE_ENUM(name, layout) Op##name,
   ORBRIX_STORED_OPCODES(ORBRIX_OPCODE_ENUM) ORBRIX_PRIVATE_OPCODES(ORBRIX_OPCODE_ENUM)
#undef ORBRIX_OPCODE_ENUM

   // Not an instruction: the compiler's "no conversion needed", and the opcode of a position
   // that has no line.
   OpInvalid
};

// The opcodes a compiled-script file may hold are those below this.
constexpr U32 StoredOpcodeCount = OpBreakpoint;

#define ORBRIX_OPCODE_NAME(name, layout) #name,
inline constexpr const char* OpcodeNames[] = {ORBRIX_STORED_OPCODES(ORBRIX_OPCODE_NAME)
                                                 ORBRIX_PRIVATE_OPCODES(ORBRIX_OPCODE_NAME)};
#undef ORBRIX_OPCODE_NAME

#define ORBRIX_OPCODE_LAYOUT(name, layout) layout,
inline constexpr const char* OpcodeLayouts[] = {ORBRIX_STORED_OPCODES(ORBRIX_OPCODE_LAYOUT)
                                                   ORBRIX_PRIVATE_OPCODES(ORBRIX_OPCODE_LAYOUT)};
#undef ORBRIX_OPCODE_LAYOUT

static_assert(sizeof(OpcodeNames) / sizeof(OpcodeNames[0]) == OpInvalid);
static_assert(OpDefineFunction == 0 && OpPushCallFrame == 80 && OpBreakpoint == 81,
              "compiled-script files store these numbers");

// The flag of an operation of reads' site word that says its result is stored after the
// operations following it.
constexpr CodeWord FollowingThenStored = CodeWord(1) << 16;
// The count of operations following that says, in a float AfterConstant form's site word, that no
// float operation follows, but a FloatToInt and an integer operation on the PushInt constant
// pushed before its reads: any remainder or mask of a sum or product ((%i + %j) % n). No stack
// holds as many values.
constexpr CodeWord FollowingTruncated = FollowingThenStored - 1;

// Call kinds, the third operand of OpCallUnresolved and OpCall.
enum CallKind : U32
{
   CallPlain = 0,
   CallMethod = 1,
   CallParent = 2
};
