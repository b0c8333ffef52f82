// Tile-layer files are fetched by file transfer: input is the bytes of a layer's stream (its scene
// object part, then "2DTL"), loaded into a layer of a scene's tile map. A load never crashes, and
// one that succeeds writes bytes that load again into another layer, which writes the same bytes.
#include "tileRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   TileFuzzScene& scene = TileFuzzScene::get();
   const std::string input(reinterpret_cast<const char*>(data), size);
   o2dTileLayer* layer = scene.map->createTileLayer(1, 1, 1.0f, 1.0f);
   if (loadTiles(*layer, input))
   {
      const std::string first = writtenTiles(*layer);
      o2dTileLayer* again = scene.map->createTileLayer(1, 1, 1.0f, 1.0f);
      check(loadTiles(*again, first));
      check(writtenTiles(*again) == first);
   }
   scene.map->deleteAllLayers();
   check(scene.map->getNodeCount() == 0 && scene.map->getActiveTileCount() == 0);
   return 0;
}
