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

include(${CMAKE_CURRENT_LIST_DIR}/blake3.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/dictionary.cmake)
