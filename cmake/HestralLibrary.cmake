# Helpers shared by every folder's CMakeLists.
#
# hestral_library(<name> <folder>) builds one static library from every source
# under <folder>, so adding a file to a folder needs no CMake change.
# hestral_tests(<name> <folder> LIBS ...) builds one GoogleTest program from the
# tests under <folder> and registers each test with CTest.

set(HESTRAL_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)

function(hestral_warnings target)
  target_compile_options(${target} PRIVATE ${HESTRAL_WARNINGS})
  if(HESTRAL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

function(hestral_library name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${folder}/*.cpp ${folder}/*.h)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  hestral_warnings(${name})
endfunction()

find_package(GTest REQUIRED)
include(GoogleTest)

function(hestral_tests name folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  hestral_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()
