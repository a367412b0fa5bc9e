// assetgen OUTPUT_DIR            writes the game's seven images and ten sounds
// assetgen --contact-sheet FILE  writes a PNG of every sprite frame, enlarged
// assetgen --icon SIZE FILE      writes the program's icon, SIZE × SIZE pixels
// assetgen --icon-source SIZE FILE  writes the icon as C++ source: the
//                                   window's icon, compiled into the program
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "tools/assetgen/assetgen.h"

using namespace assetgen;

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--contact-sheet") == 0) {
        if (!write_contact_sheet(argv[2], make_sprite_sheets(), make_palette())) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    const bool icon_png = argc == 4 && std::strcmp(argv[1], "--icon") == 0;
    const bool icon_source = argc == 4 && std::strcmp(argv[1], "--icon-source") == 0;
    if (icon_png || icon_source) {
        const int size = std::atoi(argv[2]);
        if (size < 16 || size > 1024) {
            std::fprintf(stderr, "assetgen: an icon is 16 to 1024 pixels, not %s\n", argv[2]);
            return 2;
        }
        const bool written = icon_png ? write_png(argv[3], make_icon(size), make_palette())
                                      : write_icon_source(argv[3], make_icon(size), make_palette());
        if (!written) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", argv[3]);
            return 1;
        }
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr,
                     "usage: assetgen OUTPUT_DIR | assetgen --contact-sheet FILE.png |"
                     " assetgen --icon SIZE FILE.png | assetgen --icon-source SIZE FILE.cpp\n");
        return 2;
    }
    std::error_code ignored;
    std::filesystem::create_directories(argv[1], ignored);
    const std::string dir = std::string(argv[1]) + "/";
    const std::vector<rgb> palette = make_palette();
    int failures = 0;
    for (const sprite_sheet& s : make_sprite_sheets()) {
        if (!write_file(dir + s.spec.file_name, encode_bmp8(assemble_sheet(s.spec, s.frames), palette))) {
            std::fprintf(stderr, "assetgen: cannot write %s%s\n", dir.c_str(), s.spec.file_name);
            ++failures;
        }
    }
    for (const sound& s : make_sounds()) {
        if (!write_file(dir + s.file_name, encode_wav8(s.samples))) {
            std::fprintf(stderr, "assetgen: cannot write %s%s\n", dir.c_str(), s.file_name);
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
