# Libraries of the system that the engine links: zlib for the deflated members of zip archives.
function(orbrix_link_libraries target)
  find_package(ZLIB REQUIRED)
  target_link_libraries(${target} PUBLIC ZLIB::ZLIB)
endfunction()
