# Writes the man page OUTPUT.gz from the --help of the game SHEEP with help2man, dated so
# that the same sources always give the same page: SOURCE_DATE_EPOCH when it is set, else
# the date of the last commit when SOURCE_DIR is a git checkout, else the date of the
# newest entry of SOURCE_DIR/packaging/changelog.
#   cmake -D SHEEP=... -D HELP2MAN=... -D GZIP=... -D SOURCE_DIR=... -D INCLUDE=... -D NAME=... \
#         -D OUTPUT=.../sheep.6 -P man_page.cmake
foreach(var SHEEP HELP2MAN GZIP SOURCE_DIR INCLUDE NAME OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "man_page.cmake: -D ${var}=... is missing")
  endif()
endforeach()

set(epoch "$ENV{SOURCE_DATE_EPOCH}")
set(source "SOURCE_DATE_EPOCH")
if(epoch STREQUAL "")
  find_program(GIT git)
  if(GIT)
    execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} log -1 --format=%ct
      OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
    if(failed)
      set(epoch "")
    endif()
    set(source "the last commit")
  endif()
endif()
if(epoch STREQUAL "")
  execute_process(COMMAND dpkg-parsechangelog -l ${SOURCE_DIR}/packaging/changelog -STimestamp
    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  set(source "${SOURCE_DIR}/packaging/changelog")
  if(failed)
    message(FATAL_ERROR "man_page.cmake: no date for the man page: ${source} cannot be read")
  endif()
endif()
if(NOT epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "man_page.cmake: the date of ${source} must be seconds since 1970,\nfound '${epoch}'")
endif()

# Written aside and copied only when it differs, so that an unchanged page is not rebuilt;
# in one locale, so that the month is named alike on every machine.
execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${epoch} LC_ALL=C.UTF-8
    ${HELP2MAN} --no-info --section=6 --name=${NAME} --include=${INCLUDE} --output=${OUTPUT}.new ${SHEEP}
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${GZIP} -9nf ${OUTPUT}.new COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUTPUT}.new.gz ${OUTPUT}.gz COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${OUTPUT}.new.gz)
