// The whole game on the headless back end, played from arbitrary bytes read
// as an input script: mouse motion (small steps and the extremes of 32 bits),
// the button, space, Escape and runs of frames. Every input starts a new game
// on the assets loaded at the first call, and after every frame the rules'
// state is checked: no counter below zero, never more than four missiles in
// the air, every sprite in play showing one of its own frames.
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "game/assets.h"
#include "game/game.h"
#include "game/player.h"
#include "game/waves.h"
#include "input/input.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_input.h"
#include "platform/headless/headless_video.h"
#include "platform/window.h"
#include "sound/sound.h"
#include "start/start.h"

#ifndef GRUMBO_FUZZ_ASSET_DIR
#error "GRUMBO_FUZZ_ASSET_DIR names the folder of the generated assets"
#endif

namespace {

// Frames one input may run: enough for a level to begin and missiles to be
// launched, fall and burst; few, because every frame draws the whole screen.
constexpr int32_t FRAME_BUDGET = 32;
// Flips within one game_main beyond which a title screen is running: space
// ends it, as a player would.
constexpr int32_t TITLE_FLIPS = 3;

void require(bool holds) {
    if (!holds) std::abort();
}

struct script {
    const uint8_t* data;
    size_t size;
    uint8_t byte() {
        if (size == 0) return 0;
        --size;
        return *data++;
    }
    int32_t word() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(byte()) << (8 * i);
        return static_cast<int32_t>(value);
    }
};

int32_t flips_this_frame = 0;

void on_flip(plat_surface*, void*) {
    if (++flips_this_frame == TITLE_FLIPS) headless_set_key(PLAT_VK_SPACE, true);
}

void start_once() {
    std::filesystem::current_path(GRUMBO_FUZZ_ASSET_DIR);
    headless_reset();
    headless_input_reset();
    headless_video_reset();
    headless_audio_reset();
    require(start_init(nullptr) == 1);
    headless_set_key(PLAT_VK_SPACE, true);
    require(game_init() == 1);
    headless_set_key(PLAT_VK_SPACE, false);
    headless_set_flip_hook(on_flip, nullptr);
}

// A new game in the loaded program: the rules and the pools as at start-up.
void new_game() {
    game_rules_reset();
    for (int32_t i = 0; i < GRUMBO_SLOTS; ++i) {
        grumbos[i].status = GRUMBO_IDLE;
        minis[i].status = MINI_IDLE;
    }
    for (bob& m : missiles) m.status = MISSILE_STATE_READY;
    bob_set_position(&crosshair, 320, 240);
    bob_select_anim(&crosshair, ANIM_AIM);
    headless_set_key(PLAT_VK_SPACE, false);
    headless_set_key(PLAT_VK_ESCAPE, false);
    for (int button = 0; button < 4; ++button) headless_input_set_mouse_button(button, false);
    mouse_read();  // drop motion left from the last input
    plat_message message{};
    while (plat_peek_message(&message)) {
    }
    sound_stop_all();
}

void require_frame_in_range(const bob& sprite, int32_t frame_count) {
    require(sprite.current_frame >= 0 && sprite.current_frame < frame_count);
}

void check_state() {
    for (int32_t counter : {level, spawn_clock, spawned_count, wave_size, kills, grumbos_past,
                            hit_ratio, missiles_used, fire_cooldown, speed_grade})
        require(counter >= 0);
    require(spawn_interval > 0);
    require(spawned_count <= wave_size && wave_size <= GRUMBO_SLOTS);
    int32_t in_air = 0;
    for (int32_t j = 0; j < MISSILE_COUNT; ++j) {
        const bob& m = missiles[j];
        require(m.status == MISSILE_STATE_READY || m.status == MISSILE_STATE_FALLING ||
                m.status == MISSILE_STATE_BURSTING);
        require(burst_timer[j] >= 0 && burst_timer[j] <= BURST_FRAMES);
        if (m.status == MISSILE_STATE_READY) continue;
        ++in_air;
        require_frame_in_range(m, m.frame_count);
    }
    require(in_air <= MISSILE_COUNT);
    const int32_t grumbo_frames = grumbo_master.frame_count;
    for (int32_t i = 0; i < GRUMBO_SLOTS; ++i) {
        const bob& g = grumbos[i];
        const bob& m = minis[i];
        require(g.status >= GRUMBO_IDLE && g.status <= GRUMBO_WAITING);
        require(m.status >= MINI_IDLE && m.status <= MINI_SHRINKING);
        require(g.user_counters[0] >= 0 && m.user_counters[0] >= 0);
        if (g.status == GRUMBO_KNOCKED || g.status == GRUMBO_FALLING)
            require_frame_in_range(g, grumbo_frames);
        if (m.status != MINI_IDLE) require_frame_in_range(m, grumbo_frames);
    }
    require_frame_in_range(crosshair, crosshair.frame_count);
    require(crosshair.pos_x >= 0 && crosshair.pos_y >= 0);
}

int32_t extreme(uint8_t choice) {
    constexpr int32_t values[] = {INT32_MIN, INT32_MAX, INT32_MIN + 1, INT32_MAX - 1, -1, 0};
    return values[choice % (sizeof values / sizeof values[0])];
}

void play_frames(int32_t count, int32_t* frames) {
    for (int32_t f = 0; f < count && *frames < FRAME_BUDGET; ++f, ++*frames) {
        flips_this_frame = 0;
        const int32_t go_on = game_main();
        // A title screen ended by the hook leaves space down: let it go.
        headless_set_key(PLAT_VK_SPACE, false);
        check_state();
        if (!go_on) {
            // Escape on a title screen: the program would end here.
            *frames = FRAME_BUDGET;
            return;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool started = false;
    if (!started) {
        start_once();
        started = true;
    }
    new_game();
    script in{data, size};
    int32_t frames = 0;
    while (in.size > 0 && frames < FRAME_BUDGET) {
        const uint8_t op = in.byte();
        switch (op % 8) {
            case 0:
                headless_input_move_mouse(static_cast<int8_t>(in.byte()),
                                          static_cast<int8_t>(in.byte()));
                break;
            case 1:
                headless_input_move_mouse(extreme(in.byte()), extreme(in.byte()));
                break;
            case 2:
                headless_input_move_mouse(in.word(), in.word());
                break;
            case 3:
                headless_input_set_mouse_button(0, (op & 0x80) != 0);
                break;
            case 4:
                headless_set_key(PLAT_VK_SPACE, (op & 0x80) != 0);
                break;
            case 5:
                headless_set_key(PLAT_VK_ESCAPE, (op & 0x80) != 0);
                break;
            default:
                play_frames(1 + in.byte() % 16, &frames);
                break;
        }
    }
    play_frames(FRAME_BUDGET, &frames);
    return 0;
}
