/*
 * Turns key presses into edits of a marked-up text buffer and draws a cursor over the rendered
 * text. In onKeyDown, typed and pasted characters first replace an active selection through
 * removeSelection, then go in at the cursor through insertChars; deletions end in deleteChars.
 * Both edits mark the layout dirty instead of rebuilding it. Cursor keys need current lines, so a
 * reflow runs before moveCursor.
 */
#include "gui/controls/guiMLTextCtrl.h"

#include "audio/audio.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "core/unicode.h"
#include "dgl/dgl.h"
#include "platform/platformInput.h"

#include <vector>

ImplementConsoleClass(GuiMLTextEditCtrl);

GuiMLTextEditCtrl::GuiMLTextEditCtrl()
{
   mEscapeCommand = StringTable::insert("");
   mIsEditCtrl = true;
   mVertMoveAnchorValid = false;
}

void GuiMLTextEditCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("escapeCommand", TypeString, Offset(mEscapeCommand, GuiMLTextEditCtrl));
}

// Text that would pass mMaxChars is cut, with one place held back: at a limit of 10 and a length
// of 7, five new units shrink to 10 - 8 = 2. A limit of 0 or less means no limit. The denied sound
// plays when nothing fits, not when the text is merely cut.
void GuiMLTextEditCtrl::insertChars(const UTF16* text, U32 count, S32 pos)
{
   S32 fitting = S32(count);
   const S32 length = S32(mTextBuffer.length());
   if (mMaxChars > 0 && (length + 1) + fitting > mMaxChars)
   {
      fitting = std::max(mMaxChars - (length + 1), 0);
   }
   if (fitting == 0)
   {
      if (mDeniedSound && count > 0)
      {
         alxPlayHandle(alxCreateSourceFromProfile(mDeniedSound, nullptr));
      }
      return;
   }
   // The copy supplies the terminating zero, which a single typed unit or a cut run does not have.
   std::vector<UTF16> inserted(text, text + fitting);
   inserted.push_back(0);
   mTextBuffer.insertUTF16(U32(pos), inserted.data());
   if (mCursorPos >= pos)
   {
      mCursorPos += fitting;
   }
   markDirty();
}

void GuiMLTextEditCtrl::deleteChars(S32 start, S32 end)
{
   mTextBuffer.cut(U32(start), U32(end - start));
   // A cursor exactly at end is left alone, so callers move it themselves: Backspace at 5 deletes
   // 4 to 5 and then steps the cursor back to 4.
   if (mCursorPos > start && mCursorPos < end)
   {
      mCursorPos = start;
   }
   markDirty();
}

void GuiMLTextEditCtrl::removeSelection()
{
   if (!mSelectionActive)
   {
      return;
   }
   mSelectionActive = false;
   // mSelEnd is the last selected unit, not the one after it: a selection from 3 to 5 removes
   // three units.
   deleteChars(mSelStart, mSelEnd + 1);
   mCursorPos = mSelStart;
}

void GuiMLTextEditCtrl::setCursorColor(const ColorI& color)
{
   mCursorColor = color;
   mUseCursorColor = true;
}

// A cursor on the boundary of two lines belongs to the earlier one, because the first line whose
// end reaches it wins. Null comes back when there are no lines or the cursor lies past the last
// one.
const GuiMLTextCtrl::Line* GuiMLTextEditCtrl::findCursorLine() const
{
   for (const Line* line = getLines(); line; line = line->next)
   {
      if (line->textStart + line->len >= mCursorPos)
      {
         return line;
      }
   }
   return nullptr;
}

void GuiMLTextEditCtrl::moveCursorVertically(bool up)
{
   const Line* line = findCursorLine();
   if (!line || (up && line == getLines()) || (!up && !line->next))
   {
      return;
   }
   // The x is measured when no anchor is held, so a run of Up or Down moves keeps aiming at the
   // same column even through shorter lines.
   if (!mVertMoveAnchorValid)
   {
      Point2I top;
      Point2I bottom;
      ColorI color;
      getCursorPositionAndColor(top, bottom, color);
      mVertMoveAnchor = top.x;
      mVertMoveAnchorValid = true;
   }
   const Point2I target(mVertMoveAnchor, up ? line->y - 1 : line->y + line->height + 1);
   if (setCursorPosition(getTextPosition(target)))
   {
      mVertMoveAnchorValid = false;
   }
}

void GuiMLTextEditCtrl::moveCursor(U8 keyCode)
{
   mSelectionActive = false;
   switch (keyCode)
   {
      case KEY_HOME:
      case KEY_END:
         mVertMoveAnchorValid = false;
         if (const Line* line = findCursorLine())
         {
            if (keyCode == KEY_HOME)
            {
               // The layout starts a line where the previous one's last atom ended, which can be
               // the newline itself. In "ab\ncd" the second line has textStart 2 but its first
               // atom starts at 3, and Home must land on 3.
               mCursorPos = line->atoms ? line->atoms->textStart : line->textStart;
            }
            else
            {
               mCursorPos = line->textStart + line->len;
            }
         }
         break;
      case KEY_LEFT:
         mVertMoveAnchorValid = false;
         if (mCursorPos > 0)
         {
            --mCursorPos;
         }
         break;
      case KEY_RIGHT:
         mVertMoveAnchorValid = false;
         if (mCursorPos < S32(mTextBuffer.length()))
         {
            ++mCursorPos;
         }
         break;
      default:
         moveCursorVertically(keyCode == KEY_UP);
         break;
   }
   setUpdate();
   scrollCursorVisible();
}

bool GuiMLTextEditCtrl::onKeyDown(const GuiEventInfo& event)
{
   setUpdate();
   const bool ctrl = (event.modifier & SI_CTRL) != 0;
   if (ctrl && event.keyCode == letterKey('C'))
   {
      if (mSelectionActive)
      {
         copySelection();
         mCursorPos = mSelEnd + 1;
      }
      return true;
   }
   if (ctrl && event.keyCode == letterKey('X'))
   {
      if (mSelectionActive)
      {
         copySelection();
         removeSelection();
      }
      return true;
   }
   if (ctrl && event.keyCode == letterKey('V'))
   {
      const char* clipboard = Platform::getClipboard();
      if (clipboard[0] != '\0')
      {
         UTF16* pasted = convertUTF8toUTF16_create(reinterpret_cast<const UTF8*>(clipboard));
         // Removing the selection first puts the cursor at its start and frees its length before
         // insertChars checks the limit.
         removeSelection();
         insertChars(pasted, strlenUTF16(pasted), mCursorPos);
         delete[] pasted;
      }
      return true;
   }
   if ((event.modifier & SI_SHIFT) && event.keyCode == KEY_TAB)
   {
      return Parent::onKeyDown(event);
   }
   if (event.modifier == 0)
   {
      switch (event.keyCode)
      {
         case KEY_BACKSPACE:
            if (mSelectionActive)
            {
               removeSelection();
            }
            else if (mCursorPos > 0)
            {
               deleteChars(mCursorPos - 1, mCursorPos);
               --mCursorPos;
            }
            setUpdate();
            return true;
         case KEY_DELETE:
            if (mSelectionActive)
            {
               removeSelection();
            }
            else if (mCursorPos < S32(mTextBuffer.length()))
            {
               deleteChars(mCursorPos, mCursorPos + 1);
            }
            setUpdate();
            return true;
         case KEY_TAB:
         case KEY_RETURN:
         {
            const UTF16 unit = event.keyCode == KEY_TAB ? '\t' : '\n';
            removeSelection();
            insertChars(&unit, 1, mCursorPos);
            return true;
         }
         case KEY_ESCAPE:
            if (mEscapeCommand[0] != '\0')
            {
               Con::evaluate(mEscapeCommand);
               return true;
            }
            return Parent::onKeyDown(event);
         case KEY_END:
         case KEY_HOME:
         case KEY_LEFT:
         case KEY_UP:
         case KEY_RIGHT:
         case KEY_DOWN:
            // A false result means the control was deleted during the reflow's resize or script
            // callback, so no member may be touched afterwards.
            if (reflowIfDirty())
            {
               moveCursor(event.keyCode);
            }
            return true;
         default:
            break;
      }
   }
   if (event.ascii != 0)
   {
      const UTF16 unit = event.ascii;
      removeSelection();
      insertChars(&unit, 1, mCursorPos);
      mVertMoveAnchorValid = false;
      return true;
   }
   return Parent::onKeyDown(event);
}

void GuiMLTextEditCtrl::onRender(const Point2I& offset, const RectI& updateRect)
{
   Parent::onRender(offset, updateRect);
   if (!isFirstResponder())
   {
      return;
   }
   Point2I top;
   Point2I bottom;
   ColorI color;
   getCursorPositionAndColor(top, bottom, color);
   const ColorI cursor = mUseCursorColor || !mProfile ? mCursorColor : mProfile->mCursorColor;
   dgl::drawLine(offset.x + top.x, offset.y + top.y, offset.x + bottom.x, offset.y + bottom.y, cursor);
}

ConsoleMethod(GuiMLTextEditCtrl, setCursorColor, void, 6, 6, "(r, g, b, a) The cursor's colour.")
{
   object->setCursorColor(GuiControl::colorFromArguments(argv));
}

void registerGuiMLTextEditCtrl()
{
   ConsoleDeclareClass(GuiMLTextEditCtrl);
   ConsoleDeclareMethod(GuiMLTextEditCtrl, setCursorColor);
}
