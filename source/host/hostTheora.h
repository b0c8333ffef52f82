#pragma once
// The system's Theora video decoder, loaded with the first video a game opens. Most games play
// none, and the library brings a 2D drawing library and its dependencies into the process, which
// every game would otherwise map and relocate at start-up.

#include <theora/theora.h>

namespace HostTheora
{
   // The decoder's functions, named after the library's own ("theora_decode_init" is decodeInit).
   struct Decoder
   {
      decltype(&theora_info_init) infoInit;
      decltype(&theora_info_clear) infoClear;
      decltype(&theora_comment_init) commentInit;
      decltype(&theora_comment_clear) commentClear;
      decltype(&theora_decode_header) decodeHeader;
      decltype(&theora_decode_init) decodeInit;
      decltype(&theora_decode_packetin) decodePacketIn;
      decltype(&theora_decode_YUVout) decodeYUVOut;
      decltype(&theora_granule_time) granuleTime;
      decltype(&theora_clear) clear;
   };

   // Loads the library on the first call; nullptr when it does not load or lacks a function.
   const Decoder* load();
}
