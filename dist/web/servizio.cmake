# Writes the page's service worker, servizio.js, into the installed folder:
# the list of every file there with its SHA-256, and a version that is the
# digest of that list and of the worker's code, so that any changed byte
# gives a new worker with a cache of its own. Run by the install once every
# file is in place; run it again by hand after changing a file of an
# installed folder.
# Usage: cmake -DFOLDER=<installed folder> -DTEMPLATE=<servizio.js.in> -P servizio.cmake
foreach(variable FOLDER TEMPLATE)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "${variable} is not set")
    endif()
endforeach()
if(NOT EXISTS "${FOLDER}/index.html")
    message(FATAL_ERROR "${FOLDER} holds no index.html: not the page's folder")
endif()

file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE "${FOLDER}" "${FOLDER}/*")
list(SORT found)
set(OMBRASTRO_FILES "")
set(listing "")
foreach(file IN LISTS found)
    string(TOLOWER "${file}" lower)
    # The worker itself, the list a teacher may put beside the page, which
    # is the site's and not the program's, a web server's hidden files, and
    # the compressed copies of the files (scripts/web-compress), which reach
    # the page as the files themselves.
    if(lower STREQUAL "servizio.js" OR lower STREQUAL "parole.txt" OR file MATCHES "(^|/)\\."
       OR lower MATCHES "\\.(br|gz)$")
        continue()
    endif()
    if(NOT file MATCHES "^[A-Za-z0-9_][A-Za-z0-9_./-]*$")
        message(FATAL_ERROR "${FOLDER}/${file}: a name the page cannot keep as it is")
    endif()
    file(SHA256 "${FOLDER}/${file}" digest)
    # One line each, after the template's line that introduces them.
    string(APPEND OMBRASTRO_FILES "\n    '${file}': '${digest}',")
    string(APPEND listing "${digest}  ${file}\n")
endforeach()
# The worker's own code counts too: a new worker for the same files keeps
# them in a cache of its own, never in the one that the old worker serves.
file(SHA256 "${TEMPLATE}" digest)
string(APPEND listing "${digest}  servizio.js\n")
string(SHA256 OMBRASTRO_OFFLINE_VERSION "${listing}")
string(SUBSTRING "${OMBRASTRO_OFFLINE_VERSION}" 0 16 OMBRASTRO_OFFLINE_VERSION)

configure_file("${TEMPLATE}" "${FOLDER}/servizio.js" @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
message(STATUS "servizio.js: version ${OMBRASTRO_OFFLINE_VERSION}")

# A compressed copy older than its file (changed by hand, and the worker
# itself, written anew just now) would be sent in its place by a server
# that prefers the copies: it goes, and the file is sent as it is.
# scripts/web-compress writes the copies again.
file(GLOB_RECURSE copies LIST_DIRECTORIES false "${FOLDER}/*.br" "${FOLDER}/*.gz")
foreach(copy IN LISTS copies)
    string(REGEX REPLACE "\\.(br|gz)$" "" original "${copy}")
    if(EXISTS "${original}" AND "${original}" IS_NEWER_THAN "${copy}" AND NOT "${copy}" IS_NEWER_THAN "${original}")
        file(REMOVE "${copy}")
        message(STATUS "${copy}: older than its file, removed")
    endif()
endforeach()
