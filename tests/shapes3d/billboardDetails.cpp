// Billboard levels: the pictures they take, the coverage a snapshot reads back, the view chosen
// for a camera and the square drawn.
#include "shapeInstanceFixture.h"

#include "dgl/gBitmap.h"
#include "shapes3d/billboardDetail.h"

#include <cmath>

using namespace ShapeFiles;

namespace
{
   // Fixture that swaps two GL entry points for its own: one keeps each view matrix loaded, the
   // other supplies the pixels a snapshot reads. Both are plain function pointers without access
   // to the fixture object, so what they share with the tests lives in static accessors, and SetUp
   // empties the matrix list and the read count between tests.
   class BillboardDetails : public ShapeInstanceTest
   {
   protected:
      void SetUp() override
      {
         // The base set-up runs first, so nothing it installs in gGL can overwrite the two
         // replacements below.
         ShapeInstanceTest::SetUp();
         gGL.glLoadMatrixf = &recordMatrix;
         gGL.glReadPixels = &fillPixels;
         matrices().clear();
         reads() = 0;
      }

      // Each read fills the rectangle: covered texels (x below coveredColumns) in the shape's
      // colour, the rest in the background of that read (black first, then white).
      static U32& coveredColumns()
      {
         static U32 columns = 0;
         return columns;
      }

      static std::vector<MatrixF>& matrices()
      {
         static std::vector<MatrixF> loaded;
         return loaded;
      }

      static S32& reads()
      {
         static S32 count = 0;
         return count;
      }

   private:
      // Keeps the matrix in row order, so tests can index it like any other MatrixF. A GL
      // translation at m[12] to m[14], for example, ends up at indices 3, 7 and 11.
      static void recordMatrix(const GLfloat* m)
      {
         MatrixF matrix;
         for (U32 i = 0; i < 16; i++)
         {
            matrix[i] = m[i];
         }
         // Column-major in GL: back to rows.
         MatrixF rows;
         for (U32 r = 0; r < 4; r++)
         {
            for (U32 c = 0; c < 4; c++)
            {
               rows(r, c) = matrix(c, r);
            }
         }
         matrices().push_back(rows);
         // The replaced entry would otherwise drop out of the call log, so it records itself.
         RecordingGL::record("glLoadMatrixf", std::make_tuple(m));
      }

      static void fillPixels(GLint, GLint, GLsizei width, GLsizei height, GLenum, GLenum, GLvoid* pixels)
      {
         // The count rises after the test: read 0 is black, read 1 white, read 2 black again. A
         // caller must therefore read in pairs, black first, to get matching backgrounds.
         const U8 background = reads()++ % 2 == 0 ? 0 : 255;
         U8* out = static_cast<U8*>(pixels);
         for (GLsizei y = 0; y < height; y++)
         {
            for (GLsizei x = 0; x < width; x++)
            {
               // Rows are packed tightly at three bytes per texel whatever the format argument
               // says, which matches a pack alignment of 1.
               U8* texel = out + (y * width + x) * 3;
               const bool covered = U32(x) < coveredColumns();
               texel[0] = covered ? 100 : background;
               texel[1] = covered ? 50 : background;
               texel[2] = covered ? 25 : background;
            }
         }
      }
   };

   TEST_F(BillboardDetails, PicturesAreTakenAzimuthFirstThenFromThePoles)
   {
      TSShapeInstance* shape = instance(simpleShape());
      ASSERT_NE(shape, nullptr);
      // The size has to be set before the detail is built, since the constructor already takes the
      // pictures.
      Platform::setWindowSize(64, 64);
      BillboardDetail detail(shape, 4, 1, 0.2f, true, 0, 8);
      // One polar step gives three elevations per azimuth, and the two poles are added once: 4 *
      // (2 * 1 + 1) + 2 = 14.
      ASSERT_EQ(detail.getPictureCount(), 14u);
      // One matrix load per picture makes matrices()[n] the view of picture n.
      ASSERT_EQ(matrices().size(), 14u);
      // The camera looks along the view matrix's second row.
      const auto look = [](const MatrixF& m) { return Point3F(m[4], m[5], m[6]); };
      for (U32 i = 0; i < 4; i++)
      {
         // The middle elevation of each azimuth is level; the others look up and down.
         EXPECT_NEAR(look(matrices()[i * 3 + 1]).z, 0.0f, 1e-5f) << i;
         // A negative product says only that the two elevations lie on opposite sides of level,
         // not which of them comes first.
         EXPECT_LT(look(matrices()[i * 3]).z * look(matrices()[i * 3 + 2]).z, 0.0f) << i;
      }
      // Successive azimuths turn a quarter.
      const Point3F first = look(matrices()[1]);
      const Point3F second = look(matrices()[4]);
      // The dot product is zero for a quarter turn either way, so the direction of turning is left
      // open.
      EXPECT_NEAR(first.x * second.x + first.y * second.y, 0.0f, 1e-5f);
      // The poles follow the 4 * 3 azimuth pictures, at 12 and 13, and look in opposite vertical
      // directions.
      EXPECT_NEAR(std::fabs(look(matrices()[12]).z), 1.0f, 1e-5f);
      EXPECT_NEAR(look(matrices()[12]).z + look(matrices()[13]).z, 0.0f, 1e-5f);
      for (const TextureRef* texture : detail.textures)
      {
         EXPECT_NE(texture, nullptr);
      }
   }

   TEST_F(BillboardDetails, AWindowWithoutAreaLeavesEveryViewUntextured)
   {
      TSShapeInstance* shape = instance(simpleShape());
      ASSERT_NE(shape, nullptr);
      BillboardDetail detail(shape, 4, 1, 0.2f, true, 0, 8);
      // The count follows from the steps alone, so it stays 14 although no picture could be taken.
      ASSERT_EQ(detail.getPictureCount(), 14u);
      for (const TextureRef* texture : detail.textures)
      {
         EXPECT_EQ(texture, nullptr);
      }
      detail.render(1.0f);
      // Texture name 0 is bound for the missing picture, and the square is still drawn as a fan of
      // four vertices.
      EXPECT_EQ(count("glBindTexture(3553, 0)"), 1u);
      EXPECT_EQ(count("glDrawArrays(6, 0, 4)"), 1u);
   }

   TEST_F(BillboardDetails, CoverageBecomesAlphaAndColourComesFromTheBlackBackground)
   {
      TSShapeInstance* shape = instance(simpleShape());
      ASSERT_NE(shape, nullptr);
      Platform::setWindowSize(64, 64);
      // Samples are 2 x 2 per texel: columns 0..3 of the read are covered, so texels 0 and 1.
      coveredColumns() = 4;
      // The caller owns the returned bitmap. An 8 x 8 picture is read as 16 x 16 samples, so 4
      // covered columns make 2 covered texels.
      std::unique_ptr<GBitmap> picture(shape->snapshot(8, 8, MatrixF(), 0, 1.0f));
      ASSERT_NE(picture, nullptr);
      EXPECT_EQ(reads(), 2);
      EXPECT_EQ(picture->getWidth(), 8u);
      EXPECT_GT(picture->getNumMipLevels(), 1u);
      const U8* full = picture->getAddress(1, 3);
      // Covered samples are the same in both reads and give alpha 255. Uncovered ones differ by
      // the full 255 and give alpha 0, and their colour is the black of the first read.
      EXPECT_EQ(std::vector<U8>(full, full + 4), (std::vector<U8>{100, 50, 25, 255}));
      const U8* none = picture->getAddress(2, 3);
      EXPECT_EQ(std::vector<U8>(none, none + 4), (std::vector<U8>{0, 0, 0, 0}));
      // GL pads rows to 4 bytes by default; alignment 1 keeps the three-byte texels contiguous.
      EXPECT_EQ(count("glPixelStorei(3333, 1)"), 2u);
   }

   TEST_F(BillboardDetails, TheViewIsChosenFromTheCameraOffset)
   {
      TSShapeInstance* shape = instance(simpleShape());
      ASSERT_NE(shape, nullptr);
      BillboardDetail detail(shape, 8, 0, 0.0f, false, 0, 8);
      ASSERT_EQ(detail.getPictureCount(), 8u);
      MatrixF camera;
      // Index 7 is the y translation, so the camera stands one unit along y.
      camera[7] = 1.0f;
      detail.chooseView(camera);
      EXPECT_EQ(detail.viewIndex, 3);
      // A camera at the centre, or a broken one, takes the first picture.
      detail.chooseView(MatrixF());
      EXPECT_EQ(detail.viewIndex, 0);
      camera[7] = NAN;
      detail.chooseView(camera);
      EXPECT_EQ(detail.viewIndex, 0);
   }

   TEST_F(BillboardDetails, LevelsWithoutStepsOrWithTooManyPicturesTakeNone)
   {
      TSShapeInstance* shape = instance(simpleShape());
      ASSERT_NE(shape, nullptr);
      Platform::setWindowSize(64, 64);
      // No equator steps means no pictures at all, even with two polar steps and the poles asked
      // for. Choosing a view and rendering must cope with the empty level.
      BillboardDetail none(shape, 0, 2, 0.2f, true, 0, 8);
      EXPECT_EQ(none.getPictureCount(), 0u);
      none.chooseView(MatrixF());
      none.render(1.0f);
      EXPECT_TRUE(mGL->callsTo("glDrawArrays").empty());

      // Cleared so that the single message expected below can come only from the next level.
      mCapture.clear();
      // The count would be 127 * (2 * 63 + 1) + 2 = 16131. The level is refused before a single
      // pixel is read.
      BillboardDetail huge(shape, 127, 63, 0.2f, true, 0, 255);
      EXPECT_EQ(huge.getPictureCount(), 0u);
      EXPECT_EQ(reads(), 0);
      ASSERT_EQ(mCapture.texts().size(), 1u);
      EXPECT_NE(mCapture.texts()[0].find("16131 pictures of 255 x 255"), std::string::npos);
   }

   TEST_F(BillboardDetails, ABillboardLevelOfAShapeDrawsItsSquare)
   {
      Shape desc = simpleShape();
      desc.names.push_back("bb");
      // A billboard level: 4 equator steps, no polar steps, detail 0, dimension 8.
      desc.details.push_back({4, -1, S32(4 | (8u << 23)), 1.0f});
      TSShapeInstance* shape = instance(desc);
      ASSERT_NE(shape, nullptr);
      ASSERT_EQ(shape->shape->billboardDetails.size(), 2u);
      ASSERT_NE(shape->shape->billboardDetails[1], nullptr);
      EXPECT_EQ(shape->shape->billboardDetails[1]->getPictureCount(), 4u);
      shape->setCurrentDetail(1, 1.0f);
      shape->render();
      EXPECT_EQ(count("glDrawArrays(6, 0, 4)"), 1u);
      // The level draws its square in place of meshes, so no indexed draw may appear.
      EXPECT_TRUE(draws().empty());
   }
}
