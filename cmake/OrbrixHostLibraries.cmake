# Libraries behind the host layer (source/host/), linked into the engine: SDL2 for message
# boxes and the clipboard (and later windows and input). Include after the engine library is
# defined.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
target_link_libraries(orbrix_engine PUBLIC PkgConfig::SDL2)
