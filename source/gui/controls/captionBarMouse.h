#pragma once
// The mouse against a control's caption bar, as the form and the pane track it: whether it is
// over the bar, and whether a press held on the control shows pressed (only while over the bar).

struct CaptionBarMouse
{
   bool over = false;
   bool depressed = false;

   // The mouse is now over the bar or not; mouseLocked: a press on the control is held.
   void moved(bool overBar, bool mouseLocked)
   {
      over = overBar;
      if (mouseLocked)
      {
         depressed = overBar;
      }
   }
};
