# Runs the artwork generator into WORK_DIR and checks that it makes exactly
# the files committed in ASSETS_DIR. The GIF and ICO files, which our own code
# encodes, must match byte for byte. The PNG files are written by Qt through
# zlib, whose bytes change with their versions, so they are compared by their
# decoded pixels, transparency included (ImageMagick's compare, Debian
# package imagemagick).
# cmake -DGENERATOR=<exe> -DASSETS_DIR=<dir> -DWORK_DIR=<dir> "-DICON_SIZES=16;32;..."
#       -P compareassets.cmake
foreach(variable GENERATOR ASSETS_DIR WORK_DIR ICON_SIZES)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "${variable} is not set")
    endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
execute_process(COMMAND "${GENERATOR}" "${WORK_DIR}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the generator failed: ${result}")
endif()

set(expected gallows1.gif gallows2.gif gallows3.gif gallows4.gif gallows5.gif
    gallows6.gif gallows7.gif ombrastro.ico)
foreach(size IN LISTS ICON_SIZES)
    list(APPEND expected "icons/ombrastro-${size}.png")
endforeach()

file(GLOB_RECURSE made RELATIVE "${WORK_DIR}" "${WORK_DIR}/*")
list(SORT made)
set(sorted_expected ${expected})
list(SORT sorted_expected)
if(NOT made STREQUAL sorted_expected)
    message(FATAL_ERROR "the generator made [${made}], expected [${sorted_expected}]")
endif()

find_program(IMAGEMAGICK_COMPARE compare)
if(NOT IMAGEMAGICK_COMPARE)
    message(FATAL_ERROR "ImageMagick's compare is not installed (Debian package imagemagick)")
endif()

set(differing)
foreach(name IN LISTS expected)
    if(name MATCHES "\\.png$")
        # AE counts the pixels that differ in any channel; it exits 0 only
        # when there is none, and also fails on images of different sizes.
        execute_process(COMMAND "${IMAGEMAGICK_COMPARE}" -channel RGBA -metric AE
                                "${WORK_DIR}/${name}" "${ASSETS_DIR}/${name}" null:
                        RESULT_VARIABLE same
                        OUTPUT_QUIET
                        ERROR_VARIABLE pixels
                        ERROR_STRIP_TRAILING_WHITESPACE)
        if(NOT same EQUAL 0)
            list(APPEND differing "${name} (pixels differing: ${pixels})")
        endif()
    else()
        execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files
                                "${WORK_DIR}/${name}" "${ASSETS_DIR}/${name}"
                        RESULT_VARIABLE same)
        if(NOT same EQUAL 0)
            list(APPEND differing "${name}")
        endif()
    endif()
endforeach()
if(differing)
    message(FATAL_ERROR "committed assets differ from the generator's output: ${differing}\n"
                        "Rebuild the target regenerate-assets and commit the files.")
endif()
list(LENGTH expected count)
message(STATUS "all ${count} committed assets match the generator (PNG files by their pixels)")
