# Puts one shipped file into the program folder:
#   cmake -DFROM=<shipped file> -DTO=<file in the program folder> -DKEEP=ON|OFF -P <this>
# The file is copied beside its place first and then renamed into it, so an interrupted
# build leaves the old file or the new one, never a part of one; the copy keeps the
# shipped file's mode (the contact list is its owner's only). With KEEP a file that is
# there already is the engineer's and is left as it is.
if(KEEP AND (EXISTS "${TO}" OR IS_SYMLINK "${TO}"))
  return()
endif()
get_filename_component(_dir "${TO}" DIRECTORY)
get_filename_component(_name "${TO}" NAME)
set(_new "${_dir}/.${_name}.new")
file(MAKE_DIRECTORY "${_dir}")
file(COPY_FILE "${FROM}" "${_new}")
if(KEEP)
  # A file made in the meantime wins: the rename does not replace one.
  file(RENAME "${_new}" "${TO}" NO_REPLACE RESULT _result)
  file(REMOVE "${_new}")
  if(NOT _result STREQUAL "0" AND NOT _result STREQUAL "NO_REPLACE")
    message(FATAL_ERROR "Cannot write \"${TO}\": ${_result}")
  endif()
else()
  file(RENAME "${_new}" "${TO}")
endif()
