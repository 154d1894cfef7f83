# ostle_glob_sources(<var> <dir>): the .cpp/.h files of one folder (not its subfolders).
function(ostle_glob_sources var dir)
  file(GLOB _srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.ui)
  set(${var} ${_srcs} PARENT_SCOPE)
endfunction()

# ostle_forbid_widgets(<target>): fails the configure step if a widget-free library
# is linked against QtWidgets (directly).
function(ostle_forbid_widgets target)
  get_target_property(_libs ${target} LINK_LIBRARIES)
  foreach(l IN LISTS _libs)
    if(l MATCHES "Widgets|PrintSupport")
      message(FATAL_ERROR "${target} must stay free of QtWidgets (links ${l})")
    endif()
  endforeach()
endfunction()

# Precompiled headers (cmake/pch): one header set per kind of target, compiled once by
# its host target and reused by every target of that kind, whose Qt modules (and so
# compile definitions) match the host's.
#   core    the widget-free libraries (host ostle_platform)
#   widgets the libraries with windows and the program (host ostle_platform_widgets)
#   tests   every test and benchmark executable and the test support (host ostle_test_pch)
set(OSTLE_PCH_DIR ${CMAKE_SOURCE_DIR}/cmake/pch)
function(ostle_precompile target kind)
  if(kind STREQUAL "core")
    set(host ostle_platform)
  elseif(kind STREQUAL "widgets")
    set(host ostle_platform_widgets)
  else()
    set(host ostle_test_pch)
  endif()
  if(target STREQUAL host)
    target_precompile_headers(${target} PRIVATE ${OSTLE_PCH_DIR}/${kind}.h)
  else()
    target_precompile_headers(${target} REUSE_FROM ${host})
  endif()
endfunction()
