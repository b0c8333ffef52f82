# The system libraries the engine links. Included after the engine library is defined.
#   zlib: deflated members of zip archives.
#   SDL2: behind the host layer (source/host/): windows, input, message boxes, the clipboard. The
#   library is loaded at run time with the first of them (host/hostSDL.cpp): only its headers are
#   used at build time, and test programs that call it themselves link it.
#   libpng, libjpeg and giflib: the image file readers and writers of source/dgl/.
#   FreeType and fontconfig: the platform font's glyphs and face matching (source/host/hostFont.cpp).
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(GIF REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(FONTS REQUIRED IMPORTED_TARGET freetype2 fontconfig)
target_link_libraries(orbrix_engine PUBLIC ZLIB::ZLIB PNG::PNG JPEG::JPEG GIF::GIF PkgConfig::FONTS)
target_include_directories(orbrix_engine PUBLIC ${SDL2_INCLUDE_DIRS})
target_compile_options(orbrix_engine PUBLIC ${SDL2_CFLAGS_OTHER})

# libogg, libtheora (its legacy theora_ interface) and libvorbis: the video texture and its sound
# (source/dgl/theoraTexture.cpp). libtheora is loaded with the first video (host/hostTheora.cpp):
# only its headers are used at build time.
pkg_check_modules(VIDEO REQUIRED IMPORTED_TARGET ogg vorbis)
pkg_check_modules(THEORA REQUIRED IMPORTED_TARGET theora)
target_link_libraries(orbrix_engine PUBLIC PkgConfig::VIDEO)
target_include_directories(orbrix_engine PUBLIC ${THEORA_INCLUDE_DIRS})
