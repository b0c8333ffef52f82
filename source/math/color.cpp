#include "math/color.h"

#include "math/mMathFn.h"

namespace
{
   constexpr F32 ByteToUnit = 1.0f / 255.0f;

   F32 clampUnit(F32 value)
   {
      if (!(value >= 0.0f))
      {
         return 0.0f;
      }
      return value > 1.0f ? 1.0f : value;
   }

   // The low byte of the truncated value; a value with no 32-bit integer gives 0, the low byte
   // of the conversion's answer for it.
   U8 channelToByte(F32 channel)
   {
      return static_cast<U8>(static_cast<U32>(mTruncToS32(channel * 255.0f + 0.5f)) & 0xFF);
   }
}

void ColorF::clamp()
{
   red = clampUnit(red);
   green = clampUnit(green);
   blue = clampUnit(blue);
   alpha = clampUnit(alpha);
}

void ColorF::setFromColorI(const ColorI& color)
{
   red = color.red * ByteToUnit;
   green = color.green * ByteToUnit;
   blue = color.blue * ByteToUnit;
   alpha = color.alpha * ByteToUnit;
}

ColorI ColorI::fromColorF(const ColorF& color)
{
   return ColorI(channelToByte(color.red), channelToByte(color.green), channelToByte(color.blue),
                 channelToByte(color.alpha));
}
