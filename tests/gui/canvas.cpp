// The canvas as the root control: a frame clears and draws its children bottom up, dialogs stand
// in layer order above the content, and controls find the canvas at the top of their tree.
#include "support/consoleCapture.h"
#include "support/guiTestFixture.h"

#include "gui/core/guiCanvas.h"
#include "host/hostClock.h"
#include "platform/event.h"
#include "platform/platformWindow.h"

#include <algorithm>
#include <utility>

namespace
{
   // Drives a canvas through script and direct calls, then judges it by the GL calls recorded in
   // mGL.calls, which DrawingReader turns back into shapes. A test clears that list just before
   // the frame it examines, so earlier drawing cannot leak into the result. Tooltip tests replace
   // the host clock with the variable held here, and frameAt() sets it before drawing, so hover
   // times are exact. Hoverer adds its tooltip calls to a static list that outlives a test, as the
   // clock variable does, and CanvasHover therefore resets both in its set-up.
   U64& steppedNow()
   {
      static U64 now = 0;
      return now;
   }

   // Notes where its tooltip is drawn, and can ask for the cursor to be hidden over it.
   class Hoverer : public GuiControl
   {
   public:
      Hoverer() { setActiveState(true); }

      // It takes its class's name, which would make it a container that the mouse passes through.
      bool onAdd() override
      {
         // The base call has to come first because it is what sets the container flag; clearing
         // the flag before it would be undone.
         const bool added = GuiControl::onAdd();
         mIsContainer = false;
         return added;
      }

      // Draws nothing and adds one "name x,y" line per call, so the list tells how many frames
      // showed a tooltip as well as where it stood.
      bool renderTooltip(const Point2I& position, const char*) override
      {
         tips().push_back(std::string(getName()) + " " + std::to_string(position.x) + "," + std::to_string(position.y));
         return true;
      }

      // Sets just the show flag and leaves the cursor pointer alone, so which cursor appears
      // remains the canvas's choice.
      void getCursor(GuiCursor*&, bool& show, const GuiEventInfo&) override { show = !mHidesCursor; }

      // One list for all Hoverers, so a test sees the tooltips of several controls in the order
      // they were drawn.
      static std::vector<std::string>& tips()
      {
         static std::vector<std::string> lines;
         return lines;
      }

      bool mHidesCursor = false;
   };

   class CanvasTest : public GuiCanvasTest
   {
   protected:
      void SetUp() override
      {
         GuiCanvasTest::SetUp();
         // Red channels tell the fills apart: content 1, dialog 2.
         run("new GuiControlProfile(Opaque1) { opaque = true; fillColor = \"1 0 0\"; };"
             "new GuiControlProfile(Opaque2) { opaque = true; fillColor = \"2 0 0\"; };");
      }

      // Builds the controls by script, which registers them under the given names for later use in
      // run() and control(). The profile is also looked up by name, so it has to exist before this
      // is called.
      static void makeControls(std::initializer_list<const char*> names, const char* profile = "Opaque1")
      {
         for (const char* controlName : names)
         {
            run(std::string("new GuiControl(") + controlName + ") { profile = " + profile + "; };");
         }
      }

      // Lists the direct children in the canvas's own order, bottom first. A child without a name
      // gives an empty string, because a std::string must not be built from a null pointer.
      std::vector<std::string> childNames() const
      {
         std::vector<std::string> names;
         for (SimObject* child : *mCanvas)
         {
            names.push_back(child->getName() ? child->getName() : "");
         }
         return names;
      }

      // Reduces a rectangle fill to left, top, right, bottom, red and green. Opaque1 would show up
      // as red 1 and Opaque2 as red 2, while the cursor mark has red 255, so the fifth number
      // tells who drew the fill.
      static std::vector<std::vector<int>> fills()
      {
         std::vector<std::vector<int>> result;
         for (const DrawnShape& shape : DrawingReader::shapesOf(DrawnShape::RectFill))
         {
            result.push_back({shape.corners[0], shape.corners[1], shape.corners[2], shape.corners[3],
                              int(shape.color[0]), int(shape.color[1])});
         }
         return result;
      }
   };

   TEST_F(CanvasTest, AFrameClearsThenDrawsTheContentAndDialogsFittedToTheWindowThenTheCursorMark)
   {
      makeControls({"Content"});
      makeControls({"Dialog"}, "Opaque2");
      run("Canvas.setContent(Content); Canvas.pushDialog(Dialog);");
      // The window changes size after both controls are in place, so the extents checked below
      // show that they were refitted and did not just keep the size they had when added.
      Platform::setWindowSize(800, 600);
      mGL.calls.clear();
      mCanvas->renderFrame(false, true);

      EXPECT_EQ(mGL.callsTo("glDrawBuffer"), std::vector<std::string>{"glDrawBuffer(1029)"});
      // Both are plain opaque fills of the whole window: the frame is cleared to the upper one's
      // colour instead of being filled twice.
      EXPECT_EQ(mGL.callsTo("glClearColor"), std::vector<std::string>{"glClearColor(0.00784314, 0, 0, 1)"});
      // The position of the clear is compared with that of a later state call, which needs the
      // clear to be in the list at all, hence the assertion before the subtraction.
      const auto clear = std::find(mGL.calls.begin(), mGL.calls.end(), "glClear(16384)");
      ASSERT_NE(clear, mGL.calls.end());
      EXPECT_LT(clear - mGL.calls.begin(), std::find(mGL.calls.begin(), mGL.calls.end(), "glDisable(2884)") - mGL.calls.begin());
      EXPECT_EQ(mGL.calls.back(), "glFinish()");
      // The two-pixel cursor mark at the origin is the one fill left. A fill with red 1 or 2 here
      // would mean that a child was painted over the clear after all.
      EXPECT_EQ(fills(), (std::vector<std::vector<int>>{{0, 0, 2, 2, 255, 0}}));
      EXPECT_EQ(run("return Content.extent SPC Dialog.extent;"), "800 600 800 600");
      EXPECT_EQ(mCanvas->getBounds(), RectI(0, 0, 800, 600));
   }

   // The first argument of renderFrame() asks for the pre-render step alone. In the second half
   // the width is still 1024, so one side of zero is enough to stop a frame. The calls are cleared
   // once, before both frames, so the last checks cover the two together.
   TEST_F(CanvasTest, PreRenderOnlyFramesAndZeroSizedWindowsDrawNothing)
   {
      makeControls({"Content"});
      run("Canvas.setContent(Content);");
      mGL.calls.clear();
      mCanvas->renderFrame(true, true);
      EXPECT_TRUE(mGL.callsTo("glClear").empty());
      EXPECT_TRUE(mGL.callsTo("glFinish").empty());

      Platform::setWindowSize(1024, 0);
      mCanvas->renderFrame(false, true);
      EXPECT_TRUE(mGL.callsTo("glClear").empty());
      EXPECT_TRUE(fills().empty());
   }

   // The setting governs drawing and capturing alike: 1028 is expected both as the draw buffer and
   // as the read buffer, where the other tests expect 1029.
   TEST_F(CanvasTest, RenderingToTheFrontBufferDrawsThere)
   {
      run("Canvas.renderFront(true);");
      mGL.calls.clear();
      run("Canvas.repaint();");
      EXPECT_EQ(mGL.callsTo("glDrawBuffer"), std::vector<std::string>{"glDrawBuffer(1028)"});

      mGL.calls.clear();
      // The reader ignores what it is given, since the test looks at which buffer was selected and
      // not at the pixels.
      mCanvas->captureFrame([](U32, U32, const U8*) {});
      EXPECT_EQ(mGL.callsTo("glReadBuffer"), std::vector<std::string>{"glReadBuffer(1028)"})
         << "a capture reads the front buffer, where the frame was drawn";
   }

   TEST_F(CanvasTest, ACaptureReadsTheFrameFromTheBufferDrawnJustBeforeItGoesOnScreen)
   {
      // Asks for a capture of the frame it is drawn in.
      class Shooter : public GuiControl
      {
      public:
         void onRender(const Point2I& offset, const RectI& updateRect) override
         {
            // The control draws itself before asking, so the request arrives while the canvas is
            // in the middle of its frame.
            GuiControl::onRender(offset, updateRect);
            if (mReader)
            {
               // exchange() empties mReader before captureFrame() is entered. One assigned reader
               // thus makes one request, even if the control were drawn again during the call.
               getRootCanvas()->captureFrame(std::exchange(mReader, nullptr));
            }
         }
         // Empty means that no capture is wanted; the test fills it right before the frame it
         // wants read.
         GuiCanvas::FrameReader mReader;
      };

      makeControls({"Content"});
      run("Canvas.setContent(Content);");
      Platform::setWindowSize(800, 600);
      std::vector<std::string> reads;
      // Notes the size it is handed and ignores the pixels. The canvas can hold on to a reader
      // after captureFrame() returns, so the list captured by reference has to live until the
      // frame that serves it.
      const GuiCanvas::FrameReader reader = [&reads](U32 width, U32 height, const U8*)
      { reads.push_back(std::to_string(width) + "x" + std::to_string(height)); };
      // Gives the index of the first call that starts with the prefix, or the length of the list
      // if there is none. The prefixes include the opening bracket so that "glClear(" does not
      // match "glClearColor(".
      const auto firstCall = [this](const std::string& prefix)
      {
         return std::find_if(mGL.calls.begin(), mGL.calls.end(),
                             [&prefix](const std::string& call) { return call.starts_with(prefix); }) -
                mGL.calls.begin();
      };

      mGL.calls.clear();
      mCanvas->captureFrame(reader);
      EXPECT_EQ(reads, std::vector<std::string>{"800x600"}) << "a frame is drawn and read at once";
      EXPECT_EQ(mGL.callsTo("glReadBuffer"), std::vector<std::string>{"glReadBuffer(1029)"});
      ASSERT_EQ(mGL.callsTo("glReadPixels").size(), 1u);
      EXPECT_LT(firstCall("glClear("), firstCall("glReadPixels("));
      EXPECT_LT(firstCall("glReadPixels("), firstCall("glFinish(")) << "read before the swap";

      reads.clear();
      // With a height of zero captureFrame() cannot draw, so the request stays pending. The
      // pre-render pass at the restored size does not serve it either; the first full frame does,
      // and the one after that finds nothing left to serve.
      Platform::setWindowSize(800, 0);
      mCanvas->captureFrame(reader);
      Platform::setWindowSize(800, 600);
      mCanvas->renderFrame(true, true);
      EXPECT_TRUE(reads.empty()) << "no frame was drawn";
      mCanvas->renderFrame(false, true);
      EXPECT_EQ(reads, std::vector<std::string>{"800x600"}) << "the next frame drawn is read";
      mCanvas->renderFrame(false, true);
      EXPECT_EQ(reads.size(), 1u) << "once";

      reads.clear();
      Shooter* shooter = new Shooter();
      shooter->assignName("Shooter");
      ASSERT_TRUE(shooter->registerObject());
      run("Shooter.profile = Opaque1; Content.add(Shooter);");
      // Set after the control has joined the content, so that the request can come from nowhere
      // but its onRender() in the next frame.
      shooter->mReader = reader;
      mGL.calls.clear();
      mCanvas->renderFrame(false, true);
      EXPECT_EQ(reads, std::vector<std::string>{"800x600"}) << "asked while drawing, that frame is read";
      // A second clear would mean that captureFrame() had started a frame inside the running one.
      EXPECT_EQ(mGL.callsTo("glClear").size(), 1u) << "no other frame is drawn";
   }

   TEST_F(CanvasTest, DialogsStandInLayerOrderAndPopByLayerOrHandle)
   {
      makeControls({"Content", "A", "B", "C"});
      run("Canvas.setContent(Content); Canvas.pushDialog(A, 2); Canvas.pushDialog(B, 1); Canvas.pushDialog(C, 2);");
      // Lower layers come first, and within a layer the later push stands higher: B on layer 1
      // precedes A and C on layer 2, and C, pushed last, is above A.
      EXPECT_EQ(childNames(), (std::vector<std::string>{"Content", "B", "A", "C"}));
      EXPECT_EQ(run("return Canvas.getContent();"), std::to_string(control("Content")->getId()));

      // Layer 5 holds nothing, so the first call changes nothing. The content shares layer 0 with
      // dialogs pushed there, which is why popDialog() without an argument removes it.
      run("Canvas.popLayer(5); Canvas.popDialog();");
      EXPECT_EQ(childNames(), (std::vector<std::string>{"B", "A", "C"})) << "popDialog() pops the top of layer 0";
      // Takes just the topmost dialog of the layer: C goes and A, also on layer 2, stays.
      run("Canvas.popLayer(2);");
      EXPECT_EQ(childNames(), (std::vector<std::string>{"B", "A"}));
      run("Canvas.popDialog(B);");
      EXPECT_EQ(childNames(), (std::vector<std::string>{"A"}));
      // A popped dialog is put to sleep and moved to the GUI group, not deleted, so it can be
      // pushed again.
      EXPECT_EQ(control("B")->getGroup(), Sim::getGuiGroup());
      EXPECT_FALSE(control("B")->isAwake());
   }

   TEST_F(CanvasTest, NewContentSendsEveryOtherChildBackToTheGuiGroup)
   {
      makeControls({"First", "Second", "Dialog"});
      // With no children there is no content to name, and scripts get -1 instead of an object id.
      EXPECT_EQ(run("return Canvas.getContent();"), "-1");
      // Replacing the content also drops the dialog on layer 1, so a dialog meant to survive the
      // change has to be pushed again afterwards.
      run("Canvas.setContent(First); Canvas.pushDialog(Dialog, 1); Canvas.setContent(Second);");
      EXPECT_EQ(childNames(), std::vector<std::string>{"Second"});
      EXPECT_TRUE(control("Second")->isAwake());
      EXPECT_EQ(control("First")->getGroup(), Sim::getGuiGroup());
      EXPECT_EQ(control("Dialog")->getGroup(), Sim::getGuiGroup());
      run("Canvas.setContent(\"\");");
      EXPECT_EQ(childNames(), std::vector<std::string>{"Second"});
   }

   TEST_F(CanvasTest, UnknownControlsAreNamedInTheMethodsMessage)
   {
      ConsoleCapture capture;
      run("Canvas.setContent(Nope); Canvas.pushDialog(Nope, 1); Canvas.popDialog(Nope);");
      EXPECT_EQ(capture.texts(), (std::vector<std::string>{"setContent(): Invalid control: Nope",
                                                           "pushDialog(): Invalid control: Nope",
                                                           "popDialog(): Invalid control: Nope"}));
      EXPECT_TRUE(mCanvas->empty());
   }

   TEST_F(CanvasTest, ADialogThatDeletesItselfWhenPushedLeavesTheCanvasWhole)
   {
      makeControls({"Content", "Gone"});
      // The script callback runs inside pushDialog(), so the control is already gone when the
      // canvas carries on with the push and must not be used from there on.
      run("function Gone::onDialogPush(%this) { %this.delete(); }"
          "Canvas.setContent(Content); Canvas.pushDialog(Gone, 0);");
      EXPECT_EQ(control("Gone"), nullptr);
      EXPECT_EQ(childNames(), std::vector<std::string>{"Content"});
      // Drawing walks the children, so an entry left behind for the deleted dialog would be
      // touched here.
      mCanvas->renderFrame(false, true);
   }

   TEST_F(CanvasTest, ControlsFindTheCanvasAtTheTopAndTheirRedrawRequestsReachIt)
   {
      makeControls({"Content", "Inner", "Outside"});
      run("Content.add(Inner); Canvas.setContent(Content);");
      EXPECT_EQ(control("Inner")->getRootCanvas(), mCanvas);
      EXPECT_EQ(mCanvas->getRootCanvas(), mCanvas);
      // A control outside the canvas's tree has no root canvas, so callers have to expect null.
      EXPECT_EQ(control("Outside")->getRootCanvas(), nullptr);

      // The history holds empty rectangles at the origin after a merge.
      RectI merged;
      // Three merges push out the regions left from setting the content, so what follows depends
      // on the two requests below alone.
      mCanvas->mergeDirtyRegions(merged);
      mCanvas->mergeDirtyRegions(merged);
      mCanvas->mergeDirtyRegions(merged);
      control("Inner")->resizeTo(Point2I(10, 20), Point2I(30, 40));
      control("Inner")->setUpdate();
      mCanvas->markDirtyRegion(100, 100, 5, 5);
      mCanvas->mergeDirtyRegions(merged);
      // Inner covers 10,20 to 40,60 and the marked region ends at 105,105. Joined with the empty
      // rectangles at the origin, they give a region from 0,0 with an extent of 105 by 105.
      EXPECT_EQ(merged, RectI(0, 0, 105, 105));
      mCanvas->mergeDirtyRegions(merged);
      EXPECT_EQ(merged, RectI(0, 0, 105, 105)) << "the previous frame's region stays for two more frames";
   }

   class CanvasHover : public CanvasTest
   {
   protected:
      void SetUp() override
      {
         CanvasTest::SetUp();
         Hoverer::tips().clear();
         // The clock variable keeps its value between tests, so it is put back to a fixed start
         // before it becomes the time source.
         steppedNow() = 100000;
         // The source reads the variable on each call, so later changes to steppedNow() take
         // effect without installing it again.
         HostClock::setMillisecondSource([]() -> U64 { return steppedNow(); });
         run("new GuiControlProfile(Hit) { modal = true; };");
      }

      void TearDown() override
      {
         // Takes the stepped clock away before the base tears down, so that later tests do not run
         // on a time that stands still.
         HostClock::setMillisecondSource(nullptr);
         CanvasTest::TearDown();
      }

      // The profile is set before registration and the bounds after it. The caller puts the
      // returned control into the canvas's tree.
      Hoverer* hoverer(const char* hovererName, const RectI& bounds)
      {
         Hoverer* made = new Hoverer();
         made->setControlProfile(control<GuiControlProfile>("Hit"));
         made->assignName(hovererName);
         EXPECT_TRUE(made->registerObject());
         made->resizeTo(bounds.point, bounds.extent);
         return made;
      }

      // The clock moves first and then stands still for the whole frame. A moveTo() between two
      // calls happens at the time of the earlier one.
      void frameAt(U64 now)
      {
         steppedNow() = now;
         mCanvas->renderFrame(false, true);
      }
   };

   TEST_F(CanvasHover, ATooltipShowsOnceTheHoverTimeHasPassedAndAtOnceOnTheNextControlAfterOneHid)
   {
      run("new GuiControl(Content);");
      control("Content")->addObject(hoverer("Left", RectI(0, 0, 500, 768)));
      control("Content")->addObject(hoverer("Right", RectI(500, 0, 524, 768)));
      mCanvas->setContentControl(control("Content"));
      moveTo(10, 10);
      ASSERT_EQ(mCanvas->getMouseOverControl(), control("Left"));

      // The hover time runs from the first frame drawn with the mouse over the control. Starting
      // at 100000, 999 ms is too short and 1000 ms is enough.
      frameAt(100000);
      frameAt(100999);
      EXPECT_TRUE(Hoverer::tips().empty());
      frameAt(101000);
      // The tooltip stays where it first showed while the cursor moves over the control.
      moveTo(20, 30);
      frameAt(101001);
      EXPECT_EQ(Hoverer::tips(), (std::vector<std::string>{"Left 10,10", "Left 10,10"}));

      Hoverer::tips().clear();
      moveTo(510, 20);
      ASSERT_EQ(mCanvas->getMouseOverControl(), control("Right"));
      frameAt(101100);
      EXPECT_TRUE(Hoverer::tips().empty());
      // Right was first seen by the frame at 101100, so its tooltip appears after 100 ms instead
      // of 1000, because Left's had only just hidden.
      frameAt(101200);
      EXPECT_EQ(Hoverer::tips(), std::vector<std::string>{"Right 510,20"});

      // Long after a tooltip hid, the next control waits the whole hover time again.
      Hoverer::tips().clear();
      moveTo(10, 10);
      // The mouse reached Left when the clock stood at 101200, yet this frame shows no tooltip
      // 98800 ms later, since it is the first to see the mouse there. Likewise Right's wait starts
      // with the frame at 300000 and ends at 301000.
      frameAt(200000);
      moveTo(520, 20);
      frameAt(300000);
      frameAt(300999);
      EXPECT_TRUE(Hoverer::tips().empty());
      frameAt(301000);
      EXPECT_EQ(Hoverer::tips(), std::vector<std::string>{"Right 520,20"});
   }

   TEST_F(CanvasHover, TheControlUnderTheMouseOrTheCanvasChoosesTheCursor)
   {
      Hoverer* content = hoverer("Left", RectI(0, 0, 1024, 768));
      mCanvas->setContentControl(content);
      moveTo(50, 60);
      // Keeps the fills whose red is 255, which picks out the cursor mark and leaves aside fills
      // made by controls.
      const auto marks = []
      {
         std::vector<std::vector<int>> result;
         for (const DrawnShape& shape : DrawingReader::shapesOf(DrawnShape::RectFill))
         {
            if (shape.color[0] == 255)
            {
               result.push_back({shape.corners[0], shape.corners[1], shape.corners[2], shape.corners[3]});
            }
         }
         return result;
      };

      content->mHidesCursor = true;
      mCanvas->renderFrame(false, true);
      EXPECT_TRUE(marks().empty());

      content->mHidesCursor = false;
      mGL.calls.clear();
      mCanvas->renderFrame(false, true);
      EXPECT_EQ(marks(), (std::vector<std::vector<int>>{{50, 60, 52, 62}}));

      // A cursor object takes the marker's place.
      {
         // Captures the console to show that Pointer is accepted without a message. It has no
         // bitmap, so the frame after it contains neither a mark nor an image.
         ConsoleCapture console;
         run("new GuiCursor(Pointer) { hotSpot = \"1 2\"; }; Canvas.setCursor(Pointer);");
         EXPECT_TRUE(console.texts().empty());
      }
      mGL.calls.clear();
      mCanvas->renderFrame(false, true);
      EXPECT_TRUE(marks().empty());

      run("Canvas.setCursor(\"\");");
      mGL.calls.clear();
      mCanvas->renderFrame(false, true);
      EXPECT_EQ(marks(), (std::vector<std::vector<int>>{{50, 60, 52, 62}}));
   }

   TEST_F(CanvasHover, ACursorBitmapIsDrawnWithItsHotSpotAtTheMouseLessItsOffsetShare)
   {
      mCanvas->setContentControl(hoverer("Left", RectI(0, 0, 1024, 768)));
      moveTo(50, 60);
      // Cursors load their bitmaps as plain bitmap textures: a texture kept under the name as
      // another kind is not theirs, and such a cursor draws nothing.
      keepRowsBitmap("arrow", {"........", "........", "........", "........"}, BitmapTexture);
      keepRowsBitmap("keptAsOther", {"........"});
      ConsoleCapture console;
      run("new GuiCursor(Arrow) { bitmapName = \"arrow\"; hotSpot = \"3 1\"; renderOffset = \"0.5 0.25\"; };"
          "new GuiCursor(Kept) { bitmapName = \"keptAsOther\"; };"
          "Canvas.setCursor(Arrow);");
      mGL.calls.clear();
      mCanvas->renderFrame(false, true);
      const std::vector<DrawnShape> bitmaps = DrawingReader::shapesOf(DrawnShape::Bitmap);
      ASSERT_EQ(bitmaps.size(), 1u);
      // (50 - 3 - 0.5 * 8, 60 - 1 - 0.25 * 4), eight by four, as a fan from the bottom-left corner.
      std::vector<float> corners;
      for (const DrawnVertex& corner : bitmaps[0].vertices)
      {
         corners.push_back(corner.x);
         corners.push_back(corner.y);
      }
      // The left edge is 50 - 3 - 4 = 43 and the top edge 60 - 1 - 1 = 58, so the opposite corner
      // lies at 51,62.
      EXPECT_EQ(corners, (std::vector<float>{43, 62, 51, 62, 51, 58, 43, 58}));
      EXPECT_EQ(control<GuiCursor>("Arrow")->getExtent(), Point2I(8, 4));

      run("Canvas.setCursor(Kept);");
      mGL.calls.clear();
      mCanvas->renderFrame(false, true);
      EXPECT_TRUE(DrawingReader::shapesOf(DrawnShape::Bitmap).empty());
      // The capture was opened before either cursor was created, so this also shows that Arrow
      // loaded without complaint and that Kept was reported a single time.
      EXPECT_EQ(console.texts(), std::vector<std::string>{"Could not locate texture: keptAsOther"});
   }
}
