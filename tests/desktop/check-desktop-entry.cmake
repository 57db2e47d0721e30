# The desktop entry passes desktop-file-validate without even a hint.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
run_tool(COMMAND "${VALIDATE}" "${DESKTOP_FILE}" QUIET)
