/*
 * Fills triangles given in whole pixel coordinates into a bit mask, without floating point. Strips
 * and lists are both cut into index triples for renderTriangle, which drops those facing away;
 * fillTriangle then walks two sides down from the top corner and ORs one span of bits per row.
 * Nothing here clips, so points and indices must already be in range.
 */
#include "shapes3d/bitRender.h"

#include <algorithm>

namespace
{
   // The x of one edge, row by row, stepped in whole numbers with a remainder.
   class EdgeWalk
   {
   public:
      // Splits dx into a truncated step and a remainder smaller than mDy, so advance needs at most
      // one extra pixel per row. From (0, 0) to (7, 3) the step is 2 and the remainder 1, which
      // gives x = 0, 2, 4, 7.
      void start(const Point2I& from, const Point2I& to)
      {
         mX = from.x;
         mDy = to.y - from.y;
         mAccumulator = 0;
         // A level edge has no rows to divide by; x then stays where it started.
         if (mDy <= 0)
         {
            mStep = 0;
            mRemainder = 0;
            mDirection = 0;
            return;
         }
         const S32 dx = to.x - from.x;
         mStep = dx / mDy;
         mRemainder = std::abs(dx - mStep * mDy);
         mDirection = dx < 0 ? -1 : 1;
      }

      void advance()
      {
         mX += mStep;
         mAccumulator += mRemainder;
         if (mAccumulator >= mDy && mDy > 0)
         {
            mAccumulator -= mDy;
            mX += mDirection;
         }
      }

      S32 x() const { return mX; }

   private:
      S32 mX = 0;
      S32 mDy = 0;
      S32 mStep = 0;
      S32 mRemainder = 0;
      S32 mAccumulator = 0;
      S32 mDirection = 0;
   };

   // One side of the triangle: the edge from the top to its first corner, then on to the second
   // when that lies lower.
   class Side
   {
   public:
      Side(const Point2I& top, const Point2I& corner, const Point2I& other) : mCorner(corner), mOther(other)
      {
         mEdge.start(top, corner);
         mOnSecond = false;
      }

      // Before the row's span: the side turns at its corner's row.
      void enterRow(S32 y)
      {
         // A corner level with the top turns the side on the first row, so the level edge is not
         // walked. When the corner is the lower of the two, the side keeps its one edge to the
         // end.
         if (!mOnSecond && y == mCorner.y && mOther.y > mCorner.y)
         {
            mEdge.start(mCorner, mOther);
            mOnSecond = true;
         }
      }

      S32 x() const { return mEdge.x(); }
      void advance() { mEdge.advance(); }

   private:
      EdgeWalk mEdge;
      Point2I mCorner;
      Point2I mOther;
      bool mOnSecond;
   };

   // Both ends are included, and left must not exceed right. For 3 to 5 the masks are 0xFFFFFFF8
   // and 0x3F, together 0x38.
   void fillSpan(U32* row, S32 left, S32 right)
   {
      const S32 firstWord = left >> 5;
      const S32 lastWord = right >> 5;
      const U32 firstMask = 0xFFFFFFFFu << (left & 31);
      const U32 lastMask = 0xFFFFFFFFu >> (31 - (right & 31));
      if (firstWord == lastWord)
      {
         row[firstWord] |= firstMask & lastMask;
         return;
      }
      row[firstWord] |= firstMask;
      for (S32 word = firstWord + 1; word < lastWord; word++)
      {
         row[word] = 0xFFFFFFFF;
      }
      row[lastWord] |= lastMask;
   }

   bool facesViewer(const Point2I& a, const Point2I& b, const Point2I& c)
   {
      // The sign of the cross product at b tells the winding. Equality passes, so a triangle seen
      // edge-on still sets its line of pixels.
      return (c.x - b.x) * (a.y - b.y) >= (a.x - b.x) * (c.y - b.y);
   }

   void fillTriangle(const Point2I& a, const Point2I& b, const Point2I& c, S32 dimension, U32* mask)
   {
      // The top corner, ties settled as the corners' order asks; the other two follow it cyclically.
      const Point2I* corners[3] = {&a, &b, &c};
      S32 top = b.y < a.y ? 1 : 0;
      // When two corners share the top row, the one picked is followed cyclically by the other.
      if (top == 0 ? c.y <= a.y : c.y < b.y)
      {
         top = 2;
      }
      const Point2I& t = *corners[top];
      const Point2I& p = *corners[(top + 1) % 3];
      const Point2I& q = *corners[(top + 2) % 3];
      const S32 wordsPerRow = dimension >> 5;
      const S32 bottom = std::max(p.y, q.y);
      // With all corners on one row the sides have nothing to walk, so the span runs between the
      // extremes.
      if (bottom == t.y)
      {
         const S32 left = std::min({t.x, p.x, q.x});
         const S32 right = std::max({t.x, p.x, q.x});
         fillSpan(mask + t.y * wordsPerRow, left, right);
         return;
      }
      Side first(t, p, q);
      Side second(t, q, p);
      for (S32 y = t.y; y <= bottom; y++)
      {
         first.enterRow(y);
         second.enterRow(y);
         // Rounding near a corner can carry one end past the other: the span takes both in order.
         const S32 left = std::min(first.x(), second.x());
         const S32 right = std::max(first.x(), second.x());
         fillSpan(mask + y * wordsPerRow, left, right);
         first.advance();
         second.advance();
      }
   }

   void renderTriangle(const Point2I* points, U16 i0, U16 i1, U16 i2, S32 dimension, U32* mask)
   {
      const Point2I& a = points[i0];
      const Point2I& b = points[i1];
      const Point2I& c = points[i2];
      if (facesViewer(a, b, c))
      {
         fillTriangle(a, b, c, dimension, mask);
      }
   }
}

namespace BitRender
{
   void renderStrips(U32 primitiveCount, const TSDrawPrimitive* primitives, const U16* indices, const Point2I* points,
                     S32 dimension, U32* mask)
   {
      for (U32 i = 0; i < primitiveCount; i++)
      {
         const U16* strip = indices + primitives[i].start;
         for (S32 k = 2; k < primitives[i].numElements; k++)
         {
            // Every second triangle of a strip winds the other way, and swapping its first two
            // corners restores the order facesViewer tests. The strip 0, 1, 2, 3 gives (0, 1, 2)
            // and (2, 1, 3).
            const U16 first = (k & 1) != 0 ? strip[k - 1] : strip[k - 2];
            const U16 second = (k & 1) != 0 ? strip[k - 2] : strip[k - 1];
            const U16 third = strip[k];
            // A triangle with a repeated index has no area, yet it would pass facesViewer and set
            // a line of pixels.
            if (first == second || second == third || first == third)
            {
               continue;
            }
            renderTriangle(points, first, second, third, dimension, mask);
         }
      }
   }

   void renderTriangles(U32 primitiveCount, const TSDrawPrimitive* primitives, const U16* indices,
                        const Point2I* points, S32 dimension, U32* mask)
   {
      for (U32 i = 0; i < primitiveCount; i++)
      {
         const U16* list = indices + primitives[i].start;
         // One or two indices left over at the end are ignored.
         for (S32 k = 0; k + 2 < primitives[i].numElements; k += 3)
         {
            renderTriangle(points, list[k], list[k + 1], list[k + 2], dimension, mask);
         }
      }
   }
}
