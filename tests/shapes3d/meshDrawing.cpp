// The GL state a shape's meshes set as they draw: the material switch between primitives.
#include "shapeInstanceFixture.h"

using namespace ShapeFiles;

namespace
{
   // Fixture for checking GL state through the recorded call log. Each test builds a one-mesh
   // shape from material words and materials, renders it once and looks at which calls fall
   // before, between or after the glDrawElements entries.
   class MeshDrawing : public ShapeInstanceTest
   {
   protected:
      // The simple shape whose mesh draws a triangle with each of the given material words.
      Shape shapeWithPrimitives(const std::vector<U32>& words, const std::vector<Material>& materials)
      {
         Shape desc = simpleShape();
         desc.materials = materials;
         Mesh& mesh = desc.meshes[0];
         mesh.primitives.clear();
         mesh.indices.clear();
         for (U32 word : words)
         {
            // The start is the index count before this triangle's indices are added, so this must
            // precede the insert. Two words give starts 0 and 3.
            mesh.primitives.push_back({S16(mesh.indices.size()), 3, word});
            mesh.indices.insert(mesh.indices.end(), {0, 1, 2});
         }
         return desc;
      }

      // The calls from the first draw on.
      std::vector<std::string> drawingCalls() const
      {
         std::vector<std::string> result = callsAfter("glDisable(3553)");
         return result;
      }
   };

   TEST_F(MeshDrawing, EqualMaterialWordsSwitchNothingBetweenPrimitives)
   {
      TSShapeInstance* shape = instance(shapeWithPrimitives({0, 0}, {{"skin", 3}}));
      ASSERT_NE(shape, nullptr);
      shape->render();
      // The count matters to the check below: with no second draw the search could return end(),
      // which equals begin() when nothing follows.
      EXPECT_EQ(draws().size(), 2u);
      const std::vector<std::string> after = callsAfter("glDrawElements");
      const auto second = std::ranges::find_if(after, [](const std::string& c) { return c.rfind("glDrawElements", 0) == 0; });
      // Nothing but the second draw follows the first.
      EXPECT_EQ(second, after.begin());
      // The second primitive reuses the texture bound for the first.
      EXPECT_EQ(mGL->callsTo("glBindTexture").size(), 1u);
   }

   TEST_F(MeshDrawing, NoMaterialAfterATexturedOneTurnsTexturingAndBlendingOffAndBack)
   {
      // The middle word 0x10000000 means no material, between two uses of the same translucent
      // one, so the state has to be dropped and then set again.
      TSShapeInstance* shape = instance(shapeWithPrimitives({0, 0x10000000, 0}, {{"skin", 3 | 0x04}}));
      ASSERT_NE(shape, nullptr);
      shape->render();
      ASSERT_EQ(draws().size(), 3u);
      std::vector<std::string> between;
      bool collecting = false;
      S32 drawsSeen = 0;
      for (const std::string& call : calls())
      {
         if (call.rfind("glDrawElements", 0) == 0)
         {
            drawsSeen++;
            // Collects from the first draw up to the third. Calls before the first and after the
            // third are ignored.
            collecting = drawsSeen == 1 || drawsSeen == 2;
            // The arguments are left out because each draw starts at a different index offset.
            between.push_back("draw");
            continue;
         }
         if (collecting)
         {
            between.push_back(call);
         }
      }
      const std::vector<std::string> expected = {"draw", "glDisable(3553)", "glDisable(3042)", "glDepthMask(1)", "draw",
                                                 "glEnable(3553)"};
      // Guards the begin() + 6 below, which would run past the end of a shorter list.
      ASSERT_GE(between.size(), expected.size());
      // Only the first six entries have a fixed order. What follows glEnable(3553) may come in any
      // order.
      EXPECT_EQ(std::vector<std::string>(between.begin(), between.begin() + 6), expected);
      // The translucent material switches blending back on for the third primitive.
      EXPECT_NE(std::ranges::find(between, "glEnable(3042)"), between.end());
   }

   TEST_F(MeshDrawing, TranslucentAdditiveBlendsOntoTheImageWithoutDepthWrites)
   {
      // 0x04 makes the material translucent and 0x08 additive.
      TSShapeInstance* shape = instance(shapeWithPrimitives({0}, {{"glow", 0x04 | 0x08}}));
      ASSERT_NE(shape, nullptr);
      shape->render();
      const std::vector<std::string> before = callsAfter("glDisable(3553)");
      const auto draw = std::ranges::find_if(before, [](const std::string& c) { return c.rfind("glDrawElements", 0) == 0; });
      // Restricts the search to calls made before the draw, since state set afterwards would not
      // affect it.
      const std::vector<std::string> setUp(before.begin(), draw);
      // Source alpha and one: the colour is scaled by its alpha and added to the image, which is
      // kept in full.
      EXPECT_NE(std::ranges::find(setUp, "glBlendFunc(770, 1)"), setUp.end());
      EXPECT_NE(std::ranges::find(setUp, "glDepthMask(0)"), setUp.end());
      EXPECT_NE(std::ranges::find(setUp, "glEnable(3042)"), setUp.end());
   }

   TEST_F(MeshDrawing, WrapFlagsChooseRepeatOrClampPerAxis)
   {
      // Flag 0x01 wraps S only, so S (10242) repeats and T (10243) clamps. Setting 0x02 as well
      // would make T repeat.
      TSShapeInstance* shape = instance(shapeWithPrimitives({0}, {{"skin", 0x01}}));
      ASSERT_NE(shape, nullptr);
      shape->render();
      EXPECT_EQ(count("glTexParameteri(3553, 10242, 10497)"), 1u);
      EXPECT_EQ(count("glTexParameteri(3553, 10243, 10496)"), 1u);
   }

   TEST_F(MeshDrawing, AMeshWithoutVerticesDrawsNothingAndSwitchesNoMaterial)
   {
      Shape desc = shapeWithPrimitives({0}, {{"skin", 3}});
      // Indices must lie below the frame's vertex count, so such a mesh has none.
      desc.meshes[0].vertsPerFrame = 0;
      desc.meshes[0].indices.clear();
      desc.meshes[0].primitives.clear();
      TSShapeInstance* shape = instance(desc);
      ASSERT_NE(shape, nullptr);
      shape->render();
      EXPECT_TRUE(draws().empty());
      EXPECT_TRUE(mGL->callsTo("glBindTexture").empty());
      EXPECT_TRUE(mGL->callsTo("glTexParameteri").empty());
      // Not even the vertex pointer is set, so the mesh has to give up before any array set-up and
      // not just skip its primitives.
      EXPECT_TRUE(mGL->callsTo("glVertexPointer").empty());
   }

   TEST_F(MeshDrawing, SetUpAndTearDownLeaveArraysAndCullingOff)
   {
      TSShapeInstance* shape = instance(shapeWithPrimitives({0}, {{"skin", 3}}));
      ASSERT_NE(shape, nullptr);
      shape->render();
      // There is a single primitive, so everything after this draw is tear-down.
      const std::vector<std::string> after = callsAfter("glDrawElements");
      // The vertex, normal and texture coordinate arrays and face culling must be off and depth
      // writes on, so that the next drawing code inherits none of it. Their order is not checked.
      for (const char* call : {"glDisableClientState(32884)", "glDisableClientState(32885)",
                               "glDisableClientState(32888)", "glDisable(2884)", "glDepthMask(1)"})
      {
         EXPECT_NE(std::ranges::find(after, call), after.end()) << call;
      }
      EXPECT_EQ(count("glFrontFace(2304)"), 1u);
   }
}
