#include "dgl/dgl.h"

#include "core/scratchAllocator.h"
#include "dgl/dglBatch.h"
#include "dgl/gFont.h"
#include "dgl/utf16Pieces.h"
#include "math/mMathFn.h"
#include "platform/platformString.h"
#include "platform/profiler.h"
#include "windows/glFunctions.h"

namespace
{
   // One corner of a glyph quad.
   using TextVertex = dgl::batch::Vertex;

   // Glyphs batched at most: longer runs on one sheet are drawn in several calls.
   constexpr U32 MaxBatchGlyphs = 4096;

   // Draws one text, possibly in pieces; the pen, colours and batch carry over between pieces.
   class TextRenderer
   {
   public:
      TextRenderer(GFont* font, const Point2I& point, U32 n, const ColorI* colorTable, U32 maxColorIndex,
                   F32 rotation)
          : mFont(font), mColorTable(colorTable), mMaxColorIndex(maxColorIndex), mLeft(n),
            mRotation(dgl::rotationAboutZ(rotation * M_PI_F / 180.0f)), mStartX(F32(point.x)),
            mStartY(F32(point.y))
      {
         ColorI modulation;
         dgl::getBitmapModulation(&modulation);
         setColor(modulation);
         mCapacity = n < MaxBatchGlyphs ? n : MaxBatchGlyphs;
         mVertices = static_cast<TextVertex*>(ScratchAllocator::alloc(mCapacity * 4 * sizeof(TextVertex)));
         if (!mBatched)
         {
            setState();
         }
      }

      // True while more units may follow.
      bool draw(const UTF16* text, U32 count)
      {
         for (U32 i = 0; i < count; i++)
         {
            if (mLeft == 0 || text[i] == 0)
            {
               mLeft = 0;
               return false;
            }
            mLeft--;
            drawUnit(text[i]);
         }
         return mLeft != 0;
      }

      // Draws what is batched, puts the state back and gives the pen advance.
      U32 finish()
      {
         flush();
         if (mStateSet)
         {
            glDisableClientState(GL_VERTEX_ARRAY);
            glDisableClientState(GL_COLOR_ARRAY);
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            glDisable(GL_BLEND);
            glDisable(GL_TEXTURE_2D);
         }
         return U32(mAdvance);
      }

   private:
      void setState()
      {
         mStateSet = true;
         glDisable(GL_LIGHTING);
         glEnable(GL_TEXTURE_2D);
         glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
         glEnable(GL_BLEND);
         glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
         dgl::batch::enableVertexArrays(mVertices);
      }

      // The run as it stands, at once.
      void drawRun()
      {
         // Inside a batch, drawing what waited before this run put the state back.
         if (!mStateSet || mBatched)
         {
            setState();
         }
         glBindTexture(GL_TEXTURE_2D, mBatchTexture->texGLName);
         glDrawArrays(GL_QUADS, 0, GLsizei(mCount * 4));
      }

      void setColor(const ColorI& color)
      {
         mColor = color;
         mColor.alpha = dgl::applyGlobalAlpha(color.alpha);
      }

      // Makes the colour current and keeps it as the bitmap modulation colour.
      void selectColor(const ColorI& color)
      {
         setColor(color);
         dgl::setTextModulation(color);
      }

      void selectTableEntry(U32 index)
      {
         if (mColorTable != nullptr && index <= mMaxColorIndex)
         {
            selectColor(mColorTable[index]);
         }
      }

      void drawUnit(UTF16 unit)
      {
         switch (unit)
         {
            case 1:
            case 2:
            case 3:
            case 4:
            case 5:
            case 6:
            case 7:
               selectTableEntry(unit - 1);
               return;
            case 11:
            case 12:
               selectTableEntry(unit - 4);
               return;
            case 14:
               selectTableEntry(9);
               return;
            case 15:
            {
               ColorI anchor;
               dgl::getTextAnchorColor(&anchor);
               selectColor(anchor);
               return;
            }
            case 16:
            {
               ColorI modulation;
               dgl::getBitmapModulation(&modulation);
               dgl::setSavedTextColor(modulation);
               return;
            }
            case 17:
            {
               ColorI saved;
               dgl::getSavedTextColor(&saved);
               selectColor(saved);
               return;
            }
            case 9:
               mAdvance += 3 * mFont->getCharInfo(' ').xIncrement;
               return;
            default:
               break;
         }
         if (!mFont->isValidChar(unit))
         {
            return;
         }
         const GFont::CharInfo& glyph = mFont->getCharInfo(unit);
         if (glyph.bitmapIndex == GFont::NoSheet)
         {
            mAdvance += glyph.xIncrement + glyph.xOrigin;
            return;
         }
         if (glyph.bitmapIndex != mBatchSheet)
         {
            flush();
            mBatchSheet = glyph.bitmapIndex;
            mBatchTexture = mFont->getSheetTexture(glyph.bitmapIndex);
         }
         const TextureRecord* record = mBatchTexture;
         if (glyph.width == 0 || glyph.height == 0 || record == nullptr)
         {
            mAdvance += glyph.xIncrement;
            return;
         }
         if (mCount == mCapacity)
         {
            flush();
         }
         mAdvance += glyph.xOrigin;
         const F32 x0 = F32(mAdvance);
         const F32 x1 = x0 + F32(glyph.width);
         const F32 y0 = F32(S32(mFont->getBaseline()) - glyph.yOrigin);
         const F32 y1 = y0 + F32(glyph.height);
         const F32 width = F32(record->texWidth);
         const F32 height = F32(record->texHeight);
         const F32 left = F32(glyph.xOffset) / width;
         const F32 right = F32(glyph.xOffset + glyph.width) / width;
         const F32 top = F32(glyph.yOffset) / height;
         const F32 bottom = F32(glyph.yOffset + glyph.height) / height;
         TextVertex* quad = mVertices + mCount * 4;
         setVertex(quad[0], x0, y1, left, bottom);
         setVertex(quad[1], x1, y1, right, bottom);
         setVertex(quad[2], x1, y0, right, top);
         setVertex(quad[3], x0, y0, left, top);
         mCount++;
         mAdvance += glyph.xIncrement - glyph.xOrigin;
      }

      void setVertex(TextVertex& vertex, F32 x, F32 y, F32 u, F32 v) const
      {
         // The rotation's x and y rows applied to (x, y, 0): the same sums as MatrixF::mulPoint
         // (its z terms add zeros), without a call and a third row for each corner of each glyph.
         const F32* m = mRotation.m;
         vertex.x = mStartX + (m[0] * x + m[1] * y + m[3]);
         vertex.y = mStartY + (m[4] * x + m[5] * y + m[7]);
         vertex.u = u;
         vertex.v = v;
         vertex.color[0] = mColor.red;
         vertex.color[1] = mColor.green;
         vertex.color[2] = mColor.blue;
         vertex.color[3] = mColor.alpha;
      }

      void flush()
      {
         if (mCount == 0)
         {
            return;
         }
         // Glyphs met since the sheet was fetched may have been packed into it: it is uploaded
         // again, when it gained any, before the run that shows them is drawn.
         mBatchTexture = mFont->getSheetTexture(mBatchSheet);
         if (!mBatched || !dgl::batch::queueGlyphs(mBatchTexture->texGLName, mVertices, mCount))
         {
            drawRun();
         }
         mCount = 0;
      }

      // Inside a batch the runs join its queue, which sets the state when it draws them.
      const bool mBatched = dgl::batch::isOpen();
      bool mStateSet = false;
      GFont* mFont;
      const ColorI* mColorTable;
      U32 mMaxColorIndex;
      U32 mLeft;
      MatrixF mRotation;
      F32 mStartX;
      F32 mStartY;
      ColorI mColor;
      S32 mAdvance = 0;
      TextVertex* mVertices = nullptr;
      U32 mCapacity = 0;
      U32 mCount = 0;
      // The font holds the sheet's texture for the length of the call.
      const TextureRecord* mBatchTexture = nullptr;
      U32 mBatchSheet = U32(-1);
   };
}

U32 dgl::drawText(GFont* font, const Point2I& point, const UTF8* text, const ColorI* colorTable, F32 rotation)
{
   return drawTextUTF8(font, point, text, U32(strLength(text)), colorTable, 9, rotation);
}

U32 dgl::drawTextUTF8(GFont* font, const Point2I& point, const UTF8* text, U32 n, const ColorI* colorTable,
                      U32 maxColorIndex, F32 rotation)
{
   if (n == 0 || text == nullptr || font == nullptr)
   {
      return U32(point.x);
   }
   PROFILE_START(DrawText_UTF8);
   ScratchMark mark;
   TextRenderer renderer(font, point, n, colorTable, maxColorIndex, rotation);
   forEachUTF16Piece(text, n,
                     [&renderer](const UTF16* units, U32 count, bool) { renderer.draw(units, count); });
   const U32 advance = renderer.finish();
   PROFILE_END();
   return advance;
}

U32 dgl::drawTextUTF16(GFont* font, const Point2I& point, const UTF16* text, U32 n, const ColorI* colorTable,
                       U32 maxColorIndex, F32 rotation)
{
   if (n == 0 || text == nullptr || font == nullptr)
   {
      return U32(point.x);
   }
   PROFILE_START(DrawText);
   ScratchMark mark;
   TextRenderer renderer(font, point, n, colorTable, maxColorIndex, rotation);
   renderer.draw(text, n);
   const U32 advance = renderer.finish();
   PROFILE_END();
   return advance;
}
