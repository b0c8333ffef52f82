#pragma once
// One drawable copy of a shape: the shared, read-only TSShape plus what belongs to this copy
// alone: the pose (one transform per node), each object's visibility and frames, the material
// list in use, the animation threads, the trigger states, the detail level and the overall alpha.

#include "core/resManager.h"
#include "core/tVector.h"
#include "math/mMatrix.h"
#include "math/mPoint.h"
#include "platform/types.h"
#include "shapes3d/bitSet192.h"
#include "shapes3d/tsShape.h"
#include "shapes3d/tsTransform.h"

class GBitmap;
class TSAnimThread;
class TSMaterialList;
class TSMesh;

class TSShapeInstance
{
public:
   // Dirty bits of a sub-shape's word: what the next animation pass recomputes.
   enum
   {
      TransformDirty = 0x01,
      VisDirty = 0x02,
      FrameDirty = 0x04,
      MatFrameDirty = 0x08,
      DecalDirty = 0x10,
      IflDirty = 0x20,
      ThreadDirty = 0x40,
      AllDirty = 0x7f
   };

   // One object of the shape as this instance shows it.
   struct MeshObjectInstance
   {
      // The mesh of the object detail; null when the object has none there.
      TSMesh* getMesh(S32 objectDetail) const;
      void render(S32 objectDetail, TSMaterialList* materials) const;
      void renderDetailPass(S32 objectDetail, TSMaterialList* materials) const;
      void renderEnvironmentPass(S32 objectDetail, TSMaterialList* materials) const;
      void renderFogPass(S32 objectDetail) const;

      // The node that places the object; -1 for none.
      S32 nodeIndex = -1;
      // The object's first entry in the shape's mesh array; null without meshes.
      TSMesh* const* meshList = nullptr;
      const TSShape::Object* object = nullptr;
      S32 frame = 0;
      S32 materialFrame = 0;
      F32 visibility = 1.0f;
      // The instance's node transforms, for the pushed transform of the object's node.
      const Vector<MatrixF>* transforms = nullptr;

   private:
      // The mesh to draw with the object's node transform pushed; null when nothing is drawn.
      TSMesh* prepare(S32 objectDetail) const;
   };

   struct IflMaterialInstance
   {
      const TSShape::IflMaterial* iflMaterial;
      S32 frame;
   };

   // Takes its own lock on the shape's resource for its lifetime.
   explicit TSShapeInstance(const Resource<TSShape>& shape);
   ~TSShapeInstance();
   TSShapeInstance(const TSShapeInstance&) = delete;
   TSShapeInstance& operator=(const TSShapeInstance&) = delete;

   // Materials. A list given here is the shape's or someone else's: it is not owned.
   void setMaterialList(TSMaterialList* list);
   // Gives the instance its own copy of the list, once.
   void cloneMaterialList();

   // The intra-detail is clamped to 0..1.
   void setCurrentDetail(S32 level, F32 intra = 1.0f);
   S32 getNumDetails() const { return shape != nullptr ? S32(shape->details.size()) : 0; }
   void setAlphaFade(F32 alpha);

   // The current detail with its cross-fade into the next lower level.
   void render(const Point3F* objectScale = nullptr);
   // One level, at its intra-detail value.
   void render(S32 detail, F32 intra, const Point3F* objectScale);

   // Animation (pose and objects from the threads).
   void animate();
   void animateDetail(S32 detail);
   void refreshNodeTransforms();
   void animateAllDetails();
   void markDirty(U32 mask);

   // Threads.
   // Null when the shape has no sequences.
   TSAnimThread* addAnimThread();
   void destroyAnimThread(TSAnimThread* thread);
   void setSequence(TSAnimThread* thread, S32 sequence, F32 pos);
   void transitionToSequence(TSAnimThread* thread, S32 sequence, F32 pos, F32 duration);
   void endTransition(TSAnimThread* thread);
   void setTriggerState(U32 mask, bool on);
   // State 1..32: whether it was set; clears it.
   bool getAndClearTriggerState(U32 stateNumber);

   // Renders the current detail into a new RGBA bitmap with a mip chain (coverage in alpha);
   // null when the window has no area.
   GBitmap* snapshot(U32 width, U32 height, const MatrixF& camera, S32 detailLevel, F32 intra);

   Vector<MeshObjectInstance> meshObjects;
   Vector<IflMaterialInstance> iflMaterials;
   Vector<MatrixF> nodeTransforms;
   // The pose captured for transitions.
   Vector<PackedQuat> nodeReferenceRotations;
   Vector<Point3F> nodeReferenceTranslations;
   Vector<F32> nodeReferenceUniformScales;
   Vector<Point3F> nodeReferenceScaleFactors;
   Vector<PackedQuat> nodeReferenceArbitraryScaleRots;
   bool scaleAnimated = false;
   // -1 draws nothing.
   S32 currentDetail = 0;
   F32 intraDetail = 1.0f;
   Resource<TSShape> shapeResource;
   TSShape* shape = nullptr;
   TSMaterialList* materialList = nullptr;
   bool ownsMaterialList = false;
   // The highest detail level drawing a material with a detail map; -1 for none.
   S32 maxDetailMapLevel = -1;
   bool alphaFadeOn = false;
   F32 alphaFade = 1.0f;
   Vector<TSAnimThread*> threads;
   Vector<TSAnimThread*> transitionThreads;
   BitSet192 transitionRotationNodes;
   BitSet192 transitionTranslationNodes;
   BitSet192 transitionScaleNodes;
   // Bit n - 1 is state n.
   U32 triggerStates = 0;
   // One per sub-shape.
   Vector<U32> dirtyFlags;

private:
   friend class TSAnimThread;

   // The directory of the shape's file.
   const char* shapePath() const;
   void checkCollisionNames() const;
   // The texturing methods of the level, into the shared render state.
   void selectTexturingMethods(S32 detail, F32 intra) const;
   void renderObjects(const TSShape::Detail& detail, bool detailPass);

   // Animation passes.
   void computeNodeTransforms(S32 subShape);
   void applyDefaultScales(S32 first, S32 end, const BitSet192& scaleSet);
   void applyThreadScales(const TSAnimThread* thread, S32 first, S32 end, BitSet192& scaleSet);
   void blendTransitionPoses(S32 first, S32 end);
   void applyScalesToTransforms(S32 first, S32 end);
   void applyBlendThread(const TSAnimThread* thread, S32 first, S32 end);
   void computeObjectVisibility(S32 subShape);
   // Frames when material is false, material frames when it is true.
   void computeObjectFrames(S32 subShape, bool material);
   void computeIflFrames();
   void sortThreads();

   // Transitions.
   void captureTransitionPose();
   void refreshScaleAnimated();
   void updateScaleAnimated(const TSShape::Sequence& sequence);
   // The thread controlling a node of a transition set, or null.
   const TSAnimThread* transitionOwner(S32 node, const TSAnimThread* owner, BitSet192 TSShape::Sequence::*set,
                                       BitSet192 TSAnimThread::*prior) const;
};

// Plays one sequence of an instance's shape: the position and speed, the keyframes around the
// position, the transition from the sequence played before, and the triggers passed.
class TSAnimThread
{
public:
   TSAnimThread(const TSAnimThread&) = delete;
   TSAnimThread& operator=(const TSAnimThread&) = delete;

   void setTimeScale(F32 scale) { timeScale = scale; }
   F32 getTimeScale() const { return timeScale; }
   void advanceTime(F32 seconds);
   void advancePosition(F32 delta);
   F32 getCurrentDuration() const;
   S32 getSequenceIndex() const;
   F32 getPos() const { return pos; }
   bool isInTransition() const { return transitioning; }

   // The ordering of the animation pass: non-blend before blend, then by falling priority.
   static S32 compare(const TSAnimThread* a, const TSAnimThread* b);

   S32 priority = 0;
   TSShapeInstance* instance = nullptr;
   const TSShape::Sequence* sequence = nullptr;
   F32 pos = 0.0f;
   F32 timeScale = 1.0f;
   S32 key1 = 0;
   S32 key2 = 0;
   F32 keyFraction = 0.0f;
   bool transitioning = false;
   F32 transitionDuration = 0.0f;
   F32 transitionPos = 0.0f;
   F32 transitionDirection = 1.0f;
   BitSet192 priorRotationNodes;
   BitSet192 priorTranslationNodes;
   BitSet192 priorScaleNodes;
   S32 priorSequence = 0;
   F32 priorPos = 0.0f;
   F32 advanceStart = 0.0f;
   F32 advanceEnd = 0.0f;
   S32 advanceWraps = 0;
   bool tracksPath = false;

private:
   friend class TSShapeInstance;
   explicit TSAnimThread(TSShapeInstance* owner) : instance(owner) {}

   void selectKeys(F32 position);
   void startSequence(S32 sequenceIndex, F32 position);
   void beginTransition(S32 sequenceIndex, F32 position, F32 duration);
   // The sequence's record and scale flag set from the index, without ending a transition.
   void takeSequence(S32 sequenceIndex, F32 position);
   void fireTriggers();
   void fireTriggerRange(F32 from, F32 to);
};
