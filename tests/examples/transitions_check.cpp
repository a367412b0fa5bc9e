// The transitions example: nine scenes, each with its own caption, and the
// sunset whole and in its colours again after every transition.
#include <set>

#include "example_check.h"

const int example_check_frame_limit = 9 * 40 + 20;

namespace {
constexpr int HOLD = 40;
std::set<std::vector<uint8_t>> captions;
std::vector<uint8_t> first_scene;
}  // namespace

void example_check_frame(int frame, const check_picture& p) {
    if (frame % HOLD != 2) return;  // the second frame of each scene
    // Below the caption and the bar, every scene is the same sunset in the same colours.
    std::vector<uint8_t> scene(p.indices.begin() + 60 * 640, p.indices.end());
    if (first_scene.empty()) first_scene = scene;
    check(scene == first_scene, frame, "the sunset is whole again after the transition");
    check(p.palette[16].red == 40 && p.palette[16].blue == 110 && p.palette[255].green == 255,
          frame, "the palette is back after the fades");
    check(p.lit() > 600000 / 2, frame, "the scene is lit");
    captions.insert(
        std::vector<uint8_t>(p.indices.begin() + 18 * 640, p.indices.begin() + 30 * 640));
    if (frame / HOLD == 8) {
        check(captions.size() == 9, frame, "nine scenes with nine captions");
        check_passed();
    }
}
