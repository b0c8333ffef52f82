/*
 * Translates between keyboard scan codes, virtual keys, engine key codes and characters. Two short
 * lists are unfolded at compile time into arrays of 256 entries, so the code lookups are single
 * reads that work at any time. The character table is filled at run time: buildKeyTables takes
 * each key code to its scan code, then to a virtual key, and asks the keyboard layout for the
 * characters. getAscii reads that table and getKeyCode searches it, so both need buildKeyTables to
 * have run. The layout in turn uses the code lookups here to find its virtual keys.
 */
#include "windows/winKeyTables.h"

#include "platform/platformMemory.h"
#include "windows/winKeyboardLayout.h"

#include <array>

// Row order matters where a code has two names: "return" stands before "enter" and "alt" before
// "cmd", so the earlier name is the one written back. Rows written as a first code plus an offset
// rely on those codes being consecutive, as with the function keys, the number pad and the
// buttons. New rows go above the null row, which ends the search.
const InputNameEntry InputNameTable[] = {
   {"backspace", SI_KEY, KEY_BACKSPACE},
   {"tab", SI_KEY, KEY_TAB},
   {"return", SI_KEY, KEY_RETURN},
   {"enter", SI_KEY, KEY_RETURN},
   {"shift", SI_KEY, KEY_SHIFT},
   {"ctrl", SI_KEY, KEY_CONTROL},
   {"alt", SI_KEY, KEY_ALT},
   {"pause", SI_KEY, KEY_PAUSE},
   {"capslock", SI_KEY, KEY_CAPSLOCK},
   {"escape", SI_KEY, KEY_ESCAPE},
   {"space", SI_KEY, KEY_SPACE},
   {"pagedown", SI_KEY, KEY_PAGE_DOWN},
   {"pageup", SI_KEY, KEY_PAGE_UP},
   {"end", SI_KEY, KEY_END},
   {"home", SI_KEY, KEY_HOME},
   {"left", SI_KEY, KEY_LEFT},
   {"up", SI_KEY, KEY_UP},
   {"right", SI_KEY, KEY_RIGHT},
   {"down", SI_KEY, KEY_DOWN},
   {"print", SI_KEY, KEY_PRINT},
   {"insert", SI_KEY, KEY_INSERT},
   {"delete", SI_KEY, KEY_DELETE},
   {"help", SI_KEY, KEY_HELP},
   {"win_lwindow", SI_KEY, KEY_WIN_LWINDOW},
   {"win_rwindow", SI_KEY, KEY_WIN_RWINDOW},
   {"win_apps", SI_KEY, KEY_WIN_APPS},
   {"cmd", SI_KEY, KEY_ALT},
   {"opt", SI_KEY, KEY_MAC_OPT},
   {"lopt", SI_KEY, KEY_MAC_LOPT},
   {"ropt", SI_KEY, KEY_MAC_ROPT},
   {"numpad0", SI_KEY, KEY_NUMPAD0},
   {"numpad1", SI_KEY, KEY_NUMPAD0 + 1},
   {"numpad2", SI_KEY, KEY_NUMPAD0 + 2},
   {"numpad3", SI_KEY, KEY_NUMPAD0 + 3},
   {"numpad4", SI_KEY, KEY_NUMPAD0 + 4},
   {"numpad5", SI_KEY, KEY_NUMPAD0 + 5},
   {"numpad6", SI_KEY, KEY_NUMPAD0 + 6},
   {"numpad7", SI_KEY, KEY_NUMPAD0 + 7},
   {"numpad8", SI_KEY, KEY_NUMPAD0 + 8},
   {"numpad9", SI_KEY, KEY_NUMPAD9},
   {"numpadmult", SI_KEY, KEY_MULTIPLY},
   {"numpadadd", SI_KEY, KEY_ADD},
   {"numpadsep", SI_KEY, KEY_SEPARATOR},
   {"numpadminus", SI_KEY, KEY_SUBTRACT},
   {"numpaddecimal", SI_KEY, KEY_DECIMAL},
   {"numpaddivide", SI_KEY, KEY_DIVIDE},
   {"numpadenter", SI_KEY, KEY_NUMPADENTER},
   {"f1", SI_KEY, KEY_F1},
   {"f2", SI_KEY, KEY_F1 + 1},
   {"f3", SI_KEY, KEY_F1 + 2},
   {"f4", SI_KEY, KEY_F1 + 3},
   {"f5", SI_KEY, KEY_F1 + 4},
   {"f6", SI_KEY, KEY_F1 + 5},
   {"f7", SI_KEY, KEY_F1 + 6},
   {"f8", SI_KEY, KEY_F1 + 7},
   {"f9", SI_KEY, KEY_F1 + 8},
   {"f10", SI_KEY, KEY_F1 + 9},
   {"f11", SI_KEY, KEY_F1 + 10},
   {"f12", SI_KEY, KEY_F1 + 11},
   {"f13", SI_KEY, KEY_F1 + 12},
   {"f14", SI_KEY, KEY_F1 + 13},
   {"f15", SI_KEY, KEY_F1 + 14},
   {"f16", SI_KEY, KEY_F1 + 15},
   {"f17", SI_KEY, KEY_F1 + 16},
   {"f18", SI_KEY, KEY_F1 + 17},
   {"f19", SI_KEY, KEY_F1 + 18},
   {"f20", SI_KEY, KEY_F1 + 19},
   {"f21", SI_KEY, KEY_F1 + 20},
   {"f22", SI_KEY, KEY_F1 + 21},
   {"f23", SI_KEY, KEY_F1 + 22},
   {"f24", SI_KEY, KEY_F24},
   {"numlock", SI_KEY, KEY_NUMLOCK},
   {"scrolllock", SI_KEY, KEY_SCROLLLOCK},
   {"lshift", SI_KEY, KEY_LSHIFT},
   {"rshift", SI_KEY, KEY_RSHIFT},
   {"lcontrol", SI_KEY, KEY_LCONTROL},
   {"rcontrol", SI_KEY, KEY_RCONTROL},
   {"lalt", SI_KEY, KEY_LALT},
   {"ralt", SI_KEY, KEY_RALT},
   {"tilde", SI_KEY, KEY_TILDE},
   {"minus", SI_KEY, KEY_MINUS},
   {"equals", SI_KEY, KEY_EQUALS},
   {"lbracket", SI_KEY, KEY_LBRACKET},
   {"rbracket", SI_KEY, KEY_RBRACKET},
   {"backslash", SI_KEY, KEY_BACKSLASH},
   {"semicolon", SI_KEY, KEY_SEMICOLON},
   {"apostrophe", SI_KEY, KEY_APOSTROPHE},
   {"comma", SI_KEY, KEY_COMMA},
   {"period", SI_KEY, KEY_PERIOD},
   {"slash", SI_KEY, KEY_SLASH},
   {"lessthan", SI_KEY, KEY_OEM_102},
   {"button0", SI_BUTTON, KEY_BUTTON0},
   {"button1", SI_BUTTON, KEY_BUTTON0 + 1},
   {"button2", SI_BUTTON, KEY_BUTTON0 + 2},
   {"button3", SI_BUTTON, KEY_BUTTON0 + 3},
   {"button4", SI_BUTTON, KEY_BUTTON0 + 4},
   {"button5", SI_BUTTON, KEY_BUTTON0 + 5},
   {"button6", SI_BUTTON, KEY_BUTTON0 + 6},
   {"button7", SI_BUTTON, KEY_BUTTON0 + 7},
   {"button8", SI_BUTTON, KEY_BUTTON0 + 8},
   {"button9", SI_BUTTON, KEY_BUTTON0 + 9},
   {"button10", SI_BUTTON, KEY_BUTTON0 + 10},
   {"button11", SI_BUTTON, KEY_BUTTON0 + 11},
   {"button12", SI_BUTTON, KEY_BUTTON0 + 12},
   {"button13", SI_BUTTON, KEY_BUTTON0 + 13},
   {"button14", SI_BUTTON, KEY_BUTTON0 + 14},
   {"button15", SI_BUTTON, KEY_BUTTON0 + 15},
   {"button16", SI_BUTTON, KEY_BUTTON0 + 16},
   {"button17", SI_BUTTON, KEY_BUTTON0 + 17},
   {"button18", SI_BUTTON, KEY_BUTTON0 + 18},
   {"button19", SI_BUTTON, KEY_BUTTON0 + 19},
   {"button20", SI_BUTTON, KEY_BUTTON0 + 20},
   {"button21", SI_BUTTON, KEY_BUTTON0 + 21},
   {"button22", SI_BUTTON, KEY_BUTTON0 + 22},
   {"button23", SI_BUTTON, KEY_BUTTON0 + 23},
   {"button24", SI_BUTTON, KEY_BUTTON0 + 24},
   {"button25", SI_BUTTON, KEY_BUTTON0 + 25},
   {"button26", SI_BUTTON, KEY_BUTTON0 + 26},
   {"button27", SI_BUTTON, KEY_BUTTON0 + 27},
   {"button28", SI_BUTTON, KEY_BUTTON0 + 28},
   {"button29", SI_BUTTON, KEY_BUTTON0 + 29},
   {"button30", SI_BUTTON, KEY_BUTTON0 + 30},
   {"button31", SI_BUTTON, KEY_BUTTON31},
   {"xaxis", SI_POV, SI_XAXIS},
   {"yaxis", SI_POV, SI_YAXIS},
   {"zaxis", SI_POV, SI_ZAXIS},
   {"rxaxis", SI_POV, SI_RXAXIS},
   {"ryaxis", SI_POV, SI_RYAXIS},
   {"rzaxis", SI_POV, SI_RZAXIS},
   {"slider", SI_POV, SI_SLIDER},
   {"xpov", SI_POV, SI_XPOV},
   {"ypov", SI_POV, SI_YPOV},
   {"upov", SI_POV, SI_UPOV},
   {"dpov", SI_POV, SI_DPOV},
   {"lpov", SI_POV, SI_LPOV},
   {"rpov", SI_POV, SI_RPOV},
   {"xpov2", SI_POV, SI_XPOV2},
   {"ypov2", SI_POV, SI_YPOV2},
   {"upov2", SI_POV, SI_UPOV2},
   {"dpov2", SI_POV, SI_DPOV2},
   {"lpov2", SI_POV, SI_LPOV2},
   {"rpov2", SI_POV, SI_RPOV2},
   {"anykey", SI_KEY, KEY_ANYKEY},
   {nullptr, 0, -1},
};

// The numbers are character codes, not key codes: comma is 44 here, while the comma key, virtual
// key 0xBC, has key code 67.
const CharNameEntry CharNameTable[] = {
   {"space", 32},    {"doublequote", 34}, {"apostrophe", 39}, {"comma", 44},
   {"minus", 45},    {"period", 46},      {"backslash", 92},  {"grave", 96},
   {"super2", 178},  {"super3", 179},     {"acute", 180},     {nullptr, 0xFFFF},
};

namespace
{
   // One row serves both directions, so each key code and each scan code may appear only once;
   // with a repeated scan code, the later row would win in the scan code array. The generic shift,
   // control and alt codes, 4 to 6, have no row, as a scan code belongs to the left or the right
   // key.
   struct ScanCodePair
   {
      U16 keyCode;
      U8 scanCode;
   };

   // The DirectInput keyboard constants of the keys of the same names.
   constexpr ScanCodePair ScanCodePairs[] = {
      {1, 0x0E},   {2, 0x0F},   {3, 0x1C},   {7, 0xC5},   {8, 0x3A},   {9, 0x01},   {10, 0x39},
      {11, 0xD1},  {12, 0xC9},  {13, 0xCF},  {14, 0xC7},  {15, 0xCB},  {16, 0xC8},  {17, 0xCD},
      {18, 0xD0},  {19, 0xB7},  {20, 0xD2},  {21, 0xD3},  {23, 0x0B},  {24, 0x02},  {25, 0x03},
      {26, 0x04},  {27, 0x05},  {28, 0x06},  {29, 0x07},  {30, 0x08},  {31, 0x09},  {32, 0x0A},
      {33, 0x1E},  {34, 0x30},  {35, 0x2E},  {36, 0x20},  {37, 0x12},  {38, 0x21},  {39, 0x22},
      {40, 0x23},  {41, 0x17},  {42, 0x24},  {43, 0x25},  {44, 0x26},  {45, 0x32},  {46, 0x31},
      {47, 0x18},  {48, 0x19},  {49, 0x10},  {50, 0x13},  {51, 0x1F},  {52, 0x14},  {53, 0x16},
      {54, 0x2F},  {55, 0x11},  {56, 0x2D},  {57, 0x15},  {58, 0x2C},  {59, 0x29},  {60, 0x0C},
      {61, 0x0D},  {62, 0x1A},  {63, 0x1B},  {64, 0x2B},  {65, 0x27},  {66, 0x28},  {67, 0x33},
      {68, 0x34},  {69, 0x35},  {70, 0x52},  {71, 0x4F},  {72, 0x50},  {73, 0x51},  {74, 0x4B},
      {75, 0x4C},  {76, 0x4D},  {77, 0x47},  {78, 0x48},  {79, 0x49},  {80, 0x37},  {81, 0x4E},
      {82, 0xB3},  {83, 0x4A},  {84, 0x53},  {85, 0xB5},  {86, 0x9C},  {87, 0x3B},  {88, 0x3C},
      {89, 0x3D},  {90, 0x3E},  {91, 0x3F},  {92, 0x40},  {93, 0x41},  {94, 0x42},  {95, 0x43},
      {96, 0x44},  {97, 0x57},  {98, 0x58},  {99, 0x64},  {100, 0x65}, {101, 0x66}, {111, 0x45},
      {112, 0x46}, {113, 0x1D}, {114, 0x9D}, {115, 0x38}, {116, 0xB8}, {117, 0x2A}, {118, 0x36},
      {119, 0xDB}, {120, 0xDC}, {121, 0xDD}, {128, 0x56},
   };

   // Both ends are included. The digits, 0x30 to 0x39, give 23 to 32, and the function keys, 0x70
   // to 0x87, give 87 to 110, just below the 111 of virtual key 0x90.
   struct VirtualKeyRange
   {
      U8 firstVirtualKey;
      U8 lastVirtualKey;
      U16 firstKeyCode;
   };

   // Ranges map in order: the n-th virtual key of a range gives firstKeyCode + n.
   constexpr VirtualKeyRange VirtualKeyRanges[] = {
      {0x08, 0x08, 1},   {0x09, 0x09, 2},   {0x0D, 0x0D, 3},   {0x10, 0x10, 6},   {0x11, 0x11, 4},
      {0x12, 0x12, 5},   {0x13, 0x13, 7},   {0x14, 0x14, 8},   {0x1B, 0x1B, 9},   {0x20, 0x20, 10},
      {0x21, 0x21, 12},  {0x22, 0x22, 11},  {0x23, 0x23, 13},  {0x24, 0x24, 14},  {0x25, 0x25, 15},
      {0x26, 0x26, 16},  {0x27, 0x27, 17},  {0x28, 0x28, 18},  {0x2A, 0x2A, 19},  {0x2D, 0x2D, 20},
      {0x2E, 0x2E, 21},  {0x2F, 0x2F, 22},  {0x30, 0x39, 23},  {0x41, 0x5A, 33},  {0x5B, 0x5B, 119},
      {0x5C, 0x5C, 120}, {0x5D, 0x5D, 121}, {0x60, 0x69, 70},  {0x6A, 0x6A, 80},  {0x6B, 0x6B, 81},
      {0x6C, 0x6C, 82},  {0x6D, 0x6D, 83},  {0x6E, 0x6E, 84},  {0x6F, 0x6F, 85},  {0x70, 0x87, 87},
      {0x90, 0x90, 111}, {0x91, 0x91, 112}, {0xA0, 0xA0, 117}, {0xA1, 0xA1, 118}, {0xA2, 0xA2, 113},
      {0xA3, 0xA3, 114}, {0xA4, 0xA4, 115}, {0xA5, 0xA5, 116}, {0xBA, 0xBA, 65},  {0xBB, 0xBB, 61},
      {0xBC, 0xBC, 67},  {0xBD, 0xBD, 60},  {0xBE, 0xBE, 68},  {0xBF, 0xBF, 69},  {0xC0, 0xC0, 59},
      {0xDB, 0xDB, 62},  {0xDC, 0xDC, 64},  {0xDD, 0xDD, 63},  {0xDE, 0xDE, 66},  {0xE2, 0xE2, 128},
   };

   // The braces zero every entry, and 0 is the answer for codes that no row mentions.
   struct Tables
   {
      std::array<U16, 256> keyCodeOfScanCode{};
      std::array<U8, 256> scanCodeOfKeyCode{};
      std::array<U16, 256> keyCodeOfVirtualKey{};
   };

   // Runs at compile time, so a row whose code does not fit the arrays stops the build instead of
   // writing out of bounds.
   constexpr Tables buildTranslationTables()
   {
      Tables tables;
      for (const ScanCodePair& pair : ScanCodePairs)
      {
         tables.keyCodeOfScanCode[pair.scanCode] = pair.keyCode;
         tables.scanCodeOfKeyCode[pair.keyCode] = pair.scanCode;
      }
      for (const VirtualKeyRange& range : VirtualKeyRanges)
      {
         // The counter is wider than the U8 bounds; a U8 counter would wrap and never end on a
         // range reaching 0xFF.
         for (U32 key = range.firstVirtualKey; key <= range.lastVirtualKey; key++)
         {
            // For virtual key 0x35 in the digit range this gives 23 + 0x35 - 0x30 = 28, whose scan
            // code above is 0x06.
            tables.keyCodeOfVirtualKey[key] = U16(range.firstKeyCode + key - range.firstVirtualKey);
         }
      }
      return tables;
   }

   // Being a compile-time constant, it is ready before any run-time initialisation, so the
   // keyboard layout can use the lookups whenever it builds its own table.
   constexpr Tables Translation = buildTranslationTables();

   // The characters of one key: upper with Shift, lower without, goofy with Ctrl and Alt held. 0
   // means the key gives none.
   struct KeyAsciiEntry
   {
      U16 upper;
      U8 upperIsDead;
      U16 lower;
      U8 lowerIsDead;
      U16 goofy;
      U8 goofyIsDead;
   };

   // Backspace, tab and return have codes 1 to 3, below this bound, so their entries stay zero
   // although the layout has characters for them.
   constexpr U16 FirstCharacterKey = KEY_ESCAPE;
   constexpr U16 LastCharacterKey = KEY_OEM_102;
   // Indexed directly by key code, hence the extra element: the last code, 128, needs 129 entries.
   KeyAsciiEntry sAsciiTable[LastCharacterKey + 1];

   // The character of one translation, with its dead-key flag.
   void translate(U8 virtualKey, U8 scanCode, const U8* keyState, U16& character, U8& dead)
   {
      // A count of 0 reaches neither branch and leaves the caller's character and flag as they
      // were, which is why the table is zeroed first.
      KeyboardLayout::Result result = KeyboardLayout::toCharacters(virtualKey, scanCode, keyState);
      if (result.count < 0)
      {
         character = result.units[0];
         dead = 1;
         // Clears the dead key the layout keeps pending.
         KeyboardLayout::toCharacters(virtualKey, scanCode, keyState);
      }
      else if (result.count > 0)
      {
         // With two units, the first is an accent left pending that did not combine, and the
         // second is the character of this key. Otherwise the first unit is taken.
         character = result.units[result.count == 2 ? 1 : 0];
      }
   }
}

// Scan codes above 255 give 0 instead of reading past the array. The 0x80 of extended keys is part
// of the index: 0x1D gives 113, the left control key, and 0x9D gives 114, the right one.
U16 Input::keyCodeFromScanCode(U32 scanCode)
{
   return scanCode < 256 ? Translation.keyCodeOfScanCode[scanCode] : 0;
}

// Also 0 for key codes that have no scan code, such as the generic shift, control and alt codes.
U8 Input::scanCodeFromKeyCode(U16 keyCode)
{
   return keyCode < 256 ? Translation.scanCodeOfKeyCode[keyCode] : 0;
}

// The mask keeps the index in range without a test: 0x141 is read as 0x41 and gives key code 33.
U16 Input::keyCodeFromVirtualKey(U32 virtualKey)
{
   return Translation.keyCodeOfVirtualKey[virtualKey & 0xFF];
}

// Tries each key three times, plain, with Shift and with Ctrl+Alt, on a made-up keyboard state.
// Key code 33 has scan code 0x1E and virtual key 0x41, so lower becomes 97 and upper 65. It can be
// run again at any time to refresh the table.
void Input::buildKeyTables()
{
   // A rebuild must start from zeros, since translate writes nothing for a key without a character
   // and an old value would remain.
   memSet(sAsciiTable, 0, sizeof(sAsciiTable));
   // Starts with no key down and no lock on, so the user's real Shift or Caps Lock cannot change
   // the table.
   U8 keyState[256] = {};
   for (U16 keyCode = FirstCharacterKey; keyCode <= LastCharacterKey; keyCode++)
   {
      const U8 scanCode = scanCodeFromKeyCode(keyCode);
      // Some codes in the range have no scan code, such as 22 and 102 to 110; their entries stay
      // zero.
      if (scanCode == 0)
      {
         continue;
      }
      // Can be 0: key code 86 has scan code 0x9C, but no virtual key leads to it, so its
      // characters stay zero.
      const U8 virtualKey = KeyboardLayout::virtualKeyFromScanCode(scanCode);
      KeyAsciiEntry& entry = sAsciiTable[keyCode];

      translate(virtualKey, scanCode, keyState, entry.lower, entry.lowerIsDead);
      // 0x80 is the bit that marks a key as down.
      keyState[KeyboardLayout::VK_SHIFT] = 0x80;
      translate(virtualKey, scanCode, keyState, entry.upper, entry.upperIsDead);
      // Shift is released before Ctrl and Alt go down, so that the third pass tests those two
      // alone.
      keyState[KeyboardLayout::VK_SHIFT] = 0;
      keyState[KeyboardLayout::VK_CONTROL] = 0x80;
      keyState[KeyboardLayout::VK_MENU] = 0x80;
      translate(virtualKey, scanCode, keyState, entry.goofy, entry.goofyIsDead);
      // The state is shared by all keys of the loop; left down, these would spoil the plain and
      // shifted passes of the next key.
      keyState[KeyboardLayout::VK_CONTROL] = 0;
      keyState[KeyboardLayout::VK_MENU] = 0;
   }
}

U16 Input::getAscii(U16 keyCode, AsciiState state)
{
   // Matches the size of the table, whose last index is 128. Codes 0 to 8 pass this test and give
   // 0, as buildKeyTables never fills them.
   if (keyCode > LastCharacterKey)
   {
      return 0;
   }
   switch (state)
   {
      case PlainState:
         return sAsciiTable[keyCode].lower;
      case ShiftedState:
         return sAsciiTable[keyCode].upper;
      case CtrlAltState:
         return sAsciiTable[keyCode].goofy;
   }
   return 0;
}

U16 Input::getKeyCode(U16 character)
{
   // The state is the outer loop, so a plain match on a high key code beats a shifted match on a
   // low one. '*' gives 80, the number pad's key, and not 31, the 8 key that needs Shift. Within
   // one state the lowest code wins: '1' gives 24, not the number pad's 71.
   for (AsciiState state : {PlainState, ShiftedState, CtrlAltState})
   {
      for (U16 keyCode = FirstCharacterKey; keyCode <= LastCharacterKey; keyCode++)
      {
         if (getAscii(keyCode, state) == character)
         {
            return keyCode;
         }
      }
   }
   return 0;
}
