#pragma once
// A strip chart of up to six plots of recent samples, newest at the left. A plot can sample a
// global script variable by itself at an interval, resetting it to 0 each time, so scripts count
// events into it between samples.

#include "core/stringTable.h"
#include "core/tVector.h"
#include "gui/core/guiTickCtrl.h"
#include "math/color.h"

class GuiGraphCtrl : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   ConsoleClass(GuiGraphCtrl);

   enum
   {
      PlotCount = 6,
      SampleCount = 200
   };

   enum PlotType
   {
      Point = 0,
      Polyline = 1,
      Filled = 2,
      Bar = 3
   };

   GuiGraphCtrl();

   bool onWake() override;
   void onRender(const Point2I& offset, const RectI& updateRect) override;

   // Each prints "Invalid plotID." and does nothing for a plot outside 0 to 5.
   void addDatum(S32 plotId, F32 value);
   // -1 with "Invalid sample." for a sample that is not stored.
   F32 getDatum(S32 plotId, S32 sample);
   void addAutoPlot(S32 plotId, const char* variable, U32 interval);
   void removeAutoPlot(S32 plotId);
   // "Bar", "Filled", "Point" or "Polyline", ignoring case; another name changes nothing.
   void setGraphType(S32 plotId, const char* typeName);
   // Every listed plot takes the largest maximum among them.
   void matchScale(const S32* plotIds, U32 count);

   static bool validPlot(S32 plotId);

private:
   struct GraphPlot
   {
      StringTableEntry variable = nullptr;
      U32 interval = 0;
      U32 lastSampleTime = 0;
      ColorF color;
      // Newest first.
      Vector<F32> samples;
      F32 maximum = 1.0f;
      S32 type = Polyline;
   };

   // Takes the auto plot's sample when its interval has passed.
   void sampleVariable(GraphPlot& plot);
   void renderPlot(const GraphPlot& plot, const Point2I& origin);

   GraphPlot mPlots[PlotCount];
};
