// The sound device is SDL2_mixer's, so opening it lives with the mixer backend, as loading a
// PNG lives with the SDL renderer: the audio engine itself knows only its backend interface.
#include "audio/AudioEngine.h"
#include "audio/mixer/MixerAudioBackend.h"
#include "base/Log.h"

namespace spoke {

bool AudioEngine::openSoundDevice() {
    setBackend(nullptr); // the device is opened once at a time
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
