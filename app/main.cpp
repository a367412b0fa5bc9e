// Program entry: read the command line, choose the data folder, start the
// program as asked, run the game, report a missing display.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/app.h"
#include "app/data_dir.h"
#include "app/options.h"
#include "gfx/frame_stats.h"
#include "platform/video.h"
#include "start/start.h"
#include "platform/window.h"

namespace {

// Makes the first folder that holds the game's files the working folder.
// Returns 0 after printing the one line that names every folder tried.
int enter_data_folder(const app_options& options, const char* argv0) {
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    const std::u8string current_text = current.u8string();
    const std::string working =
        error ? std::string(".") : std::string(current_text.begin(), current_text.end());
    const std::vector<data_candidate> candidates = data_candidates(
        options.data_dir.c_str(), std::getenv("GRUMBO_DATA"), data_executable_dir(argv0), working);
    const int chosen = data_choose(candidates);
    if (chosen < 0) {
        const std::string line = data_failure_line(candidates);
        std::fprintf(stderr, "%s\n", line.c_str());
        plat_report_fatal(line.c_str());
        return 0;
    }
    // A folder the user named but that holds nothing of the game is worth a word.
    for (int i = 0; i < chosen; ++i)
        if (candidates[i].origin == "--data" || candidates[i].origin == "GRUMBO_DATA")
            std::fprintf(stderr, "grumbo: %s (%s) holds none of the game's files; using %s\n",
                         candidates[i].path.c_str(), candidates[i].origin.c_str(),
                         candidates[chosen].path.c_str());
    std::filesystem::current_path(data_path(candidates[chosen].path), error);
    if (error) {
        std::fprintf(stderr, "grumbo: cannot enter %s: %s\n", candidates[chosen].path.c_str(),
                     error.message().c_str());
        return 0;
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    app_options options;
    std::string error;
    if (!options_parse(argc, argv, &options, &error)) {
        std::fprintf(stderr, "grumbo: %s\n%s", error.c_str(), options_usage_text().c_str());
        return 2;
    }
    if (options.show_help) {
        std::fputs(options_help_text().c_str(), stdout);
        return 0;
    }
    if (options.show_version) {
        std::fputs(options_version_text().c_str(), stdout);
        return 0;
    }
    if (!enter_data_folder(options, argc > 0 ? argv[0] : nullptr)) return 1;

    // The library reads no environment: the game hands on what it holds.
    options_from_environment(&options, std::getenv("GRUMBO_SCALE"),
                             std::getenv("GRUMBO_PRESENT"));
    if (const char* blit = std::getenv("GRUMBO_BLIT"); blit && std::string(blit) == "portable")
        plat_set_portable_blits(1);
    start_options start = app_start_options();
    start.windowed = options.windowed ? 1 : 0;
    start.mute = options.mute ? 1 : 0;
    start.scale = options.scale;
    start.present = options.present;
    if (options.stats) frame_stats_enable();
#if defined(GRUMBO_WINDOW_ICON)
    // The desktop program carries the generated icon (a page shows its own).
    start.icon = &app_window_icon_image;
#endif
    bool started = false;
    int exit_code = app_main(plat_get_instance(), &start, &started);
    if (!started) {
        std::fprintf(stderr, "grumbo: %s\n", plat_last_error());
        exit_code = 1;
    }
    frame_stats_print(stdout);
    return exit_code;
}
