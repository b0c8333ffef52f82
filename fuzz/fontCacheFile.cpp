// Font cache files are outside input: they sit in a directory any program may write. Input: the
// bytes of a ".uft" file given to GFont::read. A font read from any bytes has every glyph inside
// a sheet it holds and every remap entry naming a glyph, and writes itself out again.
#include "support/fuzzEngine.h"
#include "support/memoryStream.h"

#include "dgl/gFont.h"
#include "dgl/textureManager.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static const bool started = []
   {
      startFuzzEngine();
      TextureManager::create();
      return true;
   }();
   (void)started;

   MemoryStream stream(std::string(reinterpret_cast<const char*>(data), size));
   GFont font;
   if (font.read(stream))
   {
      for (U32 code = 1; code < 65536; code++)
      {
         if (!font.isValidChar(UTF16(code)))
         {
            continue;
         }
         const GFont::CharInfo& glyph = font.getCharInfo(UTF16(code));
         const bool placed = glyph.bitmapIndex != GFont::NoSheet && glyph.width > 0 && glyph.height > 0;
         if (placed &&
             (glyph.bitmapIndex >= font.getSheetCount() || glyph.xOffset + glyph.width > GFont::SheetSize ||
              glyph.yOffset + glyph.height > GFont::SheetSize))
         {
            std::abort();
         }
      }
      MemoryStream copy;
      if (!font.write(copy))
      {
         std::abort();
      }
   }
   if (ScratchAllocator::getWaterMark() != 0)
   {
      std::abort();
   }
   return 0;
}
