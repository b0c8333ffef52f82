/*
 * Builds a small tree on a click, a dialog holding a pop-up holding a text view, pushes it on the
 * canvas and takes it down on the next click or in the destructor. mInPopup decides which of the
 * two a click does. The object pointers turn null when their object is deleted, so closing tests
 * them before each step.
 */
#include "gui/controls/guiBubbleTextCtrl.h"

#include "gui/core/guiCanvas.h"
#include "platform/platformString.h"

ImplementConsoleClass(GuiBubbleTextCtrl);

GuiBubbleTextCtrl::~GuiBubbleTextCtrl()
{
   if (mInPopup)
   {
      closeBubble();
   }
}

void GuiBubbleTextCtrl::onMouseDown(const GuiEventInfo& event)
{
   if (mInPopup)
   {
      closeBubble();
      return;
   }
   if (GuiCanvas* canvas = getRootCanvas())
   {
      openBubble(canvas, event.mousePoint);
   }
}

void GuiBubbleTextCtrl::openBubble(GuiCanvas* canvas, const Point2I& corner)
{
   GuiControl* dlg = new GuiControl();
   setClassField(dlg, "profile", "GuiModelessDialogProfile");
   setClassField(dlg, "horizSizing", "width");
   setClassField(dlg, "vertSizing", "height");
   setClassField(dlg, "extent", "1 1");
   GuiControl* popup = new GuiControl();
   setClassField(popup, "profile", "GuiBubblePopupProfile");
   GuiMLTextCtrl* text = new GuiMLTextCtrl();
   setClassField(text, "profile", "GuiBubbleTextProfile");
   setClassField(text, "position", "2 2");
   setClassField(text, "extent", "296 51");
   const char* content = getScriptValue();
   text->setTextContent(U32(strLength(content)), content);

   text->registerObject();
   popup->registerObject();
   dlg->registerObject();
   popup->addObject(text);
   dlg->addObject(popup);
   mCanvas = canvas;
   mDlg = dlg;
   mPopup = popup;
   mMLText = text;
   popup->resizeTo(corner, Point2I(300, 55));

   // Pushing the dialog may run script that deletes this label, so its members are written only if
   // it is still there.
   SimObjectPtr<GuiBubbleTextCtrl> self = this;
   canvas->pushDialogControl(dlg, 0);
   if (self)
   {
      mouseLock();
      mInPopup = true;
   }
}

void GuiBubbleTextCtrl::closeBubble()
{
   mInPopup = false;
   if (!mCanvas.isNull())
   {
      mCanvas->mouseUnlock(this);
   }
   if (!mCanvas.isNull() && !mDlg.isNull())
   {
      mCanvas->popDialogControl(mDlg);
   }
   // The tree is taken apart from the inside before anything is deleted, so each object is then
   // deleted on its own.
   if (!mPopup.isNull() && !mMLText.isNull())
   {
      mPopup->removeObject(mMLText);
   }
   if (!mDlg.isNull() && !mPopup.isNull())
   {
      mDlg->removeObject(mPopup);
   }
   if (!mMLText.isNull())
   {
      mMLText->deleteObject();
   }
   if (!mPopup.isNull())
   {
      mPopup->deleteObject();
   }
   if (!mDlg.isNull())
   {
      mDlg->deleteObject();
   }
   mCanvas = nullptr;
   mDlg = nullptr;
   mPopup = nullptr;
   mMLText = nullptr;
}
