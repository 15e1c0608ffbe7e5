// The sound device is SDL2_mixer's, so opening it lives with the mixer backend, as loading a
// PNG lives with the SDL renderer: the audio engine itself knows only its backend interface.
#include "audio/AudioEngine.h"
#include "audio/mixer/MixerAudioBackend.h"
#include "base/Log.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace spoke {
namespace {

#ifdef __EMSCRIPTEN__
// A browser has no ALSA, and the page's runtime loads no libraries.
void keepAlsaQuiet() {}
#else
// ALSA's own error handler has this shape; ours drops the lines.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);
void dropAlsaLine(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints a line of its own for every device it tries and cannot open (eight on a machine
// without a sound card) before SDL answers; the one line that matters is ours. ALSA is looked up
// at run time, as SDL itself loads it, so machines without it need nothing more. The library
// stays loaded, so the handler stays in place for SDL's use of it.
void keepAlsaQuiet() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    using SetHandler = int (*)(AlsaErrorHandler);
    auto setHandler = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(dropAlsaLine);
}
#endif

} // namespace

bool AudioEngine::openSoundDevice() {
    setBackend(nullptr); // the device is opened once at a time
    keepAlsaQuiet();
    std::string error;
    std::unique_ptr<MixerAudioBackend> mixer = MixerAudioBackend::open(&error);
    if (!mixer) {
        log("audio: no sound device (%s), playing silently", error.c_str());
        return false;
    }
    setBackend(std::move(mixer));
    return true;
}

} // namespace spoke
