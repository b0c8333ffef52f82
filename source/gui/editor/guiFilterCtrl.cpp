/*
 * Keeps a list of knot values, draws the spline through them and lets the mouse or a script change
 * them. The wanted count and the knots are separate fields that can be written independently, so
 * waking and each pre-render compare them and reset the curve to a straight line when they
 * disagree. A press chooses the knot, drags change only its height, and the release runs the
 * command. Drawing samples the curve through getValue, while the knob squares use the stored
 * values directly.
 */
#include "gui/editor/guiFilterCtrl.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "dgl/dgl.h"
#include "math/mMathFn.h"
#include "math/mMathRoutines.h"
#include "platform/platformString.h"
#include "windows/glFunctions.h"

#include <cstdio>

ImplementConsoleClass(GuiFilterCtrl);

GuiFilterCtrl::GuiFilterCtrl()
{
   // The vector must have its size first, as identity fills only the knots that exist.
   mFilter.setSize(U32(mControlPoints));
   identity();
}

void GuiFilterCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("controlPoints", TypeS32, Offset(mControlPoints, GuiFilterCtrl));
   addField("filter", TypeF32Vector, Offset(mFilter, GuiFilterCtrl));
}

U32 GuiFilterCtrl::wantedKnots() const
{
   // Tested before the cast, so a negative count gives 2 and not a huge unsigned number.
   return mControlPoints < 2 ? 2 : U32(mControlPoints);
}

bool GuiFilterCtrl::matchKnotCount()
{
   // Comparing with wantedKnots rather than the raw field lets a count of 1 settle at two knots
   // instead of resetting the curve on every frame.
   if (mFilter.size() == wantedKnots())
   {
      return false;
   }
   mFilter.setSize(wantedKnots());
   identity();
   return true;
}

void GuiFilterCtrl::identity()
{
   const U32 count = mFilter.size();
   for (U32 i = 0; i < count; i++)
   {
      // The test avoids dividing by zero for a single knot. Five knots become 0, 0.25, 0.5, 0.75
      // and 1.
      mFilter[i] = count < 2 ? 0.0f : F32(i) / F32(count - 1);
   }
}

void GuiFilterCtrl::setKnots(const Vector<F32>& values)
{
   mFilter = values;
   // Updating the count along with the values stops matchKnotCount from replacing them at the next
   // pre-render. Fewer than two values still end up as the two-knot identity.
   mControlPoints = S32(values.size());
}

bool GuiFilterCtrl::onWake()
{
   if (!Parent::onWake())
   {
      return false;
   }
   matchKnotCount();
   return true;
}

void GuiFilterCtrl::onPreRender()
{
   // The fields can change while the control is awake, so the count is checked again before
   // drawing.
   if (matchKnotCount())
   {
      setUpdate();
   }
}

F32 GuiFilterCtrl::getValue(F32 x) const
{
   const S32 count = S32(mFilter.size());
   if (count < 2)
   {
      return 0.0f;
   }
   x = mClampF(x, 0.0f, 1.0f);
   // The whole part of e picks the segment and the rest is the position in it: with 7 knots, x =
   // 0.25 gives e = 1.5, halfway between knots 1 and 2.
   const F32 e = x * F32(count - 1);
   S32 i = S32(mFloorF(e));
   F32 t = e - F32(i);
   // The right end lies on the last segment's end.
   if (i >= count - 1)
   {
      // At x = 1 with 7 knots, i would be 6 and knot i + 1 would not exist; segment 5 at t = 1 is
      // the same point.
      i = count - 2;
      t = 1.0f;
   }
   const F32 p1 = mFilter[U32(i)];
   const F32 p2 = mFilter[U32(i + 1)];
   // An end segment lacks an outer neighbour, so one is extended in a straight line: first knots
   // 0.2 and 0.5 give p0 = -0.1.
   const F32 p0 = i == 0 ? p1 + (p1 - p2) : mFilter[U32(i - 1)];
   const F32 p3 = i + 1 == count - 1 ? p2 + (p2 - p1) : mFilter[U32(i + 2)];
   // The spline can overshoot its knots, so the result is clamped again.
   return mClampF(MathRoutineTable.catmullRom(t, p0, p1, p2, p3), 0.0f, 1.0f);
}

void GuiFilterCtrl::setKnotFromY(S32 y)
{
   // The knots may have become fewer since the press that chose this one.
   if (U32(mCurrentKnot) >= mFilter.size())
   {
      return;
   }
   const F32 height = F32(mBounds.extent.y);
   // The top is 1 and the bottom 0: y = 50 in a height of 200 gives 0.75. Positions above or below
   // the control are held at its edges.
   mFilter[U32(mCurrentKnot)] = 1.0f - mMinF(height, mMaxF(F32(y), 0.0f)) / height;
   setUpdate();
}

void GuiFilterCtrl::onMouseDown(const GuiEventInfo& event)
{
   mouseLock();
   becomeFirstResponder();
   const S32 count = S32(mFilter.size());
   if (count < 2)
   {
      return;
   }
   const Point2I local = globalToLocalCoord(event.mousePoint);
   const F32 spacing = F32(mBounds.extent.x - 4) / F32(count - 1);
   // Half a spacing is added so that truncation picks the nearest knot: at width 304 with 7 knots
   // the spacing is 50, and x = 80 gives 2.1, knot 2.
   S32 knot = mTruncToS32((F32(local.x) + spacing * 0.5f) / spacing);
   mCurrentKnot = knot < 0 ? 0 : knot > count - 1 ? count - 1 : knot;
   setKnotFromY(local.y);
}

void GuiFilterCtrl::onMouseDragged(const GuiEventInfo& event)
{
   setKnotFromY(globalToLocalCoord(event.mousePoint).y);
}

void GuiFilterCtrl::onMouseUp(const GuiEventInfo&)
{
   mouseUnlock();
   if (mConsoleCommand && mConsoleCommand[0])
   {
      Con::evaluate(mConsoleCommand);
   }
}

void GuiFilterCtrl::onRender(const Point2I& offset, const RectI& updateRect)
{
   dgl::setGlobalAlpha(getAlphaValue());
   const RectI bounds(offset, mBounds.extent);
   dgl::drawRectFill(bounds, ColorI(255, 255, 255));
   dgl::drawRect(bounds, ColorI(0, 0, 0));

   const RectI inner(offset.x + 2, offset.y + 2, mBounds.extent.x - 4, mBounds.extent.y - 4);
   glColor4f(0.9f, 0.9f, 0.9f, 1.0f);
   glBegin(GL_LINES);
   // The diagonal is the identity curve, as a reference behind the real one.
   glVertex2i(inner.point.x, inner.point.y + inner.extent.y);
   glVertex2i(inner.point.x + inner.extent.x, inner.point.y);
   glEnd();

   glColor4f(0.4f, 0.4f, 0.4f, 1.0f);
   glBegin(GL_LINE_STRIP);
   for (S32 s = 0; s <= inner.extent.x - 2; s++)
   {
      const F32 value = getValue(F32(s) / F32(inner.extent.x));
      glVertex2i(inner.point.x + s, inner.point.y + mTruncToS32((1.0f - value) * F32(inner.extent.y)));
   }
   glEnd();

   const U32 count = mFilter.size();
   for (U32 i = 0; count >= 2 && i < count; i++)
   {
      // Moving back 2 pixels centres the 5-pixel square on the knot.
      const S32 x = inner.point.x - 2 + mTruncToS32(F32(inner.extent.x) / F32(count - 1) * F32(i));
      const S32 y = inner.point.y - 2 + mTruncToS32(F32(inner.extent.y) - F32(inner.extent.y) * mFilter[i]);
      dgl::drawRectFill(RectI(x, y, 5, 5), ColorI(255, 0, 0, 255));
   }
   renderChildControls(offset, updateRect);
}

ConsoleMethod(GuiFilterCtrl, getValue, const char*, 2, 2, "() Every knot's value, \"%1.5f \" each.")
{
   const Vector<F32>& knots = object->getKnots();
   // "-0.00000 " at most per knot is nine characters; values far outside 0 to 1 are cut.
   constexpr U32 PerKnot = 16;
   const U32 size = knots.size() * PerKnot + 1;
   char* buffer = Con::allocReturnBuffer(size);
   buffer[0] = '\0';
   U32 used = 0;
   for (F32 knot : knots)
   {
      const S32 written = std::snprintf(buffer + used, size - used, "%1.5f ", double(knot));
      // snprintf returns the length it needed, so a value not below the space left means the text
      // was cut.
      if (written < 0 || U32(written) >= size - used)
      {
         break;
      }
      used += U32(written);
   }
   return buffer;
}

ConsoleMethod(GuiFilterCtrl, setValue, void, 3, 20, "(knots...) One text of numbers, or one number each.")
{
   Vector<F32> values;
   if (argc == 3)
   {
      // The tokenizer works on this copy, so the script's argument stays untouched; text beyond
      // 1023 characters is dropped.
      char text[1024];
      strCopyN(text, argv[2], sizeof(text) - 1);
      text[sizeof(text) - 1] = '\0';
      for (char* token = strTokenize(text, " \t\n"); token; token = strTokenize(nullptr, " \t\n"))
      {
         values.push_back(strToFloat(token));
      }
   }
   else
   {
      for (S32 i = 2; i < argc; i++)
      {
         values.push_back(strToFloat(argv[i]));
      }
   }
   object->setKnots(values);
}

ConsoleMethod(GuiFilterCtrl, identity, void, 2, 2, "() Makes the curve a straight line from 0 to 1.")
{
   object->identity();
}

void registerGuiFilterCtrlMethods()
{
   ConsoleDeclareMethod(GuiFilterCtrl, getValue);
   ConsoleDeclareMethod(GuiFilterCtrl, setValue);
   ConsoleDeclareMethod(GuiFilterCtrl, identity);
}
