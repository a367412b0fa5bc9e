#include "game/assets.h"

#include <cstddef>

#include "gfx/palette.h"
#include "gfx/random.h"
#include "platform/window.h"
#include "sound/sound.h"

int32_t snd_intro = -1;
int32_t snd_music = -1;
int32_t snd_burst = -1;
int32_t snd_launch = -1;
int32_t snd_level = -1;
int32_t snd_hit = -1;
int32_t snd_hit_alt = -1;
int32_t snd_mini_hit = -1;
int32_t snd_escape = -1;
int32_t snd_mini_escape = -1;

bmp_file asset_bitmap{};

bob fire_sprite{};
bob wave_sprite{};
bob title_sprite{};
bob background_sprite{};
bob grumbo_master{};
bob grumbos[GRUMBO_SLOTS]{};
bob minis[GRUMBO_SLOTS]{};
bob missiles[MISSILE_COUNT]{};
bob crosshair{};

namespace {

// Every game sprite's frames are in system memory.
constexpr int32_t SPRITE_MEMORY = static_cast<int32_t>(PLAT_CAPS_SYSTEMMEMORY);
// Pause the background loader makes after each failed step.
constexpr uint32_t BACKGROUND_FAIL_PAUSE_MS = 5000;
// Volume (0–100) of the three screams; rates of the mini scream and the laugh.
constexpr int32_t SCREAM_VOLUME = 90;
constexpr int32_t MINI_SCREAM_RATE = 22000;
constexpr int32_t LAUGH_RATE = 5000;
// The minis wait this far above the screen until the rules bring them in.
constexpr int32_t MINI_START_Y = -50;
// Range of the minis' random starting x.
constexpr int32_t MINI_START_X_RANGE = 600;

template <std::size_t N>
int32_t define_anim(bob* sprite, int32_t slot, const int32_t (&frames)[N]) {
    return bob_define_anim(sprite, slot, static_cast<int32_t>(N), frames);
}

// Volume and rate changes skip a sound that failed to load, like game_sound_play.
void set_volume(int32_t id, int32_t volume) {
    if (id >= 0) sound_set_volume(id, volume);
}
void set_rate(int32_t id, int32_t rate) {
    if (id >= 0) sound_set_frequency(id, rate);
}

// Loads an image into asset_bitmap; 1 when it holds pixels to copy frames
// from. A file that fails leaves the record empty, so its sprite keeps
// unfilled frames and the game goes on without the picture.
int32_t load_sheet(const char* file_name) {
    bmp_file_unload(&asset_bitmap);
    return bmp_file_load(&asset_bitmap, file_name) == 1 && asset_bitmap.pixels != nullptr;
}

// Copies frames 0 to count − 1 from a sheet of `columns` cells per row;
// 1 only if every frame was copied.
int32_t load_frames(bob* sprite, int32_t count, int32_t columns) {
    int32_t all = 1;
    for (int32_t i = 0; i < count; ++i) {
        if (!bob_load_frame(sprite, &asset_bitmap, i, i % columns, i / columns, LOAD_BY_CELL))
            all = 0;
    }
    return all;
}

// The palette of an image that failed to load is stale; leave the screen's as it is.
void install_palette(int32_t loaded) {
    if (loaded) palette_set_all(asset_bitmap.palette_entries);
}

}  // namespace

int game_sound_play(int32_t id, int32_t flags) {
    if (id < 0) return 1;
    return sound_play(id, flags);
}

int game_load_sounds() {
    snd_intro = sound_load_wav("intro.wav", SOUND_CTRL_DEFAULT);
    snd_music = sound_load_wav("ice2.wav", SOUND_CTRL_DEFAULT);
    snd_burst = sound_load_wav("Expl2.wav", SOUND_CTRL_DEFAULT);
    snd_launch = sound_load_wav("Launch.wav", SOUND_CTRL_DEFAULT);
    snd_level = sound_load_wav("LT.wav", SOUND_CTRL_DEFAULT);
    snd_hit = sound_load_wav("scream2.wav", SOUND_CTRL_DEFAULT);
    set_volume(snd_hit, SCREAM_VOLUME);
    snd_hit_alt = sound_load_wav("scream2b.wav", SOUND_CTRL_DEFAULT);
    set_volume(snd_hit_alt, SCREAM_VOLUME);
    snd_mini_hit = sound_load_wav("scream3.wav", SOUND_CTRL_DEFAULT);
    set_volume(snd_mini_hit, SCREAM_VOLUME);
    set_rate(snd_mini_hit, MINI_SCREAM_RATE);
    snd_escape = sound_load_wav("grumbo_laugh1.wav", SOUND_CTRL_DEFAULT);
    set_rate(snd_escape, LAUGH_RATE);
    snd_mini_escape = sound_load_wav("grumbo_laugh2.wav", SOUND_CTRL_DEFAULT);
    return 1;
}

int game_load_title_sprites() {
    int32_t loaded = load_sheet("Fire.bmp");
    bob_create(&fire_sprite, 0, 0, 84, 88, 6, BOB_SHOWN | BOB_PLAY_SEQUENCES, SPRITE_MEMORY);
    if (loaded) load_frames(&fire_sprite, 6, 3);
    define_anim(&fire_sprite, ANIM_FIRE, SEQ_FIRE);
    bob_select_anim(&fire_sprite, ANIM_FIRE);
    bob_set_anim_period(&fire_sprite, 3);
    install_palette(loaded);
    bmp_file_unload(&asset_bitmap);

    loaded = load_sheet("grumbo_wave.bmp");
    bob_create(&wave_sprite, 0, 0, 140, 198, 2, BOB_SHOWN | BOB_CYCLE_FRAMES, SPRITE_MEMORY);
    if (loaded) load_frames(&wave_sprite, 2, 2);
    bob_set_anim_period(&wave_sprite, 1);
    bmp_file_unload(&asset_bitmap);

    loaded = load_sheet("title2.bmp");
    bob_create(&title_sprite, 0, 0, 200, 74, 1, BOB_SHOWN | BOB_STILL, SPRITE_MEMORY);
    if (loaded) load_frames(&title_sprite, 1, 1);
    bmp_file_unload(&asset_bitmap);
    return 1;
}

int game_load_background() {
    int32_t loaded = load_sheet("grumbo_back.bmp");
    if (!bob_create(&background_sprite, 0, 0, 318, 198, 1, BOB_SHOWN | BOB_STILL,
                    SPRITE_MEMORY))
        plat_sleep(BACKGROUND_FAIL_PAUSE_MS);
    // A missing file counts as a failed frame copy: same pause, then go on.
    if (!loaded || !load_frames(&background_sprite, 1, 1)) plat_sleep(BACKGROUND_FAIL_PAUSE_MS);
    bob_set_position(&background_sprite, 0, 0);
    bmp_file_unload(&asset_bitmap);
    return 1;
}

int game_load_grumbo_master() {
    int32_t loaded = load_sheet("grumbo.bmp");
    bob_create(&grumbo_master, 0, 0, 42, 28, 20, BOB_WRAP_X | BOB_SHOWN | BOB_PLAY_SEQUENCES,
               SPRITE_MEMORY);
    if (loaded) load_frames(&grumbo_master, 20, 4);
    grumbo_master.status = GRUMBO_IDLE;
    install_palette(loaded);
    bmp_file_unload(&asset_bitmap);
    return 1;
}

int game_create_grumbos() {
    for (bob& g : grumbos) {
        bob_share_frames(&grumbo_master, &g);
        define_anim(&g, ANIM_WALK, SEQ_WALK);
        define_anim(&g, ANIM_KNOCKED, SEQ_KNOCKED);
        g.status = GRUMBO_IDLE;
        bob_set_anim_period(&g, 3);
        g.vel_x = 0;
        g.vel_y = 0;
    }
    return 1;
}

int game_create_minis() {
    for (bob& m : minis) {
        bob_share_frames(&grumbo_master, &m);
        define_anim(&m, ANIM_WALK, SEQ_WALK);
        define_anim(&m, ANIM_KNOCKED, SEQ_KNOCKED);
        define_anim(&m, ANIM_FLUNG, SEQ_FLUNG);
        define_anim(&m, ANIM_SHRINK, SEQ_SHRINK);
        m.status = MINI_IDLE;
        bob_set_anim_period(&m, 3);
        bob_set_position(&m, random_next() % MINI_START_X_RANGE, MINI_START_Y);
        m.vel_x = 0;
        m.vel_y = 0;
    }
    return 1;
}

int game_load_missiles() {
    int32_t loaded = load_sheet("nuke.bmp");
    for (bob& m : missiles) {
        bob_create(&m, 0, 0, 42, 36, 13, BOB_WRAP_X | BOB_SHOWN | BOB_PLAY_SEQUENCES,
                   SPRITE_MEMORY);
        if (loaded) load_frames(&m, 13, 6);
        define_anim(&m, ANIM_MISSILE, SEQ_MISSILE);
        define_anim(&m, ANIM_BURST, SEQ_BURST);
        m.status = MISSILE_STATE_READY;
        bob_set_anim_period(&m, 3);
        bob_set_position(&m, 320, 0);
        bob_select_anim(&m, ANIM_MISSILE);
        m.vel_x = 0;
        m.vel_y = 0;
    }
    // The last palette installed: the one play runs with.
    install_palette(loaded);
    bmp_file_unload(&asset_bitmap);
    return 1;
}

int game_load_crosshair() {
    int32_t loaded = load_sheet("nuke_cam.bmp");
    bob_create(&crosshair, 0, 0, 30, 24, 15, BOB_REBOUND | BOB_SHOWN | BOB_PLAY_SEQUENCES,
               SPRITE_MEMORY);
    if (loaded) load_frames(&crosshair, 15, 5);
    bob_set_anim_period(&crosshair, 1);
    bob_set_position(&crosshair, 320, 240);
    define_anim(&crosshair, ANIM_AIM, SEQ_AIM);
    define_anim(&crosshair, ANIM_AIM_FIRE, SEQ_AIM_FIRE);
    bob_select_anim(&crosshair, ANIM_AIM);
    bob_animate(&crosshair);
    crosshair.vel_x = 0;
    crosshair.vel_y = 0;
    bmp_file_unload(&asset_bitmap);
    return 1;
}

int game_destroy_grumbos() {
    // Sharers first: the master owns the frames they point at.
    for (int32_t i = 0; i < GRUMBO_SLOTS; ++i) {
        bob_destroy_shared(&grumbos[i]);
        bob_destroy_shared(&minis[i]);
    }
    bob_destroy_shared(&grumbo_master);
    return 1;
}

int game_destroy_missiles() {
    for (bob& m : missiles) bob_destroy(&m);
    return 1;
}
