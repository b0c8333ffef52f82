#pragma once
// A button whose face shows one 2D scene object, scaled into the control through a projection of
// its own (no scene window needed), with an optional caption over it. Palettes and pickers of
// scene objects use it; it tells scripts of mouse enter, leave, drag and double click.

#include "gui/controls/guiButtonCtrl.h"
#include "sim/simObjectPtr.h"

class o2dSceneObject;

class guiO2DObjectCtrl : public GuiButtonCtrl
{
   typedef GuiButtonCtrl Parent;

public:
   ConsoleClass(guiO2DObjectCtrl);
   static void initPersistFields();

   guiO2DObjectCtrl();

   bool onWake() override;
   void onSleep() override;
   void inspectPostApply() override;
   void onRender(const Point2I& offset, const RectI& updateRect) override;
   void onMouseUp(const GuiEventInfo& event) override;
   void onMouseDragged(const GuiEventInfo& event) override;
   void onMouseEnter(const GuiEventInfo& event) override;
   void onMouseLeave(const GuiEventInfo& event) override;

   // Shows the scene object of that name or id; anything else shows none.
   void setSceneObject(const char* name);
   o2dSceneObject* getSceneObject() const { return mObject; }
   void setCaption(const char* caption);

private:
   void renderBackground(const RectI& bounds);
   // Draws the object scaled into the control, less the margin; the update rectangle clips it.
   void renderSceneObject(o2dSceneObject* object, const Point2I& offset, const RectI& updateRect);

   SimObjectPtr<o2dSceneObject> mObject;
   StringTableEntry mSceneObjectName;
   S32 mRenderMargin = 0;
   StringTableEntry mCaption;
   bool mBitmapSkin = false;
};
