#pragma once
// The engine's codes for everything an input event can name: keys, buttons, axes and hat
// directions, the device and object kinds, the actions and the modifier bits. Key bindings and
// every input producer share them.

#include "platform/types.h"

enum InputDeviceType : U16
{
   UnknownDeviceType = 0,
   MouseDeviceType = 1,
   KeyboardDeviceType = 2,
   JoystickDeviceType = 3
};

enum InputActionType : U8
{
   SI_MAKE = 1,
   SI_BREAK = 2,
   SI_MOVE = 3,
   SI_REPEAT = 4
};

// Object kinds: keys, buttons and hats have their own; an axis is named by its code.
enum InputObjectType : U16
{
   SI_BUTTON = 2,
   SI_POV = 3,
   SI_KEY = 10
};

enum InputModifier : U8
{
   SI_LSHIFT = 0x01,
   SI_RSHIFT = 0x02,
   SI_SHIFT = SI_LSHIFT | SI_RSHIFT,
   SI_LCTRL = 0x04,
   SI_RCTRL = 0x08,
   SI_CTRL = SI_LCTRL | SI_RCTRL,
   SI_LALT = 0x10,
   SI_RALT = 0x20,
   SI_ALT = SI_LALT | SI_RALT,
   // Never set by desktop input; bindings may name them.
   SI_LOPT = 0x40,
   SI_ROPT = 0x80
};

enum KeyCode : U16
{
   KEY_NULL = 0,
   KEY_BACKSPACE = 1,
   KEY_TAB = 2,
   KEY_RETURN = 3,
   KEY_CONTROL = 4,
   KEY_ALT = 5,
   KEY_SHIFT = 6,
   KEY_PAUSE = 7,
   KEY_CAPSLOCK = 8,
   KEY_ESCAPE = 9,
   KEY_SPACE = 10,
   KEY_PAGE_DOWN = 11,
   KEY_PAGE_UP = 12,
   KEY_END = 13,
   KEY_HOME = 14,
   KEY_LEFT = 15,
   KEY_UP = 16,
   KEY_RIGHT = 17,
   KEY_DOWN = 18,
   KEY_PRINT = 19,
   KEY_INSERT = 20,
   KEY_DELETE = 21,
   KEY_HELP = 22,
   KEY_0 = 23,
   KEY_9 = 32,
   KEY_A = 33,
   KEY_Z = 58,
   KEY_TILDE = 59,
   KEY_MINUS = 60,
   KEY_EQUALS = 61,
   KEY_LBRACKET = 62,
   KEY_RBRACKET = 63,
   KEY_BACKSLASH = 64,
   KEY_SEMICOLON = 65,
   KEY_APOSTROPHE = 66,
   KEY_COMMA = 67,
   KEY_PERIOD = 68,
   KEY_SLASH = 69,
   KEY_NUMPAD0 = 70,
   KEY_NUMPAD9 = 79,
   KEY_MULTIPLY = 80,
   KEY_ADD = 81,
   KEY_SEPARATOR = 82,
   KEY_SUBTRACT = 83,
   KEY_DECIMAL = 84,
   KEY_DIVIDE = 85,
   KEY_NUMPADENTER = 86,
   KEY_F1 = 87,
   KEY_F24 = 110,
   KEY_NUMLOCK = 111,
   KEY_SCROLLLOCK = 112,
   KEY_LCONTROL = 113,
   KEY_RCONTROL = 114,
   KEY_LALT = 115,
   KEY_RALT = 116,
   KEY_LSHIFT = 117,
   KEY_RSHIFT = 118,
   KEY_WIN_LWINDOW = 119,
   KEY_WIN_RWINDOW = 120,
   KEY_WIN_APPS = 121,
   KEY_OEM_102 = 128,
   KEY_MAC_OPT = 144,
   KEY_MAC_LOPT = 145,
   KEY_MAC_ROPT = 146,
   KEY_BUTTON0 = 256,
   KEY_BUTTON31 = 287,
   SI_XPOV = 516,
   SI_YPOV = 517,
   SI_UPOV = 518,
   SI_DPOV = 519,
   SI_LPOV = 520,
   SI_RPOV = 521,
   SI_XAXIS = 523,
   SI_YAXIS = 524,
   SI_ZAXIS = 525,
   SI_RXAXIS = 526,
   SI_RYAXIS = 527,
   SI_RZAXIS = 528,
   SI_SLIDER = 529,
   SI_XPOV2 = 530,
   SI_YPOV2 = 531,
   SI_UPOV2 = 532,
   SI_DPOV2 = 533,
   SI_LPOV2 = 534,
   SI_RPOV2 = 535,
   KEY_ANYKEY = 0xFFFE
};

// The bit a sided control, alt or shift key holds in the modifier mask while it is down; 0 for
// every other key, the generic control, alt and shift among them.
inline U8 modifierBitOf(U16 keyCode)
{
   switch (keyCode)
   {
      case KEY_LCONTROL:
         return SI_LCTRL;
      case KEY_RCONTROL:
         return SI_RCTRL;
      case KEY_LALT:
         return SI_LALT;
      case KEY_RALT:
         return SI_RALT;
      case KEY_LSHIFT:
         return SI_LSHIFT;
      case KEY_RSHIFT:
         return SI_RSHIFT;
   }
   return 0;
}
