/*
 * Keeps a polygon as points in the object's own space and derives from it a second, scaled and
 * flipped list that is drawn. Scripts, fields, copies and streams replace the first list;
 * rebuildWorldPolygon then makes the second from it, the half size, the polygon scale and the flip
 * flags. Code that changes one of those inputs must rebuild afterwards, or the old outline stays
 * on screen. Position and rotation are left to OpenGL at drawing time, so moving or turning the
 * object needs no rebuild.
 */
#include "O2D/o2dShapeVector.h"

#include "O2D/o2dArgumentReaders.h"
#include "O2D/o2dObjectStream.h"
#include "O2D/point2FVectorType.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "core/utility.h"
#include "math/mMathFn.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"
#include "windows/glFunctions.h"

ImplementConsoleClass(o2dShapeVector);

namespace
{
   const char* const ClassName = "o2dShapeVector";
   // The longest text of one point getPoly writes: "-1.00000 -1.00000 ".
   constexpr U32 PolyTextPerPoint = 18;

   F32 elementFloat(const char* text, U32 index)
   {
      return strToFloat(getStringElement(text, index));
   }
}

// Adapters between the console's untyped field access and the shape. Writes go through the same
// setters scripts use, so fields get the same checks and the same rebuild.
struct o2dShapeVector::Fields
{
   static o2dShapeVector* shape(ConsoleObject* object) { return static_cast<o2dShapeVector*>(object); }

   static bool setPolyList(ConsoleObject* object, const char* data)
   {
      // The count is taken from the text itself. Five elements give a count of 2, which expects 4
      // elements, so an odd list is refused; an empty list gives 0 and is refused too.
      shape(object)->setPolyCustom(S32(getStringElementCount(data) / 2), data);
      // False tells the console's field code that the value has been dealt with, so it does not
      // write the raw text into the member as well.
      return false;
   }

   static const char* getPolyList(ConsoleObject* object, const char*)
   {
      Vector<Point2F> points;
      // Copies the unscaled basis rather than the world polygon, so that the text can be given
      // back to setPolyList without being scaled twice.
      for (const o2dVector& point : shape(object)->mPolyBasis)
      {
         points.push_back(Point2F(point.x, point.y));
      }
      return formatPoint2FList(points);
   }

   static bool setLineColor(ConsoleObject* object, const char* data)
   {
      shape(object)->setLineColour(data);
      return false;
   }

   static bool setFillColor(ConsoleObject* object, const char* data)
   {
      shape(object)->setFillColour(data);
      return false;
   }
};

void o2dShapeVector::initPersistFields()
{
   Parent::initPersistFields();
   typedef o2dShapeVector O;
   // The basis holds o2dVectors, whose mark the list type does not know: it is read by its own getter.
   addProtectedField("PolyList", TypePoint2FVector, Offset(mPolyBasis, O), &Fields::setPolyList,
                     &Fields::getPolyList);
   addProtectedField("LineColor", TypeColorF, Offset(mLineColour, O), &Fields::setLineColor);
   addProtectedField("FillColor", TypeColorF, Offset(mFillColour, O), &Fields::setFillColor);
   // Nothing is derived from the fill mode, so this field can be written directly without a
   // setter.
   addField("FillMode", TypeBool, Offset(mFillMode, O));
}

void o2dShapeVector::setPolyScale(const char* scales)
{
   const U32 count = getStringElementCount(scales);
   if (count == 0)
   {
      Con::warn("o2dShapeVector::setPolyScale() - Invalid number of parameters!");
      return;
   }
   const F32 x = elementFloat(scales, 0);
   // "0.5" scales both axes by 0.5, while "0.5 1" halves the width only.
   const F32 y = count == 2 ? elementFloat(scales, 1) : x;
   if (x <= 0.0f || y <= 0.0f)
   {
      Con::warn("o2dShapeVector::setPolyScale() - Polygon Scales must be greater than zero! '%f,%f'.", x, y);
      return;
   }
   if (x > 1.0f || y > 1.0f)
   {
      Con::warn("o2dShapeVector::setPolyScale() - Polygon Scales cannot be greater than one! '%f,%f'.", x, y);
      return;
   }
   // Only the scale changes; the basis stays as given, so repeated calls replace each other
   // instead of multiplying.
   mPolyScale = o2dVector(x, y);
   rebuildWorldPolygon();
}

void o2dShapeVector::setPolyPrimitive(S32 count)
{
   // A negative count would ask for billions of points: it is refused as zero is.
   if (count <= 0)
   {
      Con::warn("o2dShapeVector::setPolyPrimitive() - Vertex count must be greater than zero!");
      return;
   }
   // Cleared only after the count has been accepted, so a refused call keeps the old polygon.
   mPolyBasis.clear();
   if (count == 1)
   {
      mPolyBasis.push_back(o2dVector(0.0f, 0.0f));
   }
   else if (count == 4)
   {
      // The circle formula would put these corners near 0.707. Written out, they reach the edges
      // at -1 and +1, so the square fills the object's whole box.
      mPolyBasis.push_back(o2dVector(-1.0f, -1.0f));
      mPolyBasis.push_back(o2dVector(1.0f, -1.0f));
      mPolyBasis.push_back(o2dVector(1.0f, 1.0f));
      mPolyBasis.push_back(o2dVector(-1.0f, 1.0f));
   }
   else
   {
      // The angle starts half a step in and is advanced before its first use, so the first point
      // lies at three half steps. For 3 points the step is 120 degrees and the points fall at 180,
      // 300 and 60 degrees, starting at (-1, 0).
      F32 angle = M_PI_F / F32(count);
      const F32 step = 2.0f * M_PI_F / F32(count);
      for (S32 i = 0; i < count; ++i)
      {
         angle += step;
         mPolyBasis.push_back(o2dVector(mCosF(angle), mSinF(angle)));
      }
   }
   rebuildWorldPolygon();
}

void o2dShapeVector::setPolyCustom(S32 count, const char* coordinates)
{
   if (count <= 0)
   {
      Con::warn("o2dShapeVector::setPolyCustom() - Vertex count must be greater than zero!");
      return;
   }
   const U32 elements = getStringElementCount(coordinates);
   // The stated count must agree with the text: a count of 3 needs exactly 6 elements.
   if (elements != U32(count) * 2)
   {
      Con::warn("o2dShapeVector::setPolyCustom() - Invalid Custom Polygon Items '%d'; expected '%d'!",
                S32(elements), count * 2);
      return;
   }
   // Points are gathered in a local list, so a bad coordinate halfway through leaves the current
   // basis whole. The limits -1 and +1 themselves are accepted.
   Vector<o2dVector> points;
   for (U32 i = 0; i < elements; i += 2)
   {
      const o2dVector point(elementFloat(coordinates, i), elementFloat(coordinates, i + 1));
      if (point.x < -1.0f || point.x > 1.0f || point.y < -1.0f || point.y > 1.0f)
      {
         Con::warn(
            "o2dShapeVector::setPolyCustom() - Invalid Polygon Coordinate range; Must be -1 to +1! '(%f,%f)'",
            point.x, point.y);
         return;
      }
      points.push_back(point);
   }
   mPolyBasis = points;
   rebuildWorldPolygon();
}

const char* o2dShapeVector::getPoly() const
{
   // Each coordinate within range takes at most 9 characters with its space, so 18 a point, plus
   // one byte for the terminator: two points need 37.
   const U32 size = mPolyBasis.size() * PolyTextPerPoint + 1;
   char* buffer = Con::allocReturnBuffer(size);
   buffer[0] = '\0';
   U32 used = 0;
   for (const o2dVector& point : mPolyBasis)
   {
      // A loaded point outside -1..+1 may print longer than the room kept for it.
      char text[96];
      // The widest finite float prints in 46 characters at five decimals, so a pair with two
      // spaces and the terminator needs 95 and fits in the array.
      const S32 length = strFormat(text, sizeof(text), "%0.5f %0.5f ", point.x, point.y);
      // Equality counts as too long because the terminator needs the last byte. On failure the
      // loop stops, and the points already written are returned as a valid string.
      if (length < 0 || used + U32(length) >= size)
      {
         Con::warn("o2dShapeVector::getPoly() - Error writing to buffer!");
         break;
      }
      // The extra byte copies the terminator, which the next point overwrites; the buffer is thus
      // terminated after each step.
      memCopy(buffer + used, text, U32(length) + 1);
      used += U32(length);
   }
   return buffer;
}

// Writes to colour only once the element count is accepted, so callers can ignore the result and
// still keep the old colour on refusal.
bool o2dShapeVector::readColour(const char* operation, const char* text, ColorF& colour)
{
   const U32 count = getStringElementCount(text);
   if (count < 3)
   {
      Con::warn("o2dShapeVector::%s() - Invalid Number of Elements! (%s)", operation, text);
      return false;
   }
   // Without a fourth element alpha becomes 1, even if an earlier call had set another value. Set
   // the alpha after the colour, not before.
   colour = ColorF(elementFloat(text, 0), elementFloat(text, 1), elementFloat(text, 2),
                   count > 3 ? elementFloat(text, 3) : 1.0f);
   return true;
}

void o2dShapeVector::setLineColour(const char* colour)
{
   // The first argument is only the name printed in the warning.
   readColour("setLineColourString", colour, mLineColour);
}

void o2dShapeVector::setFillColour(const char* colour)
{
   readColour("setFillColourString", colour, mFillColour);
}

void o2dShapeVector::rebuildWorldPolygon()
{
   const o2dVector& halfSize = getPhysics().getHalfSize();
   // With a half size of 10 by 5, a polygon scale of 0.5 by 1 and a flip in x, the factors are -5
   // and 5, so the basis point (1, -1) becomes (-5, -5).
   const F32 scaleX = halfSize.x * mPolyScale.x * (getFlipX() ? -1.0f : 1.0f);
   const F32 scaleY = halfSize.y * mPolyScale.y * (getFlipY() ? -1.0f : 1.0f);
   mWorldPolygon.clear();
   for (const o2dVector& point : mPolyBasis)
   {
      mWorldPolygon.push_back(o2dVector(point.x * scaleX, point.y * scaleY));
   }
}

void o2dShapeVector::setFlip(bool flipX, bool flipY)
{
   // The base must store the flags first, since the rebuild reads them back through getFlipX and
   // getFlipY.
   Parent::setFlip(flipX, flipY);
   rebuildWorldPolygon();
}

void o2dShapeVector::setSize(const o2dVector& size)
{
   // The base goes first here as well, because the rebuild takes the half size from the physics.
   Parent::setSize(size);
   rebuildWorldPolygon();
}

void o2dShapeVector::renderObject(const RectF& viewArea, const RectF& viewIntersection)
{
   const U32 count = mWorldPolygon.size();
   if (count == 0)
   {
      return;
   }
   // With texturing on, the flat colours would be mixed with whatever texture was bound last.
   glDisable(GL_TEXTURE_2D);
   glPushMatrix();
   const o2dVector& position = getPhysics().getRenderPosition();
   // OpenGL applies the last call to the vertices first, so the polygon turns about its own centre
   // and is then moved. Swapping the two calls would swing it around the world origin.
   glTranslatef(position.x, position.y, 0.0f);
   glRotatef(getPhysics().getRenderRotation(), 0.0f, 0.0f, 1.0f);
   setBlendOptions();
   if (mFillMode)
   {
      // Set explicitly because the polygon mode is global state. GL_POLYGON is defined for convex
      // outlines, with the points in order around the edge.
      glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
      glColor4f(mFillColour.red, mFillColour.green, mFillColour.blue, mFillColour.alpha);
      glBegin(GL_POLYGON);
      for (const o2dVector& point : mWorldPolygon)
      {
         glVertex2f(point.x, point.y);
      }
      glEnd();
   }
   // The outline is drawn after the interior so that it lies on top of the fill.
   glColor4f(mLineColour.red, mLineColour.green, mLineColour.blue, mLineColour.alpha);
   glBegin(GL_LINES);
   for (U32 i = 0; i < count; ++i)
   {
      const o2dVector& from = mWorldPolygon[i];
      // The remainder joins the last point to the first: with 4 points, edge 3 runs from point 3
      // to point 0. A single point gives a line of zero length.
      const o2dVector& to = mWorldPolygon[(i + 1) % count];
      glVertex2f(from.x, from.y);
      glVertex2f(to.x, to.y);
   }
   glEnd();
   // The current colour outlives this call, so white is restored to keep later drawing from being
   // tinted.
   glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
   glPopMatrix();
   // Called after the matrix is popped, so the base does not inherit this object's translation and
   // rotation.
   Parent::renderObject(viewArea, viewIntersection);
}

void o2dShapeVector::copyTo(SimObject* object)
{
   Parent::copyTo(object);
   // A target of another class has received the base's part by now and gets nothing more.
   auto* destination = dynamic_cast<o2dShapeVector*>(object);
   if (!destination)
   {
      return;
   }
   destination->mFillMode = mFillMode;
   destination->mFillColour = mFillColour;
   destination->mLineColour = mLineColour;
   // setPolyCustom refuses a count of zero with a warning, so an empty polygon is not sent; the
   // target then keeps the points it had.
   if (!mPolyBasis.empty())
   {
      // The points travel as text, which rounds them to five decimals, and the setter rebuilds the
      // target's world polygon from the target's own size and flip.
      destination->setPolyCustom(S32(mPolyBasis.size()), getPoly());
   }
}

// ---- Stream ---------------------------------------------------------------------------------------

struct o2dShapeVector::StreamFormat
{
   // Holds one part of the stream until it has been read completely. Colours are kept as the bytes
   // stored there and become floats only in loadStream.
   struct Record
   {
      U32 version = 0;
      o2dVector polyScale;
      bool fillMode = false;
      ColorI fillColour;
      ColorI lineColour;
      Vector<o2dVector> points;
   };
   typedef o2dStreamVersion<Record, o2dShapeVector> Version;

   static bool readColour(Stream& stream, ColorI& colour)
   {
      return stream.readU8(&colour.red) && stream.readU8(&colour.green) && stream.readU8(&colour.blue) &&
             stream.readU8(&colour.alpha);
   }

   // One byte a channel leaves 256 steps, so a colour may come back slightly changed after saving
   // and loading. The channel order must match readColour.
   static bool writeColour(Stream& stream, const ColorF& colour)
   {
      const ColorI bytes = ColorI::fromColorF(colour);
      return stream.writeU8(bytes.red) && stream.writeU8(bytes.green) && stream.writeU8(bytes.blue) &&
             stream.writeU8(bytes.alpha);
   }

   // The order is fixed: point count, scale x and y, fill mode, fill colour, line colour, then the
   // points. writeVersion1 must keep to the same order, because the values carry no names.
   static bool readVersion1(Record& record, Stream& stream)
   {
      U32 count = 0;
      o2dFieldReader reader(stream);
      reader.read(count).read(record.polyScale.x).read(record.polyScale.y).read(record.fillMode);
      // The reader and readColour advance the same stream, so the header fields must have been
      // read well before the colours are tried.
      if (!reader.ok() || !readColour(stream, record.fillColour) || !readColour(stream, record.lineColour))
      {
         return false;
      }
      // Points are taken as they arrive, so a count larger than the stream holds costs only
      // what is really there before the read fails.
      for (U32 i = 0; i < count; ++i)
      {
         o2dVector point;
         if (!reader.read(point.x).read(point.y).ok())
         {
            return false;
         }
         record.points.push_back(point);
      }
      return true;
   }

   static bool writeVersion1(o2dShapeVector& shape, Stream& stream, U32)
   {
      o2dFieldWriter writer(stream);
      writer.write(U32(shape.mPolyBasis.size())).write(shape.mPolyScale.x).write(shape.mPolyScale.y);
      if (!writer.write(shape.mFillMode).ok() || !writeColour(stream, shape.mFillColour) ||
          !writeColour(stream, shape.mLineColour))
      {
         return false;
      }
      for (const o2dVector& point : shape.mPolyBasis)
      {
         writer.write(point.x).write(point.y);
      }
      return writer.ok();
   }

   // The table pairs a version number with its reader and writer. A changed layout needs a new
   // row, so that streams of version 1 stay readable.
   static constexpr Version Versions[] = {{1, false, &readVersion1, &writeVersion1}};
};

bool o2dShapeVector::loadStream(Stream& stream, o2dSceneGraph* graph, o2dLoadedObjects& loaded, bool copy)
{
   if (!Parent::loadStream(stream, graph, loaded, copy))
   {
      return false;
   }
   StreamFormat::Record record;
   // Everything goes into the record first, so a failure here leaves the polygon, colours and
   // scale as they were, although the base's part has already been loaded.
   if (!o2dReadPart(ClassName, ShapeStreamHeaderId, StreamFormat::Versions, stream, record, record.version))
   {
      return false;
   }
   mPolyScale = record.polyScale;
   mFillMode = record.fillMode;
   mFillColour.setFromColorI(record.fillColour);
   mLineColour.setFromColorI(record.lineColour);
   // Loaded points are taken as stored, without the range check of setPolyCustom.
   mPolyBasis = record.points;
   // Needed because the members were assigned directly, past the setters that would have rebuilt.
   rebuildWorldPolygon();
   return true;
}

bool o2dShapeVector::saveStream(Stream& stream, U32 saveKey, U32 serialiseId)
{
   // An object met twice under one save key is written once and reports success the second time.
   // Each save therefore needs a key that differs from the last one; the member starts at 1.
   if (saveKey == mLastSaveKey)
   {
      return true;
   }
   mLastSaveKey = saveKey;
   return Parent::saveStream(stream, saveKey, serialiseId) &&
          o2dWritePart(ClassName, ShapeStreamHeaderId, StreamFormat::Versions, *this, stream, saveKey);
}

// ---- Script interface ---------------------------------------------------------------------------

namespace
{
   const char* formatColour(const ColorF& colour)
   {
      // Four of the widest finite floats at 46 characters, three spaces and the terminator come to
      // 188, so 200 holds any such colour.
      char* text = Con::allocReturnBuffer(200);
      strFormat(text, 200, "%0.5f %0.5f %0.5f %0.5f", colour.red, colour.green, colour.blue, colour.alpha);
      return text;
   }
}

ConsoleMethod(o2dShapeVector, setPolyScale, void, 3, 3,
              "(widthScale [heightScale]) Part of the half size used.")
{
   object->setPolyScale(argv[2]);
}

ConsoleMethod(o2dShapeVector, setPolyPrimitive, void, 3, 3, "(vertexCount) A regular polygon.")
{
   object->setPolyPrimitive(strToInt(argv[2]));
}

ConsoleMethod(o2dShapeVector, setPolyCustom, void, 4, 4, "(count, \"x0 y0 x1 y1 ...\") A polygon of its own.")
{
   object->setPolyCustom(strToInt(argv[2]), argv[3]);
}

ConsoleMethod(o2dShapeVector, getPoly, const char*, 2, 2, "() The polygon's points.")
{
   return object->getPoly();
}

ConsoleMethod(o2dShapeVector, setLineColour, void, 3, 3, "(\"r g b [a]\") The outline's colour.")
{
   object->setLineColour(argv[2]);
}

// Same setter under the other spelling; the two must stay in step. The getters have the "Color"
// spelling only.
ConsoleMethod(o2dShapeVector, setLineColor, void, 3, 3, "(\"r g b [a]\") The outline's colour.")
{
   object->setLineColour(argv[2]);
}

ConsoleMethod(o2dShapeVector, getLineColor, const char*, 2, 2, "() The outline's colour.")
{
   return formatColour(object->getLineColour());
}

ConsoleMethod(o2dShapeVector, setLineAlpha, void, 3, 3, "(alpha) The outline's alpha.")
{
   object->setLineAlpha(strToFloat(argv[2]));
}

ConsoleMethod(o2dShapeVector, setFillColour, void, 3, 3, "(\"r g b [a]\") The interior's colour.")
{
   object->setFillColour(argv[2]);
}

ConsoleMethod(o2dShapeVector, setFillColor, void, 3, 3, "(\"r g b [a]\") The interior's colour.")
{
   object->setFillColour(argv[2]);
}

ConsoleMethod(o2dShapeVector, getFillColor, const char*, 2, 2, "() The interior's colour.")
{
   return formatColour(object->getFillColour());
}

ConsoleMethod(o2dShapeVector, setFillAlpha, void, 3, 3, "(alpha) The interior's alpha.")
{
   object->setFillAlpha(strToFloat(argv[2]));
}

ConsoleMethod(o2dShapeVector, setFillMode, void, 3, 3, "(fill) Whether the interior is drawn.")
{
   object->setFillMode(strToBool(argv[2]));
}

ConsoleMethod(o2dShapeVector, getFillMode, bool, 2, 2, "() Whether the interior is drawn.")
{
   return object->getFillMode();
}

// Mirrors the ConsoleMethod list above, including both spellings of the colour setters.
void registerO2DShapeVector()
{
   ConsoleDeclareClass(o2dShapeVector);
   ConsoleDeclareMethod(o2dShapeVector, setPolyScale);
   ConsoleDeclareMethod(o2dShapeVector, setPolyPrimitive);
   ConsoleDeclareMethod(o2dShapeVector, setPolyCustom);
   ConsoleDeclareMethod(o2dShapeVector, getPoly);
   ConsoleDeclareMethod(o2dShapeVector, setLineColour);
   ConsoleDeclareMethod(o2dShapeVector, setLineColor);
   ConsoleDeclareMethod(o2dShapeVector, getLineColor);
   ConsoleDeclareMethod(o2dShapeVector, setLineAlpha);
   ConsoleDeclareMethod(o2dShapeVector, setFillColour);
   ConsoleDeclareMethod(o2dShapeVector, setFillColor);
   ConsoleDeclareMethod(o2dShapeVector, getFillColor);
   ConsoleDeclareMethod(o2dShapeVector, setFillAlpha);
   ConsoleDeclareMethod(o2dShapeVector, setFillMode);
   ConsoleDeclareMethod(o2dShapeVector, getFillMode);
}
