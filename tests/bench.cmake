# Benchmark programs: built with the tests, never registered with CTest, since
# timings are measured, not tested. scripts/bench runs them on an optimised
# build without sanitizers, under Xvfb.

# Timestamps the map of a program's first window, watching the X server.
add_executable(bench_startup ${CMAKE_CURRENT_SOURCE_DIR}/bench/bench_startup.cpp)
target_link_libraries(bench_startup PRIVATE PkgConfig::XCB ombrastro_build_flags)

# Opening times, key locks and memory of the windows, in process.
qt_add_executable(bench_windows ${CMAKE_CURRENT_SOURCE_DIR}/bench/bench_windows.cpp)
target_link_libraries(bench_windows PRIVATE ombrastro_app ombrastro_build_flags)
target_include_directories(bench_windows PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/bench)

# Reading the word sources into the word list, with QBENCHMARK.
qt_add_executable(bench_words ${CMAKE_CURRENT_SOURCE_DIR}/bench/bench_words.cpp)
target_link_libraries(bench_words PRIVATE Qt6::Test ombrastro_words ombrastro_build_flags)
target_include_directories(bench_words PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/bench)
