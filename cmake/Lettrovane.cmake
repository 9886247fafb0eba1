# Build helpers shared by the platform folders, the tests and the benchmarks.

# lv_library_soname(<variable> <library file>)
# The name the dynamic loader knows a shared library by (its SONAME, "libcups.so.2"):
# the file a lazily loaded library is opened as, the version the program was built with.
function(lv_library_soname out file)
  get_filename_component(real "${file}" REALPATH)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p "${real}" OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
  string(REGEX MATCH "SONAME[ \t]+([^ \t\r\n]+)" found "${dump}")
  if(failed OR NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "No SONAME found in ${real}")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

# lv_platform_library(<layer> [DEPENDS <layer>...] [PKG <pkg-config module>...] [LIBS <lib>...]
#                     [LAZY_PKG <pkg-config module>...] [LAZY_LIBS <lib>...])
# Builds platform/<layer>/*.cpp into lv_platform_<layer>. Library headers stay private:
# program folders include only the stand-in's own headers.
# A LAZY library is not linked: the layer compiles against its headers and opens it with
# lv::LoadableLibrary on first use (start-up never maps it), by the name the macro
# LV_SONAME_<module as a C identifier> holds (LV_SONAME_libavcodec, LV_SONAME_cups).
function(lv_platform_library layer)
  cmake_parse_arguments(ARG "" "" "DEPENDS;PKG;LIBS;LAZY_PKG;LAZY_LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  set(target lv_platform_${layer})
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_precompile_headers(${target} REUSE_FROM lv_std_pch)
  foreach(dep ${ARG_DEPENDS})
    target_link_libraries(${target} PUBLIC lv_platform_${dep})
  endforeach()
  foreach(pkg ${ARG_PKG})
    string(MAKE_C_IDENTIFIER "lvpkg_${pkg}" var)
    pkg_check_modules(${var} REQUIRED IMPORTED_TARGET ${pkg})
    target_link_libraries(${target} PRIVATE PkgConfig::${var})
  endforeach()
  if(ARG_LIBS)
    target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  endif()
  foreach(pkg ${ARG_LAZY_PKG})
    string(MAKE_C_IDENTIFIER "lvpkg_${pkg}" var)
    pkg_check_modules(${var} REQUIRED ${pkg})
    target_include_directories(${target} PRIVATE ${${var}_INCLUDE_DIRS})
    # The threading flags some modules ask for (-pthread, -D_REENTRANT) change nothing
    # under glibc but would make the shared precompiled header unusable for the layer.
    set(flags ${${var}_CFLAGS_OTHER})
    list(REMOVE_ITEM flags -pthread -D_REENTRANT)
    target_compile_options(${target} PRIVATE ${flags})
    # The module's own library comes first among those it links.
    list(GET ${var}_LINK_LIBRARIES 0 file)
    lv_library_soname(soname ${file})
    string(MAKE_C_IDENTIFIER "LV_SONAME_${pkg}" macro)
    target_compile_definitions(${target} PRIVATE ${macro}="${soname}")
  endforeach()
  foreach(lib ${ARG_LAZY_LIBS})
    string(MAKE_C_IDENTIFIER "LV_LIBRARY_${lib}" var)
    find_library(${var} ${lib} REQUIRED)
    lv_library_soname(soname ${${var}})
    string(MAKE_C_IDENTIFIER "LV_SONAME_${lib}" macro)
    target_compile_definitions(${target} PRIVATE ${macro}="${soname}")
  endforeach()
  set_property(GLOBAL APPEND PROPERTY LV_PLATFORM_LIBRARIES ${target})
endfunction()
