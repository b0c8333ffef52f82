// Scene files are outside input. Input: the bytes of a scene file. A load either fails, and the
// scene is then emptied as loadScene empties it, or succeeds, and then what the scene writes
// loads into another scene that writes the same bytes.
#include "support/fuzzEngine.h"
#include "support/memoryStream.h"

#include "O2D/o2dSceneGraph.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
   void check(bool condition)
   {
      if (!condition)
      {
         std::abort();
      }
   }

   o2dSceneGraph* makeScene()
   {
      auto* graph = new o2dSceneGraph();
      check(graph->registerObject());
      return graph;
   }

   bool load(o2dSceneGraph& graph, const std::string& bytes)
   {
      MemoryStream stream(bytes);
      o2dLoadedObjects loaded;
      return graph.loadStream(stream, &graph, loaded, false);
   }

   std::string written(o2dSceneGraph& graph)
   {
      MemoryStream stream;
      check(graph.saveStream(stream, graph.nextSaveKey(), 1));
      return stream.bytes();
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static const bool started = (startFuzzEngine(), true);
   (void)started;

   o2dSceneGraph* graph = makeScene();
   if (load(*graph, std::string(reinterpret_cast<const char*>(data), size)))
   {
      const std::string first = written(*graph);
      o2dSceneGraph* again = makeScene();
      check(load(*again, first));
      check(written(*again) == first);
      again->deleteObject();
   }
   else
   {
      graph->clearScene(true);
      check(graph->getSceneObjectCount() == 0);
   }
   graph->deleteObject();
   return 0;
}
