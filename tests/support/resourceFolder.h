#pragma once
// A game folder per test with the resource manager over it. The manager is created after the
// string table, as the start-up does, and the console variables it bound are dropped before the
// table goes.

#include "support/scratchFolder.h"

#include "console/consoleTypes.h"
#include "console/scriptEvalState.h"
#include "core/resManager.h"
#include "core/scratchAllocator.h"
#include "core/stream.h"
#include "platform/platformFileSystem.h"
#include "platform/platformPaths.h"

#include <string>

// What the test create function builds: the file's text.
class TextResource : public ResourceInstance
{
public:
   explicit TextResource(std::string text) : mText(std::move(text)) { smLiving++; }
   ~TextResource() override { smLiving--; }

   std::string mText;
   static inline S32 smLiving = 0;
   static inline S32 smBuilt = 0;
};

// Another instance type, for handles of the wrong type.
class OtherResource : public ResourceInstance
{
};

inline ResourceInstance* createTextResource(Stream& stream)
{
   std::string text(stream.getStreamSize(), '\0');
   if (!text.empty() && !stream.read(static_cast<U32>(text.size()), text.data()))
   {
      return nullptr;
   }
   TextResource::smBuilt++;
   return new TextResource(text);
}

inline ResourceInstance* createNothing(Stream&)
{
   return nullptr;
}

class ResourceFolder : public ScratchFolder
{
protected:
   void SetUp() override
   {
      ScratchFolder::SetUp();
      ScratchAllocator::create();
      // The manager binds its preference to a console type.
      ConsoleBaseType::declareAll();
      ConsoleBaseType::initialize();
      ResourceManager::create();
      gResourceManager->registerExtension(".txt", createTextResource);
      TextResource::smLiving = 0;
      TextResource::smBuilt = 0;
   }

   void TearDown() override
   {
      ResourceManager::destroy();
      EXPECT_EQ(TextResource::smLiving, 0);
      ScratchAllocator::destroy();
      Platform::clearExcludedDirectories();
      gEvalState.globalVars.reset();
      ScratchFolder::TearDown();
   }

   // Makes every file under the folder known as a plain file, archives left unmounted.
   void mount(const std::string& relative = "") { gResourceManager->addPath(path(relative).c_str(), true); }

   static ResourceManager& manager() { return *gResourceManager; }
};
