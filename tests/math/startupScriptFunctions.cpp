/*
 * Runs the script functions mathInit and initDisplayDeviceInfo against a made-up processor and a
 * made-up device folder, so the results do not depend on the machine. Each test installs its
 * substitute first, then calls the function by its script name and compares the captured console
 * lines or the script variables it set. The fixture removes both substitutes after each test.
 */
#include "support/mathConsoleFixture.h"
#include "support/scratchHome.h"

#include "host/hostDisplayDevices.h"
#include "host/hostProcessor.h"
#include "platform/platformString.h"
#include "platform/processor.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{
   // A processor with an FPU and MMX, but no SSE and no time-stamp counter (so identifying it
   // takes no time).
   bool identifyMMXProcessor(char* vendor, U32* signature, U32* features)
   {
      strCopy(vendor, "GenuineIntel");
      *signature = 0x540;
      *features = BIT(0) | BIT(23);
      return true;
   }

   class StartupScriptFunctions : public MathConsoleTest
   {
   protected:
      void TearDown() override
      {
         // Both substitutes are set through static functions and would outlast the fixture object,
         // so they are reset here even when a test stops early.
         HostProcessor::setIdentificationSource(nullptr);
         HostDisplayDevices::setDeviceFolder(nullptr);
      }
   };
}

TEST_F(StartupScriptFunctions, MathInitInstallsTheNamedExtensions)
{
   // The source has to be in place before Processor::init, which identifies the processor that
   // mathInit later consults.
   HostProcessor::setIdentificationSource(identifyMMXProcessor);
   Processor::init();
   mCapture.clear();

   // SSE is asked for but missing from the processor, so it is left out without a message; FPU is
   // present but not asked for.
   EXPECT_EQ(call({"mathInit", "MMX", "SSE"}), "");
   const std::vector<std::string> mmxOnly = {"Math Init:", "   Installing Standard C extensions",
                                             "   Installing Assembly extensions",
                                             "   Installing MMX extensions", " "};
   EXPECT_EQ(printed(), mmxOnly);

   mCapture.clear();
   // An unknown name is reported and skipped, and DETECT after it still installs what the
   // processor has.
   call({"mathInit", "foo", "DETECT"});
   const std::vector<std::string> detected = {"Error: MathInit(): ignoring unknown math extension 'foo'",
                                              "Math Init:",
                                              "   Installing Standard C extensions",
                                              "   Installing Assembly extensions",
                                              "   Installing FPU extensions",
                                              "   Installing MMX extensions",
                                              " "};
   EXPECT_EQ(printed(), detected);

   mCapture.clear();
   call({"mathInit", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C"});
   ASSERT_FALSE(printed().empty());
   EXPECT_EQ(printed().front(), "::mathInit - wrong number of arguments.");
}

TEST_F(StartupScriptFunctions, InitDisplayDeviceInfoReportsThePrimaryAdapter)
{
   ScratchHome home;
   ASSERT_TRUE(home.enter("orbrix-display"));
   const std::string folder = home.mRoot;
   std::filesystem::create_directories(folder + "/card0/device");
   // Each temporary stream closes at the end of its statement, so the files are complete before
   // they are read.
   std::ofstream(folder + "/card0/device/vendor") << "0x10de\n";
   std::ofstream(folder + "/card0/device/device") << "0x1c82\n";
   std::ofstream(folder + "/card0/device/boot_vga") << "1\n";
   HostDisplayDevices::setDeviceFolder(folder.c_str());

   EXPECT_EQ(call({"initDisplayDeviceInfo"}), "");
   EXPECT_EQ(printed().front(), "Reading Display Device information...");
   // The ID 0x10de from the file appears in upper case without its 0x prefix.
   EXPECT_STREQ(Con::getVariable("$PCI_VEN"), "VEN_10DE");
   EXPECT_STREQ(Con::getVariable("$PCI_DEV"), "DEV_1C82");

   home.leave();
}
