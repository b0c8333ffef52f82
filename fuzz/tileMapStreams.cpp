// Tile-map files are fetched by file transfer: input is the bytes of a map's stream (its scene
// object part, then "2DTM" and its layers), loaded into a scene's tile map. A load never crashes,
// and one that succeeds writes bytes that load again and are written the same.
#include "tileRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   TileFuzzScene& scene = TileFuzzScene::get();
   const std::string input(reinterpret_cast<const char*>(data), size);
   scene.map->deleteAllLayers();
   if (loadTiles(*scene.map, input))
   {
      const std::string first = writtenTiles(*scene.map);
      scene.map->deleteAllLayers();
      check(loadTiles(*scene.map, first));
      check(writtenTiles(*scene.map) == first);
   }
   scene.map->deleteAllLayers();
   check(scene.map->getNodeCount() == 0);
   return 0;
}
