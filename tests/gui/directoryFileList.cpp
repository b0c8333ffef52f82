// The directory file list: the files of one folder matched against tab-separated patterns, a path
// that names no folder refused with the old list kept, rebuilds that empty the selection, and the
// double click it reports a second time; and the directory tree class, which never wakes.
#include "support/consoleCapture.h"
#include "support/guiTestFixture.h"
#include "support/scratchHome.h"

#include "gui/controls/guiDirectoryFileListCtrl.h"

#include <algorithm>
#include <fstream>

namespace
{
   // The list under test is woken in the scratch folder, and the tests then drive it from script
   // with setFilter and setPath. Both rebuild the rows, so row numbers and selections hold only
   // until the next such call.
   class DirectoryFileList : public GuiCanvasTest
   {
   protected:
      void SetUp() override
      {
         GuiCanvasTest::SetUp();
         ASSERT_TRUE(mHome.enter("orbrix-file-list"));
         // "d.PNG" shows whether matching ignores case, and "sub/e.png" shows that a listing
         // doesn't go down into subfolders. The files are written before the control is added,
         // because waking is what reads the folder.
         for (const char* name : {"a.png", "b.cs", "c.txt", "d.PNG", "sub/e.png"})
         {
            // Creates "sub" for the last name; for the others the parent is the scratch folder
            // itself.
            std::filesystem::create_directories(std::filesystem::path(mHome.path(name)).parent_path());
            std::ofstream(mHome.path(name)) << "x";
         }
         run("new GuiControlProfile(ListProfile) { fontType = \"Arial\"; fontSize = 14; };"
             "new GuiControl(Content) { extent = \"1024 768\"; }; Canvas.setContent(Content);"
             "new GuiDirectoryFileListCtrl(Files) { profile = ListProfile; };"
             "Content.add(Files);");
         mFiles = control<GuiDirectoryFileListCtrl>("Files");
      }

      // The canvas and its controls go before the scratch folder is left.
      void TearDown() override
      {
         GuiCanvasTest::TearDown();
         mHome.leave();
      }

      // The listed names, sorted, joined by spaces.
      std::string names() const
      {
         // The names are sorted here, so the checks don't depend on the order in which the
         // platform lists a folder.
         std::vector<std::string> listed;
         for (U32 i = 0; i < mFiles->getItemCount(); i++)
         {
            listed.push_back(mFiles->getItem(i).text);
         }
         std::sort(listed.begin(), listed.end());
         std::string joined;
         for (const std::string& name : listed)
         {
            joined += (joined.empty() ? "" : " ") + name;
         }
         return joined;
      }

      ScratchHome mHome;
      GuiDirectoryFileListCtrl* mFiles = nullptr;
   };

   TEST_F(DirectoryFileList, WakingListsTheCurrentDirectoryWithEveryDottedName)
   {
      EXPECT_EQ(std::string(mFiles->getPath()), mHome.mRoot);
      EXPECT_EQ(names(), "a.png b.cs c.txt d.PNG");
   }

   TEST_F(DirectoryFileList, PatternsAreSeparatedByTabsAndIgnoreCase)
   {
      // The "\t" puts a real tab into the script string, which separates the two patterns. A file
      // is listed if either one matches.
      run("Files.setFilter(\"*.png\t*.cs\");");
      EXPECT_EQ(names(), "a.png b.cs d.PNG");
      run("Files.setFilter(\"*.png *.cs\");");
      EXPECT_EQ(names(), "") << "a space is part of the pattern";
      // The leading slash stands for the scratch folder, not the root of the disk. Giving a
      // pattern along with the path replaces the filter, and the later call with a path alone
      // keeps "*.png".
      EXPECT_EQ(run("return Files.setPath(\"/sub\", \"*.png\");"), "1");
      EXPECT_EQ(names(), "e.png");
      EXPECT_EQ(run("return Files.setPath(\"/\");"), "1");
      EXPECT_EQ(names(), "a.png d.PNG") << "the filter is kept without one";
   }

   TEST_F(DirectoryFileList, APathThatNamesNoFolderKeepsTheList)
   {
      // The three refusals are an unknown name, an existing file and a path of over 600
      // characters. Each returns 0 before anything is replaced, so both the rows and the stored
      // path must read as they did on waking.
      EXPECT_EQ(run("return Files.setPath(\"nosuch\");"), "0");
      EXPECT_EQ(run("return Files.setPath(\"/a.png\");"), "0") << "a file is no folder";
      EXPECT_EQ(run("return Files.setPath(\"/" + std::string(600, 'x') + "\");"), "0") << "too long";
      EXPECT_EQ(names(), "a.png b.cs c.txt d.PNG");
      EXPECT_EQ(std::string(mFiles->getPath()), mHome.mRoot);
   }

   TEST_F(DirectoryFileList, SelectedNamesComeInListOrderAndARebuildClearsThem)
   {
      run("Files.setFilter(\"*.png\t*.cs\");");
      EXPECT_EQ(run("return Files.getSelectedFile();"), "");
      // The rows are picked in the order 2, 0, but the names come back as 0, 2. The single-file
      // query gives the first selected row, not the latest pick.
      run("Files.setSelected(2); Files.setSelected(0);");
      // Built from the items themselves, since the order of the three rows isn't fixed.
      const std::string expected = std::string(mFiles->getItem(0).text) + " " + mFiles->getItem(2).text;
      EXPECT_EQ(run("return Files.getSelectedFiles();"), expected);
      EXPECT_EQ(run("return Files.getSelectedFile();"), std::string(mFiles->getItem(0).text));
      // The rebuild makes new rows, so the old selection must not carry over to whichever file now
      // has the same index.
      run("Files.setFilter(\"*.cs\");");
      EXPECT_EQ(run("return Files.getSelCount();"), "0");
      EXPECT_EQ(run("return Files.getSelectedFiles();"), "");
   }

   TEST_F(DirectoryFileList, ADoubleClickOnTheSelectedRowIsReportedTwice)
   {
      // With multiple selection off, the first press simply selects the row at (5, 5). The second
      // lands on that same row with a click count of 2 and must reach the script twice.
      run("$doubles = 0; Files.setMultipleSelection(false); function Files::onDoubleClick(%this) { $doubles++; }");
      GuiEventInfo event;
      event.mousePoint = Point2I(5, 5);
      event.mouseClickCount = 1;
      mFiles->onMouseDown(event);
      event.mouseClickCount = 2;
      mFiles->onMouseDown(event);
      EXPECT_EQ(variable("$doubles"), "2");
   }

   TEST_F(DirectoryFileList, ADirectoryTreeIsDeletedWhenItsParentWakes)
   {
      run("new GuiControl(Holder); new GuiDirectoryTreeCtrl(DirTree) { profile = ListProfile; };"
          "Holder.add(DirTree);");
      ASSERT_NE(control("DirTree"), nullptr) << "an asleep parent holds it";
      // Capture starts once the tree exists, so it records what waking prints.
      ConsoleCapture capture;
      // Content is awake, so adding Holder wakes its children. The tree refuses to wake and is
      // deleted for it, which is why it is looked up again by name.
      run("Content.add(Holder);");
      EXPECT_EQ(control("DirTree"), nullptr);
      const std::vector<std::string> lines = capture.texts();
      // Searches all captured lines, so other output around the message doesn't matter.
      EXPECT_NE(std::find(lines.begin(), lines.end(), "GuiControl::awaken: failed onWake for obj: DirTree"),
                lines.end());
   }
}
