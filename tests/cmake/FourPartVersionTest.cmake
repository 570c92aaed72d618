# Run with cmake -P: every project version gives a block of four numbers.
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/NelvoVersion.cmake")

function(expect_version version text build)
  nelvo_four_part_version("${version}" got)
  if(NOT got_TEXT STREQUAL text OR NOT got_BUILD STREQUAL build)
    message(FATAL_ERROR "${version}: got ${got_TEXT} (build ${got_BUILD}), want ${text}")
  endif()
endfunction()

expect_version("1" "1.0.0.0" 0)
expect_version("1.2" "1.2.0.0" 0)
expect_version("1.2.3" "1.2.3.0" 0)
expect_version("1.2.3.4" "1.2.3.4" 4)
