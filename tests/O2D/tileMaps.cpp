// Tile maps and tile layers: creating and deleting layers, cells in both argument forms, what a
// replaced tile keeps, shared nodes and their release, resizing, picking under pan and wrap, the
// refusals of bad counts and sizes, auto-pan and active tiles ticked by the map.
#include "support/consoleCapture.h"
#include "support/guiTestFixture.h"
#include "support/imageMapFiles.h"

#include "O2D/o2dActiveTile.h"
#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dTileLayer.h"
#include "O2D/o2dTileMap.h"
#include "math/mRandom.h"

#include <string>
#include <vector>

namespace
{
   // Scripts reach the map through $map and the layers by name, while mMap gives the counts of
   // shared nodes, controllers and active tiles that show what was released.
   class TileMaps : public GuiTest
   {
   protected:
      // A picture 40 pixels wide in cells of 8 gives five frames, 0 to 4, so 4 is the last good
      // frame and 5 the first bad one in the tests below. The image map is made before the
      // animation that names it.
      void SetUp() override
      {
         GuiTest::SetUp();
         mTilesMap = makeImageMap("tilesMap", mImages.writeFilledImage("tiles", 40, 8), "cellWidth = 8; cellHeight = 8;");
         run("new o2dSceneGraph(Scene);"
             "datablock o2dAnimationDatablock(Spin) { imageMap = tilesMap; animationFrames = \"0 1 2\"; "
             "animationTime = 0.3; };");
         mMap = dynamic_cast<o2dTileMap*>(dynamic_cast<o2dSceneGraph*>(Sim::findObject("Scene"))->getGlobalTileMap());
         ASSERT_NE(mMap, nullptr);
         Con::setVariable("$map", mMap->getIdString());
      }

      std::string text(const std::string& script) { return run("return " + script + ";"); }

      // A layer of the map, named Layer, covering (0, 0) to the given size.
      o2dTileLayer* layer(const std::string& counts, const std::string& size = "10 10")
      {
         return namedLayer("Layer", counts, size);
      }

      // Makes the layer through the script call, so the returned id is tested on the way. EXPECT
      // is used with a check of its own because the ASSERT macros return nothing and cannot stand
      // in a function with a result.
      o2dTileLayer* namedLayer(const char* name, const std::string& counts, const std::string& size = "10 10")
      {
         const std::string id = text("$map.createTileLayer(\"" + counts + "\")");
         auto* made = dynamic_cast<o2dTileLayer*>(Sim::findObject(id.c_str()));
         EXPECT_NE(made, nullptr) << counts;
         if (made)
         {
            made->assignName(name);
            run(id + ".setArea(\"0 0 " + size + "\");");
            // The world corners follow the place at the next tick.
            dynamic_cast<o2dSceneGraph*>(Sim::findObject("Scene"))->processTick();
         }
         return made;
      }

      ImageMapFolder mImages;
      // Kept to count the users of its texture as nodes come and go.
      o2dImageMapDatablock* mTilesMap = nullptr;
      o2dTileMap* mMap = nullptr;
   };

   // Layers can be made from one string, two strings or four numbers. The three good calls give
   // three layers; the refused ones must leave that count alone.
   TEST_F(TileMaps, EveryScenesMapIsATileMapThatCreatesLayersAndRefusesBadCountsAndSizes)
   {
      ConsoleCapture console;
      EXPECT_EQ(text("$map.getClassName()"), "o2dTileMap");
      const std::string id = text("$map.createTileLayer(\"4 3 1 1\")");
      EXPECT_NE(id, "0");
      EXPECT_EQ(text(id + ".getTileCount()"), "4 3");
      EXPECT_EQ(text(id + ".getTileSize()"), "1.000000 1.000000");
      EXPECT_EQ(text(id + ".getSceneGraph() == Scene.getId()"), "1");
      EXPECT_EQ(text("$map.createTileLayer(\"2 2\", \"0.5 0.5\").getTileSize()"), "0.500000 0.500000");
      EXPECT_EQ(text("$map.createTileLayer(1, 1, 2, 2).getTileCount()"), "1 1");
      EXPECT_EQ(text("$map.getTileLayerCount()"), "3");
      EXPECT_EQ(text("$map.getTileLayer(0)"), id);
      console.clear();
      // Each entry breaks one rule. 32768 by 32768 is positive on both axes but would need
      // 1,073,741,824 cells. nan is worth its own case because it compares false with everything,
      // so a plain test for "zero or less" would let it through.
      const char* refused[] = {"\"0 3 1 1\"", "\"-5 1 1 1\"", "\"32768 32768 1 1\"", "\"2 2 0 1\"",
                               "\"2 2 nan 1\"", "\"2 2 1\""};
      for (const char* arguments : refused)
      {
         EXPECT_EQ(text(std::string("$map.createTileLayer(") + arguments + ")"), "0") << arguments;
      }
      EXPECT_EQ(console.texts(),
                (std::vector<std::string>{"o2dTileMap::createTileLayer() - Invalid Tile Count [0/3]",
                                          "o2dTileMap::createTileLayer() - Invalid Tile Count [-5/1]",
                                          "o2dTileMap::createTileLayer() - Invalid Tile Count [32768/32768]",
                                          "o2dTileMap::createTileLayer() - Invalid Tile Size [0.000000/1.000000]",
                                          "o2dTileMap::createTileLayer() - Invalid Tile Size [nan/1.000000]",
                                          "o2dTileMap::createTileLayer() - Invalid number of parameters!"}));
      EXPECT_EQ(text("$map.getTileLayerCount()"), "3");
      console.clear();
      // Three layers have the indexes 0 to 2, so 3 is one past the end. The answer for a bad index
      // is -1, while a refused creation answers 0.
      EXPECT_EQ(text("$map.getTileLayer(3)"), "-1");
      run("$map.deleteTileLayer(-1);");
      EXPECT_EQ(console.texts(),
                (std::vector<std::string>{
                   "o2dTileMap::getTileLayer() - Invalid Tile Layer '3'!  Currently '3' Layers available.",
                   "o2dTileMap::deleteTileLayer() - Invalid Tile Layer '-1'!  Currently '3' Layers available."}));
   }

   // An index is a place in the list and an id is not: after the first deletion b and c move down
   // to 0 and 1, yet c can still be deleted by the id it had from the start.
   TEST_F(TileMaps, DeletingALayerKeepsTheOthersInOrderAndDeletingTheSceneTakesAllLayers)
   {
      const std::string a = text("$map.createTileLayer(\"1 1 1 1\")");
      const std::string b = text("$map.createTileLayer(\"1 1 1 1\")");
      const std::string c = text("$map.createTileLayer(\"1 1 1 1\")");
      run("$map.deleteTileLayer(0);");
      EXPECT_EQ(text("$map.getTileLayer(0) SPC $map.getTileLayer(1)"), b + " " + c);
      run("$map.deleteTileLayerId(" + c + ");");
      EXPECT_EQ(text("$map.getTileLayerCount()"), "1");
      EXPECT_EQ(text("isObject(" + a + ") SPC isObject(" + c + ")"), "0 0");
      // The map goes with its scene and takes the remaining layer along, so b must not outlive it.
      run("Scene.delete();");
      EXPECT_EQ(text("isObject(" + b + ")"), "0");
   }

   // A cell is written "1 2" or 1, 2 with the same meaning. A call that fails on a bad frame or
   // datablock still clears the cell it was aimed at.
   TEST_F(TileMaps, CellsComeAsOneArgumentOrTwoAndBadFramesLeaveTheCellEmpty)
   {
      layer("4 3 1 1");
      ConsoleCapture console;
      EXPECT_EQ(text("Layer.setStaticTile(\"1 2\", tilesMap, 3)"), "1");
      EXPECT_EQ(text("Layer.getTileType(1, 2)"), "static tilesMap 3");
      EXPECT_EQ(text("Layer.setStaticTile(2, 0, tilesMap)"), "1");
      EXPECT_EQ(text("Layer.getTileType(\"2 0\")"), "static tilesMap 0");
      EXPECT_EQ(text("Layer.setAnimatedTile(0, 0, Spin)"), "1");
      EXPECT_EQ(text("Layer.getTileType(0, 0)"), "animated Spin");
      EXPECT_TRUE(console.texts().empty());
      // The cell held frame 3 before this call. Frame 5 is out of range, and the cell is then
      // empty: the old tile does not come back when its replacement fails.
      EXPECT_EQ(text("Layer.setStaticTile(\"1 2\", tilesMap, 5)"), "0");
      EXPECT_EQ(text("Layer.getTileType(1, 2)"), "");
      // Four columns are numbered 0 to 3, so column 4 is just outside.
      EXPECT_EQ(text("Layer.setStaticTile(4, 0, tilesMap)"), "0");
      EXPECT_EQ(text("Layer.setStaticTile(\"1 2 3\", tilesMap)"), "0");
      EXPECT_EQ(text("Layer.setAnimatedTile(0, 0, Nothing)"), "0");
      EXPECT_EQ(text("Layer.getTileType(0, 0)"), "");
      // The class exists but is not an active tile. This one call logs two lines, the first from
      // the map that makes the node and the second from the layer that asked for it.
      EXPECT_EQ(text("Layer.setActiveTile(0, 1, SimObject)"), "0");
      // The cell is inside the layer but was never filled, and a flip needs a tile to belong to.
      EXPECT_EQ(text("Layer.setTileFlip(3, 2, 1, 1)"), "0");
      EXPECT_EQ(
         console.texts(),
         (std::vector<std::string>{
            "o2dTileLayer::setStaticTile() - Invalid Frame selected for o2dImageMapDatablock Datablock! (tilesMap, 5)",
            "o2dTileLayer::setStaticTile() - Invalid Tile Position! (4, 0)",
            "o2dTileLayer::setStaticTile() - Invalid number of parameters!",
            "o2dTileLayer::setAnimatedTile() - Invalid o2dAnimationDatablock datablock (Nothing)",
            "o2dTileMap::createActiveTileNode() - Couldn't create o2dActiveTile class (SimObject)",
            "o2dTileLayer::setActiveTile() - Couldn't find create ActiveTile!",
            "o2dTileLayer::setTileCollision() - Empty Tile Position! (3, 2)"}));
   }

   // Settings belong to the cell's tile and are carried over when another picture takes its place,
   // here from a static tile to an animated one.
   TEST_F(TileMaps, AReplacedTileKeepsItsFlipsTextsAndCollisionShape)
   {
      layer("2 2 1 1");
      run("Layer.setStaticTile(0, 0, tilesMap, 1);"
          "Layer.setTileFlip(0, 0, 1, 0);"
          "Layer.setTileScript(0, 0, \"echo(Hit);\");"
          "Layer.setTileCustomData(0, 0, \"Weight 3\");"
          "Layer.setTileCollisionActive(0, 0, true);"
          "Layer.setTileCollisionPolyCustom(0, 0, 3, \"-1 -1\", \"1 -1\", \"0 1\");"
          "Layer.setAnimatedTile(0, 0, Spin);");
      EXPECT_EQ(text("Layer.getTileFlip(0, 0)"), "1 0");
      EXPECT_EQ(text("Layer.getTileScript(0, 0)"), "echo(Hit);");
      EXPECT_EQ(text("Layer.getTileCustomData(0, 0)"), "Weight 3");
      EXPECT_EQ(text("Layer.getTileCollision(0, 0)"),
                "1 1.000000 1.000000 3 -1.000000 -1.000000 1.000000 -1.000000 0.000000 1.000000 ");
      // The shape is carried over only while the tile's collisions are active. Switched off first,
      // the next replacement goes back to the four-point shape, so the fourth word is 4 and no
      // longer 3.
      run("Layer.setTileCollisionActive(0, 0, false); Layer.setStaticTile(0, 0, tilesMap);");
      EXPECT_EQ(text("getWords(Layer.getTileCollision(0, 0), 0, 3)"), "0 1.000000 1.000000 4");
      // A replacement that fails empties the cell, so nothing is left to hold the flips and the
      // script.
      EXPECT_EQ(text("Layer.setStaticTile(0, 0, Nothing)"), "0");
      EXPECT_EQ(text("Layer.getTileFlip(0, 0) @ Layer.getTileScript(0, 0)"), "");
   }

   // The map keeps one node for each picture in use, shared across cells and layers, and counts
   // its users. Only the last cell to let go releases the node and its hold on the texture.
   TEST_F(TileMaps, CellsShowingOneFrameOrOneAnimationShareANodeUntilTheLastGoes)
   {
      layer("3 1 1 1");
      namedLayer("Other", "1 1 1 1");
      // Two cells in two different layers show frame 2, yet there is one node: sharing goes
      // through the map and not the layer.
      run("Layer.setStaticTile(0, 0, tilesMap, 2); Other.setStaticTile(0, 0, tilesMap, 2);");
      EXPECT_EQ(mMap->getNodeCount(), 1U);
      const U32 users = mTilesMap->getTextureUsers();
      // The other layer still uses the node, so it must survive this; the clearing after it is the
      // last use.
      run("Layer.clearTile(0, 0);");
      EXPECT_EQ(mMap->getNodeCount(), 1U);
      run("Other.clearTile(\"0 0\");");
      EXPECT_EQ(mMap->getNodeCount(), 0U);
      EXPECT_EQ(mTilesMap->getTextureUsers(), users - 1);
      // The first two cells share one animation controller. The extra true gives the third cell
      // one of its own, which makes two.
      run("Layer.setAnimatedTile(0, 0, Spin); Layer.setAnimatedTile(1, 0, Spin); Layer.setAnimatedTile(2, 0, Spin, true);");
      EXPECT_EQ(mMap->getControllerCount(), 2U);
      // Removing takes the layer off the map without deleting it. Its cells are released, so nodes
      // and controllers fall to 0, and the joined text "1" is an empty tile type followed by the
      // count of the one layer left.
      run("$map.removeTileLayer(Layer);");
      EXPECT_EQ(mMap->getNodeCount(), 0U);
      EXPECT_EQ(mMap->getControllerCount(), 0U);
      EXPECT_EQ(text("Layer.getTileType(0, 0) @ $map.getTileLayerCount()"), "1");
      // The removed layer is still a valid object and can go back on the map.
      run("$map.addTileLayer(Layer);");
      EXPECT_EQ(text("$map.getTileLayerCount()"), "2");
   }

   // The grid goes from 4 by 3 to 2 by 5, smaller on one axis and larger on the other, so kept,
   // dropped and new cells are all checked in one step.
   TEST_F(TileMaps, ResizingKeepsTheCellsThatRemainAndRefusesEmptyAxes)
   {
      o2dTileLayer* tiles = layer("4 3 1 1");
      for (int x = 0; x < 4; x++)
      {
         for (int y = 0; y < 3; y++)
         {
            run("Layer.setStaticTile(" + std::to_string(x) + ", " + std::to_string(y) + ", tilesMap, 1);");
         }
      }
      ConsoleCapture console;
      run("Layer.resizeLayer(2, 5);");
      EXPECT_EQ(text("Layer.getTileCount()"), "2 5");
      EXPECT_EQ(mMap->getNodeCount(), 1U);
      // Cell (1, 2) lies in both grids and must keep its tile at the same coordinates even though
      // the row length changed. (0, 3) is new and empty, and (3, 0) is gone.
      EXPECT_EQ(text("Layer.getTileType(1, 2)"), "static tilesMap 1");
      EXPECT_EQ(text("Layer.getTileType(0, 3) @ Layer.getTileType(3, 0)"), "");
      // All four are refused and change nothing. A column count of -1 gives the same message as a
      // bad resize, and the single size 0 stands for both axes, which is why the message shows it
      // twice.
      run("Layer.resizeLayer(\"0 5\"); Layer.setTileCountX(-1); Layer.createLayer(0, 1, 1, 1); Layer.setTileSize(0);");
      EXPECT_EQ(text("Layer.getTileCount() SPC Layer.getTileSize()"), "2 5 1.000000 1.000000");
      EXPECT_EQ(console.texts(),
                (std::vector<std::string>{
                   "o2dTileLayer::resizeLayer() - There must be at least a single tile in each axis!",
                   "o2dTileLayer::resizeLayer() - There must be at least a single tile in each axis!",
                   "o2dTileLayer::createLayer() - Invalid Tile Count [0/1]",
                   "o2dTileLayer::setTileSize() - Invalid Tile Size [0.000000/0.000000]"}));
      // A new tile size must also reach the collision bodies of the tiles already there, not just
      // the layer's own setting.
      run("Layer.setTileSize(2);");
      EXPECT_EQ(text("Layer.getTileSize()"), "2.000000 2.000000");
      o2dTileLayer::cTileObject* tile = nullptr;
      ASSERT_TRUE(tiles->getTileObject(1, 2, tile) && tile);
      EXPECT_EQ(tile->physics->getSize().x, 2.0f);
      EXPECT_EQ(tile->physics->getSize().y, 2.0f);
   }

   // One row of the picking table. An empty cell text means that the point is over no cell.
   struct PickCase
   {
      const char* pan;
      bool wrap;
      const char* point;
      const char* cell;
   };

   TEST_F(TileMaps, PickingFindsTheCellUnderTheGridsPanAndWrap)
   {
      layer("10 10 1 1");
      // The layer is 10 by 10 unit cells from (0, 0), so the cell is point plus pan, rounded down.
      // 0.2 - 0.5 = -0.3 gives -1: no cell, or 9 with wrap. 0.2 - 23.5 = -23.3 gives -24, which
      // wraps to 6; rounding towards zero would give 7. A pan of nan or 1e30 finds no cell even
      // with wrap on.
      const PickCase cases[] = {
         {"0 0", false, "2.5 3.5", "2 3"},        {"0 0", false, "10 0", ""},
         {"-0.5 0", false, "0.7 0", "0 0"},       {"-0.5 0", false, "0.2 0", ""},
         {"-0.5 0", true, "0.2 0", "9 0"},        {"-3 0", true, "0.5 0", "7 0"},
         {"-23.5 0", true, "0.2 0", "6 0"},       {"3 2", false, "0.5 0.5", "3 2"},
         {"nan 0", true, "0.5 0.5", ""},          {"1e30 0", true, "0.5 0.5", ""},
      };
      for (const PickCase& pick : cases)
      {
         // Pan and wrap are both set for each row, so no row depends on the one before it.
         run(std::string("Layer.setPanPosition(\"") + pick.pan + "\"); Layer.setWrapX(" + (pick.wrap ? "1" : "0") + ");");
         EXPECT_EQ(text(std::string("Layer.pickTile(\"") + pick.point + "\")"), pick.cell)
            << "pan " << pick.pan << " at " << pick.point;
      }
   }

   TEST_F(TileMaps, AutoPanMovesThePanEveryTickAndThePolarFormFacesTheAngle)
   {
      o2dTileLayer* tiles = layer("2 2 1 1");
      run("Layer.setAutoPan(\"1 -2\");");
      o2dDebugStats stats{};
      // Called directly with half a second, so the pan moves by half its speed: (1, -2) gives
      // (0.5, -1).
      tiles->integrateObject(0.0f, 0.5f, stats);
      EXPECT_EQ(text("Layer.getPanPositionX() SPC Layer.getPanPositionY()"), "0.5 -1");
      // 450 degrees is one full turn and 90 more, and 90 faces along positive x, so the whole
      // speed of 2 goes into x. The y part is compared with a tolerance because the cosine of 90
      // degrees is not exactly 0 in floats.
      run("Layer.setAutoPanPolar(450, 2);");
      EXPECT_NEAR(tiles->getAutoPanX(), 2.0f, 1e-5f);
      EXPECT_NEAR(tiles->getAutoPanY(), 0.0f, 1e-5f);
      // The drawn pan must be at 5 at once. Blending from the old pan would make the picture slide
      // to a place it was told to jump to.
      run("Layer.setPanPosition(5, 5);");
      EXPECT_EQ(tiles->getRenderPan().x, 5.0f) << "a pan jump is never interpolated";
   }

   // An active tile is an object with an id of its own, but its cell owns it: clearing the cell
   // deletes the object and takes it off the map's list.
   TEST_F(TileMaps, TheMapTicksActiveTilesAndReleasingTheCellDeletesTheTile)
   {
      layer("2 1 1 1");
      const std::string id = text("Layer.setActiveTile(0, 0, o2dTestTile)");
      ASSERT_NE(id, "0");
      EXPECT_EQ(text("Layer.getTileType(0, 0)"), "active o2dTestTile");
      auto* tile = dynamic_cast<o2dTestTile*>(Sim::findObject(id.c_str()));
      ASSERT_NE(tile, nullptr);
      o2dDebugStats stats{};
      // The map is not visible and still has to pass the time on to its tiles; the phase shows
      // that the full 0.25 arrived.
      mMap->integrateObject(0.0f, 0.25f, stats);
      EXPECT_FLOAT_EQ(tile->getPhase(), 0.25f);
      EXPECT_FALSE(mMap->getVisible());
      run("Layer.setActiveTile(1, 0, o2dTestTile);");
      EXPECT_EQ(mMap->getActiveTileCount(), 2U);
      run("Layer.clearTile(0, 0);");
      EXPECT_EQ(text("isObject(" + id + ")"), "0");
      EXPECT_EQ(mMap->getActiveTileCount(), 1U);
   }

   // The turret half checks pure geometry without a scene: the four corners are turned about their
   // centre until the picture's top faces the target.
   TEST_F(TileMaps, AGunTurretTurnsToFaceItsTargetAndATestTilePulsesOverASecond)
   {
      const o2dVector cell[4] = {o2dVector(0.0f, 0.0f), o2dVector(2.0f, 0.0f), o2dVector(2.0f, 2.0f),
                                 o2dVector(0.0f, 2.0f)};
      o2dVector aimed[4];
      // The target is straight to the right of the centre (1, 1), a quarter turn. The first corner
      // has the offset (-1, -1), which becomes (-1, 1) and lands on (0, 2).
      o2dGunTurret::aimCorners(cell, o2dVector(10.0f, 1.0f), aimed);
      // Each corner's offset (x, y) from the centre becomes (y, -x).
      EXPECT_NEAR(aimed[0].x, 0.0f, 1e-5f);
      EXPECT_NEAR(aimed[0].y, 2.0f, 1e-5f);
      EXPECT_NEAR(aimed[1].x, 0.0f, 1e-5f);
      EXPECT_NEAR(aimed[1].y, 0.0f, 1e-5f);
      o2dGunTurret::aimCorners(cell, o2dVector(1.0f, -10.0f), aimed);
      EXPECT_NEAR(aimed[0].x, 0.0f, 1e-5f) << "a target straight above leaves the picture as it is";
      EXPECT_NEAR(aimed[0].y, 0.0f, 1e-5f);

      layer("2 1 1 1");
      // The colours come from the shared random generator. A fixed seed makes the two the same on
      // every run, so the check that they differ cannot fail by chance.
      gO2DRandom.setSeed(12345);
      auto* first = dynamic_cast<o2dTestTile*>(Sim::findObject(text("Layer.setActiveTile(0, 0, o2dTestTile)").c_str()));
      auto* second = dynamic_cast<o2dTestTile*>(Sim::findObject(text("Layer.setActiveTile(1, 0, o2dTestTile)").c_str()));
      ASSERT_TRUE(first && second);
      EXPECT_FALSE(first->getPulseColor() == second->getPulseColor()) << "each tile has a colour of its own";
      o2dDebugStats stats{};
      // The phase wraps after one second, so 1.25 seconds leave 0.25.
      first->updateTile(0.0f, 1.25f, stats);
      EXPECT_FLOAT_EQ(first->getPhase(), 0.25f);
      ConsoleCapture console;
      EXPECT_EQ(text("new o2dGunTurret(Turret).setTrackObject(Nothing)"), "0");
      // A frame number means nothing before an image map is set, so even frame 0 is refused here.
      EXPECT_EQ(text("Turret.setFrame(0)"), "0");
      // Frame 5 is one past the last of the five frames. The next call takes 4 and logs nothing,
      // so the list below holds only the three refusals.
      EXPECT_EQ(text("Turret.setImageMap(tilesMap, 5)"), "0");
      EXPECT_EQ(text("Turret.setImageMap(tilesMap, 4)"), "1");
      EXPECT_EQ(console.texts(),
                (std::vector<std::string>{
                   "o2dGunTurret::setTrackObject() - Track Object is invalid! (Nothing)",
                   "o2dGunTurret::setFrame() - Cannot set Frame without existing o2dImageMapDatablock Datablock!",
                   "o2dGunTurret::setImageMap() - Invalid Frame #5 for o2dImageMapDatablock Datablock! (tilesMap)"}));
   }
}
