# The real program on a private X server, driven by xdotool.
add_test(NAME e2e_play
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-xserver -- ${CMAKE_CURRENT_SOURCE_DIR}/e2e/run.sh $<TARGET_FILE:ombrastro>)
set_tests_properties(e2e_play PROPERTIES
    ENVIRONMENT "${OMBRASTRO_TEST_ENV}"
    TIMEOUT 120
    LABELS e2e)

# Word-file messages over their windows, under a window manager (openbox)
# that places every new window.
add_test(NAME e2e_placement
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-xserver -- ${CMAKE_CURRENT_SOURCE_DIR}/e2e/placement.sh $<TARGET_FILE:ombrastro>)
set_tests_properties(e2e_placement PROPERTIES
    ENVIRONMENT "${OMBRASTRO_TEST_ENV}"
    TIMEOUT 120
    LABELS e2e)
