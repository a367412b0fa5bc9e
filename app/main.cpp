// Program entry: start the platform, run the game, report a missing display.
#include <cstdio>
#include <cstdlib>

#include "app/app.h"
#include "gfx/frame_stats.h"

int main() {
    if (const char* stats = std::getenv("GRUMBO_STATS"); stats && *stats && *stats != '0')
        frame_stats_enable();
    if (plat_init() != PLAT_OK) {
        std::fprintf(stderr, "grumbo: %s\n", plat_last_error());
        return 1;
    }
    int exit_code = app_main(plat_get_instance());
    if (!main_window) {
        std::fprintf(stderr, "grumbo: %s\n", plat_last_error());
        exit_code = 1;
    }
    plat_quit();
    frame_stats_print(stdout);
    return exit_code;
}
