// Script functions of the 2D layer that belong to no class: its version, the texture limit, bit
// masks, the smaller and larger of two numbers, the scene new objects join, and assertions.
#include "O2D/o2dArgumentReaders.h"
#include "O2D/o2dSceneGraph.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "core/utility.h"
#include "platform/platformAssert.h"
#include "platform/platformString.h"
#include "sim/simManager.h"
#include "windows/glFunctions.h"

namespace
{
   // A bit position of any value names one of the 32 bits: it is taken as unsigned, modulo 32,
   // so that no shift is ever wider than the mask.
   U32 bitValue(const char* position)
   {
      // Position 35 gives 35 % 32 = 3 and so the mask 8; position -1 wraps to 4294967295, whose
      // remainder 31 gives the top bit.
      return 1U << (U32(strToInt(position)) % 32);
   }

   // The mask stays 0 when the text holds no number. The unsigned format also takes a leading
   // minus and wraps it, so a mask handed out as a negative S32 comes back with the same 32 bits.
   U32 readMask(const char* text)
   {
      U32 mask = 0;
      strScan(text, "%u", &mask);
      return mask;
   }

   // Masks leave as unsigned text because bit 31 would turn an S32 negative. The largest value,
   // 4294967295, needs ten digits and a terminator, which fits the 16 bytes.
   const char* formatUnsigned(U32 value)
   {
      char* text = Con::allocReturnBuffer(16);
      strFormat(text, 16, "%u", value);
      return text;
   }
}

ConsoleFunction(getO2DVersion, const char*, 1, 1, "() The version of the 2D layer.")
{
   return "v1.7.5";
}

ConsoleFunction(getO2DMaxTextureSize, S32, 1, 1, "() The largest texture side the renderer takes, 0 without one.")
{
   // Stays 0 when the query writes nothing, which is how a missing renderer shows in the result.
   GLint size = 0;
   glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
   return S32(size);
}

ConsoleFunction(bit, const char*, 2, 2, "(bit) The mask of that one bit.")
{
   return formatUnsigned(bitValue(argv[1]));
}

ConsoleFunction(bitInverse, const char*, 2, 2, "(bit) The mask of every bit but that one.")
{
   return formatUnsigned(~bitValue(argv[1]));
}

ConsoleFunction(addBitToMask, S32, 3, 3, "(mask, bit) The mask with the bit set.")
{
   // Mask 5 with bit 1 gives 5 | 2 = 7. With bit 31 set the S32 result is negative, and readMask
   // accepts it again.
   return S32(readMask(argv[1]) | bitValue(argv[2]));
}

ConsoleFunction(removeBitFromMask, S32, 3, 3, "(mask, bit) The mask with the bit cleared.")
{
   // Mask 7 without bit 1 gives 7 & ~2 = 5; a bit that is already clear stays clear.
   return S32(readMask(argv[1]) & ~bitValue(argv[2]));
}

ConsoleFunction(bits, const char*, 2, 2, "(\"bit bit ...\") The mask of the listed bits.")
{
   const U32 count = getStringElementCount(argv[1]);
   if (count == 0)
   {
      Con::warn("bits() - Invalid number of parameters!");
      return "0";
   }
   U32 mask = 0;
   for (U32 index = 0; index < count; index++)
   {
      // Combining with "or" lets a position repeat without harm: "0 2 2" gives 1 | 4 | 4 = 5.
      mask |= bitValue(getStringElement(argv[1], index));
   }
   return formatUnsigned(mask);
}

ConsoleFunction(o2dGetMin, F32, 3, 3, "(a, b) The smaller number.")
{
   // Both numbers pass through F32, so whole numbers beyond 16777216 may be rounded.
   return mMinF(strToFloat(argv[1]), strToFloat(argv[2]));
}

ConsoleFunction(o2dGetMax, F32, 3, 3, "(a, b) The larger number.")
{
   return mMaxF(strToFloat(argv[1]), strToFloat(argv[2]));
}

ConsoleFunction(o2dBeginScene, void, 1, 2,
                "(sceneGraph) Scene objects registered outside any scene join this one from now on.")
{
   const char* name = argc > 1 ? argv[1] : "";
   auto* graph = dynamic_cast<o2dSceneGraph*>(Sim::findObject(name));
   // Set even when the lookup failed or found an object of another class: the earlier default is
   // then dropped, and new objects join no scene instead of the previous one.
   o2dSceneGraph::setDefaultSceneGraph(graph);
   if (!graph)
   {
      Con::warn("o2dBeginScene() - Couldn't find/Invalid Scene-Graph Object '%s'.", name);
   }
}

ConsoleFunction(o2dEndScene, void, 1, 1, "() New scene objects no longer join a scene by themselves.")
{
   // Scenes don't nest: this clears the default and brings back no scene set by an earlier
   // o2dBeginScene.
   o2dSceneGraph::setDefaultSceneGraph(nullptr);
}

ConsoleFunction(o2dAssert, void, 3, 3, "(condition, message) Does nothing.")
{
}

ConsoleFunction(o2dAssertISV, void, 3, 3, "(condition, message) Ends the program with the message when false.")
{
   // The place this check has always reported, whatever script made it.
   constexpr U32 ReportedLine = 184;
   // A true condition ends the test before processAssert is called; after a false one, its result
   // decides whether the debugger break follows.
   if (!strToBool(argv[1]) && PlatformAssert::processAssert(argv[2], ReportedLine, "o2dUtility"))
   {
      Platform::debugBreak();
   }
}

// Declares each script function defined above, between the begin and end of one console group.
void registerO2DUtilityFunctions()
{
   ConsoleGroupBegin(o2dUtility, "O2D Utility functions.");
   ConsoleDeclare(getO2DVersion);
   ConsoleDeclare(getO2DMaxTextureSize);
   ConsoleDeclare(bit);
   ConsoleDeclare(bitInverse);
   ConsoleDeclare(addBitToMask);
   ConsoleDeclare(removeBitFromMask);
   ConsoleDeclare(bits);
   ConsoleDeclare(o2dGetMin);
   ConsoleDeclare(o2dGetMax);
   ConsoleDeclare(o2dBeginScene);
   ConsoleDeclare(o2dEndScene);
   ConsoleDeclare(o2dAssert);
   ConsoleDeclare(o2dAssertISV);
   ConsoleGroupEnd(o2dUtility);
}
