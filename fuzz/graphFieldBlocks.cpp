// Effect and emitter files hold their graphs as "2DGF" blocks. A load never crashes; one that
// succeeds leaves a graph with key 0 at time 0, keys in ascending time within the maximum time,
// and a range above zero, and its bytes load again into another graph that writes the same bytes.
#include "support/fuzzEngine.h"
#include "support/memoryStream.h"

#include "O2D/o2dGraphField.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
   void require(bool condition)
   {
      if (!condition)
      {
         std::abort();
      }
   }

   void checkShape(const o2dGraphField& graph)
   {
      require(graph.getDataKeyCount() >= 1);
      require(graph.getDataKeyTime(0) == 0.0f);
      require(graph.getMaxTime() > 0.0f);
      require(graph.getMinValue() < graph.getMaxValue());
      for (U32 index = 1; index < graph.getDataKeyCount(); index++)
      {
         require(graph.getDataKeyTime(index) > graph.getDataKeyTime(index - 1));
         require(graph.getDataKeyTime(index) <= graph.getMaxTime());
      }
      for (F32 time : {0.0f, 0.25f, graph.getMaxTime() * 0.5f, graph.getMaxTime(), 1e30f})
      {
         graph.getGraphValue(time);
      }
   }

   std::string written(o2dGraphField& graph)
   {
      MemoryStream stream;
      require(graph.saveStream(stream, 3));
      return stream.bytes();
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static const bool started = (startFuzzEngine(), true);
   (void)started;
   MemoryStream input(std::string(reinterpret_cast<const char*>(data), size));
   o2dGraphField graph;
   if (!graph.loadStream(input))
   {
      return 0;
   }
   checkShape(graph);
   const std::string bytes = written(graph);
   MemoryStream again(bytes);
   o2dGraphField copy;
   require(copy.loadStream(again));
   checkShape(copy);
   require(written(copy) == bytes);
   return 0;
}
