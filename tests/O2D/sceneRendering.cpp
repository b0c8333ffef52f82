// Drawing a scene through a window over a recording GL table: the projection of the camera's view,
// the layers drawn back to front with a flush after each, what is counted but not drawn, the
// draw-order commands, the window's camera, its moves, shake and mount, and "onExtentChange".
#include "O2D/o2dQuadBatch.h"
#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dSceneObject.h"
#include "O2D/o2dSceneWindow.h"
#include "support/guiTestFixture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace
{
   // A function-local static, so the log outlives each test and SetUp has to clear it. Object
   // names and "flush" entries share the one vector, which lets a test check their order relative
   // to each other.
   std::vector<std::string>& drawLog()
   {
      static std::vector<std::string> log;
      return log;
   }

   // Counts its flushes in the draw log; objects queue one quad each.
   class LoggingBatch : public o2dQuadBatch
   {
   public:
      // Raises the count kept by the base class and draws nothing. The expected logs hold no
      // "flush" for layers in which nothing was queued, so an object that skipped this call would
      // also lose the flush after its layer.
      void queue() { mQueuedQuads++; }

   protected:
      // Stands in for the GL work of a real batch: the entry marks the moment at which the scene
      // sent the queued quads out.
      void drawQueued() override { drawLog().push_back("flush"); }
   };

   // Makes and registers the batch on the first call only; later calls, one from each SetUp and
   // one from each drawn object, get the same instance. It is not deleted here, so the pointer
   // handed to registerQuadBatch stays valid from test to test.
   LoggingBatch& loggingBatch()
   {
      static LoggingBatch* batch = []
      {
         auto* made = new LoggingBatch();
         registerQuadBatch(made);
         return made;
      }();
      return *batch;
   }

   // Notes its name when drawn; held back from its first integration when asked.
   class DrawnObject : public o2dSceneObject
   {
   public:
      // The name is logged before the quad is queued, so it stands ahead of the flush that ends
      // its layer. The two rectangles are ignored, as culling has already happened when this is
      // called.
      void renderObject(const RectF&, const RectF&) override
      {
         drawLog().push_back(getName());
         loggingBatch().queue();
      }
      // With holdBack set, the base integration is skipped and the object stays in the scene as
      // one that has never been ticked. Otherwise it behaves as an ordinary scene object.
      void integrateObject(F32 sceneTime, F32 elapsed, o2dDebugStats& stats) override
      {
         if (!holdBack)
         {
            o2dSceneObject::integrateObject(sceneTime, elapsed, stats);
         }
      }
      // Has to be set before the object is added to the scene to cover its first integration, so
      // the layer test builds its held object by hand instead of calling place().
      bool holdBack = false;
   };

   class SceneRendering : public GuiTest
   {
   protected:
      // The base SetUp comes first because make() and the recording GL table belong to it. The
      // graph is made before the window, which is then attached to it.
      void SetUp() override
      {
         GuiTest::SetUp();
         drawLog().clear();
         loggingBatch();
         mGraph = make<o2dSceneGraph>("DrawnScene");
         // The scene's own tile map draws nothing; hidden, it is not counted either.
         mGraph->getGlobalTileMap()->setVisible(false);
         mWindow = make<o2dSceneWindow>("DrawnWindow");
         // With the starting camera area of 100 by 75 units, 200 by 150 pixels gives half a unit
         // per pixel on both axes. The projection and shake numbers below depend on this size.
         mWindow->resizeTo(Point2I(0, 0), Point2I(200, 150));
         mWindow->setSceneGraph(mGraph);
      }

      // Size, position and layer are set before addToScene, so the object enters the scene with
      // its final box and layer. The position is the centre: at x -52 with width 4 it covers -54
      // to -50.
      DrawnObject* place(const char* objectName, F32 x, F32 y, S32 layer)
      {
         auto* object = make<DrawnObject>(objectName);
         object->setSize({4.0f, 4.0f});
         object->setPosition({x, y});
         object->setLayer(layer);
         mGraph->addToScene(object);
         return object;
      }

      // Clears the recorded GL calls, so callsTo() sees this frame alone. The draw log is left as
      // it is, and a test that compares several frames clears it between them.
      void draw(const RectI& updateRect = RectI(0, 0, 200, 150))
      {
         mGL.calls.clear();
         mWindow->onRender(Point2I(0, 0), updateRect);
      }

      // Returns the arguments of the last glOrtho call as numbers, or an empty vector if there was
      // none. Parsing starts after the opening bracket.
      std::vector<double> ortho() const
      {
         const std::vector<std::string> calls = mGL.callsTo("glOrtho");
         std::vector<double> values;
         if (!calls.empty())
         {
            std::istringstream text(calls.back().substr(calls.back().find('(') + 1));
            double value = 0.0;
            char separator = 0;
            while (text >> value)
            {
               values.push_back(value);
               // Swallows the comma after a number, or the closing bracket after the last one.
               // After that bracket the next read of a number fails, which ends the loop.
               text >> separator;
            }
         }
         return values;
      }

      SimObjectPtr<o2dSceneGraph> mGraph;
      SimObjectPtr<o2dSceneWindow> mWindow;
   };

   using Texts = std::vector<std::string>;

   TEST_F(SceneRendering, AFullUpdateRectangleProjectsTheViewAndPartOfItProjectsThatPart)
   {
      // The window starts on the area (-50, -37.5, 100, 75).
      draw();
      // The order is left, right, bottom, top, near, far. Bottom is the larger y, so world y grows
      // down the window.
      EXPECT_EQ(ortho(), std::vector<double>({-50, 50, 37.5, -37.5, 0, 32}));
      // The right half starts at pixel 100, which is -50 + 100 * 0.5 = 0 in world units, so only
      // the left bound changes.
      draw(RectI(100, 0, 100, 150));
      EXPECT_EQ(ortho(), std::vector<double>({0, 50, 37.5, -37.5, 0, 32}));
      EXPECT_FALSE(mGL.callsTo("glViewport").empty());
   }

   TEST_F(SceneRendering, LayersAreDrawnBackToFrontWithAFlushAfterEach)
   {
      place("FrontFive", 0.0f, 0.0f, 5);
      place("BackThirtyOne", 1.0f, 0.0f, 31);
      // Shares layer 5 with FrontFive, so its absence from the log comes from the missing
      // integration and not from its layer.
      DrawnObject* held = make<DrawnObject>("NotTickedYet");
      held->holdBack = true;
      held->setSize({4.0f, 4.0f});
      held->setLayer(5);
      mGraph->addToScene(held);
      // Its box ends exactly at the view's left edge.
      place("TouchingEdge", -52.0f, 0.0f, 5);

      draw();
      EXPECT_EQ(drawLog(), Texts({"BackThirtyOne", "flush", "FrontFive", "flush"}));
      const o2dDebugStats& stats = mGraph->getCurrentDebugStats();
      // Counted are BackThirtyOne, FrontFive and the held object. TouchingEdge would make four,
      // but a box that only touches the view does not overlap it and is culled before the count.
      EXPECT_EQ(stats.potentialRender, 3U) << "the held object is counted";
      EXPECT_EQ(stats.actualRender, 2U);
      EXPECT_FLOAT_EQ(stats.renderHitPercent, 100.0f / 3.0f * 2.0f);
   }

   TEST_F(SceneRendering, LayerSortsOrderByTheirKeys)
   {
      // HighZ is made first and so has the lower serial id, while its ZLevel is the higher. The
      // first expectation can therefore only come from sorting by ZLevel, not by age.
      DrawnObject* high = place("HighZ", 0.0f, 0.0f, 2);
      DrawnObject* low = place("LowZ", 0.0f, 5.0f, 2);
      run("HighZ.ZLevel = 3; LowZ.ZLevel = -1;");
      draw();
      EXPECT_EQ(drawLog(), Texts({"LowZ", "HighZ", "flush"}));

      drawLog().clear();
      // The minus sign puts larger y first: LowZ at 5, then HighZ at 0. That equals the ZLevel
      // order, so the plain "Y Axis" case after it is the one that shows the mode took effect.
      run("DrawnScene.layerSortMode2 = \"-Y Axis\";");
      draw();
      EXPECT_EQ(drawLog(), Texts({"LowZ", "HighZ", "flush"}));
      drawLog().clear();
      run("DrawnScene.layerSortMode2 = \"Y Axis\";");
      draw();
      EXPECT_EQ(drawLog(), Texts({"HighZ", "LowZ", "flush"}));
      drawLog().clear();
      run("DrawnScene.layerSortMode2 = \"Normal\";");
      draw();
      EXPECT_EQ(drawLog(), Texts({"HighZ", "LowZ", "flush"})) << "by serial id";
      (void)high;
      (void)low;
   }

   TEST_F(SceneRendering, DrawOrderCommandsShiftSerialIdsAndLayers)
   {
      EXPECT_EQ(o2dSceneGraph::getDrawOrderCommand("forward"), o2dSceneGraph::DrawOrderForward);
      EXPECT_EQ(o2dSceneGraph::getDrawOrderCommand("Sideways"), o2dSceneGraph::DrawOrderInvalid);

      DrawnObject* alone = place("Alone", 0.0f, 0.0f, 3);
      // An object alone in its layer has nothing to move past, so each of the values 0 to 3
      // reports that nothing changed.
      for (S32 command = 0; command < 4; command++)
      {
         EXPECT_FALSE(mGraph->setLayerDrawOrder(alone, o2dSceneGraph::DrawOrderCommand(command))) << command;
      }

      DrawnObject* second = place("Second", 0.0f, 0.0f, 3);
      EXPECT_FALSE(mGraph->setLayerDrawOrder(second, o2dSceneGraph::DrawOrderFront)) << "already in front";
      // Moving to the front works by serial id: Alone was made first and had the lower one, and
      // ends with the higher.
      EXPECT_TRUE(mGraph->setLayerDrawOrder(alone, o2dSceneGraph::DrawOrderFront));
      EXPECT_GT(alone->getSerialId(), second->getSerialId());
      // Serial ids decide the drawing order only in this sort mode. The object in front is drawn
      // last.
      run("DrawnScene.layerSortMode3 = \"Normal\";");
      draw();
      EXPECT_EQ(drawLog(), Texts({"Second", "Alone", "flush"}));

      DrawnObject* deep = place("Deep", 0.0f, 0.0f, 5);
      // Across the whole scene, the front means layer 0 and, within it, a serial id above that of
      // the scene's own tile map.
      EXPECT_TRUE(mGraph->setSceneDrawOrder(deep, o2dSceneGraph::DrawOrderFront));
      EXPECT_EQ(deep->getLayer(), 0);
      EXPECT_GT(deep->getSerialId(), mGraph->getGlobalTileMap()->getSerialId());
      // Second lies behind Alone in layer 3, so the first step forward stays in that layer. The
      // next one finds nothing ahead there, passes the empty layers 2 and 1, and lands in layer 0,
      // where Deep now is.
      EXPECT_TRUE(mGraph->setSceneDrawOrder(second, o2dSceneGraph::DrawOrderForward));
      EXPECT_GT(second->getSerialId(), alone->getSerialId());
      EXPECT_TRUE(mGraph->setSceneDrawOrder(second, o2dSceneGraph::DrawOrderForward));
      EXPECT_EQ(second->getLayer(), 0) << "past the front of its layer, over the empty ones, into the next";
   }

   TEST_F(SceneRendering, TheBannerComesWithDebugModeZeroAndWindowsWithoutAGraphDrawNothing)
   {
      place("Banner", 0.0f, 0.0f, 1);
      run("DrawnScene.DebugRendering = 1;");
      draw();
      const std::vector<std::string> quads = mGL.callsTo("glVertex2i");
      // Four vertices are a single quad. The third one is its far corner: the window's full width
      // of 200, and a height worked out from the debug font, so the check holds for other font
      // sizes.
      ASSERT_EQ(quads.size(), 4U);
      const S32 height = S32(mWindow->getDebugFont()->getHeight());
      EXPECT_EQ(quads[2], "glVertex2i(200, " + std::to_string(10 * height + 16) + ")");
      // The graph knows its window only while that window is being drawn.
      EXPECT_EQ(mGraph->getCurrentRenderWindow(), nullptr);

      // draw() empties the call list first, so the empty list shows that a window without a graph
      // makes no GL call at all.
      mWindow->resetSceneGraph();
      draw();
      EXPECT_TRUE(mGL.calls.empty());
   }

   TEST_F(SceneRendering, AHiddenObjectIsLeftOutOfOneWindowOnly)
   {
      DrawnObject* object = place("Hidden", 0.0f, 0.0f, 1);
      mWindow->setDontRenderObject(object);
      draw();
      EXPECT_EQ(drawLog(), Texts());
      EXPECT_TRUE(object->getVisible());
      // The window was told to skip an object that no longer exists. The draw after this has no
      // expectation of its own; it only has to get through.
      object->deleteObject();
      draw();
   }

   // A frame drawn after a parent moved its children in a tick finds them where they now are.
   TEST_F(SceneRendering, ChildrenAreDrawnWhereTheirParentTookThemInTheTick)
   {
      // At y 200 both objects are far below the view, which ends at 37.5, so the first frame must
      // log nothing.
      DrawnObject* carrier = place("Carrier", 0.0f, 200.0f, 1);
      DrawnObject* rider = place("Rider", 0.0f, 200.0f, 2);
      rider->setSize({1.0f, 1.0f});
      run("Rider.mount(Carrier, 0, 0.5);");
      mGraph->interpolateTick(0.0f);
      mGraph->processTick();
      draw();
      EXPECT_TRUE(drawLog().empty());
      // Guards the premise: the rider must be one that gets its place from its mount alone, or the
      // rest would test another path.
      ASSERT_TRUE(rider->onlyFollowsMount());

      // A tick lasts 0.032 seconds, so -6250 units per second moves the carrier by -200, from y
      // 200 to 0. If the rider's box still stood at its old place when culling ran, the rider
      // would be missing from the log.
      carrier->getPhysics().setGrossLinearVelocity(o2dVector(0.0f, -6250.0f));
      mGraph->interpolateTick(0.0f);
      mGraph->processTick();
      draw();
      EXPECT_EQ(drawLog(), Texts({"Rider", "flush", "Carrier", "flush"}));
   }

   TEST_F(SceneRendering, HugePositionsAndBadBinsStillTickAndDraw)
   {
      // A layout the graph refuses, so the scene goes on with the bins it had.
      mGraph->initialise(-1.0f, 0, true, true);
      place("FarAway", FLT_MAX, FLT_MAX, 1);
      place("Near", 0.0f, 0.0f, 1)->setSize({FLT_MAX, FLT_MAX});
      // This area ends at 0 on both axes. Near, centred on the origin, still overlaps it, which is
      // why something must be drawn.
      mWindow->setCurrentCameraArea(RectF(-FLT_MAX, -FLT_MAX, FLT_MAX, FLT_MAX));
      for (U32 index = 0; index < 3; index++)
      {
         mGraph->interpolateTick(0.0f);
         mGraph->processTick();
         draw();
      }
      EXPECT_FALSE(drawLog().empty());
   }

   // ---- Camera ---------------------------------------------------------------------------------------

   std::vector<F32> box(const RectF& rect)
   {
      return {rect.point.x, rect.point.y, rect.extent.x, rect.extent.y};
   }

   // The view keeps the centre of the area and divides its extent by the zoom. At zoom 2, the area
   // of 100 by 75 centred on (50, 37.5) becomes 50 by 37.5 starting at (25, 18.75).
   TEST_F(SceneRendering, ZoomAndViewLimitsPlaceTheView)
   {
      EXPECT_EQ(box(mWindow->getCurrentCameraArea()), std::vector<F32>({-50, -37.5f, 100, 75}));
      struct Case
      {
         RectF area;
         F32 zoom;
         std::vector<F32> view;
      };
      // The last two rows show an extent held to at least 1. At zoom 0 the view starts at the
      // centre itself; at -1 the start is worked out from the negative extent, 50 + 50 = 100,
      // before the extent is raised to 1.
      const Case cases[] = {
         {RectF(0, 0, 100, 75), 2.0f, {25, 18.75f, 50, 37.5f}},
         {RectF(0, 0, 100, 75), 0.5f, {-50, -37.5f, 200, 150}},
         {RectF(0, 0, 100, 75), 0.0f, {50, 37.5f, 1, 1}},
         {RectF(0, 0, 100, 75), -1.0f, {100, 75, 1, 1}},
      };
      for (const Case& c : cases)
      {
         o2dSceneWindow::CameraView camera;
         camera.area = c.area;
         camera.zoom = c.zoom;
         mWindow->calculateCameraView(camera);
         EXPECT_EQ(box(camera.viewArea), c.view) << c.zoom;
      }

      o2dSceneWindow::CameraView camera;
      camera.area = RectF(-10, 5, 100, 50);
      // A limit slides the view without resizing it: from -10 up to 0, and from 150 back to 100,
      // so that its right edge meets 200.
      mWindow->setViewLimit({0, 0}, {200, 200});
      mWindow->calculateCameraView(camera);
      EXPECT_EQ(box(camera.viewArea), std::vector<F32>({0, 5, 100, 50}));
      camera.area = RectF(150, 5, 100, 50);
      mWindow->calculateCameraView(camera);
      EXPECT_EQ(box(camera.viewArea), std::vector<F32>({100, 5, 100, 50}));
      // The limit is now smaller than the view of 100, so the view is centred on it: 25 - 50 =
      // -25.
      mWindow->setViewLimit({0, 0}, {50, 50});
      mWindow->calculateCameraView(camera);
      EXPECT_EQ(camera.viewMin.x, -25.0f);

      // A window of no width divides by nothing.
      mWindow->resizeTo(Point2I(0, 0), Point2I(0, 0));
      mWindow->calculateCameraView(camera);
      EXPECT_TRUE(std::isfinite(camera.viewScale.x));
   }

   TEST_F(SceneRendering, WindowAndWorldPointsConvertBothWays)
   {
      // An area of 37 by 11 does not have the window's proportions, so x and y are scaled
      // differently. A trip out with one axis's scale and back with the other's would miss the
      // point.
      mWindow->setCurrentCameraArea(RectF(10, 20, 37, 11));
      mWindow->setCurrentCameraZoom(1.7f);
      draw();
      const Point2F point(13.25f, 101.5f);
      const Point2F back = mWindow->worldToWindowPoint(mWindow->windowToWorldPoint(point));
      EXPECT_NEAR(back.x, point.x, 1e-3f);
      EXPECT_NEAR(back.y, point.y, 1e-3f);
   }

   TEST_F(SceneRendering, ALinearMoveIsDrawnBetweenTheLastTwoTicks)
   {
      mWindow->setInterpolationMode(o2dSceneWindow::Linear);
      mWindow->setCurrentCameraArea(RectF(0, 0, 100, 75));
      mWindow->setTargetCameraArea(RectF(100, 0, 100, 75));
      EXPECT_EQ(mWindow->getCurrentCameraArea().point.x, 0.0f) << "the target alone moves nothing";
      mWindow->startCameraMove(1.0f);
      for (U32 tick = 0; tick < 16; tick++)
      {
         mWindow->processTick();
      }
      // Sixteen ticks of 0.032 seconds cover 0.512 of the way, yet the area reads 48, the place
      // after fifteen. Right after a tick the camera still shows the previous one.
      EXPECT_NEAR(mWindow->getCurrentCameraArea().point.x, 48.0f, 1e-4f);
      // The argument is the share of a tick still to go: 0 gives the newest place, 51.2, and 0.5
      // the middle between 48 and 51.2.
      mWindow->interpolateTick(0.0f);
      EXPECT_NEAR(mWindow->getCurrentCameraArea().point.x, 51.2f, 1e-4f);
      mWindow->interpolateTick(0.5f);
      EXPECT_NEAR(mWindow->getCurrentCameraArea().point.x, 49.6f, 1e-4f);

      EXPECT_EQ(o2dSceneWindow::interpolateSigmoid(0.0f, 1.0f, 0.5f), 0.5f);
      // These values match 1 / (1 + e^(-30 * (t - 0.5))): at 0.25 the exponent is 7.5, which gives
      // about 0.00055. The curve stays flat near both ends and does most of its moving around the
      // middle.
      EXPECT_NEAR(o2dSceneWindow::interpolateSigmoid(0.0f, 1.0f, 0.25f), 0.00055278f, 1e-8f);
      EXPECT_NEAR(o2dSceneWindow::interpolateSigmoid(0.0f, 1.0f, 0.75f), 0.99944723f, 1e-7f);
   }

   TEST_F(SceneRendering, MovesKeepAHistoryOfSixtyFour)
   {
      mWindow->setCurrentCameraArea(RectF(0, 0, 10, 10));
      mWindow->startCameraMove(0.0f);
      EXPECT_EQ(mWindow->getCameraHistorySize(), 0U) << "nothing to move to";
      // One move more than the history holds. Targets 1 to 65 are pushed and the oldest goes,
      // leaving 2 to 65.
      for (S32 move = 1; move <= 65; move++)
      {
         mWindow->setTargetCameraArea(RectF(F32(move), 0, 10, 10));
         mWindow->startCameraMove(0.0f);
      }
      EXPECT_EQ(mWindow->getCameraHistorySize(), 64U);
      EXPECT_EQ(mWindow->getCameraHistory(0).area.point.x, 2.0f) << "the first move's camera dropped";
      EXPECT_EQ(mWindow->getCurrentCameraArea().point.x, 65.0f);
      // The newest entry is where the camera already stands, so the first undo seems to do nothing
      // and the second one reaches 64.
      mWindow->undoCameraMove(0.0f);
      EXPECT_EQ(mWindow->getCurrentCameraArea().point.x, 65.0f) << "an instant move pushes its target";
      mWindow->undoCameraMove(0.0f);
      EXPECT_EQ(mWindow->getCurrentCameraArea().point.x, 64.0f);
   }

   TEST_F(SceneRendering, AShakeDecaysEachTickAndOffsetsTheProjection)
   {
      mWindow->startCameraShake(10.0f, 2.0f);
      mWindow->processTick();
      // The magnitude falls evenly over the duration: 10 over 2 seconds is 5 per second, or 0.16
      // for a tick of 0.032 seconds.
      EXPECT_FLOAT_EQ(mWindow->getShakeTimeLeft(), 1.968f);
      EXPECT_FLOAT_EQ(mWindow->getShakeMagnitude(), 9.84f);
      draw();
      const o2dVector& offset = mWindow->getShakeOffset();
      // 9.84 pixels at 0.5 units per pixel, halved.
      EXPECT_LE(mAbsF(offset.x), 2.46f);
      EXPECT_LE(mAbsF(offset.y), 9.84f * 0.5f * 0.5f);
      // The whole projection is moved by the offset, so the left bound is the unshaken -50 plus
      // the offset in world units.
      EXPECT_NEAR(ortho()[0], -50.0 + offset.x, 1e-4);
      mWindow->startCameraShake(0.0f, 0.0f);
      EXPECT_FALSE(mWindow->isShaking());
   }

   TEST_F(SceneRendering, AMountedCameraClosesPartOfTheWayEachTickAndRefusesAreaChanges)
   {
      DrawnObject* target = place("Followed", 0.0f, 0.0f, 1);
      mWindow->setCurrentCameraArea(RectF(-50, -50, 100, 100));
      mWindow->mountCamera(target, {0.0f, 0.0f}, 10.0f, false);
      target->setPosition({100.0f, 0.0f});
      // The scene's tick drives the mounted camera. Two are needed because the area shows the
      // state of the tick before: the force of 10 times 0.032 seconds closes 32 of the 100 units
      // in the first, and the second makes it visible.
      mGraph->processTick();
      mGraph->processTick();
      // The first tick aims from -50 towards 50 and closes 32% of the 100.
      EXPECT_NEAR(mWindow->getCurrentCameraArea().point.x, -18.0f, 1e-4f);

      // Created only now, so that the single message counted below must come from the refused
      // call.
      ConsoleCapture console;
      mWindow->setCurrentCameraArea(RectF(0, 0, 1, 1));
      ASSERT_EQ(console.texts().size(), 1U);
      EXPECT_NE(console.texts()[0].find("Cannot use this command when camera is mounted"), std::string::npos);

      mWindow->dismount();
      ASSERT_EQ(target->getLinkPoints().size(), 1U);
      EXPECT_EQ(target->getLinkPoints()[0].useCount, 1U);
      mWindow->mountCamera(target, {0.0f, 0.0f}, 0.0f, true);
      // Deleting the target has to release the mount, or the window would go on following an
      // object that is gone.
      target->deleteObject();
      EXPECT_FALSE(mWindow->isCameraMounted());
   }

   TEST_F(SceneRendering, ResizingReportsTheRequestedExtent)
   {
      // Defined after SetUp has already resized the window, so that first resize leaves no entry.
      // The text is position, then extent, and the second entry keeps the -5 as asked for.
      run("function DrawnWindow::onExtentChange(%this, %text) { $extents = $extents @ %text @ \";\"; }");
      mWindow->resizeTo(Point2I(10, 20), Point2I(300, 200));
      mWindow->resizeTo(Point2I(0, 0), Point2I(-5, -5));
      EXPECT_EQ(variable("extents"), "10 20 300 200;0 0 -5 -5;");
   }
}
