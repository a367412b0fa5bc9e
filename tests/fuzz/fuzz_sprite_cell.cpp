// Feeds arbitrary bitmap headers and cell requests to image_load, the same
// cell finder bob_load_frame uses. The pixel buffer is exactly biSizeImage
// bytes, as the loader makes it, so the address sanitizer catches any read
// past it; a load that succeeds must hold the cell's bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "sprite/bmp_file.h"
#include "sprite/bob.h"
#include "sprite/image.h"

namespace {

template <typename T>
T take(const uint8_t*& data, size_t& size) {
    T value{};
    size_t n = size < sizeof(T) ? size : sizeof(T);
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bmp_file bitmap{};
    bitmap.info_header.biWidth = take<int32_t>(data, size);
    bitmap.info_header.biHeight = take<int32_t>(data, size);
    // Kept small so every input runs fast; the header says what the buffer holds.
    uint32_t buffer_size = take<uint16_t>(data, size);
    bitmap.info_header.biSizeImage = buffer_size;
    bitmap.info_header.biBitCount = take<uint8_t>(data, size) & 1 ? 16 : 8;
    int32_t cell_x = take<int32_t>(data, size);
    int32_t cell_y = take<int32_t>(data, size);
    int32_t width = take<uint8_t>(data, size);
    int32_t height = take<uint8_t>(data, size);
    int32_t mode = take<uint8_t>(data, size) & 1;

    // The pattern is made once; each input copies as much as its buffer holds.
    static const std::vector<uint8_t> pattern = [] {
        std::vector<uint8_t> p(1u << 16);
        for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint8_t>(i * 31 + 7);
        return p;
    }();
    std::vector<uint8_t> pixels(pattern.begin(), pattern.begin() + buffer_size);
    // An empty bitmap holds no pixels: null, as after a failed load.
    bitmap.pixels = buffer_size ? pixels.data() : nullptr;

    image picture{};
    if (!image_create(&picture, 0, 0, width, height)) return 0;
    if (image_load(&picture, &bitmap, cell_x, cell_y, mode)) {
        int64_t x = mode ? cell_x : int64_t{cell_x} * (width + 1) + 1;
        int64_t y = mode ? cell_y : int64_t{cell_y} * (height + 1) + 1;
        for (int32_t row = 0; row < height; ++row)
            for (int32_t col = 0; col < width; ++col)
                if (picture.pixels[row * width + col] !=
                    pixels.at(static_cast<size_t>((y + row) * bitmap.info_header.biWidth + x + col)))
                    std::abort();
    }
    image_destroy(&picture);
    return 0;
}
