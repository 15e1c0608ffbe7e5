#pragma once
#include <memory>
#include <string>

namespace spoke {

// The audio engine: one music channel and any number of effects. Every request is written to
// the trace as an "audio" event, then handed to the backend (SDL2_mixer, or the null backend
// that only records). Files are found by bare name on the resource search paths.
class AudioEngine {
  public:
    // The process-wide engine. Until a backend is installed it uses the null backend.
    static AudioEngine& shared();

    class Backend;
    void setBackend(std::unique_ptr<Backend> backend);
    Backend& backend() const { return *backend_; }

    // Music.
    void preloadMusic(const std::string& file);
    void playMusic(const std::string& file, bool loop);
    void pauseMusic();
    void resumeMusic();
    // Stops the music; its data stays loaded.
    void stopMusic();
    bool isMusicPlaying() const;
    void setMusicVolume(float volume);

    // Effects. play returns an id that is never reused (0 is never an id).
    void preloadEffect(const std::string& file);
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void setEffectsVolume(float volume);

  private:
    AudioEngine();
    std::unique_ptr<Backend> backend_;
};

// What a backend does; the engine has already traced the request.
class AudioEngine::Backend {
  public:
    virtual ~Backend() = default;
    virtual void preloadMusic(const std::string& path) = 0;
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;
    virtual void preloadEffect(const std::string& path) = 0;
    // Starts an effect under the id the engine chose.
    virtual void playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan,
                            float gain) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
};

} // namespace spoke
