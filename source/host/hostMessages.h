#pragma once
// The message roles of the main window, with the values of the desktop's window messages, and
// the record that carries one message: its role and its two parameters.

#include "platform/types.h"

struct WinMessage
{
   U32 message;
   U32 wParam;
   U32 lParam;
};

enum WinMessageRole : U32
{
   WM_MOVE = 0x0003,
   WM_SIZE = 0x0005,
   WM_ACTIVATE = 0x0006,
   WM_SETFOCUS = 0x0007,
   WM_KILLFOCUS = 0x0008,
   WM_PAINT = 0x000F,
   WM_CLOSE = 0x0010,
   WM_QUIT = 0x0012,
   WM_ERASEBKGND = 0x0014,
   WM_ACTIVATEAPP = 0x001C,
   WM_GETMINMAXINFO = 0x0024,
   WM_INPUTLANGCHANGE = 0x0051,
   WM_NCMOUSEMOVE = 0x00A0,
   WM_KEYDOWN = 0x0100,
   WM_KEYUP = 0x0101,
   WM_CHAR = 0x0102,
   WM_DEADCHAR = 0x0103,
   WM_SYSKEYDOWN = 0x0104,
   WM_SYSKEYUP = 0x0105,
   WM_IME_STARTCOMPOSITION = 0x010D,
   WM_IME_COMPOSITION = 0x010F,
   WM_COMMAND = 0x0111,
   WM_SYSCOMMAND = 0x0112,
   WM_MENUSELECT = 0x011F,
   WM_MOUSEMOVE = 0x0200,
   WM_LBUTTONDOWN = 0x0201,
   WM_LBUTTONUP = 0x0202,
   WM_RBUTTONDOWN = 0x0204,
   WM_RBUTTONUP = 0x0205,
   WM_MBUTTONDOWN = 0x0207,
   WM_MBUTTONUP = 0x0208,
   WM_MOUSEWHEEL = 0x020A,
   WM_POWERBROADCAST = 0x0218,
   WM_IME_SETCONTEXT = 0x0281,
   WM_IME_CHAR = 0x0286,
   MM_MCINOTIFY = 0x03B9
};

// WM_SIZE kinds.
constexpr U32 SIZE_RESTORED = 0;
constexpr U32 SIZE_MINIMIZED = 1;
constexpr U32 SIZE_MAXIMIZED = 2;
// WM_ACTIVATE states.
constexpr U32 WA_INACTIVE = 0;
constexpr U32 WA_ACTIVE = 1;
// WM_SYSCOMMAND commands.
constexpr U32 SC_KEYMENU = 0xF100;
constexpr U32 SC_SCREENSAVE = 0xF140;
constexpr U32 SC_MONITORPOWER = 0xF170;
// WM_POWERBROADCAST answer that refuses a suspend.
constexpr U32 BROADCAST_QUERY_DENY = 0x424D5144;

// Key message second parameter: bits 16-23 scan code, bit 24 extended key, bit 29 alt held,
// bit 30 previously down, bit 31 released.
constexpr U32 keyMessageParam(U8 scanCode, bool extended, bool previouslyDown, bool released)
{
   return 1u | (U32(scanCode) << 16) | (extended ? 1u << 24 : 0) | (previouslyDown ? 1u << 30 : 0) |
          (released ? 1u << 31 : 0);
}

constexpr U32 makeLong(S32 low, S32 high)
{
   return (U32(low) & 0xFFFF) | ((U32(high) & 0xFFFF) << 16);
}
