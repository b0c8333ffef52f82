#pragma once
// A fresh game folder per test with the console started and the resource manager over the
// folder: the current directory, the main script directory, HOME, XDG_DATA_HOME and TMPDIR all
// point into it while the test runs.

#include "support/consoleStateFixture.h"
#include "support/scratchHome.h"

#include "console/console.h"
#include "core/resManager.h"
#include "core/scratchAllocator.h"
#include "platform/platformFileSystem.h"
#include "platform/platformPaths.h"

#include <filesystem>
#include <fstream>
#include <string>

class ScriptFileTest : public ConsoleStateTest, protected ScratchHome
{
protected:
   void SetUp() override
   {
      ASSERT_TRUE(enter("orbrix-scripts"));
      Con::init();
      ScratchAllocator::create();
      // A fresh resource manager for the folder of this test, in place of the program's one.
      ResourceManager::destroy();
      ResourceManager::create();
      Platform::setMainScriptDirectory(mRoot.c_str());
   }

   void TearDown() override
   {
      ResourceManager::destroy();
      ResourceManager::create();
      ScratchAllocator::destroy();
      Platform::setMainScriptDirectory(nullptr);
      leave();
      ConsoleStateTest::TearDown();
   }

   // Writes the file and makes it known to the resource manager, as a directory scan would.
   void writeFile(const std::string& relative, const std::string& contents) const
   {
      const std::filesystem::path file(path(relative));
      std::filesystem::create_directories(file.parent_path());
      std::ofstream(file, std::ios::binary) << contents;
      ResourceObject* object = gResourceManager->createResource(
         file.parent_path().c_str(), StringTable::insert(file.filename().c_str(), true));
      ASSERT_NE(object, nullptr);
      object->mFlags = ResourceObject::PlainFile;
      object->mFileSize = static_cast<U32>(contents.size());
   }

   bool exists(const std::string& relative) const { return std::filesystem::exists(path(relative)); }

   // Moves the file's last-write time by seconds.
   void age(const std::string& relative, S32 seconds) const
   {
      const std::filesystem::path file(path(relative));
      std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) +
                                                std::chrono::seconds(seconds));
   }
};
