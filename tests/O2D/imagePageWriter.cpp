// Writing an image map's page from its pieces: a page written band by band, whatever the band
// heights, is the page written in one go, borders and gaps included, for 32-bit texels (their own
// path) and 24-bit ones.
#include "O2D/o2dImagePageWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
   // A 6 x 5 source whose texels all differ, and a 16 x 16 page of three frames (one bordered,
   // one past the source's right edge, one unbordered) and the gaps around them.
   struct Fixture
   {
      GBitmap source;
      U32 bytes;
      std::vector<o2dPagePiece> pieces;

      explicit Fixture(GBitmap::BitmapFormat format) : source(6, 5, format), bytes(source.getBytesPerTexel())
      {
         for (U32 y = 0; y < 5; ++y)
         {
            for (U32 x = 0; x < 6; ++x)
            {
               U8* texel = source.getAddress(x, y);
               texel[0] = U8(x * 40);
               texel[1] = U8(y * 50);
               texel[2] = U8(x + y);
               if (bytes == 4)
               {
                  texel[3] = U8(200 + x);
               }
            }
         }
         pieces.push_back(o2dPagePiece::frame(source, RectI(1, 1, 4, 3), RectI(1, 1, 4, 3), 1));
         pieces.push_back(o2dPagePiece::frame(source, RectI(4, 0, 4, 5), RectI(7, 1, 4, 5), 1));
         pieces.push_back(o2dPagePiece::frame(source, RectI(0, 0, 6, 5), RectI(0, 7, 6, 5), 0));
         pieces.push_back(o2dPagePiece::gap(RectI(0, 5, 6, 2)));
         pieces.push_back(o2dPagePiece::gap(RectI(12, 0, 4, 16)));
         pieces.push_back(o2dPagePiece::gap(RectI(6, 7, 6, 9)));
         pieces.push_back(o2dPagePiece::gap(RectI(0, 12, 6, 4)));
         pieces.push_back(o2dPagePiece::gap(RectI(0, 0, 6, 0)));
      }

      std::vector<U8> write(const std::vector<U32>& bands) const
      {
         std::vector<U8> page(16 * 16 * bytes, 0x11);
         o2dPageWriter writer(source, pieces);
         U32 row = 0;
         for (U32 rows : bands)
         {
            writer.writeNextRows(rows, page.data() + size_t(row) * 16 * bytes, 16 * bytes);
            row += rows;
         }
         return page;
      }
   };

   TEST(ImagePageWriter, APageWrittenInBandsIsThePageWrittenAtOnce)
   {
      for (const GBitmap::BitmapFormat format : {GBitmap::RGBA, GBitmap::RGB})
      {
         const Fixture fixture(format);
         const U32 bytes = fixture.bytes;
         const std::vector<U8> whole = fixture.write({16});
         for (const std::vector<U32>& bands :
              std::vector<std::vector<U32>>{{1, 15}, {3, 3, 3, 3, 3, 1}, {7, 9}, {2, 14}})
         {
            EXPECT_EQ(fixture.write(bands), whole) << bytes << " bytes, first band " << bands[0];
         }
         // Spot checks of the one-go page: the top border repeats the frame's first row, the
         // corner its first texel, the bottom border its last row, texels past the source are
         // transparent black and gaps are 0xFF.
         const auto texel = [&whole, bytes](U32 x, U32 y)
         { return std::vector<U8>(&whole[(y * 16 + x) * bytes], &whole[(y * 16 + x) * bytes + bytes]); };
         const auto sourceTexel = [&fixture, bytes](U32 x, U32 y)
         {
            const U8* t = fixture.source.getAddress(x, y);
            return std::vector<U8>(t, t + bytes);
         };
         SCOPED_TRACE(bytes);
         EXPECT_EQ(texel(0, 0), sourceTexel(1, 1));
         EXPECT_EQ(texel(2, 0), sourceTexel(2, 1));
         EXPECT_EQ(texel(2, 2), sourceTexel(2, 2));
         EXPECT_EQ(texel(5, 4), sourceTexel(4, 3));
         EXPECT_EQ(texel(2, 4), sourceTexel(2, 3));
         EXPECT_EQ(texel(8, 2), sourceTexel(5, 1));
         EXPECT_EQ(texel(9, 2), std::vector<U8>(bytes, 0));
         EXPECT_EQ(texel(3, 9), sourceTexel(3, 2));
         EXPECT_EQ(texel(13, 13), std::vector<U8>(bytes, 0xFF));
      }
   }
}
