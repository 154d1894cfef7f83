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

# ostle_moc_only_if_needed(<target>...): turns AUTOMOC off for targets none of whose sources
# declares a Qt meta-object. An empty moc file would still be compiled with the precompiled
# header, which costs a second per target.
function(ostle_moc_only_if_needed)
  foreach(target IN LISTS ARGN)
    get_target_property(_srcs ${target} SOURCES)
    get_target_property(_dir ${target} SOURCE_DIR)
    set(_needed FALSE)
    foreach(s IN LISTS _srcs)
      if(NOT IS_ABSOLUTE "${s}")
        set(s ${_dir}/${s})
      endif()
      if(EXISTS "${s}")
        file(STRINGS "${s}" _hits REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
        if(_hits)
          set(_needed TRUE)
          break()
        endif()
      endif()
    endforeach()
    if(NOT _needed)
      set_target_properties(${target} PROPERTIES AUTOMOC OFF)
    endif()
  endforeach()
endfunction()

# ostle_unity_build(<target>...): compiles a target's sources as one unity unit. Most of the
# compile time of a test file goes into the same Qt and GoogleTest inline code that every
# file instantiates again (and, unoptimised, instruments again), so one unit a target builds
# fastest: against two, the tests' build took a twentieth less processor time and 13 s less
# on 2 cores, which the many targets keep busy without splitting any.
function(ostle_unity_build)
  foreach(target IN LISTS ARGN)
    get_target_property(_srcs ${target} SOURCES)
    list(FILTER _srcs INCLUDE REGEX "\\.cpp$")
    list(LENGTH _srcs _count)
    if(_count LESS 2)
      continue()
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${_count})
  endforeach()
endfunction()

# ostle_unity_library(<target>...): compiles a program library's sources eight to a unity
# unit. Instrumented by the sanitizers and optimised, most of a source's compile time goes
# into the Qt inline code that every source instantiates and optimises again; eight to a
# unit still leaves enough units to keep both cores of a small machine busy. The sources of
# a library therefore share one namespace per unit: a constant or helper that two of them
# need lives once in a header, and a file's own helpers get names that say what they are.
set(OSTLE_UNITY_LIBRARY_BATCH 8 CACHE STRING "Sources of a program library compiled as one unity unit")
function(ostle_unity_library)
  foreach(target IN LISTS ARGN)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${OSTLE_UNITY_LIBRARY_BATCH})
  endforeach()
endfunction()
