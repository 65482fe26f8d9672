# The word-file reader's benchmark and fuzz run, beside its test program.

# The benchmark and the fuzzer are left out with the other system checks.
if(OMBRASTRO_SYSTEM_TESTS)
    # Timings are measured, not tested: bench_words is built but not registered
    # with CTest. Run it on an optimised build without sanitizers.
    qt_add_executable(bench_words bench/bench_words.cpp)
    target_link_libraries(bench_words PRIVATE Qt6::Test ombrastro_words ombrastro_build_flags)
    target_include_directories(bench_words PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/bench)

    # The fuzz target needs clang's libFuzzer while the project builds with the
    # default compiler, so the test configures and builds a small project of its
    # own under the build tree, then lets it run on random bytes for a while.
    add_test(NAME wordfile_fuzz
        COMMAND ${CMAKE_COMMAND}
            -DFUZZ_SOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}/fuzz
            -DFUZZ_BINARY_DIR=${CMAKE_CURRENT_BINARY_DIR}/fuzz
            -DPROJECT_ROOT=${PROJECT_SOURCE_DIR}
            -DQt6_DIR=${Qt6_DIR}
            -DFUZZ_SECONDS=20
            -P ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/run.cmake)
    set_tests_properties(wordfile_fuzz PROPERTIES TIMEOUT 280)
endif()

# The word-file messages as texts, and their box on the smallest screen the
# game is played on: the offscreen platform set up as one 1024 x 768 screen.
ombrastro_add_test(tst_wordfilemessages LIBS ombrastro_app)
set(small_screen_env ${OMBRASTRO_TEST_ENV})
list(FILTER small_screen_env EXCLUDE REGEX "^QT_QPA_PLATFORM=")
list(APPEND small_screen_env
    "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/data/screen-1024x768.json")
set_tests_properties(tst_wordfilemessages PROPERTIES ENVIRONMENT "${small_screen_env}")
