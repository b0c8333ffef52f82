#pragma once
// The instruction set of compiled scripts. The numbers are stored in compiled-script files and
// must never change; each operand takes one code word after its opcode.

#include "platform/types.h"

#include <cstdint>

// One word of compiled code. Identifier operands and resolved call sites hold pointers in memory,
// so a word is as wide as a pointer; compiled-script files store every word as 32 bits.
typedef uintptr_t CodeWord;

enum Opcode : U32
{
   OpDefineFunction = 0, // name, namespace, package (idents), has-body, end position, count, parameter idents
   OpNewObject = 1,      // parent name (ident), datablock, internal name, message, failure position
   OpRegisterObject = 2, // place at root
   OpFinishObject = 3,   // keep id
   OpJumpIfFloatZero = 4,
   OpJumpIfIntZero = 5,
   OpJumpIfFloatNonzero = 6,
   OpJumpIfIntNonzero = 7,
   OpJumpIfIntZeroKeep = 8,
   OpJumpIfIntNonzeroKeep = 9,
   OpJump = 10,
   OpReturn = 11,
   OpFloatEqual = 12,
   OpFloatGreater = 13,
   OpFloatGreaterEqual = 14,
   OpFloatLess = 15,
   OpFloatLessEqual = 16,
   OpFloatNotEqual = 17,
   OpIntXor = 18,
   OpIntMod = 19,
   OpIntBitAnd = 20,
   OpIntBitOr = 21,
   OpIntNot = 22,
   OpFloatNot = 23,
   OpIntComplement = 24,
   OpIntShiftRight = 25,
   OpIntShiftLeft = 26,
   OpIntLogicalAnd = 27,
   OpIntLogicalOr = 28,
   OpFloatAdd = 29,
   OpFloatSub = 30,
   OpFloatMul = 31,
   OpFloatDiv = 32,
   OpFloatNegate = 33,
   OpFindVar = 34,         // variable name (ident)
   OpFindOrCreateVar = 35, // variable name (ident)
   OpFindVarByText = 36,
   OpFindOrCreateVarByText = 37,
   OpLoadVarInt = 38,
   OpLoadVarFloat = 39,
   OpLoadVarText = 40,
   OpStoreVarInt = 41,
   OpStoreVarFloat = 42,
   OpStoreVarText = 43,
   OpSelectObject = 44,
   OpSelectNewObject = 45,
   OpFindChild = 46,   // recursive
   OpSelectField = 47, // field name (ident)
   OpSelectFieldIndex = 48,
   OpLoadFieldInt = 49,
   OpLoadFieldFloat = 50,
   OpLoadFieldText = 51,
   OpStoreFieldInt = 52,
   OpStoreFieldFloat = 53,
   OpStoreFieldText = 54,
   OpTextToInt = 55,
   OpTextToFloat = 56,
   OpDropText = 57,
   OpFloatToInt = 58,
   OpFloatToText = 59,
   OpDropFloat = 60,
   OpIntToFloat = 61,
   OpIntToText = 62,
   OpDropInt = 63,
   OpPushInt = 64,        // 32-bit value
   OpPushFloat = 65,      // index into the float table in use
   OpPushTag = 66,        // byte offset into the text table in use
   OpPushText = 67,       // byte offset into the text table in use
   OpDocText = 68,        // byte offset into the text table in use
   OpPushIdent = 69,      // identifier (ident)
   OpCallUnresolved = 70, // function name, namespace (idents), call kind
   OpCall = 71,           // function name, namespace (idents) or the resolved entry, call kind
   OpTextAppend = 72,
   OpTextAppendChar = 73, // separator byte
   OpTextAppendUnderscore = 74,
   OpTextAppendNul = 75,
   OpTextEndAppend = 76,
   OpTextEndAppendCut = 77,
   OpTextCompare = 78,
   OpPushArg = 79,
   OpPushCallFrame = 80,
   OpBreakpoint = 81, // written over an instruction by the debugger; never stored in files

   // Not an instruction: the compiler's "no conversion needed", and the opcode of a position
   // that has no line.
   OpInvalid = 82
};

// Call kinds, the third operand of OpCallUnresolved and OpCall.
enum CallKind : U32
{
   CallPlain = 0,
   CallMethod = 1,
   CallParent = 2
};
