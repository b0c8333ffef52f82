/*
 * Checks how getPrefsPath builds the place for preference files from the data home, a company and
 * a product folder and an optional file name. Each test works in a scratch folder with both name
 * variables empty, and the captured console shows whether a refusal was reported.
 */
#include "support/consoleCapture.h"
#include "support/scratchFolder.h"

#include "platform/platformFileSystem.h"
#include "platform/platformPaths.h"

#include <string>

namespace
{
   class PreferencesPath : public ScratchFolder
   {
   protected:
      // What the console prints during the test.
      ConsoleCapture mConsole;

      void SetUp() override
      {
         ScratchFolder::SetUp();
         // Empty variables select the default names, and values left by another test cannot leak
         // in.
         Con::setVariable("$Game::CompanyName", "");
         Con::setVariable("$Game::ProductName", "");
         // Drops whatever the setup printed, so that the tests can count messages from zero.
         mConsole.clear();
      }
   };

   TEST_F(PreferencesPath, DefaultsUnderTheDataHome)
   {
      EXPECT_STREQ(getPrefsPath(), (mRoot + "/data/Quillmoor/Orbrix Game Builder").c_str());
      EXPECT_STREQ(getPrefsPath("prefs.cs"),
                   (mRoot + "/data/Quillmoor/Orbrix Game Builder/prefs.cs").c_str());
      EXPECT_STREQ(getPrefsPath("keys/map.cs"),
                   (mRoot + "/data/Quillmoor/Orbrix Game Builder/keys/map.cs").c_str());
      // The data home is made when missing; the company and product folders are not.
      EXPECT_TRUE(Platform::isDirectory((mRoot + "/data").c_str()));
      EXPECT_FALSE(Platform::isDirectory((mRoot + "/data/Quillmoor").c_str()));
      EXPECT_TRUE(mConsole.texts().empty());
   }

   TEST_F(PreferencesPath, CompanyAndProductFromTheirVariables)
   {
      Con::setVariable("$Game::CompanyName", "Acme");
      Con::setVariable("$Game::ProductName", "Rocket Run");
      EXPECT_STREQ(getPrefsPath("prefs.cs"), (mRoot + "/data/Acme/Rocket Run/prefs.cs").c_str());
      // Each name falls back by itself: the company set above stays while the product returns to
      // its default.
      Con::setVariable("$Game::ProductName", "");
      EXPECT_STREQ(getPrefsPath(), (mRoot + "/data/Acme/Orbrix Game Builder").c_str());
   }

   TEST_F(PreferencesPath, WithoutADataHomeTheHomeDirectoryIsUsed)
   {
      // Unset, empty and relative values are treated alike: none of them names a usable data home.
      for (const char* dataHome : {static_cast<const char*>(nullptr), "", "relative/data"})
      {
         if (dataHome == nullptr)
         {
            unsetenv("XDG_DATA_HOME");
         }
         else
         {
            setenv("XDG_DATA_HOME", dataHome, 1);
         }
         EXPECT_STREQ(Platform::getUserDataDirectory(), (mRoot + "/home/.local/share").c_str());
         EXPECT_STREQ(getPrefsPath(), (mRoot + "/home/.local/share/Quillmoor/Orbrix Game Builder").c_str());
      }
      EXPECT_TRUE(Platform::isDirectory((mRoot + "/home/.local/share").c_str()));
   }

   TEST_F(PreferencesPath, RelativeNamesAreRefused)
   {
      // A part that is "." or ".." is refused wherever it stands in the name, and so is a leading
      // "~".
      for (const char* name :
           {"../prefs.cs", "keys/../../x.cs", "./prefs.cs", "a/./b.cs", "~/prefs.cs", ".."})
      {
         // Cleared for each name, so that exactly one message per refusal can be demanded.
         mConsole.clear();
         EXPECT_EQ(getPrefsPath(name), nullptr) << name;
         ASSERT_EQ(mConsole.texts().size(), 1u) << name;
         EXPECT_EQ(mConsole.texts()[0],
                   "getPrefsPath - Filename (" + std::string(name) + ") cannot be relative.");
      }
      // Dots inside a name are fine.
      EXPECT_NE(getPrefsPath("a.b.cs"), nullptr);
      EXPECT_NE(getPrefsPath(".hidden"), nullptr);
   }

   TEST_F(PreferencesPath, APathThatDoesNotFitIsRefused)
   {
      // The name alone has 1024 characters, before the folders in front of it are counted.
      const std::string longName(1024, 'n');
      EXPECT_EQ(getPrefsPath(longName.c_str()), nullptr);
      EXPECT_EQ(mConsole.texts().size(), 1u);
   }
}
