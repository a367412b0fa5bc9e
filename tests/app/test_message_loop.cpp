// The message loop's shape, driven by a scripted game on the headless back end.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/app.h"
#include "game/game.h"
#include "gfx/display.h"
#include "input/input.h"
#include "platform/headless/headless.h"

namespace {

// What the stand-in game does at each call, and what it saw.
struct scripted_game {
    int init_result = 1;
    std::function<void()> on_init;
    std::function<int(int frame)> on_frame;  // returns game_main's result
    std::vector<std::string> calls;
    int frames = 0;
};
scripted_game script;

}  // namespace

int game_init() {
    script.calls.push_back("init");
    if (script.on_init) script.on_init();
    return script.init_result;
}

int game_main() {
    ++script.frames;
    script.calls.push_back("frame");
    return script.on_frame ? script.on_frame(script.frames) : 1;
}

int game_shutdown() {
    script.calls.push_back("shutdown");
    return 1;
}

void game_post_close_request() { plat_post_message(main_window, PLAT_WM_DESTROY, 0, 0); }

namespace {

class MessageLoop : public ::testing::Test {
protected:
    void SetUp() override {
        headless_reset();
        script = scripted_game{};
        main_window = nullptr;
    }
};

TEST_F(MessageLoop, WindowProcHandlesItsThreeMessagesAndPostsQuitOnDestroy) {
    EXPECT_EQ(window_proc(nullptr, PLAT_WM_CREATE, 0, 0), 0);
    EXPECT_EQ(window_proc(nullptr, PLAT_WM_PAINT, 0, 0), 0);
    plat_message message{};
    EXPECT_EQ(plat_peek_message(&message), 0);
    EXPECT_EQ(window_proc(nullptr, PLAT_WM_DESTROY, 0, 0), 0);
    ASSERT_EQ(plat_peek_message(&message), 1);
    EXPECT_EQ(message.message, PLAT_WM_QUIT);
    EXPECT_EQ(message.wparam, 0u);
}

TEST_F(MessageLoop, CreatesTheTitledWindowAndRunsFramesWithoutMessages) {
    script.on_frame = [](int frame) {
        EXPECT_STREQ(plat_window_title(main_window), "Lumo Game Console");
        EXPECT_EQ(app_instance, plat_get_instance());
        // The start-up opened the devices the game draws, plays and reads with.
        EXPECT_NE(back_surface, nullptr);
        EXPECT_NE(display_clipper, nullptr);
        EXPECT_NE(mouse_device, nullptr);
        EXPECT_NE(keyboard_device, nullptr);
        return frame < 5 ? 1 : 0;
    };
    EXPECT_EQ(app_main(plat_get_instance()), 0);
    EXPECT_EQ(script.frames, 5);
    EXPECT_EQ(script.calls.front(), "init");
    EXPECT_EQ(script.calls.back(), "shutdown");
    // Shut down in order after the game's own shut-down.
    EXPECT_EQ(main_window, nullptr);
    EXPECT_EQ(back_surface, nullptr);
    EXPECT_EQ(mouse_device, nullptr);
}

// The window carries the icon picture the program gave (the desktop program
// gives the generated one); a picture without pixels is no icon.
TEST_F(MessageLoop, TheWindowCarriesTheIconItWasGiven) {
    const uint32_t pixels[4] = {0, 0xFF102030u, 0xFF405060u, 0};
    const plat_icon good{2, 2, pixels}, empty{2, 2, nullptr};
    const struct {
        const plat_icon* given;
        const plat_icon* expected;
    } cases[] = {{&good, &good}, {&empty, nullptr}, {nullptr, nullptr}};
    for (const auto& c : cases) {
        plat_quit();
        app_window_icon = c.given;
        const plat_icon* seen = &empty;
        script = {};
        script.on_frame = [&seen](int) {
            seen = plat_window_icon(main_window);
            return 0;
        };
        app_main(plat_get_instance());
        EXPECT_EQ(seen, c.expected);
    }
    app_window_icon = nullptr;
}

TEST_F(MessageLoop, WaitingMessageIsHandledBeforeThatPassesFrame) {
    // A close request waits before the first pass: the pass dispatches it
    // (the window procedure posts the quit message) and only then runs its frame.
    script.on_init = [] { game_post_close_request(); };
    bool quit_was_queued_in_first_frame = false;
    script.on_frame = [&](int frame) {
        if (frame == 1) {
            plat_message message{};
            quit_was_queued_in_first_frame =
                plat_peek_message(&message) == 1 && message.message == PLAT_WM_QUIT;
            plat_post_quit_message(0);  // put it back for the loop
        }
        return 1;
    };
    EXPECT_EQ(app_main(plat_get_instance()), 0);
    EXPECT_TRUE(quit_was_queued_in_first_frame);
    EXPECT_EQ(script.frames, 1);
}

TEST_F(MessageLoop, CloseRequestDuringAFrameEndsTheLoopTwoPassesLater) {
    for (int request_frame : {1, 3, 10}) {
        SetUp();
        script.on_frame = [request_frame](int frame) {
            if (frame == request_frame) game_post_close_request();
            return 1;
        };
        EXPECT_EQ(app_main(plat_get_instance()), 0);
        // The next pass dispatches the request and still runs its frame; the
        // pass after that retrieves the quit message and leaves before its frame.
        EXPECT_EQ(script.frames, request_frame + 1) << "request in frame " << request_frame;
    }
}

TEST_F(MessageLoop, MessagesPostedBeforeTheQuitAreHandledFirst) {
    script.on_frame = [](int frame) {
        if (frame == 1) {
            game_post_close_request();
            plat_post_message(main_window, PLAT_WM_PAINT, 0, 0);
            plat_post_message(main_window, PLAT_WM_PAINT, 0, 0);
        }
        return 1;
    };
    app_main(plat_get_instance());
    // Pass 2: destroy (quit queued behind the two paints); passes 3, 4: paints;
    // pass 5: quit, no frame.
    EXPECT_EQ(script.frames, 4);
}

TEST_F(MessageLoop, ExitCodeIsTheQuitMessagesParameter) {
    script.on_frame = [](int) {
        plat_post_quit_message(3);
        return 1;
    };
    EXPECT_EQ(app_main(plat_get_instance()), 3);
    EXPECT_EQ(script.frames, 1);
}

TEST_F(MessageLoop, FailedInitSkipsTheLoopButStillShutsDown) {
    script.init_result = 0;
    EXPECT_EQ(app_main(plat_get_instance()), 0);
    EXPECT_EQ(script.calls, (std::vector<std::string>{"init", "shutdown"}));
}

TEST_F(MessageLoop, FailedClassRegistrationCallsNoGameOperation) {
    plat_window_class taken{};
    taken.class_name = "DIRIVUDIV";
    taken.proc = window_proc;
    ASSERT_EQ(plat_register_class(&taken), PLAT_OK);
    EXPECT_EQ(app_main(plat_get_instance()), 0);
    EXPECT_TRUE(script.calls.empty());
    EXPECT_EQ(main_window, nullptr);
}

}  // namespace
