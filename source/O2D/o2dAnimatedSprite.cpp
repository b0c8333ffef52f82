/*
 * Connects an animation controller to the scene: ticks advance it, drawing and picking read its
 * current frame, and scripts hear of its progress. Play requests from scripts, the animationName
 * field and copyTo go through the sprite's playAnimation, which sends onAnimationStart. Loading
 * goes straight to the controller and sends nothing. mEndReported ties the play to the tick, so
 * the end of a play is announced once. Script callbacks may delete the sprite, so they come last
 * on their paths.
 */
#include "O2D/o2dAnimatedSprite.h"

#include "O2D/o2dSpriteQuad.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "platform/platformString.h"
#include "sim/simManager.h"

ImplementConsoleClass(o2dAnimatedSprite);

namespace
{
   const char* const ClassName = "o2dAnimatedSprite";
}

// Being nested in the class lets these plain functions reach the sprite's private members.
struct o2dAnimatedSprite::Fields
{
   static bool setAnimationName(ConsoleObject* object, const char* data)
   {
      auto* sprite = static_cast<o2dAnimatedSprite*>(object);
      // The name is stored before the play because onAnimationStart may delete the sprite. It is
      // stored even if the animation then cannot be played.
      sprite->mAnimationNameField = StringTable::insert(data);
      sprite->playAnimation(data, false, -1, false);
      return false;
   }

   static const char* getAnimationName(ConsoleObject* object, const char*)
   {
      // Reading gives the animation the controller holds, which can differ from the name last
      // assigned.
      const StringTableEntry name =
         static_cast<o2dAnimatedSprite*>(object)->mController.getCurrentAnimation();
      return name ? name : "";
   }
};

void o2dAnimatedSprite::initPersistFields()
{
   typedef o2dAnimatedSprite O;
   addProtectedField("animationName", TypeString, Offset(mAnimationNameField, O), &Fields::setAnimationName,
                     &Fields::getAnimationName);
   addField("useFrameMount", TypeBool, Offset(mUseFrameMount, O));
   Parent::initPersistFields();
}

void o2dAnimatedSprite::callback(const char* name, const char* argument)
{
   if (!isScriptMethod(name))
   {
      return;
   }
   if (argument)
   {
      // The count includes the method name, so it is 2 with an argument and 1 without.
      Con::callMethod(this, 2, name, argument);
   }
   else
   {
      Con::callMethod(this, 1, name);
   }
}

bool o2dAnimatedSprite::playAnimation(const char* name, bool autoRestore, S32 frameIndex, bool mergeTime)
{
   // This must be cleared before the start callback, after which the sprite may be gone. The
   // resume below passes through it too.
   mEndReported = false;
   // Resuming keeps the current time and frame, ignores the other arguments and sends no
   // onAnimationStart.
   if (mAnimationPaused && name && mController.getCurrentAnimation() &&
       strCompare(name, mController.getCurrentAnimation()) == 0)
   {
      mAnimationPaused = false;
      return true;
   }
   const bool played = mController.playAnimation(name, autoRestore, frameIndex, mergeTime);
   if (played)
   {
      // The callback may delete this sprite: nothing of it is touched afterwards.
      callback("onAnimationStart");
   }
   return played;
}

void o2dAnimatedSprite::copyTo(SimObject* object)
{
   Parent::copyTo(object);
   auto* destination = static_cast<o2dAnimatedSprite*>(object);
   // The copy starts from the animation's own start frame and does not take over the current time.
   // If nothing was ever played the name is null and the controller refuses it. The destination
   // must really be an o2dAnimatedSprite, as the cast does not check.
   destination->playAnimation(mController.getCurrentAnimation(), false, -1, false);
}

void o2dAnimatedSprite::integrateObject(F32 sceneTime, F32 elapsed, o2dDebugStats& stats)
{
   Parent::integrateObject(sceneTime, elapsed, stats);
   // The end is noticed on the tick after the update that finished the animation. When the
   // controller restores the previous animation inside its update, it is no longer finished and no
   // end is sent.
   if (mController.isFinished())
   {
      if (!mEndReported)
      {
         // The flag is set before the callback because the script may start another animation,
         // which clears it again, or delete the sprite. Setting it afterwards would undo the first
         // and touch freed memory in the second.
         mEndReported = true;
         callback("onAnimationEnd");
      }
      return;
   }
   if (!mController.getAnimation() || !mController.getImageMap())
   {
      return;
   }
   // Only a tick with real time is held by the pause. A zero step still goes through and refreshes
   // the frame without moving the time.
   if (mAnimationPaused && elapsed > 0.0f)
   {
      return;
   }
   // The mount is placed before the update, so it uses the frame chosen by the previous update or
   // play.
   placeFrameMount();
   // The controller returns true only when the position in the frame list changed, which keeps
   // onFrameChange from being sent every tick.
   if (mController.updateAnimation(elapsed) && mFrameChangeCallback)
   {
      callback("onFrameChange", Con::getIntArg(S32(mController.getCurrentFrameIndex())));
   }
}

void o2dAnimatedSprite::placeFrameMount()
{
   o2dSceneObject* mounted = mFrameMountObject;
   const S32 frame = S32(mController.getCurrentFrameIndex());
   if (!mUseFrameMount || !mounted || frame == mLastMountFrame)
   {
      return;
   }
   // Recorded before the lookup, so a frame without a mount point is looked up once and not on
   // every tick it is shown.
   mLastMountFrame = frame;
   // Entries are by position in the animation's frame list; a missing one is no mount point.
   const Vector<Point2F>& points = mController.getImageMap()->getFrameMountList();
   if (U32(frame) >= points.size())
   {
      return;
   }
   const o2dVector& size = getPhysics().getSize();
   // The mount offset is a fraction of the sprite's size: a point at x 16 on a sprite 64 wide
   // becomes 0.25.
   const o2dVector offset(points[U32(frame)].x / size.x, points[U32(frame)].y / size.y);
   mounted->mount(this, offset, 0.0f, true, true, true, false);
}

U8 o2dAnimatedSprite::getPixelAlphaAt(F32 x, F32 y)
{
   // An invisible sprite is never picked, whatever its pixels (a negative alpha reads as 0).
   const F32 alpha = getBlendColor().alpha;
   if (getPixelPerfect() && alpha <= 0.0f)
   {
      return 0;
   }
   return pixelAlphaAt(x, y, mController.getFrameArea(),
                       [this](S32 px, S32 py) { return getFramePixelAlpha(px, py); });
}

void o2dAnimatedSprite::updatePixelScale()
{
   setPixelScaleFor(mController.getFrameArea());
}

U8 o2dAnimatedSprite::getFramePixelAlpha(S32 px, S32 py) const
{
   const o2dImageMapDatablock* map = mController.getImageMap();
   if (!map)
   {
      return 255;
   }
   const RectI& area = mController.getFrameArea();
   // With a width of 32, column 0 reads column 31 and the reverse. A column outside stays outside,
   // since -1 becomes 32, so the range check can follow the mirroring.
   if (getFlipX())
   {
      px = area.extent.x - 1 - px;
   }
   if (px < 0 || px >= area.extent.x || py < 0 || py >= area.extent.y)
   {
      return 255;
   }
   // The frame's corner is added to reach page texels: pixel (3, 5) of a frame at (64, 0) is read
   // at (67, 5).
   return map->getPageAlphaAt(mController.getCurrentImageMapFrame(), area.point.x + px, area.point.y + py);
}

void o2dAnimatedSprite::renderObject(const RectF& viewArea, const RectF& viewIntersection)
{
   if (!mController.getAnimation() || !mController.getImageMap())
   {
      return;
   }
   const TextureRef& texture = mController.getCurrentTexture();
   // A frame whose texture is not loaded is still passed on, with texture name 0.
   drawSpriteQuad(*this, texture ? texture.getGLName() : 0, mController.getTexCoords());
   Parent::renderObject(viewArea, viewIntersection);
}

// ---- Stream ---------------------------------------------------------------------------------------

struct o2dAnimatedSprite::StreamFormat
{
   struct Record
   {
      U32 version = 0;
      bool endReported = true;
   };
   typedef o2dStreamVersion<Record, o2dAnimatedSprite> Version;

   static bool readVersion4(Record& record, Stream& stream) { return stream.readBool(&record.endReported); }

   // The end flag comes first and then the controller's own part. The reader takes only the flag
   // here, and loadStream reads the controller's part right after it, so the two sides must keep
   // this order.
   static bool writeVersion4(o2dAnimatedSprite& sprite, Stream& stream, U32 saveKey)
   {
      return stream.writeBool(sprite.mEndReported) && sprite.mController.saveStream(stream, saveKey);
   }

   static constexpr Version Versions[] = {{4, false, &readVersion4, &writeVersion4}};
};

bool o2dAnimatedSprite::loadStream(Stream& stream, o2dSceneGraph* graph, o2dLoadedObjects& loaded, bool copy)
{
   if (!Parent::loadStream(stream, graph, loaded, copy))
   {
      return false;
   }
   StreamFormat::Record record;
   if (!o2dReadPart(ClassName, SpriteStreamHeaderId, StreamFormat::Versions, stream, record, record.version))
   {
      return false;
   }
   // Taken over only once the whole part was read. The controller's load does not go through the
   // sprite's playAnimation, so the flag keeps its loaded value.
   mEndReported = record.endReported;
   return mController.loadStream(stream);
}

bool o2dAnimatedSprite::saveStream(Stream& stream, U32 saveKey, U32 serialiseId)
{
   // Saving again under the same key adds nothing to the stream and reports success.
   if (saveKey == mLastSaveKey)
   {
      return true;
   }
   mLastSaveKey = saveKey;
   return Parent::saveStream(stream, saveKey, serialiseId) &&
          o2dWritePart(ClassName, SpriteStreamHeaderId, StreamFormat::Versions, *this, stream, saveKey);
}

// ---- Script interface ---------------------------------------------------------------------------

ConsoleMethod(o2dAnimatedSprite, setFrameChangeCallback, void, 3, 3, "(on) Whether onFrameChange is sent.")
{
   object->setFrameChangeCallback(strToBool(argv[2]));
}

ConsoleMethod(o2dAnimatedSprite, pauseAnim, void, 3, 3, "(paused) Holds or resumes the animation.")
{
   object->setPausedAnimation(strToBool(argv[2]));
}

ConsoleMethod(o2dAnimatedSprite, setFrameMountObject, void, 3, 3,
              "(object) Kept at each frame's mount point.")
{
   // A name that finds no scene object clears the mount object.
   object->setFrameMountObject(dynamic_cast<o2dSceneObject*>(Sim::findObject(argv[2])));
}

ConsoleMethod(o2dAnimatedSprite, getFrameMountObject, S32, 2, 2, "() The frame mount object, 0 for none.")
{
   const o2dSceneObject* mounted = object->getFrameMountObject();
   return mounted ? S32(mounted->getId()) : 0;
}

ConsoleMethod(o2dAnimatedSprite, setAnimationFrame, void, 3, 3, "(frame) Shows that frame of the animation.")
{
   // A negative number turns into a huge unsigned one, which the controller refuses with a
   // warning.
   object->getController().setAnimationFrame(U32(strToInt(argv[2])));
}

ConsoleMethod(o2dAnimatedSprite, getIsAnimationFinished, bool, 2, 2, "() Whether the animation has ended.")
{
   return object->getController().isFinished();
}

ConsoleMethod(o2dAnimatedSprite, getAnimationName, const char*, 2, 2, "() The animation played.")
{
   const StringTableEntry name = object->getController().getCurrentAnimation();
   return name ? name : "";
}

ConsoleMethod(o2dAnimatedSprite, getAnimation, const char*, 2, 2, "() The animation played.")
{
   const StringTableEntry name = object->getController().getCurrentAnimation();
   return name ? name : "";
}

ConsoleMethod(o2dAnimatedSprite, getAnimationFrame, S32, 2, 2, "() The index into the animation's frames.")
{
   return S32(object->getController().getCurrentFrameIndex());
}

ConsoleMethod(o2dAnimatedSprite, getAnimationTime, F32, 2, 2, "() Seconds into the animation.")
{
   return object->getController().getCurrentTime();
}

ConsoleMethod(o2dAnimatedSprite, setAnimation, void, 3, 3, "(animation) Plays the animation.")
{
   // The same as playAnimation with only a name, but the result is dropped.
   object->playAnimation(argv[2], false, -1, false);
}

ConsoleMethod(o2dAnimatedSprite, playAnimation, bool, 3, 6,
              "(animation, [autoRestore], [frameIndex], [mergeTime]) Plays the animation.")
{
   // Each argc test guards its argv entry. A start frame of -1 leaves the choice to the animation.
   return object->playAnimation(argv[2], argc > 3 && strToBool(argv[3]), argc > 4 ? strToInt(argv[4]) : -1,
                                argc > 5 && strToBool(argv[5]));
}

// Each script method above needs its own line here as well.
void registerO2DAnimatedSprite()
{
   ConsoleDeclareClass(o2dAnimatedSprite);
   ConsoleDeclareMethod(o2dAnimatedSprite, setFrameChangeCallback);
   ConsoleDeclareMethod(o2dAnimatedSprite, pauseAnim);
   ConsoleDeclareMethod(o2dAnimatedSprite, setFrameMountObject);
   ConsoleDeclareMethod(o2dAnimatedSprite, getFrameMountObject);
   ConsoleDeclareMethod(o2dAnimatedSprite, setAnimationFrame);
   ConsoleDeclareMethod(o2dAnimatedSprite, getIsAnimationFinished);
   ConsoleDeclareMethod(o2dAnimatedSprite, getAnimationName);
   ConsoleDeclareMethod(o2dAnimatedSprite, getAnimation);
   ConsoleDeclareMethod(o2dAnimatedSprite, getAnimationFrame);
   ConsoleDeclareMethod(o2dAnimatedSprite, getAnimationTime);
   ConsoleDeclareMethod(o2dAnimatedSprite, setAnimation);
   ConsoleDeclareMethod(o2dAnimatedSprite, playAnimation);
}
