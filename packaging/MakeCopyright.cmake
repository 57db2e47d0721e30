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

# A licence paragraph: every line indented by one blank, empty lines as " .".
string(REGEX REPLACE "^[^\n]*\n" "" body "${license}") # its title line
string(STRIP "${body}" body)
string(REPLACE "\n" ";" lines "${body}")
set(paragraph "\nLicense: Expat\n")
foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line STREQUAL "")
        string(APPEND paragraph " .\n")
    else()
        string(APPEND paragraph " ${line}\n")
    endif()
endforeach()
file(APPEND "${OUT}" "${paragraph}")
