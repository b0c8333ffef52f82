/*
 * Checks the keyboard lookups in both directions: key codes to characters, scan codes and virtual
 * keys to key codes, the name tables, and the layout that turns a key and a key state into
 * characters. The tables are built once for the whole suite, and each test then queries them. The
 * layout test needs no shared key state, because it hands in its own 256-byte array.
 */
#include "windows/winKeyTables.h"
#include "windows/winKeyboardLayout.h"

#include "platform/platformString.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
   class KeyTables : public testing::Test
   {
   protected:
      static void SetUpTestSuite() { Input::buildKeyTables(); }
   };
}

TEST_F(KeyTables, CharactersComeFromTheUSLayout)
{
   struct Case
   {
      U16 keyCode;
      Input::AsciiState state;
      U16 character;
   };
   // A character of 0 means that the key gives none in that state. The last two rows ask for key
   // code 200 and for a state value of 3 made by a cast, and both must come back as 0.
   const Case cases[] = {
      {KEY_A, Input::ShiftedState, 'A'},
      {KEY_A, Input::PlainState, 'a'},
      {KEY_A, Input::CtrlAltState, 0},
      {KEY_SPACE, Input::PlainState, ' '},
      {KEY_0 + 1, Input::ShiftedState, '!'},
      {KEY_SLASH, Input::ShiftedState, '?'},
      {KEY_TILDE, Input::PlainState, '`'},
      {KEY_NUMPAD0 + 7, Input::PlainState, '7'},
      {KEY_ESCAPE, Input::PlainState, 27},
      // The table starts at escape: backspace, tab and return have no characters.
      {KEY_BACKSPACE, Input::PlainState, 0},
      {KEY_TAB, Input::PlainState, 0},
      {KEY_RETURN, Input::PlainState, 0},
      {KEY_F1, Input::PlainState, 0},
      {200, Input::PlainState, 0},
      {KEY_A, Input::AsciiState(3), 0},
   };
   for (const Case& c : cases)
   {
      EXPECT_EQ(Input::getAscii(c.keyCode, c.state), c.character) << c.keyCode << " in state " << c.state;
   }
}

TEST_F(KeyTables, KeyCodesAreFoundPlainFirstThenShifted)
{
   EXPECT_EQ(Input::getKeyCode('a'), KEY_A);
   EXPECT_EQ(Input::getKeyCode('A'), KEY_A);
   EXPECT_EQ(Input::getKeyCode('7'), KEY_0 + 7);
   // The numeric pad's plus gives '+' plain, before the shifted equals key.
   EXPECT_EQ(Input::getKeyCode('+'), KEY_ADD);
   // A character that no key gives is answered with key code 0.
   EXPECT_EQ(Input::getKeyCode(0x263A), 0);
}

TEST_F(KeyTables, TheScanCodeMapIsOneToOne)
{
   // The set drops duplicates and the counter does not, so equal totals of 109 prove that no two
   // key codes share a scan code.
   std::set<U8> scanCodes;
   U32 pairs = 0;
   for (U16 keyCode = 0; keyCode < 256; keyCode++)
   {
      const U8 scanCode = Input::scanCodeFromKeyCode(keyCode);
      if (scanCode != 0)
      {
         pairs++;
         scanCodes.insert(scanCode);
         EXPECT_EQ(Input::keyCodeFromScanCode(scanCode), keyCode);
      }
   }
   EXPECT_EQ(pairs, 109u);
   EXPECT_EQ(scanCodes.size(), 109u);
   EXPECT_EQ(Input::keyCodeFromScanCode(0x9C), KEY_NUMPADENTER);
   EXPECT_EQ(Input::keyCodeFromScanCode(0x300), 0);
   EXPECT_EQ(Input::scanCodeFromKeyCode(KEY_SHIFT), 0);
}

TEST_F(KeyTables, VirtualKeysGiveGenericModifiersAndMapRangesInOrder)
{
   EXPECT_EQ(Input::keyCodeFromVirtualKey(0x10), KEY_SHIFT);
   EXPECT_EQ(Input::keyCodeFromVirtualKey(0x11), KEY_CONTROL);
   EXPECT_EQ(Input::keyCodeFromVirtualKey(0x12), KEY_ALT);
   EXPECT_EQ(Input::keyCodeFromVirtualKey(0xA1), KEY_RSHIFT);
   EXPECT_EQ(Input::keyCodeFromVirtualKey(0x21), KEY_PAGE_UP);
   EXPECT_EQ(Input::keyCodeFromVirtualKey(0x22), KEY_PAGE_DOWN);
   EXPECT_EQ(Input::keyCodeFromVirtualKey('Z'), KEY_Z);
   EXPECT_EQ(Input::keyCodeFromVirtualKey(0x87), KEY_F24);
   // 0x100 + 'A' is 0x141, whose low byte is 0x41, so it finds the same key as 'A' alone.
   EXPECT_EQ(Input::keyCodeFromVirtualKey(0x100 + 'A'), KEY_A);
   EXPECT_EQ(Input::keyCodeFromVirtualKey(0x0A), 0);
}

TEST_F(KeyTables, NamesAreSearchedInOrderSoTheFirstNameWins)
{
   // Walks the rows up to the end row, whose code is -1, and returns at the first match. Where
   // several rows share a code, the earlier one decides; a code without a row gives an empty
   // string.
   auto nameOf = [](S32 code) -> std::string
   {
      for (const InputNameEntry* entry = InputNameTable; entry->code != -1; entry++)
      {
         if (entry->code == code)
         {
            return entry->name;
         }
      }
      return "";
   };
   EXPECT_EQ(nameOf(KEY_RETURN), "return");
   EXPECT_EQ(nameOf(KEY_ALT), "alt");
   EXPECT_EQ(nameOf(SI_ZAXIS), "zaxis");
   U32 rows = 0;
   for (const InputNameEntry* entry = InputNameTable; entry->code != -1; entry++)
   {
      rows++;
   }
   EXPECT_EQ(rows, 143u);
   U32 characters = 0;
   for (const CharNameEntry* entry = CharNameTable; entry->character != 0xFFFF; entry++)
   {
      characters++;
   }
   EXPECT_EQ(characters, 11u);
}

TEST_F(KeyTables, CapsLockAndControlChangeTheLayoutsCharacters)
{
   U8 state[256] = {};
   // In a key state byte, 0x01 means toggled on and 0x80 means held down.
   state[KeyboardLayout::VK_CAPITAL] = 0x01;
   EXPECT_EQ(KeyboardLayout::toCharacters('Q', 0x10, state).units[0], 'Q');
   state[KeyboardLayout::VK_LSHIFT] = 0x80;
   // Caps lock and shift cancel out for a letter, giving 'q', while the digit row follows shift
   // alone and still gives '!'.
   EXPECT_EQ(KeyboardLayout::toCharacters('Q', 0x10, state).units[0], 'q');
   EXPECT_EQ(KeyboardLayout::toCharacters('1', 0x02, state).units[0], '!');
   U8 control[256] = {};
   control[KeyboardLayout::VK_RCONTROL] = 0x80;
   // Control keeps the low five bits of the letter: 'C' is 0x43, which leaves 3.
   EXPECT_EQ(KeyboardLayout::toCharacters('C', 0x2E, control).units[0], 3);
   EXPECT_EQ(KeyboardLayout::toCharacters(0x70, 0x3B, control).count, 0);
   EXPECT_EQ(KeyboardLayout::virtualKeyFromScanCode(0x1E), 'A');
   EXPECT_EQ(KeyboardLayout::virtualKeyFromScanCode(0x2A), KeyboardLayout::VK_LSHIFT);
}
