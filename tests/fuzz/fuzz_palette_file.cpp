// Feeds arbitrary bytes to the palette file reader. Any file that opens
// loads (short and malformed files included), and the reader stays inside
// the caller's 256 entries: they sit in an exact-size heap block so the
// address sanitizer sees a write past them.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "gfx/palette.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "fuzz_palette_file." + std::to_string(getpid()) + ".pal";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    auto palette = std::make_unique<plat_palette_entry[]>(256);
    if (palette_load_file(path.c_str(), palette.get()) != 1) std::abort();
    // What was read saves and reads back unchanged.
    if (palette_save_file(path.c_str(), palette.get()) != 1) std::abort();
    auto again = std::make_unique<plat_palette_entry[]>(256);
    if (palette_load_file(path.c_str(), again.get()) != 1) std::abort();
    for (int i = 0; i < 256; ++i)
        if (palette[i].red != again[i].red || palette[i].green != again[i].green ||
            palette[i].blue != again[i].blue || palette[i].flags != again[i].flags)
            std::abort();
    std::remove(path.c_str());
    return 0;
}
