/*
 * Checks which folders are skipped by directory listings and by a mount. The names come from a
 * preference, and hidden folders are skipped only if it lists them.
 */
#include "support/resourceFolder.h"

#include "console/console.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
   class ResourceScans : public ResourceFolder
   {
   protected:
      void SetUp() override
      {
         ResourceFolder::SetUp();
         writeFile("game/main.cs", "main");
         writeFile("game/.hidden/secret.txt", "hidden");
         writeFile("game/.svn/entries", "x");
         writeFile("game/CVS/Root", "x");
         writeFile("game/art/a.png", "x");
      }

      std::vector<std::string> subdirectories()
      {
         Vector<StringTableEntry> names;
         Platform::dumpDirectories(path("game").c_str(), names, 0);
         std::vector<std::string> result(names.begin(), names.end());
         // The file system promises no order for its entries, so the names are sorted before they
         // are compared.
         std::sort(result.begin(), result.end());
         return result;
      }
   };

   TEST_F(ResourceScans, ThePreferenceNamesTheSkippedFolders)
   {
      EXPECT_STREQ(Con::getVariable("$Pref::ResourceManager::excludedDirectories"), ".svn;CVS");
      EXPECT_EQ(subdirectories(), (std::vector<std::string>{"/.hidden", "/art"}));

      Con::setVariable("$Pref::ResourceManager::excludedDirectories", "art;.hidden");
      // The new value replaces the default instead of adding to it, so the two sets of folders
      // change places.
      EXPECT_EQ(subdirectories(), (std::vector<std::string>{"/.svn", "/CVS"}));
   }

   TEST_F(ResourceScans, HiddenFilesBecomeKnownAndLinkLoopsEnd)
   {
      std::filesystem::create_directory_symlink(path("game"), path("game/art/loop"));
      // With this second link the loops cross: art leads to the root, and .hidden leads back to
      // art. The mount must still return.
      std::filesystem::create_directory_symlink(path("game/art"), path("game/.hidden/back"));
      mount("game");
      EXPECT_NE(manager().find(path("game/.hidden/secret.txt").c_str()), nullptr);
      EXPECT_NE(manager().find(path("game/art/a.png").c_str()), nullptr);
      EXPECT_NE(manager().find(path("game/main.cs").c_str()), nullptr);
      EXPECT_EQ(manager().find(path("game/art/loop/main.cs").c_str()), nullptr) << "the loop is not entered";
   }
}
