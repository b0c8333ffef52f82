#pragma once
// The desktop's plain-text clipboard. Without a display there is no clipboard: it reads as
// empty and takes nothing.

namespace Host
{
   // A copy of the clipboard's text in a memAlloc block the caller frees; nullptr when the
   // clipboard holds no text or cannot be read.
   char* getClipboardText();
   // False when the clipboard cannot be written.
   bool setClipboardText(const char* text);
}
