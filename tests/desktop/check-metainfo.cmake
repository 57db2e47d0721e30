# The AppStream metainfo passes appstreamcli's pedantic validation with no
# warning or error.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
run_tool(COMMAND "${APPSTREAMCLI}" validate --pedantic --no-net "${METAINFO}"
    FAIL_ON "${APPSTREAM_COMPLAINT}")
