/*
 * Draws a slider from seven optional bitmaps and exposes them to scripts, both as fields and as
 * console methods. Each way of naming an image ends in setImage, which loads the texture and keeps
 * the name under the same Image index, so mTextures and mImageNames run in parallel. onRender
 * widens the clip rectangle, lets renderImages place the bitmaps from the control's extent, the
 * side widths and the thumb rectangle, then draws the children under the old clip. Loading a knob
 * resizes the thumb, so a width set by setKnobWidth has to come after it.
 */
#include "game/dadEruzaRuzode.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "console/pathExpansion.h"
#include "dgl/dgl.h"
#include "gui/core/guiCanvas.h"
#include "math/mathTypes.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"
#include "windows/glFunctions.h"

ImplementConsoleClass(DadEruzaRuzode);

DadEruzaRuzode::DadEruzaRuzode()
{
   // The name fields point at string table entries from the start, so getImageName has a string to
   // return before an image is set.
   for (StringTableEntry& name : mImageNames)
   {
      name = StringTable::insert("");
   }
}

// The callback is given the object and the text but not which field is being set, so the image is
// a template argument and each field gets its own function.
template<DadEruzaRuzode::Image image>
bool DadEruzaRuzode::setProtectedImage(ConsoleObject* object, const char* data)
{
   static_cast<DadEruzaRuzode*>(object)->setImage(image, data);
   // setImage has already stored the name in the field's slot.
   return false;
}

void DadEruzaRuzode::initPersistFields()
{
   Parent::initPersistFields();
   // Gives the place of one element of mImageNames. Knob is element 4, so with 8-byte pointers its
   // field lies 32 bytes into the array.
   const auto imageOffset = [](Image image)
   { return U32(Offset(mImageNames, DadEruzaRuzode) + image * sizeof(StringTableEntry)); };
   addProtectedField("lEndImage", TypeString, imageOffset(LeftEnd), &setProtectedImage<LeftEnd>);
   addProtectedField("rEndImage", TypeString, imageOffset(RightEnd), &setProtectedImage<RightEnd>);
   addProtectedField("centerImage", TypeString, imageOffset(Center), &setProtectedImage<Center>);
   addProtectedField("centerHighlightImage", TypeString, imageOffset(CenterHighlight),
                     &setProtectedImage<CenterHighlight>);
   addProtectedField("knobImage", TypeString, imageOffset(Knob), &setProtectedImage<Knob>);
   addProtectedField("knobHighlightImage", TypeString, imageOffset(KnobHighlight),
                     &setProtectedImage<KnobHighlight>);
   addProtectedField("fillImage", TypeString, imageOffset(Fill), &setProtectedImage<Fill>);
   addField("leftOffset", TypePoint2I, Offset(mLeftOffset, DadEruzaRuzode));
   addField("rightOffset", TypePoint2I, Offset(mRightOffset, DadEruzaRuzode));
}

void DadEruzaRuzode::setImage(Image image, const char* name)
{
   // A null name counts as an empty one, which clears the image.
   if (!name)
   {
      name = "";
   }
   TextureRef& texture = mTextures[image];
   // The old texture goes before the new one is tried. Otherwise a name that fails to expand would
   // leave the old picture under the new name.
   texture.unlock();
   char expanded[1024];
   char path[1024];
   if (name[0] != '\0' && Con::expandFilename(sizeof(expanded), expanded, name) && expanded[0] != '\0' &&
       Platform::makeFullPath(expanded, path, sizeof(path)))
   {
      texture = TextureRef(TextureManager::loadTexture(path, BitmapTexture, true));
   }
   // Stored even when the load failed, and as given rather than expanded, so the field reads back
   // what the script wrote.
   mImageNames[image] = StringTable::insert(name);
   // Without a texture there is no size to take, and the thumb keeps the one it had.
   if (image == Knob && texture)
   {
      setThumbSize(Point2I(S32(texture->bitmapWidth), S32(texture->bitmapHeight)));
   }
   setUpdate();
}

void DadEruzaRuzode::setKnobWidth(S32 width)
{
   setThumbSize(Point2I(width, getThumbSize().y));
}

void DadEruzaRuzode::setLeftWidth(S32 width)
{
   // Growing and moving by the same amount keeps the right edge in place: x 50 and width 200
   // become x 40 and width 210 for a width of 10. mLeftWidth holds just the latest width, which
   // renderImages takes off the extent again.
   mBounds.extent.x += width;
   mBounds.point.x -= width;
   mLeftWidth = width;
}

void DadEruzaRuzode::setRightWidth(S32 width)
{
   // The left edge stays where it is, so the position needs no change here.
   mBounds.extent.x += width;
   mRightWidth = width;
}

const TextureRecord* DadEruzaRuzode::look(Image plain, Image highlighted) const
{
   if (isHighlighted() && mTextures[highlighted])
   {
      return mTextures[highlighted].getRecord();
   }
   return mTextures[plain].getRecord();
}

void DadEruzaRuzode::onRender(const Point2I& offset, const RectI& updateRect)
{
   dgl::setGlobalAlpha(getAlphaValue());
   const RectI savedClip = dgl::getClipRect();
   // The end caps and the knob can lie outside the control, so the clip is opened to the whole
   // canvas. It is restored before the children are drawn, which keep to the clip the caller set.
   if (const GuiCanvas* canvas = getRootCanvas())
   {
      dgl::setClipRect(RectI(Point2I(0, 0), canvas->getExtent()));
   }
   glDisable(GL_CULL_FACE);
   dgl::clearBitmapModulation();
   renderImages(offset);
   dgl::setClipRect(savedClip);
   glDisable(GL_CULL_FACE);
   renderChildControls(offset, updateRect);
}

void DadEruzaRuzode::renderImages(const Point2I& offset)
{
   const S32 x = offset.x;
   const S32 y = offset.y;
   const Point2I& extent = getExtent();
   const RectI& thumb = getThumb();
   const S32 halfThumb = thumb.extent.x / 2;
   const S32 inset = getTrackInset();

   // Later images cover earlier ones: centre, end caps, fill, then the knob on top. The centre
   // leaves out both side widths and half a thumb: an extent of 230 with widths 10 and 20 and a 16
   // pixel thumb gives 192.
   if (const TextureRecord* centre = look(Center, CenterHighlight))
   {
      dgl::drawBitmapStretch(centre, RectI(x, y, extent.x - mRightWidth - halfThumb - mLeftWidth, extent.y));
   }
   if (const TextureRecord* left = mTextures[LeftEnd].getRecord())
   {
      const S32 width = S32(left->bitmapWidth);
      // The cap ends at the left offset, so with a zero offset and a 12 pixel bitmap it covers the
      // 12 pixels just left of the control.
      dgl::drawBitmapStretch(left, RectI(x + mLeftOffset.x - width, y + mLeftOffset.y, width, extent.y));
   }
   if (const TextureRecord* right = mTextures[RightEnd].getRecord())
   {
      // With a zero offset this is exactly where the centre ends, x + 192 in the example above.
      const S32 rightX = x + mRightOffset.x + extent.x - halfThumb - mRightWidth - mLeftWidth;
      dgl::drawBitmapStretch(right, RectI(rightX, y + mRightOffset.y, S32(right->bitmapWidth), extent.y));
   }
   if (const TextureRecord* fill = mTextures[Fill].getRecord())
   {
      const S32 width = inset + thumb.point.x + halfThumb;
      const S32 height = S32(fill->bitmapHeight);
      // A thumb far enough left gives a width of zero or less, and the fill is then left out.
      if (width > 0)
      {
         // The fill keeps its bitmap's height and is centred on the control's height; its width
         // alone follows the thumb.
         dgl::drawBitmapStretch(fill,
                                RectI(x - mLeftWidth / 2, y + extent.y / 2 - height / 2, width, height));
      }
   }
   if (const TextureRecord* knob = look(Knob, KnobHighlight))
   {
      dgl::drawBitmap(knob, Point2I(x + inset + thumb.point.x - halfThumb, y + thumb.point.y));
   }
}

// The argument counts include the method's name and the object, so 3 means one script argument,
// found in argv[2].
ConsoleMethod(DadEruzaRuzode, setLeftEndImage, void, 3, 3, "(image) The bitmap of the left end cap.")
{
   object->setImage(DadEruzaRuzode::LeftEnd, argv[2]);
}

ConsoleMethod(DadEruzaRuzode, setRightEndImage, void, 3, 3, "(image) The bitmap of the right end cap.")
{
   object->setImage(DadEruzaRuzode::RightEnd, argv[2]);
}

ConsoleMethod(DadEruzaRuzode, setCenterImage, void, 3, 3, "(image) The bitmap stretched along the track.")
{
   object->setImage(DadEruzaRuzode::Center, argv[2]);
}

ConsoleMethod(DadEruzaRuzode, setCenterHighlightImage, void, 3, 3,
              "(image) The track's bitmap while the mouse is over the slider.")
{
   object->setImage(DadEruzaRuzode::CenterHighlight, argv[2]);
}

ConsoleMethod(DadEruzaRuzode, setKnobImage, void, 3, 3,
              "(image) The knob's bitmap; the thumb takes its size.")
{
   object->setImage(DadEruzaRuzode::Knob, argv[2]);
}

// Call this after the knob image is set, since loading a knob sets both of the thumb's dimensions
// from the bitmap.
ConsoleMethod(DadEruzaRuzode, setKnobWidth, void, 3, 3, "(width) The thumb's width.")
{
   object->setKnobWidth(strToInt(argv[2]));
}

ConsoleMethod(DadEruzaRuzode, setLeftWidth, void, 3, 3, "(width) Grows the slider to the left by width.")
{
   object->setLeftWidth(strToInt(argv[2]));
}

ConsoleMethod(DadEruzaRuzode, setRightWidth, void, 3, 3, "(width) Grows the slider to the right by width.")
{
   object->setRightWidth(strToInt(argv[2]));
}

ConsoleMethod(DadEruzaRuzode, setKnobHighlightImage, void, 3, 3,
              "(image) The knob's bitmap while the mouse is over the slider.")
{
   object->setImage(DadEruzaRuzode::KnobHighlight, argv[2]);
}

ConsoleMethod(DadEruzaRuzode, setFillImage, void, 3, 3,
              "(image) The bitmap that fills the track up to the knob.")
{
   object->setImage(DadEruzaRuzode::Fill, argv[2]);
}

ConsoleMethod(DadEruzaRuzode, setLeftEndOffset, void, 4, 4, "(x, y) Where the left end cap sits.")
{
   object->setLeftOffset(Point2I(strToInt(argv[2]), strToInt(argv[3])));
}

ConsoleMethod(DadEruzaRuzode, setRightEndOffset, void, 4, 4, "(x, y) Where the right end cap sits.")
{
   object->setRightOffset(Point2I(strToInt(argv[2]), strToInt(argv[3])));
}

// Each console method above has its line here; a new one needs both.
void registerDadEruzaRuzode()
{
   ConsoleDeclareClass(DadEruzaRuzode);
   ConsoleDeclareMethod(DadEruzaRuzode, setLeftEndImage);
   ConsoleDeclareMethod(DadEruzaRuzode, setRightEndImage);
   ConsoleDeclareMethod(DadEruzaRuzode, setCenterImage);
   ConsoleDeclareMethod(DadEruzaRuzode, setCenterHighlightImage);
   ConsoleDeclareMethod(DadEruzaRuzode, setKnobImage);
   ConsoleDeclareMethod(DadEruzaRuzode, setKnobWidth);
   ConsoleDeclareMethod(DadEruzaRuzode, setLeftWidth);
   ConsoleDeclareMethod(DadEruzaRuzode, setRightWidth);
   ConsoleDeclareMethod(DadEruzaRuzode, setKnobHighlightImage);
   ConsoleDeclareMethod(DadEruzaRuzode, setFillImage);
   ConsoleDeclareMethod(DadEruzaRuzode, setLeftEndOffset);
   ConsoleDeclareMethod(DadEruzaRuzode, setRightEndOffset);
}
