/*
 * Keeps a line of text, sizes the control to it and draws it in the chosen font and colour. onAdd
 * copies the text field into mTextBuffer; after that, scripts, language ids and the bound variable
 * all change the text through setTextString. That method cuts the text, picks the font, measures,
 * writes the bound variable and asks for a redraw. Waking picks the font and sleeping lets it go.
 */
#include "gui/controls/guiTextCtrl.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "dgl/dgl.h"
#include "game/stringManager.h"
#include "platform/platformString.h"

#include <cstring>
#include <string>

ImplementConsoleClass(GuiTextCtrl);

GuiTextCtrl::GuiTextCtrl()
{
   // Interned empty strings instead of null, so tests such as mTextID[0] can index them directly.
   mText = StringTable::insert("");
   mFontField = StringTable::insert("");
   mTextID = StringTable::insert("");
}

GuiTextCtrl::~GuiTextCtrl() = default;

void GuiTextCtrl::initPersistFields()
{
   Parent::initPersistFields();
   // Reads go to mTextBuffer, because setTextString changes the buffer and leaves mText alone.
   addProtectedField("text", TypeCaseString, Offset(mText, GuiTextCtrl), &setProtectedText, &getProtectedText);
   addField("textID", TypeString, Offset(mTextID, GuiTextCtrl));
   addField("maxLength", TypeS32, Offset(mMaxLength, GuiTextCtrl));
   addProtectedField("font", TypeString, Offset(mFontField, GuiTextCtrl), &setProtectedFont);
   addField("fontColor", TypeColorI, Offset(mFontColors, GuiTextCtrl));
}

bool GuiTextCtrl::setProtectedText(ConsoleObject* object, const char* data)
{
   static_cast<GuiTextCtrl*>(object)->setTextString(data);
   return true;
}

const char* GuiTextCtrl::getProtectedText(ConsoleObject* object, const char*)
{
   return static_cast<GuiTextCtrl*>(object)->mTextBuffer.c_str();
}

bool GuiTextCtrl::onAdd()
{
   if (!Parent::onAdd())
   {
      return false;
   }
   // Copied directly, without setTextString, so nothing is measured and the bound variable is not
   // written yet. A text of 1500 bytes keeps its first 1024.
   mTextBuffer.assign(mText, std::min<size_t>(std::strlen(mText), MaxTextLength));
   return true;
}

void GuiTextCtrl::inspectPostApply()
{
   Parent::inspectPostApply();
   // A language id takes precedence over the plain text field.
   if (mTextID[0])
   {
      setTextIDByName(mTextID);
   }
   else
   {
      setTextString(mText);
   }
}

void GuiTextCtrl::chooseFont()
{
   // Cleared first, so that a control with neither its own font nor a profile ends up with none.
   mFontResource = Resource<GFont>();
   if (!mFont.isNull())
   {
      mFontResource = mFont;
   }
   else if (mProfile)
   {
      mFontResource = mProfile->getFontResource();
   }
}

// Needs a profile and a loaded font, which both callers test for. An axis whose flag is off keeps
// its extent; a font 14 high gives a height of 18.
void GuiTextCtrl::autoSize(const char* measured)
{
   if (!mProfile->mAutoSizeWidth && !mProfile->mAutoSizeHeight)
   {
      return;
   }
   GFont* font = mFontResource.getPointer();
   Point2I extent = mBounds.extent;
   if (mProfile->mAutoSizeWidth)
   {
      extent.x = S32(font->getTextWidth(reinterpret_cast<const UTF8*>(measured)));
   }
   if (mProfile->mAutoSizeHeight)
   {
      extent.y = S32(font->getHeight()) + 4;
   }
   resizeTo(mBounds.point, extent);
}

void GuiTextCtrl::setTextString(const char* text)
{
   if (!mProfile)
   {
      return;
   }
   if (text)
   {
      mTextBuffer.assign(text, std::min<size_t>(std::strlen(text), MaxTextLength));
   }
   GuiControlProfile* profile = mProfile;
   // The profile stays counted until the end. The local pointer makes sure the same profile is
   // released, even if mProfile changes in one of the calls between.
   profile->incRefCount();
   chooseFont();
   // Without a font the new text is kept but not measured or written to the variable. The count
   // taken above must be given back on this path too.
   if (mFontResource.isNull())
   {
      profile->decRefCount();
      return;
   }
   // Null means the text is not a known key, so the raw text is measured instead.
   const char* translated = StringManager::getInstance().get(mTextBuffer.c_str(), false);
   autoSize(translated ? translated : mTextBuffer.c_str());
   setVariable(mTextBuffer.c_str());
   setUpdate();
   profile->decRefCount();
}

S32 GuiTextCtrl::setTextIDByName(const char* idName)
{
   // The default doubles as the "no id" mark, so a variable that holds -1 counts as missing.
   const S32 id = Con::getIntVariable(idName, -1);
   if (id == -1)
   {
      return id;
   }
   // Remembered so that onWake looks the id up again.
   mTextID = StringTable::insert(idName);
   setTextFromLangID(U32(id));
   return id;
}

void GuiTextCtrl::setTextFromLangID(U32 id)
{
   if (const char* text = getLangString(S32(id)))
   {
      setTextString(text);
   }
}

bool GuiTextCtrl::onWake()
{
   if (!Parent::onWake())
   {
      return false;
   }
   chooseFont();
   // Applied before the variable is read: setTextString also writes the variable, so the read
   // below gets the new text back rather than an older value.
   if (mTextID[0])
   {
      setTextIDByName(mTextID);
   }
   const char* value = getVariable();
   if (value && value[0])
   {
      // A negative maxLength counts as 0 instead of turning into a huge unsigned size. With
      // maxLength 5, "player one" becomes "playe".
      const std::string cut(value, std::min<size_t>(std::strlen(value), size_t(std::max(mMaxLength, 0))));
      setScriptValue(cut.c_str());
   }
   if (!mFontResource.isNull() && mProfile)
   {
      autoSize(mTextBuffer.c_str());
   }
   return true;
}

void GuiTextCtrl::onSleep()
{
   Parent::onSleep();
   mFontResource = Resource<GFont>();
}

void GuiTextCtrl::onPreRender()
{
   const char* value = getVariable();
   // An empty variable never clears the text. Taking the value also writes it back to the
   // variable, so the two agree on the next frame.
   if (value && value[0] && strCompareNoCase(value, mTextBuffer.c_str()) != 0)
   {
      setTextString(value);
   }
}

void GuiTextCtrl::setScriptValue(const char* value)
{
   setTextString(value);
}

void GuiTextCtrl::onRender(const Point2I& offset, const RectI& updateRect)
{
   dgl::setGlobalAlpha(getAlphaValue());
   const ColorI& color = mUseOwnFontColors || !mProfile ? mFontColors[0] : mProfile->mFontColor;
   // Colour bytes become fractions from 0 to 1; 255 gives 1.0 and 51 gives 0.2.
   dgl::setBitmapModulation(ColorF(color.red / 255.0f, color.green / 255.0f, color.blue / 255.0f, color.alpha / 255.0f));
   const char* translated = StringManager::getInstance().get(mTextBuffer.c_str(), true);
   if (mProfile)
   {
      renderJustifiedText(offset, mBounds.extent, translated ? translated : mTextBuffer.c_str());
   }
   renderChildControls(offset, updateRect);
}

// The argument counts include the method name and the object, so the script's own arguments start
// at argv[2].
ConsoleMethod(GuiTextCtrl, setFont, void, 4, 4, "(fontType, fontSize) Draws in the given font.")
{
   object->loadOwnFont(argv[2], strToInt(argv[3]));
}

ConsoleMethod(GuiTextCtrl, setFontColor, void, 6, 6, "(nRed, nGreen, nBlue, nAlpha) Draws in its own colour.")
{
   // The first argument is the slot in mFontColors. onRender reads slot 0, and the text edit's
   // drawing also reads 1 and 3, so the numbers must stay in step.
   object->setOwnFontColor(0, GuiControl::colorFromArguments(argv));
}

ConsoleMethod(GuiTextCtrl, setFontHLColor, void, 6, 6, "(nRed, nGreen, nBlue, nAlpha) Its own highlight colour.")
{
   object->setOwnFontColor(1, GuiControl::colorFromArguments(argv));
}

ConsoleMethod(GuiTextCtrl, setFontSelColor, void, 6, 6, "(nRed, nGreen, nBlue, nAlpha) Its own selection colour.")
{
   object->setOwnFontColor(2, GuiControl::colorFromArguments(argv));
}

ConsoleMethod(GuiTextCtrl, setFontNAColor, void, 6, 6, "(nRed, nGreen, nBlue, nAlpha) Its own disabled colour.")
{
   object->setOwnFontColor(3, GuiControl::colorFromArguments(argv));
}

ConsoleMethod(GuiTextCtrl, setAlignment, void, 3, 3, "(align) LEFT, CENTER or RIGHT.")
{
   object->setJustifyByName(argv[2]);
}

ConsoleMethod(GuiTextCtrl, setText, void, 3, 3, "(newText) Sets the text.")
{
   object->setTextString(argv[2]);
}

ConsoleMethod(GuiTextCtrl, setTextID, void, 3, 3, "(newTextID) Sets the text from the language id the variable names.")
{
   object->setTextIDByName(argv[2]);
}

void registerGuiTextCtrlMethods()
{
   ConsoleDeclareMethod(GuiTextCtrl, setFont);
   ConsoleDeclareMethod(GuiTextCtrl, setFontColor);
   ConsoleDeclareMethod(GuiTextCtrl, setFontHLColor);
   ConsoleDeclareMethod(GuiTextCtrl, setFontSelColor);
   ConsoleDeclareMethod(GuiTextCtrl, setFontNAColor);
   ConsoleDeclareMethod(GuiTextCtrl, setAlignment);
   ConsoleDeclareMethod(GuiTextCtrl, setText);
   ConsoleDeclareMethod(GuiTextCtrl, setTextID);
}
