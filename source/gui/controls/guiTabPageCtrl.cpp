/*
 * Runs one page of a tab book as a plain container. Drawing and presses use the GuiControl level
 * rather than the text class, and a changed title asks the parent to update its tabs. The two tab
 * searches ask each child in turn, stay inside the page and store what they find in
 * mFirstResponder.
 */
#include "gui/controls/guiTabPageCtrl.h"

#include "gui/editor/guiEditCtrl.h"

ImplementConsoleClass(GuiTabPageCtrl);

GuiTabPageCtrl::GuiTabPageCtrl()
{
   mBounds.extent.set(100, 200);
   mActive = true;
   mIsContainer = true;
}

void GuiTabPageCtrl::setTextString(const char* text)
{
   Parent::setTextString(text);
   if (GuiControl* parent = getParentControl())
   {
      parent->setUpdate();
   }
}

void GuiTabPageCtrl::onRender(const Point2I& offset, const RectI& updateRect)
{
   // Skips Parent on purpose: GuiTextCtrl::onRender would draw the title inside the page.
   GuiControl::onRender(offset, updateRect);
}

void GuiTabPageCtrl::onMouseDown(const GuiEventInfo& event)
{
   setUpdate();
   const Point2I local = globalToLocalCoord(event.mousePoint);
   GuiControl* hit = findHitControlAt(local, event.mousePoint, -1);
   // The search can return the page itself, and calling its onMouseDown again would recurse
   // without end.
   if (hit != this)
   {
      hit->onMouseDown(event);
   }
}

bool GuiTabPageCtrl::onMouseDownEditor(const GuiEventInfo&, const Point2I&)
{
   if (sGuiEditorActive && sActiveGuiEditor)
   {
      sActiveGuiEditor->setSelection(this);
   }
   return false;
}

GuiControl* GuiTabPageCtrl::findNextTabable(GuiControl* current, bool firstCall)
{
   if (firstCall)
   {
      forgetTabSearchPassed();
   }
   if (!controlIsChild(current))
   {
      // Null tells the caller that current is not in this page, so no wrapping happens here.
      return nullptr;
   }
   for (SimObject* object : *this)
   {
      if (GuiControl* found = static_cast<GuiControl*>(object)->findNextTabable(current, false))
      {
         mFirstResponder = found;
         return found;
      }
   }
   // Current is in this page but no child offered a later stop, so the search wraps round.
   mFirstResponder = findFirstTabable();
   return mFirstResponder;
}

GuiControl* GuiTabPageCtrl::findPrevTabable(GuiControl* current, bool firstCall)
{
   if (firstCall)
   {
      forgetTabSearchFound();
   }
   if (!controlIsChild(current))
   {
      return nullptr;
   }
   for (SimObject* object : *this)
   {
      if (GuiControl* found = static_cast<GuiControl*>(object)->findPrevTabable(current, false))
      {
         mFirstResponder = found;
         return found;
      }
   }
   mFirstResponder = findLastTabable(true);
   return mFirstResponder;
}
