// Feeds arbitrary bytes to the RIFF WAVE loader as a file; whatever it takes is
// played for a moment through the headless mixer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/headless/headless_audio.h"
#include "sound/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "fuzz_sound_wav." + std::to_string(getpid()) + ".tmp";
    // The first call opens the device; later ones only empty the table.
    sound_init();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    const int32_t id = sound_load_wav(path.c_str(), SOUND_CTRL_DEFAULT);
    if (id >= 0) {
        sound_set_frequency(id, 22000);
        sound_play(id, SOUND_PLAY_LOOPING);
        int16_t out[2 * 256];
        headless_audio_mix(out, 256);
    }
    std::remove(path.c_str());
    return 0;
}
