# Outside libraries of the Windows build: static, from the prefix scripts/windows-libraries made
# (scripts/build windows passes it as NEMBRA_WINDOWS_LIBS).
if(NOT NEMBRA_WINDOWS_LIBS OR NOT EXISTS ${NEMBRA_WINDOWS_LIBS}/.complete)
  message(FATAL_ERROR "no Windows libraries in '${NEMBRA_WINDOWS_LIBS}': build with scripts/build windows")
endif()
list(PREPEND CMAKE_PREFIX_PATH ${NEMBRA_WINDOWS_LIBS})
set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(GTest REQUIRED)
include(GoogleTest)
