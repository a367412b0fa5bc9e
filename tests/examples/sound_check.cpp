// The sound example, heard through the headless mixer: the chord it wrote
// and loaded (WAV) loops from the start, panned right it is louder on the
// right, L stops it, Space plays the drum it wrote (VOC), L again restarts it.
#include <algorithm>
#include <cstdlib>

#include "example_check.h"

const int example_check_frame_limit = 200;

namespace {
struct peaks {
    int left = 0, right = 0;
};
// Mixes the next tenth of a second and returns each channel's peak.
peaks listen() {
    const int frames = headless_audio_output_rate() / 10;
    std::vector<int16_t> mix(size_t(frames) * 2);
    peaks p;
    if (!headless_audio_mix(mix.data(), frames)) return p;
    for (int i = 0; i < frames; ++i) {
        p.left = std::max(p.left, std::abs(int(mix[2 * i])));
        p.right = std::max(p.right, std::abs(int(mix[2 * i + 1])));
    }
    return p;
}
void press(uint8_t key, bool down) { headless_input_set_key(key, down); }
}  // namespace

void example_check_frame(int frame, const check_picture& p) {
    if (frame == 3) {
        check(p.count(0, 100, 640, 240, 3, 3) > 300, frame, "the sliders are drawn");
        const peaks centre = listen();
        check(centre.left > 2000 && centre.right > 2000, frame, "the chord plays on both sides");
        check(std::abs(centre.left - centre.right) < centre.left / 10, frame, "it starts centred");
        press(PLAT_KEY_RIGHT, true);
    }
    if (frame == 25) {
        press(PLAT_KEY_RIGHT, false);
        const peaks right = listen();
        check(right.right > 2 * right.left, frame, "panned right it is louder on the right");
        press(PLAT_KEY_L, true);
    }
    if (frame == 27) {
        press(PLAT_KEY_L, false);
        listen();  // what was mixed before the stop
        const peaks quiet = listen();
        check(quiet.left < 100 && quiet.right < 100, frame, "L stops the chord");
        press(PLAT_KEY_SPACE, true);
    }
    if (frame == 29) {
        press(PLAT_KEY_SPACE, false);
        const peaks drum = listen();
        check(drum.left > 2000 && drum.right > 2000, frame,
              "Space plays the drum from the VOC file");
        check(p.count(340, 250, 364, 274, 4, 4) > 0, frame, "the drum's lamp is lit");
        press(PLAT_KEY_L, true);
    }
    if (frame == 31) press(PLAT_KEY_L, false);
    if (frame == 40) {
        listen();
        const peaks again = listen();
        check(again.right > 2000, frame, "L starts the chord again");
        check(p.count(60, 300, 580, 440, 3, 3) > 400, frame, "its wave is drawn");
        check_passed();
    }
}
