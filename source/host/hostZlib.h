#pragma once
// The system's zlib, loaded with the first compressed archive member or font cache a game reads
// or writes: a game without them never maps it. (The PNG library brings its own copy.)

#include <zlib.h>

// One row per function the engine calls: the library's name and the table's member.
#define ORBRIX_ZLIB_FUNCTIONS(X)                                                                             \
   X(inflateInit2_, startInflate)                                                                            \
   X(inflate, inflateData)                                                                                   \
   X(inflateReset, inflateRestart)                                                                           \
   X(inflateEnd, inflateFinish)                                                                              \
   X(deflateInit2_, startDeflate)                                                                            \
   X(deflate, deflateData)                                                                                   \
   X(deflateEnd, deflateFinish)                                                                              \
   X(compress2, compressData)                                                                                \
   X(uncompress, uncompressData)

namespace HostZlib
{
   struct Library
   {
#define ORBRIX_ZLIB_MEMBER(function, member) decltype(&function) member;
      ORBRIX_ZLIB_FUNCTIONS(ORBRIX_ZLIB_MEMBER)
#undef ORBRIX_ZLIB_MEMBER
   };

   // Loads the library on the first call (through HostLibrary, as "zlib"); nullptr when it does
   // not load or lacks a function. A failed load is tried again at the next call. startInflate
   // and startDeflate are inflateInit2_ and deflateInit2_: they take the version and stream size
   // that zlib's own macros pass.
   const Library* load();
}
