# The system libraries the engine uses. Included after the engine library is defined. Each is
# loaded at run time with its first use, through a table of the functions the engine calls
# (source/host/): only their headers are used at build time, and test programs that call one
# themselves link it.
#   zlib: deflated members of zip archives and font caches' remap tables (host/hostZlib.cpp).
#   SDL2: windows, input, message boxes, the clipboard (host/hostSDL.cpp).
#   libpng, libjpeg and giflib: the image file readers and writers of source/dgl/
#   (host/hostImageCodecs.cpp).
#   FreeType and fontconfig: the platform font's glyphs and face matching (host/hostFont.cpp).
#   libtheora (its legacy theora_ interface), libogg and libvorbis: the video texture and its
#   sound (host/hostTheora.cpp).
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(GIF REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(FONTS REQUIRED IMPORTED_TARGET freetype2 fontconfig)
pkg_check_modules(VIDEO REQUIRED IMPORTED_TARGET ogg vorbis)
pkg_check_modules(THEORA REQUIRED IMPORTED_TARGET theora)
target_include_directories(orbrix_engine PUBLIC ${SDL2_INCLUDE_DIRS} ${THEORA_INCLUDE_DIRS})
target_include_directories(orbrix_engine SYSTEM PUBLIC ${ZLIB_INCLUDE_DIRS} ${FONTS_INCLUDE_DIRS} ${PNG_INCLUDE_DIRS}
  ${JPEG_INCLUDE_DIRS} ${GIF_INCLUDE_DIRS} ${VIDEO_INCLUDE_DIRS})
target_compile_options(orbrix_engine PUBLIC ${SDL2_CFLAGS_OTHER} ${FONTS_CFLAGS_OTHER})
