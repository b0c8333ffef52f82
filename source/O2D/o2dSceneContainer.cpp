/*
 * Keeps a scene's objects in a square grid of bins that wraps at its edges, and answers area,
 * point, line and sweep queries from it. A box becomes unwrapped bin ranges, which binAt folds
 * onto the table, both when an object is placed and when a query looks for it. Moving an object
 * first tries bounds noted earlier, then compares ranges, and relinks only when these differ.
 * Queries raise one shared search key and stamp it on objects, so an object linked into several
 * bins is reported once. setup must run before any query, since queries use the bins and counters
 * unchecked.
 */
#include "O2D/o2dSceneContainer.h"

#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dSceneObject.h"
#include "O2D/o2dTransforms.h"
#include "console/console.h"
#include "platform/platformMemory.h"
#include "platform/profiler.h"

#include <cmath>

namespace
{
   // The bin range of an object whose container box is not finite: it lives in the overflow bin.
   constexpr U32 OverflowRange = ~0U;

   // RectF::intersect's answer without building the intersection: the collision search asks it of
   // every candidate of every sweep.
   inline bool boxesOverlap(const RectF& a, const RectF& b)
   {
      const F32 farAX = a.point.x + a.extent.x;
      const F32 farBX = b.point.x + b.extent.x;
      const F32 farAY = a.point.y + a.extent.y;
      const F32 farBY = b.point.y + b.extent.y;
      const F32 farX = farAX < farBX ? farAX : farBX;
      const F32 farY = farAY < farBY ? farAY : farBY;
      const F32 nearX = a.point.x > b.point.x ? a.point.x : b.point.x;
      const F32 nearY = a.point.y > b.point.y ? a.point.y : b.point.y;
      // Strict comparison: boxes that only touch do not overlap. Spans 0 to 10 and 10 to 15 give
      // far 10 and near 10, and a difference of 0 fails. A box with no width or height therefore
      // overlaps nothing.
      return farX - nearX > 0.0f && farY - nearY > 0.0f;
   }
}

o2dSceneContainer::~o2dSceneContainer()
{
   releaseStorage();
}

// Frees the references without visiting the objects, whose mContainerReference would be left
// pointing into freed blocks. That is why the objects have to be taken out before setup runs
// again.
void o2dSceneContainer::releaseStorage()
{
   for (o2dSceneBinReference* block : mReferenceBlocks)
   {
      memFree(block);
   }
   mReferenceBlocks.clear();
   // The free list runs through the blocks just freed, so it has to be dropped with them; the next
   // allocateReference then makes a new block.
   mFreeReferences = nullptr;
   memFree(mBins);
   mBins = nullptr;
   mOverflowBin = nullptr;
   mAlwaysInScopeList.clear();
}

void o2dSceneContainer::setup(F32 binSize, U32 binCount, o2dDebugStats* stats)
{
   AssertFatal(binSize > 0.0f && binCount >= 1 && binCount <= MaxBinCount, "o2dSceneContainer: bad bin layout");
   releaseStorage();
   // Kept as a bare pointer and written by moves and queries, so the stats must outlive their use
   // here.
   mStats = stats;
   mBinSize = binSize;
   mBinCount = binCount;
   mTotalSize = binSize * F32(binCount);
   // Zeroed memory makes every bin start as an empty list. At the limit of 4096 bins a side this
   // is 16,777,216 pointers, 128 MiB where a pointer takes 8 bytes, hence the sparse allocation.
   mBins = static_cast<o2dSceneBinReference**>(
      memAllocZeroedSparse(size_t(binCount) * size_t(binCount) * sizeof(o2dSceneBinReference*)));
}

// ---- Bin ranges ---------------------------------------------------------------------------------

F32 o2dSceneContainer::normalise(F32 value) const
{
   // Inside the first wrap already: what fmod would give, without its cost.
   if (value >= 0.0f && value < mTotalSize)
   {
      return value;
   }
   // fmod keeps the sign of its first argument, so a negative position needs one grid size added.
   // With 256 bins of size 20 the grid spans 5120, and -10 becomes 5110.
   F32 m = std::fmod(value, mTotalSize);
   if (m < 0.0f)
   {
      m += mTotalSize;
   }
   // Adding the grid size to a tiny negative remainder can round to the grid size itself, which
   // would index one bin past the last; such a value is pulled back just inside.
   return m >= mTotalSize ? mTotalSize - 0.01f : m;
}

// Gives first within the grid, while last may run past it so that loops can simply count upwards.
// With 256 bins of size 20, the interval -10 to 10 has its ends at 5110 and 10 after wrapping:
// first is 255, and last is 0 raised by 256. binAt then maps 256 back to bin 0.
bool o2dSceneContainer::axisRange(F32 low, F32 high, BinRange& range) const
{
   if (!std::isfinite(low) || !std::isfinite(high))
   {
      return false;
   }
   const F32 m = normalise(low);
   range.first = U32(m / mBinSize);
   // At this length the wrapped ends no longer tell how much is covered, so the range is set to
   // one full turn starting at the low end's bin.
   if (high - low >= mTotalSize)
   {
      range.last = range.first + mBinCount - 1;
      return true;
   }
   const F32 n = normalise(high);
   range.last = U32(n / mBinSize);
   if (low != high && n < m)
   {
      range.last += mBinCount;
   }
   // Rounding may put an interval that ends just before the wrap one bin past it.
   if (range.last < range.first)
   {
      range.last = range.first;
   }
   return true;
}

void o2dSceneContainer::edgeKeepBounds(F32 value, U32 index, F32* bounds) const
{
   // A relative slack far above the rounding of a division and of these products.
   constexpr F32 Slack = 1.0e-5f;
   // Bin 3 of size 20 yields roughly 60.0006 to 79.9992, slightly inside its true edges, so a
   // value in between needs no division to be placed. An index at or beyond mBinCount means a
   // wrapped or overflow range, which gets the interval 1 to 0 that no value can satisfy.
   if (value >= 0.0f && value < mTotalSize && index < mBinCount)
   {
      bounds[0] = F32(index) * mBinSize * (1.0f + Slack);
      bounds[1] = F32(index + 1) * mBinSize * (1.0f - Slack);
   }
   else
   {
      bounds[0] = 1.0f;
      bounds[1] = 0.0f;
   }
}

void o2dSceneContainer::noteKeepBounds(o2dSceneObject* object, const RectF& box, const BinRange& x,
                                       const BinRange& y) const
{
   // Four pairs in the order left, right, top, bottom, which keepsBins reads back by position.
   // Left and top are held to the first bin of their axis, right and bottom to the last.
   F32* bounds = object->mContainerKeepBounds;
   edgeKeepBounds(box.point.x, x.first, bounds);
   edgeKeepBounds(box.point.x + box.extent.x, x.last, bounds + 2);
   edgeKeepBounds(box.point.y, y.first, bounds + 4);
   edgeKeepBounds(box.point.y + box.extent.y, y.last, bounds + 6);
}

bool o2dSceneContainer::keepsBins(const o2dSceneObject* object, const RectF& box)
{
   // Both edges of an axis inside the first wrap, each in its bin, and in order: the ranges are
   // the ones the bins were chosen by. A NaN fails every comparison.
   const F32* bounds = object->mContainerKeepBounds;
   // Relies on bounds written by addSceneObject, so it may be asked only about an object already
   // placed. A false answer does not prove that the bins changed; rebin then works out the exact
   // ranges.
   const F32 right = box.point.x + box.extent.x;
   const F32 bottom = box.point.y + box.extent.y;
   return box.point.x >= bounds[0] && box.point.x <= bounds[1] && right >= bounds[2] && right <= bounds[3] &&
          box.point.y >= bounds[4] && box.point.y <= bounds[5] && bottom >= bounds[6] && bottom <= bounds[7] &&
          box.extent.x >= 0.0f && box.extent.y >= 0.0f;
}

void o2dSceneContainer::boxRanges(const RectF& box, BinRange& x, BinRange& y) const
{
   // For a search, a box that is not finite has to reach every bin. Placement calls axisRange
   // itself instead, because there such a box belongs in the overflow bin.
   if (!axisRange(box.point.x, box.point.x + box.extent.x, x))
   {
      x = {0, mBinCount - 1};
   }
   if (!axisRange(box.point.y, box.point.y + box.extent.y, y))
   {
      y = {0, mBinCount - 1};
   }
}

// ---- References ---------------------------------------------------------------------------------

o2dSceneBinReference* o2dSceneContainer::allocateReference()
{
   // A new block is threaded into a free list through nextForObject, in address order. Blocks are
   // given back only by releaseStorage, so references stay at fixed addresses while the bins link
   // to them.
   if (mFreeReferences == nullptr)
   {
      PROFILE_START(o2dSceneContainer_addSceneReferenceBlock);
      auto* block = static_cast<o2dSceneBinReference*>(memAlloc(ReferencesPerBlock * sizeof(o2dSceneBinReference)));
      for (U32 index = 0; index < ReferencesPerBlock; index++)
      {
         o2dSceneBinReference* next = index + 1 < ReferencesPerBlock ? &block[index + 1] : nullptr;
         block[index] = {nullptr, nullptr, nullptr, next, RectF()};
      }
      mReferenceBlocks.push_back(block);
      mFreeReferences = block;
      PROFILE_END();
   }
   // The cleared nextForObject ends the object's chain in addSceneObject; object and box are still
   // unset here and must be filled in by the caller.
   o2dSceneBinReference* reference = mFreeReferences;
   mFreeReferences = reference->nextForObject;
   reference->nextForObject = nullptr;
   return reference;
}

void o2dSceneContainer::freeReference(o2dSceneBinReference* reference)
{
   *reference = {nullptr, nullptr, nullptr, mFreeReferences, RectF()};
   mFreeReferences = reference;
}

// The reference stores the address of the link that points at it, so it can later be unlinked
// without knowing its bin or walking the list. The head must therefore be the real bin slot, not a
// copy of it.
void o2dSceneContainer::linkIntoBin(o2dSceneBinReference*& head, o2dSceneBinReference* reference)
{
   reference->nextInBin = head;
   reference->previousLink = &head;
   if (head)
   {
      // The old first entry is now reached through the new reference, so its back link has to move
      // off the head; otherwise removing it later would overwrite the bin head.
      head->previousLink = &reference->nextInBin;
   }
   head = reference;
}

// ---- Placement ----------------------------------------------------------------------------------

void o2dSceneContainer::addSceneObject(o2dSceneObject* object)
{
   // Without a grid the object stays unplaced, with a null mContainerReference, so a later
   // relocation tries again.
   if (mBins == nullptr)
   {
      return;
   }
   if (object->mAlwaysInScope)
   {
      mAlwaysInScopeList.push_back(object);
      // A non-null reference is how the rest of the code recognises a placed object, so the marker
      // stops needsRebin from adding this one a second time.
      object->mContainerReference = &mScopeMarker;
      return;
   }
   const RectF& box = object->mCollisionClip;
   BinRange x;
   BinRange y;
   const bool finite = axisRange(box.point.x, box.point.x + box.extent.x, x) &&
                       axisRange(box.point.y, box.point.y + box.extent.y, y);
   U32* range = object->mContainerBinRange;
   if (!finite)
   {
      range[0] = range[1] = range[2] = range[3] = OverflowRange;
      // An index equal to mBinCount makes every keep interval empty, so an object in this state
      // goes through the full range check on each move.
      const BinRange none{mBinCount, mBinCount};
      noteKeepBounds(object, box, none, none);
   }
   else
   {
      range[0] = x.first;
      range[1] = y.first;
      range[2] = x.last;
      range[3] = y.last;
      noteKeepBounds(object, box, x, y);
   }
   // Both axes must cover the grid. A box that spans it on one axis only is linked bin by bin.
   // With a single bin, every finite box meets this test and goes to the overflow bin.
   if (!finite || (x.last - x.first + 1 >= mBinCount && y.last - y.first + 1 >= mBinCount))
   {
      o2dSceneBinReference* reference = allocateReference();
      reference->object = object;
      reference->box = box;
      linkIntoBin(mOverflowBin, reference);
      object->mContainerReference = reference;
      return;
   }
   // chainEnd points at the link to fill next, first the object's own and then that of the latest
   // reference. The object must not be placed already, as its old chain would be overwritten while
   // still linked into the bins.
   o2dSceneBinReference** chainEnd = &object->mContainerReference;
   for (U32 row = y.first; row <= y.last; row++)
   {
      for (U32 column = x.first; column <= x.last; column++)
      {
         o2dSceneBinReference* reference = allocateReference();
         reference->object = object;
         reference->box = box;
         linkIntoBin(binAt(column, row), reference);
         *chainEnd = reference;
         chainEnd = &reference->nextForObject;
      }
   }
}

// mAlwaysInScope decides whether the list or the bins are searched, so it must have the value it
// had when the object was added. Changing it means removing the object first. The scope marker is
// not linked into any bin and cannot go through the unlinking below.
void o2dSceneContainer::removeSceneObject(o2dSceneObject* object)
{
   if (object->mAlwaysInScope)
   {
      for (U32 index = 0; index < mAlwaysInScopeList.size(); index++)
      {
         if (mAlwaysInScopeList[index] == object)
         {
            mAlwaysInScopeList.erase_fast(index);
            object->mContainerReference = nullptr;
            return;
         }
      }
      Con::warn("o2dSceneContainer::removeSceneObject() - Object 'Always Scope' but not in Scope-List! (%s)",
                object->getIdString());
      return;
   }
   o2dSceneBinReference* reference = object->mContainerReference;
   object->mContainerReference = nullptr;
   while (reference)
   {
      // Read before freeReference, which reuses nextForObject for the free list.
      o2dSceneBinReference* next = reference->nextForObject;
      *reference->previousLink = reference->nextInBin;
      if (reference->nextInBin)
      {
         reference->nextInBin->previousLink = reference->previousLink;
      }
      PROFILE_START(o2dSceneContainer_freeSceneBinReference);
      freeReference(reference);
      PROFILE_END();
      reference = next;
   }
}

[[gnu::always_inline]] inline bool o2dSceneContainer::needsRebin(o2dSceneObject* object)
{
   // A disabled object is neither placed nor moved: references it already has remain with their
   // old box, and the queries skip it by its enabled state.
   if (!object->isEnabled())
   {
      return false;
   }
   if (object->mContainerReference == nullptr)
   {
      // Placed from its current box, so nothing is left to move, and a first placement is not
      // counted as a relocation.
      addSceneObject(object);
      return false;
   }
   return !object->mAlwaysInScope;
}

[[gnu::always_inline]] inline void o2dSceneContainer::rebin(o2dSceneObject* object)
{
   const RectF& box = object->mCollisionClip;
   // The cheap test comes first: it needs only comparisons, while the ranges below need divisions
   // and perhaps fmod.
   bool same = keepsBins(object, box);
   if (!same)
   {
      BinRange x;
      BinRange y;
      const bool finite = axisRange(box.point.x, box.point.x + box.extent.x, x) &&
                          axisRange(box.point.y, box.point.y + box.extent.y, y);
      const U32* range = object->mContainerBinRange;
      // Ranges are compared after wrapping, so a box moved by exactly one grid size keeps its
      // bins. A box that is not finite stays put if it was already marked with OverflowRange.
      same = finite ? (range[0] == x.first && range[1] == y.first && range[2] == x.last && range[3] == y.last)
                    : range[0] == OverflowRange;
      if (same && finite)
      {
         // The box may have come into the first wrap since it was placed.
         noteKeepBounds(object, box, x, y);
      }
   }
   if (!same)
   {
      removeSceneObject(object);
      addSceneObject(object);
      mStats->binRelocations++;
   }
   else
   {
      // Needed even though the bins are unchanged: searchBinForCollisions tests this copy, and a
      // stale one would make it miss objects or report them where they no longer are.
      for (o2dSceneBinReference* reference = object->mContainerReference; reference;
           reference = reference->nextForObject)
      {
         reference->box = box;
      }
   }
}

void o2dSceneContainer::relocateSceneObject(o2dSceneObject* object)
{
   if (!needsRebin(object))
   {
      return;
   }
   PROFILE_START(o2dSceneContainer_BinRelocation);
   rebin(object);
   PROFILE_END();
}

void o2dSceneContainer::relocateQuietly(o2dSceneObject* object)
{
   if (needsRebin(object))
   {
      rebin(object);
   }
}

// ---- Queries ------------------------------------------------------------------------------------

bool o2dSceneContainer::isCandidate(o2dSceneObject* object, U32 layerMask, U32 groupMask, bool showInvisible,
                                    bool queryableOnly, const o2dSceneObject* exclude) const
{
   if (object == exclude || !object->isEnabled() || object->mDeletePending)
   {
      return false;
   }
   if ((queryableOnly && !object->mQueryable) || (!object->mVisible && !showInvisible))
   {
      return false;
   }
   // Already met in this query through another bin.
   if (object->mContainerSearchKey == mSearchKey)
   {
      return false;
   }
   // Stamped before the masks are tested, so an object they reject is turned away by the key in
   // its other bins. This writes to the object although the method is const.
   object->mContainerSearchKey = mSearchKey;
   return (groupMask & object->mGraphGroupMask) != 0 && (layerMask & object->mLayerMask) != 0;
}

U32 o2dSceneContainer::searchBin(o2dSceneBinReference* head, const RectF& area, U32 layerMask, U32 groupMask,
                                 bool showInvisible, bool queryableOnly, Vector<o2dSceneObject*>* layerLists,
                                 const o2dSceneObject* exclude)
{
   U32 added = 0;
   for (o2dSceneBinReference* reference = head; reference; reference = reference->nextInBin)
   {
      o2dSceneObject* object = reference->object;
      if (isCandidate(object, layerMask, groupMask, showInvisible, queryableOnly, exclude))
      {
         // Tested through a copy, so area reaches the next object unchanged. An object that fails
         // here is already stamped, which loses nothing, as its full box would fail in every other
         // bin too.
         RectF overlap = area;
         if (overlap.intersect(object->mCollisionClip))
         {
            layerLists[object->mLayer].push_back(object);
            added++;
         }
      }
   }
   return added;
}

U32 o2dSceneContainer::findObjects(const RectF& area, U32 layerMask, U32 groupMask, bool showInvisible,
                                   bool queryableOnly, Vector<o2dSceneObject*>* layerLists,
                                   const o2dSceneObject* exclude)
{
   PROFILE_START(o2dSceneContainer_findObjects);
   BinRange x;
   BinRange y;
   boxRanges(area, x, y);
   // A new key makes the stamps of earlier queries stale without touching any object.
   mSearchKey++;
   U32 added = 0;
   // A range can hold one bin more than the grid has and so visit a bin twice; the search key
   // keeps the result free of duplicates.
   for (U32 row = y.first; row <= y.last; row++)
   {
      for (U32 column = x.first; column <= x.last; column++)
      {
         mStats->binSearches++;
         added += searchBin(binAt(column, row), area, layerMask, groupMask, showInvisible, queryableOnly, layerLists,
                            exclude);
      }
   }
   // The counter takes one per bin in the grid but one per object in the overflow bin.
   for (o2dSceneBinReference* reference = mOverflowBin; reference; reference = reference->nextInBin)
   {
      mStats->binSearches++;
   }
   added += searchBin(mOverflowBin, area, layerMask, groupMask, showInvisible, queryableOnly, layerLists, exclude);
   for (o2dSceneObject* object : mAlwaysInScopeList)
   {
      mStats->binSearches++;
      // No box test here: these objects are reported wherever the area lies, provided they pass
      // the masks and flags.
      if (isCandidate(object, layerMask, groupMask, showInvisible, queryableOnly, exclude))
      {
         layerLists[object->mLayer].push_back(object);
         added++;
      }
   }
   PROFILE_END();
   return added;
}

U32 o2dSceneContainer::findObjectsAtPoint(const o2dVector& point, U32 layerMask, U32 groupMask, bool showInvisible,
                                          Vector<o2dSceneObject*>* layerLists, const o2dSceneObject* exclude)
{
   // The point becomes the corner of a one by one box, so a search at (10, 10) also meets a box
   // that starts at (10.5, 10.5). Only objects with mQueryable set are considered.
   return findObjects(RectF(point.x, point.y, 1.0f, 1.0f), layerMask, groupMask, showInvisible, true, layerLists,
                      exclude);
}

U32 o2dSceneContainer::findObjectsInArea(const RectF& area, U32 layerMask, U32 groupMask, bool showInvisible,
                                         Vector<o2dSceneObject*>* layerLists, const o2dSceneObject* exclude)
{
   return findObjects(area, layerMask, groupMask, showInvisible, true, layerLists, exclude);
}

void o2dSceneContainer::searchBinOnLine(o2dSceneBinReference* head, bool boxTest, const o2dVector& start,
                                        const o2dVector& end, U32 layerMask, U32 groupMask, bool showInvisible,
                                        Vector<o2dSceneObject*>& found, const o2dSceneObject* exclude)
{
   for (o2dSceneBinReference* reference = head; reference; reference = reference->nextInBin)
   {
      mStats->binSearches++;
      o2dSceneObject* object = reference->object;
      if (!isCandidate(object, layerMask, groupMask, showInvisible, true, exclude))
      {
         continue;
      }
      const RectF& box = object->mCollisionClip;
      // The box test spares the costlier castLine. It is left out for the overflow bin, whose
      // boxes may not be finite.
      if (boxTest && !segmentIntersectsBox(start, end, {box.point.x, box.point.y},
                                           {box.point.x + box.extent.x, box.point.y + box.extent.y}))
      {
         continue;
      }
      // The hit is written into the object itself, so a later line query can replace it. Callers
      // should read it before searching again.
      if (object->getPhysics().castLine(start, end, object->mLineHitNormal, object->mLineHitTime))
      {
         found.push_back(object);
      }
   }
}

bool o2dSceneContainer::findObjectsOnLine(const o2dVector& start, const o2dVector& end, U32 layerMask,
                                          U32 groupMask, bool showInvisible, Vector<o2dSceneObject*>& found,
                                          const o2dSceneObject* exclude)
{
   const U32 before = found.size();
   mSearchKey++;
   // The overflow bin is searched before the ends are checked, so a segment that is not finite
   // still gets results from there. Objects kept always in scope are not searched by line queries.
   searchBinOnLine(mOverflowBin, false, start, end, layerMask, groupMask, showInvisible, found, exclude);
   if (!std::isfinite(start.x) || !std::isfinite(start.y) || !std::isfinite(end.x) || !std::isfinite(end.y))
   {
      return found.size() != before;
   }
   // Ordered by x so that the columns are walked from left to right; the original start and end
   // still go to castLine, which keeps the direction of the line.
   const o2dVector a = start.x <= end.x ? start : end;
   const o2dVector b = start.x <= end.x ? end : start;
   BinRange x;
   axisRange(a.x, b.x, x);
   // Each column the segment crosses, over the rows between the segment's heights at the column's
   // two edges. The columns are walked from a's column; a segment at least as wide as the grid
   // covers every column once.
   const U32 columns = x.last - x.first + 1 > mBinCount ? mBinCount : x.last - x.first + 1;
   // The world position of the left edge of a's column. With bins of size 20 and a.x at -10, the
   // wrapped position 5110 lies 10 into column 255, so the edge is at -20.
   const F32 columnStart = a.x - (normalise(a.x) - F32(x.first) * mBinSize);
   const F32 width = b.x - a.x;
   for (U32 step = 0; step < columns; step++)
   {
      F32 left = columnStart + F32(step) * mBinSize;
      F32 right = left + mBinSize;
      left = left < a.x ? a.x : left;
      right = right > b.x || columns == mBinCount ? b.x : right;
      F32 yLeft = a.y;
      F32 yRight = b.y;
      // From (10, 0) to (50, 40) with bins of size 20, the middle column spans x 20 to 40 and so
      // heights 10 to 30, which means rows 0 and 1 only. A vertical segment has no width to divide
      // by and uses its full height.
      if (width > 0.0f && columns < mBinCount)
      {
         yLeft = a.y + (b.y - a.y) * ((left - a.x) / width);
         yRight = a.y + (b.y - a.y) * ((right - a.x) / width);
      }
      BinRange y;
      axisRange(yLeft < yRight ? yLeft : yRight, yLeft < yRight ? yRight : yLeft, y);
      // With 256 bins of size 20, heights 15 to 5125 start in row 0 and end in row 256, which
      // wraps to row 0 again. Cutting the range to one turn visits each row once.
      if (y.last - y.first + 1 > mBinCount)
      {
         y.last = y.first + mBinCount - 1;
      }
      for (U32 row = y.first; row <= y.last; row++)
      {
         searchBinOnLine(binAt(x.first + step, row), true, start, end, layerMask, groupMask, showInvisible, found,
                         exclude);
      }
   }
   return found.size() != before;
}

U32 o2dSceneContainer::searchBinForCollisions(o2dSceneBinReference* head, o2dSceneObject* mover,
                                              const RectF& sweptBox, Vector<o2dSceneObject*>& found)
{
   U32 added = 0;
   // The reference's copy of the box and then the masks reject most objects of a bin; each
   // answers the same in every bin, so only an object taken is marked as met.
   for (o2dSceneBinReference* reference = head; reference; reference = reference->nextInBin)
   {
      o2dSceneObject* object = reference->object;
      // Only the mover's collision masks count here; the candidate's own are not consulted.
      // Visibility plays no part either, so hidden objects can be found.
      if (object == mover || !boxesOverlap(sweptBox, reference->box) ||
          (mover->mCollisionGroups & object->mGraphGroupMask) == 0 ||
          (mover->mCollisionLayers & object->mLayerMask) == 0 || !object->isEnabled() || object->mDeletePending ||
          object->mContainerSearchKey == mSearchKey)
      {
         continue;
      }
      object->mContainerSearchKey = mSearchKey;
      found.push_back(object);
      added++;
   }
   return added;
}

U32 o2dSceneContainer::findPotentialCollisions(o2dSceneObject* mover, F32 elapsed, Vector<o2dSceneObject*>& found,
                                               RectF& sweptBox)
{
   // Returns with sweptBox untouched, so the caller may use it only if it set it beforehand or
   // knows that the mover passes this test.
   if (!mover->mCollisionActiveSend || mover->mCollisionSuppress || !mover->isEnabled())
   {
      return 0;
   }
   PROFILE_START(o2dSceneContainer_findPotentialCollisions);
   const o2dPhysics& physics = mover->getPhysics();
   sweptBox = mover->mCollisionClip;
   o2dVector displacement = physics.getGrossLinearVelocity() * elapsed;
   if (physics.getForwardMovementOnly())
   {
      // Only the speed is taken from the velocity; the direction is the object's own forward axis,
      // (0, -1) turned by its rotation.
      displacement = physics.getRotationMatrix().mul({0.0f, -(physics.getGrossLinearVelocity().len() * elapsed)});
   }
   // The box grows towards the movement and keeps its starting area. A box at x 100 with width 10
   // moving by -4 becomes x 96 with width 14; moving by 4 it stays at 100, also with width 14.
   if (displacement.x < 0.0f)
   {
      sweptBox.point.x += displacement.x;
   }
   sweptBox.extent.x += mAbsF(displacement.x);
   if (displacement.y < 0.0f)
   {
      sweptBox.point.y += displacement.y;
   }
   sweptBox.extent.y += mAbsF(displacement.y);

   BinRange x;
   BinRange y;
   boxRanges(sweptBox, x, y);
   mSearchKey++;
   U32 added = 0;
   for (U32 row = y.first; row <= y.last; row++)
   {
      for (U32 column = x.first; column <= x.last; column++)
      {
         mStats->binCollisionSearches++;
         added += searchBinForCollisions(binAt(column, row), mover, sweptBox, found);
      }
   }
   for (o2dSceneBinReference* reference = mOverflowBin; reference; reference = reference->nextInBin)
   {
      mStats->binCollisionSearches++;
   }
   // Objects in the overflow bin are linked into no grid bin, so they have to be searched
   // separately on every sweep.
   added += searchBinForCollisions(mOverflowBin, mover, sweptBox, found);
   PROFILE_END();
   return added;
}
