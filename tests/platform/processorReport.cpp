/*
 * Checks the start-up report on the processor: its name, its speed and its features. The
 * identification and the timed second are replaced by functions that answer from file-level
 * variables; report() fills these, runs Processor::init() and returns the console lines. Other
 * tests ask the real processor, step a fake counter through the timing window, or call
 * Processor::identify() directly with a table of signatures. Processor names are interned, so the
 * string table must exist before any of this runs.
 */
#include "support/consoleCapture.h"

#include "core/stringTable.h"
#include "host/hostClock.h"
#include "host/hostProcessor.h"
#include "platform/platformString.h"
#include "platform/processor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
   // Positions of the features in the word that the identification source delivers.
   constexpr U32 FPU = BIT(0);
   constexpr U32 TSC = BIT(4);
   constexpr U32 MMX = BIT(23);
   constexpr U32 SSE = BIT(25);
   constexpr U32 ThreeDNow = BIT(31);

   // What the faked processor answers; with present false it cannot be identified at all and the
   // other fields are not read.
   struct Identification
   {
      bool present;
      const char* vendor;
      U32 signature;
      U32 features;
   };

   // Kept outside the fixture because the sources are plain functions and cannot reach its
   // members.
   Identification sIdentification;
   U32 sMeasuredMegahertz;

   bool fakeIdentification(char* vendor, U32* signature, U32* features)
   {
      // On failure the outputs are left untouched, so the caller has to rely on the result.
      if (!sIdentification.present)
      {
         return false;
      }
      strCopy(vendor, sIdentification.vendor);
      *signature = sIdentification.signature;
      *features = sIdentification.features;
      return true;
   }

   // The cycles of one second that the report turns back into the measured megahertz.
   U64 fakeSecond()
   {
      // The factor 1000 / 1001 makes the count slightly smaller than the plain product: 1466 MHz
      // gives 1464535465 cycles instead of 1466000000. Rounding to the nearest cycle instead of
      // cutting off keeps the error within half a cycle.
      return static_cast<U64>(std::llround(sMeasuredMegahertz * 1000000.0 * 1000.0 / 1001.0));
   }

   class ProcessorReport : public ::testing::Test
   {
   protected:
      // What the console prints during the test.
      ConsoleCapture mConsole;

      void SetUp() override
      {
         StringTable::create();
         HostProcessor::setIdentificationSource(fakeIdentification);
         Processor::setTimedSecondSource(fakeSecond);
         mConsole.clear();
      }

      void TearDown() override
      {
         // The sources are global, so they are put back here and later tests meet the real
         // processor again.
         Processor::setTimedSecondSource(nullptr);
         HostProcessor::setIdentificationSource(nullptr);
         StringTable::destroy();
      }

      // Both variables must be set before init(), which reads them through the sources. The
      // console is cleared so that only the lines of this run are returned.
      std::vector<std::string> report(const Identification& identification, U32 megahertz)
      {
         sIdentification = identification;
         sMeasuredMegahertz = megahertz;
         mConsole.clear();
         Processor::init();
         return mConsole.texts();
      }
   };

   TEST_F(ProcessorReport, ASpeedNearAThirdOfTwoHundredIsShownAsThatMultiple)
   {
      // The time stamp counter is among the features given but has no line of its own; it only
      // makes the timing possible.
      const std::vector<std::string> expected = {
         "Processor Init:", "   AMD K6-3, ~1.47 Ghz", "   FPU detected",
         "   MMX detected", "   3DNow detected",
      };
      // 22 x 66.67 is about 1466.7, so 1466 counts as exact: it is kept as measured, shown as 1.47
      // Ghz, and no line with a timed speed follows.
      EXPECT_EQ(report({true, "AuthenticAMD", 0x590, FPU | TSC | MMX | ThreeDNow}, 1466), expected);
      EXPECT_EQ(Processor::getInfo().mhz, 1466u);
      EXPECT_EQ(Processor::getInfo().type, 12);
   }

   TEST_F(ProcessorReport, RoundedSpeedsAddTheTimedSpeed)
   {
      const Identification pentium3 = {true, "GenuineIntel", 0x670, FPU | TSC | MMX | SSE};
      // 664 lies near 10 x 66.67, so 667 is shown and stored, and the measured speed gets a line
      // of its own.
      EXPECT_EQ(report(pentium3, 664),
                (std::vector<std::string>{"Processor Init:", "   Intel Pentium III, ~667 Mhz",
                                          "     (timed at roughly 664 Mhz)", "   FPU detected",
                                          "   MMX detected", "   SSE detected"}));
      EXPECT_EQ(Processor::getInfo().mhz, 667u);

      // From a thousand on, both speeds are printed in Ghz with two decimals: 1234 is rounded to
      // 1250 and shown as 1.25, and the timed line says 1.23.
      const std::vector<std::string> fast = report(pentium3, 1234);
      EXPECT_EQ(fast[1], "   Intel Pentium III, ~1.25 Ghz");
      EXPECT_EQ(fast[2], "     (timed at roughly 1.23 Ghz)");
      EXPECT_EQ(Processor::getInfo().mhz, 1250u);

      // 700 needs no rounding, so the feature lines follow directly.
      const std::vector<std::string> exact = report(pentium3, 700);
      EXPECT_EQ(exact[1], "   Intel Pentium III, ~700 Mhz");
      EXPECT_EQ(exact[2], "   FPU detected");
   }

   TEST_F(ProcessorReport, WithoutACounterOrAReadingTheSpeedIsUnknown)
   {
      // The features lack the time stamp counter, so the 1466 offered by the timing source must
      // not show up anywhere.
      EXPECT_EQ(report({true, "GenuineIntel", 0x540, FPU | MMX}, 1466),
                (std::vector<std::string>{"Processor Init:", "   Intel Pentium MMX, (Unknown) Mhz",
                                          "   FPU detected", "   MMX detected"}));
      // The stored speed is 200 here even though the report calls it unknown.
      EXPECT_EQ(Processor::getInfo().mhz, 200u);

      // Here the counter is present but the timed second yields no cycles, which counts as unknown
      // too.
      EXPECT_EQ(report({true, "GenuineIntel", 0xF00, FPU | TSC}, 0)[1], "   Intel Pentium 4, (Unknown) Mhz");
   }

   TEST_F(ProcessorReport, AProcessorWithoutIdentificationKeepsTheStartValues)
   {
      // Without an identification there are no feature lines either, and the timing source's 1466
      // is ignored.
      EXPECT_EQ(report({false, "", 0, 0}, 1466),
                (std::vector<std::string>{"Processor Init:", "   Unknown x86 Compatible, (Unknown) Mhz"}));
      EXPECT_EQ(Processor::getInfo().type, 0);
      EXPECT_EQ(Processor::getInfo().properties, U32(ProcessorInfo::PropertyC));
   }

   TEST_F(ProcessorReport, TheRealProcessorReportsItsOwnName)
   {
      // Only the identification becomes real; the timed second stays faked, so the test does not
      // depend on the machine's speed.
      HostProcessor::setIdentificationSource(nullptr);
      sMeasuredMegahertz = 2000;
      mConsole.clear();
      Processor::init();
      const ProcessorInfo& info = Processor::getInfo();
      ASSERT_GE(mConsole.texts().size(), 3u);
      // A search with rfind from position 0 succeeds only at the start of the line, so the name
      // must come first, directly followed by the comma.
      EXPECT_EQ(mConsole.texts()[1].rfind(std::string("   ") + info.name + ", ", 0), 0u);
      EXPECT_TRUE(info.properties & ProcessorInfo::PropertyC);
#if defined(__x86_64__)
      // Every 64-bit x86 processor has these.
      const U32 always = ProcessorInfo::PropertyFPU | ProcessorInfo::PropertyMMX |
                         ProcessorInfo::PropertySSE | ProcessorInfo::PropertyTimeStampCounter;
      EXPECT_EQ(info.properties & always, always);
#endif
   }

   // A counter in microseconds that stands still between steps and counts its reads; each read
   // moves it on by sCounterStep.
   S64 sCounter;
   S64 sCounterStep;
   U32 sCounterReads;

   // Returns the value from before the step, so the first read after setting sCounter gives
   // exactly what was set.
   S64 steppedCounter()
   {
      ++sCounterReads;
      const S64 now = sCounter;
      sCounter += sCounterStep;
      return now;
   }

   TEST_F(ProcessorReport, TheTimingWaitsOnlyForWhatIsLeftOfAWindowOpenedBefore)
   {
      struct Case
      {
         bool openedBefore;
         S64 workBeforeInit;
         // Counts only the reads made by init(), not the one with which startTiming() opens the
         // window.
         U32 readsInInit;
      };
      // The window lasts 250 microseconds; the counter moves by 100 at each read.
      const Case cases[] = {
         {true, 5000, 1}, // start-up work longer than the window: no wait
         {true, 100, 2},  // 200 of 250 passed at the first read, 300 at the second
         {false, 0, 4},   // init opens the window itself and waits for all of it
      };
      // The faked second would skip the timing altogether; without it init() measures with the
      // counter set below.
      Processor::setTimedSecondSource(nullptr);
      // One million counts per second make one count a microsecond.
      HostClock::setCounterSource(steppedCounter, 1000000);
      sCounterStep = 100;
      for (const Case& c : cases)
      {
         sCounter = 0;
         // Opening the window reads 0 and moves the counter to 100. With 100 of work the first
         // read in init() gives 200, which is short of 250, and the second gives 300. Without this
         // call init() reads 0, 100, 200 and 300, hence four reads.
         if (c.openedBefore)
         {
            Processor::startTiming();
         }
         sCounter += c.workBeforeInit;
         // Reset after the window was opened, so that this read is left out.
         sCounterReads = 0;
         report({true, "GenuineIntel", 0xF00, FPU | TSC}, 0);
         EXPECT_EQ(sCounterReads, c.readsInInit) << c.openedBefore << " " << c.workBeforeInit;
      }
      // TearDown() does not restore the counter, so it has to be done here.
      HostClock::setCounterSource(nullptr, 0);
   }

   // One processor as identify() is told of it, followed by the type, name and properties it must
   // arrive at.
   struct IdentifyCase
   {
      const char* vendor;
      U32 signature;
      U32 features;
      S32 type;
      const char* name;
      U32 properties;
   };

   TEST(ProcessorIdentification, VendorsFamiliesAndModels)
   {
      const U32 C = ProcessorInfo::PropertyC;
      // In a signature the third hexadecimal digit from the right is the family and the second the
      // model: 0x6B0 is family 6, model 11. Each vendor has rows for known models and one for a
      // model or family it does not know. Features are passed on as properties, subject to the
      // vendor limits noted in the rows.
      const IdentifyCase cases[] = {
         {"GenuineIntel", 0x400, 0, 2, "Intel 486 class", C},
         {"GenuineIntel", 0x520, FPU, 3, "Intel Pentium", C | ProcessorInfo::PropertyFPU},
         {"GenuineIntel", 0x540, MMX, 4, "Intel Pentium MMX", C | ProcessorInfo::PropertyMMX},
         {"GenuineIntel", 0x580, 0, 3, "Intel (unknown, Pentium family)", C},
         {"GenuineIntel", 0x610, 0, 5, "Intel Pentium Pro", C},
         {"GenuineIntel", 0x650, 0, 6, "Intel Pentium II", C},
         {"GenuineIntel", 0x660, 0, 7, "Intel Pentium Celeron", C},
         {"GenuineIntel", 0x6B0, SSE, 8, "Intel Pentium III", C | ProcessorInfo::PropertySSE},
         {"GenuineIntel", 0x690, 0, 5, "Intel (unknown, Pentium Pro/II/III family)", C},
         {"GenuineIntel", 0xF20, TSC, 9, "Intel Pentium 4", C | ProcessorInfo::PropertyTimeStampCounter},
         {"GenuineIntel", 0x300, ThreeDNow, 1, "Intel (unknown)", C}, // 3DNow counts for AMD only
         {"genuineINTEL", 0x400, 0, 2, "Intel 486 class", C},         // vendors ignore case
         {"AuthenticAMD", 0x530, 0, 12, "AMD K5", C},
         {"AuthenticAMD", 0x570, 0, 10, "AMD K6", C},
         {"AuthenticAMD", 0x580, ThreeDNow, 11, "AMD K6-2", C | ProcessorInfo::Property3DNow},
         {"AuthenticAMD", 0x590, 0, 12, "AMD K6-3", C}, // the same type as the K5
         {"AuthenticAMD", 0x6F0, SSE, 13, "AMD Athlon", C | ProcessorInfo::PropertySSE},
         {"AuthenticAMD", 0xF00, 0, 14, "AMD (unknown)", C},
         {"CyrixInstead", 0x440, 0, 16, "Cyrix Media GX", C},
         {"CyrixInstead", 0x520, 0, 15, "Cyrix 6x86", C},
         {"CyrixInstead", 0x540, 0, 18, "Cyrix GXm", C},
         {"CyrixInstead", 0x600, SSE, 17, "Cyrix 6x86mx/MII", C}, // SSE counts for Intel and AMD only
         {"CyrixInstead", 0x610, 0, 19, "Cyrix (unknown)", C},
         {"SomeOtherChip", 0x600, FPU, 0, "Unknown x86 Compatible", C | ProcessorInfo::PropertyFPU},
      };
      // This test has no fixture, so it makes the string table itself and removes it at the end.
      StringTable::create();
      for (const IdentifyCase& c : cases)
      {
         ProcessorInfo info;
         // A fresh record for each row, with the name that an unknown vendor must still have
         // afterwards.
         info.name = StringTable::insert("Unknown x86 Compatible");
         Processor::identify(c.signature, info, c.vendor, c.features);
         EXPECT_EQ(info.type, c.type) << c.vendor << " " << c.signature;
         EXPECT_STREQ(info.name, c.name) << c.vendor << " " << c.signature;
         // Compares pointers, not text: the name must be the table's own copy.
         EXPECT_EQ(info.name, StringTable::insert(c.name)) << "interned";
         EXPECT_EQ(info.properties, c.properties) << c.vendor << " " << c.signature;
      }
      StringTable::destroy();
   }
}
