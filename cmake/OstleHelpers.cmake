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
