# The MIME package builds into a MIME database, and what desktops ask that
# database about a person list file gets the person list type: by the name's
# ending, in any case, for what the program saves and for a list written by
# hand, also beside the system's own types.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
fresh_work_folder()

set(share "${WORK}/share")
file(MAKE_DIRECTORY "${share}/mime/packages" "${WORK}/home")
file(COPY "${MIME_PACKAGE}" DESTINATION "${share}/mime/packages")

# The folder in the search path, or update-mime-database says it is not.
# It exits 0 even when it cannot parse a package, so any message counts.
set(ENV{XDG_DATA_HOME} "${WORK}/home")
set(system_dirs "$ENV{XDG_DATA_DIRS}")
if(system_dirs STREQUAL "")
    set(system_dirs "/usr/local/share:/usr/share")
endif()
set(ENV{XDG_DATA_DIRS} "${share}:${system_dirs}")
run_tool(COMMAND "${UPDATE_MIME_DATABASE}" "${share}/mime" QUIET)

file(STRINGS "${share}/mime/globs2" globs)
string(REPLACE "." "\\." escaped_type "${TYPE}")
if(NOT globs MATCHES "(^|;)[0-9]+:${escaped_type}:\\*\\.person(;|$)")
    message(FATAL_ERROR "No glob *.person for ${TYPE} in globs2:\n${globs}")
endif()
file(STRINGS "${share}/mime/subclasses" subclasses)
if(NOT "${TYPE} text/plain" IN_LIST subclasses)
    message(FATAL_ERROR "${TYPE} is no sub-class of text/plain:\n${subclasses}")
endif()

# One line of Base64 text and CR LF, as the program saves; a hand-written
# list, with the ending in capitals as some file systems and programs leave it.
file(WRITE "${WORK}/saved.person" "q83vEjRWeJCrze8SNFZ4kA==\r\n")
file(WRITE "${WORK}/family.PERSON" "Li Lei=1990.05.17\nHan Meimei=1991.02.28\n")
foreach(name saved.person family.PERSON)
    run_tool(COMMAND "${GIO}" info --attributes=standard::content-type "${WORK}/${name}"
        OUTPUT info QUIET_ERRORS)
    if(NOT info MATCHES "standard::content-type: ([^\n]*)")
        message(FATAL_ERROR "gio reports no content type for ${name}:\n${info}")
    endif()
    if(NOT CMAKE_MATCH_1 STREQUAL TYPE)
        message(FATAL_ERROR "${name} is taken for ${CMAKE_MATCH_1}, not ${TYPE}")
    endif()
endforeach()
