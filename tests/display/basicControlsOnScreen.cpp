// A check box on a real canvas (Xvfb and Mesa in the tests), read back from a screenShot: it shows
// the last frame of a short image map for a later state. Image maps are made natively until they
// can be read from files, so this cannot be a game folder yet (tests/games/gui_basic_controls
// checks the other controls' pixels).
#include "support/canvasWindowFixture.h"
#include "support/imageFiles.h"

#include "core/fileStream.h"
#include "core/resManager.h"
#include "core/resourceTypes.h"
#include "dgl/gBitmap.h"
#include "support/imageMapFiles.h"

#include <fstream>

namespace
{
   class BasicControlsOnScreen : public CanvasWindow
   {
   protected:
      void SetUp() override
      {
         CanvasWindow::SetUp();
         if (IsSkipped() || HasFatalFailure())
         {
            return;
         }
         registerResourceTypes();
         ASSERT_EQ(run("return createCanvas(\"Basic controls\");"), "1");
         run("new GuiControlProfile(Back) { opaque = true; fillColor = \"0 0 0\"; };"
             "new GuiControlProfile(Plain) { };"
             "new GuiControl(Content) { profile = Back; extent = \"1024 768\"; };"
             "Canvas.setContent(Content);");
      }

      // An RGB PNG file "<name>.png" in the scratch folder, which the resource manager then finds;
      // its full path without the extension, as textures are named.
      std::string writePng(const std::string& name, U32 width, U32 height, const std::string& texels) const
      {
         std::ofstream(path(name + ".png"), std::ios::binary) << imageFiles::png(width, height, 2, texels);
         gResourceManager->addPath(mRoot.c_str(), true);
         return path(name);
      }

      // Takes a screen shot and reads it back.
      bool shoot()
      {
         run("screenShot(\"shots/shot.png\", \"PNG\");");
         FileStream png;
         return png.open(path("shots/shot.png").c_str(), File::Read) && mShot.readPNG(png);
      }

      ColorI pixel(S32 x, S32 y)
      {
         ColorI color;
         EXPECT_TRUE(mShot.getColor(U32(x), U32(y), color));
         return color;
      }

      GBitmap mShot;
   };

   TEST_F(BasicControlsOnScreen, ADisabledOnCheckBoxShowsTheLastFrameOfAFourFrameImageMap)
   {
      // Frames of 4 x 4 texels: red, green, blue, white.
      std::string texels;
      for (int row = 0; row < 4; ++row)
      {
         texels += std::string("\xFF\x00\x00\xFF\x00\x00\xFF\x00\x00\xFF\x00\x00", 12);
         texels += std::string("\x00\xFF\x00\x00\xFF\x00\x00\xFF\x00\x00\xFF\x00", 12);
         texels += std::string("\x00\x00\xFF\x00\x00\xFF\x00\x00\xFF\x00\x00\xFF", 12);
         texels += std::string(12, '\xFF');
      }
      const std::string file = writePng("checks", 16, 4, texels);
      ASSERT_TRUE(o2dBaseDatablock::isValid(makeImageMap(
         "Checks", file, "imageMode = CELL; cellWidth = 4; cellHeight = 4; filterMode = NONE;")));
      run("new GuiCheckBoxCtrl(Box) { profile = Plain; position = \"200 100\"; imageMap = \"Checks\"; };"
          "Content.add(Box);");
      ASSERT_TRUE(shoot());
      EXPECT_EQ(pixel(201, 101), ColorI(255, 0, 0, 255));
      run("Box.setStateOn(true); Box.setStateOn(disabled);");
      ASSERT_TRUE(shoot());
      EXPECT_EQ(pixel(201, 101), ColorI(255, 255, 255, 255));
      EXPECT_EQ(pixel(204, 101), ColorI(0, 0, 0, 255));
   }
}
