// The vector-field control: an additive green rectangle drawn with a constant blend colour, a
// 16 x 21 grid swirled over the used part of "common/TestMap" at each resize (kept as it was
// without that texture), and no fade or scaling ever advancing.
#include "support/guiTestFixture.h"

#include "dgl/vectorField.h"
#include "gui/controls/guiVectorFieldCtrl.h"

#include <cmath>

namespace
{
   // Creates the control from script and checks the GL calls it makes, the coordinates of its grid
   // and the size of its capture texture. The test that needs the test texture registers it before
   // creating the control, while another depends on it being absent. Resizes go through script,
   // and the results are then read from the control's field and capture.
   class VectorFieldControl : public GuiTest
   {
   protected:
      // A 3 x 5 bitmap, padded to a 4 x 8 texture.
      static void keepTestMap()
      {
         // The size is chosen so that the used part differs from the whole texture on both axes: 3
         // / 4 = 0.75 across and 5 / 8 = 0.625 down.
         TextureManager::registerTexture("common/TestMap", new GBitmap(3, 5, GBitmap::RGBA), BitmapTexture,
                                         false);
      }
   };

   TEST_F(VectorFieldControl, ItAddsATenthOfItsGreenOverItsRectangle)
   {
      run("new GuiVectorFieldCtrl(Field) { position = \"10 20\"; extent = \"100 50\"; };");
      GuiControl* field = control("Field");
      // Dropping the calls recorded so far leaves only those of onRender, which are compared in
      // full and in order.
      mGL.calls.clear();
      field->onRender(Point2I(10, 20), field->getBounds());
      // The rectangle runs from the offset to offset plus extent: 10 + 100 = 110 and 20 + 50 = 70.
      // The constant colour scales the green of 128 to about 13, which is added to what is already
      // there.
      EXPECT_EQ(mGL.calls,
                (std::vector<std::string>{"glDisable(2896)", "glEnable(3042)", "glBlendEquationEXT(32774)",
                                          "glBlendColorEXT(0.1, 0.1, 0.1, 0)", "glBlendFunc(32769, 1)",
                                          "glColor4ub(0, 128, 0, 255)", "glRecti(10, 20, 110, 70)",
                                          "glDisable(3553)", "glDisable(3042)"}));
   }

   TEST_F(VectorFieldControl, AResizeSwirlsTheGridOverTheUsedPartOfTheTestTexture)
   {
      keepTestMap();
      run("new GuiVectorFieldCtrl(Field) { extent = \"100 50\"; };");
      GuiVectorFieldCtrl* field = control<GuiVectorFieldCtrl>("Field");
      ASSERT_NE(field->getField(), nullptr);
      ASSERT_TRUE(field->getTestTexture());
      EXPECT_EQ(field->getField()->getResolution(), Point2I(16, 21));
      run("Field.resize(0, 0, 200, 100);");

      const Vector<Point2F>& positions = field->getField()->getPositions();
      const Vector<Point2F>& coords = field->getField()->getTexCoords();
      // Vertices are stored row by row, 16 to a row, so 15 + 20 * 16 = 335 is the last of the 336
      // and lies at the far corner of the used part.
      EXPECT_FLOAT_EQ(positions[15 + 20 * 16].x, 0.75f) << "u is 3 of 4 texels";
      EXPECT_FLOAT_EQ(positions[15 + 20 * 16].y, 0.625f) << "v is 5 of 8 texels";
      // Each vertex's regular coordinate, turned about (0.5, 0.5) by pi/64 per step from the
      // grid's centre at (8, 10.5).
      for (const auto& [column, row] :
           {std::pair{0, 0}, std::pair{8, 10}, std::pair{15, 20}, std::pair{3, 17}})
      {
         // Subtracting 0.5 moves the turning point to the origin; it is added back after the
         // rotation. The corner vertex (0, 0) is about 13.2 steps from the centre and turns by
         // about 0.65 radians, while (8, 10) is half a step away and hardly turns.
         const F32 x = positions[column + row * 16].x - 0.5f;
         const F32 y = positions[column + row * 16].y - 0.5f;
         const F32 angle = std::hypot(F32(column) - 8.0f, F32(row) - 10.5f) * 3.14159265f / 64.0f;
         EXPECT_NEAR(coords[column + row * 16].x, x * std::cos(angle) - y * std::sin(angle) + 0.5f, 1e-5f);
         EXPECT_NEAR(coords[column + row * 16].y, x * std::sin(angle) + y * std::cos(angle) + 0.5f, 1e-5f);
      }
      EXPECT_EQ(field->getTestTexture()->refCount, 1);
      // The count of 1 shows that only the control holds the texture, so deleting the control must
      // also remove it from the manager.
      run("Field.delete();");
      EXPECT_EQ(TextureManager::find(StringTable::insert("common/TestMap"), BitmapTexture, false), nullptr)
         << "the control held the only lock";
   }

   TEST_F(VectorFieldControl, WithoutTheTestTextureAResizeKeepsTheGridAndNothingAdvances)
   {
      run("new GuiVectorFieldCtrl(Field) { extent = \"100 50\"; };");
      GuiVectorFieldCtrl* field = control<GuiVectorFieldCtrl>("Field");
      EXPECT_FALSE(field->getTestTexture());
      const Vector<Point2F>& coords = field->getField()->getTexCoords();
      // A copy is needed, because coords refers to the live grid and would otherwise be compared
      // with itself.
      const std::vector<Point2F> before(coords.begin(), coords.end());
      run("Field.resize(5, 5, 300, 200);");
      EXPECT_EQ(std::vector<Point2F>(coords.begin(), coords.end()), before);
      EXPECT_EQ(field->getExtent(), Point2I(300, 200));

      run("Field.fadeOverTime(0, 1, 0); Field.scaleOverTime(2, 2, 1, 0);");
      // Both requests are made before time moves on, and the alpha and scale must still read 1
      // afterwards.
      field->advanceTime(5.0f);
      EXPECT_FLOAT_EQ(field->getAlphaValue(), 1.0f);
      EXPECT_FLOAT_EQ(field->getScaleX(), 1.0f);
   }

   TEST_F(VectorFieldControl, TheCaptureFollowsTheBoundsAsHeldAndAControlOfNoSizeCapturesNothing)
   {
      run("new GuiVectorFieldCtrl(Field) { extent = \"100 50\"; };");
      GuiVectorFieldCtrl* field = control<GuiVectorFieldCtrl>("Field");
      ASSERT_TRUE(field->getCapture().getTextureRef());
      EXPECT_EQ(field->getCapture().getTextureRef()->bitmapWidth, 100u);
      // The negative size is raised to the minimum extent of 8 by 2, and the capture has to take
      // its width from that result.
      run("Field.resize(0, 0, -50, -50);");
      EXPECT_EQ(field->getExtent(), Point2I(8, 2));
      EXPECT_EQ(field->getCapture().getTextureRef()->bitmapWidth, 8u) << "not the size asked for";

      // The minimum extent is zero too, so that it does not raise the size and the control really
      // has no area to capture.
      run("new GuiVectorFieldCtrl(Flat) { extent = \"0 0\"; minExtent = \"0 0\"; };");
      EXPECT_FALSE(control<GuiVectorFieldCtrl>("Flat")->getCapture().getTextureRef());
   }
}
