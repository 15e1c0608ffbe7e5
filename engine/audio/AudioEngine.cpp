/*
 * Turns each sound command into a trace event followed by a backend call, in that order. The event
 * carries the file name as the caller gave it, while the backend gets what locate() makes of it,
 * so the traced name does not depend on where the resources lie. The commands that name a file
 * share the path cache in locate(). The music query goes straight to the backend and leaves no
 * event.
 */
#include "audio/AudioEngine.h"

#include "audio/null/NullAudioBackend.h"
#include "base/Log.h"
#include "base/ResourcePaths.h"
#include "base/Trace.h"

namespace spoke {
namespace {

// Returned before it is emitted, so the caller can chain its own fields and then call emit().
trace::Event request(const char* op) {
    trace::Event event("audio");
    event.add("op", op);
    return event;
}

} // namespace

AudioEngine& AudioEngine::shared() {
    static AudioEngine engine;
    return engine;
}

// The engine's own stand-in for a missing device keeps no record: a long run would grow it
// by a call a sound.
AudioEngine::AudioEngine() : backend_(std::make_unique<NullAudioBackend>(NullAudioBackend::Records::None)) {}

// The other methods dereference backend_ without a check, so null becomes a silent backend here.
// The effect counter is left alone: after a swap, ids go on from the last one.
void AudioEngine::setBackend(std::unique_ptr<Backend> backend) {
    backend_ =
        backend ? std::move(backend) : std::make_unique<NullAudioBackend>(NullAudioBackend::Records::None);
}

// The result refers into found_ or to the argument itself, so use it before the next call, which
// may clear the map.
const std::string& AudioEngine::locate(const std::string& file) {
    const ResourcePaths& paths = ResourcePaths::shared();
    if (paths.root() != foundRoot_ || paths.searchPaths() != foundSearchPaths_) {
        found_.clear();
        foundRoot_ = paths.root();
        foundSearchPaths_ = paths.searchPaths();
    }
    if (auto known = found_.find(file); known != found_.end()) return known->second;
    std::string path = paths.resolve(file);
    // Only hits are cached: a name that was not found is resolved again at its next request,
    // though logged just once.
    if (!path.empty()) return found_.emplace(file, std::move(path)).first->second;
    if (missingFiles_.insert(file).second) log("audio: sound file not found: %s", file.c_str());
    return file;
}

void AudioEngine::preloadMusic(const std::string& file) {
    request("preloadMusic").add("file", file).emit();
    backend_->preloadMusic(locate(file));
}

void AudioEngine::playMusic(const std::string& file, bool loop) {
    request("playMusic").add("file", file).add("loop", loop).emit();
    backend_->playMusic(locate(file), loop);
}

void AudioEngine::pauseMusic() {
    request("pauseMusic").emit();
    backend_->pauseMusic();
}

void AudioEngine::resumeMusic() {
    request("resumeMusic").emit();
    backend_->resumeMusic();
}

void AudioEngine::stopMusic() {
    request("stopMusic").emit();
    backend_->stopMusic();
}

bool AudioEngine::isMusicPlaying() const {
    return backend_->isMusicPlaying();
}

void AudioEngine::setMusicVolume(float volume) {
    request("musicVolume").add("volume", volume).emit();
    backend_->setMusicVolume(volume);
}

void AudioEngine::preloadEffect(const std::string& file) {
    request("preloadEffect").add("file", file).emit();
    backend_->preloadEffect(locate(file));
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    // Counted up before use, so the first id is 1.
    unsigned id = ++lastEffectId_;
    request("playEffect").add("file", file).add("loop", loop).add("id", id).emit();
    backend_->playEffect(id, locate(file), loop, pitch, pan, gain);
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    request("stopEffect").add("id", id).emit();
    backend_->stopEffect(id);
}

void AudioEngine::pauseAllEffects() {
    request("pauseAllEffects").emit();
    backend_->pauseAllEffects();
}

void AudioEngine::resumeAllEffects() {
    request("resumeAllEffects").emit();
    backend_->resumeAllEffects();
}

void AudioEngine::stopAllEffects() {
    request("stopAllEffects").emit();
    backend_->stopAllEffects();
}

void AudioEngine::setEffectsVolume(float volume) {
    request("effectsVolume").add("volume", volume).emit();
    backend_->setEffectsVolume(volume);
}

} // namespace spoke
