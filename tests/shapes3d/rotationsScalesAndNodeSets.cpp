/*
 * Checks the numeric pieces that shape animation rests on: rotations packed into 16-bit parts,
 * scales applied to a transform, and a 192-bit set of node numbers. The tests build small values
 * by hand and compare them with results worked out in advance, exactly where the arithmetic is
 * exact and with a tolerance where a quaternion is involved. The set tests also fix the stream
 * layout, since a read has to leave the position right after the set's words.
 */
#include "core/stream.h"
#include "math/mMathRoutines.h"
#include "shapes3d/bitSet192.h"
#include "shapes3d/tsTransform.h"
#include "support/memoryStream.h"

#include <gtest/gtest.h>

TEST(PackedRotations, PackTruncatesTowardZeroAndUnpackDividesBack)
{
   struct Case
   {
      F32 value;
      S16 packed;
   };
   // The scale is 32767. 0.99999 becomes 32766.67 and is stored as 32766, and -0.5 becomes
   // -16383.5 and is stored as -16383; rounding to the nearest would give 32767 for the first.
   const Case cases[] = {{1.0f, 32767}, {-1.0f, -32767}, {0.99999f, 32766}, {0.0f, 0}, {-0.5f, -16383}};
   for (const Case& c : cases)
   {
      PackedQuat packed;
      packed.pack(QuatF(c.value, 0.0f, 0.0f, 1.0f));
      EXPECT_EQ(packed.x, c.packed) << c.value;
   }
   PackedQuat unit;
   unit.pack(QuatF(0.0f, 0.0f, 0.0f, 1.0f));
   QuatF out;
   unit.unpack(out);
   EXPECT_EQ(out.w, 1.0f);
   EXPECT_EQ(out.x, 0.0f);
}

TEST(PackedRotations, InterpolatingTowardTheNegatedRotationGivesTheNegatedRotation)
{
   const QuatF q(0.0f, 0.0f, 0.70710678f, 0.70710678f);
   // Negating all four parts gives the same rotation, yet a plain blend of the two would pass
   // through zero halfway. The result carries the second argument's signs even at t = 0, so
   // callers can't count on getting the first argument's parts back.
   const QuatF negated(-q.x, -q.y, -q.z, -q.w);
   for (F32 t : {0.0f, 0.3f, 1.0f})
   {
      const QuatF r = interpolateRotation(q, negated, t);
      EXPECT_NEAR(r.z, negated.z, 2e-3f);
      EXPECT_NEAR(r.w, negated.w, 2e-3f);
   }
   const QuatF half = interpolateRotation(QuatF(0, 0, 0, 1), q, 0.5f);
   // A plain average of these two has z 0.354 and w 0.854, a squared length of about 0.854, which
   // this tolerance rejects.
   EXPECT_NEAR(half.x * half.x + half.y * half.y + half.z * half.z + half.w * half.w, 1.0f, 5e-3f);
}

TEST(ArbitraryScales, ScaleAlongRotatedAxesInLocalSpace)
{
   // A scale of 2 along axes turned 90 degrees about z stretches the local y axis.
   ArbitraryScale scale;
   scale.rotation = QuatF(0.0f, 0.0f, 0.70710678f, 0.70710678f);
   scale.scale = Point3F(2.0f, 1.0f, 1.0f);
   MatrixF transform;
   // Element 3 is the x translation. It has to stay 5 after scaling, so the point (1, 0, 0) ends
   // at 1 + 5 = 6.
   transform[3] = 5.0f;
   applyArbitraryScale(transform, scale);
   Point3F p(0.0f, 1.0f, 0.0f);
   transform.mulPoint(p);
   EXPECT_NEAR(p.x, 5.0f, 1e-5f);
   EXPECT_NEAR(p.y, 2.0f, 1e-5f);
   Point3F q(1.0f, 0.0f, 0.0f);
   transform.mulPoint(q);
   EXPECT_NEAR(q.x, 6.0f, 1e-5f);

   ArbitraryScale other = scale;
   other.scale = Point3F(4.0f, 3.0f, 1.0f);
   const ArbitraryScale blend = interpolateArbitraryScale(scale, other, 0.5f);
   EXPECT_EQ(blend.scale, Point3F(3.0f, 2.0f, 1.0f));
}

TEST(ArbitraryScales, UniformAndAlignedScalesStretchTheLocalAxes)
{
   MatrixF transform;
   transform[3] = 1.0f;
   applyUniformScale(transform, 2.0f);
   Point3F p(1.0f, 1.0f, 1.0f);
   transform.mulPoint(p);
   // x is 1 * 2 + 1 = 3; scaling the translation too would give 4.
   EXPECT_EQ(p, Point3F(3.0f, 2.0f, 2.0f));
   MatrixF aligned;
   applyAlignedScale(aligned, Point3F(1.0f, 2.0f, 3.0f));
   Point3F q(1.0f, 1.0f, 1.0f);
   aligned.mulPoint(q);
   EXPECT_EQ(q, Point3F(1.0f, 2.0f, 3.0f));
}

TEST(NodeSets, SetAllFillsWholeWordsThenTheLowBitsOfTheNext)
{
   BitSet192 set;
   // 32 is the edge case: no bits are left over, so the second word must stay untouched, while 33
   // spills one bit into it.
   set.setAll(32);
   EXPECT_EQ(set.getWord(0), 0xFFFFFFFFu);
   EXPECT_EQ(set.getWord(1), 0u);
   set.clear();
   set.setAll(33);
   EXPECT_EQ(set.getWord(0), 0xFFFFFFFFu);
   EXPECT_EQ(set.getWord(1), 1u);
   set.clear();
   set.setAll(0);
   EXPECT_FALSE(set.testAny());
   set.setAll(192);
   EXPECT_EQ(set.getWord(5), 0xFFFFFFFFu);
   EXPECT_EQ(set.count(), 192u);
}

TEST(NodeSets, IterationVisitsMembersAndAnEmptySetRunsNoLoop)
{
   BitSet192 empty;
   // 192 is the "no member" answer of first() and next(), and end() is one past the highest
   // member, so loops written against either stop at once on an empty set.
   EXPECT_EQ(empty.first(), 192u);
   EXPECT_EQ(empty.end(), 0u);

   BitSet192 set;
   set.insert(3);
   set.insert(40);
   set.insert(191);
   std::vector<U32> members;
   for (U32 i = set.first(); i < 192; set.next(i))
   {
      members.push_back(i);
   }
   EXPECT_EQ(members, (std::vector<U32>{3, 40, 191}));
   EXPECT_EQ(set.end(), 192u);
   U32 last = 191;
   set.next(last);
   EXPECT_EQ(last, 192u);

   BitSet192 other;
   other.insert(40);
   set.takeAway(other);
   EXPECT_FALSE(set.test(40));
   set.unite(other);
   EXPECT_TRUE(set.test(40));
}

TEST(NodeSets, ReadKeepsSixWordsAndDropsTheRest)
{
   MemoryStream stream;
   // The first word is skipped and the second is the word count. Seven words follow for a set of
   // six, and the seventh must still be consumed for the next read to find 0xABCD.
   stream.writeU32(99);
   stream.writeU32(7);
   for (U32 i = 0; i < 7; i++)
   {
      stream.writeU32(i + 1);
   }
   stream.writeU32(0xABCD);
   stream.setPosition(0);
   BitSet192 set;
   set.insert(100);
   ASSERT_TRUE(set.read(stream));
   EXPECT_EQ(set.getWord(0), 1u);
   EXPECT_EQ(set.getWord(5), 6u);
   U32 after = 0;
   ASSERT_TRUE(stream.readU32(&after));
   EXPECT_EQ(after, 0xABCDu);

   MemoryStream shortStream;
   shortStream.writeU32(0);
   // Three words are promised but one follows, so the read has to report failure.
   shortStream.writeU32(3);
   shortStream.writeU32(1);
   shortStream.setPosition(0);
   EXPECT_FALSE(set.read(shortStream));
}
