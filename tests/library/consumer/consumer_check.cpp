// The consumer program's headless check: at 200 ms it looks for the orange
// square in the middle of the visible picture, then presses Escape. The
// program ends with status 0 only when the check ran and passed.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <grumbo/platform/headless/headless.h>
#include <grumbo/platform/headless/headless_video.h>

namespace {

bool checked = false;

void on_tick(uint32_t now, void*) {
    if (checked || now < 200) return;
    checked = true;
    std::vector<uint8_t> indices;
    plat_palette_entry palette[256];
    int32_t width = 0;
    int32_t height = 0;
    if (!headless_read_indices(&indices, palette, &width, &height) || width != 640 ||
        height != 480) {
        std::fprintf(stderr, "FAIL: no 640 x 480 picture\n");
        std::_Exit(1);
    }
    const uint8_t centre = indices[240 * 640 + 320];
    const uint8_t corner = indices[0];
    if (centre != 7 || corner != 0 || palette[7].red != 255 || palette[7].green != 128) {
        std::fprintf(stderr, "FAIL: centre %d, corner %d, entry 7 = %d %d %d\n", centre, corner,
                     palette[7].red, palette[7].green, palette[7].blue);
        std::_Exit(1);
    }
    std::printf("consumer: the orange square is on screen\n");
    headless_set_key(PLAT_VK_ESCAPE, true);
}

void on_exit() {
    if (!checked) {
        std::fprintf(stderr, "FAIL: the program ended before the check\n");
        std::_Exit(1);
    }
}

const bool installed = [] {
    headless_set_tick_hook(on_tick, nullptr);
    std::atexit(on_exit);
    return true;
}();

}  // namespace
