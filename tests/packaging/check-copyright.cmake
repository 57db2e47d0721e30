# Makes the copyright file and checks that its licence paragraph holds every
# line of the licence below its title, in order, as Debian writes them.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
if(CASE STREQUAL "installed")
    set(license "${CALENDAR_MODULE}/LICENSE")
else()
    set(license "${WORK}/LICENSE")
    file(WRITE "${license}" "MIT License\n\nCopyright (c) 2018 Someone; and others\n\n  Indented line; with a semicolon\n\n\nLast line without a newline")
endif()
execute_process(
    COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${TEMPLATE} -DLICENSE=${license}
            -DPACKAGE_JSON=${CALENDAR_MODULE}/package.json -DOUT=${WORK}/copyright -P ${MAKE_COPYRIGHT}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "MakeCopyright.cmake failed")
endif()

# What the paragraph must be: for the made-up licence written out by hand;
# for the installed one, each of its lines in order (it has no semicolons,
# so a CMake list may hold its lines).
if(CASE STREQUAL "tricky")
    set(expected "License: Expat\n Copyright (c) 2018 Someone; and others\n .\n Indented line; with a semicolon\n .\n .\n Last line without a newline\n")
else()
    cmake_policy(SET CMP0007 NEW) # keep the blank lines
    file(READ "${license}" text)
    string(REPLACE "\n" ";" lines "${text}")
    list(POP_FRONT lines) # the title
    set(expected "License: Expat\n")
    set(started FALSE) # blank lines right below the title are left out, and those at the end
    set(blanks 0)
    foreach(line IN LISTS lines)
        string(STRIP "${line}" line)
        if(line STREQUAL "")
            math(EXPR blanks "${blanks} + 1")
        else()
            if(started)
                foreach(i RANGE 1 ${blanks})
                    if(blanks GREATER 0)
                        string(APPEND expected " .\n")
                    endif()
                endforeach()
            endif()
            set(blanks 0)
            set(started TRUE)
            string(APPEND expected " ${line}\n")
        endif()
    endforeach()
endif()

file(READ "${WORK}/copyright" written)
string(FIND "${written}" "\nLicense: Expat\n" at REVERSE)
if(at LESS 0)
    message(FATAL_ERROR "No licence paragraph in the copyright file:\n${written}")
endif()
math(EXPR at "${at} + 1")
string(SUBSTRING "${written}" ${at} -1 paragraph)
if(NOT paragraph STREQUAL expected)
    message(FATAL_ERROR "The licence paragraph is not the licence.\nWritten:\n${paragraph}\nExpected:\n${expected}")
endif()
string(LENGTH "${expected}" length)
if(length LESS 200 AND CASE STREQUAL "installed")
    message(FATAL_ERROR "The installed licence is implausibly short:\n${expected}")
endif()
message(STATUS "The licence paragraph holds the whole licence (${length} characters)")
