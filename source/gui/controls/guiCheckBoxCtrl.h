#pragma once
// A toggle drawn as a check mark picture followed by its caption. Plainly it is a toggle button
// pictured from the profile's bitmap array. With useInactiveState, or with a valid image map, it
// keeps a check state of its own (off or on, each normal, hovered, pressed or disabled) pictured
// by the image map's frames, and a click steps through off, disabled and on. A radio control is
// the same with the radio button kind.

#include "O2D/o2dImageMapDatablock.h"
#include "gui/controls/guiButtonBaseCtrl.h"

class GuiCheckBoxCtrl : public GuiButtonBaseCtrl
{
   typedef GuiButtonBaseCtrl Parent;

public:
   ConsoleClass(GuiCheckBoxCtrl);
   static void initPersistFields();

   // Also the number of the image map frame that pictures the state.
   enum CheckState
   {
      Off = 0,
      OffHovered = 1,
      OffPressed = 2,
      OffDisabled = 3,
      On = 4,
      OnHovered = 5,
      OnPressed = 6,
      OnDisabled = 7
   };

   GuiCheckBoxCtrl();

   void onRender(const Point2I& offset, const RectI& updateRect) override;
   bool onWake() override;
   const char* getScriptValue() override;
   void onMouseUp(const GuiEventInfo& event) override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseEnter(const GuiEventInfo& event) override;
   void onMouseLeave(const GuiEventInfo& event) override;
   void onAction() override;

   // "true", "false", an integer (negative disables), or "disabled", which only changes the
   // picture.
   void setStateFromScript(const char* state);
   // A name that is not a valid image map warns and keeps the one held.
   bool setImageMap(const char* name);
   S32 getCheckState() const { return mCheckState; }
   bool isExtendedMode() const;

private:
   static bool setProtectedImageMap(ConsoleObject* object, const char* data);
   // The picture's right edge plus a gap, or offset x when there is no picture.
   S32 renderPicture(const Point2I& offset);

   bool mUseInactiveState = false;
   o2dImageMapPtr mImageMap;
   StringTableEntry mImageMapName = StringTable::insert("");
   S32 mCheckState = Off;
};

class GuiRadioCtrl : public GuiCheckBoxCtrl
{
   typedef GuiCheckBoxCtrl Parent;

public:
   ConsoleClass(GuiRadioCtrl);

   GuiRadioCtrl();
};
