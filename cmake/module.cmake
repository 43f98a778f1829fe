# Warning and sanitizer flags for our own code only (never for vendored grammar C code).
function(nembra_apply_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(NEMBRA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(NEMBRA_SANITIZE OR NEMBRA_FUZZ)
    target_compile_options(${target} PRIVATE
      -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  endif()
  # The libraries carry libFuzzer's coverage hooks, so one build serves the fuzz targets and the
  # sanitized unit tests (the hooks do nothing outside a fuzz target); test code itself needs none.
  get_target_property(type ${target} TYPE)
  if(NEMBRA_FUZZ AND type STREQUAL "STATIC_LIBRARY")
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # libstdc++ 12 hides std::expected from clang unless this macro says it has C++20 concepts.
    target_compile_options(${target} PRIVATE
      $<$<COMPILE_LANGUAGE:CXX>:-Wno-builtin-macro-redefined -U__cpp_concepts -D__cpp_concepts=202002L>)
  endif()
endfunction()

# Sanitizers instrument our own code; vendored grammars stay plain (they are mostly tables).
if(NEMBRA_SANITIZE OR NEMBRA_FUZZ)
  add_link_options(-fsanitize=address,undefined)
endif()

# A sanitized test binary takes seconds to start, too long to start once per test: with shards set,
# each binary runs as that many processes that split its tests between them.
# The sanitizer build compiles its test files at -O0: optimising the long test bodies under ASan
# doubles their compile time, and the code they test keeps the build type's level.
set(NEMBRA_TEST_COMPILE_OPTIONS "" CACHE STRING "Compile options for the test files alone, after the build type's")
set(nembra_test_options ${NEMBRA_TEST_COMPILE_OPTIONS})
if(WIN32)
  # mingw-w64's g++ 12 emits std::type_info::operator== (inline in C++23) out of line at -O0,
  # beside libstdc++'s own definition, and the static link fails; at -O1 it is inlined.
  list(TRANSFORM nembra_test_options REPLACE "^-O0$" "-O1")
endif()
# A build from an empty cache spends most of its time parsing the same headers again in each unit;
# compiled once per target, they are read back instead. Off by default: ccache caches no unit that
# reads a precompiled header, and a developer's build is mostly cache hits.
option(NEMBRA_PRECOMPILED_HEADERS "Precompile each module's most included headers" OFF)
set(NEMBRA_TEST_SHARDS 0 CACHE STRING "Run each unit-test binary as this many gtest shards (0: one CTest case per test)")

# A module with OS_FOLDERS keeps each operating system's own files in a posix/ or a windows/
# folder beside the shared ones; the build takes those of its target.
if(WIN32)
  set(NEMBRA_OTHER_OS posix)
else()
  set(NEMBRA_OTHER_OS windows)
endif()
# The files of `pattern` under <name>/<dir> for this build's target.
function(nembra_module_files out name dir pattern os_folders)
  set(root ${CMAKE_SOURCE_DIR}/${name})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${root}/${dir}/${pattern})
  if(os_folders)
    list(FILTER found EXCLUDE REGEX "^${root}/${dir}/${NEMBRA_OTHER_OS}/")
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# One library per layer: every .cpp under <name>/src, tests from <name>/tests/*_test.cpp.
function(nembra_module name)
  cmake_parse_arguments(M "OS_FOLDERS" "" "LINKS;PRECOMPILE;TEST_PRECOMPILE" ${ARGN})
  nembra_module_files(srcs ${name} src *.cpp "${M_OS_FOLDERS}")
  set(lib nembra_${name})
  if(srcs)
    add_library(${lib} STATIC ${srcs})
    nembra_unity(${lib} "${NEMBRA_UNITY_SOURCES}" ${srcs})
    if(NEMBRA_UNITY_SOURCES GREATER 1 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # Both only say what a larger unit looks like to g++: a class of one file whose member has a
      # type of that file's anonymous namespace is no longer "in the main file", and inlining
      # across files finds paths it cannot prove initialised. Each file alone keeps them as errors.
      target_compile_options(${lib} PRIVATE -Wno-subobject-linkage -Wno-error=maybe-uninitialized)
    endif()
    target_include_directories(${lib} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${lib} PUBLIC ${M_LINKS})
    if(NEMBRA_PRECOMPILED_HEADERS AND M_PRECOMPILE)
      target_precompile_headers(${lib} PRIVATE ${M_PRECOMPILE})
    endif()
  else()
    add_library(${lib} INTERFACE)
    target_include_directories(${lib} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${lib} INTERFACE ${M_LINKS})
  endif()
  if(srcs)
    nembra_apply_warnings(${lib})
  endif()

  nembra_module_files(tests ${name} tests *_test.cpp "${M_OS_FOLDERS}")
  if(tests AND NEMBRA_TESTS)
    set(t nembra_${name}_tests)
    add_executable(${t} ${tests})
    nembra_unity(${t} "${NEMBRA_UNITY_TESTS}" ${tests})
    if(NEMBRA_UNITY_TESTS GREATER 1 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # As for the sources: a group of test files inlined as one unit finds paths g++ cannot prove
      # initialised (std::expected of a variant, in the Windows build); each file alone keeps them
      # as errors.
      target_compile_options(${t} PRIVATE -Wno-error=maybe-uninitialized)
    endif()
    target_link_libraries(${t} PRIVATE ${lib} GTest::gtest GTest::gmock GTest::gtest_main)
    if(NOT name STREQUAL "platform")
      # The layers above reach the system only through the platform layer, in their tests too
      # (platform/testing: what tests ask of the system beyond what the program does).
      target_link_libraries(${t} PRIVATE nembra_platform_testing)
    endif()
    # NEMBRA_EXECUTABLE_SUFFIX completes the name of a program the build made (".exe" on Windows,
    # whose CreateProcessW looks for no extension of its own).
    target_compile_definitions(${t} PRIVATE
      NEMBRA_SOURCE_DIR="${CMAKE_SOURCE_DIR}" NEMBRA_BINARY_DIR="${CMAKE_BINARY_DIR}"
      NEMBRA_EXECUTABLE_SUFFIX="${CMAKE_EXECUTABLE_SUFFIX}")
    nembra_apply_warnings(${t})
    target_compile_options(${t} PRIVATE ${nembra_test_options})
    if(NEMBRA_PRECOMPILED_HEADERS)
      target_precompile_headers(${t} PRIVATE <gtest/gtest.h> <gmock/gmock.h> ${M_TEST_PRECOMPILE})
    endif()
    if(NEMBRA_TEST_SHARDS GREATER 0)
      # Every test still runs, and a failing or crashing one is named in its shard's output
      # ("[  FAILED  ]", or the last "[ RUN      ]").
      math(EXPR last "${NEMBRA_TEST_SHARDS} - 1")
      foreach(i RANGE ${last})
        add_test(NAME ${t}.shard${i}
          COMMAND bash ${CMAKE_SOURCE_DIR}/cmake/test_shard.sh ${i} ${NEMBRA_TEST_SHARDS}
            ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${t}>
          WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
        set_tests_properties(${t}.shard${i} PROPERTIES ENVIRONMENT "NEMBRA_TEST_BIN=${CMAKE_BINARY_DIR}")
      endforeach()
    else()
      gtest_discover_tests(${t} DISCOVERY_MODE PRE_TEST
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
        PROPERTIES ENVIRONMENT "NEMBRA_TEST_BIN=${CMAKE_BINARY_DIR}")
    endif()
  endif()
endfunction()
