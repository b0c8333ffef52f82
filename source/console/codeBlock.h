#pragma once
// One compiled script: its code words, constant tables and line records. A block is compiled
// from text and run at once, or read from a compiled-script file; compile writes such a file.
// Named blocks are kept in one global list, newest first, at most one per name. A block lives
// while something references it: a run in progress or a script function defined by it.

#include "console/opcodes.h"
#include "console/preDecodedCode.h"
#include "core/stringTable.h"
#include "platform/platformAssert.h"
#include "platform/types.h"

class CodeBlock;
class CompiledScriptFile;
class Namespace;
class Stream;
struct StmtNode;

// What a run reads its instructions and constants from: the block, the code it runs (the stored
// code, or the pre-decoded copy with its cache words, null otherwise), that code's constant
// tables, and the block's stored code, which the copy's instructions fall back to.
struct RunCode
{
   CodeBlock* block;
   CodeWord* code;
   CodeWord* sites = nullptr;
   char* texts;
   const F64* floats;
   U32 codeSize;
   U32 textSize;
   U32 floatCount;
   const CodeWord* storedCode;
};

class CodeBlock
{
public:
   // The version word that starts every compiled-script file.
   static constexpr U32 FileVersion = 41;

   CodeBlock();
   ~CodeBlock();
   CodeBlock(const CodeBlock&) = delete;
   CodeBlock& operator=(const CodeBlock&) = delete;

   // The global list of named blocks.
   static CodeBlock* getCodeBlockList();
   static CodeBlock* find(StringTableEntry name);
   // Unlinks an older block of the same name first.
   void addToList();
   void removeFromList();

   // A block whose last reference goes is taken off the list and deleted.
   // Every script call takes a reference for its run.
   void addReference() { ++mReferenceCount; }
   void releaseReference()
   {
      AssertFatal(mReferenceCount > 0, "CodeBlock::releaseReference - no reference is held");
      if (--mReferenceCount == 0)
      {
         destroy();
      }
   }

   // Compiles script into a compiled file at codePath; false when the text has a syntax error
   // or no file could be written there.
   static bool compile(const char* codePath, StringTableEntry fileName, const char* script);
   // Parses script as compile does and keeps nothing; false, with the error reported, when the
   // text has a syntax error.
   static bool checkSyntax(StringTableEntry fileName, const char* script);
   // Compiles script in memory into a new block and runs it; returns the run's result (the
   // empty text when nothing parsed). Declarations completed before a syntax error still run.
   // setFrame selects the call frame of the run as exec's frame selector does. A named block
   // joins the list; the block lives on only while its functions reference it.
   static const char* compileExec(StringTableEntry fileName, const char* script, bool noCalls,
                                  S32 setFrame = -1);
   // Reads a compiled file from stream, positioned after its version word. Every table and code
   // word is checked before the block takes it; a bad file prints a console error, leaves the
   // block empty and off the list, and returns false.
   bool read(StringTableEntry fileName, Stream& stream);

   // Runs the code from position ip. With argv it is a call of the script function whose
   // definition's opcode stands just before ip; otherwise a top-level run in the call frame
   // chosen by setFrame (below 0 a new frame, n the frame n levels below the innermost).
   // Returns the result text.
   const char* exec(U32 ip, StringTableEntry functionName, Namespace* thisNamespace, S32 argc,
                    const char** argv, bool noCalls, StringTableEntry packageName, S32 setFrame = -1);

   // After a top-level run only the function bodies are run again, and they use the function
   // tables.
   void freeGlobalTables();

   // The line and the saved opcode of the line record at or before ip; line 0 and OpInvalid
   // when ip lies outside the records.
   void findLine(U32 ip, U32& line, U32& opcode) const;
   // "name (line)" of ip, in a buffer the next call overwrites.
   const char* getFileLine(U32 ip) const;

   // The block being run, saved and restored around every run by the interpreter.
   static CodeBlock* getRunningBlock() { return sRunningBlock; }
   static void setRunningBlock(CodeBlock* block) { sRunningBlock = block; }
   // Of the block being run; null when no script runs.
   static StringTableEntry getRunningBlockName();
   static StringTableEntry getRunningBlockPath();
   static StringTableEntry getRunningBlockModName();

   // The pre-decoded form of the function bodies (console/preDecodedCode.h), made on the first
   // call while pre-decoding is on; null when there is none or it was dropped. Runs that started
   // in it finish in it.
   CodeWord* getDecodedCode()
   {
      return mDecodedCode && !mTranslationDropped && PreDecoding::isEnabled() ? mDecodedCode : translate();
   }
   CodeWord* getSiteWords() const { return mSiteWords; }
   // What a run of a function body in the pre-decoded form reads, as getDecodedCode: made with
   // the copy, null when there is none.
   const RunCode* getBodiesInCopy() { return getDecodedCode() ? &mBodiesInCopy : nullptr; }
   // The same, unasked, for a caller that knows the copy is there (a call site's current entry).
   const RunCode* bodiesInCopy() const { return &mBodiesInCopy; }
   // Writes word at position in the code and in its pre-decoded copy alike: call sites and tags
   // rewrite themselves once, and both forms must bind a site at the same moment.
   void rewriteCode(U32 position, CodeWord word);

   // Breakpoints overwrite the opcode of a line's first record with OpBreakpoint; the line
   // record keeps the opcode it replaced. Setting one drops the pre-decoded form: new runs use
   // the code, and runs still in the copy meet the breakpoint there too.
   bool setBreak(U32 line);
   void clearBreak(U32 line);
   void setAllBreaks();
   void clearAllBreaks();
   // The first recorded line at or after line, else 0.
   U32 firstBreakableLine(U32 line) const;

private:
   // The last reference went: the block leaves the list and the debugger, and is deleted.
   void destroy();
   // A translated block going: the interpreter's call records keep what they last ran, and no
   // record may take another block made at this address for this one.
   void leaveCallRecords();
   // getDecodedCode for a block not yet translated, or whose translation is off or dropped.
   CodeWord* translate();

   // Parses script with the parser chosen by fileName; the root list, or null.
   static StmtNode* parse(StringTableEntry fileName, const char* script);
   static bool writeFile(StmtNode* root, const char* codePath);
   // Generates root into a new block and runs it; the compiler arena is emptied.
   static const char* execParsed(StmtNode* root, StringTableEntry fileName, bool noCalls, S32 setFrame);

   // Copies of the constant tables.
   void takeTables(const CompiledScriptFile& file);
   // Name, full path and mod name from the script's file name.
   void setNames(StringTableEntry fileName);
   // Turns each record's line into (line << 8) | the opcode at its position; with the break
   // list, computed from the lines first, the debugger may arm the block.
   void convertLineRecords(bool withBreakList);

public:
   // Interned names; null for unnamed evaluated text.
   StringTableEntry mName;
   StringTableEntry mFullPath;
   StringTableEntry mModName;
   // The name's first directory; the empty entry until a compiled file is read.
   StringTableEntry mMainDirectory;

   // Text entries back to back, each terminated; offsets are byte offsets.
   char* mGlobalStrings;
   U32 mGlobalStringsSize;
   char* mFunctionStrings;
   U32 mFunctionStringsSize;
   F64* mGlobalFloats;
   U32 mGlobalFloatCount;
   F64* mFunctionFloats;
   U32 mFunctionFloatCount;

   // mCodeSize code words, then mLineRecordCount line records of two words each: (line << 8)
   // | the opcode at the position, and the position.
   CodeWord* mCode;
   U32 mCodeSize;
   U32 mLineRecordCount;
   CodeWord* mLineRecords;

   // Alternating gaps and runs of consecutive recorded lines, for the debugger.
   S32* mBreakList;
   U32 mBreakListSize;

   U32 mReferenceCount;
   CodeBlock* mNextBlock;

private:
   static inline CodeBlock* sRunningBlock = nullptr;

   CodeWord* mDecodedCode;
   CodeWord* mSiteWords;
   RunCode mBodiesInCopy;
   bool mTranslationDropped;
};
