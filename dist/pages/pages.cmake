# The pages of docs/ that come with the game, made into HTML pages with
# pandoc at build time: the player's manual beside the desktop program and
# the Windows one, both pages in the web folder. Each page is one file in
# the game's colours (pagina.html, pagine.css inline), with no font or
# script from elsewhere; its links work where it is installed (links.lua)
# and the pictures of docs/screenshots/ it shows go into immagini/ beside
# it. Pandoc writes no date or path: the same Markdown gives the same bytes.

find_program(OMBRASTRO_PANDOC NAMES pandoc REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(OMBRASTRO_PAGES_DIR "${CMAKE_CURRENT_LIST_DIR}")

# ombrastro_add_pages(TARGET name DESTINATION folder [GAME]
#                     PAGES docs-page.md=page.html ...)
# Makes each page of docs/ named in PAGES into its HTML page and installs
# it in DESTINATION, with the pictures it shows in DESTINATION/immagini.
# A link between two pages of PAGES goes to the other's HTML page; a link
# to any other file of the repository becomes plain text. GAME: the pages
# lie beside the game's web page, which they link back to.
function(ombrastro_add_pages)
    cmake_parse_arguments(PARSE_ARGV 0 arg "GAME" "TARGET;DESTINATION" "PAGES")
    # --wrap=preserve: the HTML keeps the Markdown's lines, so that no
    # heading breaks inside its text, which then reads as its title.
    set(options -f gfm -t html5 --standalone --no-highlight --wrap=preserve
        "--template=${OMBRASTRO_PAGES_DIR}/pagina.html"
        "--lua-filter=${OMBRASTRO_PAGES_DIR}/links.lua"
        -M immagini=immagini)
    if(arg_GAME)
        list(APPEND options -M gioco=true)
    endif()
    list(JOIN arg_PAGES "," pages)
    list(APPEND options -M "pagine=${pages}")

    set(outputs)
    set(pictures)
    foreach(page IN LISTS arg_PAGES)
        string(REPLACE "=" ";" page "${page}")
        list(GET page 0 source)
        list(GET page 1 html)
        set(name "${source}")
        set(source "${PROJECT_SOURCE_DIR}/docs/${name}")
        # The pictures it shows or links to, found when CMake configures,
        # again whenever the page changes.
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
        file(READ "${source}" text)
        string(REGEX MATCHALL "screenshots/[A-Za-z0-9_.-]+\\.png" shown "${text}")
        foreach(picture IN LISTS shown)
            if(NOT EXISTS "${PROJECT_SOURCE_DIR}/docs/${picture}")
                message(FATAL_ERROR "docs/${name} shows docs/${picture}, which is not there")
            endif()
            list(APPEND pictures "${PROJECT_SOURCE_DIR}/docs/${picture}")
        endforeach()
        set(output "${CMAKE_CURRENT_BINARY_DIR}/pages/${html}")
        add_custom_command(OUTPUT "${output}"
            COMMAND "${OMBRASTRO_PANDOC}" ${options} -o "${output}" "${source}"
            DEPENDS "${source}" "${OMBRASTRO_PAGES_DIR}/pagina.html" "${OMBRASTRO_PAGES_DIR}/pagine.css"
                    "${OMBRASTRO_PAGES_DIR}/links.lua"
            COMMENT "Making docs/${name} into ${html}"
            VERBATIM)
        list(APPEND outputs "${output}")
    endforeach()
    list(REMOVE_DUPLICATES pictures)
    list(SORT pictures)

    add_custom_target(${arg_TARGET} ALL DEPENDS ${outputs})
    install(FILES ${outputs} DESTINATION "${arg_DESTINATION}")
    if(pictures)
        install(FILES ${pictures} DESTINATION "${arg_DESTINATION}/immagini")
    endif()
endfunction()
