#pragma once
// A scene object that draws a chunked image over its box, piece by piece, optionally repeated in
// a grid of copies.

#include "O2D/o2dChunkedImageDatablock.h"
#include "O2D/o2dSceneObject.h"
#include "sim/simObjectPtr.h"

class o2dChunkedSprite : public o2dSceneObject
{
   typedef o2dSceneObject Parent;

public:
   ConsoleClass(o2dChunkedSprite);
   o2dChunkedSprite() { integratesAsTheBase<o2dChunkedSprite>(); }

   void renderObject(const RectF& viewArea, const RectF& viewIntersection) override;

   static constexpr U32 ChunkedStreamHeaderId = o2dHeaderId("2DCS");
   // Copies a stream may ask for on each axis: more would cost millions of quads a frame.
   static constexpr U32 MaxStreamRepeat = 4096;
   bool loadStream(Stream& stream, o2dSceneGraph* graph, o2dLoadedObjects& loaded, bool copy) override;
   bool saveStream(Stream& stream, U32 saveKey, U32 serialiseId) override;

   // False for an empty name; false, reported, for anything but a valid chunked image.
   bool setChunkedImage(const char* name);
   // A count below 1 is reported and taken as 1.
   void setRepeat(S32 x, S32 y);
   o2dChunkedImageDatablock* getChunkedImage() const { return mChunkedImage; }
   U32 getRepeatX() const { return mRepeatX; }
   U32 getRepeatY() const { return mRepeatY; }

private:
   struct StreamFormat;

   // The whole image into the parallelogram from origin along the edges across and down.
   void drawImage(const ChunkedTextureRef& texture, const o2dVector& origin, const o2dVector& across,
                  const o2dVector& down) const;

   // Cleared when the datablock goes, so a sprite never draws a deleted image.
   SimObjectPtr<o2dChunkedImageDatablock> mChunkedImage;
   U32 mRepeatX = 1;
   U32 mRepeatY = 1;
   U32 mLastSaveKey = 1;
};
