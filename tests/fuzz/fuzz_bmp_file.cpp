// Feeds arbitrary bytes to the bitmap loader as a file. A successful load
// must hold exactly the pixels its headers promise; touching every byte lets
// the address sanitizer catch a buffer shorter than that.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "sprite/bmp_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "fuzz_bmp_file." + std::to_string(getpid()) + ".bmp";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);

    bmp_file record{};
    if (bmp_file_load(&record, path.c_str())) {
        const bmp_info_header& h = record.info_header;
        if (!record.pixels || h.biWidth <= 0 || h.biHeight <= 0 || h.biBitCount % 8 != 0) std::abort();
        size_t bytes = size_t(h.biWidth) * size_t(h.biHeight) * (h.biBitCount / 8);
        unsigned sum = 0;
        for (size_t i = 0; i < bytes; ++i) sum += record.pixels[i];
        if (sum == 0xFFFFFFFFu) std::printf("%u\n", sum);  // keeps the reads
        // A second load into the same record frees the first buffer.
        bmp_file_load(&record, path.c_str());
    }
    bmp_file_unload(&record);
    std::remove(path.c_str());
    return 0;
}
