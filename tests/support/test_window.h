// The one window a test program needs (the display and the devices hand it
// to the platform), made the way the program makes its own and stored in
// main_window. Call after headless_reset(), which forgets any earlier one.
#pragma once

#include <gtest/gtest.h>

#include "platform/window.h"

inline plat_window* open_test_window() {
    plat_window_class window_class{};
    window_class.proc = plat_default_window_proc;
    window_class.class_name = "GRUMBOTEST";
    EXPECT_EQ(plat_register_class(&window_class), PLAT_OK);
    main_window = plat_create_window(0, "GRUMBOTEST", "test", PLAT_WS_POPUP, 0, 0, 640, 480,
                                     plat_get_instance());
    EXPECT_NE(main_window, nullptr);
    return main_window;
}
