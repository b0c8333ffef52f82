/*
 * Handles the keys that a console input line treats differently from a plain text edit. Tab hands
 * the line's text and cursor to the script name completion and takes both back. Page keys go to a
 * scroll control from the same group, which is looked up on first use and then kept. Other keys
 * fall to the parent class.
 */
#include "gui/controls/guiConsoleEditCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "gui/controls/guiScrollCtrl.h"
#include "platform/keyCodes.h"
#include "sim/simSetIterator.h"

ImplementConsoleClass(GuiConsoleEditCtrl);

GuiConsoleEditCtrl::GuiConsoleEditCtrl()
{
   mSinkAllKeyEvents = true;
}

void GuiConsoleEditCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addGroup("GuiConsoleEditCtrl");
   addField("useSiblingScroller", TypeBool, Offset(mUseSiblingScroller, GuiConsoleEditCtrl));
   endGroup("GuiConsoleEditCtrl");
}

GuiScrollCtrl* GuiConsoleEditCtrl::findSiblingScroller() const
{
   SimGroup* group = getGroup();
   if (!group)
   {
      return nullptr;
   }
   for (SimSetIterator member(group); *member; ++member)
   {
      if (GuiScrollCtrl* scroller = dynamic_cast<GuiScrollCtrl*>(*member))
      {
         return scroller;
      }
   }
   return nullptr;
}

bool GuiConsoleEditCtrl::onKeyDown(const GuiEventInfo& event)
{
   setUpdate();
   switch (event.keyCode)
   {
      case KEY_TAB:
      {
         char buffer[GuiTextCtrl::MaxTextLength + 1];
         // The completion edits the text in place, so it works on a copy with room for the longest
         // text and its terminator.
         mTextBuffer.getCopy8(reinterpret_cast<UTF8*>(buffer), sizeof(buffer));
         const bool forward = (event.modifier & SI_SHIFT) == 0;
         const U32 cursor = Con::tabComplete(buffer, U32(mCursorPos), GuiTextCtrl::MaxTextLength, forward);
         setTextString(buffer);
         // The cursor is set after the text, because its new position refers to the completed
         // line.
         setCursorPos(S32(cursor));
         return true;
      }
      case KEY_PAGE_DOWN:
      case KEY_PAGE_UP:
         if (mUseSiblingScroller)
         {
            if (!mSiblingScroller)
            {
               mSiblingScroller = findSiblingScroller();
            }
            if (mSiblingScroller)
            {
               return mSiblingScroller->onKeyDown(event);
            }
            // A failed search turns the field off, so later page keys go to the parent class
            // without walking the group again.
            mUseSiblingScroller = false;
         }
         return Parent::onKeyDown(event);
      default:
         return Parent::onKeyDown(event);
   }
}
