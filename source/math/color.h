#pragma once
// The two colour values: ColorF with float channels, nominally 0 to 1, for arithmetic and
// fields; ColorI with one byte per channel, in the order red, green, blue, alpha, for pixels
// and files.

#include "platform/types.h"

class ColorI;

class ColorF
{
public:
   constexpr ColorF() = default;
   constexpr ColorF(F32 r, F32 g, F32 b, F32 a = 1.0f) : red(r), green(g), blue(b), alpha(a) {}

   // Every channel into [0, 1]; a NaN channel becomes 0.
   void clamp();
   // Each byte scaled by 1/255.
   void setFromColorI(const ColorI& color);

   bool operator==(const ColorF&) const = default;

   F32 red = 0.0f;
   F32 green = 0.0f;
   F32 blue = 0.0f;
   F32 alpha = 0.0f;
};

class ColorI
{
public:
   constexpr ColorI() = default;
   constexpr ColorI(U8 r, U8 g, U8 b, U8 a = 255) : red(r), green(g), blue(b), alpha(a) {}

   // Each channel becomes truncate(channel * 255 + 0.5) with only its low 8 bits kept, so a
   // channel outside [0, 1] wraps (1.2 gives 50): ColorF::clamp first where that matters.
   static ColorI fromColorF(const ColorF& color);

   bool operator==(const ColorI&) const = default;

   U8 red = 0;
   U8 green = 0;
   U8 blue = 0;
   U8 alpha = 0;
};
