/*
 * Plays nothing, but notes each request in a list of calls and keeps a few flags in step with what
 * a real device would be doing. Requests go through record(), which hands back the new entry to
 * fill in, or null when calls are not kept. The music and pause flags change in both modes, while
 * the set of playing effects fills only when calls are kept.
 */
#include "audio/null/NullAudioBackend.h"

namespace spoke {

NullAudioBackend::Call* NullAudioBackend::record(const char* op) {
    if (records_ == Records::None) return nullptr;
    Call call;
    call.op = op;
    calls.push_back(call);
    // The pointer leads into the vector and may dangle after the next push_back, so callers fill
    // the entry in at once.
    return &calls.back();
}

void NullAudioBackend::preloadMusic(const std::string& path) {
    if (Call* call = record("preloadMusic")) call->path = path;
}

void NullAudioBackend::playMusic(const std::string& path, bool loop) {
    if (Call* call = record("playMusic")) {
        call->path = path;
        call->loop = loop;
    }
    // Outside the if, so that isMusicPlaying() also answers correctly when no calls are kept.
    musicStarted_ = true;
    musicPaused_ = false;
}

void NullAudioBackend::pauseMusic() {
    record("pauseMusic");
    musicPaused_ = true;
}

void NullAudioBackend::resumeMusic() {
    record("resumeMusic");
    // After a stop this starts nothing, because musicStarted_ is still false.
    musicPaused_ = false;
}

void NullAudioBackend::stopMusic() {
    record("stopMusic");
    musicStarted_ = false;
    musicPaused_ = false;
}

bool NullAudioBackend::isMusicPlaying() const {
    return musicStarted_ && !musicPaused_;
}

void NullAudioBackend::setMusicVolume(float volume) {
    if (Call* call = record("musicVolume")) call->volume = volume;
}

void NullAudioBackend::preloadEffect(const std::string& path) {
    if (Call* call = record("preloadEffect")) call->path = path;
}

void NullAudioBackend::playEffect(unsigned id, const std::string& path, bool loop, float, float, float) {
    Call* call = record("playEffect");
    // With no calls kept, the id is not remembered either, so the set cannot grow through a long
    // run.
    if (!call) return;
    call->id = id;
    call->path = path;
    call->loop = loop;
    playingEffects_.insert(id);
}

void NullAudioBackend::stopEffect(unsigned id) {
    if (Call* call = record("stopEffect")) call->id = id;
    playingEffects_.erase(id);
}

void NullAudioBackend::pauseAllEffects() {
    record("pauseAllEffects");
    effectsPaused_ = true;
}

void NullAudioBackend::resumeAllEffects() {
    record("resumeAllEffects");
    effectsPaused_ = false;
}

void NullAudioBackend::stopAllEffects() {
    record("stopAllEffects");
    playingEffects_.clear();
    effectsPaused_ = false;
}

void NullAudioBackend::setEffectsVolume(float volume) {
    if (Call* call = record("effectsVolume")) call->volume = volume;
}

} // namespace spoke
