#pragma once
// The three sections of a shape's data block, read in parallel: 32-bit words from the block's
// start up to the 16-bit section, 16-bit values up to the 8-bit section, and bytes to the end.
// Each cursor only moves forward and stays inside its own section: a read past the end marks
// the reader failed and yields zeros, so a caller checks failed() once per record.

#include "core/tVector.h"
#include "math/mPoint.h"
#include "platform/types.h"
#include "shapes3d/tsTransform.h"

class TSBufferReader
{
public:
   // The block is sizeWords 32-bit words; the starts are word offsets inside it. False when they
   // do not lie in order inside the block.
   bool setSections(U8* block, U32 sizeWords, S32 start16, S32 start8);

   bool failed() const { return mFailed; }
   void fail() { mFailed = true; }

   U32 getU32();
   S32 getS32() { return S32(getU32()); }
   F32 getF32();
   S16 getS16();
   U8 getU8();
   Point3F getPoint3F();
   PackedQuat getPackedQuat();

   // A count of items that take the given words of [32] (and values of [16], bytes of [8]) each:
   // false, with the reader failed, when it is negative or more items than the sections hold.
   bool checkCount(S32 count, U32 words32, U32 values16 = 0, U32 bytes8 = 0);

   void skip32(U32 count);
   void skip8(U32 count);
   // The zero-terminated text at the [8] cursor, skipped with its zero; null when the section
   // ends first.
   const char* getString();

   // count values of T (whole 32-bit words each) left where they lie in the block, skipped;
   // null, with the reader failed, when the section is too short.
   template<class T>
   T* view32(S32 count)
   {
      static_assert(sizeof(T) % 4 == 0 && alignof(T) <= 4, "a view covers whole, word-aligned values");
      if (!checkCount(count, U32(sizeof(T) / 4)))
      {
         return nullptr;
      }
      T* values = reinterpret_cast<T*>(mBlock + mPos32);
      mPos32 += U64(count) * sizeof(T);
      return values;
   }

   void read32(S32 count, Vector<S32>& out);
   void read32(S32 count, Vector<F32>& out);
   void read32(S32 count, Vector<Point3F>& out);
   void read32(S32 count, Vector<Point2F>& out);
   void read16(S32 count, Vector<U16>& out);
   void read16(S32 count, Vector<S16>& out);
   void read16(S32 count, Vector<PackedQuat>& out);

   // One value from each section. The writer counts its guards; a mismatch does not stop the
   // read, so the values are only passed over.
   void checkGuard();

private:
   bool has32(U64 count) const { return mPos32 + count <= mEnd32; }
   bool has16(U64 count) const { return mPos16 + count * 2 <= mEnd16; }
   bool has8(U64 count) const { return mPos8 + count <= mEnd8; }

   U8* mBlock = nullptr;
   // Byte offsets into the block.
   U64 mPos32 = 0;
   U64 mEnd32 = 0;
   U64 mPos16 = 0;
   U64 mEnd16 = 0;
   U64 mPos8 = 0;
   U64 mEnd8 = 0;
   bool mFailed = false;
};
