# Outside libraries of the Windows build: static, from the prefix scripts/windows-libraries made
# (scripts/build windows passes it as NEMBRA_WINDOWS_LIBS). Each gets the target name the Linux
# build gives it (cmake/deps.cmake), so that the modules link the same names on both systems.
if(NOT NEMBRA_WINDOWS_LIBS OR NOT EXISTS ${NEMBRA_WINDOWS_LIBS}/.complete)
  message(FATAL_ERROR "no Windows libraries in '${NEMBRA_WINDOWS_LIBS}': build with scripts/build windows")
endif()
list(PREPEND CMAKE_PREFIX_PATH ${NEMBRA_WINDOWS_LIBS})
set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(GTest REQUIRED)
include(GoogleTest)
# Their own CMake packages: CURL::libcurl (CURL_STATICLIB, Schannel's system libraries) and
# liblzma::liblzma (LZMA_API_STATIC).
find_package(CURL REQUIRED CONFIG)
find_package(liblzma REQUIRED CONFIG)

# An imported static library of the prefix: lib<file>.a, the prefix's headers, the defines its
# headers need to declare it static, and what it links.
function(nembra_windows_library target file)
  cmake_parse_arguments(L "" "" "DEFINES;LINKS" ${ARGN})
  set(path ${NEMBRA_WINDOWS_LIBS}/lib/lib${file}.a)
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "${path} is missing: the Windows libraries are incomplete")
  endif()
  add_library(${target} STATIC IMPORTED)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${path})
  target_include_directories(${target} SYSTEM INTERFACE ${NEMBRA_WINDOWS_LIBS}/include)
  target_compile_definitions(${target} INTERFACE ${L_DEFINES})
  target_link_libraries(${target} INTERFACE ${L_LINKS})
endfunction()

nembra_windows_library(nembra::utf8proc utf8proc DEFINES UTF8PROC_STATIC)
nembra_windows_library(nembra::pcre2 pcre2-8 DEFINES PCRE2_STATIC)
# ICU's common library alone (break iterators, case mapping, properties) and its cut data; it
# reads the time zone from the registry.
nembra_windows_library(nembra_icudata icudata)
nembra_windows_library(nembra::icu icuuc DEFINES U_STATIC_IMPLEMENTATION LINKS nembra_icudata advapi32)
nembra_windows_library(nembra::hunspell hunspell DEFINES HUNSPELL_STATIC)
nembra_windows_library(ZLIB::ZLIB z)
# archive.h declares its functions for a DLL unless LIBARCHIVE_STATIC is set; its digests and
# random bytes come from advapi32's CryptoAPI.
nembra_windows_library(LibArchive::LibArchive archive DEFINES LIBARCHIVE_STATIC
  LINKS ZLIB::ZLIB liblzma::liblzma advapi32 bcrypt)
nembra_windows_library(nembra_http_parser http_parser)
nembra_windows_library(PkgConfig::LIBGIT2 git2
  LINKS nembra_http_parser nembra::pcre2 ZLIB::ZLIB ws2_32 advapi32 Threads::Threads)

# On Linux these are opened on first use, and the layers above see only their headers; on Windows
# they are linked into the program.
add_library(nembra_opened_on_use_headers INTERFACE)
target_link_libraries(nembra_opened_on_use_headers INTERFACE CURL::libcurl LibArchive::LibArchive PkgConfig::LIBGIT2)

# Header-only, taken from the Linux packages' headers (the same versions as the Linux build's):
# each directory alone is linked in, never /usr/include, which holds the Linux system's headers.
set(NEMBRA_HEADER_ONLY_DIR ${CMAKE_BINARY_DIR}/header-only)
file(MAKE_DIRECTORY ${NEMBRA_HEADER_ONLY_DIR})
function(nembra_header_only target dir)
  if(NOT IS_DIRECTORY /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: install the Linux package of ${target}")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${NEMBRA_HEADER_ONLY_DIR}/${dir} SYMBOLIC)
  add_library(${target} INTERFACE IMPORTED)
  target_include_directories(${target} SYSTEM INTERFACE ${NEMBRA_HEADER_ONLY_DIR})
endfunction()
nembra_header_only(tomlplusplus::tomlplusplus toml++)
nembra_header_only(nlohmann_json::nlohmann_json nlohmann)

include(${CMAKE_CURRENT_LIST_DIR}/blake3.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/dictionary.cmake)

# windows.h without winsock.h and the rarely used parts: libcurl includes winsock2.h, which must
# come first, and a unit of several files cannot keep that order.
add_compile_definitions(WIN32_LEAN_AND_MEAN)

# nembra.exe and the unit-test programs stand alone: after each link, the program's imports are
# checked to be Windows' own DLLs. For the executables of the calling directory (CMake attaches a
# step to a target only where it was made), once they are all defined.
function(nembra_check_windows_programs_stand_alone)
  get_property(targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DPROGRAM=$<TARGET_FILE:${target}>
          -P ${CMAKE_SOURCE_DIR}/cmake/windows_standalone.cmake
        VERBATIM)
    endif()
  endforeach()
endfunction()
