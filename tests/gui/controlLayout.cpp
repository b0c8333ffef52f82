// The control tree: sizing rules when a parent resizes, the minimum extent, waking and sleeping
// order, the profile found by class name, visibility and saving.
#include "support/guiTestFixture.h"
#include "support/memoryStream.h"

#include "gui/core/guiScriptNotifyCtrl.h"

namespace
{
   using ControlLayout = GuiTest;

   // One horizontal sizing rule with its numbers as script text. Bounds are "x y width height",
   // extents "width height", and the parent always starts at 200 x 100.
   struct SizingCase
   {
      const char* rule;
      const char* childBounds;
      const char* parentExtent;
      const char* expectedPosition;
      const char* expectedExtent;
   };

   TEST_F(ControlLayout, ChildrenFollowTheirParentsResizeByTheirSizingRules)
   {
      // The parent grows from 200 to 400, so "width" adds 200 to the child's 20 and "left" moves
      // it from 10 to 210. "relative" scales both numbers: 50 of 200 becomes 100 of 400. Centring
      // rounds down, also below zero: (100 - 101) / 2 gives -1, not 0, and (401 - 20) / 2 gives
      // 190.
      const SizingCase cases[] = {
         {"right", "10 0 20 20", "400 100", "10 0", "20 20"},
         {"width", "10 0 20 20", "400 100", "10 0", "220 20"},
         {"left", "10 0 20 20", "400 100", "210 0", "20 20"},
         {"center", "0 0 101 20", "100 100", "-1 0", "101 20"},
         {"center", "0 0 20 20", "401 100", "190 0", "20 20"},
         {"relative", "50 0 50 20", "400 100", "100 0", "100 20"},
      };
      for (const SizingCase& c : cases)
      {
         run(std::string("new GuiControl(P) { position = \"0 0\"; extent = \"200 100\";"
                         " new GuiControl(K) { horizSizing = \"") + c.rule + "\"; }; };");
         // The child's bounds are written before the parent is resized, because the rule works
         // from the bounds the child has at that moment.
         run(std::string("K.position = getWords(\"") + c.childBounds + "\", 0, 1); K.extent = getWords(\"" +
             c.childBounds + "\", 2, 3);");
         run(std::string("P.resize(0, 0, getWord(\"") + c.parentExtent + "\", 0), getWord(\"" + c.parentExtent +
             "\", 1));");
         EXPECT_EQ(run("return K.getPosition();"), c.expectedPosition) << c.rule << " " << c.childBounds;
         EXPECT_EQ(run("return K.getExtent();"), c.expectedExtent) << c.rule << " " << c.childBounds;
         // Frees the names P and K for the next case.
         run("P.delete();");
      }
   }

   TEST_F(ControlLayout, ARelativeChildOfAZeroWideParentKeepsItsPlace)
   {
      GuiControl* parent = make<GuiControl>("P");
      run("new GuiControl(K) { horizSizing = relative; position = \"5 0\"; extent = \"30 30\"; }; P.add(K);");
      parent->parentResized(Point2I(0, 0), Point2I(0, 0));
      // The old width is 0 and the new one 400. Scaling would divide by that old width, so the
      // child has to keep its position and size instead.
      control("K")->parentResized(Point2I(0, 64), Point2I(400, 64));
      EXPECT_EQ(run("return K.getPosition() SPC K.getExtent();"), "5 0 30 30");
   }

   TEST_F(ControlLayout, MinExtentClampsEveryResizeAndTheExtentAtAdd)
   {
      // No minimum is given, so the default of 8 x 2 applies. The extent of 1 x 1 is raised to it
      // as the control is added.
      run("new GuiControl(C) { extent = \"1 1\"; };");
      EXPECT_EQ(run("return C.getExtent() SPC C.getMinExtent();"), "8 2 8 2");
      // Each axis is raised by itself, 5 to 8 and 1 to 2, while the position (3, 4) is taken as
      // given.
      run("C.resize(3, 4, 5, 1);");
      EXPECT_EQ(run("return C.getPosition() SPC C.getExtent();"), "3 4 8 2");
      run("C.setExtent(100, 50);");
      EXPECT_EQ(run("return C.getExtent();"), "100 50");
   }

   TEST_F(ControlLayout, AMoveAloneTellsNoOneButANotifyControlStillHearsOnResize)
   {
      run("function N::onChildResized(%this, %child) { echo(\"child resized\" SPC %child.getName()); }"
          "function N::onResize(%this) { echo(\"resized\"); }"
          "function K::onParentResized(%this) { echo(\"parent resized\"); }"
          "new GuiScriptNotifyCtrl(N) { onChildResized = 1; onResize = 1; extent = \"100 100\";"
          " new GuiScriptNotifyCtrl(K) { onParentResized = 1; onResize = 0; }; };");
      mCapture.clear();
      // 64 x 64 is the size K already has, so this changes just its position.
      run("K.resize(20, 20, 64, 64);");
      EXPECT_TRUE(printed().empty()) << "a move sends no childResized";
      // Centring a 100 x 100 control on (100, 100) puts it at (50, 50). The size is the same, so K
      // hears nothing, but N's own onResize still runs.
      run("N.setCenter(100, 100);");
      EXPECT_EQ(printed(), std::vector<std::string>{"resized"});
      EXPECT_EQ(run("return N.getPosition();"), "50 50");
      mCapture.clear();
      // These two calls do change sizes. K reports to its parent first; then N's resize tells its
      // child before it runs its own onResize, which gives the order of the last two lines.
      run("K.resize(20, 20, 10, 10); N.resize(0, 0, 200, 200);");
      EXPECT_EQ(printed(), (std::vector<std::string>{"child resized K", "parent resized", "resized"}));
   }

   TEST_F(ControlLayout, SetCenterAndPositionReadInTheParentsCoordinates)
   {
      run("new GuiControl(P) { position = \"10 20\"; extent = \"300 300\";"
          " new GuiControl(C) { extent = \"40 20\"; }; };");
      // Half of the 40 x 20 extent is taken off the centre: (100 - 20, 100 - 10) is (80, 90). The
      // global values add the parent's (10, 20), giving (90, 110) and a centre of (110, 120).
      run("C.setCenter(100, 100);");
      EXPECT_EQ(run("return C.getPosition();"), "80 90");
      EXPECT_EQ(run("return C.getCenter();"), "100 100");
      EXPECT_EQ(run("return C.getGlobalPosition() SPC C.getGlobalCenter();"), "90 110 110 120");
      // The other way round, the parent's place is subtracted: (15 - 10, 25 - 20) is (5, 5).
      run("C.setPositionGlobal(15, 25);");
      EXPECT_EQ(run("return C.getPosition();"), "5 5");
      run("C.setPosition(1, 2);");
      EXPECT_EQ(run("return C.getPosition() SPC C.getExtent();"), "1 2 40 20");
   }

   TEST_F(ControlLayout, WakingGoesChildrenFirstAndFindsProfilesByClassName)
   {
      // The outer handlers print whether Inner is awake at that moment, so the order can be read
      // from the output. No control names a profile, which leaves the choice to the lookup by
      // class name.
      run("new GuiControlProfile(GuiControlProfile) { fontType = \"Arial\"; fontSize = 12; };"
          "new GuiControlProfile(GuiTickProfile) { fontType = \"Arial\"; fontSize = 12; };"
          "new GuiControlProfile(GuiDefaultProfile) { fontType = \"Arial\"; fontSize = 12; };"
          "function Outer::onWake(%this) { echo(\"outer wakes, inner awake:\" SPC Inner.isAwake()); }"
          "function Inner::onWake(%this) { echo(\"inner wakes\"); }"
          "function Outer::onSleep(%this) { echo(\"outer sleeps, inner awake:\" SPC Inner.isAwake()); }"
          "new GuiControl(Outer) { new GuiTickCtrl(Inner); new GuiScriptNotifyCtrl(Notify); };");
      mCapture.clear();
      control("Outer")->awaken();
      EXPECT_EQ(printed(), (std::vector<std::string>{"inner wakes", "outer wakes, inner awake: 1"}));
      // GuiTickCtrl loses "Ctrl" and finds GuiTickProfile. GuiControl has no "Ctrl" in its name,
      // so the whole name is used. There is no GuiScriptNotifyProfile, so Notify gets
      // GuiDefaultProfile.
      EXPECT_EQ(run("return Outer.profile SPC Inner.profile SPC Notify.profile;"),
                "GuiControlProfile GuiTickProfile GuiDefaultProfile")
         << "the name up to \"Ctrl\" plus \"Profile\", else the default";
      mCapture.clear();
      // Sleeping goes children first as well: Inner is already asleep when the outer handler runs.
      control("Outer")->sleep();
      EXPECT_EQ(printed(), std::vector<std::string>{"outer sleeps, inner awake: 0"});
   }

   TEST_F(ControlLayout, AControlWhoseWakeFailsIsDeletedAndItsSiblingsStillWake)
   {
      class Refusing : public GuiControl
      {
      public:
         bool onWake() override { return false; }
      };
      run("new GuiControl(Top) { new GuiControl(First); };");
      // The pointer is good just until the tree wakes, since the failed wake deletes the object.
      // From then on the test asks for it by name.
      Refusing* refusing = new Refusing();
      refusing->assignName("Bad");
      ASSERT_TRUE(refusing->registerObject());
      control("Top")->addObject(refusing);
      // Last is added after the refusing control, so it wakes just if the walk over the children
      // survives one of them being deleted on the way.
      run("Top.add(new GuiControl(Last));");
      mCapture.clear();
      control("Top")->awaken();
      EXPECT_EQ(printed(), std::vector<std::string>{"GuiControl::awaken: failed onWake for obj: Bad"});
      EXPECT_EQ(run("return isObject(Bad) SPC First.isAwake() SPC Last.isAwake() SPC Top.getCount();"), "0 1 1 2");
   }

   TEST_F(ControlLayout, OnlyGuiControlItselfBecomesAContainerAndOnlyControlsAreChildren)
   {
      run("new GuiControl(Plain); new GuiTickCtrl(Tick); new ScriptObject(Other);");
      EXPECT_TRUE(control("Plain")->isContainer());
      EXPECT_FALSE(control("Tick")->isContainer());
      // Other is a ScriptObject and is turned away by both ways of adding, so Tick is the one
      // child counted. Plain has no parent, which script sees as 0.
      run("Plain.add(Other); Plain.addGuiControl(Other); Plain.addGuiControl(Tick);");
      EXPECT_EQ(run("return Plain.getCount() SPC (Tick.getParent() == Plain.getId()) SPC Plain.getParent();"), "1 1 0");
   }

   TEST_F(ControlLayout, HidingAControlTakesKeyFocusFromItsChildrenAndTellsItsParent)
   {
      run("new GuiControlProfile(Focus) { canKeyFocus = 1; };"
          "function Top::onChildResized(%this, %c) { echo(\"child\" SPC %c.getName()); }"
          "new GuiScriptNotifyCtrl(Top) { onChildResized = 1; new GuiControl(Mid) {"
          " new GuiControl(Field) { profile = Focus; }; }; };");
      control("Top")->awaken();
      // Each ancestor keeps the focused control for itself, so Mid and Top both name Field. Hiding
      // Mid has to clear both, or Top would still send keys to a control that cannot be seen.
      run("Field.makeFirstResponder(1);");
      EXPECT_EQ(control("Mid")->getFirstResponder(), control("Field"));
      EXPECT_EQ(control("Top")->getFirstResponder(), control("Field"));
      mCapture.clear();
      // Top hears of this through onChildResized although no size has changed, so a layout script
      // there can close the gap.
      run("Mid.setVisible(0);");
      EXPECT_EQ(control("Mid")->getFirstResponder(), nullptr);
      EXPECT_EQ(control("Top")->getFirstResponder(), nullptr);
      EXPECT_EQ(printed(), std::vector<std::string>{"child Mid"});
   }

   TEST_F(ControlLayout, SavingLeavesOutControlsUnderAParentThatCannotBeSaved)
   {
      // Inner may be saved by its own flag; it is the canSave = 0 of its parent that keeps it out.
      // The check therefore has to look at the whole chain of parents and not just at the control.
      run("new GuiControl(Top) { new GuiControl(Kept); new GuiControl(Closed) { canSave = 0;"
          " new GuiControl(Inner); }; };");
      EXPECT_TRUE(control("Kept")->canSaveWithParents());
      EXPECT_FALSE(control("Inner")->canSaveWithParents());
      MemoryStream stream;
      control("Top")->write(stream, 0);
      const std::string text = stream.bytes();
      EXPECT_NE(text.find("Kept"), std::string::npos) << text;
      EXPECT_EQ(text.find("Closed"), std::string::npos) << text;
      EXPECT_EQ(text.find("Inner"), std::string::npos) << text;
   }
}
