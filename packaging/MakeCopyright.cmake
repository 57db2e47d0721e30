# Writes the package's copyright file: ours, then the lunar calendar
# library's own licence text, taken from the installed library itself.
#   cmake -DTEMPLATE=copyright.in -DLICENSE=.../LICENSE -DPACKAGE_JSON=.../package.json -DOUT=copyright -P MakeCopyright.cmake
file(READ "${LICENSE}" license)
file(READ "${PACKAGE_JSON}" package)
string(JSON OZMIRA_LUNAR_VERSION GET "${package}" version)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" _ "${license}")
set(OZMIRA_LUNAR_COPYRIGHT "${CMAKE_MATCH_1}")
if(NOT OZMIRA_LUNAR_COPYRIGHT)
    message(FATAL_ERROR "No copyright line in ${LICENSE}")
endif()
configure_file("${TEMPLATE}" "${OUT}" @ONLY)

# A licence paragraph: the licence without its title line, every line
# indented by one blank, empty lines as " .". Lines are cut by position, not
# by a CMake list or a regular expression: "^" matches again after every
# replacement, and ";" would split a line.
string(FIND "${license}" "\n" end)
if(end LESS 0)
    message(FATAL_ERROR "No licence text below the title in ${LICENSE}")
endif()
math(EXPR start "${end} + 1")
string(SUBSTRING "${license}" ${start} -1 body)
string(STRIP "${body}" body)
string(APPEND body "\n")
set(paragraph "\nLicense: Expat\n")
while(NOT body STREQUAL "")
    string(FIND "${body}" "\n" end)
    string(SUBSTRING "${body}" 0 ${end} line)
    math(EXPR start "${end} + 1")
    string(SUBSTRING "${body}" ${start} -1 body)
    string(STRIP "${line}" line)
    if(line STREQUAL "")
        string(APPEND paragraph " .\n")
    else()
        string(APPEND paragraph " ${line}\n")
    endif()
endwhile()
file(APPEND "${OUT}" "${paragraph}")
