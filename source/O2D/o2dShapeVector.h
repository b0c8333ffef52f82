#pragma once
// A scene object that draws a polygon in flat colours: its outline and, optionally, its filled
// interior. The polygon's points lie in the object's own space (-1 and +1 are its edges), scaled
// by the half size and a polygon scale, flipped with the object and drawn at its interpolated
// position and rotation.

#include "O2D/o2dSceneObject.h"
#include "math/color.h"

class o2dShapeVector : public o2dSceneObject
{
   typedef o2dSceneObject Parent;

public:
   ConsoleClass(o2dShapeVector);
   o2dShapeVector() { integratesAsTheBase<o2dShapeVector>(); }
   static void initPersistFields();

   void copyTo(SimObject* object) override;
   void setFlip(bool flipX, bool flipY) override;
   void setSize(const o2dVector& size) override;
   void renderObject(const RectF& viewArea, const RectF& viewIntersection) override;

   static constexpr U32 ShapeStreamHeaderId = o2dHeaderId("2DSV");
   bool loadStream(Stream& stream, o2dSceneGraph* graph, o2dLoadedObjects& loaded, bool copy) override;
   bool saveStream(Stream& stream, U32 saveKey, U32 serialiseId) override;

   // Each refuses bad input with a message and leaves the shape as it was.
   // The argument holds the width scale and, optionally, the height scale, each in (0, 1].
   void setPolyScale(const char* scales);
   // A regular polygon of count points on the unit circle (a square for 4, the centre for 1).
   void setPolyPrimitive(S32 count);
   // count points from the text's pairs, each coordinate within -1 to +1.
   void setPolyCustom(S32 count, const char* coordinates);
   // "%0.5f %0.5f " per point, in a script return buffer of 18 characters a point.
   const char* getPoly() const;
   // Red, green, blue and, optionally, alpha (1 when left out).
   void setLineColour(const char* colour);
   void setFillColour(const char* colour);
   void setLineAlpha(F32 alpha) { mLineColour.alpha = alpha; }
   void setFillAlpha(F32 alpha) { mFillColour.alpha = alpha; }
   void setFillMode(bool fill) { mFillMode = fill; }

   const ColorF& getLineColour() const { return mLineColour; }
   const ColorF& getFillColour() const { return mFillColour; }
   bool getFillMode() const { return mFillMode; }
   const o2dVector& getPolyScale() const { return mPolyScale; }
   const Vector<o2dVector>& getPolyBasis() const { return mPolyBasis; }
   const Vector<o2dVector>& getWorldPolygon() const { return mWorldPolygon; }

private:
   struct Fields;
   struct StreamFormat;

   // The basis scaled by the half size and the polygon scale, and flipped with the object.
   void rebuildWorldPolygon();
   // False, reported under the operation's name, for fewer than three elements.
   static bool readColour(const char* operation, const char* text, ColorF& colour);

   ColorF mLineColour{1.0f, 1.0f, 1.0f, 1.0f};
   ColorF mFillColour{0.5f, 0.5f, 0.5f, 1.0f};
   bool mFillMode = false;
   o2dVector mPolyScale{1.0f, 1.0f};
   Vector<o2dVector> mPolyBasis;
   Vector<o2dVector> mWorldPolygon;
   U32 mLastSaveKey = 1;
};
