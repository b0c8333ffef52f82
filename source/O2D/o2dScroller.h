#pragma once
// A scene object for tiled, moving backgrounds: a whole-image (FULL) image map repeated across
// its box, its texture scrolled at a speed in world units per second. The offset is kept within
// one texture period and interpolated between ticks, so the motion stays smooth at any frame
// rate. Instead of the whole image it can show a source rectangle of the bitmap, unrepeated.

#include "O2D/o2dImageMapDatablock.h"
#include "O2D/o2dSceneObject.h"

class o2dScroller : public o2dSceneObject
{
   typedef o2dSceneObject Parent;

public:
   ConsoleClass(o2dScroller);
   static void initPersistFields();

   o2dScroller();
   ~o2dScroller() override;

   bool onAdd() override;
   void copyTo(SimObject* object) override;
   void interpolateTick(F32 delta) override;
   void integrateObject(F32 sceneTime, F32 elapsed, o2dDebugStats& stats) override;
   void renderObject(const RectF& viewArea, const RectF& viewIntersection) override;

   static constexpr U32 ScrollerStreamHeaderId = o2dHeaderId("2DSC");
   bool loadStream(Stream& stream, o2dSceneGraph* graph, o2dLoadedObjects& loaded, bool copy) override;
   bool saveStream(Stream& stream, U32 saveKey, U32 serialiseId) override;

   // Refuses, keeping the map shown, a name that is no valid image map or one not in FULL mode.
   void setImageMap(const char* name);
   // Counts at or below 0 are reported; each is stored as at least 0.0001.
   void setRepeat(F32 x, F32 y);
   // World units per second.
   void setScroll(F32 x, F32 y);
   // From world units along the object to texture periods.
   void setScrollPosition(F32 x, F32 y);
   // One axis in world units, keeping the other's offset.
   void setScrollPositionX(F32 x);
   void setScrollPositionY(F32 y);
   // Texture periods, as the getters give them back.
   void setScrollPeriods(F32 x, F32 y);
   // A rectangle with an area is shown instead of the whole frame; null or none switches it off.
   void setSourceRect(const RectI* rect);

   // The map's name while it is valid, else null.
   const char* getImageMapName() const;
   o2dImageMapDatablock* getValidImageMap() const
   {
      return o2dBaseDatablock::getIfValid(mImageMapPtr.getObject());
   }
   F32 getRepeatX() const { return mRepeatX; }
   F32 getRepeatY() const { return mRepeatY; }
   F32 getScrollX() const { return mScrollX; }
   F32 getScrollY() const { return mScrollY; }
   F32 getScrollPositionX() const { return mScrollPositionX; }
   F32 getScrollPositionY() const { return mScrollPositionY; }
   const o2dVector& getRenderOffset() const { return mRenderPosition; }

private:
   struct Fields;
   struct StreamFormat;

   void calculateTextureArea();
   // Texture periods per world unit on each axis.
   o2dVector periodsPerUnit() const;
   void resetTickPositions();
   void advanceTickPositions();
   // Takes both ticks' offsets back into one period on an axis when no period boundary lies
   // between them.
   static void wrapAxis(F32 step, F32& position, F32& previous, F32& current);

   F32 mRepeatX = 1.0f;
   F32 mRepeatY = 1.0f;
   F32 mScrollX = 0.0f;
   F32 mScrollY = 0.0f;
   o2dImageMapPtr mImageMapPtr;
   StringTableEntry mImageMap = nullptr;
   F32 mScrollPositionX = 0.0f;
   F32 mScrollPositionY = 0.0f;
   o2dVector mTickPositionPrevious;
   o2dVector mTickPositionCurrent;
   o2dVector mRenderPosition;
   bool mUseSourceRect = false;
   // Left, top, right and bottom texture coordinates of the source rectangle.
   F32 mTextureArea[4] = {0.0f, 0.0f, 1.0f, 1.0f};
   RectI mSourceRect;
   U32 mLastSaveKey = 1;
};
