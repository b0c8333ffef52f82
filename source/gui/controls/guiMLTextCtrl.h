#pragma once
// The markup text view: UTF-16 text with tags in angle brackets that change fonts, colours,
// shadows, justification, margins, tab stops and clipping, open links, mark scroll targets and
// place bitmaps. The reflow (guiMLTextLayout.cpp) turns the text into lines of styled runs and
// placed bitmaps; drawing, the mouse and copying live in guiMLTextRender.cpp. The layout is
// rebuilt lazily: whatever changes the text, width or fonts marks it dirty.
//
// Markup text comes from outside (chat lines, files): every tag argument is checked, numbers are
// read saturated, and the reflow ends on any text.

#include "O2D/o2dImageMapDatablock.h"
#include "core/chunkAllocator.h"
#include "core/stringBuffer.h"
#include "gui/core/guiTickCtrl.h"
#include "platform/keyCodes.h"

#include <string>

class AudioProfile;

class GuiMLTextCtrl : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   ConsoleClass(GuiMLTextCtrl);
   static void initPersistFields();

   // Cache records, kept until the control sleeps.
   struct FontEntry
   {
      char* faceName;
      U32 faceLength;
      U32 size;
      Resource<GFont> font;
      FontEntry* next;
   };
   struct BitmapEntry
   {
      static constexpr U32 MaxNameLength = 255;
      char name[MaxNameLength + 1];
      U32 nameLength;
      TextureRef texture;
      BitmapEntry* next;
   };

   // Layout records, all freed together by the next reflow.
   struct Style
   {
      ColorI color;
      ColorI shadowColor;
      ColorI linkColor;
      ColorI linkColorHL;
      Point2I shadowOffset;
      FontEntry* font;
      // An atom refers to it: a change makes a copy first.
      bool used;
      // The style below it on the stack.
      Style* next;
   };
   // The link's target is its argument in the text.
   struct Link
   {
      bool mouseDown;
      S32 textStart;
      S32 len;
      bool isGameLink;
   };
   // One run of text drawn in one style on one line; lengths and indices in UTF-16 units.
   struct Atom
   {
      S32 textStart;
      S32 len;
      S32 xStart;
      S32 yStart;
      S32 width;
      S32 baseline;
      S32 descent;
      Style* style;
      // An ellipsis follows it.
      bool isClipped;
      Link* link;
      Atom* next;

      GFont* getFont() const { return style->font->font.getPointer(); }
   };
   struct Line
   {
      S32 y;
      S32 height;
      S32 divStyle;
      S32 textStart;
      S32 len;
      Atom* atoms;
      Line* next;
   };
   struct PlacedBitmap
   {
      S32 x;
      S32 y;
      S32 width;
      S32 height;
      PlacedBitmap* nextBlocker;
      BitmapEntry* bitmap;
      PlacedBitmap* next;
   };
   struct LineTag
   {
      S32 id;
      S32 y;
      LineTag* next;
   };

   GuiMLTextCtrl();
   ~GuiMLTextCtrl() override;

   // ---- Life and GuiControl ------------------------------------------------------------------------
   bool onAdd() override;
   bool onWake() override;
   void onSleep() override;
   void onPreRender() override;
   // Lays out again at once when awake, unless the reflow itself is resizing.
   void resizeTo(const Point2I& position, const Point2I& extent) override;
   void parentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent) override;
   void inspectPostApply() override;
   const char* getScriptValue() override;
   void setScriptValue(const char* value) override;
   // The markup's own alpha, not clamped; the fade alpha stays as it is.
   void setAlphaValue(F32 alpha) override;

   // ---- Drawing and input (guiMLTextRender.cpp) ----------------------------------------------------
   void onRender(const Point2I& offset, const RectI& updateRect) override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseDragged(const GuiEventInfo& event) override;
   void onMouseUp(const GuiEventInfo& event) override;
   bool onKeyDown(const GuiEventInfo& event) override;

   // ---- Text ---------------------------------------------------------------------------------------
   // The first length bytes of the UTF-8 text (never cutting a character), then at most maxChars
   // characters when maxChars is not negative; cursor to the start, selection dropped, scrolled to
   // the top.
   void setTextContent(U32 length, const char* text);
   // Appends only when the length is below maxChars read unsigned, so a negative limit never
   // limits; reformat also puts the cursor at the start and scrolls to the top.
   void addText(U32 length, const char* text, bool reformat);
   const StringBuffer& getTextContent() const { return mTextBuffer; }
   // True when pos had to be clamped (below 0: to 0; at or past the end: to the length).
   bool setCursorPosition(S32 pos);
   S32 getCursorPosition() const { return mCursorPos; }
   bool isSelectionActive() const { return mSelectionActive; }
   S32 getSelectionStart() const { return mSelStart; }
   // Inclusive.
   S32 getSelectionEnd() const { return mSelEnd; }

   // ---- Layout (guiMLTextLayout.cpp) --------------------------------------------------------------
   // Rebuilds the layout; false when its "onResize" callback deleted the control.
   virtual bool reflow();
   // Reflows when dirty; false when the control was deleted on the way.
   bool reflowIfDirty();
   bool isDirty() const { return mDirty; }
   void markDirty() { mDirty = true; }
   const Line* getLines() const { return mLines; }
   const PlacedBitmap* getPlacedBitmaps() const { return mPlacedBitmaps; }
   S32 getContentHeight() const { return mMaxY; }
   void freeLineBuffers();
   void freeResources();

   // ---- Positions (guiMLTextRender.cpp) ------------------------------------------------------------
   // The atom under the local point, or null.
   const Atom* findHitAtom(const Point2I& point);
   // The text index at the local point.
   S32 getTextPosition(const Point2I& point);
   // The cursor's top and bottom in local coordinates and the colour of the text at it.
   void getCursorPositionAndColor(Point2I& top, Point2I& bottom, ColorI& color);
   void scrollCursorVisible();
   void scrollToTag(S32 id);
   void scrollToTop();
   void scrollToBottom();
   // Copies the selected characters to the clipboard as UTF-8.
   void copySelection();

   // A valid image map's name tiles a nine-frame background and snaps the extent to whole
   // frames; an invalid one warns and changes nothing.
   bool setImageMap(const char* name);
   o2dImageMapDatablock* getImageMap() const { return mImageMap; }

   // The text without the tags the layout takes away, for showing markup as plain text.
   static std::string stripControlChars(const char* text);

protected:
   // A letter's key code.
   static constexpr U8 letterKey(char letter) { return U8(KEY_A + (letter - 'A')); }
   // The font at the control's own face and size when it has one, else the profile's.
   GFont* getControlFont() const;
   void clearSelection() { mSelectionActive = false; }

   bool mIsEditCtrl = false;
   S32 mCursorPos = 0;
   StringBuffer mTextBuffer;
   S32 mMaxChars = -1;
   bool mSelectionActive = false;
   S32 mSelStart = 0;
   S32 mSelEnd = 0;
   S32 mVertMoveAnchor = 0;
   bool mVertMoveAnchorValid = false;
   AudioProfile* mDeniedSound = nullptr;

private:
   static constexpr U32 ChunkBlockSize = 16376;
   // What follows a clipped run.
   static constexpr UTF16 Ellipsis[] = {'.', '.', '.', 0};

   // ---- Reflow steps (guiMLTextLayout.cpp) --------------------------------------------------------
   FontEntry* findFont(const char* face, U32 faceLength, U32 size);
   BitmapEntry* findBitmap(const char* name, U32 nameLength);
   void addLineTag(S32 id);
   Style* allocStyle(const Style* from);
   // The current style, copied first when an atom already uses it.
   Style* writableStyle();
   // The index after the tag starting with "<" at index, or -1 when it is no tag.
   S32 applyTag(S32 index);
   void emitTextToken(S32 textStart, S32 len);
   void processEmitAtoms();
   Atom* splitAtomListEmit(Atom* list, S32 width);
   void endLine(S32 textEnd);
   void endLinesUntilClear(S32 textEnd);
   void placeBitmap(BitmapEntry* bitmap, S32 textPos, bool keepClear);
   void setLeftMargin(S32 margin);
   void setRightMargin(S32 margin);
   template<class T>
   T* allocLayout()
   {
      return new (mLayoutChunks.alloc(sizeof(T))) T();
   }

   // ---- Drawing (guiMLTextRender.cpp) -------------------------------------------------------------
   void renderImageMapBackground(const Point2I& offset);
   void drawAtomPiece(const Atom* atom, const Line* line, S32 start, S32 end, bool selected,
                      const Point2I& offset);
   bool isLinkPressed(const Link* link) const;
   // Whether the local point lies on an atom of the pressed link.
   bool isOverHitLink(const Point2I& point);
   S32 clampToText(S32 pos) const;
   static bool setProtectedImageMap(ConsoleObject* object, const char* data);

   o2dImageMapPtr mImageMap;
   StringTableEntry mImageMapName;
   bool mBaseExtentSet = false;
   Point2I mBaseExtent = Point2I(0, 0);
   bool mInReflowResize = false;
   S32* mTabStops = nullptr;
   S32 mTabStopCount = 0;
   S32 mCurTabStop = 0;
   F32 mAlpha = 1.0f;
   ChunkAllocator mLayoutChunks{ChunkBlockSize};
   ChunkAllocator mResourceChunks{ChunkBlockSize};
   Line* mLines = nullptr;
   BitmapEntry* mBitmapCache = nullptr;
   PlacedBitmap* mPlacedBitmaps = nullptr;
   FontEntry* mFontCache = nullptr;
   LineTag* mLineTags = nullptr;
   bool mDirty = true;
   Style* mCurrentStyle = nullptr;
   S32 mLeftMargin = 0;
   S32 mRightMargin = 0;
   S32 mJustifyLayout = 0;
   S32 mCurDiv = 0;
   S32 mCurY = 0;
   S32 mCurClipX = 0;
   Atom* mLineAtoms = nullptr;
   Atom** mLineAtomsTail = &mLineAtoms;
   Atom* mPendingAtoms = nullptr;
   Atom** mPendingAtomsTail = &mPendingAtoms;
   Line** mLinesTail = &mLines;
   PlacedBitmap mSentinel = {};
   PlacedBitmap* mBlockers = nullptr;
   S32 mScanPos = 0;
   S32 mCurX = 0;
   S32 mMaxY = 0;
   Link* mCurLink = nullptr;
   // The pressed link by its text range: a reflow between press and release frees the layout.
   Link mHitLink = {};
   bool mHasHitLink = false;
   S32 mLineStart = 0;
   StringTableEntry mInitialText;
   S32 mSelectionAnchor = 0;
   Point2I mMouseDownPoint;
   S32 mLineSpacing = 2;
   bool mAllowColorChars = false;
   StringTableEntry mFontField;
};

// The editable markup text: typing, deleting, cut, copy, paste and cursor keys over the text,
// markup included. Links are not followed.
class GuiMLTextEditCtrl : public GuiMLTextCtrl
{
   typedef GuiMLTextCtrl Parent;

public:
   ConsoleClass(GuiMLTextEditCtrl);
   static void initPersistFields();

   GuiMLTextEditCtrl();

   void onRender(const Point2I& offset, const RectI& updateRect) override;
   bool onKeyDown(const GuiEventInfo& event) override;

   // Inserts what fits below maxChars (the text keeps at most maxChars - 1 characters); a cursor
   // at or after pos moves with the insertion. Nothing fits: the denied sound and no change.
   void insertChars(const UTF16* text, U32 count, S32 pos);
   // [start, end); a cursor inside moves to start.
   void deleteChars(S32 start, S32 end);
   void removeSelection();
   void setCursorColor(const ColorI& color);

private:
   void moveCursor(U8 keyCode);
   void moveCursorVertically(bool up);
   // The first line reaching the cursor, or null.
   const Line* findCursorLine() const;

   StringTableEntry mEscapeCommand;
   ColorI mCursorColor = ColorI(0, 0, 0, 255);
   bool mUseCursorColor = false;
};
