#pragma once
// A scene object that plays an animation over its box, tells scripts when an animation starts,
// changes frame and ends, and can keep another object mounted at each frame's mount point.

#include "O2D/o2dAnimationController.h"
#include "O2D/o2dSceneObject.h"

class o2dAnimatedSprite : public o2dSceneObject
{
   typedef o2dSceneObject Parent;

public:
   ConsoleClass(o2dAnimatedSprite);
   static void initPersistFields();

   void copyTo(SimObject* object) override;
   void integrateObject(F32 sceneTime, F32 elapsed, o2dDebugStats& stats) override;
   void renderObject(const RectF& viewArea, const RectF& viewIntersection) override;
   bool queuesQuads() const override { return true; }
   U8 getPixelAlphaAt(F32 x, F32 y) override;
   void updatePixelScale() override;

   static constexpr U32 SpriteStreamHeaderId = o2dHeaderId("2DAS");
   bool loadStream(Stream& stream, o2dSceneGraph* graph, o2dLoadedObjects& loaded, bool copy) override;
   bool saveStream(Stream& stream, U32 saveKey, U32 serialiseId) override;

   // A paused sprite asked for the animation it shows only resumes it.
   bool playAnimation(const char* name, bool autoRestore, S32 frameIndex, bool mergeTime);
   void setPausedAnimation(bool paused) { mAnimationPaused = paused; }
   void setFrameChangeCallback(bool on) { mFrameChangeCallback = on; }
   void setFrameMountObject(o2dSceneObject* object) { mFrameMountObject = object; }
   o2dSceneObject* getFrameMountObject() const { return mFrameMountObject; }
   o2dAnimationController& getController() { return mController; }
   const o2dAnimationController& getController() const { return mController; }

   // The alpha of pixel (px, py) of the frame shown, counted from its top-left corner, mirrored
   // with flipX; 255 outside the frame or without an alpha table.
   U8 getFramePixelAlpha(S32 px, S32 py) const;

private:
   struct Fields;
   struct StreamFormat;

   // Calls the script method when the object's namespaces define it.
   void callback(const char* name, const char* argument = nullptr);
   void placeFrameMount();

   o2dAnimationController mController;
   bool mEndReported = true;
   bool mFrameChangeCallback = false;
   bool mUseFrameMount = false;
   S32 mLastMountFrame = -1;
   SimObjectPtr<o2dSceneObject> mFrameMountObject;
   bool mAnimationPaused = false;
   // The name the animationName field was last given; reading the field asks the controller.
   StringTableEntry mAnimationNameField = nullptr;
   U32 mLastSaveKey = 1;
};
