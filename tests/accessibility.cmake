# The accessibility check: the real program on a private Xvfb, read and
# pressed through the AT-SPI bus by Debian's Python bindings, as a screen
# reader would. It runs the sanitizer build of the program too.
add_test(NAME accessibility
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-xserver --
            /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/accessibility/accessibility_test.py
            $<TARGET_FILE:ombrastro>)
set(accessibility_env ${OMBRASTRO_TEST_ENV})
list(FILTER accessibility_env EXCLUDE REGEX "^QT_QPA_PLATFORM=")
set_tests_properties(accessibility PROPERTIES
    ENVIRONMENT "${accessibility_env}" TIMEOUT 90 SKIP_RETURN_CODE 77 LABELS screenreader)

# The screen-reader check: Orca reads a whole game played with the keyboard
# on the real program.
add_test(NAME screenreader
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-xserver --
            /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/accessibility/screenreader_test.py
            $<TARGET_FILE:ombrastro>)
set_tests_properties(screenreader PROPERTIES
    ENVIRONMENT "${accessibility_env}" TIMEOUT 120 SKIP_RETURN_CODE 77 LABELS screenreader)
