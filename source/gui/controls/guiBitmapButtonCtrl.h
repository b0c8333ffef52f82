#pragma once
// A push button drawn with one bitmap per look (normal, highlighted, depressed, inactive), all
// found from one base name: the name itself or name_n, then name_h, name_d and name_i, each
// falling back to another look when its file is missing. Without any bitmap it draws as a push
// button. With pixel-perfect hit testing, the alpha of the look shown decides what it hits.

#include "gui/controls/guiButtonCtrl.h"

class GuiBitmapButtonCtrl : public GuiButtonCtrl
{
   typedef GuiButtonCtrl Parent;

public:
   ConsoleClass(GuiBitmapButtonCtrl);
   static void initPersistFields();

   enum Look
   {
      NormalLook,
      HighlightedLook,
      DepressedLook,
      InactiveLook,
      LookCount
   };

   // The base name's working buffer holds the name, a two-character suffix and the terminator.
   static constexpr U32 NameBufferSize = 1024;
   static constexpr U32 MaxNameLength = NameBufferSize - 3;

   GuiBitmapButtonCtrl();

   void inspectPostApply() override;
   U8 getPixelAlphaAt(F32 x, F32 y) override;
   void onRender(const Point2I& offset, const RectI& updateRect) override;
   // Always makes the button active, then loads its bitmaps.
   bool onWake() override;
   void onSleep() override;

   // Stores the base name; an awake button loads its looks at once, an asleep one on waking.
   void setBitmap(const char* name);
   StringTableEntry getBitmap() const { return mBitmapName; }
   const TextureRef& getLookTexture(Look look) const { return mTextures[look]; }

protected:
   // The texture of the look the state asks for; the highlighted and inactive looks show the
   // normal one when they have none. Null when there is nothing to draw.
   TextureRecord* currentTexture() const;

private:
   void releaseTextures();

   StringTableEntry mBitmapName;
   TextureRef mTextures[LookCount];
};

// The bitmap button with its caption drawn over the bitmap.
class GuiBitmapButtonTextCtrl : public GuiBitmapButtonCtrl
{
   typedef GuiBitmapButtonCtrl Parent;

public:
   ConsoleClass(GuiBitmapButtonTextCtrl);

   void onRender(const Point2I& offset, const RectI& updateRect) override;
};
