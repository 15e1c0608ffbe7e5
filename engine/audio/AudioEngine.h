#pragma once
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace spoke {

// The audio engine: one music channel and any number of effects. Every request is written to
// the trace as an "audio" event, then handed to the backend (SDL2_mixer, or the null backend
// that only records). Files are found by bare name on the resource search paths, once: a play
// looks the path up where a preload (or the first play) left it. A file that cannot be found
// is logged once and the request goes on silently.
class AudioEngine {
  public:
    // The process-wide engine. Until a backend is installed it uses the null backend.
    static AudioEngine& shared();

    class Backend;
    // Installs a backend; null installs the null backend.
    void setBackend(std::unique_ptr<Backend> backend);
    // The backend in use (never null).
    Backend& backend() const { return *backend_; }
    // Plays through the sound device (SDL2_mixer); true when it opened, false (one log line,
    // and the null backend) when the machine has no sound device. Defined by the mixer
    // backend, in audio/mixer/SoundDevice.cpp.
    bool openSoundDevice();

    // Loads a music file ahead of its first play; a file that will not load is logged.
    void preloadMusic(const std::string& file);
    // Starts a music file on the music channel, replacing what played there; looped forever or once.
    void playMusic(const std::string& file, bool loop);
    // Pauses the music; nothing happens when none plays.
    void pauseMusic();
    // Resumes paused music; stopped music stays stopped.
    void resumeMusic();
    // Stops the music; its data stays loaded.
    void stopMusic();
    // True while music is playing (started, neither paused nor stopped nor finished).
    bool isMusicPlaying() const;
    // Music loudness from 0 (silent) to 1 (full); values outside are clamped.
    void setMusicVolume(float volume);

    // Loads an effect file ahead of its first play; a file that will not load is logged.
    void preloadEffect(const std::string& file);
    // Starts an effect and returns its id, which is never reused (0 is never an id). An effect
    // that cannot play (missing file, no free channel) still gets an id.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    // Stops the effect with that id; an id that has ended or never was is ignored.
    void stopEffect(unsigned id);
    // Pauses every playing effect.
    void pauseAllEffects();
    // Resumes every paused effect.
    void resumeAllEffects();
    // Stops every effect.
    void stopAllEffects();
    // Effects loudness from 0 (silent) to 1 (full); values outside are clamped.
    void setEffectsVolume(float volume);

  private:
    AudioEngine();
    // Full path of a sound file, or the name as given (logged once) when it cannot be found.
    const std::string& locate(const std::string& file);
    std::unique_ptr<Backend> backend_;
    unsigned lastEffectId_ = 0;
    std::set<std::string> missingFiles_;
    // Paths found so far, by bare name, and the resource root and search paths they were
    // found under: a change of either finds every file again.
    std::unordered_map<std::string, std::string> found_;
    std::string foundRoot_;
    std::vector<std::string> foundSearchPaths_;
};

// What a backend does; the engine has already traced the request and found the file's path.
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
