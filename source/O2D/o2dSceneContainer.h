#pragma once
// The spatial index of one scene graph: a square grid of bins that wraps in both axes, so an
// unbounded world maps onto a fixed number of bins. An object is referenced from every bin its
// container box overlaps; one covering the whole grid (or whose box is not finite) sits in the
// overflow bin, one kept always in scope in a list of its own. Each query meets a candidate at
// most once through a search key that every query raises.
//
// Bins are one pointer each, allocated zeroed and left untouched until an object lands there;
// references come in blocks and are recycled through a free list, so moves and queries allocate
// nothing once enough blocks exist.

#include "O2D/o2dVector.h"
#include "core/tVector.h"
#include "math/mRect.h"

class o2dSceneObject;
struct o2dDebugStats;

// Links one object into one bin.
struct o2dSceneBinReference
{
   o2dSceneObject* object;
   o2dSceneBinReference* nextInBin;
   // The link that points at this reference: the bin head or the previous reference's nextInBin.
   o2dSceneBinReference** previousLink;
   // The object's next reference; in the free list, the next free one.
   o2dSceneBinReference* nextForObject;
   // The object's container box when it was last placed, so that the collision search rejects
   // most of a bin without reading the objects.
   RectF box;
};

class o2dSceneContainer
{
public:
   static constexpr U32 ReferencesPerBlock = 4096;
   static constexpr U32 MaxBinCount = 4096;

   o2dSceneContainer() = default;
   virtual ~o2dSceneContainer();
   o2dSceneContainer(const o2dSceneContainer&) = delete;
   o2dSceneContainer& operator=(const o2dSceneContainer&) = delete;

   // Every object must have been removed first. The caller checks the size and count.
   void setup(F32 binSize, U32 binCount, o2dDebugStats* stats);

   void addSceneObject(o2dSceneObject* object);
   void removeSceneObject(o2dSceneObject* object);
   // Moves an enabled object to the bins of its current container box.
   void relocateSceneObject(o2dSceneObject* object);
   // The same without its profiler block, for code that runs only while the profiler is idle.
   void relocateQuietly(o2dSceneObject* object);

   // Appends the objects whose container boxes overlap the rectangle to the list of their layer
   // (layerLists holds 32); returns how many.
   U32 findObjects(const RectF& area, U32 layerMask, U32 groupMask, bool showInvisible, bool queryableOnly,
                   Vector<o2dSceneObject*>* layerLists, const o2dSceneObject* exclude);
   U32 findObjectsAtPoint(const o2dVector& point, U32 layerMask, U32 groupMask, bool showInvisible,
                          Vector<o2dSceneObject*>* layerLists, const o2dSceneObject* exclude);
   U32 findObjectsInArea(const RectF& area, U32 layerMask, U32 groupMask, bool showInvisible,
                         Vector<o2dSceneObject*>* layerLists, const o2dSceneObject* exclude);
   // The objects whose collision bounds the segment meets, each with its hit time and normal.
   bool findObjectsOnLine(const o2dVector& start, const o2dVector& end, U32 layerMask, U32 groupMask,
                          bool showInvisible, Vector<o2dSceneObject*>& found, const o2dSceneObject* exclude);
   // The objects the mover's box swept over elapsed seconds overlaps; sweptBox receives that box.
   U32 findPotentialCollisions(o2dSceneObject* mover, F32 elapsed, Vector<o2dSceneObject*>& found,
                               RectF& sweptBox);

   F32 getBinSize() const { return mBinSize; }
   U32 getBinCount() const { return mBinCount; }

private:
   struct BinRange
   {
      U32 first;
      U32 last;
   };

   // The unwrapped bins one axis's interval [low, high] covers; false when it is not finite.
   bool axisRange(F32 low, F32 high, BinRange& range) const;
   // Both axes of a box; a box that is not finite covers every bin.
   void boxRanges(const RectF& box, BinRange& x, BinRange& y) const;
   F32 normalise(F32 value) const;
   // The values of an edge inside the first wrap that surely give the bin index (with room for
   // the division's rounding), into bounds[0] and bounds[1]; an empty interval otherwise.
   void edgeKeepBounds(F32 value, U32 index, F32* bounds) const;
   // The object's keep bounds for the ranges of its box.
   void noteKeepBounds(o2dSceneObject* object, const RectF& box, const BinRange& x, const BinRange& y) const;
   // Adds an enabled object that is not in the bins yet; whether one that is needs rebin.
   bool needsRebin(o2dSceneObject* object);
   // Moves the object to the bins of its container box when they differ from its bins.
   void rebin(o2dSceneObject* object);
   // Whether every edge of the box lies within the object's keep bounds: its bins stay as they are.
   static bool keepsBins(const o2dSceneObject* object, const RectF& box);
   o2dSceneBinReference*& binAt(U32 x, U32 y) { return mBins[(y % mBinCount) * mBinCount + (x % mBinCount)]; }

   o2dSceneBinReference* allocateReference();
   void freeReference(o2dSceneBinReference* reference);
   static void linkIntoBin(o2dSceneBinReference*& head, o2dSceneBinReference* reference);
   void releaseStorage();

   bool isCandidate(o2dSceneObject* object, U32 layerMask, U32 groupMask, bool showInvisible, bool queryableOnly,
                    const o2dSceneObject* exclude) const;
   U32 searchBin(o2dSceneBinReference* head, const RectF& area, U32 layerMask, U32 groupMask, bool showInvisible,
                 bool queryableOnly, Vector<o2dSceneObject*>* layerLists, const o2dSceneObject* exclude);
   void searchBinOnLine(o2dSceneBinReference* head, bool boxTest, const o2dVector& start, const o2dVector& end,
                        U32 layerMask, U32 groupMask, bool showInvisible, Vector<o2dSceneObject*>& found,
                        const o2dSceneObject* exclude);
   U32 searchBinForCollisions(o2dSceneBinReference* head, o2dSceneObject* mover, const RectF& sweptBox,
                              Vector<o2dSceneObject*>& found);

   o2dDebugStats* mStats = nullptr;
   F32 mBinSize = 0.0f;
   U32 mBinCount = 0;
   F32 mTotalSize = 0.0f;
   Vector<o2dSceneBinReference*> mReferenceBlocks;
   o2dSceneBinReference* mFreeReferences = nullptr;
   o2dSceneBinReference** mBins = nullptr;
   o2dSceneBinReference* mOverflowBin = nullptr;
   Vector<o2dSceneObject*> mAlwaysInScopeList;
   // Never linked into a bin: its address marks an object kept in the always-in-scope list.
   o2dSceneBinReference mScopeMarker{};
   // 64 bits, so no object's key from long ago can match again.
   U64 mSearchKey = 1;
};
