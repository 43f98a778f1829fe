# Fails when the Windows program PROGRAM needs a DLL that is not Windows' own: the C++ runtime,
# GCC's or winpthread's DLL, or a library of ours built as a DLL, none of which a user has.
#   cmake -DOBJDUMP=<objdump> -DPROGRAM=<program.exe> -P windows_standalone.cmake
cmake_minimum_required(VERSION 3.25)
set(windows_own
  advapi32 bcrypt comctl32 comdlg32 crypt32 dbghelp gdi32 imm32 iphlpapi kernel32 msvcrt ncrypt normaliz
  ntdll ole32 oleaut32 psapi rpcrt4 secur32 shell32 shlwapi ucrtbase user32 userenv version winmm wldap32
  ws2_32)
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} could not read ${PROGRAM}")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
set(foreign "")
foreach(import ${imports})
  string(REGEX REPLACE "^DLL Name: *([^ ]+)\\.[dD][lL][lL] *$" "\\1" name "${import}")
  string(TOLOWER "${name}" name)
  # api-ms-win-*: the API sets the universal C runtime is reached through.
  if(NOT name IN_LIST windows_own AND NOT name MATCHES "^api-ms-win-")
    list(APPEND foreign ${name}.dll)
  endif()
endforeach()
if(foreign)
  list(JOIN foreign ", " foreign)
  message(FATAL_ERROR "${PROGRAM} needs ${foreign} beside it: link it statically (a DLL of Windows itself "
    "belongs in cmake/windows_standalone.cmake)")
endif()
