#pragma once
// Everything a button does but drawing: the caption, the push, toggle and radio kinds, the pressed
// and hover states the mouse drives, the accelerator and the Return and Space keys, radio groups
// among siblings, the profile's sounds, a bound variable, and the script callbacks. Every
// callback may delete the button, so each handler stops once the button is gone.

#include "gui/core/guiTickCtrl.h"

class AudioProfile;

class GuiButtonBaseCtrl : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   ConsoleClass(GuiButtonBaseCtrl);
   static void initPersistFields();

   enum ButtonType
   {
      PushButton = 0,
      ToggleButton = 1,
      RadioButton = 2
   };

   GuiButtonBaseCtrl();

   bool onWake() override;
   const char* getScriptValue() override;
   void setScriptValue(const char* value) override;
   void onMouseUp(const GuiEventInfo& event) override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseEnter(const GuiEventInfo& event) override;
   void onMouseLeave(const GuiEventInfo& event) override;
   void onRightMouseUp(const GuiEventInfo& event) override;
   void acceleratorKeyPress(U32 index) override;
   void acceleratorKeyRelease(U32 index) override;
   bool onKeyDown(const GuiEventInfo& event) override;
   bool onKeyUp(const GuiEventInfo& event) override;
   void onAction() override;
   void onMessage(GuiControl* sender, S32 message) override;

   // The caption of the language id held by the named variable; -1 (no such id) changes nothing.
   void setTextID(const char* idName);
   void setTextFromLangID(S32 id);
   // Push buttons keep their state; an inactive button changes nothing.
   void applyStateOn(bool value);
   void setText(const char* text);
   const char* getText() const { return mButtonText; }

   bool isDepressed() const { return mDepressed != 0; }
   bool isHighlighted() const { return mHighlighted != 0; }
   bool isStateOn() const { return mStateOn != 0; }

protected:
   void playSound(AudioProfile* sound);
   // "onMouseEnter" or "onMouseLeave" when the button asks for them; false when the callback
   // deleted the button.
   bool notifyMouse(const char* callback);

   StringTableEntry mButtonText;
   StringTableEntry mButtonTextID;
   U8 mDepressed = 0;
   U8 mHighlighted = 0;
   U8 mStateOn = 0;
   S32 mButtonType = PushButton;
   S32 mRadioGroup = -1;
   bool mUseMouseEvents = false;
};
