#pragma once
// An editable curve: knots with values from 0 (bottom) to 1 (top) at equal spacing across the
// control, joined by a Catmull-Rom spline. A press picks the nearest knot and drags its value; the
// release runs the control's command.

#include "core/tVector.h"
#include "gui/core/guiTickCtrl.h"

class GuiFilterCtrl : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   ConsoleClass(GuiFilterCtrl);
   static void initPersistFields();

   GuiFilterCtrl();

   bool onWake() override;
   void onPreRender() override;
   void onRender(const Point2I& offset, const RectI& updateRect) override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseDragged(const GuiEventInfo& event) override;
   void onMouseUp(const GuiEventInfo& event) override;

   // The curve at x (0 to 1), held within 0 to 1; 0 with fewer than two knots.
   F32 getValue(F32 x) const;
   const Vector<F32>& getKnots() const { return mFilter; }
   // The knots become the values, and their number the wanted count.
   void setKnots(const Vector<F32>& values);
   // Knot i becomes i / (count - 1).
   void identity();

private:
   // The wanted count of knots; a curve needs two, so fewer count as two.
   U32 wantedKnots() const;
   // Resizes the knots to the wanted count, as the identity, when their number differs; true
   // when it did.
   bool matchKnotCount();
   void setKnotFromY(S32 y);

   S32 mControlPoints = 7;
   S32 mCurrentKnot = 0;
   Vector<F32> mFilter;
};
