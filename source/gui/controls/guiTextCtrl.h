#pragma once
// The one-line label, and the base of every control that shows or edits a single text. The text
// a script assigns is offered to the string manager as a key before it is measured or drawn, so
// a known key shows its localised value.

#include "gui/core/guiTickCtrl.h"

#include <string>

class GuiTextCtrl : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   ConsoleClass(GuiTextCtrl);
   static void initPersistFields();

   // The longest text the control keeps.
   static constexpr U32 MaxTextLength = 1024;

   GuiTextCtrl();
   ~GuiTextCtrl() override;

   bool onAdd() override;
   void inspectPostApply() override;
   void onRender(const Point2I& offset, const RectI& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   // Takes a changed value of the bound variable.
   void onPreRender() override;
   const char* getScriptValue() override { return mTextBuffer.c_str(); }
   void setScriptValue(const char* value) override;

   // Null keeps the text and only measures again; without a profile nothing happens.
   virtual void setTextString(const char* text);
   // The text of the language id held by the named variable; -1 (no such id) changes nothing.
   virtual S32 setTextIDByName(const char* idName);
   virtual void setTextFromLangID(U32 id);

   // The control's own font when it has one, else its profile's; null while asleep.
   GFont* getTextFont() const { return mFontResource.getPointer(); }
   S32 getMaxLength() const { return mMaxLength; }

private:
   // Holds the own font when it is loaded, else the profile's.
   void chooseFont();
   // Sizes the control to the text by the profile's auto-size flags.
   void autoSize(const char* measured);
   static bool setProtectedText(ConsoleObject* object, const char* data);
   static const char* getProtectedText(ConsoleObject* object, const char* data);

   StringTableEntry mText;
   StringTableEntry mFontField;
   StringTableEntry mTextID;
   std::string mTextBuffer;
   S32 mMaxLength = S32(MaxTextLength);
   Resource<GFont> mFontResource;
};
