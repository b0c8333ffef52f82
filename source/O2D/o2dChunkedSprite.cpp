/*
 * Draws a chunked image over the sprite's box as textured quads, one for each texture piece, with
 * the whole image repeated across and down on request. renderObject turns the box's world corners
 * into two edge vectors, and drawImage lays the pieces along them, so a rotated box needs no
 * special case. Saving writes the parent's part first, then the image datablock's name and the
 * repeats. Loading reads in the same order and applies the values through the setters that scripts
 * use.
 */
#include "O2D/o2dChunkedSprite.h"

#include "O2D/o2dArgumentReaders.h"
#include "O2D/o2dObjectStream.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "core/utility.h"
#include "platform/platformString.h"
#include "sim/simManager.h"
#include "windows/glFunctions.h"

ImplementConsoleClass(o2dChunkedSprite);

namespace
{
   const char* const ClassName = "o2dChunkedSprite";

   // Every piece covers ChunkSize texels but the last of its row or column, which covers the rest.
   U32 pieceTexels(U32 index, U32 count, U32 size)
   {
      // A width of 600 in 3 columns gives pieces of 256, 256 and 600 - 512 = 88 texels. A single
      // piece covers the whole size.
      const U32 chunk = ChunkedTextureRecord::ChunkSize;
      return index + 1 == count ? size - chunk * (count - 1) : chunk;
   }

   o2dVector divided(const o2dVector& vector, F32 divisor)
   {
      return o2dVector(vector.x / divisor, vector.y / divisor);
   }
}

bool o2dChunkedSprite::setChunkedImage(const char* name)
{
   if (!name || name[0] == '\0')
   {
      return false;
   }
   SimObject* found = Sim::findObject(name);
   auto* image = o2dBaseDatablock::getIfValid(dynamic_cast<o2dChunkedImageDatablock*>(found));
   // Covers an unknown name, an object of another class and a datablock that is not valid. In each
   // case the sprite keeps the image it had.
   if (!image)
   {
      const char* foundName = found ? found->getName() : nullptr;
      Con::warn("o2dChunkedSprite::setChunkedImage() - o2dChunkedImageDatablock Datablock is invalid! (%s)",
                foundName ? foundName : "UNKNOWN!");
      return false;
   }
   mChunkedImage = image;
   return true;
}

void o2dChunkedSprite::setRepeat(S32 x, S32 y)
{
   if (x < 1 || y < 1)
   {
      Con::warn("o2dChunkedSprite::setRepeat() - Repeats cannot be less than one!");
   }
   // A value below one is raised after the warning, not refused: (0, 3) is stored as 1 and 3.
   // renderObject divides by these counts, so they must never be zero.
   mRepeatX = x < 1 ? 1 : U32(x);
   mRepeatY = y < 1 ? 1 : U32(y);
}

void o2dChunkedSprite::renderObject(const RectF& viewArea, const RectF& viewIntersection)
{
   const o2dChunkedImageDatablock* image = mChunkedImage;
   const ChunkedTextureRecord* record = image ? image->getChunkedTexture().getRecord() : nullptr;
   // Returning here also skips the parent's renderObject at the end.
   if (!record || record->columns == 0 || record->rows == 0)
   {
      return;
   }
   glEnable(GL_TEXTURE_2D);
   setBlendOptions();
   const o2dVector* corners = getWorldCorners();
   // Corner 0 is the image's origin, corner 1 ends its top edge and corner 3 its left edge. The
   // differences carry both the size and the rotation of the box.
   const o2dVector across = corners[1] - corners[0];
   const o2dVector down = corners[3] - corners[0];
   if (mRepeatX > 1 || mRepeatY > 1)
   {
      // An across vector of (100, 0) with 4 repeats gives steps of (25, 0), so column 3 starts 75
      // from corner 0.
      const o2dVector stepAcross = divided(across, F32(mRepeatX));
      const o2dVector stepDown = divided(down, F32(mRepeatY));
      for (U32 row = 0; row < mRepeatY; ++row)
      {
         for (U32 column = 0; column < mRepeatX; ++column)
         {
            const o2dVector origin = corners[0] + stepAcross * F32(column) + stepDown * F32(row);
            drawImage(image->getChunkedTexture(), origin, stepAcross, stepDown);
         }
      }
   }
   else
   {
      drawImage(image->getChunkedTexture(), corners[0], across, down);
   }
   // Turned off again before the parent draws, so that its drawing is not textured.
   glDisable(GL_TEXTURE_2D);
   Parent::renderObject(viewArea, viewIntersection);
}

// The caller must have checked that the texture has a record, which is read here without a test.
// The two vectors are the edges of one copy of the image, not of the whole box.
void o2dChunkedSprite::drawImage(const ChunkedTextureRef& texture, const o2dVector& origin,
                                 const o2dVector& across, const o2dVector& down) const
{
   const ChunkedTextureRecord* record = texture.getRecord();
   const U32 chunk = ChunkedTextureRecord::ChunkSize;
   // The world vector that one texel covers. For a box 60 wide and an image of 600 texels it is
   // 0.1 long: column 2 starts at 512 texels, or 51.2, and its 88 texels add 8.8, ending exactly
   // at 60.
   const o2dVector perTexelAcross = divided(across, F32(record->width));
   const o2dVector perTexelDown = divided(down, F32(record->height));
   for (U32 row = 0; row < record->rows; ++row)
   {
      for (U32 column = 0; column < record->columns; ++column)
      {
         const TextureRef piece = texture.getSubTexture(column, row);
         // A missing piece leaves a gap; the others keep their places, since each position is
         // computed from its own column and row.
         if (!piece)
         {
            continue;
         }
         const U32 width = pieceTexels(column, record->columns, record->width);
         const U32 height = pieceTexels(row, record->rows, record->height);
         // The last piece may not fill its texture, so the coordinate stops where the image does:
         // 88 texels in a texture 128 wide give 0.6875.
         const F32 s = width == chunk ? 1.0f : F32(width) / F32(piece->texWidth);
         const F32 t = height == chunk ? 1.0f : F32(height) / F32(piece->texHeight);
         // OpenGL does not allow a texture to be bound between glBegin and glEnd, so each piece
         // needs a quad block of its own.
         glBindTexture(GL_TEXTURE_2D, piece.getGLName());
         // Modulating multiplies the texels by the current colour, so the sprite's colour and
         // alpha state affects the image.
         glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
         const o2dVector corner =
            origin + perTexelAcross * F32(column * chunk) + perTexelDown * F32(row * chunk);
         const o2dVector edgeAcross = perTexelAcross * F32(width);
         const o2dVector edgeDown = perTexelDown * F32(height);
         glBegin(GL_QUADS);
         // The vertices go round the quad from the origin corner: across, then down, then back.
         // Each texture coordinate must stay with its vertex, or the piece is skewed or mirrored.
         glTexCoord2f(0.0f, 0.0f);
         glVertex2f(corner.x, corner.y);
         glTexCoord2f(s, 0.0f);
         glVertex2f(corner.x + edgeAcross.x, corner.y + edgeAcross.y);
         glTexCoord2f(s, t);
         glVertex2f(corner.x + edgeAcross.x + edgeDown.x, corner.y + edgeAcross.y + edgeDown.y);
         glTexCoord2f(0.0f, t);
         glVertex2f(corner.x + edgeDown.x, corner.y + edgeDown.y);
         glEnd();
      }
   }
}

// ---- Stream ---------------------------------------------------------------------------------------

struct o2dChunkedSprite::StreamFormat
{
   // Holds what was read until the whole part has succeeded; the sprite is changed only after
   // that.
   struct Record
   {
      U32 version = 0;
      bool hasImage = false;
      char image[256] = {};
      U32 repeatX = 1;
      U32 repeatY = 1;
   };
   typedef o2dStreamVersion<Record, o2dChunkedSprite> Version;

   static bool readVersion1(Record& record, Stream& stream)
   {
      o2dFieldReader reader(stream);
      // Checked at once, because this flag decides whether a name follows in the stream.
      if (!reader.read(record.hasImage).ok())
      {
         return false;
      }
      if (record.hasImage)
      {
         stream.readString(record.image);
      }
      reader.read(record.repeatX).read(record.repeatY);
      // A repeat above the limit fails the load. Zero passes here and is raised to 1 by setRepeat.
      return reader.ok() && record.repeatX <= MaxStreamRepeat && record.repeatY <= MaxStreamRepeat;
   }

   static bool writeVersion1(o2dChunkedSprite& sprite, Stream& stream, U32)
   {
      const o2dChunkedImageDatablock* image = sprite.mChunkedImage;
      // The name is all that can find the image again on loading, so a datablock without one is
      // saved as no image.
      const char* name = image ? image->getName() : nullptr;
      o2dFieldWriter writer(stream);
      // The fields must be written in the order readVersion1 takes them: the flag, the name only
      // when the flag is true, then both repeats.
      writer.write(name != nullptr);
      if (writer.ok() && name)
      {
         stream.writeString(name);
      }
      return writer.write(sprite.mRepeatX).write(sprite.mRepeatY).ok();
   }

   static constexpr Version Versions[] = {{1, false, &readVersion1, &writeVersion1}};
};

bool o2dChunkedSprite::loadStream(Stream& stream, o2dSceneGraph* graph, o2dLoadedObjects& loaded, bool copy)
{
   if (!Parent::loadStream(stream, graph, loaded, copy))
   {
      return false;
   }
   StreamFormat::Record record;
   // On failure the sprite keeps its image and repeats, though the parent's part has already been
   // loaded.
   if (!o2dReadPart(ClassName, ChunkedStreamHeaderId, StreamFormat::Versions, stream, record, record.version))
   {
      return false;
   }
   if (record.hasImage)
   {
      // An image that is gone is reported by setChunkedImage; the sprite still loads.
      setChunkedImage(record.image);
   }
   setRepeat(S32(record.repeatX), S32(record.repeatY));
   return true;
}

bool o2dChunkedSprite::saveStream(Stream& stream, U32 saveKey, U32 serialiseId)
{
   // A sprite reached twice in one save is written once; the second call succeeds without writing.
   if (saveKey == mLastSaveKey)
   {
      return true;
   }
   // Stored before anything is written, so a call with the same key made during the write also
   // returns at once.
   mLastSaveKey = saveKey;
   return Parent::saveStream(stream, saveKey, serialiseId) &&
          o2dWritePart(ClassName, ChunkedStreamHeaderId, StreamFormat::Versions, *this, stream, saveKey);
}

// ---- Script interface ---------------------------------------------------------------------------

ConsoleMethod(o2dChunkedSprite, setChunkedImage, bool, 3, 3, "(chunkedImage) Shows the chunked image.")
{
   return object->setChunkedImage(argv[2]);
}

ConsoleMethod(o2dChunkedSprite, setRepeat, void, 3, 4, "(x y) Copies of the image across and down the box.")
{
   S32 x = 0;
   S32 y = 0;
   // argc includes the method name and the object, so 3 means one packed argument such as "2 3"
   // and 4 means two separate ones.
   if (argc == 3 && getStringElementCount(argv[2]) == 2)
   {
      // Each element is converted before the next is fetched, because both come back in the same
      // shared buffer.
      x = strToInt(getStringElement(argv[2], 0));
      y = strToInt(getStringElement(argv[2], 1));
   }
   else if (argc == 4)
   {
      x = strToInt(argv[2]);
      y = strToInt(argv[3]);
   }
   else
   {
      // A single argument without exactly two elements ends here as well, and the repeats stay as
      // they were.
      Con::warn("o2dChunkedSprite::setRepeat() - Invalid number of parameters!");
      return;
   }
   object->setRepeat(x, y);
}

void registerO2DChunkedSprite()
{
   ConsoleDeclareClass(o2dChunkedSprite);
   ConsoleDeclareMethod(o2dChunkedSprite, setChunkedImage);
   ConsoleDeclareMethod(o2dChunkedSprite, setRepeat);
}
