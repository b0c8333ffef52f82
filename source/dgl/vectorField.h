#pragma once
// A grid of vertices with a texture coordinate each that draws the bound texture over the whole
// viewport: texture coordinates moved away from the regular grid distort the picture.

#include "core/tVector.h"
#include "math/mPoint.h"

class VectorField
{
public:
   // Changes one vertex's texture coordinate in place.
   typedef void (*DisplaceFunction)(S32 column, S32 row, VectorField* field, F32 width, F32 height,
                                    Point2F* texCoord);

   // At least two columns and two rows.
   VectorField(const Point2I& resolution, F32 width, F32 height);

   // Positions and texture coordinates on the regular grid over (0, 0) to (width, height), then
   // displaced.
   void initField(F32 width, F32 height, DisplaceFunction displace);
   // The bound 2D texture over the whole viewport, one quad strip per row of quads.
   void render();
   // The grid, each vertex's displacement and the vertices themselves.
   void renderWireframe(F32 alpha);

   // Columns and rows of vertices.
   const Point2I& getResolution() const { return mResolution; }
   // Vertex (column c, row r) is element c + r * columns.
   const Vector<Point2F>& getPositions() const { return mPositions; }
   const Vector<Point2F>& getTexCoords() const { return mTexCoords; }

private:
   // Projection over the extent, y up, and an identity model-view, both pushed.
   void pushExtentMatrices();
   void popExtentMatrices();
   void drawRows(const Vector<Point2F>* texCoords);

   Point2I mResolution;
   Vector<Point2F> mTexCoords;
   Vector<Point2F> mPositions;
   // One row of quads as a quad strip: 0, columns, 1, columns + 1, ...
   Vector<U16> mStripIndices;
   F32 mExtentWidth = 0.0f;
   F32 mExtentHeight = 0.0f;
   Vector<Point2F> mInitialTexCoords;
};
