#pragma once
// A label that opens a pop-up bubble showing its text in a markup view when it is clicked. The
// bubble holds the mouse lock, so the next click anywhere comes back here and closes it.

#include "gui/controls/guiMLTextCtrl.h"
#include "gui/controls/guiTextCtrl.h"
#include "sim/simObjectPtr.h"

class GuiCanvas;

class GuiBubbleTextCtrl : public GuiTextCtrl
{
   typedef GuiTextCtrl Parent;

public:
   ConsoleClass(GuiBubbleTextCtrl);

   // An open bubble is closed, so its dialog does not stay on the canvas.
   ~GuiBubbleTextCtrl() override;

   // Opens the bubble with its top left corner at the click, or closes the open one.
   void onMouseDown(const GuiEventInfo& event) override;

   bool isBubbleOpen() const { return mInPopup; }
   GuiControl* getBubble() const { return mPopup; }
   GuiMLTextCtrl* getBubbleText() const { return mMLText; }

private:
   void openBubble(GuiCanvas* canvas, const Point2I& corner);
   // Pops the dialog and deletes the three objects; scripts may have deleted any of them.
   void closeBubble();

   bool mInPopup = false;
   SimObjectPtr<GuiCanvas> mCanvas;
   SimObjectPtr<GuiControl> mDlg;
   SimObjectPtr<GuiControl> mPopup;
   SimObjectPtr<GuiMLTextCtrl> mMLText;
};
