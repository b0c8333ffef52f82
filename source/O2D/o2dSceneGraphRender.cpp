// Drawing one view of a scene graph, layer by layer, and the commands that move an object in
// front of or behind the others.
#include "O2D/o2dLayerSortKeys.h"
#include "O2D/o2dQuadBatch.h"
#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dSceneObject.h"
#include "console/console.h"
#include "platform/platformString.h"
#include "platform/profiler.h"
#include "windows/glFunctions.h"

#include <algorithm>

namespace
{
   using Less = bool (*)(const o2dSceneObject*, const o2dSceneObject*);

   bool bySerialId(const o2dSceneObject* a, const o2dSceneObject* b)
   {
      return a->getSerialId() < b->getSerialId();
   }

   bool byZLevel(const o2dSceneObject* a, const o2dSceneObject* b)
   {
      return a->getZLevel() < b->getZLevel();
   }

   // Equal Y falls back to the serial ID, descending: of two objects at Y 10 with serials 3 and 8,
   // the 8 sorts first and the 3 is drawn over it.
   bool byY(const o2dSceneObject* a, const o2dSceneObject* b)
   {
      const F32 ya = o2dSortY(a);
      const F32 yb = o2dSortY(b);
      return ya != yb ? ya < yb : a->getSerialId() > b->getSerialId();
   }

   bool byX(const o2dSceneObject* a, const o2dSceneObject* b)
   {
      return o2dSortX(a) < o2dSortX(b);
   }

   bool byNegativeY(const o2dSceneObject* a, const o2dSceneObject* b)
   {
      return o2dSortY(a) > o2dSortY(b);
   }

   bool byNegativeX(const o2dSceneObject* a, const o2dSceneObject* b)
   {
      return o2dSortX(a) > o2dSortX(b);
   }

   // Modes outside 1 to 5 get the serial ID order, the one that setLayerDrawOrder rearranges.
   Less renderCompare(S32 mode)
   {
      switch (mode)
      {
         case 1:
            return byZLevel;
         case 2:
            return byY;
         case 3:
            return byX;
         case 4:
            return byNegativeY;
         case 5:
            return byNegativeX;
         default:
            return bySerialId;
      }
   }
}

o2dSceneGraph::DrawOrderCommand o2dSceneGraph::getDrawOrderCommand(const char* name)
{
   // The index found is cast straight to DrawOrderCommand, so the table must follow the order of
   // that enum. Case is ignored, and an unknown name gives DrawOrderInvalid, for which both draw
   // order methods return false.
   static const char* const names[] = {"FRONT", "BACK", "FORWARD", "BACKWARD"};
   for (S32 index = 0; index < DrawOrderInvalid; index++)
   {
      if (strCompareNoCase(name, names[index]) == 0)
      {
         return DrawOrderCommand(index);
      }
   }
   return DrawOrderInvalid;
}

void o2dSceneGraph::renderView(U32 layerMask, U32 groupMask, o2dDebugStats& stats, const RectF& viewArea)
{
   PROFILE_START(O2D_o2dSceneGraph_renderView);
   // The script called below may delete this scene graph. The pointer then turns null, which is
   // tested before a member is read.
   const SimObjectPtr<o2dSceneGraph> self(this);
   PROFILE_START(O2D_o2dSceneGraph_onUpdateSceneScript);
   Con::callMethod(this, 1, "onUpdateScene");
   PROFILE_END();
   if (self.isNull() || mObjectRing == nullptr)
   {
      PROFILE_END();
      return;
   }
   stats.potentialRender = 0;
   stats.actualRender = 0;
   stats.sortedObjects = 0;
   for (Vector<o2dSceneObject*>& list : mRenderLayerLists)
   {
      list.clear();
   }
   if (mContainer.findObjects(viewArea, layerMask, groupMask, false, false, mRenderLayerLists, nullptr) != 0)
   {
      o2dTexturedQuadBatch& batch = o2dQuadBatch::staticInstance();
      batch.open();
      // Layers run from the highest number down to 0, so layer 0 is drawn last and lies in front.
      for (S32 layer = S32(LayerCount) - 1; layer >= 0; layer--)
      {
         Vector<o2dSceneObject*>& list = mRenderLayerLists[layer];
         if (list.empty())
         {
            continue;
         }
         if (mUseLayerSorting && list.size() > 1)
         {
            PROFILE_START(O2D_o2dSceneGraph_layerSorting);
            // A layer the container hands over in order already (every object at one z level,
            // as by default) is drawn as found: ties have no defined order.
            const Less compare = renderCompare(mLayerSortMode[layer]);
            if (!std::is_sorted(list.begin(), list.end(), compare))
            {
               std::sort(list.begin(), list.end(), compare);
            }
            stats.sortedObjects += list.size();
            PROFILE_END();
         }
         for (o2dSceneObject* object : list)
         {
            stats.potentialRender++;
            if (!object->getTickedOnce())
            {
               continue;
            }
            // A fresh copy per object, since the clipped result goes to renderObject. An object
            // that is always in scope skips the intersection and gets the whole view area.
            RectF intersection = viewArea;
            if (object->getAlwaysInScope() || intersection.intersect(object->getWorldClip()))
            {
               PROFILE_START(O2D_o2dSceneGraph_renderObjects);
               // An object that does not queue quads draws at once, so quads queued by objects
               // behind it must be drawn first or they would land on top of it.
               if (!object->queuesQuads())
               {
                  batch.flush();
               }
               object->renderObject(viewArea, object->getAlwaysInScope() ? viewArea : intersection);
               stats.actualRender++;
               PROFILE_END();
            }
         }
         flushQuadBatches();
      }
      batch.close();
      glDisable(GL_BLEND);
      glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
   }
   // With nothing found the rate is 100, which also avoids a division by zero. With 8 potential
   // and 6 drawn objects it is 100 / 8 * 6 = 75.
   stats.renderHitPercent =
      stats.potentialRender == 0 ? 100.0f : 100.0f / F32(stats.potentialRender) * F32(stats.actualRender);
   PROFILE_END();
}

// Under bySerialId the higher serial is drawn later and so lies in front. The commands move an
// object by passing serials between objects of its layer, then update the scene's own list through
// reOrder. False means that nothing moved.
bool o2dSceneGraph::setLayerDrawOrder(o2dSceneObject* object, DrawOrderCommand command)
{
   if (object->getSceneGraph() != this)
   {
      Con::warn("o2dSceneGraph::setLayerDrawOrder - Selected object is not in specified scene! '%s'.",
                object->getIdString());
      return false;
   }
   if (mObjectCount == 1)
   {
      return false;
   }
   Vector<o2dSceneObject*> layer;
   for (o2dSceneObject* other = mObjectRing->mSceneNext; other != mObjectRing; other = other->mSceneNext)
   {
      if (other->getLayer() == object->getLayer())
      {
         layer.push_back(other);
      }
   }
   std::sort(layer.begin(), layer.end(), bySerialId);
   const U32 count = layer.size();
   U32 index = 0;
   while (index < count && layer[index] != object)
   {
      index++;
   }
   index = index == count ? 0 : index;

   switch (command)
   {
      case DrawOrderFront:
      {
         // Written as index + 1 because count is unsigned: for an empty list, count - 1 would wrap
         // around to a huge number.
         if (index + 1 >= count)
         {
            return false;
         }
         const S32 last = layer[count - 1]->mSerialId;
         // Runs from the front down so that a serial is read before it is overwritten. Serials 3,
         // 5, 9 with the object at 3: the 9 becomes 5, the 5 becomes 3 and the object takes the
         // saved 9.
         for (U32 position = count - 1; position > index; position--)
         {
            layer[position]->mSerialId = layer[position - 1]->mSerialId;
         }
         object->mSerialId = last;
         reOrder(object, nullptr);
         return true;
      }
      case DrawOrderBack:
      {
         if (index == 0)
         {
            return false;
         }
         const S32 first = layer[0]->mSerialId;
         // The mirror of the loop for the front, run upwards: 3, 5, 9 with the object at 9 becomes
         // 5, 9 and 3.
         for (U32 position = 0; position < index; position++)
         {
            layer[position]->mSerialId = layer[position + 1]->mSerialId;
         }
         object->mSerialId = first;
         reOrder(object, size() != 0 ? at(0) : nullptr);
         return true;
      }
      case DrawOrderForward:
      {
         if (index + 1 >= count)
         {
            return false;
         }
         // The serials swap but the layer array keeps its old order, so index + 2 is still the
         // object just in front of the new place. Null stands for no such object.
         std::swap(object->mSerialId, layer[index + 1]->mSerialId);
         reOrder(object, index + 2 < count ? layer[index + 2] : nullptr);
         return true;
      }
      case DrawOrderBackward:
      {
         if (index == 0)
         {
            return false;
         }
         std::swap(object->mSerialId, layer[index - 1]->mSerialId);
         reOrder(object, layer[index - 1]);
         return true;
      }
      default:
         return false;
   }
}

bool o2dSceneGraph::setSceneDrawOrder(o2dSceneObject* object, DrawOrderCommand command)
{
   if (object->getSceneGraph() != this)
   {
      Con::warn("o2dSceneGraph::setSceneDrawOrder - Selected object is not in specified scene! '%s'.",
                object->getIdString());
      return false;
   }
   bool layerChanged = false;
   switch (command)
   {
      case DrawOrderFront:
      case DrawOrderBack:
      {
         const S32 target = command == DrawOrderFront ? 0 : S32(LayerCount) - 1;
         if (object->getLayer() != target)
         {
            object->setLayer(target);
            layerChanged = true;
         }
         // The call stands first so that it runs even when the layer has changed. The result is
         // true if either step moved the object.
         return setLayerDrawOrder(object, command) || layerChanged;
      }
      case DrawOrderForward:
         if (setLayerDrawOrder(object, DrawOrderForward))
         {
            return true;
         }
         // From the front of its layer the object enters the next lower layer number at the back,
         // then steps forward past one object. If there is nothing to pass, the second call
         // returns false and the loop goes on: from layer 5, an empty layer 4 is crossed and layer
         // 3 is tried.
         while (object->getLayer() != 0)
         {
            object->setLayer(object->getLayer() - 1);
            layerChanged = true;
            setLayerDrawOrder(object, DrawOrderBack);
            if (setLayerDrawOrder(object, DrawOrderForward))
            {
               return true;
            }
         }
         return layerChanged;
      case DrawOrderBackward:
         if (setLayerDrawOrder(object, DrawOrderBackward))
         {
            return true;
         }
         // The same walk towards the last layer: enter at the front, then step behind one object.
         // A changed layer alone still counts as success.
         while (object->getLayer() != S32(LayerCount) - 1)
         {
            object->setLayer(object->getLayer() + 1);
            layerChanged = true;
            setLayerDrawOrder(object, DrawOrderFront);
            if (setLayerDrawOrder(object, DrawOrderBackward))
            {
               return true;
            }
         }
         return layerChanged;
      default:
         return false;
   }
}
