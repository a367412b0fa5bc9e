// The sounds: two looping tunes, a burst, a launch, a level jingle, three
// screams and two laughs, synthesised at 11025 Hz, 8-bit.
#include <array>
#include <cmath>
#include <functional>
#include <sstream>

#include "tools/assetgen/assetgen.h"

namespace assetgen {

namespace {

constexpr float PI = 3.14159265358979f;
constexpr float FS = float(SAMPLE_RATE);

using signal = std::vector<float>;

size_t samples_for(float seconds) { return size_t(std::lround(seconds * FS)); }

// ---- Oscillators and filters -----------------------------------------------

// Smooths the jump of a naive wave over one sample each side, which keeps the
// harmonics above half the sample rate from folding back as loudly.
float poly_blep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

struct oscillator {
    float phase = 0.0f;
    float saw(float freq) {
        float dt = freq / FS;
        float v = 2.0f * phase - 1.0f - poly_blep(phase, dt);
        advance(dt);
        return v;
    }
    float pulse(float freq, float width) {
        float dt = freq / FS;
        float v = phase < width ? 1.0f : -1.0f;
        v += poly_blep(phase, dt);
        float shifted = phase - width + (phase < width ? 1.0f : 0.0f);
        v -= poly_blep(shifted, dt);
        advance(dt);
        return v - (2.0f * width - 1.0f);  // no DC: a narrow pulse sits off-centre
    }
    // Starts at zero, rising.
    float triangle(float freq) {
        float v = phase < 0.25f ? 4.0f * phase : (phase < 0.75f ? 2.0f - 4.0f * phase : 4.0f * phase - 4.0f);
        advance(freq / FS);
        return v;
    }
    float sine(float freq) {
        float v = std::sin(2.0f * PI * phase);
        advance(freq / FS);
        return v;
    }
    void advance(float dt) {
        phase += dt;
        phase -= std::floor(phase);
    }
};

// Topology-preserving state-variable filter: stable under fast sweeps.
struct svf {
    float ic1 = 0.0f, ic2 = 0.0f;
    float low = 0.0f, band = 0.0f, high = 0.0f;
    void run(float x, float cutoff, float q) {
        cutoff = std::clamp(cutoff, 20.0f, FS * 0.45f);
        float g = std::tan(PI * cutoff / FS), k = 1.0f / q;
        float a1 = 1.0f / (1.0f + g * (g + k)), a2 = g * a1, a3 = g * a2;
        float v3 = x - ic2;
        float v1 = a1 * ic1 + a2 * v3;
        float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0f * v1 - ic1;
        ic2 = 2.0f * v2 - ic2;
        low = v2;
        band = v1;
        high = x - k * v1 - v2;
    }
};

float midi_hz(int note) { return 440.0f * std::pow(2.0f, float(note - 69) / 12.0f); }

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Piecewise-linear curve through (time, value) points.
float curve(std::initializer_list<std::pair<float, float>> pts, float t) {
    auto it = pts.begin();
    if (t <= it->first) return it->second;
    for (auto prev = it++; it != pts.end(); prev = it++) {
        if (t <= it->first) return lerp(prev->second, it->second, (t - prev->first) / (it->first - prev->first));
    }
    return (pts.end() - 1)->second;
}

// ---- Output ----------------------------------------------------------------

// Scales to the given peak, in dB below full scale, and quantises around 128;
// silence stays exactly 128.
std::vector<uint8_t> to_u8(const signal& s, float peak_dbfs) {
    const float peak = std::pow(10.0f, peak_dbfs / 20.0f);
    float top = 1e-6f;
    for (float v : s) top = std::max(top, std::abs(v));
    std::vector<uint8_t> out(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        float v = std::clamp(s[i] / top * peak, -1.0f, 1.0f);
        out[i] = uint8_t(128 + std::lround(v * 127.0f));
    }
    return out;
}

// Short fades so a one-shot starts and ends on the midpoint, without a click.
void fade_ends(signal& s, float seconds = 0.006f) {
    size_t n = std::min(samples_for(seconds), s.size() / 2);
    for (size_t i = 0; i < n; ++i) {
        float g = float(i) / float(n);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

// ---- Voices ----------------------------------------------------------------

struct formants {
    float f1, f2, f3;
};
constexpr formants VOWEL_A{800.0f, 1250.0f, 2600.0f};
constexpr formants VOWEL_E{300.0f, 2250.0f, 3000.0f};
constexpr formants VOWEL_O{480.0f, 860.0f, 2500.0f};
constexpr formants VOWEL_U{330.0f, 800.0f, 2300.0f};

formants scaled(formants f, float by) { return {f.f1 * by, f.f2 * by, f.f3 * by}; }
formants mix(formants a, formants b, float t) { return {lerp(a.f1, b.f1, t), lerp(a.f2, b.f2, t), lerp(a.f3, b.f3, t)}; }

// A throat: a buzzing source through three vowel resonances. Every curve
// takes time in seconds.
signal voice(float seconds, const std::function<float(float)>& pitch,
             const std::function<formants(float)>& vowel, const std::function<float(float)>& loudness,
             float breath, uint32_t seed) {
    signal out(samples_for(seconds));
    oscillator glottis;
    svf r1, r2, r3, air;
    prng noise(seed);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / FS;
        float f0 = pitch(t);
        float src = glottis.saw(f0) * 0.7f;
        air.run(noise.signed_unit(), 2500.0f, 0.7f);
        src += breath * air.low;
        formants f = vowel(t);
        r1.run(src, f.f1, 5.0f);
        r2.run(src, f.f2, 7.0f);
        r3.run(src, f.f3, 8.0f);
        out[i] = (r1.band + 0.6f * r2.band + 0.25f * r3.band) * loudness(t);
    }
    return out;
}

// ---- Effects -----------------------------------------------------------------

signal burst() {
    signal out(samples_for(1.3f));
    prng noise(0xB005u);
    svf rumble, crack;
    oscillator thump;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / FS;
        float n = noise.signed_unit();
        // The roar darkens as it dies away.
        rumble.run(n, 3200.0f * std::exp(-t * 4.0f) + 180.0f, 0.9f);
        float body = rumble.low * std::exp(-t * 3.2f) * std::min(1.0f, t / 0.004f);
        // A falling thump underneath.
        float thump_f = 35.0f + 110.0f * std::exp(-t * 14.0f);
        float low = thump.sine(thump_f) * std::exp(-t * 6.0f) * 1.1f;
        // Crackle: sparse sharp ticks in the first half second.
        crack.run(noise.unit() < 0.012f * std::exp(-t * 5.0f) ? noise.signed_unit() * 6.0f : 0.0f, 2400.0f, 1.5f);
        float ticks = crack.band * std::exp(-t * 2.0f);
        float v = body * 1.6f + low + ticks;
        out[i] = std::tanh(v * 1.3f);
    }
    fade_ends(out);
    return out;
}

// The missile leaves: a soft pop, then a whoosh that rises and falls away.
signal launch() {
    const float len = 0.7f;
    signal out(samples_for(len));
    prng noise(0x1A0Cu);
    svf whoosh;
    oscillator pop, whistle;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / FS;
        float sweep = curve({{0.0f, 500.0f}, {0.22f, 2600.0f}, {len, 700.0f}}, t);
        whoosh.run(noise.signed_unit(), sweep, 2.2f);
        float swell = curve({{0.0f, 0.0f}, {0.06f, 1.0f}, {0.3f, 0.8f}, {len, 0.0f}}, t);
        float p = pop.sine(180.0f - 120.0f * std::min(1.0f, t / 0.05f)) * std::exp(-t * 40.0f);
        float w = whistle.sine(sweep * 0.9f + 300.0f) * 0.12f * swell * swell;
        out[i] = whoosh.band * swell * 1.4f + p * 0.9f + w;
    }
    fade_ends(out);
    return out;
}

// ---- Voices of the Grumbos ---------------------------------------------------

// A big Grumbo hit: "AAAAH!", pitch breaking upwards, then collapsing.
signal scream_a() {
    const float len = 0.85f;
    signal s = voice(
        len, [](float t) { return curve({{0.0f, 430.0f}, {0.1f, 610.0f}, {0.45f, 560.0f}, {0.85f, 240.0f}}, t) * (1.0f + 0.035f * std::sin(2.0f * PI * 7.0f * t)); },
        [](float t) { return mix(VOWEL_A, VOWEL_O, std::clamp((t - 0.45f) / 0.4f, 0.0f, 1.0f)); },
        [len](float t) { return curve({{0.0f, 0.0f}, {0.03f, 1.0f}, {0.5f, 0.9f}, {len, 0.0f}}, t); }, 0.35f, 0xA11u);
    fade_ends(s);
    return s;
}

// The rarer one: "EEEEK-oo", higher and wobblier.
signal scream_b() {
    const float len = 0.75f;
    signal s = voice(
        len, [](float t) { return curve({{0.0f, 640.0f}, {0.08f, 820.0f}, {0.4f, 760.0f}, {0.75f, 330.0f}}, t) * (1.0f + 0.06f * std::sin(2.0f * PI * 9.0f * t)); },
        [](float t) { return mix(VOWEL_E, VOWEL_U, std::clamp((t - 0.35f) / 0.3f, 0.0f, 1.0f)); },
        [len](float t) { return curve({{0.0f, 0.0f}, {0.02f, 1.0f}, {0.4f, 1.0f}, {len, 0.0f}}, t); }, 0.25f, 0xB22u);
    fade_ends(s);
    return s;
}

// A mini hit. The game plays it at 22000 Hz, about twice as fast and an
// octave up, so it is written slow and low: heard, it is a 0.4 s squeak
// near 1 kHz.
signal scream_mini() {
    const float len = 0.8f;
    signal s = voice(
        len, [](float t) { return curve({{0.0f, 470.0f}, {0.12f, 600.0f}, {0.5f, 540.0f}, {0.8f, 330.0f}}, t) * (1.0f + 0.04f * std::sin(2.0f * PI * 5.0f * t)); },
        [](float t) { return mix(VOWEL_E, VOWEL_A, std::clamp(t / 0.6f, 0.0f, 1.0f)); },
        [len](float t) { return curve({{0.0f, 0.0f}, {0.04f, 1.0f}, {0.55f, 0.85f}, {len, 0.0f}}, t); }, 0.2f, 0xC33u);
    // Keep what doubles past 5.5 kHz out of it.
    svf lp;
    for (float& v : s) {
        lp.run(v, 2600.0f, 0.7f);
        v = lp.low;
    }
    fade_ends(s);
    return s;
}

// Laughter: `count` syllables of "ho" or "hee".
signal laugh(float speed, float pitch_scale, int count, formants vowel, float formant_scale, float rise,
             uint32_t seed) {
    const float syllable = 0.2f / speed, gap = 0.07f / speed;
    const float len = float(count) * (syllable + gap) + 0.1f / speed;
    signal s = voice(
        len,
        [=](float t) {
            int k = std::min(count - 1, int(t / (syllable + gap)));
            float in = std::fmod(t, syllable + gap) / syllable;
            // Each "ha" a step lower (or higher), sliding down inside itself.
            return pitch_scale * (1.0f + rise * float(k)) * (1.08f - 0.12f * std::min(in, 1.0f));
        },
        [=](float t) {
            float in = std::fmod(t, syllable + gap) / syllable;
            // An "h" onset: breathy, the vowel opening up.
            return scaled(mix(VOWEL_E, vowel, std::min(1.0f, in * 3.0f)), formant_scale);
        },
        [=](float t) {
            int k = int(t / (syllable + gap));
            if (k >= count) return 0.0f;
            float in = std::fmod(t, syllable + gap) / syllable;
            if (in >= 1.0f) return 0.0f;
            float env = std::sin(PI * std::pow(in, 0.7f));
            return env * (1.0f - 0.08f * float(k));
        },
        0.6f, seed);
    fade_ends(s);
    return s;
}

// A big Grumbo gets past. Played at 5000 Hz, 2.2 times slower and lower
// than written: written at 2.2 times the pitch and tempo, it is heard as a
// deep, slow "HO HO HO HO" of about 1.2 s.
signal laugh_big() {
    const float k = float(SAMPLE_RATE) / 5000.0f;
    return laugh(k, 115.0f * k, 4, VOWEL_O, k, -0.07f, 0xD44u);
}

// A mini gets past: a quick high giggle.
signal laugh_mini() { return laugh(1.9f, 520.0f, 6, VOWEL_E, 1.0f, 0.04f, 0xE55u); }

// ---- Music -------------------------------------------------------------------

enum class instrument { lead, bass, pad, bell, kick, snare, hat };

struct note {
    int step;
    int steps;  // length in steps
    int midi;   // -1 for drums
    float velocity;
};

// One note's sound, its release included; starts and ends at zero.
signal render_note(instrument kind, int midi, size_t held, float velocity, uint32_t seed) {
    const float f = midi >= 0 ? midi_hz(midi) : 0.0f;
    size_t release = samples_for(kind == instrument::pad ? 0.12f : 0.06f);
    if (kind == instrument::kick) held = samples_for(0.2f), release = samples_for(0.02f);
    if (kind == instrument::snare) held = samples_for(0.14f), release = samples_for(0.02f);
    if (kind == instrument::hat) held = samples_for(0.04f), release = samples_for(0.01f);
    signal out(held + release);
    oscillator a, b, mod;
    svf filter;
    prng noise(seed);
    b.phase = 0.37f;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / FS;
        float gate = i < held ? 1.0f : 1.0f - float(i - held) / float(release);
        float v = 0.0f;
        switch (kind) {
        case instrument::lead: {
            float vib = 1.0f + 0.006f * std::sin(2.0f * PI * 5.5f * t) * std::min(1.0f, t / 0.15f);
            float env = std::min(1.0f, t / 0.006f) * (0.75f + 0.25f * std::exp(-t * 12.0f));
            filter.run(a.pulse(f * vib, 0.25f) * 0.6f + b.saw(f * vib * 1.004f) * 0.25f, 3200.0f, 0.8f);
            v = filter.low * env;
            break;
        }
        case instrument::bass: {
            float env = std::min(1.0f, t / 0.004f) * (0.6f + 0.4f * std::exp(-t * 10.0f));
            filter.run(a.triangle(f) * 0.8f + b.pulse(f, 0.5f) * 0.3f, 500.0f + 1400.0f * std::exp(-t * 18.0f), 1.1f);
            v = filter.low * env;
            break;
        }
        case instrument::pad: {
            float env = std::min(1.0f, t / 0.25f);
            filter.run(a.saw(f * 0.997f) + b.saw(f * 1.003f), 900.0f, 0.7f);
            v = filter.low * env * 0.5f;
            break;
        }
        case instrument::bell: {
            // Two-operator FM: an icy, glassy ping.
            float index = 2.2f * std::exp(-t * 9.0f);
            float m = mod.sine(f * 3.5f) * index;
            v = std::sin(2.0f * PI * a.phase + m) * std::min(1.0f, t / 0.002f) * std::exp(-t * 5.0f);
            a.advance(f / FS);
            break;
        }
        case instrument::kick: {
            float pitch = 45.0f + 120.0f * std::exp(-t * 35.0f);
            v = a.sine(pitch) * std::min(1.0f, t / 0.002f) * std::exp(-t * 14.0f) * 1.3f;
            break;
        }
        case instrument::snare: {
            filter.run(noise.signed_unit(), 1900.0f, 0.8f);
            float tone = a.triangle(185.0f) * std::exp(-t * 30.0f);
            v = (filter.band * 1.3f * std::exp(-t * 20.0f) + tone * 0.5f) * std::min(1.0f, t / 0.001f);
            break;
        }
        case instrument::hat: {
            filter.run(noise.signed_unit(), 4200.0f, 0.9f);
            v = filter.high * std::exp(-t * 70.0f) * std::min(1.0f, t / 0.001f) * 0.5f;
            break;
        }
        }
        out[i] = v * gate * velocity;
    }
    return out;
}

int parse_note(const std::string& token) {
    static const std::array<int, 7> base{9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    int n = base[size_t(token[0] - 'A')];
    size_t i = 1;
    if (token[i] == '#') n += 1, ++i;
    if (token[i] == 'b') n -= 1, ++i;
    return n + 12 * (token[i] - '0' + 1);
}

// A line of sixteenth steps: a note name starts a note, "-" holds it, "."
// rests.
std::vector<note> parse_line(const std::string& text, float velocity) {
    std::vector<note> out;
    std::istringstream in(text);
    std::string token;
    int step = 0;
    while (in >> token) {
        if (token == "-") {
            if (!out.empty() && out.back().step + out.back().steps == step) out.back().steps++;
        } else if (token != ".") {
            out.push_back({step, 1, parse_note(token), velocity});
        }
        ++step;
    }
    return out;
}

// Mixes every note into one loop; anything that runs past the end comes
// round to the start, so the loop joins without a seam.
void mix_loop(signal& loop, instrument kind, const std::vector<note>& notes, size_t step_len, float gain) {
    uint32_t seed = 1;
    for (const note& n : notes) {
        size_t held = size_t(n.steps) * step_len - step_len / 8;
        signal s = render_note(kind, n.midi, held, n.velocity, seed++ * 2654435761u);
        size_t at = size_t(n.step) * step_len;
        for (size_t i = 0; i < s.size(); ++i) loop[(at + i) % loop.size()] += s[i] * gain;
    }
}

struct chord {
    int root;  // midi
    std::array<int, 3> tones;
};

std::vector<note> drums(const char* pattern, int bars, int last_step) {
    std::vector<note> out;
    for (int bar = 0; bar < bars; ++bar) {
        for (int s = 0; s < 16; ++s) {
            int step = bar * 16 + s;
            char c = pattern[s];
            if (c == '.' || step > last_step) continue;
            out.push_back({step, 1, -1, c == 'X' ? 1.0f : 0.55f});
        }
    }
    return out;
}

signal intro_music() {
    const size_t step = 1400;  // a sixteenth, about 118 beats a minute
    const int bars = 8;
    signal loop(step * 16 * bars, 0.0f);
    const std::string lead =
        "A4 . C5 . E5 - D5 C5 B4 - A4 - E4 - . . "
        "F4 . A4 . C5 - B4 A4 G4 - F4 - A4 - . . "
        "G4 . B4 . D5 - C5 B4 A4 - G4 - B4 - D5 - "
        "E5 - - - D5 - C5 - B4 - G#4 - B4 - . . "
        "A4 . C5 . E5 - A5 - G5 - E5 - C5 - E5 - "
        "F5 - E5 - D5 - C5 - A4 - C5 - F5 - . . "
        "D5 - F5 - A5 - F5 - G#5 - - - B5 - G#5 - "
        "A5 - - - - - - - E5 - C5 - . . . . ";
    mix_loop(loop, instrument::lead, parse_line(lead, 1.0f), step, 0.32f);

    const std::array<chord, 9> chords{{{45, {57, 60, 64}}, {41, {53, 57, 60}}, {43, {55, 59, 62}}, {40, {52, 56, 59}},
                                       {45, {57, 60, 64}}, {41, {53, 57, 60}}, {38, {50, 53, 57}}, {40, {52, 56, 59}},
                                       {45, {57, 60, 64}}}};
    std::vector<note> bass, pad;
    for (int bar = 0; bar < bars; ++bar) {
        // Bar 7 splits between two chords; the last bar stops short.
        for (int half = 0; half < 2; ++half) {
            const chord& c = bar == 6 ? chords[size_t(6 + half)] : chords[size_t(bar == 7 ? 8 : bar)];
            int at = bar * 16 + half * 8;
            if (bar == 7 && half == 1) {
                bass.push_back({at, 2, c.root, 0.8f});
                break;
            }
            bass.push_back({at, 2, c.root, 1.0f});
            bass.push_back({at + 3, 1, c.root + 12, 0.7f});
            bass.push_back({at + 4, 2, c.root + 7, 0.85f});
            bass.push_back({at + 6, 2, c.root + 12, 0.6f});
            for (int tone : c.tones) pad.push_back({at, 8, tone, 0.6f});
        }
    }
    mix_loop(loop, instrument::bass, bass, step, 0.5f);
    mix_loop(loop, instrument::pad, pad, step, 0.18f);
    const int last = bars * 16 - 7;
    mix_loop(loop, instrument::kick, drums("X.......x.......", bars, last), step, 0.55f);
    mix_loop(loop, instrument::snare, drums("....x.......x...", bars, last), step, 0.25f);
    mix_loop(loop, instrument::hat, drums("x.x.x.x.x.x.x.xx", bars, last), step, 0.25f);
    return loop;
}

signal play_music() {
    const size_t step = 1200;  // about 138 beats a minute
    const int bars = 8;
    signal loop(step * 16 * bars, 0.0f);
    // Em | C | D | B | Em | C | Am B | Em
    const std::array<chord, 9> chords{{{40, {64, 67, 71}}, {36, {64, 67, 72}}, {38, {62, 66, 69}}, {35, {63, 66, 71}},
                                       {40, {64, 67, 71}}, {36, {64, 67, 72}}, {45, {64, 69, 72}}, {47, {63, 66, 71}},
                                       {40, {64, 67, 71}}}};
    std::vector<note> bass, bells;
    const std::array<int, 8> arp{0, 1, 2, 1, 0, 2, 1, 2};
    for (int bar = 0; bar < bars; ++bar) {
        for (int half = 0; half < 2; ++half) {
            const chord& c = bar == 6 ? chords[size_t(6 + half)] : chords[size_t(bar == 7 ? 8 : bar)];
            for (int s = 0; s < 8; ++s) {
                int at = bar * 16 + half * 8 + s;
                if (at > bars * 16 - 3) break;  // a breath before the loop joins
                // Driving eighths, with an octave kick on the off-beat.
                if (s % 2 == 0) bass.push_back({at, 1, c.root + (s == 6 ? 12 : 0), s == 0 ? 1.0f : 0.75f});
                int octave = (s >= 4 && half == 1) ? 12 : 0;
                bells.push_back({at, 1, c.tones[size_t(arp[size_t(s)])] + octave, s % 4 == 0 ? 1.0f : 0.6f});
            }
        }
    }
    mix_loop(loop, instrument::bass, bass, step, 0.55f);
    mix_loop(loop, instrument::bell, bells, step, 0.22f);
    // A tune over the second half.
    const std::string lead =
        ". . . . . . . . . . . . . . . . "
        ". . . . . . . . . . . . . . . . "
        ". . . . . . . . . . . . . . . . "
        ". . . . . . . . . . . . B4 - D#5 - "
        "E5 - - - B4 - E5 - G5 - F#5 - E5 - D5 - "
        "E5 - - - C5 - - - G4 - A4 - B4 - C5 - "
        "E5 - - - A5 - - - F#5 - - - D#5 - B4 - "
        "E5 - - - - - - - . . . . . . . . ";
    mix_loop(loop, instrument::lead, parse_line(lead, 1.0f), step, 0.28f);
    const int last = bars * 16 - 3;
    mix_loop(loop, instrument::kick, drums("X.....x.X.......", bars, last), step, 0.6f);
    mix_loop(loop, instrument::snare, drums("....X.......X..x", bars, last), step, 0.3f);
    mix_loop(loop, instrument::hat, drums("xxXxxxXxxxXxxxXx", bars, last), step, 0.2f);
    return loop;
}

// Level start: a rising fanfare and a held chord, done within two seconds.
signal level_jingle() {
    const size_t step = 900;
    signal out(step * 20, 0.0f);
    auto add = [&](instrument kind, const std::vector<note>& notes, float gain) {
        uint32_t seed = 7;
        for (const note& n : notes) {
            signal s = render_note(kind, n.midi, size_t(n.steps) * step - step / 6, n.velocity, seed++);
            size_t at = size_t(n.step) * step;
            for (size_t i = 0; i < s.size() && at + i < out.size(); ++i) out[at + i] += s[i] * gain;
        }
    };
    add(instrument::lead, {{0, 1, 64, 0.8f}, {1, 1, 67, 0.85f}, {2, 1, 71, 0.9f}, {3, 1, 76, 1.0f}, {4, 1, 74, 0.8f}, {5, 1, 76, 0.9f}, {6, 12, 79, 1.0f}}, 0.4f);
    add(instrument::bell, {{6, 14, 76, 1.0f}, {6, 14, 83, 0.7f}, {6, 14, 88, 0.5f}}, 0.3f);
    add(instrument::bass, {{0, 6, 40, 1.0f}, {6, 12, 40, 1.0f}}, 0.5f);
    add(instrument::snare, {{0, 1, -1, 0.5f}, {2, 1, -1, 0.6f}, {4, 1, -1, 0.7f}, {5, 1, -1, 0.8f}}, 0.3f);
    add(instrument::kick, {{6, 1, -1, 1.0f}}, 0.6f);
    fade_ends(out, 0.02f);
    return out;
}

}  // namespace

// Peak levels. The game plays a tune, bursts, launches and screams at once,
// so none comes near full scale: the music sits under the effects, and the
// effects keep their order of loudness among themselves.
constexpr float MUSIC_PEAK_DBFS = -9.0f;
constexpr float EFFECT_PEAK_DBFS = -6.0f;

std::vector<sound> make_sounds() {
    std::vector<sound> out;
    out.push_back({"intro.wav", to_u8(intro_music(), MUSIC_PEAK_DBFS)});
    out.push_back({"ice2.wav", to_u8(play_music(), MUSIC_PEAK_DBFS)});
    out.push_back({"Expl2.wav", to_u8(burst(), EFFECT_PEAK_DBFS)});
    out.push_back({"Launch.wav", to_u8(launch(), EFFECT_PEAK_DBFS - 1.5f)});
    out.push_back({"LT.wav", to_u8(level_jingle(), EFFECT_PEAK_DBFS - 1.0f)});
    out.push_back({"scream2.wav", to_u8(scream_a(), EFFECT_PEAK_DBFS)});
    out.push_back({"scream2b.wav", to_u8(scream_b(), EFFECT_PEAK_DBFS)});
    out.push_back({"scream3.wav", to_u8(scream_mini(), EFFECT_PEAK_DBFS)});
    out.push_back({"grumbo_laugh1.wav", to_u8(laugh_big(), EFFECT_PEAK_DBFS)});
    out.push_back({"grumbo_laugh2.wav", to_u8(laugh_mini(), EFFECT_PEAK_DBFS - 0.5f)});
    return out;
}

}  // namespace assetgen
