// The canvas's content layers: control layers and scene layers stacked in creation order, their
// names as text, and the scene windows the canvas keeps until it goes.
#include "support/consoleCapture.h"
#include "support/guiTestFixture.h"

#include "O2D/o2dSceneWindow.h"
#include "core/stringTable.h"
#include "gui/core/guiCanvas.h"
#include "platform/platformWindow.h"
#include "sim/simManager.h"

namespace
{
   // Drives a canvas registered as Canvas through script calls and checks the outcome through
   // object lookups, text fields and C++ state. Each test starts on a fresh canvas, reachable both
   // through mCanvas and through the global pointer that TearDown consults. A scene layer or sub
   // window called N brings NSceneWindow and NSceneGraph with it, and the tests find these by
   // name. Several tests replace o2dSceneWindow::endLevel in script to record the order in which
   // levels end, or to delete windows in the middle of that walk.
   class CanvasLayers : public GuiTest
   {
   protected:
      void SetUp() override
      {
         GuiTest::SetUp();
         // Later expectations rest on this size, such as the 1024 768 extent of MiniSceneWindow
         // and the half sizes 512 and 384 in its camera area.
         Platform::setWindowSize(1024, 768);
         mCanvas = new GuiCanvas();
         ASSERT_TRUE(mCanvas->registerObjectNamed("Canvas"));
         Canvas = mCanvas;
      }

      void TearDown() override
      {
         // Some tests delete the canvas themselves, which leaves mCanvas dangling. Only the global
         // can tell whether there is still a canvas to delete, so mCanvas must not be used here.
         if (Canvas != nullptr)
         {
            Canvas->deleteObject();
         }
         // The default layer size is set by a global function and not on the canvas, so the 640 x
         // 480 that one test sets would otherwise carry over into the next.
         run("setDefaultLayerWidthHeight(1024, 768);");
         GuiTest::TearDown();
         Platform::setWindowSize(0, 0);
      }

      static std::string field(const char* object, const char* name)
      {
         SimObject* found = Sim::findObject(object);
         return found ? found->getDataField(StringTable::insert(name), nullptr) : "<none>";
      }

      GuiCanvas* mCanvas = nullptr;
   };

   TEST_F(CanvasLayers, ControlLayersAddOnlyTheirNamesAndSceneLayersAWindowOverTheirOwnGraph)
   {
      // A control layer has no scene window to report, so the call returns -1; a scene layer
      // returns the id of its window, as the next two checks show.
      EXPECT_EQ(run("return Canvas.addContentLayer(\"M\", true);"), "-1");
      const std::string window = run("return Canvas.addContentLayer(\"G\", false);");
      EXPECT_EQ(run("return GSceneWindow.getId();"), window);
      // Joining the three lists with bars lets one comparison show that M counts only as a control
      // layer, G only as a scene layer, and both appear in the full list.
      EXPECT_EQ(run("return Canvas.getAllLayers() @ \"|\" @ Canvas.getGuiLayers() @ \"|\" @ Canvas.getSceneLayers();"),
                "M G|M|G");

      auto* layer = dynamic_cast<GuiControl*>(Sim::findObject("G"));
      ASSERT_NE(layer, nullptr);
      EXPECT_TRUE(layer->isCanvasLayer());
      EXPECT_TRUE(layer->isAwake());
      // The newest layer is the last child of the canvas, which puts G above M.
      EXPECT_EQ(mCanvas->last(), layer);
      auto* sceneWindow = dynamic_cast<o2dSceneWindow*>(Sim::findObject("GSceneWindow"));
      ASSERT_NE(sceneWindow, nullptr);
      EXPECT_EQ(sceneWindow->getParentControl(), layer);
      EXPECT_EQ(sceneWindow->getSceneGraph(), Sim::findObject("GSceneGraph"));
      EXPECT_TRUE(sceneWindow->getControlProfile()->mModal);
      EXPECT_EQ(field("GSceneGraph", "cameraSize"), "1024 768");
      EXPECT_EQ(field("GSceneGraph", "cameraPosition"), "0 0");
   }

   TEST_F(CanvasLayers, SizesComeFromTheArgumentsOrTheDefaultAndEmptyNamesMakeNothing)
   {
      // The default has to be set before the layers are made. Default then takes 640 x 480, while
      // Given overrides it with its own two arguments.
      run("setDefaultLayerWidthHeight(640, 480);"
          "Canvas.addContentLayer(\"Default\", false); Canvas.addContentLayer(\"Given\", false, 300, 200);");
      EXPECT_EQ(field("DefaultSceneGraph", "cameraSize"), "640 480");
      EXPECT_EQ(field("GivenSceneGraph", "cameraSize"), "300 200");
      // The given size reaches three objects alike: the camera of the scene graph, the scene
      // window and the layer control.
      EXPECT_EQ(run("return GivenSceneWindow.getExtent();"), "300 200");
      EXPECT_EQ(run("return Given.getExtent();"), "300 200");

      // An empty name gives the same -1 as a control layer, so the list is read afterwards to show
      // that no layer was added.
      EXPECT_EQ(run("return Canvas.addContentLayer(\"\", false);"), "-1");
      EXPECT_EQ(run("return Canvas.getAllLayers();"), "Default Given");
   }

   TEST_F(CanvasLayers, ScenesEndTheirLevelsInOrderAndWindowsDeletedOnTheWayLeaveTheList)
   {
      // The callback of A deletes B while the canvas is still walking its windows. The walk must
      // cope with an entry vanishing ahead of it and still reach C.
      run("$ended = \"\";"
          "function o2dSceneWindow::endLevel(%this)"
          "{ $ended = $ended @ %this.getName() @ \" \"; if (%this.getName() $= \"ASceneWindow\") BSceneWindow.delete(); }"
          "Canvas.addContentLayer(\"A\", false); Canvas.addContentLayer(\"B\", false);"
          "Canvas.addContentLayer(\"C\", false);");
      mCanvas->endLevelSceneWindows();
      // B is absent: it was deleted before its turn, and deleting a window directly does not end
      // its level.
      EXPECT_EQ(variable("ended"), "ASceneWindow CSceneWindow ");
      EXPECT_EQ(Sim::findObject("BSceneWindow"), nullptr);

      run("$ended = \"\";");
      // Ending a level does not use a window up. A second call visits A and C again, and B does
      // not come back.
      mCanvas->endLevelSceneWindows();
      EXPECT_EQ(variable("ended"), "ASceneWindow CSceneWindow ");

      // The canvas takes its remaining scene windows with it, but the scene graph of a layer
      // outlives both window and canvas.
      mCanvas->deleteObject();
      EXPECT_EQ(Sim::findObject("ASceneWindow"), nullptr);
      EXPECT_EQ(Sim::findObject("CSceneWindow"), nullptr);
      EXPECT_NE(Sim::findObject("ASceneGraph"), nullptr);
   }

   TEST_F(CanvasLayers, ASceneLayersCameraShowsTheLayerCentredOnTheWorldOrigin)
   {
      run("Canvas.addContentLayer(\"G\", false, 300, 200);");
      auto* window = dynamic_cast<o2dSceneWindow*>(Sim::findObject("GSceneWindow"));
      ASSERT_NE(window, nullptr);
      // The camera is centred on 0 0, so the area starts at minus half the size: 0 - 300 / 2 =
      // -150 and 0 - 200 / 2 = -100.
      const RectF area = window->getCurrentCameraArea();
      EXPECT_EQ(std::vector<F32>({area.point.x, area.point.y, area.extent.x, area.extent.y}),
                std::vector<F32>({-150, -100, 300, 200}));
      EXPECT_EQ(field("GSceneWindow", "useObjectMouseEvents"), "1");
   }

   TEST_F(CanvasLayers, ASubWindowIsAContainerOnItsLayerViewingTheSceneFromItsPosition)
   {
      // The profile starts with opaque and border switched on, so that the 0 0 read back below
      // shows a change made by the canvas calls.
      run("new GuiControlProfile(GuiDefaultProfile) { opaque = true; border = 1; };"
          "Canvas.addContentLayer(\"Hud\", true);");
      const std::string window = run("return Canvas.createSubWindow(\"Mini\", \"Hud\", 100, 50, 200, 150);");
      EXPECT_EQ(run("return MiniSceneWindow.getId();"), window);
      EXPECT_EQ(run("return Mini.getParent().getName() SPC Mini.getPosition() SPC Mini.getExtent();"),
                "Hud 100 50 200 150");
      // The scene window takes the size of the canvas, not the 200 x 150 of the control that
      // contains it.
      EXPECT_EQ(run("return MiniSceneWindow.getParent().getName() SPC MiniSceneWindow.getExtent();"),
                "Mini 1024 768");
      EXPECT_NE(Sim::findObject("MiniSceneGraph"), nullptr);
      // The control's profile is the shared default one, and it changed for every user.
      EXPECT_EQ(run("return Mini.profile.getName() SPC GuiDefaultProfile.opaque SPC GuiDefaultProfile.border;"),
                "GuiDefaultProfile 0 0");

      auto* sceneWindow = dynamic_cast<o2dSceneWindow*>(Sim::findObject("MiniSceneWindow"));
      ASSERT_NE(sceneWindow, nullptr);
      // With the camera centred on the control's position 100 50, the area starts at 100 - 512 =
      // -412 and 50 - 384 = -334.
      const RectF area = sceneWindow->getCurrentCameraArea();
      EXPECT_EQ(std::vector<F32>({area.point.x, area.point.y, area.extent.x, area.extent.y}),
                std::vector<F32>({100 - 512, 50 - 384, 1024, 768}))
         << "centred on the control's position, as large as the canvas";

      // Capturing starts only now, so the empty text list speaks for the two refused calls alone:
      // a name already in use and a layer that does not exist both give -1 without a message.
      ConsoleCapture console;
      EXPECT_EQ(run("return Canvas.createSubWindow(\"Mini\", \"Hud\", 0, 0, 10, 10);"), "-1");
      EXPECT_EQ(run("return Canvas.createSubWindow(\"Other\", \"Missing\", 0, 0, 10, 10);"), "-1");
      EXPECT_EQ(Sim::findObject("Other"), nullptr);
      EXPECT_TRUE(console.texts().empty());
   }

   TEST_F(CanvasLayers, AControlsOwnSceneWindowEndsItsLevelAndGoesWithTheControl)
   {
      // Four is the window that deletes itself in its callback; the other three only record their
      // names. Each control is deleted in a different way below.
      run("$ended = \"\";"
          "function o2dSceneWindow::endLevel(%this)"
          "{ $ended = $ended @ %this.getName() @ \" \"; if (%this.getName() $= \"FourSceneWindow\") %this.delete(); }"
          "Canvas.addContentLayer(\"Hud\", true);"
          "Canvas.createSubWindow(\"Four\", \"Hud\", 0, 0, 10, 10);"
          "Canvas.createSubWindow(\"One\", \"Hud\", 0, 0, 10, 10);"
          "Canvas.createSubWindow(\"Two\", \"Hud\", 0, 0, 10, 10);"
          "Canvas.createSubWindow(\"Three\", \"Hud\", 0, 0, 10, 10);");
      // Deleting the control first ends the level of its scene window and then deletes that
      // window.
      run("One.delete();");
      EXPECT_EQ(variable("ended"), "OneSceneWindow ");
      EXPECT_EQ(Sim::findObject("OneSceneWindow"), nullptr);

      // A window that deletes itself as its level ends is not deleted again.
      run("$ended = \"\"; Four.delete();");
      EXPECT_EQ(variable("ended"), "FourSceneWindow ");
      EXPECT_EQ(Sim::findObject("Four"), nullptr);

      // A window a script deleted itself is simply gone when its control goes.
      run("TwoSceneWindow.delete(); Two.delete();");
      EXPECT_EQ(variable("ended"), "FourSceneWindow ");

      // Sub windows are in the canvas's own walk too. Of the four only Three is left, so a stale
      // entry for any other would show up here.
      run("$ended = \"\";");
      mCanvas->endLevelSceneWindows();
      EXPECT_EQ(variable("ended"), "ThreeSceneWindow ");
      mCanvas->deleteObject();
      EXPECT_EQ(Sim::findObject("ThreeSceneWindow"), nullptr);
      EXPECT_EQ(Sim::findObject("Three"), nullptr);
   }

   TEST_F(CanvasLayers, ControlsGoIntoLayersByNameAndLeaveThemAsleepOrDeleted)
   {
      run("Canvas.addContentLayer(\"Low\", true); Canvas.addContentLayer(\"High\", true);"
          "new GuiControl(Panel); Canvas.addGui(Panel, \"Low\");");
      auto* panel = dynamic_cast<GuiControl*>(Sim::findObject("Panel"));
      ASSERT_NE(panel, nullptr);
      // Adding to a layer that is awake also wakes the control.
      EXPECT_EQ(panel->getParentControl(), Sim::findObject("Low"));
      EXPECT_TRUE(panel->isAwake());

      // Moving to the layer it is in already leaves it where it stands among its siblings.
      run("new GuiControl(Other); Canvas.addGui(Other, \"Low\"); Canvas.changeGuiLayer(Panel, \"Low\");");
      // Taking Panel out and adding it again would have put it behind Other, at index 1.
      EXPECT_EQ(run("return Low.getObject(0).getName();"), "Panel");
      run("Canvas.changeGuiLayer(Panel, \"High\");");
      EXPECT_EQ(panel->getParentControl(), Sim::findObject("High"));
      EXPECT_EQ(run("return Low.getCount();"), "1");

      // removeGui only detaches: the object lives on, so the pointer stays usable, but it has no
      // parent, is asleep and has lost its layer name.
      run("Canvas.removeGui(Panel);");
      EXPECT_EQ(Sim::findObject("Panel"), panel);
      EXPECT_EQ(panel->getParentControl(), nullptr);
      EXPECT_FALSE(panel->isAwake());
      EXPECT_STREQ(panel->getLayerName(), "");

      // destroyGui deletes the control, so panel dangles from here on and the check goes by name.
      run("Canvas.addGui(Panel, \"High\"); Canvas.destroyGui(Panel);");
      EXPECT_EQ(Sim::findObject("Panel"), nullptr);

      // Three siblings are used because a walk that stepped past entries while removing them would
      // leave one behind.
      run("new GuiControl(A); new GuiControl(B); new GuiControl(C);"
          "Canvas.addGui(A, \"High\"); Canvas.addGui(B, \"High\"); Canvas.addGui(C, \"High\");"
          "Canvas.destroyGuiByLayer(\"High\");");
      EXPECT_EQ(run("return High.getCount();"), "0");
      for (const char* name : {"A", "B", "C"})
      {
         EXPECT_EQ(Sim::findObject(name), nullptr) << name;
      }
   }

   TEST_F(CanvasLayers, AnInsertedLayerIsDrawnBelowItsNeighbourButListedLast)
   {
      // Middle goes in directly before Front, while Top names a neighbour that does not exist and
      // is simply appended.
      run("Canvas.addContentLayer(\"Back\", false); Canvas.addContentLayer(\"Front\", true);"
          "Canvas.insertContentLayer(\"Middle\", true, \"Front\"); Canvas.insertContentLayer(\"Top\", true, \"Nowhere\");");
      std::vector<std::string> order;
      // The children of the canvas are in drawing order, lowest first. getAllLayers keeps the
      // order of creation instead, so the two differ once a layer is inserted.
      for (SimObject* child : *mCanvas)
      {
         order.push_back(child->getName());
      }
      EXPECT_EQ(order, (std::vector<std::string>{"Back", "Middle", "Front", "Top"}));
      EXPECT_EQ(run("return Canvas.getAllLayers();"), "Back Front Middle Top");
   }

   TEST_F(CanvasLayers, ArgumentsThatNameNoControlAreReported)
   {
      // NotAControl exists but is of the wrong type, and Missing does not exist at all; both are
      // reported with the same wording.
      run("new ScriptObject(NotAControl); new GuiControl(Loose);");
      ConsoleCapture capture;
      EXPECT_EQ(run("return Canvas.getGui(NotAControl);"), "0");
      run("Canvas.addGui(Missing, \"HUD\"); Canvas.destroyGui(NotAControl);");
      EXPECT_EQ(capture.texts(), (std::vector<std::string>{"getGui(): Invalid control: NotAControl",
                                                          "addGui(): Invalid control: Missing",
                                                          "destroyGui(): Invalid control: NotAControl"}));
      EXPECT_EQ(run("return Canvas.getGui(Loose);"), run("return Loose.getId();"));
      // A layer that does not exist keeps nothing but the name.
      run("Canvas.addGui(Loose, \"Nowhere\"); Canvas.destroyGui(Loose);");
      // destroyGui leaves Loose alive because it never entered a real layer, unlike Panel in the
      // test above.
      EXPECT_NE(Sim::findObject("Loose"), nullptr);
   }

   TEST_F(CanvasLayers, TiledDialogsAreListedByNameEvenWithoutTheirLayer)
   {
      run("Canvas.addContentLayer(\"Menus\", true); new GuiControl(Button);");
      ConsoleCapture capture;
      run("Canvas.createDialog(\"Box\", \"Menus\", \"frameMap\", 10, 20, 300, 200);"
          "Canvas.createDialog(\"Stray\", \"Nowhere\", \"frameMap\", 0, 0, 50, 50);");
      // No frameMap exists, so each dialog warns once but is created all the same.
      EXPECT_EQ(capture.texts(), (std::vector<std::string>{
                                    "GuiTiledDialog:: - o2dImageMapDatablock Datablock is invalid! (frameMap)",
                                    "GuiTiledDialog:: - o2dImageMapDatablock Datablock is invalid! (frameMap)"}));
      const std::string box = run("return Canvas.getDialog(\"Box\");");
      EXPECT_EQ(box, run("return Box.getId();"));
      EXPECT_EQ(run("return Box.getParent().getName() SPC Box.getPosition() SPC Box.getExtent();"), "Menus 10 20 300 200");
      // Stray has no layer to sit in, yet the canvas still finds it by name.
      EXPECT_EQ(run("return Canvas.getDialog(\"Stray\") == Stray.getId();"), "1");
      EXPECT_EQ(run("return Canvas.getDialog(\"None\");"), "0");

      // Button becomes a child of Box, which is why destroying the dialog below deletes it as
      // well.
      run("Canvas.addGuiToDialog(\"Box\", Button);");
      EXPECT_EQ(run("return Button.getParent().getName();"), "Box");

      // A dialog deleted behind the canvas's back is no longer found.
      run("Stray.delete(); Canvas.destroyDialog(\"Box\");");
      EXPECT_EQ(run("return Canvas.getDialog(\"Stray\") + Canvas.getDialog(\"Box\");"), "0");
      EXPECT_EQ(Sim::findObject("Box"), nullptr);
      EXPECT_EQ(Sim::findObject("Button"), nullptr);

      run("Canvas.createDialog(\"Kept\", \"Menus\", \"frameMap\", 0, 0, 50, 50);");
      mCanvas->deleteObject();
      EXPECT_EQ(Sim::findObject("Kept"), nullptr);
   }
}
