#pragma once
// Active tiles: small script-creatable objects that live in one tile-layer cell. The tile map
// makes one by class name per active cell, resets it, updates it every scene tick, and the layer
// asks it to draw itself into its cell and writes it into the layer's stream. Two samples show
// the pattern: a gun turret that turns an image-map frame toward a scene object, and a test tile
// that fills its cell with a pulsing colour.

#include "O2D/o2dBaseDatablock.h"
#include "O2D/o2dImageMapDatablock.h"
#include "O2D/o2dObjectStream.h"
#include "sim/simObject.h"
#include "sim/simObjectPtr.h"

class o2dSceneGraph;
class o2dSceneObject;
struct o2dDebugStats;

class o2dActiveTileDatablock : public o2dBaseDatablock
{
   typedef o2dBaseDatablock Parent;

public:
   ConsoleClass(o2dActiveTileDatablock);
};

class o2dTestTileDatablock : public o2dActiveTileDatablock
{
   typedef o2dActiveTileDatablock Parent;

public:
   ConsoleClass(o2dTestTileDatablock);
};

class o2dActiveTile : public SimObject
{
   typedef SimObject Parent;

public:
   ConsoleClass(o2dActiveTile);
   static constexpr U32 StreamHeaderId = o2dHeaderId("2DAT");

   bool onAdd() override;

   // After creation by the tile map and on the layer's reset.
   virtual void resetTile() {}
   // Once per scene tick, with the arguments of the map's own tick.
   virtual void updateTile(F32 /*totalTime*/, F32 /*elapsed*/, o2dDebugStats& /*stats*/) {}
   // Draws into the cell's quad; corners go clockwise from the top left. Texturing and blending
   // are as the layer left them.
   virtual void renderTile(const RectF& /*viewArea*/, const o2dVector (&/*corners*/)[4]) {}
   // Each class level reads and writes its own "2DAT" part after its parent's.
   virtual bool loadStream(Stream& stream);
   virtual bool saveStream(Stream& stream, U32 saveKey);

   o2dActiveTileDatablock* getDatablock() const { return mDatablock; }

protected:
   o2dActiveTileDatablock* mDatablock = nullptr;

private:
   U32 mSaveKey = 0;
};

class o2dGunTurret : public o2dActiveTile
{
   typedef o2dActiveTile Parent;

public:
   ConsoleClass(o2dGunTurret);

   void renderTile(const RectF& viewArea, const o2dVector (&corners)[4]) override;
   bool loadStream(Stream& stream) override;
   bool saveStream(Stream& stream, U32 saveKey) override;

   // An empty name fails silently; an unknown map or a frame outside it fails with a warning.
   bool setImageMap(const char* name, S32 frame);
   bool setFrame(S32 frame);
   bool setTrackObject(const char* name);
   // The rotated corners drawn for a track object at target; exposed for tests of the aim.
   static void aimCorners(const o2dVector (&corners)[4], const o2dVector& target, o2dVector (&aimed)[4]);

private:
   SimObjectPtr<o2dImageMapDatablock> mImageMap;
   U32 mFrame = 0;
   SimObjectPtr<o2dSceneObject> mTrackObject;
};

class o2dTestTile : public o2dActiveTile
{
   typedef o2dActiveTile Parent;

public:
   ConsoleClass(o2dTestTile);

   bool onAdd() override;
   void resetTile() override;
   void updateTile(F32 totalTime, F32 elapsed, o2dDebugStats& stats) override;
   void renderTile(const RectF& viewArea, const o2dVector (&corners)[4]) override;
   bool loadStream(Stream& stream) override;
   bool saveStream(Stream& stream, U32 saveKey) override;

   F32 getPhase() const { return mPhase; }
   // The colour drawn now: the random colour scaled by the pulse.
   ColorF getPulseColor() const;

private:
   F32 mPhase = 0.0f;
   F32 mOffset = 0.0f;
   F32 mRed = 0.0f;
   F32 mGreen = 0.0f;
   F32 mBlue = 0.0f;
   F32 mAlpha = 1.0f;
   o2dTestTileDatablock* mTestDatablock = nullptr;
};
