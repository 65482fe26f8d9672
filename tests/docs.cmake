# The documents' links: every relative link and #anchor of README.md and
# docs/*.md must lead to a file of the tree, or to a heading as GitHub
# names it (remark-validate-links, from tests/web/package-lock.json, which
# scripts/web-node installs into the cache). Offline: links to other sites
# are not followed. The same file runs as the test script (cmake -P).

if(NOT CMAKE_SCRIPT_MODE_FILE)
    add_test(NAME docs_links
        COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -P ${CMAKE_CURRENT_LIST_FILE})
    set_tests_properties(docs_links PROPERTIES LABELS docs)
    return()
endif()

execute_process(COMMAND "${SOURCE_DIR}/scripts/web-node" --modules
    RESULT_VARIABLE result OUTPUT_VARIABLE modules ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "scripts/web-node --modules failed (${result}): ${output}")
endif()
string(REGEX MATCH "[^\n]+\n?$" modules "${modules}")
string(STRIP "${modules}" modules)

file(GLOB documents RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/docs/*.md")
list(SORT documents)
# No configuration file or ignore file of the tree is read, no repository
# is looked up (repository:false): a link is a path here or an error.
# --frail turns every warning (a missing file or heading) into failure.
execute_process(COMMAND node "${modules}/remark-cli/cli.js"
        --no-config --no-ignore --no-color --frail --no-stdout
        --use "${modules}/remark-validate-links/index.js=repository:false"
        README.md ${documents}
    WORKING_DIRECTORY "${SOURCE_DIR}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
message(NOTICE "${output}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "a link of README.md or docs/ leads nowhere (remark-validate-links, above)")
endif()
message(STATUS "every relative link and anchor of README.md and docs/ resolves")
