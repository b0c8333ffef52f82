#pragma once
// Writing an image map's texture pages. A page is covered once by its pieces: gaps, whose bytes
// are all 0xFF, and frames with their filter border, which repeats the frame's edge texels. The
// page is written once, top to bottom, in as many calls as its user likes, each call's rows of
// all pieces side by side: its texture takes the page in bands small enough for the cache, so
// that each stretch of the page is finished while it is still there.

#include "dgl/gBitmap.h"
#include "math/mRect.h"

#include <vector>

// One rectangle of a page and what fills it.
class o2dPagePiece
{
public:
   static o2dPagePiece gap(const RectI& area);
   // The frame's texels are read from sourceArea of the source; border is 1 when a filter border
   // surrounds pageArea, 0 otherwise.
   static o2dPagePiece frame(const GBitmap& source, const RectI& sourceArea, const RectI& pageArea, S32 border);

   // The page rows the piece covers, the last excluded.
   S32 top() const { return mTop; }
   S32 bottom() const { return mBottom; }
   // Writes the piece's part of page rows first to last - 1, a row every pitch bytes from
   // firstRow, where row first starts.
   void writeRows(const GBitmap& source, U8* firstRow, size_t pitch, S32 first, S32 last) const;

private:
   // The rows of a frame that lies inside the source; FixedBytes, when not 0, is bytes.
   template <U32 FixedBytes>
   void writeFrameRows(U8* out, size_t pitch, S32 first, S32 last, U32 bytes) const;
   // Frames that reach past the source (a CELL layout may) read transparent black there.
   void writeClippedRow(const GBitmap& source, U8* out, S32 frameRow) const;

   S32 mLeft = 0;
   S32 mTop = 0;
   S32 mBottom = 0;
   S32 mWidth = 0;
   bool mIsFrame = false;
   // Frames only.
   S32 mBorder = 0;
   S32 mSourceX = 0;
   S32 mSourceY = 0;
   S32 mFrameWidth = 0;
   S32 mFrameHeight = 0;
   size_t mSourcePitch = 0;
   // The frame's first texel in the source; null when the frame reaches past the source.
   const U8* mSourceFirst = nullptr;
};

// Writes a page's rows, top to bottom, from pieces that cover it once.
class o2dPageWriter
{
public:
   o2dPageWriter(const GBitmap& source, std::vector<o2dPagePiece> pieces);
   // Writes the next rows of the page into out, one row every pitch bytes.
   void writeNextRows(U32 rows, U8* out, size_t pitch);

private:
   const GBitmap& mSource;
   // By top row.
   std::vector<o2dPagePiece> mPieces;
   size_t mNext = 0;
   std::vector<const o2dPagePiece*> mActive;
   S32 mRow = 0;
};
