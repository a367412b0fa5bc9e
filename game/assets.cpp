#include "game/assets.h"

#include <cstddef>
#include <iterator>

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

// Creates a sprite with the sheet's cell size and frame count.
int32_t create_for(bob* sprite, const sheet_layout& sheet, int32_t attributes) {
    return bob_create(sprite, 0, 0, sheet.cell_width, sheet.cell_height, sheet.frames, attributes,
                      SPRITE_MEMORY);
}

// Copies every frame of the sheet, frame i from column i mod columns of row
// i div columns; 1 only if every frame was copied.
int32_t load_frames(bob* sprite, const sheet_layout& sheet) {
    int32_t all = 1;
    for (int32_t i = 0; i < sheet.frames; ++i) {
        if (!bob_load_frame(sprite, &asset_bitmap, i, i % sheet.columns, i / sheet.columns,
                            LOAD_BY_CELL))
            all = 0;
    }
    return all;
}

// Loads a sound the game can play. A readable sound that is not 8-bit mono
// is left out: its bytes would play as loud noise.
int32_t load_sound(const char* file_name) {
    sound_file_facts facts;
    if (sound_wav_describe(file_name, &facts) && !sound_playable(facts)) return -1;
    return sound_load_wav(file_name, SOUND_CTRL_DEFAULT);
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
    // In the order of SOUND_FILES.
    int32_t* const ids[] = {&snd_intro, &snd_music,   &snd_burst,    &snd_launch, &snd_level,
                            &snd_hit,   &snd_hit_alt, &snd_mini_hit, &snd_escape, &snd_mini_escape};
    static_assert(std::size(ids) == std::size(SOUND_FILES));
    for (std::size_t i = 0; i < std::size(ids); ++i) {
        *ids[i] = load_sound(SOUND_FILES[i]);
        if (ids[i] == &snd_hit || ids[i] == &snd_hit_alt || ids[i] == &snd_mini_hit)
            set_volume(*ids[i], SCREAM_VOLUME);
        if (ids[i] == &snd_mini_hit) set_rate(*ids[i], MINI_SCREAM_RATE);
        if (ids[i] == &snd_escape) set_rate(*ids[i], LAUGH_RATE);
    }
    return 1;
}

int game_load_title_sprites() {
    int32_t loaded = load_sheet(FIRE_SHEET.file);
    create_for(&fire_sprite, FIRE_SHEET, BOB_SHOWN | BOB_PLAY_SEQUENCES);
    if (loaded) load_frames(&fire_sprite, FIRE_SHEET);
    define_anim(&fire_sprite, ANIM_FIRE, SEQ_FIRE);
    bob_select_anim(&fire_sprite, ANIM_FIRE);
    bob_set_anim_period(&fire_sprite, 3);
    install_palette(loaded);
    bmp_file_unload(&asset_bitmap);

    loaded = load_sheet(WAVE_SHEET.file);
    create_for(&wave_sprite, WAVE_SHEET, BOB_SHOWN | BOB_CYCLE_FRAMES);
    if (loaded) load_frames(&wave_sprite, WAVE_SHEET);
    bob_set_anim_period(&wave_sprite, 1);
    bmp_file_unload(&asset_bitmap);

    loaded = load_sheet(TITLE_SHEET.file);
    create_for(&title_sprite, TITLE_SHEET, BOB_SHOWN | BOB_STILL);
    if (loaded) load_frames(&title_sprite, TITLE_SHEET);
    bmp_file_unload(&asset_bitmap);
    return 1;
}

int game_load_background() {
    int32_t loaded = load_sheet(BACKGROUND_SHEET.file);
    if (!create_for(&background_sprite, BACKGROUND_SHEET, BOB_SHOWN | BOB_STILL))
        plat_sleep(BACKGROUND_FAIL_PAUSE_MS);
    // A missing file counts as a failed frame copy: same pause, then go on.
    if (!loaded || !load_frames(&background_sprite, BACKGROUND_SHEET))
        plat_sleep(BACKGROUND_FAIL_PAUSE_MS);
    bob_set_position(&background_sprite, 0, 0);
    bmp_file_unload(&asset_bitmap);
    return 1;
}

int game_load_grumbo_master() {
    int32_t loaded = load_sheet(GRUMBO_SHEET.file);
    create_for(&grumbo_master, GRUMBO_SHEET, BOB_WRAP_X | BOB_SHOWN | BOB_PLAY_SEQUENCES);
    if (loaded) load_frames(&grumbo_master, GRUMBO_SHEET);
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
    int32_t loaded = load_sheet(MISSILE_SHEET.file);
    for (bob& m : missiles) {
        create_for(&m, MISSILE_SHEET, BOB_WRAP_X | BOB_SHOWN | BOB_PLAY_SEQUENCES);
        if (loaded) load_frames(&m, MISSILE_SHEET);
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
    int32_t loaded = load_sheet(CROSSHAIR_SHEET.file);
    create_for(&crosshair, CROSSHAIR_SHEET, BOB_REBOUND | BOB_SHOWN | BOB_PLAY_SEQUENCES);
    if (loaded) load_frames(&crosshair, CROSSHAIR_SHEET);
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

int game_load_play_sprites() {
    game_load_background();
    game_load_grumbo_master();
    game_create_grumbos();
    game_create_minis();
    game_load_missiles();
    game_load_crosshair();
    return 1;
}
