/*
 * Draws a texture across a scene object's rectangle and slides it over time. Speeds are kept in
 * world units per second but offsets in texture periods, where 1 is one full copy of the texture,
 * and the repeat count and object size link the two. Each tick moves the offset and keeps the
 * positions before and after it; each frame blends these two, and drawing turns the blend into the
 * texture coordinates of a quad. A change of speed or offset from outside sets both positions to
 * the stored offset, so that no frame slides between an old place and a new one. Script fields,
 * console methods and stream loading share the same setters for repeat and speed, so the limits
 * are kept in one place.
 */
#include "O2D/o2dScroller.h"

#include "O2D/o2dArgumentReaders.h"
#include "O2D/o2dObjectStream.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "math/mMathFn.h"
#include "math/mathTypes.h"
#include "platform/platformString.h"
#include "sim/simManager.h"
#include "windows/glFunctions.h"

#include <cmath>

ImplementConsoleClass(o2dScroller);

namespace
{
   const char* const ClassName = "o2dScroller";
   // Keeps the repeat count above zero, so that a distance in world units always converts to some
   // movement of the texture.
   constexpr F32 MinimumRepeat = 0.0001f;
   // How far a repeat, speed or offset may stray from its exact value and still count as standing
   // still and shown once.
   constexpr F32 Tolerance = 0.0001f;
}

// Write handlers for the script fields. They return false, having left the storing of the value to
// the object's own setter, which may adjust or refuse it.
struct o2dScroller::Fields
{
   // The cast is unchecked, so these handlers may be registered only for fields of this class.
   static o2dScroller* scroller(ConsoleObject* object) { return static_cast<o2dScroller*>(object); }

   static bool setImageMap(ConsoleObject* object, const char* data)
   {
      scroller(object)->setImageMap(data);
      return false;
   }

   // The setter takes both axes, so a handler for one axis passes the other's present value back
   // unchanged.
   static bool setRepeatX(ConsoleObject* object, const char* data)
   {
      scroller(object)->setRepeat(strToFloat(data), scroller(object)->mRepeatY);
      return false;
   }

   static bool setRepeatY(ConsoleObject* object, const char* data)
   {
      scroller(object)->setRepeat(scroller(object)->mRepeatX, strToFloat(data));
      return false;
   }

   static bool setScrollX(ConsoleObject* object, const char* data)
   {
      scroller(object)->setScroll(strToFloat(data), scroller(object)->mScrollY);
      return false;
   }

   static bool setScrollY(ConsoleObject* object, const char* data)
   {
      scroller(object)->setScroll(scroller(object)->mScrollX, strToFloat(data));
      return false;
   }

   // The fields read back in texture periods, so they are set in texture periods: a saved
   // script restores the offset it saved.
   static bool setScrollPositionX(ConsoleObject* object, const char* data)
   {
      // Whole periods are dropped on the way in: writing 1.25 stores 0.25.
      scroller(object)->setScrollPeriods(strToFloat(data), scroller(object)->mScrollPositionY);
      return false;
   }

   static bool setScrollPositionY(ConsoleObject* object, const char* data)
   {
      scroller(object)->setScrollPeriods(scroller(object)->mScrollPositionX, strToFloat(data));
      return false;
   }

   // Writing a rectangle also sets useSourceRect: on when width and height are above zero, off
   // otherwise.
   static bool setSourceRect(ConsoleObject* object, const char* data)
   {
      const RectI rect = getStringElementRectI(data);
      scroller(object)->setSourceRect(&rect);
      return false;
   }
};

// Reading goes straight to the member at the given offset, while writing a protected field goes
// through its handler. useSourceRect is written directly, and onAdd works out the texture area for
// a value given before the object is added.
void o2dScroller::initPersistFields()
{
   typedef o2dScroller O;
   addProtectedField("imageMap", TypeString, Offset(mImageMap, O), &Fields::setImageMap);
   addProtectedField("repeatX", TypeF32, Offset(mRepeatX, O), &Fields::setRepeatX);
   addProtectedField("repeatY", TypeF32, Offset(mRepeatY, O), &Fields::setRepeatY);
   addProtectedField("scrollX", TypeF32, Offset(mScrollX, O), &Fields::setScrollX);
   addProtectedField("scrollY", TypeF32, Offset(mScrollY, O), &Fields::setScrollY);
   addProtectedField("scrollPositionX", TypeF32, Offset(mScrollPositionX, O), &Fields::setScrollPositionX);
   addProtectedField("scrollPositionY", TypeF32, Offset(mScrollPositionY, O), &Fields::setScrollPositionY);
   addField("useSourceRect", TypeBool, Offset(mUseSourceRect, O));
   addProtectedField("sourceRect", TypeRectI, Offset(mSourceRect, O), &Fields::setSourceRect);
   Parent::initPersistFields();
}

o2dScroller::o2dScroller()
{
   // Fields left at these values stay out of saved scripts.
   if (o2dSceneObjectDatablock* defaults = o2dSceneObjectDatablock::getDefault())
   {
      const char* const values[][2] = {{"repeatX", "1"}, {"repeatY", "1"},         {"scrollX", "0"},
                                       {"scrollY", "0"}, {"scrollPositionY", "0"}, {"scrollPositionX", "0"}};
      // These texts must agree with the values a new scroller starts with. A field left out of a
      // script keeps its starting value on loading, so a mismatch would change the object between
      // saving and loading.
      for (const auto& value : values)
      {
         defaults->setDataField(StringTable::insert(value[0]), nullptr, value[1]);
      }
   }
}

o2dScroller::~o2dScroller()
{
   mImageMapPtr = nullptr;
}

bool o2dScroller::onAdd()
{
   if (!Parent::onAdd())
   {
      return false;
   }
   // Fields can be filled in before the object is added, so the derived values are worked out
   // here. The tick positions start at the given offset; otherwise the first frames would slide
   // there from somewhere else.
   calculateTextureArea();
   resetTickPositions();
   return true;
}

// Null means that there is no valid map, and both copyTo and the stream writer rely on that to
// leave the map out. The name comes from the map itself, not from the stored field.
const char* o2dScroller::getImageMapName() const
{
   const o2dImageMapDatablock* map = getValidImageMap();
   return map ? map->getName() : nullptr;
}

// Either of the two refusals leaves the former map, its name and the texture area as they were.
void o2dScroller::setImageMap(const char* name)
{
   const StringTableEntry entry = StringTable::insert(name ? name : "");
   // An unknown name and an object of another type both end as null here, so one test covers them.
   auto* map = o2dBaseDatablock::getIfValid(dynamic_cast<o2dImageMapDatablock*>(Sim::findObject(entry)));
   if (!map)
   {
      Con::warn("o2dScroller::setImageMap() - Invalid o2dImageMapDatablock datablock (%s)", entry);
      return;
   }
   // Repeating relies on texture coordinates running past the edge and wrapping round. With
   // several frames in one texture, that would show the neighbouring frames instead of another
   // copy.
   if (map->getImageMode() != o2dImageMapDatablock::FullMode)
   {
      Con::warn("o2dScroller::setImageMap() - o2dImageMapDatablock datablock *must* be in FULL mode! (%s)",
                entry);
      return;
   }
   mImageMapPtr = map;
   mImageMap = entry;
   // The texture area depends on the size and frame of the map, so it must follow each change of
   // map.
   calculateTextureArea();
}

// A value that is too small is raised, not refused: (0, 2) gives a warning and stores 0.0001 and
// 2. A positive value below the minimum is raised without a warning. The tick positions need no
// reset, since they count periods whatever the repeat is.
void o2dScroller::setRepeat(F32 x, F32 y)
{
   if (x <= 0.0f || y <= 0.0f)
   {
      Con::warn("o2dScroller::setRepeat() - Repeats must be greater than zero!");
   }
   // Written so that NaN, for which the comparison is false, also becomes the minimum.
   mRepeatX = x > MinimumRepeat ? x : MinimumRepeat;
   mRepeatY = y > MinimumRepeat ? y : MinimumRepeat;
}

// The texture goes on from its stored offset at the new speed. The reset drops the blend of the
// tick in progress.
void o2dScroller::setScroll(F32 x, F32 y)
{
   mScrollX = x;
   mScrollY = y;
   resetTickPositions();
}

// How many texture periods one world unit covers. At a width of 50 and 2 repeats it is 2 / 50 =
// 0.04, so 25 units make one period. Both sides of the object's size must be non-zero. The result
// holds only for the present size and repeat, so it is worked out at each use.
o2dVector o2dScroller::periodsPerUnit() const
{
   const o2dVector& size = getPhysics().getSize();
   return o2dVector(mRepeatX / size.x, mRepeatY / size.y);
}

// With 0.04 periods per unit, 30 units are 1.2 periods, and 0.2 is stored. A later change of size
// or repeat leaves that stored share of a period as it is.
void o2dScroller::setScrollPosition(F32 x, F32 y)
{
   const o2dVector periods = periodsPerUnit();
   setScrollPeriods(periods.x * x, periods.y * y);
}

void o2dScroller::setScrollPositionX(F32 x)
{
   // Only x is converted. The stored y is in periods already, and converting it again would move
   // it.
   setScrollPeriods(periodsPerUnit().x * x, mScrollPositionY);
}

void o2dScroller::setScrollPositionY(F32 y)
{
   setScrollPeriods(mScrollPositionX, periodsPerUnit().y * y);
}

// Keeps the fraction and the sign: 1.25 becomes 0.25 and -1.25 becomes -0.25, so an offset lies
// between -1 and 1, both excluded. Dropping whole periods does not change the picture, because the
// texture repeats.
void o2dScroller::setScrollPeriods(F32 x, F32 y)
{
   mScrollPositionX = std::fmod(x, 1.0f);
   mScrollPositionY = std::fmod(y, 1.0f);
   resetTickPositions();
}

// Null, or a width or height that is not above zero, turns the source rectangle off, and the whole
// frame is shown again.
void o2dScroller::setSourceRect(const RectI* rect)
{
   if (rect && rect->extent.x > 0 && rect->extent.y > 0)
   {
      mUseSourceRect = true;
      mSourceRect = *rect;
   }
   else
   {
      mSourceRect = RectI(0, 0, 0, 0);
      mUseSourceRect = false;
   }
   calculateTextureArea();
}

void o2dScroller::calculateTextureArea()
{
   const o2dImageMapDatablock* map = getValidImageMap();
   // Left, top, right and bottom in texture coordinates. The zeros remain when there is no valid
   // map or the rectangle is empty, so a former area does not linger.
   F32 area[4] = {0.0f, 0.0f, 0.0f, 0.0f};
   if (mUseSourceRect)
   {
      // setSourceRect lets no empty rectangle through with the flag on, but a script can set the
      // flag by itself.
      if (mSourceRect.extent.x < 1 || mSourceRect.extent.y < 1)
      {
         Con::warn("o2dScroller :: Invalid Source Rect (%s) Ignoring (no rendering will happen!)",
                   mImageMap ? mImageMap : "");
      }
      else if (map)
      {
         const Point2I size = map->getSourceSize();
         // Converts bitmap pixels to shares of the bitmap. The rectangle (64, 32, 128, 64) in a
         // bitmap of 256 by 128 gives 0.25, 0.25, 0.75 and 0.75.
         const F32 e = 1.0f / F32(size.x);
         const F32 f = 1.0f / F32(size.y);
         area[0] = F32(mSourceRect.point.x) * e;
         area[1] = F32(mSourceRect.point.y) * f;
         area[2] = area[0] + F32(mSourceRect.extent.x) * e;
         area[3] = area[1] + F32(mSourceRect.extent.y) * f;
      }
   }
   else if (map)
   {
      const o2dImageMapDatablock::TexCoords coords = map->getFrameTexCoords(0);
      area[0] = coords.left;
      area[1] = coords.top;
      area[2] = coords.right;
      area[3] = coords.bottom;
   }
   for (U32 i = 0; i < 4; ++i)
   {
      mTextureArea[i] = area[i];
   }
}

// With both ticks equal, interpolateTick gives the same position for any delta, so the texture
// stands still until the next tick.
void o2dScroller::resetTickPositions()
{
   mTickPositionPrevious = o2dVector(mScrollPositionX, mScrollPositionY);
   mTickPositionCurrent = mTickPositionPrevious;
   mRenderPosition = mTickPositionPrevious;
}

// The old current position must move to previous before it is overwritten. Drawing starts at the
// previous position, which is what interpolateTick gives for a delta of 1.
void o2dScroller::advanceTickPositions()
{
   mTickPositionPrevious = mTickPositionCurrent;
   mTickPositionCurrent = o2dVector(mScrollPositionX, mScrollPositionY);
   mRenderPosition = mTickPositionPrevious;
}

// Drops whole periods from both ticks together, and only when their remainders still run in the
// direction of the step. With a step of 0.1, ticks at 0.95 and 1.05 leave 0.95 and 0.05, so they
// stay as they are; the next pair, 1.05 and 1.15, becomes 0.05 and 0.15. This keeps the numbers
// small over a long run, where a growing float would lose the fine steps.
void o2dScroller::wrapAxis(F32 step, F32& position, F32& previous, F32& current)
{
   const F32 wrappedPrevious = std::fmod(previous, 1.0f);
   const F32 wrappedCurrent = std::fmod(current, 1.0f);
   // Across a period boundary the two ticks stay unreduced, so that the offset drawn between
   // them moves on without a jump; the next tick reduces them.
   if ((step > 0.0f && wrappedCurrent > wrappedPrevious) ||
       (step <= 0.0f && wrappedCurrent < wrappedPrevious))
   {
      position = wrappedCurrent;
      current = wrappedCurrent;
      previous = wrappedPrevious;
   }
}

// Without a valid map the offset stands still, so a map set later starts from the same place.
void o2dScroller::integrateObject(F32 sceneTime, F32 elapsed, o2dDebugStats& stats)
{
   Parent::integrateObject(sceneTime, elapsed, stats);
   if (!getValidImageMap())
   {
      return;
   }
   // Read each tick, so the speed in world units stays the same when the object is resized. With
   // 0.04 periods per unit, a speed of 10 and 0.032 seconds, the step is 0.0128 periods.
   const o2dVector periods = periodsPerUnit();
   const F32 dx = periods.x * mScrollX * elapsed;
   const F32 dy = periods.y * mScrollY * elapsed;
   mScrollPositionX += dx;
   mScrollPositionY += dy;
   // The order matters: the offset moves first, then becomes the current tick, and only then are
   // the two ticks reduced as a pair. Reducing the offset earlier would put the ticks on different
   // sides of a boundary, and the blend would run backwards through the texture.
   advanceTickPositions();
   wrapAxis(dx, mScrollPositionX, mTickPositionPrevious.x, mTickPositionCurrent.x);
   wrapAxis(dy, mScrollPositionY, mTickPositionPrevious.y, mTickPositionCurrent.y);
}

// Delta is the share of the tick still to come: 1 draws the previous position and 0 the current
// one. Between 0.95 and 1.05, a delta of 0.25 gives 1.025.
void o2dScroller::interpolateTick(F32 delta)
{
   Parent::interpolateTick(delta);
   mRenderPosition = o2dVector(mTickPositionPrevious.x * delta + mTickPositionCurrent.x * (1.0f - delta),
                               mTickPositionPrevious.y * delta + mTickPositionCurrent.y * (1.0f - delta));
}

void o2dScroller::renderObject(const RectF& viewArea, const RectF& viewIntersection)
{
   o2dImageMapDatablock* map = getValidImageMap();
   if (!map)
   {
      return;
   }
   glEnable(GL_TEXTURE_2D);
   // The blended position can lie past a whole period, so it is reduced once more: 1.025 is drawn
   // as 0.025.
   const F32 ox = std::fmod(mRenderPosition.x, 1.0f);
   const F32 oy = std::fmod(mRenderPosition.y, 1.0f);
   F32 s0;
   F32 t0;
   F32 s1;
   F32 t1;
   if (!mUseSourceRect)
   {
      map->bindFrameTexture(0);
      // The offset moves both ends, and the repeat count stretches the far one. With a frame from
      // 0 to 1, an offset of 0.25 and 3 repeats, s runs from 0.25 to 3.25.
      const o2dImageMapDatablock::TexCoords coords = map->getFrameTexCoords(0);
      s0 = coords.left + ox;
      t0 = coords.top + oy;
      s1 = ox + mRepeatX * coords.right;
      t1 = oy + mRepeatY * coords.bottom;
   }
   else
   {
      // The repeat counts play no part here. An area from 0.25 to 0.75 with an offset of 0.1 shows
      // 0.35 to 0.85, so the window slides over the whole bitmap and is not confined to the
      // rectangle.
      s0 = mTextureArea[0] + ox;
      t0 = mTextureArea[1] + oy;
      s1 = ox + mTextureArea[2];
      t1 = oy + mTextureArea[3];
   }
   setBlendOptions();
   // Multiplies the texture by the current colour, so colour and alpha settings affect the
   // picture.
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
   // A direction that shows the texture exactly once, standing still, clamps at its edges.
   const bool clampX =
      mAbsF(mRepeatX - 1.0f) < Tolerance && mAbsF(mScrollX) < Tolerance && mAbsF(ox) < Tolerance;
   const bool clampY =
      mAbsF(mRepeatY - 1.0f) < Tolerance && mAbsF(mScrollY) < Tolerance && mAbsF(oy) < Tolerance;
   // Clamping keeps texture filtering from blending the opposite edge into the border. In the
   // other cases the coordinates leave the range of one copy and need wrapping. Each axis is
   // decided by itself, so a texture that scrolls sideways can still be clamped vertically.
   map->setTextureClamp(clampX, clampY);
   // The corners are in world units already, so they go out without a transform. They must run
   // round the rectangle in the order of the texture coordinates: (s0, t0), (s1, t0), (s1, t1),
   // (s0, t1).
   const o2dVector* corners = getWorldCorners();
   glBegin(GL_QUADS);
   glTexCoord2f(s0, t0);
   glVertex2f(corners[0].x, corners[0].y);
   glTexCoord2f(s1, t0);
   glVertex2f(corners[1].x, corners[1].y);
   glTexCoord2f(s1, t1);
   glVertex2f(corners[2].x, corners[2].y);
   glTexCoord2f(s0, t1);
   glVertex2f(corners[3].x, corners[3].y);
   glEnd();
   glLoadIdentity();
   glMatrixMode(GL_MODELVIEW);
   glDisable(GL_TEXTURE_2D);
   // Other objects can draw with the same map, so it is not left in wrapping mode.
   map->setTextureClamp(true, true);
   Parent::renderObject(viewArea, viewIntersection);
}

// An object of another type gets only what the parent class copies.
void o2dScroller::copyTo(SimObject* object)
{
   Parent::copyTo(object);
   auto* destination = dynamic_cast<o2dScroller*>(object);
   if (!destination)
   {
      return;
   }
   // Without a valid map here, the destination keeps the one it has. With one, the name goes
   // through the destination's own checks.
   if (const char* name = getImageMapName())
   {
      destination->setImageMap(name);
   }
   destination->setRepeat(mRepeatX, mRepeatY);
   destination->setScroll(mScrollX, mScrollY);
   // The offsets are texture periods already.
   destination->setScrollPeriods(mScrollPositionX, mScrollPositionY);
}

// ---- Stream ---------------------------------------------------------------------------------------

struct o2dScroller::StreamFormat
{
   // Holds what is read until the whole part has arrived, so a stream that breaks off here does
   // not leave half of these values in the scroller.
   struct Record
   {
      U32 version = 0;
      F32 repeatX = 1.0f;
      F32 repeatY = 1.0f;
      F32 scrollX = 0.0f;
      F32 scrollY = 0.0f;
      bool hasImageMap = false;
      // readString gets the array without a separate length, so the array must have room for the
      // longest string it can deliver, with its terminator.
      char imageMap[256] = {};
   };
   typedef o2dStreamVersion<Record, o2dScroller> Version;

   // The order of the reads is the format: two repeats, two speeds, the flag, then the name if the
   // flag is set. The flag is used only after the reader reports success, as a failed read says
   // nothing about whether a name follows.
   static bool readVersion4(Record& record, Stream& stream)
   {
      o2dFieldReader reader(stream);
      reader.read(record.repeatX).read(record.repeatY).read(record.scrollX).read(record.scrollY);
      if (!reader.read(record.hasImageMap).ok())
      {
         return false;
      }
      if (record.hasImageMap)
      {
         stream.readString(record.imageMap);
      }
      return true;
   }

   // Must write the same values in the same order as readVersion4 reads them. The unnamed
   // parameter is there for the signature that the table asks for.
   static bool writeVersion4(o2dScroller& scroller, Stream& stream, U32)
   {
      const char* name = scroller.getImageMapName();
      o2dFieldWriter writer(stream);
      writer.write(scroller.mRepeatX)
         .write(scroller.mRepeatY)
         .write(scroller.mScrollX)
         .write(scroller.mScrollY);
      // The name is fetched once, so the flag and the string that follows it cannot disagree.
      writer.write(name != nullptr);
      if (writer.ok() && name)
      {
         stream.writeString(name);
      }
      return writer.ok();
   }

   static constexpr Version Versions[] = {{4, false, &readVersion4, &writeVersion4}};
};

bool o2dScroller::loadStream(Stream& stream, o2dSceneGraph* graph, o2dLoadedObjects& loaded, bool copy)
{
   // The parent's part comes first in the stream, as saveStream writes it first.
   if (!Parent::loadStream(stream, graph, loaded, copy))
   {
      return false;
   }
   StreamFormat::Record record;
   if (!o2dReadPart(ClassName, ScrollerStreamHeaderId, StreamFormat::Versions, stream, record,
                    record.version))
   {
      return false;
   }
   if (record.hasImageMap)
   {
      // A map that no longer fits is reported by setImageMap; the scroller still loads.
      setImageMap(record.imageMap);
   }
   // Values from the stream go through the setters, so a repeat of zero in it is raised to the
   // minimum here too.
   setRepeat(record.repeatX, record.repeatY);
   setScroll(record.scrollX, record.scrollY);
   return true;
}

// The key stands for one run of saving: a second call with the same key writes nothing and reports
// success.
bool o2dScroller::saveStream(Stream& stream, U32 saveKey, U32 serialiseId)
{
   if (saveKey == mLastSaveKey)
   {
      return true;
   }
   // Noted before anything is written, so reaching this object again while its own parts are being
   // written ends at the test above. It stays noted after a failure, so another attempt needs a
   // different key.
   mLastSaveKey = saveKey;
   return Parent::saveStream(stream, saveKey, serialiseId) &&
          o2dWritePart(ClassName, ScrollerStreamHeaderId, StreamFormat::Versions, *this, stream, saveKey);
}

// ---- Script interface ---------------------------------------------------------------------------

ConsoleMethod(o2dScroller, setImageMap, void, 3, 3, "(imageMap) Scrolls a FULL image map.")
{
   object->setImageMap(argv[2]);
}

ConsoleMethod(o2dScroller, getImageMap, const char*, 2, 2, "() The image map's name.")
{
   const char* name = object->getImageMapName();
   // Scripts get an empty string in place of the null that the C++ getter returns.
   return name ? name : "";
}

ConsoleMethod(o2dScroller, setRepeatX, void, 3, 3, "(count) Copies of the texture across the width.")
{
   object->setRepeat(strToFloat(argv[2]), object->getRepeatY());
}

ConsoleMethod(o2dScroller, setRepeatY, void, 3, 3, "(count) Copies of the texture down the height.")
{
   object->setRepeat(object->getRepeatX(), strToFloat(argv[2]));
}

ConsoleMethod(o2dScroller, getRepeatX, F32, 2, 2, "() Copies of the texture across the width.")
{
   return object->getRepeatX();
}

ConsoleMethod(o2dScroller, getRepeatY, F32, 2, 2, "() Copies of the texture down the height.")
{
   return object->getRepeatY();
}

ConsoleMethod(o2dScroller, setScrollX, void, 3, 3, "(speed) Horizontal speed in world units per second.")
{
   object->setScroll(strToFloat(argv[2]), object->getScrollY());
}

ConsoleMethod(o2dScroller, setScrollY, void, 3, 3, "(speed) Vertical speed in world units per second.")
{
   object->setScroll(object->getScrollX(), strToFloat(argv[2]));
}

ConsoleMethod(o2dScroller, getScrollX, F32, 2, 2, "() Horizontal speed.")
{
   return object->getScrollX();
}

ConsoleMethod(o2dScroller, getScrollY, F32, 2, 2, "() Vertical speed.")
{
   return object->getScrollY();
}

ConsoleMethod(o2dScroller, setScrollPositionX, void, 3, 3, "(x) Horizontal offset in world units.")
{
   object->setScrollPositionX(strToFloat(argv[2]));
}

ConsoleMethod(o2dScroller, setScrollPositionY, void, 3, 3, "(y) Vertical offset in world units.")
{
   object->setScrollPositionY(strToFloat(argv[2]));
}

// Not the counterpart of setScrollPositionX, which takes world units. At a width of 50 with 2
// repeats, setting 10 makes this return 0.4.
ConsoleMethod(o2dScroller, getScrollPositionX, F32, 2, 2, "() Horizontal offset in texture periods.")
{
   return object->getScrollPositionX();
}

ConsoleMethod(o2dScroller, getScrollPositionY, F32, 2, 2, "() Vertical offset in texture periods.")
{
   return object->getScrollPositionY();
}

ConsoleMethod(o2dScroller, setRepeat, void, 3, 4, "(x y) Copies of the texture across and down.")
{
   o2dVector repeat;
   // Takes one or two script arguments, read from argv[2] on. When they cannot be read, the
   // repeats stay as they were.
   if (!getVectorArguments(argc, argv, 2, repeat))
   {
      Con::warn("o2dScroller::setRepeat() - Invalid number of parameters!");
      return;
   }
   object->setRepeat(repeat.x, repeat.y);
}

ConsoleMethod(o2dScroller, setScroll, void, 3, 4, "(x y) Speed in world units per second.")
{
   o2dVector speed;
   if (!getVectorArguments(argc, argv, 2, speed))
   {
      Con::warn("o2dScroller::setScroll() - Invalid number of parameters!");
      return;
   }
   object->setScroll(speed.x, speed.y);
}

ConsoleMethod(o2dScroller, setScrollPolar, void, 4, 4,
              "(angle, speed) Scrolls toward the angle in degrees (0 is up) at the speed.")
{
   // Whole turns are dropped before the conversion to radians, so 450 degrees counts as 90.
   const F32 angle = std::fmod(strToFloat(argv[2]), 360.0f) * M_PI_F / 180.0f;
   const F32 speed = strToFloat(argv[3]);
   // Since y grows downward, the cosine is negated: 0 degrees at speed 10 gives (0, -10), which is
   // up, and 90 degrees gives (10, 0), which is right.
   object->setScroll(mSinF(angle) * speed, -mCosF(angle) * speed);
}

ConsoleMethod(o2dScroller, setScrollPosition, void, 3, 4, "(x y) Offset in world units.")
{
   o2dVector position;
   if (!getVectorArguments(argc, argv, 2, position))
   {
      Con::warn("o2dScroller::setScrollPosition() - Invalid number of parameters!");
      return;
   }
   object->setScrollPosition(position.x, position.y);
}

ConsoleMethod(o2dScroller, setSourceRect, void, 6, 6,
              "(x, y, width, height) Shows that rectangle of the source bitmap, unrepeated.")
{
   // The numbers are whole pixels of the bitmap. A width or height of zero or less is the script's
   // way to return to the whole frame.
   const RectI rect(strToInt(argv[2]), strToInt(argv[3]), strToInt(argv[4]), strToInt(argv[5]));
   object->setSourceRect(&rect);
}

// The console methods defined above are each declared here by name, so a new one needs a line in
// this list as well.
void registerO2DScroller()
{
   ConsoleDeclareClass(o2dScroller);
   ConsoleDeclareMethod(o2dScroller, setImageMap);
   ConsoleDeclareMethod(o2dScroller, getImageMap);
   ConsoleDeclareMethod(o2dScroller, setRepeatX);
   ConsoleDeclareMethod(o2dScroller, setRepeatY);
   ConsoleDeclareMethod(o2dScroller, getRepeatX);
   ConsoleDeclareMethod(o2dScroller, getRepeatY);
   ConsoleDeclareMethod(o2dScroller, setScrollX);
   ConsoleDeclareMethod(o2dScroller, setScrollY);
   ConsoleDeclareMethod(o2dScroller, getScrollX);
   ConsoleDeclareMethod(o2dScroller, getScrollY);
   ConsoleDeclareMethod(o2dScroller, setScrollPositionX);
   ConsoleDeclareMethod(o2dScroller, setScrollPositionY);
   ConsoleDeclareMethod(o2dScroller, getScrollPositionX);
   ConsoleDeclareMethod(o2dScroller, getScrollPositionY);
   ConsoleDeclareMethod(o2dScroller, setRepeat);
   ConsoleDeclareMethod(o2dScroller, setScroll);
   ConsoleDeclareMethod(o2dScroller, setScrollPolar);
   ConsoleDeclareMethod(o2dScroller, setScrollPosition);
   ConsoleDeclareMethod(o2dScroller, setSourceRect);
}
