/*
 * Checks how Host::setInputDataFormat hands out data offsets to the objects of a mouse and a
 * keyboard. Each test creates a device, sets a format and lists the device's objects again to see
 * which offset each one now reports. The input system has to be open before a device is created,
 * so the fixture opens it before each test and closes it afterwards. Whether the format was
 * accepted also decides whether the device can be acquired.
 */
#include "host/hostInputDevices.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

// A data format names a device's objects by kind and type word and gives each the offset of its
// data; the offsets are what a device's objects then report.
namespace
{
   // What an object reports when the current format does not name it.
   constexpr U32 NoOffset = 0xFFFFFFFF;

   class InputDataFormat : public testing::Test
   {
   protected:
      void SetUp() override { ASSERT_TRUE(Host::openInputDevices()); }
      void TearDown() override { Host::closeInputDevices(); }

      // Only the type is filled in and the rest of the instance stays zero. The result is the
      // device's number; callers check that it is not negative before they use it.
      static S32 createDevice(U8 deviceType)
      {
         Host::InputDeviceInstance instance = {};
         instance.deviceType = deviceType;
         return Host::createInputDevice(instance);
      }

      static std::vector<Host::InputObjectDescription> objectsOf(S32 device)
      {
         std::vector<Host::InputObjectDescription> objects;
         // The callback captures nothing, so that it can be passed as a plain function; the vector
         // reaches it through the untyped last argument.
         Host::enumerateInputObjects(
            device,
            [](const Host::InputObjectDescription& object, void* into)
            { static_cast<std::vector<Host::InputObjectDescription>*>(into)->push_back(object); },
            &objects);
         return objects;
      }

      // Each object's offset by its type word.
      static std::map<U32, U32> offsetsOf(S32 device)
      {
         std::map<U32, U32> offsets;
         for (const Host::InputObjectDescription& object : objectsOf(device))
         {
            offsets[object.typeWord] = object.offset;
         }
         return offsets;
      }
   };

   // The type word has the kind of object in its low bits and the instance number from bit 8 up,
   // so axis 2 adds 0x200 to the bits for a relative axis.
   constexpr U32 mouseAxis(U32 instance)
   {
      return Host::RelativeAxisBits | (instance << 8);
   }

   constexpr U32 mouseButton(U32 instance)
   {
      return Host::PushButtonBits | (instance << 8);
   }
}

TEST_F(InputDataFormat, EachObjectTakesTheOffsetOfTheLastEntryNamingItsKindAndTypeWord)
{
   const S32 mouse = createDevice(Host::MouseInputDevice);
   ASSERT_GE(mouse, 0);
   // The X axis is named twice, first at 0 and then at 8, and the later entry wins. The entries
   // that match no object are passed over and do not make the call fail.
   const Host::InputObjectDescription format[] = {
      {Host::ButtonObject, mouseButton(2), 20},
      {Host::XAxisObject, mouseAxis(0), 0},
      // The same type word with another kind names nothing.
      {Host::KeyObject, mouseButton(0), 30},
      {Host::YAxisObject, mouseAxis(1), 4},
      // A type word the mouse does not have.
      {Host::ButtonObject, mouseButton(9), 31},
      {Host::XAxisObject, mouseAxis(0), 8},
      {Host::ButtonObject, mouseButton(0), 16},
   };
   ASSERT_EQ(Host::setInputDataFormat(mouse, format, 7, 32), Host::InputOk);
   // The whole maps are compared, so the mouse must have exactly these eight objects, three axes
   // and five buttons, with nothing missing or added.
   const std::map<U32, U32> expected = {
      {mouseAxis(0), 8},  {mouseAxis(1), 4},     {mouseAxis(2), NoOffset},   {mouseButton(0), 16},
      {mouseButton(1), NoOffset}, {mouseButton(2), 20}, {mouseButton(3), NoOffset}, {mouseButton(4), NoOffset},
   };
   EXPECT_EQ(offsetsOf(mouse), expected);

   // A new format starts over: objects it does not name have no offset.
   const Host::InputObjectDescription second[] = {{Host::ZAxisObject, mouseAxis(2), 0}};
   ASSERT_EQ(Host::setInputDataFormat(mouse, second, 1, 4), Host::InputOk);
   // The offsets 8, 4, 16 and 20 from the first format must be gone.
   for (const auto& [typeWord, offset] : offsetsOf(mouse))
   {
      EXPECT_EQ(offset, typeWord == mouseAxis(2) ? 0u : NoOffset) << typeWord;
   }
}

TEST_F(InputDataFormat, AnOffsetOutsideTheDataStopsTheFormatThereAndLeavesTheDeviceUnformatted)
{
   const S32 mouse = createDevice(Host::MouseInputDevice);
   ASSERT_GE(mouse, 0);
   const Host::InputObjectDescription format[] = {
      {Host::XAxisObject, mouseAxis(0), 0},
      {Host::ButtonObject, mouseButton(0), 8},
      {Host::YAxisObject, mouseAxis(1), 4},
   };
   // The data is 8 bytes long, so offset 8 is the first one outside it. The X axis before it keeps
   // its 0, while the Y axis after it is not reached although its own offset of 4 would fit.
   EXPECT_EQ(Host::setInputDataFormat(mouse, format, 3, 8), Host::InputInvalidParam);
   const std::map<U32, U32> offsets = offsetsOf(mouse);
   EXPECT_EQ(offsets.at(mouseAxis(0)), 0u);
   EXPECT_EQ(offsets.at(mouseButton(0)), NoOffset);
   EXPECT_EQ(offsets.at(mouseAxis(1)), NoOffset);
   // The one offset already given out does not make the device usable: without a complete format
   // it cannot be acquired.
   EXPECT_EQ(Host::acquireInputDevice(mouse), Host::InputInvalidParam);
}

TEST_F(InputDataFormat, EveryKeyOfTheKeyboardFindsItsEntryInAnyOrder)
{
   const S32 keyboard = createDevice(Host::KeyboardInputDevice);
   ASSERT_GE(keyboard, 0);
   const std::vector<Host::InputObjectDescription> objects = objectsOf(keyboard);
   // Keeps the loops below from passing merely because the list of keys is empty.
   ASSERT_GT(objects.size(), 100u);
   // In the keyboard's own order and backwards, each key at its code.
   const std::vector<std::vector<Host::InputObjectDescription>> orders = {
      objects, {objects.rbegin(), objects.rend()}};
   // Taken by value, because the entries' offsets are rewritten before use.
   for (std::vector<Host::InputObjectDescription> format : orders)
   {
      for (Host::InputObjectDescription& entry : format)
      {
         entry.offset = Host::objectInstance(entry.typeWord);
      }
      // With 256 bytes of data, one for each possible code, the call succeeds only if every key's
      // code is below 256.
      ASSERT_EQ(Host::setInputDataFormat(keyboard, format.data(), U32(format.size()), 256), Host::InputOk);
      for (const Host::InputObjectDescription& object : objectsOf(keyboard))
      {
         EXPECT_EQ(object.offset, Host::objectInstance(object.typeWord)) << object.typeWord;
      }
   }
   EXPECT_EQ(Host::acquireInputDevice(keyboard), Host::InputOk);
}
