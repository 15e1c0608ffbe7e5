#pragma once
#include "audio/AudioEngine.h"

#include <set>
#include <string>
#include <vector>

namespace spoke {

// The backend for machines without a sound device, headless runs and tests: it plays nothing,
// records every request (for tests) or none, and keeps enough state that the music query
// answers sensibly.
class NullAudioBackend : public AudioEngine::Backend {
  public:
    enum class Records { Calls, None };
    explicit NullAudioBackend(Records records = Records::Calls) : records_(records) {}

    // One request as the backend received it; fields that do not apply keep their defaults.
    struct Call {
        std::string op; // the engine's operation name ("playMusic", "stopEffect", ...)
        std::string path;
        bool loop = false;
        unsigned id = 0;
        float volume = 0.0f;
    };
    std::vector<Call> calls;

    // Effects started and neither stopped by id nor by a stop of all (kept with the calls).
    const std::set<unsigned>& playingEffects() const { return playingEffects_; }
    bool effectsPaused() const { return effectsPaused_; }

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

  private:
    // The call to fill in; null when calls are not kept.
    Call* record(const char* op);
    const Records records_;
    bool musicStarted_ = false; // played and not stopped since
    bool musicPaused_ = false;
    std::set<unsigned> playingEffects_;
    bool effectsPaused_ = false;
};

} // namespace spoke
