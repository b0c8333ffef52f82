#pragma once
// CD audio: the list of CD devices, the one that is open and the text of the last error. Every
// failure returns false (or 0, or "") and leaves its reason in the last error.

#include "core/tVector.h"
#include "platform/types.h"

class RedBookDevice
{
public:
   RedBookDevice() = default;
   RedBookDevice(const RedBookDevice&) = delete;
   RedBookDevice& operator=(const RedBookDevice&) = delete;
   virtual ~RedBookDevice();

   virtual bool open() = 0;
   virtual bool close() = 0;
   // Tracks count from 0.
   virtual bool play(U32 track) = 0;
   virtual bool stop() = 0;
   virtual bool getTrackCount(U32* count) = 0;
   // 0 to 1.
   virtual bool getVolume(F32* volume) = 0;
   virtual bool setVolume(F32 volume) = 0;

   const char* getName() const { return mDeviceName; }
   bool isAcquired() const { return mAcquired; }
   // The system's id for the opened device, which its completion notices carry.
   U32 getSystemId() const { return mSystemId; }

protected:
   // The name is copied.
   void setName(const char* name);

   bool mAcquired = false;
   U32 mSystemId = 0;

private:
   char* mDeviceName = nullptr;
};

class RedBook
{
public:
   // The layer takes the device over.
   static void installDevice(RedBookDevice* device);
   // Devices of the system's CD drives; this host reaches none.
   static void installWin32Devices();
   // Closes the current device and deletes every device.
   static void destroy();

   static U32 getDeviceCount();
   // "" for an index outside the list.
   static const char* getDeviceName(U32 index);

   // The first device whose name equals name, ignoring case.
   static bool open(const char* name);
   // Closes the current device first.
   static bool open(RedBookDevice* device);
   static bool close();
   static bool play(U32 track);
   static bool stop();
   static bool getTrackCount(U32* count);
   static bool getVolume(F32* volume);
   static bool setVolume(F32 volume);

   static void setLastError(const char* text);
   static const char* getLastError();

   // A track played to its end: the script function "RedBookCallback" hears "PlayFinished".
   static void handleCallback();
   // A completion notice from the system for the device with that id.
   static void handleMCINotify(U32 flags, U32 systemId);

   // The flags of a notice whose command completed.
   static constexpr U32 NotifySuccessful = 0x0001;
   static constexpr U32 LastErrorSize = 1024;
};
