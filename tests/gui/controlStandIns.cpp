// The neighbours the basic controls lean on before they are built: the GUI editor hears inspector
// changes and selections.
#include "support/consoleCapture.h"
#include "support/guiTestFixture.h"

#include "gui/controls/guiControlStandIns.h"

namespace
{
   // These tests use the canvas because an editor reacts to inspector changes only while awake,
   // and adding it to the canvas's content wakes it. The script callbacks append to $heard, so one
   // string shows which calls came and in what order.
   class ControlStandIns : public GuiCanvasTest
   {
   };

   TEST_F(ControlStandIns, TheEditorHearsInspectorChangesOnlyWhileAwake)
   {
      // The editor is created but not yet added to Content, so it is still asleep for the first
      // pair of calls.
      run("function Editor::onControlInspectPreApply(%this, %id) { $heard = $heard @ \"pre\" @ %id; }"
          "function Editor::onControlInspectPostApply(%this, %id) { $heard = $heard @ \"post\" @ %id; }"
          "new GuiControl(Content) { extent = \"640 480\"; }; Canvas.setContent(Content);"
          "new GuiControl(Edited); Content.add(Edited);"
          "new GuiEditCtrl(Editor); $heard = \"\";");
      GuiControl* edited = control("Edited");
      const std::string id = edited->getIdString();
      edited->inspectPreApply();
      edited->inspectPostApply();
      EXPECT_EQ(variable("$heard"), "");

      // Adding the editor to the awake content wakes it, and waking sets both the active flag and
      // the global pointer.
      run("Content.add(Editor);");
      EXPECT_TRUE(sGuiEditorActive);
      EXPECT_EQ(sActiveGuiEditor, control("Editor"));
      edited->inspectPreApply();
      EXPECT_TRUE(edited->isAwake());
      edited->inspectPostApply();
      EXPECT_TRUE(edited->isAwake());
      // Each callback gets the id of the edited control, so id 1234 would give "pre1234post1234".
      // The first pair of calls left nothing in front of it.
      EXPECT_EQ(variable("$heard"), "pre" + id + "post" + id);

      // Removal puts the editor to sleep, which must clear the global pointer before the editor is
      // deleted. It has no parent any more, so the test deletes it by hand.
      run("Content.remove(Editor);");
      EXPECT_FALSE(sGuiEditorActive);
      EXPECT_EQ(sActiveGuiEditor, nullptr);
      run("Editor.delete();");
   }

   TEST_F(ControlStandIns, AControlDeletedByTheEditorsPreApplyIsLeftAlone)
   {
      run("function Editor::onControlInspectPreApply(%this, %id) { %id.delete(); }"
          "new GuiControl(Content) { extent = \"640 480\"; }; Canvas.setContent(Content);"
          "new GuiControl(Edited); Content.add(Edited); Content.add(new GuiEditCtrl(Editor));");
      // The callback deletes the very control whose inspectPreApply is still running, so that
      // method must not touch its own members once the callback returns. No local pointer is kept
      // here either, and the second lookup is by name.
      control("Edited")->inspectPreApply();
      EXPECT_EQ(control("Edited"), nullptr);
   }

   TEST_F(ControlStandIns, SelectingTheAddSetOnlyClearsTheSelection)
   {
      run("function Editor::onClearSelected(%this) { $heard = $heard @ \"clear \"; }"
          "function Editor::onAddSelected(%this, %id) { $heard = $heard @ \"add\" @ %id @ \" \"; }"
          "new GuiControl(Book); new GuiControl(Page); new GuiEditCtrl(Editor); $heard = \"\";");
      GuiEditCtrl* editor = control<GuiEditCtrl>("Editor");
      editor->setCurrentAddSet(control("Book"));
      editor->setSelection(control("Page"));
      EXPECT_EQ(editor->getSelection(), control("Page"));
      editor->setSelection(control("Book"));
      EXPECT_EQ(editor->getSelection(), nullptr);
      // The log holds a clear, the add of Page and one more clear. Choosing Book, the current add
      // set, drops Page without an add of its own.
      EXPECT_EQ(variable("$heard"), "clear add" + std::string(control("Page")->getIdString()) + " clear ");
      run("Book.delete(); Page.delete(); Editor.delete();");
   }
}
