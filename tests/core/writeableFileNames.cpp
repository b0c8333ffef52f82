/*
 * Checks which file names the resource manager lets a program write, and that openFileForWrite
 * obeys the same decision. A test first sets the list of permitted directories with
 * setWriteablePath, then asks about names or opens them; the preferences directory stays permitted
 * beside a list. Names are judged after "." and ".." have been resolved, and the opening tests
 * look at the disk to see what was really created.
 */
#include "support/resourceFolder.h"

#include "core/fileStream.h"

#include <filesystem>
#include <string>

namespace
{
   class WriteableFileNames : public ResourceFolder
   {
   protected:
      void SetUp() override
      {
         // This override replaces the base's set-up, so the base has to be called explicitly.
         ResourceFolder::SetUp();
         std::filesystem::create_directories(path("game"));
         mPrefs = getPrefsPath();
      }

      bool writeable(const std::string& name) { return manager().isWriteableFileName(name.c_str()); }

      std::string mPrefs;
   };

   struct WriteCase
   {
      const char* name; // "@" stands for the test folder, "~" for the preferences directory
      bool writeable;
   };

   // The rows hold for each list in the first test. "@/game/x.cs/.." resolves to the game folder
   // itself, which has no extension. "@/gameData/x.cs" and "~ Backup/x.cs" only begin like a
   // permitted directory, so comparing plain text prefixes would let them through. "@/GAME/x.cs"
   // shows that case counts.
   const WriteCase WriteCases[] = {
      {"@/game/x.cs", true},
      {"@/game/sub/dir/x.cs", true},
      {"@/game//x.cs", true},
      {"@/game/./x.cs", true},
      {"@/game\\sub\\x.cs", true},
      {"@/game/sub/../x.cs", true},
      {"game/x.cs", true},
      {"./game/x.dso", true},
      {"~/prefs.cs", true},
      {"~/deeper/config.cs", true},
      // The last component needs an extension, judged after resolving.
      {"@/game/x", false},
      {"@/game/sub.d/x", false},
      {"@/game/x.cs/..", false},
      {"@/game/", false},
      {"@/game", false},
      // Escapes out of the permitted directories.
      {"@/game/../../etc/x.cs", false},
      {"@/game/../game2/x.cs", false},
      {"@/game/../x.cs", false},
      {"@/game2/x.cs", false},
      {"@/gameData/x.cs", false},
      {"@/GAME/x.cs", false},
      {"@/x.cs", false},
      {"game/../x.cs", false},
      {"../x.cs", false},
      {"/etc/x.cs", false},
      {"~/../x.cs", false},
      {"~/../../../x.cs", false},
      {"~ Backup/x.cs", false},
      {"", false},
   };

   // Only the first character is a placeholder: "~ Backup/x.cs" becomes the preferences path
   // followed by " Backup/x.cs", a sibling of that directory. Other names, the relative and empty
   // ones included, pass unchanged.
   std::string expand(const char* pattern, const std::string& root, const std::string& prefs)
   {
      std::string text = pattern;
      if (!text.empty() && text[0] == '@')
      {
         return root + text.substr(1);
      }
      if (!text.empty() && text[0] == '~')
      {
         return prefs + text.substr(1);
      }
      return text;
   }

   TEST_F(WriteableFileNames, OnlyInsideTheListedDirectoriesAndThePreferences)
   {
      // Five spellings of the same permission: plain, with a trailing slash, as second entry,
      // relative, and between empty entries. They must give the same answers.
      const std::string lists[] = {path("game"), path("game") + "/", path("elsewhere") + ";" + path("game"),
                                   "game", path("elsewhere") + ";;" + path("game") + ";"};
      for (const std::string& list : lists)
      {
         manager().setWriteablePath(list.c_str());
         for (const WriteCase& writeCase : WriteCases)
         {
            const std::string name = expand(writeCase.name, mRoot, mPrefs);
            EXPECT_EQ(writeable(name), writeCase.writeable) << "list '" << list << "', name '" << name << "'";
         }
      }
      // Asked directly, because the writeable helper takes a std::string, which cannot be made
      // from a null pointer.
      EXPECT_FALSE(manager().isWriteableFileName(nullptr));
   }

   TEST_F(WriteableFileNames, AnEmptyListAllowsAnyNamedFile)
   {
      manager().setWriteablePath("");
      EXPECT_TRUE(writeable("/etc/x.cs"));
      EXPECT_TRUE(writeable("x"));
      EXPECT_FALSE(writeable(""));
   }

   TEST_F(WriteableFileNames, EmptyEntriesAllowNothing)
   {
      // Unlike the empty list, a list of empty entries still restricts: nothing but the
      // preferences is left.
      manager().setWriteablePath(";;");
      EXPECT_FALSE(writeable(path("game/x.cs")));
      EXPECT_TRUE(writeable(mPrefs + "/x.cs"));
   }

   TEST_F(WriteableFileNames, TheRootAllowsEverything)
   {
      manager().setWriteablePath("/");
      EXPECT_TRUE(writeable("/etc/x.cs"));
      EXPECT_FALSE(writeable("/etc/x"));
   }

   TEST_F(WriteableFileNames, NamesTooLongToResolveAreRefused)
   {
      manager().setWriteablePath(path("game").c_str());
      // The name lies inside game and has an extension, so its length is the only reason to refuse
      // it.
      EXPECT_FALSE(writeable(path("game/") + std::string(Platform::MaxPathLength, 'x') + ".cs"));
   }

   TEST_F(WriteableFileNames, OpenForWriteMakesTheDirectoriesAndTheFileKnown)
   {
      manager().setWriteablePath(path("game").c_str());
      FileStream stream;
      ASSERT_TRUE(manager().openFileForWrite(path("game/saved/deep/x.txt").c_str(), stream));
      EXPECT_TRUE(stream.writeLine("written"));
      stream.close();
      EXPECT_EQ(readFile("game/saved/deep/x.txt"), "written\r\n");

      ResourceObject* object = manager().find(path("game/saved/deep/x.txt").c_str());
      ASSERT_NE(object, nullptr);
      EXPECT_EQ(object->mFlags, U32(ResourceObject::PlainFile));
      // The record says 0 although 9 bytes were written, "written" and the line end; the load
      // below must still return them all.
      EXPECT_EQ(object->mFileSize, 0u);
      Resource<TextResource> text(manager().load(path("game/saved/deep/x.txt").c_str()));
      ASSERT_FALSE(text.isNull());
      EXPECT_EQ(text->mText, "written\r\n");
   }

   TEST_F(WriteableFileNames, OpenForWriteAppendsWhenAsked)
   {
      manager().setWriteablePath(path("game").c_str());
      writeFile("game/log.txt", "one");
      FileStream stream;
      ASSERT_TRUE(manager().openFileForWrite(path("game/log.txt").c_str(), stream, File::WriteAppend));
      EXPECT_TRUE(stream.write(3, "two"));
      stream.close();
      EXPECT_EQ(readFile("game/log.txt"), "onetwo");
   }

   TEST_F(WriteableFileNames, OpenForWriteIntoThePreferences)
   {
      manager().setWriteablePath(path("game").c_str());
      FileStream stream;
      ASSERT_TRUE(manager().openFileForWrite((mPrefs + "/config.cs").c_str(), stream));
      stream.close();
      EXPECT_TRUE(std::filesystem::is_regular_file(mPrefs + "/config.cs"));
      EXPECT_NE(manager().find((mPrefs + "/config.cs").c_str()), nullptr);
   }

   TEST_F(WriteableFileNames, OpenForWriteRefusesWithoutCreatingAnything)
   {
      manager().setWriteablePath(path("game").c_str());
      FileStream stream;
      EXPECT_FALSE(manager().openFileForWrite(path("game/../outside/x.txt").c_str(), stream));
      EXPECT_FALSE(manager().openFileForWrite(path("game2/x.txt").c_str(), stream));
      EXPECT_FALSE(std::filesystem::exists(path("outside")));
      EXPECT_FALSE(std::filesystem::exists(path("game2")));

      manager().setWriteablePath("");
      // An empty list permits even a bare name in isWriteableFileName, as "x" shows above, so this
      // refusal comes from the opening itself.
      EXPECT_FALSE(manager().openFileForWrite("x.txt", stream)) << "the name needs a directory";
      EXPECT_FALSE(std::filesystem::exists(path("x.txt")));
   }

   TEST_F(WriteableFileNames, OpenForWriteOpensTheCheckedPathNotWhereALinkLeads)
   {
      manager().setWriteablePath(path("game").c_str());
      std::filesystem::create_directories(path("outside/sub"));
      // Followed by the file system, game/link/../x.txt would go through outside/sub and end at
      // outside/x.txt. Resolved as text, "link/.." cancels out and the name is game/x.txt, the
      // path that was checked and has to be opened.
      std::filesystem::create_directory_symlink(path("outside/sub"), path("game/link"));
      FileStream stream;
      ASSERT_TRUE(manager().openFileForWrite(path("game/link/../x.txt").c_str(), stream));
      stream.close();
      EXPECT_TRUE(std::filesystem::exists(path("game/x.txt")));
      EXPECT_FALSE(std::filesystem::exists(path("outside/x.txt")));
   }
}
