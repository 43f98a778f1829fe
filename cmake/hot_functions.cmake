# The program's hot code laid out together. A key pressed after a pause finds little of the code
# it runs still cached, and spread over the whole text, the functions of one keystroke lie on a
# few hundred pages: each a miss in the caches and the page tables. Every function gets a section
# of its own, and the program's link packs the sections that app/hot-functions.txt lists (made by
# bench/hot-functions: what a keystroke runs, hottest first) at one place, on a few dozen pages.
# What a start runs follows them: a page of code touched once stays resident, with the 64 KB the
# kernel maps around it, and start-up code spread over the whole text kept most of it resident.
# gold reads such a list; the GNU linker of this toolchain does not. Sanitizer and fuzzing builds
# are left as they are.
option(NEMBRA_HOT_FUNCTIONS "Lay out the functions a keystroke runs next to one another" ON)
set(NEMBRA_HOT_FUNCTIONS_LIST ${CMAKE_SOURCE_DIR}/app/hot-functions.txt)
set(NEMBRA_HOT_FUNCTIONS_LINK "")
if(NEMBRA_HOT_FUNCTIONS AND NOT NEMBRA_SANITIZE AND NOT NEMBRA_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
   AND EXISTS ${NEMBRA_HOT_FUNCTIONS_LIST})
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=gold" NEMBRA_GOLD_LINKS)
  if(NEMBRA_GOLD_LINKS)
    add_compile_options(-ffunction-sections)
    set(NEMBRA_HOT_FUNCTIONS_LINK -fuse-ld=gold "LINKER:--section-ordering-file,${NEMBRA_HOT_FUNCTIONS_LIST}")
  else()
    message(STATUS "nembra: no gold linker; the hot functions keep the default layout")
  endif()
endif()

# Links `target` with the hot functions packed, and again when the list changes.
function(nembra_pack_hot_functions target)
  if(NEMBRA_HOT_FUNCTIONS_LINK)
    target_link_options(${target} PRIVATE ${NEMBRA_HOT_FUNCTIONS_LINK})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${NEMBRA_HOT_FUNCTIONS_LIST})
  endif()
endfunction()
