#pragma once
// A box that shows the value of a script expression, evaluated again every frame (by design: the
// expression comes from the GUI file and may read anything that changes).

#include "gui/core/guiTickCtrl.h"

#include <string>

class GuiConsoleTextCtrl : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   ConsoleClass(GuiConsoleTextCtrl);
   static void initPersistFields();

   bool onWake() override;
   void onSleep() override;
   void onPreRender() override;
   void onRender(const Point2I& offset, const RectI& updateRect) override;
   const char* getScriptValue() override { return mExpression; }
   void setScriptValue(const char* value) override { setExpression(value); }

   // Null keeps no expression.
   virtual void setExpression(const char* expression);
   const std::string& getResult() const { return mResult; }

private:
   StringTableEntry mExpression = nullptr;
   std::string mResult;
   Resource<GFont> mTextFont;
};
