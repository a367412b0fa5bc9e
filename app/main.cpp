// Program entry: start the platform, run the game, report a missing display.
#include <cstdio>

#include "app/app.h"

int main() {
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
    return exit_code;
}
