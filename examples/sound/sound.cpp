// Sound: WAV and VOC files loaded, played and looped, with volume, pan and rate.
// The program writes two sounds of its own (a chord as a WAV file, a drum as
// a VOC file), loads them into sound slots and plays them; the keys change
// the looping chord's volume, pan and rate while it plays.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <grumbo/gfx/clock.h>
#include <grumbo/gfx/display.h>
#include <grumbo/gfx/palette.h>
#include <grumbo/gfx/primitives.h>
#include <grumbo/gfx/text.h>
#include <grumbo/input/input.h>
#include <grumbo/sound/sound.h>
#include <grumbo/start/start.h>

namespace {

constexpr int RATE = 11025;  // 8-bit mono samples per second, as the sound layer plays them
constexpr double PI = 3.14159265358979;

void put16(std::FILE* f, int v) { std::fputc(v & 255, f), std::fputc((v >> 8) & 255, f); }
void put32(std::FILE* f, int v) { put16(f, v & 0xFFFF), put16(f, (v >> 16) & 0xFFFF); }

// Samples -1..1 as 8-bit unsigned PCM.
std::vector<uint8_t> to_bytes(const std::vector<double>& samples) {
    std::vector<uint8_t> bytes;
    for (double s : samples)
        bytes.push_back(uint8_t(std::lround(128 + 110 * std::fmax(-1, std::fmin(1, s)))));
    return bytes;
}

// Writes the samples as a RIFF WAVE file or as a Creative Voice file (its
// header, one block of 8-bit samples, the end block).
bool write_sound(const std::string& path, const std::vector<double>& samples, bool voc) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const std::vector<uint8_t> bytes = to_bytes(samples);
    const int size = int(bytes.size());
    if (voc) {
        std::fputs("Creative Voice File\x1A", f), put16(f, 26), put16(f, 0x010A), put16(f, 0x1129);
        std::fputc(1, f), put16(f, (size + 2) & 0xFFFF), std::fputc((size + 2) >> 16, f);
        std::fputc(256 - 1000000 / RATE, f), std::fputc(0, f);  // time constant, encoding
    } else {
        std::fputs("RIFF", f), put32(f, 36 + size), std::fputs("WAVEfmt ", f), put32(f, 16);
        put16(f, 1), put16(f, 1), put32(f, RATE), put32(f, RATE), put16(f, 1), put16(f, 8);
        std::fputs("data", f), put32(f, size);
    }
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    if (voc) std::fputc(0, f);
    return std::fclose(f) == 0;
}

// Two seconds of an A minor chord; every partial makes whole turns in that
// time, so it loops without a click.
std::vector<double> chord() {
    std::vector<double> s(2 * RATE);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / RATE;
        for (double f : {220.0, 261.5, 329.5}) s[i] += 0.3 * std::sin(2 * PI * f * t);
        s[i] *= 0.8 + 0.2 * std::sin(2 * PI * 0.5 * t);
    }
    return s;
}

// A drum: a falling tone with a short rattle of noise.
std::vector<double> drum() {
    std::vector<double> s(RATE * 2 / 5);
    uint32_t noise = 1;
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / RATE;
        phase += 2 * PI * (50 + 120 * std::exp(-25 * t)) / RATE;
        noise = noise * 1664525u + 1013904223u;
        const double rattle = (noise >> 24) / 128.0 - 1;
        s[i] = std::exp(-9 * t) * std::sin(phase) + 0.3 * std::exp(-40 * t) * rattle;
    }
    return s;
}

// A labelled slider showing `value` from `low` to `high`.
void slider(const char* label, int y, int value, int low, int high) {
    text_draw_rgb(label, 60, y, 0xFFFFFF, back_surface);
    rect_fill(220, y + 4, 580, y + 8, 2, back_surface);
    const int at = 220 + 352 * (value - low) / (high - low);
    rect_fill(at, y - 2, at + 8, y + 14, 3, back_surface);
}

}  // namespace

int main() {
    start_options options = start_defaults();
    options.title = "grumbo example: sound";
    options.windowed = 1;
    if (!start_init(&options)) {
        std::fprintf(stderr, "sound: cannot start: %s\n", plat_last_error());
        return 1;
    }
    // Background, slider, wave and lamp colours; text finds its nearest, white.
    plat_palette_entry palette[256] = {{0, 0, 0, 0},         {20, 24, 40, 0}, {50, 60, 90, 0},
                                       {90, 200, 255, 0},    {255, 200, 60, 0}};
    palette[255] = {255, 255, 255, 0};
    palette_set_all(palette);

    // Made here, loaded, and gone again: the slots keep the samples.
    const std::string folder = std::filesystem::temp_directory_path().string() + "/";
    const std::string wav = folder + "grumbo_chord.wav", voc = folder + "grumbo_drum.voc";
    const std::vector<double> tone = chord();
    write_sound(wav, tone, false);
    write_sound(voc, drum(), true);
    const int pad = sound_load_wav(wav.c_str(), SOUND_CTRL_DEFAULT);
    const int boom = sound_load_voc(voc.c_str());
    std::filesystem::remove(wav);
    std::filesystem::remove(voc);

    int volume = 80, pan = 0, rate = RATE;
    bool looping = true;
    size_t played = 0;  // samples of the chord played so far, for its picture
    sound_set_volume(pad, volume);
    sound_play(pad, SOUND_PLAY_LOOPING);
    uint8_t before[256] = {};
    while (start_pump()) {
        clock_start();
        keyboard_read();
        if (keyboard_state[PLAT_KEY_ESCAPE] & INPUT_DOWN) break;
        auto held = [](uint8_t key) { return (keyboard_state[key] & INPUT_DOWN) != 0; };
        auto pressed = [&](uint8_t key) { return held(key) && !(before[key] & INPUT_DOWN); };
        if (held(PLAT_KEY_UP) && volume < 100) sound_set_volume(pad, ++volume);
        if (held(PLAT_KEY_DOWN) && volume > 0) sound_set_volume(pad, --volume);
        if (held(PLAT_KEY_RIGHT) && pan < 2000) sound_set_pan(pad, pan += 100);
        if (held(PLAT_KEY_LEFT) && pan > -2000) sound_set_pan(pad, pan -= 100);
        if ((held(PLAT_KEY_EQUALS) || held(PLAT_KEY_ADD)) && rate < 22000)
            sound_set_frequency(pad, rate += 100);
        if ((held(PLAT_KEY_MINUS) || held(PLAT_KEY_SUBTRACT)) && rate > 4000)
            sound_set_frequency(pad, rate -= 100);
        if (pressed(PLAT_KEY_L)) {
            looping = !looping;
            looping ? sound_play(pad, SOUND_PLAY_LOOPING) : sound_stop(pad);
        }
        if (pressed(PLAT_KEY_SPACE)) sound_play(boom, SOUND_PLAY_ONCE);
        std::memcpy(before, keyboard_state, sizeof before);

        surface_fill(back_surface, 1);
        text_draw_rgb("SOUND: TWO SOUNDS MADE BY THIS PROGRAM", 60, 40, 0xFFFFFF, back_surface);
        slider("VOLUME  UP/DOWN", 120, volume, 0, 100);
        slider("PAN  LEFT/RIGHT", 160, pan, -2000, 2000);
        slider("RATE  +/-", 200, rate, 4000, 22000);
        const char* names[2] = {"L  CHORD (WAV, LOOPING)", "SPACE  DRUM (VOC, ONCE)"};
        const int ids[2] = {pad, boom};
        for (int i = 0; i < 2; ++i) {
            const int status = sound_status(ids[i]);  // -1 without a sound
            const bool playing = status > 0 && (status & SOUND_STATUS_PLAYING);
            rect_fill(60 + i * 280, 250, 84 + i * 280, 274, playing ? 4 : 2, back_surface);
            text_draw_rgb(names[i], 100 + i * 280, 256, 0xFFFFFF, back_surface);
        }
        // The chord's wave as it plays: its volume sets the height, its rate the speed.
        if (looping) played += rate / 40;
        if (uint8_t* memory = back_lock(); memory && looping) {
            for (int x = 60, last = 0; x < 580; ++x) {
                const double sample = tone[(played + (x - 60) * 2) % tone.size()];
                const int y = 375 - int(sample * volume * 0.4);
                if (x > 60) line_draw_clipped(x - 1, last, x, y, 3, memory, back_pitch);
                last = y;
            }
        }
        if (back_pixels) back_unlock();
        text_draw_rgb(sound_device ? "ESCAPE ENDS" : "NO SOUND DEVICE: SILENT", 60, 440, 0xFFFFFF,
                      back_surface);
        display_flip();
        clock_wait(25);
    }
    sound_delete_all();
    start_shutdown();
    return 0;
}
