#pragma once
// Script tests of GUI controls: the simulation with its named groups, a texture manager and the
// drawing library over a recording GL table (read back by a DrawingReader), profile fonts from
// the fake platform font, and helpers to build controls in script.

#include "support/canvasMouse.h"
#include "support/drawingReader.h"
#include "support/fakePlatformFont.h"
#include "support/recordingGL.h"
#include "support/skinBitmap.h"
#include "support/scriptSimTest.h"

#include "core/resourceTypes.h"
#include "dgl/dgl.h"

#include "dgl/gBitmap.h"
#include "dgl/textureManager.h"
#include "gui/core/guiCanvas.h"
#include "gui/core/guiControl.h"
#include "platform/event.h"
#include "platform/keyCodes.h"
#include "platform/platformWindow.h"

#include <cstddef>
#include <string>
#include <vector>

class GuiTest : public ScriptSimTest
{
protected:
   void SetUp() override
   {
      ScriptSimTest::SetUp();
      registerResourceTypes();
      TextureManager::create();
      GFont::setPlatformFontSource(&FakePlatformFont::make);
      FakePlatformFont::requests().clear();
      dgl::resetForTests();
   }

   void TearDown() override
   {
      ScriptSimTest::TearDown();
      // Fonts stay among the resources once released; their sheets' textures go with the
      // texture manager, so the fonts must go first.
      gResourceManager->purge();
      GFont::setPlatformFontSource(nullptr);
      TextureManager::destroy();
      dgl::resetForTests();
   }

   template<class T = GuiControl>
   static T* control(const char* objectName)
   {
      return dynamic_cast<T*>(Sim::findObject(objectName));
   }

   // The shapes the control adds when drawn at its place.
   static std::vector<DrawnShape> render(GuiControl* drawn)
   {
      const std::size_t before = DrawingReader::shapes().size();
      drawn->onRender(drawn->getPosition(), drawn->getBounds());
      const std::vector<DrawnShape> all = DrawingReader::shapes();
      return std::vector<DrawnShape>(all.begin() + std::ptrdiff_t(before), all.end());
   }

   // "x y width height" of a control's bounds.
   static std::string boundsText(const GuiControl* c)
   {
      const RectI& r = c->getBounds();
      return std::to_string(r.point.x) + " " + std::to_string(r.point.y) + " " + std::to_string(r.extent.x) + " " +
             std::to_string(r.extent.y);
   }

   // A skin of count pieces of 3 x 2 texels in one band, each after a separator column, kept
   // under textureName and named by the profile; the profile must not be held by a control yet.
   static void keepSkin(GuiControlProfile* profile, const char* textureName, U32 count)
   {
      std::vector<std::string> rows(4, std::string(count * 4 + 1, '#'));
      for (U32 i = 0; i < count; ++i)
      {
         rows[1].replace(1 + i * 4, 3, "...");
         rows[2].replace(1 + i * 4, 3, "...");
      }
      // Bands are found down the first column.
      rows[1][0] = '.';
      rows[2][0] = '.';
      keepRowsBitmap(textureName, rows);
      profile->mBitmapName = StringTable::insert(textureName);
   }

   RecordingGL mGL;
   DrawingReader mReader;
};

// GuiTest with a 1024 x 768 window and a canvas named "Canvas" that takes the mouse's events.
class GuiCanvasTest : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      Platform::setWindowSize(1024, 768);
      mCanvas = new GuiCanvas();
      ASSERT_TRUE(mCanvas->registerObjectNamed("Canvas"));
   }

   void TearDown() override
   {
      // As the game's shutdown does: the canvas's tree goes while its profiles live.
      mCanvas->deleteObject();
      GuiTest::TearDown();
      Platform::setWindowSize(0, 0);
   }

   void moveTo(S32 x, S32 y) { moveCanvasMouse(mCanvas, x, y); }

   // Whether the canvas took the press or release.
   bool mouseButton(U16 instance, U8 action) { return pressCanvasMouse(mCanvas, instance, action); }

   GuiCanvas* mCanvas = nullptr;
};
