#include "dgl/gFont.h"

// No font cache reader exists yet: no file becomes a font.

ResourceInstance* createFontResource(Stream& stream)
{
   (void)stream;
   return nullptr;
}
