// The bubble label: a click opens a 300 x 55 bubble at the click with the label's text in a
// markup view; the next click anywhere only closes it; deleting the label while the bubble is
// open closes it too, so the canvas keeps no dialog of a deleted label.
#include "support/guiTestFixture.h"

#include "gui/controls/guiBubbleTextCtrl.h"
#include "gui/controls/guiMLTextCtrl.h"

namespace
{
   // Fixture with a label, and far from it a control that counts the presses it receives. The
   // count in $pressed shows whether a click was passed on or used up by the open bubble.
   class BubbleText : public GuiCanvasTest
   {
   protected:
      void SetUp() override
      {
         GuiCanvasTest::SetUp();
         // Only the popup's profile and the default one are made. The markup view's own profile is
         // left out, so that its fallback to GuiDefaultProfile can be checked.
         run(
            "new GuiControlProfile(Plain) { modal = true; };"
            "new GuiControlProfile(GuiDefaultProfile);"
            "new GuiControlProfile(GuiBubblePopupProfile) { modal = true; };"
            "new GuiControl(Content) { extent = \"1024 768\"; profile = Plain; }; Canvas.setContent(Content);"
            "new GuiBubbleTextCtrl(Label) { position = \"20 20\"; extent = \"100 30\"; profile = Plain; "
            "text = \"Cheese, rolled\"; }; Content.add(Label);"
            "new GuiMouseEventCtrl(Elsewhere) { position = \"600 600\"; extent = \"50 50\"; profile = Plain; "
            "};"
            "Content.add(Elsewhere); $pressed = 0;"
            "function Elsewhere::onMouseDown(%this) { $pressed++; }");
      }

      // Moves first, because mouseButton is given no position.
      void click(S32 x, S32 y)
      {
         moveTo(x, y);
         mouseButton(KEY_BUTTON0, SI_MAKE);
         mouseButton(KEY_BUTTON0, SI_BREAK);
      }

      // Looks the label up by name on each call, so it must not be followed through once the label
      // has been deleted.
      GuiBubbleTextCtrl* label() { return control<GuiBubbleTextCtrl>("Label"); }
   };

   TEST_F(BubbleText, AClickOpensTheBubbleAtTheClickAndTheNextClickAnywhereOnlyClosesIt)
   {
      click(30, 40);
      ASSERT_TRUE(label()->isBubbleOpen());
      // Content and the dialog that carries the bubble.
      EXPECT_EQ(mCanvas->size(), 2u);
      // These pointers become null when their objects are deleted, which is how the test later
      // sees that dialog, bubble and text are all gone.
      SimObjectPtr<GuiControl> dialog = static_cast<GuiControl*>(mCanvas->last());
      SimObjectPtr<GuiControl> bubble = label()->getBubble();
      SimObjectPtr<GuiMLTextCtrl> text = label()->getBubbleText();
      EXPECT_EQ(bubble->getBounds(), RectI(30, 40, 300, 55));
      EXPECT_EQ(bubble->getGroup(), dialog);
      // Two pixels in from each side of the bubble: 300 - 4 = 296 and 55 - 4 = 51.
      EXPECT_EQ(text->getBounds(), RectI(2, 2, 296, 51));
      EXPECT_EQ(text->getGroup(), bubble);
      EXPECT_STREQ(text->getTextContent().getPtr8(), "Cheese, rolled");
      EXPECT_EQ(run(("return " + std::to_string(bubble->getId()) + ".profile;").c_str()),
                "GuiBubblePopupProfile");
      EXPECT_EQ(run(("return " + std::to_string(text->getId()) + ".profile;").c_str()), "GuiDefaultProfile")
         << "a missing profile falls back to the default";
      // The label holds the mouse while the bubble is open. That is how a click at (610, 610), far
      // outside the label, still reaches it.
      EXPECT_EQ(mCanvas->getMouseLockedControl(), label());

      click(610, 610);
      EXPECT_FALSE(label()->isBubbleOpen());
      EXPECT_EQ(variable("$pressed"), "0") << "the closing click goes nowhere else";
      EXPECT_EQ(mCanvas->size(), 1u);
      EXPECT_TRUE(dialog.isNull());
      EXPECT_TRUE(bubble.isNull());
      EXPECT_TRUE(text.isNull());
      EXPECT_EQ(mCanvas->getMouseLockedControl(), nullptr);

      // The same click again now reaches Elsewhere, so closing the bubble has really given the
      // mouse back.
      click(610, 610);
      EXPECT_EQ(variable("$pressed"), "1");
   }

   TEST_F(BubbleText, DeletingTheLabelWhileItsBubbleIsOpenClosesTheBubble)
   {
      click(30, 40);
      ASSERT_TRUE(label()->isBubbleOpen());
      SimObjectPtr<GuiControl> bubble = label()->getBubble();
      // The label goes while it holds the mouse and has a dialog on the canvas; both have to be
      // given up during the deletion.
      run("Label.delete();");
      EXPECT_TRUE(bubble.isNull());
      EXPECT_EQ(mCanvas->size(), 1u);
      EXPECT_EQ(mCanvas->getMouseLockedControl(), nullptr);
      // Draws a frame and clicks after the deletion, so that anything the canvas still kept of the
      // label would be used here.
      mCanvas->renderFrame(false, false);
      click(610, 610);
      EXPECT_EQ(variable("$pressed"), "1");
   }

   TEST_F(BubbleText, AScriptThatDeletesTheBubblesDialogLeavesTheNextClickToCloseWhatRemains)
   {
      click(30, 40);
      SimObjectPtr<GuiControl> text = label()->getBubbleText();
      // The last object on the canvas is the dialog. Deleting it takes the text along, but the
      // label is not closed by this and still receives the next click.
      run(std::to_string(mCanvas->last()->getId()) + ".delete();");
      EXPECT_TRUE(text.isNull());
      click(610, 610);
      EXPECT_FALSE(label()->isBubbleOpen());
      EXPECT_EQ(mCanvas->size(), 1u);
      // The click was used to close what remained and did not reach Elsewhere.
      EXPECT_EQ(variable("$pressed"), "0");
   }
}
