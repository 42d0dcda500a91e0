# Links with lld when it is installed: the test programs carry the whole core and its debug
# information, and GNU ld reads that on one thread, several times slower. KIRO_LLD=OFF, or a
# linker named in the flags, keeps the toolchain's own.
option(KIRO_LLD "Link with lld when it is installed" ON)
if(NOT KIRO_LLD OR CMAKE_EXE_LINKER_FLAGS MATCHES "-fuse-ld=")
  return()
endif()
find_program(KIRO_LLD_PROGRAM ld.lld)
if(KIRO_LLD_PROGRAM)
  add_link_options(-fuse-ld=lld)
endif()
