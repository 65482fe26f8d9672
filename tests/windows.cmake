# Widget tests of the windows, on the offscreen platform.
ombrastro_add_test(tst_gamewindow LIBS ombrastro_ui)
ombrastro_add_test(tst_navigation LIBS ombrastro_app)
ombrastro_add_test(tst_accessibility LIBS ombrastro_ui)
