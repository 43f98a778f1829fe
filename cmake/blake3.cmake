# BLAKE3 from the official C sources that librust-blake3-dev installs (Debian ships no C
# library). The x86-64 SIMD back ends are compiled with their own flags and picked at run time.
set(NEMBRA_BLAKE3_DIR /usr/share/cargo/registry/blake3-1.3.1/c CACHE PATH "BLAKE3 C sources")
if(NOT EXISTS ${NEMBRA_BLAKE3_DIR}/blake3.h)
  message(FATAL_ERROR "BLAKE3 C sources not found in ${NEMBRA_BLAKE3_DIR} (install librust-blake3-dev)")
endif()
add_library(nembra_blake3 STATIC
  ${NEMBRA_BLAKE3_DIR}/blake3.c
  ${NEMBRA_BLAKE3_DIR}/blake3_dispatch.c
  ${NEMBRA_BLAKE3_DIR}/blake3_portable.c)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64")
  target_sources(nembra_blake3 PRIVATE
    ${NEMBRA_BLAKE3_DIR}/blake3_sse2.c ${NEMBRA_BLAKE3_DIR}/blake3_sse41.c
    ${NEMBRA_BLAKE3_DIR}/blake3_avx2.c ${NEMBRA_BLAKE3_DIR}/blake3_avx512.c)
  set_source_files_properties(${NEMBRA_BLAKE3_DIR}/blake3_sse2.c PROPERTIES COMPILE_OPTIONS -msse2)
  set_source_files_properties(${NEMBRA_BLAKE3_DIR}/blake3_sse41.c PROPERTIES COMPILE_OPTIONS -msse4.1)
  set_source_files_properties(${NEMBRA_BLAKE3_DIR}/blake3_avx2.c PROPERTIES COMPILE_OPTIONS -mavx2)
  set_source_files_properties(${NEMBRA_BLAKE3_DIR}/blake3_avx512.c PROPERTIES COMPILE_OPTIONS "-mavx512f;-mavx512vl")
else()
  target_compile_definitions(nembra_blake3 PRIVATE
    BLAKE3_NO_SSE2 BLAKE3_NO_SSE41 BLAKE3_NO_AVX2 BLAKE3_NO_AVX512 BLAKE3_USE_NEON=0)
endif()
target_include_directories(nembra_blake3 SYSTEM PUBLIC ${NEMBRA_BLAKE3_DIR})
set_target_properties(nembra_blake3 PROPERTIES POSITION_INDEPENDENT_CODE ON)
add_library(nembra::blake3 ALIAS nembra_blake3)
