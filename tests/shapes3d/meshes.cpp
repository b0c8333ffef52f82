// Mesh assembly, poly counts, bounds, skinning, merging and shadow masks.
#include "shapeFixture.h"

#include "shapes3d/tsMeshScratch.h"

using namespace ShapeFiles;

namespace
{
   // Fixture for work done on the meshes themselves, mostly without GL. Tests alter the simple
   // shape's description, read it through the real reader at version 24, and then call the
   // resulting mesh directly.
   class Meshes : public ShapeTest
   {
   protected:
      void TearDown() override
      {
         // The scratch storage is released through a static call and belongs to no single mesh, so
         // it would otherwise carry over into the next test.
         TSMesh::releaseScratch();
         ShapeTest::TearDown();
      }

      // The simple shape with its mesh's primitives and indices replaced.
      std::unique_ptr<TSShape> withPrimitives(const std::vector<Primitive>& primitives, const std::vector<U16>& indices)
      {
         Shape desc = simpleShape();
         desc.meshes[0].primitives = primitives;
         desc.meshes[0].indices = indices;
         return read(desc, 24);
      }

      // A skin of two vertices over two bones. Entry n of vertexIndex, boneIndex and weights forms
      // one influence: vertex 0 takes 0.25 from bone 0 and 0.75 from bone 1, and vertex 1 follows
      // bone 1 entirely. Bones reach their nodes through nodeIndex, so the shape needs two nodes.
      static Mesh skin()
      {
         Mesh mesh;
         mesh.type = 1;
         mesh.initialVerts = {{1, 0, 0}, {0, 1, 0}};
         mesh.initialTransforms = {MatrixF(), MatrixF()};
         mesh.vertexIndex = {0, 0, 1};
         mesh.boneIndex = {0, 1, 1};
         mesh.weights = {0.25f, 0.75f, 1.0f};
         mesh.nodeIndex = {0, 1};
         mesh.vertsPerFrame = 2;
         return mesh;
      }
   };

   TEST_F(Meshes, PolyCountsFollowThePrimitiveKinds)
   {
      const U32 strip = TSDrawPrimitive::Strip;
      struct Case
      {
         std::vector<Primitive> primitives;
         S32 polys;
         U32 kept;
      };
      const std::vector<U16> indices = {0, 1, 2, 3, 2, 1};
      // A list of n indices has n / 3 polys, a strip or fan n - 2. Thus 6 gives 2 as a list and 4
      // as a strip, and a strip of 2 gives none, leaving only the 4 - 2 = 2 polys of its
      // neighbour.
      const Case cases[] = {
         {{{0, 6, 0}}, 2, 1},                    // a list of 6 indices
         {{{0, 6, strip}}, 4, 1},                // a strip of 6
         {{{0, 2, strip}, {2, 4, strip}}, 2, 1}, // a strip of 2 is dropped
         {{{0, 3, TSDrawPrimitive::Fan}}, 1, 1},
      };
      for (const Case& c : cases)
      {
         const auto shape = withPrimitives(c.primitives, indices);
         ASSERT_NE(shape, nullptr);
         const TSMesh& mesh = *shape->meshes[0];
         EXPECT_EQ(mesh.getNumPolys(), c.polys);
         EXPECT_EQ(mesh.primitives.size(), c.kept);
         // The third case kept a primitive that started at 2, so dropping its predecessor has to
         // rebase the start as well.
         EXPECT_EQ(mesh.primitives[0].start, 0);
      }
      // The kept strip's indices are packed to the front.
      const auto shape = withPrimitives({{0, 2, strip}, {2, 4, strip}}, indices);
      EXPECT_EQ(shape->meshes[0]->indices.size(), 4u);
      // The original indices[2], now first because the two before it went with the dropped strip.
      EXPECT_EQ(shape->meshes[0]->indices[0], 2);
   }

   TEST_F(Meshes, SortedMeshesCountAlongTheirFrontLinksWithoutLooping)
   {
      Shape desc = simpleShape();
      Mesh& mesh = desc.meshes[0];
      mesh.type = 3;
      mesh.primitives = {{0, 4, TSDrawPrimitive::Strip}, {0, 3, TSDrawPrimitive::Strip}};
      // Each cluster gives its first primitive, the one past its last, and its front and back
      // links. The front links run 0 to 1 and back to 0, so a count that follows them blindly
      // would never end.
      mesh.clusters = {{0, 1, 1, -1}, {1, 2, 0, -1}};
      const auto shape = read(desc, 24);
      ASSERT_NE(shape, nullptr);
      // Cluster 0 (2 polys), then cluster 1 (1), whose link back to 0 is not followed.
      EXPECT_EQ(shape->meshes[0]->getNumPolys(), 3);
   }

   TEST_F(Meshes, BoundsOfNoVerticesAreZeroAndOtherwiseEncloseThem)
   {
      TSMesh empty;
      // The outputs begin at 5 so that the zeros below must have been written by the call.
      Point3F low(5, 5, 5);
      Point3F high(5, 5, 5);
      Point3F center(5, 5, 5);
      F32 radius = 5;
      empty.computeBounds(MatrixF(), low, high, -1, &center, &radius);
      EXPECT_EQ(low, Point3F());
      EXPECT_EQ(high, Point3F());
      EXPECT_EQ(center, Point3F());
      EXPECT_EQ(radius, 0.0f);

      const auto shape = read(simpleShape(), 24);
      ASSERT_NE(shape, nullptr);
      TSMesh& mesh = *shape->meshes[0];
      MatrixF moved;
      // Index 3 is the x translation, which shifts the unit square to x 10 to 11.
      moved[3] = 10.0f;
      mesh.computeBounds(moved, low, high, 0, &center, &radius);
      EXPECT_EQ(low, Point3F(10, 0, 0));
      EXPECT_EQ(high, Point3F(11, 1, 0));
      EXPECT_EQ(center, Point3F(10.5f, 0.5f, 0));
      // The radius is half the diagonal of the unit square: the root of 0.5 squared plus 0.5
      // squared.
      EXPECT_FLOAT_EQ(radius, std::sqrt(0.5f));
   }

   TEST_F(Meshes, SkinnedVerticesAreTheWeightedSumOfTheirBones)
   {
      Shape desc = simpleShape();
      desc.nodes = {{0, -1}, {0, 0}};
      desc.subShapes[0].numNodes = 2;
      desc.meshes = {skin()};
      const auto shape = read(desc, 24);
      ASSERT_NE(shape, nullptr);
      // The cast is valid only because type 1 is read as a TSSkinMesh.
      auto& mesh = static_cast<TSSkinMesh&>(*shape->meshes[0]);
      MatrixF nodes[2];
      nodes[0][3] = 4.0f;
      nodes[1][7] = 8.0f;
      mesh.updateSkin(nodes);
      ASSERT_EQ(mesh.verts.size(), 2u);
      // Vertex 0 at (1, 0, 0) is moved to (5, 0, 0) by bone 0 and (1, 8, 0) by bone 1, so the
      // weighted sum is (2, 6, 0).
      EXPECT_EQ(mesh.verts[0].x, 0.25f * 5.0f + 0.75f * 1.0f);
      EXPECT_EQ(mesh.verts[0].y, 0.75f * 8.0f);
      EXPECT_EQ(mesh.verts[1], Point3F(0, 9, 0));
      // The normals (0, 0, 1) stay unit length.
      EXPECT_NEAR(mesh.norms[0].z, 1.0f, 2e-3f);
   }

   TEST_F(Meshes, AVertexMetAgainAfterAnotherKeepsOnlyItsLastRun)
   {
      Shape desc = simpleShape();
      desc.nodes = {{0, -1}, {0, 0}};
      desc.subShapes[0].numNodes = 2;
      Mesh split = skin();
      // Vertex 0 appears, is interrupted by vertex 1, and then appears twice in a row.
      split.vertexIndex = {0, 1, 0, 0};
      split.boneIndex = {0, 1, 1, 0};
      split.weights = {1.0f, 1.0f, 0.5f, 0.25f};
      desc.meshes = {split};
      const auto shape = read(desc, 24);
      ASSERT_NE(shape, nullptr);
      auto& mesh = static_cast<TSSkinMesh&>(*shape->meshes[0]);
      MatrixF nodes[2];
      nodes[0][3] = 4.0f;
      nodes[1][7] = 8.0f;
      mesh.updateSkin(nodes);
      // Vertex 0's first run (weight 1 on bone 0) is dropped when its second run starts.
      EXPECT_EQ(mesh.verts[0], Point3F(0.5f * 1.0f + 0.25f * 5.0f, 0.5f * 8.0f, 0.0f));
      EXPECT_EQ(mesh.verts[1], Point3F(0, 9, 0));
   }

   TEST_F(Meshes, ShortSkinnedNormalsAreLeftAsTheyAre)
   {
      Shape desc = simpleShape();
      Mesh small = skin();
      small.vertexIndex = {0};
      small.boneIndex = {0};
      // A weight whose square is 0.005 scales the normal (0, 0, 1) to squared length 0.005.
      small.weights = {std::sqrt(0.005f)};
      // Both bones use node 0, the only one the simple shape has.
      small.nodeIndex = {0, 0};
      small.vertsPerFrame = 1;
      desc.meshes = {small};
      const auto shape = read(desc, 24);
      ASSERT_NE(shape, nullptr);
      auto& mesh = static_cast<TSSkinMesh&>(*shape->meshes[0]);
      MatrixF nodes[1];
      mesh.updateSkin(nodes);
      // Unit length would give 1 here, so the exact match shows that so short a normal is not
      // rescaled.
      EXPECT_EQ(mesh.norms[0].z, std::sqrt(0.005f));
   }

   TEST_F(Meshes, MergeBlendsTowardTargetsAndRestores)
   {
      Shape desc = simpleShape();
      // Vertex 3 merges toward vertex 0.
      desc.meshes[0].merge = {0};
      const auto shape = read(desc, 24);
      ASSERT_NE(shape, nullptr);
      EXPECT_EQ(shape->mergeBufferSize, 1);
      TSMesh& mesh = *shape->meshes[0];
      // The factor is the share of its own position a vertex keeps: 0.25 * (1, 1, 0) + 0.75 * (0,
      // 0, 0). The mesh's own arrays are overwritten, so restoreMerge must follow before anyone
      // else uses them.
      mesh.saveMerge(0.25f);
      EXPECT_EQ(mesh.verts[3], Point3F(0.25f, 0.25f, 0));
      EXPECT_EQ(mesh.tverts[3], Point2F(0.25f, 0.25f));
      mesh.restoreMerge();
      EXPECT_EQ(mesh.verts[3], Point3F(1, 1, 0));
   }

   TEST_F(Meshes, ShadowPointsClampToTheMask)
   {
      Shape desc = simpleShape();
      // The square reaches beyond the mask on every side in x and z, so once clamped it has to
      // cover all 32 x 32 pixels.
      desc.meshes[0].verts = {{-5, -5, 0}, {100, -5, 0}, {-5, 0, 100}, {100, 0, 100}};
      // Both triangles face the viewer in the projection below.
      desc.meshes[0].indices = {0, 1, 2, 2, 1, 3};
      const auto shape = read(desc, 24);
      ASSERT_NE(shape, nullptr);
      // One bit per pixel, so each row of 32 pixels is one word.
      std::vector<U32> mask(32 * 32 / 32, 0);
      MatrixF projection;
      // Screen x from x, screen y from z.
      projection[5] = 0.0f;
      projection[9] = 0.0f;
      projection[10] = 1.0f;
      projection[6] = 1.0f;
      shape->meshes[0]->renderShadow(0, projection, 32, mask.data(), shape->materialList);
      for (U32 row : mask)
      {
         EXPECT_EQ(row, 0xFFFFFFFFu);
      }

      // A translucent material casts no shadow, so the second mask has to keep its zeros.
      desc.materials[0].flags |= TSMaterialList::Translucent;
      const auto translucent = read(desc, 24);
      std::vector<U32> untouched(32, 0);
      translucent->meshes[0]->renderShadow(0, projection, 32, untouched.data(), translucent->materialList);
      EXPECT_EQ(untouched, std::vector<U32>(32, 0));
   }
}
