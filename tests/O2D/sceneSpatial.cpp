// The scene's spatial bins and what feeds them: the wrapping grid, the overflow and always-in-scope
// lists, the four queries, each object's corners, world clip and container box, bin layouts a
// graph refuses, and the transform and tolerance helpers.
#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dSceneObject.h"
#include "O2D/o2dTransforms.h"
#include "support/consoleCapture.h"
#include "support/scriptSimTest.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
   // Works on the graph's starting layout of 256 by 256 bins, each 20 units wide, so the grid
   // repeats every 5120 units. The helpers return plain vectors of pointers, which lets a test
   // compare a whole result at once.
   class SceneSpatial : public ScriptSimTest
   {
   protected:
      void SetUp() override
      {
         ScriptSimTest::SetUp();
         mGraph = make<o2dSceneGraph>();
         // The scene's own tile map would be met by every query around the origin.
         mGraph->removeFromScene(mGraph->getGlobalTileMap());
      }

      // Gives the centre and the full size; the box reaches half the size to each side. Both are
      // set before the object enters the scene, so its first bins are already the right ones.
      o2dSceneObject* place(F32 x, F32 y, F32 width, F32 height)
      {
         auto* object = make<o2dSceneObject>();
         object->setSize({width, height});
         object->setPosition({x, y});
         mGraph->addToScene(object);
         return object;
      }

      // Every object the rectangle query finds, layers 0 to 31.
      std::vector<o2dSceneObject*> inArea(const RectF& area, bool showInvisible = false)
      {
         Vector<o2dSceneObject*> lists[o2dSceneGraph::LayerCount];
         // Both masks have every bit set, so neither filters anything out. Results arrive in one
         // list per layer.
         mGraph->getContainer().findObjectsInArea(area, ~0U, ~0U, showInvisible, lists, mGraph->getGlobalTileMap());
         return flatten(lists);
      }

      std::vector<o2dSceneObject*> atPoint(F32 x, F32 y)
      {
         Vector<o2dSceneObject*> lists[o2dSceneGraph::LayerCount];
         mGraph->getContainer().findObjectsAtPoint({x, y}, ~0U, ~0U, false, lists, mGraph->getGlobalTileMap());
         return flatten(lists);
      }

      std::vector<o2dSceneObject*> onLine(const o2dVector& start, const o2dVector& end)
      {
         Vector<o2dSceneObject*> found;
         // Unlike the area and point queries, this one fills a single list, so no flattening is
         // needed.
         mGraph->getContainer().findObjectsOnLine(start, end, ~0U, ~0U, false, found, mGraph->getGlobalTileMap());
         return std::vector<o2dSceneObject*>(found.begin(), found.end());
      }

      // Joins the lists from layer 0 upwards. An object reported twice would appear twice here, so
      // the comparisons also catch duplicates.
      static std::vector<o2dSceneObject*> flatten(const Vector<o2dSceneObject*>* lists)
      {
         std::vector<o2dSceneObject*> all;
         for (U32 layer = 0; layer < o2dSceneGraph::LayerCount; layer++)
         {
            all.insert(all.end(), lists[layer].begin(), lists[layer].end());
         }
         return all;
      }

      static std::vector<F32> box(const RectF& rect)
      {
         return {rect.point.x, rect.point.y, rect.extent.x, rect.extent.y};
      }

      SimObjectPtr<o2dSceneGraph> mGraph;
   };

   using Objects = std::vector<o2dSceneObject*>;

   TEST_F(SceneSpatial, TheGridRepeatsEveryBinSizeTimesCount)
   {
      o2dSceneObject* near = place(10.0f, 10.0f, 1.0f, 1.0f);
      // 5130 is 10 plus one full grid of 5120: 5130 / 20 gives column 256, which wraps to column
      // 0, the one that holds the object at 10.
      o2dSceneObject* far = place(5130.0f, 10.0f, 1.0f, 1.0f);
      // The counters add up over time, so they are reset just before the step to be measured.
      mGraph->getCurrentDebugStats() = o2dDebugStats{};
      // One bin holds both: the query around either visits it once and tests both boxes.
      EXPECT_EQ(inArea(RectF(9.0f, 9.0f, 2.0f, 2.0f)), Objects({near}));
      EXPECT_EQ(mGraph->getCurrentDebugStats().binSearches, 1U);
      EXPECT_EQ(inArea(RectF(5129.0f, 9.0f, 2.0f, 2.0f)), Objects({far}));

      // Moving within the bin relocates nothing; moving out of it relocates once.
      mGraph->getCurrentDebugStats() = o2dDebugStats{};
      near->setPosition({12.0f, 10.0f});
      // Brings boxes and bins up to date with the new position. At 12 the box covers 11.5 to 12.5,
      // still in column 0; at 112 it lies in column 5.
      near->updateSpatialConfig(true);
      EXPECT_EQ(mGraph->getCurrentDebugStats().binRelocations, 0U);
      near->setPosition({112.0f, 10.0f});
      near->updateSpatialConfig(true);
      EXPECT_EQ(mGraph->getCurrentDebugStats().binRelocations, 1U);
      EXPECT_EQ(inArea(RectF(100.0f, 0.0f, 20.0f, 20.0f)), Objects({near}));
      EXPECT_EQ(inArea(RectF(0.0f, 0.0f, 20.0f, 20.0f)), Objects());
   }

   TEST_F(SceneSpatial, SmallStepsAcrossBinEdgesAndTheWrapKeepTheObjectInTheRightBins)
   {
      // Bins of 20 in a grid of 5120: steps that mostly stay in a bin, cross its edges, land
      // on them exactly, and cross the wrap at 0 both ways.
      o2dSceneObject* object = place(-30.0f, 15.0f, 1.0f, 1.0f);
      // 0.5, 1 and 0.125 are exact in binary while 0.37 and 0.9 are not, so the positions fall
      // both on and just beside round values.
      const F32 steps[] = {0.37f, 0.5f, 1.0f, 0.125f, 0.9f};
      F32 x = -30.0f;
      U32 step = 0;
      while (x < 50.0f)
      {
         x += steps[step++ % 5];
         // Cycles through the five steps. Because y moves at half the speed of x, the object
         // crosses the bin edges of the two axes at different moments.
         object->setPosition({x, 30.0f + x * 0.5f});
         object->updateSpatialConfig(true);
         const RectF& box = object->getCollisionClip();
         // The probe is half a unit wide and lies inside the one-unit box, so it finds the object
         // only if the bins under the box list it.
         EXPECT_EQ(inArea(RectF(box.point.x + 0.25f, box.point.y + 0.25f, 0.5f, 0.5f)), Objects({object}))
            << "at " << x;
         // Looks 25 units further on, more than a bin away, where the object must not be reported.
         EXPECT_EQ(inArea(RectF(box.point.x + 25.0f, box.point.y + 0.25f, 0.5f, 0.5f)), Objects()) << "at " << x;
      }
   }

   TEST_F(SceneSpatial, AnObjectLargerThanTheGridIsFoundByEveryQuery)
   {
      // 6000 units is more than the 5120 the grid spans, so the object goes to the overflow list,
      // which queries go through besides their bins.
      o2dSceneObject* huge = place(0.0f, 0.0f, 6000.0f, 6000.0f);
      mGraph->getCurrentDebugStats() = o2dDebugStats{};
      EXPECT_EQ(inArea(RectF(100.0f, 100.0f, 1.0f, 1.0f)), Objects({huge}));
      EXPECT_EQ(mGraph->getCurrentDebugStats().binSearches, 2U) << "one bin and the one overflow entry";
      // The box runs from -3000 to 3000, so this point lies well inside it and far from the
      // centre.
      EXPECT_EQ(atPoint(-2000.0f, 2500.0f), Objects({huge}));
      EXPECT_EQ(onLine({-10.0f, -10.0f}, {10.0f, 10.0f}), Objects({huge}));
   }

   TEST_F(SceneSpatial, APointQueryFindsBoxesOverlappingTheUnitSquareAfterThePoint)
   {
      // The box runs from (0, 0) to (10, 10).
      o2dSceneObject* object = place(5.0f, 5.0f, 10.0f, 10.0f);
      // The point stands for the square from itself to one unit further on each axis: 9.5 to 10.5
      // here, which overlaps the box up to 10. At -0.5 the square reaches 0.5 and overlaps the
      // other side.
      EXPECT_EQ(atPoint(9.5f, 5.0f), Objects({object}));
      EXPECT_EQ(atPoint(-0.5f, 5.0f), Objects({object}));
      EXPECT_EQ(atPoint(10.0f, 5.0f), Objects()) << "a box ending at the point";
      EXPECT_EQ(atPoint(-1.0f, 5.0f), Objects()) << "a square ending where the box starts";
   }

   TEST_F(SceneSpatial, EachQueryReturnsAnObjectOnceWhateverItsBins)
   {
      // Bins of 20: the object covers five by five of them, and a second axis longer than the
      // grid while the other is not visits bins more than once.
      o2dSceneObject* wide = place(50.0f, 50.0f, 100.0f, 100.0f);
      // Covers x from -3000 to 3000, longer than the grid, and y from 295 to 305.
      o2dSceneObject* band = place(0.0f, 300.0f, 6000.0f, 10.0f);
      EXPECT_EQ(inArea(RectF(0.0f, 0.0f, 120.0f, 120.0f)), Objects({wide}));
      // The query is itself wider than the grid, so its columns wrap round and some are visited
      // again. The object must still be reported once.
      EXPECT_EQ(inArea(RectF(-3000.0f, 290.0f, 6000.0f, 30.0f)), Objects({band}));
      // y 305 is exactly the band's edge. A line that runs along an edge counts as a hit, while
      // for the point query a box that is only touched does not.
      EXPECT_EQ(onLine({-500.0f, 305.0f}, {500.0f, 305.0f}), Objects({band}));
      EXPECT_EQ(onLine({0.0f, 0.0f}, {100.0f, 100.0f}), Objects({wide}));
      const o2dSceneObject* hit = wide;
      EXPECT_NEAR(hit->getLineHitTime(), 0.0f, 1e-5f) << "the segment starts inside";

      Vector<o2dSceneObject*> found;
      RectF swept;
      // In one tick of 0.032 seconds the band would travel -320, right across the other object.
      // The empty result therefore comes from its not sending collisions, not from a lack of
      // anything in its way.
      band->getPhysics().setGrossLinearVelocity({0.0f, -10000.0f});
      EXPECT_EQ(mGraph->getContainer().findPotentialCollisions(band, 0.032f, found, swept), 0U)
         << "an object that sends no collisions looks for none";
   }

   TEST_F(SceneSpatial, TheSweptBoxWidensTowardsTheMovementAndSkipsOtherLayers)
   {
      o2dSceneObject* mover = place(0.0f, 0.0f, 2.0f, 2.0f);
      o2dSceneObject* ahead = place(-8.0f, 0.0f, 2.0f, 2.0f);
      o2dSceneObject* behind = place(8.0f, 0.0f, 2.0f, 2.0f);
      // Turns on sending collisions, without which the search returns nothing whatever lies ahead.
      run(std::string(mover->getIdString()) + ".collisionActiveSend = true;");
      // -250 units per second over 0.032 seconds is a movement of -8. The box from -1 to 1 grows
      // on that side only, to -9 to 1, so it reaches the object at -8 but not the one at 8.
      mover->getPhysics().setGrossLinearVelocity({-250.0f, 0.0f});
      Vector<o2dSceneObject*> found;
      RectF swept;
      EXPECT_EQ(mGraph->getContainer().findPotentialCollisions(mover, 0.032f, found, swept), 1U);
      EXPECT_EQ(found[0], ahead);
      EXPECT_EQ(box(swept), std::vector<F32>({-9.0f, -1.0f, 10.0f, 2.0f}));
      (void)behind;

      // The object is still in the path. Only its layer, which the mover's collisionLayers leaves
      // out, keeps it from being found.
      ahead->setLayer(4);
      run(std::string(mover->getIdString()) + ".collisionLayers = 1;");
      found.clear();
      EXPECT_EQ(mGraph->getContainer().findPotentialCollisions(mover, 0.032f, found, swept), 0U);
   }

   TEST_F(SceneSpatial, InvisibleAndUnqueryableObjectsAreLeftOutOfQueriesOnlyWhereAsked)
   {
      o2dSceneObject* hidden = place(0.0f, 0.0f, 2.0f, 2.0f);
      hidden->setVisible(false);
      EXPECT_EQ(inArea(RectF(-5.0f, -5.0f, 10.0f, 10.0f)), Objects());
      EXPECT_EQ(inArea(RectF(-5.0f, -5.0f, 10.0f, 10.0f), true), Objects({hidden}));
      // Made visible again first, so that the missing result below can only be due to the
      // queryable flag.
      hidden->setVisible(true);
      hidden->setQueryable(false);
      EXPECT_EQ(inArea(RectF(-5.0f, -5.0f, 10.0f, 10.0f)), Objects());
      Vector<o2dSceneObject*> lists[o2dSceneGraph::LayerCount];
      // The fifth argument says whether unqueryable objects are left out; false keeps them in.
      // Visibility is still respected through the fourth.
      EXPECT_EQ(mGraph->getContainer().findObjects(RectF(-5.0f, -5.0f, 10.0f, 10.0f), ~0U, ~0U, false, false, lists,
                                                   mGraph->getGlobalTileMap()),
                1U)
         << "render culling takes unqueryable objects";
   }

   TEST_F(SceneSpatial, AnObjectAlwaysInScopeIsFoundByAnyAreaAndLeavesCleanly)
   {
      o2dSceneObject* always = place(0.0f, 0.0f, 1.0f, 1.0f);
      // The object sits at the origin and the query at 1000, so only the always-in-scope list can
      // supply it.
      always->setAlwaysInScope(true);
      EXPECT_EQ(inArea(RectF(1000.0f, 1000.0f, 1.0f, 1.0f)), Objects({always}));
      always->setAlwaysInScope(false);
      EXPECT_EQ(inArea(RectF(1000.0f, 1000.0f, 1.0f, 1.0f)), Objects());
      // Set once more before the removal, to check that leaving the scene also takes the object
      // off that list, and does so without a console message.
      always->setAlwaysInScope(true);
      ConsoleCapture console;
      mGraph->removeFromScene(always);
      EXPECT_EQ(inArea(RectF(1000.0f, 1000.0f, 1.0f, 1.0f)), Objects());
      EXPECT_TRUE(console.texts().empty());
   }

   TEST_F(SceneSpatial, BinsAreResizedWithTheObjectsKept)
   {
      o2dSceneObject* object = place(5.0f, 5.0f, 2.0f, 2.0f);
      // Replaces the bins while the object is in the scene, so it has to be entered anew. With 8
      // bins of 4 units, its box from 4 to 6 lies in column 1.
      mGraph->resizeContainerBins(4.0f, 8);
      EXPECT_EQ(mGraph->getContainerBinSize(), 4.0f);
      EXPECT_EQ(mGraph->getContainerBinCount(), 8);
      EXPECT_EQ(inArea(RectF(4.0f, 4.0f, 2.0f, 2.0f)), Objects({object}));
      // 36 / 4 gives column 9, which wraps to column 1, so the query visits the object's bin and
      // has to reject it by its box.
      EXPECT_EQ(inArea(RectF(36.0f, 36.0f, 2.0f, 2.0f)), Objects()) << "the same bin, 32 units on";
   }

   TEST_F(SceneSpatial, BadBinLayoutsAreRefusedAndHugePositionsStayInTheOverflowBin)
   {
      const F32 inf = std::numeric_limits<F32>::infinity();
      const F32 nan = std::numeric_limits<F32>::quiet_NaN();
      struct Layout
      {
         F32 size;
         S32 count;
      };
      // Sizes that are zero, negative, infinite or not a number, and counts below 1 or too large.
      // The square of 1 << 30 would not even fit in 32 bits.
      const Layout layouts[] = {{0.0f, 256}, {-5.0f, 256}, {inf, 256}, {nan, 256}, {20.0f, 0}, {20.0f, -1},
                                {20.0f, 4097}, {20.0f, 1 << 30}};
      for (const Layout& layout : layouts)
      {
         ConsoleCapture console;
         mGraph->initialise(layout.size, layout.count, true, true);
         // A refused layout must leave the current one in place, not a half-changed one.
         EXPECT_EQ(mGraph->getContainerBinSize(), 20.0f) << layout.size << " " << layout.count;
         EXPECT_EQ(mGraph->getContainerBinCount(), 256);
         // An assertion rather than an expectation, because the next line reads the first message.
         ASSERT_EQ(console.texts().size(), 1U);
         EXPECT_NE(console.texts()[0].find("Invalid bin size"), std::string::npos);

         mGraph->resizeContainerBins(layout.size, layout.count);
         EXPECT_EQ(mGraph->getContainerBinCount(), 256);
      }
      // A single bin is the smallest grid that is accepted. The usual layout is then restored for
      // the checks on huge positions.
      mGraph->initialise(1.0f, 1, true, true);
      EXPECT_EQ(mGraph->getContainerBinCount(), 1);
      mGraph->initialise(20.0f, 256, true, true);

      // Half a unit is far too small to change FLT_MAX in a float, so this box collapses to no
      // width or height.
      o2dSceneObject* edge = place(FLT_MAX, -FLT_MAX, 1.0f, 1.0f);
      o2dSceneObject* vast = place(0.0f, 0.0f, FLT_MAX, FLT_MAX);
      for (U32 index = 0; index < 3; index++)
      {
         mGraph->interpolateTick(0.0f);
         mGraph->processTick();
      }
      EXPECT_EQ(inArea(RectF(-5.0f, -5.0f, 10.0f, 10.0f)), Objects({vast}));
      // The area runs from -FLT_MAX to 0 on both axes, so it overlaps the vast object around the
      // origin and stays clear of the one at x FLT_MAX.
      EXPECT_EQ(inArea(RectF(-FLT_MAX, -FLT_MAX, FLT_MAX, FLT_MAX)), Objects({vast}));
      // Compared exactly: a tick without velocity must not disturb even an extreme position.
      EXPECT_EQ(edge->getPhysics().getPosition().x, FLT_MAX);
   }

   TEST_F(SceneSpatial, CornersAndBoxesFollowPositionSizeTurnAndFlips)
   {
      o2dSceneObject* object = place(10.0f, 5.0f, 4.0f, 2.0f);
      EXPECT_EQ(box(object->getWorldClip()), std::vector<F32>({8.0f, 4.0f, 4.0f, 2.0f}));
      // The corners go round the box from the smallest x and y: along the x side first, then to
      // the larger y, and back.
      const o2dVector* corners = object->getWorldCorners();
      EXPECT_EQ(std::vector<F32>({corners[0].x, corners[0].y, corners[1].x, corners[1].y, corners[2].x, corners[2].y,
                                  corners[3].x, corners[3].y}),
                std::vector<F32>({8, 4, 12, 4, 12, 6, 8, 6}));
      EXPECT_EQ(box(object->getCollisionClip()), box(object->getWorldClip()));

      // A flip exchanges the x of corners 0 and 1 and makes the local width negative. Code that
      // reads the local bounds therefore can't count on a positive extent.
      object->setFlipX(true);
      object->updateSpatialConfig(true);
      EXPECT_EQ(object->getWorldCorners()[0].x, 12.0f);
      EXPECT_EQ(object->getWorldCorners()[1].x, 8.0f);
      EXPECT_EQ(object->getLocalBounds().extent.x, -4.0f);
      object->setFlipX(false);

      // A quarter turn about (10, 5) makes the 4 by 2 box 2 by 4, starting at (9, 3). The turn is
      // not exact in floats, hence the tolerance below.
      object->setRotation(90.0f);
      object->updateSpatialConfig(true);
      const std::vector<F32> turned = box(object->getWorldClip());
      const std::vector<F32> expected = {9.0f, 3.0f, 2.0f, 4.0f};
      for (U32 index = 0; index < 4; index++)
      {
         EXPECT_NEAR(turned[index], expected[index], 1e-5f);
      }
      object->setRotation(0.0f);

      // The circle's radius is half the longer side times the scale, 2 * 1.5 = 3, which gives a
      // collision box of 6 by 6 starting at (7, 2). The world clip keeps to the object's own size,
      // so the two boxes can differ.
      object->getPhysics().setCollisionDetection(o2dPhysics::DetectCircle);
      object->getPhysics().setCollisionCircleSuperscribed(false);
      object->getPhysics().setCollisionCircleScale(1.5f);
      object->updateSpatialConfig(true);
      EXPECT_EQ(object->getPhysics().getCollisionCircleRadius(), 3.0f);
      EXPECT_EQ(box(object->getCollisionClip()), std::vector<F32>({7.0f, 2.0f, 6.0f, 6.0f}));
      EXPECT_EQ(box(object->getWorldClip()), std::vector<F32>({8.0f, 4.0f, 4.0f, 2.0f}));
   }

   TEST_F(SceneSpatial, ADisabledObjectKeepsItsBoxesUntilEnabled)
   {
      o2dSceneObject* object = place(10.0f, 5.0f, 4.0f, 2.0f);
      // While the object is disabled, even an explicit update leaves the boxes alone. The new
      // position is kept and shows up with the first update after it is enabled again.
      object->setEnabledFlag(false);
      object->setPosition({100.0f, 100.0f});
      object->updateSpatialConfig(true);
      EXPECT_EQ(box(object->getWorldClip()), std::vector<F32>({8.0f, 4.0f, 4.0f, 2.0f}));
      object->setEnabledFlag(true);
      object->updateSpatialConfig(true);
      EXPECT_EQ(box(object->getWorldClip()), std::vector<F32>({98.0f, 99.0f, 4.0f, 2.0f}));
      EXPECT_EQ(inArea(RectF(97.0f, 97.0f, 5.0f, 5.0f)), Objects({object}));
   }

   TEST(SpatialHelpers, TransformsRoundTripAndToleranceTestsUseTheEpsilon)
   {
      o2dMatrix turn;
      turn.setRotation(30.0f);
      const o2dVector position(3.0f, -2.0f);
      const o2dVector local(1.5f, 0.25f);
      // The inverse of a rotation is its transpose, so the way back takes the transposed matrix
      // and no general inverse.
      const o2dVector back =
         transformWorldToLocal(position, transformLocalToWorld(turn, local, position), turn.transposed());
      EXPECT_NEAR(back.x, local.x, 1e-5f);
      EXPECT_NEAR(back.y, local.y, 1e-5f);
      // The point lies one unit along x from the centre, so the result is the centre plus the
      // matrix's first column. That column is m[0] and m[2], which shows that m is stored row by
      // row.
      const o2dVector about = rotatePointAbout({2.0f, 1.0f}, turn, {1.0f, 1.0f});
      EXPECT_NEAR(about.x, 1.0f + turn.m[0], 1e-6f);
      EXPECT_NEAR(about.y, 1.0f + turn.m[2], 1e-6f);

      // The edges belong to the box, and the two ends may come in either order.
      EXPECT_TRUE(isPointInSegmentBox({0.0f, 0.0f}, {2.0f, 2.0f}, {2.0f, 1.0f}));
      EXPECT_TRUE(isPointInSegmentBox({2.0f, 2.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}));
      EXPECT_FALSE(isPointInSegmentBox({2.0f, 2.0f}, {0.0f, 0.0f}, {2.1f, 1.0f}));

      struct Segment
      {
         o2dVector start;
         o2dVector end;
         bool meets;
      };
      const Segment segments[] = {
         {{-5.0f, 0.0f}, {-1.0f, 2.0f}, false}, // wholly left
         {{0.5f, 0.5f}, {9.0f, 9.0f}, true},    // starts inside
         {{-1.0f, 0.5f}, {2.0f, 0.5f}, true},   // through
         {{-1.0f, 0.5f}, {0.5f, -1.0f}, false}, // past the corner
         {{1.0f, -1.0f}, {1.0f, 3.0f}, true},   // vertical, through
      };
      // The fourth segment's own bounds overlap the box, but it passes outside the corner at (0,
      // 0), so comparing bounds is not enough. The vertical one has no extent in x and runs along
      // the edge at x 1, which counts as meeting.
      for (const Segment& segment : segments)
      {
         EXPECT_EQ(segmentIntersectsBox(segment.start, segment.end, {0.0f, 0.0f}, {1.0f, 1.0f}), segment.meets)
            << segment.start.x << "," << segment.start.y;
         // The answer must not depend on which end comes first.
         EXPECT_EQ(segmentIntersectsBox(segment.end, segment.start, {0.0f, 0.0f}, {1.0f, 1.0f}), segment.meets);
      }

      EXPECT_TRUE(pointsEqual({0.0f, 0.0f}, {0.00009f, 0.0f}));
      EXPECT_FALSE(pointsEqual({0.0f, 0.0f}, {0.0f, 0.0002f}));
      // In floats 1.0001 lies slightly more than 0.0001 above 1, so this pair just exceeds the
      // tolerance, while half that distance does not.
      EXPECT_TRUE(floatsDiffer(1.0f, 1.0001f));
      EXPECT_FALSE(floatsDiffer(1.0f, 1.00005f));
   }
}
