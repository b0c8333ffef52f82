#pragma once
// A scene object that shows text in world units: its own text or the localised text of a string
// manager key, in a font face built at a list of sizes, laid out with a line height, an aspect
// ratio, spacing, alignment and word wrap. It scales with the object, can grow to fit its text,
// and can type its text out letter by letter with script callbacks.
//
// The object's source files: o2dTextObject.cpp (life, text, fonts, settings, typing, fields and
// script methods), o2dTextLayout.cpp (character rectangles, line breaks, alignment, fitting and
// measuring) and o2dTextRender.cpp (choosing a size and drawing the glyphs and lines).

#include "O2D/o2dSceneObject.h"
#include "core/stringBuffer.h"
#include "dgl/gFont.h"

#include <vector>

class o2dTextObject : public o2dSceneObject
{
   typedef o2dSceneObject Parent;

public:
   ConsoleClass(o2dTextObject);
   static void initPersistFields();

   enum FontEffect : S32
   {
      EffectNormal = 0,
      EffectUnderline = 1,
      EffectStrikeOut = 2,
   };

   enum TextAlign : S32
   {
      AlignLeft = 0,
      AlignCenter = 1,
      AlignRight = 2,
      AlignJustify = 3,
   };

   // A line of text under which a line is drawn, in whole world units.
   struct LineSegment
   {
      S32 x;
      S32 y;
      S32 width;
      S32 height;
   };

   o2dTextObject();
   ~o2dTextObject() override;

   void copyTo(SimObject* object) override;
   // Scales the text with the object: the line height by the change of height, the aspect ratio
   // by the change of the width-to-height ratio.
   void setSize(const o2dVector& size) override;
   void integrateObject(F32 sceneTime, F32 elapsed, o2dDebugStats& stats) override;
   void renderObject(const RectF& viewArea, const RectF& viewIntersection) override;

   // ---- Text -------------------------------------------------------------------------------------
   // Rebuilds every font size in the face; false when there are no sizes or none could be built
   // (the font name is then emptied).
   virtual bool setFont(const char* name);
   virtual void setTextBuffer(const UTF16* text);
   // A key the string manager knows shows its text and is kept as the key; other text shows as
   // itself.
   virtual void setText(const char* text);
   // Inserts at the cursor index; returns the index after the inserted text.
   virtual S32 insertText(const UTF16* text);
   virtual void drawGlyphs(GFont& font);
   virtual void drawCursor(GFont& font);

   const StringBuffer& getText() const { return mText; }
   const StringBuffer& getKey() const { return mKey; }
   StringTableEntry getFontName() const { return mFontName; }

   // ---- Font sizes -------------------------------------------------------------------------------
   bool addFontSize(S32 size);
   void removeFontSize(S32 size);
   void removeAllFontSizes();
   // The size a character characterHeight world units high has on a screen screenHeight pixels
   // high that shows cameraHeight world units.
   bool addAutoFontSize(S32 screenHeight, F32 cameraHeight, F32 characterHeight);
   U32 getFontSizeCount() const { return U32(mFontSizes.size()); }
   S32 getFontSize(U32 index) const { return mFontSizes[index].size; }
   // The font drawn at that pixel size: the smallest size at or above it, else the largest; the
   // first for a pixel size of 0 or less. Null without sizes.
   GFont* findFontSize(S32 pixelSize) const;

   // ---- Settings ---------------------------------------------------------------------------------
   void setLineHeight(F32 height);
   void setAspectRatio(F32 ratio);
   void setWordWrap(bool wrap);
   void setTextAlign(S32 align);
   void setLineSpacing(F32 spacing);
   void setCharacterSpacing(F32 spacing);
   // 0 to 2; other values are ignored.
   void setFontEffectState(S32 state);
   S32 getFontEffectState() const { return mFontEffectState; }
   F32 getLineHeight() const { return mLineHeight; }
   F32 getAspectRatio() const { return mAspectRatio; }
   bool getWordWrap() const { return mWordWrap; }
   bool getAutoSize() const { return mAutoSize; }
   S32 getTextAlign() const { return mTextAlign; }

   // ---- Typing over time -------------------------------------------------------------------------
   void typeOverTime(F32 interval, bool letterCallback, bool doneCallback);
   void stopTypeOverTime();
   bool isTyping() const { return mTyping; }
   U32 getTypedCount() const { return mTypedCount; }

   // ---- Layout and measuring (o2dTextLayout.cpp) -------------------------------------------------
   // Rectangle i of the layout moved to the object's render position: one per character, then
   // the position after the text. Lays the text out first when it changed.
   RectF getCharRect(U32 index);
   F32 getTextWidth();
   F32 getTextHeight();
   // 1 + the newline characters.
   U32 getLineCount() const;
   // Sizes the object to its text, keeping the edge its alignment holds; only with a font size
   // and without word wrap.
   void fitToText();
   void layoutText();
   const Vector<LineSegment>& getLineSegments() const { return mLineSegments; }

private:
   struct Fields;

   struct FontSize
   {
      Resource<GFont> font;
      S32 size;
   };

   // World units per font pixel, measured with font.
   struct LineScale
   {
      F32 x;
      F32 y;
   };

   // Gives the font back, freeing it when nobody else holds it.
   static void releaseFont(FontSize& entry);
   GFont* getLayoutFont() const { return mFontSizes.empty() ? nullptr : mFontSizes.front().font.getPointer(); }
   LineScale getLineScale(GFont* font) const;
   // The sum of the advances of the characters after index up to the next whitespace.
   F32 getNextWordPixelWidth(U32 index) const;
   // The widest newline-separated line, in font pixels, a tab counting three spaces.
   F32 getMaxLinePixelWidth() const;
   void alignLine(U32 start, U32 end);
   void justifyLine(U32 start, U32 end, F32 lineWidth);
   void buildLineSegments();
   // Whether character index ends its line: a newline, or the n of a backslash-n.
   bool endsWithNewline(U32 end) const;
   // Tabs, newlines, characters the layout's font cannot make and glyphs without an image are
   // not drawn.
   bool isGlyphDrawable(UTF16 character, const GFont::CharInfo& glyph) const;
   // The pixel size of a line in the scene window that is drawing the scene.
   S32 getRenderPixelSize() const;
   // Calls the script method when the object's namespace has it; false when it deleted the object.
   bool callback(const char* name);

   S32 mFontEffectState = EffectNormal;
   bool mLayoutDirty = true;

   bool mTyping = false;
   U32 mTypedCount = 0;
   F32 mTypeInterval = 0.0f;
   F32 mTypeTimer = 0.0f;
   bool mLetterCallback = false;
   bool mDoneCallback = false;

   bool mWordWrap = false;
   bool mHideOverflow = true;
   S32 mTextAlign = AlignLeft;
   F32 mLineHeight = 12.0f;
   F32 mAspectRatio = 1.0f;
   F32 mLineSpacing = 0.0f;
   F32 mCharacterSpacing = 0.0f;

   // In the order they were added; the first lays the text out.
   std::vector<FontSize> mFontSizes;
   StringBuffer mText;
   StringBuffer mKey;
   // The text's length + 2: one per character, the position after the text, and a spare one
   // that only the alignment of the last line touches.
   Vector<RectF> mCharRects;
   Vector<LineSegment> mLineSegments;
   StringTableEntry mFontName;

   bool mBilinearFilter = false;
   bool mSnapToInteger = false;
   bool mNoUnicode = false;

   S32 mCursorIndex = 0;
   bool mCursorVisible = false;
   ColorF mCursorColor{0.0f, 0.0f, 0.0f, 1.0f};
   F32 mCursorTimer = 0.0f;

   bool mAutoSize = true;

   // The storage the fontSizes field's type formats before its getter builds the real text.
   Vector<F32> mFontSizesFieldStorage;
};
