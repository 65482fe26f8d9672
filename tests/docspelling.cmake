# Spelling check of the Italian pages, the player's manual and the teacher's
# guide: every word of their text must be one that Italian hunspell knows,
# or one of the program's own words in tests/data/docs-words.txt (names,
# commands, English technical terms kept as they are). Code blocks, inline
# code, URLs, link targets and HTML tags are not text and are left out. The
# same file runs as the test script (cmake -P).

if(NOT CMAKE_SCRIPT_MODE_FILE)
    add_test(NAME docs_spelling
        COMMAND ${CMAKE_COMMAND}
            -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
            -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/docs-spelling
            -P ${CMAKE_CURRENT_LIST_FILE})
    set_tests_properties(docs_spelling PROPERTIES LABELS docs)
    return()
endif()
cmake_policy(VERSION 3.25)

set(pages docs/manuale.md docs/guida-insegnanti.md)

find_program(HUNSPELL hunspell)
if(NOT HUNSPELL)
    message(FATAL_ERROR "hunspell is not installed (Debian packages hunspell and hunspell-it)")
endif()
find_file(ITALIAN_AFFIXES it_IT.aff PATHS /usr/share/hunspell NO_DEFAULT_PATH)
find_file(ITALIAN_WORDS it_IT.dic PATHS /usr/share/hunspell NO_DEFAULT_PATH)
if(NOT ITALIAN_AFFIXES OR NOT ITALIAN_WORDS)
    message(FATAL_ERROR "the Italian dictionary is not installed (Debian package hunspell-it)")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

# Debian's dictionary as it is, with the apostrophe as a character of a
# word: its elisions ("dell'", "un'", "com'") are prefixes of the word
# they join, which hunspell otherwise splits off and flags alone.
file(READ "${ITALIAN_AFFIXES}" affixes)
file(WRITE "${WORK_DIR}/it_IT.aff" "${affixes}\nWORDCHARS '\n")
file(COPY_FILE "${ITALIAN_WORDS}" "${WORK_DIR}/it_IT.dic")

# hunspell's own list of accepted words has no comments: the committed list
# goes to it without its comment lines. A word written "word/model" takes
# what the dictionary's model word takes (its plurals, its elisions).
file(STRINGS "${SOURCE_DIR}/tests/data/docs-words.txt" own_words ENCODING UTF-8 REGEX "^[^#]")
list(JOIN own_words "\n" own_words)
set(own_list "${WORK_DIR}/docs-words.dic")
file(WRITE "${own_list}" "${own_words}\n")

# The text of a Markdown page, as a reader reads it.
function(page_text path out)
    file(READ "${SOURCE_DIR}/${path}" text ENCODING UTF-8)
    # Fenced code blocks, from one ``` line to the next.
    set(prose "")
    while(TRUE)
        string(FIND "${text}" "```" start)
        if(start EQUAL -1)
            break()
        endif()
        string(SUBSTRING "${text}" 0 ${start} before)
        string(APPEND prose "${before}\n")
        math(EXPR start "${start} + 3")
        string(SUBSTRING "${text}" ${start} -1 text)
        string(FIND "${text}" "\n```" end)
        if(end EQUAL -1)
            message(FATAL_ERROR "${path}: a code block that is never closed")
        endif()
        math(EXPR end "${end} + 4")
        string(SUBSTRING "${text}" ${end} -1 text)
        # The rest of the closing fence's line.
        string(FIND "${text}" "\n" end)
        if(end EQUAL -1)
            set(text "")
        else()
            string(SUBSTRING "${text}" ${end} -1 text)
        endif()
    endwhile()
    string(APPEND prose "${text}")
    # Inline code, then addresses: a link's or a picture's target, a URL,
    # an HTML tag.
    string(REGEX REPLACE "`[^`]*`" " " prose "${prose}")
    string(REGEX REPLACE "\\]\\([^)]*\\)" "] " prose "${prose}")
    string(REGEX REPLACE "https?://[^ \t\n<>()\"]*" " " prose "${prose}")
    string(REGEX REPLACE "<[^>\n]*>" " " prose "${prose}")
    set(${out} "${prose}" PARENT_SCOPE)
endfunction()

set(failures "")
foreach(page IN LISTS pages)
    if(NOT EXISTS "${SOURCE_DIR}/${page}")
        message(FATAL_ERROR "${page} is missing")
    endif()
    page_text(${page} prose)
    get_filename_component(name "${page}" NAME_WE)
    set(text_file "${WORK_DIR}/${name}.txt")
    file(WRITE "${text_file}" "${prose}")
    execute_process(COMMAND ${HUNSPELL} -i UTF-8 -d "${WORK_DIR}/it_IT" -p "${own_list}" -l
        INPUT_FILE "${text_file}"
        OUTPUT_VARIABLE flagged
        ERROR_VARIABLE errors
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0 OR errors)
        message(FATAL_ERROR "hunspell -d it_IT failed on ${page} (${result}): ${errors}")
    endif()
    string(STRIP "${flagged}" flagged)
    if(flagged)
        string(REPLACE "\n" ";" flagged "${flagged}")
        list(REMOVE_DUPLICATES flagged)
        list(JOIN flagged " " flagged)
        list(APPEND failures "${page}: ${flagged}")
    else()
        message(STATUS "hunspell accepts every word of ${page}")
    endif()
endforeach()
if(failures)
    list(JOIN failures "\n  " failures)
    message(FATAL_ERROR "hunspell -d it_IT flags these words (mend them, or add one of the "
        "program's own words to tests/data/docs-words.txt):\n  ${failures}")
endif()
