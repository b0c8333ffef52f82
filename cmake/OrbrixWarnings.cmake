# Engine code compiles with these warnings and no others.
function(orbrix_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()
