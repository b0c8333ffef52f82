/*
 * Turns elapsed time into the current frame of an animation and caches that frame's texture,
 * coordinates and area for drawing. playAnimation looks up the animation by name, copies its
 * timing, picks a start time and runs a zero step of updateAnimation to fill the cache. Later
 * steps move mCurrentTime, from which the frame index is worked out. Once mFinished is set, steps
 * do nothing until the next successful play. Streams carry animation names, not times.
 */
#include "O2D/o2dAnimationController.h"

#include "console/console.h"
#include "core/stringTable.h"
#include "math/mMathFn.h"
#include "math/mRandom.h"
#include "sim/simManager.h"

#include <cmath>

namespace
{
   const char* const ClassName = "o2dAnimationController";

   struct StreamRecord
   {
      U32 version = 0;
      bool finished = true;
      bool autoRestore = false;
      char previous[256] = {};
      char current[256] = {};
   };

   bool readVersion1(StreamRecord& record, Stream& stream)
   {
      if (!stream.readBool(&record.finished))
      {
         return false;
      }
      // A finished controller writes nothing after this flag, so reading on would take bytes of
      // the next part.
      if (record.finished)
      {
         return true;
      }
      if (!stream.readBool(&record.autoRestore))
      {
         return false;
      }
      if (record.autoRestore)
      {
         stream.readString(record.previous);
      }
      stream.readString(record.current);
      // The string reads are not tested one by one, so the stream's status answers for both.
      return stream.getStatus() == Stream::Ok;
   }

   bool writeVersion1(o2dAnimationController& controller, Stream& stream, U32)
   {
      if (!stream.writeBool(controller.isFinished()))
      {
         return false;
      }
      if (controller.isFinished())
      {
         return true;
      }
      const bool autoRestore = controller.getAutoRestore();
      if (!stream.writeBool(autoRestore))
      {
         return false;
      }
      if (autoRestore)
      {
         stream.writeString(controller.getPreviousAnimation() ? controller.getPreviousAnimation() : "");
      }
      stream.writeString(controller.getCurrentAnimation() ? controller.getCurrentAnimation() : "");
      return stream.getStatus() == Stream::Ok;
   }

   typedef o2dStreamVersion<StreamRecord, o2dAnimationController> Version;
   constexpr Version Versions[] = {{1, false, &readVersion1, &writeVersion1}};
}

o2dAnimationDatablock* o2dAnimationController::findPlayable(const char* name)
{
   auto* animation =
      o2dBaseDatablock::getIfValid(dynamic_cast<o2dAnimationDatablock*>(Sim::findObject(name)));
   if (!animation)
   {
      Con::warn("o2dAnimationController::playAnimation() - Invalid o2dAnimationDatablock datablock (%s)",
                name);
      return nullptr;
   }
   // An empty list must be refused here because playAnimation divides by the frame count and
   // subtracts 1 from it.
   if (animation->getValidatedFrames().empty())
   {
      Con::warn(
         "o2dAnimationController::playAnimation() - Cannot play o2dAnimationDatablock datablock (%s) - "
         "Animation has no frames!",
         name);
      return nullptr;
   }
   if (!o2dBaseDatablock::isValid(animation->getImageMap()))
   {
      Con::warn(
         "o2dAnimationController::playAnimation() - Animation doesn't have a valid imageMap datablock! (%s)",
         name);
      return nullptr;
   }
   return animation;
}

bool o2dAnimationController::playAnimation(const char* name, bool autoRestore, S32 startFrame, bool mergeTime)
{
   if (!name || name[0] == '\0')
   {
      return false;
   }
   // All refusals happen before the first member changes, so a failed play leaves the running
   // animation as it was.
   o2dAnimationDatablock* animation = findPlayable(name);
   if (!animation)
   {
      return false;
   }
   F32 mergeFraction = -1.0f;
   if (o2dBaseDatablock::isValid(mAnimation))
   {
      if (mergeTime)
      {
         // The fraction carries progress across different lengths: 0.5 s into 2 s is 0.25, which
         // starts a 4 s animation at 1 s. Without a valid old animation it stays -1 and the start
         // frame rules apply.
         mergeFraction = mCurrentTime / mTotalTime;
      }
      // Saved before the current name is overwritten, because auto-restore plays this one later.
      mPreviousAnimation = mCurrentAnimation;
      mImageMap = nullptr;
   }
   mCurrentAnimation = StringTable::insert(name);
   mAnimation = animation;
   mImageMap = animation->getImageMap();

   const U32 count = animation->getValidatedFrames().size();
   mBackwards = animation->getReverse();
   mMaxFrameIndex = count - 1;
   // Eight frames over 2 s give 0.25 s each.
   mFrameTime = animation->getAnimationTime() / F32(count);
   mTotalTime = animation->getAnimationTime();

   F32 time = 0.0f;
   // A merge takes precedence over an explicit start frame, which in turn takes precedence over
   // the animation's random start.
   if (mergeTime && mLessOrEqualF(0.0f, mergeFraction))
   {
      time = mTotalTime * mergeFraction;
   }
   else if (startFrame != -1)
   {
      if (startFrame < 0 || U32(startFrame) > mMaxFrameIndex)
      {
         Con::warn(
            "o2dAnimationController::playAnimation() - Specified Start-Frame Invalid! (frame#%d of %d in %s)",
            startFrame, S32(mMaxFrameIndex), mCurrentAnimation);
         startFrame = 0;
      }
      time = F32(startFrame) * mFrameTime;
   }
   else if (animation->getRandomStart())
   {
      // The factor keeps a draw close to 1 short of the end of the animation.
      time = gO2DRandom.nextFloat() * (0.999f * mTotalTime);
   }
   else
   {
      S32 frame = animation->getStartFrame();
      if (frame < 0 || U32(frame) > mMaxFrameIndex)
      {
         Con::warn(
            "o2dAnimationController::playAnimation() - Animation Start-Frame Invalid; Starting at frame#0! "
            "(frame#%d of %d in %s)",
            frame, S32(mMaxFrameIndex), mCurrentAnimation);
         // The correction is made in the datablock itself, so it also applies to others that play
         // this animation.
         animation->setStartFrame(0);
         frame = 0;
      }
      time = F32(frame) * mFrameTime;
   }
   // A reversed animation counts its start from the far end: start frame 2 at 0.25 s each in a 2 s
   // animation gives 1.5 s, which is index 6.
   mCurrentTime = animation->getReverse() ? mTotalTime - time : time;
   mLastBadFrame = 0;
   mLastFrameIndex = -1;
   mAutoRestore = autoRestore;
   mFinished = false;
   // mFinished must be cleared first or this step would return at once. Its result is dropped, so
   // the start frame is not reported as a change.
   updateAnimation(0.0f);
   return true;
}

bool o2dAnimationController::updateAnimation(F32 elapsed)
{
   const o2dAnimationDatablock* animation = mAnimation;
   o2dImageMapDatablock* map = mImageMap.getObject();
   if (mFinished || !animation || !map)
   {
      return false;
   }
   const bool pingPong = animation->getPingPong();
   if (!mBackwards)
   {
      mCurrentTime += elapsed;
      // Ping-pong time stops exactly at the end, where the code further down reverses the
      // direction.
      if (pingPong && mCurrentTime > mTotalTime)
      {
         mCurrentTime = mTotalTime;
      }
   }
   else
   {
      mCurrentTime -= elapsed;
      if (pingPong && mCurrentTime < 0.0f)
      {
         mCurrentTime = 0.0f;
      }
   }

   if (!animation->getCycle())
   {
      const bool ended = mBackwards ? mCurrentTime <= 0.0f : mTotalTime <= mCurrentTime;
      // A ping-pong that does not cycle ends only after its way back. Playing forward, reaching
      // the total time is just the turn, and reaching 0 while going backwards is the end.
      if (ended && !(pingPong && mBackwards == animation->getReverse()))
      {
         // Set before the restore, because a successful play clears it again. The restored
         // animation runs without auto-restore, so the chain stops there.
         mFinished = true;
         if (mAutoRestore && playAnimation(mPreviousAnimation, false, -1, false))
         {
            return true;
         }
         if (!mAutoRestore)
         {
            // Rests in the middle of the last frame: with 8 frames over 2 s, 1.875 / 0.25 is 7.5
            // and gives index 7. Exactly 2 s would wrap to 0 and show the first frame.
            mCurrentTime = mTotalTime - 0.5f * mFrameTime;
         }
      }
   }
   else if (mCurrentTime < 0.0f)
   {
      // Going backwards past the start continues from the end: -0.1 becomes 1.9 in a 2 s
      // animation.
      mCurrentTime = mTotalTime + mCurrentTime;
   }

   // A forward cycle lets mCurrentTime grow and wraps only this copy, so 2.3 s of 2 s gives 0.3 s.
   // At the far end of a ping-pong the wrap would give 0, so both ends are picked by hand below.
   mWrappedTime = std::fmod(mCurrentTime, mTotalTime);
   S32 index = 0;
   if (pingPong && mTotalTime <= mCurrentTime)
   {
      index = S32(mMaxFrameIndex);
   }
   else if (pingPong && mCurrentTime <= 0.0f)
   {
      index = 0;
   }
   else
   {
      index = mTruncToS32(mWrappedTime / mFrameTime);
   }

   if (index < 0 || U32(index) > mMaxFrameIndex)
   {
      if (!pingPong)
      {
         // Warns once for a repeated bad index. The initial 0 never hides a warning, as index 0 is
         // within range and cannot get here.
         if (index != mLastBadFrame)
         {
            Con::warn(
               "o2dAnimationController::updateAnimation() - Invalid Frame#%d Selected for Animation (%s)",
               index, mCurrentAnimation);
            mLastBadFrame = index;
         }
         return false;
      }
      if (index < 0)
      {
         index = 0;
         mBackwards = false;
      }
      else
      {
         index = S32(mMaxFrameIndex);
         mBackwards = true;
      }
   }

   mCurrentFrameIndex = U32(index);
   // The index is a position in the animation's list, and the entry there is the image map's
   // frame: in a list of 4, 5, 6, index 1 shows frame 5.
   const U32 frame = U32(animation->getValidatedFrames()[U32(index)]);
   mTexture = map->getFrameTexture(frame);
   mTexCoords = map->getFrameTexCoords(frame);
   mFrameArea = map->getFrameArea(frame);

   // Positions are compared, so two neighbouring entries with the same image frame still count as
   // a change.
   const bool changed = index != mLastFrameIndex;
   mLastFrameIndex = index;
   if (pingPong)
   {
      // The turn comes after the frame was chosen, so the end frame is shown and the next step
      // moves back.
      if (!mBackwards && mTotalTime <= mCurrentTime)
      {
         mCurrentTime = mTotalTime;
         mBackwards = true;
      }
      else if (mBackwards && mCurrentTime <= 0.0f)
      {
         mCurrentTime = 0.0f;
         mBackwards = false;
      }
   }
   return changed;
}

void o2dAnimationController::setAnimationFrame(U32 frameIndex)
{
   if (mFinished || !mAnimation || !mImageMap.getObject())
   {
      Con::warn("o2dAnimationController::setAnimationFrame() - Cannot set frame; animation is finished or is "
                "invalid!");
      return;
   }
   if (frameIndex > mMaxFrameIndex)
   {
      Con::warn(
         "o2dAnimationController::setAnimationFrame() - Animation Frame-Index Invalid (frame#%d of %d in %s)",
         S32(frameIndex), S32(mMaxFrameIndex), mCurrentAnimation);
      return;
   }
   // Counted from the front in either direction. The step's result is dropped, so this jump is not
   // reported as a frame change.
   mCurrentTime = mFrameTime * F32(frameIndex);
   updateAnimation(0.0f);
}

void o2dAnimationController::resetTime()
{
   const o2dAnimationDatablock* animation = mAnimation;
   // Only the time moves. The cached frame, the direction and the finished flag wait for an update
   // or a play.
   mCurrentTime = animation && animation->getReverse() ? mTotalTime : 0.0f;
}

U32 o2dAnimationController::getCurrentImageMapFrame() const
{
   const o2dAnimationDatablock* animation = mAnimation;
   // Covers a controller that has no animation and a list now shorter than the stored index; both
   // give 0.
   if (!animation || mCurrentFrameIndex >= animation->getValidatedFrames().size())
   {
      return 0;
   }
   return U32(animation->getValidatedFrames()[mCurrentFrameIndex]);
}

bool o2dAnimationController::saveStream(Stream& stream, U32 saveKey)
{
   if (saveKey == mLastSaveKey)
   {
      return true;
   }
   mLastSaveKey = saveKey;
   return o2dWritePart(ClassName, StreamHeaderId, Versions, *this, stream, saveKey);
}

// Time and frame index are not in the record, so a loaded animation begins again at its own start.
bool o2dAnimationController::loadStream(Stream& stream)
{
   StreamRecord record;
   if (!o2dReadPart(ClassName, StreamHeaderId, Versions, stream, record, record.version))
   {
      return false;
   }
   if (record.finished)
   {
      return true;
   }
   if (record.autoRestore)
   {
      // Set before the play, which replaces it only if the controller already holds a valid
      // animation.
      mPreviousAnimation = StringTable::insert(record.previous);
   }
   // An animation that no longer plays is reported by the play; the stream itself was whole.
   playAnimation(record.current, record.autoRestore, -1, false);
   return true;
}
