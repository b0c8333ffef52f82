/*
 * Finds display adapters by scanning a device folder for numbered card entries and reading small
 * attribute files below the chosen one. getDisplayDevice turns its index into a card number, then
 * fills in the PCI id and the boot flag; an unreadable attribute leaves its field empty or false
 * without failing the call. Nothing is cached, so an index refers to the cards present during that
 * call.
 */
#include "host/hostDisplayDevices.h"

#include "core/utility.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace
{
   constexpr const char* SystemDeviceFolder = "/sys/class/drm";
   constexpr U32 PathSize = 512;
   constexpr U32 NoCard = U32_MAX;

   const char* sDeviceFolder = nullptr;

   const char* deviceFolder()
   {
      return sDeviceFolder != nullptr ? sDeviceFolder : SystemDeviceFolder;
   }

   // The number of an adapter entry "card<digits>"; connector entries ("card0-HDMI-A-1") and
   // everything else give NoCard.
   U32 cardNumber(const char* name)
   {
      if (strCompareN(name, "card", 4) != 0 || name[4] == '\0')
      {
         return NoCard;
      }
      U32 number = 0;
      for (const char* c = name + 4; *c != '\0'; ++c)
      {
         // The limit is tested before each further digit, so the result is at most 1000009: it
         // cannot overflow and never equals NoCard.
         if (!charIsDigit(*c) || number > 100000)
         {
            return NoCard;
         }
         number = number * 10 + static_cast<U32>(*c - '0');
      }
      return number;
   }

   // The card numbers present, ascending; the index-th of them, or NoCard.
   U32 findCard(U32 index)
   {
      DIR* folder = opendir(deviceFolder());
      if (folder == nullptr)
      {
         return NoCard;
      }
      // Selection by repeated minimum keeps this free of any list: there are only a few cards.
      U32 found = NoCard;
      // Each pass finds the smallest number not below this bound. With cards 0, 2 and 10 and index
      // 1, the first pass finds 0 and raises the bound to 1, and the second finds 2.
      U32 below = 0;
      for (U32 step = 0; step <= index; ++step)
      {
         found = NoCard;
         // The previous pass read the stream to its end; without rewinding, this one would see no
         // entries.
         rewinddir(folder);
         while (const dirent* entry = readdir(folder))
         {
            const U32 number = cardNumber(entry->d_name);
            if (number != NoCard && number >= below && number < found)
            {
               found = number;
            }
         }
         // Fewer cards than index + 1. Stopping here also keeps found + 1 from wrapping round to
         // 0.
         if (found == NoCard)
         {
            break;
         }
         below = found + 1;
      }
      closedir(folder);
      return found;
   }

   // The first characters of a small text file, terminated; false when it cannot be read.
   bool readSmallFile(U32 card, const char* name, char* text, U32 size)
   {
      char path[PathSize];
      if (strFormat(path, sizeof(path), "%s/card%u/device/%s", deviceFolder(), card, name) >=
          S32(sizeof(path)))
      {
         return false;
      }
      const int descriptor = open(path, O_RDONLY | O_CLOEXEC);
      if (descriptor < 0)
      {
         return false;
      }
      // One byte stays free for the terminator; a longer file is cut.
      const ssize_t count = read(descriptor, text, size - 1);
      close(descriptor);
      if (count < 0)
      {
         return false;
      }
      text[count] = '\0';
      return true;
   }

   // A PCI id file holds "0x" and up to four hexadecimal digits.
   bool readPciId(U32 card, const char* name, U32* id)
   {
      char text[16];
      if (!readSmallFile(card, name, text, sizeof(text)) || text[0] != '0' ||
          (text[1] != 'x' && text[1] != 'X'))
      {
         return false;
      }
      U32 value = 0;
      U32 digits = 0;
      // Ends at the first character that is no hexadecimal digit, such as the line feed. "0x1a2b"
      // runs through 1, 26 and 418 to 6699.
      for (const char* c = text + 2; hexDigitValue(*c) >= 0 && hexDigitValue(*c) < 16; ++c)
      {
         if (++digits > 4)
         {
            return false;
         }
         value = value * 16 + static_cast<U32>(hexDigitValue(*c));
      }
      *id = value;
      // A bare "0x" is not an id.
      return digits != 0;
   }
}

bool HostDisplayDevices::getDisplayDevice(U32 index, DisplayDevice& device)
{
   const U32 card = findCard(index);
   if (card == NoCard)
   {
      return false;
   }
   // Leaves id as an empty string when either PCI file cannot be read.
   memSet(&device, 0, sizeof(device));
   U32 vendor;
   U32 product;
   if (readPciId(card, "vendor", &vendor) && readPciId(card, "device", &product))
   {
      strFormat(device.id, sizeof(device.id), "PCI\\VEN_%04X&DEV_%04X", vendor, product);
   }
   char bootDisplay[4];
   device.primary =
      readSmallFile(card, "boot_vga", bootDisplay, sizeof(bootDisplay)) && bootDisplay[0] == '1';
   return true;
}

void HostDisplayDevices::setDeviceFolder(const char* path)
{
   sDeviceFolder = path;
}
