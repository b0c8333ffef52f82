// Times uploading 1024 x 1024 RGBA bitmaps through the texture manager against plain
// glGenTextures, glTexImage2D and glDeleteTextures of the same texels, in a GL window of the
// X display (run under Xvfb: xvfb-run -a -s "-screen 0 1280x1024x24"). Target: the manager's
// throughput at least 0.8 times the plain calls'.
//
//    build/bench/bench_texture_upload [repeat]
//
// Build with -DCMAKE_BUILD_TYPE=Release. Each figure is the best of repeat runs of 8 uploads.

#include "console/console.h"
#include "core/scratchAllocator.h"
#include "core/stringTable.h"
#include "dgl/gBitmap.h"
#include "dgl/textureManager.h"
#include "host/hostDisplay.h"
#include "platform/platformWindow.h"
#include "windows/glFunctions.h"
#include "windows/winPlatformState.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace
{
   constexpr int UploadsPerRun = 8;

   double bestSeconds(int repeat, const std::function<void()>& run)
   {
      double best = 1e30;
      for (int i = 0; i < repeat; ++i)
      {
         glFinish();
         const auto start = std::chrono::steady_clock::now();
         run();
         glFinish();
         const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
         best = seconds < best ? seconds : best;
      }
      return best;
   }
}

int main(int argc, char** argv)
{
   const int repeat = argc > 1 ? std::atoi(argv[1]) : 10;
   if (!Host::hasDisplay())
   {
      std::printf("no display: run under xvfb-run\n");
      return 1;
   }
   StringTable::create();
   Con::init();
   ScratchAllocator::create();
   Con::setVariable("$pref::Video::windowedRes", "1024 768 32");
   Platform::getDesktopResolution();
   Platform::initWindow(Point2I(1024, 768), "Orbrix upload benchmark");
   if (winState.hGLRC == nullptr)
   {
      std::printf("no GL context\n");
      return 1;
   }
   TextureManager::create();

   GBitmap bitmap(1024, 1024, GBitmap::RGBA);
   for (U32 i = 0; i < bitmap.getByteSize(); ++i)
   {
      bitmap.getWritableBits(0)[i] = static_cast<U8>(i * 7);
   }

   const double engine = bestSeconds(repeat, [&bitmap] {
      for (int i = 0; i < UploadsPerRun; ++i)
      {
         TextureRef ref(TextureManager::registerTexture(nullptr, &bitmap, CallerBitmapTexture, false));
      }
   });
   const double plain = bestSeconds(repeat, [&bitmap] {
      for (int i = 0; i < UploadsPerRun; ++i)
      {
         GLuint name = 0;
         glGenTextures(1, &name);
         glBindTexture(GL_TEXTURE_2D, name);
         glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1024, 1024, 0, GL_RGBA, GL_UNSIGNED_BYTE, bitmap.getBits(0));
         glDeleteTextures(1, &name);
      }
   });
   const double megatexels = UploadsPerRun * 1024.0 * 1024.0 / 1e6;
   const double ratio = plain / engine;
   std::printf("upload 1024x1024 RGBA   engine %8.1f Mtexel/s  plain %8.1f Mtexel/s  ratio %.2f (target >= 0.8) %s\n",
               megatexels / engine, megatexels / plain, ratio, ratio >= 0.8 ? "ok" : "MISSED");

   TextureManager::destroy();
   return 0;
}
