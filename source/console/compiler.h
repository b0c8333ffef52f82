#pragma once
// The state one compile shares between its passes: the arena that holds every node and text of
// the compile, the constant tables, the identifier fixups and the code stream the emit pass
// writes. Compiles are not re-entrant; all of this is global and used from the main thread.

#include "console/opcodes.h"
#include "core/stringTable.h"
#include "platform/types.h"

// What an expression is compiled to leave behind, and what it produces on its own.
enum class ValueKind : U8
{
   None = 0, // the value is not used (as a preferred kind: no preference)
   Int = 1,
   Float = 2,
   Text = 3
};

// Every node, token text and table entry of a compile. Emptied before and after each compile;
// nothing is freed on its own.
class CompilerArena
{
public:
   static constexpr U32 BlockSize = 16376;

   // Aligned to 8 bytes; a request larger than a block gets a block of its own.
   static void* alloc(U32 size);
   // A terminated copy of the first length bytes of text.
   static char* copyText(const char* text, U32 length);
   static void freeBlocks();
};

// The text constants of the global code or of the function bodies, laid out back to back with
// their terminators as the interpreter reads them by byte offset.
class ConstTextTable
{
public:
   static constexpr U32 MinTagLength = 7;

   void reset();
   // The byte offset of text: an existing entry with the same tag flag and the same text
   // (compared ignoring case unless caseSensitive), else a new entry at the end.
   U32 add(const char* text, bool caseSensitive, bool tag);
   U32 addInt(S32 value);
   U32 addFloat(F64 value);

   U32 getTotalSize() const { return mTotalSize; }
   // Writes getTotalSize() bytes: every entry at its offset, zeros after each terminator.
   void build(char* out) const;

private:
   struct Entry;

   Entry* find(const char* text, bool caseSensitive, bool tag, U32 bucket) const;
   void growBuckets();

   Entry* mFirst = nullptr;
   Entry* mLast = nullptr;
   Entry** mBuckets = nullptr;
   U32 mBucketCount = 0;
   U32 mEntryCount = 0;
   U32 mTotalSize = 0;
};

// The float constants of the global code or of the function bodies, by index.
class ConstFloatTable
{
public:
   void reset();
   // The index of an entry holding exactly value (bit for bit), else of a new last entry.
   U32 add(F64 value);

   U32 getCount() const { return mCount; }
   // Writes getCount() values in index order.
   void build(F64* out) const;

private:
   struct Entry;

   void growBuckets();

   Entry* mFirst = nullptr;
   Entry* mLast = nullptr;
   Entry** mBuckets = nullptr;
   U32 mBucketCount = 0;
   U32 mCount = 0;
};

// For a compile to a file: where each identifier word of the code stands, by the identifier's
// offset in the global text table. The list keeps the records of one identifier together: the
// identifiers in the reverse order of their first use, each one's positions starting with its
// first use, followed by its other uses from the last to the second.
class IdentFixupList
{
public:
   struct Fixup
   {
      U32 offset;
      U32 position;
      Fixup* next;
   };

   void reset();
   void add(U32 offset, U32 position);

   const Fixup* getHead() const { return mHead; }
   U32 getIdentifierCount() const { return mIdentifierCount; }

private:
   struct Group;

   Fixup* mHead = nullptr;
   Group** mBuckets = nullptr;
   U32 mBucketCount = 0;
   U32 mIdentifierCount = 0;
};

// The code array the emit pass fills: code words first, then the line records (line and code
// position, two words each).
class CodeStream
{
public:
   enum class IdentMode
   {
      // For a compiled file: identifier words are 0 and listed in the fixups.
      Fixups,
      // For running at once: identifier words hold the interned entries themselves.
      Entries
   };

   CodeStream(CodeWord* words, U32 codeSize, U32 lineRecordCount, IdentMode mode);

   // Each writes at ip and returns the position after what it wrote.
   U32 write(U32 ip, CodeWord word);
   U32 writeOp(U32 ip, Opcode op) { return write(ip, op); }
   // The 32-bit value's bits, as the compiled file stores them.
   U32 writeInt(U32 ip, S32 value) { return write(ip, static_cast<U32>(value)); }
   // A missing identifier (null) is the word 0 without a fixup.
   U32 writeIdent(U32 ip, StringTableEntry ident);
   void addLineRecord(U32 line, U32 ip);

   CodeWord get(U32 ip) const;
   U32 getCodeSize() const { return mCodeSize; }
   U32 getLineRecordsWritten() const { return mLineRecordsWritten; }

private:
   CodeWord* mWords;
   U32 mCodeSize;
   U32 mLineRecordCount;
   U32 mLineRecordsWritten;
   IdentMode mIdentMode;
};

namespace Compiler
{
   ConstTextTable& getGlobalTextTable();
   ConstTextTable& getFunctionTextTable();
   ConstFloatTable& getGlobalFloatTable();
   ConstFloatTable& getFunctionFloatTable();
   IdentFixupList& getIdentFixups();

   // The tables constants go to: the function tables while a function body is sized.
   ConstTextTable& getCurrentTextTable();
   ConstFloatTable& getCurrentFloatTable();
   void useFunctionTables(bool inFunction);

   // Empties the four tables and the fixups, selects the global tables and zeroes the line
   // record counter.
   void resetTables();

   // The size pass counts one line record per recorded statement.
   void countLineRecord();
   U32 getLineRecordCount();

   // Adds an identifier to the global text table, whatever the current table is.
   void addIdentifier(StringTableEntry ident);

   // The opcode that turns a value of kind produced into kind requested; OpInvalid when none
   // is needed.
   Opcode conversionOp(ValueKind produced, ValueKind requested);
   U32 conversionSize(ValueKind produced, ValueKind requested);
   U32 writeConversion(CodeStream& code, U32 ip, ValueKind produced, ValueKind requested);

   // A text constant used as a number: its leading number unless that is 0; else 1 for "true"
   // and 0 for anything else, which warns (when a file name is known) unless it is "false".
   F64 textConstantToNumber(const char* text, const char* fileName, U32 line);
}
