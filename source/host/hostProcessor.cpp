/*
 * Answers processor questions from the cpuid and time-stamp instructions on x86; other builds get
 * false and 0. identify hands the request to an installed source first and asks the hardware only
 * when none is set, so a source takes over the whole answer.
 */
#include "host/hostProcessor.h"

#include "platform/platformMemory.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#endif

namespace
{
   bool (*sIdentificationSource)(char*, U32*, U32*) = nullptr;

#if defined(__x86_64__) || defined(__i386__)
   constexpr U32 ThreeDNowBit = 0x80000000u;

   bool identifyProcessor(char* vendor, U32* signature, U32* features)
   {
      // Zero when the identification flag of the flags register cannot be toggled.
      if (__get_cpuid_max(0, nullptr) == 0)
      {
         return false;
      }
      U32 eax, ebx, ecx, edx;
      __cpuid(0, eax, ebx, ecx, edx);
      // Leaf 0 spreads the text over ebx, edx and ecx in that order, four characters each;
      // alphabetical register order would scramble it.
      memCopy(vendor, &ebx, 4);
      memCopy(vendor + 4, &edx, 4);
      memCopy(vendor + 8, &ecx, 4);
      vendor[12] = '\0';

      __cpuid(1, eax, ebx, ecx, edx);
      *signature = eax & 0xFF0;
      *features = edx;

      // The highest extended leaf must lie above 0x80000000 before 0x80000001 may be read;
      // otherwise the features stay as leaf 1 gave them.
      if (static_cast<U32>(__get_cpuid_max(0x80000000u, nullptr)) > 0x80000000u)
      {
         __cpuid(0x80000001u, eax, ebx, ecx, edx);
         *features |= edx & ThreeDNowBit;
      }
      return true;
   }
#else
   bool identifyProcessor(char*, U32*, U32*)
   {
      return false;
   }
#endif
}

bool HostProcessor::identify(char* vendor, U32* signature, U32* features)
{
   if (sIdentificationSource != nullptr)
   {
      return sIdentificationSource(vendor, signature, features);
   }
   return identifyProcessor(vendor, signature, features);
}

U64 HostProcessor::readCycleCounter()
{
#if defined(__x86_64__) || defined(__i386__)
   return __rdtsc();
#else
   return 0;
#endif
}

void HostProcessor::setIdentificationSource(bool (*source)(char* vendor, U32* signature, U32* features))
{
   sIdentificationSource = source;
}
