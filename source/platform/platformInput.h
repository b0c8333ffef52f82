#pragma once
// The input layer's services for scripts: activating the input devices, the mouse lock and the
// plain-text clipboard.

namespace Input
{
   // Acquires the enabled input devices while the game has the focus.
   void activate();
   void deactivate();
   bool isActive();
}

namespace Platform
{
   // The clipboard's text in a console return buffer, or "" when it holds none.
   const char* getClipboard();
   // False for a null text or when the clipboard cannot be written.
   bool setClipboard(const char* text);

   // Keeps the cursor inside the main window while locked.
   void setMouseLocked(bool locked);
}
