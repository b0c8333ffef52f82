#pragma once
// A billboard detail level: pictures of a shape taken from many directions once, and a square
// facing the camera that shows the picture nearest the current view.

#include "core/tVector.h"
#include "math/mMatrix.h"
#include "math/mPoint.h"
#include "platform/types.h"
#include "shapes3d/tsShape.h"

class GBitmap;
class TextureRef;
class TSShapeInstance;

class BillboardDetail
{
public:
   // Pictures above this many bytes in all are not taken: the level then draws nothing.
   static constexpr U64 MaxPictureBytes = 64ull * 1024 * 1024;

   // Takes the pictures with the instance (the first of its shape) at the detail level.
   BillboardDetail(TSShapeInstance* instance, U32 equatorSteps, U32 polarSteps, F32 polarAngle, bool includePoles,
                   S32 detailLevel, U32 dimension);
   ~BillboardDetail();
   BillboardDetail(const BillboardDetail&) = delete;
   BillboardDetail& operator=(const BillboardDetail&) = delete;

   // The picture and in-plane rotation for the model-view matrix (row-major).
   void chooseView(const MatrixF& modelview);
   void render(F32 alpha);

   U32 getPictureCount() const { return textures.size(); }

   U32 equatorSteps;
   U32 polarSteps;
   F32 polarAngle;
   bool includePoles;
   Point3F center;
   S32 viewIndex = 0;
   F32 viewRotation = 0.0f;
   // In the order taken; an entry is null where no picture could be taken.
   Vector<TextureRef*> textures;
   Point3F corners[4];

private:
   F32 equatorStep() const;
   F32 polarStep() const;
};

// The shape's billboard level built from its packed settings; null for a shape without an
// instance to take pictures with.
BillboardDetail* createBillboardDetail(TSShapeInstance* instance, const TSShape::BillboardSettings& settings);
