#pragma once
// The system's Theora video decoder with the Ogg container and Vorbis sound libraries it reads
// with, loaded with the first video a game opens. Most games play none, and the libraries bring a
// 2D drawing library and its dependencies into the process, which every game would otherwise map
// and relocate at start-up.

#include <ogg/ogg.h>
#include <theora/theora.h>
#include <vorbis/codec.h>

// One row per function the video texture calls: the library's name and the table's member.
#define ORBRIX_THEORA_FUNCTIONS(X)                                                                           \
   X(theora_info_init, infoInit)                                                                             \
   X(theora_info_clear, infoClear)                                                                           \
   X(theora_comment_init, commentInit)                                                                       \
   X(theora_comment_clear, commentClear)                                                                     \
   X(theora_decode_header, decodeHeader)                                                                     \
   X(theora_decode_init, decodeInit)                                                                         \
   X(theora_decode_packetin, decodePacketIn)                                                                 \
   X(theora_decode_YUVout, decodeYUVOut)                                                                     \
   X(theora_granule_time, granuleTime)                                                                       \
   X(theora_clear, clear)

#define ORBRIX_OGG_FUNCTIONS(X)                                                                              \
   X(ogg_sync_init, syncInit)                                                                                \
   X(ogg_sync_clear, syncClear)                                                                              \
   X(ogg_sync_buffer, syncBuffer)                                                                            \
   X(ogg_sync_wrote, syncWrote)                                                                              \
   X(ogg_sync_pageout, syncPageOut)                                                                          \
   X(ogg_page_bos, pageBos)                                                                                  \
   X(ogg_page_serialno, pageSerialNo)                                                                        \
   X(ogg_stream_init, streamInit)                                                                            \
   X(ogg_stream_clear, streamClear)                                                                          \
   X(ogg_stream_pagein, streamPageIn)                                                                        \
   X(ogg_stream_packetout, streamPacketOut)

#define ORBRIX_VORBIS_FUNCTIONS(X)                                                                           \
   X(vorbis_info_init, infoInit)                                                                             \
   X(vorbis_info_clear, infoClear)                                                                           \
   X(vorbis_comment_init, commentInit)                                                                       \
   X(vorbis_comment_clear, commentClear)                                                                     \
   X(vorbis_synthesis_headerin, synthesisHeaderIn)                                                           \
   X(vorbis_synthesis_init, synthesisInit)                                                                   \
   X(vorbis_block_init, blockInit)                                                                           \
   X(vorbis_block_clear, blockClear)                                                                         \
   X(vorbis_dsp_clear, dspClear)                                                                             \
   X(vorbis_synthesis, synthesis)                                                                            \
   X(vorbis_synthesis_blockin, synthesisBlockIn)                                                             \
   X(vorbis_synthesis_pcmout, synthesisPcmOut)                                                               \
   X(vorbis_synthesis_read, synthesisRead)

namespace HostTheora
{
#define ORBRIX_VIDEO_MEMBER(function, member) decltype(&function) member;
   // Each library's functions, named after its own ("theora_decode_init" is decodeInit).
   struct TheoraFunctions
   {
      ORBRIX_THEORA_FUNCTIONS(ORBRIX_VIDEO_MEMBER)
   };
   struct OggFunctions
   {
      ORBRIX_OGG_FUNCTIONS(ORBRIX_VIDEO_MEMBER)
   };
   struct VorbisFunctions
   {
      ORBRIX_VORBIS_FUNCTIONS(ORBRIX_VIDEO_MEMBER)
   };
#undef ORBRIX_VIDEO_MEMBER

   struct Decoder
   {
      TheoraFunctions theora;
      OggFunctions ogg;
      VorbisFunctions vorbis;
   };

   // Loads the libraries on the first call (through HostLibrary, as "theora", "ogg" and
   // "vorbis"); nullptr when one does not load or lacks a function. A failed load is tried again
   // at the next call.
   const Decoder* load();
}
