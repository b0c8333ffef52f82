#include "host/hostTheora.h"

#include <dlfcn.h>

namespace
{
   template<typename Function>
   bool bind(void* library, const char* name, Function& function)
   {
      function = reinterpret_cast<Function>(dlsym(library, name));
      return function != nullptr;
   }

   const HostTheora::Decoder* loadDecoder()
   {
      // Loaded once for the life of the process: a video may be played again at any time.
      void* library = dlopen("libtheora.so.0", RTLD_NOW | RTLD_LOCAL);
      if (library == nullptr)
      {
         return nullptr;
      }
      static HostTheora::Decoder decoder;
      const bool complete = bind(library, "theora_info_init", decoder.infoInit) &&
                            bind(library, "theora_info_clear", decoder.infoClear) &&
                            bind(library, "theora_comment_init", decoder.commentInit) &&
                            bind(library, "theora_comment_clear", decoder.commentClear) &&
                            bind(library, "theora_decode_header", decoder.decodeHeader) &&
                            bind(library, "theora_decode_init", decoder.decodeInit) &&
                            bind(library, "theora_decode_packetin", decoder.decodePacketIn) &&
                            bind(library, "theora_decode_YUVout", decoder.decodeYUVOut) &&
                            bind(library, "theora_granule_time", decoder.granuleTime) &&
                            bind(library, "theora_clear", decoder.clear);
      if (!complete)
      {
         dlclose(library);
         return nullptr;
      }
      return &decoder;
   }
}

const HostTheora::Decoder* HostTheora::load()
{
   static const Decoder* const decoder = loadDecoder();
   return decoder;
}
