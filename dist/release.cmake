# The release this tree builds: its version, its date and who made it, read
# from debian/changelog, the one place where they are written. Included
# before project(), which takes the version.
#
# Sets OMBRASTRO_VERSION (1.2.3), OMBRASTRO_RELEASE_DATE (2026-12-31) and
# OMBRASTRO_MAINTAINER (Name <address>).

set(changelog "${CMAKE_CURRENT_LIST_DIR}/../debian/changelog")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${changelog}")

# The newest entry is the first: its heading line and its closing line.
file(STRINGS "${changelog}" heading LIMIT_COUNT 1)
file(STRINGS "${changelog}" closing REGEX "^ -- " LIMIT_COUNT 1)

# A native package's version has no Debian revision; CMake wants plain numbers.
if(NOT heading MATCHES "^ombrastro \\(([0-9]+(\\.[0-9]+)*)\\) ")
    message(FATAL_ERROR "debian/changelog: the first line names no version of the form 1.2.3: ${heading}")
endif()
set(OMBRASTRO_VERSION "${CMAKE_MATCH_1}")

# " -- Name <address>  Sat, 12 Dec 2026 22:04:48 +0000"
if(NOT closing MATCHES "^ -- (.+ <[^>]+>)  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    message(FATAL_ERROR "debian/changelog: the closing line has no maintainer and date: ${closing}")
endif()
set(OMBRASTRO_MAINTAINER "${CMAKE_MATCH_1}")
set(day "${CMAKE_MATCH_2}")
set(month_name "${CMAKE_MATCH_3}")
set(year "${CMAKE_MATCH_4}")
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months "${month_name}" month)
if(month EQUAL -1)
    message(FATAL_ERROR "debian/changelog: no month named ${month_name}")
endif()
math(EXPR month "${month} + 1" OUTPUT_FORMAT DECIMAL)
if(month LESS 10)
    string(PREPEND month 0)
endif()
if(day LESS 10)
    string(PREPEND day 0)
endif()
set(OMBRASTRO_RELEASE_DATE "${year}-${month}-${day}")

unset(changelog)
unset(heading)
unset(closing)
unset(day)
unset(month)
unset(month_name)
unset(months)
unset(year)
