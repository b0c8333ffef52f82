/*
 * Draws one textured quad per sprite, with texture coordinates taken from a frame of an image map
 * or from a rectangle of the map's source bitmap. Console fields, script methods and the stream
 * loader all end in the same setters, which check a map and frame before storing them. Drawing,
 * saving, copying and the alpha lookup each ask for the valid map again, so a sprite whose map is
 * no longer valid draws nothing and is saved without one. A map has to be set before a frame can
 * be.
 */
#include "O2D/o2dStaticSprite.h"

#include "O2D/o2dArgumentReaders.h"
#include "O2D/o2dObjectStream.h"
#include "O2D/o2dQuadBatch.h"
#include "O2D/o2dSpriteQuad.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "math/mathTypes.h"
#include "platform/platformString.h"
#include "sim/simManager.h"

#include <cstdio>

ImplementConsoleClass(o2dStaticSprite);

namespace
{
   const char* const ClassName = "o2dStaticSprite";
}

struct o2dStaticSprite::Fields
{
   static bool setImageMap(ConsoleObject* object, const char* data)
   {
      auto* sprite = static_cast<o2dStaticSprite*>(object);
      // The current frame goes along with the new map, so a map with too few frames is refused: at
      // frame 5, a map of 4 frames leaves the old map and frame in place.
      sprite->setImageMap(data, sprite->mFrame);
      return false;
   }

   static bool setFrame(ConsoleObject* object, const char* data)
   {
      // Refused while the sprite has no valid map, so imageMap has to be written before frame.
      static_cast<o2dStaticSprite*>(object)->setFrame(strToInt(data));
      return false;
   }

   static bool setUseSourceRect(ConsoleObject* object, const char* data)
   {
      static_cast<o2dStaticSprite*>(object)->setUseSourceRect(strToBool(data));
      return false;
   }

   static bool setSourceRect(ConsoleObject* object, const char* data)
   {
      const RectF rect = getStringElementRectF(data);
      // Storing a rectangle also switches its use on or off, so of useSourceRect and sourceRect
      // the field written last decides: false followed by "0 0 16 16" ends with the rectangle in
      // use.
      static_cast<o2dStaticSprite*>(object)->setSourceRect(&rect);
      return false;
   }
};

void o2dStaticSprite::initPersistFields()
{
   // The static sprite owns the scene's one quad batch, flushed after every drawn layer.
   static bool batchRegistered = false;
   // A derived class that calls this through its Parent comes here again; the flag keeps the batch
   // from being registered twice.
   if (!batchRegistered)
   {
      registerQuadBatch(&o2dQuadBatch::staticInstance());
      batchRegistered = true;
   }
   typedef o2dStaticSprite O;
   addProtectedField("imageMap", TypeString, Offset(mImageMap, O), &Fields::setImageMap);
   addProtectedField("frame", TypeS32, Offset(mFrame, O), &Fields::setFrame);
   addProtectedField("useSourceRect", TypeBool, Offset(mUseSourceRect, O), &Fields::setUseSourceRect);
   addProtectedField("sourceRect", TypeRectI, Offset(mSourceRect, O), &Fields::setSourceRect);
   Parent::initPersistFields();
}

o2dStaticSprite::~o2dStaticSprite()
{
   mImageMapPtr = nullptr;
}

bool o2dStaticSprite::onAdd()
{
   if (!Parent::onAdd())
   {
      return false;
   }
   calculateTextureArea();
   return true;
}

const char* o2dStaticSprite::getImageMapName() const
{
   // The name comes from the valid map and not from mImageMap, which may still hold the name of a
   // map that has become invalid.
   const o2dImageMapDatablock* map = getValidImageMap();
   return map ? map->getName() : nullptr;
}

bool o2dStaticSprite::setImageMap(const char* name, S32 frame)
{
   if (!name || name[0] == '\0')
   {
      return false;
   }
   auto* map = o2dBaseDatablock::getIfValid(dynamic_cast<o2dImageMapDatablock*>(Sim::findObject(name)));
   if (!map)
   {
      Con::warn("o2dStaticSprite::setImageMap() - o2dImageMapDatablock Datablock is invalid! (%s)", name);
      return false;
   }
   // The cast lets one comparison catch both ends: a frame of -1 becomes 4294967295, which no
   // frame count exceeds.
   if (U32(frame) >= map->getFrameCount())
   {
      Con::warn("o2dStaticSprite::setImageMap() - Invalid Frame #%d for o2dImageMapDatablock Datablock! (%s)",
                frame, name);
      return false;
   }
   // Map and frame are stored ahead of the two updates, which read them back through the members.
   mImageMap = StringTable::insert(name);
   mImageMapPtr = map;
   mFrame = frame;
   updatePixelScale();
   calculateTextureArea();
   return true;
}

bool o2dStaticSprite::setFrame(S32 frame)
{
   const o2dImageMapDatablock* map = getValidImageMap();
   if (!map)
   {
      Con::warn(
         "o2dStaticSprite::setFrame() - Cannot set Frame without existing o2dImageMapDatablock Datablock!");
      return false;
   }
   if (U32(frame) >= map->getFrameCount())
   {
      Con::warn("o2dStaticSprite::setFrame() - Invalid Frame #%d for o2dImageMapDatablock Datablock! (%s)",
                frame, map->getName());
      return false;
   }
   mFrame = frame;
   // The texture coordinates need no refresh here: renderObject fetches those of mFrame at each
   // draw, and a source rectangle does not depend on the frame.
   updatePixelScale();
   return true;
}

void o2dStaticSprite::setSourceRect(const RectF* rect)
{
   if (rect && rect->extent.x >= 0.001f && rect->extent.y >= 0.001f)
   {
      mUseSourceRect = true;
      mSourceRect = RectI(S32(rect->point.x), S32(rect->point.y), S32(rect->extent.x), S32(rect->extent.y));
   }
   else
   {
      mSourceRect = RectI(0, 0, 0, 0);
      mUseSourceRect = false;
   }
   calculateTextureArea();
}

void o2dStaticSprite::setUseSourceRect(bool use)
{
   mUseSourceRect = use;
   calculateTextureArea();
}

void o2dStaticSprite::nullImageMap()
{
   mImageMap = StringTable::insert("");
   mImageMapPtr = nullptr;
}

void o2dStaticSprite::calculateTextureArea()
{
   const o2dImageMapDatablock* map = getValidImageMap();
   // Reset first, so that an invalid rectangle or a missing map does not leave the coordinates of
   // an earlier state behind.
   mTextureArea = o2dImageMapDatablock::TexCoords();
   if (mUseSourceRect)
   {
      if (mSourceRect.extent.x < 1 || mSourceRect.extent.y < 1)
      {
         Con::warn("o2dStaticSprite :: Invalid Source Rect (%s) Ignoring (no rendering will happen!)",
                   mImageMap ? mImageMap : "");
         return;
      }
      if (map)
      {
         const Point2I size = map->getSourceSize();
         const F32 e = 1.0f / F32(size.x);
         const F32 f = 1.0f / F32(size.y);
         // Texels become fractions of the source bitmap: in a 256 x 128 bitmap, the rectangle 64
         // 32 128 64 gives left 0.25, top 0.25, right 0.75 and bottom 0.75.
         mTextureArea.left = F32(mSourceRect.point.x) * e;
         mTextureArea.top = F32(mSourceRect.point.y) * f;
         mTextureArea.right = mTextureArea.left + F32(mSourceRect.extent.x) * e;
         mTextureArea.bottom = mTextureArea.top + F32(mSourceRect.extent.y) * f;
      }
      return;
   }
   if (map)
   {
      // Frame 0 is only a starting value; renderObject replaces it with the coordinates of mFrame
      // before drawing.
      mTextureArea = map->getFrameTexCoords(0);
   }
}

void o2dStaticSprite::copyTo(SimObject* object)
{
   auto* destination = static_cast<o2dStaticSprite*>(object);
   destination->setImageMap(getImageMapName(), mFrame);
   Parent::copyTo(object);
}

U8 o2dStaticSprite::getPixelAlphaAt(F32 x, F32 y)
{
   const F32 alpha = getBlendColor().alpha;
   const o2dImageMapDatablock* map = getValidImageMap();
   // Two cases need no pixel lookup: a blend alpha of 0 gives 0 with or without a map, and a
   // visible sprite without a map counts as solid.
   if (getPixelPerfect() && (!map || alpha <= 0.0f))
   {
      return alpha <= 0.0f ? 0 : 255;
   }
   const RectI area = map ? map->getFrameArea(U32(mFrame)) : RectI();
   return pixelAlphaAt(x, y, area, [this](S32 px, S32 py) { return getFramePixelAlpha(px, py); });
}

void o2dStaticSprite::updatePixelScale()
{
   const o2dImageMapDatablock* map = getValidImageMap();
   if (!map)
   {
      Parent::updatePixelScale();
      return;
   }
   setPixelScaleFor(map->getFrameArea(U32(mFrame)));
}

U8 o2dStaticSprite::getFramePixelAlpha(S32 px, S32 py) const
{
   const o2dImageMapDatablock* map = getValidImageMap();
   if (!map)
   {
      return 255;
   }
   const RectI area = map->getFrameArea(U32(mFrame));
   if (getFlipX())
   {
      // Mirrored before the range check: in a frame 32 wide, column 0 reads column 31, and column
      // -1 becomes 32, which is still outside.
      px = area.extent.x - 1 - px;
   }
   if (px < 0 || px >= area.extent.x || py < 0 || py >= area.extent.y)
   {
      return 255;
   }
   // Adding the frame's corner turns frame pixels into page pixels: (3, 2) in a frame at (64, 32)
   // is read at (67, 34).
   return map->getPageAlphaAt(U32(mFrame), area.point.x + px, area.point.y + py);
}

void o2dStaticSprite::renderObject(const RectF& viewArea, const RectF& viewIntersection)
{
   const o2dImageMapDatablock* map = getValidImageMap();
   if (!map)
   {
      return;
   }
   if (!mUseSourceRect)
   {
      // Fetching at each draw is what makes a new frame visible. A source rectangle keeps the
      // coordinates calculateTextureArea left.
      mTextureArea = map->getFrameTexCoords(U32(mFrame));
   }
   const TextureRef& texture = map->getFrameTexture(U32(mFrame));
   drawSpriteQuad(*this, texture ? texture.getGLName() : 0, mTextureArea);
   Parent::renderObject(viewArea, viewIntersection);
}

// ---- Stream ---------------------------------------------------------------------------------------

struct o2dStaticSprite::StreamFormat
{
   struct Record
   {
      U32 version = 0;
      bool hasImageMap = false;
      char imageMap[256] = {};
      S32 frame = 0;
   };
   typedef o2dStreamVersion<Record, o2dStaticSprite> Version;

   static bool readVersion3(Record& record, Stream& stream)
   {
      if (!stream.readBool(&record.hasImageMap))
      {
         return false;
      }
      if (!record.hasImageMap)
      {
         return true;
      }
      stream.readString(record.imageMap);
      return stream.readS32(&record.frame);
   }

   static bool writeVersion3(o2dStaticSprite& sprite, Stream& stream, U32)
   {
      // A sprite whose map has become invalid is written as having none, with just the flag. The
      // order flag, name, frame has to match readVersion3.
      const char* name = sprite.getImageMapName();
      if (!stream.writeBool(name != nullptr))
      {
         return false;
      }
      if (!name)
      {
         return true;
      }
      stream.writeString(name);
      return stream.writeS32(sprite.mFrame);
   }

   static constexpr Version Versions[] = {{3, false, &readVersion3, &writeVersion3}};
};

bool o2dStaticSprite::loadStream(Stream& stream, o2dSceneGraph* graph, o2dLoadedObjects& loaded, bool copy)
{
   // The parent's part comes first in the stream, as saveStream writes it.
   if (!Parent::loadStream(stream, graph, loaded, copy))
   {
      return false;
   }
   StreamFormat::Record record;
   if (!o2dReadPart(ClassName, SpriteStreamHeaderId, StreamFormat::Versions, stream, record, record.version))
   {
      return false;
   }
   if (record.hasImageMap)
   {
      // A map that no longer fits is reported by setImageMap; the sprite still loads.
      setImageMap(record.imageMap, record.frame);
   }
   return true;
}

bool o2dStaticSprite::saveStream(Stream& stream, U32 saveKey, U32 serialiseId)
{
   // The same key again means the sprite was already written in this save, so the call succeeds
   // without writing it twice.
   if (saveKey == mLastSaveKey)
   {
      return true;
   }
   // Stored before anything is written, so a request with the same key arriving during the
   // parent's save returns at once.
   mLastSaveKey = saveKey;
   return Parent::saveStream(stream, saveKey, serialiseId) &&
          o2dWritePart(ClassName, SpriteStreamHeaderId, StreamFormat::Versions, *this, stream, saveKey);
}

// ---- Script interface ---------------------------------------------------------------------------

ConsoleMethod(o2dStaticSprite, setImageMap, bool, 3, 4, "(imageMap, [frame]) Shows a frame of the image map.")
{
   return object->setImageMap(argv[2], argc > 3 ? strToInt(argv[3]) : 0);
}

ConsoleMethod(o2dStaticSprite, nullImageMap, void, 2, 2, "() Shows no image map.")
{
   object->nullImageMap();
}

ConsoleMethod(o2dStaticSprite, setFrame, bool, 3, 3, "(frame) Shows another frame of the image map.")
{
   return object->setFrame(strToInt(argv[2]));
}

ConsoleMethod(o2dStaticSprite, getImageMapFrameCount, S32, 2, 2, "() The image map's frames, -1 without one.")
{
   const o2dImageMapDatablock* map = object->getValidImageMap();
   return map ? S32(map->getFrameCount()) : -1;
}

ConsoleMethod(o2dStaticSprite, getImageMap, const char*, 2, 2, "() The image map's name.")
{
   const char* name = object->getImageMapName();
   return name ? name : "";
}

ConsoleMethod(o2dStaticSprite, getFrame, S32, 2, 2, "() The frame shown.")
{
   return object->getFrame();
}

ConsoleMethod(o2dStaticSprite, setSpriteSourceRect, void, 3, 3,
              "(x y width height) Shows that part of the source.")
{
   F32 x = 0.0f;
   F32 y = 0.0f;
   F32 width = 0.0f;
   F32 height = 0.0f;
   // All four numbers arrive in one argument; if fewer than four can be read, the sprite stays
   // unchanged.
   if (std::sscanf(argv[2], "%g %g %g %g", &x, &y, &width, &height) == 4)
   {
      const RectF rect(x, y, width, height);
      object->setSourceRect(&rect);
   }
}

ConsoleMethod(o2dStaticSprite, getUseSourceRect, const char*, 2, 2, "() YES or NO.")
{
   return object->getUseSourceRect() ? "YES" : "NO";
}

ConsoleMethod(o2dStaticSprite, setUseSourceRect, void, 3, 3,
              "(YES or NO) Whether the source rectangle is shown.")
{
   // Only the exact text YES switches it on; "1" or "true" switches it off here, unlike the
   // useSourceRect field, which goes through strToBool.
   object->setUseSourceRect(strCompare(argv[2], "YES") == 0);
}

ConsoleMethod(o2dStaticSprite, getSpriteSourceRect, const char*, 2, 2, "() The source rectangle.")
{
   if (!object->getUseSourceRect())
   {
      return "0 0 0 0";
   }
   const RectI& rect = object->getSourceRect();
   // Four 32-bit numbers of up to 11 characters, three spaces and the terminator need at most 48
   // bytes, so 64 hold the longest result.
   char* text = Con::getArgBuffer(64);
   strFormat(text, 64, "%d %d %d %d", rect.point.x, rect.point.y, rect.extent.x, rect.extent.y);
   return text;
}

void registerO2DStaticSprite()
{
   ConsoleDeclareClass(o2dStaticSprite);
   ConsoleDeclareMethod(o2dStaticSprite, setImageMap);
   ConsoleDeclareMethod(o2dStaticSprite, nullImageMap);
   ConsoleDeclareMethod(o2dStaticSprite, setFrame);
   ConsoleDeclareMethod(o2dStaticSprite, getImageMapFrameCount);
   ConsoleDeclareMethod(o2dStaticSprite, getImageMap);
   ConsoleDeclareMethod(o2dStaticSprite, getFrame);
   ConsoleDeclareMethod(o2dStaticSprite, setSpriteSourceRect);
   ConsoleDeclareMethod(o2dStaticSprite, getUseSourceRect);
   ConsoleDeclareMethod(o2dStaticSprite, setUseSourceRect);
   ConsoleDeclareMethod(o2dStaticSprite, getSpriteSourceRect);
}
