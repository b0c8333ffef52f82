/*
 * Fills a texture page, band by band, from rectangles copied out of one source bitmap. The
 * factories of the piece class fix each rectangle in page coordinates, the writer sorts the pieces
 * by top row, and each call for more rows hands the pieces that cross the band over to be written,
 * clipped to it. The writer remembers its row and the pieces already begun, so bands come strictly
 * in order and none can be repeated. The bitmap must outlive the writer and keep its pixels in
 * place, since frames hold a pointer into them.
 */
#include "O2D/o2dImagePageWriter.h"

#include <algorithm>
#include <cstring>

namespace
{
   // Copies count texels of row sy from x sx of the source to out. Texels outside the source
   // become transparent black: nothing is ever read from outside it.
   void copyTexels(const GBitmap& source, S32 sx, S32 sy, U32 count, U8* out)
   {
      const U32 bytes = source.getBytesPerTexel();
      const bool rowInside = sy >= 0 && U32(sy) < source.getHeight();
      for (U32 i = 0; i < count; ++i, out += bytes)
      {
         const S64 x = S64(sx) + i;
         if (rowInside && x >= 0 && U64(x) < source.getWidth())
         {
            // Copies the whole stretch that lies inside the source at once. With sx -2, count 5
            // and width 10, two texels are cleared singly, then x is 0 and run is 3. The loop
            // header adds the last step itself, hence run - 1 for both out and i.
            const U32 run = std::min<U32>(count - i, U32(source.getWidth() - U64(x)));
            std::memcpy(out, source.getAddress(U32(x), U32(sy)), size_t(run) * bytes);
            out += size_t(run - 1) * bytes;
            i += run - 1;
         }
         else
         {
            std::memset(out, 0, bytes);
         }
      }
   }
}

o2dPagePiece o2dPagePiece::gap(const RectI& area)
{
   o2dPagePiece piece;
   piece.mLeft = area.point.x;
   piece.mTop = area.point.y;
   piece.mBottom = area.point.y + area.extent.y;
   piece.mWidth = area.extent.x;
   return piece;
}

o2dPagePiece o2dPagePiece::frame(const GBitmap& source, const RectI& sourceArea, const RectI& pageArea, S32 border)
{
   o2dPagePiece piece;
   // The piece covers the border too: a 32 by 16 area at (10, 20) with border 1 gives left 9, top
   // 19, bottom 37 and width 34.
   piece.mLeft = pageArea.point.x - border;
   piece.mTop = pageArea.point.y - border;
   piece.mBottom = pageArea.point.y + pageArea.extent.y + border;
   piece.mWidth = pageArea.extent.x + 2 * border;
   piece.mIsFrame = true;
   piece.mBorder = border;
   piece.mSourceX = sourceArea.point.x;
   piece.mSourceY = sourceArea.point.y;
   piece.mFrameWidth = sourceArea.extent.x;
   piece.mFrameHeight = sourceArea.extent.y;
   piece.mSourcePitch = size_t(source.getWidth()) * source.getBytesPerTexel();
   const S32 sx = sourceArea.point.x;
   const S32 sy = sourceArea.point.y;
   const S32 w = sourceArea.extent.x;
   const S32 h = sourceArea.extent.y;
   // The sums are 64-bit so that they cannot wrap. An empty frame or one reaching outside leaves
   // mSourceFirst null, which sends writeRows down the clipped path.
   if (w > 0 && h > 0 && sx >= 0 && sy >= 0 && U64(sx) + U64(w) <= source.getWidth() &&
       U64(sy) + U64(h) <= source.getHeight())
   {
      piece.mSourceFirst = source.getAddress(U32(sx), U32(sy));
   }
   return piece;
}

void o2dPagePiece::writeRows(const GBitmap& source, U8* firstRow, size_t pitch, S32 first, S32 last) const
{
   const U32 bytes = source.getBytesPerTexel();
   U8* out = firstRow + size_t(mLeft) * bytes;
   if (!mIsFrame)
   {
      const size_t gapBytes = size_t(mWidth) * bytes;
      // A gap as wide as the page (below the last frames, most often) has its rows end to end.
      if (gapBytes == pitch)
      {
         std::memset(out, 0xFF, gapBytes * size_t(last - first));
         return;
      }
      for (S32 y = first; y < last; ++y, out += pitch)
      {
         std::memset(out, 0xFF, gapBytes);
      }
      return;
   }
   if (!mSourceFirst)
   {
      for (S32 y = first; y < last; ++y, out += pitch)
      {
         // The clamp makes border rows repeat the nearest frame row. With mTop 19, border 1 and
         // height 16, row 19 gives -1 and so 0, and row 36 gives 16 and so 15.
         writeClippedRow(source, out, std::max(0, std::min(y - mTop - mBorder, mFrameHeight - 1)));
      }
      return;
   }
   // RGBA and every other 32-bit format take the path with its texel size fixed.
   if (bytes == 4)
   {
      writeFrameRows<4>(out, pitch, first, last, bytes);
   }
   else
   {
      writeFrameRows<0>(out, pitch, first, last, bytes);
   }
}

template <U32 FixedBytes>
void o2dPagePiece::writeFrameRows(U8* out, size_t pitch, S32 first, S32 last, U32 bytes) const
{
   // With the size known here, the border texels' copies are single moves.
   if constexpr (FixedBytes != 0)
   {
      bytes = FixedBytes;
   }
   const size_t rowBytes = size_t(mFrameWidth) * bytes;
   const size_t borderBytes = size_t(mBorder) * bytes;
   const U8* const lastSourceRow = mSourceFirst + size_t(mFrameHeight - 1) * mSourcePitch;
   const auto writeRow = [=](U8* row, const U8* in)
   {
      if (borderBytes != 0)
      {
         // One texel is copied on each side, so this relies on a border of 0 or 1.
         std::memcpy(row, in, bytes);
         std::memcpy(row + borderBytes + rowBytes, in + rowBytes - bytes, bytes);
      }
      std::memcpy(row + borderBytes, in, rowBytes);
   };
   // The border rows above and below the frame repeat its first and last rows.
   const S32 frameTop = mTop + mBorder;
   const S32 frameBottom = std::min(frameTop + mFrameHeight, last);
   S32 y = first;
   for (; y < frameTop && y < last; ++y, out += pitch)
   {
      writeRow(out, mSourceFirst);
   }
   if (y < frameBottom)
   {
      // A band may begin in the middle of the frame: with frameTop 20 and first 32, reading starts
      // at source row 12 of the frame.
      for (const U8* in = mSourceFirst + size_t(y - frameTop) * mSourcePitch; y < frameBottom;
           ++y, out += pitch, in += mSourcePitch)
      {
         writeRow(out, in);
      }
   }
   for (; y < last; ++y, out += pitch)
   {
      writeRow(out, lastSourceRow);
   }
}

void o2dPagePiece::writeClippedRow(const GBitmap& source, U8* out, S32 frameRow) const
{
   const U32 bytes = source.getBytesPerTexel();
   const S32 sy = mSourceY + frameRow;
   const U32 w = U32(std::max(mFrameWidth, 0));
   if (mBorder)
   {
      copyTexels(source, mSourceX, sy, 1, out);
      out += bytes;
   }
   copyTexels(source, mSourceX, sy, w, out);
   if (mBorder)
   {
      copyTexels(source, mSourceX + mFrameWidth - 1, sy, 1, out + size_t(w) * bytes);
   }
}

o2dPageWriter::o2dPageWriter(const GBitmap& source, std::vector<o2dPagePiece> pieces)
   : mSource(source), mPieces(std::move(pieces))
{
   // Sorting lets writeNextRows stop at the first piece that starts below its band. It has to be
   // done before mActive takes pointers into mPieces, which must not move afterwards.
   std::sort(mPieces.begin(), mPieces.end(),
             [](const o2dPagePiece& a, const o2dPagePiece& b) { return a.top() < b.top(); });
}

void o2dPageWriter::writeNextRows(U32 rows, U8* out, size_t pitch)
{
   const S32 end = mRow + S32(rows);
   while (mNext < mPieces.size() && mPieces[mNext].top() < end)
   {
      mActive.push_back(&mPieces[mNext++]);
   }
   for (const o2dPagePiece* piece : mActive)
   {
      // A piece on rows 19 to 36 with bands of 16 is written from row 19, three pitches into the
      // band at 16, and from row 32 in the next one.
      const S32 first = std::max(piece->top(), mRow);
      piece->writeRows(mSource, out + size_t(first - mRow) * pitch, pitch, first, std::min(piece->bottom(), end));
   }
   // Pieces that end in this band are dropped only after they are written; the others stay for the
   // next call.
   std::erase_if(mActive, [end](const o2dPagePiece* piece) { return piece->bottom() <= end; });
   mRow = end;
}
