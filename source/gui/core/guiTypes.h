#pragma once
// What controls share: the profile that gives a family of controls its look and input flags, the
// software cursor, the event record the canvas hands to controls, and the console type by which a
// field names a profile.

#include "audio/audioDataBlocks.h"
#include "core/stringTable.h"
#include "core/tVector.h"
#include "dgl/gFont.h"
#include "dgl/textureManager.h"
#include "math/color.h"
#include "math/mPoint.h"
#include "math/mRect.h"
#include "sim/simObject.h"

// A mouse or key event as a control receives it.
struct GuiEventInfo
{
   U16 ascii = 0;
   // 1 left shift, 2 right shift, 4 left ctrl, 8 right ctrl, 16 left alt, 32 right alt.
   U8 modifier = 0;
   U8 keyCode = 0;
   // Canvas coordinates.
   Point2I mousePoint;
   U8 mouseClickCount = 0;
};

// The script constants $EventModifier::LSHIFT to $EventModifier::ALT: the modifier bits of
// GuiEventInfo, which mouse callbacks pass to scripts.
void defineEventModifierVariables();

class GuiControlProfile : public SimObject
{
   typedef SimObject Parent;

public:
   ConsoleClass(GuiControlProfile);
   static void initPersistFields();

   // Starts from "GuiDefaultProfile" when that exists.
   GuiControlProfile();
   ~GuiControlProfile() override;

   // The first reference loads the font and the bitmap and, for bitmap-array borders, cuts the
   // bitmap.
   void incRefCount();
   // The last reference lets the texture go; the cut rectangles stay.
   void decRefCount();
   S32 getRefCount() const { return mRefCount; }

   // Cuts the bitmap into rectangles separated by lines of the colour of its top-left pixel, once;
   // the number of rectangles.
   S32 createBitmapArray();
   // The rectangles controls draw their skins from. A control that needs count pieces asks
   // hasBitmapArray(count) first and draws its plain look when the skin is shorter.
   const Vector<RectI>& getBitmapArrayRects() const { return mBitmapArrayRects; }
   bool hasBitmapArray(U32 count) const { return mBitmapArrayRects.size() >= count; }
   const TextureRef& getTexture() const { return mTextureHandle; }
   // Null until the first reference, or when the font could not be made.
   GFont* getFont() const { return mFont.getPointer(); }
   const Resource<GFont>& getFontResource() const { return mFont; }

   bool mTabable = false;
   bool mCanKeyFocus = false;
   bool mModal = false;
   bool mOpaque = false;
   ColorI mFillColor;
   ColorI mFillColorHL;
   ColorI mFillColorNA;
   S32 mBorder = 0;
   S32 mBorderThickness = 1;
   ColorI mBorderColor;
   ColorI mBorderColorHL;
   ColorI mBorderColorNA;
   ColorI mBevelColorHL;
   ColorI mBevelColorLL;
   StringTableEntry mFontType;
   S32 mFontSize = 0;
   static constexpr U32 FontColorCount = 10;
   ColorI mFontColors[FontColorCount];
   ColorI& mFontColor;
   ColorI& mFontColorHL;
   ColorI& mFontColorNA;
   ColorI& mFontColorSEL;
   S32 mFontCharset = 0;
   // 0 left, 1 right, 2 center.
   S32 mAlignment = 0;
   bool mAutoSizeWidth = false;
   bool mAutoSizeHeight = false;
   bool mReturnTab = false;
   bool mNumbersOnly = false;
   bool mMouseOverSelected = false;
   ColorI mCursorColor;
   Point2I mTextOffset;
   StringTableEntry mBitmapName;
   // Played by buttons; not owned.
   AudioProfile* mSoundButtonDown = nullptr;
   AudioProfile* mSoundButtonOver = nullptr;
   // The profile some containers give the children they make; null unless the field names a
   // profile.
   GuiControlProfile* getProfileForChildren() const;
   SimObject* mProfileForChildren = nullptr;

private:
   S32 mRefCount = 0;
   Resource<GFont> mFont;
   TextureRef mTextureHandle;
   Vector<RectI> mBitmapArrayRects;
};

// A mouse cursor the canvas draws itself.
class GuiCursor : public SimObject
{
   typedef SimObject Parent;

public:
   ConsoleClass(GuiCursor);
   static void initPersistFields();

   GuiCursor();
   // Joins "GuiDataGroup".
   bool onAdd() override;

   Point2I getHotSpot() const { return mHotSpot; }
   Point2I getExtent() const { return mExtent; }
   // Draws the cursor with its top-left at position less the render offset; the caller has taken
   // off the hot spot.
   void render(const Point2I& position);

private:
   StringTableEntry mBitmapName;
   Point2I mHotSpot;
   Point2F mRenderOffset;
   Point2I mExtent = Point2I(1, 1);
   TextureRef mTextureHandle;
};

// The font cache directory the last profile to load a font read from $GUI::fontCacheDirectory;
// other font users read it too.
const char* getGuiFontCacheDirectory();

// Field type naming a GuiControlProfile; the field holds the pointer and a reference on it.
extern S32 TypeGuiProfile;
