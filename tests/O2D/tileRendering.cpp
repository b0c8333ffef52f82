// Drawing tile layers through a scene window over a recording GL table: which frame each cell
// shows under pan and wrap, flips, "onTileScript" once per tile until the layer is reset, the
// cursor on an empty cell, grid lines, and the stretched drawing of a scene without a window.
#include "support/guiTestFixture.h"
#include "support/imageMapFiles.h"

#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dSceneWindow.h"
#include "O2D/o2dTileLayer.h"
#include "O2D/o2dTileMap.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
   // Draws a small tile layer into a recording GL table and checks the texts of the recorded
   // calls. SetUp builds a scene, a window onto it and a layer of three cells in one row, then a
   // script callback that gathers tile scripts in "$reports". A test changes the layer by script,
   // calls draw(), which empties the recording first, and looks up quads by their first corner
   // with texCoordAt(). Expected values are made by issuing the same GL call and reading back its
   // text, so both sides share one number format.
   class TileRendering : public GuiTest
   {
   protected:
      void SetUp() override
      {
         // The base fixture has to be up first, since the image maps, scene and scripts below rely
         // on it.
         GuiTest::SetUp();
         // An image 40 wide cut into cells 8 wide gives five frames, 0 to 4. The icon image below
         // is 32 wide and gives four, 0 to 3.
         mTiles = makeImageMap("tilesMap", mImages.writeFilledImage("tiles", 40, 8), "cellWidth = 8; cellHeight = 8;");
         makeImageMap("iconsMap", mImages.writeFilledImage("icons", 32, 8), "cellWidth = 8; cellHeight = 8;");
         mGraph = make<o2dSceneGraph>("Scene");
         mWindow = make<o2dSceneWindow>("Window");
         mWindow->resizeTo(Point2I(0, 0), Point2I(200, 150));
         mWindow->setSceneGraph(mGraph);
         // A view of 20 by 15 centred on (10, 7.5) covers (0, 0) to (20, 15). On 200 by 150 pixels
         // that is 10 pixels per unit, and the whole layer from (0, 0) to (3, 1) is in sight.
         mWindow->setCurrentCameraPosition(o2dVector(10.0f, 7.5f), 20.0f, 15.0f);
         auto* map = dynamic_cast<o2dTileMap*>(mGraph->getGlobalTileMap());
         ASSERT_NE(map, nullptr);
         mLayer = map->createTileLayer(3, 1, 1.0f, 1.0f);
         mLayer->assignName("Layer");
         // Three cells over an area 3 wide and 1 high make each cell one unit square, so column n
         // starts at x = n. The tests use column numbers as coordinates because of this.
         mLayer->setArea(o2dVector(0.0f, 0.0f), o2dVector(3.0f, 1.0f));
         mGraph->processTick();
         // The callback only appends, so the variable must start empty. A report is cell, colon,
         // script and a closing semicolon: the script "run(1);" on cell 0 0 gives "0 0:run(1);;"
         // with two semicolons.
         Con::setVariable("$reports", "");
         run("function o2dTileMap::onTileScript(%this, %layer, %cell, %script)"
             "{ $reports = $reports @ %cell @ \":\" @ %script @ \";\"; }");
      }

      std::string text(const std::string& script) { return run("return " + script + ";"); }

      void draw()
      {
         // Without this a lookup could find a quad from an earlier draw, and the vertex counts
         // would add up over several draws.
         mGL.calls.clear();
         mWindow->onRender(Point2I(0, 0), RectI(0, 0, 200, 150));
      }

      // The texture coordinate drawn at corner (0 to 3) of the quad whose first corner is at
      // (x, y), or "" when no quad starts there.
      std::string texCoordAt(F32 x, F32 y, U32 cornerIndex = 0)
      {
         // The recording is copied, one vertex call is added to learn its text, and the copy is
         // put back, so the lookup leaves no trace for later checks.
         const std::vector<std::string> calls = mGL.calls;
         glVertex2f(x, y);
         const std::string vertex = mGL.calls.back();
         mGL.calls = calls;
         U32 corner = 0;
         // Starts at 1 because a match returns the call before it, which must exist.
         for (std::size_t index = 1; index < calls.size(); index++)
         {
            if (calls[index].rfind("glBegin", 0) == 0)
            {
               // Corners are counted from the start of a primitive, so a vertex count left over
               // from an earlier one can't shift which vertices open a quad.
               corner = 0;
            }
            else if (calls[index].rfind("glVertex2f", 0) == 0)
            {
               // The count goes up for each vertex, matching or not, because it comes first in the
               // condition. Texture coordinate and vertex calls are taken to alternate: for corner
               // 2 the result is at index + 3, two pairs after the coordinate at index - 1. The
               // size test keeps that index inside the recording.
               if (corner++ % 4 == 0 && calls[index] == vertex && index + 2 * cornerIndex < calls.size())
               {
                  return calls[index - 1 + 2 * cornerIndex];
               }
            }
         }
         return "";
      }

      std::string texCoord(F32 u, F32 v)
      {
         // Works by the same copy and restore as texCoordAt(), so its result can be compared with
         // a recorded call as plain text.
         const std::vector<std::string> calls = mGL.calls;
         glTexCoord2f(u, v);
         const std::string text = mGL.calls.back();
         mGL.calls = calls;
         return text;
      }

      ImageMapFolder mImages;
      o2dImageMapDatablock* mTiles = nullptr;
      SimObjectPtr<o2dSceneGraph> mGraph;
      SimObjectPtr<o2dSceneWindow> mWindow;
      // A raw pointer, which isn't cleared when the layer is deleted. After a script has deleted
      // the layer, ask for it by name instead.
      o2dTileLayer* mLayer = nullptr;
   };

   TEST_F(TileRendering, AWrappedLayerPannedOneTileLeftShowsItsLastColumnFirst)
   {
      // Frame and column have the same number, so the frame seen in a place tells which column was
      // drawn there.
      run("Layer.setStaticTile(0, 0, tilesMap, 0); Layer.setStaticTile(1, 0, tilesMap, 1);"
          "Layer.setStaticTile(2, 0, tilesMap, 2);");
      draw();
      for (U32 column = 0; column < 3; column++)
      {
         const o2dImageMapDatablock::TexCoords coords = mTiles->getFrameTexCoords(column);
         EXPECT_EQ(texCoordAt(F32(column), 0.0f), texCoord(coords.left, coords.top)) << column;
      }
      run("Layer.setWrapX(1); Layer.setPanPosition(-1, 0);");
      draw();
      // With a pan of -1, place c shows column (c - 1 + 3) % 3: place 0 shows 2, place 1 shows 0
      // and place 2 shows 1.
      const U32 shown[3] = {2, 0, 1};
      for (U32 column = 0; column < 3; column++)
      {
         const o2dImageMapDatablock::TexCoords coords = mTiles->getFrameTexCoords(shown[column]);
         EXPECT_EQ(texCoordAt(F32(column), 0.0f), texCoord(coords.left, coords.top)) << column;
      }
      // The pan stays at -1, so the first place now asks for column -1, which doesn't exist
      // without wrapping.
      run("Layer.setWrapX(0);");
      draw();
      EXPECT_EQ(texCoordAt(0.0f, 0.0f), "") << "unwrapped, the first column is empty";
   }

   TEST_F(TileRendering, FlippedTilesSwapTheirTextureCoordinates)
   {
      run("Layer.setStaticTile(1, 0, tilesMap, 3); Layer.setTileFlip(1, 0, 1, 1);");
      draw();
      const o2dImageMapDatablock::TexCoords coords = mTiles->getFrameTexCoords(3);
      // Flipped both ways, the first corner takes the frame's right and bottom. Corner 2 lies
      // diagonally opposite and takes its left and top.
      EXPECT_EQ(texCoordAt(1.0f, 0.0f), texCoord(coords.right, coords.bottom));
      EXPECT_EQ(texCoordAt(1.0f, 0.0f, 2), texCoord(coords.left, coords.top));
   }

   TEST_F(TileRendering, TileScriptsAreReportedOnceInDrawingOrderUntilTheLayerIsReset)
   {
      // Cell (2, 0) is filled before cell (0, 0), so the expected order can only come from drawing
      // and not from the order of setting.
      run("Layer.setStaticTile(2, 0, tilesMap); Layer.setTileScript(2, 0, \"run(2);\");"
          "Layer.setStaticTile(0, 0, tilesMap); Layer.setTileScript(0, 0, \"run(1);\");");
      draw();
      // The second draw must add no report, as both tiles were marked as actioned by the first.
      draw();
      EXPECT_EQ(variable("$reports"), "0 0:run(1);;2 0:run(2);;");
      EXPECT_EQ(text("Layer.getTileScriptActioned(0, 0)"), "1");
      run("Layer.resetLayer();");
      draw();
      EXPECT_EQ(variable("$reports"), "0 0:run(1);;2 0:run(2);;0 0:run(1);;2 0:run(2);;");
      // Giving a tile a new script makes that tile due again, without a reset and without
      // repeating its neighbour.
      run("Layer.setTileScript(2, 0, \"run(3);\");");
      draw();
      EXPECT_EQ(variable("$reports"), "0 0:run(1);;2 0:run(2);;0 0:run(1);;2 0:run(2);;2 0:run(3);;");
   }

   TEST_F(TileRendering, ACallbackThatDeletesTheLayerEndsItsDrawing)
   {
      // Replaces the fixture's callback. The second scripted tile gives the drawing something left
      // to do after the layer has gone.
      run("function o2dTileMap::onTileScript(%this, %layer, %cell, %script) { %layer.delete(); }"
          "Layer.setStaticTile(0, 0, tilesMap); Layer.setTileScript(0, 0, gone);"
          "Layer.setStaticTile(1, 0, tilesMap); Layer.setTileScript(1, 0, never);");
      draw();
      EXPECT_EQ(text("isObject(Layer)"), "0");
   }

   TEST_F(TileRendering, TheCursorShowsOnAnEmptyCellAndGridLinesAreDarkBlue)
   {
      run("Layer.setTileIcons(iconsMap); Layer.setCursorIconActive(1); Layer.setCursorPosition(1, 0);"
          "Layer.setGridActive(1);");
      draw();
      // Frame 3 is the last of the four icons. The cell holds no tile, so a quad starting at (1,
      // 0) with this frame is the cursor.
      const o2dImageMapDatablock::TexCoords cursor =
         dynamic_cast<o2dImageMapDatablock*>(Sim::findObject("iconsMap"))->getFrameTexCoords(3);
      EXPECT_EQ(texCoordAt(1.0f, 0.0f), texCoord(cursor.left, cursor.top));
      const std::vector<std::string> colours = mGL.callsTo("glColor4f");
      EXPECT_NE(std::find(colours.begin(), colours.end(), "glColor4f(0, 0, 0.5, 1)"), colours.end());
      // Twelve vertices in all: 4 for the cursor quad and 8 for four lines with two ends each.
      EXPECT_EQ(mGL.callsTo("glVertex2f").size() - 4, (3U + 1U) * 2U) << "one cursor quad, three columns and a row";
   }

   // The calls after the first green glColor4f of the last draw, which begins the collision debug drawing.
   std::vector<std::string> callsAfterGreen(const std::vector<std::string>& calls)
   {
      const auto green = std::find(calls.begin(), calls.end(), "glColor4f(0, 1, 0, 1)");
      // The green call itself is part of the result, so an empty result means that no green was
      // set at all.
      return green == calls.end() ? std::vector<std::string>() : std::vector<std::string>(green, calls.end());
   }

   TEST_F(TileRendering, CollisionDebugOutlinesTheBodiesOfReceivingTilesOnTheirCells)
   {
      run("Layer.setStaticTile(0, 0, tilesMap); Layer.setStaticTile(1, 0, tilesMap);"
          "Layer.setTileCollisionActive(1, 0, 1);");
      auto vertexCall = [this](F32 x, F32 y) {
         const std::vector<std::string> calls = mGL.calls;
         glVertex2f(x, y);
         const std::string vertex = mGL.calls.back();
         mGL.calls = calls;
         return vertex;
      };
      // Issued only to learn the call's text; draw() wipes it from the recording.
      glDisable(GL_BLEND);
      const std::string blendOff = mGL.calls.back();
      draw();
      EXPECT_TRUE(callsAfterGreen(mGL.calls).empty()) << "nothing without the collision debug bit";

      struct Case
      {
         const char* name;
         S32 graphMask;
         U32 layerMask;
      };
      // Both masks are set in each round, which takes back the mask of the round before and shows
      // that either one is enough.
      for (const Case& c : {Case{"the scene's mask", 0x20, 0}, Case{"the layer's own mask", 0, 0x20U}})
      {
         mGraph->setDebugMask(c.graphMask);
         mLayer->setDebugMask(c.layerMask);
         draw();
         const std::vector<std::string> debug = callsAfterGreen(mGL.calls);
         ASSERT_FALSE(debug.empty()) << c.name;
         EXPECT_NE(std::find(debug.begin(), debug.end(), blendOff), debug.end()) << c.name;
         for (const std::string& corner : {vertexCall(1.0f, 0.0f), vertexCall(2.0f, 1.0f)})
         {
            EXPECT_NE(std::find(debug.begin(), debug.end(), corner), debug.end()) << c.name << ": the receiving cell";
         }
         // (0, 1) is a corner of the first cell alone. (1, 0) and (1, 1) belong to both cells and
         // would prove nothing.
         EXPECT_EQ(std::find(debug.begin(), debug.end(), vertexCall(0.0f, 1.0f)), debug.end())
            << c.name << ": the cell without collision";
      }
   }

   TEST_F(TileRendering, ATileScriptClearingAPlacedTileLeavesNothingToDrawForIt)
   {
      // The script sits on the second cell, so it runs when the first, colliding tile has already
      // been passed in drawing order.
      run("Layer.setStaticTile(0, 0, tilesMap); Layer.setTileCollisionActive(0, 0, 1);"
          "Layer.setStaticTile(1, 0, tilesMap); Layer.setTileScript(1, 0, clear);"
          "function o2dTileMap::onTileScript(%this, %layer, %cell, %script) { Layer.clearTile(0, 0); }");
      mGraph->setDebugMask(0x20);
      draw();
      EXPECT_EQ(text("Layer.getTileType(0, 0)"), "");
      const std::vector<std::string> debug = callsAfterGreen(mGL.calls);
      EXPECT_TRUE(std::none_of(debug.begin(), debug.end(),
                               [](const std::string& call) { return call.rfind("glVertex2f", 0) == 0; }));
   }

   TEST_F(TileRendering, WithoutAWindowEveryCellIsStretchedOverTheLayerAndNoScriptIsReported)
   {
      run("Layer.setStaticTile(0, 0, tilesMap); Layer.setTileScript(0, 0, first); Layer.setPanPosition(5, 0);");
      mLayer->setArea(o2dVector(0.0f, 0.0f), o2dVector(6.0f, 2.0f));
      mGraph->processTick();
      mGL.calls.clear();
      // Called directly, past the window. Three columns over a width of 6 make cells 2 wide and 2
      // high, so the first one ends at (2, 2).
      mLayer->renderObject(RectF(0.0f, 0.0f, 20.0f, 15.0f), RectF(0.0f, 0.0f, 6.0f, 2.0f));
      const o2dImageMapDatablock::TexCoords coords = mTiles->getFrameTexCoords(0);
      EXPECT_EQ(texCoordAt(0.0f, 0.0f, 2), texCoord(coords.right, coords.bottom));
      // Copied before the next call is recorded; index 2 is the third corner of the first quad.
      const std::vector<std::string> vertices = mGL.callsTo("glVertex2f");
      glVertex2f(2.0f, 2.0f);
      EXPECT_EQ(vertices.at(2), mGL.calls.back()) << "the cell fills a third of the layer, without pan";
      EXPECT_EQ(variable("$reports"), "");
   }
}
