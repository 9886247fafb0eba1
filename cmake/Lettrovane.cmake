# Build helpers shared by the platform folders, the tests and the benchmarks.

# lv_platform_library(<layer> [DEPENDS <layer>...] [PKG <pkg-config module>...] [LIBS <lib>...])
# Builds platform/<layer>/*.cpp into lv_platform_<layer>. Library headers stay private:
# program folders include only the stand-in's own headers.
function(lv_platform_library layer)
  cmake_parse_arguments(ARG "" "" "DEPENDS;PKG;LIBS" ${ARGN})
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
  set_property(GLOBAL APPEND PROPERTY LV_PLATFORM_LIBRARIES ${target})
endfunction()
