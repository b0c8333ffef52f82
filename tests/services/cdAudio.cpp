/*
 * Drives CD audio through script calls and checks the results on a fake drive, in the last error
 * text and in the script's callback. A script call goes through RedBook to the open device, which
 * records the outcome in public fields that the tests read directly. The last error is shared by
 * all calls: failures replace it and a successful open, close or play of the fake clears it, so
 * each error check has to follow the call it is about. Devices are installed first, opened next,
 * and dropped in TearDown.
 */
#include "support/scriptSimTest.h"

#include "host/hostMessages.h"
#include "platform/platform.h"
#include "platform/redbook.h"

#include <string>

namespace
{
   // A CD drive holding a disc of a few tracks; it keeps the volume the way the system's
   // mixer does, as a 16-bit level.
   class FakeCDDevice : public RedBookDevice
   {
   public:
      FakeCDDevice(const char* name, U32 tracks, U32 systemId) : mTracks(tracks)
      {
         setName(name);
         // Completion notices carry this id, which is how one is matched to the open drive.
         mSystemId = systemId;
      }

      bool open() override
      {
         // A second open is refused, so whoever switches or reopens drives has to close first.
         if (mAcquired)
         {
            RedBook::setLastError("Device is already open.");
            return false;
         }
         mAcquired = true;
         RedBook::setLastError("");
         return true;
      }

      bool close() override
      {
         // The helper has already set the error text when it returns false, so this method and the
         // ones below just pass the failure on.
         if (!acquired())
         {
            return false;
         }
         mAcquired = false;
         RedBook::setLastError("");
         return true;
      }

      bool play(U32 track) override
      {
         if (!acquired())
         {
            return false;
         }
         // Tracks count from zero: with 4 tracks, 3 is the last one and 4 is refused. A refused
         // track leaves playing unchanged.
         if (track >= mTracks)
         {
            RedBook::setLastError("Track index is out of range");
            return false;
         }
         playing = S32(track);
         RedBook::setLastError("");
         return true;
      }

      // Needs no acquired drive and leaves the last error as it is, unlike the other commands.
      bool stop() override
      {
         playing = -1;
         return true;
      }

      // The count is written only on success; after a failure the caller's variable keeps its old
      // value.
      bool getTrackCount(U32* count) override
      {
         if (!acquired())
         {
            return false;
         }
         *count = mTracks;
         return true;
      }

      bool getVolume(F32* volume) override
      {
         if (!acquired())
         {
            return false;
         }
         *volume = F32(level) / 65535.0f;
         return true;
      }

      bool setVolume(F32 volume) override
      {
         if (!acquired())
         {
            return false;
         }
         // Scaled by 65536 here but divided by 65535 when read, so values do not come back
         // exactly: 0.5 is stored as 32768 and read as 0.500008. Full volume gives 65536, one
         // above the largest 16-bit level, and is held at 65535.
         const S64 value = S64(volume * 65536.0f);
         level = value < 0 || value > 65535 ? 65535 : U32(value);
         return true;
      }

      // Track index last started, or -1 when stopped.
      S32 playing = -1;
      U32 level = 0;

   private:
      // More than a query: on failure it also sets the error text that the script will read.
      bool acquired()
      {
         if (!mAcquired)
         {
            RedBook::setLastError("Device has not been acquired");
         }
         return mAcquired;
      }

      U32 mTracks;
   };

   class CDAudio : public ScriptSimTest
   {
   protected:
      void TearDown() override
      {
         // Devices go before the base class tears down. The error text is kept apart from them, so
         // it is cleared as well and cannot leak into the next test.
         RedBook::destroy();
         RedBook::setLastError("");
         ScriptSimTest::TearDown();
      }

      // The device is handed to RedBook and not deleted here. The returned pointer is for looking
      // at the fake's state and must not be used after TearDown.
      FakeCDDevice* install(const char* name, U32 tracks, U32 systemId = 7)
      {
         FakeCDDevice* device = new FakeCDDevice(name, tracks, systemId);
         RedBook::installDevice(device);
         return device;
      }
   };
}

TEST_F(CDAudio, WithoutDrivesNothingOpensAndEveryCallSaysWhy)
{
   // Runs the platform's own search for drives; the test expects it to add none.
   RedBook::installWin32Devices();
   EXPECT_EQ(run("return redbookGetDeviceCount();"), "0");
   EXPECT_EQ(run("return redbookPlay(0);"), "0");
   EXPECT_EQ(run("return redbookGetLastError();"), "No device is currently open");
   EXPECT_EQ(run("return redbookOpen();"), "0");
   EXPECT_EQ(run("return redbookGetLastError();"), "Failed to find device");
   EXPECT_EQ(run("return redbookOpen(\"D:\\\\\");"), "0");
   EXPECT_EQ(run("return redbookGetLastError();"), "Failed to find device");
   EXPECT_EQ(run("return redbookGetDeviceName(0);"), "");
   EXPECT_EQ(run("return redbookGetLastError();"), "Invalid device index");
   EXPECT_EQ(run("return redbookGetTrackCount();"), "0");
   EXPECT_EQ(run("return redbookGetVolume();"), "0");
   EXPECT_EQ(run("return redbookClose();"), "0");
   EXPECT_EQ(run("return redbookGetLastError();"), "No device is currently open");
   // The casts choose the overload, since a bare nullptr would fit both the device and the name
   // version.
   EXPECT_FALSE(RedBook::open(static_cast<RedBookDevice*>(nullptr)));
   EXPECT_STREQ(RedBook::getLastError(), "Invalid device passed");
   EXPECT_FALSE(RedBook::open(static_cast<const char*>(nullptr)));
   EXPECT_STREQ(RedBook::getLastError(), "Invalid device name");
}

TEST_F(CDAudio, DevicesOpenByNameIgnoringCaseOrTheFirstOne)
{
   FakeCDDevice* first = install("/dev/sr0", 5);
   FakeCDDevice* second = install("/dev/SR1", 3);
   EXPECT_EQ(run("return redbookGetDeviceCount();"), "2");
   // The name comes back as it was installed, although the lookup below ignores case.
   EXPECT_EQ(run("return redbookGetDeviceName(1);"), "/dev/SR1");
   EXPECT_EQ(run("return redbookOpen(\"/DEV/sr1\");"), "1");
   EXPECT_TRUE(second->isAcquired());
   // The track counts differ, 5 and 3, so the answer shows which drive the call reached.
   EXPECT_EQ(run("return redbookGetTrackCount();"), "3");

   // Opening another device closes the current one first.
   EXPECT_EQ(run("return redbookOpen();"), "1");
   // No name was given, so the drive installed first is opened.
   EXPECT_TRUE(first->isAcquired());
   EXPECT_FALSE(second->isAcquired());
   EXPECT_EQ(run("return redbookGetLastError();"), "");
   EXPECT_EQ(run("return redbookClose();"), "1");
   EXPECT_FALSE(first->isAcquired());
   // The drive is closed already, so there is nothing left to close and the call fails.
   EXPECT_EQ(run("return redbookClose();"), "0");
}

TEST_F(CDAudio, TracksCountFromZeroAndTheVolumeIsASixteenBitLevel)
{
   FakeCDDevice* device = install("/dev/sr0", 4);
   ASSERT_EQ(run("return redbookOpen();"), "1");
   EXPECT_EQ(run("return redbookPlay(3);"), "1");
   EXPECT_EQ(device->playing, 3);
   EXPECT_EQ(run("return redbookPlay(4);"), "0");
   EXPECT_EQ(run("return redbookGetLastError();"), "Track index is out of range");
   EXPECT_EQ(run("return redbookStop();"), "1");
   EXPECT_EQ(device->playing, -1);

   EXPECT_EQ(run("return redbookSetVolume(1.0);"), "1");
   EXPECT_EQ(device->level, 65535u);
   EXPECT_EQ(run("return redbookGetVolume();"), "1");
   EXPECT_EQ(run("return redbookSetVolume(0.5);"), "1");
   EXPECT_EQ(run("return redbookGetVolume();"), "0.500008");
}

TEST_F(CDAudio, AFinishedTrackCallsTheScriptOnceForTheOpenDeviceOnly)
{
   install("/dev/sr0", 2, 11);
   // The callback appends its argument and a semicolon, so one string shows both what arrived and
   // how often.
   run("$finished = \"\"; function RedBookCallback(%what) { $finished = $finished @ %what @ \";\"; }");
   // The id is right, but the drive is only installed, not open, so the script must not be called.
   RedBook::handleMCINotify(RedBook::NotifySuccessful, 11);
   EXPECT_EQ(variable("$finished"), "") << "no device is open";

   ASSERT_EQ(run("return redbookOpen();"), "1");
   run("redbookPlay(0);");
   // First the right code with a foreign id, then the right id with another code: both have to
   // match before the script is called.
   RedBook::handleMCINotify(RedBook::NotifySuccessful, 12);
   RedBook::handleMCINotify(0x0004, 11);
   EXPECT_EQ(variable("$finished"), "") << "another device, or a command that failed";
   RedBook::handleMCINotify(RedBook::NotifySuccessful, 11);
   EXPECT_EQ(variable("$finished"), "PlayFinished;");

   // The notice arrives as a message of the main window.
   Platform::windowProc(MM_MCINOTIFY, RedBook::NotifySuccessful, 11);
   // The message adds a second entry, so it ends in the same handling as the direct call above.
   EXPECT_EQ(variable("$finished"), "PlayFinished;PlayFinished;");
}

TEST(CDAudioErrors, ErrorTextsOfAThousandAndTwentyFourCharactersAreRefused)
{
   // LastErrorSize includes the terminating zero, so the longest text that fits is one character
   // shorter.
   const std::string longest(RedBook::LastErrorSize - 1, 'e');
   RedBook::setLastError(longest.c_str());
   EXPECT_EQ(RedBook::getLastError(), longest);
   const std::string tooLong(RedBook::LastErrorSize, 'e');
   RedBook::setLastError(tooLong.c_str());
   // A text that is too long is not cut off but replaced as a whole by this message; null gets the
   // same treatment.
   EXPECT_STREQ(RedBook::getLastError(), "Invalid error string passed");
   RedBook::setLastError(nullptr);
   EXPECT_STREQ(RedBook::getLastError(), "Invalid error string passed");
   RedBook::setLastError("");
}
