/*
 * Fills one static table with the functions of three libraries and hands out its address once all
 * of them are bound. Callers go through that table, so nothing here links to the libraries
 * directly.
 */
#include "host/hostTheora.h"

#include "host/hostLibrary.h"

namespace
{
   HostTheora::Decoder sDecoder;
   bool sLoaded = false;

   bool bindAll(void* theora, void* ogg, void* vorbis)
   {
      // The bind call stands before `&& complete` in the macros, so every function is tried even
      // after one was not found.
      bool complete = true;
#define ORBRIX_BIND_THEORA(function, member)                                                                 \
   complete = HostLibrary::bind(theora, #function, sDecoder.theora.member) && complete;
#define ORBRIX_BIND_OGG(function, member)                                                                    \
   complete = HostLibrary::bind(ogg, #function, sDecoder.ogg.member) && complete;
#define ORBRIX_BIND_VORBIS(function, member)                                                                 \
   complete = HostLibrary::bind(vorbis, #function, sDecoder.vorbis.member) && complete;
      ORBRIX_THEORA_FUNCTIONS(ORBRIX_BIND_THEORA)
      ORBRIX_OGG_FUNCTIONS(ORBRIX_BIND_OGG)
      ORBRIX_VORBIS_FUNCTIONS(ORBRIX_BIND_VORBIS)
#undef ORBRIX_BIND_VORBIS
#undef ORBRIX_BIND_OGG
#undef ORBRIX_BIND_THEORA
      return complete;
   }
}

const HostTheora::Decoder* HostTheora::load()
{
   // Loaded once for the life of the process: a video may be played again at any time.
   if (!sLoaded)
   {
      void* theora = HostLibrary::load("theora");
      void* ogg = HostLibrary::load("ogg");
      void* vorbis = HostLibrary::load("vorbis");
      // bindAll runs only when all three handles are there. sLoaded turns true only for a full
      // table, so a partly filled one is not handed out.
      sLoaded = theora != nullptr && ogg != nullptr && vorbis != nullptr && bindAll(theora, ogg, vorbis);
   }
   return sLoaded ? &sDecoder : nullptr;
}
