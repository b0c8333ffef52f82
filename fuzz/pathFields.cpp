// Saved paths are outside input: a level file's script gives a path the fields that postInit
// reads. Input: lines of text; the first byte picks the path type, the first line is "nodeCount",
// the second "objectCount", and the rest go to "node0", "object0", "node1", "object1" ... in turn.
// Two objects of the scene carry the save-time ids 1 and 2. postInit never builds more nodes than
// it was given node fields nor more riders than there are objects, each riding this path; the
// path then ticks, and its saved script builds a path of no more nodes, which takes none of the
// riders of the first.
#include "support/fuzzEngine.h"
#include "support/memoryStream.h"

#include "O2D/o2dPath.h"
#include "O2D/o2dSceneGraph.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
   void check(bool condition)
   {
      if (!condition)
      {
         std::abort();
      }
   }

   void setField(SimObject* object, const char* name, U32 index, const std::string& value)
   {
      const std::string indexText = std::to_string(index);
      object->setDataField(StringTable::insert(name), index == ~0U ? nullptr : indexText.c_str(), value.c_str());
   }

   std::vector<std::string> lines(const std::string& text)
   {
      std::vector<std::string> result;
      size_t start = 0;
      while (start <= text.size() && result.size() < 64)
      {
         const size_t end = text.find('\n', start);
         result.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
         if (end == std::string::npos)
         {
            break;
         }
         start = end + 1;
      }
      return result;
   }

   template <class T>
   T* make(o2dSceneGraph* graph)
   {
      auto* object = new T();
      check(object->registerObject());
      graph->addToScene(object);
      return object;
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static const bool started = (startFuzzEngine(), true);
   (void)started;
   if (size == 0)
   {
      return 0;
   }
   auto* graph = new o2dSceneGraph();
   check(graph->registerObject());
   o2dPath* path = make<o2dPath>(graph);
   path->setPathType(S32(data[0] % 4));
   for (const char* id : {"1", "2"})
   {
      make<o2dSceneObject>(graph)->setDataField(StringTable::insert("mountID"), nullptr, id);
   }

   const std::vector<std::string> given = lines(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
   U32 nodeFields = 0;
   for (U32 i = 0; i < given.size(); i++)
   {
      if (i < 2)
      {
         setField(path, i == 0 ? "nodeCount" : "objectCount", ~0U, given[i]);
         continue;
      }
      const bool node = (i % 2) == 0;
      nodeFields += node ? 1 : 0;
      setField(path, node ? "node" : "object", (i - 2) / 2, given[i]);
   }
   path->postInit();
   check(path->getNodeCount() <= nodeFields);
   check(path->getRiderCount() <= 2);

   for (U32 i = 0; i < path->getRiderCount(); i++)
   {
      const o2dPath::Rider* rider = path->getRider(i);
      check(rider->object && rider->object->getAttachedPath() == path);
   }
   for (U32 tick = 0; tick < 3; tick++)
   {
      graph->processTick();
   }
   // The saved script of the path builds a path of no more nodes.
   MemoryStream saved;
   path->write(saved, 0);
   const std::string script = "return " + saved.bytes();
   auto* again = dynamic_cast<o2dPath*>(Sim::findObject(Con::evaluate(script.c_str(), nullptr)));
   check(again != nullptr);
   graph->addToScene(again);
   again->postInit();
   check(again->getNodeCount() <= path->getNodeCount());
   // Its riders' objects ride the first path still.
   check(again->getRiderCount() == 0);
   graph->deleteObject();
   return 0;
}
