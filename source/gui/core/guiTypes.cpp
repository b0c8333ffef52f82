/*
 * Gives controls their shared look through reference-counted profiles, and draws the software
 * cursor. A profile starts as a copy of the default one and then has its own fields set. When a
 * field of the profile type is written, the console type drops the reference on the old profile
 * and takes one on the new, and a first reference loads the font and texture. createBitmapArray
 * cuts that texture's bitmap into skin pieces, so the texture has to be loaded before it. The
 * cursor stands apart and loads its own texture when drawn.
 */
#include "gui/core/guiTypes.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "dgl/dgl.h"
#include "dgl/gBitmap.h"
#include "math/mathTypes.h"
#include "platform/keyCodes.h"
#include "sim/simGroup.h"
#include "sim/simManager.h"

#include <cstddef>
#include <string>

ImplementConsoleClass(GuiControlProfile);
ImplementConsoleClass(GuiCursor);

S32 TypeGuiProfile = -1;

void defineEventModifierVariables()
{
   Con::setIntVariable("$EventModifier::LSHIFT", SI_LSHIFT);
   Con::setIntVariable("$EventModifier::RSHIFT", SI_RSHIFT);
   Con::setIntVariable("$EventModifier::SHIFT", SI_SHIFT);
   Con::setIntVariable("$EventModifier::LCTRL", SI_LCTRL);
   Con::setIntVariable("$EventModifier::RCTRL", SI_RCTRL);
   Con::setIntVariable("$EventModifier::CTRL", SI_CTRL);
   Con::setIntVariable("$EventModifier::LALT", SI_LALT);
   Con::setIntVariable("$EventModifier::RALT", SI_RALT);
   Con::setIntVariable("$EventModifier::ALT", SI_ALT);
}

namespace
{
   const EnumTable::Entry charsetEntries[] = {
      {0, "ANSI"},     {1, "SYMBOL"},  {2, "SHIFTJIS"},    {3, "HANGEUL"},  {4, "HANGUL"},
      {5, "GB2312"},   {6, "CHINESEBIG5"}, {7, "OEM"},     {8, "JOHAB"},    {9, "HEBREW"},
      {10, "ARABIC"},  {11, "GREEK"},  {12, "TURKISH"},    {13, "VIETNAMESE"}, {14, "THAI"},
      {15, "EASTEUROPE"}, {16, "RUSSIAN"}, {17, "MAC"},    {18, "BALTIC"},
   };
   const EnumTable charsetTable = {19, charsetEntries};

   // The number is what gets stored, not the position in this list: "center" gives 2 and "right"
   // gives 1.
   const EnumTable::Entry justifyEntries[] = {{0, "left"}, {2, "center"}, {1, "right"}};
   const EnumTable justifyTable = {3, justifyEntries};

   std::string sFontCacheDirectory;

   GuiControlProfile* findDefaultProfile()
   {
      return dynamic_cast<GuiControlProfile*>(Sim::findObject("GuiDefaultProfile"));
   }

   class ConsoleTypeTypeGuiProfile : public ConsoleBaseType
   {
   public:
      ConsoleTypeTypeGuiProfile()
          : ConsoleBaseType(sizeof(GuiControlProfile*), "TypeGuiProfile", &TypeGuiProfile)
      {
      }

      // An unknown name, an object of another class or an argument count other than 1 falls back
      // to the default profile. If that is absent too, the field becomes null and the old
      // reference is still released.
      void setData(void* dataPtr, S32 argc, const char** argv, const EnumTable*, U32) override
      {
         GuiControlProfile* profile = nullptr;
         if (argc == 1)
         {
            profile = dynamic_cast<GuiControlProfile*>(Sim::findObject(argv[0]));
         }
         if (!profile)
         {
            profile = findDefaultProfile();
         }
         GuiControlProfile*& stored = *static_cast<GuiControlProfile**>(dataPtr);
         // Without this return, a profile held only by this field would drop to no references and
         // then load its font and texture again for nothing.
         if (profile == stored)
         {
            return;
         }
         if (stored)
         {
            stored->decRefCount();
         }
         stored = profile;
         if (stored)
         {
            stored->incRefCount();
         }
      }

      const char* getData(void* dataPtr, const EnumTable*, U32) override
      {
         GuiControlProfile* profile = *static_cast<GuiControlProfile**>(dataPtr);
         if (!profile)
         {
            return "";
         }
         return profile->getName() ? profile->getName() : profile->getIdString();
      }

      const char* typeDisplayName() const override { return "GuiProfile"; }
   };
}

// The four named colours are references into this object's own colour array, so a write through
// either is seen through both.
GuiControlProfile::GuiControlProfile()
    : mFontColor(mFontColors[0]), mFontColorHL(mFontColors[1]), mFontColorNA(mFontColors[2]),
      mFontColorSEL(mFontColors[3])
{
   mFontType = StringTable::insert("");
   mBitmapName = StringTable::insert("");
   // The copy is taken once, at construction, so later changes to the default do not reach this
   // profile. While no default is registered, the members keep their initial values.
   GuiControlProfile* def = findDefaultProfile();
   if (!def)
   {
      return;
   }
   mTabable = def->mTabable;
   mCanKeyFocus = def->mCanKeyFocus;
   mOpaque = def->mOpaque;
   mFillColor = def->mFillColor;
   mFillColorHL = def->mFillColorHL;
   mFillColorNA = def->mFillColorNA;
   mBorder = def->mBorder;
   mBorderThickness = def->mBorderThickness;
   mBorderColor = def->mBorderColor;
   mBorderColorHL = def->mBorderColorHL;
   mBorderColorNA = def->mBorderColorNA;
   mBevelColorHL = def->mBevelColorHL;
   mBevelColorLL = def->mBevelColorLL;
   mFontType = def->mFontType;
   mFontSize = def->mFontSize;
   mFontCharset = def->mFontCharset;
   for (U32 i = 0; i < FontColorCount; ++i)
   {
      mFontColors[i] = def->mFontColors[i];
   }
   // Only the name is copied: each profile loads its own texture and counts its own references.
   mBitmapName = def->mBitmapName;
   mTextOffset = def->mTextOffset;
   mSoundButtonDown = def->mSoundButtonDown;
   mSoundButtonOver = def->mSoundButtonOver;
   mModal = def->mModal;
   mAlignment = def->mAlignment;
   mAutoSizeWidth = def->mAutoSizeWidth;
   mAutoSizeHeight = def->mAutoSizeHeight;
   mReturnTab = def->mReturnTab;
   mNumbersOnly = def->mNumbersOnly;
   mCursorColor = def->mCursorColor;
   mProfileForChildren = def->mProfileForChildren;
}

GuiControlProfile::~GuiControlProfile() = default;

void GuiControlProfile::initPersistFields()
{
   Parent::initPersistFields();
   addField("tab", TypeBool, Offset(mTabable, GuiControlProfile));
   addField("canKeyFocus", TypeBool, Offset(mCanKeyFocus, GuiControlProfile));
   addField("mouseOverSelected", TypeBool, Offset(mMouseOverSelected, GuiControlProfile));
   addField("modal", TypeBool, Offset(mModal, GuiControlProfile));
   addField("opaque", TypeBool, Offset(mOpaque, GuiControlProfile));
   addField("fillColor", TypeColorI, Offset(mFillColor, GuiControlProfile));
   addField("fillColorHL", TypeColorI, Offset(mFillColorHL, GuiControlProfile));
   addField("fillColorNA", TypeColorI, Offset(mFillColorNA, GuiControlProfile));
   addField("border", TypeS32, Offset(mBorder, GuiControlProfile));
   addField("borderThickness", TypeS32, Offset(mBorderThickness, GuiControlProfile));
   addField("borderColor", TypeColorI, Offset(mBorderColor, GuiControlProfile));
   addField("borderColorHL", TypeColorI, Offset(mBorderColorHL, GuiControlProfile));
   addField("borderColorNA", TypeColorI, Offset(mBorderColorNA, GuiControlProfile));
   addField("bevelColorHL", TypeColorI, Offset(mBevelColorHL, GuiControlProfile));
   addField("bevelColorLL", TypeColorI, Offset(mBevelColorLL, GuiControlProfile));
   addField("fontType", TypeString, Offset(mFontType, GuiControlProfile));
   addField("fontSize", TypeS32, Offset(mFontSize, GuiControlProfile));
   addField("fontCharset", TypeEnum, Offset(mFontCharset, GuiControlProfile), 1, &charsetTable);
   addField("fontColors", TypeColorI, Offset(mFontColors, GuiControlProfile), FontColorCount);
   const char* colourNames[] = {"fontColor", "fontColorHL", "fontColorNA", "fontColorSEL", "fontColorLink",
                                "fontColorLinkHL"};
   // These names reach the same storage as fontColors: "fontColorNA" is entry 2 and
   // "fontColorLinkHL" entry 5. Entries 6 to 9 have no name of their own.
   for (U32 i = 0; i < 6; ++i)
   {
      addField(colourNames[i], TypeColorI, Offset(mFontColors, GuiControlProfile) + i * sizeof(ColorI));
   }
   addField("justify", TypeEnum, Offset(mAlignment, GuiControlProfile), 1, &justifyTable);
   addField("textOffset", TypePoint2I, Offset(mTextOffset, GuiControlProfile));
   addField("autoSizeWidth", TypeBool, Offset(mAutoSizeWidth, GuiControlProfile));
   addField("autoSizeHeight", TypeBool, Offset(mAutoSizeHeight, GuiControlProfile));
   addField("returnTab", TypeBool, Offset(mReturnTab, GuiControlProfile));
   addField("numbersOnly", TypeBool, Offset(mNumbersOnly, GuiControlProfile));
   addField("cursorColor", TypeColorI, Offset(mCursorColor, GuiControlProfile));
   addField("bitmap", TypeFilename, Offset(mBitmapName, GuiControlProfile));
   addField("soundButtonDown", TypeAudioProfilePtr, Offset(mSoundButtonDown, GuiControlProfile));
   addField("soundButtonOver", TypeAudioProfilePtr, Offset(mSoundButtonOver, GuiControlProfile));
   addField("profileForChildren", TypeSimObjectPtr, Offset(mProfileForChildren, GuiControlProfile));
}

GuiControlProfile* GuiControlProfile::getProfileForChildren() const
{
   return dynamic_cast<GuiControlProfile*>(mProfileForChildren);
}

void GuiControlProfile::incRefCount()
{
   // Only the step from 0 to 1 loads anything. A change to the font or bitmap fields made while
   // references exist waits until the count has gone back to 0 and up again.
   if (mRefCount++ > 0)
   {
      return;
   }
   sFontCacheDirectory = Con::getVariable("$GUI::fontCacheDirectory");
   mFont = GFont::create(sFontCacheDirectory.c_str(), mFontType, U32(mFontSize));
   if (mFont.isNull())
   {
      Con::error("Failed to load/create profile font (%s/%d)", mFontType, mFontSize);
   }
   if (mBitmapName && mBitmapName[0])
   {
      // BitmapKeepTexture keeps the pixels in memory beside the texture; createBitmapArray reads
      // them.
      mTextureHandle.set(mBitmapName, BitmapKeepTexture, false);
      if (!mTextureHandle)
      {
         Con::error("Failed to load profile bitmap (%s)", mBitmapName);
      }
   }
   if (mBorder == -1 || mBorder == -2)
   {
      createBitmapArray();
   }
}

void GuiControlProfile::decRefCount()
{
   // A surplus release is ignored, so the count never goes below 0.
   if (mRefCount == 0)
   {
      return;
   }
   if (--mRefCount == 0)
   {
      mFont.unlock();
      mTextureHandle.unlock();
   }
}

S32 GuiControlProfile::createBitmapArray()
{
   // Cutting again would append the same pieces twice. The rectangles outlive the texture, so a
   // later first reference ends here.
   if (!mBitmapArrayRects.empty())
   {
      return S32(mBitmapArrayRects.size());
   }
   if (!mTextureHandle || !mTextureHandle->bitmap)
   {
      return 0;
   }
   const GBitmap* bitmap = mTextureHandle->bitmap;
   ColorI separator;
   if (!bitmap->getColor(0, 0, separator))
   {
      Con::error("Failed to create bitmap array from %s for profile %s - couldn't ascertain seperator color!",
                  mBitmapName, getName() ? getName() : "");
      return 0;
   }
   const U32 width = bitmap->getWidth();
   const U32 height = bitmap->getHeight();
   auto isSeparator = [&](U32 x, U32 y) {
      ColorI colour;
      return bitmap->getColor(x, y, colour) && colour == separator;
   };
   // Column 0 decides where a row of pieces starts and ends, so the first piece of a row must
   // touch the left edge. Take a 7 by 5 bitmap with rows 0 and 4 and column 3 in the separator
   // colour: y stops at 1, the x loop finds columns 0 to 2 and 4 to 6, and the rectangles are (0,
   // 1, 3, 3) and (4, 1, 3, 3), so 2 is returned.
   U32 y = 0;
   while (y < height)
   {
      if (isSeparator(0, y))
      {
         ++y;
         continue;
      }
      U32 x = 0;
      while (x < width)
      {
         if (isSeparator(x, y))
         {
            ++x;
            continue;
         }
         // The width is read along the piece's top row and the height down its left column;
         // separator-coloured pixels elsewhere inside go unnoticed. Pieces are stored left to
         // right, then row by row downwards, which fixes their indices.
         const U32 startX = x;
         while (x < width && !isSeparator(x, y))
         {
            ++x;
         }
         U32 k = y;
         while (k < height && !isSeparator(startX, k))
         {
            ++k;
         }
         mBitmapArrayRects.push_back(RectI(S32(startX), S32(y), S32(x - startX), S32(k - y)));
      }
      while (y < height && !isSeparator(0, y))
      {
         ++y;
      }
   }
   return S32(mBitmapArrayRects.size());
}

GuiCursor::GuiCursor()
{
   mBitmapName = StringTable::insert("");
}

void GuiCursor::initPersistFields()
{
   Parent::initPersistFields();
   addField("hotSpot", TypePoint2I, Offset(mHotSpot, GuiCursor));
   addField("renderOffset", TypePoint2F, Offset(mRenderOffset, GuiCursor));
   addField("bitmapName", TypeFilename, Offset(mBitmapName, GuiCursor));
}

bool GuiCursor::onAdd()
{
   if (!Parent::onAdd())
   {
      return false;
   }
   Sim::getGuiDataGroup()->addObject(this);
   return true;
}

void GuiCursor::render(const Point2I& position)
{
   // Loading waits for the first draw, so the extent stays 1 by 1 until then. A failed load draws
   // nothing.
   if (!mTextureHandle && mBitmapName[0])
   {
      if (!mTextureHandle.set(mBitmapName, BitmapTexture, false))
      {
         return;
      }
      mExtent = Point2I(S32(mTextureHandle->bitmapWidth), S32(mTextureHandle->bitmapHeight));
   }
   const S32 width = mTextureHandle ? S32(mTextureHandle->bitmapWidth) : 0;
   const S32 height = mTextureHandle ? S32(mTextureHandle->bitmapHeight) : 0;
   // The render offset is a fraction of the bitmap's size: at x 100, with an offset of 0.5 and a
   // width of 32, drawing starts at 84.
   const Point2I at(S32(F32(position.x) - mRenderOffset.x * F32(width)),
                    S32(F32(position.y) - mRenderOffset.y * F32(height)));
   dgl::clearBitmapModulation();
   dgl::drawBitmap(mTextureHandle.getRecord(), at);
}

// The pointer leads into the shared string, which is assigned anew whenever a profile takes its
// first reference, so copy the text if it has to last beyond that.
const char* getGuiFontCacheDirectory()
{
   return sFontCacheDirectory.c_str();
}

void registerGuiProfileType()
{
   ConsoleDeclareType(ConsoleTypeTypeGuiProfile);
}
