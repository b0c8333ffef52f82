// Notify controls tell their script of children added, removed and resized, each callback behind
// its own field; and the shared pushed cursor is given back when a control is asked for its cursor.
#include "support/guiTestFixture.h"

namespace
{
   using NotifyControls = GuiTest;

   TEST_F(NotifyControls, ChildrenComingAndGoingReachTheScriptWhenSwitchedOn)
   {
      // The removal handler compares ids because the child can no longer be asked for its name.
      // That is why $kid is set before the deletion.
      run("function N::onChildAdded(%this, %c) { echo(\"added\" SPC %c.getName()); }"
          "function N::onChildRemoved(%this, %c) { echo(\"removed\" SPC (%c == $kid)); }"
          "new GuiScriptNotifyCtrl(N) { onChildAdded = 1; onChildRemoved = 1; };"
          "new GuiControl(Kid); new GuiControl(Other);");
      mCapture.clear();
      // Deleting a child counts as removing it from its parent, with no call to remove.
      run("$kid = Kid.getId(); N.add(Kid); Kid.delete();");
      EXPECT_EQ(printed(), (std::vector<std::string>{"added Kid", "removed 1"})) << "the child is gone by then";
      mCapture.clear();
      // The field is read at the time of each change, so it can be switched off later.
      run("N.onChildAdded = 0; N.add(Other);");
      EXPECT_TRUE(printed().empty());
   }

   TEST_F(NotifyControls, AnAwakeParentWakesItsNewChildBeforeHearingOfIt)
   {
      run("function N::onChildAdded(%this, %c) { echo(\"added, awake:\" SPC %c.isAwake()); }"
          "new GuiScriptNotifyCtrl(N) { onChildAdded = 1; }; new GuiControl(Kid);");
      control("N")->awaken();
      mCapture.clear();
      run("N.add(Kid);");
      EXPECT_EQ(printed(), std::vector<std::string>{"added, awake: 1"});
      // Removing puts the child to sleep but does not delete it, so the test does that itself.
      run("N.remove(Kid);");
      EXPECT_EQ(run("return Kid.isAwake();"), "0");
      run("Kid.delete();");
   }

   TEST_F(NotifyControls, AskingForTheCursorGivesBackAPushedShape)
   {
      run("new GuiControl(C);");
      // This static member is shared by all controls. The 4 plays a pushed shape, and -1 means
      // there is none.
      GuiControl::smCursorChanged = 4;
      GuiCursor* cursor = nullptr;
      bool show = true;
      control("C")->getCursor(cursor, show, GuiEventInfo());
      EXPECT_EQ(GuiControl::smCursorChanged, -1);
      // The caller's cursor and show flag come back as they went in.
      EXPECT_EQ(cursor, nullptr);
      EXPECT_TRUE(show);
   }
}
