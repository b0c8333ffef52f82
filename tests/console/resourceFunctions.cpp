// The resource manager's script functions, called as scripts call them.
#include "support/consoleCapture.h"
#include "support/consoleStateFixture.h"
#include "support/nativeCall.h"
#include "support/scratchHome.h"

#include "console/console.h"
#include "core/resManager.h"
#include "core/stream.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
   // Carries no data: the tests need only an instance whose presence or absence can be seen, so
   // the file's contents are not parsed.
   class TextInstance : public ResourceInstance
   {
   };

   ResourceInstance* createTextInstance(Stream&)
   {
      return new TextInstance;
   }

   class ResourceFunctionTest : public ConsoleStateTest
   {
   protected:
      void SetUp() override
      {
         // A failed assertion in SetUp makes the test framework skip the test body, so nothing
         // runs outside the scratch folder.
         ASSERT_TRUE(mHome.enter("orbrix-resfunctions"));
         mRoot = mHome.mRoot;
         Con::init();
         // Gives the manager a way to build an instance for .txt files, which the purge test needs
         // in order to have something to drop.
         gResourceManager->registerExtension(".txt", createTextInstance);
      }

      void TearDown() override
      {
         mHome.leave();
         ConsoleStateTest::TearDown();
      }

      static std::string call(std::vector<const char*> argv) { return callNative(argv); }

      std::string path(const std::string& relative) const { return mRoot + "/" + relative; }

      void writeFile(const std::string& relative, const std::string& contents) const
      {
         // An ofstream does not create missing folders, so the parent folders come first.
         std::filesystem::create_directories(std::filesystem::path(path(relative)).parent_path());
         // The temporary stream is closed at the end of this statement, so the contents are on
         // disk before a script function scans the folder.
         std::ofstream(path(relative), std::ios::binary) << contents;
      }

      // Asks the manager and not the disk: a file that exists but was not added, or was removed
      // again, counts as unknown.
      bool known(const std::string& relative) const
      {
         return gResourceManager->find(path(relative).c_str()) != nullptr;
      }

      ScratchHome mHome;
      std::string mRoot;
   };
}

TEST_F(ResourceFunctionTest, AddAndRemoveResourcePaths)
{
   writeFile("art/a.png", "a");
   writeFile("art/b.txt", "b");
   // Only a real archive would be mounted; this one shows whether mounting was tried.
   writeFile("art/pack.zip", "no archive");
   EXPECT_EQ(call({"addResPath", path("art").c_str(), "true"}), "");
   EXPECT_TRUE(known("art/a.png"));
   EXPECT_TRUE(known("art/pack.zip"));

   // The leading star stands for the scratch folder's path. The pattern takes out the .png entry
   // alone, and the file itself stays on disk, so adding the folder again finds it.
   EXPECT_EQ(call({"removeResPath", "*/art/*.png"}), "");
   EXPECT_FALSE(known("art/a.png"));
   EXPECT_TRUE(known("art/b.txt"));
   call({"addResPath", path("art").c_str()});
   EXPECT_TRUE(known("art/a.png"));

   ConsoleCapture capture;
   EXPECT_EQ(call({"addResPath"}), "");
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{
                                 "::addResPath - wrong number of arguments.",
                                 "usage: (path, [ignoreZips=false]) Add a path to the resource manager"}));
}

TEST_F(ResourceFunctionTest, ModPathsAreSplitAtSemicolons)
{
   writeFile("common/a.txt", "a");
   writeFile("game/b.txt", "b");
   EXPECT_EQ(call({"getModPaths"}), "");

   // Empty names between, before and after the semicolons are dropped, so five semicolons come
   // back as one.
   EXPECT_EQ(call({"setModPaths", ";common;;game;"}), "");
   EXPECT_EQ(call({"getModPaths"}), "common;game");
   EXPECT_TRUE(known("common/a.txt"));
   EXPECT_TRUE(known("game/b.txt"));

   // The list is read up to its 511th character, so the last name is cut.
   const std::string longList = std::string(503, ';') + "common;game";
   // 503 semicolons and "common;" make 510 characters, so the 511th is the "g" of "game". No
   // folder has that name, so it is reported and left out of the list.
   ConsoleCapture capture;
   call({"setModPaths", longList.c_str()});
   EXPECT_EQ(call({"getModPaths"}), "common");
   EXPECT_EQ(capture.texts(), std::vector<std::string>{"setModPaths: invalid mod path directory name: 'g'"});
}

TEST_F(ResourceFunctionTest, PurgeResourcesDropsUnlockedInstances)
{
   writeFile("a.txt", "a");
   call({"addResPath", mRoot.c_str()});
   ResourceObject* object = gResourceManager->load(path("a.txt").c_str());
   ASSERT_NE(object, nullptr);
   // The load above holds a lock on the object, and a purge drops only what nobody has locked.
   gResourceManager->unlock(object);
   EXPECT_EQ(call({"purgeResources"}), "");
   // The object outlives the purge and may still be read; only its instance is gone.
   EXPECT_EQ(object->mInstance, nullptr);
   EXPECT_EQ(call({"isUsingVFS"}), "0");
}
