/*
 * Checks the game's picture and sound files by reading their headers with the same describers the
 * loaders use, and turns the first problem found into a verdict with a reason. The picture check
 * and the sound check each describe the file and then test its format, returning the default
 * result (usable, empty reason) when every test passes. Both send open failures through
 * not_opened. file_check_report runs them over GAME_SHEETS and SOUND_FILES, printing one stderr
 * line per file that is not usable and counting it.
 */
#include "game/file_check.h"

#include <cstdio>

#include "platform/file_reader.h"
#include "sound/sound.h"
#include "sprite/bmp_file.h"

namespace {

file_check_result fail(file_verdict verdict, std::string reason) {
    return {verdict, std::move(reason)};
}

// A file that could not be opened: missing, or unreadable and why.
file_check_result not_opened(int32_t open_error) {
    // FILE_READER_MISSING gets the verdict missing with the bare reason "missing"; any other open
    // error is unreadable, with the reader's own text.
    if (open_error == FILE_READER_MISSING) return fail(file_verdict::missing, "missing");
    return fail(file_verdict::unreadable,
                std::string("unreadable: ") + file_reader_error_text(open_error));
}

// Counts other than 1 or 2 read as a number, e.g. 6 gives "6 channels".
std::string channels_text(uint16_t channels) {
    if (channels == 1) return "mono";
    if (channels == 2) return "stereo";
    return std::to_string(channels) + " channels";
}

}  // namespace

file_check_result file_check_picture(const sheet_layout& sheet) {
    // What the loader takes is the measure of readable.
    bmp_file_facts facts;
    if (!bmp_file_describe(sheet.file, &facts)) {
        // An open error means the file never opened; otherwise it opened but its contents were
        // rejected, and facts.reason says why.
        if (facts.open_error != FILE_READER_OK) return not_opened(facts.open_error);
        return fail(file_verdict::unreadable, std::string("unreadable: ") + facts.reason);
    }
    if (facts.bits != SHEET_BITS)
        return fail(file_verdict::wrong_format,
                    std::to_string(facts.bits) + "-bit, but its frames must be 8-bit");
    // Widened to 64 bits so the grid products below cannot overflow.
    const int64_t width = facts.width;
    const int64_t height = facts.height;
    // Cells with a one-pixel line before each: the grid's far corner.
    const int64_t rows = (sheet.frames + sheet.columns - 1) / sheet.columns;
    const int64_t need_width = int64_t{sheet.columns} * (sheet.cell_width + 1);
    const int64_t need_height = rows * (sheet.cell_height + 1);
    if (width < need_width || height < need_height)
        return fail(file_verdict::wrong_format,
                    std::to_string(width) + " x " + std::to_string(height) +
                        " pixels, smaller than its frame grid (" + std::to_string(sheet.columns) +
                        " x " + std::to_string(rows) + " cells of " +
                        std::to_string(sheet.cell_width) + " x " +
                        std::to_string(sheet.cell_height) + " need " + std::to_string(need_width) +
                        " x " + std::to_string(need_height) + ")");
    // Tested last, so trailing bytes are reported only once depth and size pass.
    if (facts.trailing_bytes > 0)
        return fail(file_verdict::shifted,
                    std::to_string(facts.trailing_bytes) +
                        " bytes after its pixel data; the picture is read from the end of the "
                        "file, so it shows shifted");
    return {};
}

file_check_result file_check_sound(const char* file_name) {
    sound_file_facts facts;
    if (!sound_wav_describe(file_name, &facts)) {
        if (facts.open_error != FILE_READER_OK) return not_opened(facts.open_error);
        return fail(file_verdict::unreadable, std::string("unreadable: ") + facts.reason);
    }
    if (!sound_playable(facts))
        return fail(file_verdict::wrong_format,
                    std::to_string(facts.bits_per_sample) + "-bit " +
                        channels_text(facts.channels) +
                        ", but the game plays only 8-bit mono sounds; left out");
    return {};
}

int32_t file_check_report() {
    int32_t failed = 0;
    // Every verdict but usable is printed and counted, shifted included.
    auto report = [&failed](const char* file, const file_check_result& result) {
        if (result.verdict == file_verdict::usable) return;
        std::fprintf(stderr, "grumbo: %s: %s\n", file, result.reason.c_str());
        ++failed;
    };
    for (const sheet_layout& sheet : GAME_SHEETS) report(sheet.file, file_check_picture(sheet));
    for (const char* file : SOUND_FILES) report(file, file_check_sound(file));
    return failed;
}
