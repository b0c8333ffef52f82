// 3D shape objects without a shape file: the stored axis order of their setters and the "2DS3"
// stream part.
#include "support/guiTestFixture.h"
#include "support/memoryStream.h"

#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dShape3D.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
   // Checks how an o2dShape3D without a shape file converts between the values a script gives,
   // those it stores and those it saves. SetUp builds a scene and a 20 by 10 object by script, and
   // the tests send it script text and compare the printed answers. The stream test also reads the
   // saved bytes directly and loads them into a second object. It uses mShape unchecked, so it
   // relies on the assertion in SetUp.
   class Shape3DObjects : public GuiTest
   {
   protected:
      void SetUp() override
      {
         GuiTest::SetUp();
         run("new o2dSceneGraph(Scene);"
             "new o2dShape3D(Shape) { scenegraph = Scene; size = \"20 10\"; };");
         mShape = dynamic_cast<o2dShape3D*>(Sim::findObject("Shape"));
         ASSERT_NE(mShape, nullptr);
      }

      std::string text(const std::string& script) { return run("return " + script + ";"); }

      // Copies the bytes instead of casting the pointer, because the floats may start at unaligned
      // offsets. The range is not checked: the caller must know that offset plus four bytes per
      // value lies inside the string.
      static std::vector<F32> floats(const std::string& bytes, size_t offset, size_t count)
      {
         std::vector<F32> values(count);
         std::memcpy(values.data(), bytes.data() + offset, count * sizeof(F32));
         return values;
      }

      o2dShape3D* mShape = nullptr;
   };

   TEST_F(Shape3DObjects, SettersStoreShapeAxisOrderInRadians)
   {
      EXPECT_EQ(text("Shape.setShapeRotation(90, 0, 0) SPC Shape.getShapeRotation()"),
                "1 1.570796 0.000000 0.000000");
      // The setters answer 1 and swap the last two axes, so script 1 2 3 is stored and read back
      // as 1 3 2.
      EXPECT_EQ(text("Shape.setShapeOffset(\"1 2 3\") SPC Shape.getShapeOffset()"), "1 1.000000 3.000000 2.000000");
      EXPECT_EQ(text("Shape.setShapeScale(1, 2, 3) SPC Shape.getShapeScale()"), "1 1.000000 3.000000 2.000000");
      EXPECT_EQ(text("Shape.setShapeScale(0.000001) SPC Shape.getShapeScale()"), "1 0.000001 0.000001 0.000001");
      // The fields take the stored form as it is; the scale field refuses what the method does.
      run("Shape.shapeScale = \"2 0 2\"; Shape.shapeOffset = \"4 5 6\";");
      // The zero on one axis voids the whole assignment, so the scale from the last method call
      // stays.
      EXPECT_EQ(text("Shape.getShapeScale()"), "0.000001 0.000001 0.000001");
      EXPECT_EQ(text("Shape.getShapeOffset()"), "4.000000 5.000000 6.000000");
      // A turn about the stored x axis by a right angle.
      EXPECT_EQ(text("Shape.getShapeAngularRotation()").substr(text("Shape.getShapeAngularRotation()").rfind(' ')),
                " 1.570796");
   }

   TEST_F(Shape3DObjects, TheStreamPartKeepsTheQuaternionInDegreesAndVectorsInScriptOrder)
   {
      run("Shape.setShapeRotation(90, 0, 0); Shape.setShapeAngularVelocity(0, 90, 0);"
          "Shape.setShapeOffset(1, 2, 3); Shape.setShapeScale(4, 5, 6);");
      MemoryStream stream;
      ASSERT_TRUE(mShape->saveStream(stream, 4242, 1));
      const std::string bytes = stream.bytes();
      const size_t part = bytes.find("2DS3");
      ASSERT_NE(part, std::string::npos);
      // Header, version 1, an empty shape file, triggers off, detail level 0, intra-detail 0.
      ASSERT_EQ(bytes.size() - part, 4u + 4u + 1u + 1u + 4u + 4u + 16u + 36u);
      // The explicit length is needed because the literal holds zero bytes; without it the string
      // would end at the first one.
      EXPECT_EQ(bytes.substr(part, 18), std::string("2DS3\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 18));
      const QuatF& q = mShape->getRotationQuat();
      const std::vector<F32> quaternion = floats(bytes, part + 18, 4);
      // The part stores x first and w last, both multiplied by 180/pi as if they were angles.
      EXPECT_NEAR(quaternion[0], q.x * 57.29578f, 1e-3f);
      EXPECT_NEAR(quaternion[3], q.w * 57.29578f, 1e-3f);
      const std::vector<F32> vectors = floats(bytes, part + 34, 9);
      EXPECT_NEAR(vectors[0], 0.0f, 1e-4f);
      EXPECT_NEAR(vectors[1], 90.0f, 1e-3f);
      EXPECT_NEAR(vectors[2], 0.0f, 1e-4f);
      EXPECT_EQ(std::vector<F32>(vectors.begin() + 3, vectors.end()), (std::vector<F32>{1, 2, 3, 4, 5, 6}));

      run("new o2dShape3D(Copy) { scenegraph = Scene; };");
      auto* copy = dynamic_cast<o2dShape3D*>(Sim::findObject("Copy"));
      const auto load = [copy](const std::string& input)
      {
         MemoryStream in(input);
         o2dLoadedObjects loaded;
         return copy->loadStream(in, copy->getSceneGraph(), loaded, true);
      };
      // The first cut removes the tag itself and the last one a single byte, so an end inside any
      // field of the part must fail the load.
      for (size_t cut = part; cut < bytes.size(); ++cut)
      {
         EXPECT_FALSE(load(bytes.substr(0, cut))) << cut;
      }
      EXPECT_EQ(text("Copy.getShapeScale()"), "1.000000 1.000000 1.000000") << "a damaged part changes nothing";
      ASSERT_TRUE(load(bytes));
      // Loading swaps the axes again: scale 4 5 6 in the stream becomes 4 6 5, and the 90 degrees
      // about script y become 1.570796 in third place.
      EXPECT_EQ(text("Copy.getShapeOffset()"), "1.000000 3.000000 2.000000");
      EXPECT_EQ(text("Copy.getShapeScale()"), "4.000000 6.000000 5.000000");
      EXPECT_EQ(text("Copy.getShapeAngularVelocity()"), "0.000000 0.000000 1.570796");
      EXPECT_EQ(text("Copy.getShapeAngularRotation()"), text("Shape.getShapeAngularRotation()"));
      // The angles are not part of the stream.
      EXPECT_EQ(text("Copy.getShapeRotation()"), "0.000000 0.000000 0.000000");
   }
}
