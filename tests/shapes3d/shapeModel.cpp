// The shape's derived data and lookups, on shapes read from written files.
#include "shapeFixture.h"

using namespace ShapeFiles;

namespace
{
   class ShapeModel : public ShapeTest
   {
   };

   TEST_F(ShapeModel, ChildrenAndObjectsLinkInIndexOrder)
   {
      Shape desc = simpleShape();
      // The second value is the parent: node 0 is the root, and nodes 1 and 2 are its children.
      desc.nodes = {{0, -1}, {0, 0}, {0, 0}};
      desc.subShapes[0].numNodes = 3;
      desc.objects.push_back({1, 1, 0, 0});
      desc.objectStates.push_back({});
      desc.subShapes[0].numObjects = 2;
      const auto shape = read(desc, 24);
      ASSERT_NE(shape, nullptr);
      // Children form a chain: the parent points to the first, each child to the next, and -1 ends
      // it. Objects on one node are chained the same way.
      EXPECT_EQ(shape->nodes[0].firstChild, 1);
      EXPECT_EQ(shape->nodes[1].nextSibling, 2);
      EXPECT_EQ(shape->nodes[2].nextSibling, -1);
      EXPECT_EQ(shape->nodes[0].firstObject, 0);
      EXPECT_EQ(shape->objects[0].nextSibling, 1);
   }

   TEST_F(ShapeModel, FadeWidthsFollowTheNextDetail)
   {
      Shape desc = simpleShape();
      // The third detail has a negative size, so these three cover a detail followed by a visible
      // one, by one of negative size, and by none.
      desc.details = {{2, 0, 0, 10.0f}, {2, 0, 0, 5.0f}, {2, 0, 0, -1.0f}};
      auto shape = read(desc, 24);
      ASSERT_NE(shape, nullptr);
      // -1 for both widths when an ordinary detail of positive size comes next.
      EXPECT_EQ(shape->alphaIn[0], -1.0f);
      EXPECT_EQ(shape->alphaOut[0], -1.0f);
      // Before the detail of negative size only the out width is -1, and the last detail has 0 for
      // both.
      EXPECT_EQ(shape->alphaIn[1], 0.0f);
      EXPECT_EQ(shape->alphaOut[1], -1.0f);
      EXPECT_EQ(shape->alphaIn[2], 0.0f);
      EXPECT_EQ(shape->alphaOut[2], 0.0f);

      // The second detail now has sub-shape -1, as billboard details do, and the one before it
      // gets the fixed widths 0.15 and 0.1.
      desc.details = {{2, 0, 0, 10.0f}, {2, -1, 0, 5.0f}};
      shape = read(desc, 24);
      ASSERT_NE(shape, nullptr);
      EXPECT_EQ(shape->alphaIn[0], 0.15f);
      EXPECT_EQ(shape->alphaOut[0], 0.1f);
   }

   TEST_F(ShapeModel, NamesAreFoundIgnoringCase)
   {
      const auto shape = read(simpleShape(), 24);
      ASSERT_NE(shape, nullptr);
      EXPECT_EQ(shape->findName("RUN"), 3);
      EXPECT_EQ(shape->findName("walk"), -1);
      // The lookups by kind take an index into the names, not a text: name 3 belongs to sequence
      // 0, and name 2 to detail 0.
      EXPECT_EQ(shape->findSequence(shape->findName("Run")), 0);
      EXPECT_EQ(shape->findNode(0), 0);
      EXPECT_EQ(shape->findDetail(2), 0);
      EXPECT_EQ(shape->findDetail(7), -1);
      // Names come from the string table.
      EXPECT_EQ(shape->names[1], StringTable::insert("BODY"));
   }

   TEST_F(ShapeModel, ScaleFlagsTakeTheMostGeneralKindAndPolyCountsSumTheDetail)
   {
      Shape desc = simpleShape();
      auto shape = read(desc, 24);
      ASSERT_NE(shape, nullptr);
      EXPECT_EQ(shape->flags & TSShape::ScaleMask, 0u);
      // The detail's one object draws six indices, which is two triangles.
      EXPECT_EQ(shape->details[0].polyCount, 2);

      desc.uniformScales = {1.0f, 2.0f};
      desc.alignedScales = {{1, 1, 1}, {2, 2, 2}};
      desc.sequences[0].scale = {0};
      // Bit 0x02 marks aligned scale and 0x01 uniform scale. One sequence of each kind is present,
      // and the shape reports aligned alone, the more general of the two.
      desc.sequences[0].flags = 0x10 | 0x02;
      Sequence uniform = desc.sequences[0];
      uniform.flags = 0x01;
      desc.sequences.push_back(uniform);
      shape = read(desc, 24);
      ASSERT_NE(shape, nullptr);
      EXPECT_EQ(shape->flags & TSShape::ScaleMask, U32(TSShape::AlignedScale));
   }

   TEST_F(ShapeModel, EachSubShapeFindsItsOwnFirstTranslucentObject)
   {
      Shape desc = simpleShape();
      // Both glass and mapped carry 0x04, but mapped has a further bit as well, and that keeps it
      // from counting as translucent.
      desc.materials = {{"solid", 3}, {"glass", 3 | 0x04}, {"mapped", 0x04 | 0x20000000}};
      Mesh glass = desc.meshes[0];
      glass.primitives[0].material = 1;
      Mesh mapped = desc.meshes[0];
      mapped.primitives[0].material = 2;
      // The list is built before the assignment, so desc.meshes[0] here is still the solid mesh.
      // Object i then draws mesh i: glass, solid, mapped, glass.
      desc.meshes = {glass, desc.meshes[0], mapped, glass};
      desc.objects = {{1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 2, 0}, {1, 1, 3, 0}};
      desc.objectStates.resize(4);
      // Sub-shape 0 owns object 0, and sub-shape 1 owns objects 1 to 3.
      desc.subShapes = {{0, 0, 0, 1, 1, 0}, {1, 1, 0, 0, 3, 0}};
      desc.subShapes[1].firstNode = 0;
      const auto shape = read(desc, 24);
      ASSERT_NE(shape, nullptr);
      EXPECT_EQ(shape->subShapeFirstTranslucentObject[0], 0);
      // Object 1 is solid and object 2 is mapped, so the first translucent one is object 3. The
      // index counts over the whole shape, not from the start of the sub-shape.
      EXPECT_EQ(shape->subShapeFirstTranslucentObject[1], 3);
      EXPECT_NE(shape->flags & TSShape::HasTranslucency, 0u);
   }

   TEST_F(ShapeModel, ArbitraryScaleKeysAreAddressedMemberByMember)
   {
      Shape desc = simpleShape();
      desc.nodes = {{0, -1}, {0, 0}};
      desc.subShapes[0].numNodes = 2;
      // Two members with two keyframes each, stored member after member, so member m at keyframe k
      // is entry m * 2 + k. Only the last entry has its 32767 in y, which lets the rotation
      // identify it too.
      desc.arbitraryScaleRotations = {{0, 0, 0, 32767}, {0, 0, 0, 32767}, {0, 0, 0, 32767}, {0, 32767, 0, 0}};
      desc.arbitraryScaleFactors = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}};
      desc.sequences[0].flags |= 0x04;
      desc.sequences[0].scale = {0, 1};
      const auto shape = read(desc, 24);
      ASSERT_NE(shape, nullptr);
      // Member 1 at keyframe 1: the fourth key.
      const ArbitraryScale key = readArbitraryScaleKey(*shape, shape->sequences[0], 1, 1);
      EXPECT_EQ(key.scale, Point3F(4, 4, 4));
      // Rotations are stored as 16-bit integers, and 32767 reads back as 1.
      EXPECT_EQ(key.rotation.y, 1.0f);
   }

   TEST_F(ShapeModel, BillboardSettingsUnpackFromTheDetailWord)
   {
      // The fields start at bits 0, 7, 13, 19 and 23, with the poles flag in the top bit. That bit
      // makes the value negative once cast to S32, so this also shows that the sign does not
      // disturb the other fields.
      const U32 packed = 8u | (2u << 7) | (32u << 13) | (3u << 19) | (64u << 23) | 0x80000000u;
      const TSShape::BillboardSettings settings = TSShape::unpackBillboardSettings(S32(packed));
      EXPECT_EQ(settings.equatorSteps, 8u);
      EXPECT_EQ(settings.polarSteps, 2u);
      // This field is scaled: a stored 32 comes back as a quarter of pi.
      EXPECT_FLOAT_EQ(settings.polarAngle, 3.14159265f / 4.0f);
      EXPECT_EQ(settings.detailLevel, 3);
      EXPECT_EQ(settings.dimension, 64u);
      EXPECT_TRUE(settings.includePoles);

      Shape desc = simpleShape();
      // For a detail with sub-shape -1 the third value is the packed word instead of a mesh
      // choice.
      desc.details = {{2, 0, 0, 10.0f}, {2, -1, S32(packed), 5.0f}};
      const auto shape = read(desc, 24);
      ASSERT_NE(shape, nullptr);
      shape->setupBillboardDetails(nullptr);
      // There is one slot for each detail, including the ordinary one, so a detail's index can be
      // used directly.
      EXPECT_EQ(shape->billboardDetails.size(), 2u);
   }
}
