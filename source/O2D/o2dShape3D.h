#pragma once
// A scene object that shows a 3D shape (".dts") inside the screen area its world clip box
// covers, drawn with depth testing under an orthographic projection fitted to the shape's box.
// The object's own 2D rotation stays 0: the shape turns by its own 3D rotation and angular
// velocity. It plays the shape's sequences, reports their triggers to scripts, changes skins and
// detail levels.
//
// Vectors arrive from scripts as (x, y, z) and are stored in shape axis order (x, z, y); angles
// arrive in degrees and are stored in radians. Getters and fields show the stored form.

#include "O2D/o2dSceneObject.h"
#include "math/mPoint.h"
#include "math/mQuat.h"

class TSAnimThread;
class TSShapeInstance;

class o2dShape3D : public o2dSceneObject
{
   typedef o2dSceneObject Parent;

public:
   ConsoleClass(o2dShape3D);
   static void initPersistFields();

   o2dShape3D();
   ~o2dShape3D() override;

   void onRemove() override;
   void copyTo(SimObject* object) override;
   void integrateObject(F32 sceneTime, F32 elapsed, o2dDebugStats& stats) override;
   void renderObject(const RectF& viewArea, const RectF& viewIntersection) override;

   static constexpr U32 Shape3DStreamHeaderId = o2dHeaderId("2DS3");
   bool loadStream(Stream& stream, o2dSceneGraph* graph, o2dLoadedObjects& loaded, bool copy) override;
   bool saveStream(Stream& stream, U32 saveKey, U32 serialiseId) override;

   // Each refusal prints its message and returns false (or 0, or empty).
   bool setShape(const char* fileName);
   bool setSkin(const char* skinSet, const char* skinName);
   // The shape's texture files, separated by tabs, in a script return buffer.
   const char* getTextureFileList();
   bool playAnimation(const char* name, F32 start, F32 transition);
   bool playAnimationSequence(S32 index, F32 start, F32 transition);
   bool setTimeScale(F32 scale);
   bool setTriggerActive(bool active);
   bool setDetailLevel(S32 level, F32 intra);
   S32 getDetailLevelCount() const;
   S32 getCurrentDetailLevel() const;
   F32 getCurrentIntraDetailLevel() const;

   // In stored form (radians, shape axis order).
   void setStoredRotation(const Point3F& angles);
   void setStoredAngularVelocity(const Point3F& velocity);
   void setStoredOffset(const Point3F& offset) { mOffset = offset; }
   // False, with the refusal's warning, unless every component is above 0.
   bool setStoredScale(const Point3F& scale);

   const Point3F& getShapeRotation() const { return mRotationAngles; }
   const Point3F& getShapeAngularVelocity() const { return mAngularVelocity; }
   const Point3F& getShapeOffset() const { return mOffset; }
   const Point3F& getShapeScale() const { return mScale; }
   const QuatF& getRotationQuat() const { return mRotation; }
   TSShapeInstance* getShapeInstance() const { return mShapeInstance; }

private:
   struct Fields;
   struct StreamFormat;

   void deleteShapeInstance();
   // The shape's directory, "" for a shape file without one.
   void getShapeDirectory(char* buffer, U32 size) const;
   // Plays the sequence on the thread (start already checked) and clears the trigger states.
   void startSequence(S32 sequence, F32 start, F32 transition, const char* method);
   void sendTriggers();

   StringTableEntry mShapeFile;
   TSShapeInstance* mShapeInstance = nullptr;
   TSAnimThread* mAnimationThread = nullptr;
   StringTableEntry mAnimationName;
   S32 mDetailLevel = 0;
   F32 mIntraDetail = 0.0f;
   QuatF mRotation;
   Point3F mRotationAngles;
   Point3F mAngularVelocity;
   bool mAngularVelocityActive = false;
   bool mTriggersActive = false;
   Point3F mOffset;
   Point3F mScale{1.0f, 1.0f, 1.0f};
   U32 mLastSaveKey = 1;
};
