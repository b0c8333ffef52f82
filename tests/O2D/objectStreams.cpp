// The 2D object stream of scene objects and bodies: the exact bytes of a written part, round
// trips, the save key, the older versions still read, and damaged streams that change nothing.
#include "O2D/o2dPhysics.h"
#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dSceneObject.h"
#include "support/memoryStream.h"
#include "support/scriptSimTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace
{
   // The value is copied out bytewise because offsets such as 106 are not aligned for a U32. The
   // caller must leave four bytes after the offset.
   U32 readU32At(const std::string& bytes, size_t offset)
   {
      U32 value;
      std::memcpy(&value, bytes.data() + offset, sizeof(value));
      return value;
   }

   // Overwrites four bytes in place and never grows the string, so the offsets of everything
   // behind them stay valid.
   void writeU32At(std::string& bytes, size_t offset, U32 value)
   {
      std::memcpy(bytes.data() + offset, &value, sizeof(value));
   }

   // Little-endian fields for building the parts of older versions by hand.
   struct Bytes
   {
      std::string text;

      Bytes& u32(U32 value)
      {
         text.append(reinterpret_cast<const char*>(&value), 4);
         return *this;
      }
      Bytes& f32(F32 value)
      {
         text.append(reinterpret_cast<const char*>(&value), 4);
         return *this;
      }
      // A flag takes exactly one byte, 0 or 1, with no padding before the next field.
      Bytes& b(bool value)
      {
         text.push_back(value ? 1 : 0);
         return *this;
      }
      // The tag is four characters without a terminator, followed by the version.
      Bytes& header(const char* id, U32 version)
      {
         text.append(id, 4);
         return u32(version);
      }
      // The quad in unit coordinates.
      Bytes& quad()
      {
         // The corners run round the square from (-1, -1) by (1, -1) and (1, 1) to (-1, 1), 32
         // bytes in all. The order matters, since a crossed outline is refused.
         return f32(-1).f32(-1).f32(1).f32(-1).f32(1).f32(1).f32(-1).f32(1);
      }
      // The length goes into one byte and no terminator follows, so an empty name is a single zero
      // byte and a name may have at most 255 characters.
      Bytes& name(const char* name)
      {
         text.push_back(char(std::strlen(name)));
         text.append(name);
         return *this;
      }
   };

   // Rows 4 to 11: no force, force scale 1, not gravitic, not suppressed, at (7, 8), 20 by 10,
   // turned 30 degrees, turning at 5 per second.
   Bytes& placement(Bytes& bytes)
   {
      return bytes.f32(0).f32(0).f32(1).b(false).b(false).f32(7).f32(8).f32(20).f32(10).f32(30).f32(5);
   }

   class ObjectStreams : public ScriptSimTest
   {
   protected:
      void SetUp() override
      {
         ScriptSimTest::SetUp();
         mGraph = make<o2dSceneGraph>("StreamScene");
      }

      o2dSceneObject* addObject(const char* name = nullptr)
      {
         auto* object = make<o2dSceneObject>(name);
         mGraph->addToScene(object);
         return object;
      }

      // The object's whole streamed state, written with a key of its own.
      std::string bytesOf(o2dSceneObject* object)
      {
         MemoryStream stream;
         EXPECT_TRUE(object->saveStream(stream, mNextKey++, 1));
         return stream.bytes();
      }

      // Reads from the first byte with an empty list of loaded objects, so calls do not affect
      // each other. With copy true the object keeps its own serial id; with false it takes the one
      // in the stream.
      bool load(o2dSceneObject* object, const std::string& bytes, bool copy = true)
      {
         MemoryStream stream(bytes);
         o2dLoadedObjects loaded;
         return object->loadStream(stream, mGraph, loaded, copy);
      }

      SimObjectPtr<o2dSceneGraph> mGraph;
      // Starts well above 0 and 1, which mark an object as never written.
      U32 mNextKey = 1000;
   };

   TEST_F(ObjectStreams, APlainObjectWritesItsSerialIdThenItsBodyIn298Bytes)
   {
      o2dSceneObject* object = addObject();
      object->setPosition(o2dVector(3.0f, 4.0f));
      const std::string bytes = bytesOf(object);
      ASSERT_EQ(bytes.size(), 298U);
      // The object's tag follows at byte 4 and its version, 11, at byte 8. Other tests patch these
      // same places.
      const unsigned char start[] = {1, 0, 0, 0, '2', 'D', 'S', 'O', 11, 0, 0, 0, 1, 1, 0, 1};
      EXPECT_EQ(bytes.substr(0, 16), std::string(reinterpret_cast<const char*>(start), 16));
      // The serial id, 1 for the first object of a new scene. One flag byte follows it, so the
      // body's part begins at byte 111.
      EXPECT_EQ(readU32At(bytes, 106), 1U);
      EXPECT_EQ(bytes.substr(111, 4), "2DPM");
      EXPECT_EQ(readU32At(bytes, 115), 5U);
      F32 position[2];
      // The position is the pair of floats at byte 149, which shows that it is stored in the
      // body's part.
      std::memcpy(position, bytes.data() + 149, sizeof(position));
      EXPECT_EQ(position[0], 3.0f);
      EXPECT_EQ(position[1], 4.0f);
      // The quad's points, an empty name and "not mounted".
      F32 firstPoint[2];
      // Four points of two floats fill bytes 264 to 295. That leaves the last two bytes for the
      // name's zero length and the mount flag.
      std::memcpy(firstPoint, bytes.data() + 264, sizeof(firstPoint));
      EXPECT_EQ(firstPoint[0], -1.0f);
      EXPECT_EQ(firstPoint[1], -1.0f);
      EXPECT_EQ(bytes.substr(296), std::string(2, '\0'));
   }

   TEST_F(ObjectStreams, AnObjectAndItsBodyAreWrittenOncePerSaveKey)
   {
      o2dSceneObject* object = addObject();
      MemoryStream stream;
      const U32 key = mGraph->nextSaveKey();
      EXPECT_GE(key, 3U) << "0 and 1 mean never written";
      ASSERT_TRUE(object->saveStream(stream, key, 1));
      const U32 size = stream.getStreamSize();
      // A second write with the same key succeeds but adds nothing, so an object reached twice in
      // one save is stored once.
      EXPECT_TRUE(object->saveStream(stream, key, 1));
      EXPECT_EQ(stream.getStreamSize(), size);
      auto* other = make<o2dSceneGraph>("OtherStreamScene");
      // Taking a key raises the shared count by one, so this scene gets key + 1 and the first
      // scene then gets key + 2.
      EXPECT_EQ(other->nextSaveKey(), key + 1) << "scenes share one count, so no key repeats";
      EXPECT_EQ(mGraph->nextSaveKey(), key + 2);
   }

   TEST_F(ObjectStreams, ARoundTripRestoresTheStateButACopyKeepsItsSerialId)
   {
      o2dSceneObject* source = addObject();
      // The values are chosen to differ from a plain object's, so a field lost on the way shows up
      // in the comparison of bytes below.
      run("$source = " + std::to_string(source->getId()) + ";"
          "$source.Layer = 7; $source.GraphGroup = 3; $source.FlipX = true; $source.SortPoint = \"0.5 -0.5\";"
          "$source.Size = \"20 8\"; $source.Rotation = 45; $source.AngularVelocity = 30;"
          "$source.LinearVelocity = \"2 3\"; $source.CollisionPolyList = \"0 -1 1 1 -1 1\";"
          "$source.BlendingEnabled = false; $source.SrcBlendFactor = ONE; $source.BlendColor = \"0.5 0.25 1 0.75\";"
          "$source.UseMouseEvents = true; $source.Paused = true; $source.Lifetime = 4;"
          "$source.WorldLimitMode = CLAMP; $source.setDefaultWorldLimit();"
          "$source.CollisionActiveSend = true; $source.CollisionLayers = 5; $source.Density = 0.5;");
      const std::string saved = bytesOf(source);

      o2dSceneObject* copy = addObject();
      // Read before the load, because the load is what might replace it.
      const S32 serialId = copy->getSerialId();
      ASSERT_TRUE(load(copy, saved, true));
      EXPECT_EQ(copy->getSerialId(), serialId);
      EXPECT_EQ(copy->getLayer(), 7);
      // The masks are not set by the script but follow from the layer and the group: layer 7 gives
      // 128 and group 3 gives 8.
      EXPECT_EQ(copy->getLayerMask(), 1U << 7);
      EXPECT_EQ(copy->getGraphGroupMask(), 1U << 3);
      EXPECT_TRUE(copy->getFlipX());
      EXPECT_TRUE(copy->getPaused());
      EXPECT_EQ(copy->getLifetime(), 4.0f);
      EXPECT_EQ(copy->getWorldLimitMode(), o2dSceneObject::WorldLimitClamp);
      EXPECT_EQ(copy->getPhysics().getCollisionPolyBasis().size(), 3U);
      EXPECT_EQ(copy->getPhysics().getGrossAngularVelocity(), 30.0f);
      EXPECT_EQ(copy->getBlendColor(), ColorF(0.5f, 0.25f, 1.0f, 0.75f));
      EXPECT_FALSE(copy->getBlendingEnabled());
      EXPECT_EQ(copy->getSrcBlendFactor(), 1);
      // Everything the stream holds comes back: writing the copy gives the same bytes, apart
      // from the serial id the copy kept.
      std::string again = bytesOf(copy);
      // The serial id is the one field allowed to differ, so it is patched before the strings are
      // compared whole.
      writeU32At(again, 106, U32(source->getSerialId()));
      EXPECT_EQ(again, saved);

      o2dSceneObject* loadedScene = addObject();
      // With copy false the serial id comes from the stream, so the object ends up with the same
      // one as the source.
      ASSERT_TRUE(load(loadedScene, saved, false));
      EXPECT_EQ(loadedScene->getSerialId(), source->getSerialId());
   }

   TEST_F(ObjectStreams, AnUnknownVersionFailsWithItsMessage)
   {
      o2dSceneObject* object = addObject();
      std::string bytes = bytesOf(object);
      // The version sits at byte 8, behind four leading bytes and the tag. 12 is one above the
      // version that is written.
      writeU32At(bytes, 8, 12);
      o2dSceneObject* target = addObject();
      // A layer that the source does not have, so a load that went too far before failing would
      // show.
      target->setLayer(5);
      ConsoleCapture capture;
      EXPECT_FALSE(load(target, bytes));
      EXPECT_EQ(capture.texts(),
                std::vector<std::string>{"o2dSceneObject::loadStream() - Could not find handler for Version 12!"});
      EXPECT_EQ(target->getLayer(), 5);
   }

   TEST_F(ObjectStreams, Version8LeavesPausedMouseEventsAndSortPointAndWarnsOnlyWhenAsked)
   {
      o2dSceneObject* source = addObject();
      source->setLayer(9);
      std::string bytes = bytesOf(source);
      // Version 8 lacks the paused flag (byte 14), the sort point (bytes 22 to 29) and the
      // mouse-events flag (byte 110).
      bytes.erase(110, 1);
      bytes.erase(22, 8);
      bytes.erase(14, 1);
      // Byte 8 lies before all three cuts, so its offset still holds.
      writeU32At(bytes, 8, 8);

      o2dSceneObject* target = addObject();
      // The three values that version 8 lacks are set away from their defaults. If they are still
      // there after the load, it left them alone and did not reset them.
      run("$target = " + std::to_string(target->getId()) +
          "; $target.Paused = true; $target.UseMouseEvents = true; $target.SortPoint = \"0.25 0.5\";");
      {
         // This capture ends with its block, before the second one starts, so each sees only its
         // own load.
         ConsoleCapture capture;
         ASSERT_TRUE(load(target, bytes));
         EXPECT_TRUE(capture.texts().empty());
      }
      // The layer does come from the stream, so the load did its work and was not merely skipped.
      EXPECT_EQ(target->getLayer(), 9);
      EXPECT_TRUE(target->getPaused());
      EXPECT_EQ(run("return $target.UseMouseEvents;"), "1");
      EXPECT_EQ(run("return $target.SortPoint;"), "0.250 0.500");

      run("$pref::O2D::warnFileDeprecated = true;");
      ConsoleCapture capture;
      ASSERT_TRUE(load(target, bytes));
      EXPECT_EQ(capture.texts(),
                std::vector<std::string>{
                   "o2dSceneObject::loadStream() - Loading Deprecated Version 8! (Save as higher version!)"});
      // The preference is global and is switched off again, so that later tests stay quiet.
      run("$pref::O2D::warnFileDeprecated = false;");
   }

   TEST_F(ObjectStreams, DamagedStreamsFailAndChangeNothing)
   {
      o2dSceneObject* source = addObject();
      source->setPosition(o2dVector(3.0f, 4.0f));
      source->setLayer(12);
      const std::string good = bytesOf(source);
      o2dSceneObject* target = addObject();
      target->setPosition(o2dVector(-5.0f, 6.0f));
      // The target's whole state as bytes. Its position and layer differ from the source's, so
      // even a partly applied load would change this string.
      const std::string before = bytesOf(target);

      std::vector<std::string> damaged;
      // Cuts the stream at each length from 0 to 297, so the data ends once inside or before every
      // field.
      for (size_t length = 0; length < good.size(); length++)
      {
         damaged.push_back(good.substr(0, length));
      }
      std::string header = good;
      // Byte 4 is the first letter of the object's tag.
      header[4] = 'X';
      damaged.push_back(header);
      // The polygon count sits at byte 119: over 64, or far more than the stream holds.
      for (U32 count : {65U, 4294967295U})
      {
         std::string bytes = good;
         writeU32At(bytes, 119, count);
         damaged.push_back(bytes);
      }
      std::string outside = good;
      // Polygon points are in unit coordinates from -1 to 1, so an x of 1.5 lies outside.
      const F32 far = 1.5f;
      std::memcpy(outside.data() + 264, &far, sizeof(far));
      damaged.push_back(outside);
      // The quad's first two points swapped: a bow tie, which is not convex.
      std::string bowTie = good;
      // Each point is 8 bytes. The order becomes (1, -1), (-1, -1), (1, 1), (-1, 1), and two of
      // its edges cross in the middle.
      std::swap_ranges(bowTie.begin() + 264, bowTie.begin() + 272, bowTie.begin() + 272);
      damaged.push_back(bowTie);

      // Takes in the messages of the failing loads; their wording is not checked here.
      ConsoleCapture capture;
      for (const std::string& bytes : damaged)
      {
         EXPECT_FALSE(load(target, bytes)) << bytes.size();
         // Checked after each load and not once at the end, so the failure names the stream that
         // did the damage.
         EXPECT_EQ(bytesOf(target), before) << bytes.size();
      }
   }

   TEST_F(ObjectStreams, TheBodysOlderVersionsAreRead)
   {
      o2dPhysics body;
      // The body is used alone, without an object or a scene, and is loaded three times. Each load
      // must replace what the one before it left.
      body.initialise(nullptr, nullptr);
      o2dLoadedObjects loaded;

      Bytes version2;
      // The parts are built by hand because saving writes only the current version, 5. This one
      // starts with four points and a scale of 1 by 1.
      version2.header("2DPM", 2).u32(4).f32(1).f32(1);
      placement(version2).f32(0.02f).f32(0.5f).f32(0.25f).f32(0.5f);
      version2.f32(1).f32(2).f32(90).f32(0).f32(0).f32(500).f32(600).quad().name("old");
      MemoryStream stream2(version2.text);
      ASSERT_TRUE(body.loadStream(stream2, nullptr, loaded, false));
      EXPECT_EQ(body.getPosition().x, 7.0f);
      EXPECT_EQ(body.getSize().x, 20.0f);
      EXPECT_EQ(body.getRotation(), 30.0f);
      // The speed comes from the later field, in degrees, and not from the 5 inside the placement.
      EXPECT_EQ(body.getGrossAngularVelocity(), 90.0f);
      EXPECT_EQ(body.getMaxLinearVelocity(), 500.0f);
      EXPECT_EQ(body.getDynamicFriction(), 0.5f);
      EXPECT_STREQ(body.getName(), "old");
      // Automatic mass from the density: 20 by 10 at 0.02.
      EXPECT_NEAR(body.getMass(), 4.0f, 0.0001f);

      Bytes version3;
      version3.header("2DPM", 3).u32(4).f32(1).f32(1);
      // The false flag says that the mass is not automatic. So 9 and 3 are taken as mass and
      // inertia, although 20 by 10 at a density of 0.01 would give 2.
      placement(version3).b(false).f32(9).f32(3).f32(0.01f).f32(0.5f).f32(0.25f).f32(0.5f);
      // Version 3 holds the angular velocity in radians, so pi must come back as 180 degrees,
      // while version 2 held degrees.
      version3.f32(1).f32(2).f32(M_PI_F).f32(0).f32(0).f32(500).f32(600).u32(o2dPhysics::ResponseBounce);
      version3.quad().name("");
      MemoryStream stream3(version3.text);
      ASSERT_TRUE(body.loadStream(stream3, nullptr, loaded, false));
      EXPECT_NEAR(body.getGrossAngularVelocity(), 180.0f, 0.001f);
      EXPECT_EQ(body.getMass(), 9.0f);
      EXPECT_EQ(body.getInertialMoment(), 3.0f);
      EXPECT_EQ(body.getCollisionResponseMode(), U32(o2dPhysics::ResponseBounce));

      Bytes version4;
      // The count of 3 must match the points at the end of the part, which here form a triangle.
      // The scale of 0.5 and the circle scale of 2 are read back below.
      version4.header("2DPM", 4).u32(3).f32(0.5f).f32(0.5f).f32(2).f32(0.0001f);
      placement(version4).b(true).f32(50).f32(60).b(true).b(false).b(true).f32(2);
      version4.b(false).f32(0).b(false).b(false).b(false).f32(0);
      version4.b(true).f32(1).f32(1).f32(0.01f).f32(0.3f).f32(1).f32(0.5f);
      version4.f32(0).f32(0).f32(0).f32(0).f32(0).f32(10000).f32(10000);
      version4.u32(5).u32(o2dPhysics::ResponseRigid).u32(o2dPhysics::DetectCircle).b(false);
      version4.f32(0).f32(-1).f32(1).f32(1).f32(-1).f32(1).name("");
      // This version's load leaves the setting as it was, so a body made immovable beforehand must
      // still be so afterwards.
      body.setImmovable(true);
      MemoryStream stream4(version4.text);
      ASSERT_TRUE(body.loadStream(stream4, nullptr, loaded, false));
      EXPECT_TRUE(body.getImmovable());
      EXPECT_EQ(body.getCollisionPolyBasis().size(), 3U);
      EXPECT_EQ(body.getCollisionPolyScale().x, 0.5f);
      EXPECT_EQ(body.getCollisionCircleScale(), 2.0f);
      EXPECT_TRUE(body.getPositionTargetActive());
      EXPECT_NEAR(body.getPositionTargetMargin(), 2.0f, 0.0001f);
      EXPECT_EQ(body.getCollisionMaxIterations(), 5U);
      EXPECT_EQ(body.getCollisionDetectionMode(), U32(o2dPhysics::DetectCircle));
      EXPECT_FALSE(body.getCollisionCircleSuperscribed());
   }

   TEST_F(ObjectStreams, AMasslessBodyIsWrittenAsImmovable)
   {
      o2dSceneObject* source = addObject();
      // Without density the body has no mass. Nothing sets the immovable flag on the source, so
      // the target can only get it from what was written.
      source->getPhysics().setDensity(0.0f);
      o2dSceneObject* target = addObject();
      ASSERT_TRUE(load(target, bytesOf(source)));
      EXPECT_TRUE(target->getPhysics().getImmovable());
   }
}
