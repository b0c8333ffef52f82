// Times the scene graph's point and rectangle picks against a brute-force scan that makes the same
// tests on every object: 10,000 objects of 1 to 5 units spread over 1,000 by 1,000 units on 8
// layers; 400 point picks on a grid over the whole area, and 100 rectangles of 1% of the area
// covering it. Both sides must find the same objects. The same picks are then timed through
// script, as a game asks for them.
//
//    build/bench/bench_scene_pick [runs]
//
// Build with -DCMAKE_BUILD_TYPE=Release.

#include "bestSeconds.h"

#include "O2D/o2dCollisionStatus.h"
#include "O2D/o2dPhysics.h"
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
#include <string>
#include <vector>

namespace
{
   constexpr int ObjectCount = 10000;
   constexpr float WorldSize = 1000.0f;
   constexpr int Layers = 8;
   constexpr int PointSteps = 20;
   // A rectangle of 100 by 100 units over 1,000 by 1,000 is 1% of the area.
   constexpr float RectSize = 100.0f;
   constexpr int RectSteps = 10;
   constexpr double PointLimit = 0.1;
   constexpr double RectLimit = 0.3;

   unsigned next(unsigned& seed)
   {
      seed = seed * 1664525u + 1013904223u;
      return seed >> 8;
   }

   o2dVector pointAt(int step)
   {
      const float spacing = WorldSize / float(PointSteps);
      return o2dVector((float(step % PointSteps) + 0.5f) * spacing, (float(step / PointSteps) + 0.5f) * spacing);
   }

   // Whether the object's box meets the area, as the scene's bins test it (an edge that only
   // touches does not).
   bool boxMeets(const o2dSceneObject* object, const RectF& area)
   {
      RectF overlap = area;
      return overlap.intersect(object->getCollisionClip());
   }

   // The brute force: every object, in the order they were made, tested as the pick tests them.
   size_t scanPoint(const std::vector<o2dSceneObject*>& objects, const o2dVector& point)
   {
      const RectF area(point.x, point.y, 1.0f, 1.0f);
      size_t found = 0;
      for (o2dSceneObject* object : objects)
      {
         if (object->getVisible() && boxMeets(object, area) && object->getIsPointInObject(point) &&
             object->getPixelAlphaAt(point.x, point.y) != 0)
         {
            found++;
         }
      }
      return found;
   }

   size_t scanRect(const std::vector<o2dSceneObject*>& objects, const RectF& area)
   {
      o2dPhysics probe;
      probe.initialise(nullptr, "");
      probe.setPosition(o2dVector(area.point.x + area.extent.x * 0.5f, area.point.y + area.extent.y * 0.5f));
      probe.setCollisionPolyPrimitive(4);
      probe.setSize(o2dVector(area.extent.x, area.extent.y));
      o2dCollisionStatus status;
      status.sourcePhysics = &probe;
      size_t found = 0;
      for (o2dSceneObject* object : objects)
      {
         status.destinationObject = object;
         status.destinationPhysics = &object->getPhysics();
         if (object->getVisible() && boxMeets(object, area) && o2dPhysics::calculateCollision(status, 1.0f / 300.0f))
         {
            found++;
         }
      }
      return found;
   }
}

int main(int argc, char** argv)
{
   const int runs = argc > 1 ? std::atoi(argv[1]) : 10;
   StringTable::create();
   ConsoleBaseType::declareAll();
   ScratchAllocator::create();
   ResourceManager::create();
   Con::init();
   Sim::init();

   auto* graph = new o2dSceneGraph();
   graph->assignName("BenchScene");
   graph->registerObject();
   // The graph's own tile map is hidden, so both sides look at the same 10,000 objects.
   graph->getGlobalTileMap()->setVisible(false);
   std::vector<o2dSceneObject*> objects;
   unsigned seed = 7;
   for (int index = 0; index < ObjectCount; index++)
   {
      const float size = 1.0f + float(next(seed) % 41) / 10.0f;
      const float x = float(next(seed) % 10000) / 10.0f;
      const float y = float(next(seed) % 10000) / 10.0f;
      auto* object = new o2dSceneObject();
      object->registerObject();
      object->setSize({size, size});
      object->setPosition({x, y});
      object->setLayer(S32(next(seed) % Layers));
      object->setZLevel(S32(next(seed) % 4));
      graph->addToScene(object, false);
      objects.push_back(object);
   }

   size_t pickedPoints = 0;
   const double pickPointSeconds = bestSeconds(runs, [&] {
      pickedPoints = 0;
      for (int step = 0; step < PointSteps * PointSteps; step++)
      {
         pickedPoints += graph->pickPoint(pointAt(step), ~0U, ~0U, false, nullptr);
      }
   });
   size_t scannedPoints = 0;
   const double scanPointSeconds = bestSeconds(runs, [&] {
      scannedPoints = 0;
      for (int step = 0; step < PointSteps * PointSteps; step++)
      {
         scannedPoints += scanPoint(objects, pointAt(step));
      }
   });

   size_t pickedRects = 0;
   const double pickRectSeconds = bestSeconds(runs, [&] {
      pickedRects = 0;
      for (int step = 0; step < RectSteps * RectSteps; step++)
      {
         const o2dVector corner(float(step % RectSteps) * RectSize, float(step / RectSteps) * RectSize);
         pickedRects += graph->pickRect(corner, corner + o2dVector(RectSize, RectSize), ~0U, ~0U, false, nullptr);
      }
   });
   size_t scannedRects = 0;
   const double scanRectSeconds = bestSeconds(runs, [&] {
      scannedRects = 0;
      for (int step = 0; step < RectSteps * RectSteps; step++)
      {
         const RectF area(float(step % RectSteps) * RectSize, float(step / RectSteps) * RectSize, RectSize, RectSize);
         scannedRects += scanRect(objects, area);
      }
   });

   // Through script: the same picks as a game's script asks for them, lists of ids included.
   Con::evaluate("function benchPoints() { for (%i = 0; %i < 400; %i++) "
                 "BenchScene.pickPoint((%i % 20 + 0.5) * 50, (mFloor(%i / 20) + 0.5) * 50); }"
                 "function benchRects() { for (%i = 0; %i < 100; %i++) { %x = (%i % 10) * 100; "
                 "%y = mFloor(%i / 10) * 100; BenchScene.pickRect(%x, %y, %x + 100, %y + 100); } }",
                 nullptr);
   const double scriptPointSeconds = bestSeconds(runs, [] { Con::evaluate("benchPoints();", nullptr); });
   const double scriptRectSeconds = bestSeconds(runs, [] { Con::evaluate("benchRects();", nullptr); });

   const int points = PointSteps * PointSteps;
   const int rects = RectSteps * RectSteps;
   std::printf("picks over %d objects on %d layers, %d points and %d rectangles of 1%% of the area\n",
               ObjectCount, Layers, points, rects);
   std::printf("%-22s %12s %12s %8s %8s\n", "", "pick us", "scan us", "ratio", "limit");
   std::printf("%-22s %12.2f %12.2f %8.3f %8.1f   (%zu found, scan %zu)\n", "pickPoint", pickPointSeconds * 1e6 / points,
               scanPointSeconds * 1e6 / points, pickPointSeconds / scanPointSeconds, PointLimit, pickedPoints,
               scannedPoints);
   std::printf("%-22s %12.2f %12.2f %8.3f %8.1f   (%zu found, scan %zu)\n", "pickRect", pickRectSeconds * 1e6 / rects,
               scanRectSeconds * 1e6 / rects, pickRectSeconds / scanRectSeconds, RectLimit, pickedRects,
               scannedRects);
   std::printf("%-22s %12.2f\n", "pickPoint from script", scriptPointSeconds * 1e6 / points);
   std::printf("%-22s %12.2f\n", "pickRect from script", scriptRectSeconds * 1e6 / rects);
   const bool agree = pickedPoints == scannedPoints && pickedRects == scannedRects;
   const bool within =
      pickPointSeconds / scanPointSeconds <= PointLimit && pickRectSeconds / scanRectSeconds <= RectLimit;
   std::printf("%s%s\n", agree ? "" : "THE PICKS AND THE SCANS FOUND DIFFERENT OBJECTS; ",
               within ? "within the limits" : "OVER A LIMIT");
   graph->deleteObject();
   Sim::shutdown();
   return agree && within ? 0 : 1;
}
