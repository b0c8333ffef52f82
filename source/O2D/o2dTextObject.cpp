/*
 * Holds a text object's string, its fonts at several pixel sizes and its layout settings, and runs
 * the typing effect and the blinking cursor. Changes to text, fonts or spacing mostly just mark
 * the layout dirty; getCharRect rebuilds it when a character rectangle is next needed. Without
 * word wrap, new text also resizes the object to fit, once it has a font. A font name has to be
 * set before sizes can be added, since each size is a font built from that name. Script callbacks
 * may delete the object, so code that runs them checks that it still exists before touching a
 * member.
 */
#include "O2D/o2dTextObject.h"

#include "O2D/o2dArgumentReaders.h"
#include "O2D/o2dEnumTables.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "core/utility.h"
#include "game/stringManager.h"
#include "gui/core/guiTypes.h"
#include "math/mMathFn.h"
#include "platform/platformString.h"
#include "sim/simObjectPtr.h"

ImplementConsoleClass(o2dTextObject);

namespace
{
   // The index in this table is the state's value, used in both directions: effectStateNamed
   // searches it and getFontEffectState indexes it.
   const char* const EffectNames[] = {"NORMAL", "UNDERLINE", "STRIKEOUT"};
   constexpr F32 CursorBlinkSeconds = 0.75f;
   constexpr U32 FontSizesTextSize = 1024;

   // The state named exactly (case included) by text, or -1.
   S32 effectStateNamed(const char* text)
   {
      for (S32 state = 0; state < 3; state++)
      {
         if (strCompare(text, EffectNames[state]) == 0)
         {
            return state;
         }
      }
      return -1;
   }
}

// ---- Fields ---------------------------------------------------------------------------------------

struct o2dTextObject::Fields
{
   static o2dTextObject& of(ConsoleObject* object) { return *static_cast<o2dTextObject*>(object); }

   static bool setText(ConsoleObject* object, const char* data)
   {
      of(object).setText(data);
      return false;
   }
   static const char* getText(ConsoleObject* object, const char*)
   {
      const o2dTextObject& text = of(object);
      // The key wins over the shown text, so a value read here and written back through setText is
      // looked up again and not frozen in the current language.
      return text.mKey.length() > 0 ? text.mKey.getPtr8() : text.mText.getPtr8();
   }
   static bool setFont(ConsoleObject* object, const char* data)
   {
      of(object).setFont(data);
      return false;
   }
   static bool setWordWrap(ConsoleObject* object, const char* data)
   {
      of(object).setWordWrap(strToBool(data));
      return false;
   }
   static bool setHideOverflow(ConsoleObject* object, const char* data)
   {
      of(object).mHideOverflow = strToBool(data);
      return false;
   }
   static bool setTextAlign(ConsoleObject* object, const char* data)
   {
      of(object).setTextAlign(o2dEnumValue(o2dTextAlignTable, data, AlignLeft));
      return false;
   }
   static bool setLineHeight(ConsoleObject* object, const char* data)
   {
      of(object).setLineHeight(strToFloat(data));
      return false;
   }
   static bool setAspectRatio(ConsoleObject* object, const char* data)
   {
      of(object).setAspectRatio(strToFloat(data));
      return false;
   }
   static bool setLineSpacing(ConsoleObject* object, const char* data)
   {
      of(object).setLineSpacing(strToFloat(data));
      return false;
   }
   static bool setCharacterSpacing(ConsoleObject* object, const char* data)
   {
      of(object).setCharacterSpacing(strToFloat(data));
      return false;
   }
   static bool setAutoSize(ConsoleObject* object, const char* data)
   {
      of(object).mAutoSize = strToBool(data);
      return false;
   }
   static bool setFontSizes(ConsoleObject* object, const char* data)
   {
      o2dTextObject& text = of(object);
      // The new list replaces the old one. addFontSize refuses a size without a font name and
      // refuses duplicates, so font has to be written earlier, and "12 24 12" leaves 12 and 24.
      text.removeAllFontSizes();
      const U32 count = getStringElementCount(data);
      for (U32 index = 0; index < count; index++)
      {
         text.addFontSize(strToInt(getStringElement(data, index)));
      }
      return false;
   }
   static const char* getFontSizes(ConsoleObject* object, const char*)
   {
      const o2dTextObject& text = of(object);
      char* sizes = Con::allocReturnBuffer(FontSizesTextSize);
      sizes[0] = '\0';
      U32 used = 0;
      for (const FontSize& entry : text.mFontSizes)
      {
         const S32 written =
            strFormat(sizes + used, FontSizesTextSize - used, "%s%d", used == 0 ? "" : " ", entry.size);
         if (written < 0 || used + U32(written) >= FontSizesTextSize)
         {
            break;
         }
         // Counts the characters so far, which also decides the separator: sizes 12 and 24 give
         // "12" with used at 2, then " 24" with used at 5.
         used += U32(written);
      }
      return sizes;
   }
   static bool setTextColor(ConsoleObject* object, const char* data)
   {
      // The scene object's own blend colour setter reads the text.
      of(object).setDataField(StringTable::insert("BlendColor"), nullptr, data);
      return false;
   }
   static const char* getTextColor(ConsoleObject* object, const char*)
   {
      ColorF color = of(object).getBlendColor();
      return Con::getData(TypeColorF, &color, 0, nullptr);
   }
   static bool setBilinearFilter(ConsoleObject* object, const char* data)
   {
      of(object).mBilinearFilter = strToBool(data);
      return false;
   }
   static bool setSnapToInteger(ConsoleObject* object, const char* data)
   {
      of(object).mSnapToInteger = strToBool(data);
      return false;
   }
   static bool setNoUnicode(ConsoleObject* object, const char* data)
   {
      of(object).mNoUnicode = strToBool(data);
      return false;
   }
   static bool setFontEffectState(ConsoleObject* object, const char* data)
   {
      const S32 state = effectStateNamed(data);
      if (state >= 0)
      {
         of(object).setFontEffectState(state);
      }
      return false;
   }
   // Reading the field gives an empty string whatever the state is; scripts get the name from the
   // getFontEffectState method.
   static const char* getEmpty(ConsoleObject*, const char*) { return ""; }
};

void o2dTextObject::initPersistFields()
{
   typedef o2dTextObject O;
   typedef Fields F;
   Parent::initPersistFields();
   // The text, font and effect fields read through their getters; their storage is the font name.
   const U32 nameOffset = Offset(mFontName, O);
   addProtectedField("text", TypeString, nameOffset, &F::setText, &F::getText, nullptr,
                     "The text shown, or the string manager key it came from.");
   addProtectedField("font", TypeString, nameOffset, &F::setFont, &defaultProtectedGetter, nullptr,
                     "The font face.");
   addProtectedField("wordWrap", TypeBool, Offset(mWordWrap, O), &F::setWordWrap, &defaultProtectedGetter,
                     nullptr, "Whether lines break at the object's width.");
   addProtectedField("hideOverflow", TypeBool, Offset(mHideOverflow, O), &F::setHideOverflow,
                     &defaultProtectedGetter, nullptr, "Whether glyphs are cut at the object's box.");
   addProtectedField("textAlign", TypeEnum, Offset(mTextAlign, O), &F::setTextAlign, &defaultProtectedGetter,
                     &o2dTextAlignTable, "Left, Center, Right or Justify.");
   addProtectedField("lineHeight", TypeF32, Offset(mLineHeight, O), &F::setLineHeight, &defaultProtectedGetter,
                     nullptr, "World units per line; 0 shares the object's height among the lines.");
   addProtectedField("aspectRatio", TypeF32, Offset(mAspectRatio, O), &F::setAspectRatio,
                     &defaultProtectedGetter, nullptr, "Character width to height.");
   addProtectedField("lineSpacing", TypeF32, Offset(mLineSpacing, O), &F::setLineSpacing,
                     &defaultProtectedGetter, nullptr, "Extra room between lines, in font pixels.");
   addProtectedField("characterSpacing", TypeF32, Offset(mCharacterSpacing, O), &F::setCharacterSpacing,
                     &defaultProtectedGetter, nullptr, "Extra room between characters, in font pixels.");
   addProtectedField("autoSize", TypeBool, Offset(mAutoSize, O), &F::setAutoSize, &defaultProtectedGetter,
                     nullptr, "Whether a new font fits the object to its text.");
   addProtectedField("fontSizes", TypeF32Vector, Offset(mFontSizesFieldStorage, O), &F::setFontSizes,
                     &F::getFontSizes, nullptr, "The sizes the font is built at.");
   // The offset of mCursorColor only gives the field a place of the right type: setter and getter
   // both work on the blend colour, so the cursor's colour is untouched.
   addProtectedField("textColor", TypeColorF, Offset(mCursorColor, O), &F::setTextColor, &F::getTextColor,
                     nullptr, "The text's colour: the blend colour.");
   addProtectedField("bilinearFilter", TypeBool, Offset(mBilinearFilter, O), &F::setBilinearFilter,
                     &defaultProtectedGetter, nullptr, "Whether glyphs are filtered smoothly.");
   addProtectedField("snapToInteger", TypeBool, Offset(mSnapToInteger, O), &F::setSnapToInteger,
                     &defaultProtectedGetter, nullptr, "Whether glyph corners snap to whole units.");
   addProtectedField("noUnicode", TypeBool, Offset(mNoUnicode, O), &F::setNoUnicode, &defaultProtectedGetter,
                     nullptr, "Kept for scripts.");
   addProtectedField("fontEffectState", TypeString, nameOffset, &F::setFontEffectState, &F::getEmpty, nullptr,
                     "NORMAL, UNDERLINE or STRIKEOUT.");
}

// ---- Life -----------------------------------------------------------------------------------------

o2dTextObject::o2dTextObject() : mFontName(StringTable::insert(""))
{
   // Even an empty text needs this call: it gives mCharRects its two entries, so getCharRect(0)
   // has a rectangle to return.
   setText("");
}

o2dTextObject::~o2dTextObject()
{
   removeAllFontSizes();
}

void o2dTextObject::copyTo(SimObject* object)
{
   Parent::copyTo(object);
   auto* destination = static_cast<o2dTextObject*>(object);
   destination->mAutoSize = false;
   // Dropped before the text is handed over: with no font, setTextBuffer skips fitToText and does
   // not resize the destination. The font name has to be copied before the sizes are added again
   // below.
   destination->removeAllFontSizes();
   // The shown text is copied as it is, without another look in the string manager.
   destination->setTextBuffer(mText.getPtr());
   destination->mFontName = mFontName;
   destination->mWordWrap = mWordWrap;
   destination->mHideOverflow = mHideOverflow;
   destination->mTextAlign = mTextAlign;
   destination->mLineHeight = mLineHeight;
   destination->mAspectRatio = mAspectRatio;
   destination->mLineSpacing = mLineSpacing;
   destination->mCharacterSpacing = mCharacterSpacing;
   destination->mAutoSize = mAutoSize;
   destination->mBilinearFilter = mBilinearFilter;
   destination->mSnapToInteger = mSnapToInteger;
   destination->mNoUnicode = mNoUnicode;
   for (const FontSize& entry : mFontSizes)
   {
      destination->addFontSize(entry.size);
   }
   destination->mLayoutDirty = true;
}

// Runs a script handler if there is one. False means that the handler deleted this object, and the
// caller has to return without touching a member; a missing handler counts as success.
bool o2dTextObject::callback(const char* name)
{
   if (!isScriptMethod(name))
   {
      return true;
   }
   const SimObjectPtr<o2dTextObject> self(this);
   Con::callMethod(this, 1, name);
   return !self.isNull();
}

// ---- Text -----------------------------------------------------------------------------------------

void o2dTextObject::setText(const char* text)
{
   const char* localised = StringManager::getInstance().get(text, false);
   if (localised)
   {
      mKey.setUTF8(text);
   }
   else
   {
      // Plain text clears the key, or the text field would go on reporting the key of an earlier
      // text.
      mKey.setUTF8("");
   }
   const StringBuffer shown(localised ? localised : text);
   setTextBuffer(shown.getPtr());
}

void o2dTextObject::setTextBuffer(const UTF16* text)
{
   mText.setUTF16(text);
   const U32 length = mText.length();
   // Two more than the characters: layoutText stores a closing rectangle at index length, and its
   // last alignLine call moves entries up to length + 1. For "ab" that means indices 0 to 3.
   mCharRects.setSize(length + 2);
   for (RectF& rect : mCharRects)
   {
      rect = RectF();
   }
   mLayoutDirty = true;
   // Fits whenever there is a font and no word wrap, even with mAutoSize off; fitToText then
   // switches mAutoSize on.
   if (!mFontSizes.empty() && !mWordWrap)
   {
      fitToText();
   }
   mCursorIndex = S32(length);
}

S32 o2dTextObject::insertText(const UTF16* text)
{
   StringBuffer inserted(text);
   StringBuffer whole;
   whole.set(mText);
   whole.insert(U32(mCursorIndex), inserted);
   // Saved because setTextBuffer moves the cursor to the end. With "abcd" and the cursor at 2,
   // inserting "xy" gives "abxycd"; the cursor goes to 6 and is then set to 2 + 2 = 4.
   const S32 cursor = mCursorIndex;
   setTextBuffer(whole.getPtr());
   mCursorIndex = cursor + S32(inserted.length());
   return mCursorIndex;
}

bool o2dTextObject::setFont(const char* name)
{
   mFontName = StringTable::insert(name ? name : "");
   // With no sizes there is nothing to rebuild, so the result is false, yet the name is kept for
   // the addFontSize calls that follow.
   if (mFontSizes.empty())
   {
      return false;
   }
   // The sizes are copied out first, because removeAllFontSizes empties the list they come from.
   Vector<S32> sizes;
   for (const FontSize& entry : mFontSizes)
   {
      sizes.push_back(entry.size);
   }
   removeAllFontSizes();
   bool built = false;
   for (S32 size : sizes)
   {
      // addFontSize stands on the left so that it runs for each size; with built first, the loop
      // would stop building after one success.
      built = addFontSize(size) || built;
   }
   mLayoutDirty = true;
   if (mAutoSize)
   {
      fitToText();
   }
   if (!built)
   {
      // No size could be built, so the name is dropped and addFontSize refuses further sizes until
      // another font is set.
      mFontName = StringTable::insert("");
   }
   return built;
}

// ---- Font sizes -----------------------------------------------------------------------------------

bool o2dTextObject::addFontSize(S32 size)
{
   if (mFontName == nullptr || mFontName[0] == '\0')
   {
      Con::warn("o2dTextObject::addFontSize - Unable to create font at size %d. The font name hasn't been set yet.",
                size);
      return false;
   }
   for (const FontSize& entry : mFontSizes)
   {
      if (entry.size == size)
      {
         Con::warn("o2dTextObject::addFontSize - Unable to create font at size %d. The font size already exists.",
                   size);
         return false;
      }
   }
   // A size of 0 or below is no font: the platform font is never asked for one.
   Resource<GFont> font = size > 0 ? GFont::create(getGuiFontCacheDirectory(), mFontName, U32(size))
                                   : Resource<GFont>();
   if (font.isNull())
   {
      Con::warn("o2dTextObject::addFontSize - Unable to create font %s at size %d. Font generation failed.",
                mFontName, size);
      return false;
   }
   for (UTF16 code = 32; code <= 127; code++)
   {
      // The results are not used: the calls make the font look up the ASCII characters from the
      // space on now, ahead of the first layout.
      font->getCharInfo(code);
   }
   mFontSizes.push_back({font, size});
   return true;
}

void o2dTextObject::releaseFont(FontSize& entry)
{
   // The object is fetched before the handle unlocks, since purge is called on it afterwards, once
   // this entry no longer holds the font.
   ResourceObject* object = entry.font.getObject();
   entry.font.unlock();
   if (object)
   {
      object->purge();
   }
}

void o2dTextObject::removeFontSize(S32 size)
{
   for (auto entry = mFontSizes.begin(); entry != mFontSizes.end(); ++entry)
   {
      if (entry->size == size)
      {
         releaseFont(*entry);
         mFontSizes.erase(entry);
         mLayoutDirty = true;
         // Erasing invalidates the iterator, so the loop must not go on. No second match is
         // possible, as addFontSize keeps the sizes unique.
         return;
      }
   }
   Con::warn("o2dTextObject::removeFontSize - Unable to remove font size %d. This size doesn't exist.", size);
}

void o2dTextObject::removeAllFontSizes()
{
   for (FontSize& entry : mFontSizes)
   {
      releaseFont(entry);
   }
   mFontSizes.clear();
   mLayoutDirty = true;
}

bool o2dTextObject::addAutoFontSize(S32 screenHeight, F32 cameraHeight, F32 characterHeight)
{
   // Written as !(x > 0) so that a NaN is refused too, as well as a zero that would be divided by.
   if (screenHeight <= 0 || !(cameraHeight > 0.0f) || !(characterHeight > 0.0f))
   {
      Con::error("o2dTextObject::addAutoFontSize() - invalid screenHeight, cameraHeight or characterHeight");
      return false;
   }
   // The character's share of the camera height, in screen pixels, with the fraction cut off: 5 /
   // 64 * 600 is 46.875 and gives size 46. A result below 1 becomes 0, which addFontSize refuses.
   return addFontSize(mTruncToS32(characterHeight / cameraHeight * F32(screenHeight)));
}

// Picks the smallest size that is at least pixelSize, or the largest if none is, so glyphs are
// shrunk where possible and not enlarged. With sizes 12, 24 and 48, a request for 20 gives 24 and
// one for 60 gives 48; 0 or less gives the size added first. The list may be in any order.
GFont* o2dTextObject::findFontSize(S32 pixelSize) const
{
   if (mFontSizes.empty())
   {
      return nullptr;
   }
   if (pixelSize <= 0)
   {
      return mFontSizes.front().font.getPointer();
   }
   const FontSize* atLeast = nullptr;
   const FontSize* largest = &mFontSizes.front();
   for (const FontSize& entry : mFontSizes)
   {
      if (entry.size >= pixelSize && (!atLeast || entry.size < atLeast->size))
      {
         atLeast = &entry;
      }
      if (entry.size > largest->size)
      {
         largest = &entry;
      }
   }
   return (atLeast ? atLeast : largest)->font.getPointer();
}

// ---- Settings -------------------------------------------------------------------------------------

void o2dTextObject::setLineHeight(F32 height)
{
   // A line height of 0 shares the height among the lines: there is no factor to scale by.
   if (!mWordWrap && getTickedOnce() && mLineHeight != 0.0f)
   {
      // Taken before mLineHeight is overwritten. Both sides scale, keeping the object's
      // proportions: from a line height of 10 to 15, an 80 x 20 object becomes 120 x 30.
      // Parent::setSize bypasses this class's setSize, which would adjust the settings as well.
      const F32 factor = height / mLineHeight;
      Parent::setSize(getPhysics().getSize() * factor);
      updateSpatialConfig(false);
   }
   mLayoutDirty = true;
   mLineHeight = height;
}

void o2dTextObject::setAspectRatio(F32 ratio)
{
   // No factor scales from an aspect ratio of 0.
   if (!mWordWrap && getTickedOnce() && mAspectRatio != 0.0f)
   {
      const o2dVector& size = getPhysics().getSize();
      // Only the width follows the ratio: going from 1 to 0.5 turns 80 x 20 into 40 x 20.
      Parent::setSize(o2dVector(size.x * (ratio / mAspectRatio), size.y));
      updateSpatialConfig(false);
   }
   mLayoutDirty = true;
   mAspectRatio = ratio;
}

void o2dTextObject::setSize(const o2dVector& size)
{
   // A copy, because the parent's setSize changes the size it is read from.
   const o2dVector old = getPhysics().getSize();
   Parent::setSize(size);
   mLayoutDirty = true;
   // Scaling needs a size to scale from: from or to no height, the settings stay as they are.
   if (old.x != 0.0f && old.y != 0.0f && size.y != 0.0f)
   {
      // The ratio changes only when width and height scale differently: 100 x 20 to 200 x 20
      // doubles it, while 200 x 40 leaves it alone and doubles the line height below.
      mAspectRatio *= (size.x / old.x) / (size.y / old.y);
   }
   if (old.y != 0.0f)
   {
      mLineHeight *= size.y / old.y;
   }
}

void o2dTextObject::setWordWrap(bool wrap)
{
   mWordWrap = wrap;
   mLayoutDirty = true;
   if (wrap)
   {
      // Wrapping needs the object's width as a fixed limit, whereas fitting derives the width from
      // the text, so the two exclude each other.
      mAutoSize = false;
   }
   else
   {
      fitToText();
   }
}

void o2dTextObject::setTextAlign(S32 align)
{
   mTextAlign = align;
   mLayoutDirty = true;
}

void o2dTextObject::setLineSpacing(F32 spacing)
{
   // Font pixels, which layoutText scales to world units: with a line height of 20 and a font 40
   // high, a spacing of 4 adds 2 units between lines.
   mLineSpacing = spacing;
   mLayoutDirty = true;
}

void o2dTextObject::setCharacterSpacing(F32 spacing)
{
   mCharacterSpacing = spacing;
   mLayoutDirty = true;
}

void o2dTextObject::setFontEffectState(S32 state)
{
   if (state < EffectNormal || state > EffectStrikeOut)
   {
      return;
   }
   const S32 old = mFontEffectState;
   mFontEffectState = state;
   // layoutText builds the line segments only while an effect is on, so leaving NORMAL needs a
   // layout now, after the new state is stored. Between UNDERLINE and STRIKEOUT the same segments
   // serve.
   if (old == EffectNormal)
   {
      layoutText();
   }
}

// ---- Typing over time and the cursor --------------------------------------------------------------

void o2dTextObject::typeOverTime(F32 interval, bool letterCallback, bool doneCallback)
{
   mTyping = true;
   mTypeTimer = 0.0f;
   mTypedCount = 0;
   mTypeInterval = interval;
   mLetterCallback = letterCallback;
   mDoneCallback = doneCallback;
}

void o2dTextObject::stopTypeOverTime()
{
   // A false result means that the handler deleted the object, so the resets below must be
   // skipped.
   if (mDoneCallback && !callback("onTypingDone"))
   {
      return;
   }
   mTyping = false;
   mLetterCallback = false;
   mDoneCallback = false;
   mTypeInterval = 0.0f;
   mTypedCount = 0;
}

void o2dTextObject::integrateObject(F32 sceneTime, F32 elapsed, o2dDebugStats& stats)
{
   // The parent's step may end with this object deleted; the pointer then reads null and the
   // members are left alone.
   const SimObjectPtr<o2dTextObject> self(this);
   Parent::integrateObject(sceneTime, elapsed, stats);
   if (self.isNull())
   {
      return;
   }
   if (mTyping)
   {
      mTypeTimer += elapsed;
      // At most one letter is typed per call, and the rest of the time is dropped: with an
      // interval of 0.1 and 0.25 elapsed, one letter appears and the timer restarts at 0.
      if (mTypeInterval <= mTypeTimer)
      {
         mTypeTimer = 0.0f;
         if (mTypedCount < mText.length())
         {
            mTypedCount++;
            if (mLetterCallback && !callback("onLetterTyped"))
            {
               return;
            }
            // Typing is tested again because onLetterTyped may have called stopTypeOverTime, which
            // has already reset the state and sent onTypingDone if it was wanted.
            if (mTyping && mTypedCount >= mText.length())
            {
               // Reset first, so that the callback may start typing again.
               const bool done = mDoneCallback;
               mTyping = false;
               mLetterCallback = false;
               mDoneCallback = false;
               mTypeInterval = 0.0f;
               mTypedCount = 0;
               if (done && !callback("onTypingDone"))
               {
                  return;
               }
            }
         }
      }
   }
   mCursorTimer += elapsed;
   if (mCursorTimer > CursorBlinkSeconds)
   {
      // Flips between 1 and 0, so a full blink takes two periods, about 1.5 seconds. It runs
      // whether or not text is being typed.
      mCursorColor.alpha = 1.0f - mCursorColor.alpha;
      mCursorTimer = 0.0f;
   }
}

// ---- Script interface -----------------------------------------------------------------------------

ConsoleMethod(o2dTextObject, addFontSize, bool, 3, 3, "(size) Builds the font at that size.")
{
   return object->addFontSize(strToInt(argv[2]));
}

ConsoleMethod(o2dTextObject, removeFontSize, void, 3, 3, "(size) Removes that size.")
{
   object->removeFontSize(strToInt(argv[2]));
}

ConsoleMethod(o2dTextObject, removeAllFontSizes, void, 2, 2, "() Removes every size.")
{
   object->removeAllFontSizes();
}

ConsoleMethod(o2dTextObject, addAutoFontSize, bool, 5, 5,
              "(screenHeight, cameraHeight, characterHeight) Builds the font at the size a character of that "
              "height has on that screen.")
{
   return object->addAutoFontSize(strToInt(argv[2]), strToFloat(argv[3]), strToFloat(argv[4]));
}

ConsoleMethod(o2dTextObject, typeOverTime, void, 5, 5,
              "(interval, letterCallback, doneCallback) Types the text out, a letter every interval seconds.")
{
   object->typeOverTime(strToFloat(argv[2]), strToBool(argv[3]), strToBool(argv[4]));
}

ConsoleMethod(o2dTextObject, stopTypeOverTime, void, 2, 2, "() Stops typing and shows the whole text.")
{
   object->stopTypeOverTime();
}

// Lays the text out afresh on each call, as getTextWidth marks the layout dirty first, then spans
// from the leftmost to the rightmost character edge.
ConsoleMethod(o2dTextObject, getTextWidth, F32, 2, 2, "() The text's width in world units.")
{
   return object->getTextWidth();
}

// Measured from the top of the first character to the bottom of the closing rectangle after the
// last: two lines of height 10 without spacing give 20, and an empty text gives one line.
ConsoleMethod(o2dTextObject, getTextHeight, F32, 2, 2, "() The text's height in world units.")
{
   return object->getTextHeight();
}

ConsoleMethod(o2dTextObject, setFontEffectState, void, 3, 3, "(NORMAL, UNDERLINE or STRIKEOUT) The lines drawn.")
{
   // The string table answers with the spelling it holds first, which must match exactly.
   const S32 state = effectStateNamed(StringTable::insert(argv[2]));
   if (state >= 0)
   {
      object->setFontEffectState(state);
   }
}

ConsoleMethod(o2dTextObject, getFontEffectState, const char*, 2, 2, "() NORMAL, UNDERLINE or STRIKEOUT.")
{
   // The index stays within the table because setFontEffectState ignores values outside the three
   // states.
   return EffectNames[object->getFontEffectState()];
}

void registerO2DTextObject()
{
   ConsoleDeclareClass(o2dTextObject);
   ConsoleDeclareMethod(o2dTextObject, addFontSize);
   ConsoleDeclareMethod(o2dTextObject, removeFontSize);
   ConsoleDeclareMethod(o2dTextObject, removeAllFontSizes);
   ConsoleDeclareMethod(o2dTextObject, addAutoFontSize);
   ConsoleDeclareMethod(o2dTextObject, typeOverTime);
   ConsoleDeclareMethod(o2dTextObject, stopTypeOverTime);
   ConsoleDeclareMethod(o2dTextObject, getTextWidth);
   ConsoleDeclareMethod(o2dTextObject, getTextHeight);
   ConsoleDeclareMethod(o2dTextObject, setFontEffectState);
   ConsoleDeclareMethod(o2dTextObject, getFontEffectState);
}
