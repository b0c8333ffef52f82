/*
 * Identifies the processor, measures its clock rate and prints both with the extensions found.
 * Processor::init drives this: it resets sInfo, lets identify fill in the type, name and property
 * bits, then calls reportSpeed, which times the processor only when those bits allow it. The
 * timing window sWindow may be opened earlier by startTiming and is used up by the next
 * measurement. getInfo returns a reference to the same sInfo, so its values count only once init
 * has run.
 */
#include "platform/processor.h"

#include "console/console.h"
#include "dgl/bitmapRoutines.h"
#include "host/hostClock.h"
#include "host/hostProcessor.h"
#include "math/mMathFn.h"
#include "platform/platformString.h"

namespace
{
   // The mhz value when no speed could be measured.
   constexpr U32 UnknownSpeed = 200;
   constexpr S64 TimedWindowMicroseconds = 250;

   // Feature bits of the identification.
   constexpr U32 FeatureFPU = BIT(0);
   constexpr U32 FeatureTimeStampCounter = BIT(4);
   constexpr U32 FeatureMMX = BIT(23);
   constexpr U32 FeatureSSE = BIT(25);
   constexpr U32 Feature3DNow = BIT(31);

   ProcessorInfo sInfo;
   U64 (*sTimedSecondSource)() = nullptr;

   struct ProcessorName
   {
      S32 type;
      const char* name;
   };

   // Family and model are four-bit fields, so each runs from 0 to 15. Signature 0x683 gives family
   // 6 and model 8, which is type 8, Intel Pentium III. A model not listed in families 5 and 6
   // still gets a type of that family: family 5 with model 7 becomes type 3.
   ProcessorName intelName(U32 family, U32 model)
   {
      switch (family)
      {
         case 4:
            return {2, "Intel 486 class"};
         case 5:
            if (model >= 1 && model <= 3)
            {
               return {3, "Intel Pentium"};
            }
            if (model == 4)
            {
               return {4, "Intel Pentium MMX"};
            }
            return {3, "Intel (unknown, Pentium family)"};
         case 6:
            switch (model)
            {
               case 1:
                  return {5, "Intel Pentium Pro"};
               case 3:
               case 5:
                  return {6, "Intel Pentium II"};
               case 6:
                  return {7, "Intel Pentium Celeron"};
               case 7:
               case 8:
               case 10:
               case 11:
                  return {8, "Intel Pentium III"};
               default:
                  return {5, "Intel (unknown, Pentium Pro/II/III family)"};
            }
         case 15:
            return {9, "Intel Pentium 4"};
         default:
            return {1, "Intel (unknown)"};
      }
   }

   // The models of family 5 are tested in rising order, so each test relies on the ones before it:
   // model 6 fails the first and stops at AMD K6. Families other than 5 and 6, such as 15, end as
   // type 14.
   ProcessorName amdName(U32 family, U32 model)
   {
      if (family == 5)
      {
         if (model <= 3)
         {
            return {12, "AMD K5"};
         }
         if (model <= 7)
         {
            return {10, "AMD K6"};
         }
         if (model == 8)
         {
            return {11, "AMD K6-2"};
         }
         return {12, "AMD K6-3"};
      }
      if (family == 6)
      {
         return {13, "AMD Athlon"};
      }
      return {14, "AMD (unknown)"};
   }

   // Compares the whole signature, the low four bits included, instead of family and model.
   ProcessorName cyrixName(U32 signature)
   {
      switch (signature)
      {
         case 0x440:
            return {16, "Cyrix Media GX"};
         case 0x520:
            return {15, "Cyrix 6x86"};
         case 0x540:
            return {18, "Cyrix GXm"};
         case 0x600:
            return {17, "Cyrix 6x86mx/MII"};
         default:
            return {19, "Cyrix (unknown)"};
      }
   }

   void setName(ProcessorInfo& info, const ProcessorName& name)
   {
      info.type = name.type;
      info.name = StringTable::insert(name.name);
   }

   // The window over which the processor is timed: the clock it is read on, that clock's counts
   // per second and the window's length in them, and the clock and the cycle counter where it
   // opened.
   struct TimingWindow
   {
      bool open = false;
      S64 (*readClock)() = nullptr;
      S64 frequency = 0;
      S64 length = 0;
      S64 startTime = 0;
      U64 startCycles = 0;
   };

   TimingWindow sWindow;

   // Counts the cycles of the timing window on the high-resolution counter and scales them to one
   // second; without that counter the millisecond clock times a whole second. Start-up opens the
   // window before the work that precedes the report, so the wait here is only for what is left
   // of it, usually nothing.
   U64 countCyclesOfOneSecond()
   {
      if (sTimedSecondSource != nullptr)
      {
         return sTimedSecondSource();
      }
      if (!sWindow.open)
      {
         Processor::startTiming();
      }
      // Closing the window makes the next measurement open a fresh one.
      sWindow.open = false;
      S64 elapsed = 0;
      do
      {
         // The loop leaves elapsed at least as large as length, which startTiming keeps above 0,
         // so the division below is defined. A window that ran longer than planned is scaled by
         // its real length: 7,500,000 cycles in 25,000 counts of a 10,000,000 Hz clock give
         // 3,000,000,000.
         elapsed = sWindow.readClock() - sWindow.startTime;
      } while (elapsed < sWindow.length);
      const U64 cycles = HostProcessor::readCycleCounter() - sWindow.startCycles;
      return static_cast<U64>(static_cast<F64>(cycles) * static_cast<F64>(sWindow.frequency) /
                              static_cast<F64>(elapsed));
   }

   // Makes the measured speed the nearest multiple of 50, unless the nearest multiple of
   // 200 / 3 is closer; the latter's 666 is shown as 667.
   U32 roundedSpeed(U32 measured)
   {
      const S32 u = static_cast<S32>(measured);
      // Adding half a step before the integer division rounds to the nearest: 730 gives 755 / 50 *
      // 50 = 750.
      const S32 byFifty = (u + 25) / 50 * 50;
      // For 730 this is 2290 / 200 = 11, and 11 * 200 / 3 = 733. That is 3 away, against 20 for
      // 750, so 733 is returned.
      const S32 thirds = (3 * u + 100) / 200;
      const S32 byThirds = thirds * 200 / 3;
      const S32 fiftyDistance = byFifty > u ? byFifty - u : u - byFifty;
      const S32 thirdsDistance = byThirds > u ? byThirds - u : u - byThirds;
      // A tie goes to the thirds: 683 is 17 away from both 700 and 666 and is reported as 667.
      if (fiftyDistance >= thirdsDistance)
      {
         return thirds == 10 ? 667 : static_cast<U32>(byThirds);
      }
      return static_cast<U32>(byFifty);
   }

   // Needs the name and property bits in info, so identify has to run before it.
   void reportSpeed(ProcessorInfo& info)
   {
      const U32 needed = ProcessorInfo::PropertyTimeStampCounter | ProcessorInfo::PropertyFPU;
      U32 measured = 0;
      if ((info.properties & needed) == needed)
      {
         // Scales to MHz, adds a tenth of a percent and rounds by the 0.5: 3,000,000,000 cycles
         // give 3003.5, cut to 3003, which roundedSpeed turns into 3000.
         const F64 megahertz = static_cast<F64>(countCyclesOfOneSecond()) * 1001.0 / 1000.0 / 1000000.0 + 0.5;
         // The U16 cast keeps measured at 65,535 or below, so 3 * u in roundedSpeed fits an S32.
         measured = static_cast<U16>(static_cast<U32>(mTruncToS32(megahertz)));
      }
      if (measured == 0)
      {
         Con::print("   %s, (Unknown) Mhz", info.name);
         info.mhz = UnknownSpeed;
         return;
      }

      const U32 reported = roundedSpeed(measured);
      if (reported < 1000)
      {
         Con::print("   %s, ~%d Mhz", info.name, static_cast<S32>(reported));
      }
      else
      {
         Con::print("   %s, ~%.2f Ghz", info.name, reported / 1000.0);
      }
      if (reported != measured)
      {
         if (measured < 1000)
         {
            Con::print("     (timed at roughly %d Mhz)", static_cast<S32>(measured));
         }
         else
         {
            Con::print("     (timed at roughly %.2f Ghz)", measured / 1000.0);
         }
      }
      info.mhz = reported;
   }
}

void Processor::init()
{
   Con::print("Processor Init:");
   // A fresh ProcessorInfo drops the bits of an earlier init, because identify only adds bits.
   sInfo = ProcessorInfo();
   sInfo.name = StringTable::insert("Unknown x86 Compatible");

   // Twelve characters, as in GenuineIntel, and the terminator.
   char vendor[13];
   U32 signature;
   U32 features;
   // When identification fails, the default name and PropertyC remain, so reportSpeed skips the
   // timing and sets 200.
   if (HostProcessor::identify(vendor, &signature, &features))
   {
      identify(signature, sInfo, vendor, features);
   }

   reportSpeed(sInfo);
   if (sInfo.properties & ProcessorInfo::PropertyFPU)
   {
      Con::print("   FPU detected");
   }
   if (sInfo.properties & ProcessorInfo::PropertyMMX)
   {
      Con::print("   MMX detected");
   }
   if (sInfo.properties & ProcessorInfo::Property3DNow)
   {
      Con::print("   3DNow detected");
   }
   if (sInfo.properties & ProcessorInfo::PropertySSE)
   {
      Con::print("   SSE detected");
   }
   installBitmapRoutines();
}

void Processor::installBitmapRoutines()
{
   gBitmapRoutines.extrudeMipLevel5551 = extrudeMipLevel5551;
   gBitmapRoutines.extrudeMipLevelRGB = extrudeMipLevelRGB;
}

// Adds to info.properties without clearing it, so old bits survive. FPU, time stamp counter and
// MMX are taken from any vendor, SSE from Intel and AMD, and 3DNow from AMD alone.
void Processor::identify(U32 signature, ProcessorInfo& info, const char* vendor, U32 features)
{
   if (features & FeatureFPU)
   {
      info.properties |= ProcessorInfo::PropertyFPU;
   }
   if (features & FeatureTimeStampCounter)
   {
      info.properties |= ProcessorInfo::PropertyTimeStampCounter;
   }
   if (features & FeatureMMX)
   {
      info.properties |= ProcessorInfo::PropertyMMX;
   }

   // Bits 8 to 11 hold the family and bits 4 to 7 the model: 0xF29 splits into 15 and 2.
   const U32 family = (signature >> 8) & 0xF;
   const U32 model = (signature >> 4) & 0xF;
   if (strCompareNoCase(vendor, "GenuineIntel") == 0)
   {
      if (features & FeatureSSE)
      {
         info.properties |= ProcessorInfo::PropertySSE;
      }
      setName(info, intelName(family, model));
   }
   else if (strCompareNoCase(vendor, "AuthenticAMD") == 0)
   {
      if (features & Feature3DNow)
      {
         info.properties |= ProcessorInfo::Property3DNow;
      }
      if (features & FeatureSSE)
      {
         info.properties |= ProcessorInfo::PropertySSE;
      }
      setName(info, amdName(family, model));
   }
   else if (strCompareNoCase(vendor, "CyrixInstead") == 0)
   {
      setName(info, cyrixName(signature));
   }
}

const ProcessorInfo& Processor::getInfo()
{
   return sInfo;
}

void Processor::startTiming()
{
   sWindow.frequency = HostClock::getCounterFrequency();
   sWindow.readClock = HostClock::getCounter;
   // A 10,000,000 Hz counter gives 2,500 counts. Below 4,000 Hz the integer division gives 0, and
   // the millisecond clock takes over with a full second.
   sWindow.length = sWindow.frequency * TimedWindowMicroseconds / 1000000;
   if (sWindow.frequency <= 0 || sWindow.length <= 0)
   {
      sWindow.frequency = 1000;
      sWindow.readClock = []() -> S64 { return static_cast<S64>(HostClock::getMonotonicMilliseconds()); };
      sWindow.length = 1000;
   }
   // The clock is read before the cycle counter, in the same order as at the end of the window, so
   // the gap between the two reads largely cancels out.
   sWindow.startTime = sWindow.readClock();
   sWindow.startCycles = HostProcessor::readCycleCounter();
   sWindow.open = true;
}

// With a source set, countCyclesOfOneSecond returns before it touches the window, so an open
// window stays open.
void Processor::setTimedSecondSource(U64 (*cyclesPerSecond)())
{
   sTimedSecondSource = cyclesPerSecond;
}
