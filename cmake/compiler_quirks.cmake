# GCC 12 warns inside libstdc++'s std::string when it inlines an append to a temporary (an
# operator+ chain) or a copy at -O2: of bounds, overflows, over-reads and overlaps that the code
# never reaches (more often when the library's headers come from a precompiled header). A
# source where it fires is spared these four warnings, and only under GCC 12; everything else
# keeps them.
function(kiro_spare_gcc12_string_warnings)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    set_property(SOURCE ${ARGN} APPEND PROPERTY COMPILE_OPTIONS
      -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread -Wno-restrict)
  endif()
endfunction()
