#pragma once
// The translation of the desktop's key numbering into engine key codes, the names of the codes,
// and the characters each key gives in the keyboard layout: plain, shifted and with Ctrl+Alt.

#include "platform/keyCodes.h"

struct InputNameEntry
{
   const char* name;
   // 10 for keys, 2 for buttons, 3 for axes and hat directions.
   U8 type;
   S32 code;
};

// Searched in order, ignoring case; the last row has code -1. A code with two names is written
// back with the first.
extern const InputNameEntry InputNameTable[];

struct CharNameEntry
{
   const char* name;
   U16 character;
};

// Ended by the row with character 0xFFFF.
extern const CharNameEntry CharNameTable[];

namespace Input
{
   enum AsciiState
   {
      PlainState = 0,
      ShiftedState = 1,
      CtrlAltState = 2
   };

   // DirectInput-style keyboard scan codes (extended keys carry 0x80); 0 where there is none.
   U16 keyCodeFromScanCode(U32 scanCode);
   U8 scanCodeFromKeyCode(U16 keyCode);
   // The low byte of the virtual key picks the entry; shift, control and alt give the generic
   // codes.
   U16 keyCodeFromVirtualKey(U32 virtualKey);

   // Fills the character table from the keyboard layout.
   void buildKeyTables();
   // 0 for key codes above 128 and for any other state.
   U16 getAscii(U16 keyCode, AsciiState state);
   // The first key code from 9 to 128 that gives the character plain, else shifted, else with
   // Ctrl+Alt; 0 when none does.
   U16 getKeyCode(U16 character);
}
