# The test framework's and Qt's headers cost more to parse than most of the code that includes
# them. A target of several sources parses them once, into a precompiled header; for a single
# source that would only add a step.
function(kiro_precompile target)
  if(NOT KIRO_PCH)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  list(LENGTH sources count)
  if(count GREATER 1)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

function(kiro_precompile_qt_headers target)
  kiro_precompile(${target} <QAbstractButton> <QApplication> <QDialog> <QHeaderView> <QLabel>
    <QPointer> <QProgressBar> <QString> <QTimer> <QTreeWidget> <QWidget>)
endfunction()

# kiro_header_family(NAME LIBS lib... HEADERS header...): headers that many targets include,
# parsed once for all of them, single sources too. GCC takes a precompiled header only where
# the flags are those it was made with, so it is made by a program of its own, built with the
# flags of the libraries its members link (members may add definitions the headers do not use).
function(kiro_header_family name)
  cmake_parse_arguments(ARG "" "" "LIBS;HEADERS" ${ARGN})
  if(NOT KIRO_PCH)
    return()
  endif()
  add_executable(${name} EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/cmake/header_family_main.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()

# kiro_join_header_family(TARGET NAME): TARGET compiles on the family's precompiled header.
function(kiro_join_header_family target name)
  if(KIRO_PCH)
    target_precompile_headers(${target} REUSE_FROM ${name})
  endif()
endfunction()
