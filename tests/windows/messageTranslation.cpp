/*
 * Feeds window messages straight to the window procedure and checks the input events that come
 * out. With winState.queueInputMessages set, windowProc queues keyboard and mouse messages,
 * translateQueuedMessages turns them into events, and EventCapture hands those back as lines of
 * text. Modifiers, held buttons and the winState flags outlive a single message, so the order of
 * the calls in a test decides its result. The later tests cover the cursor stack and messages that
 * show their effect in a return value or a flag instead of an event.
 */
#include "eventCapture.h"

#include "host/hostCursor.h"
#include "host/hostMessages.h"
#include "platform/keyCodes.h"
#include "platform/platform.h"
#include "platform/platformInput.h"
#include "windows/winCursorManager.h"
#include "windows/winKeyTables.h"
#include "windows/winPlatformState.h"

#include <gtest/gtest.h>

namespace
{
   // The window's keyboard and mouse messages, handed to the window procedure as the pump does;
   // no window is needed for them.
   class MessageTranslation : public testing::Test
   {
   protected:
      void SetUp() override
      {
         Input::buildKeyTables();
         Platform::initInputMethodState();
         // Modifiers are shared by the whole process, so any left over from an earlier test are
         // cleared. The flag set next is just as necessary: without it the window procedure posts
         // no input at all.
         Platform::setModifierKeys(0);
         winState.queueInputMessages = true;
      }

      void TearDown() override { winState.queueInputMessages = false; }

      // One message through the window procedure, then the queue's translation.
      void dispatch(U32 message, U32 wParam, U32 lParam)
      {
         Platform::windowProc(message, wParam, lParam);
         Platform::translateQueuedMessages();
      }

      // Windows marks a key-up message as previously down and as released, so both of those bits
      // are set when down is false. On a key-down the previously-down bit is what marks an
      // automatic repeat.
      void key(bool down, U8 virtualKey, U8 scanCode, bool extended = false, bool repeat = false)
      {
         dispatch(down ? WM_KEYDOWN : WM_KEYUP, virtualKey, keyMessageParam(scanCode, extended, repeat || !down, !down));
      }

      // Builds the line expected for a key event. The value is 0 for a break and 1 for a make or a
      // repeat, and %g prints these without decimals.
      static std::string keyLine(U16 keyCode, U16 ascii, U8 action, U8 modifier)
      {
         char line[128];
         std::snprintf(line, sizeof(line), "input device 2 object 10 instance %u ascii %u action %u value %g mod 0x%02x",
                       keyCode, ascii, action, action == SI_BREAK ? 0.0 : 1.0, modifier);
         return line;
      }

      EventCapture events;
   };
}

TEST_F(MessageTranslation, ShiftPostsItsOwnKeyWithoutModifierAndShiftsTheNextLetter)
{
   key(true, 0x10, 0x2A);
   key(true, 'A', 0x1E);
   key(false, 'A', 0x1E);
   key(false, 0x10, 0x2A);
   // Shift is up again, so the same key now gives 'a' with no modifier.
   key(true, 'A', 0x1E);
   EXPECT_EQ(events.take(), (std::vector<std::string>{
                               keyLine(KEY_LSHIFT, 0, SI_MAKE, 0),
                               keyLine(KEY_A, 'A', SI_MAKE, SI_LSHIFT),
                               keyLine(KEY_A, 'A', SI_BREAK, SI_LSHIFT),
                               keyLine(KEY_LSHIFT, 0, SI_BREAK, 0),
                               keyLine(KEY_A, 'a', SI_MAKE, 0),
                            }));
   EXPECT_EQ(Platform::getLastKeyModifier(), 0);
}

TEST_F(MessageTranslation, ModifierKeysAreToldApartByScanCodeAndExtendedBit)
{
   struct Case
   {
      U8 virtualKey;
      U8 scanCode;
      bool extended;
      U16 keyCode;
      U8 bit;
   };
   // Both sides of a modifier send the same virtual key. Control and alt also share their scan
   // code and differ in the extended bit, while the shifts differ in scan code, 0x2A against 0x36.
   const Case cases[] = {
      {0x11, 0x1D, false, KEY_LCONTROL, SI_LCTRL}, {0x11, 0x1D, true, KEY_RCONTROL, SI_RCTRL},
      {0x12, 0x38, false, KEY_LALT, SI_LALT},      {0x12, 0x38, true, KEY_RALT, SI_RALT},
      {0x10, 0x2A, false, KEY_LSHIFT, SI_LSHIFT},  {0x10, 0x36, false, KEY_RSHIFT, SI_RSHIFT},
   };
   for (const Case& c : cases)
   {
      key(true, c.virtualKey, c.scanCode, c.extended);
      // The bit is set as long as the key is held, even though the key's own event reports
      // modifier 0.
      EXPECT_EQ(Platform::getModifierKeys(), c.bit) << c.keyCode;
      key(false, c.virtualKey, c.scanCode, c.extended);
      EXPECT_EQ(Platform::getModifierKeys(), 0u) << c.keyCode;
      EXPECT_EQ(events.take(), (std::vector<std::string>{keyLine(c.keyCode, 0, SI_MAKE, 0),
                                                         keyLine(c.keyCode, 0, SI_BREAK, 0)}));
   }
}

TEST_F(MessageTranslation, ReturnKeysRepeatsAndTheNumericPad)
{
   // Both return keys send 0x0D with scan code 0x1C; the extended bit alone makes this one the
   // numeric pad's enter.
   key(true, 0x0D, 0x1C, true);
   key(true, 0x0D, 0x1C);
   key(true, 0x0D, 0x1C, false, true);
   key(false, 0x0D, 0x1C);
   // The numeric pad's keys have no virtual-key code of their own here: they go by scan code.
   key(true, 0x67, 0x47);
   EXPECT_EQ(events.take(), (std::vector<std::string>{
                               keyLine(KEY_NUMPADENTER, '\r', SI_MAKE, 0),
                               keyLine(KEY_RETURN, '\r', SI_MAKE, 0),
                               keyLine(KEY_RETURN, '\r', SI_REPEAT, 0),
                               keyLine(KEY_RETURN, '\r', SI_BREAK, 0),
                               keyLine(KEY_NUMPAD0 + 7, '7', SI_MAKE, 0),
                            }));
}

TEST_F(MessageTranslation, CapsLockTogglesTheLetters)
{
   // The toggle changes on the press, not on the release. The five lines are caps lock down, caps
   // lock up, Q, caps lock down, Q, so the letters are at 2 and 4: the first is upper case, the
   // second lower case again.
   key(true, 0x14, 0x3A);
   key(false, 0x14, 0x3A);
   key(true, 'Q', 0x10);
   key(true, 0x14, 0x3A);
   key(true, 'Q', 0x10);
   const std::vector<std::string> lines = events.take();
   ASSERT_EQ(lines.size(), 5u);
   EXPECT_EQ(lines[2], keyLine(KEY_A + 16, 'Q', SI_MAKE, 0));
   EXPECT_EQ(lines[4], keyLine(KEY_A + 16, 'q', SI_MAKE, 0));
}

TEST_F(MessageTranslation, ButtonsTheWheelAndMovesBecomeMouseEvents)
{
   dispatch(WM_LBUTTONDOWN, 0, makeLong(10, 20));
   EXPECT_TRUE(Platform::isMouseButtonDown(0));
   dispatch(WM_LBUTTONUP, 0, makeLong(10, 20));
   dispatch(WM_RBUTTONDOWN, 0, 0);
   dispatch(WM_MBUTTONDOWN, 0, 0);
   // The wheel distance is in the high word. 60 is half of the usual step of 120 and posts
   // nothing, nor is it carried over: the next message reports -120, not -60.
   dispatch(WM_MOUSEWHEEL, makeLong(0, 60), 0);
   dispatch(WM_MOUSEWHEEL, makeLong(0, -120), 0);
   // The coordinates are signed 16-bit halves; read as unsigned, -3 would come out as 65533.
   dispatch(WM_MOUSEMOVE, 0, makeLong(-3, 700));
   EXPECT_EQ(events.take(), (std::vector<std::string>{
                               "input device 1 object 2 instance 256 ascii 0 action 1 value 1 mod 0x00",
                               "input device 1 object 2 instance 256 ascii 0 action 2 value 0 mod 0x00",
                               "input device 1 object 2 instance 257 ascii 0 action 1 value 1 mod 0x00",
                               "input device 1 object 2 instance 258 ascii 0 action 1 value 1 mod 0x00",
                               "input device 1 object 525 instance 0 ascii 0 action 3 value -120 mod 0x00",
                               "move -3 700 mod 0x00",
                            }));
   EXPECT_FALSE(Platform::isMouseButtonDown(0));
   // The right button was pressed and never let go, so it still counts as held.
   EXPECT_TRUE(Platform::isMouseButtonDown(1));
}

TEST_F(MessageTranslation, ComposedCharactersPostMakeAndBreakWithoutAKey)
{
   // 0x00E9 is 233. A single message gives both the make and the break, and both carry value 0,
   // unlike the make of an ordinary key.
   dispatch(WM_IME_CHAR, 0x00E9, 1);
   dispatch(WM_IME_CHAR, 8, 1);
   EXPECT_EQ(events.take(), (std::vector<std::string>{
                               "input device 2 object 10 instance 0 ascii 233 action 1 value 0 mod 0x00",
                               "input device 2 object 10 instance 0 ascii 233 action 2 value 0 mod 0x00",
                               "input device 2 object 10 instance 1 ascii 8 action 1 value 0 mod 0x00",
                               "input device 2 object 10 instance 1 ascii 8 action 2 value 0 mod 0x00",
                            }));
}

TEST_F(MessageTranslation, QueuedMessagesAreTranslatedOldestFirst)
{
   // Both messages are queued before one translation, whereas dispatch() empties the queue after
   // each message and could not show the order.
   Platform::windowProc(WM_LBUTTONDOWN, 0, 0);
   Platform::windowProc(WM_LBUTTONUP, 0, 0);
   Platform::translateQueuedMessages();
   const std::vector<std::string> lines = events.take();
   ASSERT_EQ(lines.size(), 2u);
   EXPECT_NE(lines[0].find("action 1"), std::string::npos);
   EXPECT_NE(lines[1].find("action 2"), std::string::npos);
}

TEST_F(MessageTranslation, WithoutQueueingAndForOtherMessagesNothingIsPosted)
{
   // A click that arrives while the flag is off is lost; the translations that follow once it is
   // on again do not bring it back.
   winState.queueInputMessages = false;
   dispatch(WM_LBUTTONDOWN, 0, 0);
   winState.queueInputMessages = true;
   // Character messages post nothing, since the key events already carry their character.
   dispatch(WM_CHAR, 'a', 0);
   dispatch(WM_DEADCHAR, 'a', 0);
   dispatch(0x7FFF, 0, 0);
   EXPECT_TRUE(events.take().empty());
}

TEST_F(MessageTranslation, TheCursorStackKeepsItsBottomAndUnknownNamesGiveTheArrow)
{
   EXPECT_EQ(CursorManager::shapeFromName("RESIZEvert"), CursorManager::ResizeVert);
   EXPECT_EQ(CursorManager::shapeFromName("Hand"), CursorManager::Arrow);
   CursorManager cursors;
   cursors.pushCursor(CursorManager::Arrow);
   cursors.pushCursor(CursorManager::ResizeVert);
   // ResizeVert shows as the pointer with left and right arrows, SizeWestEast.
   EXPECT_EQ(Host::getCursorShape(), Host::CursorShape::SizeWestEast);
   // -1 and ShapeCount are the first values outside the range on either side, and both must leave
   // the shape as it is.
   cursors.setCursorShape(-1);
   cursors.setCursorShape(CursorManager::ShapeCount);
   EXPECT_EQ(Host::getCursorShape(), Host::CursorShape::SizeWestEast);
   cursors.popCursor();
   EXPECT_EQ(Host::getCursorShape(), Host::CursorShape::Arrow);
   cursors.pushCursor(CursorManager::IBeam);
   cursors.popCursor();
   // One pop more than there were pushes above the bottom entry: the stack must keep that entry,
   // and with it the arrow.
   cursors.popCursor();
   EXPECT_EQ(Host::getCursorShape(), Host::CursorShape::Arrow);
}

TEST_F(MessageTranslation, RolesWithoutALinuxSourceKeepTheirHandlingWhenFed)
{
   // A wParam of 0 asks for permission to suspend and is refused; another power message, here 7,
   // is answered with 1.
   EXPECT_EQ(Platform::windowProc(WM_POWERBROADCAST, 0, 0), BROADCAST_QUERY_DENY);
   EXPECT_EQ(Platform::windowProc(WM_POWERBROADCAST, 7, 0), 1u);
   Platform::windowProc(WM_MENUSELECT, 0, 0);
   EXPECT_TRUE(winState.menuActive);
   // The high word of wParam tells the source. 1 << 16 has 1 there and leaves the menu active,
   // while 5 has 0 there and counts as a menu choice, which ends it.
   Platform::windowProc(WM_COMMAND, 1 << 16, 0);
   EXPECT_TRUE(winState.menuActive) << "an accelerator or control command is no menu command";
   Platform::windowProc(WM_COMMAND, 5, 0);
   EXPECT_FALSE(winState.menuActive);
   EXPECT_TRUE(events.take().empty());
}

TEST_F(MessageTranslation, WhileQuittingEveryMessageTakesTheDefaultHandling)
{
   Platform::setQuitting(true);
   dispatch(WM_LBUTTONDOWN, 0, 0);
   // The power query that is otherwise denied gets 0 here, which shows that the usual handling was
   // passed over.
   EXPECT_EQ(Platform::windowProc(WM_POWERBROADCAST, 0, 0), 0u);
   // The flag is shared by the process, so it is put back; left on, it would silence the input of
   // later tests.
   Platform::setQuitting(false);
   EXPECT_TRUE(events.take().empty());
}
