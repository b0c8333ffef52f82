/*
 * Runs the script dialog objects against a scripted user instead of a real dialog. The fixture
 * installs answerDialog as the host's dialog source, and a script's Execute ends up there: the
 * request is copied into gUser and the prepared texts go back as the choice. The tests then
 * compare both ends, the fields the script reads back and the request the host received. A test
 * has to fill gUser after SetUp, which resets it, and before it calls Execute.
 */
#include "support/scriptSimTest.h"

#include "host/hostFileDialog.h"
#include "platform/platformFileSystem.h"
#include "support/scratchHome.h"
#include "windows/winPlatformState.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
   // The user at the other end of the host's file dialog: answers with the texts it was given
   // (or cancels when there are none) and remembers what it was asked.
   struct ScriptedUser
   {
      // For several files the first text is the folder and the others are names relative to it. A
      // single choice is one full path.
      std::vector<std::string> answer;
      bool severalFiles = false;

      // From here down the fields are written by answerDialog. The tests set the two above and
      // read these.
      int shown = 0;
      bool modalWhileShown = false;
      bool save = false;
      bool overwritePrompt = false;
      bool multipleFiles = false;
      bool chooseFolder = false;
      std::string title;
      std::string initialFolder;
      std::string initialFile;
      std::string folderMustContain;
      std::vector<std::string> filters;
   };

   // Shared through a global because the dialog source is a plain function, which cannot reach the
   // fixture.
   ScriptedUser gUser;

   bool answerDialog(const Host::FileDialogRequest& request, Host::FileDialogChoice& choice)
   {
      gUser.shown++;
      // Has to be noted during the call, because the flag is down again once Execute has returned.
      gUser.modalWhileShown = winState.menuActive;
      gUser.save = request.save;
      gUser.overwritePrompt = request.overwritePrompt;
      gUser.multipleFiles = request.multipleFiles;
      gUser.chooseFolder = request.chooseFolder;
      gUser.title = request.title;
      gUser.initialFolder = request.initialFolder;
      gUser.initialFile = request.initialFile;
      gUser.folderMustContain = request.folderMustContain;
      // Unlike the assigned fields above, the list would grow if one test showed a second dialog.
      gUser.filters.clear();
      // The filters are null-terminated strings in a row, closed by an empty one: "A\0*.a\0\0"
      // gives "A" and "*.a". The + 1 steps over each terminator, and a list that starts with the
      // empty string gives no filters.
      for (const char* filter = request.filters; *filter != '\0'; filter += std::strlen(filter) + 1)
      {
         gUser.filters.push_back(filter);
      }
      for (const std::string& text : gUser.answer)
      {
         choice.add(text.c_str());
      }
      choice.setSeveralFiles(gUser.severalFiles);
      // False tells the host that the user cancelled, so a test that leaves the answer empty tests
      // the cancelled path.
      return !gUser.answer.empty();
   }

   class FileDialogs : public ScriptSimTest
   {
   protected:
      void SetUp() override
      {
         ScriptSimTest::SetUp();
         ASSERT_TRUE(mHome.enter("orbrix-dialogs"));
         // Read after entering the scratch home, because relative paths given to the dialogs are
         // expected to resolve against this directory.
         mRoot = std::filesystem::current_path().string();
         // The folders must exist because DefaultPath refuses a path that is no folder. The
         // fixture creates no files, so chosen names such as a.png are just texts.
         std::filesystem::create_directories(mRoot + "/art/maps");
         gUser = ScriptedUser();
         Host::setFileDialogSource(&answerDialog);
      }

      void TearDown() override
      {
         // The source outlives the fixture unless it is taken out here, and later tests in the
         // process would then get this scripted user.
         Host::setFileDialogSource(nullptr);
         mHome.leave();
         ScriptSimTest::TearDown();
      }

      ScratchHome mHome;
      std::string mRoot;
   };
}

TEST_F(FileDialogs, SeveralChosenFilesBecomeIndexedFieldsAndLeaveFileNameAlone)
{
   // Three texts make two files: the folder joined with "a.png" gives art/a.png, and with
   // "maps/b.png" it gives art/maps/b.png. Hence a fileCount of 2.
   gUser.answer = {mRoot + "/art", "a.png", "maps/b.png"};
   gUser.severalFiles = true;
   run("$d = new OpenFileDialog() { MultipleFiles = true; };"
       "$ok = $d.Execute();");
   EXPECT_EQ(variable("$ok"), "1");
   EXPECT_TRUE(gUser.multipleFiles);
   EXPECT_TRUE(gUser.modalWhileShown);
   EXPECT_FALSE(winState.menuActive);
   EXPECT_EQ(run("return $d.files0;"), mRoot + "/art/a.png");
   EXPECT_EQ(run("return $d.files1;"), mRoot + "/art/maps/b.png");
   EXPECT_EQ(run("return $d.fileCount;"), "2");
   EXPECT_EQ(run("return $d.FileName;"), "");
}

TEST_F(FileDialogs, OneFileOfAMultipleSelectionIsStillAnIndexedField)
{
   // The flag severalFiles stays false here, so the text is a full path and no folder is put in
   // front. The dialog's own MultipleFiles setting is what sends the result to files0.
   gUser.answer = {mRoot + "/art/a.png"};
   run("$d = new OpenFileDialog() { MultipleFiles = \"1\"; }; $d.Execute();");
   EXPECT_EQ(run("return $d.files0;"), mRoot + "/art/a.png");
   EXPECT_EQ(run("return $d.fileCount;"), "1");
   EXPECT_EQ(run("return $d.MultipleFiles;"), "true");
   EXPECT_EQ(run("return $d.MustExist;"), "true");
}

TEST_F(FileDialogs, AnAcceptedPathIsTheFileNameWhichScriptsCannotSet)
{
   gUser.answer = {mRoot + "/art/Saved Game.sav"};
   // The write to FileName has to be ignored before Execute as well as after it, so the test tries
   // both. The space in the answer checks that the path is not cut.
   run("$d = new SaveFileDialog() { OverwritePrompt = false; Title = \"Save as\"; };"
       "$d.FileName = \"/etc/passwd\";");
   EXPECT_EQ(run("return $d.FileName;"), "");
   EXPECT_EQ(run("return $d.Execute();"), "1");
   EXPECT_TRUE(gUser.save);
   EXPECT_FALSE(gUser.overwritePrompt);
   EXPECT_EQ(gUser.title, "Save as");
   EXPECT_EQ(run("return $d.FileName;"), mRoot + "/art/Saved Game.sav");
   run("$d.FileName = \"x\";");
   EXPECT_EQ(run("return $d.FileName;"), mRoot + "/art/Saved Game.sav");
   EXPECT_EQ(run("return $d.OverwritePrompt;"), "false");
}

TEST_F(FileDialogs, ACancelledDialogChangesNothing)
{
   // SetUp left the answer empty, so the first Execute is shown once and cancelled.
   run("$d = new OpenFileDialog();");
   EXPECT_EQ(run("return $d.Execute();"), "0");
   EXPECT_EQ(gUser.shown, 1);
   EXPECT_EQ(run("return $d.FileName;"), "");
   // A cancelled dialog leaves the count as an empty text, not as "0".
   EXPECT_EQ(run("return $d.fileCount;"), "");

   // Without a scripted user this host has no dialog to show.
   Host::setFileDialogSource(nullptr);
   // With a usable answer in place, the 0 below can come only from the missing dialog source and
   // not from a cancel.
   gUser.answer = {mRoot + "/art/a.png"};
   EXPECT_EQ(run("return $d.Execute();"), "0");
   EXPECT_EQ(run("return $d.FileName;"), "");
}

TEST_F(FileDialogs, AFolderDialogAnswersWithTheFolderAndAsksForItsFile)
{
   gUser.answer = {mRoot + "/art/maps"};
   // The script's fileMustExist arrives in the request as folderMustContain. The fixture puts no
   // main.cs into art/maps and the answer is still accepted, so the condition is passed on to the
   // dialog rather than checked on its result.
   run("$d = new OpenFolderDialog() { fileMustExist = \"main.cs\"; };");
   EXPECT_EQ(run("return $d.Execute();"), "1");
   EXPECT_TRUE(gUser.chooseFolder);
   EXPECT_FALSE(gUser.save);
   EXPECT_EQ(gUser.folderMustContain, "main.cs");
   EXPECT_EQ(run("return $d.FileName;"), mRoot + "/art/maps");
}

TEST_F(FileDialogs, EveryFilterOfALongListReachesTheDialog)
{
   std::string filters;
   for (int i = 0; i < 12; i++)
   {
      // Builds pairs of description and pattern, all joined by "|". Twelve pairs become 24
      // separate strings at the dialog.
      filters += (i ? "|" : "") + std::string("Pictures of kind ") + std::to_string(i) + " (*.k" +
                 std::to_string(i) + ")|*.k" + std::to_string(i);
   }
   // Keeps the test meaningful: the list is 377 characters long, and a shorter one would not show
   // that long lists survive.
   ASSERT_GT(filters.size(), 255u);
   gUser.answer = {mRoot + "/art/a.png"};
   run("$d = new OpenFileDialog() { Filters = \"" + filters + "\"; }; $d.Execute();");
   ASSERT_EQ(gUser.filters.size(), 24u);
   // Pair 11 sits at 2 * 11 = 22 with its description and at 23 with its pattern, so a list cut
   // short would fail here.
   EXPECT_EQ(gUser.filters[22], "Pictures of kind 11 (*.k11)");
   EXPECT_EQ(gUser.filters[23], "*.k11");
   EXPECT_EQ(run("return $d.Filters;"), filters);
}

TEST_F(FileDialogs, DefaultPathsAreMadeFullAndKeptOnlyForFolders)
{
   run("$d = new OpenFileDialog();");
   EXPECT_EQ(run("return $d.DefaultPath;"), std::string(Platform::getCurrentDirectory()));

   // The relative path becomes a full one and loses its trailing slash.
   run("$d.DefaultPath = \"art/maps/\";");
   EXPECT_EQ(run("return $d.DefaultPath;"), mRoot + "/art/maps");
   // There is no such folder, so the value set before stays in place.
   run("$d.DefaultPath = \"art/none\";");
   EXPECT_EQ(run("return $d.DefaultPath;"), mRoot + "/art/maps");

   // Drops whatever was printed so far, so that the comparison below sees the message for the
   // overlong path alone.
   mCapture.clear();
   const std::string tooLong = "/" + std::string(600, 'p');
   run("$d.DefaultPath = \"" + tooLong + "\";");
   EXPECT_EQ(run("return $d.DefaultPath;"), mRoot + "/art/maps");
   EXPECT_EQ(printed(), std::vector<std::string>{"FileDialog - Invalid Default Path Specified!"});

   // The ".." is resolved in the text. Unlike DefaultPath, the default file is kept although
   // nothing exists under that name.
   run("$d.DefaultFile = \"art/../art/a.png\";");
   EXPECT_EQ(run("return $d.DefaultFile;"), mRoot + "/art/a.png");
   gUser.answer = {mRoot + "/art/a.png"};
   run("$d.Execute();");
   EXPECT_EQ(gUser.initialFolder, mRoot + "/art/maps");
   EXPECT_EQ(gUser.initialFile, mRoot + "/art/a.png");

   // An empty path is no folder either, yet it is accepted and clears the default.
   run("$d.DefaultPath = \"\";");
   EXPECT_EQ(run("return $d.DefaultPath;"), "");
}

TEST_F(FileDialogs, TheLastFilePathIsTheFirstDefaultWhenItIsAFolder)
{
   // The variable is read when a dialog is created: $a keeps art although the variable changes
   // afterwards, and $b falls back to the current directory because "nothing" is no folder. The
   // last assignment empties the variable again so that it cannot influence later dialogs.
   run("$Tools::FileDialogs::LastFilePath = \"" + mRoot +
       "/art\"; $a = new SaveFileDialog();"
       "$Tools::FileDialogs::LastFilePath = \"" +
       mRoot +
       "/nothing\"; $b = new SaveFileDialog();"
       "$Tools::FileDialogs::LastFilePath = \"\";");
   EXPECT_EQ(run("return $a.DefaultPath;"), mRoot + "/art");
   EXPECT_EQ(run("return $b.DefaultPath;"), std::string(Platform::getCurrentDirectory()));
   EXPECT_EQ(run("return $a.ChangePath;"), "false");
   run("$a.ChangePath = true;");
   EXPECT_EQ(run("return $a.ChangePath;"), "true");
}
