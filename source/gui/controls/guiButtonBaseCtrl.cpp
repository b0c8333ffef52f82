/*
 * Turns mouse, accelerator and key events into pressed and hover flags and, on release, into a
 * call of onAction. That method changes the on state by button type, tells the radio group, runs
 * the script's onClick and ends in the parent's action. Scripts can also set the state through
 * applyStateOn and setScriptValue, which skip onClick. Handlers that still need members after a
 * script call hold a SimObjectPtr to see whether the button survived.
 */
#include "gui/controls/guiButtonBaseCtrl.h"

#include "audio/audio.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "platform/keyCodes.h"
#include "platform/platformString.h"
#include "sim/simObjectPtr.h"

ImplementConsoleClass(GuiButtonBaseCtrl);

namespace
{
   const EnumTable::Entry buttonTypeEntries[] = {
       {GuiButtonBaseCtrl::PushButton, "PushButton"},
       {GuiButtonBaseCtrl::ToggleButton, "ToggleButton"},
       {GuiButtonBaseCtrl::RadioButton, "RadioButton"},
   };
   const EnumTable buttonTypeTable = {3, buttonTypeEntries};

   bool isPressKey(const GuiEventInfo& event)
   {
      // Any modifier rules the key out, so Shift+Space is not a press.
      return (event.keyCode == KEY_RETURN || event.keyCode == KEY_SPACE) && event.modifier == 0;
   }
}

GuiButtonBaseCtrl::GuiButtonBaseCtrl()
{
   // Interned with case kept, so the captions Open and OPEN stay two strings.
   mButtonText = StringTable::insert("", true);
   mButtonTextID = StringTable::insert("");
   mActive = true;
}

void GuiButtonBaseCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addGroup("GuiButtonBaseCtrl");
   addField("text", TypeCaseString, Offset(mButtonText, GuiButtonBaseCtrl));
   addField("textID", TypeString, Offset(mButtonTextID, GuiButtonBaseCtrl));
   addField("groupNum", TypeS32, Offset(mRadioGroup, GuiButtonBaseCtrl));
   addField("buttonType", TypeEnum, Offset(mButtonType, GuiButtonBaseCtrl), 1, &buttonTypeTable);
   addField("useMouseEvents", TypeBool, Offset(mUseMouseEvents, GuiButtonBaseCtrl));
   endGroup("GuiButtonBaseCtrl");
}

bool GuiButtonBaseCtrl::onWake()
{
   if (!Parent::onWake())
   {
      return false;
   }
   // The bound variable wins over the state from before; one that is not set counts as off.
   if (mConsoleVariable[0])
   {
      mStateOn = Con::getBoolVariable(mConsoleVariable, false) ? 1 : 0;
   }
   // Done last so a resolved language id replaces the text field's caption.
   if (mButtonTextID[0])
   {
      setTextID(mButtonTextID);
   }
   return true;
}

void GuiButtonBaseCtrl::setText(const char* text)
{
   mButtonText = StringTable::insert(text, true);
}

void GuiButtonBaseCtrl::setTextID(const char* idName)
{
   // An unset variable also yields -1, so both the caption and the stored id stay as they were.
   const S32 id = Con::getIntVariable(idName, -1);
   if (id == -1)
   {
      return;
   }
   mButtonTextID = StringTable::insert(idName);
   setTextFromLangID(id);
}

void GuiButtonBaseCtrl::setTextFromLangID(S32 id)
{
   if (const char* text = getLangString(id))
   {
      setText(text);
   }
}

// Unlike a click, this neither writes the bound variable nor calls onClick.
void GuiButtonBaseCtrl::applyStateOn(bool value)
{
   if (!mActive)
   {
      return;
   }
   if (mButtonType == ToggleButton)
   {
      mStateOn = value ? 1 : 0;
   }
   else if (mButtonType == RadioButton)
   {
      SimObjectPtr<GuiButtonBaseCtrl> self = this;
      messageSiblings(mRadioGroup);
      if (!self)
      {
         return;
      }
      // Set after the message, because onMessage turns a sender on if the message comes back to
      // it; passing false therefore leaves the whole group off.
      mStateOn = value ? 1 : 0;
   }
   setUpdate();
}

const char* GuiButtonBaseCtrl::getScriptValue()
{
   return mStateOn ? "1" : "0";
}

void GuiButtonBaseCtrl::setScriptValue(const char* value)
{
   // Written straight through for every button type, active or not, without telling the radio
   // group; null counts as off.
   mStateOn = value && strToBool(value) ? 1 : 0;
   if (mConsoleVariable[0])
   {
      Con::setBoolVariable(mConsoleVariable, mStateOn != 0);
   }
   setUpdate();
}

void GuiButtonBaseCtrl::playSound(AudioProfile* sound)
{
   if (sound)
   {
      alxPlayHandle(alxCreateSourceFromProfile(sound, nullptr));
   }
}

bool GuiButtonBaseCtrl::notifyMouse(const char* callback)
{
   if (!mUseMouseEvents)
   {
      return true;
   }
   SimObjectPtr<GuiButtonBaseCtrl> self = this;
   Con::callMethod(this, 1, callback);
   return bool(self);
}

void GuiButtonBaseCtrl::onMouseDown(const GuiEventInfo&)
{
   if (!mActive)
   {
      return;
   }
   if (mProfile && mProfile->mCanKeyFocus)
   {
      becomeFirstResponder();
   }
   playSound(mProfile ? mProfile->mSoundButtonDown : nullptr);
   // The lock brings the release here even when the cursor has left the button. Leaving clears
   // mDepressed and coming back sets it again, so a release outside does no action.
   mouseLock();
   mDepressed = 1;
   setUpdate();
}

void GuiButtonBaseCtrl::onMouseUp(const GuiEventInfo&)
{
   if (!mActive)
   {
      return;
   }
   mouseUnlock();
   setUpdate();
   if (mDepressed)
   {
      // Cleared first, since onAction may delete the button and nothing may be written afterwards.
      mDepressed = 0;
      onAction();
   }
}

void GuiButtonBaseCtrl::onMouseEnter(const GuiEventInfo&)
{
   setUpdate();
   if (!notifyMouse("onMouseEnter"))
   {
      return;
   }
   // The lock here means a held press was dragged back in, so the button goes down again without
   // the hover sound.
   if (isMouseLocked())
   {
      mDepressed = 1;
   }
   else if (mActive)
   {
      playSound(mProfile ? mProfile->mSoundButtonOver : nullptr);
   }
   mHighlighted = 1;
}

void GuiButtonBaseCtrl::onMouseLeave(const GuiEventInfo&)
{
   setUpdate();
   if (!notifyMouse("onMouseLeave"))
   {
      return;
   }
   if (isMouseLocked())
   {
      mDepressed = 0;
   }
   mHighlighted = 0;
}

void GuiButtonBaseCtrl::onRightMouseUp(const GuiEventInfo&)
{
   Con::callMethod(this, 1, "onRightClick");
}

void GuiButtonBaseCtrl::acceleratorKeyPress(U32)
{
   if (!mActive)
   {
      return;
   }
   mDepressed = 1;
   if (mProfile && mProfile->mTabable)
   {
      becomeFirstResponder();
   }
}

void GuiButtonBaseCtrl::acceleratorKeyRelease(U32)
{
   if (!mActive)
   {
      return;
   }
   if (mDepressed)
   {
      mDepressed = 0;
      SimObjectPtr<GuiButtonBaseCtrl> self = this;
      onAction();
      if (!self)
      {
         return;
      }
   }
   setUpdate();
}

bool GuiButtonBaseCtrl::onKeyDown(const GuiEventInfo& event)
{
   if (!mActive)
   {
      // An inactive button swallows the key, so it does not go on to the parent's handler.
      return true;
   }
   if (isPressKey(event))
   {
      playSound(mProfile ? mProfile->mSoundButtonDown : nullptr);
      return true;
   }
   return Parent::onKeyDown(event);
}

bool GuiButtonBaseCtrl::onKeyUp(const GuiEventInfo& event)
{
   if (!mActive)
   {
      return true;
   }
   if (mDepressed && isPressKey(event))
   {
      onAction();
      return true;
   }
   return Parent::onKeyUp(event);
}

void GuiButtonBaseCtrl::onAction()
{
   if (!mActive)
   {
      return;
   }
   SimObjectPtr<GuiButtonBaseCtrl> self = this;
   if (mButtonType == ToggleButton)
   {
      mStateOn = mStateOn ? 0 : 1;
      if (mConsoleVariable[0])
      {
         Con::setBoolVariable(mConsoleVariable, mStateOn != 0);
      }
   }
   else if (mButtonType == RadioButton)
   {
      mStateOn = 1;
      // The message turns off the sibling radio buttons of the same group, since each finds a
      // sender other than itself.
      messageSiblings(mRadioGroup);
      if (!self)
      {
         return;
      }
   }
   setUpdate();
   if (isScriptMethod("onClick"))
   {
      Con::callMethod(this, 1, "onClick");
      if (!self)
      {
         return;
      }
   }
   Parent::onAction();
}

void GuiButtonBaseCtrl::onMessage(GuiControl* sender, S32 message)
{
   // The message number is the group number, so a click with groupNum 3 switches off the other
   // radio buttons of group 3. Push and toggle buttons ignore it, and radio buttons left at the
   // default share group -1.
   if (message == mRadioGroup && mButtonType == RadioButton)
   {
      setUpdate();
      mStateOn = sender == this ? 1 : 0;
   }
}

ConsoleMethod(GuiButtonBaseCtrl, performClick, void, 2, 2, "() - simulates a button click from script.")
{
   // Runs the action with no press before it, so mDepressed and the press sound are not involved.
   object->onAction();
}

ConsoleMethod(GuiButtonBaseCtrl, setText, void, 3, 3, "(string text) - Sets the text of the button to the string.")
{
   object->setText(argv[2]);
}

ConsoleMethod(GuiButtonBaseCtrl, setTextID, void, 3, 3,
              "(string id) - Sets the text of the button to the localized string.")
{
   object->setTextID(argv[2]);
}

ConsoleMethod(GuiButtonBaseCtrl, getText, const char*, 2, 2,
              "() - returns the text of the button.\n@return The text member of the button as a char string")
{
   return object->getText();
}

ConsoleMethod(GuiButtonBaseCtrl, setStateOn, void, 3, 3,
              "(bool isStateOn) - sets the state on member and updates siblings of the same group.")
{
   object->applyStateOn(strToBool(argv[2]));
}

void registerGuiButtonBaseCtrlMethods()
{
   ConsoleDeclareMethod(GuiButtonBaseCtrl, performClick);
   ConsoleDeclareMethod(GuiButtonBaseCtrl, setText);
   ConsoleDeclareMethod(GuiButtonBaseCtrl, setTextID);
   ConsoleDeclareMethod(GuiButtonBaseCtrl, getText);
   ConsoleDeclareMethod(GuiButtonBaseCtrl, setStateOn);
}
