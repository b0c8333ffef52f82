#pragma once
// A compiled-script file after its version word, in the file's own terms: 32-bit code words
// with 0 in every identifier operand, and the identifiers listed with the positions they fill.
// A compiled file is outside input (it may come from an archive or a download), so reading
// checks every size against the bytes that are there and walks the whole code with each
// opcode's operand layout before anything may run it.

#include "core/tVector.h"
#include "platform/types.h"

class Stream;

class CompiledScriptFile
{
public:
   // One identifier: its text in the global text table and the code positions that hold it.
   struct Identifier
   {
      U32 textOffset;
      // Index of its first position in mIdentifierPositions.
      U32 firstPosition;
      U32 positionCount;
   };

   // Writes everything after the version word, little-endian; false when the stream fails.
   bool write(Stream& stream) const;
   // Reads and checks everything after the version word. False when the file is short or
   // inconsistent; getError then says what is wrong.
   bool read(Stream& stream);
   const char* getError() const { return mError; }

   Vector<char> mGlobalStrings;
   Vector<char> mFunctionStrings;
   Vector<F64> mGlobalFloats;
   Vector<F64> mFunctionFloats;
   Vector<U32> mCode;
   // Pairs of line and code position, in code order.
   Vector<U32> mLineRecords;
   Vector<Identifier> mIdentifiers;
   Vector<U32> mIdentifierPositions;

private:
   bool readContents(Stream& stream);
   bool validate();
   bool fail(const char* format, ...) __attribute__((format(printf, 2, 3)));

   char mError[128] = "";
};
