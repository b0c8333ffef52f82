/*
 * Checks which math extensions get installed for a given processor and list of names. A fake
 * identification source feeds Processor::init a chosen vendor, signature and feature word; the
 * install functions then run, and the tests compare the console lines and the entries of
 * MathRoutineTable. The processor has to be identified before anything is installed. Source, table
 * and string table are shared by the whole process, so each test puts them back.
 */
#include "support/consoleCapture.h"

#include "core/stringTable.h"
#include "host/hostProcessor.h"
#include "math/mMathRoutines.h"
#include "math/mathInstall.h"
#include "platform/platformString.h"
#include "platform/processor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
   constexpr U32 FPU = BIT(0);
   constexpr U32 MMX = BIT(23);
   constexpr U32 SSE = BIT(25);
   constexpr U32 ThreeDNow = BIT(31);

   // The identification source is a plain function without an object, so its answers have to lie
   // in statics. identify must set them before Processor::init reads them.
   const char* sVendor;
   U32 sSignature;
   U32 sFeatures;

   bool fakeIdentification(char* vendor, U32* signature, U32* features)
   {
      // Copies without a length, so the caller's buffer must hold the name and its terminator: 13
      // bytes for the 12 letters of "GenuineIntel".
      strCopy(vendor, sVendor);
      *signature = sSignature;
      *features = sFeatures;
      return true;
   }

   const char* const Start[] = {"Math Init:", "   Installing Standard C extensions",
                                "   Installing Assembly extensions"};

   // Every install prints the three start lines, one line per extension and a closing line with a
   // single space, so an empty list stands for four lines.
   std::vector<std::string> installLines(std::initializer_list<const char*> extensionLines)
   {
      std::vector<std::string> lines(std::begin(Start), std::end(Start));
      lines.insert(lines.end(), extensionLines.begin(), extensionLines.end());
      lines.push_back(" ");
      return lines;
   }

   class MathInstall : public ::testing::Test
   {
   protected:
      // What the console prints during the test.
      ConsoleCapture mConsole;

      void SetUp() override
      {
         StringTable::create();
         HostProcessor::setIdentificationSource(fakeIdentification);
      }

      void TearDown() override
      {
         HostProcessor::setIdentificationSource(nullptr);
         // The routine table is global; without this, routines installed by one test would still
         // be there in the next.
         Math::installPortableRoutines();
         StringTable::destroy();
      }

      // The processor's time-stamp counter is left out, so identifying it takes no time.
      void identify(const char* vendor, U32 signature, U32 features)
      {
         sVendor = vendor;
         sSignature = signature;
         sFeatures = features;
         Processor::init();
         // Leaves out whatever identifying the processor printed, so a test sees only the lines of
         // the install.
         mConsole.clear();
      }

      std::vector<std::string> installNamed(std::initializer_list<const char*> names)
      {
         // Lets one test install several times and compare each run by itself.
         mConsole.clear();
         const std::vector<const char*> list(names);
         Math::installNamedExtensions(static_cast<S32>(list.size()), list.data());
         return mConsole.texts();
      }
   };

   TEST_F(MathInstall, EverythingDetectedIsInstalled)
   {
      identify("GenuineIntel", 0xF20, FPU | MMX | SSE);
      Math::install(0);
      EXPECT_EQ(mConsole.texts(), installLines({"   Installing FPU extensions", "   Installing MMX extensions",
                                              "   Installing SSE extensions"}));
      EXPECT_EQ(MathRoutineTable.mulDivSigned, mulDivS32);
      EXPECT_EQ(MathRoutineTable.mulDivUnsigned, mulDivU32);
   }

   TEST_F(MathInstall, RequestedExtensionsTheProcessorLacksAreSkipped)
   {
      identify("GenuineIntel", 0x540, FPU | MMX);
      // SSE is a known name but not among the features, so it is passed over without an error
      // line.
      EXPECT_EQ(installNamed({"MMX", "SSE"}), installLines({"   Installing MMX extensions"}));
   }

   TEST_F(MathInstall, ThreeDNowNeedsMMX)
   {
      identify("AuthenticAMD", 0x580, FPU | MMX | ThreeDNow);
      // The feature bit for MMX is set, but MMX was not requested, so 3DNow is left out too.
      // Letter case does not matter: "3dnow" and "3DNow" both count.
      EXPECT_EQ(installNamed({"3dnow"}), installLines({}));
      EXPECT_EQ(installNamed({"mmx", "3DNow"}),
                installLines({"   Installing MMX extensions", "   Installing 3DNow extensions"}));
   }

   TEST_F(MathInstall, UnknownNamesAreReportedAndDetectEndsTheList)
   {
      identify("AuthenticAMD", 0x6F0, FPU | MMX | SSE);
      // The error comes before the start lines, because names are checked before anything is
      // installed. "bar" gets no error, as nothing after DETECT is looked at.
      std::vector<std::string> expected = {"Error: MathInit(): ignoring unknown math extension 'foo'"};
      const std::vector<std::string> all = installLines(
         {"   Installing FPU extensions", "   Installing MMX extensions", "   Installing SSE extensions"});
      expected.insert(expected.end(), all.begin(), all.end());
      EXPECT_EQ(installNamed({"foo", "DETECT", "bar"}), expected);
      // No names at all means the same as DETECT, while "C" alone adds no extension.
      EXPECT_EQ(installNamed({}), all);
      EXPECT_EQ(installNamed({"C"}), installLines({}));
   }

   TEST_F(MathInstall, TheSSEProductIsInstalledOnlyWhenRequested)
   {
      identify("GenuineIntel", 0xF20, FPU | MMX | SSE);
      // Kept for comparison: FPU alone must leave this entry as it is, even though the processor
      // also reports SSE.
      const auto portable = MathRoutineTable.matrixMultiply;
      installNamed({"FPU"});
      EXPECT_EQ(MathRoutineTable.matrixMultiply, portable);
#if defined(__SSE__)
      // Compiled only where the compiler targets SSE; elsewhere the test ends with the FPU check.
      installNamed({"SSE"});
      EXPECT_NE(MathRoutineTable.matrixMultiply, portable);
#endif
   }
}
