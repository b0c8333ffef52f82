#pragma once
// The one texture manager: its life and the release and re-creation of every texture when the
// display device changes.

#include "platform/types.h"

class TextureManager
{
public:
   static void create();
   // Frees the textures it holds; destroy then frees every record and the manager itself.
   static void preDestroy();
   static void destroy();
   static void kill();
   static void resurrect();

   // Texels loaded into textures so far; scripts read it as $Video::numTexelsLoaded.
   static S32 smTexelsLoaded;
};
