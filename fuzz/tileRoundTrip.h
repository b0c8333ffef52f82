#pragma once
// What the tile fuzz targets share: one scene graph with its tile map, up for the whole run, and
// loading and writing tile streams in memory.
#include "support/fuzzEngine.h"
#include "support/memoryStream.h"

#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dTileLayer.h"
#include "O2D/o2dTileMap.h"

#include <cstdint>
#include <cstdlib>
#include <string>

inline void check(bool condition)
{
   if (!condition)
   {
      std::abort();
   }
}

struct TileFuzzScene
{
   o2dSceneGraph* graph = nullptr;
   o2dTileMap* map = nullptr;

   static TileFuzzScene& get()
   {
      static TileFuzzScene scene = [] {
         startFuzzEngine();
         TileFuzzScene made;
         made.graph = new o2dSceneGraph();
         check(made.graph->registerObject());
         made.map = dynamic_cast<o2dTileMap*>(made.graph->getGlobalTileMap());
         check(made.map != nullptr);
         return made;
      }();
      return scene;
   }
};

inline std::string writtenTiles(o2dSceneObject& object)
{
   MemoryStream stream;
   check(object.saveStream(stream, object.getSceneGraph()->nextSaveKey(), 0));
   return stream.bytes();
}

// Not as a copy: the serial id comes from the stream, so a round trip writes the same bytes.
inline bool loadTiles(o2dSceneObject& object, const std::string& bytes)
{
   MemoryStream stream(bytes);
   o2dLoadedObjects loaded;
   return object.loadStream(stream, object.getSceneGraph(), loaded, false);
}
