# Helpers of the desktop data tests, which run as cmake -P scripts.

cmake_minimum_required(VERSION 3.25)

# A fresh work folder of the test's own.
function(fresh_work_folder)
    if(NOT WORK)
        message(FATAL_ERROR "WORK, the test's work folder, is not set")
    endif()
    file(REMOVE_RECURSE "${WORK}")
    file(MAKE_DIRECTORY "${WORK}")
endfunction()

# run_tool(COMMAND cmd args... [OUTPUT var] [QUIET | QUIET_ERRORS | FAIL_ON regex])
# Runs a command and fails the test, showing what it printed, when it exits
# other than 0 or complains: QUIET allows no output at all, QUIET_ERRORS none
# on standard error, FAIL_ON no line matching the expression.  OUTPUT gets
# its standard output.
function(run_tool)
    cmake_parse_arguments(PARSE_ARGV 0 arg "QUIET;QUIET_ERRORS" "OUTPUT;FAIL_ON" "COMMAND")
    execute_process(COMMAND ${arg_COMMAND}
        RESULT_VARIABLE rc
        OUTPUT_VARIABLE out
        ERROR_VARIABLE err)
    set(complaint)
    if(NOT rc STREQUAL "0")
        set(complaint "exit status ${rc}")
    elseif(arg_QUIET AND NOT "${out}${err}" STREQUAL "")
        set(complaint "it printed something")
    elseif(arg_QUIET_ERRORS AND NOT err STREQUAL "")
        set(complaint "it printed on standard error")
    elseif(arg_FAIL_ON)
        string(REGEX MATCH "(^|\n)${arg_FAIL_ON}[^\n]*" found "${out}\n${err}")
        if(found)
            set(complaint "it reported: ${found}")
        endif()
    endif()
    if(complaint)
        string(REPLACE ";" " " shown "${arg_COMMAND}")
        message(FATAL_ERROR "${shown}\nfailed: ${complaint}\n--- output ---\n${out}\n--- errors ---\n${err}")
    endif()
    if(arg_OUTPUT)
        set(${arg_OUTPUT} "${out}" PARENT_SCOPE)
    endif()
endfunction()

# appstreamcli marks warnings with "W:" and errors with "E:"; infos ("I:")
# and pedantic notes ("P:") that the made-up domain of the id brings about
# are let through.
set(APPSTREAM_COMPLAINT "[ \t]*[WE]: ")
