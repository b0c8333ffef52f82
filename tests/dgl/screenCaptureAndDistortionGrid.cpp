// The screen-capture texture and the distortion grid over a recording GL table: what the capture
// copies from where, how its texture follows the rectangle and survives a device change, and how
// the grid is laid out and drawn.
#include "textureFolder.h"

#include "dgl/dynamicTexture.h"
#include "dgl/vectorField.h"
#include "platform/platformWindow.h"

namespace
{
   // Checks two drawing helpers by comparing the GL calls they make and the arrays they build.
   // Capture tests set a rectangle, which creates or adjusts a texture, then call update, which
   // copies that part of the screen into it; killing and resurrecting the texture manager
   // exercises the callback that recreates the texture. Grid tests build a vector field and
   // inspect its positions, its texture coordinates and the strips drawn from them. Recorded calls
   // accumulate, so tests clear them just before the step they measure.
   class ScreenCapture : public TextureFolder
   {
   protected:
      void SetUp() override
      {
         TextureFolder::SetUp();
         Platform::setWindowSize(1024, 768);
      }

      void TearDown() override
      {
         Platform::setWindowSize(0, 0);
         TextureFolder::TearDown();
      }
   };

   TEST_F(ScreenCapture, UpdateBeforeARectangleIsSetMakesNoCall)
   {
      DynamicTexture capture;
      recording.calls.clear();
      capture.update();
      EXPECT_TRUE(recording.calls.empty());
      EXPECT_FALSE(capture.getTextureRef());
   }

   TEST_F(ScreenCapture, TheRectangleIsCopiedBottomUpFromTheBackBuffer)
   {
      DynamicTexture capture;
      capture.setUpdateRect(RectI(10, 0, 200, 100));
      const TextureRef texture = capture.getTextureRef();
      ASSERT_TRUE(texture);
      EXPECT_TRUE(texture->clamp);
      EXPECT_EQ(texture->kind, U32(BitmapKeepTexture));
      // Setting the rectangle already made GL calls to create the texture; dropping them leaves
      // just those of update to compare.
      recording.calls.clear();

      capture.update();
      const std::string name = std::to_string(texture.getGLName());
      // The source y is the window height minus the rectangle's bottom edge: 768 - (0 + 100) =
      // 668.
      EXPECT_EQ(recording.calls, (std::vector<std::string>{"glReadBuffer(1029)", "glBindTexture(3553, " + name + ")",
                                                           "glCopyTexSubImage2D(3553, 0, 0, 0, 10, 668, 200, 100)"}));

      recording.calls.clear();
      // Same size at another place: y becomes 768 - (500 + 100) = 168. The calls were cleared
      // before the move, so a texture name generated by it would show.
      capture.setUpdateRect(RectI(30, 500, 200, 100));
      capture.update();
      EXPECT_EQ(recording.callsTo("glCopyTexSubImage2D"),
                std::vector<std::string>{"glCopyTexSubImage2D(3553, 0, 0, 0, 30, 168, 200, 100)"});
      EXPECT_EQ(recording.callsTo("glGenTextures").size(), 0u) << "a move alone keeps the texture";
   }

   TEST_F(ScreenCapture, ShrinkingKeepsTheTextureAndGrowingReplacesIt)
   {
      DynamicTexture capture;
      capture.setUpdateRect(RectI(0, 0, 300, 200));
      const U32 name = capture.getTextureRef().getGLName();
      EXPECT_EQ(capture.getTextureRef()->texWidth, 512u);

      capture.setUpdateRect(RectI(0, 0, 100, 50));
      TextureRef shrunk = capture.getTextureRef();
      EXPECT_EQ(shrunk.getGLName(), name);
      EXPECT_EQ(shrunk->bitmapWidth, 100u);
      EXPECT_EQ(shrunk->bitmapHeight, 50u);
      EXPECT_EQ(shrunk->texWidth, 512u) << "the used part of the texture follows the rectangle";
      shrunk.unlock();

      // A width of 400 would fit in the 512-wide texture, yet a new name is expected: spare room
      // in the texture does not decide. Names count upwards, so a differing name means a new
      // texture.
      capture.setUpdateRect(RectI(0, 0, 400, 200));
      const TextureRef grown = capture.getTextureRef();
      EXPECT_NE(grown.getGLName(), name);
      EXPECT_EQ(grown->bitmapWidth, 400u);
      EXPECT_EQ(grown->bitmapHeight, 200u);
   }

   TEST_F(ScreenCapture, AKilledTextureComesBackBlankAtItsFormerSize)
   {
      DynamicTexture capture;
      capture.setUpdateRect(RectI(0, 0, 64, 32));
      TextureManager::kill();
      EXPECT_FALSE(capture.getTextureRef());
      recording.calls.clear();
      capture.update();
      EXPECT_TRUE(recording.calls.empty()) << "nothing to copy into until the resurrection";

      TextureManager::resurrect();
      const TextureRef texture = capture.getTextureRef();
      ASSERT_TRUE(texture);
      EXPECT_EQ(texture->bitmapWidth, 64u);
      EXPECT_EQ(texture->bitmapHeight, 32u);
      // The old pixels are not brought back: the new bitmap's first byte is 0xFF, and the screen
      // shows up again with the next update.
      EXPECT_EQ(texture->bitmap->getAddress(0, 0)[0], 0xFF);
      capture.update();
      EXPECT_EQ(recording.callsTo("glCopyTexSubImage2D").size(), 1u);
   }

   TEST_F(ScreenCapture, ACaptureThatGoesFreesItsTexture)
   {
      const TextureRecord* before = TextureManager::firstRecord();
      {
         DynamicTexture capture;
         capture.setUpdateRect(RectI(0, 0, 64, 32));
         EXPECT_NE(TextureManager::firstRecord(), before);
      }
      EXPECT_EQ(TextureManager::firstRecord(), before);
      TextureManager::kill();
      TextureManager::resurrect();
      EXPECT_EQ(TextureManager::firstRecord(), before) << "its event callback went with it";
   }

   class DistortionGrid : public TextureFolder
   {
   };

   TEST_F(DistortionGrid, AFieldSpansItsExtentOnARegularGrid)
   {
      VectorField field(Point2I(16, 12), 1.0f, 1.0f);
      ASSERT_EQ(field.getPositions().size(), 16u * 12u);
      // Points are stored row by row, so column 15 of row 11 is at 15 + 11 * 16 = 191, the last
      // one. 16 columns leave 15 gaps, which is why column 3 lies at 3/15.
      const Point2F corner = field.getPositions()[15 + 11 * 16];
      EXPECT_FLOAT_EQ(corner.x, 1.0f);
      EXPECT_FLOAT_EQ(corner.y, 1.0f);
      const Point2F inner = field.getPositions()[3 + 2 * 16];
      EXPECT_FLOAT_EQ(inner.x, 3.0f / 15.0f);
      EXPECT_FLOAT_EQ(inner.y, 2.0f / 11.0f);
      EXPECT_EQ(field.getTexCoords()[3 + 2 * 16], inner);
   }

   TEST_F(DistortionGrid, RebuildingDisplacesTheTextureCoordinatesOnly)
   {
      VectorField field(Point2I(4, 3), 1.0f, 1.0f);
      const Point2F* positions = field.getPositions().address();
      // Three rebuilds would expose accumulation: the callback adds 1 + 10 * 2 = 21 to column 1,
      // row 2, and the total stays 21 rather than 63 because the coordinates start from the
      // regular grid each time.
      for (int i = 0; i < 3; i++)
      {
         field.initField(2.0f, 0.5f,
                         [](S32 column, S32 row, VectorField*, F32, F32, Point2F* texCoord)
                         { texCoord->x += F32(column + 10 * row); });
      }
      EXPECT_EQ(field.getPositions().address(), positions) << "one positions array however often it is rebuilt";
      EXPECT_EQ(field.getPositions()[1 + 2 * 4], Point2F(2.0f / 3.0f, 0.5f));
      EXPECT_EQ(field.getTexCoords()[1 + 2 * 4], Point2F(2.0f / 3.0f + 21.0f, 0.5f));
   }

   TEST_F(DistortionGrid, A16By12FieldDrawsElevenStripsOf32Indices)
   {
      VectorField field(Point2I(16, 12), 1.0f, 1.0f);
      recording.calls.clear();
      field.render();
      // 12 rows make 11 strips between neighbours, and a strip takes two indices per column: 2 *
      // 16 = 32.
      const std::vector<std::string> strips = recording.callsTo("glDrawElements");
      EXPECT_EQ(strips, std::vector<std::string>(11, "glDrawElements(8, 32, 5123, ptr)"));
      EXPECT_EQ(recording.callsTo("gluOrtho2D"), std::vector<std::string>{"gluOrtho2D(0, 1, 0, 1)"});
      EXPECT_EQ(recording.callsTo("glPushMatrix").size(), 2u);
      EXPECT_EQ(recording.callsTo("glPopMatrix").size(), 2u);
      EXPECT_EQ(recording.calls.back(), "glMatrixMode(5888)") << "later drawing moves the model-view matrix";
   }

   TEST_F(DistortionGrid, EachStripPointsAtItsOwnRowAndSharesOneIndexList)
   {
      struct Pointers
      {
         std::vector<const void*> vertices;
         std::vector<const void*> indices;
      };
      // Static because the replaced GL entries are plain function pointers, and a lambda that
      // captures cannot become one. It is emptied first, as it outlives a test run.
      static Pointers seen;
      seen = {};
      gGL.glVertexPointer = [](GLint, GLenum, GLsizei, const GLvoid* pointer) { seen.vertices.push_back(pointer); };
      gGL.glDrawElements = [](GLenum, GLsizei count, GLenum, const GLvoid* indices)
      {
         seen.indices.push_back(indices);
         const U16* list = static_cast<const U16*>(indices);
         // Indices alternate between a row and the next: with 3 columns, 0 pairs with 3, 1 with 4
         // and 2 with 5. They are relative to the vertex pointer, which moves on by 3 points per
         // strip, so one list serves every strip.
         EXPECT_EQ(std::vector<U16>(list, list + count), (std::vector<U16>{0, 3, 1, 4, 2, 5}));
      };
      VectorField field(Point2I(3, 4), 1.0f, 1.0f);
      field.render();
      const Point2F* positions = field.getPositions().address();
      EXPECT_EQ(seen.vertices, (std::vector<const void*>{positions, positions + 3, positions + 6}));
      EXPECT_EQ(seen.indices.size(), 3u);
      EXPECT_EQ(seen.indices[0], seen.indices[2]);
   }

   TEST_F(DistortionGrid, TheWireframeRestoresThePolygonModesItFound)
   {
      // Seeds the answer to the polygon mode query; the closing calls for front and back must hand
      // this value back.
      recording.numbers[GL_POLYGON_MODE] = GL_FILL;
      VectorField field(Point2I(2, 2), 1.0f, 1.0f);
      recording.calls.clear();
      field.renderWireframe(0.5f);
      EXPECT_EQ(recording.callsTo("glPolygonMode"),
                (std::vector<std::string>{"glPolygonMode(1032, 6913)", "glPolygonMode(1028, 6914)",
                                          "glPolygonMode(1029, 6914)"}));
      EXPECT_EQ(recording.callsTo("glPointSize"),
                (std::vector<std::string>{"glPointSize(3)", "glPointSize(1)"}));
      EXPECT_EQ(recording.callsTo("glVertex2f").size(), 4u * 2u + 4u) << "a line per vertex, then a point per vertex";
   }
}
