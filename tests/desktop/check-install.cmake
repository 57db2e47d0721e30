# The install rules of resources/desktop put every piece where desktops look
# for it, and the pieces name one another rightly: the metainfo its desktop
# entry, the desktop entry its icon and MIME type, the metainfo that type.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
fresh_work_folder()

set(prefix "${WORK}/prefix")
set(share "${prefix}/${DATADIR}")
unset(ENV{DESTDIR})
run_tool(COMMAND "${CMAKE_COMMAND}" -DCMAKE_INSTALL_PREFIX=${prefix} -P "${INSTALL_SCRIPT}")

set(desktop_file "${share}/applications/${ID}.desktop")
set(metainfo "${share}/metainfo/${ID}.metainfo.xml")
set(expected
    "${desktop_file}"
    "${metainfo}"
    "${share}/mime/packages/${ID}.xml"
    "${share}/icons/hicolor/scalable/apps/${ID}.svg"
    "${prefix}/${MANDIR}/man1/${MAN_PAGE_NAME}")
string(REPLACE "," ";" sizes "${SIZES}")
foreach(size IN LISTS sizes)
    list(APPEND expected "${share}/icons/hicolor/${size}x${size}/apps/${ID}.png")
endforeach()
foreach(file IN LISTS expected)
    if(NOT EXISTS "${file}")
        message(FATAL_ERROR "Not installed: ${file}")
    endif()
endforeach()

run_tool(COMMAND "${VALIDATE}" "${desktop_file}" QUIET)
# Finds the desktop entry that the metainfo launches.
run_tool(COMMAND "${APPSTREAMCLI}" validate-tree --pedantic --no-net "${prefix}"
    FAIL_ON "${APPSTREAM_COMPLAINT}")

file(STRINGS "${desktop_file}" icon REGEX "^Icon=")
string(REGEX REPLACE "^Icon=" "" icon "${icon}")
if(NOT EXISTS "${share}/icons/hicolor/scalable/apps/${icon}.svg")
    message(FATAL_ERROR "The desktop entry's icon ${icon} is not in the hicolor theme")
endif()

# Every type that the desktop entry opens or the metainfo provides is one
# that the installed MIME package declares.
set(ENV{XDG_DATA_HOME} "${WORK}/home")
set(ENV{XDG_DATA_DIRS} "${share}")
run_tool(COMMAND "${UPDATE_MIME_DATABASE}" "${share}/mime" QUIET)
file(STRINGS "${share}/mime/types" declared)
file(STRINGS "${desktop_file}" opened REGEX "^MimeType=")
string(REGEX REPLACE "^MimeType=" "" opened "${opened}")
# file(STRINGS) escapes the semicolons in a line; here they part the types.
string(REPLACE "\\;" ";" opened "${opened}")
file(READ "${metainfo}" metainfo_text)
string(REGEX MATCHALL "<mediatype>[^<]*</mediatype>" provided "${metainfo_text}")
string(REGEX REPLACE "</?mediatype>" "" provided "${provided}")
if(opened STREQUAL "" OR NOT provided)
    message(FATAL_ERROR "The desktop entry opens no type or the metainfo provides none")
endif()
foreach(type IN LISTS opened provided)
    if(NOT type STREQUAL "" AND NOT type IN_LIST declared)
        message(FATAL_ERROR "${type} is not declared by the installed MIME package: ${declared}")
    endif()
endforeach()
