// A font's glyphs as one strip image, exported for editing and imported back into new sheets.
#include "dgl/gFont.h"

#include "console/console.h"
#include "core/fileStream.h"
#include "dgl/gBitmap.h"
#include "platform/platformString.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
   // Glyphs without pixels, such as a blank, take no cell in the strip. Export and import both ask
   // this question, which keeps their steps along the strip equal.
   bool hasImage(const GFont::CharInfo& glyph)
   {
      return glyph.bitmapIndex != GFont::NoSheet && glyph.width > 0 && glyph.height > 0;
   }
}

// Measures all glyphs first, then draws them into one bitmap. Each cell is kerning, padding,
// glyph, padding: with width 8, padding 2 and kerning 1 a cell is 13 wide, and the first two
// glyphs start at x 3 and 16.
void GFont::exportStrip(const char* fileName, U32 padding, U32 kerning)
{
   if (mSheets.empty())
   {
      return;
   }
   const S32 pad = S32(padding);
   const S32 kern = S32(kerning);
   S32 totalWidth = 0;
   S32 top = 0;
   S32 bottom = 0;
   for (const CharInfo& glyph : mGlyphs)
   {
      totalWidth += glyph.width + 2 * pad + kern;
      top = std::min(top, S32(mBaseline) - glyph.yOrigin);
      bottom = std::max(bottom, glyph.height + S32(mBaseline) - glyph.yOrigin);
   }
   const S32 stripHeight = bottom + 2 * pad - top;
   if (totalWidth <= 0 || stripHeight <= 0)
   {
      return;
   }
   // Sheets are copied without conversion, and copyRect ignores a source of another format, so the
   // strip takes the format of the first sheet.
   const GBitmap* first = (*mSheets[0])->bitmap;
   GBitmap strip(U32(totalWidth), U32(stripHeight), first->getFormat());
   // The constructor fills with 0xFF, so the gaps between glyphs must be cleared.
   memSet(strip.getWritableBits(0), 0, strip.getByteSize());

   S32 x = pad + kern;
   for (const CharInfo& glyph : mGlyphs)
   {
      if (!hasImage(glyph) || glyph.bitmapIndex >= mSheets.size())
      {
         continue;
      }
      const GBitmap* sheet = (*mSheets[glyph.bitmapIndex])->bitmap;
      strip.copyRect(*sheet, RectI(glyph.xOffset, glyph.yOffset, glyph.width, glyph.height),
                     Point2I(x, S32(mBaseline) + pad - glyph.yOrigin));
      x += 2 * pad + glyph.width + kern;
   }

   FileStream stream;
   if (!gResourceManager->openFileForWrite(fileName, stream))
   {
      Con::error("GFont::exportStrip - failed to open '%s' for writing.", fileName);
      return;
   }
   strip.writePNG(stream);
   stream.close();
}

// Cuts every glyph out before touching the font, so a failed load or an oversized glyph leaves it
// as it was. Only then are the old sheets dropped, the cells packed and new sheets filled. The
// glyph list must be the one the strip was exported from, in the same order.
void GFont::importStrip(const char* fileName, U32 padding, U32 kerning)
{
   // The old sheets stay until the strip has loaded: the glyphs still name them.
   std::unique_ptr<GBitmap> strip(TextureManager::loadBitmap(fileName, true));
   if (strip == nullptr)
   {
      Con::error("GFont::importStrip - could not load file '%s'!", fileName);
      return;
   }
   const S32 pad = S32(padding);
   const S32 kern = S32(kerning);

   // Keeps the glyph's index with its pixels, since sorting separates the cuts from the order of
   // mGlyphs.
   struct Cut
   {
      U32 glyph;
      std::unique_ptr<GBitmap> bitmap;
   };
   std::vector<Cut> cuts;
   S32 x = 0;
   for (U32 i = 0; i < mGlyphs.size(); i++)
   {
      const CharInfo& glyph = mGlyphs[i];
      if (!hasImage(glyph))
      {
         continue;
      }
      const S32 width = glyph.width + 2 * pad + kern;
      const S32 height = glyph.height + 2 * pad;
      // A cell larger than a sheet could never be placed, and this is the last point where giving
      // up changes nothing.
      if (width > SheetSize || height > SheetSize)
      {
         Con::error("GFont::importStrip - glyphs with padding %u and kerning %u do not fit a sheet.", padding,
                    kerning);
         return;
      }
      auto bitmap = std::make_unique<GBitmap>(U32(width), U32(height), strip->getFormat());
      memSet(bitmap->getWritableBits(0), 0, bitmap->getByteSize());
      // Takes the whole cell, starting at its kerning. With baseline 20, origin 15 and padding 2
      // the export drew the glyph at row 7, and the cut starts at row 5, which keeps the padding
      // above it.
      bitmap->copyRect(*strip, RectI(x, S32(mBaseline) - glyph.yOrigin, width, height), Point2I(0, 0));
      x += width;
      cuts.push_back({i, std::move(bitmap)});
   }
   // Tallest first, so whatever follows on a shelf fits under its first glyph. The stable sort
   // keeps glyph order among equal heights.
   std::stable_sort(cuts.begin(), cuts.end(),
                    [](const Cut& a, const Cut& b) { return a.bitmap->getHeight() > b.bitmap->getHeight(); });

   for (TextureRef* sheet : mSheets)
   {
      delete sheet;
   }
   mSheets.clear();
   mStaleSheets.clear();
   mPackingX = 0;
   mPackingY = 0;
   mCurrentSheet = 0;

   // Shelves as tall as their tallest (first) glyph, in as many sheets as it takes.
   S32 sheetIndex = 0;
   S32 shelfX = 0;
   S32 shelfY = 0;
   S32 shelfHeight = cuts.empty() ? 0 : S32(cuts[0].bitmap->getHeight());
   for (Cut& cut : cuts)
   {
      const S32 width = S32(cut.bitmap->getWidth());
      const S32 height = S32(cut.bitmap->getHeight());
      if (shelfX + width > SheetSize)
      {
         shelfX = 0;
         shelfY += shelfHeight;
         shelfHeight = height;
      }
      // Tested after the move to a new shelf, because that move is what can run off the bottom of
      // the sheet.
      if (shelfY + height > SheetSize)
      {
         sheetIndex++;
         shelfX = 0;
         shelfY = 0;
         shelfHeight = height;
      }
      CharInfo& glyph = mGlyphs[cut.glyph];
      glyph.bitmapIndex = U16(sheetIndex);
      glyph.xOffset = shelfX;
      glyph.yOffset = shelfY;
      // The glyph now covers its whole cell, so the width 8 from the export example becomes 13.
      glyph.width = width;
      glyph.height = height;
      glyph.xIncrement += kern;
      shelfX += width;
   }

   // Without any cuts there are no sheets, and mCurrentSheet ends as -1.
   const S32 sheetCount = cuts.empty() ? 0 : sheetIndex + 1;
   for (S32 i = 0; i < sheetCount; i++)
   {
      GBitmap* bitmap = new GBitmap(SheetSize, SheetSize, strip->getFormat());
      memSet(bitmap->getWritableBits(0), 0, bitmap->getByteSize());
      char name[32];
      strFormat(name, sizeof(name), "newfont_%d", S32(nextSheetNumber()));
      mSheets.push_back(new TextureRef(TextureManager::registerKeptTexture(name, bitmap, false)));
   }
   for (const Cut& cut : cuts)
   {
      const CharInfo& glyph = mGlyphs[cut.glyph];
      GBitmap* sheet = (*mSheets[glyph.bitmapIndex])->bitmap;
      sheet->copyRect(*cut.bitmap, RectI(0, 0, glyph.width, glyph.height),
                      Point2I(glyph.xOffset, glyph.yOffset));
   }
   // The textures were registered while their bitmaps were blank, so they are refreshed once all
   // glyphs are copied in.
   for (TextureRef* sheet : mSheets)
   {
      TextureManager::refresh(sheet->getRecord());
   }
   // New glyphs go below the last shelf, never over imported ones.
   mCurrentSheet = sheetCount - 1;
   mPackingX = 0;
   mPackingY = shelfY + shelfHeight;
}
