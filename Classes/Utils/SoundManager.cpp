/*
 * Gates the game's effects and music behind the player's switches and passes what gets through to
 * the shared audio engine. The switches are read from the settings store once, when getInstance
 * makes the manager; from then on the members decide, and each setter changes its member before
 * writing it back. effects_ ties a file name to the engine's id for its latest start, so that
 * playSound and a later stopSound mean the same effect.
 */
#include "Utils/SoundManager.h"

#include "audio/AudioEngine.h"
#include "storage/SettingsStore.h"

#include <utility>

using spoke::AudioEngine;
using spoke::SettingsStore;

namespace {

// The switches are stored as the "off" flags, unprefixed, straight in the settings store.
const char* const kSoundStateKey = "sound_state";
const char* const kMusicStateKey = "music_state";
const char* const kVibrateStateKey = "vibrate_state";

AudioEngine& audio() {
    return AudioEngine::shared();
}

SettingsStore& store() {
    return SettingsStore::shared();
}

// Writes a switch and flushes at once: a switch the player flipped must still be flipped after
// the app is killed.
void saveSwitch(const char* key, bool off) {
    store().setBool(key, off);
    store().flush();
}

} // namespace

SoundManager* SoundManager::s_instance = nullptr;

SoundManager* SoundManager::getInstance() {
    if (!s_instance) {
        // The switches are loaded before the first caller sees the manager, so a sound the player
        // switched off cannot slip through at start-up.
        s_instance = new SoundManager;
        s_instance->init();
    }
    return s_instance;
}

void SoundManager::destroyInstance() {
    // Deleting null does nothing, so a call without an instance is harmless. With the pointer
    // cleared, the next getInstance builds a new manager that reads the switches again and knows
    // no effects.
    delete s_instance;
    s_instance = nullptr;
}

SoundManager::~SoundManager() = default;

bool SoundManager::init() {
    soundOff_ = store().getBool(kSoundStateKey, false);
    musicOff_ = store().getBool(kMusicStateKey, false);
    vibrateOff_ = store().getBool(kVibrateStateKey, false);
    return true;
}

unsigned int SoundManager::playSound(const std::string& file) {
    return playSound(file, false);
}

unsigned int SoundManager::playSound(const std::string& file, bool loop) {
    // Returns before effects_ is touched, so the id of an earlier start is kept.
    if (soundOff_) return 0;
    const unsigned int id = audio().playEffect(file, loop, 1.0f, 0.0f, 1.0f);
    // Only the latest start of a file is kept, so stopping by name stops that one.
    effects_[file] = static_cast<int>(id);
    return id;
}

void SoundManager::stopSound(const std::string& file) {
    if (soundOff_) return;
    auto found = effects_.find(file);
    if (found == effects_.end() || found->second == 0) return;
    // The exchange takes the id and leaves 0 in one step: with 7 stored, the engine is told to
    // stop 7, and a second stop by name returns above.
    audio().stopEffect(static_cast<unsigned>(std::exchange(found->second, 0)));
}

void SoundManager::stopSound(int id) {
    audio().stopEffect(static_cast<unsigned>(id));
    for (auto& entry : effects_)
        if (entry.second == id) entry.second = 0;
}

void SoundManager::pauseAllSound() {
    audio().pauseAllEffects();
}

void SoundManager::resumeAllSound() {
    if (soundOff_) return;
    audio().resumeAllEffects();
}

void SoundManager::stopAllSound() {
    audio().stopAllEffects();
}

void SoundManager::preLoadSound(const std::string& file) {
    // emplace leaves an existing entry alone, so preloading a file that has already been started
    // does not lose its id.
    effects_.emplace(file, 0);
    audio().preloadEffect(file);
}

void SoundManager::setSoundVolume(float volume) {
    audio().setEffectsVolume(volume);
}

void SoundManager::preLoadBackgroundMusic(const std::string& file) {
    audio().preloadMusic(file);
}

void SoundManager::playBackgroundMusic(const std::string& file) {
    playBackgroundMusic(file, true);
}

void SoundManager::playBackgroundMusic(const std::string& file, bool loop) {
    if (musicOff_) return;
    audio().playMusic(file, loop);
}

void SoundManager::pauseBackgroundMusic() {
    audio().pauseMusic();
}

void SoundManager::resumeBackgroundMusic() {
    if (musicOff_) return;
    audio().resumeMusic();
}

void SoundManager::stopBackgroundMusic() {
    audio().stopMusic();
}

bool SoundManager::isBackgroundMusicPlaying() {
    return audio().isMusicPlaying();
}

void SoundManager::setBackgroundMusicVolume(float volume) {
    audio().setMusicVolume(volume);
}

void SoundManager::pauseAll() {
    pauseBackgroundMusic();
    pauseAllSound();
}

void SoundManager::resumeAll() {
    // Each half checks its own switch: with music off and effects on, only the effects resume.
    resumeAllSound();
    resumeBackgroundMusic();
}

void SoundManager::stopAll() {
    stopAllSound();
    stopBackgroundMusic();
}

bool SoundManager::isSoundEnable() const {
    return !soundOff_;
}

bool SoundManager::isBackgroundMusicEnable() const {
    return !musicOff_;
}

void SoundManager::setSoundEnable(bool on) {
    soundOff_ = !on;
    saveSoundState();
    // By now soundOff_ is already true, so stopping by name would be dropped; stopAllSound does
    // not look at the switch.
    if (!on) stopAllSound();
}

bool SoundManager::setBackgroundMusicEnable(bool on) {
    // Must come before the resume below, which returns early while musicOff_ is still true.
    musicOff_ = !on;
    saveBackgroundMusicState();
    if (on) {
        // Only music that was paused comes back; stopped music is the caller's to start again.
        resumeBackgroundMusic();
        return isBackgroundMusicPlaying();
    }
    if (isBackgroundMusicPlaying()) pauseBackgroundMusic();
    return false;
}

void SoundManager::setVibrateEnable(bool on) {
    vibrateOff_ = !on;
    saveVibrateState();
}

void SoundManager::saveSoundState() {
    // The flag goes out in its "off" sense: setSoundEnable(false) stores true under "sound_state".
    saveSwitch(kSoundStateKey, soundOff_);
}

void SoundManager::saveBackgroundMusicState() {
    saveSwitch(kMusicStateKey, musicOff_);
}

void SoundManager::saveVibrateState() {
    saveSwitch(kVibrateStateKey, vibrateOff_);
}

void SoundManager::vibrate() {
    // The game has no vibration; the switch is kept for the settings only.
}
