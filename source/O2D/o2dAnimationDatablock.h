#pragma once
// An animation: a list of an image map's frames played over a time, once or cycling, forwards,
// backwards or ping-pong. The o2dAnimationController plays one.

#include "O2D/o2dBaseDatablock.h"
#include "O2D/o2dImageMapDatablock.h"
#include "core/tVector.h"
#include "sim/simObjectPtr.h"

class o2dAnimationDatablock : public o2dBaseDatablock
{
   typedef o2dBaseDatablock Parent;

public:
   ConsoleClass(o2dAnimationDatablock);
   static void initPersistFields();

   bool onAdd() override;

   // Validates the frame list against the image map; sets the valid flag when frames remain.
   void calculateAnimation();

   o2dImageMapDatablock* getImageMap() const { return mImageMapDatablock; }
   const Vector<S32>& getValidatedFrames() const { return mValidatedFrames; }
   F32 getAnimationTime() const { return mAnimationTime; }
   F32 getFrameTime() const { return mFrameTime; }
   bool getCycle() const { return mAnimationCycle; }
   bool getRandomStart() const { return mRandomStart; }
   bool getPingPong() const { return mAnimationPingPong; }
   bool getReverse() const { return mAnimationReverse; }
   S32 getStartFrame() const { return mStartFrame; }
   void setStartFrame(S32 frame) { mStartFrame = frame; }

private:
   StringTableEntry mImageMapName = nullptr;
   StringTableEntry mAnimationFrames = nullptr;
   F32 mAnimationTime = 1.0f;
   bool mAnimationCycle = true;
   bool mRandomStart = false;
   S32 mStartFrame = 0;
   bool mAnimationPingPong = false;
   bool mAnimationReverse = false;

   SimObjectPtr<o2dImageMapDatablock> mImageMapDatablock;
   Vector<S32> mValidatedFrames;
   F32 mFrameTime = 0.0f;
};
