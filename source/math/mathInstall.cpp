/*
 * Chooses the math routines to run with and puts them in place, logging progress to the console.
 * The script call mathInit passes on its words, which are turned into processor property bits and
 * then cut down to what the processor reports. The portable routines go in first and the SSE ones
 * last, so a later install can replace an earlier entry.
 */
#include "math/mathInstall.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "math/mMathRoutines.h"
#include "platform/platformString.h"
#include "platform/processor.h"

void Math::install(U32 flags)
{
   const U32 detected = Processor::getInfo().properties;
   // Bits the processor lacks drop out here, so a request for SSE on a processor without it ends
   // with the portable routines.
   const U32 use = flags != 0 ? flags & detected : detected;

   Con::print("Math Init:");
   Con::print("   Installing Standard C extensions");
   installPortableRoutines();
   Con::print("   Installing Assembly extensions");
   // Runs whatever flags holds, since no property bit guards it.
   installIntegerRoutines();
   if (use & ProcessorInfo::PropertyFPU)
   {
      Con::print("   Installing FPU extensions");
   }
   if (use & ProcessorInfo::PropertyMMX)
   {
      Con::print("   Installing MMX extensions");
      // This 64-bit build carries no 3DNow code: float products run in SSE registers on every
      // processor it runs on, so the portable product stays in place.
      if (use & ProcessorInfo::Property3DNow)
      {
         Con::print("   Installing 3DNow extensions");
      }
   }
   if (use & ProcessorInfo::PropertySSE)
   {
      Con::print("   Installing SSE extensions");
      installSSERoutines();
   }
   Con::print(" ");
}

void Math::installNamedExtensions(S32 count, const char* const* names)
{
   struct NamedExtension
   {
      const char* name;
      U32 flag;
   };
   static const NamedExtension Extensions[] = {
      {"C", ProcessorInfo::PropertyC},     {"FPU", ProcessorInfo::PropertyFPU},
      {"MMX", ProcessorInfo::PropertyMMX}, {"3DNOW", ProcessorInfo::Property3DNow},
      {"SSE", ProcessorInfo::PropertySSE},
   };

   // Starting from PropertyC means that a call with only unknown names asks for the portable
   // routines, not for detection.
   U32 flags = ProcessorInfo::PropertyC;
   for (S32 i = 0; i < count; ++i)
   {
      if (strCompareNoCase(names[i], "DETECT") == 0)
      {
         // Names already gathered are dropped, and those after DETECT are not looked at.
         install(0);
         return;
      }
      bool known = false;
      for (const NamedExtension& extension : Extensions)
      {
         if (strCompareNoCase(names[i], extension.name) == 0)
         {
            flags |= extension.flag;
            known = true;
            break;
         }
      }
      if (!known)
      {
         Con::print("Error: MathInit(): ignoring unknown math extension '%s'", names[i]);
      }
   }
   install(count == 0 ? 0 : flags);
}

ConsoleFunction(
   mathInit, void, 1, 10,
   "( extension ) Use the MathInit function to install a specified math extensions, or to detect "
   "and enable all extensions.\n"
   "@param extension Up to nine of C, FPU, MMX, 3DNOW, SSE and DETECT; none detects and enables "
   "all extensions.")
{
   // argv[0] is the function's own name, so mathInit("SSE") arrives with argc 2 and passes on one
   // name.
   Math::installNamedExtensions(argc - 1, argv + 1);
}

void registerMathInstallFunctions()
{
   ConsoleDeclare(mathInit);
}
