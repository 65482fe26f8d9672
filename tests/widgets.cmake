# Widget tests of the windows, on the offscreen platform.
ombrastro_add_test(tst_gamewindow LABELS widget LIBS ombrastro_ui)
ombrastro_add_test(tst_gamewindowdesign LABELS widget LIBS ombrastro_ui)
# The game windows in the touch design, upright and on its side.
ombrastro_add_test(tst_gamewindowtouch LABELS widget LIBS ombrastro_ui)
ombrastro_add_test(tst_navigation LABELS widget LIBS ombrastro_app)
ombrastro_add_test(tst_wordfilewindows LABELS widget LIBS ombrastro_app)
# The player's own word file and the file named on the command line.
ombrastro_add_test(tst_ownwords LABELS widget LIBS ombrastro_app SOURCES ownwordstesting.h)
ombrastro_add_test(tst_ownwordfile LABELS widget LIBS ombrastro_app SOURCES ownwordstesting.h)
# The window where a player in a web page writes their own list.
ombrastro_add_test(tst_ownwordswindow LABELS widget LIBS ombrastro_ownwords ombrastro_ui)
# The command line, on the built program run without a display.
ombrastro_add_test(tst_commandline LABELS widget LIBS ombrastro_app)
add_dependencies(tst_commandline ombrastro)
target_compile_definitions(tst_commandline PRIVATE
    OMBRASTRO_PROGRAM="${OMBRASTRO_TEST_ROOT}$<TARGET_FILE:ombrastro>"
    EXPECTED_VERSION="${PROJECT_VERSION}")
# What a screen reader is told, and where the focus goes during a guess.
ombrastro_add_test(tst_accessibility LABELS widget LIBS ombrastro_ui)
# The links that give a list or a word to others: their encoding, and what
# an opened link brings.
ombrastro_add_test(tst_sharedlink LABELS unit LIBS ombrastro_links ombrastro_zlib)
# The windows that make a link, and the game that an opened link plays.
ombrastro_add_test(tst_sharing LABELS widget LIBS ombrastro_app SOURCES guidetesting.h)
# The touch design of the start window, Inser and the messages, on the
# screens of phones and tablets, upright and on their side.
ombrastro_add_test(tst_starttouch LABELS widget LIBS ombrastro_ui SCREENS screens-touch.json)
# The program's own windows in their design and in the touch design.
ombrastro_add_test(tst_ownwindowsdesign LABELS widget LIBS ombrastro_app SOURCES guidetesting.h)
