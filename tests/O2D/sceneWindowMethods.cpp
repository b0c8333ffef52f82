// Scripts drive a scene window: the argument forms of its camera, area and point methods, the
// list rules of its layer and group masks, the debug banner's colour forms, the hidden object,
// the mouse switches and fields, and the refusals with their messages.
#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dSceneObject.h"
#include "O2D/o2dSceneWindow.h"
#include "support/consoleCapture.h"
#include "support/guiTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
   using Texts = std::vector<std::string>;

   // A 200 x 150 window "View" showing the scene graph "Scene".
   class SceneWindowMethods : public GuiTest
   {
   protected:
      // The window is sized before it is given its scene, and the tests count on this size: 200 x
      // 150 pixels over a 100 x 75 area means 2 pixels to a unit.
      void SetUp() override
      {
         GuiTest::SetUp();
         mGraph = make<o2dSceneGraph>("Scene");
         mWindow = make<o2dSceneWindow>("View");
         mWindow->resizeTo(Point2I(0, 0), Point2I(200, 150));
         mWindow->setSceneGraph(mGraph);
      }

      // A new capture is opened for each call, before the script runs, so the list holds that
      // script's messages and none from earlier calls.
      static Texts messages(const std::string& script)
      {
         ConsoleCapture capture;
         run(script);
         return capture.texts();
      }

      // Gives position and size, not two corners, with %g so that whole numbers print without
      // decimals.
      static std::string areaText(const RectF& area)
      {
         char text[128];
         std::snprintf(text, sizeof(text), "%g %g %g %g", area.point.x, area.point.y, area.extent.x, area.extent.y);
         return text;
      }

      // Scripts reach these two objects by their names, Scene and View, while the tests read the
      // results through the pointers.
      SimObjectPtr<o2dSceneGraph> mGraph;
      SimObjectPtr<o2dSceneWindow> mWindow;
   };

   // Two corners may be given in either order, as one string, two strings or four numbers. Both
   // areas start at the smaller corner, but the target's width and height are each one more than
   // the difference.
   TEST_F(SceneWindowMethods, TheCornerFormsSetTheCurrentAreaAndATargetOneUnitLarger)
   {
      const char* forms[] = {"\"10 20 0 0\"", "\"10 20\", \"0 0\"", "10, 20, 0, 0", "\"0 0 10 20\""};
      for (const char* form : forms)
      {
         SCOPED_TRACE(form);
         // A different area is set first, so a form that did nothing could not pass on the result
         // of the one before.
         run(std::string("View.setCurrentCameraArea(1, 1, 2, 2); View.setCurrentCameraArea(") + form + ");");
         EXPECT_EQ(areaText(mWindow->getCurrentCameraArea()), "0 0 10 20");
         // The script method answers with two corners, unlike areaText(). The two agree here
         // because the first corner is at 0, 0.
         EXPECT_EQ(run("return View.getCurrentCameraArea();"), "0.000000 0.000000 10.000000 20.000000");
         run(std::string("View.setTargetCameraArea(") + form + ");");
         // From 10 x 20 the target becomes 11 x 21, still starting at 0, 0.
         EXPECT_EQ(areaText(mWindow->getTargetCamera().area), "0 0 11 21");
      }
      EXPECT_EQ(messages("View.setCurrentCameraArea(\"1 2\", 3);"),
                Texts{"o2dSceneWindow::setCurrentCameraArea() - Invalid number of parameters!"});
      EXPECT_EQ(messages("View.setTargetCameraArea(1, 2, 3);"),
                Texts{"o2dSceneWindow::setTargetCameraArea() - Invalid number of parameters!"});
      EXPECT_EQ(messages("View.setViewLimitOn(\"1 2 3\");"),
                Texts{"o2dSceneWindow::setViewLimitOn() - Invalid number of parameters!"});
      // The refused calls left the current area as the last accepted form set it.
      EXPECT_EQ(areaText(mWindow->getCurrentCameraArea()), "0 0 10 20");
   }

   TEST_F(SceneWindowMethods, ThePositionFormsMoveTheCentreAndSetTheSizeOnlyWhenGiven)
   {
      // The expected area is the centre less half the size. For "5 5 4 2" that is 5 - 2 = 3 and 5
      // - 1 = 4. In the last case the y comes from the second argument and the 6 is ignored,
      // giving 7 - 5 = 2.
      const struct
      {
         const char* arguments;
         const char* area;
      } cases[] = {
         {"\"5 5\"", "0 0 10 10"},
         {"5, 5", "0 0 10 10"},
         {"\"5 5\", \"9 9\"", "0.5 0.5 9 9"},
         {"\"5 5 4 2\"", "3 4 4 2"},
         {"5, 5, 4, 2", "3 4 4 2"},
         {"\"5 6\", 7", "0 2 10 10"},
      };
      for (const auto& c : cases)
      {
         SCOPED_TRACE(c.arguments);
         // Each case starts from a 10 x 10 area, which is the size that the forms without one must
         // keep.
         run(std::string("View.setCurrentCameraArea(0, 0, 10, 10); View.setCurrentCameraPosition(") + c.arguments +
             ");");
         EXPECT_EQ(areaText(mWindow->getCurrentCameraArea()), c.area);
      }
      EXPECT_EQ(messages("View.setCurrentCameraPosition(1, 2, 3);"),
                Texts{"o2dSceneWindow::setCurrentCameraPosition() - Invalid number of parameters!"});
      EXPECT_EQ(messages("View.setTargetCameraPosition(\"1 2 3\");"),
                Texts{"o2dSceneWindow::setTargetCameraPosition() - Invalid number of parameters!"});
      run("View.setCurrentCameraArea(0, 0, 10, 10); View.setTargetCameraPosition(\"20 20\");");
      // The target is centred on 20, 20 with a size of 10 x 10, so it starts at 20 - 5 = 15. The
      // extra unit of the corner form is not added here.
      EXPECT_EQ(areaText(mWindow->getTargetCamera().area), "15 15 10 10");
      EXPECT_EQ(run("return View.getCurrentCameraPosition() SPC View.getCurrentCameraSize();"),
                "5.000000 5.000000 10.000000 10.000000");
   }

   // Each number in a list sets one bit. A number outside 0 to 31 is skipped with a message and
   // the rest still count, whereas a list with no number in it is refused and the old mask stays.
   TEST_F(SceneWindowMethods, LayerAndGroupListsSkipNumbersOutsideTheRangeWithAMessage)
   {
      EXPECT_EQ(messages("View.setRenderLayers(\"0 3 40\");"),
                Texts{"o2dSceneWindow::setRenderLayers() - Invalid layer specified (40); skipped!"});
      // Layers 0 and 3 give 1 + 8 = 9; the 40 adds nothing.
      EXPECT_EQ(run("return View.getRenderLayerMask();"), "9");
      run("View.setRenderLayers(31);");
      EXPECT_EQ(mWindow->getRenderLayerMask(), 0x80000000U);
      run("View.setRenderLayers(0, 3);");
      EXPECT_EQ(run("return View.getRenderLayerMask();"), "9");
      EXPECT_EQ(messages("View.setRenderGroups(1, -1, \"2 4\");"),
                Texts{"o2dSceneWindow::setRenderGroups() - Invalid group specified (-1); skipped!"});
      // Groups 1 and 2 give 2 + 4 = 6. When several arguments are given, each counts for one
      // number, so the 4 inside "2 4" is not used.
      EXPECT_EQ(run("return View.getRenderGroupMask();"), "6");
      EXPECT_EQ(messages("View.setRenderGroups(\"\");"),
                Texts{"o2dSceneWindow::setRenderGroups() - Invalid number of parameters!"});
      EXPECT_EQ(run("return View.getRenderGroupMask();"), "6");

      run("View.setObjectMouseEventLayerFilter(\"1 2\"); View.setObjectMouseEventGroupFilter(5);");
      EXPECT_EQ(mWindow->getMouseEventLayerMask(), 6U);
      EXPECT_EQ(mWindow->getMouseEventGroupMask(), 32U);
      // The list has one number and it is skipped, so the call goes through with an empty mask.
      // This differs from the blank list below, which is refused and leaves the layer mask at 6.
      EXPECT_EQ(messages("View.setObjectMouseEventGroupFilter(32);"),
                Texts{"o2dSceneWindow::setObjectMouseEventGroupFilter() - Invalid group specified (32); skipped!"});
      EXPECT_EQ(mWindow->getMouseEventGroupMask(), 0U);
      EXPECT_EQ(messages("View.setObjectMouseEventLayerFilter(\" \");"),
                Texts{"o2dSceneWindow::setObjectMouseEventLayerFilter() - Invalid number of parameters!"});
      EXPECT_EQ(mWindow->getMouseEventLayerMask(), 6U);
   }

   // The layer mask comes first and the group mask second. Leaving out the second keeps the 12 set
   // before, and -1 sets all 32 bits.
   TEST_F(SceneWindowMethods, RenderMasksWithOneArgumentKeepTheGroupMask)
   {
      run("View.setRenderMasks(3, 12); View.setRenderMasks(5);");
      EXPECT_EQ(run("return View.getRenderLayerMask() SPC View.getRenderGroupMask();"), "5 12");
      run("View.setRenderMasks(-1, -1);");
      EXPECT_EQ(mWindow->getRenderLayerMask(), ~0U);
   }

   TEST_F(SceneWindowMethods, TheDebugBannerTakesItsColoursInEachFormAndRefusesShortOnes)
   {
      // Both colours go into one text, the text colour before the slash and the banner colour
      // after it, so that a case also shows what happened to the colour it did not name.
      const auto colours = [this] {
         const ColorF& t = mWindow->getDebugTextColour();
         const ColorF& b = mWindow->getDebugBannerColour();
         char text[160];
         std::snprintf(text, sizeof(text), "%g %g %g %g / %g %g %g %g", t.red, t.green, t.blue, t.alpha, b.red,
                       b.green, b.blue, b.alpha);
         return std::string(text);
      };
      // A colour left out goes back to its default: the fourth case follows one that set the
      // banner to blue, yet expects grey. An alpha left out becomes 1 and a fifth element is
      // ignored. Of seven loose numbers, three go to the text and four to the banner; eight split
      // evenly.
      const struct
      {
         const char* arguments;
         const char* colours;
      } cases[] = {
         {"", "0 0 0 1 / 0.5 0.5 0.5 0.2"},
         {", \"1 0 0\", \"0 1 0 0.5\"", "1 0 0 1 / 0 1 0 0.5"},
         {", \"1 0 0 0.25 9\", \"0 0 1\"", "1 0 0 0.25 / 0 0 1 1"},
         {", 1, 0, 0", "1 0 0 1 / 0.5 0.5 0.5 0.2"},
         {", 1, 0, 0, 0.5", "1 0 0 0.5 / 0.5 0.5 0.5 0.2"},
         {", 1, 0, 0, 0, 1, 0", "1 0 0 1 / 0 1 0 1"},
         {", 1, 0, 0, 0, 1, 0, 0.3", "1 0 0 1 / 0 1 0 0.3"},
         {", 1, 0, 0, 0.5, 0, 0, 1, 0.7", "1 0 0 0.5 / 0 0 1 0.7"},
      };
      for (const auto& c : cases)
      {
         SCOPED_TRACE(c.arguments);
         run(std::string("View.setDebugBanner(Arial, 12") + c.arguments + ");");
         EXPECT_EQ(colours(), c.colours);
      }
      // Colours that differ from the defaults are set first, so a refused call that fell back to
      // the defaults would show up as well.
      run("View.setDebugBanner(Arial, 12, \"0.1 0.2 0.3\", \"0.4 0.5 0.6\");");
      const std::string before = colours();
      EXPECT_EQ(messages("View.setDebugBanner(Arial, 12, \"1 1 1\");"),
                Texts{"o2dSceneWindow::setDebugBanner() - Invalid debug banner colour specified; Must be at least "
                      "three elements! (1 1 1)"});
      EXPECT_EQ(messages("View.setDebugBanner(Arial, 12, \"1 1 1\", \"1 1\");"),
                Texts{"o2dSceneWindow::setDebugBanner() - Invalid debug banner colour specified; Must be at least "
                      "three elements! (1 1 1)"});
      EXPECT_EQ(messages("View.setDebugBanner(Arial, 12, \"1 1\", \"1 1 1\");"),
                Texts{"o2dSceneWindow::setDebugBanner() - Invalid debug text colour specified; Must be at least "
                      "three elements! (1 1)"});
      // A refusal changes neither colour, even when one of the two was given properly.
      EXPECT_EQ(colours(), before);
   }

   // With no more than the object given, the camera jumps to it. With a force of 5 and false as
   // the last argument it is mounted too, but stays where it was until the scene moves it.
   TEST_F(SceneWindowMethods, MountingWithOnlyTheObjectCentresTheCameraAtOnce)
   {
      o2dSceneObject* target = make<o2dSceneObject>("Target");
      target->setPosition({30.0f, 40.0f});
      mGraph->addToScene(target);
      run("View.setCurrentCameraArea(0, 0, 20, 10); View.mount(Target);");
      EXPECT_EQ(run("return View.getIsCameraMounted() SPC View.getCurrentCameraPosition();"),
                "1 30.000000 40.000000");

      run("View.dismount(); View.setCurrentCameraArea(0, 0, 20, 10); View.mount(Target, \"0 0\", 5, false);");
      // The camera is still at the centre of its own area, 20 / 2 = 10 and 10 / 2 = 5, and not at
      // the target's 30, 40.
      EXPECT_EQ(run("return View.getIsCameraMounted() SPC View.getCurrentCameraPosition();"),
                "1 10.000000 5.000000");
      // The refusals cover an unknown name, an offset of three numbers, and one argument too many.
      EXPECT_EQ(messages("View.mount(Nowhere);"),
                Texts{"o2dSceneWindow::mount() - Couldn't find/Invalid object 'Nowhere'."});
      EXPECT_EQ(messages("View.mount(Target, \"1 2 3\");"),
                Texts{"o2dSceneWindow::mount() - Invalid number of parameters!"});
      EXPECT_EQ(messages("View.mount(Target, \"0 0\", 1, 1, 1);"),
                Texts{"o2dSceneWindow::mount() - Invalid number of parameters!"});
   }

   TEST_F(SceneWindowMethods, PointsConvertByTheViewOfTheLastFrame)
   {
      run("View.setCurrentCameraArea(0, 0, 100, 75);");
      // Drawing fixes the view that the conversions use, here 200 x 150 pixels for 100 x 75 units.
      mWindow->onRender(Point2I(0, 0), RectI(0, 0, 200, 150));
      // Not drawn yet: the conversions keep to the view drawn.
      run("View.setCurrentCameraArea(0, 0, 10, 10);");
      // At 2 pixels to a unit, window point 100, 50 is world point 50, 25, and the call after it
      // goes the other way. Had the new 10 x 10 area been used, x would have come out as 5.
      EXPECT_EQ(run("return View.getWorldPoint(\"100 50\");"), "50.000000 25.000000");
      EXPECT_EQ(run("return View.getWindowPoint(50, 25);"), "100.000000 50.000000");
      // The points are world points, converted before they are tested. 99.75 becomes pixel 199.5
      // and is inside, while 100 becomes 200 and is out: the low edges belong to the window, the
      // high edges do not.
      const struct
      {
         const char* point;
         const char* inside;
      } cases[] = {
         {"0, 0", "1"}, {"-0.25, 0", "0"}, {"99.75, 74.75", "1"}, {"100, 10", "0"}, {"10, 75", "0"}, {"\"50 50\"", "1"},
      };
      for (const auto& c : cases)
      {
         SCOPED_TRACE(c.point);
         EXPECT_EQ(run(std::string("return View.getIsWindowPoint(") + c.point + ");"), c.inside);
      }
      ConsoleCapture capture;
      // A refused test answers 0, which cannot be told from a point outside the window except by
      // the message.
      EXPECT_EQ(run("return View.getIsWindowPoint(\"1 2 3\");"), "0");
      EXPECT_EQ(run("return View.getWorldPoint(\"1 2\", 3);"), "");
      EXPECT_EQ(run("return View.getWindowPoint(\"1\");"), "");
      EXPECT_EQ(run("return View.getCanvasPoint(\"1 2 3\");"), "");
      EXPECT_EQ(capture.texts(), (Texts{"o2dSceneWindow::getIsWindowPoint() - Invalid number of parameters!",
                                        "o2dSceneWindow::getWorldPoint() - Invalid number of parameters!",
                                        "o2dSceneWindow::getWindowPoint() - Invalid number of parameters!",
                                        "o2dSceneWindow::getCanvasPoint() - Invalid number of parameters!"}));
   }

   // A canvas point adds up the positions on the way to the top: x is 1 + 5 + 30 = 36 and y is 2 +
   // 6 + 40 = 48. The window's extents stay relative to its parent, so they report 5, 6.
   TEST_F(SceneWindowMethods, CanvasPointsAddThePlacesOfTheWindowAndItsParents)
   {
      run("new GuiControl(Holder) { Position = \"30 40\"; Extent = \"400 400\"; }; Holder.add(View);"
          "View.resize(5, 6, 200, 150);");
      EXPECT_EQ(run("return View.getCanvasPoint(1, 2) SPC View.getWindowExtents();"), "36 48 5 6 200 150");
      EXPECT_EQ(run("return View.getCanvasPoint(\"1 2\");"), "36 48");
   }

   TEST_F(SceneWindowMethods, TheSceneIsSetByNameAndRefusedForOtherObjects)
   {
      make<o2dSceneObject>("Thing");
      // Thing exists but is no scene graph, and it gets the same message as a missing name. The
      // window keeps the scene it had.
      EXPECT_EQ(messages("View.setSceneGraph(Thing);"),
                Texts{"o2dSceneWindow::setSceneGraph() - Couldn't find object 'Thing'."});
      EXPECT_EQ(run("return View.getSceneGraph() == Scene.getId();"), "1");
      // Called without an argument, the method takes the scene away, just as resetSceneGraph()
      // does further down.
      run("View.setSceneGraph();");
      EXPECT_EQ(run("return View.getSceneGraph();"), "");
      run("View.setSceneGraph(Scene);");
      EXPECT_EQ(mWindow->getSceneGraph(), mGraph.getObject());
      run("View.resetSceneGraph();");
      EXPECT_EQ(mWindow->getSceneGraph(), nullptr);
   }

   TEST_F(SceneWindowMethods, TheHiddenObjectIsClearedByAnythingButASceneObjectAndByItsDeletion)
   {
      make<o2dSceneObject>("Thing");
      EXPECT_EQ(run("return View.setDontRenderObject(Thing) SPC (View.getDontRenderObject() == Thing.getId());"), "1 1");
      // The call answers 1 even though no such object exists, because an unknown name is a way to
      // clear the setting.
      EXPECT_EQ(run("return View.setDontRenderObject(nosuch) SPC View.getDontRenderObject();"), "1 0");
      // Thing has to be set again here, as the call above cleared it; otherwise its deletion would
      // prove nothing.
      run("View.setDontRenderObject(Thing); Thing.delete();");
      EXPECT_EQ(run("return View.getDontRenderObject();"), "0");
   }

   TEST_F(SceneWindowMethods, CameraMovesAndTheirModeAreSetByScript)
   {
      run("View.setCameraInterpolationMode(linear);");
      EXPECT_EQ(mWindow->getInterpolationMode(), S32(o2dSceneWindow::Linear));
      // An unknown mode is not ignored: it replaces the linear mode just set with Sigmoid.
      run("View.setCameraInterpolationMode(bouncy);");
      EXPECT_EQ(mWindow->getInterpolationMode(), S32(o2dSceneWindow::Sigmoid));
      // The corners 10 and 19 are chosen for the extra unit of the target form: 19 - 10 + 1 = 10,
      // so the target is as large as the current area and the move changes its place alone.
      run("View.setCameraInterpolationTime(0.5); View.setCurrentCameraArea(0, 0, 10, 10);"
          "View.setTargetCameraArea(10, 10, 19, 19); View.startCameraMove();");
      // No tick runs in this test, so the half-second move is still at its start until
      // completeCameraMove() jumps to the end.
      EXPECT_EQ(run("return View.getIsCameraMoving();"), "1");
      EXPECT_EQ(mWindow->getInterpolationTime(), 0.5f);
      run("View.completeCameraMove();");
      EXPECT_EQ(run("return View.getIsCameraMoving() SPC View.getCurrentCameraArea();"),
                "0 10.000000 10.000000 20.000000 20.000000");
      // A time of 0 makes the way back immediate, to the area from which the move started.
      run("View.undoCameraMove(0);");
      EXPECT_EQ(areaText(mWindow->getCurrentCameraArea()), "0 0 10 10");
      run("View.setCurrentCameraZoom(2); View.setTargetCameraZoom(4); View.startCameraShake(3, 1);");
      // The comparison is made in script, so the test does not depend on how the zoom is printed.
      EXPECT_EQ(run("return View.getCurrentCameraZoom() == 2;"), "1");
      EXPECT_EQ(mWindow->getTargetCamera().zoom, 4.0f);
      EXPECT_TRUE(mWindow->isShaking());
      run("View.stopCameraShake();");
      EXPECT_FALSE(mWindow->isShaking());
   }

   // Fields and methods must reach the same switches, so values are written through one and read
   // through the other, first one way and then back. Each switch changes from its default and
   // returns to it.
   TEST_F(SceneWindowMethods, TheMouseSwitchesAreFieldsAndMethods)
   {
      EXPECT_EQ(run("return View.lockMouse SPC View.useWindowMouseEvents SPC View.useObjectMouseEvents;"), "0 1 0");
      run("View.lockMouse = true; View.useWindowMouseEvents = false; View.useObjectMouseEvents = 1;");
      EXPECT_EQ(run("return View.getLockMouse() SPC View.getUseWindowMouseEvents() SPC View.getUseObjectMouseEvents();"),
                "1 0 1");
      run("View.setLockMouse(0); View.setUseWindowMouseEvents(1); View.setUseObjectMouseEvents(0); View.setModal(1);");
      EXPECT_EQ(run("return View.lockMouse SPC View.useWindowMouseEvents SPC View.useObjectMouseEvents SPC "
                    "View.isModal();"),
                "0 1 0 1");
      // The group mask comes first here and the layer mask second, the reverse of
      // setRenderMasks(). The different values 3 and 12 would show a mix-up.
      run("View.setObjectMouseEventFilter(3, 12, true);");
      EXPECT_EQ(mWindow->getMouseEventGroupMask(), 3U);
      EXPECT_EQ(mWindow->getMouseEventLayerMask(), 12U);
      EXPECT_TRUE(mWindow->getMouseEventUseInvisible());
      // As a mask, -1 sets every bit. The invisible switch is then turned off by its own method.
      run("View.setObjectMouseEventFilter(-1, -1); View.setObjectMouseEventInvisibleFilter(0);");
      EXPECT_EQ(mWindow->getMouseEventGroupMask(), ~0U);
      EXPECT_FALSE(mWindow->getMouseEventUseInvisible());
      // The names without a side cover both keys: SHIFT is 3 and contains the 1 of LSHIFT, and ALT
      // is 48 and contains the 32 of RALT. A script can test for either key with one mask.
      EXPECT_EQ(run("return $EventModifier::LSHIFT SPC $EventModifier::SHIFT SPC $EventModifier::CTRL SPC "
                    "$EventModifier::RALT SPC $EventModifier::ALT;"),
                "1 3 12 32 48");
   }
}
