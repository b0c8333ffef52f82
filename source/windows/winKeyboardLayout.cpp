/*
 * Answers which character a key gives on a fixed US keyboard, from the key and a 256-byte keyboard
 * state. toCharacters reduces the state to Shift, Ctrl, Alt and Caps Lock and passes the key to
 * one of two lookups, with Ctrl or without. virtualKeyFromScanCode goes the other way round the
 * key tables, through an array built on first use. Nothing is remembered between translations.
 */
#include "windows/winKeyboardLayout.h"

#include "windows/winKeyTables.h"

#include <array>

namespace
{
   // Bit 7 of the combined bytes is set if the generic, left or right key is down; toggle bits are
   // ignored.
   bool isDown(const U8* keyState, U8 a, U8 b, U8 c)
   {
      return ((keyState[a] | keyState[b] | keyState[c]) & 0x80) != 0;
   }

   struct OemKey
   {
      U8 virtualKey;
      char plain;
      char shifted;
   };

   // 0xDC and 0xE2 give the same two characters, so a search by character meets the one with the
   // lower key code, 64, first.
   constexpr OemKey OemKeys[] = {
      {0xBA, ';', ':'}, {0xBB, '=', '+'},  {0xBC, ',', '<'}, {0xBD, '-', '_'},  {0xBE, '.', '>'},
      {0xBF, '/', '?'}, {0xC0, '`', '~'},  {0xDB, '[', '{'}, {0xDC, '\\', '|'}, {0xDD, ']', '}'},
      {0xDE, '\'', '"'}, {0xE2, '\\', '|'},
   };

   // The character of a key with neither Ctrl nor Alt held; 0 for none.
   U16 plainOrShifted(U8 virtualKey, bool shift, bool capsLock)
   {
      if (virtualKey >= 'A' && virtualKey <= 'Z')
      {
         // Shift and Caps Lock cancel out: both together give a small letter. Letter keys are
         // numbered as their capitals.
         return shift != capsLock ? virtualKey : U16(virtualKey - 'A' + 'a');
      }
      if (virtualKey >= '0' && virtualKey <= '9')
      {
         // The string is indexed by the digit, starting at 0: the 2 key gives '@' and the 0 key
         // ')'.
         return shift ? U16(")!@#$%^&*("[virtualKey - '0']) : virtualKey;
      }
      if (virtualKey >= 0x60 && virtualKey <= 0x69)
      {
         // Shift makes no difference here: 0x65 gives '5' either way.
         return U16('0' + virtualKey - 0x60);
      }
      switch (virtualKey)
      {
         case KeyboardLayout::VK_BACK:
         case KeyboardLayout::VK_TAB:
         case KeyboardLayout::VK_ESCAPE:
            return virtualKey;
         case KeyboardLayout::VK_RETURN:
            return '\r';
         case KeyboardLayout::VK_SPACE:
            return ' ';
         case 0x6A:
            return '*';
         case 0x6B:
            return '+';
         case 0x6D:
            return '-';
         case 0x6E:
            return '.';
         case 0x6F:
            return '/';
      }
      for (const OemKey& key : OemKeys)
      {
         if (key.virtualKey == virtualKey)
         {
            return U16(shift ? key.shifted : key.plain);
         }
      }
      return 0;
   }

   // Control characters: letters give 1 to 26, as the desktop's layouts do.
   U16 withControl(U8 virtualKey)
   {
      if (virtualKey >= 'A' && virtualKey <= 'Z')
      {
         // C is 0x43, so Ctrl+C gives 3.
         return U16(virtualKey - 'A' + 1);
      }
      switch (virtualKey)
      {
         case 0xDB:
            return 27;
         case 0xDC:
            return 28;
         case 0xDD:
            return 29;
         case KeyboardLayout::VK_RETURN:
            return '\n';
         case KeyboardLayout::VK_BACK:
            return 127;
         case KeyboardLayout::VK_SPACE:
            return ' ';
         case KeyboardLayout::VK_ESCAPE:
            return 27;
      }
      return 0;
   }

   // Inverts the key tables by trying each virtual key: 0x41 gives key code 33, then scan code
   // 0x1E, so entry 0x1E becomes 0x41. Counting down lets the lowest virtual key write last, and 0
   // is left to mean none.
   std::array<U8, 256> buildVirtualKeys()
   {
      std::array<U8, 256> keys{};
      for (U32 virtualKey = 255; virtualKey > 0; virtualKey--)
      {
         const U8 scanCode = Input::scanCodeFromKeyCode(Input::keyCodeFromVirtualKey(virtualKey));
         if (scanCode != 0)
         {
            keys[scanCode] = U8(virtualKey);
         }
      }
      return keys;
   }
}

// The US layout gives every key its characters by its virtual key alone.
KeyboardLayout::Result KeyboardLayout::toCharacters(U8 virtualKey, U8, const U8* keyState)
{
   const bool shift = isDown(keyState, VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
   const bool control = isDown(keyState, VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
   const bool alt = isDown(keyState, VK_MENU, VK_LMENU, VK_RMENU);
   // Caps Lock counts by its toggle bit, not by being held down.
   const bool capsLock = (keyState[VK_CAPITAL] & 0x01) != 0;

   Result result;
   // The US layout has no third level: Ctrl+Alt gives nothing.
   U16 character = 0;
   if (control && !alt)
   {
      character = withControl(virtualKey);
   }
   else if (!control)
   {
      // Alt alone comes here too and does not change the character.
      character = plainOrShifted(virtualKey, shift, capsLock);
   }
   if (character != 0)
   {
      result.count = 1;
      result.units[0] = character;
   }
   return result;
}

U8 KeyboardLayout::virtualKeyFromScanCode(U8 scanCode)
{
   // The lowest virtual key of a scan code: the generic shift, control and alt keys have none.
   static const std::array<U8, 256> virtualKeys = buildVirtualKeys();
   return virtualKeys[scanCode];
}
