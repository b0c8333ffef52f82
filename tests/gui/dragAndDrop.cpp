// The drag-and-drop carrier: it follows the mouse under the canvas's lock, targets hear enter,
// exit, drag and drop only for the callbacks they define (a nested control passes them up), an
// empty carrier tells no one, and a carrier that deletes itself on the drop leaves the canvas
// sound.
#include "support/guiTestFixture.h"

#include "gui/controls/guiDragAndDropControl.h"

namespace
{
   // Each test drags a carrier across fixed targets using canvas mouse events, and the callbacks
   // it defines write to $log. Only targets with a matching script function add an entry, so the
   // final string shows who was told what and in which order.
   class DragAndDrop : public GuiCanvasTest
   {
   protected:
      // A covers x 0 to 199 and B 300 to 499, with a gap between them. Inner covers 350 to 399 by
      // 50 to 99 on screen, so a point at y 100 hits B directly and one at y 60 hits Inner.
      void SetUp() override
      {
         GuiCanvasTest::SetUp();
         // A at (0, 0) and B at (300, 0), both 200 x 200; Inner sits inside B. Plain GuiControls
         // are containers, which hit tests pass over, so the targets are tick controls.
         run("new GuiControlProfile(Plain) { modal = true; canKeyFocus = true; };"
             "new GuiControl(Content) { extent = \"1024 768\"; profile = Plain; };"
             "Canvas.setContent(Content);"
             "new GuiTickCtrl(A) { extent = \"200 200\"; profile = Plain; }; Content.add(A);"
             "new GuiTickCtrl(B) { position = \"300 0\"; extent = \"200 200\"; profile = Plain; }; "
             "Content.add(B);"
             "new GuiTickCtrl(Inner) { position = \"50 50\"; extent = \"50 50\"; profile = Plain; }; "
             "B.add(Inner);"
             "$log = \"\";"
             "function logged(%text) { $log = $log @ %text @ \";\"; }");
      }

      // A 20 x 20 carrier at (x, y) in Content, carrying a payload named Payload unless empty.
      void carrier(S32 x, S32 y, bool withPayload, const char* fields = "")
      {
         run(std::string("new GuiDragAndDropControl(Carrier) { position = \"") + std::to_string(x) + " " +
             std::to_string(y) + "\"; extent = \"20 20\"; profile = Plain; " + fields +
             " }; Content.add(Carrier);" +
             (withPayload ? "new GuiControl(Payload) { extent = \"20 20\"; }; Carrier.add(Payload);" : ""));
      }

      // The same as moveTo; the name marks the moves made while the carrier holds the lock.
      void drag(S32 x, S32 y) { moveTo(x, y); }
      std::string log() { return variable("$log"); }
   };

   TEST_F(DragAndDrop, LeavingATargetForAnotherSendsTheExitBeforeTheEnter)
   {
      run("function A::onControlDragEnter(%this, %c, %p) { logged(\"enterA\" SPC %p); }"
          "function A::onControlDragExit(%this, %c, %p) { logged(\"exitA\"); }"
          "function B::onControlDragEnter(%this, %c, %p) { logged(\"enterB\" SPC (%c == Payload.getId())); }"
          "function B::onControlDragExit(%this, %c, %p) { logged(\"exitB\"); }"
          "function B::onControlDragged(%this, %c, %p) { logged(\"draggedB\"); }");
      // The press at (50, 50) grabs the carrier 10 pixels in from its corner at (40, 40). A move
      // to (60, 70) therefore puts the corner at (50, 60).
      carrier(40, 40, true);
      moveTo(50, 50);
      mouseButton(KEY_BUTTON0, SI_MAKE);
      EXPECT_EQ(mCanvas->getMouseLockedControl(), control("Carrier"));
      EXPECT_EQ(mCanvas->getFirstResponder(), control("Carrier"));

      drag(60, 70);
      EXPECT_EQ(control("Carrier")->getPosition(), Point2I(50, 60))
         << "the grabbed point stays under the cursor";
      drag(350, 100);
      drag(360, 100);
      drag(700, 100);
      // The first move enters A, which defines no drag callback. The move to 350 sends A's exit,
      // B's enter and a drag to B in one step, the one to 360 sends a second drag, and the one to
      // 700 leaves B. The enter's "1" shows that %c is the payload, not the carrier.
      EXPECT_EQ(log(), "enterA 60 70;exitA;enterB 1;draggedB;draggedB;exitB;");
   }

   TEST_F(DragAndDrop, ATargetWithOnlyTheDropGetsJustTheDropFromANestedControl)
   {
      run("function B::onControlDropped(%this, %c, %p) { logged(\"dropped\" SPC %p); }");
      carrier(0, 0, true);
      // Dragging can also be started from script, with the grab offset given as 5 5.
      run("Carrier.startDragging(5, 5);");
      // The press grabs the carrier again where the cursor is.
      moveTo(5, 5);
      mouseButton(KEY_BUTTON0, SI_MAKE);
      drag(100, 100);
      drag(360, 60);
      mouseButton(KEY_BUTTON0, SI_BREAK);
      // The reported point is the carrier's centre, not the cursor. With the cursor at (360, 60)
      // and a grab offset of 5, the corner is at (355, 55), and half of the 20-pixel size gives
      // (365, 65).
      EXPECT_EQ(log(), "dropped 365 65;") << "Inner defines nothing, so its parent B hears the drop";
      EXPECT_EQ(mCanvas->getMouseLockedControl(), nullptr);
      EXPECT_NE(control("Carrier"), nullptr) << "deleteOnMouseUp starts false";
   }

   TEST_F(DragAndDrop, AnEmptyCarrierTellsNoOne)
   {
      run("function B::onControlDragEnter(%this, %c, %p) { logged(\"enter\"); }"
          "function B::onControlDragged(%this, %c, %p) { logged(\"dragged\"); }"
          "function B::onControlDropped(%this, %c, %p) { logged(\"dropped\"); }");
      // B defines all three callbacks, so the empty log comes from the missing payload and not
      // from missing functions.
      carrier(0, 0, false);
      run("Carrier.startDragging();");
      mouseButton(KEY_BUTTON0, SI_MAKE);
      drag(350, 50);
      mouseButton(KEY_BUTTON0, SI_BREAK);
      EXPECT_EQ(log(), "");
      EXPECT_EQ(control("Carrier")->getPosition(), Point2I(350, 50))
         << "without coordinates the offset is 0 0";
   }

   TEST_F(DragAndDrop, StartingTakesTheLockFromItsHolderWhoHearsTheMouseLeave)
   {
      run(
         "new GuiMouseEventCtrl(Holder) { position = \"600 600\"; extent = \"10 10\"; }; Content.add(Holder);"
         "function Holder::onMouseLeave(%this, %m, %p, %c) { logged(\"left\" SPC %p); }");
      // Holder takes the lock directly, without a press, so startDragging finds it held by another
      // control.
      control("Holder")->mouseLock();
      carrier(0, 0, true);
      run("Carrier.startDragging(1);");
      EXPECT_EQ(log(), "left 0 0;");
      EXPECT_EQ(mCanvas->getMouseLockedControl(), control("Carrier"));

      // Loose was never added to the content, so it has no canvas to lock. The running drag must
      // keep its lock.
      run("new GuiDragAndDropControl(Loose);");
      run("Loose.startDragging(3, 4);");
      EXPECT_EQ(mCanvas->getMouseLockedControl(), control("Carrier"))
         << "a carrier outside the canvas does nothing";
   }

   TEST_F(DragAndDrop, ACarrierThatDeletesItselfOnTheDropLeavesTheCanvasSound)
   {
      run("function B::onControlDropped(%this, %c, %p) { logged(\"dropped\"); }");
      // The flag makes the carrier delete itself when the button is released. The drop callback
      // still comes first, and the payload goes along with its parent.
      carrier(40, 40, true, "deleteOnMouseUp = true;");
      moveTo(45, 45);
      mouseButton(KEY_BUTTON0, SI_MAKE);
      drag(350, 50);
      mouseButton(KEY_BUTTON0, SI_BREAK);
      EXPECT_EQ(log(), "dropped;");
      EXPECT_EQ(control("Carrier"), nullptr);
      EXPECT_EQ(control("Payload"), nullptr);
      // A further move and click go through the canvas again. They would reach a deleted object if
      // the canvas still held the carrier as its locked control or first responder.
      moveTo(360, 60);
      mouseButton(KEY_BUTTON0, SI_MAKE);
      mouseButton(KEY_BUTTON0, SI_BREAK);
      EXPECT_EQ(mCanvas->getMouseLockedControl(), nullptr);
   }

   TEST_F(DragAndDrop, ATargetThatDeletesTheCarrierEndsTheDragStep)
   {
      run("function A::onControlDragExit(%this, %c, %p) { logged(\"exitA\"); Carrier.delete(); }"
          "function A::onControlDragEnter(%this, %c, %p) { logged(\"enterA\"); }"
          "function B::onControlDragEnter(%this, %c, %p) { logged(\"enterB\"); }");
      carrier(40, 40, true);
      moveTo(45, 45);
      mouseButton(KEY_BUTTON0, SI_MAKE);
      drag(50, 50);
      // This one move leaves A and reaches B. A's exit callback deletes the carrier halfway
      // through, so the step has to stop there, and B hears no enter.
      drag(350, 50);
      EXPECT_EQ(log(), "enterA;exitA;");
      EXPECT_EQ(control("Carrier"), nullptr);
      // The button is still down but nothing is being dragged, so neither this move nor the
      // release may add to the log.
      drag(360, 50);
      mouseButton(KEY_BUTTON0, SI_BREAK);
      EXPECT_EQ(log(), "enterA;exitA;");
   }
}
