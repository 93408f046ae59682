# Project-wide compile settings: warnings, sanitizers, fuzzing, output folders.

# Libraries and programs land in one folder, as a Windows install would have them side by side:
# a bare library name is looked up next to the module that asks for it.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
set(CMAKE_BUILD_RPATH "$ORIGIN")

set(PT_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align
    -Wunused -Woverloaded-virtual -Wnull-dereference -Wformat=2 -Wimplicit-fallthrough
    -Wcast-function-type)
if(PT_WERROR)
  list(APPEND PT_WARNINGS -Werror)
endif()
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:${PT_WARNINGS}>")

if(PT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  add_compile_definitions(PT_SANITIZED=1)
endif()

if(PT_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

if(PT_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  add_compile_definitions(PT_FUZZING=1)
endif()

# pt_add_test(NAME src... [LIBS lib...]): one gtest program, its tests discovered before they run.
function(pt_add_test name)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  add_executable(${name} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  # The source tree, for the tests' fixtures and the bundled example, however the test is run.
  target_compile_definitions(${name} PRIVATE PT_SOURCE_TREE="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
endfunction()

# pt_add_fuzzer(NAME src... [LIBS lib...]): a libFuzzer target, built only in the fuzz tree.
function(pt_add_fuzzer name)
  if(NOT PT_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "" "LIBS" ${ARGN})
  add_executable(${name} ${F_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_property(GLOBAL APPEND PROPERTY PT_FUZZERS ${name})
endfunction()

# pt_add_benchmark(NAME src... [LIBS lib...]): a Google Benchmark program.
function(pt_add_benchmark name)
  if(NOT benchmark_FOUND OR PT_FUZZ)
    return()
  endif()
  cmake_parse_arguments(B "" "" "LIBS" ${ARGN})
  add_executable(${name} ${B_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/Resources.cmake)
