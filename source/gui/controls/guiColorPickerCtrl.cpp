/*
 * Mouse handlers and script calls only move the selector and raise mPickPending; the colour itself
 * is found at the next render. There the display and the selector lines are drawn, one pixel is
 * read back from the frame into mPickColor, and with ActionOnMove the action runs. Picking thus
 * works from what is on screen and has no colour arithmetic to keep in step with the drawing.
 * Actions and commands run script that may delete the control, so code that goes on afterwards
 * checks a SimObjectPtr first.
 */
#include "gui/controls/guiColorPickerCtrl.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "dgl/dgl.h"
#include "gui/core/guiCanvas.h"
#include "platform/platformString.h"
#include "sim/simObjectPtr.h"
#include "windows/glFunctions.h"

ImplementConsoleClass(GuiColorPickerCtrl);

namespace
{
   const EnumTable::Entry pickModeEntries[] = {
      {GuiColorPickerCtrl::Pallet, "Pallet"},
      {GuiColorPickerCtrl::HorizColor, "HorizColor"},
      {GuiColorPickerCtrl::VertColor, "VertColor"},
      {GuiColorPickerCtrl::HorizBrightnessColor, "HorizBrightnessColor"},
      {GuiColorPickerCtrl::VertBrightnessColor, "VertBrightnessColor"},
      {GuiColorPickerCtrl::BlendColor, "BlendColor"},
      {GuiColorPickerCtrl::HorizAlpha, "HorizAlpha"},
      {GuiColorPickerCtrl::VertAlpha, "VertAlpha"},
      {GuiColorPickerCtrl::Dropper, "Dropper"},
   };
   // The count must match the entries above, and a new PickMode needs a row here before script can
   // name it.
   const EnumTable pickModeTable = {9, pickModeEntries};

   constexpr U32 HueCount = 7;
   // Seven entries make six bands, the last one fading from red to black.
   const ColorI hueRange[HueCount] = {
      ColorI(255, 0, 255), ColorI(0, 0, 255), ColorI(0, 255, 255), ColorI(0, 255, 0),
      ColorI(255, 255, 0), ColorI(255, 0, 0), ColorI(0, 0, 0),
   };
   constexpr U32 BrightnessCount = 9;
   // The doubled white makes the first of the eight bands plain white, before the fade into the
   // hues begins.
   const ColorI brightnessRange[BrightnessCount] = {
      ColorI(255, 255, 255), ColorI(255, 255, 255), ColorI(255, 0, 255),
      ColorI(0, 0, 255),     ColorI(0, 255, 255),   ColorI(0, 255, 0),
      ColorI(255, 255, 0),   ColorI(255, 0, 0),     ColorI(0, 0, 0),
   };

   constexpr ColorF white(1.0f, 1.0f, 1.0f, 1.0f);
   constexpr ColorF black(0.0f, 0.0f, 0.0f, 1.0f);
   // Zero alpha lets the range already drawn show through where an overlay starts, since the quads
   // are blended.
   constexpr ColorF clear(0.0f, 0.0f, 0.0f, 0.0f);
   constexpr ColorF selectorColor(1.0f, 1.0f, 1.0f, 0.75f);

   ColorI toBytes(ColorF color)
   {
      // The colour may come from a script field with parts outside 0 to 1. It is clamped on the
      // by-value copy, so the caller's colour keeps its numbers.
      color.clamp();
      return ColorI::fromColorF(color);
   }

   // Leaves a glBegin open: the caller may only send vertices until it calls glEnd itself.
   // Texturing is turned off so that the vertex colours alone decide the result.
   void beginBlendedQuads()
   {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDisable(GL_TEXTURE_2D);
      glBegin(GL_QUADS);
   }

   void vertex(const ColorF& color, S32 x, S32 y)
   {
      // The colour goes first because OpenGL gives a vertex the colour current at the moment its
      // position arrives.
      glColor4f(color.red, color.green, color.blue, color.alpha);
      glVertex2i(x, y);
   }

   void vertex(const ColorI& color, S32 x, S32 y)
   {
      glColor4ub(color.red, color.green, color.blue, color.alpha);
      glVertex2i(x, y);
   }
}

GuiColorPickerCtrl::GuiColorPickerCtrl()
{
   mBounds.extent = Point2I(140, 30);
   mActive = true;
}

void GuiColorPickerCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addGroup("ColorPicker");
   addField("BaseColor", TypeColorF, Offset(mBaseColor, GuiColorPickerCtrl));
   addField("PickColor", TypeColorF, Offset(mPickColor, GuiColorPickerCtrl));
   addField("SelectorGap", TypeS32, Offset(mSelectorGap, GuiColorPickerCtrl));
   addField("DisplayMode", TypeEnum, Offset(mDisplayMode, GuiColorPickerCtrl), 1, &pickModeTable);
   addField("ActionOnMove", TypeBool, Offset(mActionOnMove, GuiColorPickerCtrl));
   endGroup("ColorPicker");
}

const char* GuiColorPickerCtrl::getScriptValue()
{
   const ColorF& color = mDisplayMode == Pallet ? mBaseColor : mPickColor;
   // Room enough for any finite floats: %f writes at most 47 characters for one, so four with
   // their spaces and the terminator take 192.
   char* buffer = Con::allocReturnBuffer(256);
   strFormat(buffer, 256, "%f %f %f %f", color.red, color.green, color.blue, color.alpha);
   return buffer;
}

void GuiColorPickerCtrl::setScriptValue(const char* value)
{
   if (value)
   {
      // The base colour is written in every mode, so outside Pallet getScriptValue does not return
      // what was set here but the last pick.
      strScan(value, "%f %f %f %f", &mBaseColor.red, &mBaseColor.green, &mBaseColor.blue, &mBaseColor.alpha);
   }
}

void GuiColorPickerCtrl::setSelectorPos(const Point2I& position)
{
   const bool dropper = mDisplayMode == Dropper;
   // The margin keeps the selector off the border. On a control of 140 by 30 it may stand at x 1
   // to 137 and y 1 to 28, while the dropper gets the full 0 to 139 and 0 to 29.
   const S32 margin = dropper ? 0 : 1;
   const S32 width = dropper ? mBounds.extent.x : mBounds.extent.x - 3;
   const S32 height = dropper ? mBounds.extent.y : mBounds.extent.y - 2;
   // Each coordinate is held separately; the far edge wins on an area too small to hold any.
   auto hold = [](S32 value, S32 low, S32 high) { return value < low ? low : (value > high ? high : value); };
   mSelectorPos =
      Point2I(hold(position.x, margin, margin + width - 1), hold(position.y, margin, margin + height - 1));
   mPickPending = true;
   setUpdate();
}

// ---- Drawing ----------------------------------------------------------------------------------------

void GuiColorPickerCtrl::drawColorRange(const RectI& rect, const ColorI* colors, U32 count, bool horizontal)
{
   // Count must be at least 2, as the band number divides below. Whole steps leave a remainder for
   // the last band: 139 pixels with nine colours give 138 / 8 = 17, so seven bands take 119 and
   // the last one 19.
   const S32 bands = S32(count) - 1;
   const S32 right = rect.point.x + rect.extent.x - 1;
   const S32 bottom = rect.point.y + rect.extent.y - 1;
   S32 stepX = (rect.extent.x - 1) / bands;
   S32 stepY = (rect.extent.y - 1) / bands;
   S32 left = rect.point.x;
   S32 top = rect.point.y;
   beginBlendedQuads();
   for (S32 i = 0; i < bands; i++)
   {
      // The last band takes what the even steps leave, up to the far edge.
      if (i == bands - 1)
      {
         stepX = right - left;
         stepY = bottom - top;
      }
      if (horizontal)
      {
         // Both vertices on one side share a colour, so it changes along the range and stays even
         // across it.
         vertex(colors[i], left, rect.point.y);
         vertex(colors[i], left, bottom);
         vertex(colors[i + 1], left + stepX, bottom);
         vertex(colors[i + 1], left + stepX, rect.point.y);
         left += stepX;
      }
      else
      {
         vertex(colors[i], rect.point.x, top);
         vertex(colors[i], right, top);
         vertex(colors[i + 1], right, top + stepY);
         vertex(colors[i + 1], rect.point.x, top + stepY);
         top += stepY;
      }
   }
   glEnd();
}

void GuiColorPickerCtrl::drawBlendBox(const RectI& rect, const ColorF& topLeft, const ColorF& topRight,
                                      const ColorF& bottomRight, const ColorF& bottomLeft)
{
   const S32 l = rect.point.x;
   const S32 r = rect.point.x + rect.extent.x - 1;
   const S32 t = rect.point.y;
   const S32 b = rect.point.y + rect.extent.y - 1;
   beginBlendedQuads();
   // The first and last pixel rows are strips of their own without any vertical blend, so the pure
   // top and bottom colours really appear and can be picked. The gradient runs only between them.
   vertex(topLeft, l, t);
   vertex(topRight, r, t);
   vertex(topRight, r, t + 1);
   vertex(topLeft, l, t + 1);

   vertex(topLeft, l, t + 1);
   vertex(topRight, r, t + 1);
   vertex(bottomRight, r, b - 1);
   vertex(bottomLeft, l, b - 1);

   vertex(bottomLeft, l, b - 1);
   vertex(bottomRight, r, b - 1);
   vertex(bottomRight, r, b);
   vertex(bottomLeft, l, b);
   glEnd();
}

void GuiColorPickerCtrl::drawSelector(const RectI& inner, const Point2I& selector, bool horizontalLine)
{
   const ColorI color = toBytes(selectorColor);
   // Only the low 16 bits count, read as signed, and the result is doubled: 1 gives 2 and 65537
   // also gives 2. The gap keeps the lines away from the pixel where they would cross, which
   // readPickColor reads after they are drawn.
   const S32 gap = 2 * S32(S16(mSelectorGap & 0xFFFF));
   if (horizontalLine)
   {
      // With the selector on the edge there is no stretch left to draw on that side.
      if (selector.x != inner.point.x)
      {
         dgl::drawLine(inner.point.x, selector.y - 1, selector.x - gap, selector.y - 1, color);
      }
      if (selector.x != inner.point.x + inner.extent.x)
      {
         dgl::drawLine(selector.x + gap, selector.y - 1, inner.point.x + inner.extent.x, selector.y - 1,
                       color);
      }
   }
   else
   {
      if (selector.y != inner.point.y + 1)
      {
         dgl::drawLine(selector.x, inner.point.y, selector.x, selector.y - gap - 1, color);
      }
      if (selector.y != inner.point.y + inner.extent.y)
      {
         dgl::drawLine(selector.x, selector.y + gap, selector.x, inner.point.y + inner.extent.y, color);
      }
   }
}

void GuiColorPickerCtrl::renderColorBox(const RectI& bounds)
{
   const RectI inner(bounds.point.x + 1, bounds.point.y + 1, bounds.extent.x - 1, bounds.extent.y - 1);
   // The extra 1 matches the pixel read later: the lines cross at column selector.x and row
   // selector.y - 1, which is where readPickColor looks.
   const Point2I selector(bounds.point.x + mSelectorPos.x + 1, bounds.point.y + mSelectorPos.y + 1);
   if (mProfile && mProfile->mBorder)
   {
      dgl::drawRect(bounds, mProfile->mBorderColor);
   }
   bool horizontalLine = false;
   bool verticalLine = false;
   switch (mDisplayMode)
   {
      case Pallet:
         dgl::drawRectFill(inner, toBytes(mBaseColor));
         break;
      case HorizColor:
         drawColorRange(inner, hueRange, HueCount, true);
         verticalLine = true;
         break;
      case VertColor:
         drawColorRange(inner, hueRange, HueCount, false);
         horizontalLine = true;
         break;
      case HorizBrightnessColor:
         drawColorRange(inner, brightnessRange, BrightnessCount, true);
         // The overlay darkens the hues downwards, and the two rows drawn after it make the bottom
         // fully black.
         drawBlendBox(RectI(inner.point.x, inner.point.y + 1, inner.extent.x, inner.extent.y - 2), clear,
                      clear, black, black);
         dgl::drawRect(RectI(inner.point.x, inner.point.y + inner.extent.y - 2, inner.extent.x, 2),
                       toBytes(black));
         horizontalLine = verticalLine = true;
         break;
      case VertBrightnessColor:
         drawColorRange(inner, brightnessRange, BrightnessCount, false);
         drawBlendBox(inner, clear, black, black, clear);
         horizontalLine = verticalLine = true;
         break;
      case BlendColor:
         // White to the base colour along the top and black along the bottom, so x picks the
         // strength of the colour and y its darkness.
         drawBlendBox(inner, white, mBaseColor, black, black);
         horizontalLine = verticalLine = true;
         break;
      case HorizAlpha:
         // The ramp is opaque grey, so the pick carries the chosen level in red, green and blue
         // while its alpha stays 1.
         drawBlendBox(inner, black, white, white, black);
         verticalLine = true;
         break;
      case VertAlpha:
         drawBlendBox(inner, black, black, white, white);
         horizontalLine = true;
         break;
      default:
         // Dropper ends up here. With no fill of its own, the picture already drawn beneath it
         // stays in the frame for the read.
         break;
   }
   if (horizontalLine)
   {
      drawSelector(inner, selector, true);
   }
   if (verticalLine)
   {
      drawSelector(inner, selector, false);
   }
}

void GuiColorPickerCtrl::readPickColor(const Point2I& offset)
{
   GuiCanvas* canvas = getRootCanvas();
   const S32 canvasHeight = canvas ? canvas->getExtent().y : mBounds.extent.y;
   U8 pixel[3] = {0, 0, 0};
   // The back buffer holds the frame being drawn, so this must run during a render, after the box
   // is painted. OpenGL counts rows from the bottom: with a canvas 600 high, offset (10, 20) and
   // selector (30, 5), the pixel read is x 41, y 574, which is row 25 from the top.
   glReadBuffer(GL_BACK);
   glReadPixels(offset.x + mSelectorPos.x + 1, canvasHeight - offset.y - mSelectorPos.y - 1, 1, 1, GL_RGB,
                GL_UNSIGNED_BYTE, pixel);
   mPickColor = ColorF(F32(pixel[0]) / 255.0f, F32(pixel[1]) / 255.0f, F32(pixel[2]) / 255.0f, 1.0f);
}

void GuiColorPickerCtrl::onRender(const Point2I& offset, const RectI& updateRect)
{
   dgl::setGlobalAlpha(getAlphaValue());
   renderColorBox(RectI(offset, mBounds.extent));
   // Reading pixels makes the CPU wait for the drawing to finish, so it is done only when asked
   // for.
   if (mPickPending)
   {
      // Cleared before the action, so that a script moving the selector from there gets a fresh
      // read at the next render.
      mPickPending = false;
      // The swatch's colour is known without looking.
      if (mDisplayMode != Pallet)
      {
         readPickColor(offset);
         if (mActionOnMove)
         {
            SimObjectPtr<GuiColorPickerCtrl> self = this;
            onAction();
            if (!self)
            {
               return;
            }
         }
      }
   }
   // Children come after the read, so they never colour the pick.
   renderChildControls(offset, updateRect);
}

// ---- Mouse ------------------------------------------------------------------------------------------

void GuiColorPickerCtrl::onMouseDown(const GuiEventInfo& event)
{
   if (!mActive || mDisplayMode == Dropper)
   {
      return;
   }
   // With the mouse locked, drags and the release reach this control even outside its bounds;
   // setSelectorPos then holds the position at the edge.
   mouseLockControl(this);
   if (mProfile && mProfile->mCanKeyFocus)
   {
      becomeFirstResponder();
   }
   if (mDisplayMode != Pallet)
   {
      setSelectorPos(globalToLocalCoord(event.mousePoint));
   }
   mMouseDown = true;
}

void GuiColorPickerCtrl::onMouseDragged(const GuiEventInfo& event)
{
   if (!mActive)
   {
      return;
   }
   if ((mMouseDown || mDisplayMode == Dropper) && mDisplayMode != Pallet)
   {
      setSelectorPos(globalToLocalCoord(event.mousePoint));
   }
   if (!mActionOnMove && mAltConsoleCommand && mAltConsoleCommand[0])
   {
      // This runs before the next render, so a script asking for the value here still gets the
      // previous pick. Nothing is touched afterwards, so no deletion check is needed.
      Con::evaluate(mAltConsoleCommand);
   }
}

void GuiColorPickerCtrl::onMouseMove(const GuiEventInfo& event)
{
   if (mActive && mDisplayMode == Dropper)
   {
      setSelectorPos(globalToLocalCoord(event.mousePoint));
   }
}

void GuiColorPickerCtrl::onMouseUp(const GuiEventInfo&)
{
   if (!mActive)
   {
      // The control may have been made inactive while the button was held, and the lock must not
      // outlive the press.
      mouseUnlock();
      return;
   }
   if (mMouseDown && mDisplayMode != Dropper)
   {
      SimObjectPtr<GuiColorPickerCtrl> self = this;
      // The action runs while the lock is still held and mMouseDown is still set; both are
      // released only if the control survives it.
      onAction();
      if (!self)
      {
         return;
      }
      mMouseDown = false;
      mouseUnlock();
   }
   else if (mDisplayMode == Dropper)
   {
      SimObjectPtr<GuiColorPickerCtrl> self = this;
      // A dropper release runs just the alternate command, never onAction, because onMouseDown
      // ignores this mode and sets no press.
      if (mAltConsoleCommand && mAltConsoleCommand[0])
      {
         Con::evaluate(mAltConsoleCommand);
         if (!self)
         {
            return;
         }
      }
      mouseUnlock();
   }
}

void GuiColorPickerCtrl::onMouseEnter(const GuiEventInfo&)
{
   mMouseOver = true;
}

void GuiColorPickerCtrl::onMouseLeave(const GuiEventInfo&)
{
   mMouseOver = false;
}

// ---- Script methods ---------------------------------------------------------------------------------

ConsoleMethod(GuiColorPickerCtrl, getSelectorPos, const char*, 2, 2,
              "() Gets the current position of the selector\n@return Returns the position of the selector "
              "as space-separted x,y coordinates.")
{
   char* buffer = Con::allocReturnBuffer(256);
   const Point2I& position = object->getSelectorPos();
   strFormat(buffer, 256, "%d %d", position.x, position.y);
   return buffer;
}

ConsoleMethod(GuiColorPickerCtrl, setSelectorPos, void, 3, 3,
              "(\"x y\")Sets the current position of the selector@param The coordinates with space-separated "
              "formating.\n@return No return value.")
{
   // A missing coordinate is 0.
   Point2I position(0, 0);
   // The result is still held to the selector's area: on a 140 by 30 control outside Dropper mode,
   // "200" ends up at (137, 1).
   strScan(argv[2], "%d %d", &position.x, &position.y);
   object->setSelectorPos(position);
}

ConsoleMethod(GuiColorPickerCtrl, updateColor, void, 2, 2,
              "() Forces update of pick color\n@return No return value.")
{
   // Only raises the flag, so the value changes after the next render and not by the time this
   // returns.
   object->requestPick();
}

void registerGuiColorPickerCtrlMethods()
{
   ConsoleDeclareMethod(GuiColorPickerCtrl, getSelectorPos);
   ConsoleDeclareMethod(GuiColorPickerCtrl, setSelectorPos);
   ConsoleDeclareMethod(GuiColorPickerCtrl, updateColor);
}
