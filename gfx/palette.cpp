#include "gfx/palette.h"

#include <cctype>
#include <cstdio>

#include "gfx/display.h"

namespace {

// Reads the next decimal number as the C library's "%d" does (white space
// skipped, an optional sign, digits), keeping only its low 8 bits so no
// length of digits can overflow. false at the end of the file or at anything
// that is not a number.
bool scan_number(FILE* file, uint8_t* value) {
    int c;
    do c = std::fgetc(file);
    while (c != EOF && std::isspace(c));
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = std::fgetc(file);
    }
    if (c == EOF || !std::isdigit(c)) return false;
    uint32_t low = 0;
    for (; c != EOF && std::isdigit(c); c = std::fgetc(file)) low = low * 10 + (c - '0');
    if (c != EOF) std::ungetc(c, file);
    *value = static_cast<uint8_t>(negative ? 0u - low : low);
    return true;
}

}  // namespace

int32_t palette_set_entry(int32_t index, const plat_palette_entry* entry) {
    if (index < 0 || index >= PALETTE_SIZE || !entry) return 0;
    if (display_palette) plat_palette_set_entries(display_palette, 0, index, 1, entry);
    palette_shadow[index] = *entry;
    return 1;
}

int32_t palette_get_entry(int32_t index, plat_palette_entry* entry) {
    if (index < 0 || index >= PALETTE_SIZE || !entry) return 0;
    *entry = palette_shadow[index];
    return 1;
}

int32_t palette_get_all(plat_palette_entry* palette) {
    if (!palette) return 0;
    for (int32_t i = 0; i < PALETTE_SIZE; ++i) palette[i] = palette_shadow[i];
    return 1;
}

int32_t palette_set_all(const plat_palette_entry* palette) {
    if (!palette) return 0;
    for (int32_t i = 0; i < PALETTE_SIZE; ++i) palette_shadow[i] = palette[i];
    if (display_palette) plat_palette_set_entries(display_palette, 0, 0, PALETTE_SIZE, palette_shadow);
    return 1;
}

int32_t palette_rotate(int32_t first, int32_t count) {
    if (first < 0 || count < 1 || count > PALETTE_SIZE - first) return 0;
    plat_palette_entry work[PALETTE_SIZE];
    // Start from the shadow so a palette that cannot be read never rotates garbage.
    for (int32_t i = 0; i < count; ++i) work[i] = palette_shadow[first + i];
    if (display_palette) plat_palette_get_entries(display_palette, 0, first, count, work);
    if (display_palette) {
        if (count > 1) plat_palette_set_entries(display_palette, 0, first + 1, count - 1, work);
        plat_palette_set_entries(display_palette, 0, first, 1, &work[count - 1]);
    }
    plat_palette_entry device[PALETTE_SIZE];
    if (display_palette &&
        plat_palette_get_entries(display_palette, 0, 0, PALETTE_SIZE, device) == PLAT_OK) {
        for (int32_t i = 0; i < PALETTE_SIZE; ++i) palette_shadow[i] = device[i];
    } else {
        // No device to read back: the shadow takes the rotation itself.
        for (int32_t i = 0; i + 1 < count; ++i) palette_shadow[first + 1 + i] = work[i];
        palette_shadow[first] = work[count - 1];
    }
    return 1;
}

int32_t palette_load_file(const char* file_name, plat_palette_entry* palette) {
    if (!file_name || !palette) return 0;
    FILE* file = std::fopen(file_name, "r");
    if (!file) return 0;
    // Field by field, so a short file changes only what it holds.
    for (int32_t i = 0; i < PALETTE_SIZE; ++i) {
        uint8_t* fields[4] = {&palette[i].red, &palette[i].green, &palette[i].blue, &palette[i].flags};
        bool more = true;
        for (uint8_t* field : fields)
            if (!(more = scan_number(file, field))) break;
        if (!more) break;
    }
    std::fclose(file);
    return 1;
}

int32_t palette_save_file(const char* file_name, const plat_palette_entry* palette) {
    if (!file_name || !palette) return 0;
    FILE* file = std::fopen(file_name, "w");
    if (!file) return 0;
    bool written = true;
    for (int32_t i = 0; i < PALETTE_SIZE && written; ++i)
        written = std::fprintf(file, "\n%d %d %d %d", palette[i].red, palette[i].green,
                               palette[i].blue, palette[i].flags) > 0;
    // A full disk shows up at the close as often as at a write.
    if (std::fclose(file) != 0) written = false;
    return written ? 1 : 0;
}
