/*
 * Checks how the primary display adapter is found and reported, with a scratch folder standing in
 * for the system's device folder. Each test lays out cards with addCard, runs
 * initDisplayDeviceInfo and compares the printed lines and the variables $PCI_VEN and $PCI_DEV, or
 * asks HostDisplayDevices for the cards directly. The device folder is a process-wide setting, so
 * SetUp points it at the scratch folder and TearDown resets it with null.
 */
#include "support/consoleCapture.h"
#include "support/scratchFolder.h"

#include "console/console.h"
#include "host/hostDisplayDevices.h"
#include "platform/displayDeviceInfo.h"

#include <string>
#include <vector>

namespace
{
   class DisplayDeviceInfo : public ScratchFolder
   {
   protected:
      // What the console prints during the test.
      ConsoleCapture mConsole;

      void SetUp() override
      {
         ScratchFolder::SetUp();
         mDeviceFolder = path("drm");
         std::filesystem::create_directories(mDeviceFolder);
         // The path is kept in a member, so the pointer passed here stays valid until TearDown.
         HostDisplayDevices::setDeviceFolder(mDeviceFolder.c_str());
         // Tests compare everything captured, so lines printed during the setup have to go first.
         mConsole.clear();
      }

      void TearDown() override
      {
         HostDisplayDevices::setDeviceFolder(nullptr);
         ScratchFolder::TearDown();
      }

      // An empty argument leaves its file out, which is how a card without ids or without a boot
      // flag is made.
      void addCard(const std::string& name, const std::string& vendor, const std::string& device,
                   const std::string& bootDisplay) const
      {
         std::filesystem::create_directories(path("drm/" + name + "/device"));
         if (!vendor.empty())
         {
            writeFile("drm/" + name + "/device/vendor", vendor);
         }
         if (!device.empty())
         {
            writeFile("drm/" + name + "/device/device", device);
         }
         if (!bootDisplay.empty())
         {
            writeFile("drm/" + name + "/device/boot_vga", bootDisplay);
         }
      }

      static std::vector<std::string> reportLines(const char* vendor, const char* device)
      {
         return {"Reading Display Device information...",
                 "   Primary Display Device Found:", std::string("      Vendor Id: ") + vendor,
                 std::string("      Device Id: ") + device};
      }

      std::string mDeviceFolder;
   };

   TEST_F(DisplayDeviceInfo, ThePrimaryAdapterIsReported)
   {
      addCard("card0", "0x8086\n", "0x3e9b\n", "0\n");
      addCard("card1", "0x10de\n", "0x1c82\n", "1\n");
      addCard("card2", "0x1002\n", "0x67df\n", "0\n");
      // On Linux a connector has its own folder beside the cards; it must not be taken for an
      // adapter.
      std::filesystem::create_directories(path("drm/card1-HDMI-A-1"));
      Platform::initDisplayDeviceInfo();
      // The "0x" and the line break are dropped and the digits become upper case: 0x10de turns
      // into VEN_10DE.
      EXPECT_EQ(mConsole.texts(), reportLines("VEN_10DE", "DEV_1C82"));
      EXPECT_STREQ(Con::getVariable("$PCI_VEN"), "VEN_10DE");
      EXPECT_STREQ(Con::getVariable("$PCI_DEV"), "DEV_1C82");
   }

   TEST_F(DisplayDeviceInfo, WithoutAPrimaryAdapterTheLastOneCounts)
   {
      // In number order, not name order: card10 comes after card2.
      addCard("card10", "0x1af4\n", "0x1050\n", "");
      addCard("card2", "0x1234\n", "0x1111\n", "");
      Platform::initDisplayDeviceInfo();
      // No card has a boot flag, so the last one is taken. Sorting by name would end with card2
      // and give VEN_1234.
      EXPECT_EQ(mConsole.texts(), reportLines("VEN_1AF4", "DEV_1050"));
   }

   TEST_F(DisplayDeviceInfo, MissingIdsGiveTheDefaults)
   {
      addCard("card0", "", "", "1\n"); // an adapter the system gives no PCI ids for
      Platform::initDisplayDeviceInfo();
      // The card is found but has no ids, and each missing id is reported as 0000.
      EXPECT_EQ(mConsole.texts(), reportLines("VEN_0000", "DEV_0000"));
      EXPECT_STREQ(Con::getVariable("$PCI_VEN"), "VEN_0000");

      mConsole.clear();
      // Without any device folder the report is still printed, with the same defaults.
      std::filesystem::remove_all(path("drm"));
      Platform::initDisplayDeviceInfo();
      EXPECT_EQ(mConsole.texts(), reportLines("VEN_0000", "DEV_0000"));
      EXPECT_STREQ(Con::getVariable("$PCI_DEV"), "DEV_0000");
   }

   TEST_F(DisplayDeviceInfo, MalformedIdFilesAreNotIds)
   {
      // Only the vendor is malformed on each card. One bad half is enough to leave the whole id
      // empty, yet the card is still returned and keeps its primary flag.
      addCard("card0", "10de\n", "0x1c82\n", "1\n");    // no "0x"
      addCard("card1", "0x10de5\n", "0x1c82\n", "1\n"); // too many digits
      addCard("card2", "0x\n", "0x1c82\n", "1\n");      // no digits
      for (U32 index = 0; index < 3; ++index)
      {
         HostDisplayDevices::DisplayDevice device;
         ASSERT_TRUE(HostDisplayDevices::getDisplayDevice(index, device));
         EXPECT_STREQ(device.id, "") << index;
         EXPECT_TRUE(device.primary);
      }
      HostDisplayDevices::DisplayDevice device;
      // Indexes count the cards from 0, so 3 is one past the last and must be refused.
      EXPECT_FALSE(HostDisplayDevices::getDisplayDevice(3, device));
   }
}
