// The markup view and editor on a real canvas with a real font (Xvfb and Mesa in the tests):
// coloured runs show in their colours, a drag and Ctrl+C put exactly the dragged characters on
// the desktop's clipboard, and a paste into the editor takes only what fits.
#include "support/canvasMouse.h"
#include "support/canvasWindowFixture.h"

#include "core/resourceTypes.h"
#include "gui/controls/guiMLTextCtrl.h"
#include "host/hostFont.h"
#include "platform/platformInput.h"

#include <array>
#include <string>

namespace
{
   class MarkupTextOnScreen : public CanvasWindow
   {
   protected:
      void SetUp() override
      {
         CanvasWindow::SetUp();
         // A skip or fatal failure in the base SetUp returns from that function alone, so it is
         // checked here before anything is built on it.
         if (IsSkipped() || HasFatalFailure())
         {
            return;
         }
         registerResourceTypes();
         Host::createFontContext();
         // Set before the canvas is made, so TearDown still destroys the font context if the
         // ASSERT below fails.
         mFonts = true;
         ASSERT_EQ(run("return createCanvas(\"Markup\");"), "1");
         run("new GuiControlProfile(Back) { opaque = true; fillColor = \"0 0 0\"; };"
             "new GuiControlProfile(Markup) { modal = true; fontType = \"DejaVu Sans\"; fontSize = 24; fontColor = \"255 255 255\";"
             " canKeyFocus = true; };"
             "new GuiControl(Content) { profile = Back; extent = \"1024 768\"; };"
             "Canvas.setContent(Content);"
             "new GuiMLTextCtrl(View) { profile = Markup; position = \"100 100\"; extent = \"600 100\"; };"
             "Content.add(View);");
      }

      void TearDown() override
      {
         // Canvas is null here when SetUp was skipped or createCanvas failed. It goes first
         // because the controls under it use the two profiles.
         if (Canvas != nullptr)
         {
            Canvas->deleteObject();
         }
         if (mFonts)
         {
            // The profiles hold their fonts: they go first, so the faces go before the context.
            run("Markup.delete(); Back.delete();");
            gResourceManager->purge();
            Host::destroyFontContext();
         }
         CanvasWindow::TearDown();
      }

      // Whether some pixel in the box is mostly the given primary colour (0 red, 1 green, 2 blue).
      static bool showsColour(S32 left, S32 top, S32 right, S32 bottom, U32 channel)
      {
         for (S32 y = top; y < bottom; ++y)
         {
            for (S32 x = left; x < right; ++x)
            {
               const std::array<U8, 4> rgba = backPixel(x, y);
               // Text edges blend with the black background and may fall short, so one strong
               // pixel in the box is enough. With channel 0, (255, 0, 0) matches, while white
               // fails because its green and blue are not below 60.
               bool match = rgba[channel] > 200;
               for (U32 other = 0; other < 3; ++other)
               {
                  match = match && (other == channel || rgba[other] < 60);
               }
               if (match)
               {
                  return true;
               }
            }
         }
         return false;
      }

      GuiMLTextCtrl* view() { return dynamic_cast<GuiMLTextCtrl*>(Sim::findObject("View")); }

      // The canvas x of the text index on the first line.
      S32 xOf(GuiMLTextCtrl* shown, S32 index)
      {
         // Asking for a position moves the control's cursor, and it stays there. The reported x is
         // relative to the control, so the result holds for a control placed at x 100, as the view
         // is.
         shown->setCursorPosition(index);
         Point2I top;
         Point2I bottom;
         ColorI color;
         shown->getCursorPositionAndColor(top, bottom, color);
         return 100 + top.x;
      }

      bool mFonts = false;
   };

   TEST_F(MarkupTextOnScreen, ColouredRunsShowInTheirColours)
   {
      run("View.setText(\"<color:FF0000>MMMM<color:00FF00>MMMM<color:0000FF>MMMM\");");
      Canvas->renderFrame(false, false);
      GuiMLTextCtrl* shown = view();
      // Indexes count the markup as well: a colour tag takes 14 characters and its run 4, so the
      // runs end at 18, 36 and 54.
      const S32 red = xOf(shown, 0);
      const S32 green = xOf(shown, 18);
      const S32 blue = xOf(shown, 36);
      const S32 end = xOf(shown, 54);
      EXPECT_TRUE(showsColour(red, 100, green, 130, 0));
      // The red box must not hold green too, which would mean that the next colour starts too
      // early.
      EXPECT_FALSE(showsColour(red, 100, green, 130, 1));
      EXPECT_TRUE(showsColour(green, 100, blue, 130, 1));
      EXPECT_TRUE(showsColour(blue, 100, end, 130, 2));
      EXPECT_FALSE(showsColour(blue, 100, end, 130, 0));
   }

   TEST_F(MarkupTextOnScreen, ADragAndCtrlCPutExactlyTheDraggedCharactersOnTheClipboard)
   {
      run("View.setText(\"abcdefgh\");");
      Canvas->renderFrame(false, false);
      GuiMLTextCtrl* shown = view();
      // Indexes 2 and 5 are the left edges of c and f. One pixel further right still counts as
      // those positions, so the selection runs from 2 up to but not including 5, which is cde.
      const S32 from = xOf(shown, 2) + 1;
      const S32 to = xOf(shown, 5) + 1;
      moveCanvasMouse(Canvas, from, 110);
      pressCanvasMouse(Canvas, KEY_BUTTON0, SI_MAKE);
      moveCanvasMouse(Canvas, to, 110);
      pressCanvasMouse(Canvas, KEY_BUTTON0, SI_BREAK);
      GuiEventInfo copy;
      copy.modifier = SI_LCTRL;
      // Two past KEY_A is C. The event goes straight to the control, not through the canvas.
      copy.keyCode = KEY_A + 2;
      EXPECT_TRUE(shown->onKeyDown(copy));
      EXPECT_STREQ(Platform::getClipboard(), "cde");
   }

   TEST_F(MarkupTextOnScreen, APasteIntoTheEditorTakesOnlyWhatFits)
   {
      run("new GuiMLTextEditCtrl(Editor) { profile = Markup; position = \"100 300\"; extent = \"600 100\";"
          " maxChars = 10; }; Content.add(Editor); Editor.setText(\"abcdef\"); Editor.setCursorPosition(6);");
      ASSERT_TRUE(Platform::setClipboard("123456"));
      GuiMLTextEditCtrl* editor = dynamic_cast<GuiMLTextEditCtrl*>(Sim::findObject("Editor"));
      GuiEventInfo paste;
      paste.modifier = SI_LCTRL;
      paste.keyCode = KEY_A + ('V' - 'A');
      EXPECT_TRUE(editor->onKeyDown(paste));
      // The text holds six characters and the clipboard six more. With maxChars at 10 the result
      // is nine long, so three of the pasted ones are kept and the cursor ends after them.
      EXPECT_EQ(run("return Editor.getText();"), "abcdef123");
      EXPECT_EQ(editor->getCursorPosition(), 9);
   }
}
