#include "game/file_check.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "io/file_reader.h"
#include "sprite/bmp_file.h"

namespace {

// The bitmap's headers: "BM", sizes, then width, height and bits per pixel
// at these offsets.
constexpr uint64_t BMP_HEADER_BYTES = 30;
constexpr uint64_t BMP_WIDTH_AT = 18;
constexpr uint64_t BMP_HEIGHT_AT = 22;
constexpr uint64_t BMP_BITS_AT = 28;
// The sheet's frames are copied into 8-bit surfaces.
constexpr int32_t FRAME_BITS = 8;
// A WAVE format record: tag, channels, rate, bytes a second, block size,
// bits, extra size (read even from a 16-byte chunk, as the loader does).
constexpr uint64_t WAVE_FORMAT_BYTES = 18;
constexpr uint16_t WAVE_FORMAT_PCM = 1;

file_check_result fail(file_verdict verdict, std::string reason) {
    return {verdict, std::move(reason)};
}

// Opens the file; on failure says whether it is missing or cannot be read.
bool open_file(file_reader* reader, const char* file_name, file_check_result* result) {
    if (file_reader_open(reader, file_name)) return true;
    std::error_code ec;
    if (!std::filesystem::exists(file_name, ec))
        *result = fail(file_verdict::missing, "missing");
    else
        *result = fail(file_verdict::unreadable, "unreadable: cannot be opened as a file");
    return false;
}

std::string channels_text(uint16_t channels) {
    if (channels == 1) return "mono";
    if (channels == 2) return "stereo";
    return std::to_string(channels) + " channels";
}

}  // namespace

file_check_result file_check_picture(const sheet_layout& sheet) {
    file_check_result result;
    file_reader reader;
    if (!open_file(&reader, sheet.file, &result)) return result;
    uint8_t header[BMP_HEADER_BYTES];
    if (!file_reader_read(&reader, 0, header, sizeof header) || read_le16(header) != BMP_SIGNATURE)
        return fail(file_verdict::unreadable, "unreadable: not a Windows bitmap");
    file_reader_close(&reader);
    // What the loader takes is the measure of readable.
    bmp_file bitmap{};
    const int32_t loaded = bmp_file_load(&bitmap, sheet.file);
    bmp_file_unload(&bitmap);
    if (!loaded)
        return fail(file_verdict::unreadable, "unreadable: a damaged bitmap or one of a kind the game cannot read");

    const int32_t bits = read_le16(header + BMP_BITS_AT);
    if (bits != FRAME_BITS)
        return fail(file_verdict::wrong_format,
                    std::to_string(bits) + "-bit, but its frames must be 8-bit");
    const int64_t width = static_cast<int32_t>(read_le32(header + BMP_WIDTH_AT));
    const int64_t height = static_cast<int32_t>(read_le32(header + BMP_HEIGHT_AT));
    // Cells with a one-pixel line before each: the grid's far corner.
    const int64_t rows = (sheet.frames + sheet.columns - 1) / sheet.columns;
    const int64_t need_width = int64_t{sheet.columns} * (sheet.cell_width + 1);
    const int64_t need_height = rows * (sheet.cell_height + 1);
    const int64_t abs_height = height < 0 ? -height : height;
    if (width < need_width || abs_height < need_height)
        return fail(file_verdict::wrong_format,
                    std::to_string(width) + " x " + std::to_string(abs_height) +
                        " pixels, smaller than its frame grid (" + std::to_string(sheet.columns) +
                        " x " + std::to_string(rows) + " cells of " +
                        std::to_string(sheet.cell_width) + " x " +
                        std::to_string(sheet.cell_height) + " need " + std::to_string(need_width) +
                        " x " + std::to_string(need_height) + ")");
    return result;
}

file_check_result file_check_sound(const char* file_name) {
    file_check_result result;
    file_reader reader;
    if (!open_file(&reader, file_name, &result)) return result;
    // Read the way the sound loader reads it: the first RIFF form of type
    // WAVE, its first chunk as the format, then a "data" chunk.
    riff_chunk form;
    uint64_t pos = 0;
    for (;;) {
        char type[4] = {};
        if (!riff_find_chunk(&reader, pos, reader.length, "RIFF", &form))
            return fail(file_verdict::unreadable, "unreadable: not a WAVE file");
        if (form.size >= 4 && file_reader_read(&reader, form.data, type, 4) &&
            std::string(type, 4) == "WAVE")
            break;
        pos = form.next;
    }
    const uint64_t form_end = form.data + form.size;
    riff_chunk format;
    uint8_t record[WAVE_FORMAT_BYTES];
    if (!riff_read_chunk(&reader, form.data + 4, form_end, &format) ||
        !file_reader_read(&reader, format.data, record, sizeof record))
        return fail(file_verdict::unreadable, "unreadable: no sound format at the start");
    if (read_le16(record) != WAVE_FORMAT_PCM)
        return fail(file_verdict::unreadable, "unreadable: not plain PCM sound");
    riff_chunk data;
    if (!riff_find_chunk(&reader, format.next, form_end, "data", &data) || data.size == 0)
        return fail(file_verdict::unreadable, "unreadable: no sound data");

    const uint16_t channels = read_le16(record + 2);
    const uint16_t bits = read_le16(record + 14);
    if (channels != 1 || bits != 8)
        return fail(file_verdict::wrong_format,
                    std::to_string(bits) + "-bit " + channels_text(channels) +
                        ", but the game plays only 8-bit mono sounds; left out");
    return result;
}

int32_t file_check_report() {
    int32_t failed = 0;
    auto report = [&failed](const char* file, const file_check_result& result) {
        if (result.verdict == file_verdict::usable) return;
        std::fprintf(stderr, "grumbo: %s: %s\n", file, result.reason.c_str());
        ++failed;
    };
    for (const sheet_layout& sheet : GAME_SHEETS) report(sheet.file, file_check_picture(sheet));
    for (const char* file : SOUND_FILES) report(file, file_check_sound(file));
    return failed;
}
