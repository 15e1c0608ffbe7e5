/*
 * Plays music and effects through SDL2_mixer. open() brings up the audio subsystem, the MP3
 * decoder and the device in that order, and the destructor takes them down in reverse. Loaded
 * files are cached by path until then. Effects are tracked both ways, id to channel and channel to
 * id; an effect that ends by itself updates neither, so starts and lookups have to cope with stale
 * entries.
 */
#include "audio/mixer/MixerAudioBackend.h"

#include "base/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <sys/stat.h>

namespace spoke {
namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2; // stereo
constexpr int kChunkSize = 1024;   // sample frames per mix; small enough for snappy effects
constexpr int kFirstMixChannels = 16;
constexpr int kMostMixChannels = 128;
constexpr int kPlayOnce = 0;  // for effects: repeat no further times
constexpr int kMusicOnce = 1; // for music: play one time through
constexpr int kForever = -1;
constexpr float kFullPan = 255.0f; // loudness of one side in Mix_SetPanning

// Adding 0.5 before the cast rounds to the nearest step: with MIX_MAX_VOLUME at 128, 0.7 gives
// 89.6 + 0.5, cut to 90.
int mixVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Pan runs from -1 (all left) through 0 (centre) to 1 (all right).
void applyPan(int channel, float pan) {
    pan = std::clamp(pan, -1.0f, 1.0f);
    // The near side stays at full loudness and only the far side drops: pan 0.5 gives left 127 and
    // right 255, pan 0 gives 255 on both.
    auto left = static_cast<Uint8>(pan <= 0.0f ? kFullPan : kFullPan * (1.0f - pan));
    auto right = static_cast<Uint8>(pan >= 0.0f ? kFullPan : kFullPan * (1.0f + pan));
    Mix_SetPanning(channel, left, right);
}

} // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *error = SDL_GetError();
        return nullptr;
    }
    // Mix_Init returns the ready decoders as bits, so only the MP3 bit is tested. Each failure
    // from here on undoes the earlier steps by hand, because no object exists yet whose destructor
    // would.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        *error = std::string("no MP3 decoder: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkSize) != 0) {
        *error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend());
    // Both vectors are indexed by channel number and must keep one entry for each mixer channel.
    Mix_AllocateChannels(kFirstMixChannels);
    backend->idOnChannel_.assign(kFirstMixChannels, 0);
    backend->gainOnChannel_.assign(kFirstMixChannels, 1.0f);
    return backend;
}

MixerAudioBackend::~MixerAudioBackend() {
    // Playback stops first, and the data is freed while the device is still open.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, chunk] : effects_)
        Mix_FreeChunk(chunk);
    for (auto& [path, music] : musics_)
        Mix_FreeMusic(music);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioBackend::reportLoadFailure(const std::string& path) {
    // A missing file has been reported by the engine already.
    if (fileExists(path) && failedFiles_.insert(path).second)
        log("audio: cannot decode %s: %s", path.c_str(), Mix_GetError());
}

Mix_Music* MixerAudioBackend::music(const std::string& path) {
    auto found = musics_.find(path);
    if (found != musics_.end()) return found->second;
    Mix_Music* loaded = Mix_LoadMUS(path.c_str());
    // A failure is not cached, so the next request tries the file again.
    if (!loaded) {
        reportLoadFailure(path);
        return nullptr;
    }
    musics_.emplace(path, loaded);
    return loaded;
}

Mix_Chunk* MixerAudioBackend::effect(const std::string& path) {
    auto found = effects_.find(path);
    if (found != effects_.end()) return found->second;
    Mix_Chunk* loaded = Mix_LoadWAV(path.c_str());
    if (!loaded) {
        reportLoadFailure(path);
        return nullptr;
    }
    effects_.emplace(path, loaded);
    return loaded;
}

void MixerAudioBackend::preloadMusic(const std::string& path) {
    music(path);
}

void MixerAudioBackend::playMusic(const std::string& path, bool loop) {
    Mix_Music* loaded = music(path);
    if (!loaded) return;
    if (Mix_PlayMusic(loaded, loop ? kForever : kMusicOnce) != 0)
        log("audio: cannot play %s: %s", path.c_str(), Mix_GetError());
}

void MixerAudioBackend::pauseMusic() {
    Mix_PauseMusic();
}

void MixerAudioBackend::resumeMusic() {
    Mix_ResumeMusic();
}

void MixerAudioBackend::stopMusic() {
    Mix_HaltMusic();
}

bool MixerAudioBackend::isMusicPlaying() const {
    // Paused music still counts as playing in the mixer, hence the second test.
    return Mix_PlayingMusic() && !Mix_PausedMusic();
}

void MixerAudioBackend::setMusicVolume(float volume) {
    Mix_VolumeMusic(mixVolume(volume));
}

void MixerAudioBackend::preloadEffect(const std::string& path) {
    effect(path);
}

int MixerAudioBackend::startOnFreeChannel(Mix_Chunk* chunk, bool loop) {
    int loops = loop ? kForever : kPlayOnce;
    int channel = Mix_PlayChannel(-1, chunk, loops);
    int count = static_cast<int>(idOnChannel_.size());
    // When the first attempt fails, the channel count doubles, from 16 to 32, 64 and at last 128,
    // and the start is tried once more. The vectors grow too, so the new channel numbers are valid
    // indexes.
    if (channel < 0 && count < kMostMixChannels) {
        count = std::min(count * 2, kMostMixChannels);
        Mix_AllocateChannels(count);
        idOnChannel_.resize(count, 0);
        gainOnChannel_.resize(count, 1.0f);
        channel = Mix_PlayChannel(-1, chunk, loops);
    }
    return channel;
}

// The mixer plays a chunk at its recorded pitch; the game only ever asks for 1.0.
void MixerAudioBackend::playEffect(unsigned id, const std::string& path, bool loop, float, float pan,
                                   float gain) {
    Mix_Chunk* chunk = effect(path);
    if (!chunk) return;
    int channel = startOnFreeChannel(chunk, loop);
    if (channel < 0) {
        log("audio: no free channel for %s", path.c_str());
        return;
    }
    // The last effect on this channel may have ended by itself and still be mapped here. If its id
    // stayed, a late stopEffect for it would halt the new effect. A slot without an effect holds
    // 0, which is never an id, so nothing is erased.
    channelOfId_.erase(idOnChannel_[channel]);
    idOnChannel_[channel] = id;
    channelOfId_[id] = channel;
    gainOnChannel_[channel] = gain;
    applyChannelVolume(channel);
    applyPan(channel, pan);
}

int MixerAudioBackend::channelOf(unsigned id) const {
    auto found = channelOfId_.find(id);
    // An effect that ended by itself stays in the map until its channel is reused, so the mixer is
    // asked as well.
    if (found == channelOfId_.end() || !Mix_Playing(found->second)) return -1;
    return found->second;
}

void MixerAudioBackend::stopEffect(unsigned id) {
    auto found = channelOfId_.find(id);
    if (found == channelOfId_.end()) return;
    int channel = found->second;
    Mix_HaltChannel(channel);
    idOnChannel_[channel] = 0;
    channelOfId_.erase(found);
}

void MixerAudioBackend::pauseAllEffects() {
    Mix_Pause(-1);
}

void MixerAudioBackend::resumeAllEffects() {
    Mix_Resume(-1);
}

void MixerAudioBackend::stopAllEffects() {
    Mix_HaltChannel(-1);
    channelOfId_.clear();
    std::fill(idOnChannel_.begin(), idOnChannel_.end(), 0);
}

void MixerAudioBackend::applyChannelVolume(int channel) {
    // The product is clamped, not the gain: effects volume 0.5 with gain 2 gives full loudness.
    Mix_Volume(channel, mixVolume(effectsVolume_ * gainOnChannel_[channel]));
}

void MixerAudioBackend::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    for (int channel = 0; channel < static_cast<int>(gainOnChannel_.size()); ++channel)
        applyChannelVolume(channel);
}

} // namespace spoke
