# ccache with paths made relative to the source tree, so separate checkouts share hits.
find_program(NEMBRA_CCACHE ccache)
if(NEMBRA_CCACHE)
  foreach(lang C CXX)
    set(CMAKE_${lang}_COMPILER_LAUNCHER
        /usr/bin/env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1
        CCACHE_IGNOREOPTIONS=--param=ggc-min-* ${NEMBRA_CCACHE})
  endforeach()
endif()

# g++ spends a fifth of a heavy file's compile collecting garbage at its default heap sizes; a
# larger heap before the first collection costs a few hundred megabytes per job. The objects are
# the same, so ccache leaves these options out of its hash.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(--param=ggc-min-expand=200 --param=ggc-min-heapsize=524288)
endif()
