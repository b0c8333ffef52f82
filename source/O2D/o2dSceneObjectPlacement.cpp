// How scripts place an object: its position, area, origin, size, rotation, flips, sort point and
// z level, and the hooks of pixel-accurate picking that image classes override.
#include "O2D/o2dArgumentReaders.h"
#include "O2D/o2dSceneObject.h"
#include "console/console.h"
#include "console/consoleObject.h"
#include "core/utility.h"
#include "gui/core/guiCanvas.h"
#include "platform/platformString.h"

#include <cmath>

namespace
{
   // One value shared by the whole program, off at start. Code elsewhere reaches it only through
   // the two static methods below, since the unnamed namespace hides it from other files.
   bool gDefaultPixelPerfect = false;

   // Ties a script name to a direction from the centre. Each factor is -1, 0 or 1 and is
   // multiplied by half the size in setOriginEnum(); a negative y means the top edge.
   struct OriginName
   {
      const char* name;
      F32 x;
      F32 y;
   };

   // In halves of the width and height.
   constexpr OriginName OriginNames[] = {
      {"TOP_LEFT", -1.0f, -1.0f},   {"TOP_CENTER", 0.0f, -1.0f},   {"TOP_RIGHT", 1.0f, -1.0f},
      {"CENTER_LEFT", -1.0f, 0.0f}, {"CENTER", 0.0f, 0.0f},        {"CENTER_RIGHT", 1.0f, 0.0f},
      {"BOTTOM_LEFT", -1.0f, 1.0f}, {"BOTTOM_CENTER", 0.0f, 1.0f}, {"BOTTOM_RIGHT", 1.0f, 1.0f},
   };
}

// ---- Origin and pixel picking ---------------------------------------------------------------------

void o2dSceneObject::setOrigin(const o2dVector& origin)
{
   // Taken as a copy, not a reference, because it may be shifted below and must hold the old place
   // while the origin and the corners change.
   o2dVector position = mPhysics.getPosition();
   // Canvas can be null, for instance when no window exists, and its size is needed for the shift.
   // Without it the body's position is used as it stands.
   if (mCanvasPositioning && Canvas)
   {
      // Turns the body's position, counted from the middle of the canvas, into that of the
      // object's top-left corner counted from the canvas corner. With a canvas of 800 by 600, a
      // size of 100 by 50, no origin and the body at (0, 0), x becomes 0 - (50 - 400) = 350 and y
      // becomes 0 - (25 - 300) = 275. The canvas is halved in whole numbers, so 801 also gives
      // 400.
      const Point2I& canvas = Canvas->getExtent();
      const o2dVector& size = mPhysics.getSize();
      position.x -= size.x * 0.5f - F32(canvas.x / 2) + mOrigin.x;
      position.y -= size.y * 0.5f - F32(canvas.y / 2) + mOrigin.y;
   }
   // The shift above needs the origin that was in force until now, so this assignment must stay
   // below it. The corners are then laid out from the new origin, and setPosition() comes last so
   // that it works with both already updated.
   mOrigin = o2dVector(origin.x, origin.y);
   placeCornersAboutOrigin();
   setPosition(position);
}

void o2dSceneObject::setDefaultPixelPerfect(bool pixelPerfect)
{
   // Changes the shared default only. Objects that exist already are not visited, so their own
   // setting stays; setObjectPixelPerfect() changes a single one.
   gDefaultPixelPerfect = pixelPerfect;
}

bool o2dSceneObject::getDefaultPixelPerfect()
{
   return gDefaultPixelPerfect;
}

U8 o2dSceneObject::getPixelAlphaAt(F32, F32)
{
   // The answer for classes without an image of their own: 255 is full opacity in eight bits,
   // whatever the coordinates. A pick that tests opacity therefore hits such an object anywhere.
   // An override should answer from its image.
   return 255;
}

void o2dSceneObject::setPixelScaleFor(const RectI& frameArea)
{
   // Gives image pixels per unit of size on each axis: a frame of 64 by 64 on an object of 16 by
   // 32 gives (4, 2). Neither side of the size may be zero, as it is the divisor. The result is a
   // snapshot, so it has to be worked out again when the size or the frame changes.
   const o2dVector& size = mPhysics.getSize();
   mPixelScale.set(F32(frameArea.extent.x) / size.x, F32(frameArea.extent.y) / size.y);
}

void o2dSceneObject::worldToLocalPixel(F32 x, F32 y, F32 frameWidth, F32 frameHeight, F32& outX, F32& outY) const
{
   // The rotation is kept in degrees, while the sine and cosine take radians.
   const F32 angle = mPhysics.getRotation() * M_PI_F / 180.0f;
   const F32 c = mCosF(angle);
   const F32 s = mSinF(angle);
   // The point as seen from the object's position, which is also where the origin lies. It is
   // still in world directions until the turn below.
   const o2dVector d = o2dVector(x, y) - mPhysics.getPosition();
   const o2dVector& size = mPhysics.getSize();
   const Point2F& scale = getScale();
   // Turns the offset backwards by the object's rotation, then moves zero from the origin point to
   // the top-left corner. Half the size and the origin are multiplied by the scale because the
   // offset is measured on the scaled object. With an origin at minus half the size the two terms
   // cancel, and the object's position itself maps to pixel (0, 0).
   const F32 rx = c * d.x + s * d.y + size.x * scale.x * 0.5f + mOrigin.x * scale.x;
   const F32 ry = -s * d.x + c * d.y + size.y * scale.y * 0.5f + mOrigin.y * scale.y;
   // Takes the scale out again, then changes units into pixels. For an unscaled 20 by 20 object at
   // (10, 10), turned 90 degrees, with no origin and a 40 by 40 frame, the point (10, 15) gives d
   // = (0, 5), rx = 15 and ry = 10, so pixel (30, 20). Nothing is clamped: a point off the object
   // gives a value below 0 or beyond the frame, which the caller has to check. Scale and size must
   // not be zero.
   outX = rx / scale.x * (frameWidth / size.x);
   outY = ry / scale.y * (frameHeight / size.y);
}

// ---- Position, area and origin --------------------------------------------------------------------

ConsoleMethod(o2dSceneObject, setPosition, void, 3, 4, "(x y) or (x, y) Places the object.")
{
   o2dVector position;
   // The 2 is the index of the first script argument. On failure the method returns before moving
   // anything, so the object keeps its place.
   if (!getVectorArguments(argc, argv, 2, position))
   {
      Con::warn("o2dSceneObject::setPosition() - Invalid number of parameters!");
      return;
   }
   object->setPosition(position);
   // Brings the spatial data in line with the new place at once, so that a script reading the box
   // straight afterwards gets the new one. It must follow the change, not precede it.
   object->updateSpatialConfig(true);
}

ConsoleMethod(o2dSceneObject, getPosition, const char*, 2, 2, "() The position.")
{
   return formatScriptVector(object->getPhysics().getPosition());
}

ConsoleMethod(o2dSceneObject, getRenderPosition, const char*, 2, 2, "() The position it is drawn at.")
{
   return formatScriptVector(object->getPhysics().getRenderPosition());
}

ConsoleMethod(o2dSceneObject, setPositionX, void, 3, 3, "(x) The x of the position.")
{
   object->setPosition(o2dVector(strToFloat(argv[2]), object->getPhysics().getPosition().y));
   object->updateSpatialConfig(true);
}

ConsoleMethod(o2dSceneObject, setPositionY, void, 3, 3, "(y) The y of the position.")
{
   object->setPosition(o2dVector(object->getPhysics().getPosition().x, strToFloat(argv[2])));
   object->updateSpatialConfig(true);
}

ConsoleMethod(o2dSceneObject, getPositionX, F32, 2, 2, "() The x of the position.")
{
   return object->getPhysics().getPosition().x;
}

ConsoleMethod(o2dSceneObject, getPositionY, F32, 2, 2, "() The y of the position.")
{
   return object->getPhysics().getPosition().y;
}

ConsoleMethod(o2dSceneObject, setArea, void, 3, 6,
              "(x1 y1 x2 y2) or (x1 y1, x2 y2) or (x1, y1, x2, y2) Unturned, spanning the two corners.")
{
   o2dVector corner1;
   o2dVector corner2;
   // The helper sorts out the spellings and fills both corners or reports failure. Only a full
   // pair is passed on; otherwise the object keeps its area.
   if (getCornerArguments(argc, argv, 2, corner1, corner2))
   {
      object->setArea(corner1, corner2);
   }
   else
   {
      Con::warn("o2dSceneObject::setArea() - Invalid number of parameters!");
   }
}

ConsoleMethod(o2dSceneObject, getArea, const char*, 2, 2, "() The box around the object: its two corners.")
{
   const RectF& clip = object->getWorldClip();
   // The clip is stored as a corner and an extent, so the second corner is their sum: point (10,
   // 20) with extent (30, 40) is returned as "10 20 40 60". For a turned object this box is wider
   // than its own sides, so passing the result back to setArea() does not restore the object.
   const F32 values[] = {clip.point.x, clip.point.y, clip.point.x + clip.extent.x, clip.point.y + clip.extent.y};
   return formatScriptFloats(4, values);
}

ConsoleMethod(o2dSceneObject, getAreaMin, const char*, 2, 2, "() The top-left corner of the box around it.")
{
   const RectF& clip = object->getWorldClip();
   return formatScriptVector(o2dVector(clip.point.x, clip.point.y));
}

ConsoleMethod(o2dSceneObject, getAreaMax, const char*, 2, 2, "() The bottom-right corner of the box around it.")
{
   const RectF& clip = object->getWorldClip();
   // Matches the last two numbers of getArea(), as getAreaMin() matches the first two.
   return formatScriptVector(o2dVector(clip.point.x + clip.extent.x, clip.point.y + clip.extent.y));
}

ConsoleMethod(o2dSceneObject, setOrigin, void, 3, 4, "(x y) or (x, y) The point it turns and scales about.")
{
   o2dVector origin;
   if (!getVectorArguments(argc, argv, 2, origin))
   {
      Con::warn("o2dSceneObject::setOrigin() - Invalid number of parameters!");
      return;
   }
   object->setOrigin(origin);
}

ConsoleMethod(o2dSceneObject, setOriginX, void, 3, 3, "(x) The x of the origin.")
{
   // The other component is read back and the full setter is used, so the corners and the position
   // are handled just as in a change of both.
   object->setOrigin(o2dVector(strToFloat(argv[2]), object->getOrigin().y));
}

ConsoleMethod(o2dSceneObject, setOriginY, void, 3, 3, "(y) The y of the origin.")
{
   object->setOrigin(o2dVector(object->getOrigin().x, strToFloat(argv[2])));
}

ConsoleMethod(o2dSceneObject, setOriginEnum, void, 3, 3,
              "(name) The origin at a named edge or corner, as TOP_LEFT or CENTER; any other name is the centre.")
{
   // Only the resulting offset is handed on, worked out from the size at this moment; the name is
   // not remembered. On an object of 40 by 20 the halves are (20, 10), so TOP_LEFT becomes (-20,
   // -10) and CENTER_RIGHT becomes (20, 0). Call it after setting the size, or the offset is that
   // of the old one.
   const o2dVector& half = object->getPhysics().getHalfSize();
   o2dVector origin;
   // The names are unique, so the first match ends the search. If none matches, the default vector
   // goes to setOrigin() without a warning.
   for (const OriginName& entry : OriginNames)
   {
      if (strCompare(entry.name, argv[2]) == 0)
      {
         origin = o2dVector(entry.x * half.x, entry.y * half.y);
         break;
      }
   }
   object->setOrigin(origin);
}

ConsoleMethod(o2dSceneObject, getOrigin, const char*, 2, 2, "() The origin.")
{
   return formatScriptVector(object->getOrigin());
}

ConsoleMethod(o2dSceneObject, getXOrigin, F32, 2, 2, "() The x of the origin.")
{
   return object->getOrigin().x;
}

ConsoleMethod(o2dSceneObject, getYOrigin, F32, 2, 2, "() The y of the origin.")
{
   return object->getOrigin().y;
}

// ---- Size, rotation and flips ---------------------------------------------------------------------

ConsoleMethod(o2dSceneObject, setSize, void, 3, 4, "(width height) or (width, height) or (width) The size.")
{
   // The element count again separates the spellings. "32 16" must be the only argument, whereas a
   // single number may be followed by a height.
   const U32 elements = getStringElementCount(argv[2]);
   o2dVector size;
   if (elements == 2 && argc == 3)
   {
      size = getStringElementVector(argv[2]);
   }
   else if (elements == 1)
   {
      const F32 width = strToFloat(argv[2]);
      // One number alone makes a square: 32 gives 32 by 32, and 32 with 16 gives 32 by 16. The
      // height is read only when argc shows that it was passed.
      size = o2dVector(width, argc == 4 ? strToFloat(argv[3]) : width);
   }
   else
   {
      // Reached by empty text, by three or more elements, and by a pair followed by a further
      // argument. The size stays as it was.
      Con::warn("o2dSceneObject::setSize() - Invalid number of parameters!");
      return;
   }
   object->setSize(size);
   object->updateSpatialConfig(true);
}

ConsoleMethod(o2dSceneObject, getSize, const char*, 2, 2, "() The width and height.")
{
   return formatScriptVector(object->getPhysics().getSize());
}

ConsoleMethod(o2dSceneObject, setSizeX, void, 3, 3, "(width) The width; the box around it follows at its next update.")
{
   // Differs from setWidth() by leaving out updateSpatialConfig(). A script that changes both
   // sides can call this and then setHeight(), which refreshes once for the two.
   object->setSize(o2dVector(strToFloat(argv[2]), object->getPhysics().getSize().y));
}

ConsoleMethod(o2dSceneObject, setSizeY, void, 3, 3, "(height) The height; the box around it follows at its next update.")
{
   object->setSize(o2dVector(object->getPhysics().getSize().x, strToFloat(argv[2])));
}

ConsoleMethod(o2dSceneObject, setWidth, void, 3, 3, "(width) The width.")
{
   object->setSize(o2dVector(strToFloat(argv[2]), object->getPhysics().getSize().y));
   // Refreshes right away, so getArea() may be read in the next statement, which setSizeX() does
   // not promise.
   object->updateSpatialConfig(true);
}

ConsoleMethod(o2dSceneObject, setHeight, void, 3, 3, "(height) The height.")
{
   object->setSize(o2dVector(object->getPhysics().getSize().x, strToFloat(argv[2])));
   object->updateSpatialConfig(true);
}

ConsoleMethod(o2dSceneObject, getSizeX, F32, 2, 2, "() The width.")
{
   return object->getPhysics().getSize().x;
}

ConsoleMethod(o2dSceneObject, getWidth, F32, 2, 2, "() The width.")
{
   return object->getPhysics().getSize().x;
}

ConsoleMethod(o2dSceneObject, getSizeY, F32, 2, 2, "() The height.")
{
   return object->getPhysics().getSize().y;
}

ConsoleMethod(o2dSceneObject, getHeight, F32, 2, 2, "() The height.")
{
   return object->getPhysics().getSize().y;
}

ConsoleMethod(o2dSceneObject, setRotation, void, 3, 3, "(degrees) The rotation.")
{
   object->setRotation(strToFloat(argv[2]));
   // Turning changes the box around the object even though its position and size stay, so the
   // refresh is needed here too.
   object->updateSpatialConfig(true);
}

ConsoleMethod(o2dSceneObject, getRotation, F32, 2, 2, "() The rotation in degrees.")
{
   return object->getPhysics().getRotation();
}

ConsoleMethod(o2dSceneObject, getRenderRotation, F32, 2, 2, "() The rotation it is drawn at.")
{
   return object->getPhysics().getRenderRotation();
}

ConsoleMethod(o2dSceneObject, setFlipX, void, 3, 3, "(flip) Mirrors the object left to right.")
{
   object->setFlipX(strToBool(argv[2]));
   object->updateSpatialConfig(true);
}

ConsoleMethod(o2dSceneObject, setFlipY, void, 3, 3, "(flip) Mirrors the object top to bottom.")
{
   object->setFlipY(strToBool(argv[2]));
   object->updateSpatialConfig(true);
}

ConsoleMethod(o2dSceneObject, setFlip, void, 4, 4, "(flipX, flipY) Mirrors the object.")
{
   // Sets both flips before a single refresh, where setFlipX() followed by setFlipY() would
   // refresh twice.
   object->setFlip(strToBool(argv[2]), strToBool(argv[3]));
   object->updateSpatialConfig(true);
}

ConsoleMethod(o2dSceneObject, getFlipX, bool, 2, 2, "() Whether it is mirrored left to right.")
{
   return object->getFlipX();
}

ConsoleMethod(o2dSceneObject, getFlipY, bool, 2, 2, "() Whether it is mirrored top to bottom.")
{
   return object->getFlipY();
}

ConsoleMethod(o2dSceneObject, getFlip, const char*, 2, 2, "() Both flips, as 0 or 1.")
{
   // The console owns this buffer, so nobody frees it. Eight bytes are ample: the text is always a
   // digit, a space and a digit, four bytes with the closing zero.
   char* text = Con::allocReturnBuffer(8);
   strFormat(text, 8, "%d %d", object->getFlipX() ? 1 : 0, object->getFlipY() ? 1 : 0);
   return text;
}

// ---- Sorting and pixel picking --------------------------------------------------------------------

ConsoleMethod(o2dSceneObject, setSortPoint, void, 3, 4,
              "(x y) or (x, y) The point layers sorted by axis compare, in halves of the size.")
{
   o2dVector point;
   if (!getVectorArguments(argc, argv, 2, point))
   {
      Con::warn("o2dSceneObject::setSortPoint() - Invalid number of parameters!");
      return;
   }
   // The point is a fraction of the half size and not a distance, so (0, 1) lies one half height
   // from the centre whatever the size. An origin, by contrast, is given in the units of the size.
   object->setSortPoint(point);
}

ConsoleMethod(o2dSceneObject, setSortPointX, void, 3, 3, "(x) The x of the sort point.")
{
   object->setSortPoint(o2dVector(strToFloat(argv[2]), object->getSortPoint().y));
}

ConsoleMethod(o2dSceneObject, setSortPointY, void, 3, 3, "(y) The y of the sort point.")
{
   object->setSortPoint(o2dVector(object->getSortPoint().x, strToFloat(argv[2])));
}

ConsoleMethod(o2dSceneObject, getSortPoint, const char*, 2, 2, "() The sort point.")
{
   return formatScriptVector(object->getSortPoint());
}

ConsoleMethod(o2dSceneObject, getSortPointX, F32, 2, 2, "() The x of the sort point.")
{
   return object->getSortPoint().x;
}

ConsoleMethod(o2dSceneObject, getSortPointY, F32, 2, 2, "() The y of the sort point.")
{
   return object->getSortPoint().y;
}

ConsoleMethod(o2dSceneObject, setZLevel, void, 3, 3, "(level) The key of the layers sorted by z level.")
{
   // The level is a whole number, read as an integer and returned as one by getZLevel().
   object->setZLevel(strToInt(argv[2]));
}

ConsoleMethod(o2dSceneObject, getZLevel, S32, 2, 2, "() The z level.")
{
   return object->getZLevel();
}

ConsoleMethod(o2dSceneObject, setObjectPixelPerfect, void, 3, 3, "(on) Picks by the image's opacity.")
{
   // Affects this object alone and leaves the shared default as it is.
   object->setPixelPerfect(strToBool(argv[2]));
}

ConsoleFunction(setDefaultObjectPixelPerfect, void, 2, 2,
                "(on) Whether scene objects made from now on pick by their image's opacity.")
{
   // A plain function has no object in its arguments, so the first one is argv[1] here and not
   // argv[2] as in the methods above. The counts of 2 mean exactly one argument.
   o2dSceneObject::setDefaultPixelPerfect(strToBool(argv[1]));
}

void registerO2DSceneObjectPlacement()
{
   // Keep this list in step with the definitions above, one line for each.
   ConsoleDeclareMethod(o2dSceneObject, setPosition);
   ConsoleDeclareMethod(o2dSceneObject, getPosition);
   ConsoleDeclareMethod(o2dSceneObject, getRenderPosition);
   ConsoleDeclareMethod(o2dSceneObject, setPositionX);
   ConsoleDeclareMethod(o2dSceneObject, setPositionY);
   ConsoleDeclareMethod(o2dSceneObject, getPositionX);
   ConsoleDeclareMethod(o2dSceneObject, getPositionY);
   ConsoleDeclareMethod(o2dSceneObject, setArea);
   ConsoleDeclareMethod(o2dSceneObject, getArea);
   ConsoleDeclareMethod(o2dSceneObject, getAreaMin);
   ConsoleDeclareMethod(o2dSceneObject, getAreaMax);
   ConsoleDeclareMethod(o2dSceneObject, setOrigin);
   ConsoleDeclareMethod(o2dSceneObject, setOriginX);
   ConsoleDeclareMethod(o2dSceneObject, setOriginY);
   ConsoleDeclareMethod(o2dSceneObject, setOriginEnum);
   ConsoleDeclareMethod(o2dSceneObject, getOrigin);
   ConsoleDeclareMethod(o2dSceneObject, getXOrigin);
   ConsoleDeclareMethod(o2dSceneObject, getYOrigin);
   ConsoleDeclareMethod(o2dSceneObject, setSize);
   ConsoleDeclareMethod(o2dSceneObject, getSize);
   ConsoleDeclareMethod(o2dSceneObject, setSizeX);
   ConsoleDeclareMethod(o2dSceneObject, setSizeY);
   ConsoleDeclareMethod(o2dSceneObject, setWidth);
   ConsoleDeclareMethod(o2dSceneObject, setHeight);
   ConsoleDeclareMethod(o2dSceneObject, getSizeX);
   ConsoleDeclareMethod(o2dSceneObject, getWidth);
   ConsoleDeclareMethod(o2dSceneObject, getSizeY);
   ConsoleDeclareMethod(o2dSceneObject, getHeight);
   ConsoleDeclareMethod(o2dSceneObject, setRotation);
   ConsoleDeclareMethod(o2dSceneObject, getRotation);
   ConsoleDeclareMethod(o2dSceneObject, getRenderRotation);
   ConsoleDeclareMethod(o2dSceneObject, setFlipX);
   ConsoleDeclareMethod(o2dSceneObject, setFlipY);
   ConsoleDeclareMethod(o2dSceneObject, setFlip);
   ConsoleDeclareMethod(o2dSceneObject, getFlipX);
   ConsoleDeclareMethod(o2dSceneObject, getFlipY);
   ConsoleDeclareMethod(o2dSceneObject, getFlip);
   ConsoleDeclareMethod(o2dSceneObject, setSortPoint);
   ConsoleDeclareMethod(o2dSceneObject, setSortPointX);
   ConsoleDeclareMethod(o2dSceneObject, setSortPointY);
   ConsoleDeclareMethod(o2dSceneObject, getSortPoint);
   ConsoleDeclareMethod(o2dSceneObject, getSortPointX);
   ConsoleDeclareMethod(o2dSceneObject, getSortPointY);
   ConsoleDeclareMethod(o2dSceneObject, setZLevel);
   ConsoleDeclareMethod(o2dSceneObject, getZLevel);
   ConsoleDeclareMethod(o2dSceneObject, setObjectPixelPerfect);
   // The one entry without a class, because setDefaultObjectPixelPerfect is a ConsoleFunction and
   // so takes the other macro.
   ConsoleDeclare(setDefaultObjectPixelPerfect);
}
