/*
 * Draws several plots in one control, each with its own samples, colour, type and scale. Samples
 * come from direct addDatum calls or from a console variable polled during rendering, and both
 * ways store the newest at the front and drop the oldest. Each plot's height is scaled by its
 * stored maximum, which addDatum raises but does not lower. The methods that take a plot id check
 * it before indexing the plots.
 */
#include "gui/editor/guiGraphCtrl.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "dgl/dgl.h"
#include "math/mMathFn.h"
#include "platform/platformString.h"
#include "sim/simManager.h"
#include "windows/glFunctions.h"

#include <algorithm>

ImplementConsoleClass(GuiGraphCtrl);

namespace
{
   // Indexed by plot id, so the order sets each plot's colour: plot 0 is white, plot 1 red, and so
   // on.
   const ColorF PlotColors[GuiGraphCtrl::PlotCount] = {
      ColorF(1.0f, 1.0f, 1.0f, 1.0f), ColorF(1.0f, 0.0f, 0.0f, 1.0f), ColorF(0.0f, 1.0f, 0.0f, 1.0f),
      ColorF(0.0f, 0.0f, 1.0f, 1.0f), ColorF(0.0f, 1.0f, 1.0f, 1.0f), ColorF(0.0f, 0.0f, 0.0f, 1.0f),
   };

   bool checkPlot(S32 plotId)
   {
      if (!GuiGraphCtrl::validPlot(plotId))
      {
         Con::error("Invalid plotID.");
         return false;
      }
      return true;
   }
}

GuiGraphCtrl::GuiGraphCtrl()
{
   for (S32 i = 0; i < PlotCount; i++)
   {
      mPlots[i].color = PlotColors[i];
      // The list starts full of zeros, so every sample index is readable from the start and the
      // first addDatum already pushes one out.
      mPlots[i].samples.setSize(SampleCount);
      for (F32& sample : mPlots[i].samples)
      {
         sample = 0.0f;
      }
   }
}

bool GuiGraphCtrl::validPlot(S32 plotId)
{
   return plotId >= 0 && plotId < PlotCount;
}

bool GuiGraphCtrl::onWake()
{
   if (!Parent::onWake())
   {
      return false;
   }
   setActiveState(true);
   return true;
}

void GuiGraphCtrl::addDatum(S32 plotId, F32 value)
{
   if (!checkPlot(plotId))
   {
      return;
   }
   GraphPlot& plot = mPlots[plotId];
   // The new value goes in before the old one leaves, so the list is briefly one longer than
   // SampleCount.
   plot.samples.push_front(value);
   if (plot.samples.size() > SampleCount)
   {
      plot.samples.pop_back();
   }
   // The maximum outlasts the sample that set it, so one high peak keeps the plot's scale after it
   // has left the list.
   if (value > plot.maximum)
   {
      plot.maximum = value;
   }
}

F32 GuiGraphCtrl::getDatum(S32 plotId, S32 sample)
{
   if (!checkPlot(plotId))
   {
      return -1.0f;
   }
   // The sign is checked before the cast, as a negative index would turn into a large unsigned
   // one. The -1 returned for errors looks the same as a stored sample of -1.
   if (sample < 0 || U32(sample) >= mPlots[plotId].samples.size())
   {
      Con::error("Invalid sample.");
      return -1.0f;
   }
   return mPlots[plotId].samples[U32(sample)];
}

void GuiGraphCtrl::addAutoPlot(S32 plotId, const char* variable, U32 interval)
{
   if (!checkPlot(plotId))
   {
      return;
   }
   // The string table's copy outlives the script's argument, so the plot can keep the pointer.
   mPlots[plotId].variable = StringTable::insert(variable);
   mPlots[plotId].interval = interval;
   // Starts the first interval from 0, the same state sampleVariable leaves after each sample.
   Con::setIntVariable(variable, 0);
}

void GuiGraphCtrl::removeAutoPlot(S32 plotId)
{
   if (checkPlot(plotId))
   {
      // A null variable is what sampleVariable tests for; the samples already taken stay and are
      // still drawn.
      mPlots[plotId].variable = nullptr;
   }
}

void GuiGraphCtrl::setGraphType(S32 plotId, const char* typeName)
{
   if (!checkPlot(plotId))
   {
      return;
   }
   static const struct
   {
      const char* name;
      PlotType type;
   } Names[] = {{"Bar", Bar}, {"Filled", Filled}, {"Point", Point}, {"Polyline", Polyline}};
   // Names are compared without regard to case, and an unknown name leaves the plot's type as it
   // was.
   for (const auto& entry : Names)
   {
      if (strCompareNoCase(typeName, entry.name) == 0)
      {
         mPlots[plotId].type = entry.type;
         return;
      }
   }
}

void GuiGraphCtrl::matchScale(const S32* plotIds, U32 count)
{
   // The first pass checks every id and finds the largest maximum, and only the second writes, so
   // one invalid id leaves all scales unchanged. Maxima of 10, 40 and 25 all become 40. The plots
   // are not tied together: a later, higher sample raises only its own plot's scale.
   F32 largest = 0.0f;
   for (U32 i = 0; i < count; i++)
   {
      if (!checkPlot(plotIds[i]))
      {
         return;
      }
      largest = i == 0 ? mPlots[plotIds[i]].maximum : std::max(largest, mPlots[plotIds[i]].maximum);
   }
   for (U32 i = 0; i < count; i++)
   {
      mPlots[plotIds[i]].maximum = largest;
   }
}

// Runs from onRender, so a variable is sampled at most once a frame and not at all while the
// control isn't drawn.
void GuiGraphCtrl::sampleVariable(GraphPlot& plot)
{
   const U32 now = Sim::getCurrentTime();
   // The unsigned subtraction stays right when the clock wraps round. The interval must be
   // exceeded, not just reached: with 100, a sample is taken from 101 milliseconds on.
   if (!plot.variable || now - plot.lastSampleTime <= plot.interval)
   {
      return;
   }
   plot.lastSampleTime = now;
   // The plot's id is its distance from the start of the array, so the argument must be an element
   // of mPlots.
   const S32 plotId = S32(&plot - mPlots);
   addDatum(plotId, Con::getFloatVariable(plot.variable));
   // Resetting lets scripts use the variable as a counter: five increments between samples are
   // stored as 5, not added to earlier ones.
   Con::setIntVariable(plot.variable, 0);
}

void GuiGraphCtrl::onRender(const Point2I& offset, const RectI& updateRect)
{
   dgl::setGlobalAlpha(getAlphaValue());
   if (mProfile && mProfile->mBorder != 0)
   {
      dgl::drawRect(RectI(offset, mBounds.extent), mProfile->mBorderColor);
   }

   glEnable(GL_BLEND);
   glBlendFunc(GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR);
   glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
   glRecti(updateRect.point.x, updateRect.point.y, updateRect.point.x + updateRect.extent.x,
           updateRect.point.y + updateRect.extent.y);
   glDisable(GL_BLEND);
   glBlendFunc(GL_ONE, GL_ZERO);

   for (GraphPlot& plot : mPlots)
   {
      // Sampling comes first, so a new value and any new maximum already show in this frame.
      sampleVariable(plot);
      renderPlot(plot, offset);
   }
}

void GuiGraphCtrl::renderPlot(const GraphPlot& plot, const Point2I& origin)
{
   const S32 width = mBounds.extent.x;
   const S32 height = mBounds.extent.y;
   const S32 count = S32(plot.samples.size());
   // Only stored samples are drawn: a graph wider than its samples stops at the oldest.
   const S32 shown = std::min(width, count);
   if (shown <= 0)
   {
      return;
   }
   // The extra 5 percent keeps the highest value below the top edge: height 210 and maximum 100
   // give a scale of 2, so the peak is 200 pixels high.
   const F32 scale = F32(height) / (plot.maximum * 1.05f);
   const F32 step = F32(width) / F32(count);
   // With at least as many samples as pixels, each sample takes one pixel and the older ones are
   // left out; otherwise they are spread over the width, so 100 samples in 200 pixels put sample
   // 30 at 60. The newest is at the left. Negative indexes, which the quads reach through s - 1,
   // map to the left edge.
   auto x = [&](S32 s) { return origin.x + (s < 0 ? 0 : count >= width ? s : mTruncToS32(step * F32(s))); };
   // Screen y grows downward, so the scaled value is subtracted from the bottom edge.
   auto y = [&](S32 s) { return origin.y + height - mTruncToS32(plot.samples[U32(s)] * scale); };
   const S32 bottom = origin.y + height;

   glColor4f(plot.color.red, plot.color.green, plot.color.blue, plot.color.alpha);
   switch (plot.type)
   {
   case Bar:
      glBegin(GL_QUADS);
      for (S32 s = 0; s < shown; s++)
      {
         glVertex2i(x(s - 1), y(s));
         glVertex2i(x(s), y(s));
         glVertex2i(x(s), bottom);
         glVertex2i(x(s - 1), bottom);
      }
      glEnd();
      break;
   case Filled:
   {
      glBegin(GL_QUADS);
      // Each quad's top slopes to sample s + 1, so the loop must stop at count - 2 to stay inside
      // the list.
      const S32 last = std::min(width - 3, count - 2);
      for (S32 s = 0; s <= last; s++)
      {
         glVertex2i(x(s - 1), y(s));
         glVertex2i(x(s), y(s + 1));
         glVertex2i(x(s), bottom);
         glVertex2i(x(s - 1), bottom);
      }
      if (width >= 3)
      {
         const S32 closing = std::min(width, count - 1);
         glVertex2i(x(width - 3), y(closing));
         glVertex2i(x(width), y(closing));
         glVertex2i(x(width), bottom);
         glVertex2i(x(width - 3), bottom);
      }
      glEnd();
      break;
   }
   // Point and Polyline use the same vertices; only the way OpenGL joins them differs.
   default:
      glBegin(plot.type == Point ? GL_POINTS : GL_LINE_STRIP);
      for (S32 s = 0; s < shown; s++)
      {
         glVertex2i(x(s), y(s));
      }
      glEnd();
      break;
   }
}

ConsoleMethod(GuiGraphCtrl, addDatum, void, 4, 4, "(plotID, value) Adds a sample to the plot, newest first.")
{
   object->addDatum(strToInt(argv[2]), strToFloat(argv[3]));
}

ConsoleMethod(GuiGraphCtrl, getDatum, F32, 4, 4, "(plotID, sample) The sample, 0 the newest; -1 when none.")
{
   return object->getDatum(strToInt(argv[2]), strToInt(argv[3]));
}

ConsoleMethod(GuiGraphCtrl, addAutoPlot, void, 5, 5,
              "(plotID, variable, update) Samples the global variable every update milliseconds and resets it "
              "to 0.")
{
   // The interval is converted to unsigned to match the clock arithmetic in sampleVariable.
   object->addAutoPlot(strToInt(argv[2]), argv[3], U32(strToInt(argv[4])));
}

ConsoleMethod(GuiGraphCtrl, removeAutoPlot, void, 3, 3, "(plotID) Stops sampling the plot's variable.")
{
   object->removeAutoPlot(strToInt(argv[2]));
}

ConsoleMethod(GuiGraphCtrl, setGraphType, void, 4, 4, "(plotID, graphType) Bar, Filled, Point or Polyline.")
{
   object->setGraphType(strToInt(argv[2]), argv[3]);
}

ConsoleMethod(GuiGraphCtrl, matchScale, void, 3, 8, "(plotID, ...) Gives the plots one scale, the largest.")
{
   S32 plotIds[GuiGraphCtrl::PlotCount];
   // The method name and the object take the first two arguments, so the limits 3 and 8 allow one
   // to six ids. plotIds has PlotCount entries, so raising the upper limit must go along with that
   // size.
   const U32 count = U32(argc - 2);
   for (U32 i = 0; i < count; i++)
   {
      plotIds[i] = strToInt(argv[i + 2]);
   }
   object->matchScale(plotIds, count);
}

// Lists each script method defined above; a new ConsoleMethod needs its own line here.
void registerGuiGraphCtrlMethods()
{
   ConsoleDeclareMethod(GuiGraphCtrl, addDatum);
   ConsoleDeclareMethod(GuiGraphCtrl, getDatum);
   ConsoleDeclareMethod(GuiGraphCtrl, addAutoPlot);
   ConsoleDeclareMethod(GuiGraphCtrl, removeAutoPlot);
   ConsoleDeclareMethod(GuiGraphCtrl, setGraphType);
   ConsoleDeclareMethod(GuiGraphCtrl, matchScale);
}
