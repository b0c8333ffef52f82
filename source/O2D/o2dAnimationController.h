#pragma once
// Plays one animation at a time: keeps its time, picks the frame for that time and holds the
// frame's page texture, area and texture coordinates for drawing. Animated sprites own one.

#include "O2D/o2dAnimationDatablock.h"
#include "O2D/o2dObjectStream.h"
#include "dgl/textureManager.h"

class o2dAnimationController
{
public:
   static constexpr U32 StreamHeaderId = o2dHeaderId("2DAC");

   o2dAnimationController() = default;
   o2dAnimationController(const o2dAnimationController&) = delete;
   o2dAnimationController& operator=(const o2dAnimationController&) = delete;
   virtual ~o2dAnimationController() = default;

   virtual bool loadStream(Stream& stream);
   virtual bool saveStream(Stream& stream, U32 saveKey);

   // False, changing nothing, for an empty name or an animation that cannot play.
   bool playAnimation(const char* name, bool autoRestore, S32 startFrame, bool mergeTime);
   // Advances the time; true when the frame index changed.
   bool updateAnimation(F32 elapsed);
   void setAnimationFrame(U32 frameIndex);
   void resetTime();

   StringTableEntry getCurrentAnimation() const { return mCurrentAnimation; }
   StringTableEntry getPreviousAnimation() const { return mPreviousAnimation; }
   bool getAutoRestore() const { return mAutoRestore; }
   o2dAnimationDatablock* getAnimation() const { return mAnimation; }
   o2dImageMapDatablock* getImageMap() const { return mImageMap.getObject(); }
   U32 getCurrentFrameIndex() const { return mCurrentFrameIndex; }
   // The image map's frame shown now.
   U32 getCurrentImageMapFrame() const;
   F32 getCurrentTime() const { return mCurrentTime; }
   bool isFinished() const { return mFinished; }
   const RectI& getFrameArea() const { return mFrameArea; }
   const o2dImageMapDatablock::TexCoords& getTexCoords() const { return mTexCoords; }
   const TextureRef& getCurrentTexture() const { return mTexture; }

private:
   // The datablock by name when it can play, else null after the warning.
   static o2dAnimationDatablock* findPlayable(const char* name);

   StringTableEntry mCurrentAnimation = nullptr;
   SimObjectPtr<o2dAnimationDatablock> mAnimation;
   StringTableEntry mPreviousAnimation = nullptr;
   S32 mLastFrameIndex = 0;
   o2dImageMapPtr mImageMap;
   U32 mCurrentFrameIndex = 0;
   RectI mFrameArea;
   o2dImageMapDatablock::TexCoords mTexCoords;
   TextureRef mTexture;
   U32 mMaxFrameIndex = 0;
   F32 mCurrentTime = 0.0f;
   F32 mWrappedTime = 0.0f;
   F32 mTotalTime = 0.0f;
   F32 mFrameTime = 0.0f;
   bool mAutoRestore = false;
   bool mFinished = true;
   S32 mLastBadFrame = 0;
   bool mBackwards = false;
   U32 mLastSaveKey = 1;
};
