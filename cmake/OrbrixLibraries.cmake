# The system libraries the engine links. Included after the engine library is defined.
#   zlib: deflated members of zip archives.
#   SDL2: behind the host layer (source/host/): message boxes, the clipboard, later windows and input.
#   FreeType and fontconfig: the platform font's glyphs and face matching (source/host/hostFont.cpp).
find_package(ZLIB REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(FONTS REQUIRED IMPORTED_TARGET freetype2 fontconfig)
target_link_libraries(orbrix_engine PUBLIC ZLIB::ZLIB PkgConfig::SDL2 PkgConfig::FONTS)
