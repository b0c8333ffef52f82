// Script functions over image files.
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "dgl/gBitmap.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"

namespace
{
   constexpr S32 DefaultQuality = 90;
   constexpr S32 AlphaQuality = 60;

   // The name cut at its first ".png" (or whole) with the suffix appended; false when it does
   // not fit.
   bool makeOutputName(const char* input, const char* suffix, char* output)
   {
      // The search takes the first match, not the ending: "a.png.png" with ".jpg" becomes "a.jpg".
      // A name without ".png" is kept whole, so "a" becomes "a.jpg".
      const char* cut = strFindSubstring(input, ".png");
      const dsize_t length = cut != nullptr ? static_cast<dsize_t>(cut - input) : strLength(input);
      // Equality is refused as well, because the terminating zero needs one more character.
      if (length + strLength(suffix) >= Platform::MaxPathLength)
      {
         return false;
      }
      strCopyN(output, input, length);
      // The terminator is written before strAppend, which has to find the end of the copied part.
      output[length] = '\0';
      strAppend(output, suffix);
      return true;
   }

   // The caller supplies the text for a failed encoding, while a file that cannot be opened is
   // reported here. The stream is closed before the result is examined, so both outcomes close it.
   bool writeJpegFile(const char* name, const GBitmap& bitmap, const char* failure)
   {
      FileStream stream;
      if (gResourceManager == nullptr || !gResourceManager->openFileForWrite(name, stream))
      {
         Con::print("Error: unable to open file: %s for writing\n", name);
         return false;
      }
      const bool written = bitmap.writeJPEG(stream);
      stream.close();
      if (!written)
      {
         Con::print("%s", failure);
      }
      return written;
   }

   // Loads the PNG into memory, splits off its alpha channel if it has one, and writes one or two
   // JPEG files. Returns -1 when a name is too long or a file cannot be opened, read or written,
   // and 0 otherwise.
   S32 convertPngToJpeg(const char* input, S32 quality)
   {
      // The quality is a static that writeJPEG reads when it encodes, so it must be set before the
      // file is written. It keeps its last value after the call.
      GBitmap::smJpegQuality = quality;
      Con::print("Converting file: %s", input);

      char rgbName[Platform::MaxPathLength];
      char alphaName[Platform::MaxPathLength];
      // Both names are built before any file is touched. The alpha name is the longer, and an
      // input too long for it is refused even if the image turns out to have no alpha.
      if (!makeOutputName(input, ".jpg", rgbName) || !makeOutputName(input, ".alpha.jpg", alphaName))
      {
         Con::print("Error: unable to open file: %s for writing\n", input);
         return -1;
      }

      FileStream stream;
      if (!stream.open(input, File::Read))
      {
         Con::print("Error: unable to open file: %s for reading\n", input);
         return -1;
      }
      GBitmap image;
      const bool read = image.readPNG(stream);
      stream.close();
      if (!read)
      {
         Con::print("Error: unable to read %s as a .PNG\n", input);
         return -1;
      }
      // Greyscale PNG files load as Alpha and stop here, with no output written.
      if (image.getFormat() != GBitmap::RGB && image.getFormat() != GBitmap::RGBA)
      {
         Con::print("Error: %s is not a 24 or 32-bit .PNG\n", input);
         return 0;
      }

      const U32 width = image.getWidth();
      const U32 height = image.getHeight();
      GBitmap rgb(width, height, GBitmap::RGB);
      GBitmap alpha(width, height, GBitmap::Alpha);
      // An RGBA image has to be divided because writeJPEG accepts just RGB and Alpha bitmaps. A
      // texel of 10, 20, 30, 128 puts 10, 20, 30 in the colour bitmap and 128 in the alpha one.
      const bool split = image.getFormat() == GBitmap::RGBA;
      if (split)
      {
         for (U32 y = 0; y < height; ++y)
         {
            for (U32 x = 0; x < width; ++x)
            {
               const U8* texel = image.getAddress(x, y);
               U8* colour = rgb.getAddress(x, y);
               colour[0] = texel[0];
               colour[1] = texel[1];
               colour[2] = texel[2];
               *alpha.getAddress(x, y) = texel[3];
            }
         }
         Con::print("texture: width=%i, height=%i\n", static_cast<S32>(width), static_cast<S32>(height));
      }

      // An RGB image is written directly, without the copy.
      if (!writeJpegFile(rgbName, split ? rgb : image, "Error: couldn't write RGB as a jpg\n"))
      {
         return -1;
      }
      if (split)
      {
         // Set after the colour file is finished, so that the requested quality applies to colour
         // and the fixed one to alpha. If the alpha file fails, the colour file has already been
         // written.
         GBitmap::smJpegQuality = AlphaQuality;
         if (!writeJpegFile(alphaName, alpha, "Error: couldn't write alpha as a jpg\n"))
         {
            return -1;
         }
      }
      return 0;
   }
}

// The usage text promises 1 for a conversion that worked, but scripts written for this function
// test for 0, which is what it has always returned.
ConsoleFunction(
   png2jpg, S32, 2, 3,
   "( pngFilename [ , quality ] ) Use the png2jpg function to save a PNG file specified by pngFilename as a "
   "similarly named JPEG file with the optionally specified quality.\n@param pngFilename The path and file name "
   "of the PNG file to convert.\n@param quality An optional quality between 0 and 100. The default quality is "
   "90.\n@return Returns -1 if the file could not be opened, 0 on other failures, and 1 if the conversion worked")
{
   // argv[0] is the function's own name, so the file name is argv[1], and a quality is present
   // when argc is 3.
   return convertPngToJpeg(argv[1], argc > 2 ? strToInt(argv[2]) : DefaultQuality);
}

void registerBitmapFunctions()
{
   ConsoleDeclare(png2jpg);
}
