#pragma once
// A strip of pixel ticks beside the GUI editor that follows the scrolling of the scroll control it
// measures: a tick every 10 content pixels, longer every 20 and longest every 100. A control wider
// than high is a horizontal ruler, any other a vertical one.

#include "gui/core/guiTickCtrl.h"

class GuiEditorRuler : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   ConsoleClass(GuiEditorRuler);
   static void initPersistFields();

   // The ticks move with the scrolling, so every frame is drawn.
   void onPreRender() override { setUpdate(); }
   void onRender(const Point2I& offset, const RectI& updateRect) override;

private:
   // The name of the GuiScrollCtrl whose content is measured; without one the ruler starts at 0.
   StringTableEntry mRefCtrl = nullptr;
};
