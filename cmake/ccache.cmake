# ccache with paths made relative to the source tree, so separate checkouts share hits.
find_program(NEMBRA_CCACHE ccache)
if(NEMBRA_CCACHE)
  foreach(lang C CXX)
    set(CMAKE_${lang}_COMPILER_LAUNCHER
        /usr/bin/env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${NEMBRA_CCACHE})
  endforeach()
endif()
