#pragma once
// The audio datablocks: how a sound plays (AudioDescription), a sound file with its description
// (AudioProfile, what GUI profiles and scripts play), and the reverb settings that are kept,
// checked and sent over the network but applied to no sound (AudioSampleEnvironment,
// AudioEnvironment). Four field types let other classes point at them.

#include "core/resManager.h"
#include "math/mPoint.h"
#include "sim/simDataBlock.h"

class AudioBuffer;

// How a sound plays; copied whole into the records of looping and streamed sounds.
struct AudioDescriptionData
{
   F32 volume = 1.0f;
   bool isLooping = false;
   bool isStreaming = false;
   bool is3D = false;
   F32 referenceDistance = 1.0f;
   F32 maxDistance = 100.0f;
   S32 coneInsideAngle = 360;
   S32 coneOutsideAngle = 360;
   F32 coneOutsideVolume = 1.0f;
   Point3F coneVector = Point3F(0.0f, 0.0f, 1.0f);
   F32 environmentLevel = 0.0f;
   S32 loopCount = -1;
   S32 minLoopGap = 0;
   S32 maxLoopGap = 0;
   // The sound's channel, 0 to 31.
   S32 type = 0;
};

class AudioDescription : public SimDataBlock
{
   typedef SimDataBlock Parent;

public:
   ConsoleClass(AudioDescription);
   static void initPersistFields();

   bool onAdd() override;
   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;

   const AudioDescriptionData* getDescription() const { return &mDescription; }

   AudioDescriptionData mDescription;
};

class AudioSampleEnvironment : public SimDataBlock
{
   typedef SimDataBlock Parent;

public:
   ConsoleClass(AudioSampleEnvironment);
   static void initPersistFields();

   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;

   S32 mDirect = 0;
   S32 mDirectHF = 0;
   S32 mRoom = 0;
   // Has no script name; always 0.
   S32 mRoomHF = 0;
   F32 mObstruction = 0.0f;
   F32 mObstructionLFRatio = 0.0f;
   F32 mOcclusion = 0.0f;
   F32 mOcclusionLFRatio = 0.0f;
   F32 mOcclusionRoomRatio = 0.0f;
   F32 mRoomRolloff = 0.0f;
   F32 mAirAbsorption = 0.0f;
   S32 mOutsideVolumeHF = 0;
   S32 mFlags = 0;
};

class AudioEnvironment : public SimDataBlock
{
   typedef SimDataBlock Parent;

public:
   ConsoleClass(AudioEnvironment);
   static void initPersistFields();

   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;

   bool mUseRoom = true;
   S32 mRoom = 0;
   S32 mRoomHF = 0;
   S32 mReflections = 0;
   S32 mReverb = 0;
   F32 mRoomRolloffFactor = 0.1f;
   F32 mDecayTime = 0.1f;
   F32 mDecayHFRatio = 0.1f;
   F32 mReflectionsDelay = 0.0f;
   F32 mReverbDelay = 0.0f;
   S32 mRoomVolume = 0;
   F32 mEffectVolume = 0.0f;
   F32 mDamping = 0.0f;
   F32 mEnvironmentSize = 10.0f;
   F32 mEnvironmentDiffusion = 1.0f;
   F32 mAirAbsorption = 0.0f;
   S32 mFlags = 0;
};

class AudioProfile : public SimDataBlock
{
   typedef SimDataBlock Parent;

public:
   ConsoleClass(AudioProfile);
   static void initPersistFields();

   ~AudioProfile() override;
   bool onAdd() override;
   void onRemove() override;
   bool preload(bool server, char errorBuffer[256]) override;
   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;

   // The buffer loaded ahead of the first play (preload set), held until the profile goes.
   Resource<AudioBuffer> mBuffer;
   AudioDescription* mDescriptionObject = nullptr;
   AudioSampleEnvironment* mSampleEnvironment = nullptr;
   StringTableEntry mFilename = nullptr;
   bool mPreload = false;
};

// Field types holding a pointer to a datablock of their class (or a subclass), or null.
extern S32 TypeAudioEnvironmentPtr;
extern S32 TypeAudioSampleEnvironmentPtr;
extern S32 TypeAudioDescriptionPtr;
extern S32 TypeAudioProfilePtr;
