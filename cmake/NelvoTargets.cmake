# Every subsystem folder is one static library made of all its sources, so a
# new file needs no edit here. Windows (ui/ folders) are built separately.
function(nelvo_library target dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_SOURCE_DIR}/${dir}/*.cpp" "${CMAKE_SOURCE_DIR}/${dir}/*.h")
  list(FILTER sources EXCLUDE REGEX "/ui/")
  # A folder's tools/ hold programs of their own, each with its main.
  list(FILTER sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${dir}/tools/")
  list(FILTER sources EXCLUDE REGEX "Test\\.cpp$")
  set(scope PUBLIC)
  if(sources)
    add_library(${target} STATIC ${sources})
  else()
    # A folder whose first sources are still to come.
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${target} ${scope} "${CMAKE_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/generated")
  if(ARGN)
    target_link_libraries(${target} ${scope} ${ARGN})
  endif()
endfunction()

# The windows of a folder (its ui/ sources) as a Qt 6 library of their own;
# nothing when the folder has no windows yet. The windows connect lambdas
# and declare no signals, so they need no moc.
function(nelvo_ui_library target dir)
  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/ui/*.cpp"
       "${CMAKE_SOURCE_DIR}/${dir}/ui/*.h")
  if(sources)
    add_library(${target} STATIC ${sources})
    target_link_libraries(${target} PUBLIC ${ARGN} Qt6::Widgets)
  endif()
endfunction()

# One test program per subsystem: tests/<dir>/*Test.cpp, linked with the
# common test main that gives every run its own application-data folder.
# Tests of windows (tests/<dir>/ui/) go into a program of their own.
function(nelvo_tests target dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp")
  list(FILTER sources EXCLUDE REGEX "/ui/")
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE nelvo_test_main GTest::gtest GTest::gmock ${ARGN})
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
endfunction()

# The window tests of tests/<dir>/ui/: the same test main, run on Qt's
# offscreen platform so they need no display.
function(nelvo_ui_tests target dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${dir}/ui/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE nelvo_test_main GTest::gtest GTest::gmock ${ARGN})
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# Fails the configuration when a source below dir includes a header outside
# the folders matched by allowed (a regular expression of folder names), so
# a library that must stand alone cannot quietly grow a dependency.
function(nelvo_restrict_includes dir allowed)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_SOURCE_DIR}/${dir}/*.cpp" "${CMAKE_SOURCE_DIR}/${dir}/*.h")
  foreach(source ${sources})
    file(STRINGS "${source}" includes REGEX "^#include \"")
    foreach(line ${includes})
      if(NOT line MATCHES "^#include \"(${allowed})/")
        message(FATAL_ERROR "${source}: ${dir} may include only ${allowed} headers: ${line}")
      endif()
    endforeach()
  endforeach()
endfunction()
