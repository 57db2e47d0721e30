# The manual page, as installed, formats without a warning, and its NAME
# section reads as whatis and apropos need it.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
fresh_work_folder()

set(ENV{MANWIDTH} 80)
set(ENV{LC_ALL} C.UTF-8)
run_tool(COMMAND "${MAN}" --warnings -E UTF-8 -l "${PAGE}" OUTPUT page QUIET_ERRORS)
if(NOT page MATCHES "SYNOPSIS")
    message(FATAL_ERROR "The manual page formats to no page:\n${page}")
endif()

run_tool(COMMAND "${LEXGROG}" "${PAGE}" OUTPUT whatis QUIET_ERRORS)
if(NOT whatis MATCHES ": \"ozmira - [^\"]+\"")
    message(FATAL_ERROR "No whatis line for ozmira in the NAME section:\n${whatis}")
endif()
