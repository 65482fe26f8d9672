# The release this tree builds, read from debian/changelog, the one place
# where it is written. Included before project(), which takes the version.
#
# Sets OMBRASTRO_VERSION (1.2.3), OMBRASTRO_RELEASE_DATE (2026-12-31) and
# OMBRASTRO_PUBLISHER, the maintainer's name (what Windows shows as publisher).
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             "${CMAKE_CURRENT_LIST_DIR}/../debian/changelog")

block(PROPAGATE OMBRASTRO_VERSION OMBRASTRO_RELEASE_DATE OMBRASTRO_PUBLISHER)
    # The newest entry is the first: its heading line and its closing line.
    set(changelog "${CMAKE_CURRENT_LIST_DIR}/../debian/changelog")
    file(STRINGS "${changelog}" heading LIMIT_COUNT 1)
    file(STRINGS "${changelog}" closing REGEX "^ -- " LIMIT_COUNT 1)

    # A native package's version has no Debian revision; CMake wants plain numbers.
    if(NOT heading MATCHES "^ombrastro \\(([0-9]+(\\.[0-9]+)*)\\) ")
        message(FATAL_ERROR "debian/changelog: the first line names no version of the form 1.2.3: ${heading}")
    endif()
    set(OMBRASTRO_VERSION "${CMAKE_MATCH_1}")

    # " -- Name <address>  Sat, 12 Dec 2026 22:04:48 +0000", the day with or
    # without its leading zero.
    if(NOT closing MATCHES "^ -- (.+) <[^>]+>  [A-Z][a-z][a-z], 0?([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
        message(FATAL_ERROR "debian/changelog: the closing line has no maintainer and date: ${closing}")
    endif()
    set(OMBRASTRO_PUBLISHER "${CMAKE_MATCH_1}")
    set(day "${CMAKE_MATCH_2}")
    set(year "${CMAKE_MATCH_4}")
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(FIND months "${CMAKE_MATCH_3}" month)
    if(month EQUAL -1)
        message(FATAL_ERROR "debian/changelog: no month named ${CMAKE_MATCH_3}")
    endif()
    math(EXPR month "${month} + 1")
    foreach(part month day)
        if(${part} LESS 10)
            string(PREPEND ${part} 0)
        endif()
    endforeach()
    set(OMBRASTRO_RELEASE_DATE "${year}-${month}-${day}")
endblock()
