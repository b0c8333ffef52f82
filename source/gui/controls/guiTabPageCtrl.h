#pragma once
// One page of a tab book: a container whose text is the title its tab shows. It draws as a plain
// control, passes presses to the control under the mouse, and keeps keyboard tabbing inside
// itself, wrapping from its last tab stop to its first.

#include "gui/controls/guiTextCtrl.h"

class GuiTabPageCtrl : public GuiTextCtrl
{
   typedef GuiTextCtrl Parent;

public:
   ConsoleClass(GuiTabPageCtrl);

   GuiTabPageCtrl();

   // The profile's fill and border, then the children; the title is the book's to draw.
   void onRender(const Point2I& offset, const RectI& updateRect) override;
   void onMouseDown(const GuiEventInfo& event) override;
   // An active GUI editor selects the page; the press goes no further here.
   bool onMouseDownEditor(const GuiEventInfo& event, const Point2I& offset) override;
   GuiControl* findPrevTabable(GuiControl* current, bool firstCall = true) override;
   GuiControl* findNextTabable(GuiControl* current, bool firstCall = true) override;
   // The book lays its tabs out again for the new title.
   void setTextString(const char* text) override;

   const char* getTitle() { return getScriptValue(); }
};
