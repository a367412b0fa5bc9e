// Script reading, the replay run over the headless back end, and WAV output.
#include "tools/replay/replay.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <istream>
#include <sstream>

#include <unistd.h>

#include "app/app.h"
#include "game/game.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_input.h"
#include "platform/headless/headless_video.h"
#include "platform/window.h"
#include "sound/sound.h"

namespace {

// ---- reading ----

std::string lower(std::string text) {
    // Casts to unsigned char first, because std::tolower is undefined for negative char values
    // other than EOF.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The whole text must be consumed: "12" gives 12, while "12x" stops after 2 of 3 characters and
// fails. std::stoll throws when there are no digits or the value is out of range, and both cases
// become false. A leading sign is accepted.
bool parse_int(const std::string& text, int64_t* out, int base = 10) {
    if (text.empty()) return false;
    try {
        size_t used = 0;
        long long value = std::stoll(text, &used, base);
        if (used != text.size()) return false;
        *out = value;
        return true;
    } catch (...) {
        return false;
    }
}

// "F" or "F+Tms".
bool parse_when(const std::string& text, int64_t* frame, int64_t* delay_ms) {
    // Worked cases: "120" gives frame 120 and delay 0, and "120+250ms" gives frame 120 and delay
    // 250. "120+ms" is too short, "+5" has an empty frame, and negative values are refused.
    const size_t plus = text.find('+');
    *delay_ms = 0;
    if (plus == std::string::npos) return parse_int(text, frame) && *frame >= 0;
    const std::string delay = text.substr(plus + 1);
    if (delay.size() < 3 || delay.compare(delay.size() - 2, 2, "ms") != 0) return false;
    return parse_int(text.substr(0, plus), frame) && *frame >= 0 &&
           parse_int(delay.substr(0, delay.size() - 2), delay_ms) && *delay_ms >= 0;
}

// Named keys ignore case. Anything else is a decimal code or a 0x hex code from 1 to 255: "65" and
// "0x41" both give 65, and "0" or "256" fail. "0x" alone is too short for hex and is not a full
// decimal number either.
bool parse_key(const std::string& name, int32_t* code) {
    const std::string key = lower(name);
    if (key == "escape" || key == "esc") *code = PLAT_VK_ESCAPE;
    else if (key == "space") *code = PLAT_VK_SPACE;
    else if (key == "return" || key == "enter") *code = PLAT_VK_RETURN;
    else {
        int64_t value = 0;
        const bool hex = key.size() > 2 && key[0] == '0' && key[1] == 'x';
        if (!parse_int(hex ? key.substr(2) : key, &value, hex ? 16 : 10)) return false;
        if (value < 1 || value > 255) return false;
        *code = static_cast<int32_t>(value);
    }
    return true;
}

// One command after its time; false with the reason in *why.
bool parse_command(const std::vector<std::string>& words, replay_event* event, std::string* why) {
    // words[0] is the time and words[1] the verb, which the caller guarantees exist. args counts
    // the words after the verb.
    const std::string verb = lower(words[1]);
    const size_t args = words.size() - 2;
    if (verb == "key") {
        // The state is read only when there are exactly two arguments, so words[3] is known to
        // exist.
        const std::string state = args == 2 ? lower(words[3]) : "";
        if (args != 2 || (state != "down" && state != "up")) {
            *why = "expected: key <name> down|up";
            return false;
        }
        if (!parse_key(words[2], &event->a)) {
            *why = "unknown key '" + words[2] + "' (escape, space, return or a code 1-255)";
            return false;
        }
        event->action = state == "down" ? replay_action::key_down : replay_action::key_up;
        return true;
    }
    if (verb == "mouse") {
        const std::string what = args >= 1 ? lower(words[2]) : "";
        if (what == "move") {
            int64_t dx = 0, dy = 0;
            // The ±100000 bound keeps both values within int32 for the casts below.
            if (args != 3 || !parse_int(words[3], &dx) || !parse_int(words[4], &dy) ||
                dx < -100000 || dx > 100000 || dy < -100000 || dy > 100000) {
                *why = "expected: mouse move <dx> <dy>";
                return false;
            }
            event->action = replay_action::mouse_move;
            event->a = static_cast<int32_t>(dx);
            event->b = static_cast<int32_t>(dy);
            return true;
        }
        if (what == "down" || what == "up" || what == "click") {
            int64_t button = 0;
            // The button is optional and defaults to 0. "mouse click" presses button 0, "mouse
            // down 2" presses button 2, and more than two arguments is an error.
            if (args > 2 || (args == 2 && (!parse_int(words[3], &button) || button < 0 ||
                                           button > 3))) {
                *why = "expected: mouse " + what + " [button 0-3]";
                return false;
            }
            event->action = what == "down" ? replay_action::mouse_down
                            : what == "up" ? replay_action::mouse_up
                                           : replay_action::mouse_click;
            event->a = static_cast<int32_t>(button);
            return true;
        }
        *why = "expected: mouse move|down|up|click ...";
        return false;
    }
    if (verb == "shot") {
        if (args != 1) {
            *why = "expected: shot <file.png>";
            return false;
        }
        event->action = replay_action::shot;
        // The path is stored as written. It is resolved against out_dir both for the folder check
        // before the run and when the picture is taken.
        event->path = words[2];
        return true;
    }
    *why = "unknown command '" + words[1] + "'";
    return false;
}

// ---- output ----

std::string output_path(const replay_options& options, const std::string& path) {
    // Absolute paths are used unchanged. A relative path is joined under out_dir and normalised:
    // out_dir "/w/out" with "../a.png" gives "/w/a.png", and out_dir "." with "a.png" gives
    // "a.png".
    std::filesystem::path file(path);
    if (file.is_absolute()) return path;
    return (std::filesystem::path(options.out_dir) / file).lexically_normal().string();
}

// Every folder the run will write into must exist and take new files; the
// reason is in *error when one does not.
bool folders_writable(const std::vector<std::string>& paths, std::string* error) {
    // Folders already checked are skipped, so each folder is tested once however many files go
    // into it.
    std::vector<std::filesystem::path> seen;
    for (const std::string& path : paths) {
        std::filesystem::path folder = std::filesystem::path(path).parent_path();
        // A bare file name has an empty parent path, which stands for the current directory.
        if (folder.empty()) folder = ".";
        if (std::find(seen.begin(), seen.end(), folder) != seen.end()) continue;
        seen.push_back(folder);
        std::error_code ec;
        // With an error_code, any failure to query the path also returns false, so it is reported
        // as a folder that does not exist.
        if (!std::filesystem::is_directory(folder, ec)) {
            *error = "output folder " + folder.string() + " does not exist";
            return false;
        }
        // W_OK is needed to create entries in the folder and X_OK to reach files through it. POSIX
        // access tests against the real user ID.
        if (access(folder.c_str(), W_OK | X_OK) != 0) {
            *error = "output folder " + folder.string() + " is not writable";
            return false;
        }
    }
    return true;
}

// Stores the value little-endian whatever the host byte order, as the WAV format needs.
void put_u16(uint8_t* at, uint16_t v) {
    at[0] = static_cast<uint8_t>(v & 0xFF);
    at[1] = static_cast<uint8_t>(v >> 8);
}

void put_u32(uint8_t* at, uint32_t v) {
    put_u16(at, static_cast<uint16_t>(v & 0xFFFF));
    put_u16(at + 2, static_cast<uint16_t>(v >> 16));
}

constexpr size_t WAV_HEADER_BYTES = 44;
// The RIFF size fields are 32 bits.
constexpr uint64_t WAV_MAX_DATA_BYTES = 0xFFFFFFFFull - (WAV_HEADER_BYTES - 8);

// 16-bit stereo PCM header for `data_bytes` bytes of samples.
void wav_header(uint8_t* out, int32_t rate, uint64_t data_bytes) {
    std::memcpy(out, "RIFF", 4);
    // The RIFF size counts every byte after the first 8, which is the remaining 36 header bytes
    // plus the samples.
    put_u32(out + 4, static_cast<uint32_t>(WAV_HEADER_BYTES - 8 + data_bytes));
    std::memcpy(out + 8, "WAVEfmt ", 8);
    put_u32(out + 16, 16);
    put_u16(out + 20, 1);   // PCM
    put_u16(out + 22, 2);   // stereo
    put_u32(out + 24, static_cast<uint32_t>(rate));
    // Byte rate is 2 channels × 2 bytes per sample, so 22050 frames per second gives 88200. The
    // next two fields are the 4-byte block size and 16 bits per sample.
    put_u32(out + 28, static_cast<uint32_t>(rate) * 4);
    put_u16(out + 32, 4);
    put_u16(out + 34, 16);
    std::memcpy(out + 36, "data", 4);
    put_u32(out + 40, static_cast<uint32_t>(data_bytes));
}

// A WAV file written while the audio is mixed, so a long run never holds its
// sound in memory; the header's sizes are filled in at the end.
struct wav_stream {
    // Null while no WAV is open. wav_append and wav_close both treat null as having nothing to do.
    std::FILE* file = nullptr;
    int32_t rate = 0;
    uint64_t data_bytes = 0;
    // Sticky flags: once either is set, wav_append writes nothing more, and wav_close reports the
    // failure.
    bool failed = false;
    bool too_long = false;
};

bool wav_open(wav_stream* wav, const std::string& path, int32_t rate) {
    wav->file = std::fopen(path.c_str(), "wb");
    if (!wav->file) return false;
    wav->rate = rate;
    uint8_t header[WAV_HEADER_BYTES];
    // Writes a placeholder header with zero sizes, which wav_close overwrites. A short write here
    // only sets failed and still returns true, so the error is reported when the file is closed.
    wav_header(header, rate, 0);
    wav->failed = std::fwrite(header, 1, sizeof header, wav->file) != sizeof header;
    return true;
}

void wav_append(wav_stream* wav, const int16_t* stereo, size_t samples) {
    if (!wav->file || wav->failed || wav->too_long) return;
    // samples counts int16 values (left and right interleaved), at 2 bytes each. A chunk that
    // would pass the limit is dropped whole, and so is everything after it.
    if (wav->data_bytes + 2 * samples > WAV_MAX_DATA_BYTES) {
        wav->too_long = true;
        return;
    }
    // Converts up to 4096 values at a time into a stack buffer in file byte order, so memory use
    // does not grow with chunk size.
    uint8_t bytes[2 * 4096];
    while (samples > 0) {
        const size_t n = std::min<size_t>(samples, sizeof bytes / 2);
        for (size_t i = 0; i < n; ++i) put_u16(bytes + 2 * i, static_cast<uint16_t>(stereo[i]));
        if (std::fwrite(bytes, 2, n, wav->file) != n) wav->failed = true;
        // data_bytes grows even after a failed write, but failed already makes wav_close report
        // the file as bad.
        wav->data_bytes += 2 * n;
        stereo += n;
        samples -= n;
    }
}

// Completes the header and closes the file; the reason in *error on failure.
bool wav_close(wav_stream* wav, std::string* error) {
    // No open file means no WAV was asked for, which counts as success.
    if (!wav->file) return true;
    uint8_t header[WAV_HEADER_BYTES];
    wav_header(header, wav->rate, wav->data_bytes);
    // Rewinds and rewrites the header with the real sizes. The file is closed even when that write
    // fails.
    if (std::fseek(wav->file, 0, SEEK_SET) != 0 ||
        std::fwrite(header, 1, sizeof header, wav->file) != sizeof header)
        wav->failed = true;
    if (std::fclose(wav->file) != 0) wav->failed = true;
    wav->file = nullptr;
    // Running out of room is reported ahead of a disk failure when both happened.
    if (wav->too_long) *error = "longer than a WAV file can hold; the sound is cut off";
    else if (wav->failed) *error = "the disk refused the sound";
    return !wav->failed && !wav->too_long;
}

// ---- running ----

// Everything the hooks need while the game runs.
struct run_state {
    const replay_script* script;
    const replay_options* options;
    replay_result* result;
    // Index of the next event to fire. It never passes events_seen, so only events whose frame has
    // been shown can fire.
    size_t next_event;
    // Game time at which each event's frame was shown, filled as the frames
    // come (events are in frame order, so one cursor does).
    std::vector<uint64_t> event_frame_time;
    size_t events_seen;                  // events whose frame has been shown
    uint64_t frames;                     // pictures shown so far
    uint64_t elapsed_ms;                 // game time since the start
    // Previous reading of the back end's clock. Each tick adds the difference to elapsed_ms.
    uint32_t last_clock;
    wav_stream* wav;                     // null: no sound is mixed
    // Interleaved stereo samples, sized in replay_run for 4096 audio frames.
    std::vector<int16_t> mix_buffer;
    uint64_t mixed_frames;               // audio frames mixed so far
    // Frame number of the last event in order, or 0 without events. The grace count starts from
    // it.
    int64_t last_event_frame;
    // Set once, so Escape is pressed only once and stays down until replay_run releases it.
    bool holding_escape;
};

void fire(run_state* state, const replay_event& event) {
    switch (event.action) {
    case replay_action::key_down: headless_set_key(event.a, true); break;
    case replay_action::key_up: headless_set_key(event.a, false); break;
    case replay_action::mouse_move: headless_input_move_mouse(event.a, event.b); break;
    case replay_action::mouse_down: headless_input_set_mouse_button(event.a, true); break;
    case replay_action::mouse_up: headless_input_set_mouse_button(event.a, false); break;
    // Press and release are sent back to back, so the game sees one click before its next read of
    // the input.
    case replay_action::mouse_click:
        headless_input_set_mouse_button(event.a, true);
        headless_input_set_mouse_button(event.a, false);
        break;
    case replay_action::shot: {
        const std::string path = output_path(*state->options, event.path);
        // A failed picture does not stop the run. Only the first failure is kept as the error, and
        // later pictures are still attempted.
        if (headless_save_png(path.c_str())) {
            state->result->written.push_back(path);
        } else if (state->result->error.empty()) {
            state->result->error = "line " + std::to_string(event.line) + ": cannot write " + path;
        }
        break;
    }
    }
}

// Notes the time of the frame just shown for the events that wait on it.
void note_frame(run_state* state) {
    const std::vector<replay_event>& events = state->script->events;
    // Stamps every event whose frame count has been reached with the current game time. For
    // example, an event "3+100ms" whose third picture appears at 50 ms is stamped 50 and fires
    // once elapsed_ms reaches 150.
    while (state->events_seen < events.size() &&
           static_cast<uint64_t>(events[state->events_seen].frame) <= state->frames) {
        state->event_frame_time[state->events_seen] = state->elapsed_ms;
        ++state->events_seen;
    }
}

// Fires every event that is due by now.
void fire_due(run_state* state) {
    const std::vector<replay_event>& events = state->script->events;
    // Fires strictly in list order. An event waits until every earlier event has fired, even if
    // its own time has already come.
    while (state->next_event < state->events_seen) {
        const replay_event& event = events[state->next_event];
        if (state->elapsed_ms < state->event_frame_time[state->next_event] +
                                    static_cast<uint64_t>(event.delay_ms))
            return;
        fire(state, event);
        ++state->next_event;
    }
}

// A real sound card plays as time passes: mix exactly what is due by now,
// straight into the WAV file.
void mix_due(run_state* state) {
    if (!state->wav) return;
    const int32_t rate = headless_audio_output_rate();
    // Audio frames due so far, rounded down: at 22050 Hz, 10 ms gives 220 frames. The total is
    // recomputed from elapsed_ms each time, so a remainder left by rounding is mixed on a later
    // call and does not accumulate as drift.
    const uint64_t due = state->elapsed_ms * static_cast<uint64_t>(rate) / 1000;
    std::vector<int16_t>& buffer = state->mix_buffer;
    while (state->mixed_frames < due) {
        // Mixes at most buffer.size() / 2 = 4096 stereo frames per pass. The WAV receives 2 *
        // count interleaved samples.
        const size_t count =
            static_cast<size_t>(std::min<uint64_t>(due - state->mixed_frames, buffer.size() / 2));
        headless_audio_mix(buffer.data(), static_cast<int32_t>(count));
        wav_append(state->wav, buffer.data(), 2 * count);
        state->mixed_frames += count;
    }
}

void on_tick(uint32_t now, void* user) {
    auto* state = static_cast<run_state*>(user);
    // Unsigned subtraction gives the right step even when the 32-bit clock wraps around.
    const uint32_t step = now - state->last_clock;
    state->elapsed_ms += step;
    state->last_clock = now;
    // Audio due up to this moment is mixed before this tick's events fire, so sound triggered by
    // an input starts at or after the time of that input.
    mix_due(state);
    fire_due(state);
    if (state->options->on_time) state->options->on_time(state->elapsed_ms, step);
}

void on_flip(plat_surface*, void* user) {
    auto* state = static_cast<run_state*>(user);
    // The count is raised before note_frame, so an event for frame N is stamped on the Nth
    // picture.
    ++state->frames;
    const uint64_t frame = state->frames;
    note_frame(state);
    fire_due(state);
    if (state->options->on_frame) state->options->on_frame(frame);
    // A script that never ends the game: end it the way a player would.
    if (!state->holding_escape && state->next_event == state->script->events.size() &&
        static_cast<int64_t>(frame) > state->last_event_frame + state->options->grace_frames) {
        state->holding_escape = true;
        state->result->timed_out = true;
        headless_set_key(PLAT_VK_ESCAPE, true);
    }
}

}  // namespace

bool replay_parse(std::istream& in, replay_script* script, std::string* error) {
    *script = replay_script{};
    std::string text;
    int32_t line = 0;
    while (std::getline(in, text)) {
        ++line;
        const size_t hash = text.find('#');
        // A '#' anywhere starts a comment to the end of the line, so a path in a script cannot
        // contain '#'.
        if (hash != std::string::npos) text.erase(hash);
        std::istringstream words_in(text);
        std::vector<std::string> words;
        for (std::string word; words_in >> word;) words.push_back(word);
        if (words.empty()) continue;
        auto fail = [&](const std::string& why) {
            *error = "line " + std::to_string(line) + ": " + why;
            return false;
        };
        // A wav line may appear anywhere. If there are several, the last one wins.
        if (lower(words[0]) == "wav") {
            if (words.size() != 2) return fail("expected: wav <file.wav>");
            script->wav_path = words[1];
            continue;
        }
        replay_event event;
        event.line = line;
        // The first word is the time, as in "30+500ms key space down".
        if (!parse_when(words[0], &event.frame, &event.delay_ms))
            return fail("expected a frame number or <frame>+<ms>ms, got '" + words[0] + "'");
        if (words.size() < 2) return fail("a time needs a command after it");
        std::string why;
        if (!parse_command(words, &event, &why)) return fail(why);
        script->events.push_back(event);
    }
    // Events fire in time order; events of the same moment in script order.
    std::stable_sort(script->events.begin(), script->events.end(),
                     [](const replay_event& x, const replay_event& y) {
                         // For example, "5 shot a.png" followed by "2 key esc down" runs the key
                         // first, while two events both at "5" keep their script order.
                         return x.frame != y.frame ? x.frame < y.frame : x.delay_ms < y.delay_ms;
                     });
    return true;
}

bool replay_run(const replay_script& script, const replay_options& options,
                replay_result* result) {
    *result = replay_result{};
    // Every file goes where it can: a bad folder is found before the game runs.
    std::vector<std::string> outputs;
    // Gathers every path the run will write, so a bad folder fails the whole run before the game
    // starts.
    for (const replay_event& event : script.events)
        if (event.action == replay_action::shot) outputs.push_back(output_path(options, event.path));
    // The -w option takes precedence over the script's wav line. An empty result means no sound is
    // mixed at all.
    const std::string wav_name = options.wav_path.empty() ? script.wav_path : options.wav_path;
    const std::string wav_path = wav_name.empty() ? "" : output_path(options, wav_name);
    if (!wav_path.empty()) outputs.push_back(wav_path);
    if (!folders_writable(outputs, &result->error)) return false;
    wav_stream wav;
    // The WAV file is created before the game starts. If this fails, nothing has run and ran stays
    // false.
    if (!wav_path.empty() && !wav_open(&wav, wav_path, options.audio_rate)) {
        result->error = "cannot write " + wav_path;
        return false;
    }

    // Back to a fresh program: clock, keys, input, audio, flips, rules, random numbers.
    headless_reset(0);
    headless_video_reset();
    headless_input_reset();
    headless_audio_reset();
    headless_audio_set_output_rate(options.audio_rate);
    game_rules_reset();
    sound_first_call = 1;   // the sound layer opens its device only at its first start

    run_state state{};
    state.script = &script;
    state.options = &options;
    state.result = result;
    // Sized to the number of events so note_frame can store each stamp by index.
    state.event_frame_time.resize(script.events.size());
    // Read after headless_reset, so the first tick's step is measured from the reset clock.
    state.last_clock = headless_now();
    state.last_event_frame = script.events.empty() ? 0 : script.events.back().frame;
    if (!wav_path.empty()) {
        state.wav = &wav;
        // 4096 stereo frames. mix_due relies on this size to split its work.
        state.mix_buffer.resize(2 * 4096);
    }
    headless_set_tick_hook(on_tick, &state);
    headless_set_flip_hook(on_flip, &state);

    // With no pictures shown yet, this stamps frame-0 events at time 0. Only those with no delay
    // fire now, and "0+100ms" waits for the game's clock.
    note_frame(&state);
    fire_due(&state);   // events at frame 0 act before the game starts
    result->ran = true;
    // When the platform fails to start, the game's code is not entered. The exit code is set to 1
    // and ran still stays true.
    if (plat_init() == PLAT_OK) {
        result->exit_code = app_main(plat_get_instance());
        plat_quit();
    } else {
        result->exit_code = 1;
    }
    // The hooks point at state on this stack frame, so they must be removed before the function
    // returns.
    headless_set_tick_hook(nullptr, nullptr);
    headless_set_flip_hook(nullptr, nullptr);
    // Releases the Escape that the grace rule may have pressed.
    headless_set_key(PLAT_VK_ESCAPE, false);

    result->frames = state.frames;
    result->virtual_ms = state.elapsed_ms;
    if (!wav_path.empty()) {
        std::string why;
        // The WAV is closed last, so its path follows every picture in written. A picture error
        // that was recorded earlier is kept over a WAV error.
        if (wav_close(&wav, &why)) result->written.push_back(wav_path);
        else if (result->error.empty()) result->error = "cannot write " + wav_path + ": " + why;
    }
    // True only when no file error was recorded, whatever the game's own exit code.
    return result->error.empty();
}
