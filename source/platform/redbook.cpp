/*
 * Keeps the installed CD devices and a pointer to the one in use, and passes playback and volume
 * requests on to that device. Opening by name searches the list and continues in the overload that
 * takes a device, which closes the previous device before it switches. Without a current device,
 * requests end in noDeviceOpen, which records the reason and gives back false. The script
 * functions at the end convert their text arguments and call the same static methods, so scripts
 * and engine code share one current device and one error text.
 */
#include "platform/redbook.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"
#include "platform/serviceTrace.h"

namespace
{
   Vector<RedBookDevice*> sDevices;
   // Points into sDevices without owning: the list is what deletes a device.
   RedBookDevice* sCurrentDevice = nullptr;
   char sLastError[RedBook::LastErrorSize] = "";

   // Returns false so that the forwarding methods can use it directly as the other branch of their
   // conditional expression.
   bool noDeviceOpen()
   {
      RedBook::setLastError("No device is currently open");
      return false;
   }
}

RedBookDevice::~RedBookDevice()
{
   memFree(mDeviceName);
}

// The old copy is freed before the new one is made, so name must not be the pointer that getName
// returned.
void RedBookDevice::setName(const char* name)
{
   memFree(mDeviceName);
   mDeviceName = strDuplicate(name);
}

void RedBook::installDevice(RedBookDevice* device)
{
   sDevices.push_back(device);
}

void RedBook::installWin32Devices()
{
   // No CD drive is reachable here, so the list stays as it is.
}

// The close comes before the deletes because it calls into the current device, and it clears
// sCurrentDevice, which would otherwise point to a deleted object.
void RedBook::destroy()
{
   ServiceTrace::note("RedBook::destroy");
   close();
   for (U32 i = 0; i < sDevices.size(); i++)
   {
      delete sDevices[i];
   }
   sDevices.clear();
   sDevices.compact();
}

U32 RedBook::getDeviceCount()
{
   return sDevices.size();
}

// The returned text belongs to the device and lasts until that device is renamed or deleted.
const char* RedBook::getDeviceName(U32 index)
{
   if (index >= sDevices.size())
   {
      setLastError("Invalid device index");
      return "";
   }
   return sDevices[index]->getName();
}

// Names are compared in the order of installation, so of two devices with the same name the later
// one can be opened only through its pointer.
bool RedBook::open(const char* name)
{
   if (name == nullptr)
   {
      setLastError("Invalid device name");
      return false;
   }
   for (U32 i = 0; i < sDevices.size(); i++)
   {
      if (strCompareNoCase(name, sDevices[i]->getName()) == 0)
      {
         return open(sDevices[i]);
      }
   }
   setLastError("Failed to find device");
   return false;
}

bool RedBook::open(RedBookDevice* device)
{
   if (device == nullptr)
   {
      setLastError("Invalid device passed");
      return false;
   }
   close();
   sCurrentDevice = device;
   return device->open();
}

bool RedBook::close()
{
   if (sCurrentDevice == nullptr)
   {
      return noDeviceOpen();
   }
   // The result is kept while the pointer is cleared: the device stops being current even when its
   // own close reports failure.
   const bool closed = sCurrentDevice->close();
   sCurrentDevice = nullptr;
   return closed;
}

bool RedBook::play(U32 track)
{
   return sCurrentDevice != nullptr ? sCurrentDevice->play(track) : noDeviceOpen();
}

bool RedBook::stop()
{
   return sCurrentDevice != nullptr ? sCurrentDevice->stop() : noDeviceOpen();
}

bool RedBook::getTrackCount(U32* count)
{
   return sCurrentDevice != nullptr ? sCurrentDevice->getTrackCount(count) : noDeviceOpen();
}

bool RedBook::getVolume(F32* volume)
{
   return sCurrentDevice != nullptr ? sCurrentDevice->getVolume(volume) : noDeviceOpen();
}

bool RedBook::setVolume(F32 volume)
{
   return sCurrentDevice != nullptr ? sCurrentDevice->setVolume(volume) : noDeviceOpen();
}

// The buffer holds 1024 bytes with the terminator, so 1023 characters still fit. A null or longer
// text is replaced as a whole, not cut.
void RedBook::setLastError(const char* text)
{
   if (text == nullptr || strLength(text) >= LastErrorSize)
   {
      text = "Invalid error string passed";
   }
   strCopy(sLastError, text);
}

const char* RedBook::getLastError()
{
   return sLastError;
}

void RedBook::handleCallback()
{
   // The count 2 covers the function name and its one argument.
   Con::callFunction(2, "RedBookCallback", "PlayFinished");
}

void RedBook::handleMCINotify(U32 flags, U32 systemId)
{
   // The flags must equal NotifySuccessful exactly. Comparing the id drops a notice that belongs
   // to a device other than the current one.
   if (flags == NotifySuccessful && sCurrentDevice != nullptr && sCurrentDevice->getSystemId() == systemId)
   {
      handleCallback();
   }
}

// ---- Script functions ----------------------------------------------------------------------------

ConsoleFunction(redbookOpen, bool, 1, 2, "([deviceName]) Opens the named CD device, or the first one.")
{
   // argc counts the function name, so 1 means that no device was named. With an empty list the
   // search in open has nothing to compare, and the script gets false.
   return RedBook::open(argc == 1 ? RedBook::getDeviceName(0) : argv[1]);
}

ConsoleFunction(redbookClose, bool, 1, 1, "() Closes the open CD device.")
{
   return RedBook::close();
}

ConsoleFunction(redbookPlay, bool, 2, 2, "(track) Plays the track, counting from 0.")
{
   return RedBook::play(U32(strToInt(argv[1])));
}

ConsoleFunction(redbookStop, bool, 1, 1, "() Stops playing.")
{
   return RedBook::stop();
}

ConsoleFunction(redbookGetTrackCount, S32, 1, 1, "() The number of tracks on the disc, 0 on failure.")
{
   U32 count = 0;
   // The count goes to the script only after a success, so a value written by a failing call is
   // not passed on.
   return RedBook::getTrackCount(&count) ? S32(count) : 0;
}

ConsoleFunction(redbookGetVolume, F32, 1, 1, "() The CD volume from 0 to 1, 0 on failure.")
{
   F32 volume = 0.0f;
   return RedBook::getVolume(&volume) ? volume : 0.0f;
}

ConsoleFunction(redbookSetVolume, bool, 2, 2, "(volume) Sets the CD volume from 0 to 1.")
{
   return RedBook::setVolume(strToFloat(argv[1]));
}

ConsoleFunction(redbookGetDeviceCount, S32, 1, 1, "() The number of CD devices.")
{
   return S32(RedBook::getDeviceCount());
}

ConsoleFunction(redbookGetDeviceName, const char*, 2, 2, "(index) The name of the CD device at the index.")
{
   // A negative index turns into a large unsigned one, -1 into 4294967295, and so fails the range
   // check in getDeviceName.
   return RedBook::getDeviceName(U32(strToInt(argv[1])));
}

ConsoleFunction(redbookGetLastError, const char*, 1, 1,
                "() Why the last CD operation failed; \"\" after a success.")
{
   return RedBook::getLastError();
}

void registerRedBookFunctions()
{
   ConsoleDeclare(redbookOpen);
   ConsoleDeclare(redbookClose);
   ConsoleDeclare(redbookPlay);
   ConsoleDeclare(redbookStop);
   ConsoleDeclare(redbookGetTrackCount);
   ConsoleDeclare(redbookGetVolume);
   ConsoleDeclare(redbookSetVolume);
   ConsoleDeclare(redbookGetDeviceCount);
   ConsoleDeclare(redbookGetDeviceName);
   ConsoleDeclare(redbookGetLastError);
}
