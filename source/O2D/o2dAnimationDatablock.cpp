/*
 * Turns an animation's script fields into a list of frames that exist in its image map, and a time
 * for each frame. Registration looks up the image map first, because frame numbers can only be
 * checked against its frame count. It then runs calculateAnimation and reaches the base class only
 * when the result is valid. Scripts can run the calculation again later; that run uses the image
 * map found at registration and does not look the name up anew.
 */
#include "O2D/o2dAnimationDatablock.h"

#include "console/console.h"
#include "console/consoleObject.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "console/stringUnit.h"
#include "core/stringTable.h"
#include "platform/platformString.h"
#include "sim/simManager.h"

#include <cmath>

ImplementConsoleClass(o2dAnimationDatablock);

namespace
{
   const char* const FrameSeparators = " \t\n";
}

void o2dAnimationDatablock::initPersistFields()
{
   Parent::initPersistFields();
   typedef o2dAnimationDatablock O;
   addField("imageMap", TypeString, Offset(mImageMapName, O));
   addField("animationFrames", TypeString, Offset(mAnimationFrames, O));
   addField("animationTime", TypeF32, Offset(mAnimationTime, O));
   addField("animationCycle", TypeBool, Offset(mAnimationCycle, O));
   addField("randomStart", TypeBool, Offset(mRandomStart, O));
   addField("startFrame", TypeS32, Offset(mStartFrame, O));
   addField("animationPingPong", TypeBool, Offset(mAnimationPingPong, O));
   addField("animationReverse", TypeBool, Offset(mAnimationReverse, O));
}

bool o2dAnimationDatablock::onAdd()
{
   // calculateAnimation leaves the flag alone when no listed frame is usable, so clearing it here
   // is what makes the test after that call fail.
   setIsValid(false);
   const char* name = mImageMapName ? mImageMapName : "";
   // An unknown name and an object of another class both end as null here, and isValid is false
   // for null, so one test covers them and a map that is not valid.
   mImageMapDatablock = dynamic_cast<o2dImageMapDatablock*>(Sim::findObject(name));
   if (!o2dBaseDatablock::isValid(mImageMapDatablock))
   {
      Con::warn(
         "o2dAnimationDatablock::onAdd() - ImageMap Datablock is invalid, cannot create animation! (%s)",
         name[0] != '\0' ? name : "UNKNOWN!");
      mImageMapDatablock = nullptr;
      return false;
   }
   calculateAnimation();
   if (!getIsValid())
   {
      return false;
   }
   return Parent::onAdd();
}

void o2dAnimationDatablock::calculateAnimation()
{
   // Emptied first so that a second run replaces the list instead of appending to it.
   mValidatedFrames.clear();
   const o2dImageMapDatablock* map = mImageMapDatablock;
   if (!map)
   {
      return;
   }
   // Every frame's time is divided out of the animation time: none, or an endless one, is refused.
   if (!(mAnimationTime > 0.0f) || !std::isfinite(mAnimationTime))
   {
      // NaN ends here too: the condition negates a comparison that NaN fails.
      Con::warn(
         "o2dAnimationDatablock::calculateAnimation() - Animation time must be greater than zero! (%s)",
         getName() ? getName() : "");
      setIsValid(false);
      return;
   }
   const char* frames = mAnimationFrames ? mAnimationFrames : "";
   const S32 count = StringUnit::getUnitCount(frames, FrameSeparators);
   if (count > 0)
   {
      for (S32 i = 0; i < count; ++i)
      {
         const S32 frame = strToInt(StringUnit::getUnit(frames, i, FrameSeparators));
         // The cast turns a negative number into a huge one (-1 becomes 4294967295), so one
         // comparison refuses both ends of the range.
         if (U32(frame) < map->getFrameCount())
         {
            mValidatedFrames.push_back(frame);
            continue;
         }
         Con::print("o2dAnimationDatablock::calculateAnimation() - Skipping invalid frame #%d for animation "
                    "(%s) using "
                    "imageMap (%s) which only has frame(s) #0 to #%d!",
                    frame, getName() ? getName() : "", map->getName() ? map->getName() : "",
                    S32(map->getFrameCount()) - 1);
      }
      if (mValidatedFrames.empty())
      {
         Con::warn("o2dAnimationDatablock::calculateAnimation() - Animation has no valid frames! (%s)",
                   getName() ? getName() : "");
         return;
      }
   }
   else
   {
      // An empty frame list means the whole image map in its own order.
      for (U32 frame = 0; frame < map->getFrameCount(); ++frame)
      {
         mValidatedFrames.push_back(S32(frame));
      }
   }
   // Only the frames kept share the time. With an animation time of 1 and the list "0 1 9" on a
   // map of 4 frames, 9 is skipped and the other two get 0.5 each.
   mFrameTime = mAnimationTime / F32(mValidatedFrames.size());
   setIsValid(true);
}

ConsoleMethod(o2dAnimationDatablock, calculateAnimation, void, 2, 2, "() Validates the frames again.")
{
   object->calculateAnimation();
}

void registerO2DAnimationDatablock()
{
   ConsoleDeclareClass(o2dAnimationDatablock);
   ConsoleDeclareMethod(o2dAnimationDatablock, calculateAnimation);
}
