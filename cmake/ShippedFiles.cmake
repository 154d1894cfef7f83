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
# BIN has none, so that neither a rebuild nor a clean ever throws away what was entered
# there.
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
  foreach(f IN LISTS _replaced)
    add_custom_command(
      OUTPUT ${S_BIN}/${f}
      COMMAND ${CMAKE_COMMAND} -DFROM=${S_SHIPPED}/${f} -DTO=${S_BIN}/${f} -DKEEP=OFF
              -P ${OSTLE_INSTALL_SHIPPED_FILE}
      DEPENDS ${S_SHIPPED}/${f} ${OSTLE_INSTALL_SHIPPED_FILE}
      VERBATIM)
    list(APPEND _installed ${S_BIN}/${f})
  endforeach()
  # The kept files are the engineer's once they are in the program folder, so they are no
  # outputs of the build: a build tool removes its outputs on a clean. Their step runs at
  # every build instead (it only looks whether each file is there), so a file deleted
  # from the folder comes back as shipped at the next build; the keeping is the script's.
  set(_keep_commands "")
  set(_keep_sources "")
  foreach(f IN LISTS _kept)
    list(APPEND _keep_commands COMMAND ${CMAKE_COMMAND} -DFROM=${S_SHIPPED}/${f} -DTO=${S_BIN}/${f} -DKEEP=ON
         -P ${OSTLE_INSTALL_SHIPPED_FILE})
    list(APPEND _keep_sources ${S_SHIPPED}/${f})
  endforeach()
  add_custom_target(${target}_kept ${_keep_commands}
                    DEPENDS ${_keep_sources} ${OSTLE_INSTALL_SHIPPED_FILE}
                    COMMENT "Putting the contact list and the ini file into the program folder where it has none"
                    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${_installed})
  add_dependencies(${target} ${target}_kept)
endfunction()
