// Active tiles read their "2DAT" parts from tile-layer files: input is the bytes after the class
// chosen by the first byte (base, gun turret or test tile). A load never crashes, and one that
// succeeds writes bytes that load again into another tile of the class.
#include "tileRoundTrip.h"

#include "O2D/o2dActiveTile.h"

#include <memory>

namespace
{
   std::unique_ptr<o2dActiveTile> makeTile(uint8_t kind)
   {
      switch (kind % 3)
      {
         case 0:
            return std::make_unique<o2dActiveTile>();
         case 1:
            return std::make_unique<o2dGunTurret>();
         default:
            return std::make_unique<o2dTestTile>();
      }
   }

   std::string written(o2dActiveTile& tile)
   {
      static U32 saveKey = 3;
      MemoryStream stream;
      check(tile.saveStream(stream, saveKey++));
      return stream.bytes();
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   TileFuzzScene::get();
   if (size == 0)
   {
      return 0;
   }
   std::unique_ptr<o2dActiveTile> tile = makeTile(data[0]);
   MemoryStream stream(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
   if (tile->loadStream(stream))
   {
      const std::string first = written(*tile);
      std::unique_ptr<o2dActiveTile> again = makeTile(data[0]);
      MemoryStream back(first);
      check(again->loadStream(back));
      check(written(*again) == first);
   }
   return 0;
}
