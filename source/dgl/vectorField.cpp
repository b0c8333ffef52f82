/*
 * Builds a grid of vertices over a width by height extent and draws the bound texture on it with
 * client-side vertex arrays. The constructor sizes the texture coordinates and the strip indices
 * once, then initField fills positions and texture coordinates; it may be called again later with
 * another extent or a displace function. render and renderWireframe both push a projection over
 * that extent, draw through drawRows and pop the matrices again, so they need a current GL
 * context.
 */
#include "dgl/vectorField.h"

#include "platform/platformAssert.h"
#include "windows/glFunctions.h"

VectorField::VectorField(const Point2I& resolution, F32 width, F32 height) : mResolution(resolution)
{
   AssertFatal(resolution.x >= 2 && resolution.y >= 2, "VectorField - fewer than two columns or rows");
   const U32 vertices = U32(resolution.x * resolution.y);
   mTexCoords.setSize(vertices);
   mInitialTexCoords.setSize(vertices);
   mStripIndices.setSize(U32(2 * resolution.x));
   // Even entries are the row's own vertices and odd ones those of the next row: 4 columns give 0,
   // 4, 1, 5, 2, 6, 3, 7. The indices count from a row's first vertex, so they stay below 2 *
   // columns however many rows there are.
   for (U32 k = 0; k < mStripIndices.size(); k++)
   {
      mStripIndices[k] = U16(k / 2 + (k % 2) * U32(resolution.x));
   }
   initField(width, height, nullptr);
}

void VectorField::initField(F32 width, F32 height, DisplaceFunction displace)
{
   mExtentWidth = width;
   mExtentHeight = height;
   const S32 columns = mResolution.x;
   const S32 rows = mResolution.y;
   mPositions.setSize(U32(columns * rows));
   for (S32 c = 0; c < columns; c++)
   {
      for (S32 r = 0; r < rows; r++)
      {
         const U32 index = U32(c + r * columns);
         // Dividing by columns - 1 puts the last column exactly on the far edge: 5 columns over a
         // width of 100 give 0, 25, 50, 75, 100. A single column or row would divide by zero,
         // hence the constructor's assertion.
         const Point2F point(F32(c) / F32(columns - 1) * width, F32(r) / F32(rows - 1) * height);
         mPositions[index] = point;
         mTexCoords[index] = point;
         if (displace != nullptr)
         {
            // The callback starts from the regular coordinate and runs while the grid is being
            // filled, so it can't rely on the field's later vertices yet.
            displace(c, r, this, width, height, &mTexCoords[index]);
         }
      }
   }
   // Copied after the displacement, so renderWireframe's green lines run from each regular
   // position to its displaced coordinate.
   mInitialTexCoords = mTexCoords;
}

void VectorField::pushExtentMatrices()
{
   glMatrixMode(GL_PROJECTION);
   glPushMatrix();
   glLoadIdentity();
   gluOrtho2D(0.0, F64(mExtentWidth), 0.0, F64(mExtentHeight));
   glMatrixMode(GL_MODELVIEW);
   glPushMatrix();
   glLoadIdentity();
}

void VectorField::popExtentMatrices()
{
   glMatrixMode(GL_MODELVIEW);
   glPopMatrix();
   glMatrixMode(GL_PROJECTION);
   glPopMatrix();
   // Drawing after this one expects to move the model-view matrix.
   glMatrixMode(GL_MODELVIEW);
}

void VectorField::drawRows(const Vector<Point2F>* texCoords)
{
   const S32 columns = mResolution.x;
   for (S32 r = 0; r < mResolution.y - 1; r++)
   {
      if (texCoords != nullptr)
      {
         // Moving the array pointers to the row's first vertex lets one set of strip indices serve
         // every row.
         glTexCoordPointer(2, GL_FLOAT, 0, texCoords->address() + r * columns);
      }
      glVertexPointer(2, GL_FLOAT, 0, mPositions.address() + r * columns);
      glDrawElements(GL_QUAD_STRIP, 2 * columns, GL_UNSIGNED_SHORT, mStripIndices.address());
   }
}

void VectorField::render()
{
   pushExtentMatrices();
   glEnableClientState(GL_VERTEX_ARRAY);
   glEnable(GL_BLEND);
   glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
   glEnableClientState(GL_TEXTURE_COORD_ARRAY);
   glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
   drawRows(&mTexCoords);
   glDisableClientState(GL_VERTEX_ARRAY);
   glDisableClientState(GL_TEXTURE_COORD_ARRAY);
   glDisable(GL_BLEND);
   popExtentMatrices();
}

void VectorField::renderWireframe(F32 alpha)
{
   pushExtentMatrices();
   glDisable(GL_TEXTURE_2D);
   glEnable(GL_BLEND);

   // GL returns two modes here, front and back, and both are put back after the lines are drawn.
   GLint polygonModes[2] = {GL_FILL, GL_FILL};
   glGetIntegerv(GL_POLYGON_MODE, polygonModes);
   glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
   glEnableClientState(GL_VERTEX_ARRAY);
   glColor4f(1.0f, 1.0f, 1.0f, alpha);
   drawRows(nullptr);
   glDisableClientState(GL_VERTEX_ARRAY);
   glPolygonMode(GL_FRONT, GLenum(polygonModes[0]));
   glPolygonMode(GL_BACK, GLenum(polygonModes[1]));

   glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
   glBegin(GL_LINES);
   for (U32 i = 0; i < mPositions.size(); i++)
   {
      glVertex2f(mPositions[i].x, mPositions[i].y);
      glVertex2f(mInitialTexCoords[i].x, mInitialTexCoords[i].y);
   }
   glEnd();

   glPointSize(3.0f);
   glEnable(GL_POINT_SMOOTH);
   glColor4f(1.0f, 0.0f, 0.0f, alpha);
   glBegin(GL_POINTS);
   for (U32 i = 0; i < mPositions.size(); i++)
   {
      glVertex2f(mPositions[i].x, mPositions[i].y);
   }
   glEnd();
   glDisable(GL_POINT_SMOOTH);
   glPointSize(1.0f);
   glDisable(GL_BLEND);
   popExtentMatrices();
}
