#pragma once
#include "audio/AudioEngine.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct Mix_Chunk;
struct _Mix_Music;

namespace spoke {

// Plays through the sound device with SDL2_mixer: the music on the mixer's music stream, each
// effect on a mixer channel of its own. Effects are told apart by the engine's ids, so stopping
// an id stops that one play even when its channel has since been reused.
class MixerAudioBackend : public AudioEngine::Backend {
  public:
    // Opens the sound device with an MP3 decoder; null (and the reason in *error) when either fails.
    static std::unique_ptr<MixerAudioBackend> open(std::string* error);
    ~MixerAudioBackend() override;

    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;
    void preloadEffect(const std::string& path) override;
    void playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan,
                    float gain) override;
    void stopEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;

    // The channel an effect id is playing on, or -1 when it is not (stopped, or its channel reused).
    int channelOf(unsigned id) const;

  private:
    MixerAudioBackend() = default;
    _Mix_Music* music(const std::string& path);
    Mix_Chunk* effect(const std::string& path);
    // Logs a file that exists but would not decode, once per file.
    void reportLoadFailure(const std::string& path);
    // Starts a chunk on a free channel, adding channels when all are busy; -1 when it cannot.
    int startOnFreeChannel(Mix_Chunk* chunk, bool loop);
    void applyChannelVolume(int channel);

    std::map<std::string, _Mix_Music*> musics_;
    std::map<std::string, Mix_Chunk*> effects_;
    std::set<std::string> failedFiles_;
    std::map<unsigned, int> channelOfId_;
    std::vector<unsigned> idOnChannel_; // the id last started on each channel, 0 for none
    std::vector<float> gainOnChannel_;
    float effectsVolume_ = 1.0f;
};

} // namespace spoke
