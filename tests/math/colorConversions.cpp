#include "math/color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(ColorConversions, FloatChannelsBecomeBytesByRoundingAndKeepingTheLowByte)
{
   struct Case
   {
      F32 channel;
      U8 byte;
   };
   const Case cases[] = {
      {0.0f, 0},          // 0.5 truncated
      {1.0f, 255},        // 255.5 truncated
      {0.5f, 128},        // 127.5 + 0.5
      {0.25f, 64},        // 63.75 + 0.5
      {1.0f / 255.0f, 1}, // the step of one byte
      {0.001f, 0},        // below half a step
      {1.2f, 50},         // 306 wraps to its low byte
      {2.0f, 254},        // 510
      {-0.2f, 206},       // -50 truncated towards zero, then its low byte
      {NAN, 0},           // no integer: 0
      {INFINITY, 0},      // no integer: 0
      {-INFINITY, 0},     // no integer: 0
      {1e20f, 0},         // beyond 32 bits: 0
   };
   for (const Case& c : cases)
   {
      const ColorI color = ColorI::fromColorF(ColorF(c.channel, 0.0f, 0.0f, c.channel));
      EXPECT_EQ(color.red, c.byte) << c.channel;
      EXPECT_EQ(color.alpha, c.byte) << c.channel;
   }
}

TEST(ColorConversions, ClampingFirstAvoidsTheWrap)
{
   ColorF color(1.2f, -0.5f, 0.5f, NAN);
   color.clamp();
   EXPECT_EQ(color, ColorF(1.0f, 0.0f, 0.5f, 0.0f));
   EXPECT_EQ(ColorI::fromColorF(color), ColorI(255, 0, 128, 0));
}

TEST(ColorConversions, BytesBecomeFloatChannelsScaledBy1Over255)
{
   ColorF color;
   color.setFromColorI(ColorI(0, 255, 51, 128));
   EXPECT_EQ(color.red, 0.0f);
   EXPECT_EQ(color.green, 1.0f);
   EXPECT_FLOAT_EQ(color.blue, 0.2f);
   EXPECT_FLOAT_EQ(color.alpha, 128.0f / 255.0f);

   // Every byte survives the way to a float channel and back.
   for (U32 byte = 0; byte < 256; ++byte)
   {
      ColorF channel;
      channel.setFromColorI(ColorI(static_cast<U8>(byte), 0, 0, 0));
      EXPECT_EQ(ColorI::fromColorF(channel).red, byte);
   }
}

TEST(ColorConversions, DefaultAndShortConstructors)
{
   EXPECT_EQ(ColorI(), ColorI(0, 0, 0, 0));
   EXPECT_EQ(ColorI(1, 2, 3), ColorI(1, 2, 3, 255));
   EXPECT_EQ(ColorF(), ColorF(0, 0, 0, 0));
   EXPECT_EQ(ColorF(0.1f, 0.2f, 0.3f), ColorF(0.1f, 0.2f, 0.3f, 1.0f));
}
