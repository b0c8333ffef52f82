/*
 * Audio datablocks are created from script, corrected as they are added, and sent through a bit
 * stream into a second object to see what survives. The round trip needs no connection: one object
 * packs into a byte array and another of the same class unpacks from it. Values are read back
 * either through the script variable $result or from the C++ members. Console output gathers over
 * a whole test, so tests that check for messages clear it once their valid objects exist.
 */
#include "support/consoleCapture.h"
#include "support/scriptSimTest.h"

#include "audio/audioDataBlocks.h"
#include "core/bitStream.h"
#include "sim/simManager.h"

#include <gtest/gtest.h>

namespace
{
   class AudioDataBlocks : public ScriptSimTest
   {
   protected:
      // The script has to assign $result itself; otherwise the value left by an earlier script is
      // returned.
      static std::string result(const std::string& script)
      {
         run(script);
         return variable("$result");
      }

      std::vector<std::string> printed() const { return mCapture.texts(); }

      ConsoleCapture mCapture;
   };

   // Gives null both for an unknown name and for an object of another class.
   AudioDescription* description(const char* name)
   {
      return dynamic_cast<AudioDescription*>(Sim::findObject(name));
   }

   // Packs a datablock and unpacks it into a fresh one of the same class.
   template<class T>
   void roundTrip(T* from, T* to)
   {
      U8 bytes[512] = {};
      BitStream out(bytes, sizeof(bytes));
      from->packData(&out);
      // A second stream over the same bytes starts reading at the beginning, while the writing
      // stream stands after the last packed bit.
      BitStream in(bytes, sizeof(bytes));
      to->unpackData(&in);
   }
}

TEST_F(AudioDataBlocks, DescriptionsCorrectTheirFieldsWhenAdded)
{
   struct Case
   {
      const char* fields;
      const char* field;
      const char* expected;
   };
   // A maximum distance below the reference is corrected only in 3D, to 10 + 0.01. The outer cone
   // angle is raised to the inner one, so 90 becomes 360 along with the limited 400. The loop gaps
   // show an order: the maximum -10 is first raised to the minimum -5, and only then does the
   // minimum become 0. A cone vector is scaled to length 1, so 0 3 4 is divided by 5.
   const Case cases[] = {
      {"volume = 1.5;", "volume", "1"},
      {"referenceDistance = 10; maxDistance = 5;", "maxDistance", "5"},
      {"is3D = 1; referenceDistance = 10; maxDistance = 5;", "maxDistance", "10.01"},
      {"is3D = 1; coneInsideAngle = 400; coneOutsideAngle = 90;", "coneInsideAngle", "360"},
      {"is3D = 1; coneInsideAngle = 400; coneOutsideAngle = 90;", "coneOutsideAngle", "360"},
      {"minLoopGap = 50; maxLoopGap = 20;", "maxLoopGap", "50"},
      {"minLoopGap = -5; maxLoopGap = -10;", "minLoopGap", "0"},
      {"minLoopGap = -5; maxLoopGap = -10;", "maxLoopGap", "-5"},
      {"loopCount = -7;", "loopCount", "-1"},
      {"type = 40;", "type", "0"},
      {"is3D = 1; coneVector = \"0 3 4\";", "coneVector", "0 0.6 0.8"},
   };
   for (const Case& c : cases)
   {
      // The field is read before the delete, and the delete frees the name D for the next case.
      const std::string script = std::string("datablock AudioDescription(D) {") + c.fields + "}; $result = D." +
                                 c.field + "; D.delete();";
      EXPECT_EQ(result(script.c_str()), c.expected) << c.fields;
   }
}

TEST_F(AudioDataBlocks, ADescriptionTravelsInItsNetworkForm)
{
   run("datablock AudioDescription(From) { volume = 0.5; isLooping = 1; loopCount = 3; is3D = 1; "
       "coneOutsideVolume = 0.5; type = 9; referenceDistance = 2; };"
       "datablock AudioDescription(Into) { volume = 1; };");
   roundTrip(description("From"), description("Into"));
   const AudioDescriptionData& to = *description("Into")->getDescription();
   // Volumes travel in 63 steps and are rounded down: 0.5 * 63 = 31.5 is sent as 31 and arrives as
   // about 0.492.
   EXPECT_FLOAT_EQ(to.volume, 31.0f / 63);
   EXPECT_FLOAT_EQ(to.coneOutsideVolume, 31.0f / 63);
   EXPECT_EQ(to.type, 1) << "9 in three bits";
   EXPECT_TRUE(to.isLooping);
   EXPECT_EQ(to.loopCount, 3);
   EXPECT_TRUE(to.is3D);
   EXPECT_FLOAT_EQ(to.referenceDistance, 2.0f);
}

TEST_F(AudioDataBlocks, AProfileTravelsByDatablockIdsAndArrivesPreloading)
{
   // Into starts with preload off, so the true found at the end can only come from unpacking.
   run("datablock AudioDescription(Desc) { volume = 1; };"
       "datablock AudioSampleEnvironment(Env) { direct = -300; obstruction = 0.5; };"
       "datablock AudioProfile(From) { filename = \"game/x.wav\"; description = Desc; environment = Env; };"
       "datablock AudioProfile(Into) { preload = 0; };"
       "datablock AudioSampleEnvironment(EnvTo) { flags = 0; };");
   AudioProfile* from = dynamic_cast<AudioProfile*>(Sim::findObject("From"));
   AudioProfile* to = dynamic_cast<AudioProfile*>(Sim::findObject("Into"));
   roundTrip(from, to);
   // Description and environment are sent as ids, which here resolve to the very same objects and
   // not to copies.
   EXPECT_EQ(to->mDescriptionObject, description("Desc"));
   EXPECT_EQ(to->mSampleEnvironment, from->mSampleEnvironment);
   EXPECT_STREQ(to->mFilename, "game/x.wav");
   EXPECT_TRUE(to->mPreload);

   AudioSampleEnvironment* envTo = dynamic_cast<AudioSampleEnvironment*>(Sim::findObject("EnvTo"));
   roundTrip(from->mSampleEnvironment, envTo);
   EXPECT_EQ(envTo->mDirect, -300);
   // Obstruction is rounded to one of 511 steps, so it may be off by one step; the whole number
   // -300 arrives exactly.
   EXPECT_NEAR(envTo->mObstruction, 0.5f, 1.0f / 511);
}

TEST_F(AudioDataBlocks, AnEnvironmentSendsOnlyItsRoomWhileItUsesOne)
{
   run("datablock AudioEnvironment(From) { room = \"cave\"; decayTime = 5; };"
       "datablock AudioEnvironment(Into) { decayTime = 7; };");
   AudioEnvironment* from = dynamic_cast<AudioEnvironment*>(Sim::findObject("From"));
   AudioEnvironment* to = dynamic_cast<AudioEnvironment*>(Sim::findObject("Into"));
   EXPECT_EQ(from->mRoom, 8);
   // With a room in use the other fields are left out, so the receiver keeps its own decay time of
   // 7.
   roundTrip(from, to);
   EXPECT_EQ(to->mRoom, 8);
   EXPECT_FLOAT_EQ(to->mDecayTime, 7.0f);
   // With the room switched off, the separate fields are sent. Decay time is then rounded to 255
   // steps over a range of 19.9, which allows an error of about 0.078.
   from->mUseRoom = false;
   roundTrip(from, to);
   EXPECT_NEAR(to->mDecayTime, 5.0f, 19.9f / 255);
}

TEST_F(AudioDataBlocks, PointerFieldsTakeOnlyTheirClassAndReadAsIds)
{
   run("datablock AudioDescription(Desc) { volume = 1; };"
       "datablock AudioProfile(Prof) { description = Desc; };");
   mCapture.clear();
   EXPECT_EQ(result("$result = Prof.description;"), std::string(description("Desc")->getIdString()));
   // Prof exists but is a profile, so the assignment is refused with a message and the field stays
   // empty instead of holding a pointer of the wrong class.
   run("datablock AudioProfile(Wrong) { description = Prof; };");
   EXPECT_EQ(printed(), std::vector<std::string>{"Object 'Prof' is not a member of the 'AudioDescription' data block class"});
   EXPECT_EQ(result("$result = Wrong.description;"), "");
}

TEST_F(AudioDataBlocks, AProfileMadeAsADatablockNeedsADatablockDescription)
{
   // An object made with new is not a datablock, so a networked profile cannot refer to it.
   run("new AudioDescription(Local) { volume = 1; };");
   mCapture.clear();
   run("datablock AudioProfile(Networked) { description = Local; };");
   // Only the first message is fixed here; more may follow as the creation fails and the profile
   // is dropped.
   EXPECT_EQ(printed().at(0), "AudioProfile: data dataBlock not networkable (use datablock to create).");
   EXPECT_EQ(Sim::findObject("Networked"), nullptr);
}
