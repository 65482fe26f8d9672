# The word-file reader's messages, beside its test program; its fuzz run is
# in fuzz.cmake, beside the engine's, and its benchmark in bench.cmake.

# The word-file messages as texts, and their box on the smallest screen the
# game is played on: the offscreen platform set up as one 1024 x 768 screen.
ombrastro_add_test(tst_wordfilemessages LABELS widget LIBS ombrastro_ui SCREENS screen-1024x768.json)
