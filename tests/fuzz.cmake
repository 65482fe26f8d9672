# The fuzz runs of the engine and the word-file reader.
#
# The fuzz targets need clang's libFuzzer while the project builds with the
# default compiler, so each test configures and builds a small project of its
# own under the build tree (one tree per target, so that the two may run at
# the same time), then lets its target run on random bytes for a while. The
# committed seeds, the inputs of former findings among them, run first.
function(ombrastro_add_fuzz_test name)
    cmake_parse_arguments(ARG "" "TARGET;CORPUS" "" ${ARGN})
    add_test(NAME ${name}
        COMMAND ${CMAKE_COMMAND}
            -DFUZZ_SOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}/fuzz
            -DFUZZ_BINARY_DIR=${CMAKE_CURRENT_BINARY_DIR}/fuzz/${ARG_CORPUS}
            -DFUZZ_TARGET=${ARG_TARGET}
            -DFUZZ_CORPUS=${ARG_CORPUS}
            -DPROJECT_ROOT=${PROJECT_SOURCE_DIR}
            -DQt6_DIR=${Qt6_DIR}
            -DFUZZ_SECONDS=20
            -P ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/run.cmake)
    set_tests_properties(${name} PROPERTIES TIMEOUT 280 LABELS fuzz)
endfunction()

ombrastro_add_fuzz_test(wordfile_fuzz TARGET fuzz_wordfile CORPUS wordfile)
ombrastro_add_fuzz_test(game_fuzz TARGET fuzz_game CORPUS game)
