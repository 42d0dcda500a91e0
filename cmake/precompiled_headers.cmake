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

function(kiro_precompile_test_headers target)
  kiro_precompile(${target} <gtest/gtest.h> <gmock/gmock.h> <string> <vector>)
endfunction()

function(kiro_precompile_qt_headers target)
  kiro_precompile(${target} <QAbstractButton> <QApplication> <QDialog> <QHeaderView> <QLabel>
    <QPointer> <QProgressBar> <QString> <QTimer> <QTreeWidget> <QWidget>)
endfunction()
