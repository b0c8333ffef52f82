#pragma once
// The keyboard layout's character translation: which characters a key gives with a keyboard
// state. The layout is a fixed US layout; it has no dead keys.

#include "platform/types.h"

namespace KeyboardLayout
{
   // The virtual keys the translation reads in a keyboard state.
   enum VirtualKey : U8
   {
      VK_BACK = 0x08,
      VK_TAB = 0x09,
      VK_RETURN = 0x0D,
      VK_SHIFT = 0x10,
      VK_CONTROL = 0x11,
      VK_MENU = 0x12,
      VK_CAPITAL = 0x14,
      VK_ESCAPE = 0x1B,
      VK_SPACE = 0x20,
      VK_LSHIFT = 0xA0,
      VK_RSHIFT = 0xA1,
      VK_LCONTROL = 0xA2,
      VK_RCONTROL = 0xA3,
      VK_LMENU = 0xA4,
      VK_RMENU = 0xA5,
      VK_PROCESSKEY = 0xE5
   };

   struct Result
   {
      // The number of characters; negative for a dead key, whose character is units[0].
      S32 count = 0;
      U16 units[3] = {};
   };

   // keyState: 256 bytes by virtual key, bit 7 down, bit 0 toggled (Caps Lock).
   Result toCharacters(U8 virtualKey, U8 scanCode, const U8* keyState);
   // The virtual key of a keyboard scan code (extended keys carry 0x80); 0 when none.
   U8 virtualKeyFromScanCode(U8 scanCode);
}
