/*
 * Edits one line of UTF-16 text with a cursor, a selection, one undo state and a history.
 * onKeyDown sends keys to the shift, ctrl or plain handler, and keys these don't claim as commands
 * mostly end in handleCharacter. Typing and deleting save the undo state, change mTextBuffer and
 * then run execConsoleCallback, which calls the script and writes the bound variable. drawText
 * also settles the scroll position in mTextOffset, which cursorIndexAt uses to turn a mouse point
 * into an index. Scripts may delete the control, so code that runs them checks a self-clearing
 * pointer before touching members again.
 */
#include "gui/controls/guiTextEditCtrl.h"

#include "audio/audio.h"
#include "audio/audioDataBlocks.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "dgl/dgl.h"
#include "gui/core/guiCanvas.h"
#include "gui/core/guiDefaultControlRender.h"
#include "platform/keyCodes.h"
#include "platform/platformInput.h"
#include "platform/platformString.h"
#include "platform/platformTime.h"
#include "sim/simManager.h"
#include "sim/simObjectPtr.h"

#include <algorithm>

ImplementConsoleClass(GuiTextEditCtrl);

// Shared by all text edits: the first to wake turns the input method on and the last to sleep
// turns it off.
S32 GuiTextEditCtrl::smAwakeCount = 0;

namespace
{
   constexpr U32 MaxColorIndex = 9;
   // The blink's half period in virtual milliseconds and the frames it lasts at least.
   constexpr U32 BlinkMilliseconds = 500;
   constexpr S32 BlinkFrames = 3;

   // Typed characters the control takes: printable ones, without DEL.
   bool isTypeable(UTF16 character)
   {
      return character >= 32 && character != 127;
   }

   // Whether a modifier byte holds either key of a pair.
   bool hasModifier(U8 modifier, U32 pair)
   {
      return (modifier & pair) != 0;
   }
}

GuiTextEditCtrl::GuiTextEditCtrl()
{
   mActive = true;
   mValidateCommand = StringTable::insert("");
   mEscapeCommand = StringTable::insert("");
   mPasswordMask = StringTable::insert("*");
   mImageMapName = StringTable::insert("");
   // Null when no such audio profile exists; playDeniedSound then stays silent.
   mDeniedSound = dynamic_cast<AudioProfile*>(Sim::findObject("InputDeniedSound"));
}

void GuiTextEditCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("validate", TypeString, Offset(mValidateCommand, GuiTextEditCtrl));
   addField("escapeCommand", TypeString, Offset(mEscapeCommand, GuiTextEditCtrl));
   addField("historySize", TypeS32, Offset(mHistorySize, GuiTextEditCtrl));
   addField("password", TypeBool, Offset(mPasswordText, GuiTextEditCtrl));
   addField("tabComplete", TypeBool, Offset(mTabComplete, GuiTextEditCtrl));
   addField("deniedSound", TypeAudioProfilePtr, Offset(mDeniedSound, GuiTextEditCtrl));
   addField("sinkAllKeyEvents", TypeBool, Offset(mSinkAllKeyEvents, GuiTextEditCtrl));
   addField("password", TypeBool, Offset(mPasswordText, GuiTextEditCtrl));
   addField("passwordMask", TypeString, Offset(mPasswordMask, GuiTextEditCtrl));
   addGroup("GuiTextEditCtrl");
   addProtectedField("imageMap", TypeString, Offset(mImageMapName, GuiTextEditCtrl), &setProtectedImageMap);
   endGroup("GuiTextEditCtrl");
}

bool GuiTextEditCtrl::onAdd()
{
   if (!Parent::onAdd())
   {
      return false;
   }
   // The history gets its fixed size here, and later code goes by the vector's size, not the
   // field. A size of 0 or less leaves it empty, which switches recording off.
   mHistory.assign(std::size_t(std::max(mHistorySize, 0)), std::u16string());
   // The base keeps its own copy of the text, filled by Parent::onAdd just now. setTextString
   // carries it over into the UTF-16 buffer that is edited.
   const char* text = Parent::getScriptValue();
   if (text[0])
   {
      setTextString(text);
   }
   return true;
}

bool GuiTextEditCtrl::onWake()
{
   if (!Parent::onWake())
   {
      return false;
   }
   // Counted after the base has woken, so a failed wake leaves the count alone.
   if (smAwakeCount++ == 0)
   {
      Platform::enableIME();
   }
   return true;
}

void GuiTextEditCtrl::onSleep()
{
   Parent::onSleep();
   if (--smAwakeCount == 0)
   {
      Platform::disableIME();
   }
}

void GuiTextEditCtrl::parentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent)
{
   Parent::parentResized(oldParentExtent, newParentExtent);
   // The scroll position was worked out for the old size; the next draw aligns the text afresh.
   mTextOffsetReset = true;
}

GFont* GuiTextEditCtrl::editFont() const
{
   return getTextFont();
}

// ---- Text -----------------------------------------------------------------------------------------

void GuiTextEditCtrl::setTextString(const char* text)
{
   // Null means empty text here, unlike in the base, where it keeps the old text.
   const char* value = text ? text : "";
   Parent::setTextString(value);
   // There are two copies: the base's serves measuring and the bound variable, this one is what
   // keys edit and drawText shows.
   mTextBuffer.setUTF8(reinterpret_cast<const UTF8*>(value));
   mCursorPos = textLength();
}

void GuiTextEditCtrl::setTextUTF16(const UTF16* text)
{
   if (text && text[0])
   {
      // The base takes UTF-8, so the text is converted before it is handed on.
      const StringBuffer converted(text);
      Parent::setTextString(reinterpret_cast<const char*>(converted.getPtr8()));
      mTextBuffer.setUTF16(text);
   }
   else
   {
      Parent::setTextString("");
      mTextBuffer.setUTF8(reinterpret_cast<const UTF8*>(""));
   }
   mCursorPos = textLength();
}

const char* GuiTextEditCtrl::getScriptValue()
{
   // Interned, so the returned pointer stays good when a later edit changes the buffer.
   return StringTable::insert(reinterpret_cast<const char*>(mTextBuffer.getPtr8()), true);
}

void GuiTextEditCtrl::setScriptValue(const char* value)
{
   setTextString(value);
   mCursorPos = textLength() - 1;
}

std::string GuiTextEditCtrl::getTextUTF8(U32 length) const
{
   // The length is in bytes and leaves out the terminator, hence the extra element: 1024 needs a
   // buffer of 1025.
   std::vector<UTF8> buffer(length + 1);
   mTextBuffer.getCopy8(buffer.data(), length + 1);
   return reinterpret_cast<const char*>(buffer.data());
}

void GuiTextEditCtrl::execConsoleCallback()
{
   // The command may delete this control, in which case the pointer reads null and no member may
   // be used.
   SimObjectPtr<GuiTextEditCtrl> self(this);
   runCommand();
   if (self)
   {
      // Written after the command, so text that the command itself changed is what the variable
      // receives.
      setVariable(reinterpret_cast<const char*>(mTextBuffer.getPtr8()));
   }
}

// Appends the text unless it equals the newest entry. With moveIndex the browsing position goes
// one past the newest entry, so the next Up shows that entry.
void GuiTextEditCtrl::updateHistory(const StringBuffer& text, bool moveIndex)
{
   // A password would come back with Up.
   if (mHistory.empty() || mPasswordText || text.length() == 0)
   {
      return;
   }
   UTF16 units[StringBuffer::Copy16Units];
   text.getCopy16(units);
   const std::u16string entry(reinterpret_cast<const char16_t*>(units));
   const S32 size = S32(mHistory.size());
   if (mHistoryLast < 0 || entry != mHistory[std::size_t(mHistoryLast)])
   {
      // When full, the oldest entry is rotated to the end and overwritten: a, b, c plus d becomes
      // b, c, a and then b, c, d. The browsing index steps down with the entries so that it still
      // points at the same one.
      if (mHistoryLast == size - 1)
      {
         std::rotate(mHistory.begin(), mHistory.begin() + 1, mHistory.end());
         if (mHistoryIndex > 0)
         {
            mHistoryIndex--;
         }
      }
      else
      {
         mHistoryLast++;
      }
      mHistory[std::size_t(mHistoryLast)] = entry;
   }
   if (moveIndex)
   {
      mHistoryIndex = mHistoryLast + 1;
   }
}

void GuiTextEditCtrl::stepHistory(S32 direction)
{
   // Edited text is stored before browsing, so that Down can bring it back. With a and b stored,
   // the index at 2 and "c" typed, Up stores c in slot 2 and shows b; Down then shows c again.
   if (mHistoryDirty)
   {
      updateHistory(mTextBuffer, false);
      mHistoryDirty = false;
   }
   mHistoryIndex += direction;
   // Up on the oldest entry stays there and leaves the text as it is.
   if (direction < 0 && mHistoryIndex < 0)
   {
      mHistoryIndex = 0;
      return;
   }
   // Down past the newest entry empties the field and rests one beyond that entry, where Up finds
   // it again.
   if (direction > 0 && mHistoryIndex > mHistoryLast)
   {
      mHistoryIndex = mHistoryLast + 1;
      setTextUTF16(nullptr);
      return;
   }
   if (mHistoryIndex <= mHistoryLast)
   {
      setTextUTF16(reinterpret_cast<const UTF16*>(mHistory[std::size_t(mHistoryIndex)].c_str()));
   }
}

void GuiTextEditCtrl::saveUndoState()
{
   // There is one saved state, so each call replaces the one before. Call it before changing the
   // text, the selection or the cursor.
   mUndoText.set(mTextBuffer);
   mUndoBlockStart = mBlockStart;
   mUndoBlockEnd = mBlockEnd;
   mUndoCursorPos = mCursorPos;
}

// Swaps the current and saved states rather than just restoring, so a second undo brings the
// undone edit back.
void GuiTextEditCtrl::undo()
{
   StringBuffer text;
   text.set(mTextBuffer);
   mTextBuffer.set(mUndoText);
   mUndoText.set(text);
   std::swap(mBlockStart, mUndoBlockStart);
   std::swap(mBlockEnd, mUndoBlockEnd);
   std::swap(mCursorPos, mUndoCursorPos);
}

bool GuiTextEditCtrl::deleteSelection()
{
   // The false result tells Backspace and Delete to remove a single character instead.
   if (!hasSelection())
   {
      return false;
   }
   mTextBuffer.cut(U32(mBlockStart), U32(mBlockEnd - mBlockStart));
   // Reads mBlockStart, so it has to come before the selection is cleared.
   mCursorPos = mBlockStart;
   clearSelection();
   return true;
}

void GuiTextEditCtrl::copyToClipboard(bool cut)
{
   // Neither copy nor cut does anything in a password field.
   if (mPasswordText || !hasSelection())
   {
      return;
   }
   saveUndoState();
   UTF8* selected = mTextBuffer.createSubstring8(U32(mBlockStart), U32(mBlockEnd - mBlockStart));
   Platform::setClipboard(reinterpret_cast<const char*>(selected));
   // The substring is an array that belongs to this method, which frees it once the clipboard has
   // been set.
   delete[] selected;
   if (cut)
   {
      deleteSelection();
   }
   clearSelection();
}

void GuiTextEditCtrl::pasteFromClipboard()
{
   const char* clipboard = Platform::getClipboard();
   if (!clipboard[0])
   {
      return;
   }
   StringBuffer pasted(reinterpret_cast<const UTF8*>(clipboard));
   saveUndoState();
   deleteSelection();
   // Measured after the selection is gone, so its space can be reused. With a limit of 10, a full
   // text and 4 characters selected, pasting 6 leaves room for 4 and drops the last 2.
   const S32 room = std::max(getMaxLength() - textLength(), 0);
   if (S32(pasted.length()) > room)
   {
      pasted.cut(U32(room), pasted.length() - U32(room));
   }
   mTextBuffer.insert(U32(mCursorPos), pasted);
   mCursorPos += S32(pasted.length());
}

void GuiTextEditCtrl::setCursorPos(S32 position)
{
   // The length itself is a valid position: the cursor then stands after the last character.
   const S32 clamped = std::clamp(position, 0, textLength());
   if (clamped != mCursorPos)
   {
      mCursorPos = clamped;
      setUpdate();
   }
}

void GuiTextEditCtrl::selectAllText()
{
   mBlockStart = 0;
   mBlockEnd = textLength();
}

void GuiTextEditCtrl::forceValidateText()
{
   if (mValidateCommand[0])
   {
      // Gives the script the id of the control it is validating.
      Con::setIntVariable("$ThisControl", S32(getId()));
      Con::evaluate(mValidateCommand);
   }
}

void GuiTextEditCtrl::playDeniedSound()
{
   if (mDeniedSound)
   {
      alxPlayHandle(alxCreateSourceFromProfile(mDeniedSound, nullptr));
   }
}

bool GuiTextEditCtrl::setImageMapDatablock(const char* name)
{
   o2dImageMapDatablock* datablock = dynamic_cast<o2dImageMapDatablock*>(Sim::findObject(name));
   // With an invalid data block, the image map and name set earlier stay in use.
   if (!o2dBaseDatablock::isValid(datablock))
   {
      Con::warn("GuiTextEditCtrl:: - o2dImageMapDatablock Datablock is invalid! (%s)", name);
      return false;
   }
   mImageMap = datablock;
   mImageMapName = StringTable::insert(name);
   return true;
}

bool GuiTextEditCtrl::setProtectedImageMap(ConsoleObject* object, const char* data)
{
   static_cast<GuiTextEditCtrl*>(object)->setImageMapDatablock(data);
   // setImageMapDatablock has already stored the name if the data block was valid, so there is
   // nothing left to store.
   return false;
}

void GuiTextEditCtrl::setCursorColor(const ColorI& color)
{
   mCursorColor = color;
   mUseCursorColor = true;
}

// ---- Focus ----------------------------------------------------------------------------------------

void GuiTextEditCtrl::becomeFirstResponder()
{
   Parent::becomeFirstResponder();
   Platform::enableIME();
}

void GuiTextEditCtrl::onLoseFirstResponder()
{
   Platform::disableIME();
   // Recorded before the validate scripts run, so the history gets the text as it was entered.
   updateHistory(mTextBuffer, true);
   // The validate command and onValidate can each delete the control, so the pointer is tested
   // after both.
   SimObjectPtr<GuiTextEditCtrl> self(this);
   forceValidateText();
   if (self && isScriptMethod("onValidate"))
   {
      Con::callMethod(this, 1, "onValidate");
   }
   if (self)
   {
      setUpdate();
   }
}

// ---- Mouse ----------------------------------------------------------------------------------------

S32 GuiTextEditCtrl::cursorIndexAt(const Point2I& canvasPoint) const
{
   const Point2I local = globalToLocalCoord(canvasPoint);
   // Points left of the control map to the start of the text, and points beyond its right edge to
   // the end.
   if (local.x < 0)
   {
      return 0;
   }
   const S32 length = textLength();
   GFont* font = editFont();
   if (local.x >= mBounds.extent.x || !font)
   {
      return length;
   }
   // mTextOffset.x is the canvas position where drawText last began the text, scrolling included,
   // so this is the distance into the text.
   const S32 x = canvasPoint.x - mTextOffset.x;
   const UTF16 mask = mPasswordMask[0] ? UTF16(mPasswordMask[0]) : UTF16('*');
   S32 sum = 0;
   for (S32 i = 0; i < length; i++)
   {
      const UTF16 character = mPasswordText ? mask : mTextBuffer.getChar(U32(i));
      if (font->isValidChar(character))
      {
         sum += font->getCharInfo(character).xIncrement;
      }
      // Returns the first character whose right edge lies beyond the point. With widths 8, 6 and
      // 10 and x at 9, the sums are 8 and 14, so the result is 1 and the cursor goes before the
      // second character.
      if (sum > x)
      {
         return i;
      }
   }
   return length;
}

void GuiTextEditCtrl::onMouseDown(const GuiEventInfo& event)
{
   // Stays false until the press is fully set up, because undo and the scrolling in onPreRender
   // test it.
   mMouseDown = false;
   // A double click selects everything, though the cursor still goes to the clicked spot.
   if (event.mouseClickCount > 1)
   {
      selectAllText();
   }
   else
   {
      clearSelection();
   }
   mCursorPos = cursorIndexAt(event.mousePoint);
   mMouseDragStart = mCursorPos;
   mouseLock();
   becomeFirstResponder();
   mMouseDown = true;
}

void GuiTextEditCtrl::onMouseDragged(const GuiEventInfo& event)
{
   const Point2I local = globalToLocalCoord(event.mousePoint);
   // Outside the control a drag just sets a direction, and onPreRender moves the cursor frame by
   // frame. Inside, the cursor follows the mouse.
   if (local.x < 0)
   {
      mScrollDir = -1;
   }
   else if (local.x >= mBounds.extent.x)
   {
      mScrollDir = 1;
   }
   else
   {
      mScrollDir = 0;
      mCursorPos = cursorIndexAt(event.mousePoint);
   }
   // The drag may run either way: from 6 back to 2 selects 2 to 6.
   mBlockStart = std::max(std::min(mMouseDragStart, mCursorPos), 0);
   mBlockEnd = std::max(mMouseDragStart, mCursorPos);
   if (mBlockEnd <= mBlockStart)
   {
      clearSelection();
   }
   setUpdate();
}

void GuiTextEditCtrl::onMouseUp(const GuiEventInfo&)
{
   mMouseDown = false;
   mScrollDir = 0;
   mouseUnlock();
}

// ---- Keys -----------------------------------------------------------------------------------------

bool GuiTextEditCtrl::redispatch(const GuiEventInfo& event, U8 keyCode, U8 modifier)
{
   // Sends a copy of the event through onKeyDown under another key, so that a shortcut acts
   // exactly like the key it stands for.
   GuiEventInfo again = event;
   again.keyCode = keyCode;
   again.modifier = modifier;
   return onKeyDown(again);
}

bool GuiTextEditCtrl::onKeyDown(const GuiEventInfo& event)
{
   if (!mActive)
   {
      return false;
   }
   setUpdate();
   // Handled ahead of the modifiers, so Backspace does the same with Shift or Ctrl held.
   if (event.keyCode == KEY_BACKSPACE)
   {
      saveUndoState();
      bool deleted = deleteSelection();
      if (!deleted && mCursorPos > 0)
      {
         mTextBuffer.cut(U32(mCursorPos - 1), 1);
         mCursorPos--;
         deleted = true;
      }
      if (deleted)
      {
         mHistoryDirty = true;
         execConsoleCallback();
      }
      return true;
   }
   // Tested before Ctrl, so the shift handler gets the key when both are held.
   if (hasModifier(event.modifier, SI_SHIFT))
   {
      return handleShiftKey(event);
   }
   if (hasModifier(event.modifier, SI_CTRL))
   {
      return handleCtrlKey(event);
   }
   return handlePlainKey(event);
}

bool GuiTextEditCtrl::handleShiftKey(const GuiEventInfo& event)
{
   const S32 length = textLength();
   switch (event.keyCode)
   {
      case KEY_TAB:
         if (mTabComplete)
         {
            // The argument gives the direction: "1" with Shift, "0" without. The count of 2 covers
            // the method name and this argument.
            Con::callMethod(this, 2, "onTabComplete", "1");
            return true;
         }
         return GuiControl::onKeyDown(event);
      case KEY_HOME:
         mBlockStart = 0;
         mBlockEnd = mCursorPos;
         mCursorPos = 0;
         return true;
      case KEY_END:
         mBlockStart = mCursorPos;
         mBlockEnd = length;
         mCursorPos = length;
         return true;
      case KEY_LEFT:
         if (mCursorPos > 0 && length > 0)
         {
            // With the cursor at the selection's end, the selection shrinks from the right;
            // otherwise its start moves left. From cursor 5 with nothing selected, the cursor goes
            // to 4 and 4 to 5 is selected.
            if (mCursorPos == mBlockEnd)
            {
               mCursorPos--;
               mBlockEnd--;
               if (mBlockEnd == mBlockStart)
               {
                  clearSelection();
               }
            }
            else
            {
               mCursorPos--;
               mBlockStart = mCursorPos;
               if (!hasSelection())
               {
                  mBlockEnd = mCursorPos + 1;
               }
            }
         }
         return true;
      case KEY_RIGHT:
         if (mCursorPos < length)
         {
            // The mirror case: at the selection's start the selection shrinks from the left. With
            // 4 to 5 selected and the cursor at 4, both meet at 5 and the selection is cleared.
            if (mCursorPos == mBlockStart && hasSelection())
            {
               mCursorPos++;
               mBlockStart++;
               if (mBlockEnd == mBlockStart)
               {
                  clearSelection();
               }
            }
            else
            {
               if (!hasSelection())
               {
                  // A new selection starts empty at the cursor, so cursor 2 gives 2 to 2 and then
                  // 2 to 3.
                  mBlockStart = mBlockEnd = mCursorPos;
               }
               mBlockEnd++;
               mCursorPos++;
            }
         }
         return true;
      // With Shift held these keys skip the history and the escape command and go to the general
      // control.
      case KEY_ESCAPE:
      case KEY_UP:
      case KEY_DOWN:
         return GuiControl::onKeyDown(event);
      default:
         return handleCharacter(event);
   }
}

bool GuiTextEditCtrl::handleCtrlKey(const GuiEventInfo& event)
{
   switch (event.keyCode)
   {
      // Ctrl with A, B, E, F, N, P or D stands for a cursor, history or delete key. The modifier
      // is dropped so that the plain handler takes it. The sums below rely on letter key codes
      // being consecutive.
      case KEY_A:
         return redispatch(event, KEY_HOME, 0);
      case KEY_A + ('B' - 'A'):
         return redispatch(event, KEY_LEFT, 0);
      case KEY_A + ('E' - 'A'):
         return redispatch(event, KEY_END, 0);
      case KEY_A + ('F' - 'A'):
         return redispatch(event, KEY_RIGHT, 0);
      case KEY_A + ('N' - 'A'):
         return redispatch(event, KEY_DOWN, 0);
      case KEY_A + ('P' - 'A'):
         return redispatch(event, KEY_UP, 0);
      case KEY_A + ('D' - 'A'):
         return redispatch(event, KEY_DELETE, 0);
      // Keeps a Ctrl modifier, so the event returns to this switch and clears the whole text.
      // Without it, Delete would remove just the selection or one character.
      case KEY_A + ('U' - 'A'):
         return redispatch(event, KEY_DELETE, SI_LCTRL);
      case KEY_DELETE:
         saveUndoState();
         mTextBuffer.setUTF8(reinterpret_cast<const UTF8*>(""));
         mCursorPos = 0;
         clearSelection();
         execConsoleCallback();
         return true;
      case KEY_A + ('C' - 'A'):
         copyToClipboard(false);
         return true;
      case KEY_A + ('X' - 'A'):
         copyToClipboard(true);
         return true;
      case KEY_A + ('V' - 'A'):
         pasteFromClipboard();
         execConsoleCallback();
         return true;
      case KEY_A + ('Z' - 'A'):
         // Undo waits until the mouse button is up, since mMouseDragStart is an index into the
         // present text.
         if (!mMouseDown)
         {
            undo();
         }
         return true;
      default:
         return false;
   }
}

// With the profile's mReturnTab set, the focus-loss steps run first, then the history, the command
// and onReturn, and finally the move to the next control.
bool GuiTextEditCtrl::handleReturn()
{
   SimObjectPtr<GuiTextEditCtrl> self(this);
   const bool returnTab = mProfile && mProfile->mReturnTab;
   if (returnTab)
   {
      onLoseFirstResponder();
      // Validation may have deleted the control. The key still counts as handled.
      if (!self)
      {
         return true;
      }
   }
   // After the focus-loss steps this adds no second entry, as long as validation left the text
   // unchanged.
   updateHistory(mTextBuffer, true);
   // The text is stored now, so the next Up need not store it again.
   mHistoryDirty = false;
   runAltCommand();
   if (self && isScriptMethod("onReturn"))
   {
      Con::callMethod(this, 1, "onReturn");
   }
   // Moving on comes last, once the scripts have run, and is skipped if one of them deleted the
   // control.
   if (self && returnTab)
   {
      if (GuiCanvas* canvas = getRootCanvas())
      {
         canvas->tabNext();
      }
   }
   return true;
}

bool GuiTextEditCtrl::handlePlainKey(const GuiEventInfo& event)
{
   const S32 length = textLength();
   switch (event.keyCode)
   {
      case KEY_ESCAPE:
         // A set escape command replaces the general handling of the key.
         if (mEscapeCommand[0])
         {
            Con::evaluate(mEscapeCommand);
            return true;
         }
         return GuiControl::onKeyDown(event);
      case KEY_RETURN:
      case KEY_NUMPADENTER:
         return handleReturn();
      case KEY_UP:
         stepHistory(-1);
         return true;
      case KEY_DOWN:
         stepHistory(1);
         return true;
      case KEY_LEFT:
         clearSelection();
         mCursorPos = std::clamp(mCursorPos - 1, 0, length);
         return true;
      case KEY_RIGHT:
         clearSelection();
         mCursorPos = std::clamp(mCursorPos + 1, 0, length);
         return true;
      case KEY_HOME:
         clearSelection();
         mCursorPos = 0;
         return true;
      case KEY_END:
         clearSelection();
         mCursorPos = length;
         return true;
      case KEY_DELETE:
      {
         saveUndoState();
         bool deleted = deleteSelection();
         // Without a selection, the character after the cursor goes and the cursor stays put. At
         // the end of the text nothing is removed and no callback runs.
         if (!deleted && mCursorPos < length)
         {
            mTextBuffer.cut(U32(mCursorPos), 1);
            deleted = true;
         }
         if (deleted)
         {
            mHistoryDirty = true;
            execConsoleCallback();
         }
         return true;
      }
      case KEY_INSERT:
         // Switches handleCharacter between inserting and overwriting.
         mInsertOn = !mInsertOn;
         return true;
      case KEY_TAB:
         if (mTabComplete)
         {
            Con::callMethod(this, 2, "onTabComplete", "0");
            return true;
         }
         return GuiControl::onKeyDown(event);
      default:
         return handleCharacter(event);
   }
}

// The last stop for keys that no command claimed: checks the character, replaces the selection and
// then inserts or overwrites within the length limit.
bool GuiTextEditCtrl::handleCharacter(const GuiEventInfo& event)
{
   const UTF16 character = event.ascii;
   GFont* font = editFont();
   if (!isTypeable(character) || !font || !font->isValidChar(character))
   {
      // sinkAllKeyEvents swallows keys that type nothing; otherwise the general control may use
      // them.
      return mSinkAllKeyEvents ? true : GuiControl::onKeyDown(event);
   }
   if (mProfile && mProfile->mNumbersOnly)
   {
      // A minus is taken at the very start. Inserting one in front of an existing minus is
      // refused, while overwriting that minus is fine.
      const bool minusAllowed =
         character == '-' && mCursorPos == 0 && (!mInsertOn || mTextBuffer.getChar(0) != '-');
      if (!minusAllowed && (character < '0' || character > '9'))
      {
         playDeniedSound();
         return true;
      }
   }
   // Saved before the selection goes, so one undo takes back both the typed character and the
   // deletion.
   saveUndoState();
   deleteSelection();
   const S32 length = textLength();
   const S32 maxLength = getMaxLength();
   // Inserting needs room in the text, overwriting just a cursor below the limit. With a limit of
   // 5 and 5 characters, inserting is denied, overwriting at 2 works, and overwriting at 5 is
   // denied.
   if ((mInsertOn && length < maxLength) || (!mInsertOn && mCursorPos < maxLength))
   {
      // The insert takes a zero-terminated string, hence the second unit.
      const UTF16 units[2] = {character, 0};
      if (!mInsertOn && mCursorPos < length)
      {
         mTextBuffer.cut(U32(mCursorPos), 1);
      }
      mTextBuffer.insertUTF16(U32(mCursorPos), units);
      mCursorPos++;
   }
   else
   {
      playDeniedSound();
   }
   mHistoryDirty = true;
   execConsoleCallback();
   return true;
}

// ---- Per frame and drawing --------------------------------------------------------------------------

void GuiTextEditCtrl::onPreRender()
{
   // Blinking and drag scrolling need the keyboard focus. The base's onPreRender, which takes over
   // a changed bound variable, is not called from here.
   if (!isFirstResponder())
   {
      return;
   }
   mBlinkFrameCount++;
   const U32 now = Platform::getVirtualTime();
   // Both limits must be passed. At 200 ms a frame, the third frame has the time (600 ms) but not
   // the count, so the cursor flips on the fourth. The unsigned difference also holds when the
   // clock wraps.
   if (now - mLastBlinkTime > BlinkMilliseconds && mBlinkFrameCount > BlinkFrames)
   {
      mCursorOn = !mCursorOn;
      mLastBlinkTime = now;
      mBlinkFrameCount = 0;
      setUpdate();
   }
   // While a drag is held outside the control, the cursor moves one character a frame, and
   // drawText scrolls to keep up with it.
   if (mMouseDown)
   {
      if (mScrollDir < 0 && mCursorPos > 0)
      {
         mCursorPos--;
      }
      else if (mScrollDir > 0 && mCursorPos < textLength())
      {
         mCursorPos++;
      }
   }
}

// Draws frames 0 and 2 at their own size at the two ends and stretches frame 1 between them. In a
// field 200 wide with ends of 10, the right one starts at 190 and the middle is 180 wide. The
// caller has checked that all three textures exist.
void GuiTextEditCtrl::drawImageMapFrames(const RectI& rect)
{
   const RectI left = mImageMap->getFrameArea(0);
   const RectI middle = mImageMap->getFrameArea(1);
   const RectI right = mImageMap->getFrameArea(2);
   dgl::clearBitmapModulation();
   dgl::drawBitmapRegion(mImageMap->getFrameTexture(0).getRecord(), rect.point, left);
   const S32 rightX = rect.point.x + rect.extent.x - right.extent.x;
   dgl::drawBitmapRegion(mImageMap->getFrameTexture(2).getRecord(), Point2I(rightX, rect.point.y), right);
   const RectI stretched(rect.point.x + left.extent.x, rect.point.y, rightX - rect.point.x - left.extent.x,
                         rect.extent.y);
   dgl::drawBitmapStretchRegion(mImageMap->getFrameTexture(1).getRecord(), stretched, middle);
}

void GuiTextEditCtrl::onRender(const Point2I& offset, const RectI&)
{
   const RectI rect(offset, mBounds.extent);
   const bool focused = isFirstResponder();
   o2dImageMapDatablock* imageMap = mImageMap;
   if (o2dBaseDatablock::isValid(imageMap) && imageMap->getFrameCount() >= 3 &&
       imageMap->getFrameTexture(0) && imageMap->getFrameTexture(1) && imageMap->getFrameTexture(2))
   {
      drawImageMapFrames(rect);
   }
   else if (mProfile)
   {
      if (mProfile->mOpaque)
      {
         dgl::drawRectFill(rect, focused ? mProfile->mFillColorHL : mProfile->mFillColor);
      }
      if (mProfile->mBorder != 0)
      {
         renderProfileBorder(rect, mProfile);
      }
   }
   drawText(rect, focused);
}

// Works in order: builds the visible text, aligns it, scrolls to the cursor, then draws up to
// three runs and the cursor line. It also changes state on the way: the cursor is clamped, the
// scroll position updated and a stale selection dropped.
void GuiTextEditCtrl::drawText(const RectI& drawRect, bool focused)
{
   GFont* font = editFont();
   if (!font || !mProfile)
   {
      return;
   }
   StringBuffer shown;
   if (mPasswordText)
   {
      for (U32 i = 0; i < mTextBuffer.length(); i++)
      {
         shown.appendUTF8(reinterpret_cast<const UTF8*>(mPasswordMask));
      }
   }
   else
   {
      shown.set(mTextBuffer);
   }
   const S32 length = S32(shown.length());
   // A shorter text may have left the cursor beyond its end, and the cursor is used as an index
   // below.
   mCursorPos = std::clamp(mCursorPos, 0, textLength());
   // The mask may be longer than one unit; the cursor then moves over whole masks.
   const S32 unitsPerCharacter = mPasswordText && textLength() > 0 ? length / textLength() : 1;
   // With the mask "ab" and 3 characters, 6 units are shown, 2 for each, so cursor 2 stands at
   // unit 4. An empty text uses 1, which avoids dividing by zero.
   const S32 cursor = mCursorPos * unitsPerCharacter;

   // A negative mJustify means that the control has no alignment of its own.
   const S32 justify = mJustify >= 0 ? mJustify : mProfile->mAlignment;
   S32 insetX = mTextOffsetOverride.x > 0 ? mTextOffsetOverride.x : mProfile->mTextOffset.x;
   if (insetX == 0)
   {
      insetX = 3;
   }
   // The inset counts at top and bottom: a box 24 high with inset 2 and a font 14 high starts the
   // text 2 + (24 - 4 - 14) / 2 = 5 below the top.
   const S32 insetY = mTextOffsetOverride.y > 0 ? mTextOffsetOverride.y : mProfile->mTextOffset.y;
   const S32 width = drawRect.extent.x;
   const S32 height = drawRect.extent.y;
   const S32 fontHeight = S32(font->getHeight());

   // A font taller than the box starts at the top rather than above it.
   const S32 y = drawRect.point.y + insetY + std::max((height - 2 * insetY - fontHeight) / 2, 0);
   const S32 textWidth = S32(font->getTextWidthNUTF16(shown.getPtr(), U32(length)));
   S32 startX = insetX;
   // Alignment applies to text that fits. In a width of 100 with inset 3, text 40 wide starts at
   // 57 when right-aligned and at 30 when centred.
   if (textWidth < width - insetX)
   {
      if (justify == 1)
      {
         startX = width - insetX - textWidth;
      }
      else if (justify == 2)
      {
         startX = (width - textWidth) / 2;
      }
   }
   const ColorI& textColor = mUseOwnFontColors ? (mActive ? mFontColors[0] : mFontColors[3])
                                               : (mActive ? mProfile->mFontColor : mProfile->mFontColorNA);

   mTextOffset.y = y;
   // Otherwise mTextOffset.x carries over from frame to frame as the scroll position of text too
   // wide for the box.
   if (mTextOffsetReset)
   {
      mTextOffset.x = drawRect.point.x + startX;
      mTextOffsetReset = false;
   }
   if (textWidth < width - insetX)
   {
      mTextOffset.x = drawRect.point.x + startX;
   }
   else if (justify != 0 && textWidth + mTextOffset.x < drawRect.point.x + width - insetX)
   {
      // Wide text that is not left-aligned must not leave a gap on the right, so its end is pulled
      // to the inset.
      mTextOffset.x = drawRect.point.x + width - insetX - textWidth;
   }

   S32 cursorX = 0;
   if (focused)
   {
      cursorX = S32(font->getTextWidthNUTF16(shown.getPtr(), U32(cursor)));
      const UTF16 atCursor = shown.getChar(U32(cursor));
      // After the last character there is no glyph to measure, so the inset stands in for its
      // width.
      const S32 charWidth =
         cursor < length && font->isValidChar(atCursor) ? font->getCharInfo(atCursor).xIncrement : insetX;
      const S32 quarter = width / 4;
      if (charWidth + mTextOffset.x + cursorX < drawRect.point.x + width - insetX)
      {
         // The cursor is hidden on the left: near the start of the text the view jumps back to the
         // beginning, further in it moves by a quarter of the width.
         if (mTextOffset.x + cursorX < drawRect.point.x + insetX)
         {
            mTextOffset.x = cursorX < quarter ? drawRect.point.x + insetX : mTextOffset.x + quarter;
         }
      }
      else
      {
         // The cursor has passed the right edge. In a box 200 wide with inset 3, text 400 wide and
         // the cursor at 195, the offset goes from 3 to -47 and the cursor shows at 148. With less
         // than a quarter of the width left to show, the text's end is aligned instead.
         mTextOffset.x = textWidth < cursorX + quarter ? drawRect.point.x + width - insetX - textWidth
                                                       : mTextOffset.x - quarter;
      }
   }
   else
   {
      clearSelection();
   }

   // A script may have changed the text since the selection was made, and the runs below would
   // then read past its end.
   if (mBlockStart < 0 || mBlockEnd > textLength() || mBlockStart > mBlockEnd)
   {
      clearSelection();
   }
   const S32 blockStart = mBlockStart * unitsPerCharacter;
   // Without a selection both ends are equal, so the middle run is skipped and the outer two cover
   // the whole text.
   const S32 blockEnd = hasSelection() ? mBlockEnd * unitsPerCharacter : blockStart;

   Point2I pen(mTextOffset.x, y);
   dgl::setBitmapModulation(textColor);
   if (blockStart > 0)
   {
      // The returned width moves the pen, so each run starts where the last one ended.
      pen.x += S32(dgl::drawTextUTF16(font, pen, shown.getPtr(), U32(blockStart), mProfile->mFontColors,
                                      MaxColorIndex));
   }
   if (blockEnd > blockStart)
   {
      // Measured ahead of drawing, because the selection's background has to lie beneath its text.
      // It fills the height of the box, not just of the font.
      const S32 selectedWidth =
         S32(font->getTextWidthNUTF16(shown.getPtr() + blockStart, U32(blockEnd - blockStart)));
      dgl::drawRectFillCorners(Point2I(pen.x, drawRect.point.y),
                               Point2I(pen.x + selectedWidth, drawRect.point.y + height - 1),
                               mProfile->mFontColorSEL);
      const ColorI& selectedColor = mUseOwnFontColors ? mFontColors[1] : mProfile->mFontColorHL;
      dgl::setBitmapModulation(selectedColor);
      pen.x += S32(dgl::drawTextUTF16(font, pen, shown.getPtr() + blockStart, U32(blockEnd - blockStart),
                                      mProfile->mFontColors, MaxColorIndex));
      // Back to the normal colour for the run after the selection.
      dgl::setBitmapModulation(textColor);
   }
   if (blockEnd < length)
   {
      dgl::drawTextUTF16(font, pen, shown.getPtr() + blockEnd, U32(length - blockEnd), mProfile->mFontColors,
                         MaxColorIndex);
   }

   if (focused && mCursorOn)
   {
      const S32 x = mTextOffset.x + cursorX;
      // The cursor is as tall as the font, or as the box when the font does not fit in it.
      const S32 bottom = fontHeight < height ? y + fontHeight : drawRect.point.y + height;
      const S32 top = fontHeight < height ? y : drawRect.point.y;
      dgl::drawLine(x, top, x, bottom, mUseCursorColor ? mCursorColor : mProfile->mCursorColor);
   }
}

// ---- Script methods -------------------------------------------------------------------------------

ConsoleMethod(GuiTextEditCtrl, setTextOffset, void, 4, 4, "(x, y) Insets the text; 0 keeps the profile's.")
{
   // drawText uses a value above 0 and otherwise falls back to the profile's, separately for x and
   // y.
   object->setTextOffsetOverride(Point2I(strToInt(argv[2]), strToInt(argv[3])));
}

ConsoleMethod(GuiTextEditCtrl, setCursorColor, void, 6, 6, "(r, g, b, a) The cursor's own colour.")
{
   // Each part is narrowed to a byte, so it should be from 0 to 255; 256 would turn into 0.
   object->setCursorColor(
      ColorI(U8(strToInt(argv[2])), U8(strToInt(argv[3])), U8(strToInt(argv[4])), U8(strToInt(argv[5]))));
}

ConsoleMethod(GuiTextEditCtrl, setImageMap, void, 3, 3,
              "(imageMapName) Draws the field from the image map's frames.")
{
   object->setImageMapDatablock(argv[2]);
}

ConsoleMethod(GuiTextEditCtrl, getText, const char*, 2, 2, "() The text, at most 1024 bytes of it.")
{
   // getTextUTF8 returns a temporary string that ends with this statement, so the script gets a
   // copy.
   return Con::copyToReturnBuffer(object->getTextUTF8(GuiTextCtrl::MaxTextLength).c_str());
}

ConsoleMethod(GuiTextEditCtrl, getCursorPos, S32, 2, 2, "() The cursor's index.")
{
   return object->getCursorPos();
}

ConsoleMethod(GuiTextEditCtrl, setCursorPos, void, 3, 3, "(index) Moves the cursor within the text.")
{
   object->setCursorPos(strToInt(argv[2]));
}

ConsoleMethod(GuiTextEditCtrl, selectAllText, void, 2, 2, "() Selects the whole text.")
{
   object->selectAllText();
}

ConsoleMethod(GuiTextEditCtrl, forceValidateText, void, 2, 2, "() Runs the validate script.")
{
   object->forceValidateText();
}

// Called by registerGuiTextControlClasses right after the class is declared. A new script method
// above needs its own line here.
void registerGuiTextEditCtrlMethods()
{
   ConsoleDeclareMethod(GuiTextEditCtrl, setTextOffset);
   ConsoleDeclareMethod(GuiTextEditCtrl, setCursorColor);
   ConsoleDeclareMethod(GuiTextEditCtrl, setImageMap);
   ConsoleDeclareMethod(GuiTextEditCtrl, getText);
   ConsoleDeclareMethod(GuiTextEditCtrl, getCursorPos);
   ConsoleDeclareMethod(GuiTextEditCtrl, setCursorPos);
   ConsoleDeclareMethod(GuiTextEditCtrl, selectAllText);
   ConsoleDeclareMethod(GuiTextEditCtrl, forceValidateText);
}
