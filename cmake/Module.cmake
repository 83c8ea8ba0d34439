# Warnings as errors on our own code only; libraries are included as SYSTEM.
set(SANDKEEP_WARNINGS -Wall -Wextra -Wpedantic -Werror)
# g++ 12 at -O3 warns of overlapping copies inside std::string concatenation that cannot happen
# (a known false positive of that release); it would break optimised builds of correct code.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND SANDKEEP_WARNINGS -Wno-restrict)
endif()

if(SANDKEEP_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # Every memory check calls into the AddressSanitizer runtime instead of being expanded inline:
  # the same checks, a smaller program that compiles faster, for a slightly slower test run.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(--param=asan-instrumentation-with-call-threshold=0)
  endif()
  # Line tables are all a sanitizer report needs to name files and lines; full debug info
  # (variables and types) made the instrumented build a fifth slower. Comes after -g, so it wins.
  option(SANDKEEP_SANITIZE_LINES_ONLY "Sanitizer build: line-table debug info only (-g1)" ON)
  if(SANDKEEP_SANITIZE_LINES_ONLY)
    add_compile_options(-g1)
  endif()
endif()

# Batched builds: each target's sources are compiled in batches, so the heavy headers (JSON,
# GoogleTest, fmt) are parsed, and their inline functions compiled, once per batch instead of
# once per file. Names at file scope (anonymous namespaces, static) must then be unique within a
# module; a file that cannot share a batch is marked SKIP_UNITY_BUILD_INCLUSION where its module
# is declared. -DSANDKEEP_BATCHES=OFF compiles file by file (also checks each file's own includes).
option(SANDKEEP_BATCHES "Compile each target's sources in batches" ON)
set(SANDKEEP_BATCH_SIZE 8 CACHE STRING "Sources per batch")
if(SANDKEEP_BATCHES)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${SANDKEEP_BATCH_SIZE})
endif()

# A compiler cache speeds up rebuilds of unchanged sources (not a first build); used when installed.
find_program(SANDKEEP_CCACHE_PROGRAM ccache)
option(SANDKEEP_CCACHE "Compile through ccache when it is installed" ON)
if(SANDKEEP_CCACHE AND SANDKEEP_CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER ${SANDKEEP_CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${SANDKEEP_CCACHE_PROGRAM})
endif()

# sandkeep_module(NAME DIR <dir> DEPS <targets...>)
# A module is one static library made of the .cpp files in its folder (tests excluded)
# and, when tests are on, one test program made of its *_test.cpp files.
function(sandkeep_module name)
  cmake_parse_arguments(M "" "DIR" "DEPS;TEST_DEPS" ${ARGN})
  if(NOT M_DIR)
    set(M_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${M_DIR}/*.cpp)
  set(tests ${srcs})
  list(FILTER srcs EXCLUDE REGEX "_(test|fuzz)\\.cpp$")
  list(FILTER tests INCLUDE REGEX "_test\\.cpp$")
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${SANDKEEP_WARNINGS})
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  if(SANDKEEP_TESTS AND tests)
    add_executable(${name}_tests ${tests})
    target_compile_options(${name}_tests PRIVATE ${SANDKEEP_WARNINGS})
    target_link_libraries(${name}_tests PRIVATE ${name} ${M_TEST_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
    target_compile_definitions(${name}_tests PRIVATE SANDKEEP_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    gtest_discover_tests(${name}_tests WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;SANDKEEP_LOG_STDERR=warn")
  endif()
endfunction()
