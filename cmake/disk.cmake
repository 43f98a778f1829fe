# Builds stay small on disk (a default and a sanitizer build side by side run to many gigabytes
# otherwise): debug sections are written compressed, and static libraries are thin archives that
# name their object files instead of holding a second copy of them.
# (The Windows linker cannot compress: there, debug sections stay as they are.)
if(NOT WIN32)
  add_compile_options(-gz)
  add_link_options(-gz)
endif()
foreach(lang C CXX)
  set(CMAKE_${lang}_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${lang}_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
endforeach()
