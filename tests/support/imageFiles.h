#pragma once
// Tiny image files built in memory, byte by byte, for the bitmap readers' tests and seeds: PNG
// chunks of any colour type, 8- and 24-bit BMPs, GIFs through giflib's encoder and JPEGs
// through libjpeg, in colour spaces the engine's own writer does not make.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <gif_lib.h>
#include <jpeglib.h>
#include <string>
#include <vector>
#include <zlib.h>

namespace imageFiles
{
   inline void putU32BE(std::string& out, uint32_t value)
   {
      for (int shift = 24; shift >= 0; shift -= 8)
      {
         out.push_back(static_cast<char>((value >> shift) & 0xFF));
      }
   }

   inline void putLE(std::string& out, uint32_t value, int bytes)
   {
      for (int i = 0; i < bytes; ++i)
      {
         out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
      }
   }

   inline void pngChunk(std::string& out, const char* type, const std::string& data)
   {
      putU32BE(out, static_cast<uint32_t>(data.size()));
      std::string body = std::string(type, 4) + data;
      out += body;
      putU32BE(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
   }

   // An 8-bit PNG of the colour type (0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA) whose
   // rows are the given bytes, unfiltered; palette and transparency chunks when not empty.
   // Interlaced, the texels go in Adam7's seven passes.
   inline std::string png(uint32_t width, uint32_t height, int colorType, const std::string& texels,
                          const std::string& palette = "", const std::string& transparency = "",
                          bool interlaced = false)
   {
      static const int channels[] = {1, 0, 3, 1, 2, 0, 4};
      const size_t texelBytes = channels[colorType];
      struct Pass
      {
         uint32_t x, y, xStep, yStep;
      };
      static const Pass whole[] = {{0, 0, 1, 1}};
      static const Pass adam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                   {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
      std::string raw;
      for (const Pass& pass : interlaced ? std::vector<Pass>(adam7, adam7 + 7) : std::vector<Pass>(whole, whole + 1))
      {
         // A pass without texels has no rows at all.
         if (pass.x >= width)
         {
            continue;
         }
         for (uint32_t y = pass.y; y < height; y += pass.yStep)
         {
            raw.push_back('\0');
            for (uint32_t x = pass.x; x < width; x += pass.xStep)
            {
               raw += texels.substr((size_t(y) * width + x) * texelBytes, texelBytes);
            }
         }
      }
      std::vector<Bytef> packed(compressBound(raw.size()));
      uLongf packedSize = packed.size();
      compress(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(raw.data()), raw.size());

      std::string out("\x89PNG\r\n\x1a\n", 8);
      std::string header;
      putU32BE(header, width);
      putU32BE(header, height);
      header += std::string{8, static_cast<char>(colorType), 0, 0, static_cast<char>(interlaced ? 1 : 0)};
      pngChunk(out, "IHDR", header);
      if (!palette.empty())
      {
         pngChunk(out, "PLTE", palette);
      }
      if (!transparency.empty())
      {
         pngChunk(out, "tRNS", transparency);
      }
      pngChunk(out, "IDAT", std::string(reinterpret_cast<const char*>(packed.data()), packedSize));
      pngChunk(out, "IEND", "");
      return out;
   }

   // A BMP with a 40-byte information header; rows given top-down, stored bottom-up and padded.
   // For 24 bits texels are R, G, B (stored B, G, R); for 8 bits colours are R, G, B triples.
   inline std::string bmp(int32_t width, int32_t height, int bits, const std::string& texels,
                          const std::string& colors = "", uint32_t headerSize = 40)
   {
      const uint32_t bytesPerTexel = bits / 8;
      const uint32_t rowBytes = static_cast<uint32_t>(width) * bytesPerTexel;
      const uint32_t padding = (4 - rowBytes % 4) % 4;
      const uint32_t colorCount = static_cast<uint32_t>(colors.size() / 3);
      std::string out("BM");
      putLE(out, 0, 4);
      putLE(out, 0, 4);
      putLE(out, 54 + colorCount * 4, 4);
      putLE(out, headerSize, 4);
      putLE(out, static_cast<uint32_t>(width), 4);
      putLE(out, static_cast<uint32_t>(height), 4);
      putLE(out, 1, 2);
      putLE(out, static_cast<uint32_t>(bits), 2);
      putLE(out, 0, 4);
      putLE(out, 0, 4);
      putLE(out, 2835, 4);
      putLE(out, 2835, 4);
      putLE(out, colorCount, 4);
      putLE(out, 0, 4);
      for (uint32_t i = 0; i < colorCount; ++i)
      {
         out.push_back(colors[3 * i + 2]);
         out.push_back(colors[3 * i + 1]);
         out.push_back(colors[3 * i]);
         out.push_back('\0');
      }
      for (int32_t y = height - 1; y >= 0; --y)
      {
         std::string row = texels.substr(y * rowBytes, rowBytes);
         if (bits == 24)
         {
            for (uint32_t x = 0; x < rowBytes; x += 3)
            {
               std::swap(row[x], row[x + 2]);
            }
         }
         out += row + std::string(padding, '\0');
      }
      return out;
   }

   inline int gifWrite(GifFileType* gif, const GifByteType* data, int length)
   {
      static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
      return length;
   }

   // A GIF with a global colour map of the given R, G, B triples (a power of two of them) and
   // one image of indices at (left, top).
   inline std::string gif(int screenWidth, int screenHeight, int background, const std::string& colors, int left,
                          int top, int width, int height, const std::string& indices)
   {
      std::string out;
      int error = 0;
      GifFileType* file = EGifOpen(&out, gifWrite, &error);
      const int count = static_cast<int>(colors.size() / 3);
      std::vector<GifColorType> entries(count);
      for (int i = 0; i < count; ++i)
      {
         entries[i] = {static_cast<GifByteType>(colors[3 * i]), static_cast<GifByteType>(colors[3 * i + 1]),
                       static_cast<GifByteType>(colors[3 * i + 2])};
      }
      ColorMapObject* map = GifMakeMapObject(count, entries.data());
      EGifPutScreenDesc(file, screenWidth, screenHeight, 8, background, map);
      EGifPutImageDesc(file, left, top, width, height, false, nullptr);
      std::string line = indices;
      for (int y = 0; y < height; ++y)
      {
         EGifPutLine(file, reinterpret_cast<GifPixelType*>(line.data()) + y * width, width);
      }
      EGifCloseFile(file, &error);
      GifFreeMapObject(map);
      return out;
   }

   // A JPEG of the given components and colour space through libjpeg's own memory destination.
   inline std::string jpeg(uint32_t width, uint32_t height, int components, J_COLOR_SPACE space,
                           const std::string& texels)
   {
      jpeg_compress_struct info;
      jpeg_error_mgr errors;
      info.err = jpeg_std_error(&errors);
      jpeg_create_compress(&info);
      unsigned char* buffer = nullptr;
      unsigned long size = 0;
      jpeg_mem_dest(&info, &buffer, &size);
      info.image_width = width;
      info.image_height = height;
      info.input_components = components;
      info.in_color_space = space;
      jpeg_set_defaults(&info);
      jpeg_start_compress(&info, TRUE);
      std::string rows = texels;
      while (info.next_scanline < height)
      {
         JSAMPROW row = reinterpret_cast<JSAMPROW>(rows.data()) + info.next_scanline * width * components;
         jpeg_write_scanlines(&info, &row, 1);
      }
      jpeg_finish_compress(&info);
      jpeg_destroy_compress(&info);
      std::string out(reinterpret_cast<const char*>(buffer), size);
      free(buffer);
      return out;
   }
}
