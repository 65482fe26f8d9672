# Spelling check of the built-in word table: every entry, in small letters,
# must be a word that Italian hunspell knows, so that the game teaches no
# misspelling. The same file runs as the test script (cmake -P).

if(NOT CMAKE_SCRIPT_MODE_FILE)
    add_test(NAME builtinwords_spelling
        COMMAND ${CMAKE_COMMAND}
            -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
            -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}
            -P ${CMAKE_CURRENT_LIST_FILE})
    set_tests_properties(builtinwords_spelling PROPERTIES LABELS wordtable)
    return()
endif()

file(READ "${SOURCE_DIR}/words/builtinwords.h" header)
if(NOT header MATCHES "kWordCount = ([0-9]+)")
    message(FATAL_ERROR "the table size was not found in words/builtinwords.h")
endif()
set(expected ${CMAKE_MATCH_1})

# The entries are the string literals inside the initialiser of the table.
file(READ "${SOURCE_DIR}/words/builtinwordtable.cpp" source)
string(FIND "${source}" "std::to_array" start)
if(start EQUAL -1)
    message(FATAL_ERROR "the table's initialiser was not found in words/builtinwordtable.cpp")
endif()
string(SUBSTRING "${source}" ${start} -1 body)
string(REGEX MATCHALL "\"[^\"\n]*\"" literals "${body}")
list(LENGTH literals found)
if(NOT found EQUAL expected)
    message(FATAL_ERROR "found ${found} entries in the table instead of ${expected}")
endif()

set(words "")
set(unusable "")
foreach(literal IN LISTS literals)
    string(REPLACE "\"" "" entry "${literal}")
    if(NOT entry MATCHES "^[A-Z]+$")
        list(APPEND unusable "'${entry}'")
    endif()
    string(TOLOWER "${entry}" word)
    string(APPEND words "${word}\n")
endforeach()
if(unusable)
    list(JOIN unusable " " unusable)
    message(FATAL_ERROR "entries that are not one word in capitals A-Z: ${unusable}")
endif()

find_program(HUNSPELL hunspell)
if(NOT HUNSPELL)
    message(FATAL_ERROR "hunspell is not installed (Debian packages hunspell and hunspell-it)")
endif()
set(list_file "${WORK_DIR}/builtinwords_spelling.txt")
file(WRITE "${list_file}" "${words}")
execute_process(COMMAND ${HUNSPELL} -d it_IT -l
    INPUT_FILE "${list_file}"
    OUTPUT_VARIABLE flagged
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR errors)
    message(FATAL_ERROR "hunspell -d it_IT failed (${result}): ${errors}")
endif()
string(STRIP "${flagged}" flagged)
if(flagged)
    string(REPLACE "\n" " " flagged "${flagged}")
    message(FATAL_ERROR "hunspell flags these entries of the table: ${flagged}")
endif()
message(STATUS "hunspell accepts all ${found} entries of the table")
