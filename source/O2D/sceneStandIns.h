#pragma once
// The parts of the 2D scene that stand in for later layers: a scene window is a ticking control
// that views no graph until one is set, keeps the camera area it is given and finds no objects
// under the mouse; a scene's tile map is a plain scene object.

#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dSceneObject.h"
#include "gui/core/guiTickCtrl.h"

// The scene's own tile map until tile maps exist: a plain scene object.
class o2dTileMap : public o2dSceneObject
{
   typedef o2dSceneObject Parent;

public:
   ConsoleClass(o2dTileMap);
};

class o2dSceneWindow : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   ConsoleClass(o2dSceneWindow);

   // Leaves the canvas's list of scene windows.
   ~o2dSceneWindow() override;

   virtual void setSceneGraph(o2dSceneGraph* graph) { mSceneGraph = graph; }
   o2dSceneGraph* getSceneGraph() const { return mSceneGraph; }
   bool isModal() const { return mModal; }
   void enableMouseWorldTransform() {}
   // The area of the world the camera shows.
   virtual void setCurrentCameraArea(const RectF& area) { mCameraArea = area; }
   // The area of that size centred on centre.
   virtual void setCurrentCameraPosition(const o2dVector& centre, F32 width, F32 height)
   {
      mCameraArea = RectF(Point2F(centre.x - width * 0.5f, centre.y - height * 0.5f), Point2F(width, height));
   }
   // The centre of the camera area.
   o2dVector getCurrentCameraPosition() const
   {
      return {mCameraArea.point.x + mCameraArea.extent.x * 0.5f,
              mCameraArea.point.y + mCameraArea.extent.y * 0.5f};
   }
   const RectF& getCurrentCameraArea() const { return mCameraArea; }
   // Window pixels to world units, by the camera's scale and offset (1 and 0 until the camera
   // exists).
   o2dVector windowToWorldPoint(const Point2F& point) const { return {point.x, point.y}; }
   // True when objects lie under the point; a graph of the stand-in holds none.
   bool pickMouseEventObjects(const o2dVector&) { return false; }
   // "onMouseLeave" to the objects still under the mouse; there are none.
   void leaveMouseObjects(const o2dVector&) {}

private:
   o2dSceneGraph* mSceneGraph = nullptr;
   bool mModal = false;
   RectF mCameraArea;
};
