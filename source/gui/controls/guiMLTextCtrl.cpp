/*
 * Holds the markup text control's buffer, its script and field interface and the events that make
 * its layout stale. Text arrives from the "text" field, script or addText and ends in mTextBuffer
 * as markup; nothing is measured here, changes mostly just set mDirty, and onPreRender has the
 * layout rebuilt before drawing. A resize while awake and the forceReflow script method lay out at
 * once instead. Steps that can run script callbacks may delete the control, so code after them
 * first checks a SimObjectPtr or touches no member. The console methods are thin wrappers over the
 * members, and the registration function at the end declares them.
 */
#include "gui/controls/guiMLTextCtrl.h"

#include "audio/audio.h"
#include "audio/audioDataBlocks.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "gui/controls/markupTags.h"
#include "platform/platformString.h"
#include "sim/simManager.h"

#include <algorithm>

ImplementConsoleClass(GuiMLTextCtrl);

void registerGuiMLTextEditCtrl();

GuiMLTextCtrl::GuiMLTextCtrl()
{
   // The names start as string table entries, not null, so onAdd and inspectPostApply can read
   // mInitialText[0] without a null check.
   mImageMapName = StringTable::insert("");
   mInitialText = StringTable::insert("");
   mFontField = StringTable::insert("");
   // The cast gives null when the object found is no AudioProfile; the "deniedSound" field can set
   // another one later.
   mDeniedSound = dynamic_cast<AudioProfile*>(Sim::findObject("InputDeniedSound"));
   setActiveState(true);
}

GuiMLTextCtrl::~GuiMLTextCtrl()
{
   freeResources();
}

void GuiMLTextCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("lineSpacing", TypeS32, Offset(mLineSpacing, GuiMLTextCtrl));
   addField("allowColorChars", TypeBool, Offset(mAllowColorChars, GuiMLTextCtrl));
   addField("maxChars", TypeS32, Offset(mMaxChars, GuiMLTextCtrl));
   addField("deniedSound", TypeAudioProfilePtr, Offset(mDeniedSound, GuiMLTextCtrl));
   // Fills mInitialText only. The text reaches the buffer in onAdd or inspectPostApply, not when
   // the field is written.
   addField("text", TypeCaseString, Offset(mInitialText, GuiMLTextCtrl));
   addGroup("GuiMLTextCtrl");
   addProtectedField("imageMap", TypeString, Offset(mImageMapName, GuiMLTextCtrl), &setProtectedImageMap);
   addProtectedField("font", TypeString, Offset(mFontField, GuiMLTextCtrl), &setProtectedFont);
   addField("fontColor", TypeColorI, Offset(mFontColors, GuiMLTextCtrl));
   endGroup("GuiMLTextCtrl");
}

bool GuiMLTextCtrl::onAdd()
{
   if (!Parent::onAdd())
   {
      return false;
   }
   // Text already put in the buffer before the control was added wins over the field.
   if (mTextBuffer.length() == 0 && mInitialText[0] != '\0')
   {
      setTextContent(U32(strLength(mInitialText)), mInitialText);
   }
   return true;
}

bool GuiMLTextCtrl::onWake()
{
   if (!Parent::onWake())
   {
      return false;
   }
   // onSleep freed the layout and its cached fonts and bitmaps, so they must be rebuilt before the
   // first drawing.
   mDirty = true;
   return true;
}

void GuiMLTextCtrl::onSleep()
{
   freeResources();
   Parent::onSleep();
}

void GuiMLTextCtrl::onPreRender()
{
   // The reflow can delete the control through its callback, so no member may be used after this
   // call.
   reflowIfDirty();
}

void GuiMLTextCtrl::resizeTo(const Point2I& position, const Point2I& extent)
{
   // The parent's resize may end in the control's deletion; the pointer then turns null, and it
   // must be tested before mAwake is read. mInReflowResize breaks the loop in which a reflow
   // resizes the control and the resize reflows again.
   SimObjectPtr<GuiMLTextCtrl> self(this);
   Parent::resizeTo(position, extent);
   if (self && mAwake && !mInReflowResize)
   {
      reflow();
   }
}

// Only marks the layout, unlike resizeTo, so several parent changes before the next onPreRender
// cost one reflow.
void GuiMLTextCtrl::parentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent)
{
   SimObjectPtr<GuiMLTextCtrl> self(this);
   Parent::parentResized(oldParentExtent, newParentExtent);
   if (self)
   {
      mDirty = true;
   }
}

void GuiMLTextCtrl::inspectPostApply()
{
   Parent::inspectPostApply();
   // A non-empty field replaces whatever the buffer holds, script changes included; an empty one
   // leaves the buffer alone.
   if (mInitialText[0] != '\0')
   {
      setTextContent(U32(strLength(mInitialText)), mInitialText);
   }
}

const char* GuiMLTextCtrl::getScriptValue()
{
   return Con::copyToReturnBuffer(reinterpret_cast<const char*>(mTextBuffer.getPtr8()));
}

void GuiMLTextCtrl::setScriptValue(const char* value)
{
   setTextContent(U32(strLength(value)), value);
}

void GuiMLTextCtrl::setAlphaValue(F32 alpha)
{
   mAlpha = alpha;
}

// Null when the control has neither its own font nor a profile.
GFont* GuiMLTextCtrl::getControlFont() const
{
   if (!mFont.isNull())
   {
      return mFont.getPointer();
   }
   return mProfile ? mProfile->getFont() : nullptr;
}

void GuiMLTextCtrl::setTextContent(U32 length, const char* text)
{
   // Stops at the terminator, so a length beyond the end of the text is harmless to the count.
   U32 bytes = 0;
   while (bytes < length && text[bytes] != '\0')
   {
      ++bytes;
   }
   // A cut inside a character leaves the whole character out.
   while (bytes > 0 && (U8(text[bytes]) & 0xC0) == 0x80)
   {
      --bytes;
   }
   const std::string content(text, bytes);
   mTextBuffer.setUTF8(reinterpret_cast<const UTF8*>(content.c_str()));
   // The limit counts buffer characters, not UTF-8 bytes, so it can only be applied after the
   // conversion. A limit of 10 on 12 characters cuts 2 from position 10; a limit of 0 empties the
   // text.
   if (mMaxChars >= 0 && mTextBuffer.length() > U32(mMaxChars))
   {
      mTextBuffer.cut(U32(mMaxChars), mTextBuffer.length() - U32(mMaxChars));
   }
   setCursorPosition(0);
   mSelectionActive = false;
   mDirty = true;
   scrollToTop();
}

void GuiMLTextCtrl::addText(U32 length, const char* text, bool reformat)
{
   if (length >= U32(mMaxChars))
   {
      return;
   }
   mTextBuffer.appendUTF8(reinterpret_cast<const UTF8*>(text));
   // Without reformat the text is only appended: the layout is not marked here, so a caller adding
   // many pieces can ask for it with the last one.
   if (reformat)
   {
      setCursorPosition(0);
      mSelectionActive = false;
      mDirty = true;
      scrollToTop();
   }
}

bool GuiMLTextCtrl::setCursorPosition(S32 pos)
{
   const S32 length = S32(mTextBuffer.length());
   // The end is a valid cursor place but reports true. With 5 characters, 4 gives false, while 5
   // and 9 both put the cursor at 5 and give true; in an empty text even 0 gives true.
   if (pos >= 0 && pos < length)
   {
      mCursorPos = pos;
      return false;
   }
   mCursorPos = pos < 0 ? 0 : length;
   return true;
}

bool GuiMLTextCtrl::setImageMap(const char* name)
{
   o2dImageMapDatablock* map = dynamic_cast<o2dImageMapDatablock*>(Sim::findObject(name));
   if (!o2dBaseDatablock::isValid(map))
   {
      Con::warn("GuiTextEditCtrl:: - o2dImageMapDatablock Datablock is invalid! (%s)", name);
      return false;
   }
   mImageMap = map;
   mImageMapName = StringTable::insert(name);
   if (mProfile)
   {
      mProfile->mOpaque = false;
      mProfile->mBorder = 0;
   }
   // The extent before the first valid map is kept, and each later map snaps from it. Otherwise
   // sizes would only shrink: 100 with frames of 32 becomes 96, and a following map with frames of
   // 50 would give 50 instead of 100.
   if (!mBaseExtentSet)
   {
      mBaseExtent = mBounds.extent;
      mBaseExtentSet = true;
   }
   const RectI frame = map->getFrameArea(0);
   if (frame.extent.x > 0 && frame.extent.y > 0)
   {
      // Integer division rounds down to whole frames: 100 / 32 is 3, times 32 is 96. The bounds
      // are written directly, without resizeTo, hence the dirty mark below.
      mBounds.extent.x = mBaseExtent.x / frame.extent.x * frame.extent.x;
      mBounds.extent.y = mBaseExtent.y / frame.extent.y * frame.extent.y;
   }
   mDirty = true;
   return true;
}

bool GuiMLTextCtrl::setProtectedImageMap(ConsoleObject* object, const char* data)
{
   // setImageMap stores the name itself once the map proves valid, so the result here is false
   // either way.
   static_cast<GuiMLTextCtrl*>(object)->setImageMap(data);
   return false;
}

std::string GuiMLTextCtrl::stripControlChars(const char* text)
{
   std::string result;
   S32 i = 0;
   while (text[i] != '\0')
   {
      // Drops control bytes, line breaks and tabs included. The cast matters: where char is
      // signed, UTF-8 bytes from 0x80 up would be negative and get dropped too.
      if (U8(text[i]) < 32)
      {
         ++i;
         continue;
      }
      MarkupTags::Match tag;
      if (text[i] == '<' && MarkupTags::match(text, i, tag))
      {
         // A matched tag is removed unless its kind is listed here; a colour tag goes only when
         // its argument has exactly 6 characters. A tag that stays is copied below like ordinary
         // text.
         bool stripped = true;
         switch (tag.kind)
         {
            case MarkupTags::Break:
            case MarkupTags::ShadowColor:
            case MarkupTags::LinkColor:
            case MarkupTags::LinkColorHL:
            case MarkupTags::Shadow:
            case MarkupTags::BitmapKeepClear:
               stripped = false;
               break;
            case MarkupTags::Color:
               stripped = tag.argLength(0) == 6;
               break;
            default:
               break;
         }
         if (stripped)
         {
            i = tag.end;
            continue;
         }
      }
      // Takes one byte unconditionally, so a "<" that was kept or is no tag cannot stall the loop.
      // If "<b" is no tag, "a<b" is copied as "a" and then "<b".
      const S32 start = i++;
      while (text[i] != '\0' && text[i] != '<' && U8(text[i]) >= 32)
      {
         ++i;
      }
      result.append(text + start, size_t(i - start));
   }
   return result;
}

// The argument counts include the method name and the object, so script arguments begin at
// argv[2].
ConsoleMethod(GuiMLTextCtrl, setFont, void, 4, 4, "(fontType, fontSize) Draws in the given font.")
{
   object->loadOwnFont(argv[2], strToInt(argv[3]));
   object->markDirty();
}

// The four colour methods differ only in the index: 0 normal, 1 highlight, 2 selection, 3
// disabled.
ConsoleMethod(GuiMLTextCtrl, setFontColor, void, 6, 6, "(nRed, nGreen, nBlue, nAlpha) Draws in its own colour.")
{
   object->setOwnFontColor(0, GuiControl::colorFromArguments(argv));
}

ConsoleMethod(GuiMLTextCtrl, setFontHLColor, void, 6, 6, "(nRed, nGreen, nBlue, nAlpha) Its own highlight colour.")
{
   object->setOwnFontColor(1, GuiControl::colorFromArguments(argv));
}

ConsoleMethod(GuiMLTextCtrl, setFontSelColor, void, 6, 6, "(nRed, nGreen, nBlue, nAlpha) Its own selection colour.")
{
   object->setOwnFontColor(2, GuiControl::colorFromArguments(argv));
}

ConsoleMethod(GuiMLTextCtrl, setFontNAColor, void, 6, 6, "(nRed, nGreen, nBlue, nAlpha) Its own disabled colour.")
{
   object->setOwnFontColor(3, GuiControl::colorFromArguments(argv));
}

ConsoleMethod(GuiMLTextCtrl, setAlignment, void, 3, 3, "(align) LEFT, CENTER or RIGHT.")
{
   object->setJustifyByName(argv[2]);
}

ConsoleMethod(GuiMLTextCtrl, setImageMap, void, 3, 3, "(imageMap) Tiles the image map's nine frames behind the text.")
{
   object->setImageMap(argv[2]);
}

ConsoleMethod(GuiMLTextCtrl, setText, void, 3, 3, "(text) Sets the markup text.")
{
   object->setTextContent(U32(strLength(argv[2])), argv[2]);
}

ConsoleMethod(GuiMLTextCtrl, getText, const char*, 2, 2, "() The markup text.")
{
   return object->getScriptValue();
}

ConsoleMethod(GuiMLTextCtrl, addText, void, 4, 4, "(text, reformat) Appends markup text.")
{
   object->addText(U32(strLength(argv[2])), argv[2], strToBool(argv[3]));
}

ConsoleMethod(GuiMLTextCtrl, setCursorPosition, bool, 3, 3, "(pos) Moves the cursor; true when the position was clamped.")
{
   return object->setCursorPosition(strToInt(argv[2]));
}

ConsoleMethod(GuiMLTextCtrl, scrollToTag, void, 3, 3, "(tagID) Scrolls the tag's line into view.")
{
   object->scrollToTag(strToInt(argv[2]));
}

ConsoleMethod(GuiMLTextCtrl, scrollToTop, void, 2, 2, "() Scrolls to the top.")
{
   object->scrollToTop();
}

ConsoleMethod(GuiMLTextCtrl, scrollToBottom, void, 2, 2, "() Scrolls to the bottom.")
{
   object->scrollToBottom();
}

ConsoleMethod(GuiMLTextCtrl, forceReflow, void, 2, 2, "() Lays the text out at once.")
{
   // A sleeping control has freed its resources and is marked dirty again on waking, so a layout
   // made now would be wasted.
   if (!object->isAwake())
   {
      Con::error("GuiMLTextCtrl::forceReflow can only be called on visible controls.");
      return;
   }
   object->reflow();
}

ConsoleMethod(GuiMLTextCtrl, setAlpha, void, 3, 3, "(alpha) The text's alpha.")
{
   object->setAlphaValue(strToFloat(argv[2]));
}

ConsoleFunction(StripMLControlChars, const char*, 2, 2, "(text) The text without its markup tags.")
{
   // The temporary string lives until the end of this statement, long enough to be copied into the
   // return buffer.
   return Con::copyToReturnBuffer(GuiMLTextCtrl::stripControlChars(argv[1]).c_str());
}

// Each ConsoleMethod above has its matching line here. The editable control derives from this
// class and is registered after it.
void registerGuiMLTextClasses()
{
   ConsoleDeclareClass(GuiMLTextCtrl);
   ConsoleDeclareMethod(GuiMLTextCtrl, setFont);
   ConsoleDeclareMethod(GuiMLTextCtrl, setFontColor);
   ConsoleDeclareMethod(GuiMLTextCtrl, setFontHLColor);
   ConsoleDeclareMethod(GuiMLTextCtrl, setFontSelColor);
   ConsoleDeclareMethod(GuiMLTextCtrl, setFontNAColor);
   ConsoleDeclareMethod(GuiMLTextCtrl, setAlignment);
   ConsoleDeclareMethod(GuiMLTextCtrl, setImageMap);
   ConsoleDeclareMethod(GuiMLTextCtrl, setText);
   ConsoleDeclareMethod(GuiMLTextCtrl, getText);
   ConsoleDeclareMethod(GuiMLTextCtrl, addText);
   ConsoleDeclareMethod(GuiMLTextCtrl, setCursorPosition);
   ConsoleDeclareMethod(GuiMLTextCtrl, scrollToTag);
   ConsoleDeclareMethod(GuiMLTextCtrl, scrollToTop);
   ConsoleDeclareMethod(GuiMLTextCtrl, scrollToBottom);
   ConsoleDeclareMethod(GuiMLTextCtrl, forceReflow);
   ConsoleDeclareMethod(GuiMLTextCtrl, setAlpha);
   ConsoleDeclare(StripMLControlChars);
   registerGuiMLTextEditCtrl();
}
