# The built-in word table is generated: tools/wordtable/maketable.py makes
# words/builtinwordtable.cpp from its pool, tools/wordtable/words.txt. The
# generator writes its table into the build folder, which must be the
# committed one to the byte, so that a pool changed without running the
# script again, or a table edited by hand, is found. The same file runs as
# the test script (cmake -P).

if(NOT CMAKE_SCRIPT_MODE_FILE)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    add_test(NAME builtinwords_generated
        COMMAND ${CMAKE_COMMAND}
            -DPYTHON=${Python3_EXECUTABLE}
            -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
            -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/wordtable-generated
            -P ${CMAKE_CURRENT_LIST_FILE})
    set_tests_properties(builtinwords_generated PROPERTIES LABELS wordtable)
    return()
endif()

set(committed "${SOURCE_DIR}/words/builtinwordtable.cpp")
set(made "${WORK_DIR}/builtinwordtable.cpp")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
execute_process(COMMAND "${PYTHON}" "${SOURCE_DIR}/tools/wordtable/maketable.py" --output "${made}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT EXISTS "${made}")
    message(FATAL_ERROR "tools/wordtable/maketable.py made no table (${result}): ${output}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${committed}" "${made}"
    RESULT_VARIABLE different)
if(different)
    # The first differences, as diff shows them.
    execute_process(COMMAND diff -u --label words/builtinwordtable.cpp --label "${made}"
        "${committed}" "${made}" OUTPUT_VARIABLE changes)
    string(SUBSTRING "${changes}" 0 4000 changes)
    message(NOTICE "${changes}")
    message(FATAL_ERROR "words/builtinwordtable.cpp is not what tools/wordtable/maketable.py "
        "makes of tools/wordtable/words.txt: run the script and commit its table")
endif()
message(STATUS "words/builtinwordtable.cpp is what tools/wordtable/maketable.py makes of tools/wordtable/words.txt")
