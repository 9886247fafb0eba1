# The program builds into four libraries by role, from the bottom up: engine, io, ui, app.
# Each links only those before it and the platform. scripts/layout-libraries says which
# folder or sub-folder builds into which library (the most specific line holding a file's
# folder wins); scripts/check-layout reads the same file for the include order.
#
# Every use of a program library links it whole: an object that only installs a routine
# into a lower library's slot (lv::InstallUpwardCall) is never left out because nothing
# names it, so the program and every test see the same installed routines.
#
# lv_linkcheck_<library> links a library whole with only the libraries below it: a call
# from the library into one above it is an undefined symbol there, so the link names it.
# The "enforce" line of scripts/layout-libraries says which libraries are held to the order:
#
#   enforce no                 none: the link checks build only when asked for by name
#   enforce yes                every library but the top one (nothing lies above it)
#   enforce engine io          the libraries named
#
# The link check of a held library is part of the normal build and the program and every
# test program wait for it, so a call up from it fails `cmake --build` whatever the target.
# scripts/check-layout reads the same line for the includes of the held libraries.

file(STRINGS ${CMAKE_SOURCE_DIR}/scripts/layout-libraries lv_layout_lines)
set(LV_LIBRARY_ORDER)
foreach(line IN LISTS lv_layout_lines)
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(STRIP "${line}" line)
  if(line STREQUAL "")
    continue()
  endif()
  separate_arguments(words UNIX_COMMAND "${line}")
  list(GET words 0 first)
  if(first STREQUAL "order")
    list(SUBLIST words 1 -1 LV_LIBRARY_ORDER)
  elseif(first STREQUAL "enforce")
    list(SUBLIST words 1 -1 lv_enforce_words)
  else()
    list(GET words 1 library)
    set(lv_library_of_${first} ${library})
  endif()
endforeach()

# The libraries whose order the link holds (LV_ENFORCED_LIBRARIES).
set(LV_ENFORCED_LIBRARIES)
if(lv_enforce_words STREQUAL "yes")
  set(LV_ENFORCED_LIBRARIES ${LV_LIBRARY_ORDER})
  list(POP_BACK LV_ENFORCED_LIBRARIES)
elseif(NOT lv_enforce_words STREQUAL "no")
  foreach(library IN LISTS lv_enforce_words)
    if(NOT library IN_LIST LV_LIBRARY_ORDER)
      message(FATAL_ERROR "scripts/layout-libraries: enforce names ${library}, which the order line does not")
    endif()
    list(APPEND LV_ENFORCED_LIBRARIES ${library})
  endforeach()
endif()

# lv_add_link_check(<name> <library target> [<libraries below>...]): an executable that links
# <library target> whole with only the libraries given after it and the platform, so every
# symbol the library uses from anywhere else is undefined and named by the link. Built only
# when asked for by name.
function(lv_add_link_check name library)
  add_executable(${name} EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/cmake/linkcheck.cpp)
  target_link_libraries(${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>" ${ARGN})
  if(LV_HAVE_LLD)
    target_link_options(${name} PRIVATE -Wl,--error-limit=0)
  endif()
endfunction()

foreach(library IN LISTS LV_LIBRARY_ORDER)
  set(lv_sources_${library})
endforeach()
foreach(folder ${LV_PROGRAM_FOLDERS})
  file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
    ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.c)
  foreach(source ${folder_sources})
    if(source STREQUAL "shell/main.cpp")
      continue()
    endif()
    get_filename_component(dir ${source} DIRECTORY)
    while(dir AND NOT DEFINED lv_library_of_${dir})
      get_filename_component(dir ${dir} DIRECTORY)
    endwhile()
    if(NOT dir)
      message(FATAL_ERROR "${source}: no line of scripts/layout-libraries holds its folder")
    endif()
    list(APPEND lv_sources_${lv_library_of_${dir}} ${CMAKE_SOURCE_DIR}/${source})
  endforeach()
endforeach()

get_property(lv_platform_libs GLOBAL PROPERTY LV_PLATFORM_LIBRARIES)
set(lv_below)
foreach(library IN LISTS LV_LIBRARY_ORDER)
  set(target lv_${library})
  add_library(${target} STATIC ${lv_sources_${library}} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_precompile_headers(${target} REUSE_FROM lv_std_pch)
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  if(lv_below)
    target_link_libraries(${target} PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lv_below}>")
  endif()
  target_link_libraries(${target} PUBLIC ${lv_platform_libs})
  lv_add_link_check(lv_linkcheck_${library} ${target})
  if(library IN_LIST LV_ENFORCED_LIBRARIES)
    set_target_properties(lv_linkcheck_${library} PROPERTIES EXCLUDE_FROM_ALL OFF)
  endif()
  set(lv_below ${target})
endforeach()

# Everything the program is, for the executable, the tests and the tools.
add_library(lettrovane_program INTERFACE)
target_link_libraries(lettrovane_program INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lv_below}>")
# What links the whole program waits for the held libraries' link checks: the build stops
# at the upward call, not at a test that happens to pass.
foreach(library IN LISTS LV_ENFORCED_LIBRARIES)
  add_dependencies(lettrovane_program lv_linkcheck_${library})
endforeach()
