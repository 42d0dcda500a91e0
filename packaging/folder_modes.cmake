# The install's last step: each folder that holds an installed file, up to the prefix, readable
# and searchable by everyone. mkdir leaves a new folder to the installing user's umask (0700
# under umask 077), and CMake's default folder permissions pass through that same umask. A
# folder already open to everyone keeps its mode, set-group-id bit and all.
set(top "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(opened "")
foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
  # The manifest names each file as the prefix sees it, without DESTDIR.
  get_filename_component(folder "$ENV{DESTDIR}${file}" DIRECTORY)
  # An install script runs under the old policies, without if(IN_LIST).
  list(FIND opened "${folder}" seen)
  string(FIND "${folder}/" "${top}/" at)
  while(at EQUAL 0 AND seen EQUAL -1)
    list(APPEND opened "${folder}")
    execute_process(COMMAND stat -c %a "${folder}" OUTPUT_VARIABLE mode
      OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT mode MATCHES "[57][57]$")
      file(CHMOD "${folder}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
        GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    endif()
    get_filename_component(folder "${folder}" DIRECTORY)
    list(FIND opened "${folder}" seen)
    string(FIND "${folder}/" "${top}/" at)
  endwhile()
endforeach()
