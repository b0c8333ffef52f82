/*
 * Turns script text into runnable code blocks or compiled files, loads such files back, and
 * maintains the blocks' global list, line records and breakpoints. A parsed tree goes through
 * generate, which sizes it and then emits it; writeFile saves the result with identifiers as
 * fixups, while execParsed gives the words to a new block and runs it. Reading a file ends in the
 * same in-memory layout, with interned identifier pointers patched into the code. The compiler's
 * tables and the parser's root are shared state, so one script must be finished before the next is
 * parsed. Line records tie code positions to source lines and keep the opcodes that breakpoints
 * overwrite.
 */
#include "console/codeBlock.h"

#include "console/ast.h"
#include "console/scriptDebugger.h"
#include "console/pathExpansion.h"
#include "console/compiledScriptFile.h"
#include "console/compiler.h"
#include "console/preDecodedCode.h"
#include "console/pathExpansion.h"
#include "console/console.h"
#include "console/scriptParser.h"
#include "console/scriptParserEntry.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "platform/platformAssert.h"
#include "platform/platformFileSystem.h"
#include "platform/platformMemory.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"

namespace
{
   // Head of the chain linked through mNextBlock. The list holds no references: a block whose
   // count reaches zero unlinks itself in its destructor.
   CodeBlock* sCodeBlockList = nullptr;

   // The code of one parsed script after both passes: the code words with the final return,
   // then the line records as (line, position) pairs.
   struct GeneratedCode
   {
      // One allocation for both parts. Whoever receives the struct must free it or hand it to a
      // block, as execParsed does.
      CodeWord* words;
      U32 codeSize;
      U32 lineRecordCount;
      bool sizesAgree;
   };

   // The sizing pass must run before emission, because its code size and line record count fix the
   // allocation and where the records begin. With 99 words of statements and 8 line records,
   // codeSize is 100 including the final return, and 100 + 2 * 8 = 116 words are allocated.
   GeneratedCode generate(StmtNode* root, CodeStream::IdentMode mode)
   {
      Compiler::resetTables();
      GeneratedCode generated;
      generated.codeSize = sizeStatementList(root, 0) + 1;
      generated.lineRecordCount = Compiler::getLineRecordCount();
      const dsize_t wordCount = dsize_t(generated.codeSize) + 2 * dsize_t(generated.lineRecordCount);
      generated.words = static_cast<CodeWord*>(memAlloc(wordCount * sizeof(CodeWord)));
      memSet(generated.words, 0, wordCount * sizeof(CodeWord));
      CodeStream stream(generated.words, generated.codeSize, generated.lineRecordCount, mode);
      const U32 end = emitStatementList(root, stream, 0, 0, 0);
      // Jump targets and record positions depend on both passes measuring alike, so the emitted
      // end and the number of records written are both compared with the sizing pass.
      generated.sizesAgree =
         end + 1 == generated.codeSize && stream.getLineRecordsWritten() == generated.lineRecordCount;
      stream.writeOp(end, OpReturn);
      return generated;
   }

   // The compiler's constant tables in the terms of a compiled file.
   void fillTables(CompiledScriptFile& file)
   {
      // The tables still hold what the last generate left in them, so this must run before another
      // resetTables. Each vector gets its full size first, since build fills the memory behind
      // address().
      file.mGlobalStrings.setSize(Compiler::getGlobalTextTable().getTotalSize());
      Compiler::getGlobalTextTable().build(file.mGlobalStrings.address());
      file.mFunctionStrings.setSize(Compiler::getFunctionTextTable().getTotalSize());
      Compiler::getFunctionTextTable().build(file.mFunctionStrings.address());
      file.mGlobalFloats.setSize(Compiler::getGlobalFloatTable().getCount());
      Compiler::getGlobalFloatTable().build(file.mGlobalFloats.address());
      file.mFunctionFloats.setSize(Compiler::getFunctionFloatTable().getCount());
      Compiler::getFunctionFloatTable().build(file.mFunctionFloats.address());
   }

   // The generated code, compiled for a file, with its line records and identifiers.
   void fillCode(CompiledScriptFile& file, const GeneratedCode& generated)
   {
      // With a codeSize of 100 and 8 records, words 0 to 99 go to mCode and words 100 to 115 to
      // mLineRecords.
      const U32 wordCount = generated.codeSize + 2 * generated.lineRecordCount;
      for (U32 i = 0; i < wordCount; ++i)
      {
         // The file keeps 32-bit words while a CodeWord can hold a pointer. Code bound for a file
         // is therefore generated with identifiers as fixups and not as string table entries.
         AssertFatal(generated.words[i] <= U32_MAX, "CodeBlock::compile - a code word does not fit its file");
         (i < generated.codeSize ? file.mCode : file.mLineRecords)
            .push_back(static_cast<U32>(generated.words[i]));
      }

      // The fixup list keeps the positions of one identifier together.
      for (const IdentFixupList::Fixup* fixup = Compiler::getIdentFixups().getHead(); fixup;
           fixup = fixup->next)
      {
         // A new identifier starts when the text offset changes; its firstPosition is the number
         // of positions stored so far. Fixups with offsets 5, 5, 9 at positions 12, 40, 7 give the
         // identifiers (5, first 0, count 2) and (9, first 2, count 1) over the position list 12,
         // 40, 7.
         if (file.mIdentifiers.empty() || file.mIdentifiers.last().textOffset != fixup->offset)
         {
            file.mIdentifiers.push_back({fixup->offset, file.mIdentifierPositions.size(), 0});
         }
         file.mIdentifierPositions.push_back(fixup->position);
         file.mIdentifiers.last().positionCount++;
      }
   }

   // Copies raw bytes, so T must be plain data. The caller owns the result and releases it with
   // memFree; an empty source gives null.
   template<class T>
   T* copyArray(const T* source, U32 count)
   {
      if (count == 0)
      {
         return nullptr;
      }
      T* copy = static_cast<T*>(memAlloc(count * sizeof(T)));
      memCopy(copy, source, count * sizeof(T));
      return copy;
   }

   // fileName without the directory base in front, when it lies below base.
   const char* belowDirectory(const char* fileName, const char* base)
   {
      const dsize_t length = base ? strLength(base) : 0;
      if (length == 0 || strCompareN(fileName, base, length) != 0)
      {
         return nullptr;
      }
      if (base[length - 1] == '/')
      {
         return fileName + length;
      }
      // The character after the base must be a slash, or a sibling with a longer name would match.
      // For base "/game", "/game/main.cs" gives "main.cs", while "/gameold/main.cs" gives null.
      return fileName[length] == '/' ? fileName + length + 1 : nullptr;
   }
}

CodeBlock::CodeBlock()
    : mName(nullptr), mFullPath(nullptr), mModName(nullptr), mMainDirectory(StringTable::insert("")),
      mGlobalStrings(nullptr), mGlobalStringsSize(0), mFunctionStrings(nullptr), mFunctionStringsSize(0),
      mGlobalFloats(nullptr), mGlobalFloatCount(0), mFunctionFloats(nullptr), mFunctionFloatCount(0),
      mCode(nullptr), mCodeSize(0), mLineRecordCount(0), mLineRecords(nullptr), mBreakList(nullptr),
      mBreakListSize(0), mReferenceCount(0), mNextBlock(nullptr), mDecodedCode(nullptr), mSiteWords(nullptr),
      mBodiesInCopy(), mTranslationDropped(false)
{
}

// mLineRecords is not freed by itself because it points into the mCode allocation. The call
// records are settled while the decoded copy still exists, so leaveCallRecords has to come before
// the copy is released.
CodeBlock::~CodeBlock()
{
   removeFromList();
   freeGlobalTables();
   memFree(mFunctionStrings);
   memFree(mFunctionFloats);
   memFree(mCode);
   memFree(mBreakList);
   if (mDecodedCode)
   {
      leaveCallRecords();
   }
   memFree(mDecodedCode);
   memFree(mSiteWords);
}

// Makes the copy once and returns it on later calls. While pre-decoding is off or the form is
// dropped it returns null, but a copy already made stays allocated for runs still inside it.
CodeWord* CodeBlock::translate()
{
   if (mTranslationDropped || !PreDecoding::isEnabled())
   {
      return nullptr;
   }
   if (!mDecodedCode && mCodeSize > 0)
   {
      mDecodedCode = static_cast<CodeWord*>(memAlloc(mCodeSize * sizeof(CodeWord)));
      mSiteWords = static_cast<CodeWord*>(memAlloc(mCodeSize * sizeof(CodeWord)));
      if (!PreDecoding::translate(mCode, mCodeSize, mLineRecords, mLineRecordCount, mFunctionFloats,
                                  mFunctionFloatCount, mDecodedCode, mSiteWords))
      {
         memFree(mDecodedCode);
         memFree(mSiteWords);
         mDecodedCode = nullptr;
         mSiteWords = nullptr;
         // A failed translation is remembered, so later calls return null at once and do not try
         // the same code again.
         mTranslationDropped = true;
         return nullptr;
      }
      // These are borrowed pointers into the block's own memory. Only the function tables are
      // listed, so freeGlobalTables can release the global ones without leaving a stale pointer
      // here.
      mBodiesInCopy = {this,           mDecodedCode,    mSiteWords,          mFunctionStrings,
                       mFunctionFloats, mCodeSize,      mFunctionStringsSize, mFunctionFloatCount,
                       mCode};
   }
   return mDecodedCode;
}

// The copy has as many words as the stored code, so one position addresses the same place in both.
// A dropped copy is updated too, for the runs that have not left it.
void CodeBlock::rewriteCode(U32 position, CodeWord word)
{
   mCode[position] = word;
   if (mDecodedCode)
   {
      mDecodedCode[position] = word;
   }
}

CodeBlock* CodeBlock::getCodeBlockList()
{
   return sCodeBlockList;
}

// Compares pointers, not text, so name must be an interned entry.
CodeBlock* CodeBlock::find(StringTableEntry name)
{
   for (CodeBlock* walk = sCodeBlockList; walk; walk = walk->mNextBlock)
   {
      if (walk->mName == name)
      {
         return walk;
      }
   }
   return nullptr;
}

void CodeBlock::addToList()
{
   // Walking the address of each link lets the head be unlinked like any other block. Stopping at
   // the first match is enough because the list holds at most one block per name. The replaced
   // block is not deleted; functions it defined may still reference it.
   for (CodeBlock** link = &sCodeBlockList; *link; link = &(*link)->mNextBlock)
   {
      if ((*link)->mName == mName)
      {
         CodeBlock* older = *link;
         *link = older->mNextBlock;
         older->mNextBlock = nullptr;
         break;
      }
   }
   mNextBlock = sCodeBlockList;
   sCodeBlockList = this;
}

// A block that is not linked, such as one replaced by a newer namesake, leaves the list unchanged.
void CodeBlock::removeFromList()
{
   for (CodeBlock** link = &sCodeBlockList; *link; link = &(*link)->mNextBlock)
   {
      if (*link == this)
      {
         *link = mNextBlock;
         break;
      }
   }
   mNextBlock = nullptr;
}

void CodeBlock::destroy()
{
   // The call epoch moves on before the memory goes, as it does when a breakpoint is set. The
   // destructor then takes the block off the list.
   PreDecoding::bumpCallEpoch();
   if (mName)
   {
      debuggerForgetCodeBlock(this);
   }
   delete this;
}

// Pointers and counts are reset because the destructor calls this again after an earlier release.
void CodeBlock::freeGlobalTables()
{
   memFree(mGlobalStrings);
   mGlobalStrings = nullptr;
   mGlobalStringsSize = 0;
   memFree(mGlobalFloats);
   mGlobalFloats = nullptr;
   mGlobalFloatCount = 0;
}

StringTableEntry CodeBlock::getRunningBlockName()
{
   return sRunningBlock ? sRunningBlock->mName : nullptr;
}

StringTableEntry CodeBlock::getRunningBlockPath()
{
   return sRunningBlock ? sRunningBlock->mFullPath : nullptr;
}

StringTableEntry CodeBlock::getRunningBlockModName()
{
   return sRunningBlock ? sRunningBlock->mModName : nullptr;
}

StmtNode* CodeBlock::parse(StringTableEntry fileName, const char* script)
{
   const ScriptParserEntry* parser = ScriptParserEntry::findForFile(fileName);
   if (!parser)
   {
      char message[Platform::MaxPathLength + 64];
      strFormat(message, sizeof(message), "CodeBlock::compile - no parser available for '%s'!",
                fileName ? fileName : "");
      AssertFatal(false, message);
      // Reached where the assertion does not stop the program; callers then see a null root.
      return nullptr;
   }
   parser->setInput(script, fileName);
   parser->restart();
   parser->parse();
   return ScriptParser::getRootStatement();
}

bool CodeBlock::writeFile(StmtNode* root, const char* codePath)
{
   FileStream stream;
   if (!gResourceManager || !gResourceManager->openFileForWrite(codePath, stream))
   {
      return false;
   }
   const GeneratedCode generated = generate(root, CodeStream::IdentMode::Fixups);
   if (!generated.sizesAgree)
   {
      Con::error("CodeBlock::compile - precompile size mismatch, a precompile/compile function pair is "
                 "probably mismatched.");
   }
   CompiledScriptFile file;
   fillTables(file);
   fillCode(file, generated);
   memFree(generated.words);
   return stream.writeU32(FileVersion) && file.write(stream);
}

// The syntax error flag is cleared first so that an earlier script's error cannot fail this one.
// After a syntax error writeFile is not called, so the target file is not opened.
bool CodeBlock::compile(const char* codePath, StringTableEntry fileName, const char* script)
{
   ScriptParser::clearSyntaxError();
   CompilerArena::freeBlocks();
   StmtNode* root = parse(fileName, script);
   const bool written = !ScriptParser::hasSyntaxError() && writeFile(root, codePath);
   CompilerArena::freeBlocks();
   return written;
}

bool CodeBlock::checkSyntax(StringTableEntry fileName, const char* script)
{
   ScriptParser::clearSyntaxError();
   CompilerArena::freeBlocks();
   parse(fileName, script);
   CompilerArena::freeBlocks();
   return !ScriptParser::hasSyntaxError();
}

// The syntax error flag is not consulted here: a root from the parser is run even if an error
// followed it.
const char* CodeBlock::compileExec(StringTableEntry fileName, const char* script, bool noCalls, S32 setFrame)
{
   CompilerArena::freeBlocks();
   return execParsed(parse(fileName, script), fileName, noCalls, setFrame);
}

const char* CodeBlock::execParsed(StmtNode* root, StringTableEntry fileName, bool noCalls, S32 setFrame)
{
   if (!root)
   {
      CompilerArena::freeBlocks();
      return "";
   }
   const GeneratedCode generated = generate(root, CodeStream::IdentMode::Entries);
   if (!generated.sizesAgree)
   {
      // Code laid out apart from its measured size has no sound end: it is not run.
      Con::warn("precompile size mismatch");
      // No block owns the words yet, so they are released here.
      memFree(generated.words);
      CompilerArena::freeBlocks();
      return "";
   }

   CompiledScriptFile tables;
   fillTables(tables);
   CodeBlock* block = new CodeBlock;
   // The block gets its own copies of the tables but takes over the generated words themselves.
   // The tree is no longer needed after generate, so the arena can be emptied before the run.
   block->takeTables(tables);
   block->mCode = generated.words;
   block->mCodeSize = generated.codeSize;
   block->mLineRecordCount = generated.lineRecordCount;
   block->mLineRecords = generated.words + generated.codeSize;
   CompilerArena::freeBlocks();

   if (fileName)
   {
      block->setNames(fileName);
      block->addToList();
   }
   block->convertLineRecords(fileName != nullptr);
   // The block starts with a count of zero and may be deleted when the run's reference goes, so
   // nothing here touches it after exec.
   return block->exec(0, fileName, nullptr, 0, nullptr, noCalls, nullptr, setFrame);
}

bool CodeBlock::read(StringTableEntry fileName, Stream& stream)
{
   CompiledScriptFile file;
   if (!file.read(stream))
   {
      Con::error("CodeBlock::read - %s: %s.", fileName ? fileName : "<input>", file.getError());
      return false;
   }

   // The tables come before the identifier loop, which reads its texts from mGlobalStrings. A
   // failed file.read has already returned, so no member has changed by then.
   takeTables(file);
   mCodeSize = file.mCode.size();
   mLineRecordCount = file.mLineRecords.size() / 2;
   const dsize_t wordCount = dsize_t(mCodeSize) + file.mLineRecords.size();
   mCode = static_cast<CodeWord*>(memAlloc(wordCount * sizeof(CodeWord)));
   mLineRecords = mCode + mCodeSize;
   for (U32 i = 0; i < mCodeSize; ++i)
   {
      mCode[i] = file.mCode[i];
   }
   for (U32 i = 0; i < file.mLineRecords.size(); ++i)
   {
      mLineRecords[i] = file.mLineRecords[i];
   }
   for (const CompiledScriptFile::Identifier& identifier : file.mIdentifiers)
   {
      const char* text =
         identifier.textOffset < mGlobalStringsSize ? mGlobalStrings + identifier.textOffset : "";
      // The interned pointer replaces the word at each position listed for this identifier, giving
      // loaded code the same direct entries that in-memory compilation emits.
      const CodeWord entry = reinterpret_cast<CodeWord>(StringTable::insert(text));
      for (U32 i = 0; i < identifier.positionCount; ++i)
      {
         mCode[file.mIdentifierPositions[identifier.firstPosition + i]] = entry;
      }
   }

   if (fileName)
   {
      setNames(fileName);
      if (const char* slash = strFindChar(mName, '/'))
      {
         // For the name "base/client/init.cs" the slash is at index 4, so the entry is "base". A
         // name without a slash keeps the empty entry.
         mMainDirectory = StringTable::insertn(mName, static_cast<U32>(slash - mName));
      }
      addToList();
   }
   if (mLineRecordCount > 0)
   {
      convertLineRecords(true);
   }
   return true;
}

void CodeBlock::takeTables(const CompiledScriptFile& file)
{
   mGlobalStringsSize = file.mGlobalStrings.size();
   mGlobalStrings = copyArray(file.mGlobalStrings.address(), mGlobalStringsSize);
   mFunctionStringsSize = file.mFunctionStrings.size();
   mFunctionStrings = copyArray(file.mFunctionStrings.address(), mFunctionStringsSize);
   mGlobalFloatCount = file.mGlobalFloats.size();
   mGlobalFloats = copyArray(file.mGlobalFloats.address(), mGlobalFloatCount);
   mFunctionFloatCount = file.mFunctionFloats.size();
   mFunctionFloats = copyArray(file.mFunctionFloats.address(), mFunctionFloatCount);
}

void CodeBlock::setNames(StringTableEntry fileName)
{
   // The main script directory is tried before the current directory; a file below neither keeps
   // its given name. The mod name is derived from mName, so it must be set last.
   const char* relative = belowDirectory(fileName, Platform::getMainScriptDirectory());
   if (!relative)
   {
      relative = belowDirectory(fileName, Platform::getCurrentDirectory());
   }
   mName = relative ? StringTable::insert(relative, true) : fileName;

   char fullPath[Platform::MaxPathLength];
   if (Platform::isFullPath(fileName) || !Platform::makeFullPath(fileName, fullPath, sizeof(fullPath)))
   {
      mFullPath = fileName;
   }
   else
   {
      mFullPath = StringTable::insert(fullPath, true);
   }
   mModName = Con::getModNameFromPath(mName);
}

void CodeBlock::convertLineRecords(bool withBreakList)
{
   if (withBreakList)
   {
      memFree(mBreakList);
      // A record adds at most its gap and the previous run, and the last run follows the loop, so
      // two entries per record suffice; the extra one keeps the size above zero without records.
      mBreakList = static_cast<S32*>(memAlloc((2 * dsize_t(mLineRecordCount) + 1) * sizeof(S32)));
      mBreakListSize = 0;
      S64 previousLine = -1;
      S64 run = 0;
      for (U32 i = 0; i < mLineRecordCount; ++i)
      {
         const S64 line = static_cast<S64>(mLineRecords[2 * i]);
         if (line == previousLine + 1)
         {
            ++run;
         }
         else
         {
            if (run > 0)
            {
               mBreakList[mBreakListSize++] = static_cast<S32>(run);
            }
            mBreakList[mBreakListSize++] = static_cast<S32>(line - (previousLine > 0 ? previousLine : 0) - 1);
            run = 1;
         }
         previousLine = line;
      }
      if (run > 0)
      {
         mBreakList[mBreakListSize++] = static_cast<S32>(run);
      }
   }
   for (U32 i = 0; i < mLineRecordCount; ++i)
   {
      CodeWord* record = mLineRecords + 2 * i;
      record[0] = (record[0] << 8) | (mCode[record[1]] & 0xFF);
   }
   if (withBreakList)
   {
      debuggerArmBreakpoints(this);
   }
}

void CodeBlock::findLine(U32 ip, U32& line, U32& opcode) const
{
   line = 0;
   opcode = OpInvalid;
   if (mLineRecordCount == 0 || ip < mLineRecords[1] || ip > mLineRecords[2 * (mLineRecordCount - 1) + 1])
   {
      return;
   }
   // The last record at or before ip.
   U32 low = 0;
   U32 high = mLineRecordCount - 1;
   while (low < high)
   {
      // Rounding up makes low = middle advance when two records remain. With records at 0, 10 and
      // 25 and ip 12, the middle is 1, then 2, and the search ends at record 1. Positions must
      // rise from record to record.
      const U32 middle = low + (high - low + 1) / 2;
      if (mLineRecords[2 * middle + 1] <= ip)
      {
         low = middle;
      }
      else
      {
         high = middle - 1;
      }
   }
   line = static_cast<U32>(mLineRecords[2 * low] >> 8);
   opcode = static_cast<U32>(mLineRecords[2 * low] & 0xFF);
}

const char* CodeBlock::getFileLine(U32 ip) const
{
   LargeStatic static char buffer[Platform::MaxPathLength + 32];
   U32 line = 0;
   U32 opcode = 0;
   findLine(ip, line, opcode);
   strFormat(buffer, sizeof(buffer), "%s (%d)", mName ? mName : "<input>", static_cast<S32>(line));
   return buffer;
}

bool CodeBlock::setBreak(U32 line)
{
   for (U32 i = 0; i < mLineRecordCount; ++i)
   {
      if ((mLineRecords[2 * i] >> 8) == line)
      {
         // The copy is kept but no longer handed out, and the new epoch is meant for calls that
         // remembered it. Clearing the breakpoint does not lift the drop.
         mTranslationDropped = true;
         PreDecoding::bumpCallEpoch();
         rewriteCode(U32(mLineRecords[2 * i + 1]), OpBreakpoint);
         return true;
      }
   }
   return false;
}

void CodeBlock::clearBreak(U32 line)
{
   for (U32 i = 0; i < mLineRecordCount; ++i)
   {
      if ((mLineRecords[2 * i] >> 8) == line)
      {
         // The low byte of the record is the opcode saved by convertLineRecords. Only the line's
         // first record is restored, matching what setBreak overwrote.
         rewriteCode(U32(mLineRecords[2 * i + 1]), mLineRecords[2 * i] & 0xFF);
         return;
      }
   }
}

void CodeBlock::setAllBreaks()
{
   // A block without line records gets no breakpoint, so its translation stays usable.
   mTranslationDropped = mTranslationDropped || mLineRecordCount > 0;
   PreDecoding::bumpCallEpoch();
   for (U32 i = 0; i < mLineRecordCount; ++i)
   {
      // Unlike setBreak, this overwrites the opcode at every record, including several on one
      // line, so clearAllBreaks is needed to restore them all.
      rewriteCode(U32(mLineRecords[2 * i + 1]), OpBreakpoint);
   }
}

void CodeBlock::clearAllBreaks()
{
   for (U32 i = 0; i < mLineRecordCount; ++i)
   {
      rewriteCode(U32(mLineRecords[2 * i + 1]), mLineRecords[2 * i] & 0xFF);
   }
}

U32 CodeBlock::firstBreakableLine(U32 line) const
{
   for (U32 i = 0; i < mLineRecordCount; ++i)
   {
      const U32 recordLine = static_cast<U32>(mLineRecords[2 * i] >> 8);
      if (recordLine >= line)
      {
         return recordLine;
      }
   }
   return 0;
}
