/*
 * Takes pictures of a shape from a grid of directions at construction, then draws a textured
 * square in the shape's place. The constructor stores the pictures in a fixed order: equator step
 * outermost, elevation within it, the two poles last. chooseView works out its index by the same
 * order, so the two must change together. render moves the model-view matrix to the shape's
 * centre, hands it to chooseView, and draws with the viewIndex and viewRotation which that call
 * leaves in the members.
 */
#include "shapes3d/billboardDetail.h"

#include "console/console.h"
#include "dgl/dgl.h"
#include "dgl/gBitmap.h"
#include "dgl/textureManager.h"
#include "math/mMathRoutines.h"
#include "shapes3d/tsRenderState.h"
#include "shapes3d/tsShapeInstance.h"
#include "windows/glFunctions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
   constexpr F32 Pi = std::numbers::pi_v<F32>;
   // Entry i goes with corners[i]: the corner at (-r, 0, r) takes (0, 1).
   const F32 TextureCoordinates[4][2] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
   const F32 Normals[4][3] = {{0.0f, -1.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, {0.0f, -1.0f, 0.0f}};

   MatrixF eulerMatrix(F32 x, F32 y, F32 z)
   {
      MatrixF matrix;
      MathRoutineTable.matrixFromEuler(Point3F(x, y, z), matrix);
      return matrix;
   }
}

BillboardDetail* createBillboardDetail(TSShapeInstance* instance, const TSShape::BillboardSettings& settings)
{
   if (instance == nullptr)
   {
      return nullptr;
   }
   return new BillboardDetail(instance, settings.equatorSteps, settings.polarSteps, settings.polarAngle,
                              settings.includePoles, settings.detailLevel, settings.dimension);
}

BillboardDetail::BillboardDetail(TSShapeInstance* instance, U32 equator, U32 polar, F32 angle, bool poles,
                                 S32 detailLevel, U32 dimension)
   : equatorSteps(equator), polarSteps(polar), polarAngle(angle), includePoles(poles)
{
   const TSShape& shape = *instance->shape;
   const F32 r = shape.radius;
   corners[0].set(-r, 0.0f, r);
   corners[1].set(r, 0.0f, r);
   corners[2].set(r, 0.0f, -r);
   corners[3].set(-r, 0.0f, -r);
   center = shape.center;

   // Without equator steps there is no direction to take a picture from.
   if (equatorSteps == 0)
   {
      return;
   }
   const U32 elevations = 2 * polarSteps + 1;
   const U64 pictures = U64(equatorSteps) * elevations + (includePoles ? 2 : 0);
   // The product is worked out in 64 bits; in 32 a large dimension could wrap to a value below the
   // limit. With 8 equator steps, 2 polar steps and poles there are 8 * 5 + 2 = 42 pictures.
   const U64 bytes = pictures * dimension * dimension * 4;
   if (bytes > MaxPictureBytes)
   {
      Con::error("BillboardDetail - detail level %d would take %u pictures of %u x %u; it takes none.",
                  detailLevel, U32(pictures), dimension, dimension);
      return;
   }

   Vector<GBitmap*> bitmaps;
   for (U32 i = 0; i < equatorSteps; i++)
   {
      const F32 rotZ = F32(i) * equatorStep();
      for (U32 j = 0; j < elevations; j++)
      {
         // The tilts run evenly from polarAngle - Pi/2 to Pi/2 - polarAngle. For 2 polar steps and
         // an angle of 30 degrees the step is 30, and the five tilts are -60, -30, 0, 30 and 60.
         const F32 rotX = polarSteps > 0 ? polarAngle - Pi / 2.0f + F32(j) * polarStep() : 0.0f;
         MatrixF camera;
         MathRoutineTable.matrixMultiply(eulerMatrix(0.0f, 0.0f, rotZ - Pi), eulerMatrix(rotX, 0.0f, 0.0f), camera);
         bitmaps.push_back(instance->snapshot(dimension, dimension, camera, detailLevel, 1.0f));
      }
   }
   if (includePoles)
   {
      bitmaps.push_back(instance->snapshot(dimension, dimension, eulerMatrix(Pi / 2.0f, 0.0f, 0.0f), detailLevel, 1.0f));
      bitmaps.push_back(instance->snapshot(dimension, dimension, eulerMatrix(-Pi / 2.0f, 0.0f, 0.0f), detailLevel, 1.0f));
   }
   for (GBitmap* bitmap : bitmaps)
   {
      TextureRef* texture = nullptr;
      if (bitmap != nullptr)
      {
         texture = new TextureRef(TextureManager::registerKeptTexture(nullptr, bitmap, false));
      }
      // A failed picture still takes its place as null; leaving it out would shift the index of
      // those after it.
      textures.push_back(texture);
   }
}

BillboardDetail::~BillboardDetail()
{
   for (TextureRef* texture : textures)
   {
      delete texture;
   }
}

F32 BillboardDetail::equatorStep() const
{
   // Needs equatorSteps above zero; the constructor and chooseView return early otherwise.
   return 2.0f * Pi / F32(equatorSteps);
}

F32 BillboardDetail::polarStep() const
{
   return polarSteps > 0 ? (Pi / 2.0f - polarAngle) / F32(polarSteps) : 0.0f;
}

void BillboardDetail::chooseView(const MatrixF& m)
{
   viewIndex = 0;
   viewRotation = 0.0f;
   if (textures.empty() || equatorSteps == 0)
   {
      return;
   }
   // The matrix's translation turned back through its rotation: the direction from the camera to
   // the shape, in the shape's own axes.
   const Point3F v(m[0] * m[3] + m[4] * m[7] + m[8] * m[11], m[1] * m[3] + m[5] * m[7] + m[9] * m[11],
                   m[2] * m[3] + m[6] * m[7] + m[10] * m[11]);
   const F32 length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
   // A camera at the shape's centre (or a broken matrix) has no direction: the first picture.
   if (!(length > 0.0f) || !std::isfinite(length))
   {
      return;
   }
   // Rounding can push the ratio just past 1, where acos gives NaN, hence the clamp.
   const F32 polar = includePoles || polarSteps > 0 ? std::acos(std::clamp(v.z / length, -1.0f, 1.0f)) : 0.0f;
   S32 index;
   if (includePoles && (polar < polarAngle || polar > Pi - polarAngle))
   {
      // The pole pictures follow the grid in the order they were taken: with 8 equator and 2 polar
      // steps they are 40 and 41.
      index = S32((2 * polarSteps + 1) * equatorSteps) + (polar > polarAngle ? 1 : 0);
      viewRotation = std::atan2(m[5], m[4]);
   }
   else
   {
      const F32 theta = std::atan2(v.x, v.y);
      // theta + Pi is a full turn at most, and 0.999 keeps that from counting as one step too
      // many: with 8 steps it gives 7.992, so step 7. A theta of 0 gives 3.996, step 3, whose
      // pictures begin at 3 * 5 = 15.
      index = S32(2 * polarSteps + 1) * S32((theta + Pi) * 0.999f / equatorStep());
      if (polarSteps > 0)
      {
         // In the same example a polar angle of 100 degrees, with polarAngle 30 and a step of 30,
         // adds 2.33 to 15 and picks picture 17.
         index = S32((polar - polarAngle) / polarStep() + F32(index));
      }
      viewRotation = std::atan2(m[2], m[10]);
   }
   viewIndex = std::clamp(index, 0, S32(textures.size()) - 1);
}

void BillboardDetail::render(F32 alpha)
{
   if (equatorSteps == 0)
   {
      return;
   }
   glPushMatrix();
   MatrixF m;
   dgl::getModelview(&m);
   // The move to the centre needs the original rotation, so it comes before that part is
   // overwritten below.
   m[3] += m[0] * center.x + m[1] * center.y + m[2] * center.z;
   m[7] += m[4] * center.x + m[5] * center.y + m[6] * center.z;
   m[11] += m[8] * center.x + m[9] * center.y + m[10] * center.z;
   chooseView(m);
   const F32 c = std::cos(viewRotation);
   const F32 s = std::sin(viewRotation);
   const bool turned = viewRotation * viewRotation > 0.0001f;
   m[0] = turned ? c : 1.0f, m[1] = 0.0f, m[2] = turned ? s : 0.0f;
   m[4] = 0.0f, m[5] = 1.0f, m[6] = 0.0f;
   m[8] = turned ? -s : 0.0f, m[9] = 0.0f, m[10] = turned ? c : 1.0f;
   dgl::loadMatrix(m);
   // The rotation part was replaced whole, and any scale in it went too, so the object's scale is
   // applied again.
   if (const Point3F* scale = gTSRenderState.objectScale)
   {
      glScalef(scale->x, scale->y, scale->z);
   }

   glEnableClientState(GL_VERTEX_ARRAY);
   glEnableClientState(GL_NORMAL_ARRAY);
   glEnableClientState(GL_TEXTURE_COORD_ARRAY);
   glVertexPointer(3, GL_FLOAT, 0, corners);
   glNormalPointer(GL_FLOAT, 0, Normals);
   glTexCoordPointer(2, GL_FLOAT, 0, TextureCoordinates);
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
   const F32 material[4] = {1.0f, 1.0f, 1.0f, alpha};
   glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, material);
   glEnable(GL_BLEND);
   glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
   glEnable(GL_TEXTURE_2D);
   const TextureRef* texture = textures.empty() ? nullptr : textures[U32(viewIndex)];
   glBindTexture(GL_TEXTURE_2D, texture != nullptr ? texture->getGLName() : 0);
   glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
   // Depth writes are off so that the see-through parts of the square do not hide things drawn
   // behind it later.
   glDepthMask(GL_FALSE);
   glDrawArrays(GL_TRIANGLE_FAN, 0, 4);

   glDisableClientState(GL_VERTEX_ARRAY);
   glDisableClientState(GL_NORMAL_ARRAY);
   glDisableClientState(GL_TEXTURE_COORD_ARRAY);
   glDepthMask(GL_TRUE);
   glDisable(GL_BLEND);
   glDisable(GL_TEXTURE_2D);
   glPopMatrix();
}
