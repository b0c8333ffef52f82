// Control input: hit tests through modal profiles and containers, tab order, key focus, commands
// with $ThisControl, the bound variable and sibling messages.
#include "support/guiTestFixture.h"

#include "O2D/o2dSceneWindow.h"
#include "console/consoleObject.h"
#include "console/consoleRegistration.h"
#include "gui/controls/guiScrollCtrl.h"
#include "gui/controls/guiWindowCtrl.h"

namespace
{
   // A window and a scroll control of classes of their own, as later controls derive them.
   class SkinnedWindowCtrl : public GuiWindowCtrl
   {
      typedef GuiWindowCtrl Parent;

   public:
      ConsoleClass(SkinnedWindowCtrl);
   };
   ImplementConsoleClass(SkinnedWindowCtrl);

   // Like the window above, this class adds no behaviour. It is there to show that the hit test
   // treats a derived class as it does its base, and not just the exact class names it knows.
   class ListScrollCtrl : public GuiScrollCtrl
   {
      typedef GuiScrollCtrl Parent;

   public:
      ConsoleClass(ListScrollCtrl);
   };
   ImplementConsoleClass(ListScrollCtrl);

   class ControlInput : public GuiTest
   {
   protected:
      // GoogleTest runs this again when the tests are repeated in one process, but a class may be
      // declared just once, hence the static flag. The class list is initialised after both
      // declarations, so that it takes in both.
      static void SetUpTestSuite()
      {
         GuiTest::SetUpTestSuite();
         static bool declared = false;
         if (!declared)
         {
            ConsoleDeclareClass(SkinnedWindowCtrl);
            ConsoleDeclareClass(ListScrollCtrl);
            AbstractClassRep::initialize();
            declared = true;
         }
      }

      void SetUp() override
      {
         GuiTest::SetUp();
         // Modal controls can be hit, Passive ones cannot, and Tab ones are tab stops that can
         // take key focus. The tests pick a profile by the property they need.
         run("new GuiControlProfile(Modal) { modal = 1; };"
             "new GuiControlProfile(Passive) { modal = 0; };"
             "new GuiControlProfile(Tab) { tab = 1; canKeyFocus = 1; };");
      }

      // Asks the control named Root, which each test has to create, and gives the name of the
      // control hit. The point is in Root's own coordinates.
      std::string hit(int x, int y) { return run("return Root.findHitControl(" + std::to_string(x) + ", " +
                                                 std::to_string(y) + ").getName();"); }
   };

   TEST_F(ControlInput, OnlyModalProfilesAreHitAndEmptyContainersLetTheClickThrough)
   {
      // Later children lie on top, so Box covers Below. The point (55, 55) is in InBox, which
      // spans 50 to 60; (5, 5) is in Box but not in its child, so the search goes on to Below;
      // (130, 10) falls in Glass, which is passed over.
      run("new GuiControl(Root) { profile = Modal; extent = \"200 200\";"
          " new GuiTickCtrl(Below) { profile = Modal; position = \"0 0\"; extent = \"100 100\"; };"
          " new GuiControl(Box) { profile = Modal; position = \"0 0\"; extent = \"100 100\";"
          "   new GuiTickCtrl(InBox) { profile = Modal; position = \"50 50\"; extent = \"10 10\"; }; };"
          " new GuiTickCtrl(Glass) { profile = Passive; position = \"120 0\"; extent = \"50 50\"; };"
          "};");
      EXPECT_EQ(hit(55, 55), "InBox");
      EXPECT_EQ(hit(5, 5), "Below") << "the empty part of a container passes to the sibling below";
      EXPECT_EQ(hit(130, 10), "Root") << "a non-modal control is never hit";
      // With Below hidden nothing is left under the point, and the root itself is the answer
      // although it is a container too.
      run("Below.setVisible(0);");
      EXPECT_EQ(hit(5, 5), "Root");
      // The right and bottom edges lie outside: with an extent of 200, 199 is the last coordinate
      // inside.
      EXPECT_EQ(run("return Root.pointInControl(199, 199) SPC Root.pointInControl(200, 0);"), "1 0");
   }

   TEST_F(ControlInput, OnlyControlsMarkedAsContainersPassTheirEmptyPartThrough)
   {
      run("new GuiControl(Root) { profile = Modal; extent = \"200 200\";"
          " new GuiControl(Box) { profile = Modal; isContainer = 1; extent = \"100 100\"; }; };");
      EXPECT_EQ(hit(5, 5), "Root");
      // The geometry is unchanged, so the flag alone decides whether the empty part of Box takes
      // the hit.
      run("Box.isContainer = 0;");
      EXPECT_EQ(hit(5, 5), "Box");
   }

   TEST_F(ControlInput, AContainerIsHitWhereItsOwnClassTakesPressesAndLetsPressesThroughElsewhere)
   {
      const struct
      {
         const char* container;
         // A point where the container itself takes the press, in the container's own coordinates.
         // For the form, pane and rollout it lies in the header, 5 pixels down.
         Point2I own;
         // Where the container has nothing of its own, or (-1, -1) when it is its own everywhere.
         Point2I bare;
      } cases[] = {
         {"GuiFormCtrl", Point2I(50, 5), Point2I(50, 50)},
         {"GuiPaneControl", Point2I(50, 5), Point2I(50, 50)},
         {"GuiRolloutCtrl", Point2I(50, 5), Point2I(50, 50)},
         {"GuiWindowCtrl", Point2I(50, 50), Point2I(-1, -1)},
         {"SkinnedWindowCtrl", Point2I(50, 50), Point2I(-1, -1)},
         {"ListScrollCtrl", Point2I(50, 50), Point2I(-1, -1)},
         {"GuiTextListCtrl", Point2I(50, 50), Point2I(-1, -1)},
      };
      for (const auto& c : cases)
      {
         // The container sits in a panel, at (60, 60) in the root, above a control covering the root.
         run(std::string("new GuiControl(Root) { profile = Modal; extent = \"400 400\";"
                         " new GuiTickCtrl(Below) { profile = Modal; extent = \"400 400\"; };"
                         " new GuiControl(Panel) { profile = Modal; position = \"50 50\"; extent = \"300 300\";"
                         "   new ") +
             c.container +
             "(Box) { profile = Modal; position = \"10 10\"; extent = \"200 100\"; DefaultHeight = 80; }; }; };");
         // Panel at (50, 50) plus Box at (10, 10) puts the container at (60, 60) in the root. A
         // header point of (50, 5) is therefore tested at (110, 65), and a bare point of (50, 50)
         // at (110, 110).
         EXPECT_EQ(hit(60 + c.own.x, 60 + c.own.y), "Box") << c.container;
         // When the empty part is passed through, the press has to get past Panel as well, which
         // is also an empty container at that point, before it reaches Below.
         if (c.bare.x >= 0)
         {
            EXPECT_EQ(hit(60 + c.bare.x, 60 + c.bare.y), "Below") << c.container << ": the empty part passes through";
         }
         // The next case uses the same names, and hit() finds Root by name, so this tree has to go
         // first.
         run("Root.delete();");
      }

      // The same header points as in the table, but with collapsing switched off. The pane starts
      // at y = 200, so (50, 205) is 5 pixels into its header.
      run("new GuiControl(Root) { profile = Modal; extent = \"400 400\";"
          " new GuiTickCtrl(Below) { profile = Modal; extent = \"400 400\"; };"
          " new GuiRolloutCtrl(Box) { profile = Modal; extent = \"200 100\"; ClickCollapse = false; };"
          " new GuiPaneControl(Pane) { profile = Modal; position = \"0 200\"; extent = \"200 100\";"
          "   collapsable = false; }; };");
      EXPECT_EQ(hit(50, 5), "Below") << "a header that does not open and close takes no press";
      EXPECT_EQ(hit(50, 205), "Below");
   }

   TEST_F(ControlInput, SceneWindowsAreHitOnlyThroughTheObjectsOfTheirScene)
   {
      // View comes after Below and has the same extent, so it would take each hit in that area if
      // its rectangle alone counted.
      run("new GuiControl(Root) { profile = Modal; extent = \"200 200\";"
          " new GuiTickCtrl(Below) { profile = Modal; extent = \"100 100\"; };"
          " new o2dSceneWindow(View) { profile = Modal; extent = \"100 100\"; }; };"
          "new o2dSceneGraph(Scene);");
      EXPECT_EQ(hit(10, 10), "Below") << "a window without a scene graph";
      // The scene is attached after the first check, so that one window shows both cases: no scene
      // at all, and a scene with nothing at the point.
      control<o2dSceneWindow>("View")->setSceneGraph(dynamic_cast<o2dSceneGraph*>(Sim::findObject("Scene")));
      EXPECT_EQ(hit(10, 10), "Below") << "a scene with no object under the point";
   }

   TEST_F(ControlInput, AddingASceneObjectNeedsANamedControl)
   {
      // Three calls, one message. The control without a name is refused, and the message calls it
      // by its class name instead. The named control takes Ship quietly, and a name that belongs
      // to no object is passed over without a message.
      run("new o2dSceneObject(Ship); $c = new GuiControl(); $c.addO2DObject(Ship);"
          "new GuiControl(Named); Named.addO2DObject(Ship); Named.addO2DObject(Nothing);");
      EXPECT_EQ(printed(), std::vector<std::string>{"GuiControl, addO2DObject: GuiControl must have name"});
   }

   TEST_F(ControlInput, PixelPerfectControlsAreMissedWhereTheirPixelsAreClear)
   {
      // Clear for x below 50 and solid from there on, so the two halves of one control should give
      // different answers.
      class ClearLeftHalf : public GuiControl
      {
      public:
         U8 getPixelAlphaAt(F32 x, F32) override { return x < 50.0f ? 0 : 255; }
      };
      run("new GuiControl(Root) { profile = Modal; extent = \"200 200\";"
          " new GuiTickCtrl(Below) { profile = Modal; extent = \"100 100\"; }; };");
      // Script has no way to create this local class, so the object is made, named and registered
      // in C++ before it can join the tree.
      ClearLeftHalf* top = new ClearLeftHalf();
      top->assignName("Top");
      ASSERT_TRUE(top->registerObject());
      control("Root")->addObject(top);
      // As a container it would let the press through wherever it has no child, and the pixel test
      // could not be seen. Turning the flag off makes the alpha value the one thing that decides.
      run("Top.profile = Modal; Top.isContainer = 0; Top.extent = \"100 100\";");
      EXPECT_EQ(hit(10, 10), "Top");
      // Until this call the clear half was hit like the rest. Now alpha 0 at x = 10 sends the
      // press on to Below, while alpha 255 at x = 60 keeps it.
      run("Top.setGuiPixelPerfect(1);");
      EXPECT_EQ(hit(10, 10), "Below");
      EXPECT_EQ(hit(60, 10), "Top");
   }

   TEST_F(ControlInput, TabOrderFollowsTheTreeAndOnlyTheFirstSearchTakesInactiveControls)
   {
      // Tree order is A, B, C, D. Group is no tab stop itself, but the search goes through its
      // children in their place, so B and C come between A and D.
      run("new GuiControl(Root) {"
          " new GuiTickCtrl(A) { profile = Tab; };"
          " new GuiControl(Group) { new GuiTickCtrl(B) { profile = Tab; }; new GuiTickCtrl(C) { profile = Tab; }; };"
          " new GuiTickCtrl(D) { profile = Tab; };"
          "};"
          "A.setActive(0); B.setActive(1); C.setActive(1); D.setActive(0);");
      GuiControl* root = control("Root");
      root->awaken();
      EXPECT_EQ(root->findFirstTabable(), control("A")) << "the active flag is not tested";
      // Stepping skips inactive controls and does not wrap: after C just the inactive D is left,
      // and before B just the inactive A, so both ends give null. A caller that wants a cycle has
      // to start again from the first or last stop.
      EXPECT_EQ(root->findNextTabable(control("A")), control("B"));
      EXPECT_EQ(root->findNextTabable(control("B")), control("C"));
      EXPECT_EQ(root->findNextTabable(control("C")), nullptr) << "D is inactive";
      EXPECT_EQ(root->findPrevTabable(control("C")), control("B"));
      EXPECT_EQ(root->findPrevTabable(control("B")), nullptr) << "A is inactive";
      // The search for the last stop does not test the active flag either, so it gives D.
      EXPECT_EQ(root->findLastTabable(), control("D"));
   }

   TEST_F(ControlInput, KeyFocusNeedsAnAwakeVisibleControlWhoseProfileCanTakeIt)
   {
      run("new GuiControl(Root) { new GuiTickCtrl(Field) { profile = Tab; }; new GuiTickCtrl(Label) { profile = Modal; }; };");
      // Focus asked for while the tree is asleep is dropped, not kept for later.
      run("Field.setFirstResponder();");
      EXPECT_EQ(control("Root")->getFirstResponder(), nullptr) << "asleep";
      control("Root")->awaken();
      // Label's profile lacks canKeyFocus, so the request changes nothing, and Field keeps the
      // focus it got when the tree woke.
      run("Label.setFirstResponder();");
      EXPECT_EQ(control("Root")->getFirstResponder(), control("Field")) << "wake found the first tab stop";
      // Passing 0 gives the focus up, and no other control takes it over.
      run("Field.makeFirstResponder(0);");
      EXPECT_EQ(control("Root")->getFirstResponder(), nullptr);
      run("Field.setFirstResponder();");
      EXPECT_EQ(control("Root")->getFirstResponder(), control("Field"));
      run("Field.setActive(0);");
      EXPECT_EQ(control("Root")->getFirstResponder(), nullptr) << "an inactive control gives up focus";
   }

   TEST_F(ControlInput, ACommandSeesItsControlInThisControlAndOnActionRunsOtherwise)
   {
      // Button has a command and Plain has just a script onAction, which covers both ways an
      // action can go. The command prints the control's name and then 1 if $ThisControl equals its
      // id.
      run("function Plain::onAction(%this) { echo(\"onAction\" SPC %this.getName()); }"
          "new GuiTickCtrl(Button) { command = \"echo(\\\"command of\\\" SPC $ThisControl.getName() SPC ($ThisControl == Button.getId()));\"; };"
          "new GuiTickCtrl(Plain) { altCommand = \"return $ThisControl;\"; };");
      mCapture.clear();
      control("Button")->onAction();
      EXPECT_TRUE(printed().empty()) << "an inactive control does nothing";
      run("Button.setActive(1); Plain.setActive(1);");
      // The accelerator takes the same route as a click: it ends in the command, with $ThisControl
      // set to Button.
      control("Button")->acceleratorKeyPress(0);
      control("Plain")->onAction();
      EXPECT_EQ(printed(), (std::vector<std::string>{"command of Button 1", "onAction Plain"}));
      // The alternate command's return value is handed back to the caller, here the control's own
      // id. A control with no command gives an empty string.
      EXPECT_EQ(std::string(control("Plain")->runAltCommand()), run("return Plain.getId();"));
      EXPECT_EQ(std::string(control("Plain")->runCommand()), "");
   }

   TEST_F(ControlInput, TheBoundVariableTakesTextIntegersAndFloats)
   {
      run("new GuiTickCtrl(Bound) { variable = \"$bound\"; }; new GuiTickCtrl(Free);");
      GuiControl* bound = control("Bound");
      bound->setVariable("text");
      EXPECT_EQ(std::string(bound->getVariable()), "text");
      // The cast chooses the integer overload, as 1.5f below chooses the float one. All three
      // write to the same script variable, which holds the value as text.
      bound->setVariable(S32(42));
      EXPECT_EQ(variable("$bound"), "42");
      bound->setVariable(1.5f);
      EXPECT_EQ(variable("$bound"), "1.5");
      // With no variable bound, the write is ignored and the read gives a null pointer. That is
      // why the result is compared directly here: building a std::string from null is undefined.
      control("Free")->setVariable("nothing");
      EXPECT_EQ(control("Free")->getVariable(), nullptr);
   }

   TEST_F(ControlInput, AnUnparsableAcceleratorRegistersNothingAndNothingBreaks)
   {
      // The root's accelerator ends after the modifier and names no key.
      run("new GuiControl(Root) { accelerator = \"ctrl-\"; new GuiTickCtrl(Key) { accelerator = \"ctrl q\"; }; };");
      mCapture.clear();
      // Registration goes through the tree from the root, so it meets both accelerators. The check
      // is that it prints nothing.
      control("Root")->registerAccelerators();
      EXPECT_TRUE(printed().empty());
   }

   TEST_F(ControlInput, ScriptMethodsCheckTheirArgumentsAndIgnoreWrongObjects)
   {
      run("new GuiControl(Root) { new GuiControl(A); new GuiControl(B); }; new ScriptObject(Thing);");
      // Thing is neither a profile nor a control. Both calls must leave the tree as it was, so A
      // is still the first child.
      run("Root.setProfile(Thing); Root.reorderChild(Thing.getId(), A.getId());");
      EXPECT_EQ(run("return Root.getObject(0).getName();"), "A");
      // The first argument is placed before the second, so B moves to the front.
      run("Root.reorderChild(B.getId(), A.getId());");
      EXPECT_EQ(run("return Root.getObject(0).getName();"), "B");
      EXPECT_EQ(run("return Root.getScriptFile();"), "");
      // The file name given to the evaluation is recorded on the control it creates. The controls
      // above came from text without a file, so theirs is empty.
      Con::evaluate("new GuiControl(FromFile);", "ui/menus.gui");
      EXPECT_EQ(run("return FromFile.getScriptFile();"), "ui/menus.gui");
      // A new control is visible, but it is neither active nor awake until its tree is woken.
      EXPECT_EQ(run("return A.isVisible() SPC A.isActive() SPC A.isAwake();"), "1 0 0");
   }
}
