// The ".uft" font cache file: a font's glyph records, its sheets as PNG images, its packing state
// and its remap table, zlib-compressed with big-endian entries.
#include "dgl/gFont.h"

#include "console/console.h"
#include "core/fileStream.h"
#include "core/scratchAllocator.h"
#include "core/stream.h"
#include "dgl/gBitmap.h"
#include "host/hostZlib.h"
#include "platform/platformFont.h"
#include "platform/platformString.h"

namespace
{
   constexpr U32 FileVersion = 3;
   // One U16 sheet index and seven S32 fields: 2 + 7 x 4 = 30. It must follow the fields write
   // puts out, since read bounds the glyph count with it.
   constexpr U32 GlyphRecordBytes = 30;
   constexpr U32 RemapCodes = 65536;
   // The largest remap table is 65536 x 4 = 262144 bytes, half of this, so even entries that do
   // not compress fit. The reader refuses a larger compressed size.
   constexpr U32 CompressBufferBytes = 512 * 1024;
   // The smallest PNG file: signature, header, one data chunk and the end chunk.
   constexpr U32 SmallestPngBytes = 8 + 25 + 12 + 12;
   // Above every code, so a table without glyphs is written as first 0x7FFFFFFF and last 0, which
   // the reader knows by last < first.
   constexpr U32 NoCode = 0x7FFFFFFF;

   void putBigEndian(U8* at, S32 value)
   {
      const U32 bits = U32(value);
      at[0] = U8(bits >> 24);
      at[1] = U8(bits >> 16);
      at[2] = U8(bits >> 8);
      at[3] = U8(bits);
   }

   // The bytes are joined as U32 because shifting a high byte into the sign bit of a signed value
   // could overflow; four 0xFF bytes give -1.
   S32 getBigEndian(const U8* at)
   {
      return S32((U32(at[0]) << 24) | (U32(at[1]) << 16) | (U32(at[2]) << 8) | U32(at[3]));
   }

   // A position at or past the end gives 0 instead of wrapping round to a huge count.
   U32 bytesLeft(Stream& stream)
   {
      const U32 size = stream.getStreamSize();
      const U32 position = stream.getPosition();
      return size > position ? size - position : 0;
   }

   // The result is false in every case, so a reader can log and fail in one return statement.
   bool refuse(const char* reason)
   {
      Con::error("GFont::read - %s", reason);
      return false;
   }
}

// The order of the fields is the file format: read takes them in the same order, so the two change
// together. A false result can leave part of the file already in the stream.
bool GFont::write(Stream& stream)
{
   stream.writeU32(FileVersion);
   stream.writeString(mFaceName != nullptr ? mFaceName : "", 255);
   stream.writeU32(mSize);
   stream.writeU32(mCharset);
   stream.writeU32(mHeight);
   stream.writeU32(mBaseline);
   stream.writeU32(mAscent);
   stream.writeU32(mDescent);

   stream.writeU32(mGlyphs.size());
   for (const CharInfo& glyph : mGlyphs)
   {
      stream.writeU16(glyph.bitmapIndex);
      stream.writeS32(glyph.xOffset);
      stream.writeS32(glyph.yOffset);
      stream.writeS32(glyph.width);
      stream.writeS32(glyph.height);
      stream.writeS32(glyph.xOrigin);
      stream.writeS32(glyph.yOrigin);
      stream.writeS32(glyph.xIncrement);
   }

   stream.writeU32(mSheets.size());
   for (TextureRef* sheet : mSheets)
   {
      (*sheet)->bitmap->writePNG(stream);
   }

   stream.writeS32(mPackingX);
   stream.writeS32(mPackingY);
   stream.writeS32(mCurrentSheet);

   // Only the span from the lowest to the highest mapped code is stored. With codes 32 to 126
   // mapped, that is 95 entries, 380 bytes before compression; unmapped codes inside the span are
   // stored as -1.
   U32 first = NoCode;
   U32 last = 0;
   for (U32 code = 0; code < RemapCodes; code++)
   {
      if (mRemapTable[code] != -1)
      {
         first = code < first ? code : first;
         last = code;
      }
   }
   stream.writeU32(first);
   stream.writeU32(last);
   if (last >= first)
   {
      ScratchMark mark;
      const U32 count = last - first + 1;
      U8* entries = static_cast<U8*>(ScratchAllocator::alloc(count * 4));
      for (U32 i = 0; i < count; i++)
      {
         putBigEndian(entries + i * 4, mRemapTable[first + i]);
      }
      const HostZlib::Library* zlib = HostZlib::load();
      if (!zlib)
      {
         Con::error("GFont::write - The zlib library could not be loaded.");
         return false;
      }
      U8* compressed = static_cast<U8*>(ScratchAllocator::alloc(CompressBufferBytes));
      uLongf compressedSize = CompressBufferBytes;
      if (zlib->compressData(compressed, &compressedSize, entries, count * 4, 9) != Z_OK)
      {
         return false;
      }
      stream.writeU32(U32(compressedSize));
      stream.write(U32(compressedSize), compressed);
   }
   return stream.getStatus() == Stream::Ok;
}

// Each count is checked against the bytes left before anything is read by it. The face name and
// metrics are stored only after every other part has passed, but glyphs and sheets may already be
// in place when it fails, so a font that gives false is to be discarded.
bool GFont::read(Stream& stream)
{
   U32 version = 0;
   if (!stream.readU32(&version) || version != FileVersion)
   {
      Con::error("GFont::read - unsupported font cache version %u", version);
      return false;
   }
   char faceName[256];
   stream.readString(faceName);
   // In file order: size, charset, height, baseline, ascent, descent.
   U32 metrics[6] = {};
   for (U32& value : metrics)
   {
      stream.readU32(&value);
   }
   U32 glyphCount = 0;
   if (!stream.readU32(&glyphCount) || stream.getStatus() != Stream::Ok)
   {
      return refuse("the file ends early");
   }
   // Dividing the bytes left avoids the overflow that glyphCount x 30 could bring: with 300 bytes
   // left, at most 10 glyphs pass.
   if (glyphCount > bytesLeft(stream) / GlyphRecordBytes)
   {
      return refuse("more glyphs than the file holds");
   }
   if (!readGlyphs(stream, glyphCount))
   {
      return false;
   }
   U32 sheetCount = 0;
   if (!stream.readU32(&sheetCount) || sheetCount > bytesLeft(stream) / SmallestPngBytes)
   {
      return refuse("more glyph sheets than the file holds");
   }
   // readGlyphs cannot make this check, because the sheet count comes after the glyphs in the
   // file.
   for (const CharInfo& glyph : mGlyphs)
   {
      if (glyph.bitmapIndex != NoSheet && glyph.width > 0 && glyph.height > 0 &&
          glyph.bitmapIndex >= sheetCount)
      {
         return refuse("a glyph names a sheet the file does not hold");
      }
   }
   // The sheets stay out of mSheets until all have been read, so after a failure the ones made so
   // far are deleted here and the font never points at them.
   Vector<TextureRef*> sheets;
   if (!readSheets(stream, sheetCount, sheets))
   {
      for (TextureRef* sheet : sheets)
      {
         delete sheet;
      }
      return false;
   }
   mSheets = sheets;
   mStaleSheets.clear();
   stream.readS32(&mPackingX);
   stream.readS32(&mPackingY);
   stream.readS32(&mCurrentSheet);
   // -1 is accepted for all three values. With two sheets, the current sheet may be -1, 0 or 1.
   if (mCurrentSheet < -1 || mCurrentSheet >= S32(sheetCount) || mPackingX < -1 || mPackingY < -1 ||
       mPackingX > SheetSize || mPackingY > SheetSize)
   {
      return refuse("the packing state lies outside the sheets");
   }
   if (!readRemapTable(stream))
   {
      return false;
   }
   mFaceName = StringTable::insert(faceName);
   mSize = metrics[0];
   mCharset = metrics[1];
   mHeight = metrics[2];
   mBaseline = metrics[3];
   mAscent = metrics[4];
   mDescent = metrics[5];
   return stream.getStatus() == Stream::Ok;
}

bool GFont::readGlyphs(Stream& stream, U32 count)
{
   for (U32 i = 0; i < count; i++)
   {
      CharInfo glyph = {};
      stream.readU16(&glyph.bitmapIndex);
      stream.readS32(&glyph.xOffset);
      stream.readS32(&glyph.yOffset);
      stream.readS32(&glyph.width);
      stream.readS32(&glyph.height);
      stream.readS32(&glyph.xOrigin);
      stream.readS32(&glyph.yOrigin);
      stream.readS32(&glyph.xIncrement);
      // Offsets matter only for glyphs with a sheet and an area; the others may carry any offset.
      const bool placed = glyph.bitmapIndex != NoSheet && glyph.width > 0 && glyph.height > 0;
      // The width and height are tested first, so SheetSize - width cannot overflow, as xOffset +
      // width could for a damaged offset. On a 256 sheet a glyph 20 wide may start at 236 at the
      // latest.
      if (glyph.width < 0 || glyph.height < 0 || glyph.width > SheetSize || glyph.height > SheetSize ||
          (placed && (glyph.xOffset < 0 || glyph.yOffset < 0 || glyph.xOffset > SheetSize - glyph.width ||
                      glyph.yOffset > SheetSize - glyph.height)))
      {
         return refuse("a glyph lies outside its sheet");
      }
      mGlyphs.push_back(glyph);
   }
   return stream.getStatus() == Stream::Ok || refuse("the file ends early");
}

// On failure the sheets already made stay in the list, and the caller deletes them.
bool GFont::readSheets(Stream& stream, U32 count, Vector<TextureRef*>& sheets)
{
   for (U32 i = 0; i < count; i++)
   {
      GBitmap* bitmap = new GBitmap;
      if (!bitmap->readPNG(stream) || bitmap->getFormat() != GBitmap::Alpha ||
          bitmap->getWidth() != U32(SheetSize) || bitmap->getHeight() != U32(SheetSize))
      {
         // The bitmap has not been registered yet, so nothing else would free it.
         delete bitmap;
         return refuse("a glyph sheet is not a 256x256 alpha PNG");
      }
      char name[32];
      strFormat(name, sizeof(name), "font_%d", S32(GFont::nextSheetNumber()));
      TextureRef* sheet = new TextureRef(TextureManager::registerKeptTexture(name, bitmap, false));
      sheet->setFilterNearest();
      sheets.push_back(sheet);
   }
   return true;
}

// Fills only the codes from first to last and leaves the others as they were. It needs mGlyphs to
// be read already, as each entry is checked against its size.
bool GFont::readRemapTable(Stream& stream)
{
   U32 first = 0;
   U32 last = 0;
   stream.readU32(&first);
   if (!stream.readU32(&last))
   {
      return refuse("the file ends early");
   }
   if (last < first)
   {
      return true;
   }
   // Since first <= last here, this one test keeps both ends inside mRemapTable and count x 4 at
   // or below 262144.
   if (last >= RemapCodes)
   {
      return refuse("the code range reaches past 0xFFFF");
   }
   U32 compressedSize = 0;
   if (!stream.readU32(&compressedSize) || compressedSize > CompressBufferBytes ||
       compressedSize > bytesLeft(stream))
   {
      return refuse("the remap table's size is out of range");
   }
   const HostZlib::Library* zlib = HostZlib::load();
   if (!zlib)
   {
      return refuse("The zlib library could not be loaded.");
   }
   ScratchMark mark;
   // The extra byte keeps the request above zero when the stored size is 0.
   U8* compressed = static_cast<U8*>(ScratchAllocator::alloc(compressedSize + 1));
   const U32 count = last - first + 1;
   U8* entries = static_cast<U8*>(ScratchAllocator::alloc(count * 4));
   // Goes in as the room in entries and comes back as the bytes unpacked; data that unpacks to
   // fewer than the code range needs is refused.
   uLongf size = count * 4;
   if (!stream.read(compressedSize, compressed) ||
       zlib->uncompressData(entries, &size, compressed, compressedSize) != Z_OK || size != count * 4)
   {
      return refuse("invalid remap table data!");
   }
   for (U32 i = 0; i < count; i++)
   {
      const S32 index = getBigEndian(entries + i * 4);
      // -1 marks a code without a glyph; any other value must index mGlyphs.
      if (index < -1 || index >= S32(mGlyphs.size()))
      {
         return refuse("a remap entry names a glyph the file does not hold");
      }
      mRemapTable[first + i] = index;
   }
   return true;
}

void GFont::writeCacheFile()
{
   FileStream stream;
   if (gResourceManager->openFileForWrite(mCachePath, stream))
   {
      write(stream);
      stream.close();
   }
}

// A font whose read fails is deleted, half filled as it may be, and the result is null. The
// platform font is attached only once read has set the face name, size and charset.
ResourceInstance* createFontResource(Stream& stream)
{
   GFont* font = new GFont;
   if (!font->read(stream))
   {
      delete font;
      return nullptr;
   }
   font->attachPlatformFont();
   return font;
}
