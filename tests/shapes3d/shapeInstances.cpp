// Shape instances: detail levels and their cross-fade, object visibility, transforms pushed per
// node, and the collision-mesh name check.
#include "shapeInstanceFixture.h"

using namespace ShapeFiles;

namespace
{
   class ShapeInstances : public ShapeInstanceTest
   {
   protected:
      // Two levels: level 0 draws six indices, level 1 three.
      Shape twoLevels()
      {
         // The fixture's shape has four names, so "detail1" becomes name 4, which the second
         // detail refers to below.
         Shape desc = simpleShape();
         desc.names.push_back("detail1");
         // The single object now has two meshes starting at mesh 0, so the third value of a
         // detail, 0 or 1, picks which of them is drawn.
         desc.objects = {{1, 2, 0, 0}};
         Mesh small = desc.meshes[0];
         small.primitives = {{0, 3, 0}};
         small.indices = {0, 1, 2};
         desc.meshes.push_back(small);
         desc.details = {{2, 0, 0, 10.0f}, {4, 0, 1, 5.0f}};
         return desc;
      }
   };

   TEST_F(ShapeInstances, IntraDetailIsClampedToZeroOne)
   {
      TSShapeInstance* shape = instance(simpleShape());
      ASSERT_NE(shape, nullptr);
      // Out-of-range fractions are pulled to the nearer end: 1.7 is stored as 1 and -0.5 as 0.
      shape->setCurrentDetail(2, 1.7f);
      EXPECT_EQ(shape->currentDetail, 2);
      EXPECT_EQ(shape->intraDetail, 1.0f);
      shape->setCurrentDetail(2, -0.5f);
      EXPECT_EQ(shape->intraDetail, 0.0f);
      // Detail -1 means that nothing is shown: render() may still be called and issues no draw.
      shape->setCurrentDetail(-1, 1.0f);
      shape->render();
      EXPECT_TRUE(draws().empty());
   }

   TEST_F(ShapeInstances, AlphaFadeTurnsOnBelowNinetyNineHundredths)
   {
      TSShapeInstance* shape = instance(simpleShape());
      ASSERT_NE(shape, nullptr);
      // The comparison is strict: 0.99 itself still counts as opaque, 0.98 no longer does.
      shape->setAlphaFade(0.99f);
      EXPECT_FALSE(shape->alphaFadeOn);
      shape->setAlphaFade(0.98f);
      EXPECT_TRUE(shape->alphaFadeOn);
   }

   TEST_F(ShapeInstances, DetailCrossFadeDrawsTheNextLevelAtItsShareOfTheAlpha)
   {
      struct Case
      {
         F32 intra;
         std::vector<std::pair<S32, F32>> expected;
      };
      // With widths 0.2 and 0.3 the blend lies below 0.2 + 0.3 = 0.5. At 0.4 the next level is
      // drawn at (0.5 - 0.4) / 0.2 = 0.5 and the current one is opaque. At 0.15 the next level is
      // opaque and the current one has 0.15 / 0.3 = 0.5. At 0.6 only the current level is drawn.
      // The index counts, 6 and 3, tell the levels apart.
      const Case cases[] = {
         {0.4f, {{3, 0.5f}, {6, 1.0f}}},
         {0.15f, {{3, 1.0f}, {6, 0.5f}}},
         {0.6f, {{6, 1.0f}}},
      };
      TSShapeInstance* shape = instance(twoLevels());
      ASSERT_NE(shape, nullptr) << ::testing::PrintToString(mCapture.texts());
      // These replace the widths derived on load, so the expected alphas follow from the numbers
      // given here.
      shape->shape->alphaIn[0] = 0.2f;
      shape->shape->alphaOut[0] = 0.3f;
      for (const Case& c : cases)
      {
         draws().clear();
         shape->setCurrentDetail(0, c.intra);
         shape->render();
         // This must stop the test on a mismatch, because the loop below indexes the expected list
         // by the number of draws.
         ASSERT_EQ(draws().size(), c.expected.size()) << c.intra;
         for (size_t i = 0; i < draws().size(); i++)
         {
            EXPECT_EQ(draws()[i].count, c.expected[i].first) << c.intra;
            EXPECT_NEAR(draws()[i].alpha, c.expected[i].second, 1e-5f) << c.intra;
         }
         // The fade between levels must not leave the instance's own alpha fade switched on for
         // the next render.
         EXPECT_FALSE(shape->alphaFadeOn);
      }
   }

   TEST_F(ShapeInstances, VisibilityHidesFadesOrDrawsAnObject)
   {
      TSShapeInstance* shape = instance(simpleShape());
      ASSERT_NE(shape, nullptr);
      // An object at 0.005 gives no draw call at all, rather than one that is nearly transparent.
      const std::pair<F32, std::vector<F32>> cases[] = {{0.005f, {}}, {0.5f, {0.5f}}, {1.0f, {1.0f}}};
      for (const auto& [visibility, alphas] : cases)
      {
         draws().clear();
         shape->meshObjects[0].visibility = visibility;
         shape->render();
         ASSERT_EQ(draws().size(), alphas.size()) << visibility;
         for (size_t i = 0; i < alphas.size(); i++)
         {
            EXPECT_NEAR(draws()[i].alpha, alphas[i], 1e-5f) << visibility;
         }
      }
   }

   TEST_F(ShapeInstances, ObjectsSharingANodePushItsTransformOnce)
   {
      Shape desc = simpleShape();
      desc.names.push_back("second");
      // The second object reuses mesh 0 and node 0. It also needs a state entry and a place in the
      // sub-shape's object count, or it would not be drawn as part of the detail.
      desc.objects.push_back({4, 1, 0, 0});
      desc.objectStates.push_back({});
      desc.subShapes[0].numObjects = 2;
      TSShapeInstance* shape = instance(desc);
      ASSERT_NE(shape, nullptr);
      shape->render();
      EXPECT_EQ(draws().size(), 2u);
      // Two draws but one push, one multiply and one pop: the matrix stays in place while
      // consecutive objects share a node.
      EXPECT_EQ(mGL->callsTo("glPushMatrix").size(), 1u);
      EXPECT_EQ(mGL->callsTo("glPopMatrix").size(), 1u);
      EXPECT_EQ(mGL->callsTo("glMultMatrixf").size(), 1u);
   }

   TEST_F(ShapeInstances, CollisionMeshesMustBeNamedColOrLOSCol)
   {
      // The number is how often the message is expected. "colbox" passes, so the prefix is
      // compared without regard to case.
      const std::pair<const char*, size_t> cases[] = {{"Box", 1}, {"ColBox", 0}, {"LOSColBox", 0}, {"colbox", 0}};
      for (const auto& [name, errors] : cases)
      {
         Shape desc = simpleShape();
         desc.names.push_back("Collision-1");
         desc.names.push_back(name);
         desc.objects.push_back({5, 1, 0, 0});
         desc.objectStates.push_back({});
         // The second sub-shape holds just object 1, the one carrying the tested name, and the
         // detail added next shows it at size -1.
         desc.subShapes.push_back({0, 1, 0, 0, 1, 0});
         desc.details.push_back({4, 1, 0, -1.0f});
         // Messages of the previous name would otherwise be counted again.
         mCapture.clear();
         // A badly named mesh is only reported; the shape still loads and gives an instance.
         ASSERT_NE(instance(desc), nullptr) << name;
         size_t found = 0;
         for (const std::string& line : mCapture.texts())
         {
            if (line.find("Collision mesh names should start with Col or LOSCol") != std::string::npos)
            {
               found++;
               // The text can name 'Box' outright, since that is the one case in which a message
               // is expected.
               EXPECT_NE(line.find("encountered 'Box' in detail level 1"), std::string::npos) << line;
               EXPECT_NE(line.find(".dts - "), std::string::npos) << line;
            }
         }
         EXPECT_EQ(found, errors) << name;
      }
   }

   TEST_F(ShapeInstances, ClonedMaterialListsBelongToTheInstance)
   {
      TSShapeInstance* shape = instance(simpleShape());
      ASSERT_NE(shape, nullptr);
      // Until it is cloned, the list is the shape's own and the instance must not free it.
      EXPECT_EQ(shape->materialList, shape->shape->materialList);
      EXPECT_FALSE(shape->ownsMaterialList);
      shape->cloneMaterialList();
      EXPECT_TRUE(shape->ownsMaterialList);
      EXPECT_NE(shape->materialList, shape->shape->materialList);
      // The clone is a separate list that keeps the material names.
      EXPECT_STREQ(shape->materialList->getMaterialName(0), "skin");
   }
}
