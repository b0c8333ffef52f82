/*
 * Draws a scene object inside a button that behaves as a radio button, with a caption over it.
 * setSceneObject looks the object up once and keeps a reference that turns null when the object
 * goes. Each render paints the background, the object, the caption and the children, in that
 * order; the object gets its own viewport and projection, which are put back before the caption.
 * Mouse events go to script callbacks that may delete the control, so most handlers check that it
 * survived before calling the parent.
 */
#include "gui/editor/guiO2DObjectCtrl.h"

#include "O2D/o2dSceneObject.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "dgl/dgl.h"
#include "gui/core/guiDefaultControlRender.h"
#include "math/mMathFn.h"
#include "platform/profiler.h"
#include "sim/simManager.h"
#include "windows/glFunctions.h"

#include <utility>

ImplementConsoleClass(guiO2DObjectCtrl);

namespace
{
   // Four states of nine pieces each.
   constexpr U32 SkinPieces = 36;
   // Frames count from 1. renderBackground chooses among the first three, and the fourth lies
   // behind the picture.
   constexpr S32 FrameNormal = 1;
   constexpr S32 FrameHighlighted = 2;
   constexpr S32 FrameDepressed = 3;
   constexpr S32 FramePicture = 4;
}

guiO2DObjectCtrl::guiO2DObjectCtrl()
{
   // Both texts start as the interned empty string, never null, because their first character is
   // read without a check.
   mSceneObjectName = StringTable::insert("");
   mCaption = StringTable::insert("");
   mButtonType = RadioButton;
}

void guiO2DObjectCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addGroup("guiO2DObjectCtrl");
   addField("renderMargin", TypeS32, Offset(mRenderMargin, guiO2DObjectCtrl));
   addField("sceneObject", TypeString, Offset(mSceneObjectName, guiO2DObjectCtrl));
   endGroup("guiO2DObjectCtrl");
}

bool guiO2DObjectCtrl::onWake()
{
   if (!Parent::onWake())
   {
      return false;
   }
   // Decided on each waking: a profile with the 36 pieces draws bitmaps, any other gets flat
   // fills.
   mBitmapSkin = mProfile && mProfile->hasBitmapArray(SkinPieces);
   setActiveState(true);
   return true;
}

void guiO2DObjectCtrl::onSleep()
{
   GuiControl::onSleep();
}

void guiO2DObjectCtrl::inspectPostApply()
{
   GuiControl::inspectPostApply();
   // Editing the field changes only the stored name, so the object has to be looked up again.
   setSceneObject(mSceneObjectName);
}

void guiO2DObjectCtrl::setSceneObject(const char* name)
{
   // Cleared first, so a name that is unknown or belongs to something other than a scene object
   // shows nothing. A null name counts as empty.
   mObject = nullptr;
   mSceneObjectName = StringTable::insert(name ? name : "");
   if (mSceneObjectName[0] != '\0')
   {
      mObject = dynamic_cast<o2dSceneObject*>(Sim::findObject(mSceneObjectName));
   }
   setUpdate();
}

void guiO2DObjectCtrl::setCaption(const char* caption)
{
   mCaption = StringTable::insert(caption);
}

void guiO2DObjectCtrl::onMouseUp(const GuiEventInfo& event)
{
   // Every second click counts, so click counts 2 and 4 both fire, provided the press began on
   // this control. The script callback runs before the button's own release handling.
   if (mDepressed && event.mouseClickCount % 2 == 0)
   {
      SimObjectPtr<guiO2DObjectCtrl> self(this);
      Con::callMethod(this, 1, "onDoubleClick");
      if (!self)
      {
         return;
      }
   }
   Parent::onMouseUp(event);
}

void guiO2DObjectCtrl::onMouseDragged(const GuiEventInfo&)
{
   // Drags go to script alone; the parent's handler is not called.
   Con::callMethod(this, 1, "onMouseDragged");
}

void guiO2DObjectCtrl::onMouseEnter(const GuiEventInfo& event)
{
   // The callback may delete this control, and calling the parent would then touch freed memory.
   SimObjectPtr<guiO2DObjectCtrl> self(this);
   Con::callMethod(this, 1, "onMouseEnter");
   if (self)
   {
      Parent::onMouseEnter(event);
   }
}

void guiO2DObjectCtrl::onMouseLeave(const GuiEventInfo& event)
{
   SimObjectPtr<guiO2DObjectCtrl> self(this);
   Con::callMethod(this, 1, "onMouseLeave");
   if (self)
   {
      Parent::onMouseLeave(event);
   }
}

void guiO2DObjectCtrl::renderBackground(const RectI& bounds)
{
   S32 frame = FrameNormal;
   ColorI fill = mProfile->mFillColor;
   // Pressed or switched on wins over hovering. Without a skin the two look alike, as both use the
   // highlight colour.
   if (mDepressed || mStateOn)
   {
      frame = FrameDepressed;
      fill = mProfile->mFillColorHL;
   }
   else if (mHighlighted)
   {
      frame = FrameHighlighted;
      fill = mProfile->mFillColorHL;
   }
   if (mBitmapSkin)
   {
      renderBitmapFrame9(bounds, frame, mProfile);
   }
   else
   {
      dgl::drawRectFill(bounds, fill);
   }
}

void guiO2DObjectCtrl::renderSceneObject(o2dSceneObject* object, const Point2I& offset, const RectI& updateRect)
{
   const S32 m = mRenderMargin;
   RectI clip(updateRect.point.x + m, updateRect.point.y + m, updateRect.extent.x - 2 * m,
              updateRect.extent.y - 2 * m);
   // The whole picture area inside the margin, whereas clip is just the part being redrawn.
   const RectI area(offset.x + m, offset.y + m, mBounds.extent.x - 2 * m, mBounds.extent.y - 2 * m);
   // Also keeps the divisions by the area's width and height below from dividing by zero.
   if (clip.extent.x <= 0 || clip.extent.y <= 0 || area.extent.x <= 0 || area.extent.y <= 0)
   {
      return;
   }
   if (mProfile && mProfile->mOpaque)
   {
      if (mBitmapSkin)
      {
         renderBitmapFrame9(clip, FramePicture, mProfile);
      }
      else
      {
         dgl::drawRectFill(clip, mProfile->mFillColorNA);
      }
   }

   // The part of the object's world box that the clipped area shows.
   const RectF& world = object->getWorldClip();
   const F32 left = world.point.x;
   const F32 top = world.point.y;
   const F32 right = left + world.extent.x;
   const F32 bottom = top + world.extent.y;
   // World units per pixel. With an area 100 wide at 10 showing world 0 to 50, sx is 0.5; a clip
   // 40 wide at 30 gives x1 = 0 + 0.5 * 20 = 10 and x2 = 50 - 0.5 * 40 = 30.
   const F32 sx = (right - left) / F32(area.extent.x);
   const F32 sy = (bottom - top) / F32(area.extent.y);
   F32 x1 = left + sx * F32(clip.point.x - area.point.x);
   F32 x2 = right + sx * F32(clip.point.x + clip.extent.x - area.point.x - area.extent.x);
   F32 y1 = top + sy * F32(clip.point.y - area.point.y);
   F32 y2 = bottom + sy * F32(clip.point.y + clip.extent.y - area.point.y - area.extent.y);

   // The picture keeps the object's proportions, centred across the other direction.
   const o2dVector& size = object->getPhysics().getSize();
   // An object 4 by 2 in a clip 100 high is drawn 50 high, moved down by 25. The test in the other
   // branch prevents a division by a zero height.
   if (size.y < size.x)
   {
      const S32 height = mTruncToS32(size.y / size.x * F32(clip.extent.y));
      clip.point.y += (clip.extent.y - height) / 2;
      clip.extent.y = height;
   }
   else if (size.y > 0.0f)
   {
      const S32 width = mTruncToS32(size.x / size.y * F32(clip.extent.x));
      clip.point.x += (clip.extent.x - width) / 2;
      clip.extent.x = width;
   }
   // A world box with a negative extent gives reversed edges; they are put in order so that the
   // view's width and height below are not negative.
   if (x1 > x2)
   {
      std::swap(x1, x2);
   }
   if (y1 > y2)
   {
      std::swap(y1, y2);
   }

   // Saved before the viewport changes, for the restore at the end. The two matrix pushes below
   // need their matching pops as well.
   RectI savedViewport;
   dgl::getViewport(&savedViewport);
   glMatrixMode(GL_PROJECTION);
   glPushMatrix();
   glLoadIdentity();
   // World y grows downward on the screen.
   glOrtho(x1, x2, y2, y1, 0.0, 32.0);
   dgl::setViewport(clip);
   glMatrixMode(GL_MODELVIEW);
   glPushMatrix();
   glLoadIdentity();
   glEnable(GL_ALPHA_TEST);
   // Fully transparent pixels are discarded.
   glAlphaFunc(GL_GREATER, 0.0f);

   // The view's origin is negated: edges 10 and 30 give -10 with a width of 20.
   const RectF view(-x1, -y1, x2 - x1, y2 - y1);
   object->renderObject(view, view);

   glDisable(GL_DEPTH_TEST);
   glDisable(GL_ALPHA_TEST);
   // The matrix mode is set anew before each pop, because a pop acts on the current stack and
   // drawing the object may have switched it.
   glMatrixMode(GL_MODELVIEW);
   glPopMatrix();
   glMatrixMode(GL_PROJECTION);
   glPopMatrix();
   glMatrixMode(GL_MODELVIEW);
   // The caption and the children draw in the control's own viewport again.
   dgl::setViewport(savedViewport);
}

void guiO2DObjectCtrl::onRender(const Point2I& offset, const RectI& updateRect)
{
   PROFILE_START(guiO2DObjectCtrl_onRender);
   const SimObjectPtr<guiO2DObjectCtrl> self(this);
   dgl::setGlobalAlpha(getAlphaValue());
   if (mProfile && mProfile->mOpaque)
   {
      renderBackground(RectI(offset, mBounds.extent));
   }

   if (o2dSceneObject* object = mObject)
   {
      renderSceneObject(object, offset, updateRect);
   }
   else
   {
      // Once the object is gone its name is dropped too, so a later object of the same name does
      // not appear until it is set again.
      mSceneObjectName = StringTable::insert("");
   }
   // Drawing the object may run script that deletes this control.
   if (!self)
   {
      // The profiler's start must be matched on this early way out as well.
      PROFILE_END();
      return;
   }

   if (mProfile && mCaption[0] != '\0')
   {
      const S32 width = mBounds.extent.x;
      const S32 height = mBounds.extent.y;
      // The caption is drawn twice, first in black and then one pixel further right and down in
      // the font colour, which keeps it readable over the picture. At a height of 80 the two start
      // 11 and 12 pixels down.
      dgl::setBitmapModulation(ColorF(0.0f, 0.0f, 0.0f, 1.0f));
      renderJustifiedText(Point2I(offset.x + 1, offset.y + height / 8 + 1), Point2I(width - 2, height - 2), mCaption);
      dgl::setBitmapModulation(mProfile->mFontColor);
      renderJustifiedText(Point2I(offset.x + 2, offset.y + height / 8 + 2), Point2I(width - 4, height - 4), mCaption);
   }
   renderChildControls(offset, updateRect);
   PROFILE_END();
}

ConsoleMethod(guiO2DObjectCtrl, setSceneObject, void, 3, 3, "(sceneObject) Shows the scene object of that name or id.")
{
   object->setSceneObject(argv[2]);
}

ConsoleMethod(guiO2DObjectCtrl, getSceneObject, const char*, 2, 2, "() The shown scene object's id, \"\" when none.")
{
   o2dSceneObject* shown = object->getSceneObject();
   // The reference is null after the object's deletion, so script gets "" rather than a stale id.
   return shown ? shown->getIdString() : "";
}

ConsoleMethod(guiO2DObjectCtrl, setCaption, void, 3, 3, "(caption) The text drawn over the object.")
{
   object->setCaption(argv[2]);
}

void registerGuiO2DObjectCtrl()
{
   ConsoleDeclareClass(guiO2DObjectCtrl);
   ConsoleDeclareMethod(guiO2DObjectCtrl, setSceneObject);
   ConsoleDeclareMethod(guiO2DObjectCtrl, getSceneObject);
   ConsoleDeclareMethod(guiO2DObjectCtrl, setCaption);
}
