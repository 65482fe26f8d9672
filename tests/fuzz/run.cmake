# Configures the fuzz project with clang and builds FUZZ_TARGET in it, then
# runs it for FUZZ_SECONDS on a copy of its seed corpus, corpus/FUZZ_CORPUS
# (the fuzzer adds to its corpus folder, and the committed seeds must stay as
# they are). Each target has its own FUZZ_BINARY_DIR, so that two runs never
# share a build tree.
foreach(var FUZZ_SOURCE_DIR FUZZ_BINARY_DIR FUZZ_TARGET FUZZ_CORPUS PROJECT_ROOT FUZZ_SECONDS)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "run.cmake needs -D${var}=...")
    endif()
endforeach()

find_program(CLANGXX clang++)
if(NOT CLANGXX)
    message(FATAL_ERROR "clang++ not found: install the Debian packages clang and libclang-rt-14-dev")
endif()

set(build "${FUZZ_BINARY_DIR}/build")
set(qt_hint)
if(Qt6_DIR)
    set(qt_hint "-DQt6_DIR=${Qt6_DIR}")
endif()

execute_process(
    COMMAND ${CMAKE_COMMAND} -S "${FUZZ_SOURCE_DIR}" -B "${build}" -G Ninja
            -DCMAKE_CXX_COMPILER=${CLANGXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
            -DOMBRASTRO_ROOT=${PROJECT_ROOT} ${qt_hint}
    RESULT_VARIABLE result)
if(result)
    message(FATAL_ERROR "configuring the fuzzer failed")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} --build "${build}" --target ${FUZZ_TARGET}
                RESULT_VARIABLE result)
if(result)
    message(FATAL_ERROR "building the fuzzer failed")
endif()

set(corpus "${FUZZ_BINARY_DIR}/corpus")
file(REMOVE_RECURSE "${corpus}")
file(COPY "${FUZZ_SOURCE_DIR}/corpus/${FUZZ_CORPUS}/" DESTINATION "${corpus}")

execute_process(
    COMMAND "${build}/${FUZZ_TARGET}" "${corpus}"
            -max_total_time=${FUZZ_SECONDS} -timeout=5 -rss_limit_mb=2048
            -max_len=16384 -print_final_stats=1
            "-artifact_prefix=${FUZZ_BINARY_DIR}/"
    WORKING_DIRECTORY "${FUZZ_BINARY_DIR}"
    RESULT_VARIABLE result)
if(result)
    message(FATAL_ERROR "${FUZZ_TARGET} found a fault (exit ${result}); the input is in ${FUZZ_BINARY_DIR}")
endif()
