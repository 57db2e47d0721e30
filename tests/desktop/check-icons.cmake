# Every PNG of the icon theme is a PNG of its folder's size, with an alpha
# channel so the rounded corners stay clear.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

string(REPLACE "," ";" sizes "${SIZES}")
foreach(size IN LISTS sizes)
    set(png "${THEME}/${size}x${size}/apps/${ICON}.png")
    if(NOT EXISTS "${png}")
        message(FATAL_ERROR "Missing: ${png}")
    endif()
    # The signature, then the IHDR chunk: length, type, width, height, bit
    # depth and colour type.
    file(READ "${png}" header OFFSET 0 LIMIT 26 HEX)
    string(SUBSTRING "${header}" 0 32 signature)
    if(NOT signature STREQUAL "89504e470d0a1a0a0000000d49484452")
        message(FATAL_ERROR "${png} is no PNG")
    endif()
    string(SUBSTRING "${header}" 32 8 width)
    string(SUBSTRING "${header}" 40 8 height)
    string(SUBSTRING "${header}" 50 2 colour_type)
    math(EXPR width "0x${width}")
    math(EXPR height "0x${height}")
    if(NOT width EQUAL size OR NOT height EQUAL size)
        message(FATAL_ERROR "${png} is ${width}x${height} pixels, not ${size}x${size}")
    endif()
    # 6: red, green, blue and alpha.
    if(NOT colour_type STREQUAL "06")
        message(FATAL_ERROR "${png} has PNG colour type ${colour_type}, no alpha channel")
    endif()
endforeach()
