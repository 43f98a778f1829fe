# Outside libraries, all from Debian packages; for Windows, cross-built from Debian's sources.
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/windows_deps.cmake)
  return()
endif()
set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(tomlplusplus REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(ICU 72 REQUIRED COMPONENTS uc i18n data)
find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
find_package(LibArchive REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(UTF8PROC REQUIRED IMPORTED_TARGET libutf8proc)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
pkg_check_modules(LIBGIT2 REQUIRED IMPORTED_TARGET libgit2)
pkg_check_modules(HUNSPELL REQUIRED IMPORTED_TARGET hunspell)
pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)

add_library(nembra::utf8proc ALIAS PkgConfig::UTF8PROC)
add_library(nembra::pcre2 ALIAS PkgConfig::PCRE2)
add_library(nembra_icu INTERFACE)
target_link_libraries(nembra_icu INTERFACE ICU::i18n ICU::uc ICU::data)
add_library(nembra::icu ALIAS nembra_icu)

# Libraries opened on first use (platform/src/posix/libraries/): their headers, never their link, so
# that none of them, nor what they pull in, is loaded at start.
function(nembra_headers_only name)
  add_library(${name} INTERFACE)
  foreach(lib ${ARGN})
    target_include_directories(${name} SYSTEM INTERFACE $<TARGET_PROPERTY:${lib},INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(${name} INTERFACE $<TARGET_PROPERTY:${lib},INTERFACE_COMPILE_DEFINITIONS>)
  endforeach()
endfunction()
nembra_headers_only(nembra_opened_on_use_headers CURL::libcurl LibArchive::LibArchive OpenSSL::Crypto
  PkgConfig::LIBGIT2)
nembra_headers_only(nembra_libsecret_headers PkgConfig::LIBSECRET)
# Hunspell is opened on first use too (platform/src/posix/libraries/libhunspell.cpp).
nembra_headers_only(nembra_hunspell_headers PkgConfig::HUNSPELL)
add_library(nembra::hunspell ALIAS nembra_hunspell_headers)

include(GoogleTest)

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

# The English dictionary is built into the program (spelling works without any file at run
# time); its hash goes into the compile line so that a changed dictionary rebuilds the object
# even through the compiler cache, which cannot see the bytes an .incbin pulls in.
find_file(NEMBRA_EN_US_AFF en_US.aff PATHS /usr/share/hunspell NO_DEFAULT_PATH REQUIRED)
find_file(NEMBRA_EN_US_DIC en_US.dic PATHS /usr/share/hunspell NO_DEFAULT_PATH REQUIRED)
file(SHA256 ${NEMBRA_EN_US_AFF} NEMBRA_EN_US_AFF_HASH)
file(SHA256 ${NEMBRA_EN_US_DIC} NEMBRA_EN_US_DIC_HASH)
