#include "console/codeBlock.h"

#include "platform/platformMemory.h"

namespace
{
   CodeBlock* sCodeBlockList = nullptr;
   CodeBlock* sRunningBlock = nullptr;
}

CodeBlock::CodeBlock()
   : mName(nullptr), mFullPath(nullptr), mModName(nullptr), mMainDirectory(StringTable::insert("")),
     mGlobalStrings(nullptr), mGlobalStringsSize(0), mFunctionStrings(nullptr), mFunctionStringsSize(0),
     mGlobalFloats(nullptr), mGlobalFloatCount(0), mFunctionFloats(nullptr), mFunctionFloatCount(0),
     mCode(nullptr), mCodeSize(0), mLineRecordCount(0), mLineRecords(nullptr), mBreakList(nullptr),
     mBreakListSize(0), mReferenceCount(0), mNextBlock(nullptr)
{
}

CodeBlock::~CodeBlock()
{
   freeGlobalTables();
   memFree(mFunctionStrings);
   memFree(mFunctionFloats);
   memFree(mCode);
   memFree(mBreakList);
}

CodeBlock* CodeBlock::getCodeBlockList()
{
   return sCodeBlockList;
}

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

void CodeBlock::addReference()
{
   ++mReferenceCount;
}

void CodeBlock::releaseReference()
{
   if (--mReferenceCount == 0)
   {
      removeFromList();
      delete this;
   }
}

void CodeBlock::freeGlobalTables()
{
   memFree(mGlobalStrings);
   mGlobalStrings = nullptr;
   mGlobalStringsSize = 0;
   memFree(mGlobalFloats);
   mGlobalFloats = nullptr;
   mGlobalFloatCount = 0;
}

CodeBlock* CodeBlock::getRunningBlock()
{
   return sRunningBlock;
}

void CodeBlock::setRunningBlock(CodeBlock* block)
{
   sRunningBlock = block;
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
