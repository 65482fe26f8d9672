# The soak run: random clicks and key presses over every window on a private
# Xvfb, for a bounded time, under the same sanitizers as every test.
qt_add_executable(soak
    ${CMAKE_CURRENT_SOURCE_DIR}/soak/soak.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/soak/gamewatcher.cpp ${CMAKE_CURRENT_SOURCE_DIR}/soak/gamewatcher.h
    ${CMAKE_CURRENT_SOURCE_DIR}/soak/soakchecks.cpp ${CMAKE_CURRENT_SOURCE_DIR}/soak/soakchecks.h)
target_link_libraries(soak PRIVATE ombrastro_app Qt6::Test PkgConfig::XCB ombrastro_build_flags)
target_include_directories(soak PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_definitions(soak PRIVATE SOAK_WORD_FOLDER="${CMAKE_CURRENT_SOURCE_DIR}/soak")
add_test(NAME soak COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-xserver -- $<TARGET_FILE:soak> 35)
# The program draws on the X server started for it, not offscreen.
set(soak_env ${OMBRASTRO_TEST_ENV})
list(FILTER soak_env EXCLUDE REGEX "^QT_QPA_PLATFORM=")
set_tests_properties(soak PROPERTIES ENVIRONMENT "${soak_env}" TIMEOUT 120 LABELS e2e)
