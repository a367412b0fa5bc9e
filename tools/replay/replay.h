// Replays: the real game run on the headless back end from a text script of
// inputs by frame, saving pictures of the screen and the mixed audio. Used by
// the grumbo-replay tool and by the game's end-to-end tests.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

enum class replay_action {
    key_down,      // a: virtual key code
    key_up,
    mouse_move,    // a, b: relative motion
    mouse_down,    // a: button 0–3
    mouse_up,
    mouse_click,   // down and up before the next read
    shot,          // path: PNG of the visible picture
};

// One scripted event: it fires at the first moment the game has shown
// `frame` pictures and `delay_ms` more milliseconds of game time have passed.
struct replay_event {
    int64_t frame = 0;
    int64_t delay_ms = 0;
    replay_action action = replay_action::shot;
    int32_t a = 0;
    int32_t b = 0;
    std::string path;
    int32_t line = 0;   // script line, for messages
};

struct replay_script {
    std::vector<replay_event> events;   // in firing order
    std::string wav_path;               // empty: no WAV asked for
};

// Reads a script. On a bad line returns false with "line N: why" in *error.
bool replay_parse(std::istream& in, replay_script* script, std::string* error);

struct replay_options {
    std::string out_dir = ".";      // relative output paths are taken from here
    std::string wav_path;           // overrides the script's wav line when set
    int32_t audio_rate = 22050;     // output frames per second of the mix
    // Once this many pictures have been shown after the last event's frame
    // and the game still runs, the replay holds Escape to end it.
    int64_t grace_frames = 4000;
    // Called after every picture shown, with the number of pictures so far.
    std::function<void(uint64_t frame)> on_frame;
    // Called whenever game time passes, with the time so far and the step
    // (a pause the game holds on screen passes in steps of 20 ms).
    std::function<void(uint64_t elapsed_ms, uint32_t step_ms)> on_time;
};

struct replay_result {
    bool ran = false;               // the game was started (the outputs could be made)
    int exit_code = 0;              // what the game's entry returned
    uint64_t frames = 0;            // pictures shown
    uint64_t virtual_ms = 0;        // game time that passed
    bool timed_out = false;         // the replay had to end the game itself
    std::vector<std::string> written;   // files saved, in order
    std::string error;              // why a file could not be written
};

// Runs the game once from its start in the current working directory (where
// its assets are). First checks that every folder it will write into exists
// and takes files, and opens the WAV when one is asked for; on failure it
// returns false without running. Puts the back end and the rules back to
// their start state, so every run of the same script is the same. The sound
// is mixed only for a WAV, and written to it as it is mixed. False when a
// file could not be written (the run itself still completes).
bool replay_run(const replay_script& script, const replay_options& options,
                replay_result* result);
