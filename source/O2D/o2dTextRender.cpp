// Drawing the text object: the font size for the window's scale, each glyph as a textured quad
// from the font's sheets (one glBegin/glEnd run per sheet), cut to the object's box on request,
// rotated with the object, and the underline or strike-out lines.
#include "O2D/o2dSceneWindow.h"
#include "O2D/o2dTextObject.h"
#include "dgl/dgl.h"
#include "game/stringManager.h"
#include "math/mMathFn.h"
#include "windows/glFunctions.h"

namespace
{
   // With snap on, a half goes up: 2.5 becomes 3 and 2.4 becomes 2. Without it the value passes
   // through unchanged.
   F32 snapped(F32 value, bool snap)
   {
      return snap ? F32(mTruncToS32(value + 0.5f)) : value;
   }
}

S32 o2dTextObject::getRenderPixelSize() const
{
   const o2dSceneGraph* graph = getSceneGraph();
   const o2dSceneWindow* window = graph ? graph->getCurrentRenderWindow() : nullptr;
   const F32 unitsPerPixel = window ? window->getCurrentCamera().viewScale.y : 0.0f;
   const F32 pixels = unitsPerPixel > 0.0f ? mLineHeight / unitsPerPixel : mLineHeight;
   return mTruncToS32(pixels + 0.5f);
}

// The character is checked against the layout's font, the first size, while glyph comes from the
// size being drawn. An object without sizes has nothing drawable.
bool o2dTextObject::isGlyphDrawable(UTF16 character, const GFont::CharInfo& glyph) const
{
   if (character == '\t' || character == '\n')
   {
      return false;
   }
   GFont* layoutFont = getLayoutFont();
   return layoutFont && layoutFont->isValidChar(character) && glyph.width > 0 && glyph.height > 0;
}

void o2dTextObject::renderObject(const RectF& viewArea, const RectF& viewIntersection)
{
   GFont* font = findFontSize(getRenderPixelSize());
   if (!font)
   {
      Parent::renderObject(viewArea, viewIntersection);
      return;
   }
   if (mLayoutDirty)
   {
      layoutText();
   }
   setBlendOptions();

   const o2dPhysics& physics = getPhysics();
   // The rounded-up position is only the pivot of the rotation; the glyphs take their places from
   // getCharRect. The last transform issued applies first: the pivot moves to the origin, the turn
   // happens there, and the pivot moves back.
   const F32 x = mCeilF(physics.getRenderPosition().x);
   const F32 y = mCeilF(physics.getRenderPosition().y);
   glMatrixMode(GL_PROJECTION);
   glPushMatrix();
   glTranslatef(x, y, 0.0f);
   glRotatef(physics.getRenderRotation(), 0.0f, 0.0f, 1.0f);
   glTranslatef(-x, -y, 0.0f);

   if (mText.length() > 0)
   {
      drawGlyphs(*font);
   }
   if (mFontEffectState != EffectNormal)
   {
      // Underlines sit at the foot of the line, strike-outs halfway down.
      const S32 divisor = mFontEffectState == EffectUnderline ? 1 : 2;
      const ColorI color = ColorI::fromColorF(getBlendColor());
      for (const LineSegment& segment : mLineSegments)
      {
         // The division is in whole units: a segment at y 100 with height 13 is underlined at 113
         // and struck out at 106.
         const S32 lineY = segment.y + segment.height / divisor;
         dgl::drawLinePoints(Point2I(segment.x, lineY), Point2I(segment.x + segment.width, lineY), color);
      }
   }
   if (mCursorVisible)
   {
      drawCursor(*font);
   }
   // Must run while the projection matrix is still current, because it pops the stack of the
   // current mode. The parent then draws without the text's rotation.
   glPopMatrix();
   glMatrixMode(GL_MODELVIEW);
   Parent::renderObject(viewArea, viewIntersection);
}

void o2dTextObject::drawGlyphs(GFont& font)
{
   const UTF16* text = mText.getPtr();
   const U32 length = mText.length();
   for (U32 index = 0; index < length; index++)
   {
      if (font.isValidChar(text[index]))
      {
         font.getCharInfo(text[index]);
      }
   }
   // Nothing may upload between glBegin and glEnd: the layout makes its glyphs, and the sheets
   // take their new glyphs, first.
   if (mLayoutDirty)
   {
      layoutText();
   }
   for (U32 sheet = 0; sheet < font.getSheetCount(); sheet++)
   {
      font.getSheetTexture(sheet);
   }

   glDisable(GL_LIGHTING);
   glEnable(GL_TEXTURE_2D);
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

   // Typing limits only how many characters are drawn. The layout covers the whole text, so
   // letters already shown do not move as more appear.
   const U32 drawn = mTyping && mTypedCount < length ? mTypedCount : length;
   if (mKey.length() > 0)
   {
      StringManager::getInstance().get(mKey.getPtr8(), true);
   }

   // Glyphs are scaled by the font they are drawn with, so every size fills the layout's place.
   const LineScale scale = getLineScale(&font);
   const F32 baseline = F32(font.getBaseline());
   const RectF& clip = getWorldClip();
   const GLint filter = mBilinearFilter ? GL_LINEAR : GL_NEAREST;
   const TextureRecord* bound = nullptr;
   for (U32 index = 0; index < drawn; index++)
   {
      const UTF16 character = text[index];
      // The look-ahead reads the full text, not just the typed part, so a backslash stays hidden
      // even before typing reaches its n.
      if (character == '\\' && text[index + 1] == 'n')
      {
         index++;
         continue;
      }
      const GFont::CharInfo& glyph = font.getCharInfo(character);
      if (!isGlyphDrawable(character, glyph))
      {
         continue;
      }
      const TextureRecord* sheet = font.getSheetTexture(glyph.bitmapIndex);
      // The sheet's sizes are divisors for the texture coordinates below.
      if (!sheet || sheet->texWidth == 0 || sheet->texHeight == 0)
      {
         continue;
      }
      const RectF place = getCharRect(index);
      const F32 fullWidth = F32(glyph.width) * scale.x;
      const F32 fullHeight = F32(glyph.height) * scale.y;
      // Places the glyph's top relative to the line's top: a baseline of 20, a yOrigin of 15 and a
      // scale of 0.5 put it 2.5 units down.
      RectF quad(place.point.x + F32(glyph.xOrigin) * scale.x,
                 place.point.y + (baseline - F32(glyph.yOrigin)) * scale.y, fullWidth, fullHeight);
      // The test also trims quad to the box, so its extent can be smaller than the full size from
      // here on.
      if (mHideOverflow && !quad.intersect(clip))
      {
         continue;
      }
      // A glyph 10 units wide starts 0.4 further right and becomes 9.8 wide, so it ends at 10.2.
      // If the box ends at 10, the width drops to 9.6.
      F32 width = quad.extent.x - 0.02f * fullWidth;
      F32 height = quad.extent.y - 0.02f * fullHeight;
      const F32 left = quad.point.x + 0.04f * fullWidth;
      const F32 top = quad.point.y + 0.04f * fullHeight;
      if (mHideOverflow)
      {
         // The inset moves the glyph's far edges past a cut: keep them inside the box.
         width = mMinF(width, clip.point.x + clip.extent.x - left);
         height = mMinF(height, clip.point.y + clip.extent.y - top);
         // A thin remainder can vanish: 0.3 units left of a 10 unit glyph end before its inset
         // start at 0.4.
         if (width <= 0.0f || height <= 0.0f)
         {
            continue;
         }
      }
      // The share of the glyph that remains, used to shorten its texture area equally, so the far
      // side is cropped and not squeezed.
      const F32 fu = width / fullWidth;
      const F32 fv = height / fullHeight;

      // Textures cannot be bound or set up inside a glBegin run, so a change of sheet closes the
      // open run first. Glyphs stay in text order, so sheets alternating A, B, A take three runs.
      if (sheet != bound)
      {
         if (bound)
         {
            glEnd();
         }
         glBindTexture(GL_TEXTURE_2D, sheet->texGLName);
         glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
         glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
         glBegin(GL_QUADS);
         bound = sheet;
      }
      const F32 sheetWidth = F32(sheet->texWidth);
      const F32 sheetHeight = F32(sheet->texHeight);
      const F32 s0 = F32(glyph.xOffset) / sheetWidth;
      // With xOffset 32, width 20, fu 0.96 and a sheet 256 wide, this is 51.2 / 256 = 0.2.
      const F32 s1 = (F32(glyph.xOffset) + F32(glyph.width) * fu) / sheetWidth;
      const F32 t0 = F32(glyph.yOffset) / sheetHeight;
      const F32 t1 = (F32(glyph.yOffset) + F32(glyph.height) * fv) / sheetHeight;
      const F32 x0 = snapped(left, mSnapToInteger);
      const F32 y0 = snapped(top, mSnapToInteger);
      const F32 x1 = snapped(left + width, mSnapToInteger);
      const F32 y1 = snapped(top + height, mSnapToInteger);
      glTexCoord2f(s0, t0);
      glVertex2f(x0, y0);
      glTexCoord2f(s1, t0);
      glVertex2f(x1, y0);
      glTexCoord2f(s1, t1);
      glVertex2f(x1, y1);
      glTexCoord2f(s0, t1);
      glVertex2f(x0, y1);
   }
   // No run was opened if every character was skipped, and glEnd without glBegin is an error.
   if (bound)
   {
      glEnd();
   }
   glDisable(GL_BLEND);
   glDisable(GL_TEXTURE_2D);
}

void o2dTextObject::drawCursor(GFont& font)
{
   const U32 length = mText.length();
   // Clamped to 0 through length: for five characters, -1 gives 0 and 9 gives 5, the position
   // after the text, which the layout also holds.
   const U32 index = mCursorIndex < 0 ? 0 : (U32(mCursorIndex) > length ? length : U32(mCursorIndex));
   const RectF place = getCharRect(index);
   const F32 height = F32(font.getHeight()) * getLineScale(&font).y;
   // Needed here as well, because drawGlyphs does not run for an empty text.
   glDisable(GL_TEXTURE_2D);
   glColor4f(mCursorColor.red, mCursorColor.green, mCursorColor.blue, mCursorColor.alpha);
   glBegin(GL_QUADS);
   glVertex2f(place.point.x, place.point.y);
   glVertex2f(place.point.x + 0.5f, place.point.y);
   glVertex2f(place.point.x + 0.5f, place.point.y + height);
   glVertex2f(place.point.x, place.point.y + height);
   glEnd();
}
