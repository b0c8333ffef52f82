// Ogg Theora videos are outside input. Input: the bytes of a video file given to
// TheoraTexture::setFile; a file that loads plays its first pictures (and their sound is decoded)
// on its thread before it is stopped. A loaded file always has a front picture of a size a bitmap
// may have.
#include "support/fuzzEngine.h"

#include "dgl/gBitmap.h"
#include "dgl/textureManager.h"
#include "dgl/theoraTexture.h"
#include "host/hostClock.h"
#include "platform/threads/semaphore.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace
{
   constexpr U32 FramesPlayed = 4;

   std::atomic<U32> sFrames{0};

   // The clock stands still, so no picture is late; after a few pictures the thread waits for
   // the stop.
   U64 stillClock()
   {
      return 1000;
   }

   void countFrame(Semaphore& wake, S32)
   {
      if (++sFrames >= FramesPlayed)
      {
         wake.acquire(-1);
      }
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static const std::string file = []
   {
      startFuzzEngine();
      TextureManager::create();
      HostClock::setMillisecondSource(&stillClock);
      TheoraTexture::setFrameWait(&countFrame);
      const char* temporary = std::getenv("TMPDIR");
      std::string folder = std::string(temporary && temporary[0] ? temporary : "/tmp") + "/orbrix-theora-XXXXXX";
      if (!mkdtemp(folder.data()))
      {
         std::abort();
      }
      const std::string input = folder + "/input.ogv";
      // The folder is scanned when it is added: the file must be there by then.
      std::ofstream(input, std::ios::binary);
      gResourceManager->addPath(folder.c_str(), true);
      static std::string removed;
      removed = folder;
      std::atexit([] { std::filesystem::remove_all(removed); });
      return input;
   }();

   std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  std::streamsize(size));
   sFrames = 0;
   TheoraTexture texture;
   if (texture.setFile(file.c_str()))
   {
      while (texture.isPlaying() && sFrames < FramesPlayed)
      {
         std::this_thread::yield();
      }
      texture.stop();
      const TextureRecord* front = texture.getFrontTexture();
      if (!front || !front->bitmap || front->bitmap->getFormat() != GBitmap::RGB ||
          !GBitmap::isFileSizeAllowed(front->bitmap->getWidth(), front->bitmap->getHeight()))
      {
         std::abort();
      }
   }
   return 0;
}
