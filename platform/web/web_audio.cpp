// Web Audio sound output: a ScriptProcessorNode whose callback pulls frames
// from the mixer. The callback runs on the page's one thread, between the
// program's waits, so it never meets a buffer half-changed.
#include <emscripten.h>

#include <vector>

#include "platform/common/backend.h"
#include "platform/common/mixer.h"

namespace {

// 2048 frames at 44100 or 48000 Hz is about 45 ms: the node's callback runs
// on the page's busy thread, so it gets more room than the desktop's 12 ms.
constexpr int32_t CALLBACK_FRAMES = 2048;

plat_audio* playing = nullptr;     // the device the page's output pulls from
std::vector<int16_t> stereo;       // one callback's frames, left and right interleaved

// Opens the page's audio output; returns its rate, or 0 without Web Audio.
// Browsers start the output only after the player clicks or presses a key,
// so it is resumed on the first of those.
EM_JS(int, web_audio_start, (int frames), {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    var context;
    try { context = new Context(); } catch (e) { return 0; }
    var node = context.createScriptProcessor(frames, 0, 2);
    node.onaudioprocess = function(event) {
        var out = event.outputBuffer;
        var count = out.length;
        var left = out.getChannelData(0), right = out.getChannelData(1);
        var at = _web_audio_fill(count) >> 1;
        if (!at) { left.fill(0); right.fill(0); return; }
        Module.audio.mixed += count;
        for (var i = 0; i < count; ++i) {
            left[i] = HEAP16[at + 2 * i] / 32768;
            right[i] = HEAP16[at + 2 * i + 1] / 32768;
        }
    };
    node.connect(context.destination);
    var resume = function() { if (context.state == 'suspended') context.resume(); };
    window.addEventListener('pointerdown', resume, true);
    window.addEventListener('keydown', resume, true);
    // `mixed` counts the frames the mixer has given the output.
    Module.audio = { context: context, node: node, resume: resume, mixed: 0 };
    resume();
    return context.sampleRate;
});

EM_JS(void, web_audio_stop, (), {
    var audio = Module.audio;
    if (!audio) return;
    audio.node.onaudioprocess = null;
    audio.node.disconnect();
    window.removeEventListener('pointerdown', audio.resume, true);
    window.removeEventListener('keydown', audio.resume, true);
    audio.context.close();
    Module.audio = null;
});

}  // namespace

// Called by the page's output for `frames` stereo frames; returns where they
// are, or null when no device is open.
extern "C" EMSCRIPTEN_KEEPALIVE int16_t* web_audio_fill(int32_t frames) {
    if (!playing || frames <= 0) return nullptr;
    stereo.resize(static_cast<size_t>(frames) * 2);
    mixer_mix(playing, stereo.data(), frames);
    return stereo.data();
}

int32_t backend_audio_open(plat_audio* audio) {
    if (playing) {
        common_set_error("no sound output: the page's output is in use");
        return PLAT_ERR_NO_DEVICE;
    }
    const int rate = web_audio_start(CALLBACK_FRAMES);
    if (rate <= 0) {
        common_set_error("no sound output: this browser has no Web Audio");
        return PLAT_ERR_NO_DEVICE;
    }
    audio->output_rate = rate;
    playing = audio;
    return PLAT_OK;
}

void backend_audio_close(plat_audio* audio) {
    if (playing != audio) return;
    web_audio_stop();
    playing = nullptr;
}

bool backend_audio_accepts_buffer(plat_audio*, uint32_t) { return true; }
