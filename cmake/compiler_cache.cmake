# Compiles through ccache unless the caller named a launcher of their own. Objects built on a
# precompiled header are cached only with these sloppiness settings: without them ccache
# compiles such an object every time. In depend mode ccache hashes the includes from the
# compiler's own dependency file (Ninja always asks for one) instead of running the
# preprocessor a second time on each miss: a tenth of a cold build. ccache 4.7 reads its
# settings from the environment only.
if(NOT KIRO_CCACHE)
  return()
endif()
find_program(KIRO_CCACHE_PROGRAM ccache)
if(NOT KIRO_CCACHE_PROGRAM)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_LAUNCHER OR CMAKE_CXX_COMPILER_LAUNCHER MATCHES "(^|/)ccache$")
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    CCACHE_DEPEND=1
    ${KIRO_CCACHE_PROGRAM})
endif()
# clang stamps a precompiled header with its time of making unless told not to, and ccache
# then compiles every object built on it again.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()
