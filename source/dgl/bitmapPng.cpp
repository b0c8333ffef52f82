// PNG files through libpng. All of libpng's memory comes from the scratch allocator and goes
// back in one step when the mark is restored, so decoding allocates nothing on the heap besides
// the bitmap.
#include "dgl/gBitmap.h"

#include "console/console.h"
#include "core/scratchAllocator.h"
#include "core/stream.h"
#include "host/hostImageCodecs.h"

#include <zlib.h>

namespace
{
   const HostImageCodecs::Png& libpng()
   {
      return HostImageCodecs::png();
   }

   constexpr U32 SignatureBytes = 8;
   // The two limits are tested differently: reading accepts exactly 2048 rows, while writing
   // refuses 4096 and takes at most 4095.
   constexpr U32 MaxReadRows = 2048;
   constexpr U32 MaxWriteRows = 4096;
   constexpr dsize_t Alignment = 16;

   // Aligned for any type. A request the scratch buffer cannot hold gets null, which libpng
   // turns into an error that fails the read or write.
   png_voidp scratchMalloc(png_structp, png_alloc_size_t size)
   {
      // Compared in 64 bits before the request is narrowed to U32 below, so an oversized request
      // is refused and not cut short.
      const U64 needed = static_cast<U64>(size) + Alignment + 8;
      if (needed > ScratchAllocator::getSpaceLeft())
      {
         return nullptr;
      }
      const uintptr_t address = reinterpret_cast<uintptr_t>(ScratchAllocator::alloc(static_cast<U32>(size + Alignment)));
      // Rounds up to a multiple of 16: 0x1008 becomes 0x1010, and 0x1010 stays. The extra 16 bytes
      // requested leave room for the shift.
      return reinterpret_cast<png_voidp>((address + Alignment - 1) & ~static_cast<uintptr_t>(Alignment - 1));
   }

   // Single blocks are not given back; the ScratchMark in readPNG or writePNG returns them
   // together.
   void scratchFree(png_structp, png_voidp) {}

   // Never returns into libpng: the read or write that was running fails.
   void reportError(png_structp png, png_const_charp message)
   {
      Con::error("Error reading PNG file:\n %s", message);
      // Lands at the setjmp in decode or encode, each of which registers its own jump buffer with
      // libpng on entry.
      libpng().longjmp(png, 1);
   }

   void ignoreWarning(png_structp, png_const_charp) {}

   void readFromStream(png_structp png, png_bytep data, png_size_t length)
   {
      Stream* stream = static_cast<Stream*>(libpng().getIoPtr(png));
      // A short read cannot be reported through a return value, so it is raised as a libpng error.
      // The length is tested first because the stream takes a U32.
      if (length > U32_MAX || !stream->read(static_cast<U32>(length), data))
      {
         libpng().error(png, "Read Error");
      }
   }

   void writeToStream(png_structp png, png_bytep data, png_size_t length)
   {
      Stream* stream = static_cast<Stream*>(libpng().getIoPtr(png));
      if (length > U32_MAX || !stream->write(static_cast<U32>(length), data))
      {
         libpng().error(png, "Write Error");
      }
   }

   void flushStream(png_structp) {}

   // Sets the transformations for the file's colour type and returns the bitmap format they
   // give.
   GBitmap::BitmapFormat chooseFormat(png_structp png, png_infop info)
   {
      // Bitmaps hold 8 bits per channel, so deeper samples lose their low byte.
      if (libpng().getBitDepth(png, info) == 16)
      {
         libpng().setStrip16(png);
      }
      // Transparency can also come from a separate tRNS chunk, which expansion turns into an alpha
      // channel. A palette file becomes RGBA with that chunk and RGB without it.
      const bool transparency = libpng().getValid(png, info, PNG_INFO_tRNS) != 0;
      if (transparency)
      {
         libpng().setExpand(png);
      }
      // This is still the type stored in the file; the transformations show in the info structure
      // after readUpdateInfo, which decode calls next.
      switch (libpng().getColorType(png, info))
      {
         case PNG_COLOR_TYPE_GRAY:
            // Also widens grey samples of 1, 2 or 4 bits to a full byte.
            libpng().setExpand(png);
            if (transparency)
            {
               // Grey and its transparency make two channels, which only RGBA can hold.
               libpng().setGrayToRgb(png);
               return GBitmap::RGBA;
            }
            return GBitmap::Alpha;
         case PNG_COLOR_TYPE_RGB:
         case PNG_COLOR_TYPE_PALETTE:
            libpng().setExpand(png);
            return transparency ? GBitmap::RGBA : GBitmap::RGB;
         case PNG_COLOR_TYPE_GRAY_ALPHA:
            libpng().setExpand(png);
            libpng().setGrayToRgb(png);
            return GBitmap::RGBA;
         case PNG_COLOR_TYPE_RGB_ALPHA:
            libpng().setExpand(png);
            return GBitmap::RGBA;
         default:
            return GBitmap::RGB;
      }
   }

   // Everything that may meet a libpng error runs inside this frame, which holds nothing that
   // needs destroying.
   bool decode(png_structp png, png_infop info, png_infop endInfo, GBitmap& bitmap)
   {
      if (setjmp(*libpng().setLongjmpFn(png, longjmp, sizeof(jmp_buf))))
      {
         return false;
      }
      // readPNG has already consumed the eight signature bytes. Without this, libpng would look
      // for them again at the start of the first chunk.
      libpng().setSigBytes(png, SignatureBytes);
      libpng().readInfo(png, info);
      const U32 width = libpng().getImageWidth(png, info);
      const U32 height = libpng().getImageHeight(png, info);
      if (height > MaxReadRows)
      {
         Con::error("Error, cannot load pngs taller than 2048 pixels!");
         return false;
      }
      if (!GBitmap::isFileSizeAllowed(width, height))
      {
         Con::error("Error reading PNG file:\n image of %u x %u texels is too large", width, height);
         return false;
      }
      const GBitmap::BitmapFormat format = chooseFormat(png, info);
      // Applies the transformations to the info structure, so the channel count and row size
      // tested below are those of the decoded rows.
      libpng().readUpdateInfo(png, info);
      const U32 bytesPerTexel = GBitmap::bytesPerTexelOf(format);
      // libpng writes rows of its own size into the bitmap, so the two layouts must agree. An RGBA
      // image 100 texels wide needs 4 channels and 400 bytes per row.
      if (libpng().getChannels(png, info) != bytesPerTexel ||
          libpng().getRowbytes(png, info) != static_cast<png_size_t>(width) * bytesPerTexel)
      {
         Con::error("Error reading PNG file:\n unexpected row layout");
         return false;
      }

      // Reading the image writes every row: the bitmap need not be filled first.
      bitmap.allocate(format, width, height, false, false);
      // The row table belongs to this image and goes back with the scratch mark.
      png_bytepp rows = static_cast<png_bytepp>(libpng().malloc(png, height * sizeof(png_bytep)));
      for (U32 y = 0; y < height; ++y)
      {
         rows[y] = bitmap.getAddress(0, y);
      }
      // Takes the table of all rows because an interlaced file visits the image in several passes.
      libpng().readImage(png, rows);
      // Reads the chunks after the image data; an error there makes the whole read fail although
      // the texels are complete.
      libpng().readEnd(png, endInfo);
      return true;
   }

   bool encode(png_structp png, png_infop info, const GBitmap& bitmap, S32 colorType)
   {
      if (setjmp(*libpng().setLongjmpFn(png, longjmp, sizeof(jmp_buf))))
      {
         return false;
      }
      libpng().setCompressionStrategy(png, Z_DEFAULT_STRATEGY);
      libpng().setCompressionWindowBits(png, 15);
      libpng().setCompressionLevel(png, 6);
      // Lets libpng choose among the filters for each row.
      libpng().setFilter(png, 0, PNG_ALL_FILTERS);
      const U32 height = bitmap.getHeight();
      // The header values must be set before writeInfo puts them in the stream. The depth is 8 for
      // the three formats that writePNG lets through.
      libpng().setIHDR(png, info, bitmap.getWidth(), height, 8, colorType, PNG_INTERLACE_NONE,
                       PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
      libpng().writeInfo(png, info);
      png_bytepp rows = static_cast<png_bytepp>(libpng().malloc(png, height * sizeof(png_bytep)));
      for (U32 y = 0; y < height; ++y)
      {
         // The row table is not const in libpng's interface, but writing only reads the texels.
         rows[y] = const_cast<png_bytep>(bitmap.getAddress(0, y));
      }
      libpng().writeImage(png, rows);
      libpng().writeEnd(png, info);
      return true;
   }
}

// Checks the signature, sets up libpng over scratch memory and the stream, then leaves the
// decoding to decode. The old bitmap survives failures up to the release() call, but not those
// inside decode.
bool GBitmap::readPNG(Stream& stream)
{
   if (!HostImageCodecs::loadPng())
   {
      Con::error("GBitmap::readPNG - The PNG library could not be loaded.");
      return false;
   }
   U8 signature[SignatureBytes];
   if (!stream.read(SignatureBytes, signature) || libpng().sigCmp(signature, 0, SignatureBytes) != 0)
   {
      Con::error("Error reading PNG file:\n not a PNG file");
      return false;
   }

   // Must exist before libpng makes its first allocation and outlive destroyReadStruct; its
   // destructor takes the memory back on each return path.
   const ScratchMark mark;
   png_structp png = libpng().createReadStruct2(PNG_LIBPNG_VER_STRING, nullptr, reportError, ignoreWarning,
                                                nullptr, scratchMalloc, scratchFree);
   if (png == nullptr)
   {
      Con::error("Error reading PNG file:\n out of memory");
      return false;
   }
   png_infop info = libpng().createInfoStruct(png);
   png_infop endInfo = libpng().createInfoStruct(png);
   if (info == nullptr || endInfo == nullptr)
   {
      libpng().destroyReadStruct(&png, &info, &endInfo);
      Con::error("Error reading PNG file:\n out of memory");
      return false;
   }
   libpng().setReadFn(png, &stream, readFromStream);

   release();
   // A libpng error inside decode comes back as false, so the structures are destroyed either way.
   const bool read = decode(png, info, endInfo, *this);
   libpng().destroyReadStruct(&png, &info, &endInfo);
   return read;
}

// The format and size are checked before the library is loaded, and those refusals print nothing.
// Alpha bitmaps are written as greyscale, which readPNG loads as Alpha again.
bool GBitmap::writePNG(Stream& stream) const
{
   S32 colorType;
   switch (mFormat)
   {
      case RGB:
         colorType = PNG_COLOR_TYPE_RGB;
         break;
      case RGBA:
         colorType = PNG_COLOR_TYPE_RGB_ALPHA;
         break;
      case Alpha:
         colorType = PNG_COLOR_TYPE_GRAY;
         break;
      default:
         return false;
   }
   if (mBits == nullptr || getHeight() >= MaxWriteRows)
   {
      return false;
   }
   if (!HostImageCodecs::loadPng())
   {
      Con::error("GBitmap::writePNG - The PNG library could not be loaded.");
      return false;
   }

   // Declared ahead of the libpng structures for the same reason as in readPNG.
   const ScratchMark mark;
   png_structp png = libpng().createWriteStruct2(PNG_LIBPNG_VER_STRING, nullptr, reportError, ignoreWarning,
                                                 nullptr, scratchMalloc, scratchFree);
   if (png == nullptr)
   {
      return false;
   }
   png_infop info = libpng().createInfoStruct(png);
   if (info == nullptr)
   {
      libpng().destroyWriteStruct(&png, nullptr);
      return false;
   }
   // Must be set before encode, whose first output goes through writeToStream.
   libpng().setWriteFn(png, &stream, writeToStream, flushStream);
   const bool written = encode(png, info, *this, colorType);
   libpng().destroyWriteStruct(&png, &info);
   return written;
}
