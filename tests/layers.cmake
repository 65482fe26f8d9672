# The layers below the windows: the libraries of game/, words/ and links/
# link nothing but QtCore, each other and zlib, and include no header of
# Qt Widgets or Qt Gui, nor one of ui/ or app/. The same file runs as the
# test script (cmake -P), on the link lists the configure writes.

if(NOT CMAKE_SCRIPT_MODE_FILE)
    set(below_windows ombrastro_game ombrastro_words ombrastro_links)
    set(listing "")
    foreach(library IN LISTS below_windows)
        string(APPEND listing "${library}=$<JOIN:$<TARGET_PROPERTY:${library},LINK_LIBRARIES>,|>\n")
    endforeach()
    file(GENERATE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/layers-links.txt" CONTENT "${listing}")
    # The headers of the modules that draw, as the Qt found here ships them.
    set(drawing_headers "")
    foreach(module IN ITEMS Widgets Gui)
        get_target_property(dirs Qt6::${module} INTERFACE_INCLUDE_DIRECTORIES)
        foreach(dir IN LISTS dirs)
            if(dir MATCHES "Qt${module}$" AND IS_DIRECTORY "${dir}")
                file(GLOB names RELATIVE "${dir}" "${dir}/Q*")
                list(APPEND drawing_headers ${names})
            endif()
        endforeach()
    endforeach()
    list(JOIN drawing_headers "\n" drawing_headers)
    file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/layers-drawing-headers.txt" "${drawing_headers}\n")
    add_test(NAME layers
        COMMAND ${CMAKE_COMMAND}
            -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
            -DLINKS_FILE=${CMAKE_CURRENT_BINARY_DIR}/layers-links.txt
            -DDRAWING_HEADERS_FILE=${CMAKE_CURRENT_BINARY_DIR}/layers-drawing-headers.txt
            -P ${CMAKE_CURRENT_LIST_FILE})
    set_tests_properties(layers PROPERTIES LABELS unit)
    return()
endif()

cmake_minimum_required(VERSION 3.25)
set(faults "")

# What each library links.
set(allowed Qt6::Core ombrastro_game ombrastro_words ombrastro_zlib ombrastro_build_flags)
file(STRINGS "${LINKS_FILE}" entries)
foreach(entry IN LISTS entries)
    string(REGEX REPLACE "=.*" "" library "${entry}")
    string(REGEX REPLACE "^[^=]*=" "" linked "${entry}")
    string(REPLACE "|" ";" linked "${linked}")
    foreach(item IN LISTS linked)
        if(NOT item IN_LIST allowed)
            list(APPEND faults "${library} links ${item}")
        endif()
    endforeach()
endforeach()

# What their sources include.
file(GLOB_RECURSE upper_headers RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/ui/*.h" "${SOURCE_DIR}/app/*.h")
set(upper_names "")
foreach(header IN LISTS upper_headers)
    get_filename_component(name "${header}" NAME)
    list(APPEND upper_names "${name}")
endforeach()
file(STRINGS "${DRAWING_HEADERS_FILE}" drawing_headers)
file(GLOB_RECURSE sources "${SOURCE_DIR}/game/*.cpp" "${SOURCE_DIR}/game/*.h"
                          "${SOURCE_DIR}/words/*.cpp" "${SOURCE_DIR}/words/*.h"
                          "${SOURCE_DIR}/links/*.cpp" "${SOURCE_DIR}/links/*.h")
foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^#include [<\"]")
    file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^#include [<\"]([^>\"]*)[>\"].*" "\\1" header "${line}")
        get_filename_component(name "${header}" NAME)
        if(name IN_LIST upper_names OR name IN_LIST drawing_headers)
            list(APPEND faults "${shown} includes ${header}")
        endif()
    endforeach()
endforeach()

if(faults)
    list(JOIN faults "\n  " faults)
    message(FATAL_ERROR "below the windows:\n  ${faults}")
endif()
list(LENGTH sources count)
message(STATUS "below the windows: ${count} files, QtCore only, nothing of ui/ or app/")
