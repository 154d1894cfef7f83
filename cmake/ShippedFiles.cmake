# The files that ship beside the executable, and how a build puts them into the program
# folder without throwing away what the engineer keeps there.
#
# ostle_shipped_files(<target> TOOL <table generator> DATA <source folder>
#                     SHIPPED <folder> BIN <program folder>)
#
# The table generator writes the shipped tables from the catalogue source into SHIPPED,
# afresh whenever the source or the generator changes, and the ini file is copied there
# whenever it changes: SHIPPED holds the files as they ship (the tests build their program
# folders from it). From there into BIN: the device catalogue and the report rows, which
# the program only reads, are replaced whenever they change; the contact list (the sites
# with their passwords) and the ini file (the engineer's port lines) are written only when
# BIN has none, so that a rebuild never throws away what was entered there.
set(OSTLE_INSTALL_SHIPPED_FILE ${CMAKE_CURRENT_LIST_DIR}/InstallShippedFile.cmake)

function(ostle_shipped_files target)
  cmake_parse_arguments(S "" "TOOL;DATA;SHIPPED;BIN" "" ${ARGN})
  set(_replaced SupportedDevices.db Report.db)
  set(_kept ContactDetails.db ostle6.ini)
  set(_tables SupportedDevices.db ContactDetails.db Report.db)
  list(TRANSFORM _tables PREPEND ${S_SHIPPED}/)
  add_custom_command(
    OUTPUT ${_tables}
    COMMAND ${S_TOOL} ${S_SHIPPED} ${S_DATA}/SupportedDevices.csv 255
    DEPENDS ${S_TOOL} ${S_DATA}/SupportedDevices.csv
    COMMENT "Writing the shipped tables"
    VERBATIM)
  add_custom_command(
    OUTPUT ${S_SHIPPED}/ostle6.ini
    COMMAND ${CMAKE_COMMAND} -E copy ${S_DATA}/ostle6.ini ${S_SHIPPED}/ostle6.ini
    DEPENDS ${S_DATA}/ostle6.ini
    VERBATIM)
  set(_installed "")
  foreach(f IN LISTS _replaced _kept)
    if(f IN_LIST _kept)
      set(_keep ON)
    else()
      set(_keep OFF)
    endif()
    # A kept file's rule runs again whenever its shipped file changes and then leaves the
    # engineer's file alone: the keeping is the script's, not the build tool's, since the
    # build tool also runs a rule again when the rule's command line has changed.
    add_custom_command(
      OUTPUT ${S_BIN}/${f}
      COMMAND ${CMAKE_COMMAND} -DFROM=${S_SHIPPED}/${f} -DTO=${S_BIN}/${f} -DKEEP=${_keep}
              -P ${OSTLE_INSTALL_SHIPPED_FILE}
      DEPENDS ${S_SHIPPED}/${f} ${OSTLE_INSTALL_SHIPPED_FILE}
      VERBATIM)
    list(APPEND _installed ${S_BIN}/${f})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${_installed})
endfunction()
