/*
 * Describes each image library once, as a list of rows, and derives everything else from that
 * list. Here a row becomes a typed function pointer in the Png, Jpeg or Gif table; in
 * hostImageCodecs.cpp the same row becomes the call that fills the pointer. Callers run a load
 * function, check its result and then call the library through the table its accessor returns. The
 * types come from the headers at build time and the addresses from the library at run time, so the
 * two must agree on the calling interface. cstdio has to stay ahead of jpeglib.h, which uses FILE
 * without declaring it.
 */
#pragma once
// The system's PNG, JPEG and GIF libraries, each loaded with the first image of its kind a game
// reads or writes. Most games start without touching one, and every library the executable
// needs is mapped and relocated at each start, so none of them is.

#include <csetjmp>
#include <cstdio>
#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

// One row per function the bitmap readers and writers call: the library's name and the table's
// member.
#define ORBRIX_PNG_FUNCTIONS(X)                                                                              \
   X(png_sig_cmp, sigCmp)                                                                                    \
   X(png_create_read_struct_2, createReadStruct2)                                                            \
   X(png_create_write_struct_2, createWriteStruct2)                                                          \
   X(png_create_info_struct, createInfoStruct)                                                               \
   X(png_destroy_read_struct, destroyReadStruct)                                                             \
   X(png_destroy_write_struct, destroyWriteStruct)                                                           \
   X(png_set_longjmp_fn, setLongjmpFn)                                                                       \
   X(png_longjmp, longjmp)                                                                                   \
   X(png_error, error)                                                                                       \
   X(png_malloc, malloc)                                                                                     \
   X(png_get_io_ptr, getIoPtr)                                                                               \
   X(png_set_read_fn, setReadFn)                                                                             \
   X(png_set_write_fn, setWriteFn)                                                                           \
   X(png_set_sig_bytes, setSigBytes)                                                                         \
   X(png_read_info, readInfo)                                                                                \
   X(png_read_update_info, readUpdateInfo)                                                                   \
   X(png_read_image, readImage)                                                                              \
   X(png_read_end, readEnd)                                                                                  \
   X(png_get_image_width, getImageWidth)                                                                     \
   X(png_get_image_height, getImageHeight)                                                                   \
   X(png_get_bit_depth, getBitDepth)                                                                         \
   X(png_get_color_type, getColorType)                                                                       \
   X(png_get_valid, getValid)                                                                                \
   X(png_get_channels, getChannels)                                                                          \
   X(png_get_rowbytes, getRowbytes)                                                                          \
   X(png_set_strip_16, setStrip16)                                                                           \
   X(png_set_expand, setExpand)                                                                              \
   X(png_set_gray_to_rgb, setGrayToRgb)                                                                      \
   X(png_set_compression_strategy, setCompressionStrategy)                                                   \
   X(png_set_compression_window_bits, setCompressionWindowBits)                                              \
   X(png_set_compression_level, setCompressionLevel)                                                         \
   X(png_set_filter, setFilter)                                                                              \
   X(png_set_IHDR, setIHDR)                                                                                  \
   X(png_write_info, writeInfo)                                                                              \
   X(png_write_image, writeImage)                                                                            \
   X(png_write_end, writeEnd)

// The first column must be the exported function itself, because the binder turns its spelling
// into the name it looks up. That is why the rows say jpeg_CreateDecompress and
// jpeg_CreateCompress: the lower-case jpeg_create_decompress and jpeg_create_compress are macros
// in jpeglib.h, which add the header's version and structure size to the call. Code using this
// table passes those two arguments itself.
#define ORBRIX_JPEG_FUNCTIONS(X)                                                                             \
   X(jpeg_std_error, stdError)                                                                               \
   X(jpeg_CreateDecompress, createDecompress)                                                                \
   X(jpeg_CreateCompress, createCompress)                                                                    \
   X(jpeg_destroy_decompress, destroyDecompress)                                                             \
   X(jpeg_destroy_compress, destroyCompress)                                                                 \
   X(jpeg_resync_to_restart, resyncToRestart)                                                                \
   X(jpeg_read_header, readHeader)                                                                           \
   X(jpeg_start_decompress, startDecompress)                                                                 \
   X(jpeg_read_scanlines, readScanlines)                                                                     \
   X(jpeg_finish_decompress, finishDecompress)                                                               \
   X(jpeg_set_defaults, setDefaults)                                                                         \
   X(jpeg_set_quality, setQuality)                                                                           \
   X(jpeg_start_compress, startCompress)                                                                     \
   X(jpeg_write_scanlines, writeScanlines)                                                                   \
   X(jpeg_finish_compress, finishCompress)

// To make another function callable, add a row here: the table member and the binding both follow
// from it. The load then also depends on that function, since a single name that cannot be bound
// makes loadGif return false.
#define ORBRIX_GIF_FUNCTIONS(X)                                                                              \
   X(DGifOpen, open)                                                                                         \
   X(DGifCloseFile, closeFile)                                                                               \
   X(DGifGetRecordType, getRecordType)                                                                       \
   X(DGifGetExtension, getExtension)                                                                         \
   X(DGifGetExtensionNext, getExtensionNext)                                                                 \
   X(DGifGetImageDesc, getImageDesc)                                                                         \
   X(DGifGetLine, getLine)                                                                                   \
   X(GifErrorString, errorString)

namespace HostImageCodecs
{
// Takes the pointer type from the library's own declaration, so X(png_get_rowbytes, getRowbytes)
// becomes decltype(&png_get_rowbytes) getRowbytes; and calls through the member are checked like
// direct ones. decltype does not evaluate its operand, so naming the function here leaves no
// reference for the linker to resolve.
#define ORBRIX_CODEC_MEMBER(function, member) decltype(&function) member;
   // The members have no initialisers. The table that png() returns has static storage, so its
   // pointers are null until loadPng binds them. Names such as malloc, error and longjmp are
   // members here and do not clash with the C library's functions when reached through the table.
   struct Png
   {
      ORBRIX_PNG_FUNCTIONS(ORBRIX_CODEC_MEMBER)
   };
   // Holds only entry points. The state of a compression or decompression lives in the structures
   // the caller passes to them, so one table serves any number of images.
   struct Jpeg
   {
      ORBRIX_JPEG_FUNCTIONS(ORBRIX_CODEC_MEMBER)
   };
   // Filled member by member, so after a failed loadGif some pointers can be set and others still
   // null; only a true result says that the whole table can be used.
   struct Gif
   {
      ORBRIX_GIF_FUNCTIONS(ORBRIX_CODEC_MEMBER)
   };
#undef ORBRIX_CODEC_MEMBER

   // Load the library on the first call (through HostLibrary, as "png", "jpeg" and "gif"); false
   // when it does not load or lacks a function. A failed load is tried again at the next call.
   bool loadPng();
   // Has its own flag, so a missing JPEG library leaves PNG and GIF images usable.
   bool loadJpeg();
   // After a success, further calls only test the flag, so calling this before each image costs
   // next to nothing.
   bool loadGif();
   // The loaded library's functions: only after its load succeeded.
   const Png& png();
   // Refers to the same table for the life of the process, so a caller may keep the reference; a
   // later successful load fills that very table.
   const Jpeg& jpeg();
   // Does not check whether the load succeeded; calling through an unbound pointer is undefined
   // behaviour.
   const Gif& gif();
}
