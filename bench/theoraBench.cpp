// Times the video texture on a 640 x 480, 30 fps file (bench/data/video640x480.ogv), in a GL
// window of the X display (run under Xvfb: xvfb-run -a -s "-screen 0 1280x1024x24"):
//  - decode and colour conversion per frame against libtheora's decode alone (target: at most
//    1.3 times), both on one thread, and the whole play thread's time per frame while the main
//    thread uploads each new picture;
//  - the upload of a picture through the texture manager against a plain glTexSubImage2D of the
//    same texels (target: at most 1.2 times).
//
//    build/bench/bench_theora [repeat]
//
// Build with -DCMAKE_BUILD_TYPE=Release. Each figure is the best of repeat runs.

#include "console/console.h"
#include "core/resManager.h"
#include "core/scratchAllocator.h"
#include "core/stringTable.h"
#include "dgl/gBitmap.h"
#include "dgl/textureManager.h"
#include "dgl/theoraColor.h"
#include "dgl/theoraTexture.h"
#include "host/hostClock.h"
#include "host/hostDisplay.h"
#include "platform/platformWindow.h"
#include "platform/threads/semaphore.h"
#include "windows/glFunctions.h"
#include "windows/winPlatformState.h"

#include <ogg/ogg.h>
#include <theora/theora.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace
{
   constexpr int UploadsPerRun = 60;

   double seconds(const std::function<void()>& run)
   {
      const auto start = std::chrono::steady_clock::now();
      run();
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
   }

   double best(int repeat, const std::function<void()>& run)
   {
      double result = 1e30;
      for (int i = 0; i < repeat; ++i)
      {
         const double s = seconds(run);
         result = s < result ? s : result;
      }
      return result;
   }

   // The file's Theora packets: the three headers, then one per frame.
   std::vector<std::string> theoraPackets(const std::string& file)
   {
      ogg_sync_state sync;
      ogg_sync_init(&sync);
      char* buffer = ogg_sync_buffer(&sync, long(file.size()));
      std::copy(file.begin(), file.end(), buffer);
      ogg_sync_wrote(&sync, long(file.size()));
      ogg_page page;
      ogg_stream_state stream;
      bool started = false;
      std::vector<std::string> packets;
      while (ogg_sync_pageout(&sync, &page) > 0)
      {
         if (!started)
         {
            ogg_stream_init(&stream, ogg_page_serialno(&page));
            started = true;
         }
         ogg_stream_pagein(&stream, &page);
         ogg_packet packet;
         while (ogg_stream_packetout(&stream, &packet) > 0)
         {
            packets.emplace_back(reinterpret_cast<const char*>(packet.packet), size_t(packet.bytes));
         }
      }
      ogg_stream_clear(&stream);
      ogg_sync_clear(&sync);
      return packets;
   }

   // Decodes every frame, converting each into picture when one is given.
   void decodeAll(const std::vector<std::string>& packets, GBitmap* picture)
   {
      theora_info info;
      theora_comment comment;
      theora_info_init(&info);
      theora_comment_init(&comment);
      std::vector<ogg_packet> ogg(packets.size());
      for (size_t i = 0; i < packets.size(); ++i)
      {
         ogg[i] = ogg_packet{reinterpret_cast<unsigned char*>(const_cast<char*>(packets[i].data())),
                             long(packets[i].size()), i == 0, 0, -1, ogg_int64_t(i)};
      }
      for (size_t i = 0; i < 3; ++i)
      {
         theora_decode_header(&info, &comment, &ogg[i]);
      }
      theora_state decoder;
      theora_decode_init(&decoder, &info);
      for (size_t i = 3; i < ogg.size(); ++i)
      {
         theora_decode_packetin(&decoder, &ogg[i]);
         yuv_buffer yuv;
         theora_decode_YUVout(&decoder, &yuv);
         if (picture)
         {
            TheoraColor::convert({reinterpret_cast<const U8*>(yuv.y), reinterpret_cast<const U8*>(yuv.u),
                                  reinterpret_cast<const U8*>(yuv.v), yuv.y_stride, yuv.uv_stride,
                                  U32(yuv.y_width), U32(yuv.y_height), U32(yuv.uv_width), U32(yuv.uv_height)},
                                 info.offset_x, info.offset_y, *picture);
         }
      }
      theora_clear(&decoder);
      theora_comment_clear(&comment);
      theora_info_clear(&info);
   }

   U64 stillClock()
   {
      return 1000;
   }

   void noWait(Semaphore&, S32) {}
}

int main(int argc, char** argv)
{
   const int repeat = argc > 1 ? std::atoi(argv[1]) : 5;
   if (!Host::hasDisplay())
   {
      std::printf("no display: run under xvfb-run\n");
      return 1;
   }
   const std::string path = ORBRIX_BENCH_DATA "/video640x480.ogv";
   std::ifstream stream(path, std::ios::binary);
   const std::string file((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
   const std::vector<std::string> packets = theoraPackets(file);
   const double frames = double(packets.size() - 3);

   StringTable::create();
   Con::init();
   ScratchAllocator::create();
   ResourceManager::create();
   gResourceManager->addPath(ORBRIX_BENCH_DATA, true);
   Con::setVariable("$pref::Video::windowedRes", "1024 768 32");
   Platform::getDesktopResolution();
   Platform::initWindow(Point2I(1024, 768), "Orbrix video benchmark");
   if (winState.hGLRC == nullptr)
   {
      std::printf("no GL context\n");
      return 1;
   }
   TextureManager::create();

   GBitmap picture(640, 480, GBitmap::RGB);
   const double decode = best(repeat, [&] { decodeAll(packets, nullptr); }) / frames;
   const double converted = best(repeat, [&] { decodeAll(packets, &picture); }) / frames;
   const double ratio = converted / decode;
   std::printf("decode 640x480          alone %7.3f ms/frame  with conversion %7.3f ms/frame  ratio %.2f "
               "(target <= 1.3) %s\n",
               decode * 1e3, converted * 1e3, ratio, ratio <= 1.3 ? "ok" : "MISSED");

   // The whole play thread, never waiting, while the main thread uploads every new picture.
   HostClock::setMillisecondSource(&stillClock);
   TheoraTexture::setFrameWait(&noWait);
   double played = 1e30;
   for (int i = 0; i < repeat; ++i)
   {
      TheoraTexture video;
      const double s = seconds([&] {
         video.setFile(path.c_str());
         while (video.isPlaying())
         {
            video.refresh();
         }
      });
      played = s < played ? s : played;
   }
   TheoraTexture::setFrameWait(nullptr);
   HostClock::setMillisecondSource(nullptr);
   std::printf("play thread 640x480     %7.3f ms/frame (decode, conversion and exchange; %.2f of decode alone)\n",
               played / frames * 1e3, played / frames / decode);

   // The upload of one finished picture, against the plain call for the same texels.
   GBitmap* kept = new GBitmap(640, 480, GBitmap::RGB);
   for (U32 i = 0; i < kept->getByteSize(); ++i)
   {
      kept->getWritableBits(0)[i] = static_cast<U8>(i * 7);
   }
   TextureRef frame(TextureManager::registerKeptTexture(nullptr, kept, true));
   const double engine = best(repeat, [&] {
      for (int i = 0; i < UploadsPerRun; ++i)
      {
         TextureManager::refresh(frame.getRecord());
      }
      glFinish();
   });
   GLuint name = 0;
   glGenTextures(1, &name);
   glBindTexture(GL_TEXTURE_2D, name);
   glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 1024, 512, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
   glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
   const double plain = best(repeat, [&] {
      for (int i = 0; i < UploadsPerRun; ++i)
      {
         glBindTexture(GL_TEXTURE_2D, name);
         glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 640, 480, GL_RGB, GL_UNSIGNED_BYTE, kept->getBits(0));
      }
      glFinish();
   });
   glDeleteTextures(1, &name);
   const double uploadRatio = engine / plain;
   std::printf("upload 640x480 RGB      engine %7.3f ms  plain %7.3f ms  ratio %.2f (target <= 1.2) %s\n",
               engine / UploadsPerRun * 1e3, plain / UploadsPerRun * 1e3, uploadRatio,
               uploadRatio <= 1.2 ? "ok" : "MISSED");

   frame.unlock();
   TextureManager::destroy();
   return 0;
}
