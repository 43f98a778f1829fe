# ccache with paths made relative to the source tree, so separate checkouts share hits.
find_program(NEMBRA_CCACHE ccache)
if(NEMBRA_CCACHE)
  foreach(lang C CXX)
    set(CMAKE_${lang}_COMPILER_LAUNCHER
        /usr/bin/env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1
        "CCACHE_IGNOREOPTIONS=--param=ggc-min-* -fno-var-tracking-assignments" ${NEMBRA_CCACHE})
  endforeach()
endif()

# g++ spends a fifth of a heavy file's compile collecting garbage at its default heap sizes; a
# larger heap before the first collection costs a few hundred megabytes per job. Tracking each
# optimised variable's location for the debugger costs another quarter; without it the debugger
# still has every type, function and line. The code is the same either way, so ccache leaves
# these options out of its hash and a warm cache stays warm.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(--param=ggc-min-expand=200 --param=ggc-min-heapsize=524288 -fno-var-tracking-assignments)
endif()
