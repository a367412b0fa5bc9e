// The window and display that test programs open, made the way the program
// makes its own, on the headless back end.
#pragma once

#include <gtest/gtest.h>

#include "gfx/display.h"
#include "platform/headless/headless.h"
#include "platform/window.h"

// The one window (the display and the devices hand it to the platform),
// stored in main_window. Call after headless_reset(), which forgets any earlier one.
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

// A fresh window and the 640 × 480 × 8 display, with the game's
// one-rectangle clipper on the back surface when `clipper` is set (without
// it, blits reaching past the edge are refused).
inline void open_test_display(bool clipper) {
    headless_reset();
    ASSERT_NE(open_test_window(), nullptr);
    ASSERT_EQ(display_init(640, 480, 8), 1);
    if (clipper) {
        const plat_rect screen{0, 0, 640, 480};
        display_clipper = surface_attach_clipper(back_surface, 1, &screen);
        ASSERT_NE(display_clipper, nullptr);
    }
}

inline void close_test_display() {
    display_shutdown();
    plat_quit();
    main_window = nullptr;
}

// Opens the test display once for the whole program, with or without the
// game's clipper.
class test_display_environment : public ::testing::Environment {
public:
    explicit test_display_environment(bool clipper) : clipper_(clipper) {}
    void SetUp() override { open_test_display(clipper_); }
    void TearDown() override { close_test_display(); }

private:
    bool clipper_;
};
