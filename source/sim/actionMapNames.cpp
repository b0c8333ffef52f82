// The names of devices, modifier keys and keys that bindings are written and read with.

#include "sim/actionMap.h"

#include "console/console.h"
#include "platform/event.h"
#include "platform/keyCodes.h"
#include "platform/platformString.h"
#include "windows/winKeyTables.h"

#include <initializer_list>

namespace
{
   // The local copy in createEventDescriptor has one byte more than this for the terminator.
   constexpr U32 MaxDescriptorLength = 255;

   // The range starts at 33 so that the blank, which parts modifiers from key in an action text,
   // never counts as a key character.
   bool isPrintable(U32 character)
   {
      return (character >= 33 && character <= 126) || character == 0x91 || character == 0x92 ||
             (character >= 0xA0 && character <= 0xFF);
   }

   // Both searches rely on the entry with character 0xFFFF that ends the table; null means the
   // name or character has no entry.
   const CharNameEntry* findCharName(const char* name)
   {
      for (const CharNameEntry* entry = CharNameTable; entry->character != 0xFFFF; entry++)
      {
         if (strCompareNoCase(entry->name, name) == 0)
         {
            return entry;
         }
      }
      return nullptr;
   }

   const char* charName(U16 character)
   {
      for (const CharNameEntry* entry = CharNameTable; entry->character != 0xFFFF; entry++)
      {
         if (entry->character == character)
         {
            return entry->name;
         }
      }
      return nullptr;
   }

   // An unknown word gives 0 and so adds no modifier. "alt" and "cmd" give the same bits because
   // getModifierString writes that pair either way.
   U8 modifierWord(const char* word)
   {
      if (strCompareNoCase(word, "shift") == 0)
      {
         return SI_SHIFT;
      }
      if (strCompareNoCase(word, "ctrl") == 0)
      {
         return SI_CTRL;
      }
      if (strCompareNoCase(word, "alt") == 0 || strCompareNoCase(word, "cmd") == 0)
      {
         return SI_ALT;
      }
      if (strCompareNoCase(word, "opt") == 0)
      {
         return SI_LOPT | SI_ROPT;
      }
      return 0;
   }
}

// The keyboard's name carries no instance number, so reading it back gives instance 0. On failure
// the buffer is left unwritten.
bool ActionMap::getDeviceName(U32 deviceType, U32 deviceInstance, char* buffer)
{
   switch (deviceType)
   {
      case KeyboardDeviceType:
         strCopy(buffer, "keyboard");
         return true;
      case MouseDeviceType:
         strFormat(buffer, NameBufferSize, "mouse%d", S32(deviceInstance));
         return true;
      case JoystickDeviceType:
         strFormat(buffer, NameBufferSize, "joystick%d", S32(deviceInstance));
         return true;
   }
   Con::error("ActionMap::getDeviceName: unknown device type specified, %d (inst: %d)", S32(deviceType),
              S32(deviceInstance));
   return false;
}

// Only the prefix is compared, and what follows it is read as the instance: "joystick2" gives 2,
// plain "mouse" gives 0. When no prefix fits, both outputs stay as they were.
bool ActionMap::getDeviceTypeAndInstance(const char* deviceName, U32& deviceType, U32& deviceInstance)
{
   static const struct
   {
      const char* prefix;
      U32 type;
   } Devices[] = {
      {"keyboard", KeyboardDeviceType}, {"mouse", MouseDeviceType}, {"joystick", JoystickDeviceType}};

   for (const auto& device : Devices)
   {
      const dsize_t length = strLength(device.prefix);
      if (strCompareNoCaseN(deviceName, device.prefix, length) == 0)
      {
         deviceType = device.type;
         const S32 instance = deviceName[length] != '\0' ? strToInt(deviceName + length) : 0;
         // A negative number would turn into a huge unsigned instance, so it becomes 0.
         deviceInstance = instance < 0 ? 0 : U32(instance);
         return true;
      }
   }
   return false;
}

// Tries the character the key types without modifiers first, then the letter and digit codes, then
// the table of input names. The buffer holds a name only when the result is true.
bool ActionMap::getKeyString(U32 actionCode, char* buffer)
{
   // The lookup takes 16 bits. Without the range test a code such as 0x10041 would be cut to
   // 0x0041 and get the name of another key.
   const U16 character = actionCode < 0x10000 ? Input::getAscii(U16(actionCode), Input::PlainState) : 0;
   if (character != 0 && isPrintable(character))
   {
      // A character with an entry in the table is written by its name there, which
      // createEventDescriptor finds again through findCharName.
      if (const char* name = charName(character))
      {
         strCopy(buffer, name);
      }
      else
      {
         buffer[0] = char(character);
         buffer[1] = '\0';
      }
      return true;
   }
   // Letters and digits still get a name when the lookup above yields no printable character:
   // KEY_A + 2 becomes "c".
   if (actionCode >= KEY_A && actionCode <= KEY_Z)
   {
      buffer[0] = char('a' + actionCode - KEY_A);
      buffer[1] = '\0';
      return true;
   }
   if (actionCode >= KEY_0 && actionCode <= KEY_9)
   {
      buffer[0] = char('0' + actionCode - KEY_0);
      buffer[1] = '\0';
      return true;
   }
   for (const InputNameEntry* entry = InputNameTable; entry->name != nullptr; entry++)
   {
      if (U32(entry->code) == actionCode)
      {
         strCopy(buffer, entry->name);
         return true;
      }
   }
   Con::error("ActionMap::getKeyString: no string for action %d", S32(actionCode));
   return false;
}

// One bit of a pair is enough to set the whole pair, so left and right keys read the same.
// Modifiers 0x05 hold one shift bit and one ctrl bit, giving mask 0x0F and "shift-ctrl ".
const char* ActionMap::getModifierString(U32 modifiers)
{
   U32 mask = 0;
   for (U32 pair : {U32(SI_SHIFT), U32(SI_CTRL), U32(SI_ALT)})
   {
      if ((modifiers & pair) != 0)
      {
         mask |= pair;
      }
   }
   // The opt pair 0xC0 lies above the other three, which together reach at most 0x3F, so a
   // comparison by size detects it.
   if (modifiers >= SI_LOPT)
   {
      mask |= SI_LOPT | SI_ROPT;
   }
   switch (mask)
   {
      case 0x03:
         return "shift ";
      case 0x0C:
         return "ctrl ";
      case 0x0F:
         return "shift-ctrl ";
      case 0x30:
         return "alt ";
      case 0x33:
         return "shift-alt ";
      case 0x3C:
         return "ctrl-alt ";
      case 0x3F:
         return "shift-ctrl-alt ";
      case 0xC0:
         return "opt ";
      case 0xC3:
         return "shift-opt ";
      case 0xCC:
         return "ctrl-opt ";
      case 0xCF:
         return "shift-ctrl-opt ";
      // Together with opt the alt pair is spelled "cmd"; modifierWord turns either word into the
      // same bits.
      case 0xF0:
         return "cmd-opt ";
      case 0xF3:
         return "cmd-shift-opt ";
      case 0xFC:
         return "cmd-ctrl-opt ";
      case 0xFF:
         return "cmd-shift-ctrl-opt ";
   }
   return "";
}

// Splits the text at the blank into modifier words and a key name: "shift-ctrl a" gives flags 0x0F
// and the key "a". On failure the descriptor may be partly filled, so it may be used only after a
// true result.
bool ActionMap::createEventDescriptor(const char* text, EventDescriptor* descriptor)
{
   // strCopy is given no size, so the length must be checked before the copy is made.
   if (strLength(text) > MaxDescriptorLength)
   {
      return false;
   }
   // Cutting at the blank and tokenizing both write into the text, which the caller's constant
   // string does not allow.
   char copy[MaxDescriptorLength + 1];
   strCopy(copy, text);

   descriptor->flags = 0;
   const char* keyName = copy;
   if (char* blank = strFindChar(copy, ' '))
   {
      *blank = '\0';
      keyName = blank + 1;
      for (char* word = strTokenize(copy, "-"); word != nullptr; word = strTokenize(nullptr, "-"))
      {
         descriptor->flags |= modifierWord(word);
      }
   }

   if (keyName[0] != '\0' && keyName[1] == '\0')
   {
      // Where char is signed, a character from 0x80 up would become negative and fail the range
      // test in isPrintable; the cast prevents that.
      const U8 character = U8(keyName[0]);
      const U16 keyCode = isPrintable(character) ? Input::getKeyCode(character) : 0;
      descriptor->eventType = SI_KEY;
      if (keyCode >= KEY_0)
      {
         descriptor->eventCode = keyCode;
      }
      else if ((character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z'))
      {
         // Setting bit 0x20 turns a capital into its small letter: 'C' is 0x43, becomes 0x63 or
         // 'c', and gives KEY_A + 2.
         descriptor->eventCode = U16(KEY_A + (character | 0x20) - 'a');
      }
      else if (charIsDigit(character))
      {
         descriptor->eventCode = U16(KEY_0 + character - '0');
      }
      else
      {
         return false;
      }
      return true;
   }

   if (const CharNameEntry* entry = findCharName(keyName))
   {
      const U16 keyCode = Input::getKeyCode(entry->character);
      // A named character that yields no key code from KEY_0 up is not an error yet; the name is
      // still looked for in the input table below.
      if (keyCode >= KEY_0)
      {
         descriptor->eventType = SI_KEY;
         descriptor->eventCode = keyCode;
         return true;
      }
   }
   for (const InputNameEntry* entry = InputNameTable; entry->name != nullptr; entry++)
   {
      if (strCompareNoCase(entry->name, keyName) == 0)
      {
         // The type comes from the entry, so this is the one branch that can yield a button, axis
         // or hat.
         descriptor->eventType = entry->type;
         descriptor->eventCode = U16(entry->code);
         return true;
      }
   }
   return false;
}

const char* ActionMap::getEventActionName(const InputEvent* event)
{
   char keyName[NameBufferSize];
   if (!getKeyString(event->objInst, keyName))
   {
      return "";
   }
   const char* prefix = getModifierString(event->modifier);
   // The prefix brings its own trailing blank, so the parts are joined as they are: "shift " and
   // "a" need 6 + 1 + 1 = 8 bytes.
   char* result = Con::allocReturnBuffer(U32(strLength(prefix) + strLength(keyName) + 1));
   strJoin(result, strLength(prefix) + strLength(keyName) + 1, prefix, keyName, nullptr);
   return result;
}
