// Times the engine's image work against its plain reference and prints each ratio:
// - decoding 1024 x 1024 PNG (RGBA) and JPEG (RGB) files through GBitmap::readPNG and
//   GBitmap::readJPEG, against a plain libpng or libjpeg loop over the same bytes (target: at
//   most 1.2 times);
// - GBitmap::buildMipChain of a 2048 x 2048 RGBA bitmap, against one read of its bytes
//   (target: at most 3 times).
//
//    build/bench/bench_bitmap [repeat]
//
// Build with -DCMAKE_BUILD_TYPE=Release. Each figure is the best of repeat runs.

#include "bestSeconds.h"
#include "support/memoryStream.h"

#include "core/scratchAllocator.h"
#include "dgl/gBitmap.h"

#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <jpeglib.h>
#include <png.h>
#include <vector>

namespace
{
   // Smooth gradients with some noise, as game art has.
   void paint(GBitmap& bitmap)
   {
      // Starting from a fixed seed gives bitmaps of the same size and format the same texels on
      // every launch, so figures from separate launches time the same picture.
      U32 seed = 12345;
      for (U32 y = 0; y < bitmap.getHeight(); ++y)
      {
         U8* texel = bitmap.getAddress(0, y);
         for (U32 x = 0; x < bitmap.getWidth(); ++x)
         {
            // Unsigned arithmetic wraps at 32 bits, which this generator relies on. The next line
            // takes bits 24 to 27, giving noise from 0 to 15.
            seed = seed * 1664525u + 1013904223u;
            const U8 noise = static_cast<U8>((seed >> 24) & 15);
            // The casts keep the low eight bits, so the red ramp wraps: at x = 1023 with noise 15,
            // 255 + 15 = 270 is stored as 14. Alpha stays between 240 and 255.
            const U8 values[4] = {static_cast<U8>(x / 4 + noise), static_cast<U8>(y / 4), static_cast<U8>((x + y) / 8),
                                  static_cast<U8>(255 - noise)};
            // An RGB bitmap takes the first three values and drops the alpha. The texel size must
            // not exceed the four bytes of values.
            std::memcpy(texel, values, bitmap.getBytesPerTexel());
            texel += bitmap.getBytesPerTexel();
         }
      }
   }

   // The read position in a PNG held in memory. It borrows the string, which must outlive the
   // decode.
   struct PngInput
   {
      const std::string* bytes;
      size_t position;
   };

   // libpng calls this whenever it needs more of the file. Advancing position makes each call
   // continue where the last one stopped.
   void readPngBytes(png_structp png, png_bytep data, png_size_t length)
   {
      PngInput* input = static_cast<PngInput*>(png_get_io_ptr(png));
      std::memcpy(data, input->bytes->data() + input->position, length);
      input->position += length;
   }

   // Each reference decode makes a fresh image, as the engine's does.
   void plainPng(const std::string& file)
   {
      std::vector<U8> pixels;
      png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
      png_infop info = png_create_info_struct(png);
      PngInput input{&file, 0};
      png_set_read_fn(png, &input, readPngBytes);
      png_read_info(png, info);
      const png_uint_32 height = png_get_image_height(png, info);
      const png_size_t rowBytes = png_get_rowbytes(png, info);
      // Sized once, before the row pointers are taken, since a later resize could move the pixels
      // and leave those pointers dangling.
      pixels.resize(rowBytes * height);
      std::vector<png_bytep> rows(height);
      for (png_uint_32 y = 0; y < height; ++y)
      {
         rows[y] = pixels.data() + y * rowBytes;
      }
      png_read_image(png, rows.data());
      // Reads on past the pixel data to the end of the PNG, so the chunks after the image are part
      // of the timed work.
      png_read_end(png, nullptr);
      png_destroy_read_struct(&png, &info, nullptr);
   }

   // Decodes straight into the final buffer, one scanline per call, with no intermediate row copy.
   void plainJpeg(const std::string& file)
   {
      std::vector<U8> pixels;
      jpeg_decompress_struct info;
      jpeg_error_mgr errors;
      info.err = jpeg_std_error(&errors);
      jpeg_create_decompress(&info);
      jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(file.data()), file.size());
      jpeg_read_header(&info, TRUE);
      jpeg_start_decompress(&info);
      // The output dimensions are set by jpeg_start_decompress, so this must follow it. A
      // 1024-pixel RGB row takes 1024 * 3 = 3072 bytes.
      const size_t rowBytes = static_cast<size_t>(info.output_width) * info.output_components;
      pixels.resize(rowBytes * info.output_height);
      // jpeg_read_scanlines advances output_scanline itself, which both picks the next row and
      // ends the loop.
      while (info.output_scanline < info.output_height)
      {
         JSAMPROW row = pixels.data() + info.output_scanline * rowBytes;
         jpeg_read_scanlines(&info, &row, 1);
      }
      jpeg_finish_decompress(&info);
      jpeg_destroy_decompress(&info);
   }

   void report(const char* name, double engine, double reference, double target)
   {
      // Both times arrive in seconds, and only the printout turns them into milliseconds. 6 ms
      // against 5 ms gives a ratio of 1.20.
      const double ratio = engine / reference;
      std::printf("%-34s engine %8.2f ms  reference %8.2f ms  ratio %.2f (target %s %.1f) %s\n", name, engine * 1e3,
                  reference * 1e3, ratio, target >= 1.0 ? "<=" : ">=", target, ratio <= target ? "ok" : "MISSED");
   }
}

int main(int argc, char** argv)
{
   const int repeat = argc > 1 ? std::atoi(argv[1]) : 10;
   ScratchAllocator::create();

   GBitmap rgba(1024, 1024, GBitmap::RGBA);
   paint(rgba);
   MemoryStream pngFile;
   rgba.writePNG(pngFile);
   const std::string png = pngFile.bytes();

   GBitmap rgb(1024, 1024, GBitmap::RGB);
   paint(rgb);
   MemoryStream jpegFile;
   rgb.writeJPEG(jpegFile);
   const std::string jpeg = jpegFile.bytes();

   // The stream and bitmap are made inside the timed run, so their construction and destruction
   // count, as the pixel vector's do in plainPng.
   const double enginePng = bestSeconds(repeat, [&] {
      MemoryStream stream(png);
      GBitmap bitmap;
      bitmap.readPNG(stream);
   });
   const double plainPngTime = bestSeconds(repeat, [&] { plainPng(png); });
   report("decode 1024x1024 PNG", enginePng, plainPngTime, 1.2);

   const double engineJpeg = bestSeconds(repeat, [&] {
      MemoryStream stream(jpeg);
      GBitmap bitmap;
      bitmap.readJPEG(stream);
   });
   const double plainJpegTime = bestSeconds(repeat, [&] { plainJpeg(jpeg); });
   report("decode 1024x1024 JPEG", engineJpeg, plainJpegTime, 1.2);

   GBitmap large(2048, 2048, GBitmap::RGBA);
   paint(large);
   large.allocate(GBitmap::RGBA, 2048, 2048, true);
   const double mips = bestSeconds(repeat, [&] { large.buildMipChain(false); });
   // Writing the sum to a volatile keeps the compiler from discarding the read loop as unused
   // work.
   volatile U64 sink = 0;
   const double readOnce = bestSeconds(repeat, [&] {
      const U64* words = reinterpret_cast<const U64*>(large.getBits(0));
      U64 sum = 0;
      // Eight bytes at a time, the 16,777,216 bytes of the top level take 2,097,152 additions.
      for (size_t i = 0; i < 2048u * 2048u * 4u / 8u; ++i)
      {
         sum += words[i];
      }
      sink = sink + sum;
   });
   report("buildMipChain 2048x2048 RGBA", mips, readOnce, 3.0);

   ScratchAllocator::destroy();
   return 0;
}
