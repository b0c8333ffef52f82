// Times the scene container's rectangle query against a brute-force scan of the same boxes:
// 10,000 objects spread over 2,000 by 2,000 units, a view holding about 1% of them, moved over the
// whole area so every part of it is asked. Both must find the same objects.
//
//    build/bench/bench_scene_query [runs]
//
// Build with -DCMAKE_BUILD_TYPE=Release.

#include "bestSeconds.h"

#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dSceneObject.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/resManager.h"
#include "core/scratchAllocator.h"
#include "core/stringTable.h"
#include "sim/simManager.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
   constexpr int ObjectCount = 10000;
   constexpr float WorldSize = 2000.0f;
   // A view of 200 by 200 units over 2,000 by 2,000 holds about 1% of the objects.
   constexpr float ViewSize = 200.0f;
   constexpr int ViewSteps = 10;

   struct Box
   {
      float x, y, width, height;
   };

   unsigned next(unsigned& seed)
   {
      seed = seed * 1664525u + 1013904223u;
      return seed >> 8;
   }
}

int main(int argc, char** argv)
{
   const int runs = argc > 1 ? std::atoi(argv[1]) : 20;
   StringTable::create();
   ConsoleBaseType::declareAll();
   ScratchAllocator::create();
   ResourceManager::create();
   Con::init();
   Sim::init();

   auto* graph = new o2dSceneGraph();
   graph->registerObject();
   // The graph's own tile map sits in the container too; hidden, no query finds it, so both sides
   // look at the same 10,000 boxes.
   graph->getGlobalTileMap()->setVisible(false);
   std::vector<Box> boxes;
   unsigned seed = 7;
   for (int index = 0; index < ObjectCount; index++)
   {
      const float size = 2.0f + float(next(seed) % 8);
      const float x = float(next(seed) % 20000) / 10.0f;
      const float y = float(next(seed) % 20000) / 10.0f;
      auto* object = new o2dSceneObject();
      object->registerObject();
      object->setSize({size, size});
      object->setPosition({x, y});
      graph->addToScene(object, false);
      const RectF& clip = object->getCollisionClip();
      boxes.push_back({clip.point.x, clip.point.y, clip.extent.x, clip.extent.y});
   }

   Vector<o2dSceneObject*> lists[o2dSceneGraph::LayerCount];
   size_t containerFound = 0;
   const double containerSeconds = bestSeconds(runs, [&] {
      containerFound = 0;
      for (int row = 0; row < ViewSteps; row++)
      {
         for (int column = 0; column < ViewSteps; column++)
         {
            for (Vector<o2dSceneObject*>& list : lists)
            {
               list.clear();
            }
            const RectF view(float(column) * ViewSize, float(row) * ViewSize, ViewSize, ViewSize);
            containerFound += graph->getContainer().findObjectsInArea(view, ~0U, ~0U, false, lists, nullptr);
         }
      }
   });

   size_t scanFound = 0;
   const double scanSeconds = bestSeconds(runs, [&] {
      scanFound = 0;
      for (int row = 0; row < ViewSteps; row++)
      {
         for (int column = 0; column < ViewSteps; column++)
         {
            const RectF view(float(column) * ViewSize, float(row) * ViewSize, ViewSize, ViewSize);
            for (const Box& box : boxes)
            {
               RectF overlap = view;
               scanFound += overlap.intersect(RectF(box.x, box.y, box.width, box.height)) ? 1 : 0;
            }
         }
      }
   });

   std::printf("rectangle query of a 1%% view over %d objects, %d views covering the whole area\n", ObjectCount,
               ViewSteps * ViewSteps);
   std::printf("  container %10.1f us per view, %zu found\n", containerSeconds * 1e6 / (ViewSteps * ViewSteps),
               containerFound);
   std::printf("  scan      %10.1f us per view, %zu found\n", scanSeconds * 1e6 / (ViewSteps * ViewSteps), scanFound);
   std::printf("  ratio     %10.3f (target at most 0.1)\n", containerSeconds / scanSeconds);
   const bool agree = containerFound == scanFound;
   if (!agree)
   {
      std::printf("the two found different objects\n");
   }
   graph->deleteObject();
   Sim::shutdown();
   return agree ? 0 : 1;
}
