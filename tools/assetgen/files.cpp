// File encoders: 8-bit bitmaps, 8-bit mono WAVE, and the contact sheet PNG.
#include <png.h>

#include <cstdio>
#include <cstring>

#include "tools/assetgen/assetgen.h"

namespace assetgen {

namespace {

// Little-endian writers for the headers: put16 keeps the low 16 bits, low byte first, and put32
// writes the low half then the high half, so 0x12345678 is stored as 78 56 34 12.
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
// Copies exactly four bytes and no terminator, so the tag must have at least four characters.
void put_tag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(tag[i]));
}

}  // namespace

std::vector<uint8_t> encode_bmp8(const picture& image, const std::vector<rgb>& palette) {
    // Rows must need no padding: the game's loader reads them packed.
    const uint32_t image_size = uint32_t(image.width) * uint32_t(image.height);
    // A 14-byte file header, a 40-byte info header and a 256-entry colour table of 4 bytes each;
    // for a 64 × 32 picture the pixels start at byte 1078 and the file is 1078 + 2048 = 3126
    // bytes.
    const uint32_t offset = 14 + 40 + 1024;
    std::vector<uint8_t> out;
    out.reserve(offset + image_size);
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + image_size);
    put16(out, 0);
    put16(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, uint32_t(image.width));
    put32(out, uint32_t(image.height));  // positive: bottom-up
    put16(out, 1);
    put16(out, 8);
    put32(out, 0);  // BI_RGB
    put32(out, image_size);
    put32(out, 2835);  // 72 dpi
    put32(out, 2835);
    put32(out, 256);
    put32(out, 0);
    // A palette shorter than 256 is padded with black; entries are stored blue, green, red, then a
    // zero byte.
    for (size_t i = 0; i < 256; ++i) {
        rgb c = i < palette.size() ? palette[i] : rgb{0, 0, 0};
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    const size_t row_bytes = size_t(image.width);
    // File row y takes picture row height − 1 − y, so with height 32 the file's first row is
    // picture row 31.
    out.resize(offset + image_size);
    for (size_t y = 0; y < size_t(image.height); ++y) {
        // Bottom row first.
        std::memcpy(&out[offset + y * row_bytes], &image.pixels[(size_t(image.height) - 1 - y) * row_bytes], row_bytes);
    }
    return out;
}

std::vector<uint8_t> encode_wav8(const std::vector<uint8_t>& samples) {
    const uint32_t data = uint32_t(samples.size());
    std::vector<uint8_t> out;
    put_tag(out, "RIFF");
    // The RIFF size counts the WAVE tag, the fmt header and body, the data header, the samples and
    // any pad; 5 samples give 4 + 8 + 16 + 8 + 5 + 1 = 42, and the file is 50 bytes.
    put32(out, 4 + 8 + 16 + 8 + data + (data & 1));
    put_tag(out, "WAVE");
    put_tag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, SAMPLE_RATE);
    // One byte per sample in 8-bit mono, so the byte rate equals the sample rate and each block is
    // one byte.
    put32(out, SAMPLE_RATE);  // bytes per second
    put16(out, 1);            // block alignment
    put16(out, 8);
    put_tag(out, "data");
    put32(out, data);
    out.resize(out.size() + samples.size());
    if (!samples.empty()) std::memcpy(&out[out.size() - samples.size()], samples.data(), samples.size());
    // The pad is 128, the silent value for unsigned 8-bit samples, and it is left out of the data
    // size.
    if (data & 1) out.push_back(128);  // RIFF pad byte
    return out;
}

// Indexed PNG with the game's palette; index 0 is see-through.
bool write_png(const std::string& path, const picture& page, const std::vector<rgb>& palette) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A libpng error jumps back to this setjmp, which frees both structures and closes the file
    // before returning false.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, uint32_t(page.width), uint32_t(page.height), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[256];
    // All 256 entries are read, so the palette must hold at least 256 colours.
    for (size_t i = 0; i < 256; ++i) colours[i] = {palette[i].r, palette[i].g, palette[i].b};
    png_set_PLTE(png, info, colours, 256);
    // A single transparency entry of 0 makes only index 0 see-through; every other index stays
    // opaque.
    png_byte alpha[1] = {0};
    png_set_tRNS(png, info, alpha, 1, nullptr);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    // Rows go out top row first, the picture's own order, so no flip is needed here.
    for (size_t j = 0; j < size_t(page.height); ++j)
        png_write_row(png, &page.pixels[j * size_t(page.width)]);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // The result of fclose decides success, so a failed final flush reports failure.
    return std::fclose(f) == 0;
}

bool write_icon_source(const std::string& path, const picture& page,
                       const std::vector<rgb>& palette) {
    std::string text =
        "// Made by tools/assetgen --icon-source at build time: the window's icon.\n"
        "#include \"app/app.h\"\n\n"
        "namespace {\n"
        "const uint32_t pixels[] = {\n";
    char word[16];
    // Index 0 becomes 0, fully transparent; any other index becomes opaque ARGB, so red (255, 0,
    // 0) is 0xFFFF0000. Eight words go on each line.
    for (size_t i = 0; i < page.pixels.size(); ++i) {
        const uint8_t index = page.pixels[i];
        const rgb& c = palette[index];
        const uint32_t argb = index == 0 ? 0u
                                         : 0xFF000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
        std::snprintf(word, sizeof word, "0x%08X,", static_cast<unsigned>(argb));
        text += word;
        text += (i + 1) % 8 == 0 ? "\n" : " ";
    }
    text += "};\n}  // namespace\n\n";
    text += "const plat_icon app_window_icon_image{" + std::to_string(page.width) + ", " +
            std::to_string(page.height) + ", pixels};\n";
    return write_file(path, std::vector<uint8_t>(text.begin(), text.end()));
}

bool write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The file is closed even after a short write, and either failure makes the result false.
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

// Every frame of every sheet, enlarged, flowing left to right; index 0
// becomes transparent so the sheet sits on any page colour.
bool write_contact_sheet(const std::string& path, const std::vector<sprite_sheet>& sheets,
                         const std::vector<rgb>& palette) {
    // Frames are placed first, then the page is sized to fit them and drawn, then written as a
    // PNG.
    const int max_width = 1080, gap = 6, frame_border = 1;
    struct placed {
        const picture* pic;
        int scale, x, y;
    };
    std::vector<placed> items;
    int x = gap, y = gap, row_h = 0, width = 0;
    // Cells up to 42 wide are tripled, up to 200 doubled, wider ones kept at their own size.
    auto scale_for = [](const cell_grid& s) {
        if (s.cell_w <= 42) return 3;
        if (s.cell_w <= 200) return 2;
        return 1;
    };
    for (const sprite_sheet& s : sheets) {
        int scale = scale_for(s.spec);
        for (const picture& f : s.frames) {
            // Each box adds a one-pixel border on every side: a 32 × 32 frame at scale 3 takes 98
            // × 98.
            int w = f.width * scale + 2 * frame_border, h = f.height * scale + 2 * frame_border;
            // Wraps when the box and gap would pass 1080, but not on an empty row, so a frame too
            // wide still gets a row of its own.
            if (x + w + gap > max_width && x > gap) {
                x = gap;
                y += row_h + gap;
                row_h = 0;
            }
            items.push_back({&f, scale, x + frame_border, y + frame_border});
            x += w + gap;
            row_h = std::max(row_h, h);
            width = std::max(width, x);
        }
        // Each sheet starts on a row of its own.
        x = gap;
        y += row_h + gap;
        row_h = 0;
    }
    // Both page sizes include a trailing gap: width is the furthest x reached and height is y
    // after the last sheet's row.
    const int height = y;
    picture page(width, height, PAL_BLACK);
    const uint8_t border = uint8_t(RAMP_GREY.first + 6);
    for (const placed& p : items) {
        int w = p.pic->width * p.scale, h = p.pic->height * p.scale;
        // Grey borders go on the rows above and below, from one pixel left of the frame to one
        // past it, then on the columns at both sides.
        for (int i = -1; i <= w; ++i) {
            page.at(p.x + i, p.y - 1) = border;
            page.at(p.x + i, p.y + h) = border;
        }
        for (int j = 0; j < h; ++j) {
            page.at(p.x - 1, p.y + j) = border;
            page.at(p.x + w, p.y + j) = border;
        }
        // Nearest-neighbour enlargement: integer division makes each source pixel fill a scale ×
        // scale block.
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) page.at(p.x + i, p.y + j) = p.pic->at(i / p.scale, j / p.scale);
    }

    return write_png(path, page, palette);
}

}  // namespace assetgen
