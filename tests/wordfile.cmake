# The word-file reader's messages, beside its test program; its fuzz run is
# in fuzz.cmake, beside the engine's, and its benchmark in bench.cmake.

# The word-file messages as texts, and their box on the smallest screen the
# game is played on: the offscreen platform set up as one 1024 x 768 screen.
ombrastro_add_test(tst_wordfilemessages LABELS widget LIBS ombrastro_ui)
set(small_screen_env ${OMBRASTRO_TEST_ENV})
list(FILTER small_screen_env EXCLUDE REGEX "^QT_QPA_PLATFORM=")
list(APPEND small_screen_env
    # Without a drive: a colon would end the path among the platform's options;
    # Wine finds it on the current drive.
    "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/data/screen-1024x768.json")
set_tests_properties(tst_wordfilemessages PROPERTIES ENVIRONMENT "${small_screen_env}")
