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
  elseif(NOT first STREQUAL "enforce")
    list(GET words 1 library)
    set(lv_library_of_${first} ${library})
  endif()
endforeach()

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
  add_executable(lv_linkcheck_${library} EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/cmake/linkcheck.cpp)
  target_link_libraries(lv_linkcheck_${library} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>")
  if(LV_HAVE_LLD)
    target_link_options(lv_linkcheck_${library} PRIVATE -Wl,--error-limit=0)
  endif()
  set(lv_below ${target})
endforeach()

# Everything the program is, for the executable, the tests and the tools.
add_library(lettrovane_program INTERFACE)
target_link_libraries(lettrovane_program INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lv_below}>")
