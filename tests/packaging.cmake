# Installation and playing without a display.
#
# Included from tests/CMakeLists.txt, this file registers the tests. Run as
# a script (cmake -P) it is the install check itself: it installs the build
# tree into a scratch prefix and checks what a desktop needs to find there.

if(NOT CMAKE_SCRIPT_MODE_FILE)
    add_test(NAME install_layout
        COMMAND ${CMAKE_COMMAND}
            -DBUILD_DIR=${CMAKE_BINARY_DIR}
            -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
            -DPREFIX=${CMAKE_CURRENT_BINARY_DIR}/install-layout
            "-DICON_SIZES=${OMBRASTRO_ICON_SIZES}"
            -P ${CMAKE_CURRENT_LIST_FILE})
    set_tests_properties(install_layout PROPERTIES ENVIRONMENT "${OMBRASTRO_TEST_ENV}" LABELS install)

    # The play command's no-display path on the test build's program. Leak
    # checking is off: the test is about the server, and the program's leaks
    # are the other tests' business.
    set(vnc_env ${OMBRASTRO_TEST_ENV})
    list(FILTER vnc_env EXCLUDE REGEX "^(QT_QPA_PLATFORM|ASAN_OPTIONS)=")
    list(APPEND vnc_env "ASAN_OPTIONS=detect_leaks=0")
    add_test(NAME vnc_play
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/vnc/check-vnc-play.sh
            ${PROJECT_SOURCE_DIR}/scripts/vnc-run $<TARGET_FILE:ombrastro>)
    set_tests_properties(vnc_play PROPERTIES ENVIRONMENT "${vnc_env}" TIMEOUT 60 LABELS e2e)

    # The installed program, from the example words to the player's own, under
    # an X server of its own.
    set(ownwords_env ${OMBRASTRO_TEST_ENV})
    list(FILTER ownwords_env EXCLUDE REGEX "^QT_QPA_PLATFORM=")
    add_test(NAME e2e_ownwords
        COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-xserver --
                ${CMAKE_CURRENT_SOURCE_DIR}/e2e/ownwords.sh ${CMAKE_BINARY_DIR})
    set_tests_properties(e2e_ownwords PROPERTIES ENVIRONMENT "${ownwords_env}" TIMEOUT 180 LABELS e2e)

    # The same program, and the example words' button, against a full disk,
    # a read-only one and one too small for the example, each a real tmpfs
    # in a mount namespace of the test's own.
    add_test(NAME e2e_disk_faults
        COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-xserver --
                ${CMAKE_CURRENT_SOURCE_DIR}/e2e/diskfaults.sh ${CMAKE_BINARY_DIR} $<TARGET_FILE:tst_ownwords>)
    set_tests_properties(e2e_disk_faults PROPERTIES
        ENVIRONMENT "${ownwords_env}" TIMEOUT 180 SKIP_RETURN_CODE 77 LABELS e2e)
    return()
endif()

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
    RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed")
endif()

set(share "${PREFIX}/share")
foreach(file
        bin/ombrastro
        share/ombrastro/Parole.txt
        share/applications/ombrastro.desktop
        share/metainfo/ombrastro.metainfo.xml
        share/man/man6/ombrastro.6.gz
        share/man/it/man6/ombrastro.6.gz
        share/doc/ombrastro/manuale.html)
    if(NOT EXISTS "${PREFIX}/${file}")
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()

# The example word file goes out unchanged, line ends included.
file(SHA256 "${SOURCE_DIR}/assets/Parole.txt" expected)
file(SHA256 "${share}/ombrastro/Parole.txt" installed)
if(NOT expected STREQUAL installed)
    message(FATAL_ERROR "the installed Parole.txt differs from assets/Parole.txt")
endif()

# Every size of the icon, each a PNG of the size its folder names (the
# width and height are the big-endian words at bytes 16 and 20).
foreach(size IN LISTS ICON_SIZES)
    set(icon "${share}/icons/hicolor/${size}x${size}/apps/ombrastro.png")
    if(NOT EXISTS "${icon}")
        message(FATAL_ERROR "no ${size}x${size} icon")
    endif()
    file(READ "${icon}" header LIMIT 24 HEX)
    string(SUBSTRING "${header}" 0 16 signature)
    if(NOT signature STREQUAL "89504e470d0a1a0a")
        message(FATAL_ERROR "${icon} is not a PNG")
    endif()
    string(SUBSTRING "${header}" 32 8 width)
    string(SUBSTRING "${header}" 40 8 height)
    math(EXPR width "0x${width}")
    math(EXPR height "0x${height}")
    if(NOT (width EQUAL size AND height EQUAL size))
        message(FATAL_ERROR "${icon} is ${width}x${height}")
    endif()
endforeach()

# The desktop entry starts the installed program under its icon's name.
set(desktop "${share}/applications/ombrastro.desktop")
file(STRINGS "${desktop}" entry)
foreach(line "Exec=ombrastro" "Icon=ombrastro" "Type=Application" "Actions=scrivi-parole;"
        "[Desktop Action scrivi-parole]" "Exec=ombrastro --modifica-parole")
    if(NOT line IN_LIST entry)
        message(FATAL_ERROR "the desktop entry has no ${line}")
    endif()
endforeach()
execute_process(COMMAND desktop-file-validate "${desktop}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT output STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate: ${result} ${output}")
endif()

# The metainfo is valid and names the desktop entry. Its ID is the
# program's plain name, not a reverse domain name: that one warning is let
# through as a hint.
set(metainfo "${share}/metainfo/ombrastro.metainfo.xml")
file(READ "${metainfo}" metadata)
string(FIND "${metadata}" "<launchable type=\"desktop-id\">ombrastro.desktop</launchable>" at)
if(at EQUAL -1)
    message(FATAL_ERROR "the metainfo does not launch ombrastro.desktop")
endif()
execute_process(COMMAND appstreamcli validate --no-net --pedantic
        --override=cid-desktopapp-is-not-rdns=info "${metainfo}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate: ${output}")
endif()

# The release named by the metainfo, the manual pages and --version is the
# newest entry of debian/changelog, as dpkg's own parser reads it, and its
# closing line names the package's maintainer.
function(changelog_field field out)
    execute_process(COMMAND dpkg-parsechangelog -l "${SOURCE_DIR}/debian/changelog" -S ${field}
        RESULT_VARIABLE result OUTPUT_VARIABLE value ERROR_VARIABLE error
        OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "dpkg-parsechangelog -S ${field}: ${error}")
    endif()
    set(${out} "${value}" PARENT_SCOPE)
endfunction()
changelog_field(Version version)
changelog_field(Date date)
changelog_field(Maintainer maintainer)
file(STRINGS "${SOURCE_DIR}/debian/control" control_maintainer REGEX "^Maintainer: ")
if(NOT control_maintainer STREQUAL "Maintainer: ${maintainer}")
    message(FATAL_ERROR "debian/changelog is signed by ${maintainer}, debian/control says ${control_maintainer}")
endif()
execute_process(COMMAND date -u -d "${date}" +%Y-%m-%d
    OUTPUT_VARIABLE day OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

string(FIND "${metadata}" "<release version=\"${version}\" date=\"${day}\"/>" at)
if(at EQUAL -1)
    message(FATAL_ERROR "the metainfo's release is not ${version} of ${day}")
endif()
foreach(page man/man6/ombrastro.6.gz man/it/man6/ombrastro.6.gz)
    execute_process(COMMAND gzip -dc "${share}/${page}"
        OUTPUT_VARIABLE text COMMAND_ERROR_IS_FATAL ANY)
    if(NOT text MATCHES "^\\.TH OMBRASTRO 6 ${day} \"ombrastro ${version}\" ")
        message(FATAL_ERROR "${page} is not headed with ${day} and ${version}")
    endif()
endforeach()
execute_process(COMMAND "${PREFIX}/bin/ombrastro" --version
    OUTPUT_VARIABLE said OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
if(NOT said MATCHES " ${version}$")
    message(FATAL_ERROR "ombrastro --version says \"${said}\", not ${version}")
endif()
