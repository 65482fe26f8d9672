# The pictures and the icon are read back with giflib and checked for their
# format and drawing (tst_artwork, tst_programicon); the generator must
# reproduce the committed files.
find_package(GIF REQUIRED)
string(JOIN "," icon_sizes ${OMBRASTRO_ICON_SIZES})
foreach(test IN ITEMS tst_artwork tst_programicon)
    target_link_libraries(${test} PRIVATE GIF::GIF Qt6::Gui)
    target_compile_definitions(${test} PRIVATE
        ASSETS_DIR="${OMBRASTRO_TEST_ROOT}${PROJECT_SOURCE_DIR}/assets"
        OMBRASTRO_ICON_SIZES=${icon_sizes})
endforeach()

# The generator is built only when asked (OMBRASTRO_ARTWORK_TOOLS, on in the
# test build). It draws the icon at the desktop's sizes and the web page's.
if(TARGET ombrastro-artwork)
    add_test(NAME artwork_reproducible
        COMMAND ${CMAKE_COMMAND}
            -DGENERATOR=$<TARGET_FILE:ombrastro-artwork>
            -DASSETS_DIR=${PROJECT_SOURCE_DIR}/assets
            -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/artwork-regenerated
            "-DICON_SIZES=${OMBRASTRO_ICON_SIZES};${OMBRASTRO_WEB_ICON_SIZES}"
            -P ${PROJECT_SOURCE_DIR}/tools/compareassets.cmake)
    set_tests_properties(artwork_reproducible PROPERTIES ENVIRONMENT "${OMBRASTRO_TEST_ENV}" LABELS artwork)
endif()

# The pictures on a desktop scaled to 200 %: a game window at a device pixel
# ratio of 2 must show them scaled straight to its device pixels.
ombrastro_add_test(tst_hidpi LABELS widget LIBS ombrastro_ui)
set_tests_properties(tst_hidpi PROPERTIES ENVIRONMENT "${OMBRASTRO_TEST_ENV};QT_SCALE_FACTOR=2")
