// Tile layer and tile map files: the "2DTL" bytes, cells column by column, active tiles' "2DAT"
// parts, shared animations written unique or not, version 2 read and written back as 3, the
// layer file field and "onLayerSaved", and files that are damaged or lie about their counts.
#include "support/consoleCapture.h"
#include "support/guiTestFixture.h"
#include "support/imageMapFiles.h"
#include "support/memoryStream.h"

#include "O2D/o2dActiveTile.h"
#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dTileLayer.h"
#include "O2D/o2dTileMap.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
   // Saves tile layers and tile maps, compares the written bytes with hand-built ones, and loads
   // whole, older and damaged files back. SetUp provides an image map, a shared animation and the
   // scene's global tile map, which scripts reach through "$map". Layers are made with layer() and
   // filled by script. tilePart() then saves one to memory and cuts out its tile data, while
   // writeFile() and readFile() handle real files in the image folder. Tests that load usually
   // change or remove the layers first, so that what they find afterwards comes from the file.
   class TileStreams : public GuiTest
   {
   protected:
      void SetUp() override
      {
         GuiTest::SetUp();
         // Must come before the animation, which names this image map. The image holds five
         // frames, 0 to 4.
         makeImageMap("tilesMap", mImages.writeFilledImage("tiles", 40, 8), "cellWidth = 8; cellHeight = 8;");
         run("new o2dSceneGraph(Scene);"
             "datablock o2dAnimationDatablock(Spin) { imageMap = tilesMap; animationFrames = \"0 1 2\"; "
             "animationTime = 0.3; };");
         mMap = dynamic_cast<o2dTileMap*>(dynamic_cast<o2dSceneGraph*>(Sim::findObject("Scene"))->getGlobalTileMap());
         ASSERT_NE(mMap, nullptr);
         // Scripts can call methods on the id text, so the map needs no name of its own.
         Con::setVariable("$map", mMap->getIdString());
      }

      std::string text(const std::string& script) { return run("return " + script + ";"); }

      o2dTileLayer* layer(const char* name, S32 countX, S32 countY)
      {
         o2dTileLayer* made = mMap->createTileLayer(countX, countY, 1.0f, 1.0f);
         // The name is what lets scripts address the layer. The returned pointer is good only
         // until the layer is deleted, for instance by deleteAllLayers().
         made->assignName(name);
         return made;
      }

      // The layer's stream from its "2DTL" header on.
      static std::string tilePart(o2dTileLayer* saved)
      {
         MemoryStream stream;
         // The counter is kept between calls, so no two calls share a save key and each one counts
         // as a save pass of its own.
         static U32 saveKey = 1000;
         EXPECT_TRUE(saved->saveStream(stream, saveKey++, 0));
         const std::string bytes = stream.bytes();
         // The layer's other data is written before the tile part, so the search runs from the
         // end. Without a header the result is empty and the comparisons fail plainly.
         const std::size_t header = bytes.rfind("2DTL");
         return header == std::string::npos ? std::string() : bytes.substr(header);
      }

      std::string file(const char* name) const { return mImages.path(name); }

      void writeFile(const char* name, const std::string& bytes) const
      {
         // The unnamed stream is closed at the end of this statement, so the bytes are on disk
         // before the folder is handed to the resource manager.
         std::ofstream(file(name), std::ios::binary) << bytes;
         gResourceManager->addPath(mImages.path("").c_str(), true);
      }

      std::string readFile(const char* name) const
      {
         // Binary mode keeps bytes that look like line ends as they are. A file that can't be
         // opened gives an empty string.
         std::ifstream in(file(name), std::ios::binary);
         return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      }

      // Holds the tile image and also serves as the folder for the layer and map files the tests
      // write.
      ImageMapFolder mImages;
      o2dTileMap* mMap = nullptr;
   };

   std::string bytes(std::initializer_list<int> values)
   {
      std::string result;
      for (int value : values)
      {
         // Values above 127, such as 0x80, are narrowed to one char with the same bits. Building
         // strings this way also keeps zero bytes, which would end a plain literal.
         result += char(value);
      }
      return result;
   }

   TEST_F(TileStreams, AnEmptyLayerWritesItsHeaderFieldsThenOneFlagPerCell)
   {
      o2dTileLayer* empty = layer("Empty", 2, 2);
      // Numbers are written with the low byte first: version 3, then the counts 2 and 2. The bytes
      // 0, 0, 0x80, 0x3F are 1.0 as a float, once for each tile size. Two flag bytes and 16 zero
      // bytes follow, then one zero for each of the four empty cells, 46 bytes in all.
      const std::string expected = std::string("2DTL") + bytes({3, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0}) +
                                   bytes({0, 0, 0x80, 0x3F, 0, 0, 0x80, 0x3F, 0, 0}) + std::string(16, '\0') +
                                   std::string(4, '\0');
      EXPECT_EQ(tilePart(empty), expected);
   }

   TEST_F(TileStreams, CellsGoColumnByColumnAndActiveTilesWriteTheirOwnParts)
   {
      o2dTileLayer* tiles = layer("Tiles", 2, 2);
      run("Tiles.setStaticTile(1, 0, tilesMap, 2); Tiles.setStaticTile(0, 1, tilesMap, 2);");
      const std::string part = tilePart(tiles);
      // After the header fields: (0,0) empty, then (0,1) occupied, static, "tilesMap", frame 2.
      const std::size_t cells = 4 + 4 + 8 + 8 + 2 + 16;
      ASSERT_GT(part.size(), cells + 10);
      // The first 0 is the empty cell (0,0). The 1 marks (0,1) as occupied, and the four zero
      // bytes after it are the node type for a static tile.
      EXPECT_EQ(part.substr(cells, 6), bytes({0, 1, 0, 0, 0, 0}));
      // Texts are written as a length byte and their characters, so "tilesMap" takes 9 bytes.
      EXPECT_EQ(part.substr(cells + 6, 9), std::string("\x08tilesMap"));
      EXPECT_EQ(part.back(), '\0') << "(1,1) is written last, empty";

      o2dTileLayer* active = layer("Active", 2, 1);
      run("Active.setActiveTile(0, 0, o2dTestTile); Active.setActiveTile(1, 0, o2dGunTurret);");
      const std::string activePart = tilePart(active);
      const std::string dat = std::string("2DAT") + bytes({1, 0, 0, 0});
      // An active tile is stored by its class name, a zero byte and then two parts that each begin
      // with "2DAT" and version 1.
      const std::size_t testTile = activePart.find(std::string("\x0Bo2dTestTile") + bytes({0}) + dat + dat);
      ASSERT_NE(testTile, std::string::npos);
      // 13 is the length byte, 11 letters and the zero byte; 16 is two parts of 8 bytes. What
      // follows is the first data of the tile's own.
      EXPECT_EQ(activePart.substr(testTile + 13 + 16, 4), std::string(4, '\0')) << "the phase, 0 after the reset";
      const std::size_t turret = activePart.find(std::string("\x0Co2dGunTurret") + bytes({0}) + dat + dat);
      ASSERT_NE(turret, std::string::npos);
      // The name is one letter longer than "o2dTestTile", so 14 bytes are skipped here and not 13.
      EXPECT_EQ(activePart.substr(turret + 14 + 16, 4), "2DPM") << "the turret's 16 bytes, then its body";
   }

   TEST_F(TileStreams, ALayerFileLoadsBackWithSharedAnimationsAndTheLayerFileField)
   {
      run("$saved = 0; function o2dTileLayer::onLayerSaved(%this) { $saved = $saved + 1; }");
      o2dTileLayer* saved = layer("Saved", 3, 2);
      // Cells (0, 0) and (1, 0) share one animation, while the last argument gives (2, 1) its own.
      // That makes two controllers for three animated cells.
      run("Saved.setAnimatedTile(0, 0, Spin); Saved.setAnimatedTile(1, 0, Spin); Saved.setAnimatedTile(2, 1, Spin, 1);"
          "Saved.setStaticTile(2, 0, tilesMap, 4); Saved.setTileFlip(2, 0, 1, 0);"
          "Saved.setTileCustomData(2, 0, \"weight 5\"); Saved.setTileScript(2, 0, \"echo(x);\");"
          "Saved.setTileCollisionActive(2, 0, 1); Saved.setTileCollisionPolyPrimitive(2, 0, 3);"
          "Saved.setActiveTile(0, 1, o2dTestTile); Saved.setWrap(1, 0); Saved.setPanPosition(\"0.5 2\");");
      const std::string name = file("saved.lyr");
      EXPECT_EQ(text("Saved.saveTileLayer(\"" + name + "\")"), "1");
      EXPECT_EQ(variable("$saved"), "1");
      EXPECT_EQ(text("Saved.LayerFile"), name);
      // Taken now, because the next script deletes the layer and leaves the pointer dangling.
      const std::string part = tilePart(saved);
      EXPECT_NE(part.find(std::string("\x04Spin") + bytes({0})), std::string::npos) << "shared: unique 0";
      EXPECT_NE(part.find(std::string("\x04Spin") + bytes({1})), std::string::npos) << "its own node: unique 1";

      run("$map.deleteAllLayers();");
      // With no nodes left, the ones found after loading must have been built from the file.
      EXPECT_EQ(mMap->getNodeCount(), 0U);
      // Made as a single cell on purpose: the 3 by 2 count below can only come from the file.
      o2dTileLayer* loaded = layer("Loaded", 1, 1);
      EXPECT_EQ(text("Loaded.loadTileLayer(\"" + name + "\")"), "1");
      EXPECT_EQ(text("Loaded.getTileCount() SPC Loaded.getWrapX() SPC Loaded.getPanPositionY()"), "3 2 1 2");
      // One for the shared animation and one for the unique one. Three would mean that sharing was
      // lost in the file.
      EXPECT_EQ(mMap->getControllerCount(), 2U);
      EXPECT_EQ(text("Loaded.getTileType(2, 0) SPC Loaded.getTileFlip(2, 0)"), "static tilesMap 4 1 0");
      EXPECT_EQ(text("Loaded.getTileCustomData(2, 0) @ Loaded.getTileScript(2, 0)"), "weight 5echo(x);");
      EXPECT_EQ(text("getWords(Loaded.getTileCollision(2, 0), 0, 3)"), "1 1.000000 1.000000 3");
      EXPECT_EQ(text("Loaded.getTileType(0, 1)"), "active o2dTestTile");
      EXPECT_EQ(text("Loaded.LayerFile"), name);
      // Saving the loaded layer must give the same bytes. Its different name doesn't matter, as
      // the tile part holds none.
      EXPECT_EQ(tilePart(loaded), part);
   }

   TEST_F(TileStreams, AVersionTwoLayerLoadsWithoutCustomDataAndIsWrittenBackAsThree)
   {
      o2dTileLayer* old = layer("Old", 1, 1);
      run("Old.setStaticTile(0, 0, tilesMap, 1); Old.setTileScript(0, 0, S);");
      const std::string name = file("old.lyr");
      ASSERT_EQ(text("Old.saveTileLayer(\"" + name + "\")"), "1");
      std::string bytes3 = readFile("old.lyr");
      // Skips the four letters of the tag to the low byte of the version; the other three bytes
      // are zero for both versions.
      const std::size_t version = bytes3.rfind("2DTL") + 4;
      bytes3[version] = 2;
      // The pattern is a zero length for the empty custom data, then length 1 and "S" for the
      // script. Its size is passed because the literal starts with a zero byte. Erasing that first
      // byte gives the older layout, which has no custom data.
      const std::size_t texts = bytes3.rfind(std::string("\0\x01S", 3));
      ASSERT_NE(texts, std::string::npos);
      writeFile("old.lyr", bytes3.erase(texts, 1));
      ConsoleCapture console;
      // Switches on the warning that is expected below.
      Con::setVariable("$pref::O2D::warnFileDeprecated", "1");
      EXPECT_EQ(text("Old.loadTileLayer(\"" + name + "\")"), "1");
      EXPECT_EQ(console.texts(), (std::vector<std::string>{
                                    "o2dTileLayer::loadStream() - Loading Deprecated Version 2! (Save as higher version!)"}));
      EXPECT_EQ(text("Old.getTileScript(0, 0) @ \"/\" @ Old.getTileCustomData(0, 0)"), "S/");
      EXPECT_EQ(tilePart(old)[4], 3);
   }

   TEST_F(TileStreams, DamagedFilesAndFilesThatLieAboutTheirCountsFailWithWarnings)
   {
      layer("Source", 2, 1);
      run("Source.setStaticTile(0, 0, tilesMap, 1);");
      const std::string name = file("good.lyr");
      ASSERT_EQ(text("Source.saveTileLayer(\"" + name + "\")"), "1");
      const std::string good = readFile("good.lyr");
      const std::size_t header = good.rfind("2DTL");
      // Overwrites bytes counted from the "2DTL" tag with as many new ones, so everything behind
      // them stays in place.
      auto patched = [&](std::size_t offset, const std::string& replacement) {
         std::string copy = good;
         return copy.replace(header + offset, replacement.size(), replacement);
      };
      // Copies the number as it lies in memory, which fits the file's low byte first on a
      // little-endian machine.
      auto s32 = [](S32 value) { return std::string(reinterpret_cast<const char*>(&value), 4); };
      // These bytes make 0x7FC00000, a float that is not a number.
      const std::string nan = bytes({0, 0, 0xC0, 0x7F});
      struct Case
      {
         const char* what;
         std::string bytes;
      };
      // Offsets from the tag: version at 4, counts at 8 and 12, tile size at 16, the first cell's
      // flag at 42 and its node type at 43. 32768 * 32768 is 2^30. 30000 * 30000 is 900,000,000
      // and below that, but a cell takes at least one byte, so the file is far too short for it.
      const Case cases[] = {
         {"truncated", good.substr(0, good.size() - 3)},
         {"no cells", good.substr(0, header + 50)},
         {"count 0", patched(8, s32(0))},
         {"count -5", patched(8, s32(-5))},
         {"2^30 cells", patched(8, s32(32768) + s32(32768))},
         {"more cells than bytes", patched(8, s32(30000) + s32(30000))},
         {"NaN size", patched(16, nan)},
         {"wrong header", patched(0, "2DTX")},
         {"wrong version", patched(4, s32(4))},
         {"unknown node type", patched(4 + 4 + 8 + 8 + 2 + 16 + 1, s32(7))},
      };
      for (const Case& bad : cases)
      {
         writeFile("bad.lyr", bad.bytes);
         ConsoleCapture console;
         EXPECT_EQ(text("Source.loadTileLayer(\"" + file("bad.lyr") + "\")"), "0") << bad.what;
         ASSERT_FALSE(console.texts().empty()) << bad.what;
         // Only the last message is compared, because a more exact one from the reader may come
         // before it.
         EXPECT_EQ(console.texts().back(), "o2dTileMap::loadTileLayer() - Could not Read from Stream '" +
                                              file("bad.lyr") + "' for Tile-Layer Load.")
            << bad.what;
      }
      const std::string mapName = file("good.map");
      ASSERT_EQ(text("$map.saveTileMap(\"" + mapName + "\")"), "1");
      std::string map = readFile("good.map");
      // Passes the tag and four more bytes to a count, which becomes 1000000 for a map of one
      // layer.
      map.replace(map.find("2DTM") + 8, 4, s32(1000000));
      writeFile("bad.map", map);
      ConsoleCapture console;
      EXPECT_EQ(text("$map.loadTileMap(\"" + file("bad.map") + "\")"), "0");
      EXPECT_EQ(console.texts().back(),
                "o2dTileMap::loadTileMap() - Could not Read from Stream '" + file("bad.map") + "' for TileMap Load.");
      // A map file that opens but fails while being read leaves the map without layers, unlike a
      // file that can't be opened.
      EXPECT_EQ(text("$map.getTileLayerCount()"), "0");
   }

   TEST_F(TileStreams, AFileThatCannotBeOpenedLeavesTheLayersAsTheyWere)
   {
      layer("Kept", 2, 1);
      run("Kept.setStaticTile(1, 0, tilesMap, 3);");
      ConsoleCapture console;
      // Both loads fail at opening, before anything in the map or layer is replaced, so the old
      // tile must still be there.
      EXPECT_EQ(text("Kept.loadTileLayer(\"" + file("missing.lyr") + "\")"), "0");
      EXPECT_EQ(text("$map.loadTileMap(\"" + file("missing.map") + "\")"), "0");
      EXPECT_EQ(console.texts(),
                (std::vector<std::string>{"o2dTileMap::loadTileLayer() - Could not Open File '" + file("missing.lyr") +
                                             "' for Tile-Layer Load.",
                                          "o2dTileMap::loadTileMap() - Could not Open File '" + file("missing.map") +
                                             "' for TileMap Load."}));
      EXPECT_EQ(text("$map.getTileLayerCount() SPC Kept.getTileType(1, 0)"), "1 static tilesMap 3");
   }

   TEST_F(TileStreams, AMapFileHoldsItsLayersInOrderAndNeedsOne)
   {
      ConsoleCapture console;
      EXPECT_EQ(text("$map.saveTileMap(\"" + file("none.map") + "\")"), "0");
      EXPECT_EQ(console.texts(),
                (std::vector<std::string>{"o2dTileMap::saveTileMap() - Cannot Save without at least a single Tile Layer!"}));
      layer("First", 1, 1);
      // The two layers differ in width and only this one has a cell (2, 0), so swapped layers
      // would be noticed.
      layer("Second", 3, 1);
      run("Second.setStaticTile(2, 0, tilesMap, 3);");
      ASSERT_EQ(text("$map.saveTileMap(\"" + file("two.map") + "\")"), "1");
      // Empties the map, so that the two layers counted below come from the file.
      run("$map.deleteAllLayers();");
      EXPECT_EQ(text("$map.loadTileMap(\"" + file("two.map") + "\")"), "1");
      EXPECT_EQ(text("$map.getTileLayerCount()"), "2");
      EXPECT_EQ(text("$map.getTileLayer(0).getTileCount() SPC $map.getTileLayer(1).getTileType(2, 0)"),
                "1 1 static tilesMap 3");
   }

   TEST_F(TileStreams, AMapDatablockNamesTheFileAndBecomesTheConfigurationUnapplied)
   {
      layer("Only", 2, 1);
      ASSERT_EQ(text("$map.saveTileMap(\"" + file("config.map") + "\")"), "1");
      // Layer 7 is there only to show that it isn't applied: loading takes the file name from the
      // datablock and keeps the datablock as the map's configuration.
      run("datablock o2dSceneObjectDatablock(MapConfig) { Layer = 7; tilemapFile = \"" + file("config.map") + "\"; };");
      run("$map.deleteAllLayers();");
      // Read before loading, so the check doesn't depend on what the map's usual layer is.
      const std::string layerBefore = text("$map.getLayer()");
      EXPECT_EQ(text("$map.loadTileMapDataBlock(MapConfig)"), "1");
      EXPECT_EQ(text("$map.getTileLayerCount() SPC $map.config"), "1 MapConfig");
      EXPECT_EQ(text("$map.getLayer()"), layerBefore);
   }
}
