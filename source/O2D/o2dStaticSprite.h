#pragma once
// A scene object that shows one frame of an image map, or a rectangle of the map's source
// bitmap, stretched over its box.

#include "O2D/o2dImageMapDatablock.h"
#include "O2D/o2dSceneObject.h"

class o2dStaticSprite : public o2dSceneObject
{
   typedef o2dSceneObject Parent;

public:
   ConsoleClass(o2dStaticSprite);
   o2dStaticSprite() { integratesAsTheBase<o2dStaticSprite>(); }
   static void initPersistFields();

   ~o2dStaticSprite() override;

   bool onAdd() override;
   void copyTo(SimObject* object) override;
   void renderObject(const RectF& viewArea, const RectF& viewIntersection) override;
   bool queuesQuads() const override { return true; }
   U8 getPixelAlphaAt(F32 x, F32 y) override;
   void updatePixelScale() override;

   static constexpr U32 SpriteStreamHeaderId = o2dHeaderId("2DSS");
   bool loadStream(Stream& stream, o2dSceneGraph* graph, o2dLoadedObjects& loaded, bool copy) override;
   bool saveStream(Stream& stream, U32 saveKey, U32 serialiseId) override;

   // False, leaving the sprite as it was, for an unknown or invalid map or a frame outside it.
   bool setImageMap(const char* name, S32 frame);
   bool setFrame(S32 frame);
   // The rectangle (in texels of the source bitmap) is used only when it has an area; null
   // switches it off.
   void setSourceRect(const RectF* rect);
   void setUseSourceRect(bool use);
   void nullImageMap();
   // The map's name while it is valid, else null.
   const char* getImageMapName() const;
   o2dImageMapDatablock* getValidImageMap() const
   {
      return o2dBaseDatablock::getIfValid(mImageMapPtr.getObject());
   }
   S32 getFrame() const { return mFrame; }
   bool getUseSourceRect() const { return mUseSourceRect; }
   const RectI& getSourceRect() const { return mSourceRect; }
   const o2dImageMapDatablock::TexCoords& getTextureArea() const { return mTextureArea; }

   // The alpha of pixel (px, py) of the drawn frame, counted from its top-left corner, mirrored
   // with flipX; 255 outside the frame or without an alpha table.
   U8 getFramePixelAlpha(S32 px, S32 py) const;

private:
   struct Fields;
   struct StreamFormat;

   void calculateTextureArea();

   o2dImageMapPtr mImageMapPtr;
   StringTableEntry mImageMap = nullptr;
   S32 mFrame = 0;
   bool mUseSourceRect = false;
   o2dImageMapDatablock::TexCoords mTextureArea{0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f};
   RectI mSourceRect;
   U32 mLastSaveKey = 1;
};
