#pragma once
// The single-line text entry: an editable UTF-16 text with a cursor, a selection, one level of
// undo, an optional command history, the clipboard, a password mask, horizontal scrolling of long
// text and a blinking cursor, and script hooks for validation, return, escape and tab completion.
// The console's input line, the numeric slider field and the inspector's editors build on it.
//
// Every script the control runs (Command, validate, AltCommand, "onReturn" and the others) may
// delete it; the control touches nothing of itself after one that did.

#include "O2D/o2dImageMapDatablock.h"
#include "core/stringBuffer.h"
#include "gui/controls/guiTextCtrl.h"

#include <string>
#include <vector>

class AudioProfile;

class GuiTextEditCtrl : public GuiTextCtrl
{
   typedef GuiTextCtrl Parent;

public:
   ConsoleClass(GuiTextEditCtrl);
   static void initPersistFields();

   // The units of one history entry, as many as getCopy16 gives.
   static constexpr U32 HistoryEntryUnits = StringBuffer::Copy16Units;

   GuiTextEditCtrl();

   bool onAdd() override;
   bool onWake() override;
   void onSleep() override;
   void parentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent) override;
   void onRender(const Point2I& offset, const RectI& updateRect) override;
   // The cursor blinks, and a drag past either edge scrolls, while the control has the keyboard.
   void onPreRender() override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseDragged(const GuiEventInfo& event) override;
   void onMouseUp(const GuiEventInfo& event) override;
   bool onKeyDown(const GuiEventInfo& event) override;
   void becomeFirstResponder() override;
   // Stores the text in the history, then validates it.
   void onLoseFirstResponder() override;
   const char* getScriptValue() override;
   // The cursor goes before the last character.
   void setScriptValue(const char* value) override;

   // Null and "" give the empty text; the cursor goes to the end.
   void setTextString(const char* text) override;
   virtual void setTextUTF16(const UTF16* text);
   virtual void drawText(const RectI& drawRect, bool focused);

   // Command with $ThisControl set, then the text into Variable.
   void execConsoleCallback();
   // Stores the text as the newest entry unless it repeats it; moveIndex puts Up at the newest.
   void updateHistory(const StringBuffer& text, bool moveIndex);
   void saveUndoState();
   // Swaps the text, selection and cursor with the saved ones, so a second undo redoes.
   void undo();
   void copyToClipboard(bool cut);
   // Cut to the room maxLength leaves; not filtered.
   void pasteFromClipboard();
   void setCursorPos(S32 position);
   S32 getCursorPos() const { return mCursorPos; }
   void selectAllText();
   void forceValidateText();
   void playDeniedSound();
   // A name that is not a valid image map warns and changes nothing.
   bool setImageMapDatablock(const char* name);
   o2dImageMapDatablock* getImageMap() const { return mImageMap; }
   void setTextOffsetOverride(const Point2I& offset) { mTextOffsetOverride = offset; }
   void setCursorColor(const ColorI& color);

   const StringBuffer& getTextBuffer() const { return mTextBuffer; }
   // At most length bytes of the UTF-8 text, cut at a character boundary.
   std::string getTextUTF8(U32 length) const;
   S32 getSelectionStart() const { return mBlockStart; }
   S32 getSelectionEnd() const { return mBlockEnd; }
   bool isCursorOn() const { return mCursorOn; }
   const Point2I& getTextOffset() const { return mTextOffset; }
   static S32 getAwakeCount() { return smAwakeCount; }

protected:
   // The cursor index under a canvas point.
   S32 cursorIndexAt(const Point2I& canvasPoint) const;
   // Removes the selection, the cursor going to its start; false without one.
   bool deleteSelection();
   bool hasSelection() const { return mBlockEnd > 0; }
   void clearSelection() { mBlockStart = mBlockEnd = 0; }
   S32 textLength() const { return S32(mTextBuffer.length()); }
   GFont* editFont() const;
   // The key with no modifiers but those given.
   bool redispatch(const GuiEventInfo& event, U8 keyCode, U8 modifier);
   bool handleShiftKey(const GuiEventInfo& event);
   bool handleCtrlKey(const GuiEventInfo& event);
   bool handlePlainKey(const GuiEventInfo& event);
   bool handleReturn();
   bool handleCharacter(const GuiEventInfo& event);
   // Up (-1) and Down (1) through the history.
   void stepHistory(S32 direction);
   void drawImageMapFrames(const RectI& rect);

   StringBuffer mTextBuffer;
   StringTableEntry mValidateCommand;
   StringTableEntry mEscapeCommand;
   AudioProfile* mDeniedSound = nullptr;
   S32 mBlinkFrameCount = 0;
   U32 mLastBlinkTime = 0;
   bool mCursorOn = false;
   bool mInsertOn = true;
   S32 mMouseDragStart = 0;
   Point2I mTextOffset = Point2I(0, 0);
   bool mTextOffsetReset = true;
   bool mMouseDown = false;
   bool mTabComplete = false;
   S32 mScrollDir = 0;
   StringBuffer mUndoText;
   S32 mUndoBlockStart = 0;
   S32 mUndoBlockEnd = 0;
   S32 mUndoCursorPos = 0;
   S32 mBlockStart = 0;
   S32 mBlockEnd = 0;
   S32 mCursorPos = 0;
   bool mHistoryDirty = false;
   S32 mHistoryLast = -1;
   S32 mHistoryIndex = 0;
   S32 mHistorySize = 0;
   bool mPasswordText = false;
   StringTableEntry mPasswordMask;
   bool mSinkAllKeyEvents = false;
   // Made in onAdd from the historySize of that time; later changes of the field leave it.
   std::vector<std::u16string> mHistory;
   o2dImageMapPtr mImageMap;
   StringTableEntry mImageMapName;
   Point2I mTextOffsetOverride = Point2I(0, 0);
   ColorI mCursorColor = ColorI(0, 0, 0, 255);
   bool mUseCursorColor = false;

private:
   static bool setProtectedImageMap(ConsoleObject* object, const char* data);

   // Awake text edits; the input method is attached while there is one.
   static S32 smAwakeCount;
};
