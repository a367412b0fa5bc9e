// grumbo-replay: plays a script of inputs into the real game on the headless
// back end and saves the screenshots and audio it asks for.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/replay/replay.h"

namespace {

// Writes the help text to the given stream: standard output for -h, which then exits 0, and
// standard error when the arguments are unusable, which then exits 1.
void usage(std::FILE* to) {
    std::fputs(
        "usage: grumbo-replay [options] SCRIPT\n"
        "Runs the game from SCRIPT ('-' reads standard input) without a window and\n"
        "writes the pictures and audio it asks for.\n"
        "  -d, --assets DIR   folder with the game's .bmp and .wav files (default: .)\n"
        "  -o, --out DIR      folder for relative output paths (default: .)\n"
        "  -w, --wav FILE     write the mixed audio here (overrides the script)\n"
        "  -r, --rate HZ      audio frames per second, 8000-192000 (default: 22050)\n"
        "  -h, --help         this text\n"
        "Sound is mixed only when a WAV is asked for. Output folders are checked\n"
        "before the game starts.\n"
        "Exit status: 0 when the script ended the game, 1 on a bad script, a\n"
        "missing or read-only output folder or an unwritable file, 3 when the game\n"
        "was still running long after the last event and the replay pressed\n"
        "Escape itself.\n",
        to);
}

}  // namespace

int main(int argc, char** argv) {
    replay_options options;
    std::string assets = ".";
    std::string script_path;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // Takes the next argument as this option's value and advances i, so the outer loop does
        // not read it again. When the option is last, it exits with status 1 right here, because a
        // lambda cannot return from main.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "grumbo-replay: %s needs a value\n", name);
                std::exit(1);
            }
            return argv[++i];
        };
        if (!std::strcmp(arg, "-h") || !std::strcmp(arg, "--help")) {
            usage(stdout);
            return 0;
        } else if (!std::strcmp(arg, "-d") || !std::strcmp(arg, "--assets")) {
            assets = value(arg);
        } else if (!std::strcmp(arg, "-o") || !std::strcmp(arg, "--out")) {
            options.out_dir = value(arg);
        } else if (!std::strcmp(arg, "-w") || !std::strcmp(arg, "--wav")) {
            options.wav_path = value(arg);
        } else if (!std::strcmp(arg, "-r") || !std::strcmp(arg, "--rate")) {
            const char* rate = value(arg);
            char* end = nullptr;
            // The end pointer rejects trailing text: "22050" passes, but "22k" stops at 'k' and
            // fails. An empty value parses as 0 with *end == '\0', so the range check rejects it
            // instead.
            const long parsed = std::strtol(rate, &end, 10);
            if (*end || parsed < 8000 || parsed > 192000) {
                std::fprintf(stderr, "grumbo-replay: rate must be 8000-192000, got '%s'\n", rate);
                return 1;
            }
            options.audio_rate = static_cast<int32_t>(parsed);
        } else if (arg[0] == '-' && arg[1] != '\0') {
            std::fprintf(stderr, "grumbo-replay: unknown option %s\n", arg);
            usage(stderr);
            return 1;
        } else if (script_path.empty()) {
            script_path = arg;
        } else {
            std::fprintf(stderr, "grumbo-replay: only one script, please\n");
            return 1;
        }
    }
    if (script_path.empty()) {
        usage(stderr);
        return 1;
    }

    replay_script script;
    std::string error;
    bool parsed = false;
    if (script_path == "-") {
        parsed = replay_parse(std::cin, &script, &error);
    } else {
        std::ifstream in(script_path);
        if (!in) {
            std::fprintf(stderr, "grumbo-replay: cannot read %s\n", script_path.c_str());
            return 1;
        }
        parsed = replay_parse(in, &script, &error);
    }
    if (!parsed) {
        std::fprintf(stderr, "grumbo-replay: %s: %s\n", script_path.c_str(), error.c_str());
        return 1;
    }

    // Outputs are named from where the tool was started; the game reads its
    // assets from the working directory, so move there last.
    std::error_code ec;
    // Resolves these against the starting directory before the move below. For example, "-o shots"
    // started in /work stays /work/shots after entering the assets folder. Errors from these calls
    // land in ec.
    options.out_dir = std::filesystem::absolute(options.out_dir, ec).string();
    if (!options.wav_path.empty())
        options.wav_path = std::filesystem::absolute(options.wav_path, ec).string();
    // On success this call clears ec, so the check below reports only a failure to enter the
    // assets folder.
    std::filesystem::current_path(assets, ec);
    if (ec) {
        std::fprintf(stderr, "grumbo-replay: cannot enter %s: %s\n", assets.c_str(),
                     ec.message().c_str());
        return 1;
    }

    replay_result result;
    // False means some output could not be written. The game may still have run, and any files
    // already saved are listed first.
    const bool written = replay_run(script, options, &result);
    for (const std::string& path : result.written) std::printf("wrote %s\n", path.c_str());
    // ran stays false when the folder check or the WAV open failed before the game started, so
    // there are no counts to print.
    if (result.ran)
        std::printf("%llu frames, %llu ms of game time, game exit code %d\n",
                    static_cast<unsigned long long>(result.frames),
                    static_cast<unsigned long long>(result.virtual_ms), result.exit_code);
    // A file error takes precedence over a timeout: the status is 1 even if Escape was also
    // pressed.
    if (!written) {
        std::fprintf(stderr, "grumbo-replay: %s\n", result.error.c_str());
        return 1;
    }
    // The replay held Escape because the game kept running for more than grace_frames pictures
    // after the last event's frame.
    if (result.timed_out) {
        std::fprintf(stderr, "grumbo-replay: the game was still running %lld frames after the "
                             "last event; Escape was pressed to end it\n",
                     static_cast<long long>(options.grace_frames));
        return 3;
    }
    return 0;
}
