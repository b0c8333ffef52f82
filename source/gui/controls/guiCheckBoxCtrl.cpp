/*
 * Adds a picture state, mCheckState, beside the base button's mStateOn and mActive. In plain mode
 * mouse presses and actions go to the base class and the picture comes from the profile's bitmap
 * array. Extended mode starts with useInactiveState or a valid image map; there a press steps
 * through on, off and disabled. With an image map, mCheckState is the frame number that
 * renderPicture draws, so the mouse handlers update it on hover and press.
 */
#include "gui/controls/guiCheckBoxCtrl.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "dgl/dgl.h"
#include "platform/platformString.h"
#include "sim/simManager.h"
#include "sim/simObjectPtr.h"

ImplementConsoleClass(GuiCheckBoxCtrl);
ImplementConsoleClass(GuiRadioCtrl);

namespace
{
   // The plain picture: off, on, pressed off, pressed on, from the profile's bitmap array.
   constexpr U32 PlainPictures = 4;
   // The pressed-off picture also serves for an inactive box, as the plain set has none of its
   // own.
   constexpr S32 InactivePicture = 2;
   constexpr S32 CaptionGap = 2;

   ColorF toColorF(const ColorI& color)
   {
      return ColorF(color.red / 255.0f, color.green / 255.0f, color.blue / 255.0f, color.alpha / 255.0f);
   }
}

GuiCheckBoxCtrl::GuiCheckBoxCtrl()
{
   setSize(Point2I(140, 30));
   mStateOn = 0;
   mButtonType = ToggleButton;
}

GuiRadioCtrl::GuiRadioCtrl()
{
   mButtonType = RadioButton;
}

void GuiCheckBoxCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("useInactiveState", TypeBool, Offset(mUseInactiveState, GuiCheckBoxCtrl));
   addGroup("GuiCheckBoxCtrl");
   addProtectedField("imageMap", TypeString, Offset(mImageMapName, GuiCheckBoxCtrl), &setProtectedImageMap);
   endGroup("GuiCheckBoxCtrl");
}

bool GuiCheckBoxCtrl::setProtectedImageMap(ConsoleObject* object, const char* data)
{
   static_cast<GuiCheckBoxCtrl*>(object)->setImageMap(data);
   // setImageMap stores the name itself, and only after the lookup succeeded, so the field code
   // has nothing to write.
   return false;
}

bool GuiCheckBoxCtrl::setImageMap(const char* name)
{
   o2dImageMapDatablock* datablock = dynamic_cast<o2dImageMapDatablock*>(Sim::findObject(name));
   if (!o2dBaseDatablock::isValid(datablock))
   {
      Con::warn("GuiCheckBoxCtrl:: - o2dImageMapDatablock Datablock is invalid! (%s)", name);
      return false;
   }
   // Both members change only after the check, so a bad name keeps the previous image map and its
   // name.
   mImageMap = datablock;
   mImageMapName = StringTable::insert(name);
   return true;
}

bool GuiCheckBoxCtrl::isExtendedMode() const
{
   return mUseInactiveState || o2dBaseDatablock::isValid(mImageMap);
}

void GuiCheckBoxCtrl::setStateFromScript(const char* state)
{
   S32 value = 0;
   if (strCompareNoCase(state, "true") == 0)
   {
      value = 1;
   }
   else if (strCompareNoCase(state, "disabled") == 0)
   {
      mCheckState = mCheckState < On ? OffDisabled : OnDisabled;
      setUpdate();
      return;
   }
   else if (strCompareNoCase(state, "false") != 0)
   {
      value = strToInt(state);
   }

   if (!isExtendedMode())
   {
      // Without a disabled step any number but 0 means on, -1 included.
      applyStateOn(value != 0);
   }
   else if (value < 0)
   {
      setActiveState(false);
      applyStateOn(false);
      mCheckState = OffDisabled;
   }
   else if (value == 0)
   {
      mCheckState = Off;
      // Activated before the value is applied, because applyStateOn returns at once for an
      // inactive button and would leave a disabled box at its old value.
      setActiveState(true);
      applyStateOn(false);
   }
   else
   {
      mCheckState = On;
      setActiveState(true);
      applyStateOn(true);
   }
}

const char* GuiCheckBoxCtrl::getScriptValue()
{
   // Only useInactiveState brings in -1; a box extended by an image map alone reports 0 or 1 like
   // the base button.
   if (!mUseInactiveState)
   {
      return Parent::getScriptValue();
   }
   if (!mActive)
   {
      return "-1";
   }
   return mStateOn ? "1" : "0";
}

bool GuiCheckBoxCtrl::onWake()
{
   if (!Parent::onWake())
   {
      return false;
   }
   // Derived after the parent's wake, which may just have read mStateOn from the bound variable.
   mCheckState = mStateOn ? On : Off;
   if (mProfile)
   {
      mProfile->createBitmapArray();
   }
   return true;
}

void GuiCheckBoxCtrl::onMouseEnter(const GuiEventInfo& event)
{
   // The base handler stops by itself when the script callback deletes the box, but this override
   // goes on afterwards and needs its own check.
   SimObjectPtr<GuiCheckBoxCtrl> self = this;
   Parent::onMouseEnter(event);
   if (!self)
   {
      return;
   }
   // Only the resting states take the hover look; a pressed or disabled picture stays.
   if (mCheckState == Off)
   {
      mCheckState = OffHovered;
   }
   else if (mCheckState == On)
   {
      mCheckState = OnHovered;
   }
}

void GuiCheckBoxCtrl::onMouseLeave(const GuiEventInfo& event)
{
   SimObjectPtr<GuiCheckBoxCtrl> self = this;
   Parent::onMouseLeave(event);
   if (!self)
   {
      return;
   }
   if (mCheckState == OffHovered)
   {
      mCheckState = Off;
   }
   else if (mCheckState == OnHovered)
   {
      mCheckState = On;
   }
}

void GuiCheckBoxCtrl::onMouseDown(const GuiEventInfo& event)
{
   if (!isExtendedMode())
   {
      Parent::onMouseDown(event);
      return;
   }
   // Disabled is a step of the cycle, so an inactive box takes the press too.
   if (mProfile && mProfile->mCanKeyFocus)
   {
      becomeFirstResponder();
   }
   playSound(mProfile ? mProfile->mSoundButtonDown : nullptr);
   mouseLock();
   mDepressed = 1;
   if (mCheckState == OffHovered)
   {
      mCheckState = OffPressed;
   }
   else if (mCheckState == OnHovered)
   {
      mCheckState = OnPressed;
   }
   setUpdate();
}

void GuiCheckBoxCtrl::onMouseUp(const GuiEventInfo& event)
{
   if (!isExtendedMode())
   {
      Parent::onMouseUp(event);
      return;
   }
   mouseUnlock();
   setUpdate();
   if (mDepressed)
   {
      // The action can run script that deletes the box, and the lines below write members.
      SimObjectPtr<GuiCheckBoxCtrl> self = this;
      onAction();
      if (!self)
      {
         return;
      }
   }
   // A press ends over the other value's picture.
   if (mCheckState == OffPressed)
   {
      mCheckState = OnHovered;
   }
   else if (mCheckState == OnPressed)
   {
      mCheckState = OffHovered;
   }
   mDepressed = 0;
}

void GuiCheckBoxCtrl::onAction()
{
   if (!isExtendedMode())
   {
      Parent::onAction();
      return;
   }
   SimObjectPtr<GuiCheckBoxCtrl> self = this;
   if (mButtonType == ToggleButton)
   {
      // An inactive box becomes on, an on box becomes off, and an off box becomes inactive with
      // mStateOn still 0. Three presses from on thus write 0, 0 and 1 to the bound variable.
      if (!mActive)
      {
         setActiveState(true);
         mStateOn = 1;
      }
      else if (mStateOn)
      {
         mStateOn = 0;
      }
      else
      {
         setActiveState(false);
      }
      if (mConsoleVariable[0])
      {
         Con::setBoolVariable(mConsoleVariable, mStateOn != 0);
      }
      // The variable is written first, so the command sees the new value. This path does not reach
      // Parent::onAction, so the command is run here.
      if (mConsoleCommand[0])
      {
         Con::evaluate(mConsoleCommand);
         if (!self)
         {
            return;
         }
      }
   }
   setUpdate();
   if (isScriptMethod("onClick"))
   {
      Con::callMethod(this, 1, "onClick");
   }
}

// Draws the picture and returns the x where the caption starts: the left edge itself with an image
// map or too few pictures.
S32 GuiCheckBoxCtrl::renderPicture(const Point2I& offset)
{
   if (o2dBaseDatablock::isValid(mImageMap))
   {
      if (const TextureRef& texture = mImageMap->getFrameTexture(U32(mCheckState)))
      {
         dgl::drawBitmapRegion(texture.getRecord(), offset, mImageMap->getFrameArea(U32(mCheckState)));
      }
      return offset.x;
   }
   if (!mProfile->hasBitmapArray(PlainPictures))
   {
      return offset.x;
   }
   const Vector<RectI>& pictures = mProfile->getBitmapArrayRects();
   // Pressing adds 2: an on box held down shows picture 1 + 2 = 3.
   const S32 index = !mActive ? InactivePicture : mStateOn + (mDepressed ? 2 : 0);
   if (const TextureRecord* texture = mProfile->getTexture().getRecord())
   {
      // Centred by the first picture's height: 14 in a control of 30 leaves 8 above.
      const S32 y = offset.y + (mBounds.extent.y - pictures[0].extent.y) / 2;
      dgl::drawBitmapRegion(texture, Point2I(offset.x, y), pictures[index]);
   }
   return offset.x + pictures[0].extent.x + CaptionGap;
}

void GuiCheckBoxCtrl::onRender(const Point2I& offset, const RectI& updateRect)
{
   if (!mProfile)
   {
      renderChildControls(offset, updateRect);
      return;
   }
   dgl::setGlobalAlpha(getAlphaValue());
   const ColorI& textColor = mHighlighted ? mProfile->mFontColorHL : mProfile->mFontColor;
   dgl::clearBitmapModulation();
   const S32 captionX = renderPicture(offset);
   if (mButtonText[0])
   {
      dgl::setBitmapModulation(toColorF(textColor));
      // A square of the control's height is set aside from the caption's width, so 140 by 30
      // leaves 110.
      renderJustifiedText(Point2I(captionX, offset.y), Point2I(mBounds.extent.x - mBounds.extent.y, mBounds.extent.y),
                          mButtonText);
   }
   renderChildControls(offset, updateRect);
}

ConsoleMethod(GuiCheckBoxCtrl, getStateOn, bool, 2, 2, "(void) Gets the state of the checkbox.")
{
   return object->getCheckState() == GuiCheckBoxCtrl::On;
}

ConsoleMethod(GuiCheckBoxCtrl, setStateOn, void, 3, 3,
              "(state) Sets the control as active and updates siblings of the same group.@param state This argument "
              "may be a boolean value or an integer.state < 0: Parent::setStateOn(false), obj::setActive(false)\n"
              "state == 0 (or false): Parent::setStateOn(false), obj::setActive(true)\nstate > 0 (or true): "
              "Parent::setStateOn(true), obj::setActive(true)")
{
   object->setStateFromScript(argv[2]);
}

void registerGuiCheckBoxCtrlMethods()
{
   ConsoleDeclareMethod(GuiCheckBoxCtrl, getStateOn);
   ConsoleDeclareMethod(GuiCheckBoxCtrl, setStateOn);
}
